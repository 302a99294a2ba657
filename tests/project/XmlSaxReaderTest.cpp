#include "project/XmlSaxReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down every part it is given, one line each.
struct Recorder : project::XmlSaxHandler {
    void startElement(std::string_view name, project::XmlAttributes attributes) override
    {
        flushText();
        std::string line = "<" + std::string(name);
        for (const project::XmlAttribute& a : attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        events.push_back(line);
    }
    void characters(std::string_view piece) override { text += piece; }
    void endElement(std::string_view name) override
    {
        flushText();
        events.push_back("/" + std::string(name));
    }
    void flushText()
    {
        if (!text.empty())
            events.push_back("'" + text);
        text.clear();
    }

    std::vector<std::string> events;
    std::string text;
};

using Events = std::vector<std::string>;

} // namespace

TEST(XmlSaxReader, HandsOnElementsAttributesAndTextWithEntitiesResolved)
{
    Recorder r;
    EXPECT_TRUE(project::ParseXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<set a=\"x&amp;y&lt;z&#38;&#x41;&quot;\" b='&apos;'>"
                                  "<data name=\"caf\xC3\xA9\"/>t&gt;<![CDATA[<raw>]]><p:q/></set>",
                                  r));
    EXPECT_EQ(r.events, (Events{"<set a=x&y<z&A\" b='", "<data name=caf\xC3\xA9", "/data", "'t><raw>", "<p:q", "/p:q",
                                "/set"}));

    // A declared encoding reaches the handler as UTF-8.
    Recorder latin;
    EXPECT_TRUE(project::ParseXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xE9\"/>", latin));
    EXPECT_EQ(latin.events, (Events{"<a n=\xC3\xA9", "/a"}));
}

TEST(XmlSaxReader, AFatalErrorStopsAndKeepsWhatWasRead)
{
    struct Case {
        const char* name;
        std::string document;
        Events events;
    };
    const Case cases[] = {
        {"cut short", "<set><e i=\"1\"/><e i=\"2\"/><e i", {"<set", "<e i=1", "/e", "<e i=2", "/e"}},
        {"mismatched end", "<set><e/></x><e/>", {"<set", "<e", "/e"}},
        {"an undeclared entity", "<set><e/>&nbsp;<e/></set>", {"<set", "<e", "/e"}},
        {"an entity declaration",
         "<!DOCTYPE set [<!ENTITY big \"aaaaaaaaaa\">]><set>&big;</set>", {}},
        {"an external entity",
         "<!DOCTYPE set [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><set>&secret;</set>", {}},
        {"a parameter entity", "<!DOCTYPE set [<!ENTITY % p \"x\">]><set/>", {}},
        {"not XML at all", "\x89PNG\r\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        EXPECT_FALSE(project::ParseXml(c.document, r));
        r.flushText();
        EXPECT_EQ(r.events, c.events);
    }
}

TEST(XmlSaxReader, LongValuesPassWhole)
{
    // Beyond the parser's usual ten-megabyte limits, as an old embedded image is.
    const std::string value(24 * 1024 * 1024, 'A');
    const std::string document = "<set><data v=\"" + value + "\"/><value_1>" + value + "</value_1></set>";
    struct Sizes : project::XmlSaxHandler {
        void startElement(std::string_view, project::XmlAttributes attributes) override
        {
            for (const auto& a : attributes)
                attributeSize = a.value.size();
        }
        void characters(std::string_view piece) override { textSize += piece.size(); }
        size_t attributeSize = 0, textSize = 0;
    } sizes;
    EXPECT_TRUE(project::ParseXml(document, sizes));
    EXPECT_EQ(sizes.attributeSize, value.size());
    EXPECT_EQ(sizes.textSize, value.size());
}

TEST(XmlSaxReader, ReadsAFileInPieces)
{
    const QString path = testsupport::sandboxDir() + "/doc.xml";
    std::string document = "<set>";
    for (int i = 0; i < 50000; ++i)
        document += "<e i=\"" + std::to_string(i) + "\">some text to spread the document over several pieces</e>";
    document += "</set>";
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray::fromStdString(document)));

    struct Count : project::XmlSaxHandler {
        void startElement(std::string_view name, project::XmlAttributes attributes) override
        {
            if (name == "e" && project::XmlAttribute::find(attributes, "i") == std::to_string(elements))
                ++elements;
        }
        int elements = 0;
    } count;
    EXPECT_TRUE(project::ParseXmlFile(path, count));
    EXPECT_EQ(count.elements, 50000);

    Count none;
    EXPECT_FALSE(project::ParseXmlFile(testsupport::sandboxDir() + "/missing.xml", none));
    EXPECT_EQ(none.elements, 0);
}

#include "project/XmlText.h"

#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "project/CProject.h"
#include "project/EngineFormat.h"
#include "project/XmlPageVocabulary.h"

#include <gtest/gtest.h>

TEST(XmlText, EscapingWritesTheFiveEntitiesOnce)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a&b<\"'>", "a&amp;b&lt;&quot;&apos;&gt;"},
        {"&amp;", "&amp;amp;"},
        {"C:\\photos\\a.jpg", "C:\\photos\\a.jpg"},
        {"line 1\nline 2", "line 1\nline 2"},
        {"\xE5\x86\x99\xE7\x9C\x9F & co", "\xE5\x86\x99\xE7\x9C\x9F &amp; co"},
        {"&&&", "&amp;&amp;&amp;"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        project::ToXMLString(text);
        EXPECT_EQ(text, c.escaped);
    }
}

TEST(XmlText, CharactersXmlCannotCarryAreLeftOut)
{
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"controls", std::string("a\x01" "b\x1F" "\x00" "c", 6), "abc"},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE&\xEF\xBF\xBF", "a&amp;"},
        {"an encoded surrogate", "a\xED\xA0\x80" "b", "ab"},
        {"U+FFFD and U+D7FF stay", "\xEF\xBF\xBD\xED\x9F\xBF", "\xEF\xBF\xBD\xED\x9F\xBF"},
        {"a cut sequence at the end stays", "a\xEF\xBF", "a\xEF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        project::ToXMLString(text);
        EXPECT_EQ(text, c.written);
    }
    const QString surrogates = QString("a") + QChar(0xD800) + "b" + QChar(0xDC00) + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(project::XmlTextValue(surrogates), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(project::XmlTextValue("<\x02>"), "&lt;&gt;");
}

TEST(XmlText, ReplacingContinuesAfterTheInsertedText)
{
    const struct {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a/b/c", "/", "\\", "a\\b\\c"},
        {"aaa", "aa", "b", "ba"},
        {"a", "a", "aa", "aa"},
        {"abc", "", "x", "abc"},
        {"abc", "d", "x", "abc"},
        {"%@ of %@", "%@", "", " of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        project::Replace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

TEST(XmlText, AFinishedDocumentCarriesItsChecksum)
{
    // Written as the writers do: hashed with the constant in the root line,
    // the real root line made last.
    const std::string hashedRoot = project::PageRootLineForHashing();
    std::string value = "Tom & \"Jerry\"";
    project::ToXMLString(value);
    const std::string body = project::Format("  <page pageID=\"%s\" fileID=\"%s\">\n  </page>\n", value, "cover");
    SHA256 digest;
    for (const std::string_view piece : {project::pagexml::kDeclarationLine, std::string_view(hashedRoot),
                                         std::string_view(body), project::pagexml::kRootEndLine})
        CProject::PushStringData(std::string(piece), digest);
    const std::string root = project::FinishXmlChecksum(digest, hashedRoot);
    ASSERT_EQ(root.size(), hashedRoot.size());
    EXPECT_EQ(root.find(foundation::kXmlChecksumConstant), std::string::npos);

    std::string document = std::string(project::pagexml::kDeclarationLine) + root + body
        + std::string(project::pagexml::kRootEndLine);
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(document.data(), qint64(document.size())));
    document[document.find("Tom")] = 't';
    EXPECT_FALSE(TKRSha256::checkXmlSHA256FromData(document.data(), qint64(document.size())));

    // Other documents' root lines finish the same way.
    const std::string setRoot = project::Format("<mask-set checksum=\"%s\">\n", foundation::kXmlChecksumConstant);
    SHA256 setDigest;
    const std::string set = std::string(project::pagexml::kDeclarationLine) + setRoot + "</mask-set>\n";
    CProject::PushStringData(set, setDigest);
    std::string finished = set;
    finished.replace(finished.find(setRoot), setRoot.size(), project::FinishXmlChecksum(setDigest, setRoot));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(finished.data(), qint64(finished.size())));
}

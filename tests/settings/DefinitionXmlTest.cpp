/*
 * Feeds XML text to DefinitionXml and compares the element tree that comes back, with and without
 * XIncludes being followed. The include test writes a small folder and one document beside it,
 * builds a single spec with one case element for each kind of reference, and renders each result
 * as a short string. References that leave the folder, use an absolute path or URL, or bring in
 * entity declarations are expected to leave nothing behind.
 */
#include "settings/DefinitionXml.h"

#include "TestSupport.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

TEST(DefinitionXml, ReadsElementsAndRefusesEntityDeclarations)
{
    const auto root = settings::DefinitionXml::parse(
        "<?xml version=\"1.0\"?><languages checksum=\"x\"><item id=\"EN\">English</item></languages>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "languages");
    ASSERT_EQ(root->children.size(), 1);
    EXPECT_EQ(root->children.first().attribute("id"), "EN");
    EXPECT_EQ(root->children.first().text, "English");

    // Entity b holds six references to a's ten characters, so the attribute and the text would
    // each grow to 60. The whole document is refused, so no tree with such text comes back.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
        "<l><item id=\"&b;\">&b;</item></l>";
    EXPECT_FALSE(settings::DefinitionXml::parse(laughs));
    EXPECT_FALSE(settings::DefinitionXml::parse("not xml"));
}

TEST(DefinitionXml, FollowsIncludesOnlyInsideTheFolder)
{
    const QString folder = testsupport::sandboxDir() + "/defs";
    ASSERT_TRUE(testsupport::writeFile(folder + "/parts/page.xml", "<page id=\"inside\"/>"));
    // References count from the file that holds them: ../parts/page.xml seen from parts stays
    // inside the folder, and ../../outside.xml ends up beside it. The expected nest(page) keeps
    // the first and drops the second.
    ASSERT_TRUE(testsupport::writeFile(folder + "/parts/nested.xml",
                                       "<nest xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                                       "<xi:include href=\"../parts/page.xml\"/><xi:include href=\"../../outside.xml\"/>"
                                       "</nest>"));
    ASSERT_TRUE(testsupport::writeFile(folder + "/parts/self.xml",
                                       "<self xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
                                       "<xi:include href=\"self.xml\"/></self>"));
    ASSERT_TRUE(testsupport::writeFile(folder + "/parts/note.txt", "plain <text>"));
    ASSERT_TRUE(testsupport::writeFile(folder + "/parts/entities.xml",
                                       "<!DOCTYPE e [<!ENTITY a \"x\">]><entities>&a;</entities>"));
    // This one really exists, so an empty result for the leaving cases comes from the refusal and
    // not from a missing file.
    ASSERT_TRUE(testsupport::writeFile(testsupport::sandboxDir() + "/outside.xml", "<page id=\"outside\"/>"));

    struct Case {
        const char* name;
        QByteArray include;
        QString expected; // the case element's child names and text, "" when nothing stands in for the include
    };
    const Case cases[] = {
        {"relative inside", "href=\"parts/page.xml\"", "page"},
        {"leaving the folder", "href=\"../outside.xml\"", ""},
        {"leaving through a subfolder", "href=\"parts/../../outside.xml\"", ""},
        {"absolute", "href=\"" + (folder + "/parts/page.xml").toUtf8() + "\"", ""},
        {"URL", "href=\"file://" + (folder + "/parts/page.xml").toUtf8() + "\"", ""},
        {"encoded dots", "href=\"%2e%2e/outside.xml\"", ""},
        {"missing with fallback", "href=\"parts/none.xml\"><xi:fallback><spare/></xi:fallback></xi:include", "spare"},
        {"text", "href=\"parts/note.txt\" parse=\"text\"", "plain <text>"},
        {"xpointer", "href=\"parts/page.xml\" xpointer=\"id('inside')\"", ""},
        {"nested stays inside", "href=\"parts/nested.xml\"", "nest(page)"},
        {"including itself", "href=\"parts/self.xml\"", "self(self(self(self(self(self(self(self)))))))"},
        {"declaring entities", "href=\"parts/entities.xml\"", ""},
    };
    QByteArray document = "<spec xmlns:xi=\"http://www.w3.org/2001/XInclude\">";
    for (const Case& c : cases) {
        // The fallback case brings its own content and end tag and lacks just the final bracket;
        // the other cases are self-closing.
        const QByteArray include = QByteArray(c.include).endsWith("</xi:include") ? "<xi:include " + c.include + ">"
                                                                               : "<xi:include " + c.include + "/>";
        document += "<case>" + include + "</case>";
    }
    document += "</spec>";

    // A child's name with its own children in brackets; text where there is no child.
    std::function<QString(const settings::DefinitionXmlElement&)> shape = [&](const settings::DefinitionXmlElement& e) {
        // The function calls itself through the captured std::function. A nest element holding a
        // page gives nest(page), and self inside self stops at eight levels, where the innermost
        // element has no children left.
        QStringList names;
        for (const auto& child : e.children)
            names.append(child.name + (child.children.isEmpty() ? "" : "(" + shape(child) + ")"));
        return names.isEmpty() ? e.text : names.join(',');
    };
    // spec.xml is given as the document's place, from which parts/page.xml is resolved; the last
    // argument is the folder that references may not leave.
    const auto root = settings::DefinitionXml::parseWithIncludes(document, folder + "/spec.xml", folder);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(shape(root->children.at(qsizetype(i))), cases[i].expected);
    }
    // Without includes asked for, the reference stays an element.
    const auto plain = settings::DefinitionXml::parse(document);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->children.first().children.first().name, "include");
}

#include "settings/DefinitionXml.h"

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

    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
        "<l><item id=\"&b;\">&b;</item></l>";
    EXPECT_FALSE(settings::DefinitionXml::parse(laughs));
    EXPECT_FALSE(settings::DefinitionXml::parse("not xml"));
}

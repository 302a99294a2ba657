/*
 * Checks how names and references in parameters become text. "#id" is looked up in a table read
 * from an XML file, and "%name" gives a system value, which may come from a temporary dictionary,
 * values set earlier, the user defaults, the open book or the date. The fixture loads a small
 * table before each of its tests, and each test then stores what its lookups need. Temporary
 * values come first until they are released, so the order of setting, reading and releasing
 * matters. The last test calls static functions and needs neither table nor fixture.
 */
#include "settings/TKRSystemValues.h"

#include "platform/UserDefaults.h"

#include "FakeAppDelegate.h"
#include "ScriptedUiServices.h"
#include "SettingsFixtures.h"

#include <QDateTime>

#include <gtest/gtest.h>

using settingsfixtures::writeStampedXml;

namespace {

class SystemValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table holds the awkward cases: a list and an item that share the id "L", an id given
        // twice, and an item nested in a group. The root tag is passed without its closing
        // bracket, which the helper has to complete.
        const QString table = writeStampedXml(
            QStringLiteral("charset_TEST.xml"), "<charset version=\"1.0\"",
            "  <item id=\"A\">Album</item>\n"
            "  <item-list id=\"L\">\n"
            "    <item-value key=\"k\">Keyed</item-value>\n"
            "    <item-value key=\"NORTH\">North office</item-value>\n"
            "  </item-list>\n"
            "  <item id=\"L\">later text, replaced by the list</item>\n"
            "  <item id=\"B\">B one</item>\n"
            "  <item id=\"B\">B two</item>\n"
            "  <group><item id=\"deep\">not read</item></group>\n"
            "</charset>");
        // A fatal failure in SetUp() keeps the test body from running, so no lookup is tried
        // without the table.
        ASSERT_TRUE(values.setCharsetDic(table));
    }
    TKRSystemValues values;
};

// "P1" comes twice so that the joined page ids show whether repeated ones are kept.
struct FakeDelegate : testsupport::FakeAppDelegate {
    std::optional<QString> openBookFileId() const override { return QStringLiteral("DATA-1"); }
    std::optional<QStringList> openBookPageFileIds() const override { return QStringList{"P1", "P2", "P1"}; }
    QString collaborationApplicationVersion() const override { return QStringLiteral("3.1"); }
};

} // namespace

TEST_F(SystemValues, DisplayTextsAreLookedUpByTheirIds)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // A lookup that fails gives the text back unchanged. The last of two items with one id wins,
    // so "#B" is "B two". A list needs a key in single or double quotes and a closing bracket, so
    // "#L" alone finds nothing. A plain item does not accept a key.
    const Case cases[] = {
        {"#A", "Album"},
        {"#B", "B two"},
        {"#missing", "#missing"},
        {"plain text", "plain text"},
        {"#L[\"k\"]", "Keyed"},
        {"#L['k']", "Keyed"},
        {"#L[\"nope\"]", "#L[\"nope\"]"},
        {"#L[k]", "#L[k]"},
        {"#L[\"k", "#L[\"k"},
        {"#A[\"k\"]", "#A[\"k\"]"},
        {"#L", "#L"},
        {"#deep", "#deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(values.stringFromCharset(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
    // A null string stays null here, and isNull() is used because an equality test would not tell
    // it from an empty one.
    EXPECT_TRUE(values.stringFromCharset(QString()).isNull());
}

TEST_F(SystemValues, ParametersResolveSystemValuesAndKeyedTexts)
{
    platform::UserDefaults::standard().setValue("office", QVariantMap{{"id", "NORTH"}, {"type", "A"}});
    EXPECT_EQ(values.getStrFromParamElement("%office"), QStringLiteral("NORTH"));
    // The part in brackets is resolved first: %office gives NORTH, and the list L is then asked
    // for the key "NORTH".
    EXPECT_EQ(values.getStrFromParamElement("#L[%office]"), QStringLiteral("North office"));
    EXPECT_EQ(values.getStrFromParamElement("#A"), QStringLiteral("Album"));
    EXPECT_EQ(values.getStrFromParamElement("literal"), QStringLiteral("literal"));
    // A broken reference gives no value at all here, whereas stringFromCharset() hands an unclosed
    // one back as text.
    EXPECT_EQ(values.getStrFromParamElement("#L[%office"), std::nullopt) << "no closing bracket";
    // No language is stored, so the inner value is empty and the key becomes "". The list has no
    // such key, and the result is the reference as built, with the quotes that were put around the
    // value.
    EXPECT_EQ(values.getStrFromParamElement("#L[%language]"), QStringLiteral("#L[\"\"]"));
}

TEST_F(SystemValues, ATableFileThatFailsIsReportedAndOneWithAnotherRootIsIgnored)
{
    // The file is readable but its root is not the charset element. The call still reports
    // success, and the table loaded before stays in use, so the result alone does not tell that a
    // table was taken over.
    const QString other = writeStampedXml(QStringLiteral("other.xml"), "<texts",
                                          "<item id=\"A\">changed</item></texts>");
    EXPECT_TRUE(values.setCharsetDic(other));
    EXPECT_EQ(values.stringFromCharset("#A"), QStringLiteral("Album"));

    // The answer to the alert is set before the call that raises it.
    scriptedUi().expectAlert(0);
    EXPECT_FALSE(values.setCharsetDic(other + ".missing"));
    // This stops the test when there is no alert, because the next line reads the first element.
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(scriptedUi().alerts()[0].message.contains(other + ".missing"));

    // Once the table is cleared, a reference that was found before comes back as plain text.
    values.clearCharsetDic();
    EXPECT_EQ(values.stringFromCharset("#A"), QStringLiteral("#A"));
}

TEST_F(SystemValues, IdentityValuesFollowTheOfficeType)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    EXPECT_EQ(values.getSystemValue("userid"), QString(""));
    defaults.setValue("userinfo", QVariantMap{{"UserID", "u-17"}, {"ActivationCode", "AC-9"},
                                              {"Name", "Ada"}, {"Tel", "555"}});
    defaults.setValue("office", QVariantMap{{"id", "NORTH"}, {"type", "A"}});
    EXPECT_EQ(values.getSystemValue("userid"), QStringLiteral("u-17"));
    EXPECT_EQ(values.getSystemValue("username"), QStringLiteral("Ada"));
    EXPECT_EQ(values.getSystemValue("usertel"), QStringLiteral("555"));
    // The office type decides which fields are used. With type B the user id is the
    // ActivationCode, and the name is empty although "Ada" is still stored.
    defaults.setValue("office", QVariantMap{{"id", "south"}, {"type", "B"}});
    EXPECT_EQ(values.getSystemValue("userid"), QStringLiteral("AC-9"));
    EXPECT_EQ(values.getSystemValue("username"), QString(""));

    defaults.setValue("language", QVariantMap{{"id", "ja"}});
    defaults.setValue("BookAttributes", QVariantMap{{"BookTypeKey", "HC"}, {"ColorSpaceKey", "RGB"}});
    EXPECT_EQ(values.getSystemValue("language"), QStringLiteral("ja"));
    EXPECT_EQ(values.getSystemValue("booktype"), QStringLiteral("HC"));
    EXPECT_EQ(values.getSystemValue("colorspace"), QStringLiteral("RGB"));
    // The stored book attributes have no size, and a missing attribute gives an empty text.
    EXPECT_EQ(values.getSystemValue("size"), QString(""));
    EXPECT_EQ(values.getSystemValue("os-type"), QStringLiteral("M"));
}

TEST_F(SystemValues, TemporaryValuesHideEveryOtherUntilReleased)
{
    platform::UserDefaults::standard().setValue("office", QVariantMap{{"id", "NORTH"}});
    // The value comes first and the name second. Both are strings, so swapped arguments would
    // still compile.
    values.setSystemValue(QStringLiteral("kept"), QStringLiteral("formField"));
    values.setSystemValueTmp(QStringLiteral("ignored"), QStringLiteral("office"));
    EXPECT_EQ(values.getSystemValue("office"), QStringLiteral("NORTH")) << "no temporary dictionary yet";

    // Passing a map is what creates the temporary dictionary. From then on a single temporary
    // value can be added to it, as the next line does, while the same kind of call above had no
    // effect.
    values.setSystemValueTmp(QVariantMap{{"office", "OTHER"}});
    values.setSystemValueTmp(QStringLiteral("tmp"), QStringLiteral("formField"));
    EXPECT_EQ(values.getStrFromParamElement("%office"), QStringLiteral("OTHER"));
    EXPECT_EQ(values.getSystemValue("formField"), QStringLiteral("tmp"));
    // Releasing drops the temporary values together. "kept" shows up again because the temporary
    // value of the same name had hidden it and not overwritten it.
    values.releaseSystemValueTmp();
    EXPECT_EQ(values.getStrFromParamElement("%office"), QStringLiteral("NORTH"));
    EXPECT_EQ(values.getSystemValue("formField"), QStringLiteral("kept"));
    EXPECT_EQ(values.getSystemValue("never set"), QString(""));

    // Setting a map replaces the values set one by one before, so "formField" is empty afterwards.
    values.setSystemValue(QVariantMap{{"a", "1"}});
    EXPECT_EQ(values.getSystemValue("formField"), QString(""));
    EXPECT_EQ(values.getSystemValue("a"), QStringLiteral("1"));
}

TEST_F(SystemValues, BookValuesComeFromTheOpenBook)
{
    // With no application delegate in place, the two file id names come back as themselves, while
    // the version name gives an empty text.
    EXPECT_EQ(values.getSystemValue("tkrdatafileid"), QStringLiteral("tkrdatafileid"));
    EXPECT_EQ(values.getSystemValue("tkrpagefileid"), QStringLiteral("tkrpagefileid"));
    EXPECT_EQ(values.getSystemValue("madeby-application"), QString(""));
    FakeDelegate delegate;
    // Declared after the delegate, so it is destroyed first, while the delegate it points to still
    // exists.
    AppDelegateServices::Scoped installed(&delegate);
    EXPECT_EQ(values.getSystemValue("tkrdatafileid"), QStringLiteral("DATA-1"));
    // The page ids are joined with commas in the order of the pages, and the repeated P1 stays.
    EXPECT_EQ(values.getSystemValue("tkrpagefileid"), QStringLiteral("P1,P2,P1"));
    EXPECT_EQ(values.getSystemValue("madeby-application"), QStringLiteral("3.1"));
}

TEST(SystemValueNames, DatePartsEscapesAndBuiltInNames)
{
    struct Case {
        QDateTime when;
        const char* name;
        const char* expected;
    };
    // This date is a Sunday, so six days later is a Saturday, and 4 January 2027 is a Monday.
    const QDate sunday(2026, 12, 20);
    // Numbers have no leading zero: five past gives "5". Half past midnight is hour 12 on the
    // 12-hour clock and 24, not 0, on the 24-hour one.
    const Case cases[] = {
        {QDateTime(sunday, QTime(0, 30)), "hour", "12"},
        {QDateTime(sunday, QTime(0, 30)), "hour24", "24"},
        {QDateTime(sunday, QTime(13, 5)), "hour", "1"},
        {QDateTime(sunday, QTime(13, 5)), "hour24", "13"},
        {QDateTime(sunday, QTime(13, 5)), "minute", "5"},
        {QDateTime(sunday, QTime(13, 5, 9)), "second", "9"},
        {QDateTime(sunday, QTime(12, 0)), "week", "Sun"},
        {QDateTime(sunday.addDays(6), QTime(12, 0)), "week", "Sat"},
        {QDateTime(QDate(2027, 1, 4), QTime(12, 0)), "week", "Mon"},
        {QDateTime(QDate(2027, 1, 4), QTime(12, 0)), "month", "1"},
        {QDateTime(QDate(2027, 1, 4), QTime(12, 0)), "day", "4"},
        {QDateTime(QDate(2027, 1, 4), QTime(12, 0)), "year", "2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.when.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TKRSystemValues::dateSystemValue(c.name, c.when), QString::fromLatin1(c.expected));
    }
    // A name that is no date part gives no value whatever the time, so the current time can be
    // used here without making the test depend on it.
    EXPECT_FALSE(TKRSystemValues::dateSystemValue("office", QDateTime::currentDateTime()));

    EXPECT_EQ(TKRSystemValues::getStrFromEscapeStr("n"), QStringLiteral("\n"));
    EXPECT_EQ(TKRSystemValues::getStrFromEscapeStr("r"), QStringLiteral("\r"));
    EXPECT_EQ(TKRSystemValues::getStrFromEscapeStr("t"), QStringLiteral("\t"));
    EXPECT_EQ(TKRSystemValues::getStrFromEscapeStr("\\"), QStringLiteral("\\"));
    EXPECT_EQ(TKRSystemValues::getStrFromEscapeStr("?"), QStringLiteral("?"));
    EXPECT_FALSE(TKRSystemValues::getStrFromEscapeStr("x"));
    // Days count from 1 for Sunday to 7 for Saturday, and numbers outside that give no name.
    // QDate::dayOfWeek() counts differently, with Monday as 1 and Sunday as 7, so its result must
    // be converted before it is used here.
    EXPECT_FALSE(TKRSystemValues::getWeekName(0));
    EXPECT_EQ(TKRSystemValues::getWeekName(1), QStringLiteral("Sun"));
    EXPECT_FALSE(TKRSystemValues::getWeekName(8));

    // The answer does not simply mean that a name is unknown: "madeby-application" counts as new
    // although getSystemValue() can supply it from the open book.
    EXPECT_FALSE(TKRSystemValues::isNewSystemValue("hour24"));
    EXPECT_FALSE(TKRSystemValues::isNewSystemValue("userid"));
    EXPECT_TRUE(TKRSystemValues::isNewSystemValue("madeby-application"));
    EXPECT_TRUE(TKRSystemValues::isNewSystemValue("orderNumber"));
}

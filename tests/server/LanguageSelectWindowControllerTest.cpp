/*
 * Drives the choice of an office through checkLanguageSelect() and modifyLanguageSelect() and
 * checks what ends up in the user defaults. Each test writes stamped definition files, lets the
 * store read them, prepares the stored office and ruler unit, and builds a window on that store.
 * Where a choice is needed the call blocks in a modal window, so the clicks and keys are handed to
 * onModal() beforehand. The defaults are shared by all passes of a loop, which is why loops clear
 * or overwrite the keys they depend on.
 */
#include "server/LanguageSelectWindowController.h"

#include "foundation/TKRUtils_folders.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include "SettingsFixtures.h"
#include "ServerTestSupport.h"
#include "ScriptedUiServices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using servertest::defaults;
using servertest::L;
using servertest::onModal;
using settingsfixtures::forgetUserDefaults;
using settingsfixtures::writeStampedXml;

namespace {

// The window's controls, for looking at them.
class Probe : public LanguageSelectWindowController {
public:
    using LanguageSelectWindowController::LanguageSelectWindowController;
    QComboBox* popUp() const { return m_officePopUp; }
    QLabel* alertLabel() const { return m_alertLabel; }
    QLabel* officeLabel() const { return m_officeLabel; }
    QPushButton* okButton() const { return m_okButton; }
};

struct Office {
    const char* id;
    const char* unit; // nullptr: no "unit" attribute
    const char* name;
};

class LanguageSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language files written here hold a single item, EN, and the tests expect it to be
        // found for en-GB.
        defaults().setValue("AppleLanguages", QStringList{"en-GB"});
        // Goes into the definition folder because a language file names its text table by a path
        // relative to that folder. The language and office files are passed to the store by full
        // path instead. An office named #OFFICE_ONE is shown as First Office through this table.
        writeStampedXml("charset_T.xml", "<charset version=\"1.0\"",
                        "  <item id=\"OFFICE_ONE\">First Office</item>\n"
                        "  <item id=\"OFFICE_TWO\">Second Office</item>\n</charset>",
                        TKRUtils::xmlRootFolderPath());
    }
    // An answer queued with expectAlert() and never used fails the test, so queuing one also
    // demands that the alert appears.
    void TearDown() override { EXPECT_TRUE(scriptedUi().allAnswersUsed()); }

    // Reads a language file naming charset and an office file of the given offices.
    void readFiles(const std::vector<Office>& offices, const QByteArray& charset = "charset_T.xml")
    {
        const QString language = writeStampedXml("language.xml", "<language version=\"1.0\"",
                                                 "  <item id=\"EN\" charset=\"" + charset
                                                     + "\" pdfencoding=\"1252\"/>\n</language>");
        QByteArray items;
        for (const Office& o : offices) {
            items += QByteArray("  <item id=\"") + o.id + "\" type=\"A\" bookindex=\"b.xml\"";
            // A null unit leaves the attribute out altogether, which is a different input from an
            // empty or unknown unit.
            if (o.unit)
                items += QByteArray(" unit=\"") + o.unit + "\"";
            items += QByteArray(">") + o.name + "</item>\n";
        }
        const QString office = writeStampedXml("office.xml", "<office version=\"1.0\"", items + "</office>");
        // Repeated calls reuse the file names and the store. The newly read lists must replace the
        // old ones: a later test goes from two offices to one and counts the entries.
        store.readDefinitionFiles(language, office);
    }

    // Needs a list that was read and an index inside it; neither is checked here.
    QVariant listed(int index) const { return store.officeInfoList()->at(index); }
    // Gives an invalid QVariant when the dictionary or its key is missing, which the tests use to
    // tell that no unit was stored.
    QVariant rulerUnit() const
    {
        return defaults().dictionary("DocumentWindowSetting").value("DocumentWindowRulerUnit");
    }
    void setRulerUnit(qint64 unit)
    {
        // Replaces the whole dictionary, so any other key in it is lost.
        defaults().setValue("DocumentWindowSetting", QVariantMap{{"DocumentWindowRulerUnit", unit}});
    }

    TKRSystemSettings settings;
    // Built on settings, so it has to be declared after it.
    TKRConfigurationData store{settings};
    TKRSystemValues values;
};

} // namespace

TEST_F(LanguageSelect, OneListedOfficeIsStoredWithoutWindowAndGivesTheRulerUnit)
{
    struct Case {
        const char* unit;
        qint64 expected;
    };
    // The unit names map to 1 to 4 and are compared with their case: "MM" is unknown and, like a
    // missing unit, falls back to 2, the number of inch.
    const Case cases[] = {{"mm", 1}, {"inch", 2}, {"pixel", 3}, {"percent", 4}, {"MM", 2}, {nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit ? c.unit : "no unit");
        // The office stored by the pass before would otherwise be found again, and its unit would
        // not be set anew.
        forgetUserDefaults({"office", "language", "DocumentWindowSetting"});
        readFiles({{"ONLY", c.unit, "#OFFICE_ONE"}});
        Probe window(store, values);
        EXPECT_TRUE(window.checkLanguageSelect());
        EXPECT_FALSE(window.isWindowLoaded());
        EXPECT_EQ(defaults().value("office"), listed(0));
        EXPECT_EQ(defaults().value("language"), QVariant(*store.languageInfoDic()));
        EXPECT_EQ(rulerUnit(), QVariant(c.expected));
        // The text table is loaded even though no window opened, and in full: this text belongs to
        // an office that is not listed.
        EXPECT_EQ(values.stringFromCharset("#OFFICE_TWO"), "Second Office");
    }
}

TEST_F(LanguageSelect, StoredOfficeStillListedIsRefreshedAndKeepsAChosenRulerUnit)
{
    struct Case {
        const char* name;
        std::optional<qint64> storedUnit;
        QVariant expectedUnit;
    };
    // A stored 3 is a choice and stays. A stored -1 counts as not chosen and takes the office's
    // mm, which is 1. Where nothing is stored, nothing is added.
    const Case cases[] = {
        {"unit chosen", 3, QVariant(qint64(3))},
        {"unit not chosen", -1, QVariant(qint64(1))},
        {"no unit stored", std::nullopt, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetUserDefaults({"DocumentWindowSetting"});
        if (c.storedUnit)
            setRulerUnit(*c.storedUnit);
        // With two offices listed, finishing without a window is possible just because the stored
        // id was recognised.
        readFiles({{"NORTH", "mm", "#OFFICE_ONE"}, {"SOUTH", "inch", "#OFFICE_TWO"}});
        // The id differs from NORTH in case and must still match. The outdated type shows the
        // refresh: afterwards the stored value equals the whole listed entry.
        defaults().setValue("office", QVariantMap{{"id", "north"}, {"type", "old"}});
        Probe window(store, values);
        EXPECT_TRUE(window.checkLanguageSelect());
        EXPECT_FALSE(window.isWindowLoaded());
        EXPECT_EQ(defaults().value("office"), listed(0));
        EXPECT_EQ(rulerUnit(), c.expectedUnit);
    }
}

TEST_F(LanguageSelect, UnusableStoredOfficeCountsAsNone)
{
    const std::pair<const char*, QVariant> cases[] = {
        {"not a dictionary", QVariant("ONLY")},
        {"id not a text", QVariant(QVariantMap{{"id", qint64(7)}})},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        // The listed id is the text 7, so a stored number 7 would match if it were converted to
        // text. In the first case no unit is stored beforehand, and a recognised office would
        // leave it so; the 3 for pixel therefore shows that the office was taken as a new choice.
        readFiles({{"7", "pixel", "#OFFICE_ONE"}});
        defaults().setValue("office", stored);
        Probe window(store, values);
        EXPECT_TRUE(window.checkLanguageSelect());
        EXPECT_FALSE(window.isWindowLoaded());
        EXPECT_EQ(defaults().value("office"), listed(0));
        EXPECT_EQ(rulerUnit(), QVariant(qint64(3)));
    }
}

TEST_F(LanguageSelect, VanishedOfficeOpensTheFirstChoiceWithAPlaceholder)
{
    readFiles({{"NORTH", "mm", "#OFFICE_ONE"}, {"SOUTH", "percent", "#OFFICE_TWO"}});
    defaults().setValue("office", QVariantMap{{"id", "GONE"}});
    // A unit already chosen does not survive a new choice of office: the end of the test expects
    // 4, for percent.
    setRulerUnit(1);
    Probe window(store, values);
    // Runs while checkLanguageSelect() below is blocked in the window. A failing ASSERT leaves
    // just this lambda, not the test.
    onModal(&window, [&] {
        EXPECT_EQ(window.windowTitle(), L("STR_LANG_TITLE"));
        EXPECT_EQ(window.officeLabel()->text(), L("STR_LANG_OFFICE"));
        EXPECT_TRUE(window.alertLabel()->text().isEmpty());
        QComboBox* popUp = window.popUp();
        // Two offices and the placeholder in front of them.
        ASSERT_EQ(popUp->count(), 3);
        EXPECT_EQ(popUp->itemText(0), L("STR_LANG_OFFICE"));
        EXPECT_EQ(popUp->itemText(1), "First Office");
        EXPECT_EQ(popUp->itemText(2), "Second Office");
        EXPECT_EQ(popUp->currentIndex(), 0);
        EXPECT_TRUE(popUp->isEnabled());
        // Down twice moves past the placeholder to the second office.
        QTest::keyClick(popUp, Qt::Key_Down);
        QTest::keyClick(popUp, Qt::Key_Down);
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(window.checkLanguageSelect());
    EXPECT_FALSE(window.isVisible());
    // Entry 2 of the pop-up is office 1 of the list, since the placeholder shifts the offices by
    // one.
    EXPECT_EQ(defaults().value("office"), listed(1));
    EXPECT_EQ(rulerUnit(), QVariant(qint64(4)));
}

TEST_F(LanguageSelect, PlaceholderIsRefusedAndClosingGivesUp)
{
    readFiles({{"NORTH", "mm", "#OFFICE_ONE"}, {"SOUTH", "inch", "#OFFICE_TWO"}});
    Probe window(store, values);
    // Answers the alert that pressing OK on the placeholder raises.
    scriptedUi().expectAlert(0);
    onModal(&window, [&] {
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        // The refusal keeps the window open. Closing it is what ends the call with false, and
        // neither an office nor a unit is stored.
        EXPECT_TRUE(window.isVisible());
        window.close();
    });
    EXPECT_FALSE(window.checkLanguageSelect());
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, L("STR_LANG_NOTSELECTED_OFFICE"));
    EXPECT_EQ(scriptedUi().alerts()[0].buttons, QStringList{L("STR_COMMON_OK_BTN")});
    EXPECT_FALSE(defaults().contains("office"));
    EXPECT_FALSE(rulerUnit().isValid());
}

TEST_F(LanguageSelect, ChangeOfOfficeStoresTheNewChoice)
{
    readFiles({{"NORTH", "mm", "#OFFICE_ONE"}, {"SOUTH", "pixel", "#OFFICE_TWO"}});
    // A stored office that is still listed needs no placeholder, so the pop-up has two entries and
    // its indexes equal those of the list.
    defaults().setValue("office", listed(1));
    Probe window(store, values);
    onModal(&window, [&] {
        QComboBox* popUp = window.popUp();
        ASSERT_EQ(popUp->count(), 2);
        EXPECT_EQ(popUp->currentIndex(), 1);
        EXPECT_TRUE(popUp->isEnabled());
        QTest::keyClick(popUp, Qt::Key_Up);
        // Return sent to the window itself has to work like the OK button.
        QTest::keyClick(&window, Qt::Key_Return);
    });
    EXPECT_TRUE(window.modifyLanguageSelect(false));
    EXPECT_EQ(defaults().value("office"), listed(0));
    // No unit was stored before, yet the new office's mm is written. This differs from the start
    // with a known office, which leaves a missing unit missing.
    EXPECT_EQ(rulerUnit(), QVariant(qint64(1)));
}

TEST_F(LanguageSelect, ChangeThatCannotStoreLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        std::vector<Office> offices;
        bool isBookOpen;
        const char* alert; // the alert label's key; nullptr: empty
    };
    // Two separate reasons disable the pop-up: an open book, which is explained in the label, and
    // a list with nothing else to choose, which is not.
    const Case cases[] = {
        {"book open", {{"NORTH", "mm", "#OFFICE_ONE"}, {"SOUTH", "pixel", "#OFFICE_TWO"}}, true, "STR_LANG_ERR_OPEN"},
        {"one office", {{"NORTH", "pixel", "#OFFICE_ONE"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readFiles(c.offices);
        // Differs from the listed NORTH in its unit and has an extra key, so rewriting it from the
        // list would show.
        const QVariantMap stored{{"id", "NORTH"}, {"unit", "inch"}, {"note", "kept"}};
        defaults().setValue("office", stored);
        // 2 is the unit of neither office in the cases, which have mm for 1 and pixel for 3.
        setRulerUnit(2);
        Probe window(store, values);
        onModal(&window, [&] {
            EXPECT_FALSE(window.popUp()->isEnabled());
            EXPECT_EQ(window.popUp()->count(), int(c.offices.size()));
            EXPECT_EQ(window.popUp()->currentIndex(), 0);
            EXPECT_EQ(window.alertLabel()->text(), c.alert ? L(c.alert) : QString());
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        // OK was pressed, but the result is false because nothing was stored.
        EXPECT_FALSE(window.modifyLanguageSelect(c.isBookOpen));
        EXPECT_EQ(defaults().value("office"), QVariant(stored));
        EXPECT_EQ(rulerUnit(), QVariant(qint64(2)));
    }
}

TEST_F(LanguageSelect, MissingRecordTextTableOrOfficeListGivesUp)
{
    const QString language = writeStampedXml("language.xml", "<language version=\"1.0\"",
                                             "  <item id=\"EN\" charset=\"charset_T.xml\"/>\n</language>");
    const QString noCharset = writeStampedXml("language_nocharset.xml", "<language version=\"1.0\"",
                                              "  <item id=\"EN\" charset=\"charset_GONE.xml\"/>\n</language>");
    const QString office = writeStampedXml("office.xml", "<office version=\"1.0\"",
                                           "  <item id=\"ONLY\" unit=\"mm\">#OFFICE_ONE</item>\n</office>");
    const QString noOffices = writeStampedXml("office_empty.xml", "<office version=\"1.0\"", "</office>");
    // A text table that verifies but lies outside the definition folder.
    writeStampedXml("charset_OUT.xml", "<charset version=\"1.0\"", "</charset>",
                    TKRUtils::xmlRootFolderPath() + "/..");
    const QString outside = writeStampedXml("language_outside.xml", "<language version=\"1.0\"",
                                            "  <item id=\"EN\" charset=\"../charset_OUT.xml\"/>\n</language>");
    // One in a sibling folder whose name starts with the definition folder's.
    const QString root = QDir::cleanPath(TKRUtils::xmlRootFolderPath());
    // For a root /x/Defs this file is /x/Defs2/charset_SIB.xml, which begins with the root's text
    // although it lies outside. Comparing prefixes without the separator would accept it.
    writeStampedXml("charset_SIB.xml", "<charset version=\"1.0\"", "</charset>", root + "2");
    const QString sibling = writeStampedXml(
        "language_sibling.xml", "<language version=\"1.0\"",
        "  <item id=\"EN\" charset=\"../" + QFileInfo(root).fileName().toUtf8() + "2/charset_SIB.xml\"/>\n</language>");
    // Never written, so reading it fails.
    const QString missing = testsupport::sandboxDir() + "/no-such.xml";
    struct Case {
        const char* name;
        QString languagePath;
        QString officePath;
        int alerts; // what the readers report
    };
    // Each unreadable or refused file costs one alert while the definitions are read. The empty
    // office list is a valid file and is reported by none, yet there is nothing to choose from.
    const Case cases[] = {
        {"no language record", missing, office, 1},
        {"text table missing", noCharset, office, 1},
        {"text table outside the definition folder", outside, office, 1},
        {"text table in a sibling folder of a longer name", sibling, office, 1},
        {"no office list", language, missing, 1},
        {"empty office list", language, noOffices, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        forgetUserDefaults({"office", "DocumentWindowSetting"});
        for (int i = 0; i < c.alerts; ++i)
            scriptedUi().expectAlert(0);
        // A new store for each case, so that a list read in an earlier pass cannot stand in for
        // the one missing now.
        TKRConfigurationData freshStore(settings);
        freshStore.readDefinitionFiles(c.languagePath, c.officePath);
        Probe window(freshStore, values);
        EXPECT_FALSE(window.checkLanguageSelect());
        EXPECT_FALSE(window.isWindowLoaded());
        EXPECT_FALSE(defaults().contains("office"));
        // Checked inside the loop because reset() in the next pass would discard unused answers.
        EXPECT_TRUE(scriptedUi().allAnswersUsed());
    }
}

/*
 * Checks the window in which a stored layout set is chosen, renamed or deleted. The table shows
 * presets first, then a separator and then the custom sets, so with one preset the first custom
 * set is at row 2 and with none at row 1. Renaming and deleting act on the files at once, whereas
 * the choice is handed back through exec() and selectListDict(). Alerts are answered by a script:
 * a test queues the index of the button with expectAlert() before the step that raises the alert,
 * and afterwards reads what was asked.
 */
#include "autolayout/TKRAutolayoutSetWindowController.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using autolayout::LayoutSetRecord;
using SetWindow = TKRAutolayoutSetWindowController;
using platform::localized;

// Makes the record alone and writes no file. The deletion test, which needs to see that a preset's
// file survives, writes one itself.
LayoutSetRecord presetSet(const QString& name)
{
    LayoutSetRecord set;
    set.filePath = TKRUtils::layoutSetRootFolderPath() + QLatin1Char('/') + name + QStringLiteral(".xml");
    set.name = name;
    set.type = autolayout::kLayoutSetPreset;
    return set;
}

// A custom set written to the custom folder with its name element.
LayoutSetRecord customSet(const QString& name, const QByteArray& nameElement = {})
{
    LayoutSetRecord set;
    set.filePath = TKRUtils::layoutSetCustomRootFolderPath() + QLatin1Char('/') + name + QStringLiteral(".xml");
    set.name = name;
    set.type = autolayout::kLayoutSetCustom;
    // A null array, the default, asks for the usual name element, while any other text takes its
    // place, even one that holds no name. The name is inserted without escaping, so it must not
    // contain characters that have a meaning in XML.
    const QByteArray element = nameElement.isNull() ? "<name>" + name.toUtf8() + "</name>" : nameElement;
    // The book type and size are both ALL, so the set is also found when the folder is read for
    // "HC" and "A4". EXPECT is used because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(testsupport::writeFile(set.filePath,
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout-set booktype=\"ALL\" "
                                       "size=\"ALL\">\n"
                                           + element + "\n<item id=\"P1\">[information]</item>\n</layout-set>"));
    return set;
}

QStringList customFiles()
{
    return QDir(TKRUtils::layoutSetCustomRootFolderPath()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// In the first case the custom set is handed in ahead of both presets, so the rows must be
// regrouped. Within a group the given order stays: Travel remains before Family, although the
// alphabet would swap them. The separator is there even when a group or the whole list is empty.
TEST(TKRAutolayoutSetWindowController, PresetsComeFirstThenTheSeparatorThenTheCustomSets)
{
    const QString separator(29, QLatin1Char('-'));
    struct Case {
        const char* name;
        QList<LayoutSetRecord> sets;
        QStringList rows;
        qint64 separatorIndex;
    };
    const Case cases[] = {
        {"both kinds", {customSet("Mine"), presetSet("Travel"), presetSet("Family")},
         {"Travel", "Family", separator, "Mine"}, 2},
        {"no presets", {customSet("Mine"), customSet("Ours")}, {separator, "Mine", "Ours"}, 0},
        {"no sets", {}, {separator}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindow window;
        window.setSaveList(c.sets);
        EXPECT_EQ(window.saveListNameArray(), c.rows);
        EXPECT_EQ(window.separatorIndex(), c.separatorIndex);
        QAbstractItemModel* model = window.tableView()->model();
        ASSERT_EQ(model->rowCount(), c.rows.size());
        for (int row = 0; row < c.rows.size(); ++row) {
            SCOPED_TRACE(row);
            // Whether a row is custom follows from its place alone: in the first case the
            // separator is at 2, so only row 3 may be edited and carries a delete mark.
            const bool custom = row > c.separatorIndex;
            const Qt::ItemFlags name = model->flags(model->index(row, SetWindow::kNameColumn));
            EXPECT_EQ(name.testFlag(Qt::ItemIsSelectable), row != c.separatorIndex);
            EXPECT_EQ(name.testFlag(Qt::ItemIsEditable), custom);
            EXPECT_EQ(model->data(model->index(row, SetWindow::kDeleteColumn), Qt::DecorationRole).isValid(), custom);
        }
        window.tableView()->selectRow(int(c.separatorIndex));
        EXPECT_FALSE(window.selectListDict()) << "the separator cannot be chosen";
    }
}

TEST(TKRAutolayoutSetWindowController, OkNeedsAChosenSetAndHandsItBack)
{
    SetWindow window;
    window.setSaveList({presetSet("Travel"), customSet("Mine")});
    scriptedUi().expectAlert(0);
    // exec() does not return until the window closes, so the clicks are queued beforehand and run
    // in its event loop.
    QTimer::singleShot(0, &window, [&] {
        window.okButton()->click();
        EXPECT_TRUE(window.isVisible()) << "the window stays open";
        // Row 0 is the preset and row 1 the separator, which makes row 2 the set named Mine.
        window.tableView()->selectRow(2);
        window.okButton()->click();
    });
    ASSERT_EQ(window.exec(), 1);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_AUTO_LAYOUT_SELECT_WARNING"));
    ASSERT_TRUE(window.selectListDict());
    EXPECT_EQ(window.selectListDict()->name, QStringLiteral("Mine"));

    SetWindow empty;
    empty.setSaveList({});
    scriptedUi().expectAlert(0);
    QTimer::singleShot(0, &empty, [&] {
        empty.okButton()->click();
        // The alert alone does not close the window. Without this call exec() would not return.
        empty.close(); // the close box acts as Cancel
    });
    EXPECT_EQ(empty.exec(), 0);
}

// A typed name can be accepted, dropped silently or refused with an alert. A name already in the
// table is dropped without a word, but the set's own name in other letters is not taken for such a
// clash.
TEST(TKRAutolayoutSetWindowController, ARenameRewritesTheSetUnderItsNewNameOrIsDropped)
{
    struct Case {
        const char* name;
        const char* typed;
        int alerts;     // the save dialog's alerts, answered with their first button
        bool renamed;
        const char* alertMessage;
    };
    const Case cases[] = {
        {"a new name", "Summer", 0, true, nullptr},
        {"the name of a preset", "Travel", 0, false, nullptr},
        {"a name in the table", "Ours", 0, false, nullptr},
        {"its own name in other letters", "MINE", 0, true, nullptr},
        {"empty", "", 1, false, "STR_AUTO_SAVE_INPUT_ERROR_DETAIL"},
        {"with a slash", "../../escape", 1, false, "STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"},
        {"a leading dot", ".hidden", 1, false, "STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"},
        {"XML's own characters", "Tom & Jerry's", 0, true, nullptr},
        {"a character the folder refuses", "A<B", 1, false, "STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder. It is cleared so that the exact file lists checked below
        // contain only this case's sets.
        QDir(TKRUtils::layoutSetCustomRootFolderPath()).removeRecursively();
        scriptedUi().reset();
        SetWindow window;
        const LayoutSetRecord mine = customSet("Mine");
        window.setSaveList({presetSet("Travel"), mine, customSet("Ours")});
        const QByteArray before = testsupport::readFile(mine.filePath);
        for (int i = 0; i < c.alerts; ++i)
            scriptedUi().expectAlert(0);
        const QString typed = QString::fromUtf8(c.typed);
        // Row 2 is Mine, after the preset Travel and the separator. Ours follows at row 3.
        EXPECT_EQ(window.renameRow(2, typed), c.renamed);
        ASSERT_EQ(scriptedUi().alerts().size(), c.alerts);
        if (c.alertMessage) {
            EXPECT_EQ(scriptedUi().alerts().at(0).message, localized(c.alertMessage));
        }
        const QString newPath = TKRUtils::layoutSetCustomRootFolderPath() + QLatin1Char('/') + typed + ".xml";
        // The row is selected and read again after the rename, so the record checked is the
        // window's own and not the copy made before.
        const std::optional<LayoutSetRecord> row = [&] {
            window.tableView()->selectRow(2);
            return window.selectListDict();
        }();
        ASSERT_TRUE(row);
        if (c.renamed) {
            EXPECT_EQ(window.saveListNameArray().at(2), typed);
            EXPECT_EQ(row->name, typed);
            EXPECT_EQ(row->filePath, newPath);
            // Sorted to match customFiles(), which lists by name: Summer.xml and Ours.xml have to
            // be compared as Ours.xml, Summer.xml.
            QStringList files{typed + ".xml", "Ours.xml"};
            files.sort();
            EXPECT_EQ(customFiles(), files) << "one file for the set";
            // The set is offered again under its new name.
            const QList<LayoutSetRecord> read =
                autolayout::readLayoutSets(TKRUtils::layoutSetCustomRootFolderPath(), "HC", "A4");
            QStringList names;
            for (const LayoutSetRecord& set : read)
                names.append(set.name);
            // Reading the folder again shows that the name inside the file was changed too. For
            // "Tom & Jerry's" it also shows that the ampersand was written in a form that reads
            // back as typed.
            EXPECT_TRUE(names.contains(typed)) << names.join(", ").toStdString();
        } else {
            EXPECT_EQ(window.saveListNameArray().at(2), QStringLiteral("Mine"));
            EXPECT_EQ(row->filePath, mine.filePath);
            // A refused rename must leave the file the same byte for byte, not just keep its name.
            EXPECT_EQ(testsupport::readFile(mine.filePath), before);
            EXPECT_EQ(customFiles(), (QStringList{"Mine.xml", "Ours.xml"}));
        }
    }
}

TEST(TKRAutolayoutSetWindowController, ARenameKeepsTheRestOfTheFileAndAsksBeforeReplacingAnotherSet)
{
    SetWindow window;
    // The name in the file differs from the one in the record, so the test can tell that the
    // element's whole content is replaced by the typed text.
    const LayoutSetRecord mine = customSet("Mine", "<name>#STR_SET_MINE</name>");
    const LayoutSetRecord nameless = customSet("Plain", "<!-- no name -->");
    // A set of another book lies in the folder under the name typed.
    const LayoutSetRecord other = customSet("Other");
    // The set named Other is left out of the table on purpose. A name in the table would be
    // dropped silently, whereas a name known only from the folder leads to the question about
    // replacing the file.
    window.setSaveList({mine, nameless});
    ASSERT_EQ(window.separatorIndex(), 0);

    ASSERT_TRUE(window.renameRow(1, QStringLiteral("Kept")));
    const QByteArray renamed = testsupport::readFile(TKRUtils::layoutSetCustomRootFolderPath() + "/Kept.xml");
    // The text searched for runs from the name element to the end of the file, so it also proves
    // that everything after the name was kept.
    EXPECT_TRUE(renamed.contains("<name>Kept</name>\n<item id=\"P1\">[information]</item>\n</layout-set>"));
    EXPECT_FALSE(renamed.contains("STR_SET_MINE"));
    ASSERT_TRUE(window.renameRow(2, QStringLiteral("Bare")));
    EXPECT_TRUE(testsupport::readFile(TKRUtils::layoutSetCustomRootFolderPath() + "/Bare.xml").contains("<!-- no name -->"))
        << "a file without a name element is copied as it is";

    scriptedUi().expectAlert(1); // Cancel: the other set stays
    // After the refusal, row 2 is still the set now called Bare, so the same rename can be tried
    // again with the other answer.
    EXPECT_FALSE(window.renameRow(2, QStringLiteral("Other")));
    EXPECT_FALSE(testsupport::readFile(other.filePath).contains("<!-- no name -->"));
    scriptedUi().expectAlert(0); // OK: replaced
    EXPECT_TRUE(window.renameRow(2, QStringLiteral("Other")));
    ASSERT_EQ(scriptedUi().alerts().size(), 2);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_AUTO_SAVE_OVERWRITE_WARNING_DETAIL"));
    EXPECT_TRUE(testsupport::readFile(other.filePath).contains("<!-- no name -->")) << "the renamed set's text";
    // Mine, Plain and Bare have all gone: each rename removes the file under the earlier name, and
    // so does the one that replaces another set.
    EXPECT_EQ(customFiles(), (QStringList{"Kept.xml", "Other.xml"}));
}

// The name to change is the one directly below the root element. The texts put other names before
// it, in a comment, in character data and in a nested element, where a plain search for the first
// name tag would hit the wrong place. The last two cases, a file without its closing tag and one
// declaring an entity, must be refused.
TEST(TKRAutolayoutSetWindowController, ARenameChangesTheSetsOwnNameWhereverOtherNamesStand)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout-set booktype=\"ALL\" size=\"ALL\">\n";
    const QByteArray item = "<item id=\"P1\">[information]</item>\n";
    struct Case {
        const char* name;
        QByteArray text;
        bool renamed;
    };
    const Case cases[] = {
        {"a name in a comment first", head + "<!-- <name>Old</name> -->\n<name>Mine</name>\n" + item + "</layout-set>",
         true},
        {"a name inside character data first",
         head + "<item id=\"P0\"><![CDATA[<name>x]]></item>\n<name>Mine</name>\n" + item + "</layout-set>", true},
        {"a name of a nested element first",
         head + "<group><name>Inner</name></group>\n<name>Mine</name>\n" + item + "</layout-set>", true},
        {"its own name as character data", head + "<name><![CDATA[Mine]]></name>\n" + item + "</layout-set>", true},
        {"a damaged file", head + "<name>Mine</name>\n" + item, false},
        {"a file declaring an entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE layout-set [<!ENTITY e \"x\">]>\n<layout-set booktype=\"ALL\" "
         "size=\"ALL\"><name>&e;</name>" + item + "</layout-set>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(TKRUtils::layoutSetCustomRootFolderPath()).removeRecursively();
        scriptedUi().reset();
        LayoutSetRecord mine = customSet("Mine");
        // Overwrites the file just written by customSet(). The record still says Mine, whatever
        // name the new text contains.
        ASSERT_TRUE(testsupport::writeFile(mine.filePath, c.text));
        SetWindow window;
        window.setSaveList({mine});
        // A file that cannot be rewritten raises one alert, which has to be queued before the
        // rename. The accepted cases must do without.
        if (!c.renamed)
            scriptedUi().expectAlert(0);
        EXPECT_EQ(window.renameRow(1, QStringLiteral("Summer")), c.renamed);
        const QList<LayoutSetRecord> read =
            autolayout::readLayoutSets(TKRUtils::layoutSetCustomRootFolderPath(), "HC", "A4");
        if (c.renamed) {
            EXPECT_EQ(customFiles(), QStringList{"Summer.xml"});
            ASSERT_EQ(read.size(), 1);
            EXPECT_EQ(read.at(0).name, QStringLiteral("Summer"));
            // The last item is compared because one of the texts has an item P0 ahead of it, while
            // P1 is the last in all of them.
            EXPECT_EQ(read.at(0).item.constLast().id, QStringLiteral("P1"));
        } else {
            EXPECT_EQ(customFiles(), QStringList{"Mine.xml"});
            EXPECT_EQ(testsupport::readFile(mine.filePath), c.text) << "the set keeps its file";
        }
    }
}

TEST(TKRAutolayoutSetWindowController, ASetWhoseFileCannotBeRewrittenKeepsItsNameAndFile)
{
    SetWindow window;
    LayoutSetRecord gone = customSet("Gone");
    // The file is removed after its record was made, so the window offers a set whose text can no
    // longer be read.
    ASSERT_TRUE(QFile::remove(gone.filePath));
    window.setSaveList({gone});
    scriptedUi().expectAlert(0);
    EXPECT_FALSE(window.renameRow(1, QStringLiteral("Found")));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_AUTO_SAVE_WRITE_ERROR_MSG"));
    window.tableView()->selectRow(1);
    ASSERT_TRUE(window.selectListDict());
    EXPECT_EQ(window.selectListDict()->name, QStringLiteral("Gone"));
    EXPECT_EQ(window.selectListDict()->filePath, gone.filePath);
    // The failed rename must not leave a new file behind either, such as an empty Found.xml.
    EXPECT_TRUE(customFiles().isEmpty());
}

TEST(TKRAutolayoutSetWindowController, EditingInPlaceRenamesOnReturnAndEscapeDropsTheEdit)
{
    SetWindow window;
    window.setSaveList({presetSet("Travel"), customSet("Mine")});
    window.show();
    ListTableView* table = window.tableView();
    const QModelIndex name = table->model()->index(2, SetWindow::kNameColumn);
    table->selectRow(2);

    // Opens the editor on the name cell, replaces its text and ends it with the given key. The
    // assertion inside leaves only this lambda, not the test.
    const auto typeAndPress = [&](const QString& text, Qt::Key key) {
        table->edit(name);
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(name));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
        // The editor hands its text over in a queued call, the window renames in the next.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    typeAndPress(QStringLiteral("Dropped"), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "Escape ends the edit, not the window";
    EXPECT_EQ(window.saveListNameArray().at(2), QStringLiteral("Mine"));
    EXPECT_EQ(customFiles(), QStringList{"Mine.xml"});
    ASSERT_TRUE(window.selectListDict());
    // Escape must end the edit without clearing the selection, otherwise OK would have nothing to
    // hand back.
    EXPECT_EQ(window.selectListDict()->name, QStringLiteral("Mine")) << "the row stays chosen";

    typeAndPress(QStringLiteral("Autumn"), Qt::Key_Return);
    EXPECT_EQ(window.saveListNameArray().at(2), QStringLiteral("Autumn"));
    EXPECT_EQ(customFiles(), QStringList{"Autumn.xml"});

    // The preset row opens no editor.
    table->edit(table->model()->index(0, SetWindow::kNameColumn));
    // The cell of a preset is not editable, so edit() has no effect and there is no widget to
    // find.
    EXPECT_EQ(table->indexWidget(table->model()->index(0, SetWindow::kNameColumn)), nullptr);
}

TEST(TKRAutolayoutSetWindowController, ADeletedSetIsGoneEvenWhenTheWindowIsCancelled)
{
    const LayoutSetRecord mine = customSet("Mine");
    const LayoutSetRecord ours = customSet("Ours");
    const LayoutSetRecord travel = presetSet("Travel");
    // The preset gets a real file here, as otherwise a wrongly accepted deletion could not be
    // noticed.
    ASSERT_TRUE(testsupport::writeFile(travel.filePath, "<layout-set booktype=\"ALL\" size=\"ALL\"/>"));
    SetWindow window;
    window.setSaveList({travel, mine, ours});

    window.deleteButton(0); // a preset has no delete mark
    EXPECT_TRUE(QFileInfo::exists(travel.filePath));

    scriptedUi().expectAlert(1); // No
    // Row 2 is Mine, after Travel and the separator. The buttons are checked below as Yes and then
    // No, so the queued answer 1 means No.
    window.deleteButton(2);
    EXPECT_TRUE(QFileInfo::exists(mine.filePath));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const platform::AlertRequest question = scriptedUi().alerts().at(0);
    EXPECT_EQ(question.title, localized("STR_COMMON_TITLE"));
    EXPECT_TRUE(question.message.contains(QStringLiteral("Mine")));
    EXPECT_EQ(question.buttons, (QStringList{localized("STR_COMMON_YES_BTN"), localized("STR_COMMON_NO_BTN")}));

    scriptedUi().expectAlert(0); // Yes, through the row's delete mark
    window.show();
    // visualRect() is given in the coordinates of the viewport, so the click is sent there and not
    // to the table itself.
    const QRect mark = window.tableView()->visualRect(window.tableView()->model()->index(2, SetWindow::kDeleteColumn));
    QTest::mouseClick(window.tableView()->viewport(), Qt::LeftButton, {}, mark.center());
    EXPECT_FALSE(QFileInfo::exists(mine.filePath));
    // With Mine gone, Ours moves up from row 3 to row 2, which is the row used in the last
    // deletion below.
    EXPECT_EQ(window.saveListNameArray(), (QStringList{"Travel", SetWindow::kSeparatorText, "Ours"}));
    QTimer::singleShot(0, &window, [&] { window.cancelButton()->click(); });
    EXPECT_EQ(window.exec(), 0);
    // Cancelling gives 0 but does not bring the file back: the deletion was final when Yes was
    // pressed.
    EXPECT_FALSE(QFileInfo::exists(mine.filePath));
    EXPECT_TRUE(QFileInfo::exists(ours.filePath));

    // A set whose file went meanwhile only leaves the table.
    ASSERT_TRUE(QFile::remove(ours.filePath));
    scriptedUi().expectAlert(0);
    window.deleteButton(2);
    // The question is asked as usual and only one alert was queued for it. The missing file does
    // not keep the row in the table.
    EXPECT_EQ(window.saveListNameArray(), (QStringList{"Travel", SetWindow::kSeparatorText}));
}

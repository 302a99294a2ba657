/*
 * Opens the box output window on a test page and drives it as a user would: choosing, creating and
 * deleting categories, naming a template, previewing an output area and saving. Categories are
 * subfolders of the root, listed after two fixed rows, so the first user category is row 2. Alerts
 * and name dialogs are answered from a script that has to be filled before the call that raises
 * them; answer 0 accepts and 1 cancels. A save that succeeds also reports the new path to the
 * fixture's cache.
 */
#include "output/BoxOutputWindowController.h"

#include "MaterialOutputFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using materialoutput::ScriptedNames;

// The shared fixture works on the root and favourites folders that these overrides name, here
// those of the box templates.
class BoxOutputWindowTest : public materialoutput::MaterialOutputTest {
protected:
    QString rootFolderPath() const override { return TKRUtils::boxRootFolderPath(); }
    QString favoriteFolderPath() const override { return TKRUtils::boxFavoriteFolderPath(); }
};

QString boxNoCategoryRow() { return platform::localized("STR_BOX_CATEGORY_NO"); }
QString boxFavouritesRow() { return platform::localized("STR_PAIN_BOX_FAVORITE"); }

} // namespace

TEST_F(BoxOutputWindowTest, OpensOnTheRootWithoutUserCategoriesWhichCannotBeDeleted)
{
    output::BoxOutputWindowController window(pageRef());
    EXPECT_EQ(rows(window), QStringList({boxNoCategoryRow(), boxFavouritesRow()}));
    // Row 0 stands for the root folder itself and row 1 for the favourites folder. Neither is a
    // user category, so Delete stays off for both.
    EXPECT_EQ(window.categoryListPopUp()->currentIndex(), 0);
    EXPECT_EQ(window.selectCategoryPath(), root);
    EXPECT_FALSE(window.deleteCategoryButton()->isEnabled());
    window.selectCategory(1);
    EXPECT_EQ(window.selectCategoryPath(), TKRUtils::boxFavoriteFolderPath());
    EXPECT_FALSE(window.deleteCategoryButton()->isEnabled());
}

TEST_F(BoxOutputWindowTest, OpensOnTheFirstUserCategoryAndDeletingSelectsTheRowBefore)
{
    // Made before the window opens, so that its first list has them. The names are out of order
    // and one is hidden, so the expected rows show both sorting and filtering.
    makeCategories({"c", "A", "b", ".hidden"});
    output::BoxOutputWindowController window(pageRef());
    EXPECT_EQ(rows(window), QStringList({boxNoCategoryRow(), boxFavouritesRow(), "A", "b", "c"}));
    EXPECT_EQ(window.categoryListPopUp()->currentIndex(), 2);
    EXPECT_EQ(window.selectCategoryPath(), QDir(root).filePath("A"));
    EXPECT_TRUE(window.deleteCategoryButton()->isEnabled());

    scriptedUi().expectAlert(1); // the question's Cancel keeps the folder
    window.deleteCategory();
    EXPECT_TRUE(QDir(root).exists("A"));

    scriptedUi().expectAlert(0);
    window.deleteCategory();
    EXPECT_FALSE(QDir(root).exists("A"));
    // Row 2 is gone and the selection steps back to row 1, the favourites, where Delete is off
    // again.
    EXPECT_EQ(window.categoryListPopUp()->currentIndex(), 1);
    EXPECT_EQ(window.selectCategoryPath(), TKRUtils::boxFavoriteFolderPath());
    EXPECT_FALSE(window.deleteCategoryButton()->isEnabled());

    // With A gone the rows are root, favourites, b, c, so row 3 is c, and deleting it selects b at
    // row 2.
    window.selectCategory(3);
    scriptedUi().expectAlert(0);
    window.deleteCategory();
    EXPECT_EQ(rows(window), QStringList({boxNoCategoryRow(), boxFavouritesRow(), "b"}));
    EXPECT_EQ(window.categoryListPopUp()->currentIndex(), 2);
}

TEST_F(BoxOutputWindowTest, NamesGetTheExtensionAndAreChecked)
{
    output::BoxOutputWindowController window(pageRef());
    struct Case {
        const char* name;
        const char* file;
    };
    // A .txt ending counts whatever its case, while another ending is part of the name: a.b
    // becomes a.b.txt.
    for (const Case& c : {Case{"name.TXT", "name.TXT"}, Case{"name", "name.txt"}, Case{"a.b", "a.b.txt"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window.outputFilePath(c.name), QDir(root).filePath(c.file));
    }

    for (const char* refused : {"", "a/b", ".x", "../up"}) {
        SCOPED_TRACE(refused);
        scriptedUi().expectAlert(0);
        EXPECT_FALSE(window.isValidSaveNameString(refused));
    }
    // No answer is queued here, since a valid name must pass without an alert.
    EXPECT_TRUE(window.isValidSaveNameString("fresh"));
}

TEST_F(BoxOutputWindowTest, ACategoryNamedLikeATemplateOfTheSelectedCategoryAsksToOverwrite)
{
    // The file has to lie in the category that is selected when the name is entered. A window
    // without user categories opens on the root, so it goes there.
    ASSERT_TRUE(testsupport::writeFile(QDir(root).filePath("t.txt"), "x"));
    output::BoxOutputWindowController window(pageRef());
    {
        // Refused first (the dialog stays open), then accepted.
        ScriptedNames names({QString("t"), QString("t")});
        scriptedUi().expectAlert(1);
        scriptedUi().expectAlert(0);
        window.inputCategory();
        EXPECT_TRUE(names.used());
        // Two names were given but one entry is recorded, because the refused name is typed again
        // in the same dialog.
        EXPECT_EQ(names.types, QList<int>({2}));
    }
    EXPECT_EQ(scriptedUi().alerts().last().title, platform::localized("STR_BOX_OVERWRITE_WARNING_TITLE"));
    EXPECT_TRUE(QDir(root).exists("t"));
    EXPECT_EQ(window.categoryListPopUp()->currentText(), "t");
    EXPECT_EQ(window.selectCategoryPath(), QDir(root).filePath("t"));

    // The same name again from the root: its "t.txt" asks first, then the
    // existing folder is reported.
    window.selectCategory(0);
    ScriptedNames again({QString("t")});
    // One answer is for the overwrite question and one for the message that the category could not
    // be made.
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    window.inputCategory();
    EXPECT_EQ(scriptedUi().alerts().last().title, platform::localized("STR_BOX_FAILED_ERR_MAKE_CATEGORY_TITLE"));
}

TEST_F(BoxOutputWindowTest, PreviewFitsThePageAndOkNeedsAPhotoBox)
{
    output::BoxOutputWindowController window(pageRef());
    ASSERT_EQ(window.outputPagePopUp()->count(), 2);
    EXPECT_EQ(window.outputPagePopUp()->itemText(0), "Upper");
    const output::BoxOutputView& view = *window.boxOutputView();
    EXPECT_TRUE(window.okButton()->isEnabled());
    ASSERT_EQ(view.boxElementArray().size(), 1);

    const double w = view.width();
    const double h = view.height();
    // The page of 2540 x 1778 has to fit both ways with 10 view pixels to spare. In a view of 518
    // x 410 the width gives 508 / 2540 = 0.2 and the height 400 / 1778, about 0.225, so the width
    // would decide.
    const double ratio = std::min((w - 10) / 2540, (h - 10) / 1778);
    EXPECT_DOUBLE_EQ(view.ratio(), ratio);
    EXPECT_NEAR(view.whitebaseRect().center().x(), w / 2, 1e-9);
    EXPECT_NEAR(view.whitebaseRect().center().y(), h / 2, 1e-9);
    EXPECT_NEAR(view.boxMountRect().center().x(), view.whitebaseRect().center().x(), 1e-9);
    EXPECT_NEAR(view.boxMountRect().center().y(), view.whitebaseRect().center().y(), 1e-9);
    // The union 50..2350 x 50..950 is centred on (1200, 500): everything moves by
    // (70, 389) page pixels.
    EXPECT_NEAR(view.boxMountRect().width(), 2300 * ratio, 1e-9);
    // The shift comes from the page centre (1270, 889): 1270 - 1200 = 70 and 889 - 500 = 389. The
    // box lies at (200, 200) on the page, so the shift is added before scaling, while its width of
    // 300 is scaled alone.
    const QRectF box = view.boxElementArray().first().rect;
    EXPECT_NEAR(box.left() - view.whitebaseRect().left(), (200 + 70) * ratio, 1e-6);
    EXPECT_NEAR(box.top() - view.whitebaseRect().top(), (200 + 389) * ratio, 1e-6);
    EXPECT_NEAR(box.width(), 300 * ratio, 1e-6);

    // The second area has no photo box, and the OK button has to follow the new selection at once.
    window.selectOutputArea(1);
    EXPECT_FALSE(view.hasOutputBox());
    EXPECT_FALSE(window.okButton()->isEnabled());
}

TEST_F(BoxOutputWindowTest, APageWithoutBoxAreasKeepsOkDisabled)
{
    page = std::make_unique<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
    output::BoxOutputWindowController window(pageRef());
    EXPECT_EQ(window.outputPagePopUp()->count(), 0);
    EXPECT_FALSE(window.okButton()->isEnabled());
}

TEST_F(BoxOutputWindowTest, SavingWritesTheFileThenAddsItToTheTemplateList)
{
    output::BoxOutputWindowController window(pageRef());
    // Has to be alive while okInBoxOutputWin runs, since that call asks for the name.
    ScriptedNames names({QString("layout")});
    window.okInBoxOutputWin();
    const QString path = QDir(root).filePath("layout.txt");
    EXPECT_EQ(window.result(), 1);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(cache.added, QStringList({path}));
    foundation::FileError error;
    // Reading the file back checks its format as well as its existence: the one box of the first
    // area has to return with its id.
    const std::optional<TKRBoxTemplate::Template> read = TKRBoxTemplate::readBoxTemplateFile(path, &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(TKRBoxTemplate::getBoxCount(*read), 1);
    EXPECT_EQ(read->value("information").value("boxid"), "A");
}

TEST_F(BoxOutputWindowTest, AFailedWriteAlertsAndLeavesTheTemplateListAlone)
{
    // A folder stands where the file would go: no one can replace it.
    ASSERT_TRUE(QDir(root).mkdir("blocked.txt"));
    output::BoxOutputWindowController window(pageRef());
    window.selectCategory(0);
    // Starts from a known 0, so that the check at the end tells whether the window was accepted.
    window.setResult(0);
    ScriptedNames names({QString("blocked")});
    scriptedUi().expectAlert(0); // overwrite
    scriptedUi().expectAlert(0); // the failure
    window.okInBoxOutputWin();
    EXPECT_EQ(scriptedUi().alerts().last().title, platform::localized("STR_BOX_FAILED_ERR_TITLE"));
    EXPECT_EQ(window.result(), 0);
    EXPECT_TRUE(cache.added.isEmpty());
}

TEST_F(BoxOutputWindowTest, AFolderBatchNamingTheRootRebuildsTheList)
{
    output::BoxOutputWindowController window(pageRef());
    makeCategories({"late"});
    // The folder "late" is already on disk, so a count of 2 shows that a batch without the root
    // leaves the list as it was.
    window.catchObserveEventCallBack({QDir(root).filePath("other")});
    EXPECT_EQ(window.categoryListPopUp()->count(), 2);
    // One matching path among several is enough, and the trailing slash must not hide the match.
    window.catchObserveEventCallBack({QDir(root).filePath("other"), root + "/"});
    EXPECT_EQ(rows(window), QStringList({boxNoCategoryRow(), boxFavouritesRow(), "late"}));
}

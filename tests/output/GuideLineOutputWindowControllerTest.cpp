/*
 * Drives the window that saves a page's guide lines as a text file, checking its unit list, its OK
 * button, its preview and the file it writes. The tests build the window over the fixture's page,
 * call it as its controls would, and script the file name and the alerts in advance because
 * okInBoxOutputWin asks for them while it runs. Results are read back from the window, its preview
 * view, or the file under the fixture's root folder.
 */
#include "output/GuideLineOutputWindowController.h"

#include "MaterialOutputFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using materialoutput::ScriptedNames;

class GuideLineOutputWindowTest : public materialoutput::MaterialOutputTest {
protected:
    QString rootFolderPath() const override { return TKRUtils::guideLineRootFolderPath(); }
    QString favoriteFolderPath() const override { return TKRUtils::guideLineFavoriteFolderPath(); }

    static QString guideLineFileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(GuideLineOutputWindowTest, TheRulerUnitPicksTheUnitRow)
{
    output::GuideLineOutputWindowController window(pageRef());
    // The count must hold before itemText(1) and the row numbers below mean anything, so a
    // mismatch ends the test here.
    ASSERT_EQ(window.outputPagePopUp()->count(), 4);
    EXPECT_EQ(window.outputPagePopUp()->itemText(1), platform::localized("STR_MENU_E_UNIT_MM"));
    struct Case {
        int unitType;
        int row;
    };
    // Unit types and rows are numbered differently: type 2 is row 0 and type 3 is row 2. Types
    // outside 1 to 4, here 0 and 7, fall back to row 0.
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 2}, Case{4, 3}, Case{0, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.unitType);
        window.setUnitSelectIndex(c.unitType);
        EXPECT_EQ(window.outputPagePopUp()->currentIndex(), c.row);
    }
}

TEST_F(GuideLineOutputWindowTest, OkNeedsAGuideLineEvenWithPhotoBoxes)
{
    output::GuideLineOutputWindowController window(pageRef());
    // The fixture's page already holds a photo box, so a disabled button shows that boxes do not
    // count.
    EXPECT_FALSE(window.okButton()->isEnabled());
    page->addGuideLineH(50000);
    // The line was added after the window was built, so the button is read again only after
    // another call into the window.
    window.setUnitSelectIndex(1);
    EXPECT_TRUE(window.okButton()->isEnabled());
}

TEST_F(GuideLineOutputWindowTest, LinesSitOnThePageAndEveryLineIsWrittenInTheChosenUnit)
{
    // 254 dpi: 10000 micrometres are 100 page pixels; the second vertical line
    // lies beyond the right edge (2540 pixels).
    page->addGuideLineV(10000);
    // At 254 dpi this is 3000 pixels, 460 past the right edge. The preview and the file must both
    // keep it.
    page->addGuideLineV(300000);
    page->addGuideLineH(20000);
    output::GuideLineOutputWindowController window(pageRef());
    window.setUnitSelectIndex(1);
    const output::GuideLineOutputView& view = *window.guideLineOutputView();
    const QRectF pageRect = view.whitebaseRect();
    ASSERT_EQ(view.guideLineVArray().size(), 2);
    EXPECT_NEAR(view.guideLineVArray().at(0), pageRect.x() + 100 * view.ratio(), 1e-3);
    EXPECT_GT(view.guideLineVArray().at(1), pageRect.right());
    ASSERT_EQ(view.guideLineHArray().size(), 1);
    EXPECT_NEAR(view.guideLineHArray().at(0), pageRect.y() + 200 * view.ratio(), 1e-3);

    // Taken as a copy, because view refers to the live object and would otherwise be compared with
    // itself.
    const QList<double> previewV = view.guideLineVArray();
    window.outputPagePopUp()->setCurrentIndex(2);
    EXPECT_EQ(view.guideLineVArray(), previewV) << "the unit changes only the file";

    ScriptedNames names({QString("lines")});
    window.okInBoxOutputWin();
    EXPECT_EQ(window.result(), 1);
    const QString text = guideLineFileText(QDir(root).filePath("lines.txt"));
    EXPECT_TRUE(text.contains("unit=pixel")) << text.toStdString();
    // The vertical lines lie at 100 and 3000 pixels, so the 2 is their number and not a position.
    EXPECT_TRUE(text.contains("x=2")) << text.toStdString();
}

TEST_F(GuideLineOutputWindowTest, AFailedWriteAlertsAndKeepsTheWindowOpen)
{
    page->addGuideLineH(20000);
    // A folder of that name makes the write fail, as a file cannot be opened for writing over a
    // folder. It also counts as an existing name, so the overwrite question comes first.
    ASSERT_TRUE(QDir(root).mkdir("blocked.txt"));
    output::GuideLineOutputWindowController window(pageRef());
    window.selectCategory(0);
    // Cleared first, so the 0 checked at the end shows that the failed OK did not set 1.
    window.setResult(0);
    ScriptedNames names({QString("blocked")});
    scriptedUi().expectAlert(0); // overwrite
    scriptedUi().expectAlert(0); // the failure
    window.okInBoxOutputWin();
    EXPECT_EQ(scriptedUi().alerts().last().title, platform::localized("STR_GUIDE_LINE_FAILED_ERR_TITLE"));
    EXPECT_EQ(window.result(), 0);
}

TEST_F(GuideLineOutputWindowTest, AFolderBatchNamingTheRootRebuildsTheList)
{
    output::GuideLineOutputWindowController window(pageRef());
    // Made after the window has built its list, so the row can come only from the callback.
    ASSERT_TRUE(QDir(root).mkdir("late"));
    window.catchObserveEventCallBack({root});
    EXPECT_EQ(window.categoryListPopUp()->count(), 3);
}

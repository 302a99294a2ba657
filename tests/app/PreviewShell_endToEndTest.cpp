/*
 * Opens the preview from the tool palette of a launched application and checks its starting page,
 * the menu row around it and its page list. The preview runs modally, so the click that opens it
 * returns after it has closed. What a test does inside is therefore prepared beforehand, as an
 * answer to modal windows or as a timer that waits for the preview. The findings are copied into
 * plain values and checked once the window is gone.
 */
#include "EndToEndRun.h"
#include "ModalAnswers.h"

#include "editors/AppMenuWindow.h"
#include "foundation/ui/MouseOverButton.h"
#include "output/PreviewGuidanceWindowController.h"
#include "output/PreviewThumbnailView.h"
#include "output/PreviewViews.h"
#include "output/PreviewWindowController.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

using endtoend::EndToEnd;

// The tool palette's preview and output buttons (their positions in the palette).
constexpr int kToolPalettePreviewButton = 11;
constexpr int kToolPalettePdfButton = 13;

// The defaults describe a preview that did not come up. The page starts at -1 because 0 is a real
// result, the one expected from the guidance.
struct PreviewSeen {
    bool opened = false;
    bool guidanceAsked = false;
    qint64 page = -1;
    bool menuHidden = false;
};

void clickToolPaletteButton(int index) { ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(index)->click(); }

void closeWithEscape(PreviewWindowController& preview)
{
    // The key goes straight to the focus widget, or to the window itself when nothing has the
    // focus, so the test does not depend on the desktop giving the window the keyboard. sendEvent
    // delivers at once, which lets the event live on the stack.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(preview.focusWidget() ? preview.focusWidget() : &preview, &escape);
}

// Runs start and answers the modal windows that come up meanwhile: the output
// guidance with its preview button (and with Cancel once that has been
// chosen); the preview, once it runs, is noted and closed with Escape.
PreviewSeen previewAfter(const std::function<void()>& start, QMenuBar* bar)
{
    PreviewSeen seen;
    // The callback writes into seen by reference, so seen is declared first and outlives answers.
    const testsupport::ModalAnswers answers([&](QWidget& modal) {
        if (auto* preview = dynamic_cast<PreviewWindowController*>(&modal); preview && !seen.opened) {
            seen.opened = true;
            // Page and menu row are read before Escape, since closing brings the menu row back.
            // Without a bar, menuHidden stays false.
            seen.page = preview->selectIndex();
            seen.menuHidden = bar && bar->isHidden();
            closeWithEscape(*preview);
        } else if (auto* guidance = dynamic_cast<PreviewGuidanceWindowController*>(&modal)) {
            // The guidance can be met again once its preview has closed. Pressing preview a second
            // time would open one that the branch above no longer closes, because opened is
            // already set.
            if (seen.guidanceAsked) {
                guidance->cancelButton()->click();
                return;
            }
            seen.guidanceAsked = true;
            guidance->previewButton()->click();
        }
    });
    start();
    return seen;
}

// Calls then once the preview runs its modal session, looking again every
// millisecond until it does.
void whenPreviewRuns(QObject& context, std::function<void(PreviewWindowController&)> then)
{
    // The cast gives null without a modal window and also for a modal window of another kind, so
    // both cases go on waiting.
    auto* preview = dynamic_cast<PreviewWindowController*>(QApplication::activeModalWidget());
    if (!preview) {
        // The pending timer is dropped when context is destroyed, so no retry outlives the test. A
        // copy of then goes into the retry because this call returns before the next one begins.
        QTimer::singleShot(1, &context, [&context, then] { whenPreviewRuns(context, then); });
        return;
    }
    then(*preview);
}

} // namespace

TEST_F(EndToEnd, ThePreviewOpensOnTheActivePageUnlessTheGuidanceAsksAndNeedsABook)
{
    launch();
    QMenuBar* bar = services().propertyWindow().window()->mainMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto toolPalettePreview = [] { clickToolPaletteButton(kToolPalettePreviewButton); };

    EXPECT_FALSE(previewAfter(toolPalettePreview, bar).opened) << "no book";

    ASSERT_TRUE(newBook());
    const auto album = delegate().getAlbumObject();
    // Index 3 is used below; with a page other than 0, opening on the active page can be told from
    // opening on the first.
    ASSERT_GE(album->getPageArray().size(), 4);
    TKRDocument::existingDocument()->makeWindowControllersWithPage(album->getPageArray().at(3));
    QCoreApplication::processEvents();
    ASSERT_EQ(TKRDocument::existingDocument()->activePage(), 3);
    // The row's state is noted beforehand, so the later checks ask for what was there and not for
    // a fixed value.
    const bool barShownBefore = !bar->isHidden();

    const PreviewSeen fromPalette = previewAfter(toolPalettePreview, bar);
    EXPECT_TRUE(fromPalette.opened);
    EXPECT_EQ(fromPalette.page, 3);
    EXPECT_TRUE(fromPalette.menuHidden);
    EXPECT_EQ(!bar->isHidden(), barShownBefore) << "the menu row is back after Escape";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Page 3 must still be active here, or a preview opening on page 0 would prove nothing about
    // the guidance.
    ASSERT_EQ(TKRDocument::existingDocument()->activePage(), 3);
    const PreviewSeen fromGuidance = previewAfter([] { clickToolPaletteButton(kToolPalettePdfButton); }, bar);
    EXPECT_TRUE(fromGuidance.guidanceAsked);
    EXPECT_TRUE(fromGuidance.opened);
    EXPECT_EQ(fromGuidance.page, 0) << "the guidance starts at the first page";
    EXPECT_EQ(!bar->isHidden(), barShownBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(EndToEnd, AClickOnAPageOfThePreviewsPageListShowsThatPage)
{
    launch();
    ASSERT_TRUE(newBook());
    ASSERT_GE(delegate().getAlbumObject()->getPageArray().size(), 4);
    QObject context;
    qint64 shownPage = -1;
    int shownMode = -1;
    bool listed = false;
    bool opened = false;
    const auto clickPageTwo = [&](PreviewWindowController& preview) {
        opened = true;
        QTest::mouseClick(preview.pageListButton(), Qt::LeftButton);
        // Mode is 1 while the page list is up and 0 when a page is shown, so it is read both
        // before and after the click on the cell.
        listed = preview.mode() == 1;
        PreviewThumbnailView* strip = preview.thumbnailView();
        // A list that is too short skips the click and does not assert, so that the Escape below
        // still ends the modal session and the checks fail after it.
        if (strip && strip->viewArray().size() > 2) {
            // A press and a release on page 2's cell, as the mouse gives them.
            const QPoint at = strip->viewArray().at(2)->thumbnailDisps().backRect.center().toPoint();
            QTest::mousePress(strip, Qt::LeftButton, {}, at);
            QTest::mouseRelease(strip, Qt::LeftButton, {}, at);
        }
        shownPage = preview.selectIndex();
        shownMode = preview.mode();
        closeWithEscape(preview);
    };
    // The timer is set before the click, because the click blocks in the preview's own event loop,
    // where the timer then fires.
    QTimer::singleShot(0, &context, [&] { whenPreviewRuns(context, clickPageTwo); });
    clickToolPaletteButton(kToolPalettePreviewButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(listed) << "the page list button shows the page list";
    EXPECT_EQ(shownPage, 2);
    EXPECT_EQ(shownMode, 0) << "the clicked page is shown finished";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(EndToEnd, ThePreviewsPageListShowsEveryPagesPictureOnceDrawn)
{
    launch();
    ASSERT_TRUE(newBook());
    const qsizetype pages = delegate().getAlbumObject()->getPageArray().size();
    ASSERT_GE(pages, 2);
    QObject context;
    bool opened = false;
    bool filled = false;
    qsizetype items = 0;
    QList<qint64> withoutPicture;
    QList<qint64> notShown;
    const auto look = [&](PreviewWindowController& preview) {
        opened = true;
        QTest::mouseClick(preview.pageListButton(), Qt::LeftButton);
        PreviewThumbnailView* strip = preview.thumbnailView();
        // Events are served in turns of up to 10 ms while the pictures arrive. After 20 seconds
        // the loop gives up, so a picture that stays away fails the check on filled and does not
        // hang the run.
        const QDeadlineTimer deadline(20000);
        while (strip->isListing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        filled = !strip->isListing();
        items = strip->viewArray().size();
        // One grab serves the whole loop. The two lists tell a cell that got no picture from one
        // that has a picture but does not paint it.
        const QImage shown = strip->grab().toImage();
        for (const auto& item : strip->viewArray()) {
            if (item->smallThumbCGImage().isNull())
                withoutPicture.append(item->thumbIndex());
            // The new book's pages are blank: white where the picture lies.
            const QPoint centre = item->thumbnailDisps().thumbRect.center().toPoint();
            // A centre outside the grabbed image gives an invalid colour, which differs from white
            // too, so such a cell counts as not shown.
            if (shown.pixelColor(centre) != QColor(Qt::white))
                notShown.append(item->thumbIndex());
        }
        closeWithEscape(preview);
    };
    QTimer::singleShot(0, &context, [&] { whenPreviewRuns(context, look); });
    clickToolPaletteButton(kToolPalettePreviewButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(filled) << "every picture arrives";
    // The count matters because an empty strip would leave both lists below empty and pass them.
    EXPECT_EQ(items, pages);
    EXPECT_TRUE(withoutPicture.isEmpty()) << withoutPicture.size();
    EXPECT_TRUE(notShown.isEmpty()) << notShown.size();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

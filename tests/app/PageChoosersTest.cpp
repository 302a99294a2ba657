/*
 * Drives the page deletion chooser, the split page chooser and the window that asks how to open a
 * split project, using mouse, key and button events. The two choosers share a grid type but differ
 * in what they collect: ticked boxes for deletion, selected pages for splitting. Pages are
 * addressed by their position in the book, and pagechoosersteps finds the matching cell among the
 * shown ones. Alerts are answered by script, so an expected answer must be queued before the
 * action that raises the question. Modal runs queue their actions first and then compare the value
 * returned by exec().
 */
#include "app/windows/PageDeleteThumbnailView.h"
#include "app/windows/PageDeleteWindowController.h"
#include "app/windows/SelectSplitPageThumbnailView.h"
#include "app/windows/SelectSplitPageWindowController.h"
#include "app/windows/TKROpenSplitPageProjectWindow.h"

#include "BookFixtures.h"
#include "ScriptedUiServices.h"
#include "ModalAnswer.h"
#include "PageChooserSteps.h"

#include "app/windows/PageChooserRules.h"
#include "foundation/FoundationKeys.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingManager.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using pagechoosersteps::clickPage;
using pagechoosersteps::mouse;
using pagechoosersteps::pageCentre;
using pagechoosersteps::shownPositions;
using platform::localized;

// A book of six pages "Page 0" ... "Page 5" that the palette manager knows.
class PageChooserTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        book = bookfixtures::albumWithPages(6);
        ASSERT_TRUE(book);
        // The manager supplies the page names that the grids show as labels. It receives a plain
        // pointer, while the fixture's shared pointer keeps the book alive.
        manager.setBookInfo(book.get());
    }

    // The page chooser over the book, shown.
    void open(PageDeleteWindowController& window, qint64 needed, const QList<qint64>& candidates, bool forcing = false)
    {
        // The page data, forcing flag and manager are set before loadWindow(), and the forcing
        // setting is applied to the loaded window afterwards. Events are processed last so that
        // the grid is laid out before a test looks for cells.
        window.setNeedSelectPages(needed);
        window.setCanDeletePageArray(candidates);
        window.setPageArray(book->getPageArray());
        window.setForcingConvert(forcing);
        window.setDockingManager(&manager);
        window.loadWindow();
        window.updateForcingSetting();
        window.show();
        QCoreApplication::processEvents();
    }
    void open(SelectSplitPageWindowController& window)
    {
        // No candidates are set here, and this chooser shows every page of the book.
        window.setPageArray(book->getPageArray());
        window.setDockingManager(&manager);
        window.loadWindow();
        window.show();
        QCoreApplication::processEvents();
    }

    static QList<qint64> ticked(const PageDeleteWindowController& window) { return window.checkPageArray(); }
    static QList<qint64> enabledBoxes(const PageDeleteWindowController& window)
    {
        // The boxes are indexed by page position, since this grid has a box for each page of the
        // book, including those not shown. Hidden boxes therefore count here too.
        QList<qint64> positions;
        const QList<QCheckBox*> boxes = window.thumbnailView()->checkBoxArray();
        for (qsizetype i = 0; i < boxes.size(); ++i)
            if (boxes.at(i)->isEnabled())
                positions.append(i);
        return positions;
    }
    static QString guidance(qint64 remaining, qint64 needed)
    {
        // Both flags stay false even where a test expects OK to be enabled. The texts must match
        // all the same, so the wording depends on the two counts and not on the flags.
        return app::pageDeleteGuidanceText({remaining, false, false}, needed);
    }

    // Runs the window modally while act drives it; its answer.
    template <class Window>
    static int run(Window& window, const std::function<void()>& act)
    {
        // The timer fires once exec() has started its event loop. Called directly before exec(),
        // the actions would run while the window was not yet modal, and exec() would then wait for
        // an answer that never comes.
        QTimer::singleShot(0, &window, act);
        return window.exec();
    }

    std::shared_ptr<TKRAlbumObject> book;
    // Declared after the book and so destroyed before it, which matters because it was handed a
    // plain pointer to the book.
    DockingManager manager;
};

} // namespace

TEST_F(PageChooserTest, OkComesOnlyWithTheLastNeededTickWhichDisablesEveryUntickedBox)
{
    // One click and the state expected right after it. The steps of a case act on the same window,
    // so each builds on the ticks left by those before.
    struct Step {
        qint64 page;
        QList<qint64> ticked;
        qint64 remaining;
        bool ok;
        QList<qint64> enabled;
    };
    struct Case {
        const char* name;
        qint64 needed;
        QList<Step> steps;
    };
    // All six boxes, though three pages are candidates: the hidden boxes of pages 0, 2 and 5 are
    // enabled and disabled along with the others.
    const QList<qint64> all{0, 1, 2, 3, 4, 5};
    const Case cases[] = {
        {"needed equal to the candidates",
         3,
         {{1, {1}, 2, false, all},
          {3, {1, 3}, 1, false, all},
          {4, {1, 3, 4}, 0, true, {1, 3, 4}},
          {3, {1, 4}, 1, false, all}}},
        {"fewer needed than candidates",
         2,
         {{1, {1}, 1, false, all},
          {3, {1, 3}, 0, true, {1, 3}},
          // A click on a page whose box is disabled flips nothing.
          {4, {1, 3}, 0, true, {1, 3}},
          {1, {3}, 1, false, all}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageDeleteWindowController window;
        open(window, c.needed, {1, 3, 4});
        EXPECT_FALSE(window.okButton()->isEnabled());
        EXPECT_EQ(window.guidanceLabel()->text(), guidance(c.needed, c.needed));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.page);
            // With two needed, clicking 1 and 3 brings remaining to 0 and leaves just those two
            // boxes enabled. The click on 4 then changes nothing, and clicking 1 again unticks it
            // and enables every box.
            clickPage(*window.thumbnailView(), step.page);
            EXPECT_EQ(ticked(window), step.ticked);
            EXPECT_EQ(window.guidanceLabel()->text(), guidance(step.remaining, c.needed));
            EXPECT_EQ(window.okButton()->isEnabled(), step.ok);
            EXPECT_EQ(enabledBoxes(window), step.enabled);
        }
    }
}

TEST_F(PageChooserTest, AClickEndingOnAnotherPageFlipsNothingAndKeysAreSwallowed)
{
    PageDeleteWindowController window;
    open(window, 1, {1, 3});
    app::PageChooserThumbnailView& grid = *window.thumbnailView();
    // Press and release fall on different pages, both of them candidates, so neither box may flip.
    mouse(&grid, QEvent::MouseButtonPress, pageCentre(grid, 1));
    mouse(&grid, QEvent::MouseMove, pageCentre(grid, 3));
    mouse(&grid, QEvent::MouseButtonRelease, pageCentre(grid, 3));
    EXPECT_TRUE(ticked(window).isEmpty());

    // The box itself ticks its page.
    window.thumbnailView()->checkBoxArray().at(3)->click();
    EXPECT_EQ(ticked(window), QList<qint64>{3});
    EXPECT_TRUE(window.okButton()->isEnabled());

    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Right, Qt::NoModifier}, std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Delete, Qt::NoModifier}, std::pair{Qt::Key_A, Qt::ControlModifier},
                                         std::pair{Qt::Key_Space, Qt::NoModifier}}) {
        SCOPED_TRACE(key);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&grid, &press);
        // An ignored key event would be passed on by Qt to the parent widget. Accepting it here
        // keeps Return, for one, from acting on the window's buttons, and the checks below show
        // that ticks and selection stay as they were.
        EXPECT_TRUE(press.isAccepted());
    }
    EXPECT_EQ(ticked(window), QList<qint64>{3});
    EXPECT_TRUE(grid.selIndexes().isEmpty());
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    // Escape goes on to the window, whose Cancel asks.
    scriptedUi().expectAlert(1);
    // Sent to the grid and not to the window, so that the alert proves the grid lets this one key
    // through. The queued answer 1 is No, which is why the window is still visible.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grid, &escape);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, localized("STR_DEL_CANCEL_MSG"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PageChooserTest, CancelAndTheCloseBoxAskOnceAndOnlyYesEndsWithZero)
{
    PageDeleteWindowController window;
    open(window, 2, {1, 3, 4});
    clickPage(*window.thumbnailView(), 4);
    // An answer is the index of a button in the alert's list, here 0 for Yes and 1 for No. Each is
    // queued just before the action that asks.
    const int answer = run(window, [&] {
        scriptedUi().expectAlert(1); // No: the window stays with its tick
        window.cancelButton()->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(ticked(window), QList<qint64>{4});
        scriptedUi().expectAlert(1);
        window.close();
        EXPECT_TRUE(window.isVisible());
        scriptedUi().expectAlert(0); // Yes: closes without asking again
        window.close();
    });
    EXPECT_EQ(answer, 0);
    const QList<platform::AlertRequest> asked = scriptedUi().alerts();
    // Two questions answered No and one answered Yes. A fourth would mean that closing after Yes
    // had asked again.
    ASSERT_EQ(asked.size(), 3);
    for (const platform::AlertRequest& question : asked) {
        EXPECT_EQ(question.title, localized("STR_CONV_TITLE"));
        EXPECT_EQ(question.message, localized("STR_DEL_CANCEL_MSG"));
        EXPECT_EQ(question.buttons, (QStringList{localized("STR_COMMON_YES_BTN"), localized("STR_COMMON_NO_BTN")}));
    }
}

TEST_F(PageChooserTest, UnderForcingOnlyOkEndsTheChooser)
{
    PageDeleteWindowController window;
    open(window, 2, {1, 3, 4}, true);
    EXPECT_FALSE(window.cancelButton()->isEnabled());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const int answer = run(window, [&] {
        // Under forcing, closing and Escape are refused without a question, so no answer is queued
        // and the alert list must stay empty.
        window.close();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        EXPECT_TRUE(window.isVisible());
        // Page 4 is ticked before page 1, yet the result is in ascending order, because it follows
        // the boxes.
        clickPage(*window.thumbnailView(), 4);
        clickPage(*window.thumbnailView(), 1);
        window.okButton()->click();
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(window.checkPageArray(), (QList<qint64>{1, 4}));
}

TEST_F(PageChooserTest, OnlyCandidatesAreShownWithThePalettesNamesAndTheirStoredThumbnailsUpright)
{
    // Red over blue: drawn upright, red stays on top.
    QImage stored(40, 32, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // Rows 0 to 15 of 32 are the upper half. An image drawn upside down would swap the two colours
    // that are probed further on.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            stored.setPixelColor(x, y, Qt::red);
    // Page 3 alone gets a picture. Page 1 stays without one and serves for the check of the empty
    // frame.
    book->getPageArray().at(3)->setThumbnailData(stored);

    PageDeleteWindowController window;
    // A candidate beyond the pages is left out.
    open(window, 1, {1, 3, 9});
    PageDeleteThumbnailView& grid = *window.thumbnailView();
    EXPECT_EQ(shownPositions(grid), (QList<qint64>{1, 3}));
    QStringList labels;
    for (const auto& item : grid.viewArray())
        labels << grid.infoString(*item);
    EXPECT_EQ(labels, (QStringList{manager.docNameArray().at(1), manager.docNameArray().at(3)}));
    EXPECT_EQ(labels.at(1), "Page 3");
    // Only the candidates' boxes show, each in its page's cell.
    ASSERT_EQ(grid.checkBoxArray().size(), 6);
    for (qsizetype i = 0; i < grid.checkBoxArray().size(); ++i) {
        SCOPED_TRACE(i);
        const QCheckBox* box = grid.checkBoxArray().at(i);
        // Turns a page position into an index among the shown pages: page 3 gives 1, and a page
        // that is not shown gives -1, so its box must be hidden.
        const qsizetype shown = shownPositions(grid).indexOf(i);
        EXPECT_EQ(box->isVisible(), shown >= 0);
        if (shown >= 0) {
            EXPECT_EQ(box->geometry(), app::pageCheckBoxRect(grid.viewArray().at(shown)->thumbnailDisps().backRect));
        }
    }

    const QImage shot = grid.grab().toImage();
    // Takes an index among the shown pages, not a page position: 1 is page 3 with its picture, 0
    // is page 1 without.
    const auto thumbOf = [&grid](qint64 k) { return grid.viewArray().at(k)->thumbnailDisps().thumbRect; };
    const QRectF withImage = thumbOf(1);
    // The grabbed image is in device pixels while the rectangles are in widget units. At a ratio
    // of 2, the point (10, 20) is read at pixel (20, 40).
    const double ratio = shot.devicePixelRatio();
    const auto pixel = [&](const QPointF& at) {
        return shot.pixelColor(int(std::floor(at.x() * ratio)), int(std::floor(at.y() * ratio)));
    };
    // A quarter of the height above and below the centre is the middle of each colour's half, well
    // away from the blurred border that scaling may leave between them.
    EXPECT_EQ(pixel(withImage.center() - QPointF(0, withImage.height() / 4)), QColor(Qt::red));
    EXPECT_EQ(pixel(withImage.center() + QPointF(0, withImage.height() / 4)), QColor(Qt::blue));
    // Without a stored thumbnail: the frame alone.
    const QRectF empty = thumbOf(0);
    // Half a unit inside the left edge falls on the frame line itself, whereas the centre must
    // show the plain window background.
    EXPECT_EQ(pixel(QPointF(empty.left() + 0.5, empty.center().y())), QColor(Qt::darkGray));
    EXPECT_EQ(pixel(empty.center()), grid.palette().color(QPalette::Window));
}

TEST_F(PageChooserTest, GridsLayTheirFirstFrameOutInTwoOrThreeColumns)
{
    struct Case {
        const char* name;
        // Returns a grid that belongs to the given parent, as a Qt child. Each case needs its own
        // factory because the two views share no constructor.
        std::function<app::PageChooserThumbnailView*(QWidget*)> make;
        QSize frame;
        qint64 columns;
    };
    const Case cases[] = {
        {"page deletion", [](QWidget* parent) { return new PageDeleteThumbnailView(QSizeF(400, 300), parent); },
         {400, 300}, 2},
        {"split pages", [](QWidget* parent) { return new SelectSplitPageThumbnailView(QSizeF(600, 450), parent); },
         {600, 450}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(c.frame);
        app::PageChooserThumbnailView* grid = c.make(&parent);
        EXPECT_DOUBLE_EQ(grid->metrics().addWidth, 20);
        EXPECT_DOUBLE_EQ(grid->metrics().addHeight, 15);
        EXPECT_EQ(grid->thumbnailSize(), QSizeF(180, 135));
        grid->setDockingManager(&manager);
        // The grid shows candidates and nothing else, so every page is named before fill().
        grid->setCanDeletePageArray({0, 1, 2, 3, 4, 5});
        grid->fill(book->getPageArray());
        EXPECT_EQ(grid->xDisp(), c.columns);
        // Position 1 is the second cell of the first row, so it starts at one cell width, 200, in
        // both cases.
        EXPECT_EQ(grid->viewArray().at(1)->thumbnailDisps().backRect, QRectF(200, 0, 200, 164));
        // Before its parent goes: waiting for its worker serves the parent's events.
        delete grid;
    }
}

TEST_F(PageChooserTest, TheSplitChoosersOkNeedsAPageAndItsCloseBoxAnsweredNoKeepsTheSelection)
{
    SelectSplitPageWindowController window;
    open(window);
    EXPECT_EQ(shownPositions(*window.thumbnailView()), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    const int answer = run(window, [&] {
        // OK without a selection raises a notice with a single button, hence answer 0, and the
        // window stays open.
        scriptedUi().expectAlert(0);
        window.okButton()->click();
        EXPECT_TRUE(window.isVisible());
        clickPage(*window.thumbnailView(), 2);
        // Control adds page 5 to the selection; a plain click would be expected to replace page 2.
        clickPage(*window.thumbnailView(), 5, Qt::ControlModifier);
        scriptedUi().expectAlert(1);
        window.close();
        EXPECT_TRUE(window.isVisible());
        window.okButton()->click();
    });
    EXPECT_EQ(answer, 1);
    // Sorted first, because the test makes no claim about the order in which selected pages are
    // returned.
    QList<qint64> chosen = window.checkPageArray();
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QList<qint64>{2, 5}));
    const QList<platform::AlertRequest> asked = scriptedUi().alerts();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).title, localized("STR_COMMON_CONFIRMATION"));
    EXPECT_EQ(asked.at(0).message, localized("STR_SELECT_SPLIT_PAGE_WARNING_OK"));
    EXPECT_EQ(asked.at(0).buttons, QStringList{localized("STR_COMMON_YES_BTN")});
    EXPECT_EQ(asked.at(1).message, localized("STR_SELECT_SPLIT_PAGE_WARNING_CANCEL"));

    SelectSplitPageWindowController cancelled;
    open(cancelled);
    scriptedUi().reset();
    // Here the question is answered Yes, so Cancel ends the window with 0.
    EXPECT_EQ(run(cancelled,
                  [&] {
                      scriptedUi().expectAlert(0);
                      cancelled.cancelButton()->click();
                  }),
              0);
}

TEST_F(PageChooserTest, ARectangleDragSelectsEveryPageItTouches)
{
    SelectSplitPageWindowController window;
    open(window);
    app::PageChooserThumbnailView& grid = *window.thumbnailView();
    // The pages expected at the end hold for three columns: row one is 0, 1, 2 and row two is 3,
    // 4, 5.
    ASSERT_EQ(grid.xDisp(), 3);
    QList<const void*> senders;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverGuard guard(
        center, center.addObserver(foundation::kSelectThumbnail, nullptr,
                                   [&](const platform::Notification& note) { senders.append(note.sender); }));
    // From below the two rows up into the second and third columns.
    const QPointF from(590, 400);
    // The press must miss every page, so that it starts a rectangle and not a click on a page.
    ASSERT_EQ(grid.positionAtPoint(from), -1);
    mouse(&grid, QEvent::MouseButtonPress, from);
    mouse(&grid, QEvent::MouseMove, QPointF(400, 250));
    mouse(&grid, QEvent::MouseMove, QPointF(260, 100));
    EXPECT_FALSE(grid.dragSelectionRect().isEmpty());
    // Notifications sent during the drag are dropped, so the check below covers what the release
    // sends.
    senders.clear();
    mouse(&grid, QEvent::MouseButtonRelease, QPointF(250, 90));
    // Runs the pending events first, so that a notification queued by the release is counted as
    // well. Two are expected in this order: one from the grid, then one without a sender.
    QCoreApplication::processEvents();
    EXPECT_EQ(senders, (QList<const void*>{&grid, nullptr}));
    QList<qint64> chosen = window.checkPageArray();
    std::sort(chosen.begin(), chosen.end());
    // The rectangle runs from (250, 90) to (590, 400). With cells of 200 by 164 it touches the
    // columns starting at 200 and 400 in both rows, though it covers no cell of the upper row in
    // full.
    EXPECT_EQ(chosen, (QList<qint64>{1, 2, 4, 5}));
}

TEST(TKROpenSplitPageProjectWindow, EachButtonEndsWithItsCodeAndTheCloseBoxWithZero)
{
    using W = TKROpenSplitPageProjectWindow;
    EXPECT_EQ(W().windowTitle(), localized("STR_OPEN_PAGE_SPLIT_TITLE"));
    // Each entry pairs a button with the code that the window must end with; the null button
    // stands for the close box. Callers tell the choices apart by these codes, so 1 and 2 must not
    // be swapped.
    modalanswer::expectButtonCodes<W>(
        {{"all pages", &W::openAllPage, 1}, {"some pages", &W::openPartPage, 2}, {"close box", nullptr, 0}});
}

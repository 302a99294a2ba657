/*
 * Calls the canvas's editing commands directly or through synthetic mouse and key events, and
 * checks the page, the selection, the undo stack and the tool mode afterwards. Cut and copy mark
 * the album that the fixture hands to the shell, and the paste tests build on that mark. Text
 * editing runs in an editor widget on the canvas: it is started by a click, a double click or a
 * direct call, and what happens to the text is decided when the editing ends. The last test takes
 * the way from the book's service through the shell to the canvas of a page.
 */
#include "CanvasFixtures.h"
#include "ScriptedUiServices.h"

#include "canvas/BookCanvasService.h"
#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/ToolButtonsPanel.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

class CanvasCommands : public ToolCanvasTest {
protected:
    void SetUp() override
    {
        ToolCanvasTest::SetUp();
        // The shell has to hand out the very album that the tests hold, since they read copyMode()
        // from it after a cut or copy.
        shell.album = album;
    }
    void TearDown() override
    {
        // The state is a shared instance that outlives the test, so the flag is cleared here
        // instead of reaching the next test.
        AppDelegateState::sharedInstance().setIsTestMode(false);
        ToolCanvasTest::TearDown();
    }
    void click(const QPointF& at)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The changed button is the left one in both events, but the held buttons are those
            // after the event, so the release carries none. sendEvent() delivers at once, and the
            // effect can be checked right after click().
            QMouseEvent event(type, at, shown().mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&shown(), &event);
        }
    }
    // Answers null when no canvas has been made yet, so a test can assert on the pointer before
    // typing into it.
    TKRImplaceTextView* editor() const { return view ? view->editingTextView() : nullptr; }
    // Starts editing a text on the page, typed over with the given text.
    std::shared_ptr<TKRTextObject> editPlacedText(const QString& before, const QString& typed)
    {
        // Returns with the editing still open. The typed text goes into the editor widget, and the
        // caller chooses how the editing ends: by stopEditing() or by the Escape key.
        auto t = text();
        t->setText(before);
        place(t);
        shown().startEditingTextObject(t);
        EXPECT_TRUE(shown().textEditing());
        if (TKRImplaceTextView* e = editor())
            e->setPlainText(typed);
        return t;
    }
    // The lists hold plain pointers, so a comparison is about the identity and the order of the
    // objects, not about their contents.
    QList<const TKRBaseObject*> selection() const { return order(page->getSelectedObjectArray()); }

    std::shared_ptr<TKRAlbumObject> album = std::make_shared<TKRAlbumObject>();
};

TEST_F(CanvasCommands, CutKeepsEveryLockedObjectAndCopiesTheRest)
{
    // A locked part of the book's layout, and a shape the user locked.
    const auto layoutPart = photoBox();
    layoutPart->setLocked(true);
    layoutPart->setIsDescription(true);
    const auto lockedShape = shape(QRectF(20000, 60000, 20000, 20000));
    lockedShape->setLocked(true);
    const auto cutOut = shape(QRectF(100000, 20000, 20000, 20000));
    place(layoutPart, lockedShape, cutOut);
    AppDelegateState::sharedInstance().setIsDisplayDescription(true);
    // All three objects are in the selection when the cut starts, so leaving out the two locked
    // ones is the command's own work.
    for (qint64 i = 0; i < 3; ++i)
        page->selectObject(i, true);

    shown().cut();

    EXPECT_EQ(order(page->getObjectArray()), order(layoutPart, lockedShape));
    EXPECT_TRUE(album->copyMode());
    // A single undo brings the shape back, and at its former third place in the drawing order.
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(layoutPart, lockedShape, cutOut));
}

TEST_F(CanvasCommands, MenuPasteShiftsEachCopyFurtherAndContextPasteGoesToTheMouse)
{
    const auto original = shape(QRectF(20000, 30000, 10000, 10000));
    place(original);
    page->selectObject(0, false);
    shown().copy();
    ASSERT_TRUE(album->copyMode());

    // The page has 254 dpi: 100 page pixels are 10 mm.
    shown().paste(4);
    shown().paste(4);
    ASSERT_EQ(page->objectCount(), 3);
    // Each copy goes 10000 further on both axes than the one before: from 20000, 30000 to 30000,
    // 40000 and then to 40000, 50000. New copies are appended, so they are found at the indexes 1
    // and 2.
    EXPECT_EQ(page->getObjectArray().at(1)->getRect().topLeft(), QPointF(30000, 40000));
    EXPECT_EQ(page->getObjectArray().at(2)->getRect().topLeft(), QPointF(40000, 50000));

    // The context menu's paste: the secondary click keeps where it was.
    const QPointF mouse = page->getViewPointFromLayerPoint(QPointF(100000, 80000));
    QMouseEvent press(QEvent::MouseButtonPress, mouse, shown().mapToGlobal(mouse), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&shown(), &press);
    shown().paste();
    ASSERT_EQ(page->objectCount(), 4);
    const QPointF placed = page->getObjectArray().at(3)->getRect().topLeft();
    // The mouse position went from micrometres to view coordinates and back. The allowed 500
    // micrometres are five pixels of this page.
    EXPECT_NEAR(placed.x(), 100000, 500);
    EXPECT_NEAR(placed.y(), 80000, 500);
}

TEST_F(CanvasCommands, ANewTextLeftEmptyDisappearsAndTheTextToolStays)
{
    useTool(canvas::kToolModeText);
    click(QPointF(300, 200));
    ASSERT_TRUE(shown().textEditing());
    // A text started by a click is held as the page's temporary object and does not count as a
    // placed one until its editing ends with words in it. Ending it empty therefore leaves no
    // object and no undo step.
    ASSERT_NE(page->tempTextObject(), nullptr);

    shown().stopEditing(false);

    EXPECT_FALSE(shown().textEditing());
    EXPECT_EQ(page->tempTextObject(), nullptr);
    EXPECT_EQ(page->objectCount(), 0);
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeText);
    EXPECT_FALSE(undo().canUndo());

    // A new text with words becomes an object, and the select tool returns.
    click(QPointF(300, 200));
    ASSERT_NE(editor(), nullptr);
    editor()->setPlainText(QStringLiteral("words"));
    shown().stopEditing(false);
    ASSERT_EQ(page->objectCount(), 1);
    EXPECT_TRUE(page->getObjectArray().at(0)->isSelected());
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeSelect);
}

TEST_F(CanvasCommands, AnExistingTextEndsByItsEditing)
{
    struct Case {
        const char* name;
        QString typed;
        bool cancel;
        bool onPage;
        // The text of the object after the end of the editing. The emptied text leaves the page,
        // but the test's own pointer keeps the object, which still has its old words for the undo
        // to bring back.
        QString text;
        bool undoable;
    };
    const Case cases[] = {
        {"changed", "after", false, true, "after", true},
        {"emptied goes in one step", " \n ", false, false, "before", true},
        {"escape restores", "after", true, true, "before", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the page and the undo stack of the previous round, so that the object count and
        // canUndo() speak for this case alone.
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        undo().removeAllActions();
        const auto t = editPlacedText(QStringLiteral("before"), c.typed);
        if (c.cancel) {
            ASSERT_NE(editor(), nullptr);
            QTest::keyClick(editor(), Qt::Key_Escape);
        } else {
            shown().stopEditing(false);
        }
        EXPECT_FALSE(shown().textEditing());
        EXPECT_EQ(page->objectCount(), c.onPage ? 1 : 0);
        EXPECT_EQ(t->text(), c.text);
        EXPECT_EQ(undo().canUndo(), c.undoable);
        if (!c.undoable)
            continue;
        undo().undo();
        // One step was enough. For the emptied text this means that the removal and the text
        // belong to the same step.
        EXPECT_FALSE(undo().canUndo());
        ASSERT_EQ(page->objectCount(), 1);
        EXPECT_EQ(t->text(), QStringLiteral("before"));
    }
}

TEST_F(CanvasCommands, ADoubleClickOnASelectedTextEditsItAndAThirdPressIsIgnored)
{
    // A text takes the size of its words in its face.
    auto t = text();
    t->changeTextFont(QStringLiteral("DejaVuSans"));
    t->setFontPointSizeFor1stEdit(14, 14, 800.0 * 14 / 72);
    t->setText(QStringLiteral("Double"));
    place(t);
    page->selectObject(0, false);
    // Objects answer hit tests from their last drawing.
    QImage image(shown().size(), QImage::Format_ARGB32_Premultiplied);
    // Declared after the image, so the painter ends before the image it paints on is destroyed.
    QPainter painter(&image);
    shown().drawRect(painter, QRectF(image.rect()));
    const QPointF at = page->getViewRectFromLayerRect(t->getRect()).center();
    // click() sends a press and a release, but a double click needs its own event type: Qt
    // delivers it in place of the second press, so the order is press, release, double click,
    // release.
    auto send = [&](QEvent::Type type) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, shown().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&shown(), &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_FALSE(shown().textEditing());
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    ASSERT_TRUE(shown().textEditing());
    EXPECT_EQ(editor()->textObject(), t);

    // A press would end the editing; the third of a triple click does nothing.
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_TRUE(shown().textEditing());
    // Just one press is swallowed after the double click. The next one, at the same point, ends
    // the editing.
    send(QEvent::MouseButtonPress);
    EXPECT_FALSE(shown().textEditing());
    send(QEvent::MouseButtonRelease);
}

TEST_F(CanvasCommands, ASecondEditingStartIsIgnored)
{
    const auto first = editPlacedText(QStringLiteral("one"), QStringLiteral("one"));
    auto second = text();
    place(second);
    // The editor must stay with the first text, although the second one is on the page and could
    // be edited by itself.
    shown().startEditingTextObject(second);
    EXPECT_EQ(editor()->textObject(), first);
    shown().stopEditing(true);
}

TEST_F(CanvasCommands, SelectAllSelectsAGroupOnce)
{
    const auto a = shape(QRectF(10000, 10000, 10000, 10000));
    const auto b = shape(QRectF(30000, 10000, 10000, 10000));
    place(a, b);
    page->addGroupWithObjectArray(page->getObjectArray());
    undo().removeAllActions();

    shown().selectAll();

    // Sorted by address because the order of the selection does not matter here. An object
    // selected twice would still fail the test, since the list would be longer than two.
    QList<const TKRBaseObject*> selected = selection();
    std::sort(selected.begin(), selected.end());
    QList<const TKRBaseObject*> both = order(a, b);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(selected, both);
    ASSERT_EQ(page->groupObjects().size(), 1);
    EXPECT_TRUE(page->groupObjects().first()->isSelected());
}

TEST_F(CanvasCommands, ReloadAnswersWhetherABoxShowsTheFile)
{
    const auto one = photoBox(QRectF(10000, 10000, 20000, 20000));
    const auto two = photoBox(QRectF(40000, 10000, 20000, 20000));
    const auto other = photoBox(QRectF(70000, 10000, 20000, 20000), QSize(200, 100));
    place(one, two, other);
    shown();
    Recorder reports(canvas::kDocWndSelectObject);

    EXPECT_TRUE(shown().reloadThumbnailFromFilePath(one->imagePath()));
    // One report for each box that shows the file: one and two are made with the same default
    // picture, while other has its own of 200 x 100 pixels. The recorder is created after shown(),
    // so posts from building the canvas do not count.
    EXPECT_EQ(reports.posts.size(), 2u);
    EXPECT_FALSE(shown().reloadThumbnailFromFilePath(QStringLiteral("/nowhere.png")));
}

TEST_F(CanvasCommands, DeletingACautionedPhotoHidesTheReadout)
{
    setSystemSetting(QStringLiteral("CAUTION_LIMIT_RATIO"),
                     QVariantMap{{QStringLiteral("MAX_LIMIT"), QStringLiteral("500")},
                                 {QStringLiteral("MIN_LIMIT"), QStringLiteral("50")}});
    // The second photo is 40 pixels wide in a box of 400, which lies outside the limits whichever
    // way the ratio is taken: 10 % is under 50 and 1000 % is over 500.
    struct Case {
        const char* name;
        QSize pixels;
        bool hidden;
    };
    // The 40 x 30 mm box at 254 dpi shows 400 x 300 pixels at 100 %.
    const Case cases[] = {
        {"within the limits", QSize(400, 300), false},
        {"below the minimum", QSize(40, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(photoBox(QRectF(20000, 20000, 40000, 30000), c.pixels));
        page->selectObject(0, false);
        // The readout is a shared instance. It is shown before the deletion, so that a hidden
        // window can be told from one that was never open, and closed again at the end of the
        // round.
        TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
        readout.showWindow();

        shown().deleteObjects();

        EXPECT_EQ(page->objectCount(), 0);
        EXPECT_EQ(readout.window()->isVisible(), !c.hidden);
        readout.orderOut();
        undo().removeAllActions();
    }
}

TEST_F(CanvasCommands, MenuItemsFollowTheSelectionTheCopyAndTheEditing)
{
    const auto free = shape(QRectF(10000, 10000, 10000, 10000));
    const auto locked = shape(QRectF(30000, 10000, 10000, 10000));
    locked->setLocked(true);
    place(free, locked);
    const QStringList actions{"undo:", "redo:", "copy:", "cut:", "delete:", "paste:", "pasteImageEffectOnly:",
                              "selectAll:", "handleMenuOpenApplications:", "print:"};
    // Collects the names in the order of the list above, so the expected lists in the cases have
    // to keep that order too.
    auto enabled = [&] {
        QStringList names;
        for (const QString& action : actions) {
            if (shown().validateMenuItem(action).enabled)
                names.append(action);
        }
        return names;
    };

    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList enabled;
    };
    // The copy mode and the undo stack are not reset between the rounds. The cases that expect no
    // "undo:" and no "paste:" have to come before the one that copies and moves. The editing comes
    // last and turns everything off, "selectAll:" included.
    const Case cases[] = {
        {"nothing selected", [] {}, {"selectAll:", "handleMenuOpenApplications:"}},
        {"the locked object", [&] { page->selectObject(1, false); },
         {"copy:", "selectAll:", "handleMenuOpenApplications:"}},
        {"the free object, a copy and a step",
         [&] {
             page->selectObject(0, false);
             shown().copy();
             page->moveObject({free}, {QRectF(12000, 12000, 10000, 10000)});
         },
         {"undo:", "copy:", "cut:", "delete:", "paste:", "selectAll:", "handleMenuOpenApplications:"}},
        {"while editing", [&] { editPlacedText("t", "t"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->resetSelectedObjects();
        c.prepare();
        EXPECT_EQ(enabled(), c.enabled);
    }
    shown().stopEditing(true);
    EXPECT_EQ(shown().validateMenuItem("undo:").title, platform::LocalizedStrings::localized("STR_MENU_M_UNDO"));
}

// The shell's canvas of a page, for the book's calls.
struct PageWindows : RecordingShell {
    TKRDocumentView* view = nullptr;
    // Just the page index 2 has a canvas; other indexes answer null, which stands for a page
    // without a window.
    TKRDocumentView* documentViewWithPage(qint64 pageIndex) const override { return pageIndex == 2 ? view : nullptr; }
};

TEST_F(CanvasCommands, TheBookReachesTheCanvasOfAPage)
{
    auto t = text();
    place(t);
    page->addGuideLineV(1000);
    PageWindows windows;
    windows.view = &shown();
    // Declared after the shell it installs, so the guard is gone before that shell is destroyed.
    CanvasShellServices::Scoped guard(&windows);
    canvas::BookCanvasService service;

    EXPECT_FALSE(service.clearPage(1));
    EXPECT_EQ(page->objectCount(), 1);
    EXPECT_TRUE(service.clearPage(2));
    EXPECT_EQ(page->objectCount(), 0);
    EXPECT_EQ(page->guideLineVCount(), 0);
    EXPECT_TRUE(service.setNeedsDisplay(2));
    // The canvas of page 2 is reached, but no box shows this file. The answer false thus does not
    // by itself mean that the page has no canvas.
    EXPECT_FALSE(service.reloadThumbnailFromFilePath(2, QStringLiteral("/none.png")));
}

} // namespace

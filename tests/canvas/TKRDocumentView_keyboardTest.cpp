/*
 * Sends key, mouse and wheel events straight to the canvas view and checks the tool, the page
 * objects, the undo steps and the notifications that follow. Keys go through small helpers in the
 * fixture, which tell presses, repeats and releases apart because held arrows and the space bar
 * depend on the difference. Zoom and tab closing are observed through recorders of posted
 * notifications, tab switching through a shell that counts calls. The current tool is read from
 * the shared tool panel, so the fixture chooses the select tool before each test.
 */
#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

// Counts the tab switches asked for. The fixed window number 7 and tab index 2 are found again in
// the close notification, which shows that the view takes them from the shell.
struct TabShell : RecordingShell {
    int nextTabs = 0;
    int previousTabs = 0;
    void nextTab(const TKRDocumentView*) override { ++nextTabs; }
    void previousTab(const TKRDocumentView*) override { ++previousTabs; }
    qint64 winContNo(const TKRDocumentView*) const override { return 7; }
    qint64 activeTabIndex(const TKRDocumentView*) const override { return 2; }
};

class CanvasKeyboard : public ToolCanvasTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since choosing a tool works on what it prepares. The tool
        // is held by a shared panel and not by this fixture, so a known starting tool has to be
        // set here.
        ToolCanvasTest::SetUp();
        useTool(canvas::kToolModeSelect);
    }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false)
    {
        // The event carries no text, so a handler has only the key code and the modifiers to go
        // by. The event is delivered at once and the view needs no keyboard focus.
        QKeyEvent event(type, k, mods, QString(), autoRepeat);
        QApplication::sendEvent(&shown(), &event);
    }
    void press(int k, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false)
    {
        key(QEvent::KeyPress, k, mods, autoRepeat);
    }
    void release(int k, Qt::KeyboardModifiers mods = {}) { key(QEvent::KeyRelease, k, mods); }
    // A full press and release. Arrow moves register their undo step only on the release, so tests
    // that look at the state in between call press() and release() themselves.
    void tap(int k, Qt::KeyboardModifiers mods = {})
    {
        press(k, mods);
        release(k, mods);
    }
    std::shared_ptr<TKRShapeObject> selectedShape()
    {
        // Expects an empty page: the new shape is selected by index 0, which would be another
        // object if something had been placed before.
        auto s = shape(QRectF(50000, 50000, 20000, 20000));
        place(s);
        page->selectObject(0, false);
        return s;
    }
    int tool() const { return ToolButtonsPanel::sharedInstance().toolMode(); }
};

TEST_F(CanvasKeyboard, ArrowStepsFollowTheUnitAndEndInOneUndoStep)
{
    struct Row {
        const char* name;
        int unit;
        Qt::KeyboardModifiers mods;
        int presses;
        QPointF moved;
    };
    // The page is 254 dpi: one pixel is 100 micrometres.
    const Row rows[] = {
        {"mm, three presses", 1, {}, 3, {1500, 0}},
        {"mm with Shift", 1, Qt::ShiftModifier, 1, {5000, 0}},
        {"pixels", 3, {}, 1, {500, 0}},
        {"inch", 2, {}, 1, {793.75, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        shown();
        page->setUnitType(row.unit);
        auto s = selectedShape();
        // The first press is a real one and the others are auto-repeats, as when the key is held
        // down. Three of them move the shape by 3 x 500 = 1500.
        for (int i = 0; i < row.presses; ++i)
            press(Qt::Key_Right, row.mods, i > 0);
        EXPECT_FALSE(undo().canUndo()) << "no step while the key is held";
        release(Qt::Key_Right, row.mods);
        EXPECT_NEAR(s->getRect().x() - 50000, row.moved.x(), 0.01);
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_NEAR(s->getRect().x(), 50000, 0.01);
        EXPECT_FALSE(undo().canUndo()) << "the presses are one step";
    }
}

TEST_F(CanvasKeyboard, PercentStepsAreAThousandthOfThePage)
{
    QVariantMap info = pageInfo();
    // The size is 3000 by 2000 pixels, and at 254 dpi a pixel is 100 micrometres, so the page
    // measures 300000 by 200000. A thousandth is 300 across and 200 down; unequal sides show that
    // each direction uses its own.
    info.insert(book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "254"}});
    page = std::make_unique<TKRPageObject>(0, info, nullptr);
    // The assignment above destroyed the old page, so the reference has to be renewed before the
    // view is used again. Built over an empty shared pointer, it points at the page without owning
    // it; the fixture's unique pointer does.
    pageRef = TKRDocumentView::PageRef(std::shared_ptr<void>(), page.get());
    shown();
    page->setUnitType(4);
    auto s = selectedShape();
    tap(Qt::Key_Right);
    tap(Qt::Key_Down);
    EXPECT_NEAR(s->getRect().x(), 50000 + 300, 0.01);
    EXPECT_NEAR(s->getRect().y(), 50000 + 200, 0.01);
}

TEST_F(CanvasKeyboard, HeldArrowsMoveDiagonallyAndOnlyTheLastReleaseRegisters)
{
    shown();
    page->setUnitType(1);
    auto s = selectedShape();
    press(Qt::Key_Right);
    // Right is still held, so this press moves both ways: x goes from 500 to 1000 and y from 0 to
    // 500.
    press(Qt::Key_Down);
    EXPECT_NEAR(s->getRect().x(), 50000 + 1000, 0.01) << "right, then right and down";
    EXPECT_NEAR(s->getRect().y(), 50000 + 500, 0.01);
    release(Qt::Key_Right);
    EXPECT_FALSE(undo().canUndo());
    // Only Down is left in the set of held arrows, so the repeat adds 500 to y and nothing to x.
    press(Qt::Key_Down, {}, true);
    EXPECT_NEAR(s->getRect().x(), 50000 + 1000, 0.01) << "the released arrow no longer counts";
    EXPECT_NEAR(s->getRect().y(), 50000 + 1000, 0.01);
    release(Qt::Key_Down);
    ASSERT_TRUE(undo().canUndo());
    // A single undo brings back the starting point, so all moves since the first press form one
    // step, including those made after the first arrow was released.
    undo().undo();
    EXPECT_EQ(s->getRect().topLeft(), QPointF(50000, 50000));
}

TEST_F(CanvasKeyboard, CtrlArrowMovesThePhotoInsideTheBox)
{
    shown();
    page->setUnitType(1);
    auto box = photoBox(QRectF(50000, 50000, 40000, 30000));
    place(box);
    box->setImageZoomingInBox(2);
    page->selectObject(0, false);
    const QRectF frame = box->getRect();
    const QPointF offset = box->imageOffsetInBox();
    tap(Qt::Key_Right, Qt::ControlModifier);
    // The frame must stay exactly as it was. For the offset it is enough to differ, so neither the
    // direction nor the size of the step is fixed here.
    EXPECT_EQ(box->getRect(), frame);
    EXPECT_NE(box->imageOffsetInBox(), offset);
}

TEST_F(CanvasKeyboard, ZoomKeysPostClampedScales)
{
    Recorder scales(canvas::kChangeScaleDocumentWindow);
    struct Row {
        double at;
        int key;
        double posted;
    };
    // From 3.9 the scale goes no higher than 4.0, and from 0.2 it goes to 0.15. The low values are
    // floats because the comparison is made in double precision, where 0.15f and 0.15 are
    // different numbers. Ctrl+0 posts -1 in place of a scale.
    const Row rows[] = {{3.9, Qt::Key_Semicolon, 4.0}, {0.2f, Qt::Key_Minus, 0.15f}, {1.0, Qt::Key_0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        shown().setScaleRatio(row.at);
        // Cleared after the scale has been set, so that a post caused by the preparation is not
        // counted as the key's.
        scales.posts.clear();
        press(row.key, Qt::ControlModifier);
        ASSERT_EQ(scales.posts.size(), 1u);
        EXPECT_DOUBLE_EQ(scales.lastObject().toDouble(), row.posted);
        // A zoom by key names no centre point, so whoever receives the notification has to choose
        // one itself.
        EXPECT_FALSE(scales.posts.back().userInfo.contains(canvas::kCenterPoint));
    }
}

TEST_F(CanvasKeyboard, CtrlGGroupsOnlyTwoFreeEntries)
{
    auto free = shape(QRectF(10000, 10000, 10000, 10000));
    auto locked = shape(QRectF(30000, 10000, 10000, 10000));
    place(free, locked);
    locked->setLocked(true);
    page->selectObject(0, false);
    // The second argument adds to the selection instead of replacing it. Both entries stay
    // selected from here on, so only the lock decides between the two attempts to group.
    page->selectObject(1, true);
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(page->groupObject(free.get()));
    locked->setLocked(false);
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(page->groupObject(free.get()));
}

TEST_F(CanvasKeyboard, EachKeyTakesItsCommandOrGoesOn)
{
    // Marks rows that post nothing. It must be a value no key can post; -1 would not do, as Ctrl+0
    // posts it.
    constexpr double kNoScale = -100;
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        int toolBefore;
        bool taken;
        int toolAfter;
        double scale; // the zoom posted, kNoScale for none
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                keypad = Qt::KeypadModifier;
    const int select = canvas::kToolModeSelect;
    // No object is placed in this test, so the rows show what happens without a selection:
    // deleting and zooming photos still take their keys, while Ctrl+G lets its key go on. Rows
    // that differ in one modifier fix the order of the checks, such as keypad minus, which zooms
    // the canvas with Ctrl and Shift, the photos with Shift, and goes on alone.
    const Case cases[] = {
        {"Ctrl+Alt+0 is full size", Qt::Key_0, ctrl | alt, select, true, select, 1.0},
        {"Ctrl+Shift+0 is the scale before", Qt::Key_0, ctrl | shift, select, true, select, 0.5},
        {"Ctrl+Shift+) too", Qt::Key_ParenRight, ctrl | shift, select, true, select, 0.5},
        {"Ctrl+Shift+keypad minus zooms out before the photo zoom", Qt::Key_Minus, ctrl | shift | keypad, select,
         true, select, 1 - double(TKRDocumentView::kScaleStep)},
        {"Shift+= zooms the photos", Qt::Key_Equal, shift, select, true, select, kNoScale},
        {"Shift+keypad minus zooms the photos", Qt::Key_Minus, shift | keypad, select, true, select, kNoScale},
        {"keypad minus alone goes on", Qt::Key_Minus, keypad, select, false, select, kNoScale},
        {"Alt+Backspace is the background colour tool", Qt::Key_Backspace, alt, select, true,
         canvas::kToolModeBackColor, kNoScale},
        {"Ctrl+Backspace deletes", Qt::Key_Backspace, ctrl, select, true, select, kNoScale},
        {"Backspace goes on with the hand tool", Qt::Key_Backspace, {}, canvas::kToolModePalm, false,
         canvas::kToolModePalm, kNoScale},
        {"Shift+M is the shape tool", Qt::Key_M, shift, select, true, canvas::kToolModeShape, kNoScale},
        {"Alt+Shift+H is no tool", Qt::Key_H, alt | shift, select, false, select, kNoScale},
        {"Ctrl+Shift+T is no tool", Qt::Key_T, ctrl | shift, select, false, select, kNoScale},
        {"Escape leaves the shape tool", Qt::Key_Escape, {}, canvas::kToolModeShape, true, select, kNoScale},
        {"Escape leaves the text tool", Qt::Key_Escape, {}, canvas::kToolModeText, true, select, kNoScale},
        {"Escape leaves the lupe", Qt::Key_Escape, {}, canvas::kToolModeLupe, true, select, kNoScale},
        {"Escape with the select tool", Qt::Key_Escape, {}, select, true, select, kNoScale},
        {"Ctrl+M minimizes", Qt::Key_M, ctrl, select, true, select, kNoScale},
        {"Ctrl+G without two entries goes on", Qt::Key_G, ctrl, select, false, select, kNoScale},
        {"an x goes on", Qt::Key_X, {}, select, false, select, kNoScale},
        {"Alt+Space goes on", Qt::Key_Space, alt, select, false, select, kNoScale},
    };
    Recorder scales(canvas::kChangeScaleDocumentWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTool(c.toolBefore);
        // Two scales are set in turn so that there is a scale before the current one. Ctrl+Shift+0
        // is expected to go back to this 0.5, while steps and full size count from 1.0.
        shown().setScaleRatio(0.5);
        shown().setScaleRatio(1.0);
        scales.posts.clear();
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(&shown(), &event);
        EXPECT_EQ(event.isAccepted(), c.taken);
        EXPECT_EQ(tool(), c.toolAfter);
        if (c.scale == kNoScale) {
            EXPECT_TRUE(scales.posts.empty());
        } else {
            ASSERT_EQ(scales.posts.size(), 1u);
            EXPECT_DOUBLE_EQ(scales.lastObject().toDouble(), c.scale);
        }
    }
}

TEST_F(CanvasKeyboard, OrderGroupAndFixedKeysRunTheirCommands)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        qsizetype index; // of the middle one of five objects afterwards
        bool grouped;
        bool fixed;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // The object starts at index 2 of 0 to 4, so one step forward gives 3, the front 4 and the
    // back 0. With Shift held the bracket keys arrive as brace keys, which is why those rows use
    // other key codes.
    const Case cases[] = {
        {"Ctrl+] one forward", Qt::Key_BracketRight, ctrl, 3, false, false},
        {"Ctrl+[ one back", Qt::Key_BracketLeft, ctrl, 1, false, false},
        {"Ctrl+Shift+} to the front", Qt::Key_BraceRight, ctrl | shift, 4, false, false},
        {"Ctrl+Shift+{ to the back", Qt::Key_BraceLeft, ctrl | shift, 0, false, false},
        {"Ctrl+Shift+G ungroups", Qt::Key_G, ctrl | shift, 2, false, false},
        {"Ctrl+B fixes the box", Qt::Key_B, ctrl, 2, false, true},
        {"Ctrl+Shift+B frees it", Qt::Key_B, ctrl | shift, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        const auto middle = photoBox(QRectF(30000, 30000, 20000, 20000));
        place(shape(QRectF(20000, 20000, 20000, 20000)), shape(QRectF(25000, 25000, 20000, 20000)), middle,
              shape(QRectF(35000, 35000, 20000, 20000)), shape(QRectF(40000, 40000, 20000, 20000)));
        page->selectObject(2, false);
        // Ungrouping needs a group, so the object and its neighbour in front are grouped first.
        // Once they are apart, the object must be back at index 2.
        if (c.key == Qt::Key_G) {
            page->selectObject(3, true);
            press(Qt::Key_G, Qt::ControlModifier);
            ASSERT_TRUE(page->groupObject(middle.get()));
        }
        // Freeing needs a box that is already fixed; without this press the last row would pass
        // even if its key did nothing.
        if (c.key == Qt::Key_B && c.mods & shift)
            press(Qt::Key_B, Qt::ControlModifier);
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(&shown(), &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(page->getObjectIndex(middle.get()), c.index);
        EXPECT_EQ(page->groupObject(middle.get()) != nullptr, c.grouped);
        EXPECT_EQ(middle->isFixed(), c.fixed);
    }
}

TEST_F(CanvasKeyboard, SpaceHoldsTheHandToolUntilReleased)
{
    useTool(canvas::kToolModeShape);
    press(Qt::Key_Space);
    EXPECT_EQ(tool(), canvas::kToolModePalm);
    // If a repeat counted as a new press, the hand tool would be remembered as the tool to return
    // to, and the shape tool would be lost on release.
    press(Qt::Key_Space, {}, true);
    press(Qt::Key_Space, {}, true);
    // While a key is held, some platforms send releases marked as repeats too. Such a release must
    // not end the hand tool; only the real one below does.
    key(QEvent::KeyRelease, Qt::Key_Space, {}, true);
    EXPECT_EQ(tool(), canvas::kToolModePalm) << "repeats are neither presses nor releases";
    release(Qt::Key_Space);
    EXPECT_EQ(tool(), canvas::kToolModeShape);
}

TEST_F(CanvasKeyboard, LettersChooseToolsWithShift)
{
    tap(Qt::Key_H, Qt::ShiftModifier);
    EXPECT_EQ(tool(), canvas::kToolModePalm);
    tap(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(tool(), canvas::kToolModeText);
    tap(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(tool(), canvas::kToolModeSelect);
    // The same key with Shift chooses the shape tool, so the modifier alone makes the difference;
    // the key event carries no letter to look at.
    tap(Qt::Key_M);
    EXPECT_EQ(tool(), canvas::kToolModeSelect) << "lower case m is no tool";
}

TEST_F(CanvasKeyboard, DeleteRemovesOnlyWithTheSelectToolAndEscapeLeavesTheHandTool)
{
    auto s = selectedShape();
    useTool(canvas::kToolModePalm);
    tap(Qt::Key_Backspace);
    EXPECT_EQ(page->objectCount(), 1) << "not with the hand tool";
    tap(Qt::Key_Escape);
    EXPECT_EQ(tool(), canvas::kToolModeSelect);
    // The shape is not selected again after the tool changes, so this also relies on the selection
    // surviving the way to the hand tool and back.
    tap(Qt::Key_Delete);
    EXPECT_EQ(page->objectCount(), 0);
    undo().undo();
    EXPECT_EQ(page->objectCount(), 1);
}

TEST_F(CanvasKeyboard, AltWithTheLupeReducesUntilReleased)
{
    useTool(canvas::kToolModeLupe);
    // The mode is 2 while Alt is down and returns to 1 on release. The tool itself stays the lupe;
    // only its direction changes.
    press(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(shown().lupeMode(), 2);
    release(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(shown().lupeMode(), 1);
}

TEST_F(CanvasKeyboard, TabsAndCloseGoToTheShell)
{
    TabShell tabs;
    CanvasShellServices::Scoped tabsGuard{&tabs};
    // Qt asks with this event whether the focused widget wants a key for itself. Accepting it
    // makes the key arrive as an ordinary press instead of triggering a shortcut.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(&shown(), &override);
    EXPECT_TRUE(override.isAccepted());

    press(Qt::Key_Tab, Qt::ControlModifier);
    // Qt reports Tab with Shift as a key of its own, Backtab, so the way back has to be handled
    // under that code.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs.nextTabs, 1);
    EXPECT_EQ(tabs.previousTabs, 1);

    Recorder closes(canvas::kCloseTKRTab);
    press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(closes.posts.size(), 1u);
    const auto info = foundation::DockingTabNotifyInfo::fromUserInfo(closes.posts.back().userInfo);
    EXPECT_EQ(info.notifyType(), 2);
    EXPECT_EQ(info.fromWinNumber(), 7);
    EXPECT_EQ(info.fromTabIndex(), 2);
}

TEST_F(CanvasKeyboard, CtrlTabWaitsForADrag)
{
    TabShell tabs;
    CanvasShellServices::Scoped tabsGuard{&tabs};
    const auto s = shape(QRectF(50000, 50000, 20000, 20000));
    place(s);
    page->selectObject(0, false);
    // The view has to be drawn once before page rectangles are turned into view points; otherwise
    // the press might miss the shape.
    QImage image(shown().size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    shown().drawRect(painter, QRectF(image.rect()));
    const QPointF from = page->getViewRectFromLayerRect(s->getRect()).center();
    const auto mouse = [&](QEvent::Type type, const QPointF& at) {
        // A move is not caused by a button, so its button is none while the left one is listed as
        // held; on release it is the other way round. A drag is recognised only if the events
        // agree on this.
        QMouseEvent event(type, at, shown().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&shown(), &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(20, 20));
    // Without a running drag the key would be free to switch tabs, and the final check would say
    // nothing about waiting.
    ASSERT_TRUE(page->draggingObject());
    press(Qt::Key_Tab, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, from + QPointF(20, 20));
    // Checked after the mouse has been released, so the key pressed during the drag is dropped and
    // not carried out late.
    EXPECT_EQ(tabs.nextTabs, 0);
}

TEST_F(CanvasKeyboard, WheelZoomsThePhotoAboutItsOffsetWithinItsLimits)
{
    auto box = photoBox(QRectF(50000, 50000, 40000, 30000));
    place(box);
    page->selectObject(0, false);
    // The wheel goes to the photo of the box that the box operation is working on, so the
    // operation is given the box and shown before any wheel event is sent.
    shown().boxOperation()->setOperationObject(box);
    shown().boxOperation()->show();
    box->setImageZoomingInBox(1.5);
    box->setImageOffsetInBox(QPointF(1000, 500));
    const auto wheel = [&](int notches, Qt::KeyboardModifiers mods = {}) {
        QWheelEvent event(QPointF(100, 100), shown().mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&shown(), &event);
    };
    const double z0 = box->imageZoomingInBox();
    wheel(40);
    const double z1 = box->imageZoomingInBox();
    EXPECT_GT(z1, z0);
    // The offset grows by the same factor as the zoom, which keeps the same part of the photo in
    // the middle of the box: if the zoom doubled, 1000 would become 2000.
    EXPECT_NEAR(box->imageOffsetInBox().x(), 1000 * z1 / z0, 1e-6);
    EXPECT_NEAR(box->imageOffsetInBox().y(), 500 * z1 / z0, 1e-6);

    // Far more turning than needed, so that the zoom is pressed against its limit and has to stop
    // there. The way up is checked by the diagonal ratio and only for not passing 100.
    for (int i = 0; i < 200; ++i)
        wheel(-800);
    EXPECT_NEAR(box->imageZoomingInBox(), box->getMinImageZooming(), 1e-9) << "stops at the minimum";
    for (int i = 0; i < 400; ++i)
        wheel(800);
    EXPECT_LE(box->imageZoomingInBoxByDiagonalRatio(), 100 + 1e-9) << "stops at 100";

    Recorder scales(canvas::kChangeScaleDocumentWindow);
    shown().setScaleRatio(1.0);
    // With Alt the wheel zooms the canvas, and five notches at once give one post with the factor
    // 1.1. The expected value is read from the view afterwards, so it fits only as long as the
    // view posts the new scale without applying it itself.
    wheel(5, Qt::AltModifier);
    ASSERT_EQ(scales.posts.size(), 1u);
    EXPECT_DOUBLE_EQ(scales.lastObject().toDouble(), shown().getScaleRatio() * 1.1);
}

} // namespace

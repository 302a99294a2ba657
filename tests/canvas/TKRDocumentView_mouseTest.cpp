/*
 * Google Test cases that drive a document canvas with synthesized Qt mouse and drag events, then
 * check the page model, the undo stack, posted notifications and scripted alerts. A test places
 * objects, lays out and paints the canvas, selects, and only then sends a gesture, because hit
 * tests depend on what has been drawn. The gesture acts on the page shared by the fixture and the
 * canvas, and the test reads the result from that page. Undo history is emptied before many
 * gestures, so a single undo followed by a false canUndo proves that the gesture left exactly one
 * step. The box tests also drive the photo overlay directly and send its moves through the canvas.
 */
#include "CanvasFixtures.h"
#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRDropBox.h"
#include "canvas/ToolButtonsPanel.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

// Shared gesture helpers. Points passed to them are in view pixels, while object rectangles are in
// layer units and go through viewRect first.
class CanvasMouse : public ToolCanvasTest {
protected:
    // The laid-out canvas painted once, so that objects answer hit tests from
    // their drawn outlines.
    TKRDocumentView& shown()
    {
        TKRDocumentView& view = ToolCanvasTest::shown();
        paint();
        return view;
    }
    void paint()
    {
        // The image is thrown away; only the effect of drawing on the canvas matters. Call this
        // again after changing the selection or moving an object, or the next press is tested
        // against the old drawing.
        QImage image(canvas().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        canvas().drawRect(painter, QRectF(image.rect()));
    }
    // Gives each pass of a loop an empty page. The undo history is cleared last, so nothing the
    // earlier calls may have recorded can be mistaken for a step of the gesture under test.
    void clearPage()
    {
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        undo().removeAllActions();
    }

    void send(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {},
              Qt::MouseButton button = Qt::LeftButton)
    {
        // Follows Qt's convention for button state: a release no longer lists its button as held,
        // and a move reports NoButton as its cause while still listing the held one. Passing
        // NoButton with a move therefore makes a plain hover rather than a drag.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, canvas().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          buttons, modifiers);
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack and the caller can check results on the next line. Work the canvas defers
        // still needs processEvents.
        QApplication::sendEvent(target ? target : &canvas(), &event);
    }
    void press(const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, at, modifiers);
    }
    // Two moves, halfway and at the end, come before the release, so code that reacts to movement
    // sees a path rather than one jump. Equal points give a click with two moves of no distance.
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        send(QEvent::MouseMove, (from + to) / 2, modifiers);
        send(QEvent::MouseMove, to, modifiers);
        send(QEvent::MouseButtonRelease, to, modifiers);
    }

    QRectF viewRect(const objects::PlacedObject& object) const
    {
        return page->getViewRectFromLayerRect(object.getRect());
    }
    // Empty when no handle in the range first to last is found, so callers must test the result
    // before using it.
    static std::optional<QPointF> handle(const objects::PlacedObject& object, int first, int last)
    {
        return handleNearCorner(object, first, last);
    }
    // selectObject takes an index, so the object must already be on the page. The repaint brings
    // the drawn state that hit tests rely on up to date with the new selection.
    void select(const TKRPageObject::ObjectRef& object)
    {
        page->selectObject(page->getObjectIndex(object.get()), false);
        paint();
    }
    // Events go to this canvas when set (one inside a scroll view).
    TKRDocumentView* target = nullptr;

    // Returns the messages in the order the alerts were recorded, so that one comparison checks
    // their number, text and order.
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const auto& request : scriptedUi().alerts())
            messages.append(request.message);
        return messages;
    }
};

TEST_F(CanvasMouse, TheShapeToolRefusesToStartAtTheObjectLimitAndWarnsAfterTheEvent)
{
    // Two counts straddle the limit: full is true only for the count equal to kMaxObjectCount, so
    // one pass must start a shape and the other must be refused.
    for (const int count : {254, 255}) {
        SCOPED_TRACE(count);
        const bool full = count == TKRPageObject::kMaxObjectCount;
        clearPage();
        shapes(count);
        shown();
        useTool(canvas::kToolModeShape);
        editors.dataInfo = {{objects::kAppMenuObjType, TKRBaseObject::RectType}};
        if (full)
            scriptedUi().expectAlert(0);
        // Taken as a baseline, so the checks below count only the alerts raised by this press.
        const qsizetype asked = scriptedUi().alerts().size();

        press(QPointF(400, 400));
        // The warning must not appear inside the press handler itself. The count stays unchanged
        // here and rises only once processEvents has run the deferred work.
        EXPECT_EQ(scriptedUi().alerts().size(), asked);
        QCoreApplication::processEvents();

        EXPECT_EQ(page->tempShapeObject() != nullptr, !full);
        EXPECT_EQ(scriptedUi().alerts().size(), asked + (full ? 1 : 0));
        if (full) {
            EXPECT_EQ(scriptedUi().alerts().last().message, "STR_WARNING_NOT_PUT_ANY_MORE");
        }
        // Ends the gesture, so the next pass does not begin with the button still held.
        send(QEvent::MouseButtonRelease, QPointF(400, 400));
    }
}

TEST_F(CanvasMouse, HoverAnswersOnlyForTheSelectionAndOnlyInTheActiveWindow)
{
    const auto selected = shape(QRectF(60000, 50000, 40000, 30000));
    const auto other = shape(QRectF(120000, 20000, 30000, 30000));
    place(selected, other);
    shown();
    select(selected);
    Recorder pointers(canvas::kBoxObjCursor);
    // Reports the shape posted by this one hover, or nothing when no notification came. Comparing
    // the number of posts keeps an earlier pointer from being taken for a new answer, even if the
    // shape is the same.
    auto pointerAt = [&](const QPointF& at) {
        const size_t before = pointers.posts.size();
        send(QEvent::MouseMove, at, Qt::NoModifier, Qt::NoButton);
        return pointers.posts.size() == before ? std::optional<Qt::CursorShape>()
                                               : pointers.posts.back().userInfo.value(canvas::kCursorKey).value<QCursor>().shape();
    };

    // Hover waits for the canvas's window to be the active one.
    EXPECT_EQ(pointerAt(viewRect(*selected).center()), std::nullopt);
    canvas().show();
    canvas().activateWindow();
    // Runs the event loop until the window is active. It is an assertion because every hover check
    // after it would be meaningless in an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas()));

    // The body of a selected object offers to move it (the pointer is an image of our own).
    EXPECT_EQ(pointerAt(viewRect(*selected).center()), Qt::BitmapCursor);
    // An unselected object gets the plain arrow, although the pointer is over its body just as it
    // was over the selected one.
    EXPECT_EQ(pointerAt(viewRect(*other).center()), Qt::ArrowCursor);
    EXPECT_EQ(canvas().lastMousePosition(), viewRect(*other).center());
}

// The locked object is selected and shares the pressed point with an unlocked one. A plain press
// must select the unlocked object, while the same press with the command modifier must leave it
// unselected.
TEST_F(CanvasMouse, AClickRefusedBySelectionFallsToTheLockedObjectOnlyWithoutCommand)
{
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "command" : "plain");
        clearPage();
        const auto below = shape(QRectF(20000, 20000, 40000, 40000));
        const auto locked = shape(QRectF(30000, 30000, 40000, 40000));
        locked->setLocked(true);
        place(below, locked);
        shown();
        select(locked);

        // In layer units the shared area runs from 30000 to 60000 on both axes, so its centre at
        // 45000 lies inside both objects.
        const QPointF overlap = viewRect(*below).intersected(viewRect(*locked)).center();
        // Qt reports the Command key as ControlModifier on macOS, so this one modifier serves for
        // command on every platform.
        press(overlap, command ? Qt::ControlModifier : Qt::NoModifier);
        send(QEvent::MouseButtonRelease, overlap);

        EXPECT_EQ(below->isSelected(), !command);
    }
}

TEST_F(CanvasMouse, BodyCornerAndRotationDragsEachLeaveOneUndoStepAndAClickNone)
{
    struct Case {
        const char* name;
        int first;
        int last;
        QPointF by;
    };
    // A first of 0 means the drag starts at the object's centre; otherwise first and last give the
    // range of handles to look in. A zero offset marks the click, which must leave no undo step.
    const Case cases[] = {
        {"body", 0, 0, QPointF(40, 25)},
        {"corner", 8, 8, QPointF(30, 20)},
        {"rotation", 9, 12, QPointF(-40, 30)},
        {"click", 0, 0, QPointF(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPage();
        const auto object = shape(QRectF(60000, 50000, 40000, 30000));
        place(object);
        shown();
        select(object);
        const QRectF before = object->getRect();
        const double turnBefore = object->rotateDegree();

        const std::optional<QPointF> from =
            c.first == 0 ? std::optional<QPointF>(viewRect(*object).center()) : handle(*object, c.first, c.last);
        // Without a handle there is nowhere to press, and dereferencing the empty optional below
        // would be undefined.
        ASSERT_TRUE(from);
        if (c.by.isNull()) {
            press(*from);
            send(QEvent::MouseButtonRelease, *from);
            EXPECT_FALSE(undo().canUndo());
            continue;
        }
        drag(*from, *from + c.by);
        // One condition serves all drags: moving and resizing change the rectangle, while turning
        // may change only the angle.
        EXPECT_TRUE(object->getRect() != before || object->rotateDegree() != turnBefore);
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        // After a single undo nothing may remain. A gesture that recorded a step for each mouse
        // move would fail here.
        EXPECT_FALSE(undo().canUndo());
        EXPECT_EQ(object->getRect(), before);
        EXPECT_DOUBLE_EQ(object->rotateDegree(), turnBefore);
    }
}

TEST_F(CanvasMouse, TheBandSelectsWhatItCrossesOrHolds)
{
    const auto small = shape(QRectF(20000, 20000, 20000, 20000));
    // An ellipse: a press in its frame's corner misses it, so a band can start there.
    const auto large = shape();
    // The type is set with an empty point first, and the real frame follows in the next line.
    large->createShape(TKRBaseObject::EllipseType, QPointF());
    large->setRect(QRectF(120000, 20000, 60000, 60000));
    auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(20000, 100000), QPointF(140000, 170000));
    place(small, large, line);
    shown();
    const QRectF s = viewRect(*small);
    const QRectF l = viewRect(*large);
    const QPointF lineStart = page->getViewPointFromLayerPoint(line->getStartPoint());
    const QPointF lineEnd = page->getViewPointFromLayerPoint(line->getEndPoint());
    const QPointF lineMiddle = (lineStart + lineEnd) / 2;

    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        QList<const TKRBaseObject*> selected;
    };
    // The circle has a radius of 30000 layer units, so the gap between its frame's corner and its
    // outline reaches about 8787 units inward on each axis (30000 × (1 − 0.7071)). The band from 3
    // to 12 pixels has to stay in that gap. The line falls from left to right, so the lower left
    // corner of its frame is likewise empty.
    const Case cases[] = {
        {"around, left to right", s.topLeft() - QPointF(5, 5), s.bottomRight() + QPointF(5, 5), {small.get()}},
        {"around, right to left", s.bottomRight() + QPointF(5, 5), s.topLeft() - QPointF(5, 5), {small.get()}},
        {"corner touch", s.bottomRight() + QPointF(20, 20), s.bottomRight() - QPointF(2, 2), {small.get()}},
        {"across a line", lineMiddle + QPointF(-15, 15), lineMiddle + QPointF(15, -15), {line.get()}},
        {"across a shape's edge", s.topLeft() - QPointF(10, 10), s.center(), {small.get()}},
        {"inside a large object's frame", l.topLeft() + QPointF(3, 3), l.topLeft() + QPointF(12, 12), {}},
        {"in a line's frame, away from the line", QPointF(lineStart.x() + 5, lineEnd.y() - 10),
         QPointF(lineStart.x() + 15, lineEnd.y() - 5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects stay in place through all cases and only the selection is reset, followed by
        // a paint, so that one band's result cannot leak into the next.
        page->resetSelectedObjects();
        paint();
        drag(c.from, c.to);
        QList<const TKRBaseObject*> selected;
        for (const auto& object : page->getSelectedObjectArray())
            selected.append(object.get());
        // Compares object identity and order. No case expects more than one object, so the order
        // of the selection does not matter here.
        EXPECT_EQ(selected, c.selected);
    }
}

// The selection follows the band while the button is still held: it is worked out again on each
// move, and is not merely added to or settled at the release.
TEST_F(CanvasMouse, ABandLeavingAnObjectDeselectsItAgain)
{
    const auto object = shape(QRectF(20000, 20000, 20000, 20000));
    place(object);
    shown();
    const QRectF r = viewRect(*object);
    const QPointF from = r.topLeft() - QPointF(5, 5);
    press(from);
    send(QEvent::MouseMove, r.bottomRight() + QPointF(5, 5));
    EXPECT_TRUE(object->isSelected());
    // The band starts 5 pixels outside the corner, so shrinking it to 2 by 2 leaves it 3 pixels
    // short of the object on each axis.
    send(QEvent::MouseMove, from + QPointF(2, 2));
    EXPECT_FALSE(object->isSelected());
    send(QEvent::MouseButtonRelease, from + QPointF(2, 2));
}

TEST_F(CanvasMouse, AZoomBandUnderTenPointsIsAClickAndALongerOneZoomsToTheBand)
{
    shown();
    useTool(canvas::kToolModeLupe);
    // Zoom and visible area are read once, before both drags. The second expectation therefore
    // holds only if the first gesture just posts its new scale and leaves the canvas's own scale
    // alone.
    const double zoom = canvas().getScaleRatio();
    const QRectF visible = canvas().visibleRect();

    Recorder posts(canvas::kChangeScaleDocumentWindow);
    // Both sides are 9, under the limit of 10, although the diagonal is about 12.7. The limit thus
    // applies to the sides and not to the distance dragged, and the gesture counts as a click that
    // zooms in by one step.
    drag(QPointF(300, 200), QPointF(309, 209));
    ASSERT_EQ(posts.posts.size(), 1u);
    EXPECT_NEAR(posts.lastObject().toDouble(), zoom + TKRDocumentView::kScaleStep, 1e-6);

    // One side of 10 is enough to make a band, even though the other is only 1.
    drag(QPointF(300, 200), QPointF(310, 201));
    ASSERT_EQ(posts.posts.size(), 2u);
    // The band is 10 wide and 1 high, and the zoom must fit it whole into the visible area. A
    // visible area of 800 by 600 has a ratio of 0.75, more than 0.1, so the width decides and the
    // factor is 800 / 10 = 80. Only a very flat area would be limited by its height.
    const double factor = visible.height() / visible.width() > 1.0 / 10.0 ? visible.width() / 10 : visible.height();
    EXPECT_NEAR(posts.lastObject().toDouble(), zoom * factor, 1e-6);
}

TEST_F(CanvasMouse, ADragPassingThePhotoBoxLimitIsUndoneWithThePhotoBoxWarning)
{
    // A fixed photo leaves a placeholder in its slot while it is dragged out,
    // which would make the hundredth box the hundred-and-first.
    const auto dragged = photoBox(QRectF(60000, 50000, 40000, 30000), QSize(400, 300), true);
    page->addObjectNotUpdate(dragged);
    // Starts at 1 because the dragged box already counts, which fills the page exactly to the
    // limit. The small boxes form rows of ten, clear of the dragged one: number 23 sits at x 7000,
    // y 130000.
    for (int i = 1; i < TKRPageObject::kMaxBoxObjectCount; ++i)
        page->addObjectNotUpdate(photoBox(QRectF(1000 + 2000 * (i % 10), 120000 + 5000 * (i / 10), 1500, 1500)));
    undo().removeAllActions();
    shown();
    select(dragged);
    const QRectF before = dragged->getRect();

    scriptedUi().expectAlert(0);
    // Let go clear of its own slot, where it would simply return.
    const QPointF from = viewRect(*dragged).center();
    drag(from, from + QPointF(160, 120));
    // Gives a warning put off until after the release the chance to appear before the messages are
    // compared.
    QCoreApplication::processEvents();

    EXPECT_EQ(alertMessages(), QStringList{"STR_WARNING_NOT_PUT_ANY_IMAGE"});
    EXPECT_EQ(dragged->getRect(), before);
    EXPECT_TRUE(dragged->isFixed());
    // The count is back at the limit, so no placeholder is left behind and no box was lost when
    // the drag was taken back.
    EXPECT_EQ(page->boxObjectCount(), TKRPageObject::kMaxBoxObjectCount);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CanvasMouse, WithRulersHiddenAPressAtTheVisibleEdgePullsANewGuideLine)
{
    struct Case {
        const char* name;
        double fromLeft;
        bool rulers;
        int mode;
    };
    // Mode 3 means a vertical guide line is being dragged and 0 means no guide line drag. The edge
    // strip includes 5 points and excludes 6, and it does not react while the rulers are shown.
    const Case cases[] = {
        {"five points in", 5, false, 3},
        {"six points in", 6, false, 0},
        {"rulers shown", 5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasScrollView scroll;
        auto* owned = new TKRDocumentView;
        owned->setPageObject(pageRef);
        scroll.setDocumentView(owned);
        scroll.resize(300, 200);
        scroll.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
        owned->calcViewSize(QRectF(0, 0, 100, 100), true);
        // Scrolls away from the origin so that the edge of the visible area differs from the edge
        // of the canvas. The press point is built from visibleRect for the same reason.
        owned->scrollPoint(QPointF(40, 30));
        owned->setShowRulerSwitch(c.rulers, 1);
        // Redirects send to the canvas of this pass; the fixture's own canvas gets none of these
        // events.
        target = owned;

        const QPointF at = owned->visibleRect().topLeft() + QPointF(c.fromLeft, 60);
        press(at);
        EXPECT_EQ(owned->rulerDraggMode(), c.mode);
        // No move is sent, so the release position alone has to be enough to place the new line.
        send(QEvent::MouseButtonRelease, at + QPointF(30, 0));
        EXPECT_EQ(page->guideLineVCount(), c.mode == 3 ? 1 : 0);
        EXPECT_EQ(owned->rulerDraggMode(), 0);
        // All passes share one page, so a line left here would spoil the next count. The target is
        // reset as well, because the scroll view and its canvas belong to this pass only.
        page->removeAllGuideLine();
        target = nullptr;
    }
}

TEST_F(CanvasMouse, AShownGuideLineIsGrabbedOverAnObjectMovedAndDroppedOnTheRulerSide)
{
    const auto object = shape(QRectF(60000, 50000, 40000, 30000));
    place(object);
    const double lineX = object->getRect().center().x();
    page->addGuideLineV(lineX);
    undo().removeAllActions();
    shown();
    canvas().setShowGuideLineSwitch(true);
    // Takes x from the guide line and y from the object, so the press hits both. The guide line
    // must win, which is why the object is expected to stay unselected.
    const QPointF onLine(page->getViewPointFromLayerPoint(QPointF(lineX, 0)).x(), viewRect(*object).center().y());

    press(onLine);
    EXPECT_EQ(canvas().rulerDraggMode(), 3);
    send(QEvent::MouseMove, onLine + QPointF(50, 0));
    send(QEvent::MouseButtonRelease, onLine + QPointF(50, 0));
    EXPECT_FALSE(object->isSelected());
    const double moved = page->guideLineVAt(0);
    EXPECT_GT(moved, lineX);
    undo().undo();
    // Float comparison allows the small rounding of converting between view and layer coordinates.
    EXPECT_FLOAT_EQ(page->guideLineVAt(0), lineX);
    undo().redo();
    EXPECT_FLOAT_EQ(page->guideLineVAt(0), moved);
    // Returns the line to its first position, so the second gesture can grab it at the same point.
    undo().undo();

    // Let go left of the visible area: the line goes, and undo brings it back
    // where the gesture found it.
    paint();
    press(onLine);
    send(QEvent::MouseMove, QPointF(-20, onLine.y()));
    send(QEvent::MouseButtonRelease, QPointF(-20, onLine.y()));
    EXPECT_EQ(page->guideLineVCount(), 0);
    undo().undo();
    ASSERT_EQ(page->guideLineVCount(), 1);
    EXPECT_FLOAT_EQ(page->guideLineVAt(0), lineX);
}

TEST_F(CanvasMouse, AGuideLineSetReplacesTheLinesInOneUndoStep)
{
    // The fixture's page has 254 dpi: 100 pixels are 10 mm.
    struct Case {
        const char* name;
        QVariantMap set;
        QList<double> vertical;
        QList<double> horizontal;
    };
    // At 254 dpi 100 pixels are 10 mm, stored as 10000 layer units, and numbers given as text
    // count too. The number of entries decides how many lines are made, and the keys are read in
    // sequence from 1: with only y1 and y3 present, two lines result, from y1 and the absent y2,
    // and y3 is not used.
    const Case cases[] = {
        {"three vertical",
         {{"X-guideline", QVariantMap{{"x1", 100}, {"x2", "200"}, {"x3", 300.0}}}},
         {10000, 20000, 30000},
         {}},
        {"a missing key reads as 0", {{"Y-guideline", QVariantMap{{"y1", 100}, {"y3", 300}}}}, {}, {10000, 0}},
        {"no finite number reads as 0", {{"Y-guideline", QVariantMap{{"y1", "nan"}, {"y2", "inf"}}}}, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->removeAllGuideLine();
        // An old horizontal line that each set must remove, including the set that holds only
        // vertical lines.
        page->addGuideLineH(5000);
        undo().removeAllActions();

        canvas().setGuideLineData(c.set);
        QList<double> vertical;
        for (qsizetype i = 0; i < page->guideLineVCount(); ++i)
            vertical.append(page->guideLineVAt(i));
        QList<double> horizontal;
        for (qsizetype i = 0; i < page->guideLineHCount(); ++i)
            horizontal.append(page->guideLineHAt(i));
        EXPECT_EQ(vertical, c.vertical);
        EXPECT_EQ(horizontal, c.horizontal);

        undo().undo();
        EXPECT_EQ(page->guideLineVCount(), 0);
        EXPECT_EQ(page->guideLineHCount(), 1);
        // Removing the old line and adding the new ones must be grouped, so that one undo restores
        // the old state and leaves nothing more to undo.
        EXPECT_FALSE(undo().canUndo());
    }
}

// A sign, a decimal point and a unit are accepted. Unlike the object limit warning, this alert is
// raised within the call, so no event processing is needed before it is counted.
TEST_F(CanvasMouse, AValueCheckWarnsAboutTextThatIsNoValue)
{
    EXPECT_TRUE(canvas().checkValue("-12.5 mm"));
    scriptedUi().expectAlert(0);
    EXPECT_FALSE(canvas().checkValue("twelve"));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, "STR_POS_GENERAL_ALERT");
}

TEST_F(CanvasMouse, TheBackgroundToolPaintsTheFillAreaUnderTheClickAsOneStep)
{
    QVariantMap info = pageInfo();
    // The left half of the page and the right, in pixels of the page.
    info.insert(book::kFillArea, QStringList{"{{0, 0}, {1000, 1778}}", "{{1000, 0}, {1000, 1778}}"});
    // Assigning the new page destroys the old one, so pageRef has to be renewed at once. The new
    // reference is built on an empty shared pointer and therefore does not own the page; the
    // unique pointer must outlive every use of it.
    page = std::make_unique<TKRPageObject>(0, info, nullptr);
    pageRef = TKRDocumentView::PageRef(std::shared_ptr<void>(), page.get());
    const ColorRGB red(255, 0, 0);
    editors.dataInfo = {{objects::kAppMenuObjType, 8}, {objects::kAppMenuColorRGB, QVariant::fromValue(red)}};
    shown();
    useTool(canvas::kToolModeBackColor);
    // One page pixel is 100 layer units here. at(1500) gives x 150000, inside the right area that
    // spans pixels 1000 to 2000, and at(-50) falls left of both areas. The y of 50000 is pixel
    // 500, within the height of 1778.
    const auto at = [this](double pixelsX) { return page->getViewPointFromLayerPoint(QPointF(pixelsX * 100, 50000)); };
    const QList<ColorRGB> white{ColorRGB::whiteColorRGB(), ColorRGB::whiteColorRGB()};
    ASSERT_EQ(page->getBackColorArray(), white);

    // Outside every fill area nothing changes.
    drag(at(-50), at(-50));
    EXPECT_EQ(page->getBackColorArray(), white);
    EXPECT_FALSE(undo().canUndo());

    drag(at(1500), at(1500));
    // The colours are held one per fill area in the order of the areas, so only the second entry
    // may change.
    EXPECT_EQ(page->getBackColorArray(), (QList<ColorRGB>{ColorRGB::whiteColorRGB(), red}));
    undo().undo();
    EXPECT_EQ(page->getBackColorArray(), white);
    EXPECT_FALSE(undo().canUndo());
}

} // namespace

namespace {

// Photo boxes dragged onto one another and the photo worked inside its box.
class CanvasBoxDrag : public CanvasMouse {
protected:
    std::shared_ptr<TKRBoxObject> box(const QRectF& frame, bool fixed, const QSize& pixels = QSize(400, 300))
    {
        return photoBox(frame, pixels, fixed);
    }
    // A box that is given a frame but no photo, to serve as an empty drop target.
    std::shared_ptr<TKRBoxObject> emptyBox(const QRectF& frame)
    {
        auto b = std::make_shared<TKRBoxObject>(false);
        b->setRect(frame);
        return b;
    }
    // Press, two steps to the point, release; the modifiers of each stage.
    void dragTo(const QPointF& from, const QList<QPointF>& path, Qt::KeyboardModifiers atEnd = {})
    {
        // The press never carries a modifier, so a modifier given to dragTo cannot change how the
        // drag begins. The path must hold at least one point, because last() on an empty list is
        // not allowed.
        press(from);
        for (qsizetype i = 0; i < path.size(); ++i)
            send(QEvent::MouseMove, path[i], i + 1 == path.size() ? atEnd : Qt::NoModifier);
        // Repeats the last point, so the canvas sees one more move without travel under the final
        // modifiers before the release.
        send(QEvent::MouseMove, path.last(), atEnd);
        send(QEvent::MouseButtonRelease, path.last(), atEnd);
    }
    TKRBoxOperation& overlay() { return *canvas().boxOperation(); }
};

} // namespace

TEST_F(CanvasBoxDrag, AFixedPhotoMovesIntoAnEmptyBoxAndSwapsWithAFilledOne)
{
    for (const bool targetFilled : {false, true}) {
        SCOPED_TRACE(targetFilled ? "swap" : "move");
        clearPage();
        const auto dragged = box(QRectF(20000, 40000, 40000, 30000), true, QSize(400, 300));
        // This local name hides the fixture's pointer of the same name. That pointer stays null,
        // so the events still go to the fixture's canvas.
        const auto target = targetFilled ? box(QRectF(150000, 40000, 40000, 30000), true, QSize(300, 400))
                                         : emptyBox(QRectF(150000, 40000, 40000, 30000));
        place(dragged, target);
        const QString draggedPhoto = dragged->imagePath();
        const QString targetPhoto = target->imagePath();
        shown();
        select(dragged);
        const QRectF start = dragged->getRect();

        const QPointF from = viewRect(*dragged).center();
        const QPointF to = viewRect(*target).center();
        dragTo(from, {(from + to) / 2, to});

        EXPECT_EQ(target->imagePath(), draggedPhoto);
        // Covers both passes: after a swap the dragged box holds the other photo, and after a move
        // it is as empty as the target was.
        EXPECT_EQ(dragged->imagePath(), targetPhoto);
        EXPECT_EQ(dragged->getRect(), start) << "the box itself stays in its slot";
        EXPECT_TRUE(dragged->isFixed());
        // Any placeholder that stood in the slot during the drag must be gone again after the
        // release.
        EXPECT_EQ(page->totalObjectCount(), 2);
        EXPECT_TRUE(canvas().dropBox()->isHidden());
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_EQ(dragged->imagePath(), draggedPhoto);
        EXPECT_EQ(target->imagePath(), targetPhoto);
        EXPECT_FALSE(undo().canUndo()) << "one release, one undo step";
    }
}

// A floating photo has no slot to return to, so nothing is swapped: the target takes its photo and
// the floating object is removed, taking the count from 2 to 1.
TEST_F(CanvasBoxDrag, AFloatingPhotoReplacesTheBoxPhotoAndLeavesThePage)
{
    const auto floating = box(QRectF(20000, 40000, 40000, 30000), false, QSize(400, 300));
    const auto target = box(QRectF(150000, 40000, 40000, 30000), true, QSize(300, 400));
    place(floating, target);
    const QString photo = floating->imagePath();
    shown();
    select(floating);

    const QPointF from = viewRect(*floating).center();
    const QPointF to = viewRect(*target).center();
    dragTo(from, {(from + to) / 2, to});

    EXPECT_EQ(target->imagePath(), photo);
    EXPECT_EQ(page->totalObjectCount(), 1);
    EXPECT_EQ(page->getObjectIndex(floating.get()), TKRPageObject::kNotFound);
}

TEST_F(CanvasBoxDrag, ABoxLetGoOverItsOwnSlotSimplyReturns)
{
    const auto dragged = box(QRectF(60000, 50000, 40000, 30000), true);
    place(dragged);
    shown();
    select(dragged);
    const QRectF start = dragged->getRect();

    const QPointF from = viewRect(*dragged).center();
    // Ends only 6 by 4 pixels from the start, so the pointer is still over the slot. The box then
    // goes back without an undo step.
    dragTo(from, {from + QPointF(3, 2), from + QPointF(6, 4)});

    EXPECT_EQ(dragged->getRect(), start);
    EXPECT_TRUE(dragged->isFixed());
    EXPECT_EQ(page->totalObjectCount(), 1);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CanvasBoxDrag, CommandKeepsTheDropBoxTarget)
{
    // The first and second boxes touch at x 100000, so a short move to the right leaves one and
    // enters the other. Normally that would be a new target; the command modifier must hold on to
    // the first.
    const auto dragged = box(QRectF(20000, 100000, 40000, 30000), true, QSize(400, 300));
    const auto first = box(QRectF(80000, 20000, 20000, 20000), true, QSize(300, 400));
    const auto second = box(QRectF(100000, 20000, 20000, 20000), true, QSize(200, 200));
    place(dragged, first, second);
    const QString photo = dragged->imagePath();
    const QString firstPhoto = first->imagePath();
    const QString secondPhoto = second->imagePath();
    shown();
    select(dragged);

    const QPointF from = viewRect(*dragged).center();
    const QPointF overFirst = viewRect(*first).center();
    // Still inside the drop box of the first, already over the second.
    const QPointF overSecond(viewRect(*second).left() + 3, overFirst.y());
    // Checks the geometry the test depends on: the 75 by 75 drop box is centred on the first box,
    // so half the first box's width in pixels plus 3 must stay within about 38.
    ASSERT_TRUE(QRectF(overFirst - QPointF(37, 37), QSizeF(75, 75)).contains(overSecond));
    dragTo(from, {(from + overFirst) / 2, overFirst, overSecond}, Qt::ControlModifier);

    EXPECT_EQ(first->imagePath(), photo);
    EXPECT_EQ(dragged->imagePath(), firstPhoto);
    EXPECT_EQ(second->imagePath(), secondPhoto);
}

TEST_F(CanvasBoxDrag, ShiftRotatesInSteps)
{
    const auto target = box(QRectF(60000, 50000, 60000, 45000), false);
    place(target);
    shown();
    select(target);
    const QPointF centre = page->getViewRectFromLayerRect(target->getImageRect(false)).center();
    struct Case {
        double raw;
        bool shift;
        double expected;
    };
    // With shift the angle is cut down to a multiple of 15 and not rounded to the nearest: 14.9
    // gives 0 and 15.1 gives 15. Without shift the angle is kept as it is.
    const Case cases[] = {{14.9, true, 0}, {15.1, true, 15}, {14.9, false, 14.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        target->setImageRotationDegreeInBox(0);
        // The rotate-left control right below the photo's centre: the press angle is 0.
        overlay().setGeometry(int(centre.x()) - 10, int(centre.y()) + 30, 75, 75);
        overlay().setOperationObject(target);
        overlay().show();
        const QPointF pressAt(int(centre.x()), int(centre.y()) + 40);
        // The hover picks the operation under the pointer, and mouseDown then starts that
        // operation. Without it the overlay would keep whatever mode it had before.
        overlay().mouseMoved(pressAt);
        ASSERT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeRotateLeft);
        // The angle is measured from straight down, hence atan2 with x first. Cutting the press
        // point to whole pixels shifts it slightly: a centre at x 200.5 puts it 0.5 to the left at
        // a distance of 40, about −0.7 degrees, which has to be included.
        const double pressAngle = std::atan2(pressAt.x() - centre.x(), pressAt.y() - centre.y()) * 180 / std::numbers::pi;
        ASSERT_TRUE(overlay().mouseDown(pressAt));

        // Turns the pointer by raw degrees from the press angle. For 14.9 and a press angle of 0
        // it lands about 25.7 left of and 96.6 below the centre, which is a clockwise turn on the
        // screen and a positive angle for the photo.
        const double a = (pressAngle - c.raw) * std::numbers::pi / 180;
        const QPointF at = centre + QPointF(std::sin(a), std::cos(a)) * 100;
        // The press went straight to the overlay but the move goes to the canvas, so this also
        // checks that the canvas hands moves on to an operation in progress.
        send(QEvent::MouseMove, at, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_NEAR(target->imageRotationDegreeInBox(), c.expected, 1e-6);
        overlay().mouseUp(at);
    }
}

TEST_F(CanvasBoxDrag, AFullWidthSliderDragDoublesTheZoomAndTheReverseReachesTheMinimum)
{
    const auto target = box(QRectF(60000, 50000, 60000, 45000), false);
    place(target);
    shown();
    select(target);
    const double start = target->imageZoomingInBoxByDiagonalRatio();
    const double width = canvas().width();
    for (const double direction : {1.0, -1.0}) {
        SCOPED_TRACE(direction);
        target->setImageZoomingInBoxByDiagonalRatio(start);
        overlay().setGeometry(100, 100, 75, 75);
        overlay().setOperationObject(target);
        overlay().show();
        const QPointF pressAt(140, 165);
        overlay().mouseMoved(pressAt);
        ASSERT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeZoom);
        ASSERT_TRUE(overlay().mouseDown(pressAt));
        send(QEvent::MouseMove, pressAt + QPointF(direction * width, 0));
        // A drag of one canvas width to the right doubles the zoom, capped at 100. The same
        // distance to the left goes down to the smallest zoom the box allows.
        const double expected = direction > 0 ? std::min(2 * start, 100.0) : target->getMinImageZooming();
        EXPECT_NEAR(target->imageZoomingInBoxByDiagonalRatio(), expected, 1e-6);
        // The knob rests at 31.5 and travels 17 either way, so the two passes end at 48.5 and 14.5
        // even though the pointer went much further.
        EXPECT_DOUBLE_EQ(overlay().knobOrigin().x(), 31.5 + 17 * direction);
        overlay().mouseUp(pressAt);
    }
}

TEST_F(CanvasBoxDrag, AMovedPhotoSnapsToTheBoxOnlyWithoutOption)
{
    const auto target = box(QRectF(60000, 50000, 60000, 45000), false, QSize(800, 600));
    place(target);
    shown();
    select(target);
    // Enlarges the photo beyond its box, so that there is room to shift it.
    target->setImageZoomingInBoxByDiagonalRatio(1.5);
    const QPointF start = target->imageOffsetInBox();
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "option" : "plain");
        target->setImageOffsetInBox(start);
        overlay().setGeometry(100, 100, 75, 75);
        overlay().setOperationObject(target);
        overlay().show();
        const QPointF pressAt(140, 130);
        overlay().mouseMoved(pressAt);
        ASSERT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeMove);
        ASSERT_TRUE(overlay().mouseDown(pressAt));
        send(QEvent::MouseMove, pressAt + QPointF(3, 1), option ? Qt::AltModifier : Qt::NoModifier);
        const QSizeF travel = page->getLayerSizeFromViewSize(QSizeF(3, 1));
        QPointF unsnapped = start + QPointF(travel.width(), travel.height());
        if (option) {
            // Sends the computed offset through the setter and reads it back, so that any limit
            // the setter applies is part of the expected value. The start offset is then restored
            // before the move is repeated.
            target->setImageOffsetInBox(unsnapped);
            unsnapped = target->imageOffsetInBox();
            target->setImageOffsetInBox(start);
            // The pointer has not travelled since the previous move, yet the full offset is
            // expected again. The offset must therefore be worked out from the press and not added
            // up from one move to the next.
            send(QEvent::MouseMove, pressAt + QPointF(3, 1), Qt::AltModifier);
            EXPECT_EQ(target->imageOffsetInBox(), unsnapped);
        } else {
            // Asking for the snapped offset of a photo that has already snapped must return the
            // same value, so this holds only if the move has applied the snap.
            EXPECT_EQ(target->imageOffsetInBox(), page->getImageOffsetForAdsorb(*target));
        }
        overlay().mouseUp(pressAt);
    }
}

TEST_F(CanvasBoxDrag, TwoPhotosOverAFilledBoxBecomeNewObjects)
{
    const auto filled = box(QRectF(40000, 40000, 100000, 80000), false);
    place(filled);
    shown();
    const QString photo = filled->imagePath();
    // The events only point to this data, so it has to outlive the enter, the move and the drop.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(photo)});
    const QPointF at = viewRect(*filled).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &enter);
    // Qt sends moves and drops only to a widget that has accepted the enter event, so the rest of
    // the sequence makes sense only after this.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &move);
    // Two photos cannot both go into one box, so no drop target is offered although the pointer is
    // over a filled one. The drop then adds two objects, taking the count from 1 to 3.
    EXPECT_TRUE(canvas().dropBox()->isHidden());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &drop);
    EXPECT_EQ(page->totalObjectCount(), 3);
}

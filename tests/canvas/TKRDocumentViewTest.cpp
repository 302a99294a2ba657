/*
 * Checks the main canvas view: zoom requests, its own size, the order of drawing, its switches and
 * its pointers. The view works on a page object and passes several settings on to it, so many
 * tests change the view and then read the page. Zoom steps and pointers travel as notifications
 * instead, and a recorder catches those. A subclass notes the drawing steps to show which ones run
 * and in what quality. Without a page the view still has a size and a grey ground, but it answers
 * with neutral values and posts no zoom.
 */
#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/TKRBoxOperation.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>
#include <QtTest/QTest>

using namespace canvasfixtures;

namespace {

class Canvas : public CanvasTest {};

// Records the drawing steps the canvas hands out.
class RecordingCanvas : public TKRDocumentView {
public:
    QStringList steps;
    bool draggingObj = false;

protected:
    void drawPage(QPainter& painter, const QRectF& dirtyRect, bool dragging) override
    {
        steps << "page";
        draggingObj = dragging;
        TKRDocumentView::drawPage(painter, dirtyRect, dragging);
    }
    void drawGuideLine(QPainter&, const QRectF&) override { steps << "guides"; }
    void drawRulerGuideLine(QPainter&) override { steps << "cross"; }
    void drawSelectionRect(QPainter&) override { steps << "band"; }
};

// Paints into a red image, so that pixels the view leaves alone can be recognised. The clip and
// the dirty rectangle are the same, as in a real repaint.
QImage paint(TKRDocumentView& view, const QRectF& dirty)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setClipRect(dirty);
    view.drawRect(painter, dirty);
    return image;
}

} // namespace

TEST_F(Canvas, ZoomStepClampsAndPostsTheCentreAsAPagePoint)
{
    struct Case {
        const char* name;
        double zoom;
        bool reverse;
        int mode;
        double expected;
    };
    // A step is 0.2 and the result is kept between 0.15 and 4: 3.9 + 0.2 would be 4.1 and stops at
    // 4, and 0.25 - 0.2 would be 0.05 and stops at 0.15. The reverse flag swaps the two
    // directions. The limits and steps are widened from float, because 0.2f differs from 0.2 by
    // more than the double comparison allows.
    const Case cases[] = {
        {"enlarge at 3.9 stops at 4", 3.9, false, 1, 4.0},
        {"reduce at 0.25 stops at 0.15", 0.25, false, 2, double(0.15f)},
        {"Option reverses enlarging", 1.0, true, 1, 1.0 - double(0.2f)},
        {"Option reverses reducing", 1.0, true, 2, 1.0 + double(0.2f)},
        {"another mode keeps the zoom", 1.5, false, 7, 1.5},
    };
    const QPointF local(120, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->setScaleRatio(c.zoom);
        Recorder posts(canvas::kChangeScaleDocumentWindow);
        canvas().changeScaleRatio(c.reverse, local, c.mode);
        // A post is sent even when the mode leaves the zoom unchanged, as in the last case.
        ASSERT_EQ(posts.posts.size(), 1u);
        EXPECT_DOUBLE_EQ(posts.lastObject().toDouble(), c.expected);
        EXPECT_EQ(posts.posts.back().userInfo.value(canvas::kCenterPoint).toPointF(),
                  page->getLayerPointFromViewPoint(local));
        EXPECT_EQ(page->getScaleRatio(), c.zoom) << "the canvas leaves applying to the page view";
    }
}

TEST_F(Canvas, AnEqualZoomKeepsTheZoomBefore)
{
    page->setScaleRatio(1.0);
    TKRDocumentView& view = canvas();
    // -1 means that no earlier zoom is known yet.
    EXPECT_EQ(view.preScaleRatio(), -1);

    // Setting the value the page already has must not count as a change; otherwise the zoom before
    // would be overwritten with the current one and lost.
    view.setScaleRatio(1.0);
    EXPECT_EQ(view.preScaleRatio(), -1);
    view.setScaleRatio(2.0);
    EXPECT_EQ(view.preScaleRatio(), 1.0);
    EXPECT_EQ(view.getScaleRatio(), 2.0);
    view.setScaleRatio(2.0);
    EXPECT_EQ(view.preScaleRatio(), 1.0);
    // -1 as a zoom asks for fitting the page. The zoom before becomes 2.0, and the page reports
    // that it fits.
    view.setScaleRatio(-1);
    EXPECT_EQ(view.preScaleRatio(), 2.0);
    EXPECT_TRUE(page->isFitRatio());
}

TEST_F(Canvas, SizeIsTheLargerOfPageAndVisibleArea)
{
    page->setScaleRatio(1.0);
    TKRDocumentView& view = canvas();
    const QRectF pageRect = page->calcScaleRatio(QRectF(0, 0, 100, 100), true);
    // The page must be larger than the 100 by 100 area, or the first check below would compare
    // against the visible area instead.
    ASSERT_GT(pageRect.width(), 100);
    ASSERT_GT(pageRect.height(), 100);

    view.calcViewSize(QRectF(0, 0, 100, 100), true);
    // Fractions are rounded up, so the last partly covered pixel row and column still belong to
    // the canvas.
    EXPECT_EQ(view.size(), QSize(int(std::ceil(pageRect.width())), int(std::ceil(pageRect.height()))));

    view.calcViewSize(QRectF(0, 0, 5000, 4000), true);
    EXPECT_EQ(view.size(), QSize(5000, 4000));

    // In a scroll view the canvas keeps the size it gave itself.
    CanvasScrollView scroll;
    auto* owned = new TKRDocumentView;
    owned->setPageObject(pageRef);
    scroll.setDocumentView(owned);
    scroll.resize(300, 200);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    owned->calcViewSize(QRectF(0, 0, 100, 100), true);
    EXPECT_EQ(owned->size(), QSize(int(std::ceil(pageRect.width())), int(std::ceil(pageRect.height()))));
    EXPECT_EQ(CanvasScrollView::enclosingScrollView(owned), &scroll);
    // The 300 by 200 window is smaller than the canvas, which leaves room to scroll; the given
    // point becomes the upper-left corner of the visible part.
    owned->scrollPoint(QPointF(40, 30));
    EXPECT_EQ(owned->visibleRect().topLeft(), QPointF(40, 30));
}

TEST_F(Canvas, WithoutAPageAnswersAreEmptyAndOnlyGreyIsPainted)
{
    RecordingCanvas view;
    // With no page to measure, the visible area alone decides the size.
    view.calcViewSize(QRectF(0, 0, 120, 90), true);
    EXPECT_EQ(view.size(), QSize(120, 90));
    view.setScaleRatio(2);
    // The zoom belongs to the page, so setting 2 has no effect here: it reads 0, and no earlier
    // zoom is recorded.
    EXPECT_EQ(view.getScaleRatio(), 0);
    EXPECT_EQ(view.preScaleRatio(), -1);
    view.setShowRulerSwitch(true, 1);
    EXPECT_FALSE(view.isShowingRuler());
    Recorder zoom(canvas::kChangeScaleDocumentWindow);
    view.changeScaleRatio(false, QPointF(1, 1), 1);
    EXPECT_TRUE(zoom.posts.empty());

    // Both switches would add drawing steps if there were a page, so the empty list shows that the
    // missing page stops them.
    view.setShowGuideLineSwitch(true);
    view.setRulerDraggMode(1);
    const QImage image = paint(view, QRectF(10, 10, 50, 50));
    EXPECT_TRUE(view.steps.isEmpty());
    EXPECT_EQ(image.pixelColor(30, 30), QColor(170, 170, 170));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << "nothing outside the dirty rectangle";
}

TEST_F(Canvas, DrawingStepsFollowInOrder)
{
    RecordingCanvas view;
    view.setPageObject(pageRef);
    paint(view, QRectF(0, 0, 200, 200));
    // Guide lines, cross and selection band are all off at first, so the page is the single step.
    EXPECT_EQ(view.steps, QStringList{"page"});
    EXPECT_FALSE(view.draggingObj);

    // With the ruler origin dragged the cross comes after page and guide lines,
    // and the page draws in drag quality.
    view.steps.clear();
    view.setShowGuideLineSwitch(true);
    view.setRulerDraggMode(1);
    paint(view, QRectF(0, 0, 200, 200));
    EXPECT_EQ(view.steps, (QStringList{"page", "guides", "cross"}));
    EXPECT_TRUE(view.draggingObj);

    // A pressed in-box control also asks for drag quality; an armed one does not.
    view.setRulerDraggMode(0);
    // Mode 4 is only armed while 5 and 9 are pressed, so drag quality begins at 5. The ruler drag
    // is set back to 0 first, so that it cannot ask for drag quality itself.
    for (const int mode : {4, 5, 9}) {
        SCOPED_TRACE(mode);
        view.boxOperation()->setOperationMode(mode);
        paint(view, QRectF(0, 0, 200, 200));
        EXPECT_EQ(view.draggingObj, mode >= 5);
    }
}

TEST_F(Canvas, SwitchesComeFromTheDocumentWindowSettings)
{
    using Key = TKRConfigurationData::DocumentWindowSettingKey;
    auto& store = TKRConfigurationData::sharedInstance();
    {
        // Nothing stored: every switch off, unit 0.
        TKRDocumentView& view = canvas();
        EXPECT_FALSE(view.isShowingRuler());
        EXPECT_FALSE(view.isShowingGuideLine());
        EXPECT_FALSE(view.isAdsorbToGuideLine());
        EXPECT_FALSE(view.isShowingSmartGuide());
        EXPECT_FALSE(view.isShowingSmartPointer());
        EXPECT_EQ(page->getUnitType(), 0);
    }
    const int category = TKRConfigurationData::kDocumentWindowSetting;
    store.setConfigurationBoolData(true, category, Key::DocumentWindowVisibleRuler);
    store.setConfigurationIntData(2, category, Key::DocumentWindowRulerUnit);
    store.setConfigurationBoolData(true, category, Key::DocumentWindowVisibleGuide);
    store.setConfigurationBoolData(true, category, Key::DocumentWindowAbsorbGuide);
    store.setConfigurationBoolData(true, category, Key::DocumentWindowVisibleSmartPointer);

    Recorder reports(canvas::kDocWndSelectObject);
    // The stored switches are read when a page is set, so the same page is set again after storing
    // them. The smart guide key was left out and must stay off.
    canvas().setPageObject(pageRef);
    EXPECT_TRUE(canvas().isShowingRuler());
    EXPECT_EQ(page->getUnitType(), 2);
    EXPECT_TRUE(canvas().isShowingGuideLine());
    EXPECT_TRUE(canvas().isAdsorbToGuideLine());
    EXPECT_TRUE(page->isAdsorbToGuideLine());
    EXPECT_FALSE(canvas().isShowingSmartGuide());
    EXPECT_TRUE(page->isShowSmartPointer());
    EXPECT_TRUE(canvas().isShowingSmartPointer());
    EXPECT_EQ(reports.posts.size(), 1u) << "the ruler switch reports the selection in the new unit";
    // The default of -1 tells a missing unit key from a stored unit 0.
    EXPECT_EQ(reports.lastObject().toMap().value(canvas::kAppMenuUnitType, -1), -1)
        << "nothing selected carries no unit";
}

TEST_F(Canvas, ThePointerIsShownOnlyWhileTheWindowIsActive)
{
    QWidget window;
    auto* view = new TKRDocumentView(&window);
    window.resize(100, 100);
    view->resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QWidget other;
    other.show();
    // Another window has to take the activation first, otherwise the canvas window might still be
    // active and accept the pointer.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    view->boxOperation()->changeCrosshairCursor();
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pointer is asked for again after the activation, and this time it reaches the widget.
    view->boxOperation()->changeCrosshairCursor();
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
}

TEST_F(Canvas, EachToolAsksTheOverlayForItsPointer)
{
    struct Case {
        int tool;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {canvas::kToolModeSelect, Qt::ArrowCursor}, {canvas::kToolModePalm, Qt::ClosedHandCursor},
        {canvas::kToolModeShape, Qt::CrossCursor},  {canvas::kToolModeText, Qt::IBeamCursor},
        {canvas::kToolModeBackColor, Qt::BitmapCursor}, {canvas::kToolModeLupe, Qt::BitmapCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Recorder pointers(canvas::kBoxObjCursor);
        // Choosing a tool must lead to a single post that carries the overlay as sender, even for
        // the plain arrow.
        canvas().applyToolCursor(c.tool);
        ASSERT_EQ(pointers.posts.size(), 1u);
        EXPECT_EQ(pointers.posts.back().sender, canvas().boxOperation());
        EXPECT_EQ(pointers.posts.back().userInfo.value(canvas::kCursorKey).value<QCursor>().shape(), c.shape);
    }
}

TEST_F(Canvas, PageSnapsOnlyToShownGuideLines)
{
    struct Case {
        const char* name;
        bool guides;
        bool snapping;
        bool pageSnaps;
    };
    // The page snaps only when both switches are on, so each single one is also tested alone.
    const Case cases[] = {
        {"guides shown, snapping on", true, true, true},
        {"guides hidden, snapping on", false, true, false},
        {"guides shown, snapping off", true, false, false},
    };
    TKRDocumentView& view = canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Either order of the two switches ends the same.
        view.setShowGuideLineSwitch(c.guides);
        view.setAdsorbToGuideLine(c.snapping);
        EXPECT_EQ(page->isAdsorbToGuideLine(), c.pageSnaps);
        // Both switches are flipped and then set back in the opposite order. A page flag updated
        // by just one of the setters would be left stale here.
        view.setAdsorbToGuideLine(!c.snapping);
        view.setShowGuideLineSwitch(!c.guides);
        view.setAdsorbToGuideLine(c.snapping);
        view.setShowGuideLineSwitch(c.guides);
        EXPECT_EQ(page->isAdsorbToGuideLine(), c.pageSnaps);
        EXPECT_EQ(view.isAdsorbToGuideLine(), c.snapping) << "the canvas keeps the user's switch";
    }

    view.setShowSmartGuideSwitch(true);
    view.setShowSmartPointerSwitch(false);
    // The smart guide and smart pointer switches reach the page as they are, without depending on
    // another switch.
    EXPECT_TRUE(page->isShowSmartGuide());
    EXPECT_FALSE(page->isShowSmartPointer());
}

TEST_F(Canvas, ADraggedGuideLineAsksForDragQuality)
{
    RecordingCanvas view;
    view.setPageObject(pageRef);
    // The first flag marks a guide line as being dragged. Once it is cleared, the next paint
    // returns to normal quality.
    page->setHandringGuideLine(true, true, 5000);
    paint(view, QRectF(0, 0, 200, 200));
    EXPECT_TRUE(view.draggingObj);
    page->setHandringGuideLine(false, true, 0);
    paint(view, QRectF(0, 0, 200, 200));
    EXPECT_FALSE(view.draggingObj);
}

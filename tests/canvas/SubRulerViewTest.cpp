/*
 * Drives the two rulers of a canvas in a real, visible scroll view and checks their ticks, their
 * labels, the lines and origin dragged out of them and the unit menu. Ticks are checked as numbers
 * through the ruler's layout and as pixels in a grabbed picture. Gestures go to the ruler as mouse
 * events, and their outcome is read from the page in layer coordinates. Zooming changes the page's
 * scale and lays the canvas out again, so view positions have to be taken after it. The rulers and
 * the page outlast a change of canvas.
 */
#include "canvas/SubRulerView.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/TKRPageObject.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace canvasfixtures;

namespace {

using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;

// A canvas in its scroll view with both rulers shown, the page at a fixed zoom.
class Rulers : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        scroll = std::make_unique<CanvasScrollView>();
        // A canvas of its own, which the scroll view takes over and deletes; the one the base
        // fixture can make is not used here.
        canvasView = new TKRDocumentView;
        scroll->setDocumentView(canvasView);
        scroll->resize(640, 480);
        canvasView->setPageObject(pageRef);
        scroll->show();
        // Geometry, pointer mapping and grabbed pictures all depend on a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scroll.get()));
        canvasView->setShowRulerSwitch(true, foundation::Millimetre);
        setZoom(1);
    }
    void TearDown() override
    {
        // The coordinate window is a shared instance, so a test that stops in mid-gesture would
        // otherwise leave it open for the next.
        TKRCoordPosWindowController::sharedInstance().orderOut();
        // The canvas refers to the page without owning it, so it goes before the base fixture is
        // torn down.
        scroll.reset();
        CanvasTest::TearDown();
    }
    void setZoom(double zoom)
    {
        page->setScaleRatio(zoom);
        // A new scale alone does not resize the canvas. The layout is worked out here, and the
        // pending events are then handled so that the rulers are up to date when the test reads
        // them.
        canvasView->calcViewSize(scroll->documentVisibleRect(), false);
        QApplication::processEvents();
    }
    SubRulerView& horizontal() { return *canvasView->horizontalRulerView(); }
    SubRulerView& vertical() { return *canvasView->verticalRulerView(); }
    // View points per millimetre on the page.
    double pointsPerMm() const { return page->getViewPointFromLayerPoint(QPointF(1000, 0)).x() - page->getViewPointFromLayerPoint(QPointF()).x(); }

    // The positions along the ruler where a tick crosses the whole thickness.
    static QList<int> longTicks(SubRulerView& ruler)
    {
        const QImage image = ruler.grab().toImage();
        const bool h = ruler.rulerType() == SubRulerView::kHorizontalRuler;
        const int length = h ? image.width() : image.height();
        QList<int> found;
        // The horizontal ruler also spans the corner, so the search starts behind it; the vertical
        // one begins below the corner and is read from 0.
        for (int p = h ? SubRulerView::kRulerThickness : 0; p < length; ++p) {
            bool across = true;
            // The last pixel of the thickness is left out: the frame line runs there along the
            // whole ruler and says nothing about a tick.
            for (int q = 0; q < SubRulerView::kRulerThickness - 1 && across; ++q)
                across = image.pixel(h ? p : q, h ? q : p) == qRgb(0, 0, 0);
            if (across)
                found.append(p);
        }
        return found;
    }
    // Whether nothing but white lies beside the frame lines.
    static bool blank(SubRulerView& ruler)
    {
        const QImage image = ruler.grab().toImage();
        const bool h = ruler.rulerType() == SubRulerView::kHorizontalRuler;
        for (int x = h ? SubRulerView::kRulerThickness : 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // The frame is the bottom row of the horizontal ruler and the right column of the
                // vertical one.
                const bool frame = h ? y == image.height() - 1 : x == SubRulerView::kRulerThickness - 1;
                if (!frame && image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
            }
        }
        return true;
    }

    void mouse(SubRulerView& ruler, QEvent::Type type, const QPointF& local, Qt::KeyboardModifiers modifiers = {})
    {
        // Qt gives a move no causing button, while a release names its button but no longer lists
        // it as held. Moves sent from here thus count as drags.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, ruler.mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(&ruler, &event);
    }
    // A gesture from a point of the ruler to a canvas point.
    void pull(SubRulerView& ruler, const QPointF& from, const QPointF& canvasPoint, Qt::KeyboardModifiers modifiers = {})
    {
        // The ruler receives the whole gesture, even after the pointer has left it, so the canvas
        // point is expressed in ruler coordinates and may lie outside its bounds.
        const QPointF to = ruler.mapFromGlobal(canvasView->mapToGlobal(canvasPoint));
        mouse(ruler, QEvent::MouseButtonPress, from, modifiers);
        // A stop halfway gives the ruler a position to follow before the final one.
        mouse(ruler, QEvent::MouseMove, (from + to) / 2, modifiers);
        mouse(ruler, QEvent::MouseMove, to, modifiers);
        mouse(ruler, QEvent::MouseButtonRelease, to, modifiers);
    }
    // Finds an entry by its localized text. Gives null when there is none, so callers check before
    // they use it.
    QAction* menuItem(QMenu& menu, const char* key)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == platform::localized(key))
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<CanvasScrollView> scroll;
    TKRDocumentView* canvasView = nullptr;
};

// The texts of the long ticks in layout order; short ticks are left out.
QStringList labels(const SubRulerView::TickLayout& layout)
{
    QStringList out;
    for (const auto& tick : layout.ticks) {
        if (tick.isLong)
            out.append(tick.label);
    }
    return out;
}

} // namespace

TEST(SubRulerZones, CornerAndBothRulersMeetAtTheThickness)
{
    // The thickness is 15, so 14 is the last coordinate inside a ruler and 15 the first outside.
    // Inside on both axes is the corner, outside on both is no zone.
    EXPECT_EQ(SubRulerView::hitDraggTest(QPointF(14, 14)), SubRulerView::kZoneCorner);
    EXPECT_EQ(SubRulerView::hitDraggTest(QPointF(14, 15)), SubRulerView::kZoneVertical);
    EXPECT_EQ(SubRulerView::hitDraggTest(QPointF(15, 14)), SubRulerView::kZoneHorizontal);
    EXPECT_EQ(SubRulerView::hitDraggTest(QPointF(15, 15)), SubRulerView::kZoneNone);
}

TEST_F(Rulers, SitAlongTheViewportAndFollowTheSwitch)
{
    const QRect viewport = scroll->viewport()->geometry();
    // The horizontal ruler starts 15 to the left of the viewport and so covers the corner, while
    // the vertical one starts level with the viewport's top.
    EXPECT_EQ(horizontal().geometry(), QRect(viewport.left() - 15, viewport.top() - 15, viewport.width() + 15, 15));
    EXPECT_EQ(vertical().geometry(), QRect(viewport.left() - 15, viewport.top(), 15, viewport.height()));
    EXPECT_TRUE(horizontal().isVisible());

    canvasView->setShowRulerSwitch(false, foundation::Millimetre);
    EXPECT_FALSE(horizontal().isVisible());
    EXPECT_FALSE(vertical().isVisible());
    // Without rulers the viewport takes back the 15 points at its top and left.
    EXPECT_EQ(scroll->viewport()->geometry().topLeft(), viewport.topLeft() - QPoint(15, 15));
}

TEST_F(Rulers, ACanvasThatTakesTheScrollViewBecomesItsRulersClientWhenItDraws)
{
    // Kept across the change of canvas to show that the same two rulers go on working.
    SubRulerView* const top = &horizontal();
    SubRulerView* const left = &vertical();
    ASSERT_EQ(top->client(), canvasView);
    // The scroll view shows another canvas (and deletes the first): the rulers
    // it made stay and measure the canvas that draws next.
    auto* next = new TKRDocumentView;
    scroll->setDocumentView(next);
    // The fixture's helpers work through this pointer, and the canvas it named is already deleted.
    canvasView = next;
    next->setPageObject(pageRef);
    EXPECT_EQ(top->client(), nullptr) << "never the deleted canvas";
    setZoom(1);
    // Painting is the moment at which the canvas makes itself the rulers' client, and a grab
    // paints at once.
    next->grab();
    EXPECT_EQ(scroll->horizontalRulerView(), top);
    EXPECT_EQ(top->client(), next);
    EXPECT_EQ(left->client(), next);
}

TEST_F(Rulers, MillimetreTicksFollowTheZoomAndAlignWithTheCanvas)
{
    struct Case {
        const char* name;
        double zoom;
        double labelMm;
        double tickMm;
    };
    // Zoom 1 and zoom 3 both put 10 ticks to a label, 10 / 1 and 5 / 0.5. Just below 1 the coarser
    // step applies, with 100 / 5 = 20 ticks.
    const Case cases[] = {{"zoom 1", 1, 10, 1}, {"zoom 3", 3, 5, 0.5}, {"zoom 0.99", 0.99, 100, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setZoom(c.zoom);
        // The origin in sight, some way into the visible area.
        const QPointF originView = scroll->documentVisibleRect().topLeft() + QPointF(200, 150);
        page->setOriginPoint(page->getLayerPointFromViewPoint(originView));
        for (SubRulerView* ruler : {&horizontal(), &vertical()}) {
            const bool h = ruler == &horizontal();
            const SubRulerView::TickLayout layout = ruler->tickLayout();
            EXPECT_NEAR(layout.spacing, c.tickMm * pointsPerMm(), 1e-6);
            // When ticks are thinned out, labels follow another interval, so the plain quotient
            // below would not hold.
            if (layout.thinning != 1)
                continue;
            EXPECT_EQ(layout.labelInterval, std::lround(c.labelMm / c.tickMm));
            const QStringList shown = labels(layout);
            ASSERT_GE(shown.size(), 2);
            EXPECT_EQ(shown.count("0"), 1);
            if (c.zoom == 1) {
                // Labels carry no sign. With the origin inside the visible area, 10 and 20 appear
                // once on each side of it.
                EXPECT_EQ(shown.count("10"), 2) << shown.join(' ').toStdString();
                EXPECT_EQ(shown.count("20"), 2);
            }
            // The drawn long ticks: one under the origin, then one per label step.
            const QList<int> drawn = longTicks(*ruler);
            // Ruler and canvas have different starting points and the canvas can be scrolled, so
            // the position goes through global coordinates.
            const QPointF originInRuler = ruler->mapFromGlobal(canvasView->mapToGlobal(originView));
            const double at = h ? originInRuler.x() : originInRuler.y();
            ASSERT_FALSE(drawn.isEmpty());
            const double step = c.labelMm * pointsPerMm();
            for (int p : drawn) {
                const double steps = (p - at) / step;
                // The distance from the origin must be a whole number of label steps; 1.5 / step
                // allows for one and a half pixels of rounding.
                EXPECT_NEAR(steps, std::round(steps), 1.5 / step) << "tick at " << p;
            }
            // A fractional position may be drawn in the pixel it falls in or in the nearest one,
            // and either is accepted.
            EXPECT_TRUE(drawn.contains(int(std::floor(at))) || drawn.contains(int(std::round(at))));
        }
    }
}

TEST_F(Rulers, ThinTicksLabelEverySecondLabelStepAtFourfoldThinning)
{
    setZoom(0.15);
    for (int unit : {foundation::Millimetre, foundation::Inch, foundation::Pixel}) {
        page->setUnitType(unit);
        const SubRulerView::TickLayout layout = horizontal().tickLayout();
        SCOPED_TRACE(unit);
        // Together the two bounds ask for the least doubling that sets ticks 3 points apart. At a
        // spacing of 1 that is 4: 2 gives too little, and with 8 half would already do.
        EXPECT_GE(layout.thinning * layout.spacing, 3);
        EXPECT_LT(layout.thinning / 2.0 * layout.spacing, 3);
        // Pixels at 0.15: 25-pixel ticks about a point apart.
        if (unit == foundation::Pixel) {
            ASSERT_EQ(layout.thinning, 4);
            // n = 500 / 25 ticks per label; every 2n-th tick is labelled.
            EXPECT_EQ(layout.labelInterval, 40);
            // The picture has to agree with the layout: 40 ticks of 25 pixels put labels 1000
            // pixels apart.
            const QList<int> drawn = longTicks(horizontal());
            ASSERT_GE(drawn.size(), 2);
            EXPECT_NEAR(drawn[1] - drawn[0], 40 * layout.spacing, 1.5);
        }
        for (const auto& tick : layout.ticks)
            EXPECT_EQ(tick.isLong, !tick.label.isEmpty());
    }
}

TEST_F(Rulers, PercentCountsAcrossTheFinishArea)
{
    page->setFinishAreaRect(QRectF(100, 50, 2000, 1500));
    page->setUnitType(foundation::Percent);
    setZoom(1);
    // With the origin on the finish area's corner, 0 % falls on its left edge and 100 % on its
    // right.
    page->setOriginPoint(page->getFinishAreaRectOfCalcScaleRatio().topLeft());
    const QRectF finish = page->getViewRectFromLayerRect(page->getFinishAreaRectOfCalcScaleRatio());
    const QStringList shown = labels(horizontal().tickLayout());
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.at(0), "0%");
    EXPECT_EQ(shown.at(1), "5%");
    // Every 5 % at zoom 1: 0 % and 100 % on the finish edges.
    const QList<int> drawn = longTicks(horizontal());
    for (double edge : {finish.left(), finish.right()}) {
        const double at = horizontal().rulerPosition(edge);
        // The right edge can lie beyond the visible ruler, where there is no pixel to check.
        if (at < horizontal().width()) {
            EXPECT_TRUE(drawn.contains(int(std::floor(at))) || drawn.contains(int(std::round(at)))) << at;
        }
    }
    setZoom(0.5);
    // At half the zoom the label step doubles from 5 % to 10 %.
    EXPECT_EQ(labels(horizontal().tickLayout()).mid(0, 2), QStringList({"0%", "10%"}));
}

TEST_F(Rulers, UnknownUnitOrZeroFinishAreaDrawOnlyTheFrame)
{
    struct Case {
        const char* name;
        int unit;
    };
    // Units 0 and 5 have no tick scale, and a percentage has no length to divide while the page
    // lacks a finish area. The rulers must then stay empty instead of dividing by zero.
    for (const Case& c : {Case{"unit 0", 0}, Case{"unit 5", 5}, Case{"percent without finish area", 4}}) {
        SCOPED_TRACE(c.name);
        page->setUnitType(c.unit);
        for (SubRulerView* ruler : {&horizontal(), &vertical()}) {
            EXPECT_TRUE(ruler->tickLayout().ticks.isEmpty());
            EXPECT_TRUE(blank(*ruler));
        }
    }
    page->setUnitType(foundation::Millimetre);
    // Shows that the blank check can fail, so the results above do not come from a ruler that
    // never paints ticks.
    EXPECT_FALSE(blank(horizontal()));
}

TEST_F(Rulers, NewGuideLinesLandUnderThePointer)
{
    canvasView->setShowGuideLineSwitch(true);
    for (double zoom : {0.5, 3.0}) {
        SCOPED_TRACE(zoom);
        setZoom(zoom);
        // Lines from the previous zoom would spoil the counts of one and the reads at index 0.
        page->removeAllGuideLine();
        const QPointF target = scroll->documentVisibleRect().topLeft() + QPointF(123, 87);
        // The press lies past the corner and halfway into the thickness, which makes it a guide
        // line and not an origin drag. The horizontal ruler gives a line at a fixed y, the
        // vertical one at a fixed x.
        pull(horizontal(), QPointF(200, 7), target);
        pull(vertical(), QPointF(7, 200), target);
        ASSERT_EQ(page->guideLineHCount(), 1);
        ASSERT_EQ(page->guideLineVCount(), 1);
        const QPointF layer = page->getLayerPointFromViewPoint(target);
        EXPECT_NEAR(page->guideLineHAt(0), layer.y(), 1);
        EXPECT_NEAR(page->guideLineVAt(0), layer.x(), 1);
        // After the release both the canvas and the ruler must be back in mode 0, or the next
        // gesture would start in the middle of this one.
        EXPECT_EQ(canvasView->rulerDraggMode(), 0);
        EXPECT_EQ(horizontal().draggMode(), 0);
        EXPECT_FALSE(TKRCoordPosWindowController::sharedInstance().window()->isVisible());
    }
}

TEST_F(Rulers, ReleasesOverTheRulerClicksAndHiddenGuideLinesAddNothing)
{
    canvasView->setShowGuideLineSwitch(true);
    // Let go over the ruler it came from.
    mouse(horizontal(), QEvent::MouseButtonPress, QPointF(200, 7));
    mouse(horizontal(), QEvent::MouseMove, QPointF(260, 9));
    mouse(horizontal(), QEvent::MouseButtonRelease, QPointF(260, 9));
    // A click.
    mouse(vertical(), QEvent::MouseButtonPress, QPointF(7, 200));
    // The coordinate window opens on the press itself, before any movement, and so has to close
    // even after a plain click.
    EXPECT_TRUE(TKRCoordPosWindowController::sharedInstance().window()->isVisible());
    mouse(vertical(), QEvent::MouseButtonRelease, QPointF(7, 200));
    EXPECT_FALSE(TKRCoordPosWindowController::sharedInstance().window()->isVisible());
    EXPECT_EQ(page->guideLineHCount() + page->guideLineVCount(), 0);
    // A gesture that adds no line must not leave an empty undo step either.
    EXPECT_FALSE(page->undoManager().canUndo());

    canvasView->setShowGuideLineSwitch(false);
    const QPointF target = scroll->documentVisibleRect().topLeft() + QPointF(100, 100);
    mouse(horizontal(), QEvent::MouseButtonPress, QPointF(200, 7));
    // With guide lines hidden the press is refused at once, so no drag mode is entered that the
    // release would have to end.
    EXPECT_EQ(horizontal().draggMode(), 0);
    mouse(horizontal(), QEvent::MouseButtonRelease, QPointF(200, 7));
    pull(vertical(), QPointF(7, 200), target);
    EXPECT_EQ(page->guideLineHCount() + page->guideLineVCount(), 0);

    // The corner still drags the origin.
    pull(horizontal(), QPointF(5, 5), target);
    const QPointF layer = page->getLayerPointFromViewPoint(target);
    EXPECT_NEAR(page->originPoint().x(), layer.x(), 1);
    EXPECT_NEAR(page->originPoint().y(), layer.y(), 1);
}

TEST_F(Rulers, TheOriginSnapsToGuideLinesUnlessOptionIsHeld)
{
    canvasView->setShowGuideLineSwitch(true);
    canvasView->setAdsorbToGuideLine(true);
    const QPointF target = scroll->documentVisibleRect().topLeft() + QPointF(150, 120);
    const QPointF layer = page->getLayerPointFromViewPoint(target);
    // Lines 10 view points from the target on each axis.
    const double tenPoints = 10 / pointsPerMm() * 1000;
    // A layer unit is a thousandth of a millimetre, so the offset is 10 view points turned into
    // millimetres and multiplied by 1000. It is close enough to attract the origin, yet far larger
    // than the tolerance of 1 used for the unsnapped case.
    page->addGuideLineV(layer.x() + tenPoints);
    page->addGuideLineH(layer.y() - tenPoints);
    // Set up after the lines are added, so what it collects comes from the drag.
    Recorder reports(canvas::kDocWndSelectObject);

    pull(horizontal(), QPointF(5, 5), target);
    // The expected value is rounded to single precision as well; at large coordinates that
    // rounding alone can exceed 1e-3.
    EXPECT_NEAR(page->originPoint().x(), float(layer.x() + tenPoints), 1e-3);
    EXPECT_NEAR(page->originPoint().y(), float(layer.y() - tenPoints), 1e-3);
    // The gesture sends two moves, yet it reports once.
    EXPECT_EQ(reports.posts.size(), 1u);

    // The same drag with Alt held ends at the pointer itself, although the lines are still within
    // reach.
    pull(horizontal(), QPointF(5, 5), target, Qt::AltModifier);
    EXPECT_NEAR(page->originPoint().x(), layer.x(), 1);
    EXPECT_NEAR(page->originPoint().y(), layer.y(), 1);
    EXPECT_EQ(canvasView->rulerDraggMode(), 0);
}

TEST_F(Rulers, TheUnitMenuWritesAnotherUnitAndPostsTheToggle)
{
    auto& store = TKRConfigurationData::sharedInstance();
    // Fixes the stored unit first, so which entry is checked does not depend on what earlier tests
    // left in the shared store.
    store.setConfigurationIntData(foundation::Millimetre, TKRConfigurationData::kDocumentWindowSetting,
                                  WindowKey::DocumentWindowRulerUnit);
    Recorder toggles(canvas::kToggleRuler);
    // The caller owns the menu. Its actions are deleted with it, so the pointers below are good
    // for as long as it lives.
    std::unique_ptr<QMenu> menu(horizontal().menuForEvent());
    QAction* mm = menuItem(*menu, "STR_MENU_O_RULER_MM");
    QAction* inch = menuItem(*menu, "STR_MENU_O_RULER_INCH");
    ASSERT_TRUE(mm && inch);
    EXPECT_TRUE(mm->isChecked());
    EXPECT_FALSE(inch->isChecked());

    mm->trigger();
    // Choosing the unit already in use must not post, or the rulers would be toggled for nothing.
    EXPECT_TRUE(toggles.posts.empty());

    inch->trigger();
    ASSERT_EQ(toggles.posts.size(), 1u);
    EXPECT_EQ(toggles.posts.front().sender, inch);
    EXPECT_EQ(store.configurationIntData(TKRConfigurationData::kDocumentWindowSetting, WindowKey::DocumentWindowRulerUnit),
              foundation::Inch);
}

#include "FakeSnappingPage.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBaseObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 100 by 50 mm at (20, 30) mm, well inside an A4 page.
const QRectF kFrame(20000, 30000, 100000, 50000);

struct Drag {
    QRectF frame = kFrame;
    double degree = 0;
    int handle = 8;
    quint64 flags = 0;
    bool horizontal = true;
};

QPointF handlePoint(const QRectF& r, int handle)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (handle) {
    case 1: return {x, y};
    case 2: return {x + w / 2, y};
    case 3: return {x + w, y};
    case 4: return {x, y + h / 2};
    case 5: return {x + w, y + h / 2};
    case 6: return {x, y + h};
    case 7: return {x + w / 2, y + h};
    default: return {x + w, y + h};
    }
}

// Where a point of the unrotated frame lies on the page.
QPointF onPage(const Drag& d, const QPointF& p) { return FakeSnappingPage::turn(p, d.frame.center(), d.degree); }
// The handle's page position when the drag began.
QPointF start(const Drag& d) { return onPage(d, handlePoint(d.frame, d.handle)); }
// Where the handle lands on the page for a result along the object's axes.
QPointF landing(const Drag& d, const QPointF& result)
{
    return start(d) + FakeSnappingPage::turn(result, {0, 0}, d.degree);
}

QPointF moveValue(const Drag& d, const QPointF& mouse, FakeSnappingPage& page)
{
    TKRBaseObject o;
    o.setRect(d.frame);
    o.setRotateDegree(d.degree);
    o.startHandringTracekrWith(d.handle);
    return o.getRealMoveValueFor(mouse, d.handle, d.flags, d.horizontal, page);
}

void expectResizedPoint(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(TKRBaseObjectResizing, NothingInReachFollowsTheMouse)
{
    FakeSnappingPage page;
    struct Case {
        const char* name;
        Drag drag;
        QPointF offset; // mouse minus the handle's start position
        QPointF expected;
    };
    const Case cases[] = {
        {"upright corner", {}, {3000, 2000}, {3000, 2000}},
        {"turned by 90, handle 1", {kFrame, 90, 1}, {3000, 2000}, {2000, -3000}},
        {"body", {kFrame, 0, 0}, {3000, 2000}, {0, 0}},
        {"rotation handle", {kFrame, 0, 9}, {3000, 2000}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF base = c.drag.handle >= 1 && c.drag.handle <= 8 ? start(c.drag) : QPointF(60000, 60000);
        expectResizedPoint(moveValue(c.drag, base + c.offset, page), c.expected);
    }
}

TEST(TKRBaseObjectResizing, WhichGuideIsTaken)
{
    // Handle 8 upright; near (20.5, 60) mm it is dragged back next to its fixed corner (20, 30) mm.
    const Drag drag;
    struct Case {
        const char* name;
        QPointF mouse;
        float guide;
        double smartX; // 0: no smart guide
        double landsAtX;
    };
    const Case cases[] = {
        {"a guide beyond the fixed corner", {20500, 60000}, 19500, 0, 20500},
        {"a guide on the handle's side", {20500, 60000}, 21500, 0, 21500},
        {"guide and smart guide at equal distance", {150000, 150000}, 150500, 149500, 150500},
        {"the smart guide nearer", {150000, 150000}, 150500, 149700, 149700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSnappingPage page;
        page.verticalGuides = {c.guide};
        if (c.smartX != 0) {
            page.smartGuide = true;
            page.others = {{QRectF(c.smartX, 10000, 5000, 5000)}};
        }
        expectResizedPoint(landing(drag, moveValue(drag, c.mouse, page)), {c.landsAtX, c.mouse.y()});
    }
}

TEST(TKRBaseObjectResizing, OptionLeavesOnlyPageEdges)
{
    FakeSnappingPage page;
    page.smartGuide = true;
    page.verticalGuides = {150500};
    page.others = {{QRectF(150400, 200000, 10000, 10000)}}; // a key point at x 150.4 mm
    const QPointF mouse(150000, page.paper.bottom() - 300);
    struct Case {
        const char* name;
        quint64 flags;
        QPointF lands;
    };
    const Case cases[] = {
        {"free: the nearer smart guide, the page edge", 0, {150400, page.paper.bottom()}},
        {"Option: the page edge only", objects::kOptionKeyMask, {150000, page.paper.bottom()}},
        {"Option released", 0, {150400, page.paper.bottom()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag drag;
        drag.flags = c.flags;
        expectResizedPoint(landing(drag, moveValue(drag, mouse, page)), c.lands);
        EXPECT_EQ(page.pushAlt, c.flags != 0);
    }
}

TEST(TKRBaseObjectResizing, ModifierModesOfACorner)
{
    FakeSnappingPage page;
    const quint64 shift = objects::kShiftKeyMask, command = objects::kCommandKeyMask;
    struct Case {
        const char* name;
        Drag drag;
        QPointF offset;
        QPointF expected;
    };
    const Case cases[] = {
        {"free", {kFrame, 0, 8, 0}, {10000, 2000}, {10000, 2000}},
        {"Shift keeps the proportion", {kFrame, 0, 8, shift}, {10000, 2000}, {10000, 5000}},
        {"Shift, led vertically", {kFrame, 0, 8, shift, false}, {10000, 2000}, {4000, 2000}},
        {"Shift and Command act free", {kFrame, 0, 8, shift | command}, {10000, 2000}, {10000, 2000}},
        {"Command makes a square", {kFrame, 0, 8, command}, {10000, 2000}, {10000, 60000}},
        // 10 mm past the fixed corner: a 10 mm square on its other side.
        {"Command past the fixed corner", {kFrame, 0, 8, command}, {-110000, 0}, {-110000, -60000}},
        {"Shift without width acts free", {QRectF(20000, 30000, 0, 50000), 0, 8, shift}, {10000, 2000},
         {10000, 2000}},
        {"an edge ignores Shift", {kFrame, 0, 5, shift}, {10000, 2000}, {10000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectResizedPoint(moveValue(c.drag, start(c.drag) + c.offset, page), c.expected);
    }
}

TEST(TKRBaseObjectResizing, ProportionalSnapLedByTheSmallerRelativeMove)
{
    Drag drag;
    drag.flags = objects::kShiftKeyMask;
    // The constrained corner K lies at (130, 85) mm.
    const QPointF mouse = start(drag) + QPointF(10000, 0);
    struct Case {
        const char* name;
        float horizontalGuide;
        QPointF lands;
    };
    const Case cases[] = {
        // 1 mm of 100 against 1 mm of 50: x leads, y follows by 0.5 mm, off its guide.
        {"vertical guide leads", 86000, {131000, 85500}},
        // 0.4 mm of 50 is less than 1 mm of 100: y leads, x follows by 0.8 mm.
        {"horizontal guide leads", 85400, {130800, 85400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSnappingPage page;
        page.verticalGuides = {131000};
        page.horizontalGuides = {c.horizontalGuide};
        expectResizedPoint(landing(drag, moveValue(drag, mouse, page)), c.lands);
    }
}

TEST(TKRBaseObjectResizing, ObliqueFreeCornerSnapsGuidesOnOneAxis)
{
    Drag drag;
    drag.degree = 30;
    const QPointF mouse = start(drag) + QPointF(3000, 3000);
    FakeSnappingPage page;
    page.verticalGuides = {float(mouse.x() + 500)};
    page.horizontalGuides = {float(mouse.y() + 500)};
    // Handle 8 in the first quadrant snaps guides on y only.
    expectResizedPoint(landing(drag, moveValue(drag, mouse, page)), {mouse.x(), mouse.y() + 500}, 0.01);

    // Smart guides still act on x.
    page.smartGuide = true;
    page.others = {{QRectF(mouse.x() - 300, 10000, 5000, 5000)}};
    expectResizedPoint(landing(drag, moveValue(drag, mouse, page)), {mouse.x() - 300, mouse.y() + 500}, 0.01);
}

TEST(TKRBaseObjectResizing, ObliqueProportionalCornerFollowsItsDiagonal)
{
    // A square turned by 45 degrees: its diagonal through handle 1 is vertical.
    Drag drag{QRectF(50000, 50000, 50000, 50000), 45, 1, objects::kShiftKeyMask};
    const QPointF mouse = start(drag) + QPointF(0, -3000); // along the diagonal: K is the mouse
    FakeSnappingPage page;
    page.smartGuide = true;
    page.others = {{QRectF(mouse.x() + 400, 200000, 5000, 5000)}};
    // The smart guide on x leads; y stays where the proportion put it.
    expectResizedPoint(landing(drag, moveValue(drag, mouse, page)), {mouse.x() + 400, mouse.y()}, 0.01);
}

TEST(TKRBaseObjectResizing, ObliqueSquareCornerSnapsAlongItsDiagonal)
{
    struct Case {
        const char* name;
        double degree;
        int handle;
        QPointF snapped; // how far the guides move the corner from where the square put it
    };
    const Case cases[] = {
        {"handle 8 at 30 degrees snaps y", 30, 8, {-160.769, -599.997}},
        {"handle 1 at 120 degrees snaps x", 120, 1, {700.001, -187.565}},
        {"handle 6 at 250 degrees snaps x", 250, 6, {699.996, 326.413}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drag drag{kFrame, c.degree, c.handle, objects::kCommandKeyMask};
        const QPointF mouse = start(drag) + QPointF(3000, 3000);
        FakeSnappingPage page;
        const QPointF square = landing(drag, moveValue(drag, mouse, page));
        // A guide on each axis near the square's corner: the corner snaps on
        // its one axis and follows the square's 45-degree line on the other.
        page.verticalGuides = {float(square.x() + 700)};
        page.horizontalGuides = {float(square.y() - 600)};
        const QPointF snapped = landing(drag, moveValue(drag, mouse, page)) - square;
        expectResizedPoint(snapped, c.snapped, 0.01);
    }
}

TEST(TKRBaseObjectResizing, EdgeHandles)
{
    struct Case {
        const char* name;
        Drag drag;
        QPointF offset; // along the object's axes
        float verticalGuide;
        float horizontalGuide;
        QPointF expected;
    };
    const Case cases[] = {
        {"upright right edge snaps x", {kFrame, 0, 5}, {10000, 2000}, 130700, 0, {10700, 2000}},
        // Upside down, the top edge is below on the page and moves down for a negative y.
        {"top edge turned by 180", {kFrame, 180, 2}, {0, -5000}, 0, 85600, {0, -5600}},
        // Turned by 30: corner 8 meets the horizontal guide 0.6 mm below it,
        // 1.2 mm further along the object's x; corner 3 a vertical guide
        // 0.9 mm right of it, 1.04 mm further: the nearer one wins.
        {"oblique right edge, corner 8 on y", {kFrame, 30, 5}, {5000, 0}, 0, 600, {6200, 0}},
        {"oblique right edge, corner 3 on x", {kFrame, 30, 5}, {5000, 0}, 900, 600,
         {5000 + 900 / std::cos(qDegreesToRadians(30.0)), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSnappingPage page;
        const QPointF mouse = start(c.drag) + FakeSnappingPage::turn(c.offset, {0, 0}, c.drag.degree);
        if (c.drag.degree == 30) {
            // Guides placed relative to where the edge's corners have moved.
            const QPointF shift(c.offset.x(), 0);
            const QPointF corner3 = onPage(c.drag, handlePoint(c.drag.frame, 3) + shift);
            const QPointF corner8 = onPage(c.drag, handlePoint(c.drag.frame, 8) + shift);
            if (c.verticalGuide != 0)
                page.verticalGuides = {float(corner3.x() + c.verticalGuide)};
            page.horizontalGuides = {float(corner8.y() + c.horizontalGuide)};
        } else {
            if (c.verticalGuide != 0)
                page.verticalGuides = {c.verticalGuide};
            if (c.horizontalGuide != 0)
                page.horizontalGuides = {c.horizontalGuide};
        }
        expectResizedPoint(moveValue(c.drag, mouse, page), c.expected, 0.05);
    }
}

/*
 * Checks how the page pulls rectangles, single coordinates, guide line positions and a photo
 * inside its box onto nearby lines and edges. The fixture builds the page and measures one view
 * point in micrometres; many inputs are then placed a few points from a target, inside or outside
 * the reach of 15. Guide lines, the snapping switch and the Option flag are state of the page, so
 * they are set before the query that depends on them.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"

using namespace pagefixtures;

namespace {

// The fixture page (254 dpi: a page pixel is 100 micrometres) at zoom 1, with
// page-edge snapping distances of 10 pixels and one stop on each axis.
class Snapping : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        QVariantMap info = pageInfo();
        // The bottom distance of 0 brings out the half pixel that is added to a distance: 10
        // reaches 10.5 pixels, and 0 still reaches 0.5.
        info.insert(book::kAdsorb, QVariantMap{{book::kLeft, "10"}, {book::kRight, "10"}, {book::kTop, "10"},
                                               {book::kBottom, "0"}});
        // Stops are given in pixels: 1000 comes to 100000 micrometres and 508 to 50800.
        info.insert(book::kVGuideLineStop, QVariantList{"1000"});
        info.insert(book::kHGuideLineStop, QVariantList{"508"});
        page = std::make_unique<TKRPageObject>(0, info, nullptr);
        page->setScaleRatio(1);
        page->calcScaleRatio(QRectF(0, 0, 1, 1), false);
        page->setAdsorbToGuideLine(true);
        // Read after the zoom is set, because the size of a view point in micrometres depends on
        // it.
        reach = page->getLayerSizeFromViewSize(QSizeF(15, 15)).width();
        point = reach / 15;
    }

    double reach = 0; // 15 view points in micrometres
    double point = 0;
};

} // namespace

TEST_F(Snapping, RectangleTakesTheFirstGuideLineItsEdgeOrMiddleReaches)
{
    const double g = 80000;
    page->setGuideLineH({g});
    // Top 20 points off, middle 5 points off: the middle snaps.
    const double h = 50 * point;
    // With h at 50 points the middle lies 5 points below the line and the bottom 30, so only the
    // middle is in reach. Moving it onto the line puts the top at g - h / 2.
    const QRectF centred = page->getAdsorbRect(QRectF(60000, g - 20 * point, 10000, h), false);
    EXPECT_DOUBLE_EQ(centred.y(), g - h / 2);
    EXPECT_DOUBLE_EQ(centred.height(), h);
    EXPECT_EQ(centred.x(), 60000);

    // Two lines in reach: the earlier in the list, though farther. Lines are
    // read in single precision.
    const double first = float(100000 + 10 * point);
    page->setGuideLineV({first, 100000 + 2 * point});
    // The left edge is 10 points from the first line and 2 from the second. In the check after
    // this one the right edge starts at 100000 + 4 points, 6 short of the first and 2 past the
    // second, and again the first wins.
    EXPECT_EQ(page->getAdsorbRect(QRectF(100000, 30000, 5000, 5000), false).x(), first);
    // Only the right edge reaches it.
    EXPECT_EQ(page->getAdsorbRect(QRectF(80000 + 4 * point, 30000, 20000, 5000), false).x(), first - 20000);
}

TEST_F(Snapping, ValueSnapsStrictlyWithinFifteenViewPoints)
{
    const double g = 50000;
    page->setGuideLineV({g});
    // A distance of exactly 15 points is already out of reach on both sides.
    EXPECT_EQ(page->getAdsorbValue(g + reach, false, false), g + reach);
    EXPECT_EQ(page->getAdsorbValue(g - reach, false, false), g - reach);
    EXPECT_EQ(page->getAdsorbValue(g + 0.99 * reach, false, false), g);
    EXPECT_EQ(page->getAdsorbValue(g + 0.99 * reach, true, false), g + 0.99 * reach) << "a y value";
}

TEST_F(Snapping, PageEdgesSnapWhenGuideLinesDoNot)
{
    page->setGuideLineV({60000});
    page->setGuideLineH({60000});
    // The configured 10 pixels plus half a pixel, 1050 micrometres.
    const double edgeReach = page->micrometresFromPixels(10.5);
    struct Case {
        const char* name;
        bool adsorb;
        bool alt;
        QRectF rect;
        QPointF withEdges;
        QPointF withoutEdges;
    };
    // A left edge at 1000 is within 1050 of the page edge and goes to 0. A right edge 900 past the
    // page's is within it too, so x becomes kPageWidth - 2000. At the bottom the reach is 50
    // micrometres: 49 snaps, 51 stays.
    const Case cases[] = {
        {"guide lines first", true, false, QRectF(60500, 60500, 1000, 1000), {60000, 60000}, {60000, 60000}},
        {"snapping off: no guide lines", false, false, QRectF(60500, 60500, 1000, 1000), {60500, 60500},
         {60500, 60500}},
        {"snapping off: page edges still", false, false, QRectF(1000, 1000, 1000, 1000), {0, 0}, {1000, 1000}},
        {"Option: right edge still", true, true, QRectF(kPageWidth - 2000 + 900, 60500, 2000, 1000),
         {kPageWidth - 2000, 60500}, {kPageWidth - 2000 + 900, 60500}},
        {"the edge reach is strict", true, false, QRectF(edgeReach, edgeReach, 1000, 1000), {edgeReach, edgeReach},
         {edgeReach, edgeReach}},
        {"a bottom distance of 0 still snaps within half a pixel", true, false,
         QRectF(3000, kPageHeight - 1000 + 49, 1000, 1000), {3000, kPageHeight - 1000},
         {3000, kPageHeight - 1000 + 49}},
        {"past half a pixel", true, false, QRectF(3000, kPageHeight - 1000 + 51, 1000, 1000),
         {3000, kPageHeight - 1000 + 51}, {3000, kPageHeight - 1000 + 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set for every case, or one case would inherit them from the last.
        page->setAdsorbToGuideLine(c.adsorb);
        page->setPushAltKey(c.alt);
        const QRectF r = page->getAdsorbRect(c.rect, true);
        EXPECT_EQ(r.topLeft(), c.withEdges);
        EXPECT_EQ(r.size(), c.rect.size());
        EXPECT_EQ(page->getAdsorbRect(c.rect, false).topLeft(), c.withoutEdges);
    }
}

TEST_F(Snapping, ALimitAdmitsOnlyLinesAndEdgesOnItsSide)
{
    // The limit falls on the middle line, which therefore counts for neither side; 20000 is open
    // only to under and 60000 only to over.
    page->setGuideLineV({20000, 40000, 60000});
    const double limit = 40000;
    struct Case {
        const char* name;
        double value;
        bool over;
        double expected;
    };
    const Case cases[] = {
        {"over ignores lines left of the limit", 20000 + point, true, 20000 + point},
        {"over takes lines right of it", 60000 + point, true, 60000},
        {"over ignores the left edge", 500, true, 500},
        {"over takes the right edge", kPageWidth - 500, true, kPageWidth},
        {"under takes the left edge", 500, false, 0},
        {"under ignores the right edge", kPageWidth - 500, false, kPageWidth - 500},
        {"a line on the limit never snaps (over)", limit + point, true, limit + point},
        {"a line on the limit never snaps (under)", limit - point, false, limit - point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page->getAdsorbValue(c.value, false, true, true, limit, c.over), c.expected);
    }
    // Without page edges the value stays.
    EXPECT_EQ(page->getAdsorbValue(500, false, false, true, limit, false), 500);
}

TEST_F(Snapping, GuideLinePositionsSnapToStopsThenTheSelection)
{
    const double stopX = 100000; // 1000 pixels
    const double stopY = 50800;
    auto s = shape(QRectF(150000, 100000, 20000, 10000));
    place(s);
    page->selectObject(0, false);
    // Neither the snapping switch nor Option matter here.
    page->setAdsorbToGuideLine(false);
    page->setPushAltKey(true);
    struct Case {
        const char* name;
        double pos;
        bool isH;
        double expected;
    };
    const Case cases[] = {
        {"vertical stop", stopX + point, false, stopX},
        {"horizontal stop", stopY - point, true, stopY},
        {"selection's left", 150000 + point, false, 150000},
        {"selection's middle", 160000 - point, false, 160000},
        {"selection's bottom", 110000 + point, true, 110000},
        {"out of reach", 130000, false, 130000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page->adjustGuideLineStop(c.pos, c.isH), c.expected);
    }
    // A turned object counts by its bounding rectangle.
    s->setRotateDegree(90);
    // Turned about its centre (160000, 105000), the 20000 by 10000 shape is 10000 wide, so its
    // left side is at 155000.
    EXPECT_DOUBLE_EQ(page->adjustGuideLineStop(155000 + point, false), 155000);
}

TEST_F(Snapping, WithNothingToSnapToEveryQueryReturnsItsInput)
{
    TKRPageObject bare(0, pageInfo(), nullptr);
    bare.setAdsorbToGuideLine(true);
    const QRectF rect(30000, 40000, 1000, 1000);
    EXPECT_EQ(bare.getAdsorbRect(rect, false), rect);
    EXPECT_EQ(bare.getAdsorbValue(30000, false, true), 30000);
    EXPECT_EQ(bare.adjustGuideLineStop(30000, true), 30000);
}

TEST_F(Snapping, APhotoEdgeNearABoxEdgeMeetsIt)
{
    // A 400 x 300 photo in a 40 x 30 mm box, shrunk so that 22 points are
    // left across, then moved 1 point left: 10 points free on the left, 12
    // on the right.
    auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    // The same shrink leaves 22 * 30000 / 40000 = 16.5 points free vertically, 8.25 on each side.
    box->setImageZoomingInBox((40000 - 22 * point) / 40000);
    box->setImageOffsetInBox(QPointF(-point, 0));
    const QRectF image = box->getImageRect(false);
    ASSERT_NEAR(image.left() - 20000, 10 * point, 1e-6);
    ASSERT_NEAR(60000 - image.right(), 12 * point, 1e-6);

    const QPointF corrected = page->getImageOffsetForAdsorb(*box);
    // The answer is the complete new offset, not the correction: the present -1 and another -10 to
    // close the smaller gap on the left.
    EXPECT_NEAR(corrected.x(), -11 * point, 1e-6);
    // Vertically 8.25 points free on each side: the bottom gap wins the tie.
    EXPECT_NEAR(corrected.y(), 8.25 * point, 1e-6);
}

/*
 * Checks how a box places a photo in its frame: the covering rectangle, the offset and its bounds,
 * the zoom given as a factor, a width or a diagonal ratio, the rotation, and the two fits that
 * either cover the box or show the whole photo. A test sets values through the setters and reads
 * them back, so the clamping and conversion in between are what it pins down. Zoom 1 is the size
 * at which the unturned photo just covers the box. Lengths are in thousandths of a millimetre, so
 * 100000 is 100 mm. The last test also writes to the shared user defaults and has to clear them.
 */
#include "BoxTestSupport.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using boxtest::boxWithPhoto;
using boxtest::expectPointNear;
using boxtest::expectRectNear;

namespace {

// A square makes a 4:3 photo overhang at the left and right only. Its origin at zero lets box
// coordinates and page coordinates agree until a test moves the box.
const QRectF kSquare(0, 0, 100000, 100000);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Zoom 1 scales the photo until both sides reach the frame, then centres it. For the 4:3 photo the
// height decides: 100000 high gives 133333.333 wide, and half of the surplus 33333.333 lies on
// each side, hence the left edge at -16666.667.
TEST(BoxPlacement, ImageRectangleCoversTheBox)
{
    auto box = boxWithPhoto(kSquare);
    expectRectNear(box->getImageRect(true), {-16666.667, 0, 133333.333, 100000}, 0.01);
    // Moving the frame must shift the page rectangle (false) by the frame's origin and leave the
    // rectangle relative to the box (true) unchanged.
    box->setRect({1000, 2000, 100000, 100000});
    expectRectNear(box->getImageRect(false), {1000 - 16666.667, 2000, 133333.333, 100000}, 0.01);
    expectRectNear(box->getImageRect(true), {-16666.667, 0, 133333.333, 100000}, 0.01);
    // A tall photo in a wide box grows in height.
    auto tall = boxWithPhoto({0, 0, 200000, 100000}, {3000, 4000});
    // Here the width decides: 200000 wide gives 200000 * 4 / 3 = 266666.667 high, and half of the
    // surplus 166666.667 lies above the box.
    expectRectNear(tall->getImageRect(true), {0, -83333.333, 200000, 266666.667}, 0.01);
}

// The setter limits each axis on its own and stores the limited value, so a getter may answer
// something other than what was asked for. Which bound applies depends on the diagonal ratio, so
// both sides of ratio 1 are tried.
TEST(BoxPlacement, OffsetIsClamped)
{
    // The photo is 133333.333 by 100000 at zoom 1, its diagonal 166666.667, so the bound comes to
    // (166666.667 - 100000) / 2 = 33333.333 on both axes.
    auto box = boxWithPhoto(kSquare);
    // Diagonal ratio above 1: the bound is (image diagonal - frame) / 2 per axis.
    const double bound = (std::hypot(133333.333, 100000) - 100000) / 2;
    struct Case {
        const char* name;
        QPointF request;
        QPointF stored;
    };
    // An axis that is not a number becomes 0 without spoiling the other one, as the last case
    // shows with 5 kept beside it.
    const Case cases[] = {
        {"inside", {1000, -2000}, {1000, -2000}},
        {"not a number", {kNaN, kNaN}, {0, 0}},
        {"huge", {1e300, 1e300}, {bound, bound}},
        {"huge negative", {-1e300, -1e300}, {-bound, -bound}},
        {"one axis", {kNaN, 5}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setImageOffsetInBox(c.request);
        expectPointNear(box->imageOffsetInBox(), c.stored, 0.01);
    }
    // At a diagonal ratio of at most 1 the bound comes from the photo's own size.
    box->setImageZoomingInBox(0.5);
    // Guards the premise of the rest: above ratio 1 the other bound would apply and the expected
    // numbers would be wrong.
    ASSERT_LE(box->imageZoomingInBoxByDiagonalRatio(), 1);
    box->setImageOffsetInBox({1e9, 1e9});
    // At zoom 0.5 the photo is 66666.667 by 50000 with a diagonal of 83333.333. The bounds now
    // differ per axis: 8333.333 across and 16666.667 down.
    const double d = std::hypot(66666.667, 50000);
    expectPointNear(box->imageOffsetInBox(), {(d - 66666.667) / 2, (d - 50000) / 2}, 0.01);
}

// Setting a width is a zoom about the box, so the offset is multiplied by new zoom / old zoom to
// keep the same part of the photo in place. Going from zoom 1 to 2 turns {100, 50} into {200,
// 100}.
TEST(BoxPlacement, ImageWidthScalesTheOffset)
{
    auto box = boxWithPhoto(kSquare);
    // The photo's width at zoom 1 in the square box, 100000 * 4 / 3. Multiples of it passed to
    // setImageWidth are therefore zoom factors.
    const double coverWidth = 400000.0 / 3;

    box->setImageOffsetInBox({100, 50});
    box->setImageWidth(2 * coverWidth);
    EXPECT_NEAR(box->imageZoomingInBox(), 2, 1e-9);
    expectPointNear(box->imageOffsetInBox(), {200, 100}, 1e-6);

    // Past a diagonal ratio of 100 the ratio stops at 100, while the offset
    // follows the zoom that was asked for.
    box->setImageZoomingInBox(1);
    // Zoom goes back to 1 before the offset is set, so that the next factor is counted from a
    // known start.
    box->setImageOffsetInBox({100, 50});
    box->setImageWidth(200 * coverWidth);
    EXPECT_NEAR(box->imageZoomingInBoxByDiagonalRatio(), 100, 1e-6);
    // The requested zoom is 200, so the offset grows to 100 * 200 and 50 * 200 although the stored
    // zoom stays smaller.
    expectPointNear(box->imageOffsetInBox(), {20000, 10000}, 1e-4);

    // Below the smallest ratio the ratio is raised to it.
    box->setImageWidth(1);
    // The ratio is compared with the box's own minimum first and that minimum with a number
    // afterwards, so a failure tells which of the two moved.
    EXPECT_NEAR(box->imageZoomingInBoxByDiagonalRatio(), box->getMinImageZooming(), 1e-9);
    EXPECT_NEAR(box->getMinImageZooming(), 1 / std::sqrt(2.0), 1e-12);
}

// Both functions answer a zoom for a given photo length in a given frame and leave the box as it
// is. The frame is the argument, not the box's own rectangle, and the answer is the length divided
// by the photo's covering length in that frame.
TEST(BoxPlacement, ZoomForWidthAndHeight)
{
    auto box = boxWithPhoto(kSquare); // photo 4:3
    // A zoom that no computed case yields, so an answer of 3 can only be the current zoom handed
    // back.
    box->setImageZoomingInBox(3);
    struct Case {
        const char* name;
        bool byWidth;
        double length;
        QRectF rect;
        double zoom;
    };
    // With one side of the frame at zero the other side alone sets the covering size: a frame 0 by
    // 100000 is covered by a photo 133333.333 wide, and 75000 / 133333.333 = 0.5625. With both
    // sides zero there is nothing to divide by, so the current zoom is the answer.
    const Case cases[] = {
        {"width, box taller than the photo", true, 400000.0 / 3, kSquare, 1},
        {"width, box wider than the photo", true, 100000, {0, 0, 200000, 100000}, 0.5},
        {"width, box without width", true, 75000, {0, 0, 0, 100000}, 0.5625},
        {"width, box without height", true, 100000, {0, 0, 200000, 0}, 0.5},
        {"width, empty box keeps the zoom", true, 75000, {}, 3},
        {"height, box taller than the photo", false, 100000, kSquare, 1},
        {"height, box wider than the photo", false, 150000, {0, 0, 200000, 100000}, 1},
        {"height, empty box keeps the zoom", false, 100000, {}, 3},
        {"not a number keeps the zoom", true, kNaN, kSquare, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double z =
            c.byWidth ? box->calcZoomRatioByWidth(c.length, c.rect) : box->calcZoomRatioByHeight(c.length, c.rect);
        EXPECT_NEAR(z, c.zoom, 1e-9);
    }
}

// The ratio is another view of the same zoom, so writing it and reading it back must agree. Zero,
// negative and NaN ratios are ignored, whereas a NaN given directly as zoom resets it to 1.
TEST(BoxPlacement, DiagonalRatioRoundTrip)
{
    auto box = boxWithPhoto({0, 0, 120000, 50000});
    for (const double ratio : {0.7, 1.0, 2.5, 100.0}) {
        SCOPED_TRACE(ratio);
        box->setImageZoomingInBoxByDiagonalRatio(ratio);
        EXPECT_NEAR(box->imageZoomingInBoxByDiagonalRatio(), ratio, 1e-12);
    }
    // Kept from the last valid ratio, and compared exactly below because a refused value must not
    // touch the zoom at all.
    const double zoom = box->imageZoomingInBox();
    for (const double bad : {0.0, -1.0, kNaN}) {
        box->setImageZoomingInBoxByDiagonalRatio(bad);
        EXPECT_EQ(box->imageZoomingInBox(), zoom) << bad;
    }
    box->setImageZoomingInBox(kNaN);
    EXPECT_EQ(box->imageZoomingInBox(), 1);
    EXPECT_TRUE(box->isZoomPermit());
    // This small ratio is accepted by the setter, and it is isZoomPermit that reports it as out of
    // range.
    box->setImageZoomingInBoxByDiagonalRatio(0.1);
    EXPECT_FALSE(box->isZoomPermit());
}

// The first flag of imageRealPointWithRotate applies the rotation and the second includes the
// extra quarter turn. The corners keep their names while they turn, so leftTop is the photo's own
// left top corner wherever it ends up on the page.
TEST(BoxPlacement, CornersTurnAboutThePhotoCentre)
{
    auto box = boxWithPhoto(kSquare);
    box->setImageRotationDegreeInBox(90);
    // Turned a quarter clockwise on the page: the left top corner goes to the right.
    const auto turned = box->imageRealPointWithRotate(true, true, false);
    // The centre is (50000, 50000) and the unturned corner lies at (-66666.667, -50000) from it. A
    // quarter turn makes that (50000, -66666.667), which gives (100000, -16666.667).
    expectPointNear(turned.leftTop, {100000, -16666.667}, 0.01);
    expectPointNear(turned.rightTop, {100000, 116666.667}, 0.01);
    expectPointNear(turned.leftBottom, {0, -16666.667}, 0.01);
    expectPointNear(turned.rightBottom, {0, 116666.667}, 0.01);
    const auto plain = box->imageRealPointWithRotate(false, true, true);
    expectPointNear(plain.leftTop, {-16666.667, 0}, 0.01);
    expectPointNear(plain.rightBottom, {116666.667, 100000}, 0.01);
    // The extra quarter turn adds to the in-box rotation.
    box->setImageRotationDegreeInBox(0);
    box->setOffsetRotateDegree(90);
    expectPointNear(box->imageRealPointWithRotate(true, true, false).leftTop, turned.leftTop, 1e-6);
    // Without the second flag the extra turn is dropped, and with the in-box rotation at 0 the
    // corner is back at its unturned place.
    expectPointNear(box->imageRealPointWithRotate(true, false, false).leftTop, plain.leftTop, 1e-6);
}

// Fitting without auto fit has to end in a photo that covers the box, by growing, shrinking or
// shifting it. Each case starts from a fresh box, since a fit changes both zoom and offset.
TEST(BoxPlacement, ZoomFit)
{
    struct Case {
        const char* name;
        double rotation;
        double zoom;
        QPointF offset;
        double fittedZoom;
        QPointF fittedOffset;
    };
    // The large case starts 266666.667 by 200000 and ends at zoom 2 * 0.53125 = 1.0625, a photo of
    // 141666.667 by 106250 that still covers the square. In the shifted case the turned photo
    // spans 10000 to 110000 across, which leaves a gap at the left that moving by -10000 closes
    // without any zoom.
    const Case cases[] = {
        {"already covering", 0, 1, {0, 0}, 1, {0, 0}},
        {"too small", 0, 0.5, {0, 0}, 1, {0, 0}},
        // Shrinking takes the smaller of the two excesses: still covering.
        {"too large", 0, 2, {0, 0}, 2 * (1 - 0.625 * 0.75), {0, 0}},
        {"turned, covering", 90, 1, {0, 0}, 1, {0, 0}},
        // The photo's bottom edge lies at the page's left: the offset moves
        // along the turned down axis, to the left.
        {"turned, shifted", 90, 1, {10000, 0}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = boxWithPhoto(kSquare);
        box->setImageRotationDegreeInBox(c.rotation);
        box->setImageZoomingInBox(c.zoom);
        box->setImageOffsetInBox(c.offset);
        // The setter may clamp, so this makes sure that the fit really starts from the offset in
        // the table.
        ASSERT_EQ(box->imageOffsetInBox(), c.offset);
        box->fitImageToBox();
        EXPECT_NEAR(box->imageZoomingInBox(), c.fittedZoom, 1e-9);
        expectPointNear(box->imageOffsetInBox(), c.fittedOffset, 1e-6);
    }
}

// At an oblique turn the photo's bounding rectangle says little about coverage, so each corner of
// the box is tested against the turned photo itself. The frame is not square and the offset not
// zero, so both take part in the result.
TEST(BoxPlacement, ZoomFitCoversTheBoxAtAnyTurn)
{
    for (const double rotation : {10.0, 45.0, 100.0, 200.0, 330.0}) {
        SCOPED_TRACE(rotation);
        auto box = boxWithPhoto({0, 0, 100000, 60000});
        box->setImageRotationDegreeInBox(rotation);
        box->setImageOffsetInBox({3000, -2000});
        box->fitZoomImageToBox();
        const auto p = box->imageRealPointWithRotate(true, true, false);
        for (const QPointF& corner : {QPointF(0, 0), QPointF(100000, 0), QPointF(0, 60000), QPointF(100000, 60000)})
            EXPECT_TRUE(boxtest::covers(p, corner)) << corner.x() << "," << corner.y();
    }
}

// Auto fit switches fitImageToBox from covering the box to showing the whole photo. The longer
// photo side then meets the frame: 133333.333 * 0.75 = 100000 wide and 75000 high, which leaves
// 12500 free above and below.
TEST(BoxPlacement, ShrinkFitShowsTheWholePhoto)
{
    auto box = boxWithPhoto(kSquare);
    box->setImageAutoFit(true);
    box->fitImageToBox();
    EXPECT_NEAR(box->imageZoomingInBox(), 0.75, 1e-12);
    expectRectNear(box->getImageRect(true), {0, 12500, 100000, 75000}, 1e-6);
    // With the extra quarter turn the turned photo fits the height.
    box->setOffsetRotateDegree(90);
    box->fitImageToBox();
    EXPECT_NEAR(box->imageZoomingInBox(), 0.75, 1e-12);
    // With a sloppy border the photo fits the frame with its border.
    box->setOffsetRotateDegree(0);
    box->setSloppyBorder({}, "/patterns/p.png", "/patterns/p.png", ColorRGB(1, 2, 3), true, true);
    box->fitImageToBox();
    // Read after the border is set, so the expected zoom follows the frame as it stands at that
    // moment.
    const double frameWidth = box->getRect().width();
    EXPECT_NEAR(box->imageZoomingInBox(), frameWidth / (400000.0 / 3), 1e-9);
}

// The factor is the growth a covering fit would need, relative to the current zoom: at zoom 0.5 it
// is 2, which leads back to zoom 1. Asking for it must not change the box.
TEST(BoxPlacement, FitFactor)
{
    auto box = boxWithPhoto(kSquare);
    EXPECT_DOUBLE_EQ(box->fitImageToBoxFactor(), 1);
    box->setImageZoomingInBox(0.5);
    EXPECT_NEAR(box->fitImageToBoxFactor(), 2, 1e-12);
    EXPECT_EQ(box->imageZoomingInBox(), 0.5); // answered, not applied
    // The in-box rotation is left out, whatever its quadrant.
    for (const double rotation : {30.0, 100.0, 200.0, 300.0}) {
        box->setImageRotationDegreeInBox(rotation);
        EXPECT_NEAR(box->fitImageToBoxFactor(), 2, 1e-12) << rotation;
    }
    // The extra quarter turn counts: the turned 4:3 photo is too narrow for
    // a wide box, and the factor is the growth the zoom fit applies.
    auto wide = boxWithPhoto({0, 0, 200000, 100000});
    wide->setOffsetRotateDegree(90);
    const double factor = wide->fitImageToBoxFactor();
    // Zoom 1 makes the photo 200000 by 150000, and turned it is only 150000 wide. It needs at
    // least 200000 / 150000 = 4/3 to cover the width.
    EXPECT_GT(factor, 4.0 / 3 - 1e-12);
    wide->fitZoomImageToBox();
    // The zoom started at 1, so after the fit it equals the factor itself.
    EXPECT_NEAR(wide->imageZoomingInBox(), factor, 1e-12);
}

// An empty box, a photo with no known size and a photo without height are treated alike. The
// setters and fits do nothing, and the getters answer neutral values: offset 0, zoom 1 and the
// frame as the photo's rectangle.
TEST(BoxPlacement, NothingToPlaceWithoutAReadablePhoto)
{
    TKRBoxObject empty;
    empty.setRect(kSquare);
    TKRBoxObject unreadable;
    unreadable.setRect(kSquare);
    unreadable.setImagePath("/missing/photo.jpg", "/missing/photo.jpg", QSizeF(0, 0), false, true);
    auto flat = boxWithPhoto(kSquare, {4000, 0});
    for (TKRBoxObject* box : {&empty, &unreadable, flat.get()}) {
        EXPECT_FALSE(box->canReadImage());
        box->setImageOffsetInBox({500, 500});
        box->setImageWidth(50000);
        box->setImageZoomingInBoxByDiagonalRatio(2);
        box->fitZoomImageToBox();
        box->fitShrinkImageToBox();
        EXPECT_EQ(box->imageOffsetInBox(), QPointF(0, 0));
        EXPECT_EQ(box->imageZoomingInBox(), 1);
        EXPECT_EQ(box->getImageRect(true), kSquare);
        EXPECT_EQ(box->imageZoomingInBoxByDiagonalRatio(), 1);
        EXPECT_EQ(box->fitImageToBoxFactor(), 1);
        EXPECT_FALSE(box->isZoomPermit());
    }
    // Being unreadable is not the same as having no photo: the path stays stored, so hasImage and
    // canReadImage may disagree.
    EXPECT_TRUE(unreadable.hasImage());
    EXPECT_EQ(unreadable.imagePath(), "/missing/photo.jpg");
}

// A side of length zero would lead to divisions by zero. The calls below pass through width, both
// fits and the diagonal ratio in turn, and zoom and offset must stay finite and the zoom positive,
// because a single NaN would spread into later results.
TEST(BoxPlacement, ABoxWithoutSizeNeverTurnsNumbersIntoNaN)
{
    for (const QRectF frame : {QRectF(), QRectF(0, 0, 0, 50000), QRectF(0, 0, 50000, 0)}) {
        SCOPED_TRACE(frame.width());
        auto box = boxWithPhoto(frame);
        box->setImageZoomingInBox(2);
        box->setImageOffsetInBox({100, 100});
        const QPointF offset = box->imageOffsetInBox();
        box->setImageWidth(30000);
        box->fitZoomImageToBox();
        box->fitShrinkImageToBox();
        box->setImageZoomingInBoxByDiagonalRatio(3);
        EXPECT_TRUE(std::isfinite(box->imageZoomingInBox()));
        EXPECT_GT(box->imageZoomingInBox(), 0);
        EXPECT_TRUE(boxtest::isFinite(box->imageOffsetInBox()));
        EXPECT_TRUE(boxtest::isFinite(box->getImageRect(false).topLeft()));
        // QRectF::isNull needs both sides to be zero, so only the first frame gets here. Without
        // any size, no call may move the offset.
        if (frame.isNull()) {
            EXPECT_EQ(box->imageOffsetInBox(), offset);
        }
    }
}

// Angles are stored in the range from 0 up to 360, so -90 reads back as 270. A NaN keeps the
// former angle.
TEST(BoxPlacement, RotationThatIsNotANumberChangesNothing)
{
    auto box = boxWithPhoto(kSquare);
    box->setImageRotationDegreeInBox(30);
    box->setImageRotationDegreeInBox(kNaN);
    EXPECT_EQ(box->imageRotationDegreeInBox(), 30);
    box->setImageRotationDegreeInBox(-90);
    EXPECT_EQ(box->imageRotationDegreeInBox(), 270);
}

// The box ends up fixed unless FixBox in the "Box" dictionary converts to true. A missing
// dictionary or key counts as false, and the text "YES" counts as true, as QVariant converts it.
TEST(BoxPlacement, LayoutBoxFixesTheBoxUnlessTheSettingsSayFree)
{
    auto& defaults = platform::UserDefaults::standard();
    struct Case {
        const char* name;
        QVariant box; // invalid: no "Box" dictionary
        bool fixed;
    };
    const Case cases[] = {
        {"no dictionary", QVariant(), true},
        {"no key", QVariantMap{{"Other", true}}, true},
        {"false", QVariantMap{{"FixBox", false}}, true},
        {"true", QVariantMap{{"FixBox", true}}, false},
        {"text", QVariantMap{{"FixBox", "YES"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are shared, so a case without a dictionary has to remove what an earlier
        // case or test left there. The settings are in place before the box is created.
        if (c.box.isValid())
            defaults.setValue("Box", c.box);
        else
            defaults.remove("Box");
        auto box = boxWithPhoto(kSquare);
        box->setImageZoomingInBox(0.5);
        box->setLayoutBox({500, 600, 80000, 40000}, 370);
        EXPECT_EQ(box->isFixed(), c.fixed);
        EXPECT_EQ(box->getRect(), QRectF(500, 600, 80000, 40000));
        // 370 degrees is a full turn plus 10.
        EXPECT_NEAR(box->getDegree(), 10, 1e-9);
        EXPECT_NEAR(box->imageZoomingInBox(), 1, 1e-9); // fitted to cover
    }
    // Otherwise the dictionary of the last case would stay behind and leave boxes in later tests
    // unfixed.
    defaults.remove("Box");
}

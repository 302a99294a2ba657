/*
 * Checks the arithmetic of the thumbnail grid with worked numbers and no view. ThumbGridMetrics
 * turns a thumbnail size and a zoom into cell sizes, layoutThumbGrid uses them to choose columns,
 * wide mode and frame size, and ThumbGridGeometry maps between points, indexes and cells. Most
 * expected values are multiples of the default cell, 110 x 146 points.
 */
#include "foundation/ThumbGridLayout.h"

#include <gtest/gtest.h>

#include <limits>

using foundation::ThumbGridGeometry;
using foundation::ThumbGridLayoutInput;
using foundation::ThumbGridMetrics;

TEST(ThumbGridLayout, CellSizes)
{
    ThumbGridMetrics metrics;
    EXPECT_EQ(metrics.widthOfThumbnail(), 110);
    EXPECT_EQ(metrics.heightOfThumbnail(), 146);
    metrics.isInfoView = false;
    EXPECT_EQ(metrics.heightOfThumbnail(), 128);
    // The zoom scales the whole cell width, margins included: 110 * 0.55 = 60.5, cut to 60.
    // Scaling the 100-point image alone would leave 65.
    metrics.thumbnailSizeRate = 0.55;
    EXPECT_EQ(metrics.widthOfThumbnail(), 60) << "cut to whole points";
    metrics.thumbnailSizeRate = 0;
    EXPECT_EQ(metrics.widthOfThumbnail(), 0);
    // NaN compares false with everything, so a plain range check on the zoom could let it through;
    // the width expected is the same 0 as for zoom 0.
    metrics.thumbnailSizeRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(metrics.widthOfThumbnail(), 0);
}

TEST(ThumbGridLayout, ColumnsWideModeAndFrame)
{
    // In the second row 560 / 110 gives 5 columns, and 11 items need 3 rows, 438 points in a
    // height of 300. The scroller then takes width, leaving 4 columns. With 15 items that change
    // also adds a row: 4 * 146 = 584. A frame already taller than the visible area, 438 against
    // 300, keeps 5 columns. Wide mode starts below 256 points, two rows of the 128-point cell
    // without info, and puts all items in one row: 11 * 110 = 1210. A window taller than wide
    // rules it out, but a missing window does not.
    const struct {
        const char* name;
        QSizeF visible;
        std::optional<QSizeF> window;
        double frameHeight;
        qint64 count;
        bool wasWide;
        double zoom;
        qint64 columns;
        bool wide;
        bool changed;
        QSizeF frame;
    } cases[] = {
        {"narrower than a cell", {50, 600}, QSizeF(400, 700), 600, 5, false, 1, 1, false, false, {110, 730}},
        {"scroller room taken from the width", {560, 300}, QSizeF(800, 600), 300, 11, false, 1, 4, false, false,
         {560, 438}},
        {"rows counted again for fewer columns", {560, 300}, QSizeF(800, 600), 300, 15, false, 1, 4, false, false,
         {560, 584}},
        {"scroller already there", {560, 300}, QSizeF(800, 600), 438, 11, false, 1, 5, false, false, {560, 438}},
        {"everything fits", {560, 300}, QSizeF(800, 600), 300, 3, false, 1, 5, false, false, {560, 300}},
        {"two rows do not fit: wide", {560, 255}, QSizeF(800, 600), 255, 11, false, 1, 5, true, true,
         {1210, 255}},
        {"two rows just fit", {560, 256}, QSizeF(800, 600), 256, 3, false, 1, 5, false, false, {560, 256}},
        {"still wide", {560, 100}, QSizeF(800, 600), 146, 2, true, 1, 5, true, false, {560, 146}},
        {"back from wide", {560, 300}, QSizeF(800, 600), 146, 2, true, 1, 5, false, true, {560, 300}},
        {"window taller than wide", {560, 100}, QSizeF(600, 800), 100, 2, false, 1, 4, false, false, {560, 146}},
        {"no window", {560, 100}, std::nullopt, 100, 2, false, 1, 5, true, true, {560, 146}},
        {"zoom 0 lays out one column", {560, 300}, QSizeF(800, 600), 300, 4, false, 0, 1, false, false, {560, 300}},
        {"no items", {560, 300}, QSizeF(800, 600), 300, 0, false, 1, 5, false, false, {560, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbGridMetrics metrics;
        metrics.thumbnailSizeRate = c.zoom;
        ThumbGridLayoutInput input;
        input.visibleSize = c.visible;
        input.windowSize = c.window;
        input.frameHeight = c.frameHeight;
        input.count = c.count;
        input.wasWide = c.wasWide;
        const auto result = foundation::layoutThumbGrid(metrics, input);
        EXPECT_EQ(result.geometry.columns, c.columns);
        EXPECT_EQ(result.geometry.isWide, c.wide);
        // wideChanged compares the new mode with wasWide, so the "still wide" row is wide yet
        // reports no change.
        EXPECT_EQ(result.wideChanged, c.changed);
        EXPECT_EQ(result.geometry.frameSize, c.frame);
    }
}

TEST(ThumbGridLayout, ImageRectangles)
{
    ThumbGridMetrics metrics;
    // The 120 x 160 image is scaled by 100 / 160 to 75 x 100. Its x is 110 + 5 + (100 - 75) / 2 =
    // 127.5, and its y is 146 + 32 = 178, which leaves 14 points below the image.
    const QRectF cell(110, 146, 110, 146); // image area 100 x 100
    EXPECT_EQ(metrics.calcThumbnailRect(cell, QSizeF(120, 160)), QRectF(127.5, 178, 75, 100))
        << "portrait: centred, on the bottom of the image area";
    EXPECT_EQ(metrics.calcThumbnailRect(cell, QSizeF()), QRectF(115, 178, 100, 100)) << "no thumbnail: a square";

    // The height limits a 4:3 image here: 100 * 4 / 3 = 133.3 wide. Centring it would give x =
    // 38.3, so the expected 5 proves the left alignment.
    metrics.thumbnailSize = QSizeF(200, 100); // image area 200 x 100, wider than 4:3
    const QRectF wideCell(0, 0, 210, 146);
    const QRectF landscape = metrics.calcThumbnailRect(wideCell, QSizeF(160, 120));
    EXPECT_EQ(landscape.x(), 5) << "landscape starts at the left margin";
    EXPECT_DOUBLE_EQ(landscape.width(), 400.0 / 3);
    EXPECT_DOUBLE_EQ(landscape.height(), 100);
    EXPECT_DOUBLE_EQ(landscape.y(), 32);

    metrics.thumbnailSizeRate = 0;
    EXPECT_TRUE(metrics.calcThumbnailRect(QRectF(), QSizeF(10, 10)).isEmpty());
}

TEST(ThumbGridLayout, HitTestsAndInsertionPoints)
{
    // Eleven items in 4 columns fill 3 rows, 440 x 438, and the last row holds only 8, 9 and 10.
    // The point (80, 150) lies in column 0 of row 1, item 4, and right of the cell's middle at 55,
    // so an insertion goes to 5.
    ThumbGridGeometry g;
    g.cellWidth = 110;
    g.cellHeight = 146;
    g.columns = 4;
    g.count = 11;
    g.frameSize = QSizeF(440, 438);

    const struct {
        QPointF point;
        qint64 hit;
        qint64 insertion;
    } cases[] = {
        {{30, 10}, 0, 0},
        {{80, 10}, 0, 1},   // right half: insert after
        {{80, 150}, 4, 5},
        {{330, 300}, -1, 11}, // past the last item
        {{440, 10}, -1, 4}, // right of the last column
        {{-1, 10}, -1, 0},
        {{300, 439}, -1, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        // A hit needs an item under the point, while an insertion point is clamped to 0 and the
        // item count and so exists for points outside the frame too.
        EXPECT_EQ(g.indexAtPoint(c.point), c.hit);
        EXPECT_EQ(g.thumbIndexAtPoint(c.point, 11), c.insertion);
    }
    EXPECT_EQ(g.cellRect(5), QRectF(110, 146, 110, 146));
    // The rectangle spans (100, 140) to (120, 150) and so covers the corner at (110, 146) where
    // these four cells meet.
    EXPECT_EQ(g.indexesInRect(QRectF(100, 140, 20, 10)), (QList<qint64>{0, 1, 4, 5}));
    EXPECT_EQ(g.indexesInRect(QRectF(0, 0, 110, 146)), (QList<qint64>{0})) << "touching edges do not intersect";
    // It reaches far past the grid; the cell after 10 lies inside it but has no item, so no 11 is
    // listed.
    EXPECT_EQ(g.indexesInRect(QRectF(300, 290, 500, 500)), (QList<qint64>{6, 7, 10}));
    EXPECT_TRUE(g.indexesInRect(QRectF(0, 0, 0, 100)).isEmpty());

    // A wide grid is a single row and disregards the 4 columns still set: cell 5 starts at 5 * 110
    // = 550, and a point below 146 hits nothing.
    g.isWide = true;
    EXPECT_EQ(g.cellRect(5), QRectF(550, 0, 110, 146));
    EXPECT_EQ(g.indexAtPoint(QPointF(560, 10)), 5);
    EXPECT_EQ(g.indexAtPoint(QPointF(560, 150)), -1);
    EXPECT_EQ(g.indexesInRect(QRectF(500, 0, 200, 1000)), (QList<qint64>{4, 5, 6}));

    ThumbGridGeometry empty;
    EXPECT_EQ(empty.indexAtPoint(QPointF(0, 0)), -1);
    // The geometry holds no items, so the insertion point is 0 although the caller passes a count
    // of 3.
    EXPECT_EQ(empty.thumbIndexAtPoint(QPointF(10, 10), 3), 0);
}

#include "organizer/OrgPageStripGeometry.h"

#include <gtest/gtest.h>

namespace {

using organizer::pageStripAreaHeight;
using organizer::pageStripAreaWidth;
using organizer::pageStripCellHeight;
using organizer::pageStripCellRect;
using organizer::pageStripCellWidth;
using organizer::pageStripColumns;
using organizer::pageStripDropCursor;
using organizer::pageStripPageAtPoint;
using organizer::pageStripPhotoRect;
using organizer::pageStripPlaceAtPoint;
using organizer::pageStripPreviewButtonArea;
using organizer::pageStripTextArea;

const foundation::PageAreaMetrics kStrip;

TEST(OrgPageStripGeometryTest, SizesAtRateOne)
{
    EXPECT_DOUBLE_EQ(pageStripCellWidth(1, kStrip), 70);
    EXPECT_DOUBLE_EQ(pageStripCellHeight(1, kStrip), 70);
    EXPECT_DOUBLE_EQ(pageStripAreaWidth(0, 1, kStrip), 294);
    EXPECT_DOUBLE_EQ(pageStripAreaHeight(1, kStrip), 176);
    // Cells are cut to whole points.
    EXPECT_DOUBLE_EQ(pageStripCellWidth(1.25, kStrip), 87);
}

TEST(OrgPageStripGeometryTest, ColumnsGrowWithThePhotos)
{
    const struct {
        qint64 photos;
        qint64 columns;
    } rows[] = {{0, 4}, {1, 4}, {8, 4}, {9, 5}, {10, 5}, {11, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.photos);
        EXPECT_EQ(pageStripColumns(row.photos, kStrip), row.columns);
        EXPECT_DOUBLE_EQ(pageStripAreaWidth(row.photos, 1, kStrip), double(row.columns) * 70 + 14);
    }
}

TEST(OrgPageStripGeometryTest, RectanglesOfAPageArea)
{
    const QRectF area(294, 0, 294, 176);
    // In the band (297, 150, 288, 23), a 32-point image in a 15-point button:
    // 15 x 15, 8 from the band's right end.
    const QRectF button = pageStripPreviewButtonArea(area, 1, kStrip, QSizeF(32, 32));
    EXPECT_EQ(button, QRectF(562, 154, 15, 15));
    EXPECT_EQ(pageStripTextArea(area, 1, kStrip, QSizeF(32, 32)), QRectF(327, 154, 228, 19));

    // A band narrower than four button images shows no button; the name then
    // takes the whole band.
    const QSizeF wide(80, 32);
    EXPECT_TRUE(pageStripPreviewButtonArea(area, 1, kStrip, wide).isEmpty());
    EXPECT_EQ(pageStripTextArea(area, 1, kStrip, wide), QRectF(297, 154, 288, 19));
}

TEST(OrgPageStripGeometryTest, PhotoStandsInItsCell)
{
    const QRectF cell(7, 7, 70, 70);
    // Landscape: from the left margin, centred vertically.
    EXPECT_EQ(pageStripPhotoRect(cell, QSizeF(100, 50), 1, kStrip), QRectF(17, 29.5, 50, 25));
    // Portrait: centred horizontally, on the bottom margin.
    EXPECT_EQ(pageStripPhotoRect(cell, QSizeF(50, 100), 1, kStrip), QRectF(29.5, 17, 25, 50));
    // No thumbnail yet: laid out as a square.
    EXPECT_EQ(pageStripPhotoRect(cell, QSizeF(), 1, kStrip), QRectF(17, 17, 50, 50));
}

TEST(OrgPageStripGeometryTest, PointGivesTheNearestGap)
{
    const QRectF area(294, 0, 294, 176);
    const double w = 70;
    const double h = 70;
    // Cells of the second page's first row start at 301, 371, 441.
    const struct {
        QPointF point;
        qint64 place;
    } rows[] = {
        {{301 + 10, 20}, 0},      // left half of photo 0: before it
        {{301 + 60, 20}, 1},      // right half of photo 0: after it
        {{371 + 20, 20}, 1},      // left half of photo 1
        {{371 + 50, 20}, 2},      // right half of photo 1
        {{301 + 10, 7 + 70 + 5}, 3}, // second row, beyond the three photos: the end
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.place);
        EXPECT_EQ(pageStripPlaceAtPoint(area, row.point, 4, 3, w, h), row.place);
    }
    EXPECT_EQ(pageStripPageAtPoint({QRectF(0, 0, 294, 176), area}, QPointF(300, 10)), 1);
    EXPECT_EQ(pageStripPageAtPoint({QRectF(0, 0, 294, 176), area}, QPointF(600, 10)), -1);
}

TEST(OrgPageStripGeometryTest, DropCursorAfterTheLastPhotoStandsAtItsRightEdge)
{
    const QList<QRectF> cells{pageStripCellRect(0, 0, 4, 70, 70), pageStripCellRect(0, 1, 4, 70, 70)};
    EXPECT_EQ(cells.at(1), QRectF(77, 7, 70, 70));
    EXPECT_DOUBLE_EQ(pageStripDropCursor(cells, 0)->x, 7);
    EXPECT_DOUBLE_EQ(pageStripDropCursor(cells, 1)->x, 77);
    EXPECT_DOUBLE_EQ(pageStripDropCursor(cells, 2)->x, 147);
    EXPECT_FALSE(pageStripDropCursor(cells, 3));
    EXPECT_FALSE(pageStripDropCursor({}, 0));
    // The fifth photo of four columns opens the second row.
    EXPECT_EQ(pageStripCellRect(0, 4, 4, 70, 70), QRectF(7, 77, 70, 70));
}
} // namespace

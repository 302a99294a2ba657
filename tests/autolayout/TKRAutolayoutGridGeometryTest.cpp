/*
 * Pins down the pure arithmetic and text rules of the thumbnail grid by calling free functions
 * with literal inputs and comparing exact results. The cases follow a cell from its index to its
 * rectangle, then to the image, background, text lines and badge placed from that rectangle. The
 * later cases turn a drop point into a list position, reorder lists, and build tooltip and label
 * strings. No state is shared between tests, so a failure points straight at the function called.
 */
#include "autolayout/TKRAutolayoutGridGeometry.h"

#include <QList>

#include <gtest/gtest.h>

namespace Geo = TKRAutolayoutGridGeometry;

TEST(AutolayoutGridGeometry, CellsImagesAndBackgrounds)
{
    EXPECT_EQ(Geo::cellWidth(1), 160);
    EXPECT_EQ(Geo::cellHeight(1, true), 190);
    EXPECT_EQ(Geo::cellHeight(1, false), 160);
    // Half of 160 is 80, and the full 30 of the strip is added on top, giving 110.
    EXPECT_EQ(Geo::cellHeight(0.5, true), 110) << "the info strip is never scaled";

    EXPECT_EQ(Geo::cellRect(0, 160, 190, 3, false, false), QRectF(5, 5, 150, 180));
    // With 3 columns, index 4 is column 1 of row 1, so the cell starts at (160, 190). An inset of
    // 5 on each side then gives (165, 195) and 150 x 180.
    EXPECT_EQ(Geo::cellRect(4, 160, 190, 3, false, false), QRectF(165, 195, 150, 180));
    EXPECT_EQ(Geo::cellRect(4, 160, 190, 3, false, true), QRectF(165, 195, 150, 165))
        << "collaboration cells are 15 points shorter";
    EXPECT_EQ(Geo::cellRect(2, 160, 190, 0, false, false), QRectF(5, 385, 150, 180)) << "no columns: one column";
    // Both flags are set here, and the height stays 180, so the single row setting wins over the
    // 15 point reduction.
    EXPECT_EQ(Geo::cellRect(2, 160, 190, 3, true, true), QRectF(325, 5, 150, 180)) << "one row keeps its height";

    // A photo without a thumbnail is laid out as a 600 square.
    const QRectF cell(5, 5, 150, 180);
    // The box is 110 wide and centred in the cell above the strip, at y 80, then shifted down by
    // the strip's 30. That puts its top at 80 - 55 + 30 = 55, and drawnImageRect takes the 30 off
    // again.
    const QRectF image = Geo::imageRect(cell, QSizeF(), 1, 30);
    EXPECT_EQ(image, QRectF(25, 55, 110, 110));
    EXPECT_EQ(Geo::drawnImageRect(image, 30), QRectF(25, 25, 110, 110));
    EXPECT_EQ(Geo::imageRect(cell, QSizeF(200, 100), 1, 30), QRectF(25, 82.5, 110, 55));
    EXPECT_EQ(Geo::imageRect(QRectF(5, 5, 150, 150), QSizeF(100, 200), 1, 0), QRectF(52.5, 25, 55, 110));

    // Fractional edges grow outwards to whole points first: 5.5 to 154.7 becomes 5 to 155, and the
    // bottom 184.7 becomes 185. The extra 7 below then makes the height 187.
    EXPECT_EQ(Geo::backgroundRect(QRectF(5.5, 5.5, 149.2, 179.2), false), QRectF(5, 5, 150, 187));
    EXPECT_EQ(Geo::backgroundRect(cell, true), QRectF(5, 5, 150, 199));
    EXPECT_EQ(Geo::maskRect(cell, false), QRectF(5, 5, 150, 187));
    EXPECT_EQ(Geo::maskRect(cell, true), QRectF(5, 5, 150, 201));
}

TEST(AutolayoutGridGeometry, TextAreasFollowTheCollaborationLayout)
{
    const QRectF cell(5, 5, 150, 180);
    // Base line 5 + 180 - 30 - 15 = 140.
    EXPECT_EQ(Geo::textBaseLine(cell, 30, 1), 140);
    EXPECT_EQ(Geo::ratingArea(cell, 30, 1, 14), QRectF(10, 145, 65, 14));
    EXPECT_EQ(Geo::fileNameArea(cell, 30, 1, 14, false), QRectF(10, 145, 140, 28));
    // Twice 13.5 would be 27, yet the area is 28 high, so a fractional line height is not simply
    // doubled.
    EXPECT_EQ(Geo::fileNameArea(cell, 30, 1, 13.5, true), QRectF(7, 157, 145, 28));
    EXPECT_EQ(Geo::keywordArea(cell, 30, 1, 14, false), QRectF(7, 173, 145, 14));
    EXPECT_EQ(Geo::keywordArea(cell, 30, 1, 14, true), QRectF(7, 187, 145, 14));
}

TEST(AutolayoutGridGeometry, BadgeSitsAtTheTurnedCorner)
{
    const QRectF image(25, 82.5, 110, 55); // drawn 30 points higher
    const QSizeF badge(20, 20);
    // The drawn image spans y 52.5 to 107.5, so its lower right corner is (135, 107.5). The badge
    // origin lies 12 left of that corner and 16 above it.
    EXPECT_EQ(Geo::badgeOrigin(image, 30, 0, badge), QPointF(135 - 12, 107.5 - 16));
    EXPECT_EQ(Geo::badgeOrigin(image, 30, 180, badge), QPointF(135 - 12, 107.5 - 16));
    // Turned a quarter, the image stands 55 wide and 110 high about its centre (80, 80).
    EXPECT_EQ(Geo::badgeOrigin(image, 30, 90, badge), QPointF(107.5 - 12, 135 - 16));
    EXPECT_EQ(Geo::badgeOrigin(image, 30, 270, badge), QPointF(107.5 - 12, 135 - 16));
}

TEST(AutolayoutGridGeometry, DropPositions)
{
    struct Row {
        QPointF point;
        qint64 expected;
    } rows[] = {
        {{10, 50}, 0},     // in front of the first cell
        {{-40, -10}, 0},   // above and left of everything
        {{90, 50}, 1},     // past the middle of the first cell
        {{250, 50}, 2},    // nearer the second boundary
        {{10, 200}, 3},    // start of the second row (3 columns in 500 points)
        {{470, 400}, 7},   // beyond the last cell
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(row.point.x()).arg(row.point.y()).toStdString());
        // 500 points hold 3 whole columns of 160. The point (470, 400) rounds to boundary 3 in row
        // 2, which is 2 * 3 + 3 = 9, and is limited to the 7 items.
        EXPECT_EQ(Geo::dropPosition(row.point, 160, 190, 500, 7), row.expected);
    }
    EXPECT_EQ(Geo::dropPosition({50, 50}, 0, 190, 500, 7), 0) << "no cells laid out";
}

TEST(AutolayoutGridGeometry, InsertionSearchAndReorderByPaths)
{
    const QList<int> sorted{1, 3, 3, 5, 8};
    const auto position = [&](int value) {
        // The predicate must hold for a leading run and fail afterwards, which needs a sorted
        // list. The result is the first index where it fails, or the size if it never does: for 3
        // it holds at 0, 1 and 2, giving 3.
        return Geo::insertIndex(sorted.size(), [&](qint64 k) { return value >= sorted[k]; });
    };
    EXPECT_EQ(position(0), 0);
    EXPECT_EQ(position(3), 3) << "behind equal entries: the first it does not belong after";
    EXPECT_EQ(position(4), 3);
    EXPECT_EQ(position(9), 5);
    EXPECT_EQ(Geo::insertIndex(0, [](qint64) { return true; }), 0);

    QStringList list{"a", "b", "c", "d", "e"};
    Geo::reorderByPaths(list, {"c", "a"}, [](const QString& s) { return s; });
    EXPECT_EQ(list, (QStringList{"c", "a", "b", "d", "e"})) << "only the front follows a shorter list";
    // Continues from the order left by the call above. Step 1 finds no "zz" and keeps "a" there;
    // step 2 moves "e" to index 2, and "b" and "d" slide back instead of swapping.
    Geo::reorderByPaths(list, {"c", "zz", "e"}, [](const QString& s) { return s; });
    EXPECT_EQ(list, (QStringList{"c", "a", "e", "b", "d"})) << "an unknown path leaves its step alone";
}

TEST(AutolayoutGridGeometry, ToolTipsAndPirolexTexts)
{
    const QString without = Geo::toolTipText("Beach", QSizeF(4000, 3000), 2560, "2024/05/06", {});
    EXPECT_EQ(without, "Beach\n4000 x 3000 pixel\n2 KB\ndate:2024/05/06") << "2.5 KB rounds half to even";
    EXPECT_EQ(without.count('\n'), 3);
    // 3584 bytes are 3.5 KB and round up to the even 4, where 2.5 KB went down to 2. The pixel
    // sizes obey the same rule: 4000.5 gives 4000 and 3001.5 gives 3002.
    const QString with = Geo::toolTipText("Beach", QSizeF(4000.5, 3001.5), 3584, "d", {"sea", "sun"});
    EXPECT_EQ(with, "Beach\n4000 x 3002 pixel\n4 KB\ndate:d\nsea,sun");
    EXPECT_EQ(Geo::toolTipText("a%@b", QSizeF(1, 1), 0, "%d", {""}), "a%@b\n1 x 1 pixel\n0 KB\ndate:%d")
        << "names are data, never formats; keywords that join to nothing add no line";

    const QString mark = QStringLiteral("*");
    EXPECT_EQ(Geo::pirolexRate({}, mark), 0);
    EXPECT_EQ(Geo::pirolexRate({"label", "***"}, mark), 3);
    // The overlong first keyword settles the result: the valid "**" after it is not used as a
    // fallback to 2.
    EXPECT_EQ(Geo::pirolexRate({"******", "**"}, mark), 0) << "six marks: no rating";

    const QStringList colours{"Red", "Yellow", "Green", "Blue"};
    const auto label = [&](const QStringList& keywords, const QStringList& available = {"red", "yellow", "green",
                                                                                        "blue", "gaay"}) {
        return Geo::pirolexLabelKey(keywords, "Rate", "Label", colours, available);
    };
    EXPECT_EQ(label({}), QString());
    EXPECT_EQ(label({"Rate **"}), "gaay") << "rated without a label";
    EXPECT_EQ(label({"something"}), QString()) << "unrated without a label";
    // "Label Pink" names none of the colours, so the search goes on to the next keyword. There
    // Green wins over Blue because it comes earlier in the colours list, not because of its place
    // in the text.
    EXPECT_EQ(label({"Label Pink", "Label Blue Green"}), "green") << "colours tested in order, plain labels passed over";
    EXPECT_EQ(label({"Rate *", "Label Blue"}, {"gaay"}), "gaay") << "no image for the colour";
}

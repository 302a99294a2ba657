#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace foundation {

// The settings of a thumbnail grid that decide the size of its cells, in points
// at zoom 1 (thumbnailSizeRate is the zoom).
struct ThumbGridMetrics {
    QSizeF thumbnailSize{100, 100};     // the image area of a cell
    double addWidth = 10;               // horizontal margin around the image
    double addHeight = 28;              // vertical margin around the image
    qint64 infoViewAddBottomHeight = 18; // the name strip
    bool isInfoView = true;             // cells have a name strip
    double thumbnailSizeRate = 1;

    // The cell's size, cut to whole points; never negative (0 for a zoom or
    // size of 0 or a value that is no number).
    double widthOfThumbnail() const;
    double heightOfThumbnail() const;
    // Where an image of imageSize (600 x 600 when empty) is drawn in the cell:
    // as large as the image area allows; landscape images start at the left
    // margin and are centred vertically, others are centred horizontally and
    // stand on the bottom of the area. Before the name strip is allowed for.
    QRectF calcThumbnailRect(const QRectF& cell, const QSizeF& imageSize) const;
};

// Where the cells of a laid-out grid lie: cell k is at (column, row) of k in
// a grid of `columns`, or at (k, 0) in a wide grid (one row). Everything is
// arithmetic, so hit tests and the search for visible cells cost the same for
// ten items as for ten thousand.
struct ThumbGridGeometry {
    double cellWidth = 0;
    double cellHeight = 0;
    qint64 columns = 1;
    bool isWide = false;
    qint64 count = 0;  // the shown items
    QSizeF frameSize;  // the grid's size

    QRectF cellRect(qint64 index) const;
    // The shown item whose cell holds the point; -1 for none.
    qint64 indexAtPoint(const QPointF& point) const;
    // The shown items whose cells intersect the rectangle, in shown order.
    QList<qint64> indexesInRect(const QRectF& rect) const;
    // Where an item dropped at the point is inserted: the nearer edge of the
    // cell in its row; at most allCount (the grid's items).
    qint64 thumbIndexAtPoint(const QPointF& point, qint64 allCount) const;
};

struct ThumbGridLayoutInput {
    QSizeF visibleSize;              // the visible area of the grid's scroll view
    std::optional<QSizeF> windowSize; // none when the grid is in no window
    double frameHeight = 0;          // the grid's height before this layout
    qint64 count = 0;                // the shown items
    bool wasWide = false;
};

struct ThumbGridLayoutResult {
    ThumbGridGeometry geometry;
    bool wideChanged = false;
};

// Points kept free for the vertical scroller when the cells first outgrow the
// visible height.
inline constexpr double kThumbGridScrollerWidth = 15;

// The grid turns into one row when two rows do not fit the visible height
// (never in a window taller than wide); otherwise as many columns as fit, one
// at least.
ThumbGridLayoutResult layoutThumbGrid(const ThumbGridMetrics& metrics, const ThumbGridLayoutInput& input);
// The same for cells of another size than the metrics give (grid classes that
// size their cells themselves).
ThumbGridLayoutResult layoutThumbGrid(const ThumbGridMetrics& metrics, const ThumbGridLayoutInput& input,
                                      const QSizeF& cellSize);

} // namespace foundation

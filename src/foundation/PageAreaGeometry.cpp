/*
 * Works out the scale and the rectangles of page areas, and which area a scroll position falls on.
 * pageAreaRate turns the view's height into a rate, and the other functions take that rate to size
 * the band, its text and the rectangles inside an area. The band height links them: the content
 * rectangle, the information rectangle, the button and the name all derive from it, so a change
 * there moves them together.
 */
#include "foundation/PageAreaGeometry.h"

#include <algorithm>
#include <cmath>

namespace foundation {

PageAreaMetrics pageAreaMetricsOf(const ThumbGridMetrics& grid, double thumnailFontSize, int numOfThumbLines)
{
    PageAreaMetrics metrics;
    metrics.thumbnailSize = grid.thumbnailSize;
    metrics.addWidth = grid.addWidth;
    metrics.addHeight = grid.addHeight;
    metrics.infoViewAddBottomHeight = double(grid.infoViewAddBottomHeight);
    metrics.thumnailFontSize = thumnailFontSize;
    metrics.numOfThumbLines = numOfThumbLines;
    return metrics;
}

// With the default metrics one unit is 15 + (20 + 50) * 2 = 155, so a height of 331 gives (331 -
// 21) / 155 = 2. The negated test also turns away a unit that is not a number.
double pageAreaRate(double contentHeight, const PageAreaMetrics& metrics)
{
    const double unit = metrics.infoViewAddBottomHeight
                        + (metrics.addHeight + metrics.thumbnailSize.height()) * metrics.numOfThumbLines;
    if (!(unit > 0))
        return 0;
    return std::max(0.0, (contentHeight - kPageAreaScrollerRoom) / unit);
}

// Grows by 2 points per step of the rate: with the default 15, rate 2 gives 17 and rate 4 would
// give 21 but stops at 20.
double pageAreaBandHeight(double rate, const PageAreaMetrics& metrics)
{
    return std::clamp((rate - 1) * 2 + metrics.infoViewAddBottomHeight, 10.0, 20.0);
}

double pageAreaNameFontSize(double rate, const PageAreaMetrics& metrics)
{
    return std::clamp(rate - 1 + metrics.thumnailFontSize, 10.0, 12.0);
}

// Ends exactly where pageAreaInfoRect begins, so the offsets 14 and 11 must change together. In an
// area 200 high at y 0 with a band of 15, the content runs from 3 to 174 and the band's rectangle
// from 174 to 197.
QRectF pageAreaContentRect(const QRectF& area, double rate, const PageAreaMetrics& metrics)
{
    const double band = pageAreaBandHeight(rate, metrics);
    return {area.x() + 3, area.y() + 3, area.width() - 6, area.height() - band - 14};
}

QRectF pageAreaInfoRect(const QRectF& area, double rate, const PageAreaMetrics& metrics)
{
    const double band = pageAreaBandHeight(rate, metrics);
    return {area.x() + 3, area.y() + area.height() - band - 11, area.width() - 6, band + 8};
}

QSizeF pageAreaButtonSize(const QRectF& band, const QSizeF& image)
{
    // The rectangle passed in is 8 points higher than the band height; taking them off gives a 40
    // x 30 image in a band of 15 the size 20 x 15.
    const double height = band.height() - 8;
    if (image.height() <= 0 || height <= 0)
        return {};
    return {image.width() * height / image.height(), height};
}

QRectF pageAreaEndButtonRect(const QRectF& area, double rate, const PageAreaMetrics& metrics, const QSizeF& image)
{
    const QRectF band = pageAreaInfoRect(area, rate, metrics);
    // Measured with the image's unscaled width: an image 30 wide needs a band of at least 120.
    if (band.width() < 4 * image.width())
        return {};
    const QSizeF size = pageAreaButtonSize(band, image);
    if (size.isEmpty())
        return {};
    return {std::round(band.x() + band.width() - size.width() - 8), std::round(band.y() + 4), size.width(),
            size.height()};
}

QRectF pageAreaNameRect(const QRectF& area, double rate, const PageAreaMetrics& metrics, double endButtonWidth)
{
    const QRectF band = pageAreaInfoRect(area, rate, metrics);
    // Equal room on both sides keeps the name centred over the band: 120 wide with a button of 15
    // leaves 60 from x + 30.
    return {band.x() + 2 * endButtonWidth, band.y() + 4, band.width() - 4 * endButtonWidth, band.height() - 4};
}

qint64 pageAreaFirstDisplayed(const QList<QRectF>& areas, double visibleX)
{
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRectF& area = areas.at(i);
        // An area that starts right at the edge does not count. With areas 0 to 100 and 100 to
        // 200, an edge at 100 still answers 0, and 101 answers 1.
        if (area.x() < visibleX && visibleX <= area.x() + area.width())
            return i;
    }
    return 0;
}

std::optional<double> pageAreaScrollRightTarget(const QList<QRectF>& areas, qint64 firstDisplayed,
                                                const QRectF& visible)
{
    for (qint64 i = std::max<qint64>(0, firstDisplayed + 1); i < areas.size(); ++i) {
        const QRectF& area = areas.at(i);
        if (area.isNull() || visible.contains(area))
            continue;
        // An area from 200 to 300 in a view 250 wide gives the scroll position 50.
        return area.x() + area.width() - visible.width();
    }
    return std::nullopt;
}

} // namespace foundation

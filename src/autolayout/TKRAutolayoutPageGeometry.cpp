/*
 * Computes the page areas of the strip, the buttons and name inside them, the scroll position and
 * the chooser's place. Sizes start from one scaled thumbnail cell, from which pageAreaSize()
 * builds the area that layoutPageAreas() repeats along the row. The change-layout button's width
 * feeds both the other button's position and the name's rectangle, so a change to it moves all
 * three. Nothing is stored between calls.
 */
#include "autolayout/TKRAutolayoutPageGeometry.h"

#include <algorithm>
#include <cmath>

namespace autolayout {

namespace {

bool pageButtonFits(const QRectF& info, const QSizeF& image)
{
    // Compares with the unscaled image: one 20 points wide needs a strip of at least 80.
    return info.width() >= 4 * image.width();
}

} // namespace

double widthOfThumbnail(double rate, const foundation::PageAreaMetrics& metrics)
{
    return (metrics.addWidth + metrics.thumbnailSize.width()) * rate;
}

double heightOfThumbnail(double rate, const foundation::PageAreaMetrics& metrics)
{
    return (metrics.addHeight + metrics.thumbnailSize.height()) * rate;
}

QSizeF pageAreaSize(double rate, const foundation::PageAreaMetrics& metrics)
{
    // The 14 points and the scroller room do not scale with the rate: a cell of 70 gives 4 * 70 +
    // 14 = 294, and one of 140 gives 574.
    return {widthOfThumbnail(rate, metrics) * 4 + 14,
            metrics.infoViewAddBottomHeight * rate + heightOfThumbnail(rate, metrics) * metrics.numOfThumbLines
                + foundation::kPageAreaScrollerRoom};
}

qint64 pageAreaColumns(double superviewWidth, double rate, const foundation::PageAreaMetrics& metrics)
{
    const double cell = widthOfThumbnail(rate, metrics);
    // Guards the division; a width of 300 over a cell of 70 gives 4 columns.
    if (cell <= 0 || superviewWidth <= 0)
        return 0;
    return qint64(std::floor(superviewWidth / cell));
}

QRectF changeLayoutButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                              const PageButtonImages& images, bool isFromTemplate)
{
    // The empty rectangle has width 0, so the functions that subtract this width need no case of
    // their own for templates.
    return isFromTemplate ? QRectF() : foundation::pageAreaEndButtonRect(area, rate, metrics, images.changeLayout);
}

QRectF changeThumbButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                             const PageButtonImages& images, bool isFromTemplate)
{
    const QRectF info = foundation::pageAreaInfoRect(area, rate, metrics);
    if (!pageButtonFits(info, images.changeThumb))
        return {};
    const QSizeF size = foundation::pageAreaButtonSize(info, images.changeThumb);
    if (size.isEmpty())
        return {};
    const double layoutWidth = changeLayoutButtonArea(area, rate, metrics, images, isFromTemplate).width();
    // For a strip from x 0, 294 wide, and two buttons of 20, x is 294 - 20 - 20 - 12 = 242;
    // without the layout button it is 262.
    return {std::round(info.x() + info.width() - size.width() - layoutWidth - 12), std::round(info.y() + 4),
            size.width(), size.height()};
}

QRectF pageTextArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics, const PageButtonImages& images,
                    bool isFromTemplate)
{
    return foundation::pageAreaNameRect(area, rate, metrics,
                                        changeLayoutButtonArea(area, rate, metrics, images, isFromTemplate).width());
}

QList<QRectF> layoutPageAreas(const QList<bool>& shown, const QList<QRectF>& previous, double rate,
                              const foundation::PageAreaMetrics& metrics)
{
    const QSizeF size = pageAreaSize(rate, metrics);
    QList<QRectF> areas;
    areas.reserve(shown.size());
    double x = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!shown.at(i)) {
            // A hidden page keeps its slot in the list, so indexes still match the pages, but x
            // does not advance. A hidden page with no earlier area gets an empty rectangle.
            areas.append(i < previous.size() ? previous.at(i) : QRectF());
            continue;
        }
        areas.append(QRectF(x, 0, size.width(), size.height()));
        x += size.width();
    }
    return areas;
}

double scrollXToReveal(const QRectF& area, const QRectF& visible)
{
    // With 100 to 400 visible, an area starting at 50 gives 50, and one from 350 to 644 gives 344.
    if (area.x() < visible.x())
        return area.x();
    if (area.x() + area.width() > visible.x() + visible.width())
        return area.x() + area.width() - visible.width();
    return visible.x();
}

ChooserPlacement placeChooser(const QRectF& pageAreaOnScreen, const QSizeF& chooserSize, const QRectF& screen)
{
    const double f = chooserSize.width();
    const double sx = screen.x();
    const double sr = screen.x() + screen.width();
    const QRectF& area = pageAreaOnScreen;
    const double centred = area.x() + area.width() * 0.5 - f * 0.5;
    const double left = std::max(sx, centred);
    const bool pushed = left + f > sr;
    ChooserPlacement placement;
    placement.topLeft = QPointF(pushed ? sr - f : left, area.y() - chooserSize.height());
    // Cut by the left screen edge, the arrow points at the middle of what shows.
    placement.arrowOffset = sx > centred ? (area.width() - (sx - area.x())) * 0.5 : f * 0.5;
    // The arrow moves right by as much as the chooser was pushed left. On a screen 1000 wide, a
    // chooser of 200 over an area from 880 to 980 would start at 830; it goes to 800 and the arrow
    // to 100 + 30 = 130, still at 930.
    if (pushed)
        placement.arrowOffset += left + f - sr;
    return placement;
}

} // namespace autolayout

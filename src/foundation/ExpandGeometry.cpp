/*
 * Places a photo in a view, one axis at a time, either scaled to fit or at one pixel per point.
 * offsetForPress turns a press on the fitted picture into an offset, checkedOffset limits an
 * offset, and fullSizeRect and visiblePart turn one into the drawn rectangle and the matching part
 * of the photo. Only WheelSteps keeps state, its sums lasting from one event to the next.
 */
#include "foundation/ExpandGeometry.h"

#include <algorithm>
#include <cmath>

namespace foundation::expand {

namespace {

// Room left around the fitted picture for its shadow.
constexpr double kExpandFitMargin = 40;
constexpr double kExpandWheelThreshold = 3;

// One axis of checkedOffset: the view starts at origin and is length long.
double expandCheckedAxis(double origin, double length, double photo, double offset)
{
    const double centre = origin + length / 2;
    if (photo < length)
        return -origin;
    // Where the photo's leading edge lands. With origin 0, a view of 100 and a photo of 300,
    // offset 150 puts it at 50, a gap, so 100 is returned; the lower limit is -100.
    const double leading = offset + centre - photo / 2;
    if (leading > 0)
        return photo / 2 - centre;
    if (leading < length - photo)
        return photo / 2 + length - photo - centre;
    return offset;
}

// One axis of fullSizeRect.
double expandFullSizeAxis(double origin, double length, double photo, double offset)
{
    if (length > photo)
        return length / 2 - photo / 2;
    const double at = origin + length / 2 + offset - photo / 2;
    // Holds the edge between length - photo and 0, so even an unchecked offset leaves no gap: -200
    // to 0 for a photo of 300 in a view of 100.
    return std::min(std::max(at, length - photo), 0.0);
}

// One axis of offsetForPress.
double expandPressAxis(double centre, double length, double photo, double scale, double press)
{
    const double reach = (photo - length) / 2 * scale;
    // max then min rather than std::clamp, which needs ordered bounds: a photo smaller than the
    // view makes reach negative.
    double at = std::max(press, centre - reach);
    at = std::min(at, centre + reach);
    return (centre - at) / scale;
}

} // namespace

QSizeF turnedSize(const QSizeF& pixels, int rotation)
{
    // The second remainder folds negative turns: -90 becomes 270, which swaps the sides.
    const int quarter = ((rotation % 360) + 360) % 360;
    return quarter == 90 || quarter == 270 ? pixels.transposed() : pixels;
}

QRectF fittedRect(const QRectF& bounds, const QSizeF& turned)
{
    if (!(turned.width() > 0 && turned.height() > 0))
        return {};
    const double availableWidth = bounds.width() - kExpandFitMargin;
    const double availableHeight = bounds.height() - kExpandFitMargin;
    const double scale = availableWidth / turned.width() * turned.height() > availableHeight
        ? availableHeight / turned.height()
        : availableWidth / turned.width();
    // A view of 40 points or less along either axis leaves no room, and the result is an empty
    // rectangle.
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    const QSizeF size = turned * scale;
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QPointF checkedOffset(const QRectF& bounds, const QSizeF& turned, const QPointF& offset)
{
    return {expandCheckedAxis(bounds.x(), bounds.width(), turned.width(), offset.x()),
            expandCheckedAxis(bounds.y(), bounds.height(), turned.height(), offset.y())};
}

QRectF fullSizeRect(const QRectF& bounds, const QSizeF& turned, const QPointF& offset)
{
    return {expandFullSizeAxis(bounds.x(), bounds.width(), turned.width(), offset.x()),
            expandFullSizeAxis(bounds.y(), bounds.height(), turned.height(), offset.y()), turned.width(),
            turned.height()};
}

QPointF offsetForPress(const QRectF& bounds, const QSizeF& extent, const QSizeF& turned, const QPointF& press)
{
    if (!(extent.width() > 0 && extent.height() > 0))
        return {};
    const double scale = std::min(bounds.width() / extent.width(), bounds.height() / extent.height());
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    const QPointF centre = bounds.center();
    return {expandPressAxis(centre.x(), bounds.width(), turned.width(), scale, press.x()),
            expandPressAxis(centre.y(), bounds.height(), turned.height(), scale, press.y())};
}

QRectF visiblePart(const QSizeF& turned, const QPointF& offset, const QRectF& bounds)
{
    return {turned.width() / 2 - offset.x() - bounds.width() / 2,
            turned.height() / 2 - offset.y() - bounds.height() / 2, bounds.width(), bounds.height()};
}

WheelSteps::Step WheelSteps::add(double dx, double dy)
{
    // A NaN let into a sum would stay there, since it fails every threshold test, the reset
    // included.
    if (std::isfinite(dx))
        m_x += dx;
    if (std::isfinite(dy))
        m_y += dy;
    Step step = Step::None;
    if (m_x <= -kExpandWheelThreshold || m_y <= -kExpandWheelThreshold)
        step = Step::Next;
    else if (m_x >= kExpandWheelThreshold || m_y >= kExpandWheelThreshold)
        step = Step::Previous;
    // The whole sum goes, not just 3: a single -10 gives one Next. An axis still below the
    // threshold keeps its sum.
    if (std::abs(m_x) >= kExpandWheelThreshold)
        m_x = 0;
    if (std::abs(m_y) >= kExpandWheelThreshold)
        m_y = 0;
    return step;
}

} // namespace foundation::expand

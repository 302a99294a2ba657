/*
 * Classes a rectangle at a rotation as square, vertical or horizontal; boxShape() tests for square
 * first, so near-squares ignore the angle.
 */
#include "foundation/BoxShape.h"

#include <algorithm>
#include <cmath>

namespace foundation {

bool isSquare(const QRectF& rect)
{
    const double width = rect.width();
    const double height = rect.height();
    // Also makes an empty rectangle square, as 0 > 0.9 * 0 would fail.
    if (width == height)
        return true;
    return std::min(width, height) > 0.9 * std::max(width, height);
}

bool isVerticalImageOrBox(const QRectF& rect, double degree)
{
    double angle = std::isfinite(degree) ? std::fmod(degree, 360.0) : 0.0;
    // fmod keeps the sign: -90 becomes 270 and counts as turned.
    if (angle < 0)
        angle += 360.0;
    const bool turned = (angle >= 45 && angle < 135) || (angle >= 225 && angle < 315);
    const bool landscape = rect.width() > rect.height();
    return landscape ? turned : !turned;
}

BoxShape boxShape(const QRectF& rect, double degree)
{
    if (isSquare(rect))
        return BoxShape::Square;
    return isVerticalImageOrBox(rect, degree) ? BoxShape::Vertical : BoxShape::Horizontal;
}

} // namespace foundation

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The arithmetic of the expand mode's large picture, in the view's points
// (top-left origin, y down). `turned` is the photo's pixel size as shown:
// width and height exchanged for a quarter turn. Offsets move the photo's
// centre away from the view's centre in the full-size picture.
namespace foundation::expand {

// The pixel size as shown at the rotation (degrees, a multiple of 90).
QSizeF turnedSize(const QSizeF& pixels, int rotation);
// The photo scaled to the largest size that fits the view less 20 points on
// every side, small photos enlarged too, centred.
QRectF fittedRect(const QRectF& bounds, const QSizeF& turned);
// Offsets brought into range: a photo larger than the view along an axis
// always covers it, a smaller one is centred along it.
QPointF checkedOffset(const QRectF& bounds, const QSizeF& turned, const QPointF& offset);
// The photo at one pixel per point, displaced by the (checked) offset.
QRectF fullSizeRect(const QRectF& bounds, const QSizeF& turned, const QPointF& offset);
// The offset that brings the spot pressed on the fitted picture to the
// view's centre; extent is the photo's unturned pixel size.
QPointF offsetForPress(const QRectF& bounds, const QSizeF& extent, const QSizeF& turned, const QPointF& press);
// The part of the photo, in its pixels as shown, that the full-size picture
// shows in a view of the bounds.
QRectF visiblePart(const QSizeF& turned, const QPointF& offset, const QRectF& bounds);

// Wheel steps collected on the fitted picture: -3 or less on either axis
// asks for the next photo, else 3 or more for the previous one; each sum that
// reached 3 starts again. At most one step per event, however large.
class WheelSteps {
public:
    enum class Step { None, Next, Previous };
    Step add(double dx, double dy);
    QPointF sums() const { return {m_x, m_y}; }

private:
    double m_x = 0;
    double m_y = 0;
};

} // namespace foundation::expand

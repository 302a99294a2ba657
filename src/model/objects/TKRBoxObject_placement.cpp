#include "model/objects/TKRBoxObject.h"

#include "foundation/Geometry.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TextValues.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <cmath>

// The placement runs on every drag event: arithmetic only. Every division
// checks its divisor first, so that a box or photo without width or height
// leaves zoom and offset as they are instead of turning them into NaN.

namespace {

constexpr double kPi = 3.141592653589793;

double diagonal(const QSizeF& s) { return std::hypot(s.width(), s.height()); }

bool hasArea(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

} // namespace

QRectF TKRBoxObject::coverRect(const QRectF& area, double zoom) const
{
    double x = area.x() - (zoom - 1) * area.width() / 2;
    double y = area.y() - (zoom - 1) * area.height() / 2;
    double w = area.width() * zoom;
    double h = area.height() * zoom;
    // The photo's height over its width; canReadImage guarantees both.
    const double a = m_imageSizeReal.height() / m_imageSizeReal.width();
    const bool tallerThanPhoto = w > 0 ? h / w > a : h > 0;
    if (tallerThanPhoto) {
        const double width = h / a;
        x -= (width - w) / 2;
        w = width;
    } else {
        const double height = w * a;
        y -= (height - h) / 2;
        h = height;
    }
    return {x, y, w, h};
}

QRectF TKRBoxObject::getImageRect(bool relative) const
{
    const QRectF frame = relative ? QRectF(QPointF(0, 0), m_Rect.size()) : m_Rect;
    if (!canReadImage())
        return frame;
    // The setters never store a zoom that is not a number; an archive read
    // before that rule gives 1 here as well.
    const double zoom = std::isfinite(m_imageZoomingInBox) ? m_imageZoomingInBox : 1.0;
    return coverRect(boxRectWithoutSloppyBorder(frame), zoom).translated(m_imageOffsetInBox);
}

double TKRBoxObject::imageZoomingInBoxByDiagonalRatio() const
{
    if (!canReadImage())
        return 1;
    const double area = diagonal(photoArea().size());
    if (!(area > 0))
        return 1;
    return diagonal(getImageRect(true).size()) / area;
}

void TKRBoxObject::setImageZoomingInBox(double zoom)
{
    if (!hasImage())
        return;
    // A zoom of 0 or less has no image to show; it is not taken.
    if (!std::isfinite(zoom))
        zoom = 1;
    else if (!(zoom > 0))
        return;
    m_imageZoomingInBox = zoom;
    markRedraw();
}

void TKRBoxObject::setImageZoomingInBoxByDiagonalRatio(double ratio)
{
    if (!canReadImage() || !std::isfinite(ratio) || !(ratio > 0))
        return;
    if (!std::isfinite(m_imageZoomingInBox))
        m_imageZoomingInBox = 1;
    const double current = imageZoomingInBoxByDiagonalRatio();
    const double zoom = ratio / current * m_imageZoomingInBox;
    if (!(current > 0) || !std::isfinite(zoom) || !(zoom > 0))
        return;
    m_imageZoomingInBox = zoom;
    markRedraw();
}

double TKRBoxObject::getMinImageZooming() const
{
    const QRectF area = photoArea();
    const double d = diagonal(area.size());
    return d > 0 ? std::min(area.width(), area.height()) / d : 0;
}

bool TKRBoxObject::isZoomPermit() const
{
    if (!canReadImage())
        return false;
    const QRectF area = photoArea();
    return diagonal(getImageRect(true).size()) >= std::min(area.width(), area.height());
}

double TKRBoxObject::calcZoomRatioByWidth(double width, const QRectF& rect) const
{
    if (!canReadImage())
        return m_imageZoomingInBox;
    const double k = m_imageSizeReal.width() / m_imageSizeReal.height();
    // A rect without height is as wide as it gets.
    const bool wide = rect.height() > 0 ? rect.width() / rect.height() >= k : true;
    const double divisor = wide ? rect.width() : k * rect.height();
    const double zoom = width / divisor;
    return divisor > 0 && std::isfinite(zoom) ? zoom : m_imageZoomingInBox;
}

double TKRBoxObject::calcZoomRatioByHeight(double height, const QRectF& rect) const
{
    if (!canReadImage())
        return m_imageZoomingInBox;
    const double k = m_imageSizeReal.width() / m_imageSizeReal.height();
    const bool wide = rect.height() > 0 ? rect.width() / rect.height() >= k : true;
    const double divisor = wide ? rect.width() / k : rect.height();
    const double zoom = height / divisor;
    return divisor > 0 && std::isfinite(zoom) ? zoom : m_imageZoomingInBox;
}

void TKRBoxObject::setImageWidth(double width)
{
    if (!canReadImage())
        return;
    const double z0 = m_imageZoomingInBox;
    const QPointF o0 = m_imageOffsetInBox;
    const double z1 = calcZoomRatioByWidth(width, photoArea());
    if (!(z1 > 0))
        return;
    m_imageZoomingInBox = z1;
    const double ratio = imageZoomingInBoxByDiagonalRatio();
    const double minimum = getMinImageZooming();
    if (ratio < minimum)
        setImageZoomingInBoxByDiagonalRatio(minimum);
    else if (ratio > 100)
        setImageZoomingInBoxByDiagonalRatio(100);
    // The offset follows the zoom asked for, before its limit.
    setImageOffsetInBox(z0 > 0 ? o0 * (z1 / z0) : o0);
}

void TKRBoxObject::setImageOffsetInBox(const QPointF& offset)
{
    if (!canReadImage())
        return;
    const QSizeF s = getImageRect(true).size();
    const double d = diagonal(s);
    const QSizeF limit = imageZoomingInBoxByDiagonalRatio() <= 1 ? s : m_Rect.size();
    const auto clamp = [d](double p, double l) {
        const double upper = (d - l) / 2;
        const double v = p > upper ? upper : std::max(p, (l - d) / 2);
        return std::isfinite(v) ? v : 0.0;
    };
    m_imageOffsetInBox = {clamp(offset.x(), limit.width()), clamp(offset.y(), limit.height())};
    markRedraw();
}

void TKRBoxObject::setImageRotationDegreeInBox(double degree)
{
    // An angle that is not a number leaves the photo as it is.
    if (!hasImage() || !std::isfinite(degree))
        return;
    m_imageRotationDegreeInBox = normalizedDegree(degree);
    markRedraw();
}

TKRBoxObject::ImageCorners TKRBoxObject::imageRealPointWithRotate(bool withRotate, bool withConsiderRotateOffset,
                                                                  bool withReverse) const
{
    const QRectF r = getImageRect(false);
    const QPointF c = r.center();
    const double phi = (withRotate ? m_imageRotationDegreeInBox : 0)
        + (withConsiderRotateOffset ? double(m_offsetRotateDegree) : 0);
    const auto turn = [&](const QPointF& p) { return TKRUtils::rotatePoint(p, -phi, c); };
    ImageCorners corners{turn(r.topLeft()), turn(QPointF(r.right(), r.top())), turn(QPointF(r.left(), r.bottom())),
                         turn(r.bottomRight())};
    if (withReverse) {
        // Mirrored about the frame's centre lines when the box reports a flip.
        const QPointF m = m_Rect.center();
        if (isHReverse()) {
            for (QPointF* p : {&corners.leftTop, &corners.rightTop, &corners.leftBottom, &corners.rightBottom})
                p->setX(2 * m.x() - p->x());
            std::swap(corners.leftTop, corners.rightTop);
            std::swap(corners.leftBottom, corners.rightBottom);
        }
        if (isVReverse()) {
            for (QPointF* p : {&corners.leftTop, &corners.rightTop, &corners.leftBottom, &corners.rightBottom})
                p->setY(2 * m.y() - p->y());
            std::swap(corners.leftTop, corners.leftBottom);
            std::swap(corners.rightTop, corners.rightBottom);
        }
    }
    return corners;
}

void TKRBoxObject::fitImageToBox()
{
    if (!canReadImage())
        return;
    if (m_imageAutofit)
        fitShrinkImageToBox();
    else
        fitZoomImageToBox();
}

void TKRBoxObject::fitShrinkImageToBox()
{
    if (!canReadImage())
        return;
    const QRectF b = photoArea();
    const QRectF f = m_Rect;
    if (!hasArea(b))
        return;
    const double a = m_imageSizeReal.height() / m_imageSizeReal.width();
    const bool quarter = m_offsetRotateDegree == 90 || m_offsetRotateDegree == 270;
    double zoom = 0;
    if (b.height() / b.width() > a) {
        // The cover fit is as high as the photo area and wider.
        const double c = b.height() / a;
        zoom = f.width() / c;
        if (quarter) {
            zoom = f.height() / c;
            if (b.height() * (f.height() / c) > f.width())
                zoom = f.width() / b.height();
        }
    } else {
        const double c = b.width() * a;
        zoom = f.height() / c;
        if (quarter) {
            zoom = f.width() / c;
            if (b.width() * (f.width() / c) > f.height())
                zoom = f.height() / b.width();
        }
    }
    if (!std::isfinite(zoom) || !(zoom > 0))
        return;
    m_imageZoomingInBox = zoom;
    markRedraw();
}

namespace {

// How far the corners of a photo area lie outside a turned photo's edges
// (positive: beyond that edge), and the zoom growth that would cover it.
struct CoverExcess {
    double top = 0;
    double left = 0;
    double right = 0;
    double bottom = 0;
    double growth = 0; // max(Iv, Ih)
};

// t: the total turn of the photo in [0, 360); imageSize: its unturned size.
CoverExcess coverExcess(const TKRBoxObject::ImageCorners& p, const QRectF& b, double t, const QSizeF& imageSize)
{
    using foundation::GetDistanceFromLineWithDirection;
    const QPointF tl = b.topLeft();
    const QPointF tr(b.right(), b.top());
    const QPointF bl(b.left(), b.bottom());
    const QPointF br = b.bottomRight();
    // The corner of the area tested against the top, left, right and bottom edge.
    QPointF top, left, right, bottom;
    if (t < 90) {
        top = tr, left = tl, right = br, bottom = bl;
    } else if (t < 180) {
        top = br, left = tr, right = bl, bottom = tl;
    } else if (t < 270) {
        top = bl, left = br, right = tl, bottom = tr;
    } else {
        top = tl, left = bl, right = tr, bottom = br;
    }
    CoverExcess e;
    e.top = GetDistanceFromLineWithDirection(top, p.leftTop, p.rightTop, p.rightBottom);
    e.left = GetDistanceFromLineWithDirection(left, p.leftTop, p.leftBottom, p.rightBottom);
    e.right = GetDistanceFromLineWithDirection(right, p.rightTop, p.rightBottom, p.leftTop);
    e.bottom = GetDistanceFromLineWithDirection(bottom, p.leftBottom, p.rightBottom, p.leftTop);
    const double v = e.top + e.bottom;
    const double h = e.left + e.right;
    const double w = imageSize.width();
    const double hi = imageSize.height();
    const double g = w / hi;
    const double boxAspect = b.width() / b.height();
    double iv = v / hi;
    if (boxAspect >= g)
        iv *= g;
    double ih = h / w;
    if (boxAspect < g)
        ih /= g;
    e.growth = std::max(iv, ih);
    return e;
}

} // namespace

void TKRBoxObject::fitZoomImageToBox()
{
    if (!canReadImage())
        return;
    const QRectF b = photoArea();
    const QRectF image = getImageRect(false);
    const double t = m_imageRotationDegreeInBox + double(m_offsetRotateDegree);
    if (!hasArea(b) || !hasArea(image) || !std::isfinite(t))
        return;
    const double turn = normalizedDegree(t);
    const CoverExcess e = coverExcess(imageRealPointWithRotate(true, true, false), b, turn, image.size());
    const double zoom = m_imageZoomingInBox * (1 + e.growth);
    if (!std::isfinite(zoom) || !(zoom > 0))
        return;
    m_imageZoomingInBox = zoom;
    const double v = e.top + e.bottom;
    const double h = e.left + e.right;
    const double r = turn * kPi / 180;
    const QPointF rightAxis(std::cos(r), std::sin(r));
    const QPointF downAxis(-std::sin(r), std::cos(r));
    QPointF offset = m_imageOffsetInBox;
    if (e.top - v / 2 > 0)
        offset -= downAxis * (e.top - v / 2);
    if (e.left - h / 2 > 0)
        offset -= rightAxis * (e.left - h / 2);
    if (e.bottom - v / 2 > 0)
        offset += downAxis * (e.bottom - v / 2);
    if (e.right - h / 2 > 0)
        offset += rightAxis * (e.right - h / 2);
    m_imageOffsetInBox = offset;
    markRedraw();
}

double TKRBoxObject::fitImageToBoxFactor() const
{
    if (!canReadImage())
        return 1;
    const QRectF b = photoArea();
    const QRectF image = getImageRect(false);
    if (!hasArea(b) || !hasArea(image))
        return 1;
    // The edges are tested by the quadrant of the turn the corners really
    // have (the extra quarter turn alone): with the in-box rotation's
    // quadrant they would be tested against the wrong box corners.
    const CoverExcess e = coverExcess(imageRealPointWithRotate(false, true, false), b,
                                      normalizedDegree(double(m_offsetRotateDegree)), image.size());
    return 1 + e.growth;
}

void TKRBoxObject::setLayoutBox(const QRectF& rect, double degree)
{
    setRect(rect);
    setRotateDegree(degree);
    fitImageToBox();
    // Read straight from the user's box settings: only a true "FixBox" leaves the box free.
    const QVariantMap box = platform::UserDefaults::standard().dictionary(settings::kBox);
    m_isFixedBox = !foundation::boolValue(box.value(settings::kFixBox));
    markRedraw();
}

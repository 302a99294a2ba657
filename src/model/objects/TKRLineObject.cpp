/*
 * Keeps a line's frame, properties and archive form in step with its two end points. Edits move
 * the points and then call makeShapeRect, which rebuilds the frame; a frame handed in goes the
 * other way, through getPointFromRect, which places the points by the orientation they had. A
 * handle drag opens with startHandringTracekrWith, which takes a snapshot of the points.
 * resizeObject and rotateObject then compute from that snapshot and not from the previous step,
 * until the end or cancel call closes the drag.
 */
#include "model/objects/TKRLineObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsArchive.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/ResizeEdges.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

const QString TKRLineObject::kClassName = QStringLiteral("TKRLineObject");

namespace {

constexpr double kMinLineWidth = 1;
constexpr double kMaxLineWidth = 100;

// The direction from a to b in degrees, y down (clockwise on screen), in [0, 360).
double direction(const QPointF& a, const QPointF& b)
{
    // With y down, (0, 0) to (0, 10) gives 90. From (0, 0) to (0, -10) atan2 gives -90, which is
    // normalized to 270. Two equal points give 0.
    return TKRBaseObject::normalizedDegree(qRadiansToDegrees(std::atan2(b.y() - a.y(), b.x() - a.x())));
}

} // namespace

TKRLineObject::TKRLineObject() = default;

// The flat points and m_degreeFlat are not copied. startHandringTracekrWith computes them when a
// drag begins, so a copy needs that call before rotateObject.
TKRLineObject::TKRLineObject(const TKRLineObject& source)
    : TKRBaseObject(source)
    , m_startPoint(source.m_startPoint)
    , m_endPoint(source.m_endPoint)
    , m_startPointResizeStart(source.m_startPointResizeStart)
    , m_endPointResizeStart(source.m_endPointResizeStart)
    , m_lineColor(source.m_lineColor)
    , m_lineColorRGB(source.m_lineColorRGB)
    , m_lineWidth(source.m_lineWidth)
    , m_trackerStart(source.m_trackerStart)
    , m_trackerEnd(source.m_trackerEnd)
{
}

std::shared_ptr<TKRBaseObject> TKRLineObject::copy() const
{
    return std::shared_ptr<TKRBaseObject>(new TKRLineObject(*this));
}

// ---- drawing out and end points ----

void TKRLineObject::createLineShape(const QPointF& point)
{
    m_selected = true;
    m_startPoint = point;
    m_endPoint = point;
    makeShapeRect();
}

void TKRLineObject::draggShapePoint(const QPointF& point, quint64 modifierFlags)
{
    // With the start at (0, 0) and the pointer at (10, 4) the direction is about 21.8. Adding 7.5
    // and dividing by 15 gives 1.95, cut to 1, so the line runs at 15 degrees with its length of
    // about 10.77.
    if (modifierFlags & objects::kShiftKeyMask) {
        // Halfway between two steps goes up; 352.5 and above come round to 0.
        const double snapped = normalizedDegree(15 * std::trunc((direction(m_startPoint, point) + 7.5) / 15));
        const double length = std::hypot(point.x() - m_startPoint.x(), point.y() - m_startPoint.y());
        const double a = qDegreesToRadians(snapped);
        m_endPoint = m_startPoint + length * QPointF(std::cos(a), std::sin(a));
    } else {
        m_endPoint = point;
    }
    makeShapeRect();
}

void TKRLineObject::setStartPoint(const QPointF& startPoint, const QPointF& endPoint)
{
    m_startPoint = startPoint;
    m_endPoint = endPoint;
    makeShapeRect();
}

void TKRLineObject::setStartPoint(const QPointF& startPoint, const QPointF& endPoint, const QVariantMap&)
{
    setStartPoint(startPoint, endPoint);
}

void TKRLineObject::makeShapeRect()
{
    // The minimum and the absolute differences keep the sides from going negative whichever way
    // the line runs. A horizontal line gets height 0 and a vertical one width 0. The frame no
    // longer tells the direction, which is why the points must be kept.
    m_Rect = QRectF(std::min(m_startPoint.x(), m_endPoint.x()), std::min(m_startPoint.y(), m_endPoint.y()),
                    std::fabs(m_endPoint.x() - m_startPoint.x()), std::fabs(m_endPoint.y() - m_startPoint.y()));
    markRedraw();
}

int TKRLineObject::orientation(const QPointF& start, const QPointF& end)
{
    // Equal coordinates count as not greater. A horizontal line is 3 to the right and 2 to the
    // left, a vertical one is 1 downwards and 2 upwards, and a line without length is 2. Given a
    // frame with both sides above 0, such a line takes the diagonal of that number.
    if (end.x() > start.x())
        return end.y() > start.y() ? 0 : 3;
    return end.y() > start.y() ? 1 : 2;
}

void TKRLineObject::pointsInRect(const QRectF& frame, int orientation, QPointF* start, QPointF* end)
{
    // The frame is not normalized. A negative width puts right to the left of x and so mirrors the
    // line, which resizeObject relies on.
    const double x = frame.x(), y = frame.y(), right = x + frame.width(), bottom = y + frame.height();
    QPointF s, e;
    switch (orientation) {
    case 0: s = {x, y}; e = {right, bottom}; break;
    case 1: s = {right, y}; e = {x, bottom}; break;
    case 2: s = {right, bottom}; e = {x, y}; break;
    default: s = {x, bottom}; e = {right, y}; break;
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
}

void TKRLineObject::getPointFromRect(const QRectF& frame, QPointF* start, QPointF* end, int* type) const
{
    // Read before the outputs are written, because setRect and others may pass the line's own
    // points as start and end.
    const int o = orientation(m_startPoint, m_endPoint);
    pointsInRect(frame, o, start, end);
    if (type)
        *type = o;
}

void TKRLineObject::calcPointByResetDegree()
{
    // A line from (0, 0) to (10, 0) with a rotation of 90 becomes (5, -5) to (5, 5): the midpoint
    // stays where it was. With no rotation, just the frame is rebuilt.
    const double degree = m_RotationDegree;
    if (degree != 0) {
        // Turned the way the drawing transform turns by the rotation.
        const QPointF centre = (m_startPoint + m_endPoint) / 2;
        m_startPoint = TKRUtils::rotatePoint(m_startPoint, -degree, centre);
        m_endPoint = TKRUtils::rotatePoint(m_endPoint, -degree, centre);
    }
    makeShapeRect();
    // Cleared once the points carry the turn; left standing, it would be folded in again by the
    // next call.
    m_RotationDegree = 0;
}

// ---- geometry ----

void TKRLineObject::setRect(const QRectF& rect)
{
    // The orientation comes from the points as they are now. A line from (0, 0) to (10, 10) given
    // the frame (20, 0, 30, 5) runs from (20, 0) to (50, 5).
    getPointFromRect(rect, &m_startPoint, &m_endPoint, nullptr);
    TKRBaseObject::setRect(rect);
}

void TKRLineObject::setRect(const QRectF& rect, const QVariantMap& withAttributes)
{
    setRect(rect);
    setAttributes(withAttributes);
}

// Works from the tracker points, which makeTrackerPaths sets in view coordinates, so the answer is
// as old as they are. While both are still at their initial zero it is 0.
double TKRLineObject::rotateDegree() const { return direction(m_trackerStart, m_trackerEnd); }

void TKRLineObject::setRotateDegree(double degree)
{
    // The base goes first because the fold below reads the stored rotation.
    TKRBaseObject::setRotateDegree(degree);
    calcPointByResetDegree();
}

void TKRLineObject::setRealObjectSize(const QSizeF& size)
{
    const QPointF centre = m_Rect.center();
    setRect(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
}

// ---- handle drags ----

void TKRLineObject::startHandringTracekrWith(int handle)
{
    TKRBaseObject::startHandringTracekrWith(handle);
    // The drag steps compute from these copies, and a cancelled drag goes back to them.
    m_startPointResizeStart = m_startPoint;
    m_endPointResizeStart = m_endPoint;
    m_degreeFlat = direction(m_startPoint, m_endPoint);
    // Laid flat: turned back by its direction about the midpoint.
    const QPointF middle = (m_startPoint + m_endPoint) / 2;
    // A line from (0, 0) to (0, 10) has direction 90 and is laid flat as (-5, 5) to (5, 5). The
    // start is then on the left, so turning the flat line by an angle gives a line of that
    // direction.
    m_startPointFlat = TKRUtils::rotatePoint(m_startPointResizeStart, m_degreeFlat, middle);
    m_endPointFlat = TKRUtils::rotatePoint(m_endPointResizeStart, m_degreeFlat, middle);
    // A rotation drag turns from the line's direction.
    m_RotationDegreeStart = m_degreeFlat;
}

void TKRLineObject::endHandringTracker()
{
    // -1 means that no handle is being dragged, so an end without a start changes nothing.
    if (m_handringTrackerNumber == -1)
        return;
    // Asked before the drag fields are reset, so that it tells of the drag now ending.
    const bool resized = isResizing();
    m_handringTrackerNumber = -1;
    m_isGroupResize = false;
    if (!resized)
        return;
    if (m_RotationDegree != 0) {
        const QPointF centre = m_RectResizeStart.center();
        m_startPoint = TKRUtils::rotatePoint(m_startPoint, -m_RotationDegree, centre);
        m_endPoint = TKRUtils::rotatePoint(m_endPoint, -m_RotationDegree, centre);
    }
    makeShapeRect();
}

void TKRLineObject::cancelHandringTracker()
{
    if (m_handringTrackerNumber == -1)
        return;
    TKRBaseObject::cancelHandringTracker();
    // The snapshot points already hold the line's direction, so the rotation goes to 0 beside them
    // and the frame is rebuilt from them.
    m_startPoint = m_startPointResizeStart;
    m_endPoint = m_endPointResizeStart;
    m_RotationDegree = 0;
    makeShapeRect();
}

void TKRLineObject::resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                 const QPointF& moveValueToCenter)
{
    if (!canResize())
        return;
    // Taken from the snapshot and not from the moving points. Once a drag has turned the line
    // over, the present points would give the turned orientation, and the next step would turn it
    // back.
    const int type = orientation(m_startPointResizeStart, m_endPointResizeStart);
    const int handle = reverceTrackerPoint(byResizeClip);
    const bool corner = handle == 1 || handle == 3 || handle == 6 || handle == 8;
    if (corner && (modifyFlags & objects::kShiftKeyMask)) {
        // A proportion divides by the leading dimension; a line along one axis
        // follows the other, and a line without length has none to keep.
        const double w0 = m_RectResizeStart.width();
        const double h0 = m_RectResizeStart.height();
        if (w0 == 0 && h0 == 0)
            return;
        if (draggDirIsH && w0 == 0)
            draggDirIsH = false;
        else if (!draggDirIsH && h0 == 0)
            draggDirIsH = true;
    }
    // delta is applied to the starting frame, so it must be the whole movement since the drag
    // began and not the last step.
    const objects::ResizedEdges edges =
        objects::resizedEdges(m_RectResizeStart, delta, handle, modifyFlags, draggDirIsH);
    // Without a centre correction the edges stand as they are, so a drag past
    // the opposite edge turns the line over.
    const QRectF frame = moveValueToCenter.isNull()
        ? QRectF(edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top)
        : edges.frame(moveValueToCenter);
    // For a line from (0, 0) to (40, 20), a left edge dragged to 60 gives the width 40 - 60 = -20.
    // The start lands at x = 60 and the end at 40, and makeShapeRect then stores a frame with a
    // positive width.
    pointsInRect(frame, type, &m_startPoint, &m_endPoint);
    makeShapeRect();
}

void TKRLineObject::rotateObject(double delta, quint64 modifyFlags)
{
    if (m_isLocked)
        return;
    // The base's rotation from the line's direction gives the new direction.
    TKRBaseObject::rotateObject(delta, modifyFlags);
    // Each step turns the flat points afresh by the full angle, so rounding does not build up
    // during a long drag. The flat points (-5, 5) and (5, 5) with 90 give (0, 0) to (0, 10).
    const double a = m_RotationDegree;
    const QPointF middle = (m_startPointResizeStart + m_endPointResizeStart) / 2;
    m_startPoint = TKRUtils::rotatePoint(m_startPointFlat, -a, middle);
    m_endPoint = TKRUtils::rotatePoint(m_endPointFlat, -a, middle);
    makeShapeRect();
    // The points now hold the turn; a rotation left here would be folded in a second time by the
    // next view draw.
    m_RotationDegree = 0;
}

// ---- property dictionary ----

QVariantMap TKRLineObject::attributes() const
{
    return {{objects::kAppMenuAngle, m_RotationDegree},
            {objects::kAppMenuLineWidth, m_lineWidth},
            {objects::kAppMenuColorRGB, QVariant::fromValue(m_lineColorRGB)}};
}

bool TKRLineObject::takeWidth(const QVariant& value)
{
    // A key missing from the dictionary arrives as an invalid value, so setAttributes can be given
    // a partial map and leaves the width as it was.
    if (!value.isValid())
        return false;
    const float width = foundation::floatValue(value);
    // Tested before the clamp, whose comparisons are false for NaN and would let it through.
    if (std::isnan(width))
        return false;
    // 0.2 becomes 1 and 250 becomes 100. initWithCoder has the lower limit 0 instead, since an
    // archived line may have a width that was not yet set.
    m_lineWidth = std::clamp(double(width), kMinLineWidth, kMaxLineWidth);
    return true;
}

bool TKRLineObject::takeColor(const QVariant& value)
{
    // The type must match exactly; nothing is converted, and a missing key is refused too.
    if (value.metaType() != QMetaType::fromType<ColorRGB>())
        return false;
    m_lineColorRGB = value.value<ColorRGB>();
    // Remade together with the triple, since drawObject prefers m_lineColor and would otherwise go
    // on showing the old colour.
    m_lineColor = TKRUtils::colorWithColorSpace(m_bookColorSpace, m_lineColorRGB);
    return true;
}

void TKRLineObject::setAttributes(const QVariantMap& attributes)
{
    TKRBaseObject::setAttributes(attributes);
    takeWidth(attributes.value(objects::kAppMenuLineWidth));
    takeColor(attributes.value(objects::kAppMenuColorRGB));
}

void TKRLineObject::setAttribute(const QVariant& value, const QString& forKey)
{
    TKRBaseObject::setAttribute(value, forKey);
    if (forKey == objects::kAppMenuLineWidth)
        takeWidth(value);
    else if (forKey == objects::kAppMenuColorRGB)
        takeColor(value);
}

QVariant TKRLineObject::attribute(const QString& key) const
{
    if (key == objects::kAppMenuAngle)
        return m_RotationDegree;
    if (key == objects::kAppMenuLineWidth)
        return m_lineWidth;
    if (key == objects::kAppMenuColorRGB)
        return QVariant::fromValue(m_lineColorRGB);
    // Other keys give an invalid value; the base is not asked.
    return {};
}

void TKRLineObject::changeColorSpace(const platform::ColorSpaceRef& colorSpace)
{
    TKRBaseObject::changeColorSpace(colorSpace);
    // Without a valid colour there is nothing to convert, and drawObject makes one from the
    // triple.
    if (!m_lineColor.isValid())
        return;
    // A colour that cannot be converted stays as it is.
    const platform::Color converted = TKRUtils::colorWithColorSpace(colorSpace, m_lineColor);
    if (!converted.isValid())
        return;
    m_lineColor = converted;
    m_lineColorRGB = TKRUtils::colorRGBFromNSColor(converted);
    markRedraw();
}

// ---- keyed archive ----

void TKRLineObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    // The key strings must stay equal to those in initWithCoder. The flat points are left out, as
    // they are remade when a drag starts.
    TKRBaseObject::encodeWithCoder(coder);
    objects::encodePoint(coder, QStringLiteral("_startPoint"), m_startPoint);
    objects::encodePoint(coder, QStringLiteral("_endPoint"), m_endPoint);
    objects::encodePoint(coder, QStringLiteral("_startPointResizeStart"), m_startPointResizeStart);
    objects::encodePoint(coder, QStringLiteral("_endPointResizeStart"), m_endPointResizeStart);
    objects::encodeColor(coder, QStringLiteral("_lineColor"), m_lineColor);
    // The triple is archived as an object of its own, under the class name that initWithCoder
    // checks.
    platform::ArchiveEncoder rgb(ColorRGB::archiveClassName());
    m_lineColorRGB.encodeWithCoder(rgb);
    coder.encodeObject(QStringLiteral("_lineColorRGB"), rgb);
    coder.encodeDouble(QStringLiteral("_lineWidth"), m_lineWidth);
    objects::encodePoint(coder, QStringLiteral("_trackerStart"), m_trackerStart);
    objects::encodePoint(coder, QStringLiteral("_trackerEnd"), m_trackerEnd);
}

void TKRLineObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    TKRBaseObject::initWithCoder(coder);
    m_startPoint = objects::decodePoint(coder, QStringLiteral("_startPoint"));
    m_endPoint = objects::decodePoint(coder, QStringLiteral("_endPoint"));
    m_startPointResizeStart = objects::decodePoint(coder, QStringLiteral("_startPointResizeStart"));
    m_endPointResizeStart = objects::decodePoint(coder, QStringLiteral("_endPointResizeStart"));
    m_lineColor = objects::decodeColor(coder, QStringLiteral("_lineColor"));
    const auto rgb = coder.decodeObject(QStringLiteral("_lineColorRGB"));
    // A missing object or one of another class gives a default ColorRGB.
    m_lineColorRGB = rgb && rgb->className() == ColorRGB::archiveClassName() ? ColorRGB(*rgb) : ColorRGB();
    // A damaged width must not make a stroke wider than a line may be.
    m_lineWidth = std::clamp(double(coder.decodeFloat(QStringLiteral("_lineWidth"))), 0.0, kMaxLineWidth);
    m_trackerStart = objects::decodePoint(coder, QStringLiteral("_trackerStart"));
    m_trackerEnd = objects::decodePoint(coder, QStringLiteral("_trackerEnd"));
    // A line is never kept rotated, also when an archive says otherwise.
    calcPointByResetDegree();
}

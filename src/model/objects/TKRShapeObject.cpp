/*
 * Draws out, resizes, recolours and archives a one-colour rectangle or ellipse. createShape opens
 * an empty frame at a point, draggShapePoint moves the other end and resizeObject rewrites both
 * points; all three finish in makeShapeRect, which derives m_Rect and marks a redraw. The fill is
 * held twice, as a platform colour and as a ColorRGB triple, so takeColor and changeColorSpace
 * change the pair together. The property methods deal with the colour key themselves and leave the
 * rest to the base class.
 */
#include "model/objects/TKRShapeObject.h"

#include "foundation/TKRUtils_colour.h"
#include "model/objects/ObjectsArchive.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/ResizeEdges.h"

#include <cmath>

const QString TKRShapeObject::kClassName = QStringLiteral("TKRShapeObject");

TKRShapeObject::TKRShapeObject() = default;

// The two cached draw images are not carried over: a copy starts with null images until it is
// drawn itself.
TKRShapeObject::TKRShapeObject(const TKRShapeObject& source)
    : TKRBaseObject(source)
    , m_shapeType(source.m_shapeType)
    , m_startPoint(source.m_startPoint)
    , m_endPoint(source.m_endPoint)
    , m_shapeColor(source.m_shapeColor)
    , m_shapeColorRGB(source.m_shapeColorRGB)
{
}

std::shared_ptr<TKRBaseObject> TKRShapeObject::copy() const
{
    // The copy constructor is protected, which std::make_shared could not reach; a member may call
    // it through new.
    return std::shared_ptr<TKRBaseObject>(new TKRShapeObject(*this));
}

void TKRShapeObject::createShape(int type, const QPointF& startPoint)
{
    Q_ASSERT(type == RectType || type == EllipseType);
    // The assertion is compiled out of release builds, so the test is repeated: a wrong type then
    // leaves the object, its selection included, as it was.
    if (type != RectType && type != EllipseType)
        return;
    m_shapeType = type;
    m_selected = true;
    m_startPoint = startPoint;
    m_endPoint = startPoint;
    makeShapeRect();
}

void TKRShapeObject::draggShapePoint(const QPointF& point, quint64 modifierFlags)
{
    if (modifierFlags & objects::kShiftKeyMask) {
        // The longer distance becomes the side on both axes, and each axis keeps its own
        // direction. From (10, 10) to (40, -5) the distances are 30 and 15, so the end point lands
        // at (40, -20). A pointer level with the start counts as the negative direction.
        const double d = std::max(std::fabs(point.x() - m_startPoint.x()), std::fabs(point.y() - m_startPoint.y()));
        m_endPoint = {m_startPoint.x() + (point.x() > m_startPoint.x() ? d : -d),
                      m_startPoint.y() + (point.y() > m_startPoint.y() ? d : -d)};
    } else {
        m_endPoint = point;
    }
    makeShapeRect();
}

// Orders the corners without touching the points, so a drag may cross its start: (40, 10) and (10,
// 30) give x 10, y 10, width 30, height 20.
void TKRShapeObject::makeShapeRect()
{
    // Stored directly: drawing out is no move through setRect.
    m_Rect = QRectF(std::min(m_startPoint.x(), m_endPoint.x()), std::min(m_startPoint.y(), m_endPoint.y()),
                    std::fabs(m_endPoint.x() - m_startPoint.x()), std::fabs(m_endPoint.y() - m_startPoint.y()));
    markRedraw();
}

void TKRShapeObject::resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                  const QPointF& moveValueToCenter)
{
    if (!canResize())
        return;
    // Works from the frame saved when the drag began, not from m_Rect; delta is the whole drag, so
    // applying it to the current frame would add it up again on each call.
    const QRectF frame = objects::resizedEdges(m_RectResizeStart, delta, reverceTrackerPoint(byResizeClip),
                                               modifyFlags, draggDirIsH)
                             .frame(moveValueToCenter);
    m_startPoint = frame.topLeft();
    m_endPoint = frame.bottomRight();
    makeShapeRect();
}

QVariantMap TKRShapeObject::attributes() const
{
    QVariantMap a = TKRBaseObject::attributes();
    a.insert(objects::kAppMenuColorRGB, QVariant::fromValue(m_shapeColorRGB));
    return a;
}

bool TKRShapeObject::takeColor(const QVariant& value)
{
    // The type must match exactly. A missing key arrives as an invalid QVariant, fails here and
    // leaves both colours alone.
    if (value.metaType() != QMetaType::fromType<ColorRGB>())
        return false;
    m_shapeColorRGB = value.value<ColorRGB>();
    m_shapeColor = TKRUtils::colorWithColorSpace(m_bookColorSpace, m_shapeColorRGB);
    return true;
}

void TKRShapeObject::setAttributes(const QVariantMap& attributes)
{
    takeColor(attributes.value(objects::kAppMenuColorRGB));
    TKRBaseObject::setAttributes(attributes);
}

void TKRShapeObject::setAttribute(const QVariant& value, const QString& forKey)
{
    TKRBaseObject::setAttribute(value, forKey);
    if (forKey == objects::kAppMenuColorRGB && takeColor(value))
        markRedraw();
}

QVariant TKRShapeObject::attribute(const QString& key) const
{
    if (key == objects::kAppMenuColorRGB)
        return QVariant::fromValue(m_shapeColorRGB);
    return TKRBaseObject::attribute(key);
}

void TKRShapeObject::changeColorSpace(const platform::ColorSpaceRef& colorSpace)
{
    TKRBaseObject::changeColorSpace(colorSpace);
    if (!m_shapeColor.isValid())
        return;
    // A colour that cannot be converted stays as it is rather than turning
    // into whatever an empty conversion reads back as.
    const platform::Color converted = TKRUtils::colorWithColorSpace(colorSpace, m_shapeColor);
    if (!converted.isValid())
        return;
    m_shapeColor = converted;
    // Read back from the converted colour, so both forms describe the same fill in the new space.
    m_shapeColorRGB = TKRUtils::colorRGBFromNSColor(converted);
    markRedraw();
}

void TKRShapeObject::createTransformStruct(const QRectF& viewFrame)
{
    m_pntTranslate = viewFrame.center();
    m_tATS = viewTransform(m_pntTranslate, m_RotationDegree);
}

void TKRShapeObject::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    TKRBaseObject::encodeWithCoder(coder);
    coder.encodeInt64(QStringLiteral("_shapeType"), m_shapeType);
    objects::encodePoint(coder, QStringLiteral("_startPoint"), m_startPoint);
    objects::encodePoint(coder, QStringLiteral("_endPoint"), m_endPoint);
    objects::encodeColor(coder, QStringLiteral("_shapeColor"), m_shapeColor);
    // The triple is nested as an object with its own class name, which initWithCoder checks before
    // reading it.
    platform::ArchiveEncoder rgb(ColorRGB::archiveClassName());
    m_shapeColorRGB.encodeWithCoder(rgb);
    coder.encodeObject(QStringLiteral("_shapeColorRGB"), rgb);
}

void TKRShapeObject::initWithCoder(const platform::ArchiveDecoder& coder)
{
    TKRBaseObject::initWithCoder(coder);
    const qint32 type = qint32(coder.decodeInt64(QStringLiteral("_shapeType")));
    // Only a rectangle or an ellipse is a shape; anything else stays a rectangle.
    m_shapeType = type == EllipseType ? EllipseType : RectType;
    // No makeShapeRect follows: the points may be older than the frame, because a move through
    // setRect does not update them.
    m_startPoint = objects::decodePoint(coder, QStringLiteral("_startPoint"));
    m_endPoint = objects::decodePoint(coder, QStringLiteral("_endPoint"));
    m_shapeColor = objects::decodeColor(coder, QStringLiteral("_shapeColor"));
    const auto rgb = coder.decodeObject(QStringLiteral("_shapeColorRGB"));
    // A missing object, or one of another class, gives a default ColorRGB.
    m_shapeColorRGB = rgb && rgb->className() == ColorRGB::archiveClassName() ? ColorRGB(*rgb) : ColorRGB();
}

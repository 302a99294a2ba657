/*
 * Holds the state and default behaviour shared by single objects on a page: frame, rotation,
 * flags, effect record and tracker shapes. Changes to frame, rotation or effects end in
 * markRedraw, which flags the object and has its cached data removed. drawTracker builds the
 * tracker shapes that hitTest later reads, so it has to run before hit testing. A handle drag
 * begins with startHandringTracekrWith, which keeps the starting frame and angle, goes through the
 * rotate or resize calls, and is closed by endHandringTracker or cancelHandringTracker.
 */
#include "model/objects/TKRBaseObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsAlbumServices.h"
#include "model/objects/ObjectsKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

const QString TKRBaseObject::kClassName = QStringLiteral("TKRBaseObject");

namespace {

// Longest side of the bitmaps rendered for the screen: a share of the display.
qint64 readImageSizeFromSettings(const QVariantMap& settings)
{
    const QVariantMap quality = settings.value(QStringLiteral("DOCUMENT_QUALITY")).toMap();
    const double rate = foundation::doubleValue(quality.value(QStringLiteral("IMAGERATION")));
    // Written as a negated test so that NaN falls back to 640 too, along with zero and negative
    // rates.
    if (!(rate > 0))
        return 640;
    // The rate is a percentage: a 1920 by 1080 display at 50 gives 960.
    const QSizeF display = settings.value(settings::kDisplaySize).toSizeF();
    const double size = std::max(display.width(), display.height()) * rate / 100.0;
    return qint64(std::clamp(size, 0.0, double(std::numeric_limits<qint32>::max())));
}

} // namespace

// The effect record is made here and setImageEffect refuses null, so other methods dereference it
// without a check.
TKRBaseObject::TKRBaseObject()
    : m_bookColorSpace(TKRUtils::copyCurrentBookColorSpace())
    , m_imageEffect(std::make_shared<ImageEffect>())
    , m_readImageSizeVal(readImageSizeFromSettings(TKRSystemSettings::sharedInstance().systemSettingTKRDic()))
{
    m_imageEffect->setCanSetDropShadow(true);
    m_imageEffect->setCanSetKeyLine(true);
    m_imageEffect->setCanSetInvisible(true);
}

// Delegates first, so the copy takes the colour space of the current book, not the source's, and a
// field not assigned below has its starting value.
TKRBaseObject::TKRBaseObject(const TKRBaseObject& source)
    : TKRBaseObject()
{
    m_selected = source.m_selected;
    m_isThumbnailDraw = source.m_isThumbnailDraw;
    m_isExportDraw = source.m_isExportDraw;
    m_Rect = source.m_Rect;
    m_RectResizeStart = source.m_RectResizeStart;
    m_RotationDegree = source.m_RotationDegree;
    m_tATS = source.m_tATS;
    m_pntTranslate = source.m_pntTranslate;
    m_readImageSizeVal = source.m_readImageSizeVal;
    m_isLocked = source.m_isLocked;
    m_isDescription = source.m_isDescription;
    m_handringTrackerNumber = source.m_handringTrackerNumber;
    m_trackerPaths = source.m_trackerPaths;
    // A record of its own: sharing the pointer would let an effect change on one object show on
    // the other.
    m_imageEffect = std::make_shared<ImageEffect>(*source.m_imageEffect);
}

TKRBaseObject::~TKRBaseObject() = default;

std::shared_ptr<TKRBaseObject> TKRBaseObject::copy() const
{
    return std::shared_ptr<TKRBaseObject>(new TKRBaseObject(*this));
}

bool TKRBaseObject::isEqualObjectType(int aObjectType, int bObjectType)
{
    const auto isShape = [](int t) { return t == RectType || t == EllipseType; };
    return aObjectType == bObjectType || (isShape(aObjectType) && isShape(bObjectType));
}

void TKRBaseObject::markRedraw()
{
    m_isRedrawDisplay = true;
    removeCacheData();
}

// ---- geometry ----

void TKRBaseObject::setRect(const QRectF& rect)
{
    m_Rect = rect;
    markRedraw();
}

void TKRBaseObject::setRect(const QRectF& rect, const QVariantMap& withAttributes)
{
    // The frame is set last, so it stands whatever setAttributes does.
    setAttributes(withAttributes);
    setRect(rect);
    markRedraw();
}

QRectF TKRBaseObject::getRealRect() const
{
    if (!isResizing() || m_isGroupResize)
        return m_Rect;
    // The kinds resize in the object's own unrotated frame, anchored where the
    // drag began; on the page the centre moves along the rotated axes.
    const QPointF c = m_RectResizeStart.center();
    const QPointF e = m_Rect.center();
    // At 90 degrees, a centre that moved by (10, 0) in the object's frame moves by (0, 10) on the
    // page, as y points down.
    const QPointF turned = QTransform().rotate(m_RotationDegree).map(e - c);
    const QPointF centre = c + turned;
    return {centre.x() - m_Rect.width() / 2, centre.y() - m_Rect.height() / 2, m_Rect.width(), m_Rect.height()};
}

QRectF TKRBaseObject::getRectAndAttributes(QVariantMap* attributes) const
{
    if (attributes)
        *attributes = this->attributes();
    return getRect();
}

QRectF TKRBaseObject::getRealRectAndAttributes(QVariantMap* attributes) const
{
    if (attributes)
        *attributes = this->attributes();
    return getRealRect();
}

double TKRBaseObject::normalizedDegree(double degree)
{
    // The remainder rather than repeated steps: a huge or endless value must not hang.
    if (!std::isfinite(degree))
        return 0;
    // fmod keeps the sign of its argument: 750 gives 30, while -30 stays -30 and is lifted to 330.
    double d = std::fmod(degree, 360.0);
    if (d < 0)
        d += 360;
    // A tiny negative remainder plus 360 rounds to exactly 360, which has to wrap to 0 to stay
    // below the limit.
    if (d >= 360)
        d -= 360;
    return d;
}

void TKRBaseObject::setRotateDegree(double degree)
{
    m_RotationDegree = normalizedDegree(degree);
    markRedraw();
}

QSizeF TKRBaseObject::realObjectSize() const
{
    const QSizeF size = m_Rect.size();
    return objects::isTurnedSideways(normalizedDegree(m_RotationDegree)) ? size.transposed() : size;
}

void TKRBaseObject::setRealObjectSize(const QSizeF& size)
{
    const QSizeF own = objects::isTurnedSideways(normalizedDegree(m_RotationDegree)) ? size.transposed() : size;
    QRectF r = m_Rect;
    // Half the growth goes to each side so the centre stays: from width 100 to 140 the left edge
    // moves by -20. This must precede setSize, as it needs the old size.
    r.translate(-(own.width() - r.width()) / 2, -(own.height() - r.height()) / 2);
    r.setSize(own);
    setRect(r);
    markRedraw();
}

void TKRBaseObject::drawSelect(bool select, bool preview, bool previewSmallThumbnail, bool exportDraw,
                               bool draggingObj, bool autolayout)
{
    // select ends up in the thumbnail flag, which makes drawTracker skip the frame and handles;
    // m_selected is not touched.
    m_isThumbnailDraw = select;
    m_isPreviewDraw = preview;
    m_isPreviewSmallThumbnailDraw = previewSmallThumbnail;
    m_isExportDraw = exportDraw;
    m_isDraggingObj = draggingObj;
    m_isAutolayout = autolayout;
}

// ---- drawing and trackers ----

bool TKRBaseObject::drawObject(QPainter&, const QRectF&, const QRectF&, double, double, double, bool, bool)
{
    return true;
}

void TKRBaseObject::makeTrackerPaths(const QRectF& viewFrame)
{
    const QPointF L = viewFrame.topLeft() - m_pntTranslate;
    const double w = viewFrame.width();
    const double h = viewFrame.height();
    // Index 0 is the body, 1 to 8 the resize handles row by row from the top left, and 9 to 12 the
    // rotation handles in the same order; hitTest relies on these indices.
    const QRectF rects[kTrackerCount] = {
        {L.x(), L.y(), w, h},
        {L.x() - 4, L.y() - 4, 8, 8},
        {L.x() + w / 2 - 4, L.y() - 4, 8, 8},
        {L.x() + w - 4, L.y() - 4, 8, 8},
        {L.x() - 4, L.y() + h / 2 - 4, 8, 8},
        {L.x() + w - 4, L.y() + h / 2 - 4, 8, 8},
        {L.x() - 4, L.y() + h - 4, 8, 8},
        {L.x() + w / 2 - 4, L.y() + h - 4, 8, 8},
        {L.x() + w - 4, L.y() + h - 4, 8, 8},
        // Each rotation handle covers its corner's resize handle plus a band 4
        // units wide outside it; resize handles are tried first, so the band is
        // where a rotation is picked up.
        {L.x() - 8, L.y() - 8, 12, 12},
        {L.x() + w - 4, L.y() - 8, 12, 12},
        {L.x() - 8, L.y() + h - 4, 12, 12},
        {L.x() + w - 4, L.y() + h - 4, 12, 12},
    };
    for (int i = 0; i < kTrackerCount; ++i) {
        const QRectF& r = rects[i];
        // Each corner is mapped by itself, as a mapped bounding rectangle would lose the turn and
        // make the hit areas too big.
        QPolygonF polygon{m_tATS.map(r.topLeft()), m_tATS.map(r.topRight()), m_tATS.map(r.bottomRight()),
                          m_tATS.map(r.bottomLeft())};
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        m_trackerPaths[i] = path;
    }
    const QRectF& body = rects[0];
    m_trackerPointArray = {m_tATS.map(body.topLeft()), m_tATS.map(body.topRight()), m_tATS.map(body.bottomLeft()),
                           m_tATS.map(body.bottomRight())};
}

void TKRBaseObject::drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                                bool isDrawTracker)
{
    // Made even when nothing is painted, because hitTest reads these paths.
    makeTrackerPaths(viewFrame);
    if (m_selected && !m_isThumbnailDraw && (!isInGroup || isDrawTracker)) {
        const QColor frameColor = m_isLocked ? QColor(255, 222, 0) : QColor(0, 0, 255);
        painter.save();
        painter.setBrush(Qt::NoBrush);
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
        QPen pen(frameColor, m_isLocked ? 1.1 : 0.0);
        if (!isActive && !m_isLocked)
            pen.setDashPattern({6, 4});
        painter.setPen(pen);
        painter.drawPath(m_trackerPaths[0]);
        if (!isInGroup && canResize()) {
            painter.setPen(QPen(frameColor, 0.0));
            painter.setBrush(Qt::white);
            for (int i = 1; i <= 8; ++i)
                painter.drawPath(m_trackerPaths[i]);
        }
        painter.restore();
    }
    // Kept for hitTest, which offers only the body of an object drawn as part of a group.
    m_isInGroup = isInGroup;
}

int TKRBaseObject::hitTest(const QPointF& viewPoint) const
{
    if (m_isInGroup)
        return m_trackerPaths[0].contains(viewPoint) ? kHitBody : kHitNone;
    const bool resizable = canResize();
    const bool rotatable = canRotate();
    for (int i = 1; i <= 12; ++i) {
        if ((i <= 8 && !resizable) || (i >= 9 && !rotatable))
            continue;
        if (!m_trackerPaths[i].contains(viewPoint))
            continue;
        // reverceTrackerPoint has the last word on the handle; if it answers none, the search ends
        // and the point can still hit the body.
        const int handle = reverceTrackerPoint(i);
        if (handle != kHitNone)
            return handle;
        break;
    }
    return m_trackerPaths[0].contains(viewPoint) ? kHitBody : kHitNone;
}

double TKRBaseObject::getTrackerCorrectionAngle(int handle) const
{
    // Directions from the centre, counted anticlockwise from the right: 0 for handle 5, 90 for
    // handle 2. The last four repeat the corner values for the rotation handles.
    static const double kAngles[] = {135, 90, 45, 180, 0, 225, 270, 315, 135, 45, 225, 315};
    return handle >= 1 && handle <= 12 ? kAngles[handle - 1] : 0;
}

// ---- handle drags ----

void TKRBaseObject::startHandringTracekrWith(int handle)
{
    m_handringTrackerNumber = handle;
    // Both starting values are kept whichever handle it is: getRealRect anchors on the frame and
    // rotateObject adds its delta to the angle.
    m_RectResizeStart = m_Rect;
    m_RotationDegreeStart = m_RotationDegree;
}

void TKRBaseObject::endHandringTracker()
{
    if (m_handringTrackerNumber == -1)
        return;
    // Makes the place seen during the drag the real frame. It must run before m_isGroupResize is
    // cleared, since getRealRect would otherwise shift a group resize too.
    if (isResizing())
        m_Rect = getRealRect();
    m_handringTrackerNumber = -1;
    m_isGroupResize = false;
    markRedraw();
}

void TKRBaseObject::cancelHandringTracker()
{
    if (m_handringTrackerNumber == -1)
        return;
    if (isRotated())
        m_RotationDegree = m_RotationDegreeStart;
    m_handringTrackerNumber = -1;
    m_isGroupResize = false;
    markRedraw();
}

void TKRBaseObject::resizeObject(const QPointF&, int, quint64, bool, const QPointF&) {}

void TKRBaseObject::rotateObject(double delta, quint64 modifyFlags)
{
    // Lines may turn here even when canRotate says no.
    if (!canRotate() && objectType() != LineType)
        return;
    // The delta counts from the start of the drag, so repeated calls replace each other rather
    // than add up.
    double d = m_RotationDegreeStart + delta;
    // From 10 degrees a delta of 12 gives 22, which snaps to 15; 22.5 goes to 30.
    if (modifyFlags & objects::kShiftKeyMask)
        d = 15 * std::floor((d + 7.5) / 15); // halfway goes up
    m_RotationDegree = normalizedDegree(d);
    markRedraw();
}

// ---- flips ----

void TKRBaseObject::reverceHorz() { reverseRotation(360); }

void TKRBaseObject::reverceVert() { reverseRotation(180); }

// The content is not mirrored; only the rotation is reflected.
void TKRBaseObject::reverseRotation(double axis)
{
    if (!canReverse())
        return;
    // 30 degrees becomes 330 with axis 360 and 150 with axis 180.
    m_RotationDegree = normalizedDegree(axis - m_RotationDegree);
    markRedraw();
}

// ---- effects ----

void TKRBaseObject::setImageEffect(std::shared_ptr<ImageEffect> effect)
{
    if (!effect)
        return;
    // The pointer is taken over, not copied: objects given the same record share later effect
    // changes.
    m_imageEffect = std::move(effect);
    markRedraw();
}

void TKRBaseObject::setImageEffectParts(const ImageEffect& source)
{
    ImageEffect& e = *m_imageEffect;
    // An enable state of -1 means the source has no say in that part, and the object's own
    // settings stay; 0 is copied with its values just like 1.
    if (source.isEnableDropShadow() != -1) {
        e.setIsEnableDropShadow(source.isEnableDropShadow());
        e.setDropShadowSize(source.dropShadowSize());
        e.setDropShadowRange(source.dropShadowRange());
        e.setDropShadowAlpha(source.dropShadowAlpha());
        e.setDropShadowSpread(source.dropShadowSpread());
        e.setDropShadowAngles(source.dropShadowAngles());
    }
    if (source.isEnableKeyLine() != -1) {
        e.setIsEnableKeyLine(source.isEnableKeyLine());
        e.setKeyLineColor(source.keylineColor());
        e.setKeyLineWidth(source.keyLineWidth());
    }
    if (source.isEnableInvisible() != -1) {
        e.setIsEnableInvisible(source.isEnableInvisible());
        e.setInvisibleApplyRate(source.invisibleApplyRate());
        e.setInvisibleIsGradation(source.invisibleIsGradation());
        e.setInvisibleAngles(source.invisibleAngles());
        e.setInvisibleGradationRate(source.invisibleGradationRate());
        e.setInvisibleFadeinRate(source.invisibleFadeinRate());
    }
    markRedraw();
}

// ---- property dictionary ----

QVariantMap TKRBaseObject::attributes() const { return {{objects::kAppMenuAngle, rotateDegree()}}; }

void TKRBaseObject::setAttributes(const QVariantMap& attributes)
{
    const QVariant angle = attributes.value(objects::kAppMenuAngle);
    // Without an angle entry, or on an object that cannot rotate, the rotation stays. An angle of
    // 400 is stored as 40.
    if (angle.isValid() && canRotate())
        m_RotationDegree = normalizedDegree(double(foundation::floatValue(angle)));
    markRedraw();
}

void TKRBaseObject::setAttribute(const QVariant& value, const QString& forKey)
{
    if (forKey == objects::kAppMenuAngle && value.isValid() && canRotate())
        m_RotationDegree = normalizedDegree(double(foundation::floatValue(value)));
    markRedraw();
}

QVariant TKRBaseObject::attribute(const QString& key) const
{
    return key == objects::kAppMenuAngle ? QVariant(rotateDegree()) : QVariant();
}

// ---- colour space and memory ----

void TKRBaseObject::changeColorSpace(const platform::ColorSpaceRef& colorSpace)
{
    // Without a space of its own (the book's profile could not be made) there
    // is nothing to convert from.
    if (m_bookColorSpace)
        m_imageEffect->changeColorSpace(m_bookColorSpace, colorSpace);
    // Replaced only after the conversion, which needs the old space as its source.
    m_bookColorSpace = colorSpace;
    markRedraw();
}

// Frame, rotation and effects are kept; only what markRedraw drops is released.
void TKRBaseObject::releaseWithoutMinimumInfo() { markRedraw(); }

// ---- album services ----

void TKRBaseObject::addObservedPath(const QString& path)
{
    if (auto* album = ObjectsAlbumServices::instance())
        album->addObservedPath(path);
}

void TKRBaseObject::removeObservedPath(const QString& path)
{
    if (auto* album = ObjectsAlbumServices::instance())
        album->removeObservedPath(path);
}

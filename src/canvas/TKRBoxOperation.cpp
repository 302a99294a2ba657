/*
 * Turns hover, press and release over a photo box into a mode number that decides which controls
 * light up and which pointer is shown. Hover picks a mode from 0 to 4 by position, a press adds 4
 * to an armed mode, and the release takes the 4 off again. Mouse events arrive in widget points
 * and are either handled here in canvas points or passed to the parent canvas. The pointer methods
 * end in one post, which also remembers the last shape. A box has to be set before a press,
 * because its start values feed both the rotation and the cancel.
 */
#include "canvas/TKRBoxOperation.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

const QString kObjectMove = QStringLiteral("imgObjectMove");
const QString kExpand = QStringLiteral("expand_cursor");
const QString kRotate = QStringLiteral("rotate_cursor");
const QString kTrimming = QStringLiteral("Trimming");
const QString kPaint = QStringLiteral("paint");
const QString kLupe = QStringLiteral("imgLupe_cursor");
const QString kLupePlus = QStringLiteral("lupe_plus");
const QString kLupeMinus = QStringLiteral("lupe_minus");
const QString kBoxOpRotateLeftPointer = QStringLiteral("imgRotateL_cursor");
const QString kBoxOpRotateRightPointer = QStringLiteral("imgRotateR_cursor");
const QString kBoxOpHandOpenPointer = QStringLiteral("imgHand_cursor01");
const QString kBoxOpHandClosedPointer = QStringLiteral("imgHand_cursor02");
const QString kBoxOpZoomPointer = QStringLiteral("imgZoom_cursor");

// The controls' frames in the overlay (y down) and their images; the active
// image is the name with "_on".
struct BoxOperationControl {
    QRectF frame;
    const char* image;
};
constexpr double kBoxOpRotateSide = 22;
// Equals the side of 75 less the 22 of a corner control, so it also serves as the x of the right
// corner and the y of the bottom strip.
constexpr double kBoxOpMoveHeight = 53;
constexpr double kBoxOpKnobSide = 12;
// The x of the knob's left edge at rest: 31.5 plus half of the knob's 12 is 37.5, the middle of
// the 75 wide overlay.
constexpr double kBoxOpKnobCentreX = 31.5;
constexpr double kBoxOpKnobY = 58;
// The knob's travel either side of the centre.
constexpr double kBoxOpKnobTravel = 17;

// Indexed by the Control enum, so the rows must keep its order. The corner rows overlap the move
// area and have to come after it to be painted on top.
const BoxOperationControl kBoxOpControls[] = {
    {QRectF(0, 0, TKRBoxOperation::kSize, kBoxOpMoveHeight), "imgMove"},
    {QRectF(0, 0, kBoxOpRotateSide, kBoxOpRotateSide), "imgRotateL"},
    {QRectF(kBoxOpMoveHeight, 0, kBoxOpRotateSide, kBoxOpRotateSide), "imgRotateR"},
    {QRectF(0, kBoxOpMoveHeight, TKRBoxOperation::kSize, kBoxOpRotateSide), "imgSliderBg"},
    {QRectF(kBoxOpKnobCentreX, kBoxOpKnobY, kBoxOpKnobSide, kBoxOpKnobSide), "imgCursor"},
};

QString boxOpControlImage(int control, bool active)
{
    const QString name = QLatin1String(kBoxOpControls[control].image);
    return active ? name + QStringLiteral("_on") : name;
}

} // namespace

TKRBoxOperation::TKRBoxOperation(QWidget* parent)
    : QWidget(parent)
    , m_knobOrigin(kBoxOpKnobCentreX, kBoxOpKnobY)
{
    setGeometry(0, 0, kSize, kSize);
    // The canvas's hover reaches the overlay through the canvas.
    setMouseTracking(true);
    // Loading these names up front means that later lookups of them insert nothing into the shared
    // image table, which changeLupeCursor relies on.
    for (const QString& name : {kObjectMove, kExpand, kRotate, kTrimming, kPaint, kLupe, kLupePlus, kLupeMinus})
        pointerImage(name);
    for (int control = kControlMove; control <= kControlSliderKnob; ++control) {
        pointerImage(boxOpControlImage(control, false));
        pointerImage(boxOpControlImage(control, true));
    }
}

TKRBoxOperation::~TKRBoxOperation() = default;

TKRDocumentView* TKRBoxOperation::canvasView() const
{
    return qobject_cast<TKRDocumentView*>(parentWidget());
}

// QWidget's show() and hide() arrive here too, since setVisible is virtual. Code in this class
// that must leave m_mouseStatus and m_modified alone calls QWidget::setVisible directly.
void TKRBoxOperation::setVisible(bool visible)
{
    // While its box is moved the overlay is hidden already and remembers whether
    // it was shown before the press; the canvas's own hiding keeps that.
    if (!visible && isHidden() && m_operationMode == kModeBoxMoved) {
        m_modified = false;
        return;
    }
    QWidget::setVisible(visible);
    m_mouseStatus = visible;
    m_modified = false;
}

// The start values are a snapshot that cancelImageInBox writes back, so set the box before its
// photo is changed. A null box drops the old one but leaves the previous start values in place.
void TKRBoxOperation::setOperationObject(const std::shared_ptr<TKRBoxObject>& box)
{
    m_boxObject = box;
    if (!box)
        return;
    m_startImageOffsetInBox = box->imageOffsetInBox();
    m_startImageRotationDegreeInBox = box->imageRotationDegreeInBox();
    m_startImageZoomingInBox = box->imageZoomingInBox();
    m_startImageZoomingInBoxByDiagonalRatio = box->imageZoomingInBoxByDiagonalRatio();
    m_startImageOffsetRotationDegree = box->offsetRotateDegree();
}

// The pointer is posted only on entry into mode 9, not on each further call. A position of 0 or
// below is recorded without leaving mode 9; mouseUp does that.
void TKRBoxOperation::setDraggingTrackerPosition(int position)
{
    if (position > 0 && m_operationMode != kModeBoxMoved) {
        m_operationMode = kModeBoxMoved;
        operationSelect(m_operationMode);
    }
    m_draggingTrackerPosition = position;
}

void TKRBoxOperation::moveViewCursor(double e)
{
    // With a travel of 17, e = 1 puts the knob's left edge at 48.5 and e = -1 at 14.5. The value
    // isn't clamped, so the caller keeps it within range.
    m_knobOrigin = QPointF(kBoxOpKnobCentreX + kBoxOpKnobTravel * e, kBoxOpKnobY);
    update();
}

void TKRBoxOperation::cancelImageInBox()
{
    if (!m_boxObject)
        return;
    m_boxObject->setImageRotationDegreeInBox(m_startImageRotationDegreeInBox);
    // Zoom is restored through the diagonal ratio, not through the plain zoom value recorded
    // beside it.
    m_boxObject->setImageZoomingInBoxByDiagonalRatio(m_startImageZoomingInBoxByDiagonalRatio);
    m_boxObject->setImageOffsetInBox(m_startImageOffsetInBox);
    // The arrow is also a signal: mouseDown swallows presses while it is the stored pointer. The
    // next mode pointer or clearBoxOperation lifts that.
    m_cursor = QCursor(Qt::ArrowCursor);
    changeMouseCursor(*m_cursor);
    m_draggingTrackerPosition = -1;
    m_operationMode = kModeIdle;
}

void TKRBoxOperation::clearBoxOperation()
{
    m_cursor.reset();
    setActiveControls({});
    moveViewCursor(0);
}

// Replaces the whole set, so controls not listed go inactive. The indices aren't checked here and
// must be Control values.
void TKRBoxOperation::setActiveControls(std::initializer_list<int> active)
{
    for (bool& flag : m_activeControls)
        flag = false;
    for (const int control : active)
        m_activeControls[control] = true;
    update();
}

bool TKRBoxOperation::isControlActive(int control) const
{
    return control >= kControlMove && control <= kControlSliderKnob && m_activeControls[control];
}

// Stores the pointer as the mode's own before posting it, so that mode 9 can post it again. The
// other pointer methods leave m_cursor as it is.
void TKRBoxOperation::postModeCursor(const QString& imageName)
{
    m_cursor = cursorFromImage(pointerImage(imageName));
    changeMouseCursor(*m_cursor);
}

void TKRBoxOperation::operationSelect(int mode)
{
    // Modes 5, 6 and 8 fall to the default and keep the images and pointer of their armed mode.
    // For zoom this matters: modes 0 and 4 put the knob back in the centre, while mode 8 leaves it
    // where moveViewCursor placed it during the drag.
    switch (mode) {
    case kModeIdle:
        setActiveControls({});
        moveViewCursor(0);
        postModeCursor(kObjectMove);
        break;
    case kModeRotateLeft:
    case kModeRotateRight:
        setActiveControls({kControlRotateLeft, kControlRotateRight});
        postModeCursor(mode == kModeRotateLeft ? kBoxOpRotateLeftPointer : kBoxOpRotateRightPointer);
        break;
    case kModeMove:
        setActiveControls({kControlMove});
        postModeCursor(kBoxOpHandOpenPointer);
        break;
    case kModeZoom:
        setActiveControls({kControlSliderTrack, kControlSliderKnob});
        moveViewCursor(0);
        postModeCursor(kBoxOpZoomPointer);
        break;
    case kModeMovePressed:
        postModeCursor(kBoxOpHandClosedPointer);
        break;
    case kModeBoxMoved:
        changeMouseCursor();
        break;
    default:
        break;
    }
}

bool TKRBoxOperation::containsPoint(const QPointF& canvasPoint) const
{
    // QRectF keeps the full width and height, whereas QRect's right and bottom edges lie one point
    // short.
    return QRectF(geometry()).contains(canvasPoint);
}

// ---- gestures ----

void TKRBoxOperation::mouseMoved(const QPointF& canvasPoint)
{
    // Modes 5 to 8 are held, so a drag that leaves the control doesn't change the mode. Any other
    // mode, 9 included, is chosen afresh from the position.
    if (m_operationMode < kModeRotateLeftPressed || m_operationMode > kModeZoomPressed) {
        const double c = canvasPoint.x() - geometry().x();
        const double d = canvasPoint.y() - geometry().y();
        // The order of the tests matters, since the move area is whatever remains. Relative to the
        // overlay, (30, 60) gives zoom, (10, 10) rotate left, (60, 10) rotate right and (30, 10)
        // move; a y of exactly 53 still counts as move.
        if (d > kSize || c < 0 || c > kSize || d < 0)
            m_operationMode = kModeIdle;
        else if (d > kBoxOpMoveHeight)
            m_operationMode = kModeZoom;
        else if (c < kBoxOpRotateSide && d < kBoxOpRotateSide)
            m_operationMode = kModeRotateLeft;
        else if (c > kBoxOpMoveHeight && d < kBoxOpRotateSide)
            m_operationMode = kModeRotateRight;
        else
            m_operationMode = kModeMove;
    }
    operationSelect(m_operationMode);
}

bool TKRBoxOperation::mouseDown(const QPointF& canvasPoint)
{
    // Pointers made from images report a bitmap shape, so only a real arrow, as cancelImageInBox
    // leaves it, matches. The press is then used up without arming anything.
    if (m_cursor && m_cursor->shape() == Qt::ArrowCursor)
        return true;
    TKRDocumentView* canvas = canvasView();
    double angle = 0;
    if (canvas && canvas->getPageObject() && m_boxObject) {
        const QPointF centre = canvas->getPageObject()->getViewRectFromLayerRect(m_boxObject->getImageRect(false)).center();
        // The arguments are x before y, so the angle is measured from the downward axis: a point
        // straight below the photo's centre gives 0, one straight to the right gives 90 degrees.
        angle = std::atan2(canvasPoint.x() - centre.x(), canvasPoint.y() - centre.y());
    }
    // Guide lines go before the controls. The canvas has already taken the press through this
    // call, and returning false sends the release there as well.
    if (canvas && canvas->GuideLineStartOperation(canvasPoint)) {
        clearBoxOperation();
        return false;
    }
    bool ownPress = true;
    bool armed = false;
    switch (m_operationMode) {
    case kModeIdle:
        m_operationPoint = canvasPoint;
        m_operationMode = kModeBoxMoved;
        // Keeps whatever pointer was posted last, so that the operationSelect call below posts the
        // same one again for the box move.
        m_cursor = m_postedCursor;
        QWidget::setVisible(false);
        ownPress = false;
        break;
    case kModeRotateLeft:
    case kModeRotateRight:
        m_operationPoint = canvasPoint;
        // For a press at 90 degrees, a box turn of 90 and a photo rotation of 10 this is 190;
        // startImageRotation() then takes the box turn off and returns 100.
        m_startImageRotationDegreeInBox2 = angle * 180 / std::numbers::pi + double(m_startImageOffsetRotationDegree)
                                           + m_startImageRotationDegreeInBox;
        // Turns 1 into 5 and 2 into 6. The Mode values must keep this distance of 4, because
        // mouseUp subtracts it.
        m_operationMode += 4;
        armed = true;
        break;
    case kModeMove:
    case kModeZoom:
        m_operationPoint = canvasPoint;
        m_operationMode += 4;
        armed = true;
        break;
    default:
        break;
    }
    // An empty box has nothing to record.
    if (armed && m_boxObject && m_boxObject->hasImage())
        m_boxObject->mouseDownEventsSupport();
    operationSelect(m_operationMode);
    return ownPress;
}

void TKRBoxOperation::mouseUp(const QPointF& canvasPoint)
{
    TKRDocumentView* canvas = canvasView();
    // A finished guide line drag ends here, before the mode is touched or any change is reported.
    if (canvas && canvas->GuideLineEndOperation(canvasPoint))
        return;
    if (m_operationMode >= kModeRotateLeftPressed && m_operationMode <= kModeZoomPressed) {
        // Back to the armed mode if the overlay still counts as shown, for example 8 to 4;
        // otherwise to idle with the controls cleared.
        if (m_mouseStatus) {
            m_operationMode -= 4;
        } else {
            m_operationMode = kModeIdle;
            clearBoxOperation();
        }
        // Set before the post, so that a receiver asking isModified() sees the released control.
        // Without a box the posted information is an empty map.
        m_modified = true;
        const QVariantMap info = m_boxObject ? m_boxObject->mouseUpEventsSupport() : QVariantMap();
        platform::NotificationCenter::defaultCenter().post(canvas::kChangeObjectInsideInfo, this,
                                                           {{platform::kNotificationObjectKey, info}});
    } else if (m_operationMode == kModeBoxMoved) {
        m_operationMode = kModeIdle;
        // The direct base call undoes the hiding done at the press and leaves m_modified
        // untouched.
        if (m_mouseStatus)
            QWidget::setVisible(true);
        else
            clearBoxOperation();
    }
    operationSelect(m_operationMode);
    if (canvas) {
        // The photo may have moved under the object's tooltip.
        canvas->makeTooltip();
        canvas->update();
    }
}

void TKRBoxOperation::handToCanvas(QMouseEvent* event)
{
    TKRDocumentView* canvas = canvasView();
    if (!canvas)
        return;
    // The canvas expects its own coordinates, so the position is mapped to the parent; the global
    // position stays as it was.
    const QPointF at = mapToParent(event->position());
    QMouseEvent handed(event->type(), at, event->globalPosition(), event->button(), event->buttons(),
                       event->modifiers());
    handed.setTimestamp(event->timestamp());
    QApplication::sendEvent(canvas, &handed);
}

void TKRBoxOperation::mousePressEvent(QMouseEvent* event)
{
    m_pressHandedOn = true;
    // Secondary clicks, Control included, open the canvas's context menu.
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::MetaModifier)) {
        handToCanvas(event);
        return;
    }
    // A press that mouseDown leaves to the canvas is sent on only for a box move, because a guide
    // line has already started inside mouseDown.
    m_pressHandedOn = !mouseDown(mapToParent(event->position()));
    if (m_pressHandedOn && m_operationMode == kModeBoxMoved)
        handToCanvas(event);
}

void TKRBoxOperation::mouseMoveEvent(QMouseEvent* event)
{
    // Hover and the drags of a pressed control are the canvas's.
    handToCanvas(event);
}

void TKRBoxOperation::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases of other buttons end here. A left press with Control was handed on, so its release
    // follows it to the canvas below.
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pressHandedOn) {
        m_pressHandedOn = false;
        handToCanvas(event);
        return;
    }
    mouseUp(mapToParent(event->position()));
}

void TKRBoxOperation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int control = kControlMove; control <= kControlSliderKnob; ++control) {
        const QImage& image = pointerImage(boxOpControlImage(control, m_activeControls[control]));
        // The knob is the one control that moves, so its place comes from m_knobOrigin and not
        // from the table.
        const QRectF frame = control == kControlSliderKnob ? QRectF(m_knobOrigin, QSizeF(kBoxOpKnobSide, kBoxOpKnobSide))
                                                           : kBoxOpControls[control].frame;
        painter.drawImage(frame, image);
    }
}

const QImage& TKRBoxOperation::pointerImage(const QString& name)
{
    // Pointers are made on the main thread only.
    static QHash<QString, QImage> images;
    // The table is shared by all overlays and also stores a null image, so a failed name isn't
    // read again. The returned reference points into it and may not survive the insertion of
    // another name.
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, foundation::uiImage(name));
    return *it;
}

QCursor TKRBoxOperation::cursorFromImage(const QImage& image)
{
    return QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
}

QImage TKRBoxOperation::getRotateImage(const QImage& image, double rotate)
{
    if (image.isNull())
        return QImage();
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const double w = image.width();
    const double h = image.height();
    const double d = std::hypot(w, h);
    const double theta = rotate * std::numbers::pi / 180;
    const double diagonal = theta + std::numbers::pi / 4;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QTransform transform;
    // Places the image so that a square one keeps its centre after the turn. For 20 by 20 turned
    // by 90 degrees, the diagonal angle is 135 and the shift is (20, 0); the centre (10, 10) turns
    // to (-10, 10) and lands on (10, 10) again.
    transform.translate(w / 2 - std::cos(diagonal) * d / 2, h / 2 - std::sin(diagonal) * d / 2);
    transform.rotate(rotate);
    painter.setTransform(transform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

void TKRBoxOperation::changeMouseCursor(const QCursor& cursor)
{
    // Records every shape, including those not tied to a mode, which is what a box move later
    // picks up as its pointer.
    m_postedCursor = cursor;
    platform::NotificationCenter::defaultCenter().post(canvas::kBoxObjCursor, this,
                                                       {{canvas::kCursorKey, QVariant::fromValue(cursor)}});
}

void TKRBoxOperation::changeMouseCursor()
{
    if (m_cursor && parentWidget())
        changeMouseCursor(*m_cursor);
}

void TKRBoxOperation::changeDefMouseCursor()
{
    changeMouseCursor(QCursor(Qt::ArrowCursor));
}

void TKRBoxOperation::changeOpenHandCursor()
{
    changeMouseCursor(QCursor(Qt::OpenHandCursor));
}

void TKRBoxOperation::changeCloseHandCursor()
{
    changeMouseCursor(QCursor(Qt::ClosedHandCursor));
}

void TKRBoxOperation::changeCrosshairCursor()
{
    changeMouseCursor(QCursor(Qt::CrossCursor));
}

void TKRBoxOperation::changeIBeamCursor()
{
    changeMouseCursor(QCursor(Qt::IBeamCursor));
}

void TKRBoxOperation::changeBoxMoveMouseCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kObjectMove)));
}

void TKRBoxOperation::changeExpandCursor(double angle)
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kExpand), angle)));
}

void TKRBoxOperation::changeRotateCursor(double angle)
{
    // At an angle of 90 the image is drawn unturned.
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kRotate), angle - 90)));
}

void TKRBoxOperation::changeTrimmingCursor(double angle)
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kTrimming), angle)));
}

void TKRBoxOperation::changeRefBoxHCursor()
{
    // The post comes first; the clearing afterwards drops only the mode's stored pointer, so the
    // guide line shape stays the last one posted.
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kExpand), 90)));
    clearBoxOperation();
}

void TKRBoxOperation::changeRefBoxVCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kExpand)));
    clearBoxOperation();
}

void TKRBoxOperation::changeDrawBackgroundCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kPaint)));
}

void TKRBoxOperation::changeLupeCursor(int lupeMode)
{
    // Holding this reference across the second lookup works because the constructor has loaded all
    // three zoom images.
    const QImage& image = pointerImage(lupeMode == 1 ? kLupePlus : lupeMode == 2 ? kLupeMinus : kLupe);
    // Every zoom pointer takes its hot spot from the plain zoom image's size.
    const QSize hotSpotSize = pointerImage(kLupe).size();
    changeMouseCursor(QCursor(QPixmap::fromImage(image), hotSpotSize.width() / 2, hotSpotSize.height() / 2));
}

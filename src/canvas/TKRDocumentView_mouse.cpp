/*
 * Turns mouse events on the canvas into tool actions. The Qt handlers sort presses, moves and
 * releases into mouseDown(), mouseDragged(), mouseMoved() and mouseUp(), which branch on the
 * current tool. For the selection tool the press settles the selection and stores a mode in the
 * m_boxOperation overlay; the drag reads that mode to choose between a selection band, moving
 * objects and working a photo inside its box. The release then commits or cancels the page's drag,
 * including photos dropped on other boxes. View points and layer points are different spaces,
 * converted through the page object.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/TKRDropBox.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/ColorRGB.h"
#include "foundation/Geometry.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/TKRUndoManager.h"
#include "platform/NotificationKeys.h"
#include "platform/UiServices.h"
#include "settings/AppDelegateState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Handle numbers as hitTest() returns them. Corner handles follow another modifier rule than the
// remaining resize handles, see applyHandleCursor().
constexpr int kHitCornerHandles[] = {1, 3, 6, 8};
// Both ends of the range belong to it: 9 and 12 are rotation handles, while 8 is still a corner.
constexpr int kFirstRotationHandle = 9;
constexpr int kLastRotationHandle = 12;
// The overlay's mode while the grabbed box or handle is dragged.
constexpr int kBoxMovedMode = 9;
// A zoom band smaller than this in both directions counts as a click.
constexpr double kLupeBandMinimum = 10;

bool isCornerHandle(int hit)
{
    return std::find(std::begin(kHitCornerHandles), std::end(kHitCornerHandles), hit) != std::end(kHitCornerHandles);
}

bool isRotationHandle(int hit)
{
    return hit >= kFirstRotationHandle && hit <= kLastRotationHandle;
}

// The pointer's turn for a handle: the object's rotation, negated unless it is
// mirrored horizontally, negated again when mirrored vertically, plus the
// handle's own correction.
double handleCursorAngle(const objects::PlacedObject& object, int hit)
{
    // With a rotation of 30 degrees the turn is -30 for an unmirrored object, 30 when mirrored in
    // one direction only, and -30 again when mirrored in both, each before the handle's correction
    // is added.
    double angle = object.rotateDegree();
    if (!object.isHReverse())
        angle = -angle;
    if (object.isVReverse())
        angle = -angle;
    return angle + object.getTrackerCorrectionAngle(hit);
}

// The object's outline in view points: a line's two ends, any other object's
// turned frame.
int viewOutline(const TKRPageObject& page, const TKRBaseObject& object, std::array<QPointF, 4>& points)
{
    // A line fills just the first two entries and leaves the others as they were, so callers must
    // use the returned count.
    if (const auto* line = dynamic_cast<const TKRLineObject*>(&object)) {
        points[0] = page.getViewPointFromLayerPoint(line->getStartPoint());
        points[1] = page.getViewPointFromLayerPoint(line->getEndPoint());
        return 2;
    }
    const QRectF rect = page.getViewRectFromLayerRect(object.getRect());
    TKRUtils::getRotatePointFromRect(rect, -object.rotateDegree(), rect.center(), points.data());
    return 4;
}

// An unlocked photo box, as photo boxes go into one another.
std::shared_ptr<TKRBoxObject> unlockedDropPhotoBox(const TKRPageObject::ObjectRef& object)
{
    // Null, another kind and a locked box all give null, so callers need a single test. An empty
    // box does pass; whether there is a photo is for the caller to ask.
    if (!object || object->objectType() != TKRBaseObject::BoxType || object->isLocked())
        return nullptr;
    return std::dynamic_pointer_cast<TKRBoxObject>(object);
}

// The entries that travel with a photo from box to box.
const QString* const kMovedPhotoEntries[] = {&objects::kInsidePath, &objects::kInsideOriginalPath,
                                             &objects::kInsideDescription};

// An entry missing in the source is removed from the target as well. Otherwise a photo without a
// description would take on the one left by the target's former photo.
void movePhotoEntries(QVariantMap& from, QVariantMap& to)
{
    for (const QString* key : kMovedPhotoEntries) {
        if (from.contains(*key))
            to.insert(*key, from.take(*key));
        else
            to.remove(*key);
    }
}

// Both values are taken out before either is put back, so neither overwrites the other. A key
// found on one side only changes sides: with a path in `a` and none in `b`, `a` ends without it
// and `b` has it.
void exchangePhotoEntries(QVariantMap& a, QVariantMap& b)
{
    for (const QString* key : kMovedPhotoEntries) {
        const QVariant first = a.take(*key);
        const QVariant second = b.take(*key);
        if (second.isValid())
            a.insert(*key, second);
        if (first.isValid())
            b.insert(*key, first);
    }
}

// The overlay's square centred on a view rectangle.
QRect canvasCentredSquare(const QRectF& viewRect, int side)
{
    // The offset is fixed at 37 and not derived from `side`, so the square is centred for a side
    // of 74. Rounding is downwards, also below zero: a centre at 100.5 gives 63, one at 36.5 gives
    // -1.
    const QPointF centre = viewRect.center();
    return QRect(int(std::floor(centre.x() - 37)), int(std::floor(centre.y() - 37)), side, side);
}

// Holds the page's undo steps of one release together.
class CanvasReleaseUndoGroup {
public:
    // Opens the group at once and closes it in the destructor, so the early returns in
    // selectToolUp() cannot leave it open.
    explicit CanvasReleaseUndoGroup(TKRUndoManager& manager)
        : m_manager(manager)
    {
        m_manager.beginUndoGrouping();
    }
    ~CanvasReleaseUndoGroup() { m_manager.endUndoGrouping(); }
    // A copy would close the same group a second time.
    CanvasReleaseUndoGroup(const CanvasReleaseUndoGroup&) = delete;
    CanvasReleaseUndoGroup& operator=(const CanvasReleaseUndoGroup&) = delete;

private:
    TKRUndoManager& m_manager;
};

} // namespace

// ---- events ----

void TKRDocumentView::mousePressEvent(QMouseEvent* event)
{
    // Qt reports the third press of a triple click as a plain press; count it
    // from the double click's time so that it can be ignored.
    int clickCount = 1;
    // With a double click at 1000 ms and an interval of 400 ms, a press at 1300 counts as the
    // third and mouseDown() leaves early; one at 1500 is an ordinary first press. A negative time
    // means that no double click is waiting.
    if (m_doubleClickTime >= 0
        && qint64(event->timestamp()) - m_doubleClickTime <= QApplication::doubleClickInterval())
        clickCount = 3;
    // Cleared by whatever press comes next, so a fourth press counts as a single click again.
    m_doubleClickTime = -1;
    m_clickCount = clickCount;
    if (event->button() == Qt::RightButton) {
        rightMouseDown(event);
        return;
    }
    mouseDown(event, clickCount);
}

// Qt delivers this in place of the second press, so the whole press handling has to be started
// from here. The time is kept for the next mousePressEvent().
void TKRDocumentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_doubleClickTime = qint64(event->timestamp());
    m_clickCount = 2;
    if (event->button() == Qt::RightButton) {
        rightMouseDown(event);
        return;
    }
    mouseDown(event, 2);
}

void TKRDocumentView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with the left button held is a drag and works even in an inactive window; plain
    // hovering is answered in the active window only.
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(event);
        return;
    }
    if (!window()->isActiveWindow())
        return;
    mouseMoved(event->position(), canvas::modifierFlags(event->modifiers()));
}

void TKRDocumentView::mouseMoved(const QPointF& point, quint64 flags)
{
    // Stored before the tool is looked at, so the position is current in every tool.
    m_lastMousePosition = point;
    const int tool = canvas::currentToolMode();
    if (tool == canvas::kToolModePalm) {
        m_boxOperation->changeOpenHandCursor();
        m_dropBox->hide();
        return;
    }
    // Only the selection tool looks for objects under the pointer. The others show their cursor
    // and put the drop box away.
    if (tool != canvas::kToolModeSelect) {
        applyToolCursor(tool);
        m_dropBox->hide();
        return;
    }
    if (!m_pageObject)
        return;
    const TKRPageObject& page = *m_pageObject;
    // Only selected objects and groups answer the pointer.
    const qint64 objectIndex = page.pointOnNotGroupObjectTopSelected(point);
    const qint64 groupIndex = page.pointOnGroupObjectTopSelected(point);
    const TKRPageObject::ObjectRef object =
        objectIndex != TKRPageObject::kNotFound ? page.getObjectArray().value(objectIndex) : nullptr;
    const TKRPageObject::GroupRef group =
        groupIndex != TKRPageObject::kNotFound ? page.groupObjects().value(groupIndex) : nullptr;
    bool isH = false;
    // A guide line answers only where no selected object or group lies under the pointer, and only
    // while guide lines are shown.
    if (!object && !group && m_showGuideLineSwitch && page.guideLineHitTest(point, &isH, nullptr)) {
        isH ? m_boxOperation->changeRefBoxHCursor() : m_boxOperation->changeRefBoxVCursor();
        return;
    }
    decideShowCautionMessage(point);
    if (!object && !group) {
        m_boxOperation->hide();
        m_boxOperation->changeDefMouseCursor();
        return;
    }

    const int objectHit = object ? object->hitTest(point) : TKRBaseObject::kHitNone;
    const int groupHit = group ? group->hitTest(point) : TKRBaseObject::kHitNone;
    // Decides whether object or group gets the pointer. An object under the pointer wins unless a
    // handle of the group is hit; then the group wins if the object is hit on its body at most, or
    // if it stands earlier in the selection. With the object at 2 and the group's top object at 5,
    // the group's handle is taken.
    bool useGroup = !object;
    if (object && group && groupHit > TKRBaseObject::kHitBody) {
        useGroup = objectHit <= TKRBaseObject::kHitBody
            || page.getSelectedObjectArray().indexOf(object) < page.topObjectIndex(group);
    }
    m_dropBox->hide();
    // The scrolled-out part of the canvas gets no overlay and no cursor change.
    if (!visibleRect().contains(point))
        return;
    if (useGroup)
        groupHover(*group, groupHit, point);
    else
        objectHover(object, objectHit, point, flags);
}

// Tries to lay the overlay over a photo box and reports whether it is shown. False means that the
// box is smaller on screen than the overlay or that the point is outside its unrotated frame; the
// caller then has to hide the overlay, since it may still be visible from before.
bool TKRDocumentView::showBoxOperationOver(const std::shared_ptr<TKRBoxObject>& box, const QPointF& point)
{
    const QRectF viewRect = m_pageObject->getViewRectFromLayerRect(box->getRect());
    const QRect frame = canvasCentredSquare(viewRect, TKRBoxOperation::kSize);
    // Moved only if the place has changed, as this runs for every pointer move over the box.
    if (m_boxOperation->geometry() != frame)
        m_boxOperation->setGeometry(frame);
    if (viewRect.width() < TKRBoxOperation::kSize || viewRect.height() < TKRBoxOperation::kSize
        || !viewRect.contains(point))
        return false;
    m_boxOperation->setOperationObject(box);
    m_boxOperation->show();
    m_boxOperation->raise();
    m_boxOperation->mouseMoved(point);
    return true;
}

// Over the group's body the member under the pointer decides: a photo box may show the overlay,
// another member the move cursor. Handles are looked at only outside the body.
void TKRDocumentView::groupHover(const TKRGroupObject& group, int hit, const QPointF& point)
{
    m_boxOperation->hide();
    if (hit == TKRBaseObject::kHitBody) {
        const qint64 member = m_pageObject->pointOnContainGroupObjectTopSelected(point);
        if (member == TKRPageObject::kNotFound) {
            m_boxOperation->changeDefMouseCursor();
            return;
        }
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(m_pageObject->getObjectArray().value(member));
        if (box && box->objectType() == TKRBaseObject::BoxType && showBoxOperationOver(box, point))
            return;
        m_boxOperation->hide();
        m_boxOperation->changeBoxMoveMouseCursor();
        return;
    }
    // Corner and rotation handles have their cursors here; any other handle of a group gets the
    // default one.
    if (isCornerHandle(hit))
        m_boxOperation->changeExpandCursor(handleCursorAngle(group, hit));
    else if (isRotationHandle(hit))
        m_boxOperation->changeRotateCursor(handleCursorAngle(group, hit));
    else
        m_boxOperation->changeDefMouseCursor();
}

void TKRDocumentView::objectHover(const std::shared_ptr<TKRBaseObject>& objectRef, int hit, const QPointF& point,
                                  quint64 flags)
{
    const TKRBaseObject& object = *objectRef;
    // Handles and misses are a matter of cursors only, so the overlay is put away before the kind
    // of object is looked at.
    if (hit != TKRBaseObject::kHitBody) {
        m_boxOperation->hide();
        applyHandleCursor(object, hit, flags);
        return;
    }
    const auto box = std::dynamic_pointer_cast<TKRBoxObject>(objectRef);
    if (box && object.objectType() == TKRBaseObject::BoxType) {
        // A photo that may be worked inside its box is the overlay's business,
        // unless it cannot be read.
        if (box->canControlInternalImage() && !box->canReadImage()) {
            m_boxOperation->hide();
            m_boxOperation->changeBoxMoveMouseCursor();
            m_boxOperation->setOperationMode(kBoxMovedMode);
            return;
        }
        if (box->canControlInternalImage()) {
            // A member of a group shows the overlay only while the group shows its handles.
            const TKRPageObject::GroupRef group = m_pageObject->groupObject(box.get());
            const bool trackerHidden = group && !group->drawTrackerObjects().contains(objectRef);
            if (!trackerHidden && showBoxOperationOver(box, point))
                return;
        }
        m_boxOperation->hide();
        return;
    }
    m_boxOperation->hide();
    if (object.objectType() == TKRBaseObject::TextType) {
        const auto* text = dynamic_cast<const TKRTextObject*>(&object);
        // A text being edited keeps the cursor it has.
        if (!text || !text->isEditing())
            m_boxOperation->changeIBeamCursor();
        return;
    }
    m_boxOperation->changeBoxMoveMouseCursor();
}

// Left releases only. The right button has no drag to finish here.
void TKRDocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mouseUp(event);
}

// ---- press ----

void TKRDocumentView::mouseDown(QMouseEvent* event, int clickCount)
{
    // The shell's tool and align buttons are refreshed before the press is acted on, even for a
    // press that is ignored below.
    if (CanvasShellServices* shell = CanvasShellServices::instance()) {
        shell->decideToolButtonsEnabled();
        shell->decideAlignButtonsEnabled();
    }
    const QPointF point = event->position();
    // Set before the early return for a third click, so a drag that follows it is measured from
    // this press and not from an older one.
    m_draggStartPoint = point;
    m_dragMousePoint = point;
    if (clickCount > 2)
        return;
    // The fixed corner of the selection and zoom bands; dragSelectionRect() spans from here to the
    // pointer.
    if (event->button() == Qt::LeftButton)
        m_selectionPoint = point;
    TKRCoordPosWindowController::sharedInstance().orderOut();
    stopEditing(false);

    // On macOS Qt reports the Control key as MetaModifier, so this is the Control-click that
    // stands for a secondary click.
    if (event->modifiers() & Qt::MetaModifier) {
        rightMouseDown(event);
        return;
    }
    if (!m_pageObject)
        return;

    const int tool = canvas::currentToolMode();
    // Checked before anything is created, and only for the two tools that add an object. A page at
    // exactly kMaxObjectCount is already full.
    if ((tool == canvas::kToolModeShape || tool == canvas::kToolModeText)
        && m_pageObject->totalObjectCount() >= TKRPageObject::kMaxObjectCount) {
        showObjectMaxAlert(0);
        return;
    }
    switch (tool) {
    case canvas::kToolModePalm:
        m_boxOperation->changeCloseHandCursor();
        break;
    case canvas::kToolModeShape:
        m_pageObject->createShapeObject(point, canvas::editorDataInfo());
        update();
        break;
    case canvas::kToolModeText:
        m_pageObject->createTextObjectAt(point, canvas::editorDataInfo());
        // Editing starts at once if the page has made a text object; without one the press has no
        // further effect.
        if (const std::shared_ptr<TKRTextObject> text = m_pageObject->tempTextObject())
            startEditingTextObject(text);
        break;
    case canvas::kToolModeSelect:
        selectToolDown(point, canvas::modifierFlags(event->modifiers()), clickCount);
        break;
    default:
        break;
    }
}

// The order of the tests matters: handles of the selection, guide lines, double click, then
// selection. Each earlier case returns or keeps the selection, and only a press that passes them
// all reaches startDraggObject() at the end. Needs m_pageObject, which mouseDown() has checked.
void TKRDocumentView::selectToolDown(const QPointF& point, quint64 flags, int clickCount)
{
    TKRPageObject& page = *m_pageObject;
    const qint64 handle = page.pointOnDragPointIncludeSelected(point);
    const qint64 groupHandle = page.pointOnGroupDragPointIncludeSelected(point);
    const bool handleHit = handle != TKRPageObject::kNotFound;
    const bool groupHandleHit = groupHandle != TKRPageObject::kNotFound;

    // A handle takes precedence over a guide line lying beneath it. Once a guide line is grabbed
    // the press ends here, so the selection is kept.
    if (!handleHit && !groupHandleHit && GuideLineStartOperation(point)) {
        showGuideLineReadout(point, true);
        return;
    }
    if (startGuideLineFromEdge(point)) {
        showGuideLineReadout(point, true);
        return;
    }

    // Acts only on an object that is already selected, as the first press of the pair normally
    // makes it. On anything else the press goes on as a single click would.
    if (clickCount == 2) {
        const qint64 index = page.pointOnObject(point);
        if (index != TKRPageObject::kNotFound && page.getObjectArray().at(index)->isSelected()) {
            const TKRPageObject::ObjectRef object = page.getObjectArray().at(index);
            if (object->isLocked())
                return;
            if (object->objectType() == TKRBaseObject::TextType) {
                // A text inside a group is not opened for editing, but the double click still ends
                // here.
                if (!page.groupObject(object.get()))
                    startEditingTextObject(std::dynamic_pointer_cast<TKRTextObject>(object));
                return;
            }
            const std::shared_ptr<ImageEffect> effect = object->imageEffect();
            const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
            const bool emptyBox = object->objectType() == TKRBaseObject::BoxType && box && !box->hasImage();
            if (effect && effect->canSetImageEffect() && !emptyBox) {
                openImageEffectWindow(0, false);
                if (CanvasEditorsServices* editors = CanvasEditorsServices::instance()) {
                    // The effect is fetched again after the window call instead of reusing
                    // `effect`, so the editors get the record the object holds by then.
                    if (const std::shared_ptr<ImageEffect> after = object->imageEffect())
                        editors->setSaveEffect(*after);
                }
            }
            return;
        }
    }

    // The effect window offers the effect of the object last worked on.
    if (CanvasEditorsServices* editors = CanvasEditorsServices::instance()) {
        if (const TKRPageObject::ObjectRef last = page.getLastSelectObject()) {
            if (const std::shared_ptr<ImageEffect> effect = last->imageEffect())
                editors->setSaveEffect(*effect);
        }
    }

    // A press on an object's handle leaves the selection alone, so that the drag applies to what
    // was selected before.
    if (!handleHit) {
        if (!groupHandleHit) {
            const qint64 index = page.pointOnObject(point);
            bool changed = false;
            if (index == TKRPageObject::kNotFound) {
                changed = page.resetSelectedObjects();
            } else {
                // The Command key adds to or removes from the selection. Without it a press that
                // changes nothing gets a second try through selectLockObject().
                const bool command = flags & objects::kCommandKeyMask;
                changed = page.selectObject(index, command);
                if (!changed && !command)
                    changed = page.selectLockObject(index, point);
            }
            if (changed) {
                sendSelectedObjectInfo();
                update();
            }
        } else {
            // A group's handle was hit: the group's entry is raised instead of selecting the
            // object beneath the pointer.
            page.raiseSelectedGroupEntry(groupHandle);
        }
    }

    int hit = TKRBaseObject::kHitNone;
    // Asked after the selection has changed, so the result belongs to the new last object. A
    // non-null result may still carry kHitNone, which falls to the last branch and sets mode 0.
    if (const objects::PlacedObject* object = lastSelectedHit(point, &hit)) {
        // Kept for the whole drag: boxDragOverTarget() offers a photo drop only if the body was
        // grabbed here.
        m_boxOperation->setDraggingTrackerPosition(hit);
        m_boxOperation->hide();
        if (hit == TKRBaseObject::kHitBody) {
            m_boxOperation->changeBoxMoveMouseCursor();
            m_boxOperation->setOperationMode(kBoxMovedMode);
        } else if (hit > TKRBaseObject::kHitBody) {
            if (isRotationHandle(hit))
                m_boxOperation->changeRotateCursor(handleCursorAngle(*object, hit));
            else
                applyHandleCursor(*object, hit, flags);
            m_boxOperation->setOperationMode(kBoxMovedMode);
        } else {
            m_boxOperation->setOperationMode(0);
        }
    } else {
        m_boxOperation->setOperationMode(0);
    }
    // Runs for a press on the empty page too; mouseDragged() asks draggingObject() afterwards to
    // tell a band from a moved object.
    page.startDraggObject(point);
}

// Tests the last selected object first and its group only if the object is missed. The pointer is
// borrowed from the page and is null only with an empty selection, so callers have to look at
// `hit` to know whether anything was struck.
const objects::PlacedObject* TKRDocumentView::lastSelectedHit(const QPointF& point, int* hit) const
{
    *hit = TKRBaseObject::kHitNone;
    const TKRPageObject::ObjectRef last = m_pageObject->getLastSelectObject();
    if (!last)
        return nullptr;
    *hit = last->hitTest(point);
    if (*hit != TKRBaseObject::kHitNone)
        return last.get();
    if (const TKRPageObject::GroupRef group = m_pageObject->groupObject(last.get())) {
        *hit = group->hitTest(point);
        return group.get();
    }
    return last.get();
}

void TKRDocumentView::applyHandleCursor(const objects::PlacedObject& object, int hit, quint64 flags)
{
    if (hit == TKRBaseObject::kHitNone) {
        m_boxOperation->changeDefMouseCursor();
        return;
    }
    if (hit == TKRBaseObject::kHitBody) {
        m_boxOperation->changeBoxMoveMouseCursor();
        return;
    }
    const auto* box = dynamic_cast<const TKRBoxObject*>(&object);
    const double angle = handleCursorAngle(object, hit);
    if (isRotationHandle(hit)) {
        // A fixed photo box shows neither a rotation nor a resize cursor; the cursor stays as it
        // was.
        if (!(box && box->objectType() == TKRBaseObject::BoxType && box->isFixed()))
            m_boxOperation->changeRotateCursor(angle);
        return;
    }
    if (!box) {
        m_boxOperation->changeExpandCursor(angle);
        return;
    }
    if (box->isFixed())
        return;
    const bool shift = flags & objects::kShiftKeyMask;
    const bool command = flags & objects::kCommandKeyMask;
    // Corners trim with Shift and Command together, the other resize handles with neither key. So
    // a side handle without keys trims and with Shift resizes, while a corner with Shift alone
    // resizes.
    const bool trim = isCornerHandle(hit) ? (shift && command) : !(shift || command);
    if (trim)
        m_boxOperation->changeTrimmingCursor(angle);
    else
        m_boxOperation->changeExpandCursor(angle);
}

// ---- drag ----

void TKRDocumentView::mouseDragged(QMouseEvent* event)
{
    // While a text is edited the drag is not the canvas's to handle.
    if (textEditing() || !m_pageObject)
        return;
    const QPointF point = event->position();
    m_dragMousePoint = point;
    // A guide line grabbed at the press keeps the drag whatever tool is current.
    if (guideLineDragging()) {
        guideLineDrag(point);
        return;
    }
    const quint64 flags = canvas::modifierFlags(event->modifiers());
    const int tool = canvas::currentToolMode();
    switch (tool) {
    case canvas::kToolModeShape:
        if (m_pageObject->tempShapeObject()) {
            QPointF snapped = point;
            if (m_pageObject->isShowSmartGuide()) {
                // Smart guides are absorbed in layer coordinates, so the point is converted,
                // adjusted on each axis and converted back for draggShapeObject().
                const QPointF page = m_pageObject->getLayerPointFromViewPoint(point);
                snapped = m_pageObject->getViewPointFromLayerPoint(
                    QPointF(m_pageObject->getAbsorbSmartGuideValue(page.x(), false),
                            m_pageObject->getAbsorbSmartGuideValue(page.y(), true)));
            }
            m_pageObject->draggShapeObject(snapped, flags);
            sendTempShapeObjectInfo();
            update();
        }
        applyToolCursor(tool);
        autoscroll(point);
        break;
    case canvas::kToolModePalm:
        // The view scrolls against the pointer's travel, so the page follows the hand. With the
        // visible left edge at 50 and the pointer 10 to the right of the press, it scrolls to 40.
        scrollPoint(visibleRect().topLeft() - (point - m_draggStartPoint));
        applyToolCursor(tool);
        break;
    case canvas::kToolModeText:
    case canvas::kToolModeBackColor:
        applyToolCursor(tool);
        break;
    case canvas::kToolModeLupe:
        applyToolCursor(tool);
        // Must be set before dragSelectionRect() is called, which returns an empty rectangle
        // otherwise.
        m_isSelectObjectDrag = true;
        m_oldDragRect = dragSelectionRect();
        // One direction is enough: a band of 12 by 3 counts. Once set, the flag lasts until the
        // release, even if the band shrinks again.
        if (m_oldDragRect.width() >= kLupeBandMinimum || m_oldDragRect.height() >= kLupeBandMinimum)
            m_lupeDraggMode = true;
        autoscroll(point);
        update();
        break;
    case canvas::kToolModeSelect: {
        TKRCoordPosWindowController::sharedInstance().orderOut();
        const int mode = m_boxOperation->getOperationMode();
        // The mode set at the press chooses the drag: 0 without a grabbed object draws the
        // selection band, 0 to 4 otherwise move the objects, kBoxMovedMode moves them and
        // refreshes the handle's cursor, and the remaining modes work the photo inside its box.
        if (mode == 0 && !m_pageObject->draggingObject()) {
            selectionBandDrag(flags & objects::kCommandKeyMask);
        } else if (mode >= 0 && mode <= 4) {
            if (mode > 0)
                m_boxOperation->hide();
            objectDrag(point, flags);
        } else if (mode == kBoxMovedMode) {
            int hit = TKRBaseObject::kHitNone;
            if (const objects::PlacedObject* object = lastSelectedHit(m_draggStartPoint, &hit))
                applyHandleCursor(*object, hit, flags);
            objectDrag(point, flags);
        }
        else
            inBoxImageDrag(point, flags);
        break;
    }
    default:
        break;
    }
}

void TKRDocumentView::objectDrag(const QPointF& point, quint64 flags)
{
    if (!m_pageObject->objectSelecting())
        return;
    // True means that the target has used up this move, so the objects stay where they are for it.
    if (boxDragOverTarget(point, flags))
        return;
    m_pageObject->draggObject(point, flags);
    autoscroll(point);
    sendSelectedObjectInfo();
    update();
}

// Marks the photo box under the pointer as a place to drop on. It returns true only over a
// description box whose display is switched off; when it offers an exchange it returns false, so
// the dragged box keeps following the pointer.
bool TKRDocumentView::boxDragOverTarget(const QPointF& point, quint64 flags)
{
    const TKRPageObject& page = *m_pageObject;
    const TKRPageObject::ObjectList selected = page.selectedObjectAndGroupArray();
    if (selected.size() != 1) {
        m_dropBox->hide();
        return false;
    }
    const TKRPageObject::ObjectRef dragged = selected.first();
    std::shared_ptr<TKRBoxObject> target;
    qint64 targetIndex = TKRPageObject::kNotFound;
    // Takes the first unlocked photo box in the page's order and leaves out the dragged box, which
    // lies under the pointer itself.
    for (const qint64 index : page.pointOnObjects(point)) {
        const TKRPageObject::ObjectRef object = page.getObjectArray().value(index);
        if (object == dragged)
            continue;
        if ((target = unlockedDropPhotoBox(object))) {
            targetIndex = index;
            break;
        }
    }
    const auto draggedBox = std::dynamic_pointer_cast<TKRBoxObject>(dragged);
    const bool command = flags & objects::kCommandKeyMask;
    // A drop needs a photo box dragged by its body. Resizing or turning a box across another one
    // hides the drop box.
    if (!target || !draggedBox || dragged->objectType() != TKRBaseObject::BoxType
        || m_boxOperation->draggingTrackerPosition() != TKRBaseObject::kHitBody || !page.draggedObject()) {
        m_dropBox->hide();
        return false;
    }
    if (target->isDescription() && !AppDelegateState::sharedInstance().isDisplayDescription()) {
        m_dropBox->hide();
        return true;
    }
    if (draggedBox->hasImage() && target->hasImage() && !dragged->isLocked()) {
        // Holding Command freezes the drop box on the target already marked, so the pointer can
        // travel to it across other boxes. Without the key it follows the box under the pointer.
        if (!command) {
            m_dropBox->setGeometry(canvasCentredSquare(page.getViewRectFromLayerRect(target->getRect()), TKRDropBox::kSize));
            m_dropBox->setBoxObjectIndex(targetIndex);
            // Held weakly: boxDropRelease() locks it and has to expect that the box is gone.
            m_dropBoxTarget = target;
        }
        m_dropBox->show();
        m_dropBox->raise();
    } else if (!command) {
        m_dropBox->hide();
    }
    return false;
}

// Every branch computes from the values the overlay stored at its press, not from the last move,
// so rounding does not add up during a long drag.
void TKRDocumentView::inBoxImageDrag(const QPointF& point, quint64 flags)
{
    const std::shared_ptr<TKRBoxObject> box = m_boxOperation->boxObject();
    if (!box)
        return;
    const TKRPageObject& page = *m_pageObject;
    const bool shift = flags & objects::kShiftKeyMask;
    switch (m_boxOperation->getOperationMode()) {
    case TKRBoxOperation::kModeRotateLeftPressed:
    case TKRBoxOperation::kModeRotateRightPressed: {
        const QPointF centre = page.getViewRectFromLayerRect(box->getImageRect(false)).center();
        // Gives the pointer's direction from the photo's centre in degrees, clockwise from
        // straight down: below is 0, left 90, above 180 and right 270. The correction after it
        // brings negative results into the range from 0 up to 360.
        double angle = std::atan2(point.x() - centre.x(), point.y() - centre.y()) * -180 / std::numbers::pi;
        if (angle < 0)
            angle += 360;
        else if (angle >= 360)
            angle -= 360;
        if (box->isHReverse())
            angle = -angle;
        if (box->isVReverse())
            angle = -angle;
        double rotation = m_boxOperation->startImageRotation() + angle;
        // Shift cuts the rotation down to a multiple of 15 towards zero: 47 becomes 45 and -47
        // becomes -45.
        if (shift)
            rotation -= std::fmod(rotation, 15.0);
        box->setImageRotationDegreeInBox(rotation);
        sendSelectedObjectInfo();
        m_boxOperation->changeMouseCursor();
        update();
        break;
    }
    case TKRBoxOperation::kModeMovePressed: {
        // The travel is mirrored with the box and then turned back by the box's rotation, because
        // the offset is stored along the box's own axes. For an unmirrored box turned by 90
        // degrees, a layer travel of (10, 0) becomes (0, -10).
        const QPointF travel = point - m_boxOperation->getOperationPoint();
        const QSizeF size = page.getLayerSizeFromViewSize(QSizeF(travel.x(), travel.y()));
        double x = box->isHReverse() ? -size.width() : size.width();
        double y = box->isVReverse() ? -size.height() : size.height();
        const double theta = -box->rotateDegree() * std::numbers::pi / 180;
        double turnedX = x * std::cos(theta) - y * std::sin(theta);
        double turnedY = y * std::cos(theta) + x * std::sin(theta);
        // Shift keeps the larger direction along the box's axes; if both are equal, the vertical
        // one stays.
        if (shift) {
            if (std::abs(turnedX) > std::abs(turnedY))
                turnedY = 0;
            else
                turnedX = 0;
        }
        box->setImageOffsetInBox(m_boxOperation->startImagePoint() + QPointF(turnedX, turnedY));
        // Option switches the snapping off. The offset has to be stored first, because
        // getImageOffsetForAdsorb() is given nothing but the box.
        if (!(flags & objects::kOptionKeyMask))
            box->setImageOffsetInBox(page.getImageOffsetForAdsorb(*box));
        sendSelectedObjectInfo();
        m_boxOperation->changeMouseCursor();
        update();
        break;
    }
    case TKRBoxOperation::kModeZoomPressed: {
        // Guards the division below against a view without width.
        const double width = std::max(1, this->width());
        const double r = std::clamp((point.x() - m_boxOperation->getOperationPoint().x()) / width, -1.0, 1.0);
        // Maps the travel to a factor that reacts strongly at first and levels out at the ends.
        // Half the view's width to the right gives 0.75, so a start ratio of 2 becomes 3.5; half
        // to the left gives -0.75 and 0.5. Full travel at most doubles the ratio.
        const double e = r >= 0 ? 1 - (1 - r) * (1 - r) : (r + 1) * (r + 1) - 1;
        constexpr double kMaxDiagonalRatio = 100;
        // The lower limit is applied first and the upper one last, so 100 is not exceeded even if
        // the box's minimum were larger.
        const double ratio = std::min(std::max((1 + e) * m_boxOperation->startImageZoomingInBoxByDiagonalRatio(),
                                               box->getMinImageZooming()),
                                      kMaxDiagonalRatio);
        m_boxOperation->moveViewCursor(e);
        // Set before the offset, which reads the resulting imageZoomingInBox(). With a start zoom
        // of 1, a new zoom of 1.5 and a start offset of (10, 4), the offset becomes (15, 6).
        box->setImageZoomingInBoxByDiagonalRatio(ratio);
        // The photo grows about the box's reference point; a start without
        // a zoom has no scale to carry over.
        const double startZoom = m_boxOperation->startImageZooming();
        if (startZoom != 0)
            box->setImageOffsetInBox(m_boxOperation->startImagePoint() * (box->imageZoomingInBox() / startZoom));
        m_boxOperation->changeMouseCursor();
        update();
        sendSelectedObjectInfo();
        break;
    }
    default:
        break;
    }
}

// Normalized so that a band drawn up or to the left has a positive size: from (100, 100) to (40,
// 70) gives 60 by 30 at (40, 70).
QRectF TKRDocumentView::dragSelectionRect() const
{
    if (!m_isSelectObjectDrag)
        return QRectF();
    return QRectF(m_selectionPoint, m_dragMousePoint).normalized();
}

void TKRDocumentView::selectionBandDrag(bool command)
{
    TKRPageObject& page = *m_pageObject;
    // Read before the flag is set. On the first move m_oldDragRect may still hold the band of an
    // earlier drag, so no object is taken as having been inside it.
    const bool first = !m_isSelectObjectDrag;
    m_isSelectObjectDrag = true;
    const QRectF band = dragSelectionRect();
    std::array<QPointF, 4> newBand;
    std::array<QPointF, 4> oldBand;
    TKRUtils::getPointFromRect(band, newBand.data());
    TKRUtils::getPointFromRect(m_oldDragRect, oldBand.data());

    // The band changes only the objects that enter or leave it; the list is
    // copied because a group's reordering touches the selection, not the list.
    const TKRPageObject::ObjectList objects = page.getObjectArray();
    std::array<QPointF, 4> outline;
    auto inBand = [&](const std::array<QPointF, 4>& polygon, int count) {
        return foundation::IsContainedPolygonInPolygon(outline.data(), count, polygon.data(), 4);
    };
    for (const TKRPageObject::ObjectRef& object : objects) {
        const int count = viewOutline(page, *object, outline);
        const bool inNew = inBand(newBand, count);
        const bool inOld = !first && inBand(oldBand, count);
        // Leaving out unchanged objects is what lets the toggles below run once per crossing and
        // not on each move.
        if (inNew == inOld)
            continue;
        const qint64 index = page.getObjectIndex(object.get());
        const TKRPageObject::GroupRef group = page.groupObject(object.get());
        if (inNew) {
            // Another member has already brought the group in. The entering member only becomes
            // the last selected one, as toggling it could take the group out again.
            if (group && group->isSelected()) {
                page.moveToSelectionEnd(object);
                group->setLastSelectObject(object.get());
            } else {
                page.selectObject(index, true);
            }
            continue;
        }
        // With Command, leaving the band flips the object's state back, so objects that were
        // selected before the band passed over them regain their selection.
        if (command) {
            if (object->isSelected())
                page.resetSelectedObject(index);
            else
                page.selectObject(index, true);
            continue;
        }
        if (!group) {
            page.resetSelectedObject(index);
            continue;
        }
        // A group stays selected while at least one member is inside the band; it is dropped when
        // the last one has left. `outline` is overwritten here, which is harmless because it is
        // filled anew for each object.
        group->setLastSelectObject(object.get());
        bool memberInBand = false;
        for (const auto& member : group->allObjects()) {
            const int memberCount = viewOutline(page, *member, outline);
            if (inBand(newBand, memberCount)) {
                memberInBand = true;
                break;
            }
        }
        if (!memberInBand)
            page.deselectGroup(group);
    }
    sendSelectedObjectInfo();
    autoscroll(m_dragMousePoint);
    update();
    // Stored last, as the loop above needs the previous band for its comparison.
    m_oldDragRect = band;
}

void TKRDocumentView::autoscroll(const QPointF& point)
{
    // Nothing scrolls while the pointer is within the visible part, so this can be called on every
    // drag move.
    if (visibleRect().contains(point))
        return;
    // The scroll area steps towards the pointer the way a held button scrolls.
    if (auto* scroll = CanvasScrollView::enclosingScrollView(this)) {
        scroll->ensureVisible(int(point.x()), int(point.y()), 0, 0);
        rulerViewSetNeedDisplay();
    }
}

// ---- release ----

void TKRDocumentView::mouseUp(QMouseEvent* event)
{
    const QPointF point = event->position();
    const quint64 flags = canvas::modifierFlags(event->modifiers());
    makeTooltip();
    m_draggStartPoint = QPointF();
    // Repaints so that the band disappears once the flag is cleared.
    if (m_isSelectObjectDrag)
        update();
    m_isSelectObjectDrag = false;
    if (!m_pageObject)
        return;
    decideShowCautionMessage(point);
    // The end of a guide line's drag finishes the release. The page's object drag is cancelled and
    // the tools below are not reached.
    if (GuideLineEndOperation(point)) {
        TKRCoordPosWindowController::sharedInstance().orderOut();
        m_pageObject->cancelDraggObject();
        return;
    }

    m_pageObject->deleteBlankBox();
    switch (canvas::currentToolMode()) {
    case canvas::kToolModePalm:
        m_boxOperation->changeOpenHandCursor();
        break;
    case canvas::kToolModeText:
        sendSelectedObjectInfo();
        update();
        break;
    case canvas::kToolModeShape:
        // The temporary shape becomes a page object, then the tool returns to selection. The
        // selection info is sent again afterwards, when the tool has changed.
        if (m_pageObject->tempShapeObject()) {
            m_pageObject->setShapeObject();
            sendSelectedObjectInfo();
            update();
            if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
                palette->changeSelectMode();
            sendSelectedObjectInfo();
        }
        break;
    case canvas::kToolModeBackColor:
        paintFillArea(point);
        break;
    case canvas::kToolModeLupe:
        if (m_lupeDraggMode) {
            // dragSelectionRect() is already empty at this point because the flag was cleared
            // above, so the band stored by the last drag move is used.
            const QRectF band = m_oldDragRect;
            const QRectF visible = visibleRect();
            // Picks the smaller of the two scales so that the whole band fits. For a visible area
            // of 800 by 600 and a band of 200 by 100, 0.75 > 0.5 selects the width and gives 4,
            // where the height would give 6. A band with one side of zero is divided by its other
            // side.
            const double factor = visible.height() / visible.width() > band.height() / band.width()
                                      ? visible.width() / band.width()
                                      : visible.height() / band.height();
            const QPointF shift = m_showRulerSwitch ? QPointF(20, -20) : QPointF(5, -30);
            const QPointF centre = m_pageObject->getLayerPointFromViewPoint(band.center() + shift);
            platform::NotificationCenter::defaultCenter().post(
                canvas::kChangeScaleDocumentWindow, this,
                {{platform::kNotificationObjectKey, getScaleRatio() * factor},
                 {canvas::kCenterPoint, centre}});
            m_lupeDraggMode = false;
        } else {
            // A band that stayed under the minimum in both directions is handled as a click at the
            // release point.
            changeScaleRatio(flags & objects::kOptionKeyMask, point, 1);
        }
        sendSelectedObjectInfo();
        update();
        break;
    case canvas::kToolModeSelect:
        // The press may have opened a text for editing, so the drag it began is cancelled and not
        // committed.
        if (textEditing()) {
            sendSelectedObjectInfo();
            m_pageObject->cancelDraggObject();
            update();
        } else {
            selectToolUp(point, flags);
        }
        break;
    default:
        break;
    }
}

// Does nothing if the point is on no fill area or if the editor data holds no usable colour.
void TKRDocumentView::paintFillArea(const QPointF& point)
{
    const qint64 index = m_pageObject->pointOnFillArea(point);
    if (index == TKRPageObject::kNotFound)
        return;
    const QVariant colour = canvas::editorDataInfo().value(objects::kAppMenuColorRGB);
    if (!colour.canConvert<ColorRGB>())
        return;
    m_pageObject->setFillRectColor(colour.value<ColorRGB>(), index);
    sendSelectedObjectInfo();
    update();
}

// Ends the drag in one of three ways: a drop on a box or placeholder, an ordinary move, or a
// cancel when the page would exceed its limits. A press that never became a real drag only has its
// placeholders undone.
void TKRDocumentView::selectToolUp(const QPointF& point, quint64 flags)
{
    TKRPageObject& page = *m_pageObject;
    int hit = TKRBaseObject::kHitNone;
    if (const objects::PlacedObject* object = lastSelectedHit(point, &hit)) {
        if (isRotationHandle(hit))
            m_boxOperation->changeRotateCursor(handleCursorAngle(*object, hit));
        else
            applyHandleCursor(*object, hit, flags);
    }
    // The overlay is told of the release before its mode may be reset to 0 below.
    m_boxOperation->mouseUp(point);
    if (hit == TKRBaseObject::kHitNone) {
        m_boxOperation->changeDefMouseCursor();
        m_boxOperation->setOperationMode(0);
    }

    if (page.draggedObject()) {
        // A photo moved or exchanged at the release and the drag itself are one step.
        const CanvasReleaseUndoGroup step(page.undoManager());
        // The placeholders are added to the page's own counts, since keeping them would leave them
        // on the page as further objects. They count as boxes only if they are of that kind.
        qsizetype objectCount = page.totalObjectCount();
        qsizetype boxCount = page.boxObjectCount();
        for (const TKRPageObject::ObjectRef& blank : page.getBlankObjectArray()) {
            ++objectCount;
            if (blank->objectType() == TKRBaseObject::BoxType)
                ++boxCount;
        }
        // Runs before the limits are tested because it may lower both counts through its
        // references. True means that it has ended the drag itself.
        if (page.selectedObjectAndGroupArray().size() == 1 && boxDropRelease(point, flags, objectCount, boxCount))
            return;
        const bool tooManyObjects = objectCount > TKRPageObject::kMaxObjectCount;
        const bool tooManyBoxes = boxCount > TKRPageObject::kMaxBoxObjectCount;
        // Over a limit the placeholders are undone first and the drag is cancelled after. The box
        // message is chosen only when the box limit alone is exceeded.
        if (tooManyObjects || tooManyBoxes) {
            page.undoBoxFromBlankBox();
            m_dropBox->hide();
            page.cancelDraggObject();
            update();
            showObjectMaxAlert(tooManyBoxes && !tooManyObjects ? 1 : 0);
            return;
        }
        m_dropBox->hide();
        page.endDraggObject();
        sendSelectedObjectInfo();
        update();
    } else if (page.draggingObject()) {
        page.undoBoxFromBlankBox();
        sendSelectedObjectInfo();
        page.cancelDraggObject();
        update();
    }
}

// The common ending for a box let go on its own placeholder: the placeholder is turned back into
// the box and the drag is dropped, so no move is committed.
void TKRDocumentView::returnBoxToPlaceholder()
{
    m_pageObject->undoOneBoxFromBlankBox();
    m_dropBox->hide();
    sendSelectedObjectInfo();
    m_pageObject->cancelDraggObject();
    update();
}

// Decides what a single dragged object does to the box it is let go on. True says that the release
// is finished. False leaves selectToolUp() to check the limits and end the drag, which is also the
// result after a photo has been moved or exchanged. The selection must hold exactly one entry, as
// first() is used untested.
bool TKRDocumentView::boxDropRelease(const QPointF& point, quint64 flags, qsizetype& objectCount,
                                     qsizetype& boxCount)
{
    TKRPageObject& page = *m_pageObject;
    const TKRPageObject::ObjectRef dragged = page.selectedObjectAndGroupArray().first();
    std::shared_ptr<TKRBoxObject> target;
    if (flags & objects::kCommandKeyMask) {
        // The placeholders have left the list since the drop box took its
        // index: the box it marked is looked up by itself.
        const TKRPageObject::ObjectRef object = m_dropBoxTarget.lock();
        // The box must still be on the page and must not be the dragged one; otherwise the release
        // is treated as having no target.
        if (object && object != dragged && page.indexOfObject(object.get()) >= 0)
            target = std::dynamic_pointer_cast<TKRBoxObject>(object);
    } else {
        for (const qint64 index : page.pointOnObjects(point)) {
            const TKRPageObject::ObjectRef object = page.getObjectArray().value(index);
            if (object != dragged && (target = unlockedDropPhotoBox(object)))
                break;
        }
    }
    if (!target) {
        // Without a target the placeholder is still a valid place to let go; anywhere else this is
        // an ordinary move.
        if (page.pointOnBlankObject(point) == TKRPageObject::kNotFound)
            return false;
        returnBoxToPlaceholder();
        return true;
    }
    // Both sides must be unlocked photo boxes and the drag must have held the body, so a resize
    // that ends over another box moves no photo.
    const std::shared_ptr<TKRBoxObject> draggedBox = unlockedDropPhotoBox(dragged);
    if (!draggedBox || !unlockedDropPhotoBox(target) || dragged->handringTrackerNumber() != TKRBaseObject::kHitBody)
        return false;

    const TKRPageObject::ObjectList& blanks = page.getBlankObjectArray();
    if (blanks.size() == 1) {
        const TKRPageObject::ObjectRef blank = blanks.first();
        const qint64 blankIndex = page.getBlankObjectDeleteIndexArray().value(0, -1);
        const QRectF blankRect = page.getViewRectFromLayerRect(blank->getRect());
        // Turns the point into the placeholder's unrotated frame, so that a plain rectangle test
        // works for a rotated box.
        const bool onBlank =
            blankRect.contains(TKRUtils::rotatePoint(point, blank->rotateDegree(), blankRect.center()));
        // The placeholder wins if it is itself the target, or if the point is on it and the
        // target's index comes before the placeholder's.
        if (blank == target || (page.getObjectIndex(target.get()) < blankIndex && onBlank)) {
            returnBoxToPlaceholder();
            return true;
        }
    }
    // Read together with the two template flags before the page is changed below. A fixed box
    // passes the index on as book::kObjectIndex.
    const qint64 placeholderIndex = page.getBlankObjectDeleteIndexArray().value(0, -1);
    const bool draggedFlag = draggedBox->isTemplateImage();
    const bool targetFlag = target->isTemplateImage();

    // The dragged box must not belong to a group for its photo to move into an empty box.
    if (!target->hasImage() && draggedBox->hasImage() && !page.groupObject(dragged.get())) {
        // The photo moves into the empty box; the dragged box stays where it was.
        page.undoOneBoxFromBlankBox();
        QVariantMap from = draggedBox->getInsideInformation();
        QVariantMap to = target->getInsideInformation();
        movePhotoEntries(from, to);
        // Called after the entries have moved, so both maps already describe the result: `from`
        // has lost its photo and `to` has it.
        to = TKRBoxObject::getDecoration(from, to);
        if (draggedBox->isFixed()) {
            from.insert(book::kObjectIndex, placeholderIndex);
            page.changeObjectInsideInfoFromFixed(draggedBox, target, from, to);
            // The placeholder counted by selectToolUp() has just been undone, so it is taken out
            // of the counts again. Three objects and one placeholder came in as 4 and go back as
            // 3.
            --objectCount;
            --boxCount;
        } else {
            page.changeObjectInsideInfoFromFloating(target, draggedBox, to);
        }
        // The flags are handed over crosswise, the target's to the dragged box and the dragged
        // box's to the target, so each stays with its photo.
        page.changeObjectTemplateImageFlag(draggedBox, target, targetFlag, draggedFlag);
        return false;
    }
    // An exchange needs the drop box to be visible and the pointer to be on it. Letting go
    // elsewhere on the target simply leaves the dragged box there.
    if (!draggedBox->hasImage() || m_dropBox->isHidden() || !m_dropBox->containsPoint(point))
        return false;

    // The two photos change places.
    page.undoOneBoxFromBlankBox();
    const QVariantMap draggedInfo = draggedBox->getInsideInformation();
    const QVariantMap targetInfo = target->getInsideInformation();
    QVariantMap from = draggedInfo;
    QVariantMap to = targetInfo;
    exchangePhotoEntries(from, to);
    if (draggedBox->isFixed()) {
        from.insert(book::kObjectIndex, placeholderIndex);
        // Two fixed boxes swap their entries as they are. With a floating target its decoration is
        // worked out through getDecoration() first.
        if (target->isFixed()) {
            page.changeObjectInsideInfoReplace(draggedBox, target, from, to);
        } else {
            to = TKRBoxObject::getDecoration(from, to);
            page.changeObjectInsideInfoFromFixed(draggedBox, target, from, to);
        }
        --objectCount;
        --boxCount;
    } else {
        // A floating photo replaces the box's photo and leaves the page.
        to = targetInfo;
        // Starts again from the target's own information, so the exchange above has no effect in
        // this branch. Only the photo's entries are replaced.
        to.insert(objects::kInsidePath, draggedInfo.value(objects::kInsidePath));
        to.insert(objects::kInsideOriginalPath, draggedInfo.value(objects::kInsideOriginalPath));
        // If both boxes show the same path, the target keeps its own description.
        if (draggedInfo.value(objects::kInsidePath) != targetInfo.value(objects::kInsidePath))
            to.insert(objects::kInsideDescription, draggedInfo.value(objects::kInsideDescription));
        to = TKRBoxObject::getDecoration(draggedInfo, to);
        page.changeObjectInsideInfoFromFloating(target, draggedBox, to);
    }
    page.changeObjectTemplateImageFlag(draggedBox, target, targetFlag, draggedFlag);
    return false;
}

// ---- secondary click ----

void TKRDocumentView::rightMouseDown(QMouseEvent* event)
{
    // Remembered for both ways into the menu, so that a paste has a position.
    m_lastMousePosition = event->position();
    ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance();
    // A secondary press leaves the other tools for selection. While a text is being edited it only
    // ends the editing and the tool stays; without editing, the text case runs on through the
    // shape case, which clears an unfinished shape.
    switch (canvas::currentToolMode()) {
    case canvas::kToolModeText:
        if (textEditing()) {
            stopEditing(false);
            break;
        }
        [[fallthrough]];
    case canvas::kToolModeShape:
        if (m_pageObject)
            m_pageObject->clearShapeObject();
        [[fallthrough]];
    case canvas::kToolModePalm:
    case canvas::kToolModeBackColor:
    case canvas::kToolModeLupe:
        if (palette)
            palette->changeSelectMode();
        sendSelectedObjectInfo();
        update();
        break;
    default:
        break;
    }
    // A right press gets its menu from the context-menu event that follows;
    // a Control-press has none, so it opens the menu itself.
    if (event->button() != Qt::RightButton)
        openContextMenu(event->position(), event->globalPosition().toPoint());
}

// ---- alerts ----

void TKRDocumentView::showObjectMaxAlert(int code)
{
    // The alert's own loop must not run inside the mouse handler.
    QTimer::singleShot(0, this, [code] {
        // Runs from the event loop, and not at all if the view has been destroyed by then. Without
        // a UI service the alert is skipped silently.
        platform::UiServices* ui = platform::UiServices::instance();
        if (!ui)
            return;
        platform::AlertRequest request;
        request.title = QStringLiteral("STR_COMMON_ERROR_TITLE");
        // Code 1 is sent by selectToolUp() when only the box limit is exceeded; the other callers
        // pass 0.
        request.message =
            code == 1 ? QStringLiteral("STR_WARNING_NOT_PUT_ANY_IMAGE") : QStringLiteral("STR_WARNING_NOT_PUT_ANY_MORE");
        request.buttons = {QStringLiteral("STR_COMMON_OK_BTN")};
        request.style = platform::AlertStyle::Warning;
        ui->alert(request);
    });
}

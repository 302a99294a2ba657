// Dragging the selection with the mouse: moving, resizing and rotating, the
// placeholder boxes that keep a layout's slot while its photo is dragged out,
// and the undo step of a committed drag.

#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using LineEnds = std::optional<std::pair<QPointF, QPointF>>;

// Hit codes fall into ranges: -1 is a miss, 0 the body, 1 to 8 the resize handles and 9 to 12 the
// rotation handles. startDraggObject and draggObject both choose the kind of drag by these bounds.
constexpr int kHitNone = -1;
constexpr int kHitBody = 0;
constexpr int kLastResizeHandle = 8;
constexpr int kLastRotationHandle = 12;

bool isLine(const objects::PlacedObject& object) { return object.objectType() == TKRBaseObject::LineType; }

LineEnds lineEndsOf(const objects::PlacedObject& object)
{
    if (const auto* line = dynamic_cast<const TKRLineObject*>(&object))
        return std::pair(line->getStartPoint(), line->getEndPoint());
    return std::nullopt;
}

// The rotation a recorded frame stands at: the recorded angle, else the
// object's own; a line's frame is never turned.
double recordedAngle(const objects::PlacedObject& object, const QVariantMap& options)
{
    if (isLine(object))
        return 0;
    const QVariant angle = options.value(objects::kAppMenuAngle);
    return angle.isValid() ? angle.toDouble() : object.rotateDegree();
}

// Reads past the end as a default value, so a record whose options or line ends are shorter than
// its objects gives empty options or no ends. Only the upper bound is tested; the index must not
// be negative.
template <class T>
T at(const QList<T>& list, qsizetype index)
{
    return index < list.size() ? list.at(index) : T();
}

} // namespace

// ---- arming ----

void TKRPageObject::clearDragLists()
{
    m_draggObjectArray.clear();
    m_draggStartObjectRect.clear();
    m_draggStartObjectRectOnPage.clear();
    m_draggStartObjectOptions.clear();
    m_selectedBlankObjectArray.clear();
    m_draggStartBlankObjectRect.clear();
    m_draggStartBlankObjectRectOnPage.clear();
    m_draggStartBlankObjectOptions.clear();
    m_blankObjectDeleteIndexArray.clear();
}

// Arms a drag: finds what was grabbed, checks that the hit allows it, then records the start state
// of the whole selection. Each early return leaves m_isStartDragged false, and draggObject then
// ignores the steps that follow.
void TKRPageObject::startDraggObject(const QPointF& point)
{
    clearDragLists();
    m_isStartDragged = false;
    m_isDraggedObj = false;
    m_resizeClipping = kHitNone;
    if (m_selectedObjectArray.isEmpty())
        return;

    // A handle of a selected object or of its group; the later-selected wins.
    const qint64 onObject = pointOnDragPointIncludeSelected(point);
    const qint64 onGroup = pointOnGroupDragPointIncludeSelected(point);
    qint64 selectionIndex = kNotFound;
    // The larger selection index is the later-selected object: a handle of entry 2 and a group
    // handle of entry 4 give 4. The maximum is taken only when both were found, so that kNotFound
    // takes no part in it.
    if (onObject != kNotFound && onGroup != kNotFound)
        selectionIndex = std::max(onObject, onGroup);
    else
        selectionIndex = onObject != kNotFound ? onObject : onGroup;

    ObjectRef object;
    if (selectionIndex != kNotFound) {
        object = m_selectedObjectArray.at(selectionIndex);
    } else {
        const qint64 index = pointOnObject(point);
        if (index == kNotFound)
            return;
        object = m_objectArray.at(index);
        // Inside a group the member singled out last leads.
        if (const GroupRef group = groupObject(object.get()); group && !group->drawTrackerObjects().isEmpty())
            object = group->drawTrackerObjects().last();
        // Without a handle hit, only an object that is already selected can be dragged.
        if (!m_selectedObjectArray.contains(object))
            return;
    }
    // Done before the drag list is built from the selection, and for a locked object too, although
    // that one is not dragged.
    appendToSelection(object);
    if (object->isLocked())
        return;

    objects::PlacedObject* target = object.get();
    int hit = object->hitTest(point);
    // A point that misses the object itself can still hit its group, which then decides what kind
    // of drag is allowed.
    if (hit == kHitNone) {
        if (const GroupRef group = groupObject(object.get())) {
            target = group.get();
            hit = group->hitTest(point);
        }
    }
    bool draggable = false;
    if (hit == kHitBody) {
        // A photo box with an image can be taken by its body even when it cannot move, which is
        // how a photo gets out of a fixed slot.
        const auto* box = dynamic_cast<const TKRBoxObject*>(target);
        draggable = target->canMove() || (box && box->objectType() == TKRBaseObject::BoxType && box->hasImage());
    } else if (hit >= 1 && hit <= kLastResizeHandle) {
        draggable = target->canResize();
    } else if (hit > kLastResizeHandle && hit <= kLastRotationHandle) {
        // A line passes for the rotation handles whatever canRotate says; draggRotate makes the
        // same exception.
        draggable = target->canRotate() || isLine(*target);
    }
    if (!draggable)
        return;

    m_resizeClipping = hit;
    m_draggStartpoint = point;
    // From here on the drag is certain, and the start lists are filled in step with this one.
    m_draggObjectArray = selectedObjectAndGroupArray();
    GroupList groups;
    for (const ObjectRef& dragged : std::as_const(m_draggObjectArray)) {
        QVariantMap options;
        const QRectF frame = dragged->getRectAndAttributes(&options);
        // The view frame gives draggRotate its centre, while the page frame and the options go
        // into the undo record.
        m_draggStartObjectRect.append(getViewRectFromLayerRect(frame));
        m_draggStartObjectRectOnPage.append(frame);
        m_draggStartObjectOptions.append(options);
        if (const auto box = std::dynamic_pointer_cast<TKRBoxObject>(dragged);
            box && box->objectType() == TKRBaseObject::BoxType) {
            // Remembers the frame that undoBoxFromBlankBox and undoOneBoxFromBlankBox return the
            // box to.
            box->setBeforeRect();
            if (box->isFixed() && box->hasImage() && hit == kHitBody) {
                // The slot stays in the layout while its photo is dragged out.
                auto blank = std::make_shared<TKRBoxObject>(true);
                blank->setRect(box->getRect());
                blank->setRotateDegree(box->rotateDegree());
                blank->setImageAutoFit(box->imageAutoFit());
                const qsizetype slot = m_objectArray.indexOf(box);
                if (slot >= 0) {
                    // The placeholder takes the slot, and the box goes in again just below the
                    // texts. With 10 objects, 3 of them texts, and the box at 2, the placeholder
                    // lands at 2 and the box at 7, leaving the texts at 8 to 10 of now 11 objects.
                    m_objectArray.replace(slot, blank);
                    m_objectArray.insert(m_objectArray.size() - textObjectCount(), box);
                }
                // The box is freed for the drag; the second flag remembers that it was fixed, so
                // that a cancelled drag can fix it again.
                box->setFixed(false);
                box->setBeforeFixed(true);
                QVariantMap blankOptions;
                const QRectF blankFrame = blank->getRectAndAttributes(&blankOptions);
                m_draggStartBlankObjectRect.append(getViewRectFromLayerRect(blankFrame));
                m_draggStartBlankObjectRectOnPage.append(blankFrame);
                m_draggStartBlankObjectOptions.append(blankOptions);
                m_selectedBlankObjectArray.append(blank);
            } else {
                // Clears what an earlier drag may have left, since undoBoxFromBlankBox picks its
                // boxes by this flag.
                box->setBeforeFixed(false);
            }
        }
        dragged->startHandringTracekrWith(hit);
        // Selected members of one group share it, so it is collected once.
        if (const GroupRef group = groupObject(dragged.get()); group && !groups.contains(group))
            groups.append(group);
    }
    // A group starts after its members, so that it sees them tracking.
    for (const GroupRef& group : std::as_const(groups))
        group->startHandringTracekrWith(hit);

    // Set last, when the lists are complete.
    m_isStartDragged = true;
    m_draggDirection = 0;
}

// ---- one step ----

void TKRPageObject::draggObject(const QPointF& point, quint64 modifierFlags)
{
    if (m_selectedObjectArray.isEmpty() || !m_isStartDragged)
        return;
    if (m_resizeClipping < kHitBody || m_resizeClipping > kLastRotationHandle) {
        qWarning() << "Drag step without a valid hit code:" << m_resizeClipping;
        return;
    }
    // Settled by the first step and kept for the whole drag, for use in resizing: 1 is horizontal,
    // -1 vertical, and a tie counts as horizontal. A first offset of (3, -5) gives -1.
    if (m_draggDirection == 0) {
        const QPointF d = point - m_draggStartpoint;
        m_draggDirection = std::fabs(d.x()) >= std::fabs(d.y()) ? 1 : -1;
    }
    m_isPushAltKey = (modifierFlags & objects::kOptionKeyMask) != 0;
    // Stays set even if the pointer comes back to its start, and endDraggObject commits only when
    // it is set.
    if (point != m_draggStartpoint)
        m_isDraggedObj = true;

    const PlacedList units = selectedGroupObjectArray();
    if (units.isEmpty())
        return;
    if (m_resizeClipping == kHitBody)
        draggMove(units, point, modifierFlags);
    else if (m_resizeClipping <= kLastResizeHandle)
        draggResize(units, point, modifierFlags);
    else
        draggRotate(units, point, modifierFlags);
}

// R is the enclosing frame of the turned object and U the unturned frame. The option key switches
// off the smart guides only; guide lines and page edges still attract.
QRectF TKRPageObject::draggSnappedRect(const QRectF& R, const QRectF& U, double degree, bool optionHeld)
{
    // Guide lines and page edges win; smart guides take the axes they left.
    QRectF A = getAdsorbRect(R, true);
    if (m_showSmartGuide && !optionHeld) {
        const QRectF S = getAbsorbSmartGuideRect(U, m_offset, m_paperRatio * m_scaleRatio, degree);
        // An unchanged coordinate means that nothing caught this axis. With R at (100, 50) and A
        // at (103, 50), x keeps 103 and y is taken from the smart guide.
        if (A.x() == R.x())
            A.moveLeft(S.x());
        if (A.y() == R.y())
            A.moveTop(S.y());
    }
    return A;
}

void TKRPageObject::draggMove(const PlacedList& units, const QPointF& point, quint64 modifierFlags)
{
    const QPointF d = point - m_draggStartpoint;
    const objects::PlacedObject& key = *units.last();
    // Each step starts from the frame at the start of the drag plus the whole pointer travel, so
    // snapping does not add up from step to step.
    const QRectF U = getLayerRectFromViewRect(getViewRectFromLayerRect(key.getRectResizeStart()).translated(d));
    const QRectF R = isLine(key) ? U : TKRUtils::circumscribedRect(U, key.rotateDegree());
    const QRectF A = draggSnappedRect(R, U, key.rotateDegree(), m_isPushAltKey);
    // Only the key object is snapped; the others take over its offset, which keeps their distances
    // to it.
    const QPointF snap = A.topLeft() - R.topLeft();

    // Shift keeps the move on the axis the pointer went further along, decided
    // anew at every step.
    bool moveX = true;
    bool moveY = true;
    if (modifierFlags & objects::kShiftKeyMask) {
        // An offset of (30, 12) moves by (30, 0). On a tie the move is vertical, unlike the tie in
        // m_draggDirection.
        moveX = std::fabs(d.x()) > std::fabs(d.y());
        moveY = !moveX;
    }
    const QPointF step(moveX ? d.x() : 0, moveY ? d.y() : 0);
    const QPointF snapped(moveX ? snap.x() : 0, moveY ? snap.y() : 0);
    for (const PlacedRef& unit : units) {
        if (!unit->canMove())
            continue;
        // The pointer travel is in view units and the snap in layer units, so one is added before
        // the conversion back and the other after it.
        const QRectF view = getViewRectFromLayerRect(unit->getRectResizeStart()).translated(step);
        unit->setRect(getLayerRectFromViewRect(view).translated(snapped));
        keepInRange(*unit);
    }
}

void TKRPageObject::draggResize(const PlacedList& units, const QPointF& point, quint64 modifierFlags)
{
    const int handle = int(m_resizeClipping);
    const bool dirIsH = m_draggDirection == 1;
    objects::PlacedObject& key = *units.last();
    // The key object turns the pointer position into its own resize offset, taking handle,
    // modifier keys and direction into account; the others are scaled from that result.
    const QPointF moved =
        key.getRealMoveValueFor(getLayerPointFromViewPoint(point), handle, modifierFlags, dirIsH, *this);

    // The others grow by the key object's fraction of its own size.
    const QSizeF keySize = getLayerSizeFromViewSize(getViewSizeFromLayerSize(key.getRectResizeStart().size()));
    const QSizeF perView = getLayerSizeFromViewSize(QSizeF(1, 1));
    // Holds the key object's growth as a fraction, times the layer length of one view unit. If the
    // key is 2000 wide and grows by 500, and a view unit is 10, rx is 0.25 * 10 = 2.5; another
    // object 800 wide measures 80 in the view and gets 2.5 * 80 = 200, a quarter of its width. A
    // key without width or height passes on 0 for that axis.
    const double rx = keySize.width() != 0 ? moved.x() / keySize.width() * perView.width() : 0;
    const double ry = keySize.height() != 0 ? moved.y() / keySize.height() * perView.height() : 0;

    key.resizeObject(moved, handle, modifierFlags, dirIsH, QPointF());
    if (units.size() < 2)
        return;
    // Stops before the last unit, which is the key object and has been resized already.
    for (qsizetype i = 0; i + 1 < units.size(); ++i) {
        objects::PlacedObject& other = *units.at(i);
        if (!other.canResize())
            continue;
        const QSizeF view = getViewSizeFromLayerSize(other.getRectResizeStart().size());
        other.resizeObject(QPointF(rx * view.width(), ry * view.height()), handle, modifierFlags, dirIsH, QPointF());
        keepInRange(other);
    }
}

void TKRPageObject::draggRotate(const PlacedList& units, const QPointF& point, quint64 modifierFlags)
{
    if (m_draggStartObjectRect.isEmpty())
        return;
    // The centre comes from the start frame, so it stays put while the objects turn.
    const QPointF c = m_draggStartObjectRect.last().center();
    const QPointF now = point - c;
    const QPointF start = m_draggStartpoint - c;
    // The angle runs from the start of the drag to the pointer, not from the previous step. Seen
    // from the centre, a start at (10, 0) and a pointer at (0, 10) give 90. atan2 jumps between
    // 180 and -180, so the difference is normalized.
    const double angle = TKRBaseObject::normalizedDegree(
        (std::atan2(now.y(), now.x()) - std::atan2(start.y(), start.x())) * 360 / (2 * std::numbers::pi));
    for (const PlacedRef& unit : units) {
        if (!isLine(*unit) && !unit->canRotate())
            continue;
        unit->rotateObject(angle, modifierFlags);
        keepInRange(*unit);
    }
}

// ---- committing and cancelling ----

TKRPageObject::DragRecord TKRPageObject::dragStartRecord() const
{
    DragRecord record;
    record.objects = m_draggObjectArray;
    record.rects = m_draggStartObjectRectOnPage;
    record.options = m_draggStartObjectOptions;
    record.blankObjects = m_selectedBlankObjectArray;
    record.blankRects = m_draggStartBlankObjectRectOnPage;
    record.blankOptions = m_draggStartBlankObjectOptions;
    record.indexes = m_blankObjectDeleteIndexArray;
    return record;
}

// Commits the drag as one undo step. Without any pointer movement nothing is registered, and the
// lists are just emptied.
void TKRPageObject::endDraggObject()
{
    m_isStartDragged = false;
    if (m_selectedObjectArray.isEmpty())
        return;
    if (m_isDraggedObj) {
        // Placeholders the canvas left in the list go out first, so that each
        // returns to a recorded slot.
        if (std::any_of(m_selectedBlankObjectArray.cbegin(), m_selectedBlankObjectArray.cend(),
                        [this](const ObjectRef& blank) { return m_objectArray.contains(blank); }))
            deleteBlankBox();
        // Taken after deleteBlankBox, whose indexes it has to include.
        DragRecord record = dragStartRecord();

        // Back from the last to the first, each at its slot, within the limits.
        qsizetype returned = record.blankObjects.size();
        // Each index was noted with the earlier placeholders already gone, so only the reverse
        // order gives the old list back. From A, p, C, q the removals note 1 for p and 2 for q; q
        // goes back at 2 first, then p at 1.
        for (qsizetype i = record.blankObjects.size() - 1; i >= 0; --i) {
            if (i >= record.indexes.size() || boxObjectCount() + 1 > kMaxBoxObjectCount
                || m_objectArray.size() + 1 > kMaxObjectCount) {
                qWarning() << "A placeholder box does not fit on the page any more";
                break;
            }
            insertAt(record.blankObjects.at(i), record.indexes.at(i));
            returned = i;
        }
        if (returned > 0) {
            // Only the placeholders that went back belong to the step.
            record.blankObjects = record.blankObjects.mid(returned);
            record.blankRects = record.blankRects.mid(returned);
            record.blankOptions = record.blankOptions.mid(returned);
            record.indexes = record.indexes.mid(returned);
        }

        for (const ObjectRef& dragged : std::as_const(record.objects)) {
            // A blank entry for each object keeps lineEnds parallel; the loop further down fills
            // in those of the lines.
            record.lineEnds.append(std::nullopt);
            dragged->endHandringTracker();
            keepInRange(*dragged);
            // A group is recorded once, however many members were dragged, followed by its nested
            // groups, each with the rotation it started from.
            const GroupRef group = groupObject(dragged.get());
            if (!group || record.groups.contains(group))
                continue;
            record.groups.append(group);
            record.groupRotations.append(group->rotateDegreeStart());
            for (const GroupRef& nested : group->involveObjectArray()) {
                if (record.groups.contains(nested))
                    continue;
                record.groups.append(nested);
                record.groupRotations.append(nested->rotateDegreeStart());
            }
            group->endHandringTracker();
        }
        // A frame cannot tell which diagonal a line follows: its start points
        // come from its start frame and the direction it had then.
        for (qsizetype i = 0; i < record.objects.size(); ++i) {
            if (const auto* line = dynamic_cast<const TKRLineObject*>(record.objects.at(i).get()))
                record.lineEnds[i] = std::pair(line->getStartPointResizeStart(), line->getEndPointResizeStart());
        }

        UndoGroup step(m_undoMan);
        thumbnailRedraw();
        // The undo registers moveObjectInsertObject as its redo, and that registers the undo
        // again, so the two alternate.
        registerUndo([this, record] { moveObjectRemoveObject(record); });
    }
    clearDragLists();
    m_isDraggedObj = false;
}

// Puts everything back without registering an undo step. The group rotations are collected first,
// because the handles still hold their start values at that point.
void TKRPageObject::cancelDraggObject()
{
    DragRecord record = dragStartRecord();
    for (const ObjectRef& dragged : std::as_const(record.objects)) {
        const GroupRef group = groupObject(dragged.get());
        if (group && !record.groups.contains(group)) {
            record.groups.append(group);
            record.groupRotations.append(group->rotateDegreeStart());
        }
    }
    // The order matters: deleteBlankBox notes the slots that undoBoxFromBlankBox then puts the
    // boxes into.
    deleteBlankBox();
    undoBoxFromBlankBox();
    cancelMoveObject(record);
    for (const ObjectRef& dragged : std::as_const(record.objects))
        dragged->cancelHandringTracker();
    for (const GroupRef& group : std::as_const(record.groups))
        group->cancelHandringTracker();
    clearDragLists();
    m_resizeClipping = kHitNone;
    m_isStartDragged = false;
    m_isDraggedObj = false;
}

// ---- placeholder boxes ----

void TKRPageObject::deleteBlankBox()
{
    for (const ObjectRef& blank : std::as_const(m_selectedBlankObjectArray)) {
        const qsizetype index = m_objectArray.indexOf(blank);
        if (index < 0)
            continue;
        // The index counts in the list as it is now, after the removal of the placeholders before
        // this one; those who put them back have to go through the indexes in reverse.
        m_blankObjectDeleteIndexArray.append(index);
        m_objectArray.removeAt(index);
    }
}

void TKRPageObject::moveInList(const ObjectRef& object, qint64 index)
{
    // The object comes out before it goes in, so index refers to the list without it. An object
    // that is not on the page is not added.
    if (m_objectArray.removeAll(object) > 0)
        insertAt(object, index);
}

// Handles exactly one selected box with one placeholder and leaves other cases alone. The index
// used here was noted by deleteBlankBox.
void TKRPageObject::undoOneBoxFromBlankBox()
{
    if (m_selectedBlankObjectArray.size() != 1 || m_selectedObjectArray.size() != 1)
        return;
    const auto box = std::dynamic_pointer_cast<TKRBoxObject>(m_selectedObjectArray.first());
    if (!box || box->objectType() != TKRBaseObject::BoxType)
        return;
    box->setRect(movingObjectRange(box->getBeforeRect(), box->rotateDegree()));
    if (box->isBeforeFixed())
        box->setFixed(true);
    box->setBeforeFixed(false);
    if (!m_blankObjectDeleteIndexArray.isEmpty())
        moveInList(box, m_blankObjectDeleteIndexArray.first());
}

void TKRPageObject::undoBoxFromBlankBox()
{
    qsizetype next = m_blankObjectDeleteIndexArray.size() - 1;
    // Boxes and indexes are both taken from the end, so the k-th box that was fixed gets the k-th
    // noted slot. This counts on the selection listing the boxes in the order their placeholders
    // were made.
    for (qsizetype i = m_selectedObjectArray.size() - 1; i >= 0; --i) {
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(m_selectedObjectArray.at(i));
        if (!box || box->objectType() != TKRBaseObject::BoxType || !box->isBeforeFixed())
            continue;
        box->setRect(box->getBeforeRect());
        box->setFixed(true);
        box->setBeforeFixed(false);
        // A box with no index left for it goes to the bottom of the list.
        moveInList(box, next >= 0 ? m_blankObjectDeleteIndexArray.at(next) : 0);
        --next;
    }
}

// ---- the undo halves ----

void TKRPageObject::restoreDragFrames(const DragRecord& record, bool onlyMovable, DragRecord& replaced,
                                      QList<BoxRef>* refixed)
{
    replaced.objects = record.objects;
    replaced.blankObjects = record.blankObjects;
    replaced.blankRects = record.blankRects;
    replaced.blankOptions = record.blankOptions;
    replaced.groups = record.groups;
    for (qsizetype i = 0; i < record.objects.size(); ++i) {
        const ObjectRef& object = record.objects.at(i);
        QVariantMap current;
        // Read before anything is set, and also for an object skipped below, so that replaced
        // stays parallel to the objects.
        replaced.rects.append(object->getRectAndAttributes(&current));
        replaced.options.append(current);
        replaced.lineEnds.append(lineEndsOf(*object));
        if ((onlyMovable && !object->canMove()) || i >= record.rects.size())
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        const bool wasFixed = box && box->isFixed();
        const QVariantMap options = at(record.options, i);
        const LineEnds ends = at(record.lineEnds, i);
        auto* line = dynamic_cast<TKRLineObject*>(object.get());
        // A line is restored by its two ends, since its frame alone leaves the direction open.
        if (line && ends) {
            line->setStartPoint(ends->first, ends->second, options);
            keepInRange(*line);
        } else {
            object->setRect(movingObjectRange(record.rects.at(i), recordedAngle(*object, options)), options);
        }
        if (refixed && box && !wasFixed && box->isFixed())
            refixed->append(box);
    }
    // Each group gets its rotation back, the rotation it had going to the other list.
    replaced.groupRotations.resize(record.groups.size());
    for (qsizetype i = record.groups.size() - 1; i >= 0; --i) {
        const GroupRef& group = record.groups.at(i);
        replaced.groupRotations[i] = group->rotateDegree();
        if (i < record.groupRotations.size())
            group->setRotateDegree(record.groupRotations.at(i));
    }
}

void TKRPageObject::moveObjectRemoveObject(const DragRecord& record)
{
    UndoGroup step(m_undoMan);
    DragRecord redo;
    // The boxes the drag took out of their slots are fixed again.
    QList<BoxRef> returning;
    restoreDragFrames(record, true, redo, &returning);
    // The i-th placeholder is paired with the i-th box that became fixed again; the box takes over
    // the slot and the placeholder leaves the list.
    for (qsizetype i = 0; i < record.blankObjects.size(); ++i) {
        const ObjectRef& blank = record.blankObjects.at(i);
        qsizetype slot = m_objectArray.indexOf(blank);
        if (slot < 0 || i >= returning.size()) {
            // The entry keeps the indexes parallel to the placeholders, and moveObjectInsertObject
            // passes over negative ones.
            redo.indexes.append(-1);
            continue;
        }
        const ObjectRef box = returning.at(i);
        const qsizetype boxIndex = m_objectArray.indexOf(box);
        m_objectArray.removeAt(slot);
        if (boxIndex >= 0) {
            m_objectArray.removeAll(box);
            // Removing a box from below the slot shifts the slot down. With the placeholder at 5
            // and the box at 2, the box goes in at 4; a box above the placeholder leaves the slot
            // at 5.
            if (boxIndex < slot)
                --slot;
        }
        insertAt(box, slot);
        redo.indexes.append(slot);
    }
    thumbnailRedraw();
    registerUndo([this, redo] { moveObjectInsertObject(redo); });
}

void TKRPageObject::moveObjectInsertObject(const DragRecord& record)
{
    UndoGroup step(m_undoMan);
    DragRecord undo;
    // Unlike the undo, the redo also sets the frame of an object that cannot move at present.
    restoreDragFrames(record, false, undo, nullptr);
    undo.indexes = record.indexes;
    // The undo noted the slots from first to last, so the placeholders go back from last to first.
    for (qsizetype i = record.blankObjects.size() - 1; i >= 0; --i) {
        if (i < record.indexes.size() && record.indexes.at(i) >= 0)
            insertAt(record.blankObjects.at(i), record.indexes.at(i));
    }
    thumbnailRedraw();
    registerUndo([this, undo] { moveObjectRemoveObject(undo); });
}

// Sets the members' frames before the groups' rotations and registers nothing. Just the frames are
// restored here, not the recorded options.
void TKRPageObject::cancelMoveObject(const DragRecord& record)
{
    for (qsizetype i = 0; i < record.objects.size() && i < record.rects.size(); ++i)
        record.objects.at(i)->setRect(record.rects.at(i));
    for (qsizetype i = 0; i < record.groups.size() && i < record.groupRotations.size(); ++i)
        record.groups.at(i)->setRotateDegree(record.groupRotations.at(i));
}

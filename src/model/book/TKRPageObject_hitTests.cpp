/*
 * Tells what lies under a point, scanning lists from the end so that the topmost entry is found
 * first. The indexes returned refer to different lists: page objects, selected objects, selected
 * blank objects or groups, depending on the query. Hit values are ordered, with handles above
 * kHitBody, so equality asks for the body, >= for body or handle, and > for a handle only. A miss
 * is reported as kNotFound.
 */
#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"

#include <algorithm>

// Every query reads the lists as they stand and changes nothing. Objects answer
// from the outline and handles their last drawing left; an object inside a
// group answers for its body only, its group for the handles.

TKRPageObject::ObjectRef TKRPageObject::objectHitTest(const QPointF& point) const
{
    const qint64 index = pointOnObject(point);
    return index == kNotFound ? nullptr : m_objectArray.at(index);
}

qint64 TKRPageObject::pointOnObject(const QPointF& point) const
{
    for (qsizetype i = m_objectArray.size() - 1; i >= 0; --i) {
        // A point on a handle gives a larger value and does not count here, so the search goes on
        // to the objects beneath.
        if (m_objectArray.at(i)->hitTest(point) == TKRBaseObject::kHitBody)
            return i;
    }
    return kNotFound;
}

// The same test as pointOnObject without stopping, so the indexes come topmost first.
QList<qint64> TKRPageObject::pointOnObjects(const QPointF& point) const
{
    QList<qint64> indexes;
    for (qsizetype i = m_objectArray.size() - 1; i >= 0; --i) {
        if (m_objectArray.at(i)->hitTest(point) == TKRBaseObject::kHitBody)
            indexes.append(i);
    }
    return indexes;
}

qint64 TKRPageObject::indexOfFrameAt(const ObjectList& objects, const QPointF& layerPoint)
{
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
        const QRectF frame = objects.at(i)->getRect();
        // Left and top edges belong to the frame, right and bottom ones do not: of frames 0 to 10
        // and 10 to 20, x 10 hits only the second.
        if (layerPoint.x() >= frame.left() && layerPoint.x() < frame.right() && layerPoint.y() >= frame.top()
            && layerPoint.y() < frame.bottom())
            return i;
    }
    return kNotFound;
}

qint64 TKRPageObject::pointOnBlankObject(const QPointF& point) const
{
    // Frames are in layer units, so the view point is converted first. The index refers to
    // m_selectedBlankObjectArray.
    return indexOfFrameAt(m_selectedBlankObjectArray, getLayerPointFromViewPoint(point));
}

qint64 TKRPageObject::pointOnNotGroupObjectTopSelected(const QPointF& point) const
{
    for (qsizetype i = m_objectArray.size() - 1; i >= 0; --i) {
        const ObjectRef& object = m_objectArray.at(i);
        // groupObject walks the group list, so it is asked last, only for selected objects that
        // were hit.
        if (object->hitTest(point) >= TKRBaseObject::kHitBody && object->isSelected() && !groupObject(object.get()))
            return i;
    }
    return kNotFound;
}

qint64 TKRPageObject::pointOnContainGroupObjectTopSelected(const QPointF& point) const
{
    // The scan goes on: an earlier selection entry whose group is hit has the
    // last word.
    qint64 found = kNotFound;
    for (qsizetype s = m_selectedObjectArray.size() - 1; s >= 0; --s) {
        const GroupRef group = groupObject(m_selectedObjectArray.at(s).get());
        if (!group)
            continue;
        // Any leaf of the outermost group counts, selected or not. Within one group the last leaf
        // hit is taken, and its place in m_objectArray is the result.
        const TKRGroupObject::LeafList members = group->allObjects();
        for (qsizetype m = members.size() - 1; m >= 0; --m) {
            if (members.at(m)->hitTest(point) >= TKRBaseObject::kHitBody) {
                const qsizetype index = indexOfObject(members.at(m).get());
                found = index < 0 ? kNotFound : index;
                break;
            }
        }
    }
    return found;
}

// The order of the page's objects decides which group is on top, but the index returned is the
// group's place in m_groupObjects.
qint64 TKRPageObject::pointOnGroupObjectTopSelected(const QPointF& point) const
{
    for (qsizetype i = m_objectArray.size() - 1; i >= 0; --i) {
        const GroupRef group = groupObject(m_objectArray.at(i).get());
        if (group && group->hitTest(point) >= TKRBaseObject::kHitBody && group->isSelected()) {
            const qsizetype index = m_groupObjects.indexOf(group);
            return index < 0 ? kNotFound : index;
        }
    }
    return kNotFound;
}

// The index returned refers to m_selectedObjectArray, not to the page's objects.
qint64 TKRPageObject::pointOnDragPointIncludeSelected(const QPointF& point) const
{
    for (qsizetype s = m_selectedObjectArray.size() - 1; s >= 0; --s) {
        if (m_selectedObjectArray.at(s)->hitTest(point) > TKRBaseObject::kHitBody)
            return s;
    }
    return kNotFound;
}

qint64 TKRPageObject::pointOnGroupDragPointIncludeSelected(const QPointF& point) const
{
    for (qsizetype s = m_selectedObjectArray.size() - 1; s >= 0; --s) {
        const GroupRef group = groupObject(m_selectedObjectArray.at(s).get());
        if (group && group->hitTest(point) > TKRBaseObject::kHitBody) {
            // The group itself is not in the selection, so its last selected member stands for it.
            // If that member is no longer selected, the answer is kNotFound although a handle was
            // hit.
            const qsizetype index = m_selectedObjectArray.indexOf(group->lastSelectObject());
            return index < 0 ? kNotFound : index;
        }
    }
    return kNotFound;
}

qint64 TKRPageObject::getObjectIndex(const objects::PlacedObject* object) const
{
    const qsizetype index = indexOfObject(object);
    // Turns a negative index into kNotFound, the value the other queries use for a miss.
    return index < 0 ? kNotFound : index;
}

qsizetype TKRPageObject::objectCount(int type) const
{
    return std::count_if(m_objectArray.cbegin(), m_objectArray.cend(),
                         [type](const ObjectRef& object) { return object->objectType() == type; });
}

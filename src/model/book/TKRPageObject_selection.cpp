/*
 * Keeps the page's selection, which lives in two places that have to change together: the flag on
 * an object and the ordered list m_selectedObjectArray, where a newly selected object goes to the
 * end. Groups carry a flag and tracker objects of their own, which are cleared when the selection
 * is replaced or reset. Selecting by index starts in selectObject, which hands grouped objects to
 * selectGroupObject and edits the list itself for the rest. The queries at the end read the list
 * and leave the selection as it is.
 */
#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <QSet>

#include <algorithm>

// Removing before appending keeps an object in the list once and moves it to the end when it was
// selected already. Null and objects that are not on this page are ignored.
void TKRPageObject::appendToSelection(const ObjectRef& object)
{
    if (!object || !m_objectArray.contains(object))
        return;
    object->setSelected(true);
    m_selectedObjectArray.removeAll(object);
    m_selectedObjectArray.append(object);
}

// Returns whether the list changed, not whether the object is selected now. An index out of range,
// or a description while descriptions are not drawn, gives false and changes nothing.
bool TKRPageObject::selectObject(qint64 index, bool multiple)
{
    if (index < 0 || index >= m_objectArray.size())
        return false;
    const ObjectRef object = m_objectArray.at(index);
    if (object->isDescription() && !m_isDrawDescription)
        return false;
    if (groupObject(object.get()))
        return selectGroupObject(object, multiple, false);

    // Compared with the list at the end. The comparison includes order, so regrouping alone would
    // count as a change.
    const ObjectList before = m_selectedObjectArray;
    if (multiple) {
        if (!object->isSelected()) {
            // The members of a group come together at the place of the first of them.
            ObjectList selection;
            QSet<const TKRGroupObject*> gathered;
            // The new list is built aside because the old one is being walked. With a, m1, b, m2
            // selected, m1 to m3 forming a group and c being added, the result is a, m1, m2, m3,
            // b, c: m3 joins although it was not selected, and m2 is not gathered twice.
            for (const ObjectRef& selected : std::as_const(m_selectedObjectArray)) {
                const GroupRef group = groupObject(selected.get());
                if (!group) {
                    selection.removeAll(selected);
                    selection.append(selected);
                    continue;
                }
                if (gathered.contains(group.get()))
                    continue;
                gathered.insert(group.get());
                for (const std::shared_ptr<TKRBaseObject>& member : group->allObjects()) {
                    member->setSelected(true);
                    selection.removeAll(member);
                    selection.append(member);
                }
            }
            object->setSelected(true);
            selection.removeAll(object);
            selection.append(object);
            m_selectedObjectArray = selection;
        } else {
            // With multiple set, a second choice of the same object takes it out again; the others
            // stay.
            m_selectedObjectArray.removeAll(object);
            object->setSelected(false);
        }
        for (const GroupRef& group : std::as_const(m_groupObjects))
            group->removeAllDrawTrackerObjects();
    } else if (!object->isSelected()) {
        // Flags are cleared over the whole page rather than over the list, so a flag set without a
        // list entry goes too.
        for (const ObjectRef& other : std::as_const(m_objectArray))
            other->setSelected(false);
        object->setSelected(true);
        m_selectedObjectArray = {object};
        for (const GroupRef& group : std::as_const(m_groupObjects)) {
            group->setSelected(false);
            group->removeAllDrawTrackerObjects();
        }
    }
    return m_selectedObjectArray != before;
}

// Passes the selection from a locked, selected object to an unlocked one under the point. If there
// is none, the selection is untouched.
bool TKRPageObject::selectLockObject(qint64 index, const QPointF& point)
{
    if (index < 0 || index >= m_objectArray.size())
        return false;
    const ObjectRef locked = m_objectArray.at(index);
    if (!locked->isLocked() || !locked->isSelected())
        return false;
    ObjectRef below;
    // Searches from the end of m_objectArray and stops at the first hit. The index must be signed
    // for i >= 0 to end the loop.
    for (qsizetype i = m_objectArray.size() - 1; i >= 0 && !below; --i) {
        const ObjectRef& candidate = m_objectArray.at(i);
        if (candidate == locked || candidate->isLocked())
            continue;
        const QRectF view = getViewRectFromLayerRect(candidate->getRect());
        // Left and top edges belong to the rectangle, right and bottom do not, so a point on a
        // shared edge hits one of two abutting objects, not both.
        if (point.x() >= view.left() && point.x() < view.right() && point.y() >= view.top()
            && point.y() < view.bottom())
            below = candidate;
    }
    if (!below)
        return false;
    // The reset has to come before the group is flagged, as it clears the flags of the page's
    // groups. The found object is appended after its fellow members and so ends the list.
    resetSelectedObjects();
    if (const GroupRef group = groupObject(below.get())) {
        group->setSelected(true);
        for (const std::shared_ptr<TKRBaseObject>& member : group->allObjects()) {
            if (member != below)
                appendToSelection(member);
        }
    }
    appendToSelection(below);
    locked->setSelected(false);
    return true;
}

// The index counts in the selection list, not in the page's objects. Flags stay as they are; just
// the order changes.
bool TKRPageObject::raiseSelectedGroupEntry(qint64 selectionIndex)
{
    if (selectionIndex < 0 || selectionIndex >= m_selectedObjectArray.size())
        return false;
    const ObjectRef entry = m_selectedObjectArray.at(selectionIndex);
    const GroupRef group = groupObject(entry.get());
    ObjectList rest;
    ObjectList members;
    for (const ObjectRef& selected : std::as_const(m_selectedObjectArray)) {
        if (selected == entry)
            continue;
        // With m1, a, m2, b selected and m1 raised, rest is a, b and members is m2, giving a, b,
        // m2, m1. An entry without a group sends the others to rest and simply moves to the end.
        const GroupRef own = group ? groupObject(selected.get()) : GroupRef();
        (own == group && group ? members : rest).append(selected);
    }
    m_selectedObjectArray = rest + members;
    m_selectedObjectArray.append(entry);
    return true;
}

// Here the index counts in the page's objects. The result is the flag as it was before the call.
bool TKRPageObject::resetSelectedObject(qint64 index)
{
    if (index < 0 || index >= m_objectArray.size())
        return false;
    const ObjectRef& object = m_objectArray.at(index);
    const bool wasSelected = object->isSelected();
    object->setSelected(false);
    m_selectedObjectArray.removeAll(object);
    return wasSelected;
}

void TKRPageObject::deselectGroup(const GroupRef& group)
{
    if (!group)
        return;
    for (const auto& member : group->allObjects()) {
        member->setSelected(false);
        // Compares raw pointers, so a list entry is matched by the object it points to.
        m_selectedObjectArray.removeIf([&](const ObjectRef& selected) { return selected.get() == member.get(); });
    }
    group->setSelected(false);
    group->removeAllDrawTrackerObjects();
}

bool TKRPageObject::resetSelectedObjects()
{
    bool any = false;
    for (const ObjectRef& object : std::as_const(m_selectedObjectArray)) {
        // The flag has to be read before the next line clears it.
        any = any || object->isSelected();
        object->setSelected(false);
    }
    m_selectedObjectArray.clear();
    for (const GroupRef& group : std::as_const(m_groupObjects)) {
        group->setSelected(false);
        group->removeAllDrawTrackerObjects();
    }
    return any;
}

// ---- queries ----

bool TKRPageObject::objectSelectingWithUnlock() const
{
    return std::any_of(m_selectedObjectArray.cbegin(), m_selectedObjectArray.cend(),
                       [](const ObjectRef& object) { return !object->isLocked(); });
}

bool TKRPageObject::objectSelectingWithDescription(bool description) const
{
    return std::any_of(m_selectedObjectArray.cbegin(), m_selectedObjectArray.cend(), [description](const ObjectRef& o) {
        // The description flag is compared for locked objects alone: an unlocked one satisfies the
        // test whatever it is. An empty selection gives false.
        return !o->isLocked() || o->isDescription() == description;
    });
}

bool TKRPageObject::objectSelectingWithType(int type) const
{
    return std::any_of(m_selectedObjectArray.cbegin(), m_selectedObjectArray.cend(),
                       [type](const ObjectRef& object) { return object->objectType() == type; });
}

TKRPageObject::ObjectList TKRPageObject::selectingObjectWithType(int type) const
{
    ObjectList result;
    for (const ObjectRef& object : m_selectedObjectArray) {
        if (object->objectType() == type)
            result.append(object);
    }
    return result;
}

QList<TKRPageObject::BoxRef> TKRPageObject::selectedPhotoBoxes(const std::function<bool(const TKRBoxObject&)>& test) const
{
    QList<BoxRef> result;
    for (const ObjectRef& object : m_selectedObjectArray) {
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(object);
        // The order of the checks matters: test takes a reference and must not be reached with a
        // failed cast. The result keeps the selection's order.
        if (box && box->objectType() == TKRBaseObject::BoxType && box->hasImage() && test(*box))
            result.append(box);
    }
    return result;
}

QList<TKRPageObject::BoxRef> TKRPageObject::selectingUnlockAndHasImageBoxObject() const
{
    // Leaves out grouped boxes as well as locked ones.
    return selectedPhotoBoxes([this](const TKRBoxObject& box) { return !box.isLocked() && !groupObject(&box); });
}

QList<TKRPageObject::BoxRef> TKRPageObject::selectingHasImageBoxObject() const
{
    // Locked and grouped boxes do count here; template images do not.
    return selectedPhotoBoxes([](const TKRBoxObject& box) { return !box.isTemplateImage(); });
}

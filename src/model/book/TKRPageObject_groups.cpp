/*
 * Finds which group an object belongs to, turns objects into groups and back, and works out what a
 * click on a grouped object selects. Groups can nest, and a nested group stays in m_groupObjects
 * beside the one around it, so lookups climb through that list to the outermost group. Grouping
 * and ungrouping register each other as undo steps. The click logic keeps three states in step:
 * m_selectedObjectArray, the group's selected flag, and the group's draw tracker list, which holds
 * the members singled out inside it.
 */
#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"

#include <algorithm>

TKRPageObject::GroupRef TKRPageObject::groupObjectOfObject(const objects::PlacedObject* object) const
{
    if (!object)
        return nullptr;
    for (const GroupRef& group : m_groupObjects) {
        if (group->isContainGroup(object, false))
            return group;
    }
    return nullptr;
}

TKRPageObject::GroupRef TKRPageObject::groupObject(const objects::PlacedObject* object) const
{
    GroupRef outer = groupObjectOfObject(object);
    // A group never holds itself, so each step goes one level out; the count
    // only guards against a list that holds a group inside two others.
    for (qsizetype steps = 0; outer && steps < m_groupObjects.size(); ++steps) {
        // With a leaf in A and A in B, outer starts as A, becomes B, and the null answer for B
        // ends the climb.
        GroupRef up = groupObjectOfObject(outer.get());
        if (!up)
            break;
        outer = std::move(up);
    }
    return outer;
}

// The outermost group around the given one, or the group itself when nothing holds it; null stays
// null.
TKRPageObject::GroupRef TKRPageObject::upperGroupObject(const GroupRef& group) const
{
    GroupRef outer = groupObject(group.get());
    return outer ? outer : group;
}

TKRPageObject::PlacedList TKRPageObject::asPlaced(const ObjectList& objects)
{
    return PlacedList(objects.cbegin(), objects.cend());
}

// Replaces grouped objects by their outermost group and keeps loose ones, in order of first
// appearance. With a and b in G, the list a, b, c gives G, c. Null entries are dropped.
TKRPageObject::PlacedList TKRPageObject::groupObjectArray(const PlacedList& objects) const
{
    PlacedList result;
    for (const PlacedRef& object : objects) {
        if (!object)
            continue;
        PlacedRef unit = groupObject(object.get());
        if (!unit)
            unit = object;
        if (!result.contains(unit))
            result.append(unit);
    }
    return result;
}

TKRPageObject::PlacedList TKRPageObject::groupObjectArray(const ObjectList& objects) const
{
    return groupObjectArray(asPlaced(objects));
}

TKRPageObject::ObjectList TKRPageObject::selectedObjectAndGroupArray() const
{
    ObjectList result;
    // Walking backwards and prepending keeps the last place of a repeated object. With a, b
    // selected and b in a group of b, c, the result grows as b, then c b, then a c b.
    for (qsizetype i = m_selectedObjectArray.size() - 1; i >= 0; --i) {
        const ObjectRef& selected = m_selectedObjectArray.at(i);
        if (!result.contains(selected))
            result.prepend(selected);
        if (const GroupRef group = groupObject(selected.get())) {
            const TKRGroupObject::LeafList leaves = group->allObjects();
            for (qsizetype j = leaves.size() - 1; j >= 0; --j) {
                if (!result.contains(leaves.at(j)))
                    result.prepend(leaves.at(j));
            }
        }
    }
    return result;
}

TKRPageObject::ObjectList TKRPageObject::selectedObjectArrayWithoutGroup() const
{
    ObjectList result;
    for (const ObjectRef& selected : m_selectedObjectArray) {
        if (!groupObject(selected.get()))
            result.append(selected);
    }
    return result;
}

// The highest place in m_objectArray held by a leaf: leaves at 2, 7 and 4 give 7. A null group
// gives kNotFound, while a group with no leaf on the page gives -1.
qint64 TKRPageObject::topObjectIndex(const GroupRef& group) const
{
    if (!group)
        return kNotFound;
    qint64 top = -1;
    for (const std::shared_ptr<TKRBaseObject>& leaf : group->allObjects())
        top = std::max<qint64>(top, m_objectArray.indexOf(leaf));
    return top;
}

void TKRPageObject::addGroupWithObjectArray(const ObjectList& objects)
{
    TKRGroupObject::MemberList members;
    ObjectList freed;
    // Working on whole units means that one member of an existing group brings that group in as a
    // nested member, not the member alone.
    for (const PlacedRef& unit : groupObjectArray(objects)) {
        if (const auto group = std::dynamic_pointer_cast<TKRGroupObject>(unit)) {
            // A nested group no longer acts as a selection of its own, so its singled-out members
            // and selected flag are cleared before it joins.
            group->removeAllDrawTrackerObjects();
            group->setSelected(false);
            members.append(group);
            continue;
        }
        // Locked and description objects are left out of the new group; the rest still form one.
        if (unit->isLocked() || unit->isDescription())
            continue;
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(unit);
        if (box && box->objectType() == TKRBaseObject::BoxType && box->isFixed()) {
            // A group moves as one: a box that belongs to the layout goes free.
            box->setFixed(false);
            freed.append(box);
        }
        members.append(unit);
    }
    const std::shared_ptr<TKRGroupObject> group =
        members.isEmpty() ? nullptr : TKRGroupObject::initWithObjectArray(members);
    // Without a group the fixed flags go back as they were, and no undo step is registered for
    // them.
    if (!group) {
        for (const ObjectRef& box : std::as_const(freed))
            std::static_pointer_cast<TKRBoxObject>(box)->setFixed(true);
        return;
    }
    UndoGroup step(m_undoMan);
    // Only boxes freed above are listed, so undo makes fixed again just those that were fixed
    // before. Both registrations fall within the scope of the same UndoGroup.
    registerUndo([this, freed] { setBoxObjectFixedStatus(freed, QList<bool>(freed.size(), true)); });
    addGroupWithGroupObject(group);
}

// Adds to the list only: no selection change and no undo step, unlike addGroupWithGroupObject.
// Null and repeated groups are ignored.
void TKRPageObject::addGroupObject(const GroupRef& group)
{
    if (group && !m_groupObjects.contains(group))
        m_groupObjects.append(group);
}

// Also serves as the undo of removeGroupAtIndex. The lambda's copy of the GroupRef keeps the group
// alive after it has left the list.
void TKRPageObject::addGroupWithGroupObject(const GroupRef& group)
{
    if (!group || m_groupObjects.contains(group))
        return;
    UndoGroup step(m_undoMan);
    for (const std::shared_ptr<TKRBaseObject>& member : group->allObjects())
        appendToSelection(member);
    // The member chosen last is passed after the others, as selectGroupObject does with the
    // clicked object.
    appendToSelection(group->lastSelectObject());
    group->setSelected(true);
    m_groupObjects.append(group);
    registerUndo([this, group] { removeGroup(group); });
}

void TKRPageObject::removeGroup(const GroupRef& group)
{
    const qsizetype index = m_groupObjects.indexOf(group);
    if (index < 0)
        return;
    UndoGroup step(m_undoMan);
    // The index has to stay valid during this call, which reads the group through it; the entry is
    // taken out only afterwards.
    removeGroupAtIndex(index);
    m_groupObjects.removeAt(index);
}

// Selects what the group held and registers the undo, but leaves the entry in m_groupObjects;
// removeGroup removes it.
void TKRPageObject::removeGroupAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_groupObjects.size())
        return;
    UndoGroup step(m_undoMan);
    const GroupRef group = m_groupObjects.at(index);
    for (const TKRGroupObject::Member& member : group->containObjects()) {
        if (const auto nested = std::dynamic_pointer_cast<TKRGroupObject>(member)) {
            // A nested group survives the ungrouping as a unit: its leaves are selected, its flag
            // is set, and none of them stays singled out.
            for (const std::shared_ptr<TKRBaseObject>& leaf : nested->allObjects())
                appendToSelection(leaf);
            nested->setSelected(true);
            nested->removeAllDrawTrackerObjects();
        } else {
            appendToSelection(std::dynamic_pointer_cast<TKRBaseObject>(member));
        }
    }
    appendToSelection(group->lastSelectObject());
    registerUndo([this, group] { addGroupWithGroupObject(group); });
}

// Returns whether m_selectedObjectArray changed, order included. False therefore also covers a
// click that leaves the selection as it was, besides an object that is in no group or not on this
// page.
bool TKRPageObject::selectGroupObject(const ObjectRef& object, bool multiple, bool rightMouseDown)
{
    const GroupRef group = object ? groupObject(object.get()) : nullptr;
    if (!group || !m_objectArray.contains(object))
        return false;
    // These values describe the state before the click and are read before any branch alters it.
    // An empty selection counts as lying in the group, since all_of is true for no elements.
    const ObjectList before = m_selectedObjectArray;
    const TKRGroupObject::LeafList members = group->allObjects();
    const bool groupSelected = group->isSelected();
    const bool singledOut = group->drawTrackerObjects().contains(object);
    const bool selectionInGroup = std::all_of(m_selectedObjectArray.cbegin(), m_selectedObjectArray.cend(),
                                              [&members](const ObjectRef& o) { return members.contains(o); });

    const auto addMembers = [&] {
        for (const std::shared_ptr<TKRBaseObject>& member : members)
            appendToSelection(member);
    };
    const auto deselect = [this](const ObjectRef& o) {
        o->setSelected(false);
        m_selectedObjectArray.removeAll(o);
    };
    const auto singleOutLast = [&] {
        // Removing first makes the object enter the tracker list anew, whether or not it was
        // there.
        group->removeDrawTrackerObject(object.get());
        group->addDrawTrackerObject(object.get());
    };

    if (rightMouseDown) {
        // A right click on an unselected group selects all of it. If the group is selected whole,
        // nothing is narrowed; if some members are singled out, a click on another one moves the
        // singling out to it.
        if (!groupSelected) {
            resetSelectedObjects();
            group->setSelected(true);
            addMembers();
        } else if (!group->drawTrackerObjects().isEmpty()) {
            if (!singledOut) {
                // The loop walks a copy because removeDrawTrackerObject changes the list it came
                // from.
                for (const std::shared_ptr<TKRBaseObject>& other : TKRGroupObject::LeafList(group->drawTrackerObjects())) {
                    deselect(other);
                    group->removeDrawTrackerObject(other.get());
                }
            }
            singleOutLast();
        }
    } else if (multiple) {
        if (!groupSelected) {
            group->setSelected(true);
            for (const GroupRef& g : std::as_const(m_groupObjects))
                g->removeAllDrawTrackerObjects();
            addMembers();
        } else if (singledOut) {
            // Clicking a singled-out member again drops it. With a and b singled out, clicking b
            // leaves a, and the early return keeps the shared ending from adding b back. When none
            // remain, the whole group is selected again.
            deselect(object);
            group->removeDrawTrackerObject(object.get());
            if (!group->drawTrackerObjects().isEmpty()) {
                group->setFirstSelectObject(object.get());
                return m_selectedObjectArray != before;
            }
            addMembers();
        } else if (!selectionInGroup) {
            // A whole group that shares the selection with others leaves it.
            for (const std::shared_ptr<TKRBaseObject>& member : members)
                deselect(member);
            group->setSelected(false);
            return m_selectedObjectArray != before;
        } else {
            // In a whole group of a, b, c, clicking a leaves only a selected; clicking b next
            // makes it a and b, with b added to the selection by the shared ending.
            group->addDrawTrackerObject(object.get());
            for (const std::shared_ptr<TKRBaseObject>& member : members) {
                if (!group->drawTrackerObjects().contains(member))
                    deselect(member);
            }
        }
    } else if (groupSelected && selectionInGroup) {
        // A second click on a member of the selected group singles it out.
        if (!singledOut)
            resetSelectedObjects();
        singleOutLast();
        group->setSelected(true);
    } else if (groupSelected) {
        // The selection also holds objects outside the group, so a plain click keeps them and does
        // not single anything out.
        for (const std::shared_ptr<TKRBaseObject>& member : members)
            appendToSelection(member);
        group->setSelected(true);
    } else {
        resetSelectedObjects();
        addMembers();
        group->setSelected(true);
    }

    // The clicked object goes in last and is remembered as the group's last selected one, which
    // grouping, ungrouping and the handle hit test read back.
    appendToSelection(object);
    group->setLastSelectObject(object.get());
    return m_selectedObjectArray != before;
}

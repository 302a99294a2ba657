#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"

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
        GroupRef up = groupObjectOfObject(outer.get());
        if (!up)
            break;
        outer = std::move(up);
    }
    return outer;
}

QList<std::shared_ptr<objects::PlacedObject>> TKRPageObject::groupObjectArray(
    const QList<std::shared_ptr<objects::PlacedObject>>& objects) const
{
    QList<std::shared_ptr<objects::PlacedObject>> result;
    for (const std::shared_ptr<objects::PlacedObject>& object : objects) {
        if (!object)
            continue;
        std::shared_ptr<objects::PlacedObject> unit = groupObject(object.get());
        if (!unit)
            unit = object;
        if (!result.contains(unit))
            result.append(unit);
    }
    return result;
}

QList<std::shared_ptr<objects::PlacedObject>> TKRPageObject::groupObjectArray(const ObjectList& objects) const
{
    return groupObjectArray(QList<std::shared_ptr<objects::PlacedObject>>(objects.cbegin(), objects.cend()));
}

void TKRPageObject::addGroupWithGroupObject(const GroupRef& group)
{
    if (!group || m_groupObjects.contains(group))
        return;
    UndoGroup step(m_undoMan);
    for (const std::shared_ptr<TKRBaseObject>& member : group->allObjects())
        appendToSelection(member);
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
    removeGroupAtIndex(index);
    m_groupObjects.removeAt(index);
}

void TKRPageObject::removeGroupAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_groupObjects.size())
        return;
    UndoGroup step(m_undoMan);
    const GroupRef group = m_groupObjects.at(index);
    for (const TKRGroupObject::Member& member : group->containObjects()) {
        if (const auto nested = std::dynamic_pointer_cast<TKRGroupObject>(member)) {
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

#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"

#include <QSet>

void TKRPageObject::appendToSelection(const ObjectRef& object)
{
    if (!object || !m_objectArray.contains(object))
        return;
    object->setSelected(true);
    m_selectedObjectArray.removeAll(object);
    m_selectedObjectArray.append(object);
}

bool TKRPageObject::selectObject(qint64 index, bool multiple)
{
    if (index < 0 || index >= m_objectArray.size())
        return false;
    const ObjectRef object = m_objectArray.at(index);
    if (object->isDescription() && !m_isDrawDescription)
        return false;

    const ObjectList before = m_selectedObjectArray;
    if (multiple) {
        if (!object->isSelected()) {
            // The members of a group come together at the place of the first of them.
            ObjectList selection;
            QSet<const TKRGroupObject*> gathered;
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
            m_selectedObjectArray.removeAll(object);
            object->setSelected(false);
        }
        for (const GroupRef& group : std::as_const(m_groupObjects))
            group->removeAllDrawTrackerObjects();
    } else if (!object->isSelected()) {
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

bool TKRPageObject::resetSelectedObjects()
{
    bool any = false;
    for (const ObjectRef& object : std::as_const(m_selectedObjectArray)) {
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

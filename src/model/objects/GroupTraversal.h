#pragma once

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"

// Walks a group's tree without building lists (a resize drag walks it on
// every mouse event).
namespace objects {

inline const TKRGroupObject* asGroup(const PlacedObject* object) { return dynamic_cast<const TKRGroupObject*>(object); }
inline TKRGroupObject* asGroup(PlacedObject* object) { return dynamic_cast<TKRGroupObject*>(object); }
// A member that is no group is a single object (the group accepts no other).
inline TKRBaseObject& asLeaf(const TKRGroupObject::Member& member) { return static_cast<TKRBaseObject&>(*member); }

// Visits the leaves in member order, nested groups replaced by their leaves.
template <class Visit>
void forEachLeaf(const TKRGroupObject& group, const Visit& visit)
{
    for (const TKRGroupObject::Member& member : group.containObjects()) {
        if (const TKRGroupObject* nested = asGroup(member.get()))
            forEachLeaf(*nested, visit);
        else
            visit(member);
    }
}

// Visits every nested group, each one's own nested groups before it.
template <class Visit>
void forEachNestedGroup(const TKRGroupObject& group, const Visit& visit)
{
    for (const TKRGroupObject::Member& member : group.containObjects()) {
        if (const TKRGroupObject* nested = asGroup(member.get())) {
            forEachNestedGroup(*nested, visit);
            visit(member);
        }
    }
}

} // namespace objects

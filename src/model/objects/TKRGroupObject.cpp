/*
 * Holds the group's ordered members and answers most questions by walking the tree below them down
 * to its leaves. Lists given to setContainObjects pass through isAcceptable before they are
 * stored, and replaceObjectInGroup takes the same path, so the tree cannot loop back on itself and
 * the recursive walks end. Capabilities need the consent of every leaf, while the image effect is
 * read from and written to the single leaf that lastSelectObject reaches. Member order is
 * therefore state that matters: moveMember, behind both select setters, decides whose effect
 * stands for the group.
 */
#include "model/objects/TKRGroupObject.h"

#include "foundation/TextValues.h"
#include "model/objects/GroupTraversal.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRLineObject.h"

#include <QSet>

#include <algorithm>

using objects::asGroup;
using objects::asLeaf;
using objects::forEachLeaf;
using objects::forEachNestedGroup;

// ---- membership ----

bool TKRGroupObject::isAcceptable(const TKRGroupObject* group, const MemberList& objects)
{
    // Every object of the would-be tree once, the group itself included: a
    // repeat would make the leaves count twice, a cycle would never end.
    QSet<const objects::PlacedObject*> seen;
    if (group)
        seen.insert(group);
    QList<const objects::PlacedObject*> pending;
    for (const Member& member : objects)
        pending.append(member.get());
    // An explicit stack replaces recursion. For the list A, G with G holding A, G is taken first
    // and pushes its own A; that A is marked as seen, and the outer A then fails the test.
    while (!pending.isEmpty()) {
        const objects::PlacedObject* object = pending.takeLast();
        if (!object || seen.contains(object))
            return false;
        seen.insert(object);
        if (const TKRGroupObject* nested = asGroup(object)) {
            // A nested group's members are walked again although its own list was checked when it
            // was set, because that check could not know of the other entries in this list.
            for (const Member& member : nested->containObjects())
                pending.append(member.get());
        } else if (!dynamic_cast<const TKRBaseObject*>(object)) {
            // The static casts to TKRBaseObject in allObjects, lastSelectObject and
            // addDrawTrackerObject rest on this test; a member of another kind would make them
            // undefined.
            return false;
        }
    }
    return true;
}

std::shared_ptr<TKRGroupObject> TKRGroupObject::initWithObjectArray(const MemberList& objects)
{
    auto group = std::make_shared<TKRGroupObject>();
    if (!group->setContainObjects(objects))
        return nullptr;
    return group;
}

bool TKRGroupObject::setContainObjects(const MemberList& objects)
{
    // Passing this group in counts it as already seen, so a list that holds it, even deep inside a
    // nested group, is refused. The members are assigned only after the whole list has passed.
    if (!isAcceptable(this, objects))
        return false;
    m_containObjects = objects;
    return true;
}

TKRGroupObject::LeafList TKRGroupObject::allObjects() const
{
    LeafList leaves;
    forEachLeaf(*this, [&](const Member& m) { leaves.append(std::static_pointer_cast<TKRBaseObject>(m)); });
    return leaves;
}

QList<std::shared_ptr<TKRGroupObject>> TKRGroupObject::involveObjectArray() const
{
    QList<std::shared_ptr<TKRGroupObject>> groups;
    forEachNestedGroup(*this, [&](const Member& g) { groups.append(std::static_pointer_cast<TKRGroupObject>(g)); });
    return groups;
}

bool TKRGroupObject::isContainGroup(const objects::PlacedObject* object, bool isRecursive) const
{
    if (!object)
        return false;
    for (const Member& member : m_containObjects) {
        if (member.get() == object)
            return true;
    }
    if (!isRecursive)
        return false;
    // The walk visits leaves only, so a nested group is found just as a direct member above, not
    // when it lies deeper. It cannot be stopped early, hence the flag that stays set once it is
    // true.
    bool found = false;
    forEachLeaf(*this, [&](const Member& m) { found = found || m.get() == object; });
    return found;
}

bool TKRGroupObject::replaceObjectInGroup(const objects::PlacedObject* object, const Member& withObject)
{
    const auto it = std::find_if(m_containObjects.cbegin(), m_containObjects.cend(),
                                 [&](const Member& m) { return m.get() == object; });
    if (!object || it == m_containObjects.cend())
        return false;
    // The exchange is made on a copy so that the complete new list is checked and a refusal leaves
    // the members alone. Replacing B in A, B by A would give A, A and is refused; replacing B by
    // itself passes.
    MemberList replaced = m_containObjects;
    replaced[it - m_containObjects.cbegin()] = withObject;
    return setContainObjects(replaced);
}

std::shared_ptr<TKRBaseObject> TKRGroupObject::lastSelectObject() const
{
    if (m_containObjects.isEmpty())
        return nullptr;
    const Member& last = m_containObjects.last();
    // With members A, G and G holding B, C the result is C. An empty nested group in last place
    // yields null, even when earlier members have leaves.
    if (const TKRGroupObject* nested = asGroup(last.get()))
        return nested->lastSelectObject();
    return std::static_pointer_cast<TKRBaseObject>(last);
}

// Reorders every level on the path to the object. In A, G, D with G holding B, C, moving B to the
// end first turns G into C, B and then the outer list into A, D, G, so lastSelectObject reaches B.
// A failed search changes no order.
bool TKRGroupObject::moveMember(const objects::PlacedObject* object, bool toEnd)
{
    const auto moveTo = [&](qsizetype from) {
        m_containObjects.move(from, toEnd ? m_containObjects.size() - 1 : 0);
        return true;
    };
    for (qsizetype i = 0; i < m_containObjects.size(); ++i) {
        if (m_containObjects[i].get() == object)
            return moveTo(i);
    }
    for (qsizetype i = 0; i < m_containObjects.size(); ++i) {
        TKRGroupObject* nested = asGroup(m_containObjects[i].get());
        if (nested && nested->moveMember(object, toEnd))
            return moveTo(i);
    }
    return false;
}

bool TKRGroupObject::setLastSelectObject(const objects::PlacedObject* object) { return moveMember(object, true); }

bool TKRGroupObject::setFirstSelectObject(const objects::PlacedObject* object) { return moveMember(object, false); }

std::shared_ptr<TKRGroupObject> TKRGroupObject::copy() const
{
    auto group = std::make_shared<TKRGroupObject>();
    // Nested groups are copied in depth, since their copyObject leads back here. The inner
    // selection is not carried over, because its entries refer to the leaves of the source group.
    for (const Member& member : m_containObjects)
        group->m_containObjects.append(member->copyObject());
    group->m_rotateDegree = m_rotateDegree;
    group->m_rotateDegreeStart = m_rotateDegreeStart;
    group->m_trackerPaths = m_trackerPaths;
    group->m_isSelected = m_isSelected;
    group->m_rectResizeStart = m_rectResizeStart;
    return group;
}

// ---- inner selection ----

void TKRGroupObject::addDrawTrackerObject(const objects::PlacedObject* object)
{
    for (const auto& selected : std::as_const(m_drawTrackerObjects)) {
        if (selected.get() == object)
            return;
    }
    // The walk turns the bare pointer into the shared reference that the list must hold. A nested
    // group or an object from elsewhere matches no leaf and adds nothing.
    forEachLeaf(*this, [&](const Member& m) {
        if (m.get() == object)
            m_drawTrackerObjects.append(std::static_pointer_cast<TKRBaseObject>(m));
    });
}

void TKRGroupObject::removeDrawTrackerObject(const objects::PlacedObject* object)
{
    if (!isContainGroup(object, true) || asGroup(object))
        return;
    m_drawTrackerObjects.removeIf([&](const std::shared_ptr<TKRBaseObject>& o) { return o.get() == object; });
}

// ---- kind and capabilities ----

int TKRGroupObject::objectType() const { return TKRBaseObject::GroupType; }

namespace {
// One leaf that fails the test decides the answer; later leaves are still visited but no longer
// tested. A group without leaves passes, so it reports that it can move, resize, reverse and
// rotate.
template <class Test>
bool everyLeaf(const TKRGroupObject& group, const Test& test)
{
    bool all = true;
    forEachLeaf(group, [&](const TKRGroupObject::Member& m) { all = all && test(asLeaf(m)); });
    return all;
}
} // namespace

bool TKRGroupObject::canMove() const
{
    return everyLeaf(*this, [](const TKRBaseObject& o) { return o.canMove(); });
}

bool TKRGroupObject::canResize() const
{
    return everyLeaf(*this, [](const TKRBaseObject& o) { return o.canResize(); });
}

bool TKRGroupObject::canReverse() const
{
    return everyLeaf(*this, [](const TKRBaseObject& o) { return o.canReverse(); });
}

bool TKRGroupObject::canRotate() const
{
    return everyLeaf(*this,
                     [](const TKRBaseObject& o) { return o.canRotate() || o.objectType() == TKRBaseObject::LineType; });
}

// ---- flags and drawing mode ----

void TKRGroupObject::drawSelect(bool select, bool preview, bool previewSmallThumbnail, bool exportDraw,
                                bool draggingObj, bool autolayout)
{
    for (const Member& member : std::as_const(m_containObjects))
        member->drawSelect(select, preview, previewSmallThumbnail, exportDraw, draggingObj, autolayout);
}

// ---- effects ----

std::shared_ptr<ImageEffect> TKRGroupObject::imageEffect() const
{
    const auto last = lastSelectObject();
    // Without a leaf the caller gets a new effect on each call, and changes made to it do not
    // reach the group.
    return last ? last->imageEffect() : std::make_shared<ImageEffect>();
}

void TKRGroupObject::setImageEffect(std::shared_ptr<ImageEffect> effect)
{
    if (const auto last = lastSelectObject())
        last->setImageEffect(std::move(effect));
}

void TKRGroupObject::setImageEffectParts(const ImageEffect& source)
{
    if (const auto last = lastSelectObject())
        last->setImageEffectParts(source);
}

// ---- property dictionary ----

QVariantMap TKRGroupObject::attributes() const { return {{objects::kAppMenuAngle, m_rotateDegree}}; }

void TKRGroupObject::setAttributes(const QVariantMap& attributes)
{
    // A map without the angle key yields an invalid value, which setAttribute ignores, so the
    // present angle stays.
    setAttribute(attributes.value(objects::kAppMenuAngle), objects::kAppMenuAngle);
}

void TKRGroupObject::setAttribute(const QVariant& value, const QString& forKey)
{
    // Sets the group's own angle only; the leaves are neither turned nor moved. A single leaf that
    // cannot rotate and is no line makes the new angle be ignored.
    if (forKey == objects::kAppMenuAngle && value.isValid() && canRotate())
        m_rotateDegree = TKRBaseObject::normalizedDegree(double(foundation::floatValue(value)));
}

QVariant TKRGroupObject::attribute(const QString& key) const
{
    return key == objects::kAppMenuAngle ? QVariant(m_rotateDegree) : QVariant();
}

/*
 * Exercises a group as a tree of shapes, lines and nested groups that share their members by
 * pointer. Calls that change the membership must keep it a tree, with no cycle and no object in it
 * twice, because walks such as allObjects descend into nested groups. Leaves, selection order,
 * capabilities and the shared effect are all worked out from that tree. The inner selection and
 * the angle belong to the group itself. A refused change returns false, or no group at all, and
 * leaves the old members in place.
 */
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Members = TKRGroupObject::MemberList;

std::shared_ptr<TKRShapeObject> rect(const QRectF& frame)
{
    auto shape = std::make_shared<TKRShapeObject>();
    shape->setRect(frame);
    return shape;
}

// A refused member list is recorded as a failure, and the empty group handed back instead keeps
// the test from using a null pointer.
std::shared_ptr<TKRGroupObject> group(const Members& members)
{
    auto g = TKRGroupObject::initWithObjectArray(members);
    EXPECT_TRUE(g);
    return g ? g : std::make_shared<TKRGroupObject>();
}

} // namespace

// A group that reached itself would send a walk over its members round for ever, and a repeated
// object would be handled twice. Both must be found at any depth, so the check has to look through
// nested groups too.
TEST(TKRGroupObject, RefusesMembershipThatWouldNeverEnd)
{
    const auto a = rect({0, 0, 10, 10});
    const auto b = rect({20, 0, 10, 10});
    const auto inner = group({a});
    const auto outer = group({inner, b});
    struct Case {
        const char* name;
        std::shared_ptr<TKRGroupObject> target;
        Members members;
    };
    // The starting tree is outer {inner {a}, b}. Giving outer to inner closes a loop through
    // outer, and adding a beside inner puts a into outer twice, once directly and once nested.
    const Case cases[] = {
        {"itself", outer, {b, outer}},
        {"itself through a nested group", inner, {a, outer}},
        {"one object twice", outer, {b, b}},
        {"one object directly and nested", outer, {inner, a}},
        {"one nested group twice", outer, {inner, group({b}), inner}},
        {"no object", outer, {b, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call to show that a refused list changes nothing, not even the valid
        // members in front of the bad one.
        const Members before = c.target->containObjects();
        EXPECT_FALSE(c.target->setContainObjects(c.members));
        EXPECT_EQ(c.target->containObjects(), before);
    }
    EXPECT_FALSE(TKRGroupObject::initWithObjectArray({a, a}));
    // Replacing goes through the same rules: inner is already a member of outer, and outer
    // contains the inner group it would be put into.
    EXPECT_FALSE(outer->replaceObjectInGroup(b.get(), inner));
    EXPECT_FALSE(inner->replaceObjectInGroup(a.get(), outer));
    EXPECT_EQ(outer->allObjects(), (TKRGroupObject::LeafList{a, b}));

    // What is allowed: the same members again, a replacement, an empty group.
    EXPECT_TRUE(outer->setContainObjects({inner, b}));
    const auto c = rect({40, 0, 10, 10});
    EXPECT_TRUE(outer->replaceObjectInGroup(b.get(), c));
    EXPECT_EQ(outer->allObjects(), (TKRGroupObject::LeafList{a, c}));
    EXPECT_FALSE(outer->replaceObjectInGroup(b.get(), c)); // b is no member any more
    EXPECT_TRUE(TKRGroupObject().setContainObjects({}));
}

// Leaves come out depth first in member order, so b, two levels down, stands before c. Nested
// groups come innermost first: deepest precedes the inner group that holds it. isContainGroup
// finds groups only, unless the second argument lets leaves count as well.
TEST(TKRGroupObject, LeavesNestedGroupsAndContainment)
{
    const auto a = rect({0, 0, 10, 10});
    const auto b = rect({20, 0, 10, 10});
    const auto c = rect({40, 0, 10, 10});
    const auto deepest = group({b});
    const auto inner = group({deepest, c});
    const auto outer = group({a, inner});
    EXPECT_EQ(outer->allObjects(), (TKRGroupObject::LeafList{a, b, c}));
    EXPECT_EQ(outer->involveObjectArray(), (QList<std::shared_ptr<TKRGroupObject>>{deepest, inner}));
    EXPECT_TRUE(outer->isContainGroup(inner.get(), false));
    EXPECT_FALSE(outer->isContainGroup(b.get(), false));
    EXPECT_TRUE(outer->isContainGroup(b.get(), true));
    EXPECT_FALSE(outer->isContainGroup(rect({}).get(), true));
    EXPECT_EQ(outer->objectType(), TKRBaseObject::GroupType);
}

// Member order doubles as selection order, and the last leaf of the last member is the last
// selected object. Moving a leaf to the front or the back must be repeated at each level above it,
// or a nested group would hold it back.
TEST(TKRGroupObject, FirstAndLastSelectedMoveThroughNestedGroups)
{
    const auto a = rect({0, 0, 10, 10});
    const auto b = rect({20, 0, 10, 10});
    const auto c = rect({40, 0, 10, 10});
    const auto inner = group({b, c});
    const auto outer = group({a, inner});
    EXPECT_EQ(outer->lastSelectObject(), c);

    // c leaves the front of its group, and its group the front of the outer one.
    EXPECT_TRUE(outer->setFirstSelectObject(c.get()));
    EXPECT_EQ(inner->containObjects(), (Members{c, b}));
    EXPECT_EQ(outer->containObjects(), (Members{inner, a}));
    EXPECT_EQ(outer->lastSelectObject(), a);

    // Reverses both moves, so the tree is back at {a, inner {b, c}}.
    EXPECT_TRUE(outer->setLastSelectObject(c.get()));
    EXPECT_EQ(inner->containObjects(), (Members{b, c}));
    EXPECT_EQ(outer->containObjects(), (Members{a, inner}));
    EXPECT_FALSE(outer->setLastSelectObject(rect({}).get()));

    // The group's effect is its last leaf's.
    outer->imageEffect()->setIsEnableDropShadow(1);
    EXPECT_EQ(c->imageEffect()->isEnableDropShadow(), 1);
    EXPECT_TRUE(TKRGroupObject().imageEffect());
    EXPECT_FALSE(TKRGroupObject().lastSelectObject());
}

// The inner selection holds leaves of this group at any depth, each once, in the order they were
// added. Adding anything else is ignored without an error.
TEST(TKRGroupObject, InnerSelectionTakesEachLeafOnce)
{
    const auto a = rect({0, 0, 10, 10});
    const auto b = rect({20, 0, 10, 10});
    const auto inner = group({b});
    const auto outer = group({a, inner});
    outer->addDrawTrackerObject(b.get());
    outer->addDrawTrackerObject(b.get());          // a repeat
    outer->addDrawTrackerObject(rect({}).get());   // no member
    outer->addDrawTrackerObject(inner.get());      // a member, but no leaf
    EXPECT_EQ(outer->drawTrackerObjects(), (TKRGroupObject::LeafList{b}));
    outer->addDrawTrackerObject(a.get());
    outer->removeDrawTrackerObject(b.get());
    EXPECT_EQ(outer->drawTrackerObjects(), (TKRGroupObject::LeafList{a}));
    outer->removeAllDrawTrackerObjects();
    EXPECT_TRUE(outer->drawTrackerObjects().isEmpty());
}

// The copy is deep: leaves and nested groups are new objects, so editing the copy cannot change
// the original. The angle and the selected state go along, while the inner selection stays behind,
// since it refers to leaves of the original.
TEST(TKRGroupObject, CopyHoldsCopiesAndNoInnerSelection)
{
    const auto a = rect({0, 0, 10, 10});
    const auto b = rect({20, 0, 10, 10});
    const auto outer = group({a, group({b})});
    outer->setRotateDegree(30);
    outer->setSelected(true);
    outer->addDrawTrackerObject(a.get());

    const auto copy = outer->copy();
    EXPECT_EQ(copy->rotateDegree(), 30);
    EXPECT_TRUE(copy->isSelected());
    EXPECT_TRUE(copy->drawTrackerObjects().isEmpty());
    const auto leaves = copy->allObjects();
    ASSERT_EQ(leaves.size(), 2);
    EXPECT_NE(leaves[0], a);
    EXPECT_NE(leaves[1], b);
    EXPECT_EQ(leaves[1]->getRect(), b->getRect());
    EXPECT_NE(copy->containObjects()[1], outer->containObjects()[1]);
    // Copying through copyObject must still produce a group and not a plain object.
    EXPECT_EQ(copy->copyObject()->objectType(), TKRBaseObject::GroupType);
}

// The group asks its leaves, and a single locked one is enough to forbid moving, resizing and
// rotating. Turning is the exception to a plain vote: a line refuses it when alone but does not
// block its group. An empty group has nobody to refuse, so it permits everything.
TEST(TKRGroupObject, CapabilitiesComeFromTheLeaves)
{
    auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint({0, 0}, {100, 0});
    const auto box = rect({0, 0, 10, 10});
    const auto g = group({line, box});
    EXPECT_FALSE(line->canRotate());
    EXPECT_TRUE(g->canRotate()); // a line turns with its group by its points
    EXPECT_FALSE(g->canReverse());
    EXPECT_TRUE(g->canMove());
    box->setLocked(true);
    EXPECT_FALSE(g->canRotate());
    EXPECT_FALSE(g->canMove());
    EXPECT_FALSE(g->canResize());

    const TKRGroupObject empty;
    EXPECT_TRUE(empty.canMove() && empty.canResize() && empty.canRotate() && empty.canReverse());
    EXPECT_EQ(empty.getRect(), QRectF());
    EXPECT_FALSE(empty.isLocked());
}

// Setting the angle as a property only records it and leaves the members where they are. It is
// brought into the range from 0 up to 360: -30 becomes 330 and 725 becomes 5, while NaN becomes 0.
TEST(TKRGroupObject, AngleFromThePropertiesMovesNoMember)
{
    const auto a = rect({0, 0, 100, 100});
    const auto g = group({a});
    g->setAttributes({{objects::kAppMenuAngle, -30}});
    EXPECT_EQ(g->rotateDegree(), 330);
    EXPECT_EQ(g->attribute(objects::kAppMenuAngle).toDouble(), 330);
    EXPECT_EQ(g->attributes(), (QVariantMap{{objects::kAppMenuAngle, 330.0}}));
    EXPECT_EQ(a->getRect(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(a->rotateDegree(), 0);

    g->setAttribute(std::nan(""), objects::kAppMenuAngle);
    EXPECT_EQ(g->rotateDegree(), 0);
    g->setRotateDegree(725);
    EXPECT_EQ(g->rotateDegree(), 5);
    // The refused 90 must leave the 5 from the line above, which also shows that the lock is
    // looked up in the leaves at the time of the call.
    a->setLocked(true); // a group that cannot rotate keeps its angle
    g->setAttributes({{objects::kAppMenuAngle, 90}});
    EXPECT_EQ(g->rotateDegree(), 5);
}

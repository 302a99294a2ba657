/*
 * Checks how a page builds, nests, removes and looks up groups, and how clicks on members change
 * the selection. The page keeps nested groups in one flat list beside its objects, and lookups
 * climb from a member to its innermost or outermost group. Selection works on both levels: a group
 * is selected as a whole or with some members singled out, and the clicked member moves to the end
 * of the member order. The tests therefore compare ordered lists, not just sets.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"

#include <functional>

using namespace pagefixtures;

namespace {

class Groups : public PageTest {};

} // namespace

TEST_F(Groups, GroupingLeavesOutLockedAndDescriptionObjects)
{
    const auto locked = photoBox();
    locked->setLocked(true);
    const auto description = shape();
    description->setIsDescription(true);
    const auto free1 = photoBox();
    const auto free2 = photoBox();
    // The refs are converted by hand because a braced list needs one element type, and boxes and
    // shapes have different pointer types.
    for (const TKRPageObject::ObjectRef& object : {TKRPageObject::ObjectRef(locked), TKRPageObject::ObjectRef(description),
                                                   TKRPageObject::ObjectRef(free1), TKRPageObject::ObjectRef(free2)})
        page->addObjectNotUpdate(object);

    page->addGroupWithObjectArray(page->getObjectArray());
    ASSERT_EQ(page->groupObjects().size(), 1);
    const auto group = page->groupObjects().first();
    EXPECT_EQ(group->allObjects(), (TKRGroupObject::LeafList{free1, free2}));
    EXPECT_TRUE(group->isSelected());
    // An object left out of the group must not lead back to it either.
    EXPECT_EQ(page->groupObject(locked.get()), nullptr);
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(free1, free2));

    // Nothing to group: no group, no undo step.
    undo().removeAllActions();
    page->addGroupWithObjectArray({locked, description});
    EXPECT_EQ(page->groupObjects().size(), 1);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Groups, GroupingFreesAFixedBoxAndUndoFixesItAgain)
{
    const auto fixed = photoBox(QRectF(20000, 20000, 40000, 30000), QSize(400, 300), true);
    const auto other = shape();
    page->addObjectNotUpdate(fixed);
    page->addObjectNotUpdate(other);

    // Freeing the box and adding the group have to share one undo step, as the empty history after
    // a single undo shows below.
    page->addGroupWithObjectArray({fixed, other});
    EXPECT_FALSE(fixed->isFixed());
    EXPECT_EQ(page->groupObjects().size(), 1);

    undo().undo();
    EXPECT_TRUE(fixed->isFixed());
    EXPECT_TRUE(page->groupObjects().isEmpty());
    EXPECT_FALSE(undo().canUndo());

    undo().redo();
    EXPECT_FALSE(fixed->isFixed());
    ASSERT_EQ(page->groupObjects().size(), 1);
    // The members are compared through each other, so the test does not depend on redo bringing
    // back the same group instance.
    EXPECT_EQ(page->groupObject(fixed.get()), page->groupObject(other.get()));
}

TEST_F(Groups, UngroupingUndoesOneLevel)
{
    const auto o = shapes(4);
    page->addGroupWithObjectArray({o[0], o[1]});
    page->addGroupWithObjectArray({o[2], o[3]});
    const auto inner1 = page->groupObjects().at(0);
    const auto inner2 = page->groupObjects().at(1);
    page->addGroupWithObjectArray({o[0], o[2]}); // the two outermost groups
    // Nested groups stay in the page's list, so grouping two groups gives three entries, not one.
    ASSERT_EQ(page->groupObjects().size(), 3);
    const auto outer = page->groupObjects().at(2);
    EXPECT_EQ(outer->containObjects(), (TKRGroupObject::MemberList{inner1, inner2}));

    // For o[0] the outermost group is outer and the innermost is inner1. At the top the lookups
    // part: upperGroupObject gives back the group itself, while groupObject gives null because
    // nothing holds it.
    EXPECT_EQ(page->groupObject(o[0].get()), outer);
    EXPECT_EQ(page->groupObjectOfObject(o[0].get()), inner1);
    EXPECT_EQ(page->upperGroupObject(inner1), outer);
    EXPECT_EQ(page->upperGroupObject(outer), outer);
    EXPECT_EQ(page->groupObject(outer.get()), nullptr);
    EXPECT_EQ(page->groupObject(nullptr), nullptr);

    // Clears the selection first, so the four selected objects found afterwards can only come from
    // removeGroup.
    page->resetSelectedObjects();
    page->removeGroup(outer);
    EXPECT_EQ(page->groupObjects(), (TKRPageObject::GroupList{inner1, inner2}));
    EXPECT_EQ(page->groupObject(o[0].get()), inner1);
    EXPECT_EQ(page->groupObject(o[3].get()), inner2);
    EXPECT_EQ(page->getSelectedObjectArray().size(), 4);
    EXPECT_TRUE(inner1->isSelected() && inner2->isSelected());

    undo().undo();
    EXPECT_EQ(page->groupObject(o[3].get()), outer);

    // A group the page does not hold: nothing, and no undo step.
    undo().removeAllActions();
    // This group holds a shape of the page but was never added to it, and index 7 lies past the
    // three groups in the list.
    page->removeGroup(TKRGroupObject::initWithObjectArray({o[1]}));
    page->removeGroupAtIndex(7);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Groups, Queries)
{
    const auto o = shapes(8);
    // The members are listed out of page order on purpose: the top index must be the largest one,
    // 7, not that of the last member, 5.
    const auto group = TKRGroupObject::initWithObjectArray({o[2], o[7], o[5]});
    page->addGroupObject(group);
    EXPECT_EQ(page->topObjectIndex(group), 7);
    EXPECT_EQ(page->topObjectIndex(nullptr), TKRPageObject::kNotFound);
    EXPECT_EQ(page->topObjectIndex(std::make_shared<TKRGroupObject>()), -1);

    // The group stands once, at the place of its first listed member: o[5] becomes the group and
    // the later o[2] is dropped.
    EXPECT_EQ(page->groupObjectArray(TKRPageObject::ObjectList{o[1], o[5], o[3], o[2]}),
              (TKRPageObject::PlacedList{o[1], group, o[3]}));

    // A plain click on a member of an unselected group selects every member,
    // the clicked one last.
    EXPECT_TRUE(page->selectObject(7, false));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[2], o[5], o[7]));
    EXPECT_TRUE(group->isSelected());

    page->selectObject(0, true);
    EXPECT_EQ(order(page->selectedObjectArrayWithoutGroup()), order(o[0]));
    // The group takes the place of its selected members, so it comes before o[0], which was
    // selected after them.
    EXPECT_EQ(page->selectedGroupObjectArray(), (TKRPageObject::PlacedList{group, o[0]}));
    // With only o[5] of the group selected beside o[0], the completion puts
    // the group's other members just before o[5].
    page->resetSelectedObject(2);
    page->resetSelectedObject(7);
    ASSERT_EQ(order(page->getSelectedObjectArray()), order(o[5], o[0]));
    EXPECT_EQ(order(page->selectedObjectAndGroupArray()), order(o[2], o[7], o[5], o[0]));
}

// Group G of m0, m1, m2 (indexes 0 to 2) and a free object f (index 3); every
// click is on m0.
TEST_F(Groups, ClickTable)
{
    enum Click { Right, Multiple, Plain };
    enum Setup {
        Nothing,           // nothing selected
        Other,             // f selected
        Whole,             // G selected as a whole
        WholeAndOther,     // G as a whole and f
        OtherSingledOut,   // m1 singled out in G
        ClickedSingledOut, // m0 singled out in G
    };
    struct Case {
        const char* name;
        Click click;
        Setup setup;
        const char* selection; // names after the click
        bool groupSelected;
        // Members with trackers of their own. Empty when the group is selected as a whole or not
        // at all.
        const char* singledOut;
        // Expected return value. It is false just where m0 was already the single member singled
        // out and stays so. A right click on the whole group answers true, although only the order
        // goes from m0 m1 m2 to m1 m2 m0.
        bool changed;
    };
    const Case cases[] = {
        {"right, unselected", Right, Nothing, "m1 m2 m0", true, "", true},
        {"right, unselected, other selected", Right, Other, "m1 m2 m0", true, "", true},
        {"right, whole", Right, Whole, "m1 m2 m0", true, "", true},
        {"right, other member singled out", Right, OtherSingledOut, "m0", true, "m0", true},
        {"right, clicked member singled out", Right, ClickedSingledOut, "m0", true, "m0", false},
        {"multiple, unselected", Multiple, Nothing, "m1 m2 m0", true, "", true},
        {"multiple, unselected, other selected", Multiple, Other, "f m1 m2 m0", true, "", true},
        {"multiple, whole, inside", Multiple, Whole, "m0", true, "m0", true},
        {"multiple, whole, shared with f", Multiple, WholeAndOther, "f", false, "", true},
        {"multiple, other member singled out", Multiple, OtherSingledOut, "m1 m0", true, "m1 m0", true},
        {"multiple, clicked member singled out", Multiple, ClickedSingledOut, "m1 m2 m0", true, "", true},
        {"plain, unselected", Plain, Nothing, "m1 m2 m0", true, "", true},
        {"plain, unselected, other selected", Plain, Other, "m1 m2 m0", true, "", true},
        {"plain, whole, inside", Plain, Whole, "m0", true, "m0", true},
        {"plain, whole, shared with f", Plain, WholeAndOther, "f m1 m2 m0", true, "", true},
        {"plain, other member singled out", Plain, OtherSingledOut, "m0", true, "m0", true},
        {"plain, clicked member singled out", Plain, ClickedSingledOut, "m0", true, "m0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page and group for each case, since a click changes both the selection and the
        // member order and would leak into the next one.
        TKRPageObject p(0, pageInfo(), nullptr);
        // Keyed by raw pointer, which stays valid because the list o keeps the objects alive for
        // the whole case.
        QHash<const TKRBaseObject*, QString> names;
        TKRPageObject::ObjectList o;
        for (const char* name : {"m0", "m1", "m2", "f"}) {
            o.append(shape());
            p.addObjectNotUpdate(o.last());
            names.insert(o.last().get(), QString::fromLatin1(name));
        }
        const auto group = TKRGroupObject::initWithObjectArray({o[0], o[1], o[2]});
        p.addGroupObject(group);
        const auto nameList = [&names](const auto& objects) {
            QStringList list;
            for (const auto& object : objects)
                list << names.value(object.get());
            return list.join(' ');
        };

        switch (c.setup) {
        case Nothing:
            break;
        case Other:
            p.selectObject(3, false);
            break;
        case Whole:
            // Clicks m2 rather than m0 so that the member order stays m0 m1 m2, the clicked one
            // being moved last.
            p.selectObject(2, false);
            break;
        case WholeAndOther:
            p.selectObject(2, false);
            p.selectObject(3, true);
            break;
        case OtherSingledOut:
            p.selectObject(2, false);
            // The second plain click, inside a group already selected as a whole, singles out m1
            // and leaves the order m0 m2 m1.
            p.selectObject(1, false);
            group->setLastSelectObject(o[2].get()); // member order m0 m1 m2 again
            break;
        case ClickedSingledOut:
            p.selectObject(2, false);
            p.selectObject(0, false); // member order m1 m2 m0
            break;
        }

        // A plain click is the case where both flags are false.
        const bool changed = p.selectGroupObject(o[0], c.click == Multiple, c.click == Right);
        EXPECT_EQ(nameList(p.getSelectedObjectArray()).toStdString(), c.selection);
        EXPECT_EQ(group->isSelected(), c.groupSelected);
        EXPECT_EQ(nameList(group->drawTrackerObjects()).toStdString(), c.singledOut);
        EXPECT_EQ(changed, c.changed);
        // Each object also carries its own selected flag, which has to agree with the page's list
        // after every click, for f as well as for the members.
        for (const auto& object : o)
            EXPECT_EQ(object->isSelected(), p.getSelectedObjectArray().contains(object))
                << names.value(object.get()).toStdString();
    }
}

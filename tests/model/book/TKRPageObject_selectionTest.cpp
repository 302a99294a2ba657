/*
 * Drives the page's selection with plain and extending clicks, groups, locked objects and
 * descriptions, and checks both the answer of a call and the selection it leaves. Objects are
 * addressed by their index in the page's object list, while the selection is a separate list with
 * an order of its own, so the expectations compare order as well as content. Steps build on each
 * other: a call works on what the previous one left selected.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"
#include "TextTestObjects.h"

#include "model/objects/TKRGroupObject.h"

using namespace pagefixtures;

namespace {

class Selection : public PageTest {};

} // namespace

TEST_F(Selection, ClicksAndExtensions)
{
    // o[i] stands at index i of the page's object list, so the numbers passed to selectObject
    // below name the same objects.
    const auto o = shapes(4);
    EXPECT_TRUE(page->selectObject(0, false));
    EXPECT_TRUE(page->selectObject(2, true));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[0], o[2]));

    // A plain click on a selected object keeps a multiple selection.
    EXPECT_FALSE(page->selectObject(2, false));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[0], o[2]));

    // Extending with a selected object takes it out.
    EXPECT_TRUE(page->selectObject(0, true));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[2]));
    EXPECT_FALSE(o[0]->isSelected());

    // A plain click on another object makes it the whole selection.
    EXPECT_TRUE(page->selectObject(3, false));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[3]));
    EXPECT_FALSE(o[2]->isSelected());

    // Indexes outside the list change nothing.
    EXPECT_FALSE(page->selectObject(4, true));
    EXPECT_FALSE(page->selectObject(-1, false));
    EXPECT_FALSE(page->resetSelectedObject(9));

    // The answer tells whether anything was deselected: the first call takes object 3 out, the
    // second finds it gone.
    EXPECT_TRUE(page->resetSelectedObject(3));
    EXPECT_FALSE(page->resetSelectedObject(3));
    page->selectObject(1, false);
    EXPECT_TRUE(page->resetSelectedObjects());
    EXPECT_FALSE(page->resetSelectedObjects());
    EXPECT_FALSE(page->objectSelecting());
}

TEST_F(Selection, HiddenDescriptionsAreNotSelected)
{
    const auto o = shapes(4);
    o[1]->setIsDescription(true);
    page->setDrawDescription(false);
    EXPECT_FALSE(page->selectObject(1, true));
    EXPECT_TRUE(page->getSelectedObjectArray().isEmpty());
    // Only the page's switch changes between the two attempts, so it alone decides that the same
    // object can now be selected.
    page->setDrawDescription(true);
    EXPECT_TRUE(page->selectObject(1, true));
}

TEST_F(Selection, ExtendingGathersTheMembersOfSelectedGroups)
{
    const auto o = shapes(4); // a, b, c, d
    // A (o[0]) is grouped with C (o[2]); B (o[1]) and D (o[3]) are free.
    const auto group = TKRGroupObject::initWithObjectArray({o[0], o[2]});
    page->addGroupObject(group);
    page->selectObject(0, false); // selects the group
    page->selectObject(1, true);  // adds b
    page->resetSelectedObject(2); // c leaves: the selection is a, b
    // A click on a makes a the group's last selected object, which would put c before it, as in
    // the grabbed entry test. Naming c gives a, c.
    group->setLastSelectObject(o[2].get()); // member order a, c
    ASSERT_EQ(order(page->getSelectedObjectArray()), order(o[0], o[1]));

    // Extending with d, which is in no group, still brings c back because its fellow member a is
    // selected. c goes in beside a, ahead of b, and d is added last.
    EXPECT_TRUE(page->selectObject(3, true));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[0], o[2], o[1], o[3]));
    for (const auto& object : o)
        EXPECT_TRUE(object->isSelected());
}

TEST_F(Selection, AClickPassesThroughASelectedLockedObject)
{
    const auto words = makeTextObject(QStringLiteral("Hello"));
    words->setRect(QRectF(10000, 10000, 50000, 20000));
    ASSERT_FALSE(words->getRect().isEmpty());
    const auto image = photoBox(QRectF(0, 0, 100000, 80000));
    image->setLocked(true);
    page->addObjectNotUpdate(words);
    page->addObjectNotUpdate(image); // below the text in the list, but it is the one clicked
    page->setScaleRatio(1);
    const qint64 imageIndex = page->getObjectArray().indexOf(image);
    page->selectObject(imageIndex, false);

    // Over nothing but the image itself: nothing changes.
    const QPointF outside = page->getViewPointFromLayerPoint(QPointF(90000, 70000));
    // (90000, 70000) lies inside the image but past the text, which was set to span 10000 to 60000
    // across.
    EXPECT_FALSE(page->selectLockObject(imageIndex, outside));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(image));

    // The text's centre lies within the image too, so both objects are under this point.
    const QPointF inText = page->getViewPointFromLayerPoint(words->getRect().center());
    EXPECT_TRUE(page->selectLockObject(imageIndex, inText));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(words));
    EXPECT_FALSE(image->isSelected());

    // Only a selected locked object passes clicks on.
    EXPECT_FALSE(page->selectLockObject(page->getObjectArray().indexOf(words), inText));
}

TEST_F(Selection, QueriesReadTheSelection)
{
    const auto freeBox = photoBox();
    const auto templateBox = photoBox();
    templateBox->setTemplateImage(true);
    const auto lockedBox = photoBox();
    lockedBox->setLocked(true);
    lockedBox->setIsDescription(true);
    const auto groupedBox = photoBox();
    const auto other = shape();
    const auto emptyBox = std::make_shared<TKRBoxObject>();
    for (const TKRPageObject::ObjectRef& object :
         {TKRPageObject::ObjectRef(freeBox), TKRPageObject::ObjectRef(templateBox),
          TKRPageObject::ObjectRef(lockedBox), TKRPageObject::ObjectRef(groupedBox), TKRPageObject::ObjectRef(other),
          TKRPageObject::ObjectRef(emptyBox)})
        page->addObjectNotUpdate(object);
    page->addGroupObject(TKRGroupObject::initWithObjectArray({groupedBox, other}));

    page->setDrawDescription(true);
    page->selectObject(2, false); // the locked description box alone
    EXPECT_TRUE(page->objectSelecting());
    EXPECT_FALSE(page->objectSelectingWithUnlock());
    EXPECT_TRUE(page->objectSelectingWithDescription(true));
    EXPECT_FALSE(page->objectSelectingWithDescription(false));

    // Index 4 is left out because selecting 3 brings it along through the group.
    for (const qint64 index : {0, 1, 3, 5})
        page->selectObject(index, true);
    EXPECT_TRUE(page->objectSelectingWithUnlock());
    EXPECT_TRUE(page->objectSelectingWithType(TKRBaseObject::RectType)); // the group brought the shape
    EXPECT_EQ(page->selectingObjectWithType(TKRBaseObject::BoxType).size(), 5);
    // Locked, grouped and empty boxes drop out here and the template box stays. The next query
    // keeps the locked and grouped ones but drops the template box.
    EXPECT_EQ(page->selectingUnlockAndHasImageBoxObject(), (QList<TKRPageObject::BoxRef>{freeBox, templateBox}));
    EXPECT_EQ(page->selectingHasImageBoxObject(),
              (QList<TKRPageObject::BoxRef>{lockedBox, freeBox, groupedBox}));
}

TEST_F(Selection, AGrabbedGroupEntryGoesLastAfterItsSelectedMembers)
{
    const auto o = shapes(4);
    const auto group = TKRGroupObject::initWithObjectArray({o[0], o[2]});
    page->addGroupObject(group);
    page->selectObject(0, false); // the group: a, c
    page->selectObject(1, true);  // b
    page->selectObject(3, true);  // d
    // A group's members stand in the selection with its last selected one last.
    ASSERT_EQ(order(page->getSelectedObjectArray()), order(o[2], o[0], o[1], o[3]));

    struct Case {
        const char* name;
        // Position in the selection, not in the page's object list: entry 0 is c at the start.
        qint64 entry;
        bool answer;
        QList<const TKRBaseObject*> after;
    };
    // The cases build on each other. From c, a, b, d, entry 0 is c, so a and c move to the end: b,
    // d, a, c. Entry 1 is then d, which moves alone and gives b, a, c, d. Four entries are
    // selected, so 4 is just past the end and changes nothing.
    const Case cases[] = {
        {"a member: its group's other member before it", 0, true, order(o[1], o[3], o[0], o[2])},
        {"a free object alone", 1, true, order(o[1], o[0], o[2], o[3])},
        {"outside the selection", 4, false, order(o[1], o[0], o[2], o[3])},
        {"negative", -1, false, order(o[1], o[0], o[2], o[3])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page->raiseSelectedGroupEntry(c.entry), c.answer);
        EXPECT_EQ(order(page->getSelectedObjectArray()), c.after);
    }
}

TEST_F(Selection, DeselectingAGroupTakesEveryMemberOut)
{
    const auto o = shapes(3);
    const auto group = TKRGroupObject::initWithObjectArray({o[0], o[1]});
    page->addGroupObject(group);
    page->selectObject(0, false);
    page->selectObject(2, true);
    ASSERT_TRUE(group->isSelected());

    page->deselectGroup(group);

    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[2]));
    EXPECT_FALSE(group->isSelected());
    EXPECT_FALSE(o[0]->isSelected());
    EXPECT_FALSE(o[1]->isSelected());
    // A null group is accepted and leaves the selection as it is.
    page->deselectGroup(nullptr);
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(o[2]));
}

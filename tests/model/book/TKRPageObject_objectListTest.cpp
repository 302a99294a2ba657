/*
 * Checks how a page's object list changes when objects are added, inserted, pasted, replaced,
 * deleted or cleared, and what undo and redo make of it. Most cases seed the page with
 * addObjectNotUpdate, which neither registers an undo step nor moves a frame, then run one
 * operation and compare the list, bottom object first, through order(). The same undo manager then
 * steps back and forward, so each expectation depends on the calls before it. Selection, groups,
 * colours, board and guide lines are checked along with the list where an operation touches them.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/NotificationCenter.h"

using namespace pagefixtures;

namespace {

class PageObjects : public PageTest {};

} // namespace

TEST_F(PageObjects, NonTextsGoBelowTheTextsAndTextsOnTop)
{
    const auto box = photoBox();
    const auto text1 = text();
    const auto text2 = text();
    // The casts give the braced list a single element type, since box and texts are pointers to
    // different classes.
    for (const auto& object : {TKRPageObject::ObjectRef(box), TKRPageObject::ObjectRef(text1),
                               TKRPageObject::ObjectRef(text2)})
        ASSERT_TRUE(page->addObject(object));

    // A non-text goes in directly under the lowest text rather than at the end: with box, text1,
    // text2 on the page it takes index 1 and both texts move up by one.
    const auto rect = shape();
    ASSERT_TRUE(page->addObject(rect));
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, text1, text2));
    const auto text3 = text();
    ASSERT_TRUE(page->addObject(text3));
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, text1, text2, text3));
    EXPECT_EQ(page->textObjectCount(), 3);
    EXPECT_EQ(page->boxObjectCount(), 1);

    // An object already on the page is never added twice.
    EXPECT_FALSE(page->addObject(rect));
    // Box, shape and three texts: the refused call changed nothing.
    EXPECT_EQ(page->totalObjectCount(), 5);

    // Several at once follow the same rule, as one undo step.
    const auto rect2 = shape();
    const auto text4 = text();
    // The text is listed first, yet the shape lands at index 2 below all texts and the text at
    // index 6 on top; the order of the call does not override the stacking rule.
    ASSERT_TRUE(page->addObjects({text4, rect2}));
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, rect2, text1, text2, text3, text4));
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, text1, text2, text3));
    // The second undo already reaches text3, so the refused addObject in between left no step of
    // its own.
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, text1, text2));
    undo().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(box, rect, text1, text2, text3));
}

TEST_F(PageObjects, AddedObjectsAreKeptOnThePage)
{
    // From -18000 the 20 mm wide shape reaches only 2 mm onto the page. It is moved 3 mm to the
    // right, to -15000, so that 5 mm stay on it.
    const auto rect = shape(QRectF(-18000, 10000, 20000, 20000));
    ASSERT_TRUE(page->addObject(rect));
    EXPECT_DOUBLE_EQ(rect->getRect().x(), -15000);

    // This path keeps the frame as given, which is why other cases can use it to set up exact
    // positions.
    page->addObjectNotUpdate(shape(QRectF(-18000, 10000, 20000, 20000)));
    EXPECT_DOUBLE_EQ(page->getObjectArray().last()->getRect().x(), -18000);
}

TEST_F(PageObjects, LimitsAreNeverPassed)
{
    struct Case {
        const char* name;
        int boxes;  // photo boxes on the page
        int others; // other objects on the page
        bool boxFits;
        bool shapeFits;
    };
    // The rows sit on both sides of two limits, 100 photo boxes and 255 objects in all. With 99
    // boxes one more fits, with 100 only other kinds do; with 254 objects anything fits, with 255
    // nothing does, even though just 10 of them are boxes.
    const Case cases[] = {
        {"empty page", 0, 0, true, true},
        {"99 boxes", 99, 0, true, true},
        {"100 boxes", 100, 0, false, true},
        {"254 objects", 10, 244, true, true},
        {"255 objects", 10, 245, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRPageObject p(0, pageInfo(), nullptr);
        for (int i = 0; i < c.boxes; ++i)
            p.addObjectNotUpdate(std::make_shared<TKRBoxObject>());
        for (int i = 0; i < c.others; ++i)
            p.addObjectNotUpdate(std::make_shared<TKRShapeObject>());
        // Compared again at the end of the case, to show that each try was fully taken back.
        const qsizetype before = p.totalObjectCount();

        // Whatever went in comes out again before the next try.
        const auto box = std::make_shared<TKRBoxObject>();
        EXPECT_EQ(p.addObject(box), c.boxFits);
        // Left on the page, the box would make the next try fail as a duplicate instead of testing
        // the limit. If the add was refused, the box is not in the list and the removal has
        // nothing to do.
        p.removeObjectAbsolutely({box}, false);
        EXPECT_EQ(p.addObjects({box}), c.boxFits);
        p.removeObjectAbsolutely({box}, false);
        EXPECT_EQ(p.insertObject({box}, {}, {0}, {}), c.boxFits);
        p.removeObjectAbsolutely({box}, false);
        const auto rect = std::make_shared<TKRShapeObject>();
        EXPECT_EQ(p.addObject(rect), c.shapeFits);
        p.removeObjectAbsolutely({rect}, false);
        EXPECT_EQ(p.totalObjectCount(), before);
    }

    // Several objects that pass a limit together change nothing.
    TKRPageObject p(0, pageInfo(), nullptr);
    // 99 boxes plus two make 101, one over the limit, while the total of 102 is far below 255. The
    // shape and the first box would fit by themselves, so the expected count of 99 shows that the
    // call adds all of its objects or none.
    for (int i = 0; i < 99; ++i)
        p.addObjectNotUpdate(std::make_shared<TKRBoxObject>());
    EXPECT_FALSE(p.addObjects({std::make_shared<TKRShapeObject>(), std::make_shared<TKRBoxObject>(),
                               std::make_shared<TKRBoxObject>()}));
    EXPECT_EQ(p.totalObjectCount(), 99);
    EXPECT_FALSE(p.undoManager().canUndo());
}

TEST_F(PageObjects, DeletingSkipsLockedObjectsAndEmptiesFixedBoxes)
{
    const auto locked = shape();
    locked->setLocked(true);
    page->addObjectNotUpdate(locked);
    // The locked shape stays, and as nothing changed no undo step may appear.
    page->removeObject({locked});
    EXPECT_EQ(page->totalObjectCount(), 1);
    EXPECT_FALSE(undo().canUndo());

    page->setDrawDescription(true);
    const auto fixed = photoBox(QRectF(20000, 20000, 40000, 30000), QSize(400, 300), true);
    fixed->setIsDescription(true);
    page->addObjectNotUpdate(fixed);
    // This box is not taken out of the list: it keeps its place and loses its photo and its
    // description flag instead.
    page->removeObject({fixed});
    EXPECT_EQ(order(page->getObjectArray()), order(locked, fixed));
    EXPECT_FALSE(fixed->hasImage());
    EXPECT_FALSE(fixed->isDescription());

    // Undo has to give back both the photo and the flag, and it selects the box although the box
    // never left the list.
    undo().undo();
    EXPECT_TRUE(fixed->canReadImage());
    EXPECT_TRUE(fixed->isDescription());
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(fixed));
    EXPECT_TRUE(fixed->isSelected());
}

TEST_F(PageObjects, UndoOfADeletePutsObjectsBackSelectedAndRedoDeletesAgain)
{
    TKRPageObject::ObjectList objects;
    // Seven objects leave neighbours around both removed ones, so a wrong index on the way back
    // shows up.
    for (int i = 0; i < 7; ++i) {
        objects.append(shape());
        page->addObjectNotUpdate(objects.last());
    }
    page->removeObject({objects[2], objects[5]});
    EXPECT_EQ(page->totalObjectCount(), 5);
    EXPECT_FALSE(page->getObjectArray().contains(objects[2]));

    // Objects must go back lowest index first. Putting the one from index 5 into the five
    // remaining objects first would append it, and the later insert at 2 would then push it to 6.
    undo().undo();
    EXPECT_EQ(page->getObjectArray().indexOf(objects[2]), 2);
    EXPECT_EQ(page->getObjectArray().indexOf(objects[5]), 5);
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(objects[2], objects[5]));
    EXPECT_TRUE(objects[2]->isSelected() && objects[5]->isSelected());

    // Redo must also drop the selection that undo made, or the page would keep deleted objects
    // selected.
    undo().redo();
    EXPECT_EQ(page->totalObjectCount(), 5);
    EXPECT_FALSE(page->getObjectArray().contains(objects[5]));
    EXPECT_TRUE(page->getSelectedObjectArray().isEmpty());
}

TEST_F(PageObjects, RemovalUndoRestoresPlacesWhateverTheOrderGiven)
{
    TKRPageObject::ObjectList objects;
    for (int i = 0; i < 6; ++i) {
        objects.append(shape(QRectF(1000 * i, 1000, 20000, 20000)));
        page->addObjectNotUpdate(objects.last());
    }
    const auto stranger = shape();
    // The objects are named top first, with one between them that is not on the page. That one is
    // skipped and must not shift the places remembered for the others.
    page->removeObjectAbsolutely({objects[4], stranger, objects[1]});
    EXPECT_EQ(order(page->getObjectArray()), order(objects[0], objects[2], objects[3], objects[5]));
    // The frame changes while the object is off the page. Undo must still give x = 4000, so it has
    // to restore the frame saved at removal and not rely on the object's current one.
    objects[4]->setRect(QRectF(0, 0, 1, 1));

    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(objects));
    EXPECT_EQ(objects[4]->getRect(), QRectF(4000, 1000, 20000, 20000));
    // The list is restored by index, but the selection follows the order of the call: 4 before 1.
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(objects[4], objects[1]));

    // Without undo nothing is registered.
    page->removeObjectAbsolutely({objects[0]}, false);
    // The earlier removal is already undone, so no step is left here and the object stays away.
    undo().undo();
    EXPECT_FALSE(page->getObjectArray().contains(objects[0]));
}

TEST_F(PageObjects, InsertClampsIndexesAndTakesOwnFramesWhereNoneIsGiven)
{
    const auto bottom = shape();
    page->addObjectNotUpdate(bottom);
    const auto a = shape(QRectF(1000, 2000, 20000, 20000));
    const auto b = shape(QRectF(3000, 4000, 20000, 20000));
    const auto c = shape(QRectF(5000, 6000, 20000, 20000));
    // Frames and indexes pair with the objects by position, and both lists may be short. a takes
    // the given frame and index -5 becomes 0; b keeps its own frame and 99 becomes the end; c has
    // neither and goes on top. bottom is already on the page, so it is passed over without failing
    // the call.
    ASSERT_TRUE(page->insertObject({a, b, c, bottom}, {QRectF(7000, 8000, 20000, 20000)}, {-5, 99}, {}));
    EXPECT_EQ(order(page->getObjectArray()), order(a, bottom, b, c));
    EXPECT_EQ(a->getRect(), QRectF(7000, 8000, 20000, 20000));
    EXPECT_EQ(b->getRect(), QRectF(3000, 4000, 20000, 20000));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(a, b, c));

    // Only the three inserted objects go; bottom was there before the call.
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(bottom));
}

TEST_F(PageObjects, RemovingAGroupedObjectDissolvesItsGroupAndOneUndoBringsBothBack)
{
    const auto a = shape();
    const auto b = shape();
    const auto c = shape();
    for (const auto& object : {a, b, c})
        page->addObjectNotUpdate(object);
    const auto group = TKRGroupObject::initWithObjectArray({a, b});
    ASSERT_TRUE(group);
    page->addGroupWithGroupObject(group);
    // Drops what grouping registered, so that canUndo() below speaks for the removal alone.
    undo().removeAllActions();

    // The group has two members, so taking one away dissolves it, and b is ungrouped although it
    // stays on the page.
    page->removeObject({a});
    EXPECT_TRUE(page->groupObjects().isEmpty());
    EXPECT_EQ(page->groupObject(b.get()), nullptr);

    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(a, b, c));
    ASSERT_EQ(page->groupObjects().size(), 1);
    // The same group object must return, not an equal new one.
    EXPECT_EQ(page->groupObject(a.get()), group);
    EXPECT_FALSE(undo().canUndo());

    undo().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(b, c));
    EXPECT_TRUE(page->groupObjects().isEmpty());
}

TEST_F(PageObjects, ReplacingTheContentPutsTheEarlierObjectsBackAtTheBottom)
{
    const auto description = shape();
    description->setIsDescription(true);
    const auto box = photoBox();
    const auto words = text();
    for (const TKRPageObject::ObjectRef& object :
         {TKRPageObject::ObjectRef(description), TKRPageObject::ObjectRef(box), TKRPageObject::ObjectRef(words)})
        page->addObjectNotUpdate(object);
    ASSERT_EQ(order(page->getObjectArray()), order(description, box, words));

    const auto replacement = shape();
    // Only the description object survives the replacement. Index 0 puts the new shape beneath it.
    page->replaceObjects({replacement}, {}, {0});
    EXPECT_EQ(order(page->getObjectArray()), order(replacement, description));
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(replacement));

    undo().undo();
    // Undo does not rebuild the starting order: box and words return in their own order at the
    // bottom, and the description object, which began below them, ends on top.
    EXPECT_EQ(order(page->getObjectArray()), order(box, words, description));
    undo().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(replacement, description));
}

TEST_F(PageObjects, ClearingThePageUndoesObjectsColoursAndBoardButNotGuidesOrOrigin)
{
    const auto rect = shape();
    page->addObjectNotUpdate(rect);
    page->setBackColorArray({ColorRGB(10, 20, 30), ColorRGB(40, 50, 60)});
    const QString wood = boxtest::writePng(QStringLiteral("wood.png"), 30, 20);
    page->setBoard(wood, wood, false, false);
    page->setGuideLineV({1000, 2000});
    page->setGuideLineH({3000});
    page->setOriginPoint(QPointF(500, 600));

    int notices = 0;
    // The guard is declared after the counter that its callback captures by reference, so it is
    // destroyed first.
    platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      book::kMakeToolTipOfFolder, nullptr,
                                      [&](const platform::Notification&) { ++notices; }));
    page->clearPage();
    EXPECT_EQ(page->totalObjectCount(), 0);
    // Clearing leaves two white entries, not an empty colour list.
    EXPECT_EQ(page->getBackColorArray(), QList<ColorRGB>(2, ColorRGB::whiteColorRGB()));
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());
    EXPECT_TRUE(page->getGuideLineV().isEmpty());
    EXPECT_TRUE(page->getGuideLineH().isEmpty());
    EXPECT_EQ(page->originPoint(), QPointF()); // no album: no book file gives an origin
    EXPECT_GE(notices, 1);

    // One undo restores objects, colours and board together; guide lines and origin stay cleared
    // because they are not part of the step.
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(rect));
    EXPECT_EQ(page->getBackColorArray(), (QList<ColorRGB>{ColorRGB(10, 20, 30), ColorRGB(40, 50, 60)}));
    EXPECT_EQ(page->getBoardImagePath(), wood);
    EXPECT_TRUE(page->getGuideLineV().isEmpty());
    EXPECT_EQ(page->originPoint(), QPointF());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageObjects, PastingAPageContentIsUndoneWithItsGuideLines)
{
    const auto description = shape();
    description->setIsDescription(true);
    const auto mine = shape();
    page->addObjectNotUpdate(description);
    page->addObjectNotUpdate(mine);
    page->setGuideLineV({1000});
    page->setFileId("old");

    const auto pasted = shape(QRectF(-18000, 1000, 20000, 20000));
    const QString board = boxtest::writePng(QStringLiteral("b.png"), 30, 20);
    // The pasted shape replaces mine and goes above the description object. It is moved onto the
    // page as in addObject, from -18000 to -15000, and the single colour is filled up with white
    // to make two.
    page->pastePageObjects({pasted}, {5000, 6000}, {7000}, board, board, true,
                           {ColorRGB(1, 2, 3)}, QPointF(9, 9), 2.0, false, "new", {}, true);
    EXPECT_EQ(order(page->getObjectArray()), order(description, pasted));
    EXPECT_DOUBLE_EQ(pasted->getRect().x(), -15000);
    EXPECT_EQ(page->getGuideLineV(), (QList<double>{5000, 6000}));
    EXPECT_EQ(page->getGuideLineH(), QList<double>{7000});
    EXPECT_EQ(page->getBackColorArray(), (QList<ColorRGB>{ColorRGB(1, 2, 3), ColorRGB::whiteColorRGB()}));
    EXPECT_EQ(page->getBoardImagePath(), board);
    EXPECT_TRUE(page->isBoardTemplateImage());
    EXPECT_EQ(page->getFileId(), "new");

    // Unlike after clearPage, undo brings the guide lines back, and the file id as well.
    undo().undo();
    // The description object that stayed is not appended a second time.
    EXPECT_EQ(order(page->getObjectArray()), order(description, mine));
    EXPECT_EQ(page->getGuideLineV(), QList<double>{1000});
    EXPECT_TRUE(page->getGuideLineH().isEmpty());
    EXPECT_TRUE(page->getBoardImagePath().isEmpty());
    EXPECT_EQ(page->getFileId(), "old");

    undo().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(description, pasted));
    EXPECT_EQ(page->getGuideLineV(), (QList<double>{5000, 6000}));
}

TEST_F(PageObjects, CountsLeaveOutLockedAndDescriptionObjects)
{
    const auto freeBox = photoBox();
    const auto emptyBox = std::make_shared<TKRBoxObject>();
    const auto lockedBox = photoBox();
    lockedBox->setLocked(true);
    const auto descriptionText = text();
    descriptionText->setIsDescription(true);
    const auto freeText = text();
    for (const TKRPageObject::ObjectRef& object :
         {TKRPageObject::ObjectRef(freeBox), TKRPageObject::ObjectRef(emptyBox), TKRPageObject::ObjectRef(lockedBox),
          TKRPageObject::ObjectRef(descriptionText), TKRPageObject::ObjectRef(freeText)})
        page->addObjectNotUpdate(object);

    EXPECT_EQ(page->boxObjectCount(), 3);
    // The four counts differ in what they skip. Here the locked box and the box without a photo
    // drop out, leaving one; the count by type below skips the locked box but keeps the empty one,
    // giving two.
    EXPECT_EQ(page->boxObjectCountCutDescription(), 1);
    EXPECT_EQ(page->objectCountCutDescription(TKRBaseObject::BoxType), 2);
    EXPECT_EQ(page->objectCountCutDescription(TKRBaseObject::TextType), 1);
    EXPECT_EQ(page->illustObjectCount(), 0);
    // Locked objects stay in this list; only the description text is left out.
    EXPECT_EQ(order(page->getObjectArrayWithoutDescription()), order(freeBox, emptyBox, lockedBox, freeText));
    EXPECT_EQ(page->getLastSelectObject(), nullptr);
    // Index 4 is freeText, the last of the five objects seeded above.
    page->selectObject(4, false);
    EXPECT_EQ(page->getLastSelectObject(), freeText);
}

TEST_F(PageObjects, EachOperationIsOneUndoStep)
{
    const auto a = shape();
    const auto b = shape();
    page->addObjectNotUpdate(a);
    page->addObjectNotUpdate(b);
    const auto ab = TKRGroupObject::initWithObjectArray({a, b});
    page->addGroupWithGroupObject(ab);
    // Grouping must not leave a step behind, or the final canUndo() check would count it.
    undo().removeAllActions();

    // Removing both dissolves the group: three registrations, one step.
    page->removeObjectAbsolutely({a, b});
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(a, b));
    EXPECT_EQ(page->groupObjects().size(), 1);
    EXPECT_FALSE(undo().canUndo());
}

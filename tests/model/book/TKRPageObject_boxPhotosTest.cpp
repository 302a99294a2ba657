/*
 * Checks how a page fills, exchanges, empties and removes the photos in its boxes, and which of
 * these operations leave an undo step. layoutBox puts boxes on the page without a step of their
 * own, so the undo manager speaks only for the operation under test. A test then calls the page,
 * compares photo paths, flags or list order, and often undoes once to see that everything belongs
 * to one step. Where earlier calls may have registered steps, the history is cleared first.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ImageEffect.h"
#include "model/objects/TKRGroupObject.h"

using namespace pagefixtures;

namespace {

class PageBoxPhotos : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->setThumbnailRedrawFlag(false);
    }

    // A fixed box of a layout, at box index index, holding a photo or empty.
    std::shared_ptr<TKRBoxObject> layoutBox(qint64 index, const QSize& pixels = {})
    {
        const QRectF frame(20000 + 50000 * index, 20000, 40000, 30000);
        // A default QSize is -1 x -1 and counts as empty, so leaving pixels out gives a box
        // without a photo. Both branches pass true to make the box fixed.
        auto box = pixels.isEmpty() ? std::make_shared<TKRBoxObject>(true) : photoBox(frame, pixels, true);
        box->setRect(frame);
        box->setBoxIndex(index);
        // Registers no undo step: tests rely on this when they undo once and expect canUndo() to
        // be false.
        page->addObjectNotUpdate(box);
        return box;
    }

    static QVariantMap counts(qint64 vertical, qint64 horizontal, qint64 square)
    {
        // Map equality compares keys as well as values, so the page has to report all three shapes
        // even when a count is zero.
        return {{"vertical", vertical}, {"horizontal", horizontal}, {"square", square}};
    }
};

} // namespace

TEST_F(PageBoxPhotos, EmptyBoxesAreNumberedAndStaggeredInOneStep)
{
    const QString a = boxtest::writePng("a.png", 400, 300);
    const QString b = boxtest::writePng("b.png", 300, 400);
    const QPointF start(30000, 40000);
    page->setEmptyBox({a, b, a}, start, 4);

    const auto& objects = page->getObjectArray();
    ASSERT_EQ(objects.size(), 3);
    // Each box is shifted by another 100 x 100 page pixels, so the third stands 200 pixels right
    // of and below start.
    const QPointF step = page->micrometresFromPixels(QPointF(100, 100));
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto box = std::dynamic_pointer_cast<TKRBoxObject>(objects.at(i));
        ASSERT_TRUE(box);
        // The last argument of setEmptyBox is the first number: the boxes get 4, 5 and 6.
        EXPECT_EQ(box->boxIndex(), 4 + i);
        EXPECT_EQ(box->boxAreaIndex(), 0);
        EXPECT_FALSE(box->isFixed());
        EXPECT_EQ(box->getRect().topLeft(), start + step * double(i));
    }
    EXPECT_EQ(objects.at(1)->getRect().size(), page->micrometresFromPixels(QSizeF(300, 400)));
    EXPECT_FALSE(page->objectSelecting());

    undo().undo();
    EXPECT_TRUE(page->getObjectArray().isEmpty());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, ShapesOfBoxesAndPhotos)
{
    struct Case {
        const char* name;
        QRectF frame;
        double degree;
        const char* shape;
    };
    // The short side decides what still counts as square: 950 to 1000 does, 900 to 1000 does not.
    // A quarter turn swaps the sides, so 1000 x 900 at 90 degrees is counted as 900 x 1000.
    const Case cases[] = {
        {"nearly square", QRectF(0, 0, 1000, 950), 0, "square"},
        {"wide", QRectF(0, 0, 1000, 900), 0, "horizontal"},
        {"wide turned a quarter", QRectF(0, 0, 1000, 900), 90, "vertical"},
        {"tall", QRectF(0, 0, 900, 1000), 0, "vertical"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(c.frame);
        box->setRotateDegree(c.degree);
        QVariantMap expected = counts(0, 0, 0);
        expected[c.shape] = 1;
        EXPECT_EQ(TKRPageObject::numberOfBoxImageCnt({box}), expected);
    }

    // Photos count by the photo's own shape; boxes without one do not count.
    auto wide = photoBox(QRectF(0, 0, 30000, 30000), QSize(400, 200));
    // Both frames are square, so counting by frame would give two squares instead of one vertical
    // and one horizontal photo.
    auto tall = photoBox(QRectF(0, 0, 30000, 30000), QSize(200, 400));
    auto empty = std::make_shared<TKRBoxObject>();
    EXPECT_EQ(TKRPageObject::numberOfImageCnt({wide, tall, empty, shape()}), counts(1, 1, 0));
    EXPECT_EQ(TKRPageObject::numberOfBoxImageCnt({}), counts(0, 0, 0));
}

TEST_F(PageBoxPhotos, SamePhotoTwiceChangesTheBoxOnce)
{
    const auto box = layoutBox(0);
    const QString path = boxtest::writePng("same.png", 400, 300);

    page->setThumbnailAtBox(box, path, {}, 90);
    EXPECT_EQ(box->imagePath(), path);
    EXPECT_EQ(box->imageOriginalPath(), path);
    EXPECT_EQ(box->offsetRotateDegree(), 90);
    EXPECT_TRUE(box->isSelected());
    ASSERT_TRUE(undo().canUndo());
    // The first call has registered a step; without clearing it the next canUndo() would be true
    // whatever the second call does.
    undo().removeAllActions();

    page->setThumbnailAtBox(box, path, {}, 90);
    EXPECT_FALSE(undo().canUndo());
    // Another quarter turn is a change.
    page->setThumbnailAtBox(box, path, {}, 180);
    EXPECT_TRUE(undo().canUndo());
    EXPECT_EQ(box->offsetRotateDegree(), 180);
}

TEST_F(PageBoxPhotos, OrganizerPhotoIntoABoxRegistersItsStep)
{
    const auto box = layoutBox(0);
    const QString path = boxtest::writePng("organizer.png", 400, 300);
    page->setThumbnailAtBoxFromOrganizer(box, path, path, 0);
    EXPECT_EQ(box->imagePath(), path);
    undo().undo();
    EXPECT_FALSE(box->hasImage());
}

TEST_F(PageBoxPhotos, ReorderingExchangesPhotosInOneStep)
{
    const auto first = layoutBox(0, QSize(400, 300));
    const auto second = layoutBox(1, QSize(300, 400));
    const QString firstPath = first->imagePath();
    const QString secondPath = second->imagePath();

    // oldOrder is passed as a variable because the call replaces its contents with the new order.
    QList<qint64> oldOrder{0, 1};
    page->sortPageThumbnails({1, 0}, oldOrder, false);
    EXPECT_EQ(first->imagePath(), secondPath);
    EXPECT_EQ(second->imagePath(), firstPath);
    EXPECT_EQ(oldOrder, (QList<qint64>{1, 0}));

    undo().undo();
    EXPECT_EQ(first->imagePath(), firstPath);
    EXPECT_EQ(second->imagePath(), secondPath);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, ReorderingIntoAnEmptyBoxMovesThePhoto)
{
    const auto empty = layoutBox(0);
    const auto full = layoutBox(1, QSize(400, 300));
    // The quarter turn belongs to the photo and has to travel with it into the other box.
    full->setOffsetRotateDegree(90);
    const QString path = full->imagePath();

    QList<qint64> oldOrder{0, 1};
    page->sortPageThumbnails({1, 0}, oldOrder, true);
    EXPECT_EQ(empty->imagePath(), path);
    EXPECT_EQ(empty->offsetRotateDegree(), 90);
    EXPECT_FALSE(full->hasImage());
    EXPECT_EQ(oldOrder, (QList<qint64>{1, 0}));

    // The giving box comes back with the same undo step: no photo is lost.
    undo().undo();
    EXPECT_FALSE(empty->hasImage());
    EXPECT_EQ(full->imagePath(), path);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, ReorderingFollowsBoxAreaOrderAndLeavesLockedBoxes)
{
    // List order c, a, b; box-area order c, b, a. The locked box has no position.
    const auto c = layoutBox(0, QSize(400, 300));
    const auto a = layoutBox(2, QSize(300, 400));
    const auto b = layoutBox(1, QSize(200, 200));
    const auto locked = layoutBox(3, QSize(500, 300));
    locked->setLocked(true);
    const QString cPath = c->imagePath();
    const QString aPath = a->imagePath();
    const QString bPath = b->imagePath();
    const QString lockedPath = locked->imagePath();

    QList<qint64> oldOrder{0, 1, 2, 3};
    // The numbers are positions among the unlocked boxes in box-area order: 0 is c, 1 is b, 2 is
    // a. Exchanging 0 and 1 therefore swaps c and b, although a stands between them in the object
    // list. Position 3 does not exist because the locked box is left out, so the last two entries
    // change nothing and a keeps its photo.
    page->sortPageThumbnails({1, 0, 3, 2}, oldOrder, false);
    EXPECT_EQ(c->imagePath(), bPath);
    EXPECT_EQ(b->imagePath(), cPath);
    EXPECT_EQ(a->imagePath(), aPath);
    EXPECT_EQ(locked->imagePath(), lockedPath);
}

TEST_F(PageBoxPhotos, BoxListsByLockAndDescription)
{
    const auto free = layoutBox(0, QSize(400, 300));
    const auto locked = layoutBox(1, QSize(400, 300));
    locked->setLocked(true);
    const auto description = layoutBox(2);
    description->setIsDescription(true);
    page->addObjectNotUpdate(shape());

    using Boxes = QList<TKRPageObject::BoxRef>;
    EXPECT_EQ(page->boxObjectArray(), (Boxes{free, locked, description}));
    // False asks for boxes that are neither locked nor descriptions, true for boxes that are
    // either, so the two lists split the full one. The shape is no box and appears in none.
    EXPECT_EQ(page->boxObjectArrayWithDescription(false), (Boxes{free}));
    EXPECT_EQ(page->boxObjectArrayWithDescription(true), (Boxes{locked, description}));
}

TEST_F(PageBoxPhotos, EmptyingBoxesKeepsOrResetsEffects)
{
    const auto first = layoutBox(0, QSize(400, 300));
    const auto second = layoutBox(1, QSize(400, 300));
    const auto locked = layoutBox(2, QSize(400, 300));
    locked->setLocked(true);
    for (const auto& box : {first, second, locked}) {
        switchDropShadowOn(*box);
        box->setTemplateImage(true);
    }
    const TKRPageObject::ObjectList list{first, second, locked};

    // The second argument is the index to start from, so first is passed over. This call spares
    // the locked box and keeps the drop shadow, but clears the template mark together with the
    // photo.
    page->removeObjectImageWithoutDescription(list, 1);
    EXPECT_TRUE(first->hasImage());
    EXPECT_FALSE(second->hasImage());
    EXPECT_EQ(second->imageEffect()->isEnableDropShadow(), 1);
    EXPECT_FALSE(second->isTemplateImage());
    EXPECT_TRUE(locked->hasImage());

    // This variant also empties the locked box and resets the effects. first still has its photo
    // and shadow from the set-up, so both changes show on it.
    page->removeObjectImage(list, 0);
    EXPECT_FALSE(first->hasImage());
    EXPECT_EQ(first->imageEffect()->isEnableDropShadow(), 0);
    EXPECT_FALSE(locked->hasImage());

    // A start beyond the list empties nothing; none of this is undoable.
    const auto kept = layoutBox(3, QSize(400, 300));
    page->removeObjectImage({kept}, 1);
    EXPECT_TRUE(kept->hasImage());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, BulkRemovals)
{
    const auto box = layoutBox(0, QSize(400, 300));
    const auto lockedBox = layoutBox(1, QSize(400, 300));
    lockedBox->setLocked(true);
    const auto caption = text();
    const auto description = shape();
    description->setIsDescription(true);
    const auto other = shape();
    place(caption, description, other);

    page->removeAllBoxObjectWithOutDescriptionObject();
    // The locked box survives. The caption was placed first but stands last, since the page keeps
    // text above other objects.
    EXPECT_EQ(order(page->getObjectArray()), order(lockedBox, description, other, caption));
    page->removeAllTkrTextObject();
    EXPECT_EQ(order(page->getObjectArray()), order(lockedBox, description, other));
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(lockedBox, description, other, caption));
    undo().undo();
    EXPECT_EQ(page->getObjectArray().size(), 5);

    undo().removeAllActions();
    // Unlike the two removals above, this one takes the locked box too and registers no step.
    page->removeAllObjectsWithoutDescription();
    EXPECT_EQ(order(page->getObjectArray()), order(description));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, RemovingEverythingForgetsSelectionAndGroups)
{
    const auto a = shape();
    const auto b = shape(QRectF(60000, 10000, 20000, 20000));
    place(a, b);
    page->addGroupWithObjectArray({a, b});
    ASSERT_EQ(page->groupObjects().size(), 1);
    ASSERT_TRUE(page->objectSelecting());
    // Drops whatever placing and grouping registered, so that the last check speaks for
    // removeAllObject alone.
    undo().removeAllActions();

    page->removeAllObject();
    EXPECT_TRUE(page->getObjectArray().isEmpty());
    EXPECT_FALSE(page->objectSelecting());
    EXPECT_TRUE(page->groupObjects().isEmpty());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageBoxPhotos, MultipleSelectionMark)
{
    EXPECT_FALSE(page->isMutiActive());
    page->setMutiActive(true);
    EXPECT_TRUE(page->isMutiActive());
}

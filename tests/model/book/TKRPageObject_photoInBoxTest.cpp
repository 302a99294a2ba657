/*
 * Checks edits of a photo inside its box: position, width, zoom, rotation and printed
 * magnification. Each case places its objects without leaving an undo step, makes one call for a
 * list of objects and then undoes it, so a single undo must restore every box that changed. Zoom
 * and offset depend on each other, because the zoom limits how far the photo may lie off centre.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRIllustObject.h"

using namespace pagefixtures;

namespace {

using PlacedList = TKRPageObject::PlacedList;

// The last argument of moveObjectInBox picks the one value to apply: 0 takes x from the point, 4
// takes the width from the size.
constexpr int kPhotoX = 0;
constexpr int kPhotoWidth = 4;

class PhotoInBox : public PageTest {};

// The corner is in page coordinates, so a position within the box needs the box's own x
// subtracted.
QPointF photoTopLeft(const TKRBoxObject& box) { return box.imageRealPointWithRotate(true, true, false).leftTop; }

} // namespace

TEST_F(PhotoInBox, PhotoWidthFieldKeepsTheZoomWithinTheBoxLimits)
{
    // 40 x 30 mm: the photo must cover at least a diagonal ratio of 30/50.
    struct Case {
        const char* name;
        double width;
        double zoom;
    };
    // Zoom is the asked width over the 40 mm box width: 60000 / 40000 = 1.5. 10000 would give 0.25
    // and is raised to 30/50 = 0.6; 5e6 would give 125 and is cut to 100.
    const Case cases[] = {
        {"below the minimum", 10000, 0.6},
        {"within", 60000, 1.5},
        {"above 100", 5e6, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
        place(box);
        const QPointF corner = photoTopLeft(*box);
        page->moveObjectInBox(PlacedList{box}, QPointF(), QSizeF(c.width, 0), kPhotoWidth);
        EXPECT_NEAR(box->imageZoomingInBox(), c.zoom, 1e-9);
        // Zooming about the centre would move the corner 10 mm left and 7.5 mm up, so the offset
        // has to change with the zoom to hold it in place.
        if (c.zoom == 1.5)
            boxtest::expectPointNear(photoTopLeft(*box), corner, 1e-6);
        undo().undo();
        EXPECT_DOUBLE_EQ(box->imageZoomingInBox(), 1);
        EXPECT_EQ(box->imageOffsetInBox(), QPointF());
    }
}

TEST_F(PhotoInBox, PhotoPositionFieldsMeasureFromTheBoxOrigin)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    box->setImageZoomingInBox(2);
    const auto locked = photoBox(QRectF(80000, 20000, 40000, 30000));
    locked->setImageZoomingInBox(2);
    locked->setLocked(true);
    const auto empty = std::make_shared<TKRBoxObject>();
    empty->setRect(QRectF(20000, 80000, 40000, 30000));
    place(box, locked, empty);
    const QPointF lockedCorner = photoTopLeft(*locked);

    // At zoom 2 the photo is larger than its box and has room to move. Its corner goes to 20000 -
    // 5000 = 15000 on the page; the locked box and the box without a photo are skipped.
    page->moveObjectInBox(PlacedList{box, locked, empty}, QPointF(-5000, 0), QSizeF(), kPhotoX);
    EXPECT_NEAR(photoTopLeft(*box).x() - 20000, -5000, 1e-6);
    EXPECT_EQ(photoTopLeft(*locked), lockedCorner);
    // The photo already lies at the asked position, so the remaining shift is zero.
    EXPECT_NEAR(page->moveObjectOffset(*box, QPointF(-5000, 0)).x(), 0, 1e-6);
    undo().undo();
    EXPECT_EQ(box->imageOffsetInBox(), QPointF());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PhotoInBox, UndoAndRedoOfAPhotoSizeGiveEachStateBack)
{
    // At zoom 2 the photo may lie 20 mm off centre; at zoom 1.2 it may not.
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    box->setImageZoomingInBox(2);
    box->setImageOffsetInBox(QPointF(20000, 0));
    // The zoom is set before the offset, since 20 mm would not be allowed at a smaller zoom.
    ASSERT_EQ(box->imageOffsetInBox(), QPointF(20000, 0));
    place(box);

    page->moveObjectInBox(PlacedList{box}, QPointF(), QSizeF(48000, 0), kPhotoWidth);
    const QPointF offsetAfter = box->imageOffsetInBox();
    EXPECT_NEAR(box->imageZoomingInBox(), 1.2, 1e-9);
    // Undo faces the same order: an offset of 20 mm applied while the zoom is still 1.2 would not
    // survive.
    undo().undo();
    EXPECT_DOUBLE_EQ(box->imageZoomingInBox(), 2);
    EXPECT_EQ(box->imageOffsetInBox(), QPointF(20000, 0));
    undo().redo();
    EXPECT_NEAR(box->imageZoomingInBox(), 1.2, 1e-9);
    EXPECT_EQ(box->imageOffsetInBox(), offsetAfter);
}

TEST_F(PhotoInBox, MagnificationResizesTheBoxWithItsPhoto)
{
    // 254 dpi: the 400 pixel photo is 40 mm wide at 100 %, here in a 20 mm box at zoom 2.
    const auto box = photoBox(QRectF(20000, 20000, 20000, 15000));
    box->setImageZoomingInBox(2);
    box->setImageOffsetInBox(QPointF(1000, 500));
    const auto shapeObject = shape();
    const auto flat = photoBox(QRectF(100000, 20000, 0, 0));
    place(box, shapeObject, flat);
    ASSERT_NEAR(page->magnification(*box), 100, 1e-9);
    const QRectF shapeFrame = shapeObject->getRect();

    // Going from 100 to 200 percent doubles frame and offset about the fixed top-left corner,
    // while the zoom stays at 2. The shape has an entry in the list too, but it is ignored.
    page->changeBoxObjectMagnification(PlacedList{box, shapeObject, flat}, {200, 200, 200});
    boxtest::expectRectNear(box->getRect(), QRectF(20000, 20000, 40000, 30000), 1e-6);
    boxtest::expectPointNear(box->imageOffsetInBox(), QPointF(2000, 1000), 1e-6);
    EXPECT_NEAR(page->magnification(*box), 200, 1e-9);
    EXPECT_EQ(shapeObject->getRect(), shapeFrame);
    // A photo without width in its box has nothing to scale by.
    EXPECT_EQ(flat->getRect(), QRectF(100000, 20000, 0, 0));

    undo().undo();
    boxtest::expectRectNear(box->getRect(), QRectF(20000, 20000, 20000, 15000), 1e-6);
    boxtest::expectPointNear(box->imageOffsetInBox(), QPointF(1000, 500), 1e-6);

    // An illustration's frame scales alone.
    auto illust = std::make_shared<TKRIllustObject>();
    illust->setRect(QRectF(20000, 80000, 20000, 15000));
    illust->setImagePath(box->imagePath());
    place(illust);
    // 400 pixels at 100 percent are 40 mm, so the 20 mm frame doubles in both directions.
    page->changeBoxObjectMagnification(PlacedList{illust}, {100});
    boxtest::expectRectNear(illust->getRect(), QRectF(20000, 80000, 40000, 30000), 0.01);
}

TEST_F(PhotoInBox, InBoxRotationUndoRestoresEachBox)
{
    const auto first = photoBox(QRectF(20000, 20000, 40000, 30000));
    first->setImageRotationDegreeInBox(10);
    const auto second = photoBox(QRectF(80000, 20000, 40000, 30000));
    second->setImageRotationDegreeInBox(20);
    auto illust = std::make_shared<TKRIllustObject>();
    illust->setRect(QRectF(20000, 80000, 40000, 30000));
    illust->setImagePath(first->imagePath());
    // The illustration comes first and takes no in-box rotation. The saved angles must therefore
    // belong to their boxes and not to places in the list; 10 and 20 differ so that a mix-up
    // shows.
    place(illust, first, second);

    page->changeRotateInBox(PlacedList{illust, first, second}, {45, 45, 45});
    EXPECT_DOUBLE_EQ(first->imageRotationDegreeInBox(), 45);
    EXPECT_DOUBLE_EQ(second->imageRotationDegreeInBox(), 45);
    EXPECT_DOUBLE_EQ(illust->imageRotationDegreeInBox(), 0);
    undo().undo();
    EXPECT_DOUBLE_EQ(first->imageRotationDegreeInBox(), 10);
    EXPECT_DOUBLE_EQ(second->imageRotationDegreeInBox(), 20);
    undo().redo();
    EXPECT_DOUBLE_EQ(second->imageRotationDegreeInBox(), 45);

    // The value is the zoom itself, not a percentage.
    page->changeMagniInBox(PlacedList{first}, {1.5});
    EXPECT_DOUBLE_EQ(first->imageZoomingInBox(), 1.5);
    undo().undo();
    EXPECT_DOUBLE_EQ(first->imageZoomingInBox(), 1);
}

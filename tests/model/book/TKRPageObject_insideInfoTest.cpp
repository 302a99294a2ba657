/*
 * Checks how photo content, meaning path, zoom and offset, moves into a box from a floating photo,
 * from another box or by exchange, and how each move is undone and redone. A test builds an
 * information map for the receiving box with transferred(), hands it to one of the page's change
 * methods and compares the content the box then shows. Undo has to restore more than the path:
 * depending on the move, also object order, selection, placement or the fixed flag. The last test
 * covers the template image flags in the same way.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"

#include <cmath>

using namespace pagefixtures;

namespace {

class InsideInfo : public PageTest {};

// The content a box shows: its photo and placement.
struct Content {
    QString path;
    double zoom;
    QPointF offset;
};

Content contentOf(const TKRBoxObject& box)
{
    return {box.imagePath(), box.imageZoomingInBoxByDiagonalRatio(), box.imageOffsetInBox()};
}

// The path must match exactly, while zoom and offset are calculated in floating point and get a
// small tolerance.
void expectContent(const Content& actual, const Content& expected)
{
    EXPECT_EQ(actual.path, expected.path);
    EXPECT_NEAR(actual.zoom, expected.zoom, 1e-9);
    EXPECT_NEAR(actual.offset.x(), expected.offset.x(), 1e-6);
    EXPECT_NEAR(actual.offset.y(), expected.offset.y(), 1e-6);
}

// The information a box is given when a photo object's content moves into it:
// its own frame with the other photo and that photo's placement.
QVariantMap transferred(const TKRBoxObject& target, const TKRBoxObject& source, double scale, double factor,
                        const QPointF& offset)
{
    // Starting from the target's own information keeps its frame; just the entries for photo and
    // placement are replaced. Neither box is changed here.
    QVariantMap info = target.getInsideInformation();
    info.insert(objects::kInsidePath, source.imagePath());
    info.insert(objects::kInsideOriginalPath, source.imageOriginalPath());
    info.insert(objects::kImageScale, scale);
    info.insert(objects::kInsideImageScaleFactor, factor);
    info.insert(objects::kImageOffset, offset);
    return info;
}

} // namespace

TEST_F(InsideInfo, AFloatingPhotoCarriesItsZoomAndOffsetIntoTheBox)
{
    // The photo keeps its zoom relative to the zoom that just covers: here
    // both frames have the photo's proportions, so the box's fit factor is
    // 1 / scale and the zoom becomes 1 / factor. The offset grows with the
    // frames' sizes (Db / Dq = 2) and with the zoom while it is not held.
    struct Case {
        const char* name;
        double scale;
        double factor;
        QRectF floatingFrame;
        double zoom;
        QPointF offset;
    };
    const QPointF o(1000, 500);
    // In the first row the box is 40000 wide and the photo 20000, so the offset doubles; the zoom
    // 1 / 0.5 = 2 doubles it again, and (1000, 500) becomes (4000, 2000). In the second row the
    // zoom would be 150 and is held at 100, so just the size ratio counts and the offset becomes
    // (2000, 1000). Without a frame size there is no ratio, and the offset stays.
    const Case cases[] = {
        {"zoom within range", 1, 0.5, QRectF(0, 0, 20000, 15000), 2, o * 4},
        {"zoom 150 is held at 100", 1, 1.0 / 150, QRectF(0, 0, 20000, 15000), 100, o * 2},
        {"no factor never divides by zero", 1, 0, QRectF(0, 0, 20000, 15000), 100, o * 2},
        {"a frame without size keeps the offset", 1, 1.0 / 150, QRectF(5000, 5000, 0, 0), 100, o},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own page, so its undo history and object indexes start fresh.
        TKRPageObject p(0, pageInfo(), nullptr);
        const auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(20000, 20000, 40000, 30000));
        const auto floating = photoBox(c.floatingFrame);
        // Stores the frame before the photo is shifted, as at the start of a drag. The transfer
        // must put the photo back to this frame, so that undo does not show it at the drop
        // position.
        floating->setBeforeRect();
        floating->setRect(c.floatingFrame.translated(30000, 0));
        p.addObjectNotUpdate(box);
        // The shape in between puts the floating photo at index 2, which lets the undo check prove
        // that it returns to its old place and not just to the page.
        p.addObjectNotUpdate(shape());
        p.addObjectNotUpdate(floating);
        p.setDraggedObject(true);

        p.changeObjectInsideInfoFromFloating(box, floating, transferred(*box, *floating, c.scale, c.factor, o));
        expectContent(contentOf(*box), {floating->imagePath(), c.zoom, c.offset});
        EXPECT_FALSE(p.getObjectArray().contains(floating));
        EXPECT_EQ(floating->getRect(), c.floatingFrame);
        EXPECT_FALSE(p.draggedObject());

        const Content after = contentOf(*box);
        p.undoManager().undo();
        EXPECT_FALSE(box->hasImage());
        EXPECT_EQ(p.getObjectArray().indexOf(floating), 2);
        EXPECT_TRUE(floating->isSelected());
        p.undoManager().redo();
        EXPECT_FALSE(p.getObjectArray().contains(floating));
        EXPECT_EQ(box->imagePath(), after.path);
    }
}

TEST_F(InsideInfo, APhotoMovedBetweenFixedBoxesIsUndoneAndRedoneWhole)
{
    const auto source = photoBox(QRectF(10000, 10000, 20000, 15000), QSize(400, 300), true);
    const auto target = std::make_shared<TKRBoxObject>(true);
    target->setRect(QRectF(60000, 20000, 40000, 30000));
    const auto other = shape();
    page->addObjectNotUpdate(other);
    page->addObjectNotUpdate(source);
    page->addObjectNotUpdate(target);

    // The source shows its photo at 1.5 times the covering zoom.
    source->setImageZoomingInBoxByDiagonalRatio(1.5);
    source->setImageOffsetInBox(QPointF(400, 300));
    QVariantMap fromInfo = source->getInsideInformation();
    // The information carries the source's position on the page, 1, as the shape was added before
    // it. The source must still be at that index after the move and after redo.
    fromInfo.insert(book::kObjectIndex, 1);
    const Content sourceBefore = contentOf(*source);
    page->changeObjectInsideInfoFromFixed(
        source, target, fromInfo,
        transferred(*target, *source, fromInfo.value(objects::kImageScale).toDouble(),
                    fromInfo.value(objects::kInsideImageScaleFactor).toDouble(), QPointF(400, 300)));
    EXPECT_FALSE(source->hasImage());
    EXPECT_EQ(page->getObjectArray().indexOf(source), 1);
    // The destination is twice the source's size: the offset doubles.
    const Content moved = contentOf(*target);
    // The frame grows from 20000 x 15000 to 40000 x 30000, so (400, 300) becomes (800, 600). The
    // zoom is relative to the covering zoom and therefore stays 1.5.
    expectContent(moved, {sourceBefore.path, 1.5, QPointF(800, 600)});

    undo().undo();
    expectContent(contentOf(*source), sourceBefore);
    EXPECT_FALSE(target->hasImage());

    undo().redo();
    EXPECT_FALSE(source->hasImage());
    EXPECT_EQ(page->getObjectArray().indexOf(source), 1);
    expectContent(contentOf(*target), moved);
    EXPECT_TRUE(source->isFixed() && target->isFixed());

    // A second undo after the redo shows that redoing did not overwrite the stored content of the
    // source.
    undo().undo();
    expectContent(contentOf(*source), sourceBefore);
}

TEST_F(InsideInfo, ExchangedPhotosComeBackFixed)
{
    const auto a = photoBox(QRectF(10000, 10000, 40000, 30000), QSize(400, 300));
    const auto b = photoBox(QRectF(60000, 10000, 40000, 30000), QSize(300, 400));
    page->addObjectNotUpdate(a);
    page->addObjectNotUpdate(b);
    const QString pathA = a->imagePath();
    const QString pathB = b->imagePath();

    // Both maps are built from the boxes before the exchange starts. Reading one of them
    // afterwards would pick up a photo that has already been swapped.
    page->changeObjectInsideInfoReplace(a, b, transferred(*a, *b, 1, 1, {}), transferred(*b, *a, 1, 1, {}));
    EXPECT_EQ(a->imagePath(), pathB);
    EXPECT_EQ(b->imagePath(), pathA);

    undo().undo();
    EXPECT_EQ(a->imagePath(), pathA);
    EXPECT_EQ(b->imagePath(), pathB);
    // The boxes were created without asking for fixed ones, but undoing an exchange leaves both
    // fixed.
    EXPECT_TRUE(a->isFixed() && b->isFixed());
    undo().redo();
    EXPECT_EQ(a->imagePath(), pathB);
}

TEST_F(InsideInfo, ANewContentSelectsTheBoxAloneAndUndoes)
{
    const auto rect = shape();
    const auto box = std::make_shared<TKRBoxObject>();
    box->setRect(QRectF(20000, 20000, 40000, 30000));
    page->addObjectNotUpdate(rect);
    page->addObjectNotUpdate(box);
    // Another object is selected first, so the test can see the selection move to the box alone.
    page->selectObject(0, false);

    // This box is not put on the page; it just supplies a photo path for the information map.
    const auto photo = photoBox();
    page->changeObjectInsideInfo(box, transferred(*box, *photo, 1, 1, {}));
    EXPECT_EQ(box->imagePath(), photo->imagePath());
    EXPECT_EQ(order(page->getSelectedObjectArray()), order(box));
    EXPECT_FALSE(rect->isSelected());

    undo().undo();
    EXPECT_FALSE(box->hasImage());
    undo().redo();
    EXPECT_EQ(box->imagePath(), photo->imagePath());
}

TEST_F(InsideInfo, TemplateFlagsUndoWithoutRedrawing)
{
    const auto a = photoBox();
    const auto b = photoBox();
    page->changeObjectTemplateImageFlag(a, true);
    // The pair form sets a to false and b to true as one step. The flags of (a, b) thus run from
    // (true, false) to (false, true); the first undo returns to (true, false), the second to
    // (false, false), and redo gives (true, false) again.
    page->changeObjectTemplateImageFlag(a, b, false, true);
    EXPECT_FALSE(a->isTemplateImage());
    EXPECT_TRUE(b->isTemplateImage());
    undo().undo();
    EXPECT_TRUE(a->isTemplateImage());
    EXPECT_FALSE(b->isTemplateImage());
    undo().undo();
    EXPECT_FALSE(a->isTemplateImage());
    undo().redo();
    EXPECT_TRUE(a->isTemplateImage());
}

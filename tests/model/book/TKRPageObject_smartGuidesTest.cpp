#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "settings/TKRConfigurationData.h"

#include <QPainter>

using namespace pagefixtures;

namespace {

// The fixture page (a page pixel is 100 micrometres) at zoom 1 with one
// vertical stop at 100 mm; objects are being dragged.
class SmartGuides : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        QVariantMap info = pageInfo();
        info.insert(book::kVGuideLineStop, QVariantList{"1000"});
        page = std::make_unique<TKRPageObject>(0, info, nullptr);
        page->setScaleRatio(1);
        page->calcScaleRatio(QRectF(0, 0, 1, 1), false);
        page->setShowSmartGuide(true);
        page->setDraggedObject(true);
        point = page->getLayerSizeFromViewSize(QSizeF(1, 1)).width();
    }

    // The dragged object: on the page and selected alone.
    std::shared_ptr<TKRShapeObject> dragged(const QRectF& frame)
    {
        auto s = shape(frame);
        place(s);
        page->selectObject(page->indexOfObject(s.get()), false);
        return s;
    }

    // The left edge the rectangle snapping gives a dragged frame.
    double snappedLeft(const QRectF& frame) { return page->getAbsorbSmartGuideRect(frame, {}, 1, 0).x(); }

    double point = 0; // one view point in micrometres
};

} // namespace

TEST_F(SmartGuides, MovedRectangleAlignsEdgesAndAbutsOnePixelApart)
{
    place(shape(QRectF(100000, 50000, 20000, 20000)));
    const auto b = dragged(QRectF(10000, 150000, 10000, 10000));
    struct Case {
        const char* name;
        QRectF frame;
        double left;
    };
    const Case cases[] = {
        {"left near another's right: one pixel right of it", QRectF(120000 + 3 * point, 80000, 10000, 10000), 120100},
        {"right near another's left: one pixel left of it", QRectF(90000 - 3 * point, 80000, 10000, 10000), 89900},
        {"left near left: equal", QRectF(100000 + 3 * point, 80000, 4000, 4000), 100000},
        {"15 points and more: nothing", QRectF(120000 + 16 * point, 80000, 10000, 10000), 120000 + 16 * point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(snappedLeft(c.frame), c.left, 1e-6);
    }
    // Vertically the same: top near another's bottom.
    const QRectF below = page->getAbsorbSmartGuideRect(QRectF(10000, 70000 + 2 * point, 4000, 4000), {}, 1, 0);
    EXPECT_NEAR(below.y(), 70100, 1e-6);
    EXPECT_TRUE(b->isSelected());
}

TEST_F(SmartGuides, TiesGoToTheCandidateAndAmongCandidatesToTheLater)
{
    dragged(QRectF(10000, 150000, 10000, 4000));
    const QRectF frame(101000, 60000, 10000, 4000);
    // The stop at 100000 alone.
    EXPECT_DOUBLE_EQ(snappedLeft(frame), 100000);
    // A candidate as far as the stop: the candidate.
    place(shape(QRectF(102000, 10000, 30000, 10000)));
    EXPECT_DOUBLE_EQ(snappedLeft(frame), 102000);
    // Two candidates as far: the later in the list.
    auto later = shape(QRectF(100000, 30000, 30000, 10000));
    place(later);
    EXPECT_DOUBLE_EQ(snappedLeft(frame), 100000);
}

TEST_F(SmartGuides, TheSelectionItsGroupsAndThePlaceholderNeverAttract)
{
    const QRectF frame(150000 + 3 * point, 80000, 4000, 4000);
    // A selected object.
    auto a = shape(QRectF(150000, 50000, 20000, 20000));
    auto b = shape(QRectF(10000, 150000, 10000, 10000));
    place(a, b);
    page->selectObject(0, false);
    page->selectObject(1, true);
    EXPECT_DOUBLE_EQ(snappedLeft(frame), frame.x());

    // A member of the dragged object's group.
    page->resetSelectedObjects();
    page->addGroupWithObjectArray({a, b});
    ASSERT_FALSE(page->groupObjects().isEmpty());
    page->resetSelectedObjects();
    page->selectObject(1, false);
    EXPECT_DOUBLE_EQ(snappedLeft(frame), frame.x());
    // The second click singles the dragged member out of its group.
    page->selectObject(1, false);
    ASSERT_EQ(page->getSelectedObjectArray(), TKRPageObject::ObjectList{b});
    EXPECT_DOUBLE_EQ(snappedLeft(frame), frame.x());
    EXPECT_DOUBLE_EQ(snappedLeft(frame.translated(0, 200000)), frame.x()) << "wherever it goes";
}

TEST_F(SmartGuides, TheBoxAPhotoWasDraggedOutOfDoesNotAttractIt)
{
    const QRectF before(150000, 50000, 40000, 30000);
    auto photo = photoBox(before);
    photo->setBeforeRect();
    photo->setRect(QRectF(10000, 120000, 40000, 30000));
    auto placeholder = std::make_shared<TKRBoxObject>(true);
    placeholder->setRect(before);
    place(placeholder, photo);
    page->selectObject(1, false);

    const QRectF frame(150000 + 3 * point, 100000, 40000, 30000);
    EXPECT_DOUBLE_EQ(snappedLeft(frame), frame.x());
    // Elsewhere, the same empty box attracts.
    placeholder->setRect(before.translated(0, 1000));
    EXPECT_DOUBLE_EQ(snappedLeft(frame), 150000);
}

TEST_F(SmartGuides, HandlesSnapOnlyTheCornersThatMoveWithThem)
{
    place(shape(QRectF(100000, 50000, 20000, 20000)));
    dragged(QRectF(10000, 150000, 10000, 10000));
    // A frame whose right edge is 2 points left of the other's left edge.
    const QRectF frame(100000 - 2 * point - 60000, 130000, 60000, 20000);
    const QPointF rightMiddle(frame.right(), frame.center().y());
    const QPointF rightEdge = page->getAbsorbSmartGuidePoint(frame, 0, 5, rightMiddle);
    EXPECT_DOUBLE_EQ(rightEdge.x(), 100000);
    EXPECT_DOUBLE_EQ(rightEdge.y(), rightMiddle.y());
    // The left edge's handle moves the left corners only: nothing in reach.
    EXPECT_DOUBLE_EQ(page->getAbsorbSmartGuidePoint(frame, 0, 4, QPointF(frame.left(), 140000)).x(),
                     frame.left());
    // A corner handle moves by what its corner needs.
    const QRectF cornerFrame(50000, 30000, 50000 - point, 20000 + point);
    const QPointF corner = page->getAbsorbSmartGuidePoint(cornerFrame, 0, 8, cornerFrame.bottomRight());
    EXPECT_NEAR(corner.x(), 100000, 1e-6);
    EXPECT_NEAR(corner.y(), 50000, 1e-6);
    // A turned frame is first moved so that its handle lies on the new point.
    const QRectF turned(0, 0, 10000, 10000);
    const QPointF far(100000 + point, 300000);
    const QPointF turnedCorner = page->getAbsorbSmartGuidePoint(turned, 90, 8, far);
    EXPECT_NEAR(turnedCorner.x(), 100000, 1e-6);
    EXPECT_NEAR(turnedCorner.y(), far.y(), 1e-6);
}

TEST_F(SmartGuides, SingleValuesSnapWhileDraggingOrDrawingAShape)
{
    place(shape(QRectF(100000, 50000, 20000, 20000)), shape(QRectF(150000, 0, 10000, 30000)));
    const double reach = page->getLayerSizeFromViewSize(QSizeF(15, 15)).height();
    EXPECT_DOUBLE_EQ(page->getAbsorbSmartGuideValue(reach, true), 0) << "inclusive reach";
    EXPECT_DOUBLE_EQ(page->getAbsorbSmartGuideValue(110000 + 2 * point, false), 110000) << "the centre";
    EXPECT_DOUBLE_EQ(page->getAbsorbSmartGuideValue(70000 - point, true), 70000);

    page->setDraggedObject(false);
    EXPECT_EQ(page->getAbsorbSmartGuideValue(70000 - point, true), 70000 - point);
    page->createShapeObject(QPointF(0, 0), {{objects::kAppMenuObjType, TKRBaseObject::RectType}});
    ASSERT_TRUE(page->tempShapeObject());
    EXPECT_DOUBLE_EQ(page->getAbsorbSmartGuideValue(70000 - point, true), 70000);
}

TEST_F(SmartGuides, WithNothingToSnapToEveryQueryReturnsItsInput)
{
    TKRPageObject bare(0, pageInfo(), nullptr);
    bare.setShowSmartGuide(true);
    bare.setDraggedObject(true);
    const QRectF frame(30000, 40000, 20000, 10000);
    EXPECT_EQ(bare.getAbsorbSmartGuideRect(frame, {}, 1, 0), frame);
    const QRectF turned = bare.getAbsorbSmartGuideRect(frame, {}, 1, 90);
    EXPECT_NEAR(turned.x(), 35000, 1e-6);
    EXPECT_NEAR(turned.width(), 10000, 1e-6);
    EXPECT_EQ(bare.getAbsorbSmartGuidePoint(frame, 30, 5, QPointF(1, 2)), QPointF(1, 2));
    EXPECT_EQ(bare.getAbsorbSmartGuideValue(12345, false), 12345);
}

namespace {

// Draws the guides of the page at 0.002 view points per micrometre into a
// white picture; the number of pixels in the guide colour.
const QColor kGuideColour(13, 177, 241);

QImage drawGuides(const TKRPageObject& page)
{
    QImage image(600, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.drawSmartGuideDraggedObject(painter, QPointF(0, 0), 0.002, QRectF(0, 0, 600, 600));
    painter.end();
    return image;
}

bool isGuide(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kGuideColour; }

int guidePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isGuide(image, x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(SmartGuides, DrawingShowsAlignmentsCirclesAndStops)
{
    TKRConfigurationData::sharedInstance().setSmartGuideColorRGB(
        ColorRGB(kGuideColour.red(), kGuideColour.green(), kGuideColour.blue()));
    // The other object at view (100, 100, 40, 40), the dragged one below it at
    // (100, 240, 40, 40): their left, centre and right x are aligned.
    place(shape(QRectF(50000, 50000, 20000, 20000)));
    const auto b = dragged(QRectF(50000, 120000, 20000, 20000));

    page->setShowSmartPointer(false);
    QImage image = drawGuides(*page);
    EXPECT_TRUE(isGuide(image, 100, 190));
    EXPECT_TRUE(isGuide(image, 120, 190));
    EXPECT_FALSE(isGuide(image, 110, 190));
    EXPECT_FALSE(isGuide(image, 98, 100)) << "no circle without the smart pointer";

    page->setShowSmartPointer(true);
    image = drawGuides(*page);
    EXPECT_TRUE(isGuide(image, 98, 100));
    EXPECT_TRUE(isGuide(image, 98, 240));

    // While the dragged object is turned nothing is drawn.
    b->startHandringTracekrWith(9);
    EXPECT_EQ(guidePixels(drawGuides(*page)), 0);
    b->cancelHandringTracker();

    // A stop the dragged object meets is drawn across the whole picture.
    b->setRect(QRectF(100000, 120000, 20000, 20000));
    image = drawGuides(*page);
    EXPECT_TRUE(isGuide(image, 200, 5));
    EXPECT_TRUE(isGuide(image, 200, 595));
}

TEST_F(SmartGuides, TheCanvasDrawsThemWhileDraggingWithoutOption)
{
    TKRConfigurationData::sharedInstance().setSmartGuideColorRGB(
        ColorRGB(kGuideColour.red(), kGuideColour.green(), kGuideColour.blue()));
    place(shape(QRectF(50000, 50000, 20000, 20000)));
    dragged(QRectF(50000, 120000, 20000, 20000));
    const auto canvas = [&] {
        QImage image(800, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page->drawInRect(painter, QRectF(0, 0, 800, 600), true);
        return image;
    };
    EXPECT_GT(guidePixels(canvas()), 0);
    page->setPushAltKey(true);
    EXPECT_EQ(guidePixels(canvas()), 0);
    page->setPushAltKey(false);
    page->setDraggedObject(false);
    EXPECT_EQ(guidePixels(canvas()), 0);
}

// The resize drag of a placed object snaps through the real page as through
// the stand-in page of its own tests.
TEST_F(SmartGuides, AResizeDragSnapsThroughThePage)
{
    page->setAdsorbToGuideLine(true);
    const double guide = float(100000 + 20 * point);
    page->setGuideLineV({guide});
    place(shape(QRectF(100000 + 40 * point, 10000, 20000, 20000)));
    const auto b = dragged(QRectF(20000, 30000, 50000, 20000));
    const auto drag = [&](const QPointF& mouse, quint64 flags) {
        b->startHandringTracekrWith(5);
        const QPointF move = b->getRealMoveValueFor(mouse, 5, flags, true, *page);
        b->cancelHandringTracker();
        return move;
    };
    const QPointF handle(70000, 40000);
    // Nothing in reach: the mouse.
    EXPECT_NEAR(drag(QPointF(150000, 40000), 0).x(), 80000, 1e-6);
    // A guide line within reach on the handle's side.
    EXPECT_NEAR(drag(QPointF(100000 + 24 * point, 40000), 0).x(), guide - handle.x(), 1e-6);
    // Another object's left edge.
    EXPECT_NEAR(drag(QPointF(100000 + 37 * point, 40000), 0).x(), 100000 + 40 * point - handle.x(), 1e-6);
    // Option: neither, and the page keeps the flag.
    EXPECT_NEAR(drag(QPointF(100000 + 24 * point, 40000), objects::kOptionKeyMask).x(),
                100000 + 24 * point - handle.x(), 1e-6);
    EXPECT_TRUE(page->isPushAltKey());
    // A page edge still snaps.
    EXPECT_NEAR(drag(QPointF(kPageWidth - 30, 40000), objects::kOptionKeyMask).x(), kPageWidth - handle.x(), 1e-6);
}

TEST_F(SmartGuides, AGroupCornerDragSnapsThroughThePageLikeAProportionalObject)
{
    page->setAdsorbToGuideLine(true);
    page->setGuideLineV({124000});
    page->setGuideLineH({83000});
    place(shape(QRectF(150000, 150000, 5000, 5000)));
    auto left = shape(QRectF(20000, 30000, 50000, 50000));
    auto right = shape(QRectF(70000, 30000, 50000, 50000));
    place(left, right);
    page->addGroupWithObjectArray({left, right});
    ASSERT_EQ(page->groupObjects().size(), 1);
    const TKRPageObject::GroupRef group = page->groupObjects().first();
    for (const auto& leaf : group->allObjects())
        leaf->startHandringTracekrWith(8);
    group->startHandringTracekrWith(8);

    TKRBaseObject single;
    single.setRect(group->getRect());
    single.startHandringTracekrWith(8);
    for (const QPointF mouse : {QPointF(123000, 82000), QPointF(148000, 148000)}) {
        SCOPED_TRACE(mouse.x());
        const QPointF move = group->getRealMoveValueFor(mouse, 8, 0, true, *page);
        EXPECT_NE(move, mouse - QPointF(120000, 80000)) << "it snapped";
        const QPointF expected = single.getRealMoveValueFor(mouse, 8, objects::kShiftKeyMask, true, *page);
        EXPECT_NEAR(move.x(), expected.x(), 1e-6);
        EXPECT_NEAR(move.y(), expected.y(), 1e-6);
    }
}

/*
 * Checks how a page turns a layout template into photo boxes and how that step is undone. A
 * template is an ini document with an area id and numbered box sections; apply() passes it to the
 * page with a drop point, and the tests then look at the frames, order and flags of the page's
 * objects. Which photos fill the boxes depends on the mode: new empty boxes by default, the
 * selected photos if there is a selection, or with relocation the photos already in the area. The
 * remaining tests cover object limits, rotation, empty box removal, the area query and sorting by
 * z-order.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/GeometryText.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/UserDefaults.h"

using namespace pagefixtures;

namespace {

using TKRUtils::IniDocument;
using TKRUtils::IniSection;

// Box area "A" of two mount areas side by side, in page pixels (one pixel is
// 100 micrometres):
//   L: proper 200..1100 x 200..1578, maximum 100..1270 x 100..1678
//   R: proper 1440..2340 x 200..1578, maximum 1270..2440 x 100..1678
QVariantMap layoutPageInfo()
{
    QVariantMap info = pageInfo();
    // The rectangles are x, y, width and height, so L's proper area ends at 200 + 900 = 1100. The
    // two maximum areas meet at x 1270 without overlapping, which matters for a box lying across
    // that line.
    const QVariantList mounts{bookfixtures::mountArea("L", {200, 200, 900, 1378}, {100, 100, 1170, 1578}),
                              bookfixtures::mountArea("R", {1440, 200, 900, 1378}, {1270, 100, 1170, 1578})};
    info.insert(book::kBoxArea, QVariantList{QVariantMap{{book::kBoxArea, "A"}, {book::kBoxMountArea, mounts}}});
    return info;
}

// Pixel (600, 889), well inside L's proper area.
const QPointF kInL(60000, 88900);

// The coordinates are percentages of the mount area's proper rectangle. For x1 = 10 and x2 = 30 in
// L, the left edge is 200 + 10% of 900 = 290 pixels, or 29000 micrometres, and the width is 20% of
// 900 = 180 pixels, or 18000. The "fixed" entry is written just when a value is given, so by
// default the template does not mention it.
IniSection section(const QString& offset, const QString& x1, const QString& y1, const QString& x2, const QString& y2,
                   const QString& fit = "false", const QString& fixed = {})
{
    IniSection s{{"offset", offset}, {"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"rotate", "0"}, {"fit", fit}};
    if (!fixed.isEmpty())
        s.insert("fixed", fixed);
    return s;
}

// A portrait box, then a landscape one, both in L; in micrometres they lie at
// (29000, 33780, 18000, 68900) and (56000, 33780, 45000, 27560).
IniDocument portraitThenLandscape(const QString& fit = "false", const QString& fixed = {})
{
    // The id is "a" although the area is called "A": the area is found regardless of case.
    return {{"information", {{"boxid", "a"}}},
            {"num1", section("L", "10", "10", "30", "60", fit, fixed)},
            {"num2", section("L", "40", "10", "90", "30", fit, fixed)}};
}

const QRectF kPortrait(29000, 33780, 18000, 68900);
const QRectF kLandscape(56000, 33780, 45000, 27560);

// The frames come from percentages and unit conversion, so a difference of one micrometre is
// accepted.
void expectLayoutRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1);
    EXPECT_NEAR(actual.y(), expected.y(), 1);
    EXPECT_NEAR(actual.width(), expected.width(), 1);
    EXPECT_NEAR(actual.height(), expected.height(), 1);
}

std::shared_ptr<TKRBoxObject> emptyFixedBox(const QRectF& frame)
{
    auto box = std::make_shared<TKRBoxObject>(true);
    box->setRect(frame);
    return box;
}

// Gives null for an object that is not a photo box, which emptyBoxes() uses to skip shapes and
// texts.
std::shared_ptr<TKRBoxObject> asBox(const TKRPageObject::ObjectRef& object)
{
    return std::dynamic_pointer_cast<TKRBoxObject>(object);
}

class LayoutBox : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Replaces the page made by the base class with one that has the two mount areas. Tests
        // that run several cases repeat this line to start each case with an empty page and
        // history.
        page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
    }

    void add(std::initializer_list<TKRPageObject::ObjectRef> objects)
    {
        for (const auto& object : objects)
            page->addObjectNotUpdate(object);
    }

    int apply(const IniDocument& info, bool isAuto = false, const QPointF& point = kInL)
    {
        // Starts at a value that is not expected as a result, so a status that was not written
        // makes the comparison fail.
        int status = -1;
        // isAuto turns relocation on. The last argument, 3, comes back as boxAreaIndex() of the
        // new boxes.
        page->setLayoutBox(info, point, false, false, isAuto, &status, 3);
        return status;
    }

    // The page's photo boxes that hold no photo.
    QList<std::shared_ptr<TKRBoxObject>> emptyBoxes() const
    {
        // Fixed and free boxes both count. The list follows the page's order from bottom to top,
        // so template boxes placed in sequence appear in sequence.
        QList<std::shared_ptr<TKRBoxObject>> boxes;
        for (const auto& object : page->getObjectArray()) {
            if (const auto box = asBox(object); box && !box->hasImage())
                boxes.append(box);
        }
        return boxes;
    }
};

} // namespace

TEST_F(LayoutBox, WithoutSelectionOrRelocationEveryTemplateBoxIsANewEmptyBox)
{
    const auto free = photoBox(QRectF(30000, 120000, 40000, 30000));
    const auto fixedPhoto = photoBox(QRectF(80000, 120000, 20000, 30000), QSize(400, 300), true);
    const auto emptyFixed = emptyFixedBox(QRectF(20000, 20000, 10000, 10000));
    const auto caption = text();
    add({free, fixedPhoto, emptyFixed, caption});

    EXPECT_EQ(apply(portraitThenLandscape()), TKRPageObject::LayoutDone);
    const auto& objects = page->getObjectArray();
    // Four objects less the removed empty fixed box plus two new ones make five. The new boxes
    // take the removed one's place at index 2, which pushes the caption to 4.
    ASSERT_EQ(objects.size(), 5);
    EXPECT_EQ(objects.at(0), free);
    EXPECT_EQ(objects.at(1), fixedPhoto);
    EXPECT_EQ(objects.at(4), caption);
    const QRectF expected[] = {kPortrait, kLandscape};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto box = asBox(objects.at(2 + i));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->hasImage());
        EXPECT_TRUE(box->isFixed()) << "the user default leaves new boxes fixed";
        EXPECT_FALSE(box->isLocked());
        // Template boxes are numbered from 1; an index of 0 means that an object belongs to no
        // template box.
        EXPECT_EQ(box->boxIndex(), i + 1);
        EXPECT_EQ(box->boxAreaIndex(), 3);
        expectLayoutRect(box->getRect(), expected[i]);
    }
    EXPECT_EQ(free->getRect(), QRectF(30000, 120000, 40000, 30000));
    EXPECT_FALSE(fixedPhoto->isFixed()) << "fixed photos in the area become free";
    EXPECT_EQ(fixedPhoto->getRect(), QRectF(80000, 120000, 20000, 30000));

    // With "FixBox" on, the new boxes are free.
    platform::UserDefaults::standard().setValue("Box", QVariantMap{{"FixBox", true}});
    page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
    apply(portraitThenLandscape());
    ASSERT_EQ(emptyBoxes().size(), 2);
    EXPECT_FALSE(emptyBoxes().first()->isFixed());
}

TEST_F(LayoutBox, SelectedPhotosGoToBoxesOfTheirShapeAndFitFirst)
{
    struct Case {
        const char* name;
        QString fit;        // the template boxes' fit mode
        bool withSquare;    // a selected square photo besides the landscape one
        qint64 landscapeTo; // template box the landscape photo fills
        qint64 squareTo;
        QList<qint64> emptyIndexes;
    };
    // Template box 1 is portrait and box 2 landscape. In the first row the landscape photo goes to
    // box 2 and leaves 1 empty. In the second row the fit mode differs from the photo's, so no box
    // matches and it takes box 1 despite the shape. In the third row the landscape photo is
    // matched to box 2 first, and the square one, which matches nothing, gets the remaining box 1.
    // A squareTo of 0 means that the square photo was not selected and stays unplaced.
    const Case cases[] = {
        {"shape and fit match", "false", false, 2, 0, {1}},
        {"fit differs: the first template box", "true", false, 1, 0, {2}},
        {"no shape matches: the first box no match took", "false", true, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
        // In R: selected photos come from anywhere on the page.
        const auto landscape = photoBox(QRectF(160000, 120000, 40000, 30000));
        const auto square = photoBox(QRectF(160000, 20000, 30000, 30000), QSize(300, 300));
        add({landscape, square});
        page->selectObject(0, false);
        if (c.withSquare)
            page->selectObject(1, true);

        EXPECT_EQ(apply(portraitThenLandscape(c.fit)), TKRPageObject::LayoutDone);
        EXPECT_EQ(landscape->boxIndex(), c.landscapeTo);
        expectLayoutRect(landscape->getRect(), c.landscapeTo == 1 ? kPortrait : kLandscape);
        EXPECT_EQ(square->boxIndex(), c.squareTo);
        QList<qint64> empty;
        for (const auto& box : emptyBoxes())
            empty << box->boxIndex();
        EXPECT_EQ(empty, c.emptyIndexes);
        EXPECT_TRUE(landscape->isSelected()) << "placed photos stay selected";
    }
}

TEST_F(LayoutBox, PlacingStopsAtThePageLimits)
{
    struct Case {
        const char* name;
        int shapes, boxes;
        int status;
        qsizetype newBoxes;
    };
    // The limits are 255 objects and 100 photo boxes, and the template asks for two boxes. With
    // 254 shapes the first box makes 255 and the second is refused; with 99 boxes the first makes
    // 100. Boxes placed before the limit stay on the page, and the status tells which limit was
    // hit.
    const Case cases[] = {
        {"254 objects: one new box, then the object limit", 254, 0, TKRPageObject::LayoutObjectLimit, 1},
        {"255 objects", 255, 0, TKRPageObject::LayoutObjectLimit, 0},
        {"100 photo boxes", 0, 100, TKRPageObject::LayoutBoxLimit, 0},
        {"99 photo boxes", 0, 99, TKRPageObject::LayoutBoxLimit, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
        for (int i = 0; i < c.shapes; ++i)
            add({shape()});
        for (int i = 0; i < c.boxes; ++i) {
            auto box = std::make_shared<TKRBoxObject>(false);
            // These boxes lie in R, away from the drop area.
            box->setRect(QRectF(230000, 160000, 1000, 1000));
            add({box});
        }
        const qsizetype before = page->totalObjectCount();
        EXPECT_EQ(apply(portraitThenLandscape()), c.status);
        EXPECT_EQ(page->totalObjectCount(), before + c.newBoxes);
        EXPECT_LE(page->totalObjectCount(), TKRPageObject::kMaxObjectCount);
        EXPECT_LE(page->boxObjectCount(), TKRPageObject::kMaxBoxObjectCount);
        // Undo must also take back a layout that stopped halfway.
        page->undoManager().undo();
        EXPECT_EQ(page->totalObjectCount(), before);
    }
}

TEST_F(LayoutBox, TurnedPhotosKeepTheirTurnAsOffsetRotation)
{
    struct Case {
        double rotation;
        qint64 offset;
    };
    // The photo starts with an offset rotation of 90. A real turn replaces it with the nearest
    // quarter: 240 gives 270, and 225, exactly between two quarters, gives the lower one, 180. A
    // turn of 0.0005 counts as none, so the old 90 stays.
    const Case cases[] = {{240, 270}, {225, 180}, {90, 90}, {0.0005, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
        const auto photo = photoBox(QRectF(160000, 120000, 40000, 30000));
        photo->setRotateDegree(c.rotation);
        photo->setOffsetRotateDegree(90);
        add({photo});
        page->selectObject(0, false);
        apply(portraitThenLandscape());
        EXPECT_EQ(photo->offsetRotateDegree(), c.offset);
        EXPECT_EQ(photo->getDegree(), 0) << "the box takes the template's rotation";
    }

    struct Turn {
        double degree;
        qint64 quarter;
    };
    // A degree on the border between two quarters goes to the lower one, so 45 gives 0 and 45.5
    // gives 90. Above 315 the result wraps round to 0, and negative degrees are brought into the
    // circle first, so -90 gives 270.
    for (const Turn& t : {Turn{45, 0}, Turn{45.5, 90}, Turn{135, 90}, Turn{315, 270}, Turn{315.5, 0}, Turn{-90, 270}}) {
        SCOPED_TRACE(t.degree);
        EXPECT_EQ(TKRPageObject::setOffsetRotation(t.degree), t.quarter);
    }
    // The result is 0 for square, 1 for portrait and 2 for landscape. 100 x 91 is close enough to
    // count as square, and a turn of 90 degrees makes the 100 x 200 frame landscape.
    EXPECT_EQ(TKRPageObject::formFromObject(QRectF(0, 0, 100, 91), 0), 0);
    EXPECT_EQ(TKRPageObject::formFromObject(QRectF(0, 0, 100, 200), 0), 1);
    EXPECT_EQ(TKRPageObject::formFromObject(QRectF(0, 0, 100, 200), 90), 2);
}

TEST_F(LayoutBox, UndoLeavesBoxesTheTemplateLocked)
{
    const auto fixedPhoto = photoBox(QRectF(80000, 120000, 20000, 30000), QSize(400, 300), true);
    add({fixedPhoto});
    // The value "on" makes the template's boxes locked. Undo leaves locked boxes on the page but
    // still gives the photo its fixed flag back.
    apply(portraitThenLandscape("false", "on"));
    ASSERT_EQ(emptyBoxes().size(), 2);
    EXPECT_TRUE(emptyBoxes().first()->isLocked());
    EXPECT_FALSE(fixedPhoto->isFixed());

    page->undoManager().undo();
    EXPECT_EQ(emptyBoxes().size(), 2) << "locked boxes are passed over";
    EXPECT_TRUE(fixedPhoto->isFixed());
}

TEST_F(LayoutBox, UndoAndRedoGiveTheLayoutBack)
{
    const auto emptyFixed = emptyFixedBox(QRectF(20000, 20000, 10000, 10000));
    const auto fixedPhoto = photoBox(QRectF(30000, 120000, 40000, 30000), QSize(400, 300), true);
    const auto caption = text();
    add({emptyFixed, fixedPhoto, caption});
    // A zoom set by hand, to show that undo brings back the photo's placement as well as its
    // frame.
    fixedPhoto->setImageZoomingInBox(1.5);

    // With relocation the fixed landscape photo moves into the landscape box.
    apply(portraitThenLandscape(), true);
    // A copy of the list, kept so that the order after redo can be compared with the order after
    // the first layout.
    const TKRPageObject::ObjectList placed = page->getObjectArray();
    // The count stays at three: the empty fixed box goes, a new portrait box takes index 0 and the
    // photo is reused for the landscape box.
    ASSERT_EQ(placed.size(), 3);
    EXPECT_FALSE(placed.contains(emptyFixed));
    EXPECT_EQ(placed.at(1), fixedPhoto);
    EXPECT_EQ(fixedPhoto->boxIndex(), 2);
    expectLayoutRect(fixedPhoto->getRect(), kLandscape);
    const QRectF newBoxRect = placed.at(0)->getRect();

    page->undoManager().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(emptyFixed, fixedPhoto, caption));
    EXPECT_EQ(fixedPhoto->getRect(), QRectF(30000, 120000, 40000, 30000));
    EXPECT_DOUBLE_EQ(fixedPhoto->imageZoomingInBox(), 1.5);
    EXPECT_TRUE(fixedPhoto->isFixed());

    page->undoManager().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(placed));
    expectLayoutRect(fixedPhoto->getRect(), kLandscape);
    EXPECT_EQ(placed.at(0)->getRect(), newBoxRect);

    // Undoing once more after the redo shows that the step can be run back and forth without
    // losing the removed box.
    page->undoManager().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(emptyFixed, fixedPhoto, caption));
}

TEST_F(LayoutBox, BoxReachingIntoTwoMountAreasFillsOneTemplateBox)
{
    // A landscape box in L and a portrait one in R; with relocation.
    const IniDocument info{{"information", {{"boxid", "A"}}},
                           {"num1", section("L", "40", "10", "90", "30")},
                           {"num2", section("R", "10", "10", "30", "60")}};
    const auto inR = photoBox(QRectF(160000, 120000, 40000, 30000));
    // The maximum areas meet at pixel 1270, so this box reaches 70 pixels into each and is a
    // candidate in both. It may be used once: taking it again for R would move it out of the box
    // it has just filled in L.
    const auto across = photoBox(QRectF(120000, 120000, 14000, 10000)); // 1200..1340 px
    add({inR, across});

    apply(info, true);
    EXPECT_EQ(across->boxIndex(), 1);
    expectLayoutRect(across->getRect(), kLandscape);
    const auto empty = emptyBoxes();
    ASSERT_EQ(empty.size(), 1) << "the portrait box still gets a box";
    EXPECT_EQ(empty.first()->boxIndex(), 2);
    // The photo in R is landscape and the template box there is portrait, so it is not used and
    // stays where it was.
    EXPECT_EQ(inR->getRect(), QRectF(160000, 120000, 40000, 30000));
}

TEST_F(LayoutBox, RelocationTakesFixedBoxesBeforeFreeOnesAndFreesTheFixedLeftOver)
{
    // In L, bottom first: an empty fixed box, a fixed landscape photo, a fixed
    // portrait photo and a free landscape photo.
    const auto emptyFixed = emptyFixedBox(QRectF(20000, 20000, 10000, 20000));
    const auto fixedLandscape = photoBox(QRectF(30000, 30000, 40000, 30000), QSize(400, 300), true);
    const auto fixedPortrait = photoBox(QRectF(30000, 70000, 20000, 30000), QSize(400, 300), true);
    const auto freeLandscape = photoBox(QRectF(60000, 110000, 40000, 20000));
    add({emptyFixed, fixedLandscape, fixedPortrait, freeLandscape});
    // Puts position and flags into one string, so a failed comparison shows the whole state at
    // once.
    const auto state = [&](const std::shared_ptr<TKRBoxObject>& box) {
        return QStringLiteral("at %1 box %2 fixed %3 locked %4")
            .arg(page->getObjectIndex(box.get()))
            .arg(box->boxIndex())
            .arg(box->isFixed())
            .arg(box->isLocked());
    };

    EXPECT_EQ(apply(portraitThenLandscape(), true), TKRPageObject::LayoutDone);
    EXPECT_FALSE(page->getObjectArray().contains(emptyFixed)) << "the empty fixed box goes";
    // The fixed photos now follow the template's order, portrait at 1 and landscape at 2, although
    // the landscape one lay lower before. The free photo ends up below both, at 0.
    EXPECT_EQ(state(fixedPortrait).toStdString(), "at 1 box 1 fixed 1 locked 0");
    expectLayoutRect(fixedPortrait->getRect(), kPortrait);
    EXPECT_EQ(state(fixedLandscape).toStdString(), "at 2 box 2 fixed 1 locked 0");
    expectLayoutRect(fixedLandscape->getRect(), kLandscape);
    // It has the shape of template box 2, but the fixed landscape photo was taken first and left
    // no box to fill.
    EXPECT_EQ(state(freeLandscape).toStdString(), "at 0 box 0 fixed 0 locked 0") << "not needed, not moved";
    EXPECT_EQ(freeLandscape->getRect(), QRectF(60000, 110000, 40000, 20000));

    page->undoManager().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(emptyFixed, fixedLandscape, fixedPortrait, freeLandscape));
    EXPECT_EQ(fixedLandscape->getRect(), QRectF(30000, 30000, 40000, 30000));
    EXPECT_TRUE(fixedLandscape->isFixed());
}

TEST_F(LayoutBox, AFixedPhotoTheTemplateDoesNotUseBecomesFreeInPlace)
{
    // With a single landscape box, the fixed portrait photo finds no box of its shape even though
    // it lies lowest on the page.
    const IniDocument oneLandscape{{"information", {{"boxid", "a"}}}, {"num1", section("L", "40", "10", "90", "30")}};
    const auto fixedPortrait = photoBox(QRectF(30000, 70000, 20000, 30000), QSize(400, 300), true);
    const auto fixedLandscape = photoBox(QRectF(30000, 30000, 40000, 30000), QSize(400, 300), true);
    const auto freeLandscape = photoBox(QRectF(60000, 110000, 40000, 20000));
    add({fixedPortrait, fixedLandscape, freeLandscape});

    EXPECT_EQ(apply(oneLandscape, true), TKRPageObject::LayoutDone);
    expectLayoutRect(fixedLandscape->getRect(), kLandscape);
    // A photo the template uses keeps its fixed flag; the one left over loses it but not its
    // frame.
    EXPECT_TRUE(fixedLandscape->isFixed());
    EXPECT_FALSE(fixedPortrait->isFixed());
    EXPECT_EQ(fixedPortrait->getRect(), QRectF(30000, 70000, 20000, 30000));
    EXPECT_EQ(freeLandscape->getRect(), QRectF(60000, 110000, 40000, 20000));
    page->undoManager().undo();
    EXPECT_TRUE(fixedPortrait->isFixed());
}

TEST_F(LayoutBox, FreePhotosOfTheTemplateBoxShapeFillWhatTheFixedOnesLeave)
{
    const auto fixedPortrait = photoBox(QRectF(30000, 70000, 20000, 30000), QSize(400, 300), true);
    const auto freePortrait = photoBox(QRectF(60000, 30000, 20000, 30000));
    const auto freeLandscape = photoBox(QRectF(60000, 110000, 40000, 20000));
    add({fixedPortrait, freePortrait, freeLandscape});

    EXPECT_EQ(apply(portraitThenLandscape(), true), TKRPageObject::LayoutDone);
    expectLayoutRect(fixedPortrait->getRect(), kPortrait);
    // The fixed photo takes box 1 and leaves box 2, which is landscape. The free landscape photo
    // fits it, while the free portrait one is passed over although it lies lower on the page.
    expectLayoutRect(freeLandscape->getRect(), kLandscape);
    EXPECT_EQ(freeLandscape->boxIndex(), 2);
    EXPECT_EQ(freePortrait->getRect(), QRectF(60000, 30000, 20000, 30000));
    EXPECT_TRUE(emptyBoxes().isEmpty());
}

TEST_F(LayoutBox, DropOutsideEveryBoxAreaPlacesNothing)
{
    struct Case {
        const char* name;
        QString boxId;
        QPointF point;
    };
    // Point (1000, 1000) is pixel (10, 10), outside L's maximum area, which starts at 100. The
    // second row has a point inside L but an id no area carries. In both cases even the empty
    // fixed box must survive.
    const Case cases[] = {{"point outside", "A", QPointF(1000, 1000)}, {"unknown id", "B", kInL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, layoutPageInfo(), nullptr);
        const auto emptyFixed = emptyFixedBox(QRectF(20000, 20000, 10000, 10000));
        add({emptyFixed});
        IniDocument info = portraitThenLandscape();
        info["information"]["boxid"] = c.boxId;
        EXPECT_EQ(apply(info, true, c.point), TKRPageObject::LayoutDone);
        EXPECT_EQ(order(page->getObjectArray()), order(emptyFixed));
        EXPECT_TRUE(page->undoManager().canUndo()) << "the step is registered all the same";
    }
}

TEST_F(LayoutBox, EmptyFixedBoxesAreRemovedAsOneStep)
{
    const auto first = emptyFixedBox(QRectF(20000, 20000, 10000, 10000));
    const auto locked = emptyFixedBox(QRectF(20000, 40000, 10000, 10000));
    locked->setLocked(true);
    const auto withPhoto = photoBox(QRectF(30000, 120000, 40000, 30000), QSize(400, 300), true);
    auto freeEmpty = std::make_shared<TKRBoxObject>(false);
    const auto last = emptyFixedBox(QRectF(60000, 20000, 10000, 10000));
    // A box is removed if it is fixed, empty and not locked, which is true of the first and the
    // last here. The three between each fail one condition. Having a removed box at either end
    // makes undo prove that both return to their own index.
    add({first, locked, withPhoto, freeEmpty, last});

    page->removeEmptyFixedBox();
    EXPECT_EQ(order(page->getObjectArray()), order(locked, withPhoto, freeEmpty));
    page->undoManager().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(first, locked, withPhoto, freeEmpty, last));
    page->undoManager().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(locked, withPhoto, freeEmpty));

    // The history is emptied first, so a step found afterwards could come just from the second
    // removal, which has nothing left to remove.
    page->undoManager().removeAllActions();
    page->removeEmptyFixedBox();
    EXPECT_FALSE(page->undoManager().canUndo()) << "nothing removed, no step";
}

TEST_F(LayoutBox, AreaQueryAndZOrderSort)
{
    // Half a pixel is 50 micrometres: 60 of overlap count, 40 do not.
    const auto justOver = std::make_shared<TKRBoxObject>(false);
    // It reaches from 9940 to 19940, so it overlaps the query, which ends at x 10000, by 60. The
    // next box starts at 9960 and overlaps by 40.
    justOver->setRect(QRectF(9940, 9940, 10000, 10000));
    const auto justUnder = std::make_shared<TKRBoxObject>(false);
    justUnder->setRect(QRectF(9960, 0, 10000, 10000));
    const auto grouped = photoBox(QRectF(2000, 2000, 1000, 1000));
    const auto groupedToo = photoBox(QRectF(4000, 2000, 1000, 1000));
    const auto rect = shape(QRectF(0, 0, 20000, 20000));
    add({justOver, justUnder, grouped, groupedToo, rect});
    page->addGroupWithGroupObject(TKRGroupObject::initWithObjectArray({grouped, groupedToo}));

    // The two grouped photos lie inside the query but are not returned, and neither is the shape.
    EXPECT_EQ(order(page->getBoxObjectInRect(QRectF(0, 0, 10000, 20000))), order(justOver));

    const auto stranger = shape();
    // The list holds one object that is not on the page and one object twice. The duplicate is
    // kept, a grouped photo is ranked by the place of its group, and the stranger sorts above
    // everything, so it comes last in ascending and first in descending order.
    const TKRPageObject::ObjectList objects{rect, stranger, justOver, grouped, justOver};
    EXPECT_EQ(order(page->sortObjectByZOrder(objects, true)), order(justOver, justOver, grouped, rect, stranger));
    EXPECT_EQ(order(page->sortObjectByZOrder(objects, false)), order(stranger, rect, grouped, justOver, justOver));
}

/*
 * Checks how a page takes over the content of another page with a different finish area.
 * convPageObject scales copies of the source's objects by the tighter of the width and height
 * ratios and centres the result in the target's finish area; it drops description objects and
 * leaves no undo step. convPageObjectForUndo is the loading variant: it keeps descriptions and
 * nested groups, and can register the whole exchange as one step. The conversion tests add objects
 * without undo steps, convert, and compare the copies. The last test covers queries on a single
 * page: image paths, fonts and resolution.
 */
#include "model/book/TKRPageObject.h"

#include "TextTestObjects.h"
#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"

using namespace pagefixtures;

namespace {

// A page of the given white base (page pixels at 254 dpi, 100 micrometres
// each) whose finish area is finish.
std::unique_ptr<TKRPageObject> pageWithFinishArea(const QRectF& finish, const QString& size = "{2540, 2540}")
{
    auto p = std::make_unique<TKRPageObject>(
        0,
        QVariantMap{{book::kWhiteBase, QVariantMap{{book::kSize, size}, {book::kDPI, "254"}}},
                    {book::kFillArea, QStringList{"{{0, 0}, {1270, 2540}}", "{{1270, 0}, {1270, 2540}}"}}},
        nullptr);
    // The finish area, not the white base, sets the conversion scale, so tests vary only this
    // rectangle. It is in page pixels, while object frames are in micrometres.
    p->setFinishAreaRect(finish);
    return p;
}

void expectRectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.5);
    EXPECT_NEAR(actual.y(), expected.y(), 0.5);
    EXPECT_NEAR(actual.width(), expected.width(), 0.5);
    EXPECT_NEAR(actual.height(), expected.height(), 0.5);
}

class Conversion : public PageTest {
protected:
    // 100 x 150 mm into 200 x 200 mm unless a test says otherwise.
    std::unique_ptr<TKRPageObject> source = pageWithFinishArea(QRectF(0, 0, 1000, 1500));
    std::unique_ptr<TKRPageObject> target = pageWithFinishArea(QRectF(0, 0, 2000, 2000));
};

} // namespace

TEST_F(Conversion, ContentIsScaledByTheTighterRatioAndCentred)
{
    struct Case {
        const char* name;
        QRectF sourceFinish;
        QRectF targetFinish;
        QRectF object;
        QRectF expected;
    };
    // The source is 100000 x 4/3 = 133333 micrometres wide after scaling; half of the remaining
    // 66667 of 200000 is the left offset.
    const double third = 100000.0 / 3;
    // With ratios of 2 and 4/3 the smaller applies, or the height would not fit. Positions count
    // from the finish corners: in the second case 20000 lies 10000 inside a finish area starting
    // at 10000, and 10000 x 2 gives 20000 on a target starting at 0. A finish area without width
    // or height gives scale 1 and no centring, leaving only the shift between the two corners:
    // 10000 becomes 20000 in the last case.
    const Case cases[] = {
        {"100x150 to 200x200: k 4/3, centred horizontally", QRectF(0, 0, 1000, 1500), QRectF(0, 0, 2000, 2000),
         QRectF(0, 0, 30000, 30000), QRectF(third, 0, 40000, 40000)},
        {"equal ratios: no offsets", QRectF(100, 100, 1000, 1000), QRectF(0, 0, 2000, 2000),
         QRectF(20000, 20000, 10000, 10000), QRectF(20000, 20000, 20000, 20000)},
        {"taller target: centred vertically", QRectF(0, 0, 1000, 1000), QRectF(0, 0, 1000, 2000),
         QRectF(0, 0, 10000, 10000), QRectF(0, 50000, 10000, 10000)},
        {"a source without width scales by 1", QRectF(0, 0, 0, 1000), QRectF(0, 0, 2000, 2000),
         QRectF(10000, 10000, 5000, 5000), QRectF(10000, 10000, 5000, 5000)},
        {"a target without height scales by 1", QRectF(0, 0, 1000, 1000), QRectF(100, 100, 2000, 0),
         QRectF(10000, 10000, 5000, 5000), QRectF(20000, 20000, 5000, 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = pageWithFinishArea(c.sourceFinish);
        auto to = pageWithFinishArea(c.targetFinish);
        from->addObjectNotUpdate(shape(c.object));
        to->convPageObject(*from);
        ASSERT_EQ(to->getObjectArray().size(), 1);
        expectRectNear(to->getObjectArray().first()->getRect(), c.expected);
        EXPECT_NE(to->getObjectArray().first(), from->getObjectArray().first()) << "a copy, not the object";
    }
}

TEST_F(Conversion, EachKindOfObjectFollowsTheScale)
{
    // Square to square gives a scale of exactly 2 without centring offsets, so expected frames are
    // just doubled.
    source = pageWithFinishArea(QRectF(0, 0, 1000, 1000));
    const auto label = makeTextObject("Hello");
    label->setRect(QRectF(10000, 10000, 30000, 10000));
    const double fontSize = label->attribute(objects::kAppMenuFontSize).toDouble();
    const auto box = photoBox(QRectF(20000, 30000, 40000, 30000));
    box->setImageZoomingInBox(2);
    box->setImageOffsetInBox(QPointF(1000, 500));
    // Read back from the box, so that the expectation follows the offset the box really holds.
    const QPointF offset = box->imageOffsetInBox();
    // Doubled, the left edge would be at 280000, beyond the page width of 254000.
    const auto far = shape(QRectF(140000, 10000, 10000, 10000));
    for (const auto& object : TKRPageObject::ObjectList{label, box, far})
        source->addObjectNotUpdate(object);

    target->convPageObject(*source);
    ASSERT_EQ(target->getObjectArray().size(), 3);
    const auto& objects = target->getObjectArray();
    // The label was added first but stands last, since text is kept above other objects.
    const auto textCopy = std::dynamic_pointer_cast<TKRTextObject>(objects.at(2));
    const auto boxCopy = std::dynamic_pointer_cast<TKRBoxObject>(objects.at(0));
    ASSERT_TRUE(textCopy && boxCopy);
    // A lower bound instead of the exact factor of 2 leaves room for rounding of the font size.
    EXPECT_GT(textCopy->attribute(objects::kAppMenuFontSize).toDouble(), fontSize * 1.5) << "the font follows";
    expectRectNear(boxCopy->getRect(), QRectF(40000, 60000, 80000, 60000));
    EXPECT_NEAR(boxCopy->imageOffsetInBox().x(), offset.x() * 2, 0.01);
    EXPECT_NEAR(boxCopy->imageOffsetInBox().y(), offset.y() * 2, 0.01);
    EXPECT_LE(objects.at(1)->getRect().left(), kPageWidth - 5000) << "pulled back onto the page";
    EXPECT_DOUBLE_EQ(label->attribute(objects::kAppMenuFontSize).toDouble(), fontSize) << "the source is untouched";
}

TEST_F(Conversion, AProductConversionDropsDescriptionsFlattensGroupsAndLeavesNoStep)
{
    const auto a = shape(QRectF(10000, 10000, 10000, 10000));
    const auto b = shape(QRectF(30000, 10000, 10000, 10000));
    const auto c = shape(QRectF(50000, 10000, 10000, 10000));
    const auto note = shape(QRectF(70000, 10000, 10000, 10000));
    note->setIsDescription(true);
    for (const auto& object : TKRPageObject::ObjectList{a, b, c, note})
        source->addObjectNotUpdate(object);
    // A group within a group: the source registers both, and the target has to end with a single
    // group that holds all three shapes and the outer rotation.
    const auto inner = TKRGroupObject::initWithObjectArray({a, b});
    const auto outer = TKRGroupObject::initWithObjectArray({inner, c});
    source->addGroupObject(inner);
    source->addGroupObject(outer);
    outer->setRotateDegree(30);
    a->setSelected(true);
    source->setBackColorArray({ColorRGB(10, 20, 30)});
    source->setFileId("F7");

    // The source has only one colour. The target's second one is not kept but becomes white.
    target->setBackColorArray({ColorRGB(1, 1, 1), ColorRGB(2, 2, 2)});
    target->convPageObject(*source);
    EXPECT_EQ(target->getObjectArray().size(), 3) << "the description stays behind";
    ASSERT_EQ(target->groupObjects().size(), 1);
    EXPECT_EQ(target->groupObjects().first()->allObjects().size(), 3);
    EXPECT_DOUBLE_EQ(target->groupObjects().first()->rotateDegree(), 30);
    EXPECT_TRUE(target->getSelectedObjectArray().isEmpty());
    for (const auto& object : target->getObjectArray())
        EXPECT_FALSE(object->isSelected());
    EXPECT_EQ(target->getFileId(), "F7");
    EXPECT_EQ(target->getBackColorArray(), (QList<ColorRGB>{ColorRGB(10, 20, 30), ColorRGB::whiteColorRGB()}));
    EXPECT_FALSE(target->undoManager().canUndo());
}

TEST_F(Conversion, ALoadingConversionKeepsEverythingAndUndoesInOneStep)
{
    const auto old = shape(QRectF(5000, 5000, 10000, 10000));
    target->addObjectNotUpdate(old);
    target->setFileId("OLD");
    const auto a = shape(QRectF(10000, 10000, 10000, 10000));
    const auto b = shape(QRectF(30000, 10000, 10000, 10000));
    const auto note = shape(QRectF(50000, 10000, 10000, 10000));
    note->setIsDescription(true);
    note->setSelected(true);
    for (const auto& object : TKRPageObject::ObjectList{a, b, note})
        source->addObjectNotUpdate(object);
    const auto inner = TKRGroupObject::initWithObjectArray({a});
    // Here the nesting survives: inner holds one object, and outer counts two through inner and b.
    const auto outer = TKRGroupObject::initWithObjectArray({inner, b});
    source->addGroupObject(inner);
    source->addGroupObject(outer);
    source->setGuideLineV({1234});
    source->setFileId("NEW");

    // The last argument decides whether the exchange becomes an undo step; the second half of the
    // test passes false and gets the same number of objects without one.
    target->convPageObjectForUndo(*source, QString(), false, true);
    EXPECT_EQ(target->getObjectArray().size(), 3) << "the description comes too; the old object went";
    EXPECT_FALSE(target->getObjectArray().contains(old));
    ASSERT_EQ(target->groupObjects().size(), 2);
    EXPECT_EQ(target->groupObjects().at(0)->allObjects().size(), 1);
    EXPECT_EQ(target->groupObjects().at(1)->allObjects().size(), 2);
    EXPECT_TRUE(target->getSelectedObjectArray().isEmpty());
    EXPECT_EQ(target->getGuideLineV(), QList<double>{1234}) << "guide lines unscaled";
    EXPECT_EQ(target->getFileId(), "NEW");

    // One undo brings back the old object and the file id together.
    target->undoManager().undo();
    EXPECT_EQ(order(target->getObjectArray()), order(old));
    EXPECT_EQ(target->getFileId(), "OLD");
    EXPECT_FALSE(target->undoManager().canUndo());

    auto quiet = pageWithFinishArea(QRectF(0, 0, 2000, 2000));
    quiet->convPageObjectForUndo(*source, QString(), false, false);
    EXPECT_EQ(quiet->getObjectArray().size(), 3);
    EXPECT_FALSE(quiet->undoManager().canUndo());
}

TEST_F(Conversion, ImagePathsFontsAndResolutionInUse)
{
    const auto plain = photoBox();
    plain->setImagePath(plain->imagePath(), "/originals/plain.jpg");
    const auto fromTemplate = photoBox(QRectF(60000, 20000, 40000, 30000), QSize(300, 400));
    fromTemplate->setTemplateImage(true);
    const auto empty = std::make_shared<TKRBoxObject>(false);
    empty->setRect(QRectF(100000, 20000, 20000, 20000));
    const auto label = makeTextObject("Hello");
    place(plain, fromTemplate, empty, label, makeTextObject("Again"));

    // plain is listed by its original path, the template photo by the path it shows; the empty box
    // and the texts add nothing.
    EXPECT_EQ(page->usingImagePath(), (QStringList{"/originals/plain.jpg", fromTemplate->imagePath()}));
    const QString family = label->attribute(objects::kAppMenuFontFamily).toString();
    EXPECT_FALSE(family.isEmpty());
    // One entry for each text, so a shared font appears twice.
    EXPECT_EQ(page->usingTextFont(), (QStringList{family, family}));

    page->setScaleRatio(2);
    EXPECT_NEAR(page->getPageResolution(254), 25400 * page->getpaperRatio() * 2, 1e-6);

    // addObject registers a step, unlike addObjectNotUpdate, which gives resetUndoStack something
    // to drop.
    page->addObject(shape());
    ASSERT_TRUE(undo().canUndo());
    page->resetUndoStack();
    EXPECT_FALSE(undo().canUndo());
}

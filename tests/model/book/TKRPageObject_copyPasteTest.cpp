/*
 * Checks both halves of copy and paste on a page. getSelectedSortObjectDict turns the selection
 * into a dictionary of copies, pixel frames and source indexes, with groups and their members in
 * separate lists; pasteObjects reads such a dictionary and adds fresh objects. Frames travel in
 * page pixels, so the micrometre size changes with the resolution of the receiving page. Most
 * paste tests write their dictionaries through copyOf, while the copy tests start from a
 * selection, and some paste the result. pasteCopyInfoDic is a separate path that puts only the
 * copied decoration on the selected objects.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/book/CopyDictionary.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "settings/AppDelegateState.h"

using namespace pagefixtures;

namespace {

// A page pixel is 25400 / dpi micrometres: about 84.67 at 300 dpi.
QVariantMap pageInfoAt(int dpi)
{
    return {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, QString::number(dpi)}}}};
}

// A copy dictionary of loose objects with their pixel frames and source indexes.
QVariantMap copyOf(const QList<book::CopiedObject>& objects, const QList<std::shared_ptr<TKRGroupObject>>& groups = {},
                   const QList<book::CopiedObject>& members = {})
{
    QVariantMap dictionary;
    book::writeCopyContents({objects, groups, members}, dictionary);
    return dictionary;
}

class PagePaste : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Replaces the page of the base set-up, so that pixel conversions in these tests rest on
        // 300 dpi.
        page = std::make_unique<TKRPageObject>(0, pageInfoAt(300), nullptr);
    }
};

} // namespace

TEST_F(PagePaste, MenuPastesStepByTheAlbumOffset)
{
    const QRectF pixels(1000, 500, 400, 300);
    // The pixel frame given here decides where and how large the copy is.
    const QVariantMap dictionary = copyOf({{shape(), pixels, 0}});
    const QRectF copied = page->micrometresFromPixels(pixels);

    // Steps of 100 pixels at 300 dpi: 100 x 25400 / 300 = 8466.67 micrometres, then twice and
    // three times that.
    const double offsets[] = {8466.6669921875, 16933.333984375, 25400};
    QPointF offset;
    for (double expected : offsets) {
        SCOPED_TRACE(expected);
        // Each offset is made from the one before, so repeated pastes walk away from the copied
        // place instead of piling up.
        offset = TKRPageObject::shiftPoint(offset);
        // With true as the last argument the point is a shift from the copied position; with false
        // it is where the corner of the pasted set goes.
        ASSERT_EQ(page->pasteObjects(dictionary, page->micrometresFromPixels(offset), {}, true),
                  TKRPageObject::ObjOverNone);
        const QRectF pasted = page->getObjectArray().last()->getRect();
        EXPECT_DOUBLE_EQ(pasted.x() - copied.x(), expected);
        EXPECT_DOUBLE_EQ(pasted.y() - copied.y(), expected);
        EXPECT_EQ(pasted.size(), copied.size());
    }
    EXPECT_EQ(page->totalObjectCount(), 3);
    // Each paste is one step, so three undos empty the page.
    for (int i = 0; i < 3; ++i)
        undo().undo();
    EXPECT_EQ(page->totalObjectCount(), 0);
}

TEST_F(PagePaste, APointerPastePutsTheEnclosingCornerAtThePointer)
{
    const auto turned = shape();
    turned->setRotateDegree(90);
    // Turned by 90 degrees about its centre (1700, 1000), the 400 x 200 frame covers x 1600 to
    // 1800 and y 800 to 1200. The plain shape starts at (1000, 1000), so the enclosing corner is
    // (1000, 800): left edge from one object, top from the other. That corner goes to the pointer.
    const QVariantMap dictionary = copyOf({{shape(), QRectF(1000, 1000, 300, 300), 0},
                                           {turned, QRectF(1500, 900, 400, 200), 1}});
    const QPointF pointer(30000, 40000);
    ASSERT_EQ(page->pasteObjects(dictionary, pointer, {}, false), TKRPageObject::ObjOverNone);

    const TKRPageObject::ObjectList& pasted = page->getObjectArray();
    ASSERT_EQ(pasted.size(), 2);
    const QRectF enclosing = TKRPageObject::getArrayRect(pasted, {pasted.at(0)->getRect(), pasted.at(1)->getRect()});
    boxtest::expectPointNear(enclosing.topLeft(), pointer, 0.01);
    // The turned frame reaches highest: its corner sets the top.
    EXPECT_NEAR(pasted.at(1)->getRect().y() - pointer.y(), page->micrometresFromPixels(100.0), 0.01);
    EXPECT_DOUBLE_EQ(pasted.at(1)->rotateDegree(), 90);
}

TEST_F(PagePaste, PixelSizesTravelBetweenResolutions)
{
    // Made on a 350-dpi page: 700 x 350 pixels there.
    TKRPageObject source(0, pageInfoAt(350), nullptr);
    // 700 pixels at 350 dpi are 50800 micrometres. The dictionary carries the 700, and on the
    // 300-dpi page they make 59266.67, larger by 350 / 300.
    const auto copied = shape(source.micrometresFromPixels(QRectF(350, 350, 700, 350)));
    source.addObjectNotUpdate(copied);
    source.selectObject(0, false);
    const QVariantMap dictionary = source.getSelectedSortObjectDict(false);
    const QRectF pixels = dictionary.value(book::kRectArray).toList().value(0).toRectF();
    EXPECT_NEAR(pixels.width(), 700, 1e-3);
    EXPECT_NEAR(pixels.height(), 350, 1e-3);

    page->pasteObjects(dictionary, {}, {}, true);
    const QRectF pasted = page->getObjectArray().last()->getRect();
    EXPECT_NEAR(pasted.width(), copied->getRect().width() * 350 / 300, 0.01);
    EXPECT_NEAR(pasted.height(), copied->getRect().height() * 350 / 300, 0.01);
    EXPECT_NEAR(pasted.width(), page->micrometresFromPixels(700.0), 0.01);
}

TEST_F(PagePaste, LimitsChangeNothing)
{
    struct Case {
        const char* name;
        int boxes;  // photo boxes on the page
        int others; // other objects on the page
        TKRPageObject::ObjOverStatus status;
    };
    // Each paste brings one box and one shape. 99 + 1 boxes reach the limit of 100 and pass; 100 +
    // 1 do not. 253 + 2 objects make the allowed 255; 254 + 2 make 256. In the last case both
    // limits are passed, and the object limit is the one reported.
    const Case cases[] = {
        {"99 boxes and one more", 99, 0, TKRPageObject::ObjOverNone},
        {"a 101st photo box", 100, 0, TKRPageObject::ObjOverBoxLimit},
        {"255 objects after the paste", 10, 243, TKRPageObject::ObjOverNone},
        {"a 256th object", 10, 244, TKRPageObject::ObjOverObjectLimit},
        {"both limits", 100, 155, TKRPageObject::ObjOverObjectLimit},
    };
    const QVariantMap dictionary = copyOf({{photoBox(), QRectF(100, 100, 400, 300), 0}, {shape(), QRectF(), 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRPageObject p(0, pageInfoAt(300), nullptr);
        // Boxes without a photo count towards the box limit as well.
        for (int i = 0; i < c.boxes; ++i)
            p.addObjectNotUpdate(std::make_shared<TKRBoxObject>(false));
        for (int i = 0; i < c.others; ++i)
            p.addObjectNotUpdate(std::make_shared<TKRShapeObject>());
        EXPECT_EQ(p.pasteObjects(dictionary, {}, {}, true), c.status);
        // A refused paste is refused whole: the shape does not go in without the box, and no undo
        // step appears.
        const bool pasted = c.status == TKRPageObject::ObjOverNone;
        EXPECT_EQ(p.totalObjectCount(), c.boxes + c.others + (pasted ? 2 : 0));
        EXPECT_EQ(p.undoManager().canUndo(), pasted);
    }
}

TEST_F(PagePaste, FreshFreeCopiesInTheirStackingPlaces)
{
    const auto lower = photoBox();
    const auto upper = photoBox();
    const auto pageText = text();
    for (const auto& object : {TKRPageObject::ObjectRef(lower), TKRPageObject::ObjectRef(upper),
                               TKRPageObject::ObjectRef(pageText)})
        page->addObjectNotUpdate(object);

    const auto locked = photoBox();
    locked->setLocked(true);
    const auto fixed = photoBox(QRectF(20000, 20000, 40000, 30000), QSize(400, 300), true);
    const auto copiedText = text();
    // Source indexes 2, 4 and 9 give the order among the copies; they are not places on this page.
    // The boxes go in above the two boxes already there but below the page's text, at 2 and 3, and
    // the copied text comes last at 5.
    const QVariantMap dictionary =
        copyOf({{locked, QRectF(100, 100, 400, 300), 2}, {fixed, QRectF(600, 100, 400, 300), 4},
                {copiedText, QRectF(100, 900, 300, 100), 9}});
    page->pasteObjects(dictionary, {}, {}, true);

    const TKRPageObject::ObjectList& objects = page->getObjectArray();
    ASSERT_EQ(objects.size(), 6);
    EXPECT_EQ(order(objects.at(0), objects.at(1), objects.at(4)), order(lower, upper, pageText));
    const auto* pastedLocked = objects.at(2).get();
    const auto* pastedFixed = dynamic_cast<const TKRBoxObject*>(objects.at(3).get());
    ASSERT_NE(pastedFixed, nullptr);
    EXPECT_NE(pastedLocked, locked.get());
    // Copies come loose from a layout: the lock and the fixed state are taken off.
    EXPECT_FALSE(pastedLocked->isLocked());
    EXPECT_FALSE(pastedFixed->isFixed());
    EXPECT_EQ(objects.at(5)->objectType(), TKRBaseObject::TextType);
    EXPECT_NE(objects.at(5), copiedText);
    // The copies in the dictionary stay as they were, ready for the next paste.
    EXPECT_TRUE(locked->isLocked());
    EXPECT_TRUE(fixed->isFixed());
    EXPECT_EQ(page->getSelectedObjectArray().size(), 3);
}

TEST_F(PagePaste, GroupsArriveAsFreshGroups)
{
    const auto a = shape(QRectF(10000, 10000, 20000, 20000));
    const auto b = shape(QRectF(40000, 10000, 20000, 20000));
    const auto loneMember = shape();
    const auto group = TKRGroupObject::initWithObjectArray({a, b});
    ASSERT_TRUE(group);
    // loneMember belongs to no group in the dictionary. It also lies at (0, 0), above and left of
    // the group at (100, 100), so counting it would move the group away from the pointer.
    const QVariantMap dictionary = copyOf({}, {group},
                                          {{a, QRectF(100, 100, 200, 200), 3},
                                           {b, QRectF(400, 100, 200, 200), 5},
                                           {loneMember, QRectF(0, 0, 10, 10), 6}});

    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        ASSERT_EQ(page->pasteObjects(dictionary, QPointF(5000, 5000), {}, false), TKRPageObject::ObjOverNone);
        // A member of no copied group is no entry.
        EXPECT_EQ(page->totalObjectCount(), 2 * paste);
        ASSERT_EQ(page->groupObjects().size(), paste);
        const auto pastedGroup = page->groupObjects().last();
        EXPECT_NE(pastedGroup, group);
        const auto leaves = pastedGroup->allObjects();
        ASSERT_EQ(leaves.size(), 2);
        // Each paste adds its members on top in their old order: indexes 0 and 1 first, then 2 and
        // 3.
        EXPECT_EQ(page->indexOfObject(leaves.at(0).get()), 2 * paste - 2);
        EXPECT_EQ(page->indexOfObject(leaves.at(1).get()), 2 * paste - 1);
        EXPECT_NE(leaves.at(0), a);
        boxtest::expectPointNear(pastedGroup->getRect().topLeft(), QPointF(5000, 5000), 0.01);
    }
    undo().undo();
    EXPECT_EQ(page->totalObjectCount(), 2);
}

TEST_F(PagePaste, IncompleteDictionariesPasteTheCompleteEntries)
{
    QVariantMap uneven = copyOf({{shape(), QRectF(100, 100, 200, 200), 0}, {shape(), QRectF(400, 100, 200, 200), 1}});
    // Two copies but one frame: the entry without a frame is dropped.
    uneven.insert(book::kRectArray, QVariantList{QRectF(100, 100, 200, 200)});
    QVariantMap wrongEntry = copyOf({{shape(), QRectF(100, 100, 200, 200), 0}, {shape(), QRectF(400, 100, 200, 200), 1}});
    // Text is not taken as an index, so the first entry drops out; the unsigned integer of the
    // second is accepted.
    wrongEntry.insert(book::kZorderArray, QVariantList{QStringLiteral("0"), 1u});
    QVariantMap wrongList = copyOf({{shape(), QRectF(100, 100, 200, 200), 0}});
    wrongList.insert(book::kCopyArray, QStringLiteral("objects"));

    struct Case {
        const char* name;
        QVariantMap dictionary;
        qsizetype pasted;
    };
    const Case cases[] = {
        {"lists of different lengths", uneven, 1},
        {"an index that is text", wrongEntry, 1},
        {"a list that is text", wrongList, 0},
        {"nothing", QVariantMap(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRPageObject p(0, pageInfoAt(300), nullptr);
        // Dropped entries are not reported: the status stays ObjOverNone even when nothing is
        // pasted.
        EXPECT_EQ(p.pasteObjects(c.dictionary, {}, {}, true), TKRPageObject::ObjOverNone);
        EXPECT_EQ(p.totalObjectCount(), c.pasted);
    }
}

TEST_F(PagePaste, DecorationPasteGoesToEverySelectedObject)
{
    const auto first = photoBox();
    const auto second = photoBox();
    const auto rect = shape();
    for (const auto& object :
         {TKRPageObject::ObjectRef(first), TKRPageObject::ObjectRef(second), TKRPageObject::ObjectRef(rect)})
        page->addObjectNotUpdate(object);
    // Gives the empty stencil entry below something to remove.
    second->setStencil(QStringLiteral("/materials/mask.png"));
    for (qint64 i = 0; i < 3; ++i)
        page->selectObject(i, true);

    ImageEffect effect;
    effect.setIsEnableOverlay(1);
    // An empty stencil map takes the stencil off the target. The effect reaches the shape as well
    // as the two boxes.
    const QVariantMap dictionary{
        {book::kCopyImageEffect, QVariant::fromValue(std::make_shared<ImageEffect>(effect))},
        {book::kSloppyDic, QVariantMap{{book::kSloppyColor, QVariant::fromValue(ColorRGB(1, 2, 3))},
                                       {book::kSloppyImagePath, QStringLiteral("/materials/frame.png")}}},
        {book::kStencilDic, QVariantMap()}};
    page->pasteCopyInfoDic(dictionary);
    for (const auto& box : {first, second}) {
        EXPECT_EQ(box->sloppyImagePath(), QStringLiteral("/materials/frame.png"));
        EXPECT_EQ(box->sloppyColor(), ColorRGB(1, 2, 3));
        EXPECT_FALSE(box->isAppliedStencil());
        EXPECT_EQ(box->imageEffect()->isEnableOverlay(), 1);
    }
    EXPECT_EQ(rect->imageEffect()->isEnableOverlay(), 1);
    // One undo restores all three objects, including the stencil that was removed.
    undo().undo();
    EXPECT_FALSE(first->isAppliedSloppyBorder());
    EXPECT_TRUE(second->isAppliedStencil());
    EXPECT_EQ(rect->imageEffect()->isEnableOverlay(), 0);
    EXPECT_FALSE(undo().canUndo());

    // Without a copied effect there is nothing to paste.
    page->pasteCopyInfoDic({{book::kCopyImageEffect, QStringLiteral("effect")}});
    EXPECT_FALSE(undo().canUndo());
}

// ---- copying ----

namespace {

class PageCopy : public PagePaste {
protected:
    void TearDown() override
    {
        // Test mode lives in a shared instance and would leak into later tests; TearDown also runs
        // when an assertion has ended the test early.
        AppDelegateState::sharedInstance().setIsTestMode(false);
        PagePaste::TearDown();
    }

    // Shapes a page pixel apart, at the page's indexes 0 to count - 1.
    QList<std::shared_ptr<TKRShapeObject>> shapes(int count)
    {
        QList<std::shared_ptr<TKRShapeObject>> result;
        for (int i = 0; i < count; ++i) {
            result.append(shape(QRectF(10000 + 1000 * i, 20000, 5000 + 100 * i, 4000)));
            page->addObjectNotUpdate(result.last());
        }
        return result;
    }

    template <class T>
    static QList<T> listOf(const QVariantMap& dictionary, const QString& key)
    {
        QList<T> result;
        for (const QVariant& value : dictionary.value(key).toList())
            result.append(value.value<T>());
        return result;
    }
};

} // namespace

TEST_F(PageCopy, LooseObjectsInStackingOrderWithTheirFrames)
{
    const auto o = shapes(6);
    // Selected from top to bottom; the dictionary still lists index 2 before 5.
    page->selectObject(5, false);
    page->selectObject(2, true);
    const QVariantMap dictionary = page->getSelectedSortObjectDict(false);

    EXPECT_EQ(listOf<qulonglong>(dictionary, book::kZorderArray), (QList<qulonglong>{2, 5}));
    const auto copies = listOf<std::shared_ptr<TKRBaseObject>>(dictionary, book::kCopyArray);
    const auto rects = listOf<QRectF>(dictionary, book::kRectArray);
    ASSERT_EQ(copies.size(), 2);
    ASSERT_EQ(rects.size(), 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto& original = o.at(k == 0 ? 2 : 5);
        EXPECT_NE(copies.at(k), original);
        EXPECT_EQ(copies.at(k)->getRect(), original->getRect());
        // Object frames stay in micrometres; only the separate frame list is in page pixels.
        EXPECT_EQ(rects.at(k), book::copyPixelRect(original->getRect(), 300));
    }
    EXPECT_TRUE(dictionary.value(book::kCopyGroupArray).toList().isEmpty());
    EXPECT_FALSE(dictionary.contains(book::kCopyImageEffect));

    // Pasted back at the pointer, the set keeps its shape.
    page->pasteObjects(dictionary, o.at(2)->getRect().topLeft(), {}, false);
    const TKRPageObject::ObjectList& objects = page->getObjectArray();
    ASSERT_EQ(objects.size(), 8);
    boxtest::expectRectNear(objects.at(6)->getRect(), o.at(2)->getRect(), 0.01);
    boxtest::expectRectNear(objects.at(7)->getRect(), o.at(5)->getRect(), 0.01);
}

TEST_F(PageCopy, AGroupMemberCopiesItsWholeOutermostGroup)
{
    const auto o = shapes(5);
    page->addGroupWithObjectArray({o[1], o[3]});
    // o[1] is already grouped, so its whole group goes into the new one. Objects 0 and 2 stay
    // loose.
    page->addGroupWithObjectArray({o[1], o[4]}); // the inner group with o[4]
    // Grouping leaves objects selected, which would change what is copied.
    page->resetSelectedObjects();
    page->selectObject(0, false);
    page->selectObject(4, true);
    const QVariantMap dictionary = page->getSelectedSortObjectDict(false);

    EXPECT_EQ(listOf<qulonglong>(dictionary, book::kZorderArray), QList<qulonglong>{0});
    const auto groups = listOf<std::shared_ptr<TKRGroupObject>>(dictionary, book::kCopyGroupArray);
    ASSERT_EQ(groups.size(), 1);
    // Only o[4] is a direct member; the other two are reached through the nested group.
    EXPECT_EQ(groups.at(0)->involveObjectArray().size(), 1);
    EXPECT_EQ(listOf<qulonglong>(dictionary, book::kContainZorderOldArray), (QList<qulonglong>{1, 3, 4}));
    const auto members = listOf<std::shared_ptr<TKRBaseObject>>(dictionary, book::kContainCopyArray);
    ASSERT_EQ(members.size(), 3);
    // Members are listed flat but have to be the same copies the group holds, nested ones
    // included, or a paste could not match them with it.
    for (const auto& member : members)
        EXPECT_TRUE(groups.at(0)->isContainGroup(member.get(), true));
    EXPECT_EQ(members.at(2)->getRect(), o[4]->getRect());

    // On another page the group comes back whole, nested group included.
    TKRPageObject other(0, pageInfoAt(300), nullptr);
    ASSERT_EQ(other.pasteObjects(dictionary, {}, {}, true), TKRPageObject::ObjOverNone);
    EXPECT_EQ(other.totalObjectCount(), 4);
    EXPECT_EQ(other.groupObjects().size(), 2);
    // Index 0 is the loose object, so index 1 is the first group member; the lookup gives its
    // outermost group, with all three.
    const auto pastedGroup = other.groupObject(other.getObjectArray().at(1).get());
    ASSERT_TRUE(pastedGroup);
    EXPECT_EQ(pastedGroup->allObjects().size(), 3);
}

TEST_F(PageCopy, WhatQualifies)
{
    const auto o = shapes(3);
    o[1]->setLocked(true);
    o[2]->setIsDescription(true);
    page->setDrawDescription(true);
    for (qint64 i = 0; i < 3; ++i)
        page->selectObject(i, true);

    struct Case {
        const char* name;
        bool withoutLocked;
        bool testMode;
        QList<qulonglong> copied;
    };
    // Object 0 is plain, 1 locked, 2 a description. Locked objects are left out only on request,
    // descriptions unless test mode is on.
    const Case cases[] = {
        {"locked objects go along", false, false, {0, 1}},
        {"locked objects left out", true, false, {0}},
        {"descriptions in test mode", false, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppDelegateState::sharedInstance().setIsTestMode(c.testMode);
        EXPECT_EQ(listOf<qulonglong>(page->getSelectedSortObjectDict(c.withoutLocked), book::kZorderArray), c.copied);
    }
    // Nothing that qualifies: no lists at all.
    AppDelegateState::sharedInstance().setIsTestMode(false);
    page->resetSelectedObjects();
    page->selectObject(2, false);
    EXPECT_TRUE(page->getSelectedSortObjectDict(false).isEmpty());
}

TEST_F(PageCopy, OneCopiedPhotoCarriesItsDecoration)
{
    const auto box = photoBox();
    box->setSloppyBorder({}, QStringLiteral("/materials/frame.png"), QStringLiteral("/originals/frame.png"),
                         ColorRGB(1, 2, 3), true);
    const auto illust = std::make_shared<TKRIllustObject>();
    const auto other = shape();
    for (const auto& object :
         {TKRPageObject::ObjectRef(box), TKRPageObject::ObjectRef(illust), TKRPageObject::ObjectRef(other)})
        page->addObjectNotUpdate(object);

    page->selectObject(0, false);
    const QVariantMap photo = page->getSelectedSortObjectDict(false);
    EXPECT_TRUE(book::copiedImageEffect(photo.value(book::kCopyImageEffect)));
    const QVariantMap sloppy = photo.value(book::kSloppyDic).toMap();
    EXPECT_EQ(sloppy.value(book::kSloppyColor).value<ColorRGB>(), ColorRGB(1, 2, 3));
    EXPECT_EQ(sloppy.value(book::kSloppyImagePath).toString(), QStringLiteral("/materials/frame.png"));
    EXPECT_EQ(sloppy.value(book::kSloppyImageOriginalPath).toString(), QStringLiteral("/originals/frame.png"));
    EXPECT_TRUE(photo.contains(book::kStencilDic));
    // The box has no stencil, yet the entry is there: on pasting, an empty map clears the stencil
    // of the target.
    EXPECT_TRUE(photo.value(book::kStencilDic).toMap().isEmpty());

    struct Case {
        const char* name;
        QList<qint64> selection;
        bool effect;
        bool decorations;
    };
    // Decoration is carried only for a single object: an illustration brings its effect but no
    // frame, a shape neither, and two objects neither although both would qualify alone.
    const Case cases[] = {
        {"an illustration", {1}, true, false},
        {"a shape", {2}, false, false},
        {"two objects", {0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->resetSelectedObjects();
        for (qint64 index : c.selection)
            page->selectObject(index, true);
        const QVariantMap dictionary = page->getSelectedSortObjectDict(false);
        EXPECT_EQ(dictionary.contains(book::kCopyImageEffect), c.effect);
        EXPECT_EQ(dictionary.contains(book::kSloppyDic), c.decorations);
    }
}

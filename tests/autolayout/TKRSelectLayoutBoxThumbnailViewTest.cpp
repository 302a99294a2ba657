/*
 * Exercises the strip of layout template thumbnails, first through its filter function alone, then
 * as a live widget inside a scroll area. The fixture builds an album, hands it to the strip and
 * selects the first box area, so a test only has to write templates and list a folder. A listed
 * template goes into thumbnailArray, and what passes the current area and filter ends up in
 * viewArray. Listing and filter changes finish later than the call that starts them, so the tests
 * wait with waitForStrip before they read the arrays.
 */
#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"

#include "LayoutBoxChooserFixtures.h"

#include "Watchdog.h"
#include "foundation/FoundationKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"

#include <QMimeData>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace chooserfixtures;
using Strip = TKRSelectLayoutBoxThumbnailView;
using BoxKey = TKRConfigurationData::BoxKey;

namespace {

// For expectations that concern which templates are present and not the order they were listed in.
QStringList sortedNames(const BaseThumbnailView::ItemList& items)
{
    QStringList out = names(items);
    out.sort();
    return out;
}

// The list of angles may be shorter than the list of boxes: value(i, 0) gives 0 degrees for a box
// without an entry. With {90, 0, 0} only the first of three boxes is turned.
BaseLayoutBox::Elements elements(const QList<QRectF>& rects, const QList<double>& degrees = {})
{
    BaseLayoutBox::Elements boxes;
    for (qsizetype i = 0; i < rects.size(); ++i)
        boxes.append({rects.at(i), degrees.value(i, 0), false});
    return boxes;
}

// The total is summed from the shapes, so the two can't disagree: photos(0, 2, 1) is three photos,
// two vertical and one horizontal.
Strip::Photos photos(qsizetype square, qsizetype vertical, qsizetype horizontal)
{
    return {square + vertical + horizontal,
            {{"square", square}, {"vertical", vertical}, {"horizontal", horizontal}}};
}

// The portrait and landscape boxes have a side ratio of 0.5, far from the limit near 0.9 at which
// a box counts as square, so only the rows with their own rectangles test that limit.
const QRectF kSquare(0, 0, 50, 50);
const QRectF kPortrait(0, 0, 30, 60);
const QRectF kLandscape(0, 0, 60, 30);

// The strip lives inside the scroll area and goes with it, so the raw pointer must not be used
// after area.reset().
class LayoutBoxStrip : public pagefixtures::PageTest {
protected:
    // The order matters at the end: chooseArea reads the box areas from the album's first page, so
    // the album has to exist and be set on the strip before it. The strip is created without a
    // parent and is handed to the scroll area on the next line.
    void SetUp() override
    {
        PageTest::SetUp();
        album = twoAreaAlbum();
        ASSERT_TRUE(album);
        strip = new Strip;
        area.reset(BaseThumbnailView::makeScrollArea(strip));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->resize(600, 122);
        area->show();
        // Templates in subfolders such as Trips are expected in the listing of their parent.
        strip->setIsRecursive(true);
        strip->setAlbumObject(album);
        chooseArea(0);
    }

    // The widget is destroyed while everything the base fixture set up is still in place; only
    // then is that taken down.
    void TearDown() override
    {
        area.reset();
        PageTest::TearDown();
    }

    TKRPageObject& page() const { return *album->getPageArray().at(0); }

    // The dictionary and the index go in together. The index comes back in the notification of a
    // double click, where the test expects 1 after chooseArea(1).
    void chooseArea(int index)
    {
        strip->setBoxAreaDict(page().getBoxAreaArray().at(index).toMap(), index);
    }

    // A failed ASSERT in this helper ends only the helper; the calling test runs on with whatever
    // the strip holds.
    void list(const QString& folder)
    {
        strip->makeBackgroundImageArray(folder, true);
        ASSERT_TRUE(waitForStrip(*strip));
    }

    // Needed after changes that the tests don't expect to refresh the strip by themselves, such as
    // photos removed from the page or mirrors switched on.
    void rebuild()
    {
        strip->makeThumbnailViewArray(false, false);
        ASSERT_TRUE(waitForStrip(*strip));
    }

    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<QScrollArea> area;
    Strip* strip = nullptr;
};

} // namespace

TEST(LayoutBoxStripFilter, TheSwitchesAndTheBoxCountChooseTheTemplates)
{
    // The values stand for SelectBoxType, interlock, aspect ratio, put in square and box count, in
    // that order. A count of 0 means no filter by count.
    Strip::Filter off;
    Strip::Filter interLock{true, true, false, false, 0};
    Strip::Filter interLockSquare{true, true, false, true, 0};
    Strip::Filter aspect{true, true, true, false, 0};
    Strip::Filter aspectAlone{true, false, true, false, 0};
    Strip::Filter count4{false, false, false, false, 4};
    Strip::Filter count4Switches{false, true, true, true, 4};
    Strip::Filter switchesOffCount4{true, false, false, false, 4};
    const auto oneSquare = elements({kSquare, kPortrait, kLandscape});
    const auto noSquare = elements({kPortrait, kLandscape, kLandscape});
    // Interlock asks for as many boxes as photos and, without put in square, for no square box;
    // shapes are compared only when the aspect ratio is on too. A box is square when its short
    // side is more than 90 % of the long one: 90 to 100 gives 0.9 and is not, 90.1 to 100 gives
    // 0.901 and is. The count filter works only while SelectBoxType is off, the switches only
    // while it is on.
    const struct {
        const char* name;
        Strip::Filter filter;
        BaseLayoutBox::Elements boxes;
        Strip::Photos photos;
        bool shown;
    } rows[] = {
        {"interlock: three photos, one square, a square box", interLock, oneSquare, photos(1, 1, 1), false},
        {"... shown with put in square", interLockSquare, oneSquare, photos(1, 1, 1), true},
        {"interlock: no square box, put in square off", interLock, noSquare, photos(1, 1, 1), true},
        {"interlock: no square box, put in square on", interLockSquare, noSquare, photos(1, 1, 1), true},
        {"interlock: another count than the photos", interLock, elements({kPortrait, kLandscape}), photos(1, 1, 1),
         false},
        {"interlock: no photo shows nothing", interLockSquare, elements({}), photos(0, 0, 0), false},
        {"aspect: 2V+1H photos, 2V+1H boxes", aspect, elements({kPortrait, kLandscape, kPortrait}), photos(0, 2, 1),
         true},
        {"aspect: 2V+1H photos, 1V+2H boxes", aspect, elements({kPortrait, kLandscape, kLandscape}), photos(0, 2, 1),
         false},
        {"aspect: a landscape box turned 90 degrees counts as portrait", aspect,
         elements({kLandscape, kLandscape, kPortrait}, {90, 0, 0}), photos(0, 2, 1), true},
        {"aspect: a square photo needs a square box", aspect, elements({kLandscape}), photos(1, 0, 0), false},
        {"aspect without the interlock shows all", aspectAlone, elements({kLandscape}), photos(1, 0, 0), true},
        {"90 % is not square", interLock, elements({QRectF(0, 0, 100, 90)}), photos(0, 0, 1), true},
        {"90.1 % is square", interLock, elements({QRectF(0, 0, 100, 90.1)}), photos(0, 0, 1), false},
        {"count 4 without SelectBoxType: 4 boxes", count4, elements({kLandscape, kLandscape, kLandscape, kLandscape}),
         photos(0, 0, 0), true},
        {"count 4 without SelectBoxType: 3 boxes", count4, noSquare, photos(1, 1, 1), false},
        {"without SelectBoxType the switches count as off", count4Switches, noSquare, photos(1, 1, 1), false},
        {"no count filter", off, noSquare, photos(0, 0, 0), true},
        {"with SelectBoxType and its switches off every template shows", switchesOffCount4, noSquare, photos(0, 0, 0),
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Strip::refineBox(row.boxes, row.filter, row.photos), row.shown);
    }
    // An absent box list is a case apart from an empty one, so it can't be a row of the table.
    EXPECT_FALSE(Strip::refineBox(std::nullopt, interLock, photos(0, 0, 1))) << "a template without boxes";
}

TEST_F(LayoutBoxStrip, ListsTheFavouritesLastWithoutNamesListedBeforeAndSkipsWhatItCannotUse)
{
    const QString root = TKRUtils::boxRootFolderPath();
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    templateIn(root, "first.txt", alpages::layoutsTemplate("A", "L", 2));
    // The upper-case extension and the subfolder both have to be accepted.
    templateIn(root + "/Trips", "second.TXT", alpages::layoutsTemplate("A", "L", 3));
    templateIn(favorites, "first.txt", alpages::layoutsTemplate("A", "L", 4));
    templateIn(favorites, "loved.txt", alpages::layoutsTemplate("A", "L", 1));
    templateIn(root, ".hidden.txt", alpages::layoutsTemplate("A", "L", 1));
    // This file and the next two drop out for different reasons: no box id, a byte E9 followed by
    // a newline, which is not valid UTF-8, and an extension other than .txt.
    ASSERT_TRUE(testsupport::writeFile(root + "/noid.txt", "[num1]\nx1 = 1\n"));
    ASSERT_TRUE(testsupport::writeFile(root + "/latin1.txt", "[information]\nboxid = \xE9\n"));
    ASSERT_TRUE(testsupport::writeFile(root + "/notes.md", "[information]\nboxid = A\n"));
    // A link back up the tree: the walk enters each folder once and ends.
    ASSERT_EQ(::symlink(qPrintable(root), qPrintable(root + "/Trips/up")), 0);

    list(root);
    const QStringList listed = names(strip->thumbnailArray());
    // The order of the first two is left open. Comparing sets would hide a template listed twice,
    // so the size is checked as well.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), (QSet<QString>{"first", "second", "loved"}));
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.last(), "loved") << "favourites come last";
    for (const auto& item : strip->thumbnailArray())
        EXPECT_FALSE(item->filePath() == favorites + "/first.txt") << "a favourite of a listed name is left out";
    EXPECT_EQ(names(strip->viewArray()), listed) << "shown in the order listed";
    EXPECT_EQ(strip->thumbnailParentPath(), root);

    // Listed as the chosen folder, the favourites have nothing listed before them, so "first" is
    // no longer left out and joins "loved".
    list(favorites);
    EXPECT_EQ(strip->thumbnailArray().size(), 2) << "the favourites category lists both";
}

TEST_F(LayoutBoxStrip, ShowsWhatPassesTheSwitchesAndAMessageWhenNothingDoes)
{
    const QString folder = TKRUtils::boxALRootFolderPath();
    const QRectF L = alpages::kAutolayoutMountL;
    // The three A templates have three boxes each and differ in one respect: a1 has a square box,
    // a2 has none, and a3 is like a2 but has its id in lower case.
    templateIn(folder, "a1-square.txt", pixelTemplate("A", "L", L, {squareAt(0), portraitAt(1), landscapeAt(2)}));
    templateIn(folder, "a2-plain.txt", pixelTemplate("A", "L", L, {portraitAt(0), portraitAt(1), landscapeAt(2)}));
    templateIn(folder, "a3-lower.txt", pixelTemplate("a", "L", L, {portraitAt(0), portraitAt(1), landscapeAt(2)}));
    templateIn(folder, "b1.txt", alpages::layoutsTemplate("B", "R", 2));
    templateIn(folder, "c1.txt", alpages::layoutsTemplate("C", "L", 2));
    // Three photos of different shapes go into area A and a fourth into B. If the fourth were
    // counted too, the interlock would look for four boxes and no template here would match.
    photoIn(page(), QRectF(200, 200, 200, 200), QSize(400, 400));
    photoIn(page(), QRectF(500, 200, 200, 200), QSize(300, 400));
    photoIn(page(), QRectF(800, 200, 200, 200), QSize(400, 300));
    photoIn(page(), QRectF(1500, 200, 200, 200), QSize(400, 300)); // in area B
    // Without this setting the filter treats interlock and put in square as off.
    setBoxSetting(BoxKey::SelectBoxType, true);

    list(folder);
    EXPECT_EQ(sortedNames(strip->viewArray()), (QStringList{"a1-square", "a2-plain"})) << "everything of area A exactly";
    EXPECT_EQ(sortedNames(strip->activePageThumbnailArray()), (QStringList{"a1-square", "a2-plain", "a3-lower", "b1"}))
        << "the id that differs in case fits the page; C is no area of it";

    strip->setInterLock(true);
    ASSERT_TRUE(waitForStrip(*strip));
    EXPECT_EQ(sortedNames(strip->viewArray()), QStringList{"a2-plain"}) << "three photos: no square box without the switch";
    strip->setPutInSquare(true);
    ASSERT_TRUE(waitForStrip(*strip));
    EXPECT_EQ(sortedNames(strip->viewArray()), (QStringList{"a1-square", "a2-plain"}));
    // This counts the frames on the page, which are all 200 by 200, not the images in them, of
    // which only one is square.
    EXPECT_EQ(strip->formImage().value("square").toInt(), 3) << "the frames of area A's three boxes";

    // No photos left in area A: nothing is shown and the message says so.
    for (const auto& box : page().boxObjectArray())
        if (box->getRect().x() < 120000)
            box->removeImage();
    // Interlock is still on, and with zero photos it lets no template through, not even one
    // without boxes.
    rebuild();
    EXPECT_TRUE(strip->viewArray().isEmpty());
    // Grabbing forces a paint, after which the message rectangle can be read and clicked.
    strip->grab();
    ASSERT_FALSE(strip->msgArea().isEmpty());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->msgArea().center().toPoint());
    EXPECT_EQ(sortedNames(strip->viewArray()), (QStringList{"a1-square", "a2-plain", "a3-lower", "b1"}))
        << "a click shows every template that fits the page";
    strip->grab();
    EXPECT_TRUE(strip->msgArea().isEmpty());
}

TEST_F(LayoutBoxStrip, AspectRatioCountsShapesAndMirroringKeepsThem)
{
    const QString folder = TKRUtils::boxALRootFolderPath();
    const QRectF L = alpages::kAutolayoutMountL;
    // The order of shapes differs from that of the photos on purpose: only the numbers count, here
    // two portrait and one landscape.
    templateIn(folder, "v-v-h.txt", pixelTemplate("A", "L", L, {portraitAt(0), landscapeAt(1), portraitAt(2)}));
    // Turned by 90 degrees the first landscape box counts as portrait, which makes two portrait
    // and one landscape. The next template stays at one and two and is filtered out.
    templateIn(folder, "turned.txt",
               pixelTemplate("A", "L", L, {landscapeAt(0), landscapeAt(1), portraitAt(2)}, {90, 0, 0}));
    templateIn(folder, "v-h-h.txt", pixelTemplate("A", "L", L, {portraitAt(0), landscapeAt(1), landscapeAt(2)}));
    photoIn(page(), QRectF(200, 200, 200, 200), QSize(300, 400));
    photoIn(page(), QRectF(500, 200, 200, 200), QSize(300, 400));
    photoIn(page(), QRectF(800, 200, 200, 200), QSize(400, 300));
    setBoxSetting(BoxKey::SelectBoxType, true);
    list(folder);
    // The aspect ratio has no effect without the interlock, so both are switched on.
    strip->setInterLock(true);
    strip->setAspectRatioFlag(true);
    ASSERT_TRUE(waitForStrip(*strip));
    EXPECT_EQ(sortedNames(strip->viewArray()), (QStringList{"turned", "v-v-h"}));

    // The item is kept across the rebuild, so the comparison below looks at the same object with a
    // new preview. The earlier image is held by value and doesn't change with it.
    const auto first = std::dynamic_pointer_cast<DockingBoxThumbnailItem>(strip->viewArray().first());
    ASSERT_TRUE(first);
    const QImage plain = first->layoutBox().layoutBoxImage();
    strip->reverseHorizontal(true);
    strip->reverseVertical(true);
    rebuild();
    EXPECT_EQ(sortedNames(strip->viewArray()), (QStringList{"turned", "v-v-h"})) << "mirroring keeps the counts";
    EXPECT_NE(first->layoutBox().layoutBoxImage(), plain) << "the mirrored preview is shown";
    EXPECT_TRUE(first->aspectRatio());
}

TEST_F(LayoutBoxStrip, QuickCategorySwitchesEndWithTheLastOne)
{
    const QString root = TKRUtils::boxRootFolderPath();
    // The folders get 40, 25 and 10 templates, so the run started first has the most to do and its
    // results could still arrive after those of the last one.
    for (int k = 0; k < 3; ++k)
        writeTemplates(root + QStringLiteral("/C%1").arg(k), QStringLiteral("c%1-").arg(k), 40 - 15 * k);
    // There is deliberately no wait between the calls: each starts while the one before may still
    // be running. The name prefixes show which folder a template came from.
    for (int k = 0; k < 3; ++k)
        strip->makeBackgroundImageArray(root + QStringLiteral("/C%1").arg(k), true);
    ASSERT_TRUE(waitForStrip(*strip));
    EXPECT_EQ(strip->thumbnailParentPath(), root + "/C2");
    EXPECT_EQ(strip->thumbnailArray().size(), 10);
    EXPECT_EQ(strip->viewArray().size(), 10);
    for (const QString& name : names(strip->viewArray()))
        EXPECT_TRUE(name.startsWith("c2-")) << qPrintable(name);
}

TEST_F(LayoutBoxStrip, ADoubleClickPostsTheTemplateAndADragCarriesIt)
{
    const QString folder = TKRUtils::boxALRootFolderPath();
    const QString path = templateIn(folder, "pick.txt", alpages::layoutsTemplate("B", "R", 2));
    templateIn(folder, "other.txt", alpages::layoutsTemplate("A", "L", 2));
    setBoxSetting(BoxKey::Relocation, true);
    // The area is chosen before listing, so that only the template with id B passes and the first
    // cell is sure to be "pick".
    chooseArea(1);
    list(folder);
    ASSERT_EQ(names(strip->viewArray()), QStringList{"pick"});
    strip->reverseVertical(true);

    QVariantMap posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer writes to posted by reference. The guard is declared after it and so is
    // destroyed first.
    platform::ObserverGuard guard(center, center.addObserver(Strip::kLayoutBoxThumbItem, strip,
                                                             [&](const platform::Notification& n) { posted = n.userInfo; }));
    const QPointF cell = strip->viewArray().first()->thumbnailDisps().backRect.center();
    // One cell does not reach the right end of the 600 wide view, so this point is empty
    // background.
    strip->doubleClick(QPointF(590, 5));
    EXPECT_TRUE(posted.isEmpty()) << "no cell there";
    QTest::mouseDClick(strip, Qt::LeftButton, {}, cell.toPoint());
    ASSERT_FALSE(posted.isEmpty());
    const auto chosen = posted.value(Strip::kBoxThumbItemKey).value<TKRAutolayoutChosenTemplate>();
    EXPECT_EQ(chosen.templatePath, path);
    EXPECT_TRUE(chosen.verticalReverse);
    EXPECT_FALSE(chosen.horizontalReverse);
    EXPECT_TRUE(chosen.relocation);
    EXPECT_EQ(posted.value(Strip::kBoxAreaIndexKey).toLongLong(), 1);

    // The selection is set explicitly, so the payload doesn't depend on what the clicks above left
    // selected.
    strip->setSelIndexArrayPtr({0});
    QMimeData payload;
    strip->writeDragPayload(&payload);
    EXPECT_TRUE(payload.hasFormat(platform::pasteboardMimeType("AutoBoxThumbnailDragging")));
    const BaseThumbnailView::ItemList carried = strip->readItemsForType(Strip::kDraggingType, &payload);
    ASSERT_EQ(carried.size(), 1);
    // The item is read back from the mime data, so its path and mirror state must have been
    // written into the payload.
    const auto item = std::dynamic_pointer_cast<DockingBoxThumbnailItem>(carried.first());
    ASSERT_TRUE(item) << "an archived template item";
    EXPECT_EQ(item->filePath(), path);
    EXPECT_TRUE(item->verticalReverse());
    const QImage image = strip->draggImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_LE(std::max(image.width(), image.height()), 160);
}

TEST_F(LayoutBoxStrip, DestroyingTheStripDuringAPreviewRunJoinsItsWorker)
{
    const QString folder = TKRUtils::boxALRootFolderPath();
    writeTemplates(folder, "t", 300, 6);
    list(folder);
    ASSERT_EQ(strip->thumbnailArray().size(), 300);
    // If the destructor waited forever for its worker, the test would hang; the watchdog puts a
    // limit of 60 on it.
    testsupport::Watchdog watchdog(60, "destroying the layout-box strip during a preview run");
    // Another page's previews are all made anew; the run is still going when the strip goes.
    album = twoAreaAlbum(2);
    strip->setAlbumObject(album);
    strip->setActivePageNum(1);
    // Guards the point of the test: if the run were already over, destroying the strip would prove
    // nothing about joining.
    EXPECT_TRUE(strip->isMakingBoxImage());
    area.reset();
    // Delivers what the run may still have queued, now that the strip is gone.
    QCoreApplication::processEvents();
}

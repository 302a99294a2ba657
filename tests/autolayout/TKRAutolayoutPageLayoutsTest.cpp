/*
 * Covers the functions that put templates and photos on pages, and those that report or mark what
 * the pages hold. Placement is tested on lone pages, the rest mostly on a LayoutsAlbum, whose page
 * objects are shared by the album and its thumbnail items. Expected boxes come from applying the
 * same template directly to a twin page, so these tests judge which template and which centre were
 * chosen, not the template arithmetic. Photo indexes run on through the book from page to page,
 * which is why several tests fill the earlier pages first.
 */
#include "autolayout/TKRAutolayoutPageLayouts.h"

#include "AutolayoutPageFixtures.h"

#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "model/book/TKROrganizerData.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using alpages::IniDocument;
using alpages::kAutolayoutMountL;
using alpages::kAutolayoutMountR;
using alpages::layoutsPageInfo;
using alpages::layoutsTemplate;
using alpages::LayoutsAlbum;
using alpages::micrometres;
using alpages::fillLayoutsPage;

// The rectangles keep the order of the page's boxes, so comparing two lists also compares that
// order.
QList<QRectF> boxRects(const TKRPageObject& page)
{
    QList<QRectF> rects;
    for (const auto& box : page.boxObjectArray())
        rects.append(box->getRect());
    return rects;
}

class AutolayoutPageLayouts : public pagefixtures::PageTest {
protected:
    std::unique_ptr<TKRPageObject> makePage(bool secondArea = false)
    {
        // The page belongs to no album; placement needs only the page and its areas.
        return std::make_unique<TKRPageObject>(0, layoutsPageInfo(secondArea), nullptr);
    }

    QStringList photos(int count) { return alpages::writeLayoutsPhotos(count); }

    // The boxes the template gives a fresh page at the point.
    QList<QRectF> expectedRects(const IniDocument& info, const QPointF& centre, bool secondArea = false)
    {
        // The twin must have the same number of areas as the page under test, or the template
        // could land elsewhere.
        auto twin = makePage(secondArea);
        twin->setLayoutBox(info, centre, false, false, false, nullptr, 0);
        return boxRects(*twin);
    }

    const QPointF centreL = micrometres(kAutolayoutMountL.center());
    const QPointF centreR = micrometres(kAutolayoutMountR.center());
};

// No template holds exactly three photos. The largest smaller count is 2, and of the two templates
// with that count the first in the list is taken; the one with 4 boxes is too large. One photo is
// left over and gets a free box.
TEST_F(AutolayoutPageLayouts, TheLargestSmallerTemplateAndAFreeBoxForTheRest)
{
    const IniDocument firstTwo = layoutsTemplate("A", "L", 2, 0);
    const autolayout::BoxTemplateList al{layoutsTemplate("A", "L", 1), firstTwo, layoutsTemplate("A", "L", 2, 10)};
    const autolayout::BoxTemplateList boxes{layoutsTemplate("A", "L", 4)};
    auto page = makePage();
    // A box from before, to show that placing boxes clears the page first.
    page->addObjectNotUpdate(pagefixtures::photoBox());
    const QStringList three = photos(3);

    autolayout::placeBoxesForPhotoCount(*page, three, al, boxes);

    const QList<TKRPageObject::BoxRef> placed = page->boxObjectArray();
    ASSERT_EQ(placed.size(), 3); // the earlier box went
    const QList<QRectF> expected = expectedRects(firstTwo, centreL);
    EXPECT_EQ(QList<QRectF>({placed.at(0)->getRect(), placed.at(1)->getRect()}), expected);
    const auto& free = placed.at(2);
    EXPECT_EQ(free->imagePath(), three.at(0));
    // The free box is numbered one above the size of the template document, which keeps it clear
    // of the template's own boxes.
    EXPECT_EQ(free->boxIndex(), firstTwo.size() + 1);
    EXPECT_EQ(free->getRect().topLeft(), micrometres(kAutolayoutMountL.topLeft()));
}

// The first list offers a smaller template and the second an exact one. Both lists have to be
// searched for an exact count before a smaller one is accepted.
TEST_F(AutolayoutPageLayouts, AnExactCountWinsInEitherFolder)
{
    const IniDocument three = layoutsTemplate("A", "L", 3);
    auto page = makePage();
    autolayout::placeBoxesForPhotoCount(*page, photos(3), {layoutsTemplate("A", "L", 2)}, {three});
    EXPECT_EQ(boxRects(*page), expectedRects(three, centreL));
}

TEST_F(AutolayoutPageLayouts, AnExactMatchSitsOnItsAreaAFallbackOnTheFirst)
{
    const IniDocument onB = layoutsTemplate("B", "R", 2);
    // The page has both areas, so the result tells whether the template's own area R was used or
    // simply the first one.
    auto exact = makePage(true);
    autolayout::placeBoxesForPhotoCount(*exact, photos(2), {onB}, {});
    EXPECT_EQ(boxRects(*exact), expectedRects(onB, centreR, true));
    for (const QRectF& rect : boxRects(*exact))
        EXPECT_GE(rect.x(), micrometres(kAutolayoutMountR.topLeft()).x());

    const IniDocument onA = layoutsTemplate("A", "L", 2);
    auto fallback = makePage(true);
    autolayout::placeBoxesForPhotoCount(*fallback, photos(3), {}, {onB, onA});
    // onB was met first but placing it on the first area's centre finds no
    // area B there; the free box still goes to the first area's corner.
    const QList<TKRPageObject::BoxRef> placed = fallback->boxObjectArray();
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed.last()->getRect().topLeft(), micrometres(kAutolayoutMountL.topLeft()));
    // The number is derived from onB, which proves that onB was the template picked although onA
    // has as many boxes.
    EXPECT_EQ(placed.last()->boxIndex(), onB.size() + 1);
}

// One old box is put on the page in every row, and it has to be gone afterwards, even where
// nothing new is placed.
TEST_F(AutolayoutPageLayouts, NoPhotosNoTemplateNoBoxArea)
{
    const autolayout::BoxTemplateList al{layoutsTemplate("A", "L", 2)};
    struct Row {
        const char* name;
        int photoCount;
        bool hasBoxArea;
        QList<qint64> boxIndexes;
    };
    const Row rows[] = {
        {"no photos: the boxes go, nothing comes", 0, true, {}},
        {"no template of 5 or fewer below: free boxes 1 to 5", 5, true, {}},
        {"no box area: nothing at all", 3, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto page = row.hasBoxArea ? makePage()
                                   : std::make_unique<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
        page->addObjectNotUpdate(pagefixtures::photoBox());
        const QStringList paths = photos(row.photoCount);
        // The row with five photos gets no templates at all, so its boxes are all free ones.
        autolayout::placeBoxesForPhotoCount(*page, paths, row.photoCount == 5 ? autolayout::BoxTemplateList{} : al, {});
        QList<qint64> indexes;
        QStringList shown;
        for (const auto& box : page->boxObjectArray()) {
            indexes.append(box->boxIndex());
            shown.append(box->imagePath());
        }
        if (row.photoCount == 5) {
            // With no template in use the numbering starts at 1, and the photos go into the free
            // boxes in list order.
            EXPECT_EQ(indexes, QList<qint64>({1, 2, 3, 4, 5}));
            EXPECT_EQ(shown, paths);
        } else {
            EXPECT_TRUE(indexes.isEmpty());
        }
    }
}

TEST_F(AutolayoutPageLayouts, TemplateFolderListing)
{
    const QString root = testsupport::sandboxDir() + QStringLiteral("/layouts-templates");
    // Leftovers of an earlier run would add to the counts below.
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root + "/b"));
    ASSERT_TRUE(QDir().mkpath(root + "/.hidden"));
    foundation::FileError error;
    // Each file has a different number of boxes, so the count alone identifies it: a 3 in the
    // result would mean .dot.tmp was read, a 4 the hidden folder.
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/b/one.tmp", layoutsTemplate("A", "L", 1), &error));
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/a.tmp", layoutsTemplate("A", "L", 2), &error));
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/.dot.tmp", layoutsTemplate("A", "L", 3), &error));
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/.hidden/x.tmp", layoutsTemplate("A", "L", 4), &error));
    QFile garbled(root + "/c.tmp");
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    garbled.write("\xff\xfe\x00garbage");
    garbled.close();
    // A link back up the tree must not make the walk endless.
    ASSERT_TRUE(QFile::link(root, root + "/b/loop"));

    QList<qint64> counts;
    for (const auto& info : autolayout::boxArrayOfFolderPath(root))
        counts.append(TKRBoxTemplate::getBoxCount(info));
    EXPECT_EQ(counts, QList<qint64>({2, 1})) << "a.tmp before b/one.tmp; dot-names and garble skipped";
}

// Two boxes showing the same photo give one record, at the place of the first. The photo of the
// locked box is left out, and the others keep the order in which their boxes were added.
TEST_F(AutolayoutPageLayouts, OrganizerListsEachPhotoOfAPageOnce)
{
    auto page = std::shared_ptr<TKRPageObject>(makePage());
    auto first = pagefixtures::photoBox(QRectF(10000, 10000, 30000, 20000), QSize(400, 300));
    auto twin = pagefixtures::photoBox(QRectF(50000, 10000, 30000, 20000), QSize(400, 300));
    // Without a shared path the two boxes would be two photos, and the test would say nothing
    // about duplicates.
    ASSERT_EQ(twin->imageOriginalPath(), first->imageOriginalPath());
    auto other = pagefixtures::photoBox(QRectF(10000, 50000, 30000, 20000), QSize(300, 400));
    auto locked = pagefixtures::photoBox(QRectF(50000, 50000, 30000, 20000), QSize(200, 200));
    locked->setLocked(true);
    for (const auto& box : {first, twin, other, locked})
        page->addObjectNotUpdate(box);

    const auto lists = autolayout::sortedThumbnailsAtOrganizerData({page});
    ASSERT_EQ(lists.size(), 1);
    QStringList listed;
    for (const auto& record : lists.first())
        listed.append(record->originalPath());
    EXPECT_EQ(listed, QStringList({first->imageOriginalPath(), other->imageOriginalPath()}));
}

// The pages before hold 3 + 2 photos, so the four of the third page have the indexes 5 to 8.
TEST_F(AutolayoutPageLayouts, TheCurrentPageReportsItsPhotosAndIndexes)
{
    LayoutsAlbum book(3);
    const QStringList all = photos(9);
    fillLayoutsPage(book.page(0), all.mid(0, 3));
    fillLayoutsPage(book.page(1), all.mid(3, 2));
    const auto third = fillLayoutsPage(book.page(2), all.mid(5, 4));

    autolayout::ActivePageReport report = autolayout::activePageReport(*book.pages, 2);
    EXPECT_EQ(report.indexes, QList<qint64>({5, 6, 7, 8}));
    ASSERT_EQ(report.items.size(), 4);
    EXPECT_EQ(report.items.first()->originalPath(), all.at(5));
    EXPECT_TRUE(report.items.first()->isLaytout());

    // A locked box keeps its photo in the report but takes no index.
    third.at(1)->setLocked(true);
    report = autolayout::activePageReport(*book.pages, 2);
    // The indexes close up to 5, 6, 7 instead of leaving a gap at 6, as the locked box is not
    // counted at all.
    EXPECT_EQ(report.indexes, QList<qint64>({5, 6, 7}));
    EXPECT_EQ(report.items.size(), 4);

    // A position before the first page or after the last gives an empty report.
    for (qint64 none : {qint64(-1), qint64(3)}) {
        SCOPED_TRACE(none);
        report = autolayout::activePageReport(*book.pages, none);
        EXPECT_TRUE(report.items.isEmpty());
        EXPECT_TRUE(report.indexes.isEmpty());
    }
}

// A page is marked when its indexes meet the given range and one of its boxes shows a selected
// path. The second page has the indexes 3 and 4; both are reported, but just the box with the
// selected photo.
TEST_F(AutolayoutPageLayouts, PagesHoldingSelectedPhotosAreMarked)
{
    LayoutsAlbum book(2);
    const QStringList all = photos(5);
    fillLayoutsPage(book.page(0), all.mid(0, 3));
    const auto second = fillLayoutsPage(book.page(1), all.mid(3, 2));

    autolayout::PageSelectionMarks marks = autolayout::changeMultiSelect(*book.pages, true, QStringList{all.at(3)}, {3});
    EXPECT_FALSE(book.page(0).isMutiActive());
    EXPECT_TRUE(book.page(1).isMutiActive());
    EXPECT_EQ(marks.indexes, QList<qint64>({3, 4}));
    ASSERT_EQ(marks.boxes.size(), 1);
    EXPECT_EQ(marks.boxes.first(), second.first());

    // An index in the range without a box showing a selected path marks nothing.
    marks = autolayout::changeMultiSelect(*book.pages, true, QStringList{all.at(0)}, {3});
    EXPECT_FALSE(book.page(0).isMutiActive());
    EXPECT_FALSE(book.page(1).isMutiActive());
    EXPECT_TRUE(marks.indexes.isEmpty());

    // Marked again first, so that the call with false has something to take away.
    autolayout::changeMultiSelect(*book.pages, true, QStringList{all.at(3)}, {3});
    marks = autolayout::changeMultiSelect(*book.pages, false, QStringList{all.at(3)}, {3});
    EXPECT_FALSE(book.page(1).isMutiActive());
    EXPECT_TRUE(marks.boxes.isEmpty());
    EXPECT_TRUE(marks.indexes.isEmpty());

    // No path list at all marks nothing, even though the index is in range.
    marks = autolayout::changeMultiSelect(*book.pages, true, std::nullopt, {3});
    EXPECT_FALSE(book.page(1).isMutiActive());
    EXPECT_TRUE(marks.indexes.isEmpty());
}

// Two photos have two orders and come back after two presses. Seven photos have 5040 orders, yet
// the cycle ends at 1000 presses. A single photo cannot be rearranged, so the call reports false.
TEST_F(AutolayoutPageLayouts, ChangePhotoCyclesThroughTheArrangements)
{
    struct Row {
        int photoCount;
        int cycle; // presses until the first arrangement comes back; 0: nothing happens
    };
    for (const Row& row : {Row{1, 0}, Row{2, 2}, Row{7, 1000}}) {
        SCOPED_TRACE(row.photoCount);
        LayoutsAlbum book(1);
        const QStringList paths = photos(row.photoCount);
        const auto boxes = fillLayoutsPage(book.page(0), paths);
        TKRAutolayoutPageThumbnailPageItem& item = *book.pages->objectAtIndex(0);
        // Reads the paths through the boxes kept from the start: a new arrangement moves photos
        // between boxes and leaves the boxes themselves in place.
        const auto shown = [&] {
            QStringList list;
            for (const auto& box : boxes)
                list.append(box->imagePath());
            return list;
        };
        if (row.cycle == 0) {
            EXPECT_FALSE(autolayout::changePagePhotoArrangement(item));
            EXPECT_EQ(shown(), paths);
            continue;
        }
        ASSERT_TRUE(autolayout::changePagePhotoArrangement(item));
        EXPECT_NE(shown(), paths);
        // Starts at 1 because one press was made above, which makes row.cycle presses in total.
        for (int press = 1; press < row.cycle; ++press)
            ASSERT_TRUE(autolayout::changePagePhotoArrangement(item));
        // The counter kept in the item must be back at 0 together with the first arrangement.
        EXPECT_EQ(item.sortThumbCnt(), 0);
        EXPECT_EQ(shown(), paths);
    }
}

TEST_F(AutolayoutPageLayouts, ALayoutSetGivesEachListedPageItsTemplate)
{
    LayoutsAlbum book(3);
    const QString root = testsupport::sandboxDir() + QStringLiteral("/layouts-set");
    QDir().mkpath(root);
    foundation::FileError error;
    const IniDocument two = layoutsTemplate("A", "L", 2);
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(root + "/two.tmp", two, &error));
    // With a single area the template can go nowhere but to the centre used for the expected
    // boxes.
    ASSERT_EQ(book.page(0).getBoxAreaArray().size(), 1);

    EXPECT_FALSE(autolayout::setLayoutBoxThumbnail(book.album->getPageArray(), *book.pages, {}));
    // Page 0 gets its template, page 1 is not listed, and the file for page 2 does not exist. The
    // missing file neither stops the run nor makes the result false; an empty list of entries does
    // give false.
    EXPECT_TRUE(autolayout::setLayoutBoxThumbnail(book.album->getPageArray(), *book.pages,
                                                  {{0, root + "/two.tmp"}, {2, root + "/missing.tmp"}}));
    EXPECT_EQ(boxRects(book.page(0)), expectedRects(two, centreL));
    EXPECT_TRUE(book.page(1).boxObjectArray().isEmpty());
    EXPECT_TRUE(book.page(2).boxObjectArray().isEmpty());
}

TEST_F(AutolayoutPageLayouts, TheOrganizerAllotmentGoesToTheShownPagesInOrder)
{
    LayoutsAlbum book(3);
    const QStringList all = photos(4);
    for (int i = 0; i < 3; ++i)
        fillLayoutsPage(book.page(i), all.mid(0, 1));
    // Hiding the first page shifts the allotment: the first photo list now belongs to page 1.
    book.page(0).setShowFlag(false);
    const IniDocument two = layoutsTemplate("A", "L", 2);

    // Shown positions 0 and 1 are pages 1 and 2; page 2 has no entry.
    autolayout::setBoxOfOrganizer(*book.pages, {all.mid(0, 2)}, {two}, {});
    EXPECT_EQ(book.page(0).boxObjectArray().size(), 1) << "a hidden page is left alone";
    EXPECT_EQ(boxRects(book.page(1)), expectedRects(two, centreL));
    // A shown page that the allotment does not reach loses the box it had.
    EXPECT_TRUE(book.page(2).boxObjectArray().isEmpty());
    // The thumbnail item must have a fresh preview as well, or the page area would have nothing to
    // draw for the changed page.
    EXPECT_FALSE(book.pages->objectAtIndex(1)->pagePreview().isNull());
}

} // namespace

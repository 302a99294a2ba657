/*
 * Tests the page strip, which shows an album's photos page by page. The strip keeps them in two
 * orders, by page and in one flat list in order of addition, and the selection is stored as flat
 * positions; file watching and the edited flag must follow each change. A test builds the strip
 * from album records, changes it through its methods or by notification, and reads back items,
 * posted notifications or pixels. Thumbnails are made in a background pass and handed in through
 * events, so tests that count or probe drawing serve pending events first. A current page of -1
 * means none.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "PageStripFixtures.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace pagestrip;

// A strip that counts what it draws and records the thumbnails handed to it.
class CountingStrip : public TKROrgPageThumbnailView {
public:
    int pageAreasDrawn = 0;
    int photosDrawn = 0;
    // Holds plain pointers used as identities for comparison; nothing is read through them.
    std::set<const BaseThumbnailItem*> handedIn;

    // The mouse over the page's preview button.
    void showPreviewOf(qint64 page)
    {
        // Sets the strip's state directly and requests no repaint; the caller renders the strip
        // itself.
        m_mouseOverPageNumber = page;
        m_drawPagePreview = true;
    }

    void drawThumbnailAndInfoString(const ItemPtr& item) override
    {
        // Noted before the base class handles the item, so an item counts as handed in whatever is
        // then done with it.
        handedIn.insert(item.get());
        TKROrgPageThumbnailView::drawThumbnailAndInfoString(item);
    }

protected:
    void drawPageArea(QPainter& painter, TKROrgPageThumbnailPageItem& page, bool isActive, bool isMouseOver,
                      bool isDrawPagePreview) override
    {
        // The drawing overrides count and then call the base class, so the rendered pixels remain
        // those of the real strip.
        ++pageAreasDrawn;
        TKROrgPageThumbnailView::drawPageArea(painter, page, isActive, isMouseOver, isDrawPagePreview);
    }
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override
    {
        ++photosDrawn;
        TKROrgPageThumbnailView::drawThumbnail(painter, item);
    }
};

class TKROrgPageThumbnailViewTest : public PageStripTest<CountingStrip> {
protected:
    QImage rendered()
    {
        // Finished thumbnails and pending layout changes arrive as events and have to be in place
        // before the picture is taken.
        QCoreApplication::processEvents();
        return m_strip->grab().toImage();
    }
};

// Without an album the strip has no pages, and -1 stands for no page as well as for no photo under
// the delete button.
TEST_F(TKROrgPageThumbnailViewTest, StartsEmptyWithTheStripsSizes)
{
    EXPECT_TRUE(m_strip->pageAreaArray().isEmpty());
    EXPECT_EQ(m_strip->currentPageNumber(), -1);
    EXPECT_FALSE(m_strip->isEdited());
    EXPECT_TRUE(m_strip->deleteBtn().isHidden());
    EXPECT_EQ(m_strip->deleteBtn().index(), -1);
    EXPECT_EQ(m_strip->thumbnailSize(), QSizeF(50, 50));
    EXPECT_TRUE(m_strip->sortedOrganizerData().isEmpty());
}

TEST_F(TKROrgPageThumbnailViewTest, AlbumRecordsReadBackAsTheSamePathsAndRotations)
{
    const QString a = photo("a");
    const QString b = photo("b");
    const QString cached = photo("cached");
    // The record on the last page names a user path that the test does not create, together with a
    // cached copy that exists. It covers the case where the two paths differ.
    build(3, {{stripRecord(a, 90), stripRecord(b)}, {}, {stripRecord(QStringLiteral("/user/c.jpg"), 270, cached)}});

    ASSERT_EQ(m_strip->pageAreaArray().size(), 3);
    EXPECT_EQ(m_strip->pageAreaArray().at(1)->pageName(), m_album->getPageArray().at(1)->getPageName());
    EXPECT_FALSE(m_strip->pageAreaArray().at(1)->pageName().isEmpty());
    EXPECT_EQ(pageCounts(), (QList<qint64>{2, 0, 1}));
    EXPECT_EQ(m_strip->viewArray().size(), 3);
    // Filling the strip from an album already counts as an edit. A test interested in later edits
    // has to call cancelEdited() first.
    EXPECT_TRUE(m_strip->isEdited());
    // The watcher is asked about the cached copy, the file the strip really reads, not about the
    // user's path.
    EXPECT_EQ(m_strip->fileObserver().requestCount(cached), 1);

    const auto sorted = m_strip->sortedOrganizerData();
    const auto stored = m_album->organizerDatas();
    ASSERT_EQ(sorted.size(), stored.size());
    for (qsizetype p = 0; p < sorted.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(sorted.at(p).size(), stored.at(p).size());
        for (qsizetype k = 0; k < sorted.at(p).size(); ++k) {
            EXPECT_EQ(sorted.at(p).at(k)->originalPath(), stored.at(p).at(k)->originalPath());
            EXPECT_EQ(sorted.at(p).at(k)->rotation(), stored.at(p).at(k)->rotation());
            // New records, not the album's.
            EXPECT_NE(sorted.at(p).at(k), stored.at(p).at(k));
        }
    }
    EXPECT_EQ(sorted.at(2).at(0)->cachePath(), cached);
    // Holds although the user's path on the last page does not exist, because the cached copy
    // does. The null argument means that the caller does not want the name of an absent file.
    EXPECT_TRUE(m_strip->existAllSortedImageFile(nullptr));
}

TEST_F(TKROrgPageThumbnailViewTest, MissingOrDoubledRecordsGiveUnusableItems)
{
    const QString a = photo("a");
    const QString gone = m_dir.filePath(QStringLiteral("gone.jpg"));
    // Page 0 holds the same file twice, and page 1 holds one whose file does not exist.
    build(2, {{stripRecord(a), stripRecord(a)}, {stripRecord(gone)}});

    // Stored records are all shown; the second copy of a file is not usable.
    EXPECT_EQ(pageCounts(), (QList<qint64>{2, 1}));
    const auto pages = m_strip->orgAllPageThumbArray();
    EXPECT_TRUE(pages.at(0).at(0)->isExist());
    EXPECT_FALSE(pages.at(0).at(1)->isExist());
    EXPECT_FALSE(pages.at(1).at(0)->isExist());

    QString first;
    // The second copy of "a" is unusable, but its file is there. So the reported path is the
    // absent file on page 1, although page 0 comes first.
    EXPECT_FALSE(m_strip->existAllSortedImageFile(&first));
    EXPECT_EQ(first, gone);

    // A page the strip does not have is refused.
    for (const qint64 page : {qint64(-1), qint64(2), qint64(99)}) {
        SCOPED_TRACE(page);
        // With two pages, 2 is the first number past the end. A refused call must leave the counts
        // as they were, which the line after the loop checks.
        EXPECT_EQ(m_strip->createThumbnailItemWithOrganizerData(*stripRecord(a), page),
                  TKROrgPageThumbnailView::CreateNoSuchPage);
    }
    EXPECT_EQ(pageCounts(), (QList<qint64>{2, 1}));
}

TEST_F(TKROrgPageThumbnailViewTest, AFileStaysOncePerPage)
{
    const QString a = photo("a");
    build(2);
    // The rule applies per page and goes by the file: a second insertion on page 0 is refused,
    // while page 1 accepts the same file.
    EXPECT_EQ(m_strip->insertThumbnailItem(listItem(a), 0, 0), TKROrgPageThumbnailView::InsertDone);
    EXPECT_EQ(m_strip->insertThumbnailItem(listItem(a), 0, 0), TKROrgPageThumbnailView::InsertAlreadyOnPage);
    EXPECT_EQ(m_strip->insertThumbnailItem(listItem(a), 1, 0), TKROrgPageThumbnailView::InsertDone);
    EXPECT_EQ(pageCounts(), (QList<qint64>{1, 1}));
    EXPECT_EQ(m_strip->viewArray().size(), 2);
    // The watcher counts requests by placed photo. The refused insertion adds none, and removing
    // one of the two photos would leave the other one watched.
    EXPECT_EQ(m_strip->fileObserver().requestCount(a), 2);
}

TEST_F(TKROrgPageThumbnailViewTest, InsertedPhotosStayTogetherAndSelected)
{
    const QString x = photo("x");
    const QString a = photo("a");
    const QString b = photo("b");
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    build(1);
    m_strip->insertThumbnailItem(listItem(x), 0, 0);
    m_strip->insertThumbnailItem(listItem(photo("y")), 0, 1);
    // The folder between the two photos is skipped, and it must leave no gap: "b" follows "a"
    // directly.
    const OrgItemList items{listItem(a), listItem(m_dir.filePath(QStringLiteral("folder"))), listItem(b)};

    EXPECT_EQ(m_strip->insertThumbnailItems(items, 0, 1), 0);

    QStringList order;
    for (const auto& item : m_strip->pageAreaArray().at(0)->thumbItems())
        order.append(QFileInfo(item->filePath()).completeBaseName());
    EXPECT_EQ(order, (QStringList{"x", "a", "b", "y"}));
    // The selection holds positions in the flat list, not places on the page, so it is translated
    // through viewArray(). It covers the two new photos and neither "x" nor "y".
    const QList<qint64> selected = m_strip->selIndexes();
    ASSERT_EQ(selected.size(), 2);
    const auto flat = m_strip->viewArray();
    EXPECT_EQ(flat.at(selected.at(0)), items.at(0));
    EXPECT_EQ(flat.at(selected.at(1)), items.at(2));
}

TEST_F(TKROrgPageThumbnailViewTest, RotationStaysWithinOneTurn)
{
    const QString a = photo("a");
    const QString b = photo("b");
    build(2, {{stripRecord(a)}, {stripRecord(b)}});
    const OrgItemPtr item = m_strip->orgAllPageThumbArray().at(0).at(0);
    const OrgItemPtr other = m_strip->orgAllPageThumbArray().at(1).at(0);
    m_strip->setCurrentPageNumber(0);
    // The results are brought into 0 to 359. For example 90 - 180 = -90 becomes 270, where the %
    // operator alone would keep the minus sign; 725 is two full turns and 5; 180 - 900 = -720
    // becomes 0.
    const struct {
        qint64 from;
        qint64 by;
        qint64 to;
    } rows[] = {{270, 90, 0}, {0, 270, 270}, {90, -180, 270}, {0, 725, 5}, {180, -900, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from * 1000 + row.by);
        item->setRotate(row.from);
        // The photo on the other page starts each row from the same angle, so turning it by
        // mistake would be noticed.
        other->setRotate(row.from);
        // Both paths are passed, yet "b" lies on page 1 while page 0 is current.
        m_strip->rotateThumbnail({a, b}, row.by);
        EXPECT_EQ(item->rotate(), row.to);
        // Only the current page's photos turn.
        EXPECT_EQ(other->rotate(), row.from);
    }
}

TEST_F(TKROrgPageThumbnailViewTest, NoPhotosGiveOneEmptyListPerPage)
{
    build(3);
    const auto sorted = m_strip->sortedOrganizerData();
    // An empty page keeps its empty list, so a position in the outer list remains the page number.
    ASSERT_EQ(sorted.size(), 3);
    for (const auto& page : sorted)
        EXPECT_TRUE(page.isEmpty());
    EXPECT_TRUE(m_strip->existAllSortedImageFile(nullptr));
    EXPECT_EQ(m_strip->orgAllPageThumbArray().size(), 3);
}

TEST_F(TKROrgPageThumbnailViewTest, MapsPagesAndFlatPositions)
{
    const QString a = photo("a");
    const QString b = photo("b");
    const QString c = photo("c");
    build(2);
    // Flat positions follow the order of addition, not the page order.
    m_strip->insertThumbnailItem(listItem(a), 1, 0);
    // Afterwards the flat order is a, b, c. Page 0 holds b, and page 1 holds c before a, because c
    // was inserted at place 0.
    m_strip->insertThumbnailItem(listItem(b), 0, 0);
    m_strip->insertThumbnailItem(listItem(c), 1, 0);
    // A start value that is no possible place, so the checks below can tell that it was really
    // written.
    qint64 place = -2;
    EXPECT_EQ(m_strip->pageNumberOfViewIndex(0, &place), 1);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(m_strip->pageNumberOfViewIndex(2, &place), 1);
    EXPECT_EQ(place, 0);
    // Three photos occupy the flat positions 0 to 2, so 3 belongs to no page.
    EXPECT_EQ(m_strip->pageNumberOfViewIndex(3, &place), -1);
    EXPECT_EQ(m_strip->indexOfPageNumber(0, 0), 1);
    // The two places form a range with both ends included, and the result follows the page: c at
    // flat position 2, then a at 0. A range whose end lies before its start gives an empty list.
    EXPECT_EQ(m_strip->indexesOfPageNumber(1, 0, 1), (QList<qint64>{2, 0}));
    EXPECT_TRUE(m_strip->indexesOfPageNumber(1, 1, 0).isEmpty());
    EXPECT_EQ(m_strip->thumbnailCountForPageNumber(1), 2);
    // A page number out of range counts as a page without photos.
    EXPECT_EQ(m_strip->thumbnailCountForPageNumber(7), 0);
}

TEST_F(TKROrgPageThumbnailViewTest, RemovingKeepsPagesFlatListAndWatcherTogether)
{
    const QString a = photo("a");
    const QString b = photo("b");
    const QString c = photo("c");
    build(2);
    m_strip->insertThumbnailItems({listItem(a), listItem(b)}, 0, 0);
    m_strip->insertThumbnailItem(listItem(c), 1, 0);
    // The insertions have set the edited flag; clearing it here lets the check below speak for the
    // removal alone.
    m_strip->cancelEdited();
    PostedByStrip posted(m_strip);

    // Removes "a", which moves "b" from flat position 1 to 0 and "c" from 2 to 1. Stored selection
    // positions have to move along, or the removal of the selection below would hit "c".
    m_strip->removeThumbnailAtViewIndex(0);
    EXPECT_EQ(pageCounts(), (QList<qint64>{1, 1}));
    EXPECT_EQ(m_strip->viewArray().size(), 2);
    EXPECT_EQ(m_strip->fileObserver().requestCount(a), 0);
    EXPECT_TRUE(m_strip->isEdited());
    // Additions and removals share one notification; the add key tells them apart.
    const auto* loss = posted.last(organizer::kOrgPageThumbnailChanged);
    ASSERT_NE(loss, nullptr);
    EXPECT_FALSE(loss->userInfo.value(organizer::kOrgAddKey).toBool());

    // b is still selected from its insertion.
    m_strip->removeSelectedThumbnail();
    EXPECT_EQ(pageCounts(), (QList<qint64>{0, 1}));
    EXPECT_EQ(m_strip->viewArray().size(), 1);
    EXPECT_TRUE(m_strip->selIndexes().isEmpty());
    EXPECT_EQ(m_strip->fileObserver().requestCount(b), 0);
    // "c" was not touched, so its file must still be watched.
    EXPECT_EQ(m_strip->fileObserver().requestCount(c), 1);
}

TEST_F(TKROrgPageThumbnailViewTest, AnnouncesAdditionsAndTheCurrentPage)
{
    const QString a = photo("a");
    build(2);
    m_strip->setCurrentPageNumber(0);
    // Recording starts after the page was made current, so that earlier announcement is not among
    // the names below.
    PostedByStrip posted(m_strip);
    const OrgItemPtr item = listItem(a);
    m_strip->insertThumbnailItem(item, 0, 0);

    // The change itself is posted before the active page. The second post follows because the
    // photo went onto the current page, whose list of items has changed.
    EXPECT_EQ(posted.names(), (QStringList{organizer::kOrgPageThumbnailChanged, organizer::kOrgActivePageChanged}));
    const auto& added = posted.notes.at(0).userInfo;
    EXPECT_TRUE(added.value(organizer::kOrgAddKey).toBool());
    EXPECT_EQ(added.value(platform::kNotificationObjectKey).value<OrgItemPtr>(), item);
    EXPECT_EQ(posted.notes.at(1).userInfo.value(organizer::kOrgThumbnailItemsKey).value<OrgItemList>(), OrgItemList{item});

    // With no current page the items key is absent, which a listener can tell from a page with an
    // empty list.
    m_strip->setCurrentPageNumber(-1);
    EXPECT_FALSE(posted.last(organizer::kOrgActivePageChanged)->userInfo.contains(organizer::kOrgThumbnailItemsKey));
}

TEST_F(TKROrgPageThumbnailViewTest, LayoutPaneHearsOnlyInThreeStageDisplay)
{
    const QString a = photo("a");
    const QString b = photo("b");
    {
        // The inner scope runs the same kinds of calls that post to the layout pane further down,
        // and checks that outside three-stage display none of them does. Its recorder ends with
        // the scope.
        PostedByStrip posted(m_strip);
        build(2, {{stripRecord(a)}, {}});
        m_strip->setCurrentPageNumber(1);
        m_strip->insertThumbnailItems({listItem(b)}, 1, 0);
        m_strip->removeSelectedThumbnail();
        m_strip->removeThumbnailAtViewIndex(0);
        m_strip->calcThumbnailSizeRate();
        for (const QString& name : posted.names())
            EXPECT_FALSE(name.startsWith(QStringLiteral("OrgAuto"))) << name.toStdString();
    }

    // The calls below run with this object alive and do reach the layout pane.
    ThreeStageDisplay threeStage;
    PostedByStrip posted(m_strip);
    // The last argument comes out again under the reposition key, so false must arrive as false.
    m_strip->insertThumbnailItems({listItem(a), listItem(b)}, 1, 0, false);
    const auto* insert = posted.last(organizer::kOrgAutoInsertThumbnailItems);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->userInfo.value(organizer::kOrgItemsKey).value<OrgItemList>().size(), 2);
    EXPECT_EQ(insert->userInfo.value(organizer::kOrgPageIndexKey).toLongLong(), 1);
    EXPECT_EQ(insert->userInfo.value(organizer::kOrgThumbIndexKey).toLongLong(), 0);
    EXPECT_FALSE(insert->userInfo.value(organizer::kOrgIsRrepositionKey).toBool());
    EXPECT_EQ(posted.last(organizer::kOrgAutoChangedOrgActivePage)->userInfo.value(organizer::kOrgCurrentPageNumberKey),
              1);

    m_strip->removeSelectedThumbnail();
    const auto* removal = posted.last(organizer::kOrgAutoRemoveThumbnailItems);
    // The strip was empty before this insertion, so the two photos sit at 0 and 1. The indexes
    // come in descending order; a listener that erases them one after another does not shift those
    // still to come.
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->userInfo.value(organizer::kOrgDeleteIndexArrayKey).value<QList<qint64>>(),
              (QList<qint64>{1, 0}));
    EXPECT_EQ(removal->userInfo.value(organizer::kOrgPageIndexKey).toLongLong(), 1);

    m_strip->calcThumbnailSizeRate();
    EXPECT_TRUE(posted.last(organizer::kOrgAutoSetRelatedDispArg)
                    ->userInfo.value(organizer::kOrgIsCalcThumbnailSizeKey)
                    .toBool());
}

TEST_F(TKROrgPageThumbnailViewTest, OddObjectsMaskTheCurrentPagesSurplus)
{
    const QString a = photo("a");
    const QString b = photo("b");
    const QString c = photo("c");
    build(2, {{stripRecord(a)}, {stripRecord(b), stripRecord(c)}});
    const auto pages = m_strip->orgAllPageThumbArray();
    // The flags start out false everywhere, so a true below can come from the notification alone.
    for (const auto& page : pages)
        for (const auto& item : page)
            item->setLayoutInAutolayoutFlag(false);
    auto& center = platform::NotificationCenter::defaultCenter();

    // No current page: nothing.
    center.post(organizer::kOrgAutoSetOddObject, nullptr, {{organizer::kOrgOddObjectKey, QVariant::fromValue(OrgItemList{})}});
    EXPECT_FALSE(pages.at(1).at(0)->isLayoutInAutolayout());

    m_strip->setCurrentPageNumber(1);
    // The list names the photos that found no place in the layout. When it is empty, the photos of
    // the current page count as laid out; page 0 is left alone.
    center.post(organizer::kOrgAutoSetOddObject, nullptr, {{organizer::kOrgOddObjectKey, QVariant::fromValue(OrgItemList{})}});
    EXPECT_TRUE(pages.at(1).at(0)->isLayoutInAutolayout());
    EXPECT_TRUE(pages.at(1).at(1)->isLayoutInAutolayout());
    EXPECT_FALSE(pages.at(0).at(0)->isLayoutInAutolayout());

    // The flags are worked out afresh from each list: naming "c" clears its flag, while "b" keeps
    // its own.
    center.post(organizer::kOrgAutoSetOddObject, nullptr,
                {{organizer::kOrgOddObjectKey, QVariant::fromValue(OrgItemList{pages.at(1).at(1)})}});
    EXPECT_TRUE(pages.at(1).at(0)->isLayoutInAutolayout());
    EXPECT_FALSE(pages.at(1).at(1)->isLayoutInAutolayout());

    // This one applies to the pages regardless of which is current, so page 0 is set here for the
    // first time.
    center.post(organizer::kOrgAutoChangeAutolyoutCheck);
    for (const auto& page : pages)
        for (const auto& item : page)
            EXPECT_TRUE(item->isLayoutInAutolayout());
}

TEST_F(TKROrgPageThumbnailViewTest, FollowsThePhotoListAndTheLayoutPane)
{
    const QString a = photo("a");
    const QString b = photo("b");
    // The user's path and the cached file differ for this photo, which shows below which of the
    // two the strip reports.
    build(3, {{stripRecord(QStringLiteral("/user/a.jpg"), 0, a)}, {}, {}});
    m_strip->insertThumbnailItem(listItem(b), 1, 0);
    m_strip->setCurrentPageNumber(1);
    // Flat position 1 is "b"; the photo loaded from the album has position 0.
    m_strip->setSelIndexArrayPtr({1});
    EXPECT_EQ(m_strip->layoutThumbnailsFromSelectedFiles(), QStringList{b});

    auto& center = platform::NotificationCenter::defaultCenter();
    // Sends photos of two pages, though just page 1 is current. The paths given back are the
    // original ones, not that of the cached copy.
    center.post(organizer::kOrgSelectThumbnailChanged, nullptr,
                {{organizer::kOrgThumbnailItemsKey, QVariant::fromValue(m_strip->orgAllPageThumbArray().at(0) + m_strip->orgAllPageThumbArray().at(1))}});
    EXPECT_EQ(m_strip->selectedThumbFilePath(), (QStringList{"/user/a.jpg", b}));

    PostedByStrip posted(m_strip);
    // Three pages make 2 the last valid number. The strip follows the layout pane and announces
    // the page again for its own listeners.
    center.post(organizer::kOrgAutoChangedAutoActivePage, nullptr, {{organizer::kOrgCurrentPageNumberKey, 2}});
    EXPECT_EQ(m_strip->currentPageNumber(), 2);
    EXPECT_TRUE(posted.names().contains(organizer::kOrgActivePageChanged));
    // A page the strip does not have changes nothing.
    center.post(organizer::kOrgAutoChangedAutoActivePage, nullptr, {{organizer::kOrgCurrentPageNumberKey, 9}});
    EXPECT_EQ(m_strip->currentPageNumber(), 2);
}

TEST_F(TKROrgPageThumbnailViewTest, LosingTheFocusLeavesNoCurrentPage)
{
    build(2, {{stripRecord(photo("a"))}, {}});
    m_strip->setCurrentPageNumber(0);
    m_strip->setSelIndexArrayPtr({0});

    // A context menu taking the focus keeps everything.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(m_strip, &popup);
    EXPECT_EQ(m_strip->currentPageNumber(), 0);

    PostedByStrip posted(m_strip);
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(m_strip, &away);
    // The selection is kept in two places, the list of positions and a flag on the item, and both
    // have to be cleared. The whole change is announced by a single post.
    EXPECT_EQ(m_strip->currentPageNumber(), -1);
    EXPECT_TRUE(m_strip->selIndexes().isEmpty());
    EXPECT_FALSE(m_strip->orgAllPageThumbArray().at(0).at(0)->isSelected());
    EXPECT_EQ(posted.names(), QStringList{organizer::kOrgActivePageChanged});
}

TEST_F(TKROrgPageThumbnailViewTest, PagesSizeThemselvesAndFillThePane)
{
    build(2);
    EXPECT_DOUBLE_EQ(m_strip->thumbnailSizeRate(), 1);
    // An empty page is 294 wide, which equals four cells of 70 plus 14 for the borders. Two pages
    // make 588, less than the 600 of the pane.
    EXPECT_EQ(m_strip->pageAreaArray().at(1)->pageArea(), QRectF(294, 0, 294, 176));
    // Two empty pages are narrower than the pane: the strip still fills it.
    EXPECT_EQ(m_strip->size(), QSize(600, 176));
    EXPECT_DOUBLE_EQ(m_strip->pageBandHeight(), 15);
    EXPECT_DOUBLE_EQ(m_strip->pageNameFontSize(), 11);

    // Nine photos in two rows need five columns, so page 0 grows to 364. With the second page the
    // strip is 658 wide and now exceeds the pane.
    for (int k = 0; k < 9; ++k)
        m_strip->insertThumbnailItem(listItem(photo(QStringLiteral("p%1").arg(k))), 0, k);
    m_strip->setRelatedDispArg(true);
    EXPECT_DOUBLE_EQ(m_strip->pageAreaArray().at(0)->pageArea().width(), 5 * 70 + 14);
    EXPECT_EQ(m_strip->size(), QSize(364 + 294, 176));

    qint64 place = -2;
    // The place is where a dropped photo would go. The point lies 60 into the second cell, past
    // its middle, so the answer is 2, behind that cell, and not 1.
    EXPECT_EQ(m_strip->pageAreaForPoint(QPointF(7 + 70 + 60, 20), &place), 0);
    EXPECT_EQ(place, 2);
    // The strip ends at 658. Beyond it there is no page, and the place is set to -1 as well.
    EXPECT_EQ(m_strip->pageAreaForPoint(QPointF(700, 20), &place), -1);
    EXPECT_EQ(place, -1);
}

TEST_F(TKROrgPageThumbnailViewTest, ScrollsByWholePages)
{
    build(2);
    QScrollBar* bar = m_area->horizontalScrollBar();
    // Two pages fit into the pane, so there is nothing to scroll and the call must leave the bar
    // alone.
    m_strip->rightThumbnailPage();
    EXPECT_EQ(bar->value(), 0);

    build(6);
    bar->setValue(0);
    m_strip->leftThumbnailPage();
    EXPECT_EQ(bar->value(), 0);
    // Pages 0 and 1 are wholly visible in 600 points; page 2 comes in.
    m_strip->rightThumbnailPage();
    // Page 2 ends at 882, and its right edge is lined up with that of the pane: 882 - 600 = 282.
    EXPECT_EQ(bar->value(), 3 * 294 - 600);
    // Page 0 straddles the left edge now: back to its start.
    m_strip->leftThumbnailPage();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TKROrgPageThumbnailViewTest, PixelsOfFramesSelectionAndSeparator)
{
    const QString a = photo("a");
    // Page 0 gets a photo that exists and page 1 one that does not, so a single picture covers
    // both ways of drawing.
    build(2, {{stripRecord(a)}, {stripRecord(m_dir.filePath(QStringLiteral("gone.jpg")))}});
    m_strip->setCurrentPageNumber(0);
    m_strip->setSelIndexArrayPtr({0});
    const QImage image = rendered();
    // The current page's frame runs down its left edge.
    EXPECT_EQ(image.pixelColor(1, 100), QColor(0, 156, 255));
    // The selected cell's background, beside the photo.
    EXPECT_EQ(image.pixelColor(7 + 4, 7 + 35), QColor(170, 170, 170));
    // The separator after the first page.
    EXPECT_EQ(image.pixelColor(294, 100), QColor(204, 204, 204));
    // Page 1 is not current: no frame on its left edge.
    EXPECT_EQ(image.pixelColor(296, 100), QColor(Qt::white));
    // Its missing photo, laid out as a square (311, 17, 50, 50), is crossed out in red.
    const auto reddish = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 120 && c.blue() < 120;
    };
    // Looks at the 3 x 3 pixels around the centre of the square, (311 + 25, 17 + 25), where the
    // two lines cross.
    int red = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            red += reddish(336 + dx, 42 + dy) ? 1 : 0;
    EXPECT_GT(red, 0);
}

TEST_F(TKROrgPageThumbnailViewTest, APagePreviewCoversItsPhotos)
{
    build(2, {{stripRecord(photo("a"))}, {stripRecord(photo("b"))}});
    m_strip->setSelIndexArrayPtr({0});
    m_strip->showPreviewOf(0);
    // Thumbnails still on their way are handled before the counter is reset, so the count covers
    // the one rendering below.
    QCoreApplication::processEvents();
    m_strip->photosDrawn = 0;
    const QImage image = m_strip->grab().toImage();
    // Only the other page's photo is drawn, and no selection under the preview.
    EXPECT_EQ(m_strip->photosDrawn, 1);
    // The same point is grey for a selected photo in the pixel test above.
    EXPECT_NE(image.pixelColor(7 + 4, 7 + 35), QColor(170, 170, 170));
}

TEST(TKROrgPageThumbnailCloseButtonTest, ShowsItsStateAndDrawsOnlyWhenShown)
{
    TKROrgPageThumbnailCloseButton button;
    const QImage normal = button.image();
    button.setIsMouseOver(true);
    const QImage over = button.image();
    // The mouse is still over the button while it is pushed, so the pushed picture has to take
    // precedence over the hover picture.
    button.setIsPushed(true);
    const QImage pushed = button.image();
    EXPECT_FALSE(normal.isNull());
    EXPECT_NE(normal, over);
    EXPECT_NE(over, pushed);
    EXPECT_NE(normal, pushed);

    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    // The position is deliberately off the pixel grid, so drawing is exercised with a fractional
    // frame.
    button.setFrame(QRectF(8.4, 8.4, 16, 16));
    {
        // The painter lives in a scope of its own and has finished with the canvas before a pixel
        // is read. A new button is hidden, so this first drawing must leave the canvas white.
        QPainter painter(&canvas);
        button.drawImage(painter);
    }
    EXPECT_EQ(canvas.pixelColor(16, 16), QColor(Qt::white)) << "hidden";
    button.setHidden(false);
    {
        QPainter painter(&canvas);
        button.drawImage(painter);
    }
    EXPECT_NE(canvas.pixelColor(16, 9), QColor(Qt::white));
}

TEST_F(TKROrgPageThumbnailViewTest, RepaintTouchesOnlyVisiblePages)
{
    const QString a = photo("a");
    // One file is enough for the 300 pages, because it may appear once on each.
    QList<TKRAlbumObject::OrganizerDataList> records(300);
    for (auto& page : records)
        page.append(stripRecord(a));
    build(300, records);
    EXPECT_GT(m_strip->width(), 300 * 294 - 1);
    QCoreApplication::processEvents();
    m_strip->pageAreasDrawn = 0;
    m_strip->photosDrawn = 0;
    // grab() asks for the whole widget, 88200 points wide. The limit checked below therefore has
    // to come from the strip's own test for visible pages, not from the size of the repaint
    // request.
    m_strip->grab();
    // 600 points show pages 0 to 2.
    EXPECT_GT(m_strip->pageAreasDrawn, 0);
    EXPECT_LE(m_strip->pageAreasDrawn, 3);
    EXPECT_LE(m_strip->photosDrawn, 3);
    EXPECT_LE(m_strip->toolTipStrings().size(), 3);
}

TEST_F(TKROrgPageThumbnailViewTest, ToolTipsNameTheVisiblePhotos)
{
    const QString a = photo("holiday");
    build(2);
    m_strip->insertThumbnailItem(listItem(a), 0, 0);
    // The tooltips are read after this call, once the new photo has its place in the layout.
    m_strip->setRelatedDispArg(true);
    ASSERT_EQ(m_strip->toolTipStrings().size(), 1);
    // The point lies in the first cell of page 0. The text gives the name without its extension,
    // then the pixel size, the file size and the date.
    const QString text = m_strip->toolTipAtPoint(QPointF(20, 20));
    EXPECT_TRUE(text.startsWith(QStringLiteral("holiday\n32 x 24 pixel\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" KB\ndate:")));
    // This point is on page 1, which has no photos, so the answer is an empty text.
    EXPECT_TRUE(m_strip->toolTipAtPoint(QPointF(500, 20)).isEmpty());
}

TEST_F(TKROrgPageThumbnailViewTest, AVanishedFileMarksItsPhotoUnusable)
{
    const QString a = photo("a");
    build(1, {{stripRecord(a)}});
    const OrgItemPtr item = m_strip->orgAllPageThumbArray().at(0).at(0);
    ASSERT_TRUE(item->isExist());
    // The change comes in from the file watcher some time after the removal, so the test waits for
    // it instead of checking at once.
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !item->isExist(); }, 5000));
    // The photo is marked but stays on its page.
    EXPECT_EQ(m_strip->thumbnailCountForPageNumber(0), 1);
}

TEST_F(TKROrgPageThumbnailViewTest, RebuildingAndDestroyingStopTheThumbnailPass)
{
    QList<TKRAlbumObject::OrganizerDataList> records(3);
    // Spreads the photos as 20 per page. They are large enough to keep a pass busy, so the
    // rebuilds below interrupt one that is still running.
    for (int k = 0; k < 60; ++k)
        records[k % 3].append(stripRecord(photo(QStringLiteral("big%1").arg(k), QSize(1200, 900))));
    QElapsedTimer timer;
    timer.start();

    // Each build's pass hands in only its own items.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Making the book may serve events, and with them images of the
        // running pass: only what comes after the rebuild counts.
        m_album = bookfixtures::albumWithPages(3);
        m_album->setOrganizerDatas(records);
        m_strip->handedIn.clear();
        m_strip->makePageThumbnailArea(m_album);
        const auto flat = m_strip->viewArray();
        // The items of this build, by address. An image left over from an earlier build would be
        // handed in with an item outside this set.
        const std::set<const BaseThumbnailItem*> current = [&] {
            std::set<const BaseThumbnailItem*> items;
            for (const auto& item : flat)
                items.insert(item.get());
            return items;
        }();
        // Images that the stopped pass had already queued would be delivered here, so this is
        // where a leftover would show.
        QCoreApplication::processEvents();
        for (const BaseThumbnailItem* item : m_strip->handedIn)
            EXPECT_TRUE(current.count(item)) << "an image of an earlier build";
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return !m_strip->isMakingThumbnailImage(); }, 20000));
    // The pass may have ended with its last images still queued. Once they are in, the count of 60
    // shows that stopping the earlier passes cost the last build none of its photos.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_strip->handedIn.size(), 60u);

    // Destroyed in the middle of a pass.
    build(3, records);
    // Destroys the scroll area and the strip with it, so m_strip must not be used from here on.
    // The events served next may still include results for the strip that is gone, and they have
    // to be dropped.
    m_area.reset();
    QCoreApplication::processEvents();
    // The timer has been running since before the first build, so the limit in milliseconds covers
    // the rebuilds and the destruction together.
    EXPECT_LT(timer.elapsed(), 20000);
}

} // namespace

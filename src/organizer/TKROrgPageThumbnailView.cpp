/*
 * Keeps the photo allocation of an album's pages in two lists that must agree: each page item's
 * photos in page order, and the grid base's flat list in order of adding. Building, inserting and
 * removing change both, keep the file watcher's queue in step and announce the result by
 * notification. The shown copy of the flat list has to be rebuilt after a change, before positions
 * in it are used. Queries translate between the two lists by item identity. Incoming notifications
 * and file reports update marks, the current page and images, while small thumbnails come from a
 * worker whose results return to the main thread.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgOrganizerRecord.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgAutoAllocationMatchingPIController.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/MainThread.h"
#include "settings/AppDelegateState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

// What a hand-off from the thumbnail pass needs of the strip: its address,
// cleared when it goes. Only the main thread reads or writes it.
struct TKROrgPageThumbnailView::StripLife {
    TKROrgPageThumbnailView* view = nullptr;
};

TKROrgPageThumbnailView::TKROrgPageThumbnailView(QWidget* parent)
    : OrgPageStripSizes(parent), m_stripLife(std::make_shared<StripLife>())
{
    // Closures queued for the main thread share this struct, so they can outlive the strip and
    // find a null address instead of a dangling one.
    m_stripLife->view = this;
    m_metrics.thumbnailSize = QSizeF(50, 50);
    m_metrics.addWidth = 20;
    m_metrics.addHeight = 20;
    m_metrics.infoViewAddBottomHeight = 15;
    // Names are shown per page, not under each photo.
    m_metrics.isInfoView = false;
    m_thumnailFontSize = 11;
    m_isClear = false;
    setAllowMutiSelect(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_fileObserver->setDelegate(this);
    observeStripNotifications();
}

TKROrgPageThumbnailView::~TKROrgPageThumbnailView()
{
    // Both sources of callbacks are cut first, so that neither a notification nor a file report
    // enters the strip while the rest is taken down.
    stopObserving();
    m_fileObserver->setDelegate(nullptr);
    stopMakeThumbnailImage();
    // Cleared after the pass has ended; closures it had already queued run later and stop at this
    // null.
    m_stripLife->view = nullptr;
    // Joining the watcher's thread serves the main thread's events, which must
    // not reach the half-destroyed windows around the strip: it is joined
    // from the event loop instead. It tells nobody any more.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The lambda's copy becomes the last reference once this block ends, so the watcher is
        // destroyed when the timer's closure goes. Without an application object it stays in the
        // member and is destroyed with the strip.
        std::shared_ptr<TKRQueue> retired(std::move(m_fileObserver));
        QTimer::singleShot(0, app, [retired] {});
    }
    stopThumbnailThreads();
}

bool TKROrgPageThumbnailView::isThreeStage()
{
    return AppDelegateState::sharedInstance().isFirstDisplayThreeType();
}

bool TKROrgPageThumbnailView::isUsablePhotoFile(const QString& path)
{
    // The conditions run from left to right, so the image type and the colour model are asked for
    // only when the path names an existing file that is no folder.
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir() && TKRUtils::isImageFileWithUti(path)
           && TKRUtils::isRgbColorModel(path);
}

QString TKROrgPageThumbnailView::markedPathOf(const TKROrgThumbnailItem& item)
{
    // A photo built from a stored record may have a cached copy as its file path, which would not
    // match the photo list, so its original path is taken.
    return item.isLaytout() ? item.originalPath() : item.filePath();
}

TKROrgPageThumbnailView::PageItemPtr TKROrgPageThumbnailView::pageAt(qint64 pageNumber) const
{
    // Out of range includes -1, so callers can pass m_currentPageNumber directly and just test the
    // answer for null.
    if (pageNumber < 0 || pageNumber >= m_pageAreaArray.size())
        return nullptr;
    return m_pageAreaArray.at(pageNumber);
}

bool TKROrgPageThumbnailView::pageHoldsFile(const TKROrgPageThumbnailPageItem& page, const QString& path) const
{
    // Both paths count. A photo shown from a cached copy therefore also blocks its original: with
    // a record for original a.jpg and cache c.jpg on the page, adding either file again is
    // refused.
    return std::any_of(page.thumbItems().begin(), page.thumbItems().end(), [&path](const OrgItemPtr& item) {
        return item && (item->filePath() == path || item->originalPath() == path);
    });
}

qint64 TKROrgPageThumbnailView::pageOfItem(const OrgItemPtr& item, qint64* place) const
{
    // The search compares pointers, not paths, so one file placed on two pages is told apart by
    // its two item objects. The first page that holds the item wins.
    for (qsizetype p = 0; p < m_pageAreaArray.size(); ++p) {
        const qsizetype k = m_pageAreaArray.at(p)->thumbItems().indexOf(item);
        if (k >= 0) {
            if (place)
                *place = k;
            return p;
        }
    }
    if (place)
        *place = -1;
    return -1;
}

void TKROrgPageThumbnailView::addToFlatList(const OrgItemPtr& item)
{
    // Callers put the photo on its page before this call. The three steps belong together: flat
    // list, watch queue, then the shown copy, so that flat positions include the new photo.
    addThumbnailObjects({item});
    m_fileObserver->addPathToQueue(item->filePath());
    makeThumbnailViewArray();
    m_isEdited = true;
}

// ---- building from the album ----

void TKROrgPageThumbnailView::makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album)
{
    // The pass of the previous build works on items that are about to go.
    stopMakeThumbnailImage();
    // The old pages are the source of the paths to stop watching, so they are walked before they
    // are cleared. Each photo was queued once in addToFlatList and is taken out once here.
    for (const PageItemPtr& page : std::as_const(m_pageAreaArray))
        for (const OrgItemPtr& item : page->thumbItems())
            m_fileObserver->removePathFromQueue(item->filePath());
    removeThumbnailAllObject();
    removeSelIndexes();
    m_selection.setBaseIndex(-1);
    m_pageAreaArray.clear();
    m_currentPageNumber = -1;
    m_mouseOverPageNumber = -1;
    m_mouseOverThumbNumber = -1;
    m_deleteBtn.setHidden(true);
    // Held weakly: the strip does not keep the album alive.
    m_albumObj = album;
    if (album) {
        const auto& pages = album->getPageArray();
        m_pageAreaArray.reserve(pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The slot must exist before it is filled, because setPageThumbnailArea refuses an
            // index past the end. A null album page keeps this empty item, so strip and album page
            // numbers stay equal.
            m_pageAreaArray.append(std::make_shared<TKROrgPageThumbnailPageItem>());
            setPageThumbnailArea(pages.at(i), i);
        }
    }
    update();
    // The pass copies viewArray when it starts, so it begins after the photos of all pages have
    // been added.
    startMakeThumbnailImage();
}

void TKROrgPageThumbnailView::setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index)
{
    if (page)
        setPageThumbnailArea(page, page->organizerData(), index);
}

void TKROrgPageThumbnailView::setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page,
                                                   const OrganizerDataList& records, qint64 index)
{
    if (!page || index < 0 || index >= m_pageAreaArray.size())
        return;
    // The slot gets a fresh page item, and nothing here takes the old item's photos out of the
    // flat list or the watch queue. Call it on a slot without photos, as the rebuild does. The new
    // item must be in place before the loop, which finds the page by its index.
    auto item = std::make_shared<TKROrgPageThumbnailPageItem>();
    item->showPage(page);
    m_pageAreaArray[index] = item;
    for (const auto& record : records)
        if (record)
            createThumbnailItemWithOrganizerData(*record, index);
}

int TKROrgPageThumbnailView::createThumbnailItemWithOrganizerData(const TKROrganizerData& record, qint64 pageIndex)
{
    const PageItemPtr page = pageAt(pageIndex);
    if (!page)
        return CreateNoSuchPage;
    // The cached copy is preferred; the original stands in when the record has none.
    const QString path = record.cachePath().isEmpty() ? record.originalPath() : record.cachePath();
    OrgItemPtr item;
    try {
        item = std::make_shared<TKROrgThumbnailItem>();
        item->setLayoutFlag(true);
        item->setRotate(record.rotation());
        // Kept so that saving the allocation gives the record back unchanged.
        item->setUseExifOrientation(record.isUsedExifRotation());
        item->setOriginalPath(record.originalPath());
        // Asked before the item joins the page, or it would find itself. A repeated file is still
        // added but marked as not existing: two records for a.jpg on one page give two items, the
        // second with isExist false.
        const bool usable = isUsablePhotoFile(path) && !pageHoldsFile(*page, path);
        item->setIsExist(usable);
        if (QFileInfo(path).isFile())
            item->setImageFilePath(path);
        else
            item->setFilePath(path);
        if (const AppDelegateServices* app = AppDelegateServices::instance(); app && app->isPirolexCollabo())
            item->setPirolexKeywords(record.prxKeywords());
    } catch (const std::bad_alloc&) {
        // Nothing has reached the page or the flat list yet, so a failure leaves both unchanged,
        // and the building loop goes on with the next record.
        alertOutOfMemory();
        return CreateFailed;
    }
    // The page comes first because the announcement below also sends the current page's photo
    // list, which must already contain the new item.
    page->addThumbItem(item);
    addToFlatList(item);
    postAddThumbnail(item);
    return CreateAdded;
}

// ---- changing the allocation ----

int TKROrgPageThumbnailView::insertThumbnailItems(const OrgItemList& items, qint64 pageIndex, qint64 thumbIndex,
                                                  bool isRreposition)
{
    if (isThreeStage()) {
        // Posted before the loop with the list as requested, so it can name items that are refused
        // below.
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoInsertThumbnailItems, this,
                                                           {{organizer::kOrgItemsKey, QVariant::fromValue(items)},
                                                            {organizer::kOrgPageIndexKey, pageIndex},
                                                            {organizer::kOrgThumbIndexKey, thumbIndex},
                                                            {organizer::kOrgIsRrepositionKey, isRreposition}});
    }
    qint64 place = thumbIndex;
    for (const OrgItemPtr& item : items) {
        if (!item)
            continue;
        item->setSelect(true);
        // The count tells whether the item went in; the return value cannot, since InsertDone is
        // also the answer for an unusable file. With A, B and C for place 2 and B refused, A lands
        // at 2 and C at 3.
        const qint64 before = thumbnailCountForPageNumber(pageIndex);
        insertThumbnailItem(item, pageIndex, place);
        if (thumbnailCountForPageNumber(pageIndex) > before)
            ++place;
    }
    rebuildSelIndexes();
    return 0;
}

int TKROrgPageThumbnailView::insertThumbnailItem(const OrgItemPtr& item, qint64 pageIndex, qint64 thumbIndex)
{
    const PageItemPtr page = pageAt(pageIndex);
    if (!page || !item)
        return InsertNoSuchPage;
    if (pageHoldsFile(*page, item->filePath()))
        return InsertAlreadyOnPage;
    if (!isUsablePhotoFile(item->filePath()))
        return InsertDone;
    // A running pass works on a copy of the list made when it started and does not know this
    // photo, so a missing small image is made here at once.
    if (item->smallThumbCGImage().isNull())
        item->makeSmallThumbnail();
    page->insertThumbItem(item, thumbIndex);
    addToFlatList(item);
    postAddThumbnail(item);
    return InsertDone;
}

void TKROrgPageThumbnailView::removeThumbnailObject(const OrgItemPtr& item, bool isRreposition)
{
    if (!item)
        return;
    qint64 place = -1;
    // The place has to be looked up while the page still holds the item; the removal and the
    // notification both need it. An item on no page gives -1, skips those two steps and still
    // leaves the flat list.
    const qint64 pageIndex = pageOfItem(item, &place);
    BaseThumbnailView::removeThumbnailObject(item);
    if (const PageItemPtr page = pageAt(pageIndex))
        page->removeThumbItemAtIndex(place);
    if (isThreeStage() && pageIndex >= 0) {
        platform::NotificationCenter::defaultCenter().post(
            organizer::kOrgAutoRemoveThumbnailItems, this,
            {{organizer::kOrgDeleteIndexArrayKey, QVariant::fromValue(QList<qint64>{place})},
             {organizer::kOrgPageIndexKey, pageIndex},
             {organizer::kOrgIsRrepositionKey, isRreposition}});
    }
    m_fileObserver->removePathFromQueue(item->filePath());
    makeThumbnailViewArray();
    rebuildSelIndexes();
    // Flat positions after the removed photo have moved down by one, so an old anchor could point
    // at another photo.
    m_selection.setBaseIndex(-1);
    m_isEdited = true;
    postLossThumbnail(item);
}

void TKROrgPageThumbnailView::removeThumbnailAtViewIndex(qint64 index, bool isRreposition)
{
    const ItemList items = viewArray();
    if (index < 0 || index >= items.size())
        return;
    // An entry that is no organizer photo casts to null, which removeThumbnailObject ignores.
    removeThumbnailObject(std::dynamic_pointer_cast<TKROrgThumbnailItem>(items.at(index)), isRreposition);
}

void TKROrgPageThumbnailView::removeSelectedThumbnail()
{
    OrgItemList removed;
    QList<qint64> places;
    qint64 lastPage = -1;
    for (qsizetype p = 0; p < m_pageAreaArray.size(); ++p) {
        TKROrgPageThumbnailPageItem& page = *m_pageAreaArray.at(p);
        // Walking backwards keeps the places still to be visited valid. With photos 1 and 3
        // selected, 3 goes first and then 1, so places becomes {3, 1}, both counted as they were
        // before the removal.
        for (qint64 k = page.thumbItems().size() - 1; k >= 0; --k) {
            const OrgItemPtr item = page.thumbItems().at(k);
            if (!item || !item->isSelected())
                continue;
            page.removeThumbItemAtIndex(k);
            m_fileObserver->removePathFromQueue(item->filePath());
            m_isEdited = true;
            // Sent while the photo is off its page but still in the flat list, which is brought up
            // to date after the loops.
            postLossThumbnail(item);
            removed.append(item);
            places.append(k);
            lastPage = p;
        }
    }
    // Nothing removed tells the layout pane nothing: an empty removal would
    // have it lay out a page anew for no change.
    if (isThreeStage() && lastPage >= 0) {
        // One message carries one page index for all places. This relies on the selection lying on
        // a single page; places from two pages would be mixed under the last page's number.
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoRemoveThumbnailItems, this,
                                                           {{organizer::kOrgDeleteIndexArrayKey, QVariant::fromValue(places)},
                                                            {organizer::kOrgPageIndexKey, lastPage},
                                                            {organizer::kOrgIsRrepositionKey, true}});
    }
    for (const OrgItemPtr& item : removed)
        BaseThumbnailView::removeThumbnailObject(item);
    makeThumbnailViewArray();
    rebuildSelIndexes();
    m_selection.setBaseIndex(-1);
}

int TKROrgPageThumbnailView::reloadThumbnailObject(const OrgItemPtr& item)
{
    if (!item)
        return -1;
    const QString path = item->filePath();
    const bool usable = isUsablePhotoFile(path);
    if (usable) {
        item->setImageFilePath(path);
        item->makeSmallThumbnail(true);
    }
    // For a file that cannot be used this flag is the one thing changed here; no new small image
    // is made.
    item->setIsExist(usable);
    return 0;
}

int TKROrgPageThumbnailView::reloadThumbnailFromFilePath(const QString& path)
{
    // The loop goes on after a match, because a file can stand on several pages with an item of
    // its own on each.
    for (const ItemPtr& item : viewArray())
        if (item && item->filePath() == path)
            reloadThumbnailObject(std::dynamic_pointer_cast<TKROrgThumbnailItem>(item));
    return 0;
}

void TKROrgPageThumbnailView::rotateThumbnail(const QStringList& paths, qint64 degree)
{
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return;
    // Limited to the current page: the same file on another page keeps its rotation.
    for (const OrgItemPtr& item : page->thumbItems()) {
        if (!item || !paths.contains(item->filePath()))
            continue;
        // By remainder, as the records keep it: any sum lands in 0-359.
        TKROrganizerData turned;
        // A throwaway record does the reduction: 270 turned by 180 gives 450 and comes back as 90.
        turned.setRotation(item->rotate() + degree);
        item->setRotate(turned.rotation());
        m_isEdited = true;
    }
}

// ---- mapping ----

qint64 TKROrgPageThumbnailView::pageNumberOfViewIndex(qint64 index, qint64* localIndex) const
{
    const ItemList items = viewArray();
    if (index < 0 || index >= items.size()) {
        if (localIndex)
            *localIndex = -1;
        return -1;
    }
    // If A goes to page 0, B to page 1 and then C to page 0, the flat order is A, B, C. Flat
    // position 2 then answers page 0 with local index 1.
    return pageOfItem(std::dynamic_pointer_cast<TKROrgThumbnailItem>(items.at(index)), localIndex);
}

qint64 TKROrgPageThumbnailView::indexOfPageNumber(qint64 pageNumber, qint64 localIndex) const
{
    const PageItemPtr page = pageAt(pageNumber);
    if (!page || localIndex < 0 || localIndex >= page->thumbItems().size())
        return -1;
    // The way back: the item is held as the base's pointer type so that it can be compared with
    // the entries of viewArray. In the example of pageNumberOfViewIndex, page 0 with local index 1
    // gives 2.
    const ItemPtr item = page->thumbItems().at(localIndex);
    return viewArray().indexOf(item);
}

QList<qint64> TKROrgPageThumbnailView::indexesOfPageNumber(qint64 pageNumber, qint64 start, qint64 end) const
{
    QList<qint64> indexes;
    // end is included, and a place without a photo adds -1 instead of being skipped. On a page of
    // three photos, 1 to 3 gives two positions and then -1.
    for (qint64 k = start; k <= end; ++k)
        indexes.append(indexOfPageNumber(pageNumber, k));
    return indexes;
}

qint64 TKROrgPageThumbnailView::thumbnailCountForPageNumber(qint64 pageNumber) const
{
    const PageItemPtr page = pageAt(pageNumber);
    // An unknown page counts as 0, so the before and after counts in insertThumbnailItems are
    // equal there and its place does not advance.
    return page ? page->thumbItems().size() : 0;
}

// ---- outputs ----

QList<TKROrgPageThumbnailView::OrganizerDataList> TKROrgPageThumbnailView::sortedOrganizerData() const
{
    const bool collaboration = [] {
        const AppDelegateServices* app = AppDelegateServices::instance();
        return app && app->isPirolexCollabo();
    }();
    QList<OrganizerDataList> pages;
    pages.reserve(m_pageAreaArray.size());
    for (const PageItemPtr& page : m_pageAreaArray) {
        OrganizerDataList records;
        for (const OrgItemPtr& item : page->thumbItems())
            records.append(organizer::organizerRecordOfItem(*item, collaboration));
        // Empty pages add an empty list too, so an index into the result is the page number.
        pages.append(records);
    }
    return pages;
}

bool TKROrgPageThumbnailView::existAllSortedImageFile(QString* path) const
{
    for (const PageItemPtr& page : m_pageAreaArray) {
        for (const OrgItemPtr& item : page->thumbItems()) {
            const QFileInfo info(item->filePath());
            if (info.exists() && !info.isDir())
                continue;
            // path is written just before answering false and is otherwise left alone. A strip
            // without photos answers true.
            if (path)
                *path = item->filePath();
            return false;
        }
    }
    return true;
}

QList<TKROrgPageThumbnailView::OrgItemList> TKROrgPageThumbnailView::orgAllPageThumbArray() const
{
    QList<OrgItemList> pages;
    pages.reserve(m_pageAreaArray.size());
    // The lists are copies, so later changes to a page do not alter them, but the photo items in
    // them are shared with the strip.
    for (const PageItemPtr& page : m_pageAreaArray)
        pages.append(page->thumbItems());
    return pages;
}

QStringList TKROrgPageThumbnailView::layoutThumbnailsFromSelectedFiles() const
{
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return {};
    const ItemList items = viewArray();
    QStringList files;
    for (const qint64 k : selectIndexesArray()) {
        if (k < 0 || k >= items.size())
            continue;
        const auto item = std::dynamic_pointer_cast<TKROrgThumbnailItem>(items.at(k));
        if (item && !item->isLaytout() && page->thumbItems().contains(item))
            files.append(item->filePath());
    }
    return files;
}

void TKROrgPageThumbnailView::setIsDisplayAutolayout(bool display)
{
    m_isDisplayAutolayout = display;
    update();
}

void TKROrgPageThumbnailView::setLayoutThumbnails(const OrgItemList& items)
{
    for (const OrgItemPtr& item : items)
        if (item)
            item->setLayoutInAutolayoutFlag(true);
}

void TKROrgPageThumbnailView::autoAllocationMatching()
{
    TKROrgAutoAllocationMatchingPIController task(window());
    // The task works on this strip, and exec runs it modally, so the clean-up below sees the
    // finished allocation.
    task.setPageThumbView(this);
    task.exec();
    removeSelIndexes();
    setSelectState();
    setRelatedDispArg(true);
    update();
}

// ---- the current page and notifications ----

void TKROrgPageThumbnailView::setCurrentPageNumber(qint64 pageNumber)
{
    // -1 is accepted and means no page. Setting the page that is already current returns here,
    // without a repaint or an announcement.
    if (pageNumber < -1 || pageNumber >= m_pageAreaArray.size() || pageNumber == m_currentPageNumber)
        return;
    m_currentPageNumber = pageNumber;
    update();
    postChangedActivePage();
}

void TKROrgPageThumbnailView::postChangedActivePage()
{
    if (!isAnnouncingChanges())
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    QVariantMap info;
    // An empty page sends an empty list, while no current page sends no key at all, so observers
    // can tell the two apart.
    if (const PageItemPtr page = pageAt(m_currentPageNumber))
        info.insert(organizer::kOrgThumbnailItemsKey, QVariant::fromValue(page->thumbItems()));
    center.post(organizer::kOrgActivePageChanged, this, info);
    if (isThreeStage())
        center.post(organizer::kOrgAutoChangedOrgActivePage, this,
                    {{organizer::kOrgCurrentPageNumberKey, m_currentPageNumber}});
}

void TKROrgPageThumbnailView::postPageThumbnailChanged(const OrgItemPtr& item, bool added)
{
    if (!isAnnouncingChanges())
        return;
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrgPageThumbnailChanged, this,
        {{organizer::kOrgAddKey, added}, {platform::kNotificationObjectKey, QVariant::fromValue(item)}});
    // The current page is announced again after any photo change, without asking whether the photo
    // lies on it, so observers of that message get the up-to-date list.
    postChangedActivePage();
}

void TKROrgPageThumbnailView::postAddThumbnail(const OrgItemPtr& item)
{
    postPageThumbnailChanged(item, true);
}

void TKROrgPageThumbnailView::postLossThumbnail(const OrgItemPtr& item)
{
    postPageThumbnailChanged(item, false);
}

void TKROrgPageThumbnailView::observeStripNotifications()
{
    // The handlers capture this, which is why the destructor stops observing before anything else.
    observe(organizer::kOrgSelectThumbnailChanged,
            [this](const platform::Notification& note) { selectedThumbnailNotification(note); });
    observe(organizer::kOrgAutoChangedAutoActivePage,
            [this](const platform::Notification& note) { changedActivePageNotification(note); });
    observe(organizer::kOrgAutoRightThumbnailPage, [this](const platform::Notification&) { rightThumbnailPage(); });
    observe(organizer::kOrgAutoLeftThumbnailPage, [this](const platform::Notification&) { leftThumbnailPage(); });
    observe(organizer::kOrgAutoSetOddObject, [this](const platform::Notification& note) { setOddObject(note); });
    observe(organizer::kOrgAutoChangeAutolyoutCheck,
            [this](const platform::Notification&) { changeAutolayoutCheck(); });
}

void TKROrgPageThumbnailView::selectedThumbnailNotification(const platform::Notification& note)
{
    // The new list replaces the old marks. A message without the key yields an empty list and so
    // clears them.
    m_selectedThumbFilePath.clear();
    for (const OrgItemPtr& item : note.userInfo.value(organizer::kOrgThumbnailItemsKey).value<OrgItemList>())
        if (item)
            m_selectedThumbFilePath.append(markedPathOf(*item));
    update();
}

void TKROrgPageThumbnailView::changedActivePageNotification(const platform::Notification& note)
{
    // ok stays false when the key is absent or holds no number; without it such a message would
    // read as page 0.
    bool ok = false;
    const qint64 page = note.userInfo.value(organizer::kOrgCurrentPageNumberKey).toLongLong(&ok);
    // A page the strip does not have leaves the current page as it is.
    if (!ok || page < -1 || page >= m_pageAreaArray.size())
        return;
    // Unlike setCurrentPageNumber, this announces the page even when it has not changed. The
    // announcements use other names than the one observed here, so the handler does not call
    // itself.
    m_currentPageNumber = page;
    update();
    postChangedActivePage();
}

void TKROrgPageThumbnailView::setOddObject(const platform::Notification& note)
{
    const PageItemPtr page = pageAt(m_currentPageNumber);
    if (!page)
        return;
    // Order matters: the whole page is marked first, then the odd photos lose the mark. With A, B
    // and C on the page and C reported odd, A and B stay marked. Reported items that are not in
    // the strip are ignored.
    setLayoutThumbnails(page->thumbItems());
    const ItemList flat = thumbnailArray();
    for (const OrgItemPtr& item : note.userInfo.value(organizer::kOrgOddObjectKey).value<OrgItemList>())
        if (item && flat.contains(item))
            item->setLayoutInAutolayoutFlag(false);
    update();
}

void TKROrgPageThumbnailView::changeAutolayoutCheck()
{
    OrgItemList all;
    for (const ItemPtr& item : thumbnailArray())
        if (auto photo = std::dynamic_pointer_cast<TKROrgThumbnailItem>(item))
            all.append(photo);
    setLayoutThumbnails(all);
    update();
}

void TKROrgPageThumbnailView::watcher(TKRQueue*, const QString& receivedNotification, const QString& path)
{
    // A delete report counts only if nothing is at the path now; if a file is back, the reload is
    // left to an add or renew report. After a real delete the reload finds the file unusable and
    // sets isExist to false.
    const bool reload = receivedNotification == foundation::kWatchingRenewFile
                        || receivedNotification == foundation::kWatchingAddFile
                        || (receivedNotification == foundation::kWatchingDeleteFile && !QFileInfo::exists(path));
    if (!reload)
        return;
    reloadThumbnailFromFilePath(path);
    setRelatedDispArg(false);
    update();
}

void TKROrgPageThumbnailView::focusOutEvent(QFocusEvent* event)
{
    BaseThumbnailView::focusOutEvent(event);
    // A context menu or another window taking the focus leaves the page as it is.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_mouseOverPageNumber = -1;
    // The page is cleared directly and announced once, only if there was one, so losing the focus
    // without a current page sends nothing.
    const bool hadPage = m_currentPageNumber != -1;
    m_currentPageNumber = -1;
    if (hadPage)
        postChangedActivePage();
    removeSelIndexes();
    setSelectState();
    update();
}

// ---- the thumbnail pass ----

void TKROrgPageThumbnailView::startMakeThumbnailImage()
{
    stopMakeThumbnailImage();
    // Each pass has its own flag, shared with the closures it queues. Resetting one common flag
    // would let closures of a stopped pass draw again.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_thumbnailCancelled = cancelled;
    // A stopped pass draws nothing more: its items may belong to a build that
    // is gone, and so may the strip.
    const auto made = [life = m_stripLife, cancelled](const ItemPtr& item) {
        platform::runOnMainThread(
            [life, item, cancelled] {
                // This runs on the main thread, where the strip is also destroyed, so the address
                // cannot go between the test and the call.
                if (life->view && !cancelled->load())
                    life->view->drawThumbnailAndInfoString(item);
            },
            false);
    };
    // The closure owns a copy of the list and a share of the flag, which keeps the items and the
    // flag alive for as long as the worker runs.
    m_thumbnailWorker.start([items = viewArray(), cancelled, made] { makeThumbnailImage(items, *cancelled, made); });
}

void TKROrgPageThumbnailView::stopMakeThumbnailImage()
{
    // Set before waiting, or the loop below would last for the whole pass. The flag is read
    // between images, so one being made is finished first. It is null when no pass was started
    // since the last stop.
    if (m_thumbnailCancelled)
        *m_thumbnailCancelled = true;
    // The pass never waits for the main thread: a plain wait serves no events,
    // so that neither a rebuild nor the strip's destruction runs anything else.
    while (m_thumbnailWorker.isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_thumbnailWorker.join();
    m_thumbnailCancelled.reset();
}

void TKROrgPageThumbnailView::makeThumbnailImage(const ItemList& items, const std::atomic<bool>& cancelled,
                                                 const std::function<void(const ItemPtr&)>& made)
{
    foundation::yieldToMainThread();
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (;;) {
            if (cancelled.load())
                return;
            // The shared counter hands each position to one thread, so no photo is worked on
            // twice. With three items and two threads, 0, 1 and 2 are used, then 3 and 4 end the
            // threads.
            const qsizetype k = next++;
            if (k >= items.size())
                return;
            const ItemPtr& item = items[k];
            // Photos that already have a small image are passed over, so a new pass just fills the
            // gaps.
            if (!item || !item->smallThumbCGImage().isNull())
                continue;
            item->makeSmallThumbnail();
            if (made)
                made(item);
        }
    };
    // The pool is joined before the items may go.
    foundation::runOnThreadPool(foundation::thumbnailPassThreadCount(0, items.size()), work);
}

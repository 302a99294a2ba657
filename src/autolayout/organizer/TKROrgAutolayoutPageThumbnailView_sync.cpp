/*
 * Keeps the page area in step with the organizer window. observeSyncNotifications ties eight
 * notifications to handlers, which read page numbers, photos and flags out of userInfo and drop a
 * post that names no usable page. Inserting and removing photos changes a page item first and
 * then, only in the three-stage state, sets that page's boxes anew. Moving a page goes the other
 * way as well: it posts the new order to the window, then repeats the move on its own items and
 * refreshes their previews from the book, matching items and pages by index.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "foundation/TKRUtils_imageReading.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/OrgWindowKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "settings/AppDelegateState.h"

#include <QFileInfo>

#include <optional>

namespace {

// A number of a notification's userInfo; none when it is missing or no number.
std::optional<qint64> orgSyncNumber(const QVariantMap& userInfo, const QString& key)
{
    // A missing key yields an invalid QVariant, for which toLongLong leaves ok false, so absence
    // needs no test of its own.
    const QVariant value = userInfo.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Text such as "12" would convert to a number without complaint, so the type is tested as well
    // as ok.
    if (!ok || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return number;
}

// A list of indexes, as a list of integers or of numbers.
QList<qint64> orgSyncIndexes(const QVariant& value)
{
    // A QVariantList is sent past this shortcut on purpose, so that its entries are checked one by
    // one below: 1, "2", 3 gives 1, 3.
    if (value.canConvert<QList<qint64>>() && value.typeId() != QMetaType::QVariantList)
        return value.value<QList<qint64>>();
    QList<qint64> indexes;
    for (const QVariant& entry : value.toList()) {
        bool ok = false;
        const qint64 index = entry.toLongLong(&ok);
        if (ok && entry.typeId() != QMetaType::QString)
            indexes.append(index);
    }
    return indexes;
}

// Decides whether inserting or removing photos also sets the page's boxes; changeBoxesOfPageView
// does not ask it.
bool isOrgSyncThreeStage()
{
    return AppDelegateState::sharedInstance().isFirstDisplayThreeType();
}

} // namespace

// The handlers capture this, so the registrations must end before the view does.
void TKROrgAutolayoutPageThumbnailView::observeSyncNotifications()
{
    observe(organizer::kOrgAutoInsertThumbnailItems,
            [this](const platform::Notification& note) { insertThumbnailItemsNotification(note); });
    observe(organizer::kOrgAutoRemoveThumbnailItems,
            [this](const platform::Notification& note) { removeThumbnailItemNotification(note); });
    observe(organizer::kOrgAutoChangeBoxesOfPageView,
            [this](const platform::Notification& note) { changeBoxesOfPageView(note); });
    observe(organizer::kOrgAutoReplacePageThumbnail,
            [this](const platform::Notification& note) { replacePageThumbnailNotification(note); });
    observe(organizer::kOrgAutoChangedOrgActivePage,
            [this](const platform::Notification& note) { changedActivePageNotification(note); });
    observe(organizer::kOrgAutoSetRelatedDispArg,
            [this](const platform::Notification& note) { setRelatedDispArgNotification(note); });
    observe(organizer::kOrgAutoUpdateOptionOfAllPage,
            [this](const platform::Notification&) { handleSetThumbnailsOfOption(); });
    observe(organizer::kOrgAutoUpdateCaptionTextOfAllPage,
            [this](const platform::Notification&) { setCaptionTextOfAllPage(); });
}

// ---- photos inserted and removed ----

void TKROrgAutolayoutPageThumbnailView::insertThumbnailItemsNotification(const platform::Notification& note)
{
    // An unknown page drops the whole post before a photo is selected or changed.
    const std::optional<qint64> pageIndex = orgSyncNumber(note.userInfo, organizer::kOrgPageIndexKey);
    if (!pageIndex || !orgPageItemAt(*pageIndex))
        return;
    const OrgItemList items = note.userInfo.value(organizer::kOrgItemsKey).value<OrgItemList>();
    // Without an index the photos go in from the front of the page.
    qint64 place = orgSyncNumber(note.userInfo, organizer::kOrgThumbIndexKey).value_or(0);
    const bool reposition = note.userInfo.value(organizer::kOrgIsRrepositionKey).toBool();
    for (const OrgItemRef& item : items) {
        if (!item)
            continue;
        item->setSelect(true);
        // A photo already on the page uses up no place: starting at 2 with three photos, the
        // second of them a duplicate, the first goes to 2 and the third to 3.
        if (insertAutolayoutThumbnailItem(item, *pageIndex, place) != InsertAlreadyOnPage)
            ++place;
    }
    if (isOrgSyncThreeStage())
        setBoxesOfPageView(*pageIndex, reposition);
}

// Only a duplicate is told apart by the result. InsertDone also comes back for a missing page, a
// null item or a refused file, so it is no proof that the page has gained a photo.
int TKROrgAutolayoutPageThumbnailView::insertAutolayoutThumbnailItem(const OrgItemRef& item, qint64 pageIndex,
                                                                     qint64 thumbIndex)
{
    TKROrgAutolayoutPageThumbnailPageItem* page = orgPageItemAt(pageIndex);
    if (!page || !item)
        return InsertDone;
    // Comes before the file checks, so a path already on the page counts as a duplicate even when
    // its file has since gone.
    if (existThumbnail(item->filePath(), pageIndex))
        return InsertAlreadyOnPage;
    const QString path = item->filePath();
    const QFileInfo file(path);
    // The tests run from cheap to costly and stop at the first refusal, so the image readers are
    // given only a path that exists and is no directory.
    if (path.isEmpty() || !file.exists() || file.isDir() || !TKRUtils::isImageFileWithUti(path)
        || !TKRUtils::isRgbColorModel(path))
        return InsertDone;
    // The fill takes a photo's shape from this thumbnail and passes over a photo without one, so a
    // missing thumbnail is made before the item reaches the page.
    if (item->smallThumbCGImage().isNull())
        item->makeSmallThumbnail();
    page->insertThumbItem(item, thumbIndex);
    return InsertDone;
}

void TKROrgAutolayoutPageThumbnailView::removeThumbnailItemNotification(const platform::Notification& note)
{
    const std::optional<qint64> pageIndex = orgSyncNumber(note.userInfo, organizer::kOrgPageIndexKey);
    TKROrgAutolayoutPageThumbnailPageItem* item = pageIndex ? orgPageItemAt(*pageIndex) : nullptr;
    if (!item)
        return;
    const QList<qint64> indexes = orgSyncIndexes(note.userInfo.value(organizer::kOrgDeleteIndexArrayKey));
    const bool reposition = note.userInfo.value(organizer::kOrgIsRrepositionKey).toBool();
    for (qint64 index : indexes)
        item->removeThumbItemAtIndex(index);
    // A template's page is emptied and then filled again with the photos left.
    if (m_isTemplateFlag && !indexes.isEmpty()) {
        if (const std::shared_ptr<TKRPageObject> page = item->pageObj()) {
            // Redrawing is held off while the images are taken out, so that the emptied page is
            // drawn once, by the explicit call after the flag is back on.
            page->setThumbnailRedrawFlag(false);
            page->removeObjectImageWithoutDescription(page->getObjectArray(), 0);
            page->setThumbnailRedrawFlag(true);
            page->thumbnailRedraw();
        }
    }
    if (isOrgSyncThreeStage())
        setBoxesOfPageView(*pageIndex, reposition);
}

// Always repositions, whatever the stage; a post without a page number does nothing.
void TKROrgAutolayoutPageThumbnailView::changeBoxesOfPageView(const platform::Notification& note)
{
    if (const std::optional<qint64> page = orgSyncNumber(note.userInfo, organizer::kOrgPageNumberKey))
        setBoxesOfPageView(*page, true);
}

// ---- pages moved ----

void TKROrgAutolayoutPageThumbnailView::exchangePageItems(qsizetype a, qsizetype b)
{
    // Both indexes must be valid, which the caller ensures. These are references into the array,
    // so the swap below changes the array itself.
    PageItemRef& first = m_pageAreaArray[a];
    PageItemRef& second = m_pageAreaArray[b];
    // The names belong to the places, as in the book.
    const QString firstName = first->pageName();
    // With items P named "1" and Q named "2", the names are crossed first and the items swapped
    // after, which leaves Q at the first place named "1" and P at the second named "2".
    first->setPageName(second->pageName());
    second->setPageName(firstName);
    std::swap(first, second);
    // Captions travel with their item, unlike the name. Both lists are taken out before either is
    // put back, or the first insert would overwrite the other; an empty list leaves no entry
    // behind.
    const CaptionList captionsA = m_captionTextDict.take(a);
    const CaptionList captionsB = m_captionTextDict.take(b);
    if (!captionsA.isEmpty())
        m_captionTextDict.insert(b, captionsA);
    if (!captionsB.isEmpty())
        m_captionTextDict.insert(a, captionsB);
}

void TKROrgAutolayoutPageThumbnailView::replacePageThumbnailNotification(const platform::Notification& note)
{
    const qsizetype n = m_pageAreaArray.size();
    const std::optional<qint64> src = orgSyncNumber(note.userInfo, organizer::kOrgSrcIndexKey);
    const std::optional<qint64> drop = orgSyncNumber(note.userInfo, organizer::kOrgDropIndexKey);
    // Checked once here, because the list operations and exchangePageItems below use both indexes
    // unchecked.
    if (!src || !drop || *src < 0 || *src >= n || *drop < 0 || *drop >= n)
        return;

    QVariantList order;
    order.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        order.append(qint64(i));
    // The page is taken out before it is put back, so the drop index counts places in the finished
    // order: with five pages, source 1 and drop 3, the order becomes 0, 2, 3, 1, 4.
    order.insert(*drop, order.takeAt(*src));
    // The window puts the book's pages in that order before the post returns.
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoReplacePage, this,
                                                       {{organizer::kOrgPageIndexArrayKey, order}});

    // Carried up to the end, then down to its place, one neighbour at a time.
    for (qsizetype i = *src; i < n - 1; ++i)
        exchangePageItems(i, i + 1);
    // In the same example the upward swaps give 0, 2, 3, 4, 1 and one downward swap gives 0, 2, 3,
    // 1, 4, the order that was posted. Going through exchangePageItems keeps names and captions
    // right at each step.
    for (qsizetype i = n - 1; i > *drop; --i)
        exchangePageItems(i, i - 1);

    if (const std::shared_ptr<TKRAlbumObject> album = windowAlbum()) {
        const auto& pages = album->getPageArray();
        // The shorter of the two lists sets the limit, as the book may hold fewer pages than the
        // area has items. A null page leaves its item's preview as it was.
        for (qsizetype i = 0; i < std::min<qsizetype>(n, pages.size()); ++i) {
            if (pages.at(i))
                m_pageAreaArray.at(i)->setPagePreview(pages.at(i)->thumbnailData());
            update(m_pageAreaArray.at(i)->pageArea().toAlignedRect());
        }
    }
    // Numbers follow the order of the pages.
    if (isNumberedCaptions())
        setCaptionTextOfAllPage();
    setRelatedDispArg(true);
    update();
}

// ---- the strip's current page and layout ----

void TKROrgAutolayoutPageThumbnailView::changedActivePageNotification(const platform::Notification& note)
{
    // A missing number counts as -1, which is accepted and stored as no current page; another
    // number without a page item leaves the current page unchanged.
    const qint64 page = orgSyncNumber(note.userInfo, organizer::kOrgCurrentPageNumberKey).value_or(-1);
    if (page != -1 && !orgPageItemAt(page))
        return;
    m_currentPageNumber = page;
    // The photo list is replaced only when the page has an item; otherwise the former list stays.
    if (const TKROrgAutolayoutPageThumbnailPageItem* item = orgPageItemAt(page))
        m_disposedThumbsArray = item->thumbItems();
    update();
}

void TKROrgAutolayoutPageThumbnailView::setRelatedDispArgNotification(const platform::Notification& note)
{
    // A missing flag reads as false.
    setRelatedDispArg(note.userInfo.value(organizer::kOrgIsCalcThumbnailSizeKey).toBool());
}

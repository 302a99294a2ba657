/*
 * Holds the layout pane's row of pages with the photos allocated to each, sizes the row, and
 * starts the tasks that fill pages with photos and captions. makePageThumbnailArea() builds one
 * item per album page from the organizer records and then makes the missing thumbnails in one
 * pass. setRelatedDispArg() derives the widget's size and each page's rectangle from those items.
 * The fill methods first cancel the operation under way and then run a task of their own. The page
 * index ties it together: the item array, the album's pages and the caption lists all use the same
 * one.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "autolayout/organizer/TKROrgAutolayoutSetPagePIController.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ThumbGridLayout.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRTextObject.h"
#include "organizer/OrgPageStripGeometry.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgWindowController.h"
#include "platform/MainThread.h"
#include "settings/AppDelegateState.h"

#include <QFileInfo>
#include <QScrollArea>

#include <cmath>
#include <new>

// The catalogue begins as an empty object and not as null, so it can be read before the first
// build.
TKROrgAutolayoutPageThumbnailView::TKROrgAutolayoutPageThumbnailView(QWidget* parent)
    : OrgPageStripSizes(parent)
    , m_selectTemplateState{{QStringLiteral("categoryIndexKey"), 0}, {QStringLiteral("ratioButtonTypeKey"), 2}}
    , m_boxThumbItemDict(std::make_shared<const TKROrgAutolayoutBoxCatalogue>())
    , m_life(std::make_shared<ViewLife>())
{
    // A callback that may outlast the view can hold m_life and test this pointer, which the
    // destructor sets to null.
    m_life->view = this;
    observeSyncNotifications();
    observeChooserNotifications();
}

TKROrgAutolayoutPageThumbnailView::~TKROrgAutolayoutPageThumbnailView()
{
    // Observing ends first, so that no notification starts new work while the rest is being
    // stopped.
    stopObserving();
    cancelOperateThumbnailItemThread();
    m_life->view = nullptr;
    // The build never waits for the main thread: it is joined without serving events.
    if (m_catalogueCancelled)
        m_catalogueCancelled->store(true);
    m_catalogueWorker.join();
    stopThumbnailThreads();
}

TKROrgWindowController* TKROrgAutolayoutPageThumbnailView::orgWindowController() const
{
    // Gives null while the view sits in another kind of window, so callers have to check.
    return dynamic_cast<TKROrgWindowController*>(window());
}

std::shared_ptr<TKRAlbumObject> TKROrgAutolayoutPageThumbnailView::windowAlbum() const
{
    // The window's album takes precedence over the one last handed to makePageThumbnailArea().
    if (const TKROrgWindowController* window = orgWindowController(); window && window->albumObject())
        return window->albumObject();
    return m_album;
}

bool TKROrgAutolayoutPageThumbnailView::isChangeLayoutButtonHidden() const
{
    return m_isTemplateFlag || AppDelegateState::sharedInstance().isMoveAutolayoutFromTemplate();
}

void TKROrgAutolayoutPageThumbnailView::setIsTemplateFlag(bool isTemplate)
{
    m_isTemplateFlag = isTemplate;
    // Whether the change-layout button is hidden depends on this flag, so tool tips and drawing
    // are renewed with it.
    makeToolTip();
    update();
}

// ---- the pages ----

TKRAutolayoutPageThumbnailPageItem* TKROrgAutolayoutPageThumbnailView::pageItemAt(qint64 index) const
{
    return orgPageItemAt(index);
}

TKROrgAutolayoutPageThumbnailPageItem* TKROrgAutolayoutPageThumbnailView::orgPageItemAt(qint64 index) const
{
    // Also catches -1, the value for no current page. The pointer is borrowed from the array and
    // ends when the page's item is replaced, so it should not be kept.
    if (index < 0 || index >= m_pageAreaArray.size())
        return nullptr;
    return m_pageAreaArray.at(index).get();
}

void TKROrgAutolayoutPageThumbnailView::makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album)
{
    setThumbnailArray(nullptr);
    m_pageAreaArray.clear();
    m_album = album;
    // Indexes into the former album would point at unrelated pages of the new one.
    m_currentPageNumber = -1;
    m_mouseOverPageNumber = -1;
    m_disposedThumbsArray.clear();
    if (!album) {
        update();
        return;
    }
    const TKROrgWindowController* window = orgWindowController();
    const bool keepTemplatePhotos = window && (window->isOpenFileWithOrganizer() || window->isConvertTypeFlag());
    const auto& pages = album->getPageArray();
    m_pageAreaArray.reserve(pages.size());
    // The pages' thumbnails are made together, on a pool, once every item exists.
    m_deferThumbnails = true;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // An item is added even for a missing page, so that index i here stays index i in the
        // album.
        m_pageAreaArray.append(std::make_shared<TKROrgAutolayoutPageThumbnailPageItem>());
        TKRPageObject* page = pages.at(i).get();
        if (!page)
            continue;
        if (!keepTemplatePhotos && m_isTemplateFlag) {
            // The redraw flag is off while the images are taken out, and the page is redrawn once
            // afterwards. This changes the album's page itself, not just its display here.
            page->setThumbnailRedrawFlag(false);
            page->removeObjectImageWithoutDescription(page->getObjectArray(), 0);
            page->setThumbnailRedrawFlag(true);
            page->thumbnailRedraw();
        }
        // Has to come before the photos: it puts a new item at this index, and photos added
        // earlier would be lost with the old one.
        setPageThumbnailArea(pages.at(i), i);
        for (const auto& record : page->organizerData())
            if (record)
                createThumbnailItemWithOrganizerData(*record, i);
    }
    // From here on a photo added singly gets its thumbnail at once again.
    m_deferThumbnails = false;
    OrgItemList pending;
    for (const PageItemRef& item : std::as_const(m_pageAreaArray))
        pending.append(item->thumbItems());
    makeSmallThumbnailsOf(pending);
    update();
}

void TKROrgAutolayoutPageThumbnailView::setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index)
{
    if (!page || index < 0 || index >= m_pageAreaArray.size())
        return;
    // A new item replaces the old one together with its photos; callers that want to keep them
    // must add them again.
    auto item = std::make_shared<TKROrgAutolayoutPageThumbnailPageItem>();
    item->showPage(page);
    m_pageAreaArray[index] = item;
}

bool TKROrgAutolayoutPageThumbnailView::existThumbnail(const QString& path, qint64 pageIndex) const
{
    // Either path counts as a match, so a photo is found by its cached copy as well as by its
    // original.
    const TKROrgAutolayoutPageThumbnailPageItem* page = orgPageItemAt(pageIndex);
    return page && std::any_of(page->thumbItems().begin(), page->thumbItems().end(), [&path](const OrgItemRef& item) {
               return item && (item->filePath() == path || item->originalPath() == path);
           });
}

int TKROrgAutolayoutPageThumbnailView::createThumbnailItemWithOrganizerData(const TKROrganizerData& record,
                                                                            qint64 pageIndex)
{
    TKROrgAutolayoutPageThumbnailPageItem* page = orgPageItemAt(pageIndex);
    if (!page)
        return CreateNoSuchPage;
    // The cached copy is preferred; the original is used only when the record names no cache path.
    const QString path = record.cachePath().isEmpty() ? record.originalPath() : record.cachePath();
    const QFileInfo file(path);
    // An unusable file or one already on the page does not stop the record: the item is still
    // added, marked as not existing. The duplicate test must run before the item is added, or the
    // item would find itself.
    const bool usable = !path.isEmpty() && file.exists() && TKRUtils::isImageFileWithUti(path)
                        && TKRUtils::isRgbColorModel(path) && !existThumbnail(path, pageIndex);
    OrgItemRef item;
    try {
        item = std::make_shared<TKROrgThumbnailItem>();
        item->setLayoutFlag(true);
        item->setRotate(record.rotation());
        item->setOriginalPath(record.originalPath());
        item->setIsExist(usable);
        if (file.isFile())
            item->setImageFilePath(path);
        else
            item->setFilePath(path);
    } catch (const std::bad_alloc&) {
        // The page has not been touched yet at this point, so a failure leaves its photo list as
        // it was.
        alertOutOfMemory();
        return CreateFailed;
    }
    page->addThumbItem(item);
    // While a whole album is loading this is skipped, and makePageThumbnailArea() makes all
    // thumbnails together at the end.
    if (!m_deferThumbnails && file.isFile() && item->smallThumbCGImage().isNull())
        makeSmallThumbnailsOf({item});
    m_isEdited = true;
    return CreateAdded;
}

void TKROrgAutolayoutPageThumbnailView::makeSmallThumbnailsOf(const OrgItemList& items)
{
    // Each item on one thread of a bounded pool; the items are the view's alone meanwhile.
    std::atomic<qsizetype> next{0};
    // The workers use the counter and the list by reference, so this relies on the call returning
    // only when they have finished.
    foundation::runOnThreadPool(foundation::thumbnailPassThreadCount(0, items.size()), [&] {
        // Each fetch of the counter gives out an index once, so no two threads work on the same
        // list position. With 3 items the indexes 0, 1 and 2 are handed out, and a thread that
        // gets 3 or more stops.
        for (qsizetype i = next++; i < items.size(); i = next++)
            if (items.at(i) && items.at(i)->smallThumbCGImage().isNull())
                items.at(i)->makeSmallThumbnail();
    });
}

// ---- geometry ----

void TKROrgAutolayoutPageThumbnailView::setRelatedDispArg(bool isCalcThumbnailSize)
{
    // Widgets may be resized only on the main thread, so a call from a worker is passed over there
    // and does nothing more here.
    if (!platform::isMainThread()) {
        platform::runOnMainThread([this, isCalcThumbnailSize] { setRelatedDispArg(isCalcThumbnailSize); }, true);
        return;
    }
    const QScrollArea* area = enclosingScrollArea();
    // Inside a scroll area the viewport is the measure, otherwise the parent, and without either
    // the view's own size.
    const QWidget* port = area ? area->viewport() : parentWidget();
    const QSizeF visible = port ? QSizeF(port->size()) : QSizeF(size());
    double total = 0;
    for (const PageItemRef& item : std::as_const(m_pageAreaArray))
        total += widthOfPageArea(*item);
    // The row fills at least the visible width, and rounding up keeps the last page whole: with
    // 800 visible, a total of 1203.4 gives 1204 and a total of 300 gives 800.
    const QSize frame(int(std::ceil(std::max(total, visible.width()))), int(std::ceil(visible.height())));
    // One row of pages; a strip too low for any cell (rate 0) has no columns.
    foundation::ThumbGridGeometry grid;
    grid.cellWidth = widthOfThumbnail();
    grid.cellHeight = heightOfThumbnail();
    // With 500 visible and cells 120 wide this gives 4 whole columns.
    grid.columns = grid.cellWidth > 0 ? qint64(std::floor(visible.width() / grid.cellWidth)) : 0;
    grid.isWide = true;
    grid.frameSize = QSizeF(frame);
    setLayoutGeometry(grid);
    if (frame != size())
        resize(frame);
    setThumbnailDisps(isCalcThumbnailSize);
    makeToolTip();
}

void TKROrgAutolayoutPageThumbnailView::setThumbnailDisps(bool)
{
    // Pages stand side by side without gaps: widths of 200 and 150 put them at 0 and 200, and a
    // third at 350. The widths come from the same function as the total in setRelatedDispArg(), so
    // the row ends within the frame.
    double x = 0;
    for (const PageItemRef& item : std::as_const(m_pageAreaArray)) {
        const double width = widthOfPageArea(*item);
        item->setPageArea(QRectF(x, 0, width, heightOfPageArea(*item)));
        x += width;
    }
}

// ---- the current page ----

void TKROrgAutolayoutPageThumbnailView::postChangedActivePage()
{
    // -1 means that no page is current, so there is nothing to announce.
    if (m_currentPageNumber == -1)
        return;
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoChangedAutoActivePage, this,
                                                       {{organizer::kOrgCurrentPageNumberKey, m_currentPageNumber}});
}

// ---- the fill ----

void TKROrgAutolayoutPageThumbnailView::setBoxThumbnails(const OrgItemList& photos, qint64 pageNumber)
{
    // The former operation is cancelled before a new task is set up, so the two do not work on the
    // same pages. The task is a local object and is gone on return, so nothing may keep a pointer
    // to it.
    cancelOperateThumbnailItemThread();
    TKROrgAutolayoutSetPagePIController task(window());
    task.setPageThumbView(this);
    task.setBackColorDict(m_backColorDict);
    task.setThumbnailArray(photos);
    task.setNowPageNumber(pageNumber);
    task.operateThumbnailItem();
}

void TKROrgAutolayoutPageThumbnailView::handleSetThumbnailsOfOption()
{
    cancelOperateThumbnailItemThread();
    TKROrgAutolayoutSetPagePIController task(window());
    task.setPageThumbView(this);
    task.setBackColorDict(m_backColorDict);
    // No photos and no page number are given here, since this operation covers all pages.
    task.operateThumbnailItemOfAllPage();
}

void TKROrgAutolayoutPageThumbnailView::setOptionOfCurrentPage()
{
    cancelOperateThumbnailItemThread();
    TKROrgAutolayoutSetPagePIController task(window());
    task.setPageThumbView(this);
    task.setBackColorDict(m_backColorDict);
    // Only the page number is handed over, without a photo list, unlike in setBoxThumbnails().
    task.setNowPageNumber(m_currentPageNumber);
    task.operateThumbnailItemOfCurrentPage();
}

void TKROrgAutolayoutPageThumbnailView::setCaptionTextOfAllPage()
{
    cancelOperateThumbnailItemThread();
    TKROrgAutolayoutSetPagePIController task(window());
    task.setPageThumbView(this);
    task.setBackColorDict(m_backColorDict);
    task.operateCaptionTextOfAllPage();
}

bool TKROrgAutolayoutPageThumbnailView::isNumberedCaptions() const
{
    // The caption choice counts only while the option settings are applied. The choice is read
    // through a new option object on each call.
    return m_isApplyOptionSettings && TKRAutolayoutUserOptionData().captionIndex() == 3;
}

// ---- captions placed ----

void TKROrgAutolayoutPageThumbnailView::setCaptionTextArray(const CaptionList& captions, qint64 pageIndex)
{
    // A filled list replaces the one stored for the page, while an empty list leaves the stored
    // one in place.
    if (!captions.isEmpty())
        m_captionTextDict.insert(pageIndex, captions);
}

void TKROrgAutolayoutPageThumbnailView::removeAllCaptionText()
{
    const std::shared_ptr<TKRAlbumObject> album = windowAlbum();
    if (!album)
        return;
    const auto& pages = album->getPageArray();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Captions are looked up by album page index, the same key that setCaptionTextArray()
        // stores them under.
        const CaptionList captions = captionTextArray(i);
        // The captions are taken off the pages here, but the stored lists stay as they are. The
        // copy turns the caption list into the object list that removeObject() takes.
        if (pages.at(i) && !captions.isEmpty())
            pages.at(i)->removeObject(TKRPageObject::ObjectList(captions.begin(), captions.end()));
    }
}

/*
 * Shows the pages of a book as a grid, filled from a page list in book order. Most commands post
 * the selected page indexes as notifications and leave the change to the observers. Dropping the
 * grid's own pages goes from dropEvent to movePages, which asks reorderedPages for a permitted
 * order before it touches an item or posts anything. An item's position and its stored index must
 * agree, because item lookups use the position while document names and drags use the stored
 * index; a move therefore renumbers the items.
 */
#include "palettes/DockingPageThumbnailView.h"

#include "canvas/CanvasOutputServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/ThumbListing.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesProofServices.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <new>

namespace {

constexpr int kPageDragImageMaxSide = 100;

const DockingPageThumbnailItem* pageItemOf(const BaseThumbnailItem* item)
{
    return dynamic_cast<const DockingPageThumbnailItem*>(item);
}

QVariantList pageIndexVariants(const QList<qint64>& indexes)
{
    QVariantList list;
    for (qint64 index : indexes)
        list.append(index);
    return list;
}

bool pageHasGuideLines(const TKRPageObject& page)
{
    return page.guideLineVCount() > 0 || page.guideLineHCount() > 0;
}

} // namespace

DockingPageThumbnailView::DockingPageThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
{
    setType(3);
    // Page items carry no file name: the book order is the only order.
    m_sortedBy = foundation::ThumbSortByIndex;
    setAcceptDrops(true);
}

DockingPageThumbnailView::~DockingPageThumbnailView()
{
    // Both calls run here, while the grid is still whole: the refresh pass started by
    // createPageImageMaking reaches the grid through a captured this and must have ended before
    // any member is destroyed.
    stopThumbnailThreads();
    waitForPageRefresh();
}

DockingManager* DockingPageThumbnailView::dockingManager() const
{
    // The window is asked at each call, so a pane moved to another docking window works with that
    // window's manager; m_manager serves when this search finds none.
    if (const DockingView* owner = pane())
        if (const auto* controller = qobject_cast<const DockingWindowController*>(owner->window()))
            if (DockingManager* manager = controller->dockingManager())
                return manager;
    return m_manager;
}

std::shared_ptr<TKRAlbumObject> DockingPageThumbnailView::pageAlbum() const
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    return shell ? shell->getAlbumObject() : nullptr;
}

TKRAlbumObject::PageRef DockingPageThumbnailView::pageAt(qint64 index) const
{
    const DockingManager* manager = dockingManager();
    if (!manager || index < 0 || index >= manager->pageArray().size())
        return nullptr;
    return manager->pageArray().at(index);
}

DockingPageView* DockingPageThumbnailView::pagePane() const
{
    return qobject_cast<DockingPageView*>(pane());
}

// ---- items ----

bool DockingPageThumbnailView::jpegMenuSetting(const QString& key)
{
    const QVariantMap jpeg =
        TKRSystemSettings::sharedInstance().systemSettingTKRDic().value(QStringLiteral("JPEG")).toMap();
    return jpeg.value(key, QStringLiteral("0")).toBool();
}

bool DockingPageThumbnailView::isValidFile(const QString& path) const
{
    // section returns the whole string when it holds no dot, so the second test is needed:
    // "page.AMF" passes, while a bare "amf" matches the first test and fails the second.
    return path.section(QLatin1Char('.'), -1).compare(QLatin1String("amf"), Qt::CaseInsensitive) == 0
           && path.contains(QLatin1Char('.'));
}

void DockingPageThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    // The page grid lists no folder.
    Q_UNUSED(path);
    Q_UNUSED(isParent);
}

// Builds one item and appends it to the grid's items. A null page adds nothing and returns 0 like
// a success; on a failed allocation the result of alertOutOfMemory is passed on, and
// makePageImageArray stops at 1.
int DockingPageThumbnailView::createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index)
{
    if (!page)
        return 0;
    const DockingManager* manager = dockingManager();
    const QSizeF maxSize = manager ? manager->maxPageSize() : QSizeF();
    try {
        // Every page at the scale at which the book's largest page fills the thumbnail.
        const QRectF fitted = TKRUtils::CalcFittingRect(QRectF(QPointF(), thumbnailSize()), QRectF(QPointF(), maxSize));
        // The second fit uses the box the largest page got, not the full thumbnail. The size
        // stored from it is the one at rate 1; calcThumbnailRect applies the current rate later.
        const QRectF drawn = TKRUtils::CalcFittingRect(QRectF(QPointF(), fitted.size()),
                                                       QRectF(0, 0, page->getPageWidth(), page->getPageHeight()));
        auto item = std::make_shared<DockingPageThumbnailItem>();
        item->setWidth(qRound64(drawn.width()));
        item->setHeight(qRound64(drawn.height()));
        item->setThumbnailImage(page->thumbnailData());
        item->setThumbIndex(index);
        item->setPageName(TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName()));
        // Masked means unread: apply asks the album to read such a page instead of opening it.
        item->setIsMaskFlag(!page->isReadPageData());
        addThumbnailObjects({item});
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

void DockingPageThumbnailView::makePageImageArray(const TKRAlbumObject::PageList& pages)
{
    const DockingManager* manager = dockingManager();
    const qint64 count = manager ? std::min<qint64>(manager->pageNum(), pages.size()) : pages.size();
    for (qint64 k = 0; k < count; ++k)
        if (createThumbnailItemWithPageObj(pages.at(k), k) == 1)
            break;
    setThumbnailArray(nullptr);
    makeThumbnailViewArray();
    doSort(true, true, true);
}

void DockingPageThumbnailView::createAllPageImageMaking(const TKRAlbumObject::PageList* pages)
{
    // The old items must go first, since the new ones are appended. A null list leaves the grid
    // empty and turns the linkage buttons off, whereas an empty list still turns them on.
    setThumbnailItems({});
    makeThumbnailViewArray();
    updateThumbnailView(false, true, true);
    DockingPageView* owner = pagePane();
    if (pages) {
        makePageImageArray(*pages);
        if (owner) {
            owner->setLinkageButton();
            owner->setEnabledOfLinkageButtons(true);
        }
    } else if (owner) {
        owner->setEnabledOfLinkageButtons(false);
    }
    // The pane's status counts the pages now listed.
    if (DockingGridOwner* status = gridOwner())
        status->updateTumbnail();
    update();
}

// The index is a position in the item list. It finds the right page as long as positions and
// stored indexes agree, which updateThumbnailIndex restores after a move.
DockingPageThumbnailView::PageItemPtr DockingPageThumbnailView::pageItemAt(qint64 index) const
{
    const ItemList items = thumbnailArray();
    if (index < 0 || index >= items.size())
        return nullptr;
    return std::dynamic_pointer_cast<DockingPageThumbnailItem>(items.at(index));
}

int DockingPageThumbnailView::replaceThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index)
{
    const PageItemPtr item = pageItemAt(index);
    if (!item || !page)
        return 0;
    try {
        item->setThumbnailImage(page->thumbnailData());
        item->setIsMaskFlag(!page->isReadPageData());
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

void DockingPageThumbnailView::createPageImageMaking(const TKRAlbumObject::PageRef& page)
{
    const DockingManager* manager = dockingManager();
    if (!page || !manager)
        return;
    const qint64 index = page->getPageNum();
    if (index < 0 || index >= manager->pageNum())
        return;
    if (replaceThumbnailItemWithPageObj(page, index) != 0)
        return;
    makeThumbnailViewArray();
    doSort(false, false, true);
    // The pass runs on the grid's own worker; a pass still running already
    // shows the new image when it draws the cell.
    m_pageRefreshWorker.start([this] { makeSmallThumbnails(); });
}

void DockingPageThumbnailView::waitForPageRefresh()
{
    m_pageRefreshWorker.join();
}

void DockingPageThumbnailView::updateThumbnailIndex()
{
    const ItemList items = thumbnailArray();
    for (qint64 i = 0; i < items.size(); ++i)
        if (auto* item = dynamic_cast<DockingPageThumbnailItem*>(items.at(i).get()))
            item->setThumbIndex(i);
}

QString DockingPageThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const DockingManager* manager = dockingManager();
    const DockingPageThumbnailItem* page = pageItemOf(&item);
    if (!manager || !page)
        return {};
    return manager->docNameArray().value(page->thumbIndex());
}

QString DockingPageThumbnailView::toolTipOfItem(const BaseThumbnailItem& item) const
{
    const DockingPageThumbnailItem* page = pageItemOf(&item);
    return page ? page->pageName() : QString();
}

// ---- drawing ----

QRectF DockingPageThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    // Centres the page in the cell above the info band, with page and band both scaled by the
    // rate. For a 120 by 170 cell at the origin, rate 0.5, an item of 160 by 200 and a band of 30,
    // the page is 80 by 100, x is (120 - 80) / 2 = 20 and y is (170 - 15 - 100) / 2 = 27.5.
    const double rate = m_metrics.thumbnailSizeRate;
    const double band = m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
    const double w = double(item.width()) * rate;
    const double h = double(item.height()) * rate;
    return QRectF(cell.x() + (cell.width() - w) / 2, cell.y() + (cell.height() - band * rate - h) / 2, w, h);
}

void DockingPageThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    ThumbDisps disps = item.thumbnailDisps();
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    if (disps.thumbRect.width() <= 0 || disps.thumbRect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QImage image = item.smallThumbCGImage();
    if (!image.isNull())
        painter.drawImage(disps.thumbRect, image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward on each side keeps the one-pixel frame inside the page's rectangle. A
    // page without an image still gets this frame.
    painter.drawRect(disps.thumbRect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// ---- commands ----

void DockingPageThumbnailView::postTargetPages(const QString& name)
{
    const QList<qint64> targets = selectIndexesArray();
    if (targets.isEmpty())
        return;
    platform::NotificationCenter::defaultCenter().post(
        name, this, {{platform::kNotificationObjectKey, pageIndexVariants(targets)}});
}

void DockingPageThumbnailView::apply()
{
    // Splits the selection by the unread flag: unread pages go to the album as one read request,
    // the others are opened. With pages 2, 5 and 7 selected and 5 unread, the album is asked for 5
    // and the notification carries 2 and 7.
    const QList<qint64> targets = selectIndexesArray();
    if (targets.isEmpty())
        return;
    QList<qint64> unread;
    for (qint64 index : targets)
        if (const PageItemPtr item = pageItemAt(index); item && item->isMaskFlag())
            unread.append(index);
    if (!unread.isEmpty())
        if (const std::shared_ptr<TKRAlbumObject> album = pageAlbum())
            album->requestReadPageData(unread);
    // The flags are looked at again after the request, so a page whose flag was cleared in the
    // meantime opens in this same call; an index without an item counts as open.
    QList<qint64> open;
    for (qint64 index : targets)
        if (const PageItemPtr item = pageItemAt(index); !item || !item->isMaskFlag())
            open.append(index);
    if (open.isEmpty())
        return;
    platform::NotificationCenter::defaultCenter().post(book::kOpenPage, this,
                                                       {{platform::kNotificationObjectKey, pageIndexVariants(open)}});
}

void DockingPageThumbnailView::copyPage() { postTargetPages(book::kCopyPage); }
void DockingPageThumbnailView::pastePage() { postTargetPages(book::kPastePage); }
void DockingPageThumbnailView::pasteGuideline() { postTargetPages(book::kPasteGuideline); }
void DockingPageThumbnailView::clearPage() { postTargetPages(book::kClearPage); }
void DockingPageThumbnailView::exportPageData() { postTargetPages(book::kExportPageData); }
void DockingPageThumbnailView::exportJpegData() { postTargetPages(book::kExportJpegData); }
void DockingPageThumbnailView::exportJpegLowData() { postTargetPages(book::kExportJpegLowData); }
void DockingPageThumbnailView::replacePageData() { postTargetPages(book::kReplacePageData); }
void DockingPageThumbnailView::replaceJpegData() { postTargetPages(book::kReplaceJpegData); }
void DockingPageThumbnailView::closePage() { postTargetPages(book::kClosePageNotification); }

void DockingPageThumbnailView::copyGuideline()
{
    if (selectIndexesArray().size() == 1)
        postTargetPages(book::kCopyGuideline);
}

void DockingPageThumbnailView::outputBoxData()
{
    const QList<qint64> targets = selectIndexesArray();
    if (targets.isEmpty())
        return;
    const TKRAlbumObject::PageRef page = pageAt(targets.first());
    CanvasOutputServices* output = CanvasOutputServices::instance();
    if (!page || !output)
        return;
    output->runBoxOutputWindow(page);
}

void DockingPageThumbnailView::linkPage()
{
    const QList<qint64> targets = selectIndexesArray();
    PalettesProofServices* proof = PalettesProofServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = pageAlbum();
    if (targets.isEmpty() || !proof || !album)
        return;
    // The result drives a retry chain: 1 has the whole book linked until the answer differs, 2
    // repeats the page linking, 0 is success. So 1 from the pages, 2 from the book and then 0 from
    // the pages sets the edit flag; any other final result leaves that flag untouched.
    int result = proof->linkageOfPage(album, targets);
    while (result == 1) // the book is not linked: link it as a whole first
        result = proof->linkageOfProofBook(album);
    while (result == 2) // the identity check asked to try again
        result = proof->linkageOfPage(album, targets);
    if (result == 0)
        album->setEditFlagOfProofSystem(true);
}

// ---- context menu ----

QMenu* DockingPageThumbnailView::makeContextMenu()
{
    const QList<qint64> targets = selectIndexesArray();
    if (targets.isEmpty())
        return nullptr;
    const std::shared_ptr<TKRAlbumObject> album = pageAlbum();
    bool allRead = true;
    bool anyProofArea = false;
    for (qint64 index : targets) {
        const TKRAlbumObject::PageRef page = pageAt(index);
        allRead = allRead && page && page->isReadPageData();
        anyProofArea = anyProofArea || (page && !page->getProofAreaArray().isEmpty());
    }
    const bool one = targets.size() == 1;
    // Null when selIndexes does not hold exactly one index; the guide-line and box entries then
    // skip their look at the page's content.
    const TKRAlbumObject::PageRef reference = selIndexes().size() == 1 ? pageAt(targets.first()) : nullptr;
    const TKRAlbumObject::PageRef last = pageAt(targets.last());

    auto* menu = new QMenu(this);
    // Keeps the untranslated key as the action's data, so an entry can be identified in any
    // language.
    const auto add = [this](QMenu* into, const QString& key, void (DockingPageThumbnailView::*action)(), bool enabled) {
        QAction* item = into->addAction(platform::localized(key));
        item->setData(key);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
    };
    const auto sub = [](QMenu* into, const QString& key, bool enabled) {
        QMenu* child = into->addMenu(platform::localized(key));
        child->menuAction()->setData(key);
        child->menuAction()->setEnabled(enabled);
        return child;
    };
    using V = DockingPageThumbnailView;
    add(menu, QStringLiteral("STR_MENU_P_OPEN"), &V::apply, allRead);
    add(menu, QStringLiteral("STR_MENU_P_COPY"), &V::copyPage, one && allRead);
    add(menu, QStringLiteral("STR_MENU_P_PASTE"), &V::pastePage,
        album && album->isPageCopy() && album->canPageCopy(targets));
    add(menu, QStringLiteral("STR_MENU_P_GUIDE_COPY"), &V::copyGuideline,
        one && allRead && (!reference || pageHasGuideLines(*reference)));
    add(menu, QStringLiteral("STR_MENU_P_GUIDE_PASTE"), &V::pasteGuideline, album && album->isCanPasteGuideLine());
    menu->addSeparator();
    add(menu, QStringLiteral("STR_MENU_P_CLEAR"), &V::clearPage, allRead);
    menu->addSeparator();
    QMenu* exportMenu = sub(menu, QStringLiteral("STR_MENU_P_EXPORT"), allRead);
    add(exportMenu, QStringLiteral("STR_MENU_P_EXPORT_PAGEDATA"), &V::exportPageData, true);
    if (jpegMenuSetting(QStringLiteral("EXPORT"))) {
        QMenu* jpeg = sub(exportMenu, QStringLiteral("STR_MENU_P_EXPORT_JPEG"), true);
        add(jpeg, QStringLiteral("STR_MENU_P_EXPORT_JPEG_HIGH"), &V::exportJpegData, true);
        add(jpeg, QStringLiteral("STR_MENU_P_EXPORT_JPEG_LOW"), &V::exportJpegLowData, true);
    }
    QMenu* replaceMenu = sub(menu, QStringLiteral("STR_MENU_P_REPRACE"), allRead);
    add(replaceMenu, QStringLiteral("STR_MENU_P_REPRACE_PAGEDATA"), &V::replacePageData, true);
    if (jpegMenuSetting(QStringLiteral("REPLACE")))
        add(replaceMenu, QStringLiteral("STR_MENU_P_REPRACE_JPEG"), &V::replaceJpegData, true);
    add(menu, QStringLiteral("STR_MENU_P_EXPORT_BOX"), &V::outputBoxData,
        one && allRead && (!reference || reference->objectCount(1) > 0));
    const bool connects = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer);
    // Linking needs the server setting, a proof area on at least one selected page, and the whole
    // book read, not only the selected pages.
    add(menu, QStringLiteral("STR_MENU_P_LINK_PAGE"), &V::linkPage,
        connects && anyProofArea && last && last->isReadPageData() && album && album->isReadAllPage());
    const PalettesShellServices* shell = PalettesShellServices::instance();
    add(menu, QStringLiteral("STR_MENU_P_CLOSE"), &V::closePage,
        shell && shell->isOpendWindowControllersWithPage(targets));
    return menu;
}

QMenu* DockingPageThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    selectThumbnailInContextMenu(QPointF(event->pos()));
    QMenu* menu = rightClickNow() && !selectIndexesArray().isEmpty() ? makeContextMenu() : nullptr;
    if (menu) {
        // The grid is the menu's parent, so without this attribute a closed menu would live on
        // until the grid goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        addObseverMenuNotification(menu);
    }
    return menu;
}

// ---- mouse ----

void DockingPageThumbnailView::mouseUp(QMouseEvent* event)
{
    if (m_isDrag) {
        update(dragSelectionRect().adjusted(-2, -2, 2, 2).toAlignedRect());
        m_mouseUpOperation = true;
        m_isDown = false;
        m_isDrag = false;
        const std::shared_ptr<TKRAlbumObject> album = pageAlbum();
        // The range selection ends where the button was let go.
        if (album && album->isReadAllPage())
            mouseDragged(event);
        m_isNotDrag = false;
    }
    DockingThumbnailView::mouseUp(event);
}

// ---- dragging ----

QSet<QString> DockingPageThumbnailView::archiveClasses() const
{
    return DockingPageThumbnailItem::archiveClasses() | QSet<QString>{foundation::kThumbnailListClassName};
}

BaseThumbnailView::ItemPtr DockingPageThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    return DockingPageThumbnailItem::itemWithCoder(coder);
}

QImage DockingPageThumbnailView::draggImage() const
{
    const ItemPtr current = currentShownItem();
    return current ? reducedDragImage(current->smallThumbCGImage(), kPageDragImageMaxSide) : QImage();
}

bool DockingPageThumbnailView::isOwnPageDrag(const QDropEvent* event) const
{
    if (!event)
        return false;
    // Qt reports a source only for drags within this application, so pages dragged from another
    // process are refused, as are those of another page grid.
    const QObject* source = m_dropSourceForTesting ? m_dropSourceForTesting.data() : event->source();
    return source == this && dataType(draggingType(), event->mimeData());
}

void DockingPageThumbnailView::clearDropCursor()
{
    if (dropCursorThumbIndex() != -1) {
        setDropCursorThumbIndex(-1);
        update();
    }
}

bool DockingPageThumbnailView::acceptOwnPageDrag(QDropEvent* event)
{
    if (!isOwnPageDrag(event)) {
        event->ignore();
        return false;
    }
    // accept keeps the action set here, whereas acceptProposedAction would take the one Qt
    // suggests, which may be a copy.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

void DockingPageThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    clearDropCursor();
    acceptOwnPageDrag(event);
}

void DockingPageThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptOwnPageDrag(event))
        return;
    const qint64 index = thumbIndexAtPoint(event->position());
    if (index != dropCursorThumbIndex()) {
        setDropCursorThumbIndex(index);
        update();
    }
}

void DockingPageThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDropCursor();
    DockingThumbnailView::dragLeaveEvent(event);
}

void DockingPageThumbnailView::dropEvent(QDropEvent* event)
{
    clearDropCursor();
    if (!acceptOwnPageDrag(event))
        return;
    const qint64 dropIndex = thumbIndexAtPoint(event->position());
    const ItemList dragged = readItemsForType(draggingType(), event->mimeData());
    if (dragged.isEmpty())
        return;
    // Just the indexes of the decoded items matter: movePages takes the items themselves from the
    // grid's own list, so their thumbnails need not be in the drag.
    QList<qint64> indexes;
    for (const ItemPtr& item : dragged)
        indexes.append(item->thumbIndex());
    movePages(indexes, dropIndex);
}

// Works out, without changing anything, the order after the dragged pages move in front of
// dropIndex. Element k of the result is the old position of the page that ends up at k. With four
// pages of one file, dragging page 1 to 3 gives 0, 2, 1, 3.
std::optional<QList<qint64>> DockingPageThumbnailView::reorderedPages(const QVariantList& fileIds,
                                                                       const QList<qint64>& dragged, qint64 dropIndex)
{
    const qint64 count = fileIds.size();
    QList<qint64> sorted = dragged;
    // Descending order matters twice: removing a page in front of the gap leaves the positions of
    // the smaller ones still to come unchanged, and the dragged pages, each inserted in front of
    // the previous one, end up ascending. A duplicate would move its page twice, so duplicates are
    // dropped.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // After the sort the first entry is the largest and the last the smallest, so two comparisons
    // check the whole list. A dropIndex equal to count is valid and means behind the last page.
    if (sorted.isEmpty() || sorted.first() >= count || sorted.last() < 0 || dropIndex < 0 || dropIndex > count)
        return std::nullopt;
    QList<qint64> order(count);
    for (qint64 i = 0; i < count; ++i)
        order[i] = i;
    // From the highest index down: each page goes in front of what stood at
    // the drop index, the pages before the gap closing up behind it.
    qint64 gap = dropIndex;
    qint64 movedAfter = 0;
    for (qint64 h : sorted) {
        // Dragging 0 and 3 of five pages to 2: page 3 is inserted at 2 and its old entry removed
        // at 3 + 0 + 1 = 4, giving 0, 1, 3, 2, 4. Page 0 is then inserted at 2 and removed at 0,
        // giving 1, 0, 3, 2, 4.
        order.insert(gap, h);
        if (h < gap) {
            order.removeAt(h);
            --gap;
        } else {
            // The pages already moved from behind the gap have shifted this one by movedAfter
            // places, and the insertion above adds one more.
            order.removeAt(h + movedAfter + 1);
            ++movedAfter;
        }
    }
    // The sequence of file IDs must come out unchanged, so pages can change places only among
    // those of equal ID. With IDs A, A, B, dropping page 0 at 2 gives A, A, B and passes; dropping
    // it at 3 gives A, B, A and the move is refused.
    for (qint64 k = 0; k < count; ++k)
        if (fileIds.at(order.at(k)) != fileIds.at(k))
            return std::nullopt;
    return order;
}

bool DockingPageThumbnailView::movePages(const QList<qint64>& dragged, qint64 dropIndex)
{
    DockingManager* manager = dockingManager();
    const ItemList items = thumbnailArray();
    const QVariantList fileIds = manager ? manager->fileIdArray() : QVariantList();
    // Positions in the file ID list are used on the item list below, so both must have the same
    // length.
    if (fileIds.size() != items.size())
        return false;
    const std::optional<QList<qint64>> order = reorderedPages(fileIds, dragged, dropIndex);
    if (!order)
        return false;
    ItemList moved;
    QVariantList oldIndexes;
    for (qint64 position : *order) {
        moved.append(items.at(position));
        // Read before the renumbering: entry k is the index that the page now at k had until this
        // move.
        oldIndexes.append(items.at(position)->thumbIndex());
    }
    setThumbnailItems(moved);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.post(book::kReplacePageNotification, this, {{platform::kNotificationObjectKey, oldIndexes}});
    updateThumbnailIndex();
    makeThumbnailViewArray();
    rebuildSelIndexes();
    update();
    // The manager is set here: without one the ID list is empty, and reorderedPages refuses any
    // move among zero pages.
    manager->updatePageObject();
    center.post(book::kMakeToolTipOfFolder);
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->currentDocumentAlbum() : nullptr;
    center.post(project::kSortImageToPage, album.get());
    return true;
}

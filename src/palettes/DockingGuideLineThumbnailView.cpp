/*
 * Lists the guide-line sets that fit the active page and draws them in a grid. A new page number
 * or a saved set starts a listing on the worker, which takes a snapshot of the album and page on
 * the main thread, walks the folders with listFolder() and lets createThumbnailItem() turn fitting
 * files into items. The album and page of the snapshot are held only until the walk ends. Painting
 * does not use them: drawThumbnail() asks for the active page again, since it may have changed
 * since the listing.
 */
#include "palettes/DockingGuideLineThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_geometry.h"
#include "model/book/BookKeys.h"
#include "model/book/BookPaletteServices.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingGuideLineThumbnailItem.h"
#include "palettes/PalettesKeys.h"
#include "platform/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <new>

namespace {

constexpr int kGuideLineDragImageMaxSide = 100;

const DockingGuideLineThumbnailItem* guideLineItemOf(const BaseThumbnailItem& item)
{
    return dynamic_cast<const DockingGuideLineThumbnailItem*>(&item);
}

} // namespace

DockingGuideLineThumbnailView::DockingGuideLineThumbnailView(QWidget* parent)
    : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabGuideLine), parent)
{
}

DockingGuideLineThumbnailView::~DockingGuideLineThumbnailView()
{
    // The listing workers call into this object: none outlives any part of it.
    stopThumbnailThreads();
}

void DockingGuideLineThumbnailView::setActivePageNum(qint64 page)
{
    // The number is stored before the listing starts, because the worker reads it from there;
    // setting the same number again lists nothing.
    if (m_activePageNum.exchange(page) != page)
        reloadGuideLine();
}

void DockingGuideLineThumbnailView::reloadGuideLine()
{
    listAgain();
}

// ---- listing (listing worker) ----

void DockingGuideLineThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    if (isParent)
        emptyItemsForListing();
    const qint64 pageNum = m_activePageNum.load();
    // The lambda captures by reference and writes members that the worker reads right after, so
    // the call has to finish before the worker goes on.
    platform::runOnMainThread(
        [&] {
            m_listingAlbum = activeAlbum();
            m_listingPage = m_listingAlbum && pageNum >= 0 ? m_listingAlbum->getPageObjectAtPage(pageNum) : nullptr;
            const BookPaletteServices* palettes = BookPaletteServices::instance();
            m_listingMaxPageSize = palettes ? palettes->maxPageSize() : QSizeF();
        },
        true);
    m_listedNames.clear();
    QStringList visited;
    QSet<QString> seen;
    if (!path.isEmpty())
        listFolder(path, visited, seen);
    // Released before the cancel check, so that a cancelled listing does not keep the album alive
    // either.
    m_listingPage = nullptr;
    m_listingAlbum = nullptr;

    if (!isParent || isListingCancelled())
        return;
    publishListing(path);
    // Every folder listed is watched, so that a set saved into a category
    // shows in the root view too.
    if (isObserveParentFolder() && visited.size() > 1)
        startObserveFolder(visited);
}

bool DockingGuideLineThumbnailView::listFolder(const QString& folder, QStringList& visited, QSet<QString>& seen)
{
    // The canonical path makes a folder reached again through a link count as seen, which also
    // ends link loops. A folder that does not exist is passed over and does not end the listing.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return true;
    seen.insert(canonical);
    visited.append(folder);

    const QString favorites = TKRUtils::guideLineFavoriteFolderPath();
    const bool inFavorites = folder == favorites;
    bool favoritesNoted = false;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (isListingCancelled())
            return false;
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // A favourite that a category shows already is not shown twice.
        if (inFavorites && m_listedNames.contains(name))
            continue;
        const QString entryPath = folder + QLatin1Char('/') + name;
        if (entry.isDir()) {
            if (!isRecursive())
                continue;
            // The favourites wait until the other entries are done, because only then does
            // m_listedNames hold the names to leave out: with a.ini both in a category and in the
            // favourites, the category's is shown.
            if (entryPath == favorites) {
                favoritesNoted = true;
                continue;
            }
            if (!listFolder(entryPath, visited, seen))
                return false;
            continue;
        }
        if (!entry.isFile())
            continue;
        const QString file = TKRFileManager::isAliasPath(entryPath) ? TKRFileManager::resolveAliasPath(entryPath)
                                                                    : entryPath;
        if (!isValidFile(file))
            continue;
        // A result of 1 ends the whole walk, passed up as false through the folders above; a file
        // that is merely unsuitable gives 0.
        if (createThumbnailItem(file, 0) == 1)
            return false;
    }
    return !favoritesNoted || listFolder(favorites, visited, seen);
}

int DockingGuideLineThumbnailView::createThumbnailItem(const QString& path, qint64)
{
    // The live number is checked too, so that no more items are made once the active page goes
    // away during a listing.
    if (m_activePageNum.load() < 0 || !m_listingPage)
        return 0;
    const TKRPageObject& page = *m_listingPage;
    std::shared_ptr<DockingGuideLineThumbnailItem> item;
    try {
        item = std::make_shared<DockingGuideLineThumbnailItem>();
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    const QSizeF pageSize(page.getPageWidth(), page.getPageHeight());
    if (pageSize.width() == 0 && pageSize.height() == 0)
        return 0;
    item->setPageSize(pageSize);
    if (!item->setGuideLineFilePath(path, page))
        return 0;

    // The outline: the book's largest page fitted into the cell's image area,
    // and this page fitted into that.
    const QSizeF largest = m_listingMaxPageSize.isEmpty() ? pageSize : m_listingMaxPageSize;
    // Fitting a largest page of 2000 x 1000 into 100 x 100 gives 100 x 50, and a page of 1000 x
    // 1000 fitted into that gives 50 x 50, so smaller pages also look smaller in the grid.
    const QRectF r1 = TKRUtils::CalcFittingRect(QRectF(QPointF(), thumbnailSize()), QRectF(QPointF(), largest));
    const QRectF r2 = TKRUtils::CalcFittingRect(QRectF(QPointF(), r1.size()), QRectF(QPointF(), pageSize));
    // A page side of 0 can make the fit infinite or NaN, which must not be cast to an integer.
    item->setWidth(std::isfinite(r2.width()) ? qint64(r2.width()) : 0);
    item->setHeight(std::isfinite(r2.height()) ? qint64(r2.height()) : 0);
    // Noted only for accepted sets, so a file refused in a category does not hide a favourite of
    // the same name.
    m_listedNames.insert(QFileInfo(path).fileName());
    addThumbnailObjects({item});
    return 0;
}

// ---- actions ----

void DockingGuideLineThumbnailView::apply()
{
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    if (const DockingGuideLineThumbnailItem* item = guideLineItemOf(*selected.first()))
        platform::NotificationCenter::defaultCenter().post(canvas::kApplyGuideLine, this, item->guideLineInfoDic());
}

void DockingGuideLineThumbnailView::addSelectedFileToFavorites()
{
    copySelectedFilesToFavorites();
}

QImage DockingGuideLineThumbnailView::draggImage() const
{
    const ItemPtr current = currentShownItem();
    const auto* item = current ? guideLineItemOf(*current) : nullptr;
    return item ? reducedDragImage(item->thumbnailImage(), kGuideLineDragImageMaxSide) : QImage();
}

// ---- drawing (main thread) ----

QRectF DockingGuideLineThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    const foundation::ThumbGridMetrics& m = metrics();
    const double r = m.thumbnailSizeRate;
    const double aw = m.addWidth;
    const double ah = m.addHeight;
    const double ih = m.isInfoView ? double(m.infoViewAddBottomHeight) : 0;
    const double w = double(item.width());
    const double h = double(item.height());
    // The side margins cancel out, so the outline is centred across the cell; in height it is
    // centred in what the info strip leaves. At rate 1 with a cell 140 high, ih and ah 20 and h
    // 50, it starts at (140 - 40 - 50) / 2 + 10 = 35 and leaves 55 below, the strip's 20 included.
    return QRectF(cell.x() + (cell.width() - aw * r - w * r) / 2 + aw * r / 2,
                  cell.y() + (cell.height() - (ih + ah) * r - h * r) / 2 + ah * r / 2, w * r, h * r);
}

void DockingGuideLineThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    const DockingGuideLineThumbnailItem* set = guideLineItemOf(item);
    const std::shared_ptr<TKRAlbumObject> album = activeAlbum();
    const TKRAlbumObject::PageRef page = album && activePageNum() >= 0 ? album->getPageObjectAtPage(activePageNum())
                                                                       : nullptr;
    if (!set || !page)
        return;
    // Only a set of one of the page's box areas that has a place for boxes.
    bool drawable = false;
    for (const QVariant& area : page->getBoxAreaArray()) {
        const QVariantMap entry = area.toMap();
        if (entry.value(book::kBoxArea).toString().compare(set->guideLineType(), Qt::CaseInsensitive) == 0) {
            // The first area of the set's type decides; later ones of the same type are not looked
            // at.
            drawable = !entry.value(book::kBoxMountArea).toList().isEmpty();
            break;
        }
    }
    if (!drawable)
        return;

    const QRectF rect = placeThumbnail(item);
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect.toAlignedRect(), Qt::white);
    set->drawGuideLine(painter, rect);
    // The border comes last, so that guide lines at the edge do not cover it.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

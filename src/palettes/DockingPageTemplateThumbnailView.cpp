/*
 * Keeps the templates below the template root in a cache and shows those that fit the active page.
 * The main thread builds and edits the cache; a listing worker takes a snapshot of it there, tests
 * the templates against the page and publishes the result. The page ID, folder and cache
 * generation of the last completed filtering are remembered in m_filtered, guarded by
 * m_filteredMutex, so a repeated request with the same three is skipped unless an update is
 * forced.
 */
#include "palettes/DockingPageTemplateThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingPageTemplateThumbnailItem.h"
#include "palettes/PalettesKeys.h"
#include "platform/MainThread.h"
#include "project/CProject.h"
#include "project/ConversionRules.h"
#include "project/ProjectBookIndexServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include <atomic>
#include <optional>
#include <vector>

namespace {

constexpr int kPageTemplateDragImageMaxSide = 100;
const QColor kPageTemplateFrameColor(64, 64, 64);

const DockingPageTemplateThumbnailItem* templateItemOf(const BaseThumbnailItem& item)
{
    // Null for an item of another class; callers test for it before using the result.
    return dynamic_cast<const DockingPageTemplateThumbnailItem*>(&item);
}

// One filtering's book index. Every template asks for its product's book spec
// twice (the page description, the conversion rules); templates of one product
// share the answers, so a filtering reads each book spec once. Answers are
// kept only for the filtering: an updated definition file counts at the next.
class FilteringBookIndex : public ProjectBookIndexReader {
public:
    explicit FilteringBookIndex(std::unique_ptr<ProjectBookIndexReader> index)
        : m_index(std::move(index))
    {
    }

    bool ReadXMLFile(const QString& path, const std::string& bookTypeCode, const std::string& sizeCode) override
    {
        // The answers kept below are not dropped here, so the index must be read before the first
        // lookup. The filtering holds its reader as const and cannot call this.
        return m_index->ReadXMLFile(path, bookTypeCode, sizeCode);
    }
    bool isHidden() const override { return m_index->isHidden(); }
    bool isMessage() const override { return m_index->isMessage(); }
    QString openMessage() const override { return m_index->openMessage(); }
    bool isConvert() const override { return m_index->isConvert(); }
    QVariantList bookTypes() const override { return m_index->bookTypes(); }
    QVariantList sizeGroups() const override { return m_index->sizeGroups(); }
    QVariantList pageGroups() const override { return m_index->pageGroups(); }
    QVariantList finishGroups() const override { return m_index->finishGroups(); }
    QVariantList colorSpaceGroups() const override { return m_index->colorSpaceGroups(); }
    QString GetBookSpecFilePath(const CBookInfo& product) const override
    {
        return m_index->GetBookSpecFilePath(product);
    }
    QVariantMap GetSpecPageInfo(const QString& specPath, const QString& pageFileId) const override
    {
        // The line break keeps the two parts apart: without it, "a" with "bc" and "ab" with "c"
        // would share one entry.
        const QString key = specPath + QLatin1Char('\n') + pageFileId;
        auto known = m_pages.constFind(key);
        if (known == m_pages.cend())
            known = m_pages.insert(key, m_index->GetSpecPageInfo(specPath, pageFileId));
        return known.value();
    }
    std::optional<QVariantList> ReadConvRuleInfo(const CBookInfo& product) const override
    {
        // The five codes together identify the product. A missing answer is kept as well, so a
        // product without readable rules is asked for once per filtering and not once per
        // template.
        const QString key = QString::fromStdString(product.bookType + '\n' + product.size + '\n' + product.page + '\n'
                                                   + product.finish + '\n' + product.colorSpace);
        auto known = m_rules.constFind(key);
        if (known == m_rules.cend())
            known = m_rules.insert(key, m_index->ReadConvRuleInfo(product));
        return known.value();
    }
    void setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue& size, const TTKRXMLValue& page,
                        const TTKRXMLValue& finish, const TTKRColorSpace& colorSpace) override
    {
        m_index->setUserDefault(bookType, size, page, finish, colorSpace);
    }

private:
    std::unique_ptr<ProjectBookIndexReader> m_index;
    // Const lookups fill these tables without a lock, so one instance must stay on one thread.
    mutable QHash<QString, QVariantMap> m_pages;
    mutable QHash<QString, std::optional<QVariantList>> m_rules;
};

// Whether path lies inside folder (at any depth). A folder whose name only
// begins with the other's ("Favorite2") is another folder.
bool isInsideFolder(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

DockingPageTemplateThumbnailView::DockingPageTemplateThumbnailView(QWidget* parent)
    : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabPageTemplate), parent)
{
    // Fills the cache during construction, so a listing started afterwards has templates to
    // filter.
    createThumbnailItemALL();
}

DockingPageTemplateThumbnailView::~DockingPageTemplateThumbnailView()
{
    // The listing workers call into this object: none outlives any part of it.
    stopThumbnailThreads();
    m_thumbnailBaseArray.clear();
}

// ---- the cache (main thread) ----

void DockingPageTemplateThumbnailView::createThumbnailItemALL()
{
    // Compared again after the parallel read. If this run is number 5 and a nested rebuild becomes
    // 6, the nested one stores its items first; this run then finds 6 and drops its own older
    // result.
    const quint64 rebuild = ++m_cacheRebuilds;
    const QString root = TKRUtils::pageTemplateRootFolderPath();
    QStringList paths;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path relative to the root, which must not end in a slash. The dot test sees just the
        // first component: with root "/t", "/t/.x/a" is skipped here, while "/t/c/.a" becomes
        // "c/.a" and is left to isValidFile().
        const QString subPath = path.mid(root.size() + 1);
        if (subPath.startsWith(QLatin1Char('.')) || !isValidFile(path))
            continue;
        paths.append(path);
    }
    // Each file's thumbnail is checked and decoded; the files are read side by
    // side and the items kept in the order of the paths.
    std::vector<TemplateItemPtr> read(std::size_t(paths.size()));
    // Readers claim indexes from this counter, so no two of them write the same slot and the
    // vector, sized beforehand, needs no lock. A reader stops when the index it draws reaches the
    // number of paths.
    std::atomic<qsizetype> next{0};
    foundation::runOnThreadPool(foundation::thumbnailPassThreadCount(0, paths.size()), [&] {
        for (qsizetype k = next++; k < paths.size(); k = next++)
            read[std::size_t(k)] = DockingPageTemplateThumbnailItem::readTemplate(paths.at(k));
    });
    // Waiting for the readers serves the main thread's queue, so another
    // rebuild (a drop's notice, a watcher's report) may have run meanwhile: it
    // began later, saw the folder as it is now, and its cache stands.
    if (m_cacheRebuilds != rebuild)
        return;
    // Unreadable templates left null slots; dropping them here lets later code dereference cache
    // entries without a check.
    QList<TemplateItemPtr> items;
    for (const TemplateItemPtr& item : read)
        if (item)
            items.append(item);
    // The new list is in place before cacheChanged() is called, the order kept wherever the cache
    // is edited.
    m_thumbnailBaseArray = std::move(items);
    cacheChanged();
}

void DockingPageTemplateThumbnailView::setForcedUpdate(bool forced)
{
    // Set before the rebuild, so a listing that starts during it already ignores the remembered
    // filtering. The flag stays on until a parent listing completes.
    m_isForcedUpdate = forced;
    if (forced)
        createThumbnailItemALL();
}

bool DockingPageTemplateThumbnailView::hasCacheItem(const QString& path) const
{
    for (const TemplateItemPtr& item : m_thumbnailBaseArray)
        if (item->filePath() == path)
            return true;
    return false;
}

bool DockingPageTemplateThumbnailView::removeCacheItem(const QString& path)
{
    // Stops at the first match, as the cache is meant to hold one entry per path.
    for (qsizetype i = 0; i < m_thumbnailBaseArray.size(); ++i) {
        if (m_thumbnailBaseArray.at(i)->filePath() == path) {
            m_thumbnailBaseArray.removeAt(i);
            cacheChanged();
            return true;
        }
    }
    return false;
}

void DockingPageTemplateThumbnailView::reloadPageTemaplte(const QString& path)
{
    // The old entry goes before the file is read, so a template that has become unreadable
    // disappears. One that reads well moves to the end of the cache until the next rebuild. An
    // empty path changes nothing in the cache and just lists again.
    if (!path.isEmpty()) {
        removeCacheItem(path);
        if (TemplateItemPtr item = DockingPageTemplateThumbnailItem::readTemplate(path)) {
            m_thumbnailBaseArray.append(item);
            cacheChanged();
        }
    }
    listAgain();
}

void DockingPageTemplateThumbnailView::didTrashFiles(const QStringList& files)
{
    // Paths that are not in the cache are passed over.
    for (const QString& file : files)
        removeCacheItem(file);
}

void DockingPageTemplateThumbnailView::droppedFilesCopied()
{
    // The cache is not touched here; the new files enter it through a later rebuild.
    platform::NotificationCenter::defaultCenter().post(palettes::kUpdatePageTemplate, this);
}

void DockingPageTemplateThumbnailView::addSelectedFileToFavorites()
{
    for (const QString& favorite : copySelectedFilesToFavorites()) {
        // A favorite already cached keeps its entry, which avoids a second one for the same path.
        if (hasCacheItem(favorite))
            continue;
        if (TemplateItemPtr item = DockingPageTemplateThumbnailItem::readTemplate(favorite)) {
            m_thumbnailBaseArray.append(item);
            cacheChanged();
        }
    }
}

// ---- the active page ----

void DockingPageTemplateThumbnailView::setActivePageNum(qint64 page)
{
    // Without a page the remembered filtering is dropped, so the two getters below return empty
    // strings and the next listing cannot be skipped as a repeat.
    if (page < 0) {
        std::lock_guard lock(m_filteredMutex);
        m_filtered.reset();
    }
    // exchange() stores the new page before the listing starts and returns the old one, so setting
    // the same page twice lists once.
    if (m_activePageNum.exchange(page) != page)
        listAgain();
}

QString DockingPageTemplateThumbnailView::getActivePageID() const
{
    // Describes the last completed filtering, so it can lag behind setActivePageNum() while a
    // listing is running.
    std::lock_guard lock(m_filteredMutex);
    return m_filtered ? m_filtered->pageId : QString();
}

QString DockingPageTemplateThumbnailView::getActiveThumbPath() const
{
    std::lock_guard lock(m_filteredMutex);
    return m_filtered ? m_filtered->folder : QString();
}

// ---- filtering (listing worker) ----

void DockingPageTemplateThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    // What the filtering works on, as the main thread holds it now.
    std::shared_ptr<TKRAlbumObject> album;
    QString pageId;
    QList<TemplateItemPtr> cache;
    quint64 generation = 0;
    // Read once, so the page ID and the later tests refer to the same page even if the active page
    // changes meanwhile.
    const qint64 pageNum = m_activePageNum.load();
    // The lambda fills locals by reference, so it must have finished before the worker goes on.
    platform::runOnMainThread(
        [&] {
            album = activeAlbum();
            const TKRAlbumObject::PageRef page =
                album && pageNum >= 0 ? album->getPageObjectAtPage(pageNum) : TKRAlbumObject::PageRef();
            // Clearing the album lets the single test below cover a missing album, a negative page
            // number and a page that was not found.
            if (page)
                pageId = page->getPageFileId();
            else
                album = nullptr;
            // The snapshot shares the items but not later changes to the list. Its generation is
            // read in the same main-thread call, so the two belong together.
            cache = m_thumbnailBaseArray;
            generation = m_cacheGeneration;
        },
        true);

    // Without an active page nothing is shown.
    if (!album) {
        // A call that is not for the parent leaves the grid as it is.
        if (isParent) {
            emptyItemsForListing();
            if (!isListingCancelled())
                publishListing(path);
        }
        return;
    }
    if (isListingCancelled())
        return;

    const QString root = TKRUtils::pageTemplateRootFolderPath();
    // An empty path stands for the template root.
    const Filtered wanted{pageId, path.isEmpty() ? root : path, generation};
    const bool forced = m_isForcedUpdate.load();
    {
        // Checked before the grid is emptied, so a skipped request leaves the shown items in
        // place. The same page and folder with a cache generation of 8 instead of 7 is filtered
        // again.
        std::lock_guard lock(m_filteredMutex);
        if (!forced && m_filtered && m_filtered->pageId == wanted.pageId && m_filtered->folder == wanted.folder
            && m_filtered->cacheGeneration == wanted.cacheGeneration)
            return;
    }
    ++m_filterRunCount;
    if (isParent)
        emptyItemsForListing();

    // An unreadable book index shows nothing, and the next listing tries again.
    const auto finish = [&](bool remember) {
        // A cancelled run is neither published nor remembered and leaves the forced flag set, so
        // the same request is worked through again next time.
        if (!isParent || isListingCancelled())
            return;
        publishListing(path);
        if (!remember)
            return;
        {
            std::lock_guard lock(m_filteredMutex);
            m_filtered = wanted;
        }
        m_isForcedUpdate = false;
    };
    // An empty cache needs no book index, and its empty result is valid enough to remember.
    if (cache.isEmpty()) {
        finish(true);
        return;
    }
    std::unique_ptr<ProjectBookIndexReader> read = CProject::ReadBookIndex();
    if (!read) {
        finish(false);
        return;
    }
    const FilteringBookIndex bookIndex(std::move(read));
    CProject engine;
    // The album taken together with the page ID, so the test does not mix two books.
    engine.m_album = album;
    const auto usable = [&](const DockingPageTemplateThumbnailItem& item) {
        // A template of another page ID that no rule of its product maps onto
        // the page is refused whatever else the test finds; its book file's
        // page description need not be read.
        const CBookInfo product{item.bookType().toStdString(), item.bookSize().toStdString(),
                                item.bookNumber().toStdString(), item.bookFinish().toStdString(),
                                item.bookColor().toStdString()};
        // Missing rules refuse a template even if its page ID equals the page's. An empty rule
        // list refuses it only when the IDs differ.
        const std::optional<QVariantList> rules = bookIndex.ReadConvRuleInfo(product);
        if (!rules
            || (item.bookPageID() != pageId && project::CountConversionRuleMatches(*rules, item.bookPageID(), pageId) == 0))
            return false;
        return engine.isUsePageTemplateData(bookIndex, item.filePath().toStdString(), pageNum, item.bookPageID(),
                                            item.bookType(), item.bookSize(), item.bookNumber(), item.bookFinish(),
                                            item.bookColor());
    };

    const QString favorites = TKRUtils::pageTemplateFavoriteFolderPath();
    const bool rootView = wanted.folder == root;
    // Favorites can be copies of templates in other folders, so the root view holds them back
    // until the others are tested. If "c/a" is shown, a favorite named "a" is left out; if "c/a"
    // does not fit the page, the favorite is tested itself.
    QList<TemplateItemPtr> setAside;
    QSet<QString> shownNames;
    BaseThumbnailView::ItemList shown;
    // Asked before each template. Leaving here skips finish(), so a half-done list is not
    // published.
    const auto stopped = [this] {
        if (!isListingCancelled())
            return false;
        qWarning("Stop Read PageTemplate !!!!");
        return true;
    };
    for (const TemplateItemPtr& item : std::as_const(cache)) {
        if (stopped())
            return;
        if (rootView && isInsideFolder(item->filePath(), favorites)) {
            setAside.append(item);
            continue;
        }
        // A category shows only the templates directly inside it.
        if (!rootView && QFileInfo(item->filePath()).path() != wanted.folder)
            continue;
        if (usable(*item)) {
            shown.append(item);
            shownNames.insert(item->fileName());
        }
    }
    // Names are not added to shownNames here, so two favorites with the same name in different
    // subfolders can both appear, after the other templates.
    for (const TemplateItemPtr& item : std::as_const(setAside)) {
        if (stopped())
            return;
        if (!shownNames.contains(item->fileName()) && usable(*item))
            shown.append(item);
    }
    // Handed over in one go, after both loops and before finish() publishes the listing.
    addThumbnailObjects(shown);
    finish(true);
    if (rootView && isParent && !isListingCancelled() && isObserveParentFolder()) {
        // The root view shows every category: each is watched.
        QStringList folders{wanted.folder};
        QDirIterator it(wanted.folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            folders.append(it.next());
        // With no subfolder the list holds just the root, and no wider watch is started here.
        if (folders.size() > 1)
            startObserveFolder(folders);
    }
}

// ---- actions ----

void DockingPageTemplateThumbnailView::apply()
{
    // With several templates selected, the first one is applied.
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    platform::NotificationCenter::defaultCenter().post(canvas::kApplyPageTemplate, this,
                                                       {{canvas::kTemplateFilePath, selected.first()->filePath()}});
}

QImage DockingPageTemplateThumbnailView::draggImage() const
{
    const ItemPtr current = currentShownItem();
    const auto* item = current ? templateItemOf(*current) : nullptr;
    // A null image when there is no current item or it is of another class.
    return item ? reducedDragImage(item->thumbnailImage(), kPageTemplateDragImageMaxSide) : QImage();
}

// ---- drawing (main thread) ----

QRectF DockingPageTemplateThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    const DockingPageTemplateThumbnailItem* entry = templateItemOf(item);
    // Without an image there is no size to fit, so the rectangle is empty.
    if (!entry || entry->thumbnailImage().isNull())
        return {};
    const foundation::ThumbGridMetrics& m = metrics();
    const double r = m.thumbnailSizeRate;
    const double ih = m.isInfoView ? double(m.infoViewAddBottomHeight) : 0;
    // The margins are scaled by r and split evenly between opposite sides. For a 200 x 200 cell at
    // 0,0 with r 1, addWidth 20, addHeight 20 and an info height of 30, the area starts at 10,25
    // and measures 180 x 150.
    const QRectF area(cell.x() + m.addWidth * r / 2, cell.y() + (ih + m.addHeight) * r / 2,
                      cell.width() - m.addWidth * r, cell.height() - (ih + m.addHeight) * r);
    return TKRUtils::CalcFittingRect(area, QRectF(QPointF(), QSizeF(entry->thumbnailImage().size())));
}

void DockingPageTemplateThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    const DockingPageTemplateThumbnailItem* entry = templateItemOf(item);
    // Items still in the grid are not drawn once the page is gone.
    if (activePageNum() < 0 || !entry)
        return;
    const QRectF rect = placeThumbnail(item);
    if (rect.isEmpty())
        return;
    drawThumbnailImage(painter, entry->thumbnailImage(), rect, 0);
    // The painter is shared with other drawing, so its state is put back afterwards. Antialiasing
    // is off to keep the thin frame sharp, and the brush is cleared because drawRect() would
    // otherwise fill over the thumbnail.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kPageTemplateFrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

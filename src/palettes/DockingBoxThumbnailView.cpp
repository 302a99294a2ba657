/*
 * Lists the box templates of a folder and narrows them to those that suit the active page. A
 * listing worker fills the thumbnail array; makeThumbnailViewArray then gathers the page, its
 * photo counts and the switches into a FilterRun, and one filter worker tests each template, first
 * against the page's box areas (the candidates) and then with refineBox (the shown cells).
 * m_layoutBoxMutex guards the layout boxes and m_candidatesMutex the candidates, and the filter
 * worker posts its redraws to the main thread without waiting. A new run starts after the previous
 * worker has been stopped and joined.
 */
#include "palettes/DockingBoxThumbnailView.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesTemplateCacheServices.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A new filter worker first stops the running one under the first lock;
// stopping itself is serialised by the second. Neither is held while waiting.
std::mutex s_stopThreadMutex;
std::mutex s_cancelImageThreadMutex;

const QString kBoxGridShapeSquare = QStringLiteral("square");
const QString kBoxGridShapeVertical = QStringLiteral("vertical");
const QString kBoxGridShapeHorizontal = QStringLiteral("horizontal");

bool boxSetting(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox, key);
}

// Whether the file lies inside the folder (at any depth). A plain substring
// test would put ".../Box/Cat2" under ".../Box/Cat".
bool isBoxTemplateInFolder(const QString& file, const QString& folder)
{
    // Without this test an empty folder would give the prefix "/", which every absolute path
    // starts with.
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return file.startsWith(prefix);
}

// Null for an item of another class; the callers skip such items.
DockingBoxThumbnailItem* boxItemOf(BaseThumbnailItem* item)
{
    return dynamic_cast<DockingBoxThumbnailItem*>(item);
}

const DockingBoxThumbnailItem* boxItemOf(const BaseThumbnailItem* item)
{
    return dynamic_cast<const DockingBoxThumbnailItem*>(item);
}

} // namespace

// The workers copy m_self into the calls they post, and each call tests it on the main thread
// before it touches the view.
DockingBoxThumbnailView::DockingBoxThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
    , m_self(this)
{
    setType(0);
    setIsObserveParentFolder(true);
    setAcceptDrops(true);
}

DockingBoxThumbnailView::~DockingBoxThumbnailView()
{
    // Set before the waits below, so that a filter run requested meanwhile is turned away by
    // makeThumbnailViewArray or requestFilterRun.
    m_closing = true;
    // A listing may still hand the start of a filter run to this thread;
    // with the listings gone no run starts any more.
    stopThumbnailThreads();
    stopMakeBoxImageThread();
    // stopMakeBoxImageThread returns at once when a stop is already under way. The worker uses
    // this object's members, so it must have ended before they are destroyed.
    m_filterWorker.join();
}

// ---- the active page ----

void DockingBoxThumbnailView::setActivePageNum(qint64 page, qint64 boxNum)
{
    const bool boxChanged = boxNum != m_selectBoxNum.load();
    if (!boxChanged && page == m_activePageNum.load())
        return;
    // The worker takes its short way out only for a negative page with an unchanged box number, so
    // the change is noted before the run is gathered.
    m_bBoxUpdate = boxChanged;
    m_activePageNum = page;
    m_selectBoxNum = boxNum;
    makeThumbnailViewArray(true, false);
}

BaseThumbnailView::ItemList DockingBoxThumbnailView::activePageThumbnailArray() const
{
    // Answers a copy, since the filter worker replaces the list each time it finds another
    // candidate.
    std::lock_guard lock(m_candidatesMutex);
    return m_activePageBoxTemplateArray;
}

// ---- filter runs ----

DockingBoxThumbnailView::BoxFilter DockingBoxThumbnailView::currentFilter() const
{
    using Key = TKRConfigurationData::BoxKey;
    // Gathers the switches once for a run, so that all templates of the run are judged alike even
    // if a setting changes meanwhile. The organizer and selection counts are left to the caller.
    BoxFilter filter;
    filter.selectBoxType = boxSetting(Key::SelectBoxType);
    filter.interlockWithImages = boxSetting(Key::InterlockWithImages);
    filter.interlockWithAspect = boxSetting(Key::InterlockWithAspect);
    filter.includeSquare = boxSetting(Key::IncludeSquare);
    filter.selectBoxNum = m_selectBoxNum.load();
    filter.formImage = m_formImage;
    return filter;
}

// Answers false when the view is closing, or when isActive is set and the page's photo counts are
// the same as at the last run. The selection is cleared even in that second case.
bool DockingBoxThumbnailView::makeThumbnailViewArray(bool makeBoxImage, bool isActive)
{
    if (m_closing)
        return false;
    removeSelIndexes();

    FilterRun run;
    // The run keeps its own list of shared items, so they stay alive while a new listing empties
    // the thumbnail array.
    run.items = thumbnailArray();
    run.makeBoxImage = makeBoxImage;
    run.activePageNum = m_activePageNum.load();
    run.boxUpdate = m_bBoxUpdate.load();

    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    // Page numbers count from 0; one outside the album leaves the run without a page, and the
    // worker then shows no template.
    if (album && run.activePageNum >= 0 && run.activePageNum < album->getPageArray().size())
        run.page = album->getPageArray().at(run.activePageNum);

    qsizetype organizerCount = 0;
    qsizetype selectionCount = 0;
    if (!run.page) {
        removeAllToolTips();
    } else {
        const QVariantMap counts = run.page->numberOfImageCnt();
        if (isActive && m_formImage.size() == 3 && m_formImage == counts)
            return false;
        m_formImage = counts;
        removeAllToolTips();
        organizerCount = run.page->organizerData().size();
        selectionCount = run.page->selectingUnlockAndHasImageBoxObject().size();
    }
    // Comes after m_formImage is renewed, because currentFilter copies it into the filter.
    run.filter = currentFilter();
    run.filter.organizerCount = organizerCount;
    run.filter.selectionCount = selectionCount;
    requestFilterRun(std::move(run));
    return true;
}

void DockingBoxThumbnailView::requestFilterRun(FilterRun run)
{
    // While this thread waits for the running worker, a newer request only
    // replaces the one to start.
    m_pendingRun = std::move(run);
    if (m_stopping)
        return;
    stopMakeBoxImageThread();
    // Tested again after the wait: the view may have begun to close, or the pending run may
    // already have been taken.
    if (m_closing || !m_pendingRun)
        return;
    std::lock_guard lock(s_stopThreadMutex);
    FilterRun next = std::move(*m_pendingRun);
    m_pendingRun.reset();
    // Raised before the start because the worker lowers it when it ends. Raised afterwards, it
    // could overwrite the reset of a quick worker and stay up for good.
    m_doMakeBoxImageThread = true;
    ++m_filterRunCount;
    if (!m_filterWorker.start([this, next = std::move(next)] { threadMakeBoxImage(next); }))
        m_doMakeBoxImageThread = false;
}

void DockingBoxThumbnailView::stopMakeBoxImageThread()
{
    // A nested call returns without waiting, so a caller cannot conclude from the return that the
    // worker has ended.
    if (m_stopping)
        return;
    m_stopping = true;
    {
        std::lock_guard lock(s_cancelImageThreadMutex);
        m_stopMakeImage = true;
    }
    // The worker never waits for this thread, so waiting for it needs no
    // events served: this may run inside a hand-off of the listing worker,
    // where the event loop cannot deliver another one.
    while (m_filterWorker.isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_filterWorker.join();
    // Lowered only after the join; earlier, the old worker could miss the request and run on, and
    // if it stayed raised the next worker would stop at its first test.
    m_stopMakeImage = false;
    m_stopping = false;
}

void DockingBoxThumbnailView::updatePaneLater(bool relayout)
{
    // The call is posted without waiting, so the view may be gone when it runs. The cells are laid
    // out before the repaint and before the pane adjusts itself to them.
    QPointer<DockingBoxThumbnailView> self = m_self;
    platform::runOnMainThread(
        [self, relayout] {
            if (!self)
                return;
            if (relayout)
                self->setRelatedDispArg(true);
            self->update();
            if (DockingView* owner = self->pane()) {
                owner->updateTumbnail();
                owner->horizonScrollUpdate();
            }
        },
        false);
}

void DockingBoxThumbnailView::relayoutAndDrawLater()
{
    // One re-layout waits at a time; it lays out every cell shown by then.
    if (m_relayoutPosted.exchange(true))
        return;
    QPointer<DockingBoxThumbnailView> self = m_self;
    platform::runOnMainThread(
        [self] {
            if (!self)
                return;
            // Lowered before the work, so that a template added during the re-layout posts another
            // one. Twenty templates accepted before the main thread gets here cost a single
            // re-layout.
            self->m_relayoutPosted = false;
            self->setRelatedDispArg(true);
            for (const ItemPtr& shown : self->viewArray())
                self->drawThumbnailAndInfoString(shown);
        },
        false);
}

void DockingBoxThumbnailView::threadMakeBoxImage(const FilterRun& run)
{
    // Nothing here waits for the main thread: whoever stops this worker may
    // wait for it where no event can be served.
    foundation::yieldToMainThread();
    QPointer<DockingBoxThumbnailView> self = m_self;
    // Shown cells and candidates are emptied first, so nothing chosen for the previous page stays
    // in the grid while the new run goes on.
    setViewArray({});
    {
        std::lock_guard lock(m_candidatesMutex);
        m_activePageBoxTemplateArray.clear();
    }
    if (!stopRequested()) {
        platform::runOnMainThread(
            [self] {
                if (!self)
                    return;
                self->update();
                if (DockingView* owner = self->pane())
                    owner->waitTumbnail();
            },
            false);
    }

    // The running flag goes down before the repaint, because drawByDrawRect holds the no-match
    // message back while a run is going on.
    const auto finish = [this] {
        m_doMakeBoxImageThread = false;
        setNeedsDisplay();
        foundation::wakeMainThread();
    };
    // With no page and an unchanged box number there is nothing to test; the grid stays empty.
    if (run.activePageNum < 0 && !run.boxUpdate) {
        if (!stopRequested())
            updatePaneLater(true);
        finish();
        return;
    }

    // All layout boxes are reset under one lock before the loop, which then makes the image again
    // for each visible template whose isMakeImage answers false.
    if (run.makeBoxImage) {
        std::lock_guard lock(m_layoutBoxMutex);
        for (const ItemPtr& item : run.items)
            if (DockingBoxThumbnailItem* box = boxItemOf(item.get()))
                box->layoutBox().resetLayoutBoxImage();
    }

    const QVariantList boxAreas = run.page ? run.page->getBoxAreaArray() : QVariantList();
    ItemList candidates;
    ItemList shown;
    for (const ItemPtr& item : run.items) {
        if (stopRequested())
            break;
        DockingBoxThumbnailItem* box = boxItemOf(item.get());
        // Without a page every item is skipped, so candidates and shown cells both end up empty.
        if (!box || !run.page)
            continue;
        std::optional<BaseLayoutBox::Elements> elements;
        {
            // The lock is taken for one template at a time, so that painting and the mirror
            // switches get their turn in between. The elements are copied out, and refineBox works
            // on them after the lock is released.
            std::lock_guard lock(m_layoutBoxMutex);
            if (!box->layoutBox().isVisible(boxAreas))
                continue;
            if (!box->layoutBox().isMakeImage())
                box->layoutBox().makeBoxImage(*run.page);
            elements = box->layoutBox().boxInfoArray();
        }
        // Recorded before refineBox decides, so that the no-match message and showAllCandidates
        // also know the templates the switches filter out.
        candidates.append(item);
        {
            std::lock_guard lock(m_candidatesMutex);
            m_activePageBoxTemplateArray = candidates;
        }
        if (!refineBox(elements, run.filter))
            continue;
        shown.append(item);
        setViewArray(shown);
        // Only cells in sight are drawn now; the rest come with the last redisplay.
        relayoutAndDrawLater();
    }
    // A stopped run skips this last update but still goes through finish, which lowers the running
    // flag.
    if (!stopRequested())
        updatePaneLater(true);
    finish();
}

// ---- the filter ----

bool DockingBoxThumbnailView::refineBoxSelectNum(const BaseLayoutBox::Elements& boxes, qint64 selectBoxNum)
{
    return boxes.size() == selectBoxNum;
}

// True when at least one box is square. A default rectangle is passed over, and an empty list
// gives false.
bool DockingBoxThumbnailView::refineBoxWithSquare(const BaseLayoutBox::Elements& boxes)
{
    return std::any_of(boxes.cbegin(), boxes.cend(), [](const BaseLayoutBox::Element& box) {
        return box.rect != QRectF() && TKRBoxTemplate::isSquare(box.rect);
    });
}

// Compares how many boxes and photos there are of each shape, in whatever order they come. With
// photo counts of square 1, vertical 1, horizontal 1, a template with one box of each passes; one
// with two vertical boxes and a square has the right total of 3 but fails on vertical, 2 against
// 1.
bool DockingBoxThumbnailView::refineBoxWithAspectRatio(qsizetype photoCount, const BaseLayoutBox::Elements& boxes,
                                                       const QVariantMap& formImage)
{
    if (photoCount != boxes.size() || formImage.isEmpty())
        return false;
    qint64 square = 0;
    qint64 vertical = 0;
    qint64 horizontal = 0;
    for (const BaseLayoutBox::Element& box : boxes) {
        // Square is tested first, so a square box is counted once and never as vertical or
        // horizontal. The box's rotation is considered only in the vertical test.
        if (TKRBoxTemplate::isSquare(box.rect))
            ++square;
        else if (TKRBoxTemplate::isVerticalImageOrBox(box.rect, box.degree))
            ++vertical;
        else
            ++horizontal;
    }
    return square == formImage.value(kBoxGridShapeSquare).toLongLong()
           && vertical == formImage.value(kBoxGridShapeVertical).toLongLong()
           && horizontal == formImage.value(kBoxGridShapeHorizontal).toLongLong();
}

// Selected photos come before the chosen box number. With selectBoxNum 4, two photos selected,
// selectBoxType and includeSquare on and the aspect switch off, countRule is false for a two-box
// template, yet it passes because n equals selectionCount. Without a selection the chosen number
// counts in every branch.
bool DockingBoxThumbnailView::refineBox(const std::optional<BaseLayoutBox::Elements>& boxes, const BoxFilter& filter)
{
    // A layout box without elements is treated as an empty list, so n is 0.
    const BaseLayoutBox::Elements none;
    const BaseLayoutBox::Elements& list = boxes ? *boxes : none;
    const qsizetype n = list.size();
    const bool countRule = filter.selectBoxNum == 0 || refineBoxSelectNum(list, filter.selectBoxNum);
    if (!filter.selectBoxType)
        return countRule;
    // Consulted only where the aspect switch is off; with it on, squares are compared with the
    // number of square photos instead.
    const bool squareAllowed = filter.includeSquare || !refineBoxWithSquare(list);
    if (filter.selectionCount > 0) {
        if (filter.interlockWithAspect)
            return refineBoxWithAspectRatio(filter.selectionCount, list, filter.formImage);
        return n == filter.selectionCount && squareAllowed;
    }
    if (!filter.interlockWithImages)
        return countRule;
    if (filter.interlockWithAspect)
        return refineBoxWithAspectRatio(filter.organizerCount, list, filter.formImage) && countRule;
    // The test for more than 0 keeps a template without boxes from matching a page without photos,
    // where 0 would equal 0.
    return filter.organizerCount > 0 && n == filter.organizerCount && squareAllowed && countRule;
}

// ---- the palette's switches ----

void DockingBoxThumbnailView::forEachBoxItem(const std::function<void(DockingBoxThumbnailItem&)>& fn)
{
    const ItemList items = thumbnailArray();
    // Held for the whole walk, and a std::mutex cannot be locked twice by one thread, so fn must
    // not call anything that takes it.
    std::lock_guard lock(m_layoutBoxMutex);
    for (const ItemPtr& item : items)
        if (DockingBoxThumbnailItem* box = boxItemOf(item.get()))
            fn(*box);
}

// Goes through the item's setter, which keeps item and layout box in step. Only a repaint follows:
// mirroring starts no filter run, so the same templates stay shown.
void DockingBoxThumbnailView::reverseVertical(bool reverse)
{
    forEachBoxItem([reverse](DockingBoxThumbnailItem& item) { item.setVerticalReverse(reverse); });
    update();
}

void DockingBoxThumbnailView::reverseHorizontal(bool reverse)
{
    forEachBoxItem([reverse](DockingBoxThumbnailItem& item) { item.setHorizontalReverse(reverse); });
    update();
}

// Brings the templates already listed up to the current setting; those listed later take it in
// addBoxItem.
void DockingBoxThumbnailView::setReArrangeBoxFlag()
{
    const bool dispose = boxSetting(TKRConfigurationData::BoxKey::Relocation);
    forEachBoxItem([dispose](DockingBoxThumbnailItem& item) { item.setDispose(dispose); });
}

void DockingBoxThumbnailView::setAspectRatioFlag()
{
    const bool aspect = boxSetting(TKRConfigurationData::BoxKey::InterlockWithAspect);
    forEachBoxItem([aspect](DockingBoxThumbnailItem& item) { item.setAspectRatio(aspect); });
}

// ---- listing ----

void DockingBoxThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    QPointer<DockingBoxThumbnailView> self = m_self;
    // The listing worker waits here until the main thread has requested the run, but not for the
    // filtering, which goes on in the filter worker.
    const auto startFilterRun = [self] {
        platform::runOnMainThread(
            [self] {
                if (self)
                    self->makeThumbnailViewArray(true, false);
            },
            true);
    };
    if (isParent) {
        // A parent listing starts afresh: it stops thumbnail making and empties the list, and the
        // run requested next clears the cells of the earlier folder.
        stopMakingThumbnail();
        setThumbnailArray(nullptr);
        removeThumbnailAllObject();
        startFilterRun();
        platform::runOnMainThread(
            [self] {
                if (self)
                    self->update();
            },
            true);
    }

    book::BoxTemplateEntries entries = palettes::readBoxTemplateArray();
    // The path order set here is the order in the grid, since the filter worker keeps it and
    // sortShownItems does not sort.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const book::BoxTemplateEntry& a, const book::BoxTemplateEntry& b) { return a.filePath < b.filePath; });
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    QSet<QString> listedNames;
    // Points into entries, which therefore must not change until the second loop is done.
    QList<const book::BoxTemplateEntry*> waitingFavorites;
    for (const book::BoxTemplateEntry& entry : std::as_const(entries)) {
        if (isListingCancelled())
            return;
        if (!isBoxTemplateInFolder(entry.filePath, path))
            continue;
        if (isBoxTemplateInFolder(entry.filePath, favorites)) {
            waitingFavorites.append(&entry);
            continue;
        }
        // Favourites are left out when a file of the same name was listed from another folder:
        // with Cat/a.txt listed, a favourite a.txt is not shown again. When the listed folder is
        // the favourites folder itself no name is recorded, so this test leaves none out.
        listedNames.insert(entry.fileName);
        if (createThumbnailItem(entry.filePath, entry.boxInfo) == 1)
            break;
    }
    for (const book::BoxTemplateEntry* entry : std::as_const(waitingFavorites)) {
        if (isListingCancelled())
            return;
        if (listedNames.contains(entry->fileName))
            continue;
        if (createThumbnailItem(entry->filePath, entry->boxInfo) == 1)
            break;
    }

    // A listing that is not the parent's only adds its items; the final filter run, the sorting
    // and the new parent path belong to the parent's call.
    if (!isParent || isListingCancelled())
        return;
    const ItemList none;
    setThumbnailArray(&none);
    startFilterRun();
    doSort(true, true, true);
    setThumbnailParentPath(path);
}

// Uses the template already parsed in the entry, so the file is not read again.
int DockingBoxThumbnailView::createThumbnailItem(const QString& path, const TKRBoxTemplate::Template& boxInfo)
{
    return addBoxItem([&path, &boxInfo](DockingBoxThumbnailItem& item) {
        item.makeBoxInfoDataDic(path, boxInfo);
        return true;
    });
}

// Reads the template from the file, and a file that cannot be read adds no item. The second
// argument is not used.
int DockingBoxThumbnailView::createThumbnailItem(const QString& path, qint64)
{
    return addBoxItem([&path](DockingBoxThumbnailItem& item) { return item.setBoxFilePath(path); });
}

// Answers 0 both for an added template and for one left out, so the listing goes on either way;
// the callers stop on 1.
int DockingBoxThumbnailView::addBoxItem(const std::function<bool(DockingBoxThumbnailItem&)>& fill)
{
    try {
        auto item = std::make_shared<DockingBoxThumbnailItem>();
        // Templates that give no usable layout box are left out silently.
        if (!fill(*item) || !item->layoutBox().isUsableBox())
            return 0;
        item->setDispose(boxSetting(TKRConfigurationData::BoxKey::Relocation));
        addThumbnailObjects({item});
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

bool DockingBoxThumbnailView::isValidFile(const QString& path) const
{
    // Looks at what follows the last dot, in either case: A.TXT and a.b.txt pass, while a file
    // named just txt has no suffix and does not.
    return QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

void DockingBoxThumbnailView::sortShownItems(ItemList&) const
{
    // The filter worker shows the templates in the list's order (by path,
    // favourites last); sorting here would fight its appends.
}

void DockingBoxThumbnailView::reloadBoxData()
{
    // Inside a pane the pane's folder is listed again; without one, the folder listed last.
    const DockingView* shown = pane();
    makeBackgroundImageArray(shown ? shown->folderPath() : thumbnailParentPath(), true);
    if (DockingView* owner = pane()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

// ---- archive and drags ----

QSet<QString> DockingBoxThumbnailView::archiveClasses() const
{
    return DockingThumbnailView::archiveClasses() | DockingBoxThumbnailItem::archiveClasses();
}

BaseThumbnailView::ItemPtr DockingBoxThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    // itemWithCoder answers null for another class name, and the base class then gets its turn,
    // matching the classes joined in archiveClasses.
    if (auto item = DockingBoxThumbnailItem::itemWithCoder(coder))
        return item;
    return DockingThumbnailView::itemWithCoder(coder);
}

QImage DockingBoxThumbnailView::draggImage() const
{
    // The current index counts within the shown cells, not the full list. The worker may have
    // shortened them, so the index is checked against this copy.
    const ItemList items = viewArray();
    const qint64 current = currentIndex();
    if (current < 0 || current >= items.size())
        return {};
    const DockingBoxThumbnailItem* box = boxItemOf(items[current].get());
    if (!box)
        return {};
    std::lock_guard lock(m_layoutBoxMutex);
    return box->layoutBox().layoutBoxImage();
}

// ---- drawing ----

QRectF DockingBoxThumbnailView::previewRect(const foundation::ThumbGridMetrics& m, const QRectF& cell,
                                            const QSizeF& size)
{
    // Centres the scaled preview in the cell less its margins, with the info height kept free at
    // the bottom. At zoom 1, with a cell of 120 x 140, margins of 20 x 20 and an info height of
    // 20, the inner size is 100 x 100; a preview of 80 x 60 then starts at 10 + 10 = 20 across and
    // 20 + 10 = 30 down.
    const double zoom = m.thumbnailSizeRate;
    const double infoHeight = m.isInfoView ? double(m.infoViewAddBottomHeight) : 0.0;
    const QSizeF inner(cell.width() - zoom * m.addWidth, cell.height() - zoom * (m.addHeight + infoHeight));
    const QSizeF image = size * zoom;
    const QPointF origin = cell.topLeft()
                           + QPointF((inner.width() - image.width()) / 2, (inner.height() - image.height()) / 2)
                           + QPointF(zoom * m.addWidth / 2, zoom * m.addHeight / 2);
    return QRectF(origin, image);
}

// An item of another class or without a usable layout box gives an empty rectangle, which
// drawItemPreview takes as nothing to draw.
QRectF DockingBoxThumbnailView::previewRectOf(const foundation::ThumbGridMetrics& metrics, const QRectF& cell,
                                              const BaseThumbnailItem& item, std::mutex& layoutBoxMutex)
{
    const DockingBoxThumbnailItem* box = boxItemOf(&item);
    if (!box)
        return {};
    QSizeF size;
    {
        std::lock_guard lock(layoutBoxMutex);
        if (!box->layoutBox().isUsableBox())
            return {};
        size = box->layoutBoxSize();
    }
    return previewRect(metrics, cell, size);
}

void DockingBoxThumbnailView::drawItemPreview(QPainter& painter, const foundation::ThumbGridMetrics& metrics,
                                              BaseThumbnailItem& item, std::mutex& layoutBoxMutex)
{
    ThumbDisps disps = item.thumbnailDisps();
    disps.thumbRect = previewRectOf(metrics, disps.backRect, item, layoutBoxMutex);
    // Stored before the tests below, so an item that is not drawn does not keep an old preview
    // rectangle.
    item.setThumbDisps(disps);
    const DockingBoxThumbnailItem* box = boxItemOf(&item);
    // Written as "not greater than 0" so that a NaN size is turned away too.
    if (!box || !(disps.thumbRect.width() > 0) || !(disps.thumbRect.height() > 0))
        return;
    QImage image;
    {
        // The image is fetched under the lock and painted after its release, so painting does not
        // hold up the filter worker. Usability is tested again because the lock was free since
        // previewRectOf.
        std::lock_guard lock(layoutBoxMutex);
        if (!box->layoutBox().isUsableBox())
            return;
        image = box->layoutBox().layoutBoxImage();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!image.isNull()) {
        // Source replaces the pixels underneath, even where the image is transparent; the frame is
        // then drawn in the normal mode.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(disps.thumbRect, image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its line, so the half-unit inset keeps the frame inside the
    // preview: for edges at 0 and 100 the lines run at 0.5 and 99.5.
    painter.drawRect(disps.thumbRect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

QRectF DockingBoxThumbnailView::drawNoMatchMessage(QPainter& painter, const QRectF& bounds)
{
    const QString message = platform::localized(QStringLiteral("STR_PAIN_BOX_AREA_MSG"));
    const QFontMetricsF fonts(painter.font());
    QSizeF size = fonts.size(Qt::TextSingleLine, message) + QSizeF(10, 10);
    // The text gets 5 on each side. A text 250 wide needs 260; in bounds of 200 the box shrinks to
    // 198 and the text is elided to 188. The maximum keeps very narrow bounds from giving a
    // negative width.
    if (size.width() > bounds.width())
        size.setWidth(std::max(0.0, bounds.width() - 2));
    QRectF box(QPointF(), size);
    box.moveCenter(bounds.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    painter.fillPath(path, QColor(Qt::lightGray));
    painter.setPen(QPen(QColor(Qt::lightGray).darker(120), 5));
    painter.drawPath(path);
    painter.setPen(Qt::black);
    const QRectF textBox = box.adjusted(5, 5, -5, -5);
    painter.drawText(textBox, Qt::AlignCenter, fonts.elidedText(message, Qt::ElideRight, textBox.width()));
    painter.restore();
    return box;
}

QRectF DockingBoxThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    // The same calculation as in drawItemPreview, so layout and painting agree on where the
    // preview lies.
    return previewRectOf(metrics(), cell, item, m_layoutBoxMutex);
}

void DockingBoxThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    drawItemPreview(painter, metrics(), item, m_layoutBoxMutex);
}

void DockingBoxThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    DockingThumbnailView::drawByDrawRect(painter, rect);
    // The message waits until the run is over, and with no candidates a click would have nothing
    // to show. The emptied area contains no point, so mouseDown cannot hit a message that is no
    // longer drawn.
    if (isMakingBoxImage() || !viewArray().isEmpty() || activePageThumbnailArray().isEmpty()) {
        m_msgArea = QRectF();
        return;
    }
    // Every fitting template was filtered out: say so, in a box that shows
    // them all when clicked.
    m_msgArea = drawNoMatchMessage(painter, this->rect());
}

void DockingBoxThumbnailView::showAllCandidates()
{
    // Puts the candidates past refineBox into the grid. This lasts until the next filter run,
    // which empties the shown cells first.
    setViewArray(activePageThumbnailArray());
    setRelatedDispArg(true);
    update();
    if (DockingView* owner = pane()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

void DockingBoxThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    DockingThumbnailView::mouseDown(event, clickCount);
    // m_msgArea comes from the last paint and is in widget coordinates, like the event's position.
    if (event->button() == Qt::LeftButton && m_msgArea.contains(event->position()))
        showAllCandidates();
}

// ---- context menu, favourites and deleting ----

QMenu* DockingBoxThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    // The selection is settled first because both menu actions work on it; with nothing selected
    // there is no menu.
    selectThumbnailInContextMenu(QPointF(event->pos()));
    if (selectIndexesArray().isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* favorite = menu->addAction(platform::localized(QStringLiteral("STR_MENU_B_FAVORITE")));
    favorite->setEnabled(thumbnailParentPath() != TKRUtils::boxFavoriteFolderPath());
    connect(favorite, &QAction::triggered, this, [this] { addSelectedFileToFavorites(); });
    QAction* remove = menu->addAction(platform::localized(QStringLiteral("STR_MENU_B_DEL")));
    connect(remove, &QAction::triggered, this, [this] { deleteSelectedFile(); });
    return menu;
}

void DockingBoxThumbnailView::addSelectedFileToFavorites()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    if (!QDir().mkpath(favorites))
        return;
    QStringList copied;
    for (const QString& file : files) {
        // QFile::copy never overwrites: an existing favourite ends the operation.
        const QString target = favorites + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!QFile::copy(file, target))
            return;
        copied.append(file);
    }
    // The listing takes its templates from readBoxTemplateArray, so each copy is entered under its
    // new path with the template the item already holds.
    for (const ItemPtr& item : thumbnailArray()) {
        const DockingBoxThumbnailItem* box = boxItemOf(item.get());
        if (!box || !copied.contains(box->filePath()))
            continue;
        palettes::addBoxTemplateArray(favorites + QLatin1Char('/') + QFileInfo(box->filePath()).fileName(),
                                      box->boxInfoDic());
    }
}

void DockingBoxThumbnailView::deleteSelectedFile()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    const int answer = book::askUser(QStringLiteral("STR_PAIN_COMMON_DELETE_TITLE"),
                                     platform::localized(QStringLiteral("STR_PAIN_BOX_ERR_DELETE")),
                                     {QStringLiteral("STR_PAIN_COMMON_DELETE_OK"),
                                      QStringLiteral("STR_PAIN_COMMON_DELETE_CANCEL")});
    // Only answer 0 goes on to delete; any other leaves the files alone.
    if (answer != 0)
        return;
    for (const QString& file : files)
        QFile::moveToTrash(file);
    // The entries are removed before the reload, which would otherwise list them again.
    palettes::deleteBoxTemplateArray(files);
    reloadBoxData();
}

// ---- dropped templates ----

bool DockingBoxThumbnailView::copyDroppedTemplates(const QList<QUrl>& urls)
{
    const DockingView* owner = pane();
    const QString folder = owner ? owner->folderPath() : thumbnailParentPath();
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    // Turns true once a copy is tried, whether or not it succeeds. Dropping a new a.txt, a b.png
    // and a c.txt already in the folder tries only a.txt and reloads once.
    bool attempted = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        if (!source.isFile() || !isValidFile(source.filePath()))
            continue;
        const QString target = folder + QLatin1Char('/') + source.fileName();
        if (QFileInfo::exists(target))
            continue;
        attempted = true;
        QFile::copy(source.filePath(), target);
    }
    if (attempted)
        reloadBoxData();
    return attempted;
}

void DockingBoxThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is accepted here; copyDroppedTemplates sorts out the unsuitable files at
    // the drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    DockingThumbnailView::dragEnterEvent(event);
}

void DockingBoxThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    DockingThumbnailView::dragMoveEvent(event);
}

void DockingBoxThumbnailView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        DockingThumbnailView::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    copyDroppedTemplates(event->mimeData()->urls());
}

/*
 * Lists layout-box templates from a folder, draws their previews for the active page and shows
 * those that pass the chosen filters. A listing worker creates the items, then asks the main
 * thread for a preview run; makeThumbnailViewArray takes a snapshot of page, photos and filter,
 * and the preview worker tests the templates against it. Accepted items travel back through a
 * hand-over buffer that takeOver empties on the main thread. Runs carry a generation number, so
 * results of a replaced run are dropped. Changes of page, area or filter have to be followed by a
 * new run, which most setters start themselves.
 */
#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"

#include "foundation/ThumbListing.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <new>
#include <thread>

namespace autolayout {

// Held over the whole stop and start of a preview run, so that two starts cannot interleave. Both
// mutexes are shared by all strips of the process.
std::mutex s_stopThreadSelectBox;
// Guards the setting of the stop flag.
std::mutex s_cancelImageThreadSelectBox;

} // namespace autolayout

namespace {

bool selectBoxSetting(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox, key);
}

// Gives null for an item of another kind; callers skip such items.
DockingBoxThumbnailItem* selectBoxItemOf(BaseThumbnailItem* item)
{
    return dynamic_cast<DockingBoxThumbnailItem*>(item);
}

QString templateBoxId(const DockingBoxThumbnailItem& item)
{
    return item.boxInfoDic().value(book::kTemplateInformation).value(book::kTemplateBoxId);
}

} // namespace

// m_self is made here once and copied by the workers into the closures they post. A closure that
// runs after the strip is gone finds it null and does nothing.
TKRSelectLayoutBoxThumbnailView::TKRSelectLayoutBoxThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
    , m_self(this)
{
    m_metrics.thumbnailSize = QSizeF(100, 100);
    m_metrics.addWidth = 10;
    m_metrics.addHeight = 28;
    m_metrics.infoViewAddBottomHeight = 18;
    m_metrics.thumbnailSizeRate = 0.8;
    m_thumnailFontSize = 14;
    setType(0);
    setAllowMutiSelect(true);
    setFocusPolicy(Qt::StrongFocus);
}

TKRSelectLayoutBoxThumbnailView::~TKRSelectLayoutBoxThumbnailView()
{
    // Set first, so that makeThumbnailViewArray refuses any further run while the workers are
    // being ended.
    m_closing = true;
    setGridOwner(nullptr);
    // The listings first: one may still hand the start of a preview run to
    // this thread. With them gone no run starts any more.
    stopThumbnailThreads();
    stopMakeBoxImageThread();
    m_previewWorker.join();
}

// ---- what the chooser hands over ----

void TKRSelectLayoutBoxThumbnailView::setActivePageNum(qint64 page)
{
    // The same page number keeps the list. Another one starts a run with new previews.
    if (page == m_activePageNum)
        return;
    m_activePageNum = page;
    makeThumbnailViewArray(true, false);
}

// Only stores the area; the caller has to start the rebuild afterwards, as the chooser does when
// an area is picked.
void TKRSelectLayoutBoxThumbnailView::setBoxAreaDict(const QVariantMap& boxArea, qint64 index)
{
    m_boxAreaDict = boxArea;
    m_boxAreaIndex = index;
}

void TKRSelectLayoutBoxThumbnailView::setInterLock(bool on)
{
    m_isInterLock = on;
    makeThumbnailViewArray(false, false);
}

void TKRSelectLayoutBoxThumbnailView::setAspectRatioFlag(bool on)
{
    m_isAspectRatio = on;
    // The items carry the flag as well, since it concerns them and not only the filter. Templates
    // listed later get it in createThumbnailItem.
    forEachBoxItem([on](DockingBoxThumbnailItem& item) { item.setAspectRatio(on); });
    makeThumbnailViewArray(false, false);
}

void TKRSelectLayoutBoxThumbnailView::setPutInSquare(bool on)
{
    m_isPutInSquare = on;
    makeThumbnailViewArray(false, false);
}

// Works on all listed templates, not just the shown ones, so a template that a later filter brings
// into view has the right state. The lock keeps the preview worker off the templates meanwhile;
// the call may have to wait until a preview in progress is drawn.
void TKRSelectLayoutBoxThumbnailView::forEachBoxItem(const std::function<void(DockingBoxThumbnailItem&)>& fn)
{
    const ItemList items = thumbnailArray();
    std::lock_guard lock(m_layoutBoxMutex);
    for (const ItemPtr& item : items)
        if (DockingBoxThumbnailItem* box = selectBoxItemOf(item.get()))
            fn(*box);
}

void TKRSelectLayoutBoxThumbnailView::reverseHorizontal(bool reverse)
{
    // Mirroring is not part of the filter, so a redraw is enough and no new run is started.
    forEachBoxItem([reverse](DockingBoxThumbnailItem& item) { item.setHorizontalReverse(reverse); });
    update();
}

void TKRSelectLayoutBoxThumbnailView::reverseVertical(bool reverse)
{
    forEachBoxItem([reverse](DockingBoxThumbnailItem& item) { item.setVerticalReverse(reverse); });
    update();
}

void TKRSelectLayoutBoxThumbnailView::setReArrangeBoxFlag()
{
    // Reads the setting itself, so it must have been written before this is called.
    const bool dispose = selectBoxSetting(TKRConfigurationData::BoxKey::Relocation);
    forEachBoxItem([dispose](DockingBoxThumbnailItem& item) { item.setDispose(dispose); });
}

// A copy of the switches taken when a run starts. A switch changed during the run cannot mix two
// filters in one list.
TKRSelectLayoutBoxThumbnailView::Filter TKRSelectLayoutBoxThumbnailView::currentFilter() const
{
    Filter filter;
    filter.selectBoxType = selectBoxSetting(TKRConfigurationData::BoxKey::SelectBoxType);
    filter.interLock = m_isInterLock;
    filter.aspectRatio = m_isAspectRatio;
    filter.putInSquare = m_isPutInSquare;
    filter.selectBoxCount = m_selectBoxCount;
    return filter;
}

// ---- rebuilding the shown list ----

TKRSelectLayoutBoxThumbnailView::Photos
TKRSelectLayoutBoxThumbnailView::photosOf(const QList<std::shared_ptr<TKRBaseObject>>& objects)
{
    // Only boxes that hold a picture count: two filled boxes, an empty one and a text give 2. The
    // shapes come from the same objects, for the comparison by aspect ratio.
    Photos photos;
    for (const auto& object : objects) {
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        if (box && box->objectType() == TKRBaseObject::BoxType && box->hasImage())
            ++photos.count;
    }
    photos.shapes = TKRPageObject::numberOfImageCnt(objects);
    return photos;
}

// Collects on the main thread all that the worker needs and starts a run. The selection is dropped
// even if the call then finds nothing to do. Returns true if a run was handed over.
bool TKRSelectLayoutBoxThumbnailView::makeThumbnailViewArray(bool makeBoxImage, bool isActive)
{
    if (m_closing)
        return false;
    removeSelIndexes();

    PreviewRun run;
    run.items = thumbnailArray();
    run.makeBoxImage = makeBoxImage;
    const auto& pages = m_album ? m_album->getPageArray() : QList<std::shared_ptr<TKRPageObject>>();
    // An album without pages or a page number outside it leaves the run without a page; its lists
    // then stay empty.
    if (m_activePageNum >= 0 && m_activePageNum < pages.size())
        run.page = pages.at(m_activePageNum);
    if (run.page) {
        // The photos are those lying in the mount area of the chosen box area, not those of the
        // whole page.
        const QRectF area = TKRBoxTemplate::getAllBoxMountArea(m_boxAreaDict.value(book::kBoxMountArea).toList());
        QList<std::shared_ptr<TKRBaseObject>> objects;
        for (const auto& unit : run.page->getObjectArrayInFlipRect(area))
            if (auto object = std::dynamic_pointer_cast<TKRBaseObject>(unit))
                objects.append(object);
        const QVariantMap counts = TKRPageObject::numberOfBoxImageCnt(objects);
        // A caller passing isActive accepts the present list as long as the picture counts are the
        // same as at the last run. Anything but a complete set of three counts forces the rebuild.
        if (isActive && m_formImage.size() == 3 && m_formImage == counts)
            return false;
        m_formImage = counts;
        run.photos = photosOf(objects);
        run.boxAreas = run.page->getBoxAreaArray();
        run.boxAreaId = m_boxAreaDict.value(book::kBoxArea).toString();
    }
    // Previews belong to one page: another page makes them anew.
    if (run.page.get() != m_previewPage) {
        // The page is compared by its address, so going from a page to none also counts as a
        // change.
        run.makeBoxImage = true;
        m_previewPage = run.page.get();
    }
    removeAllToolTips();
    run.filter = currentFilter();
    startPreviewRun(std::move(run));
    return true;
}

void TKRSelectLayoutBoxThumbnailView::startPreviewRun(PreviewRun run)
{
    std::lock_guard lock(autolayout::s_stopThreadSelectBox);
    stopMakeBoxImageThread();
    // The old worker must have ended before the lists below are emptied and the worker object is
    // started again.
    m_previewWorker.join();
    // The lists start empty on this thread; the worker's results follow.
    run.generation = ++m_generation;
    setViewArray({});
    m_activePageBoxTemplateArray.clear();
    m_listsComplete = false;
    m_doMakeBoxImageThread = true;
    update();
    if (DockingGridOwner* owner = gridOwner())
        owner->waitTumbnail();
    // If no thread can be started nobody will report the end, so the run is marked as finished
    // here with empty lists.
    if (!m_previewWorker.start([this, run = std::move(run)] { threadMakeBoxImage(run); })) {
        m_doMakeBoxImageThread = false;
        m_listsComplete = true;
    }
}

// Asks the preview worker to stop and blocks until it has. The worker looks at the flag between
// two templates, so the wait can last as long as one preview takes.
void TKRSelectLayoutBoxThumbnailView::stopMakeBoxImageThread()
{
    // A nested call returns at once and leaves the stopping to the outer one.
    if (m_stopping)
        return;
    m_stopping = true;
    {
        std::lock_guard lock(autolayout::s_cancelImageThreadSelectBox);
        m_stopMakeImage = true;
    }
    // The worker never waits for this thread, so no event needs serving: this
    // may run inside a hand-off of the listing worker.
    while (m_previewWorker.isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_previewWorker.join();
    // Cleared only after the worker has ended; earlier, the worker might miss the request, and
    // left set it would stop the next run at its first template.
    m_stopMakeImage = false;
    m_stopping = false;
}

// Runs on the worker and uses the snapshot in run for page, photos and filter. Every way out goes
// through end, so the main thread learns that the run is over even without a page or after a stop.
void TKRSelectLayoutBoxThumbnailView::threadMakeBoxImage(const PreviewRun& run)
{
    foundation::yieldToMainThread();
    const auto end = [this, &run](bool stopped) {
        finishHandOver(run.generation, stopped);
        m_doMakeBoxImageThread = false;
        foundation::wakeMainThread();
    };
    // Drops the old pictures of all templates first, so that the loop below draws them anew;
    // without this, pictures already made are reused.
    if (run.makeBoxImage) {
        std::lock_guard lock(m_layoutBoxMutex);
        for (const ItemPtr& item : run.items)
            if (DockingBoxThumbnailItem* box = selectBoxItemOf(item.get()))
                box->layoutBox().resetLayoutBoxImage();
    }
    if (!run.page) {
        end(stopRequested());
        return;
    }
    for (const ItemPtr& item : run.items) {
        if (stopRequested()) {
            end(true);
            return;
        }
        DockingBoxThumbnailItem* box = selectBoxItemOf(item.get());
        if (!box)
            continue;
        std::optional<BaseLayoutBox::Elements> elements;
        {
            // The lock is taken for one template at a time, which lets the main thread change the
            // mirror or relocation state between two of them. The boxes are kept in a local, so
            // the filter can run without the lock.
            std::lock_guard lock(m_layoutBoxMutex);
            // A template that fits none of the page's areas is in neither list.
            if (!box->layoutBox().isVisible(run.boxAreas))
                continue;
            if (!box->layoutBox().isMakeImage())
                box->layoutBox().makeBoxImage(*run.page);
            elements = box->layoutBox().boxInfoArray();
        }
        // Fitting compares the area ids without regard to case; the strip
        // shows only the templates made for the chosen area exactly.
        const bool shown = refineBox(elements, run.filter, run.photos) && templateBoxId(*box) == run.boxAreaId;
        handOver(run.generation, item, shown);
    }
    end(stopRequested());
}

void TKRSelectLayoutBoxThumbnailView::handOver(quint64 generation, const ItemPtr& item, bool shown)
{
    {
        // Every template handed over counts as fitting; only those that passed the filter are
        // shown too. For 5 fitting templates of which 2 pass, the lists end with 5 and 2 entries.
        std::lock_guard lock(m_handOverMutex);
        // Leftovers of an earlier run that were not yet fetched are thrown away here.
        if (m_handOver.generation != generation)
            m_handOver = {generation, {}, {}, false, false};
        m_handOver.fitting.append(item);
        if (shown)
            m_handOver.shown.append(item);
    }
    postTakeOver(false);
}

void TKRSelectLayoutBoxThumbnailView::finishHandOver(quint64 generation, bool stopped)
{
    {
        std::lock_guard lock(m_handOverMutex);
        // A run that handed over nothing arrives here with the buffer still on the old generation,
        // so it is set up here as well.
        if (m_handOver.generation != generation)
            m_handOver = {generation, {}, {}, false, false};
        m_handOver.finished = true;
        m_handOver.stopped = stopped;
    }
    postTakeOver(true);
}

// Three templates handed over before the main thread gets to them cause one posting, and that
// single take-over fetches all three. The end of a run is posted in any case.
void TKRSelectLayoutBoxThumbnailView::postTakeOver(bool always)
{
    // One take-over waits at a time; it takes everything handed over by then.
    if (m_takeOverPosted.exchange(true) && !always)
        return;
    QPointer<TKRSelectLayoutBoxThumbnailView> self = m_self;
    // Must not wait for the main thread: stopMakeBoxImageThread may be blocking it until this
    // worker ends, and both would then wait for ever.
    platform::runOnMainThread(
        [self] {
            if (self)
                self->takeOver();
        },
        false);
}

void TKRSelectLayoutBoxThumbnailView::takeOver()
{
    // Cleared before the buffer is emptied. A template that arrives just after the emptying then
    // posts a new take-over instead of being left behind.
    m_takeOverPosted = false;
    HandOver taken;
    {
        std::lock_guard lock(m_handOverMutex);
        taken = std::exchange(m_handOver, HandOver{m_handOver.generation, {}, {}, false, false});
    }
    // Ignores batches of a replaced run, and the extra take-over that can follow when an earlier
    // one has already fetched the end of the run.
    if (taken.generation != m_generation || m_listsComplete)
        return;
    m_activePageBoxTemplateArray += taken.fitting;
    if (!taken.shown.isEmpty()) {
        const ItemList before = viewArray();
        setViewArray(before + taken.shown);
        // The new cells need their positions before they can be compared with the visible part
        // below.
        setRelatedDispArg(true);
        // The cells in sight are drawn at once; the rest when scrolled to.
        const QRectF visible = visibleRect();
        for (const ItemPtr& item : std::as_const(taken.shown))
            if (item->thumbnailDisps().backRect.intersects(visible))
                update(item->thumbnailDisps().backRect.toAlignedRect());
    }
    if (!taken.finished)
        return;
    m_listsComplete = true;
    // A stopped run closes its lists but does not report to the owner.
    if (taken.stopped)
        return;
    DockingGridOwner* owner = gridOwner();
    if (owner)
        owner->updateTumbnail();
    setRelatedDispArg(true);
    update();
    if (owner)
        owner->horizonScrollUpdate();
}

// Shows everything the last run found fitting for the page, without the switches and the exact
// area. It starts no worker, and the next run applies the filter again.
void TKRSelectLayoutBoxThumbnailView::showAllFittingTemplates()
{
    setViewArray(m_activePageBoxTemplateArray);
    setRelatedDispArg(true);
    update();
    if (DockingGridOwner* owner = gridOwner()) {
        owner->updateTumbnail();
        owner->horizonScrollUpdate();
    }
}

// ---- the filter ----

bool TKRSelectLayoutBoxThumbnailView::refineBoxWithSquare(const BaseLayoutBox::Elements& boxes)
{
    return DockingBoxThumbnailView::refineBoxWithSquare(boxes);
}

bool TKRSelectLayoutBoxThumbnailView::refineBoxWithAspectRatio(const Photos& photos,
                                                               const BaseLayoutBox::Elements& boxes)
{
    // Photos and boxes are compared only if their numbers agree: 3 boxes against 2 photos fail at
    // once.
    if (boxes.size() != photos.count)
        return false;
    QVariantList shapes;
    for (const BaseLayoutBox::Element& box : boxes)
        shapes.append(QVariantMap{{QStringLiteral("rect"), box.rect}, {QStringLiteral("degree"), box.degree}});
    return TKRUtils::refineBoxWithOpacityAspectRatio(shapes, photos.shapes, false);
}

// Decides by the snapshot alone. With SelectBoxType on, aspect ratio goes before square, and
// without interlock every template passes. With it off only the number counts: a count of 3 lets
// through templates with three boxes, and 0 lets through all.
bool TKRSelectLayoutBoxThumbnailView::refineBox(const std::optional<BaseLayoutBox::Elements>& boxes,
                                                const Filter& filter, const Photos& photos)
{
    const BaseLayoutBox::Elements none;
    // A template without box data is treated as one with no boxes.
    const BaseLayoutBox::Elements& list = boxes ? *boxes : none;
    const qsizetype count = list.size();
    // Without the setting the switches are not offered, so they count as off.
    const bool interLock = filter.selectBoxType && filter.interLock;
    const bool aspectRatio = filter.selectBoxType && filter.aspectRatio;
    const bool putInSquare = filter.selectBoxType && filter.putInSquare;
    // Aspect ratio has no effect on its own; without interlock there are no photos to compare with
    // and the template passes.
    if (aspectRatio)
        return !interLock || refineBoxWithAspectRatio(photos, list);
    if (interLock) {
        // At least one photo is required, otherwise an area without photos would match a template
        // without boxes, 0 against 0.
        const bool sameCount = photos.count >= 1 && photos.count == count;
        return sameCount && (putInSquare || !refineBoxWithSquare(list));
    }
    if (filter.selectBoxType)
        return true;
    return filter.selectBoxCount == 0 || count == filter.selectBoxCount;
}

// ---- listing ----

void TKRSelectLayoutBoxThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    QPointer<TKRSelectLayoutBoxThumbnailView> self = m_self;
    // Only the call for the top folder resets the strip, and it waits for the main thread to do
    // so, because the items added below must not meet the old list.
    if (isParent) {
        stopMakingThumbnail();
        platform::runOnMainThread(
            [self] {
                if (!self)
                    return;
                self->removeSelIndexes();
                self->setThumbnailItems({});
                self->makeThumbnailViewArray(false, false);
                self->update();
            },
            true);
        m_listedNames.clear();
        m_inFavorites = false;
    }

    // Both sides of the comparisons are cleaned, so a trailing slash or a "." in a path makes no
    // difference.
    const QString favorites = QDir::cleanPath(TKRUtils::boxFavoriteFolderPath());
    foundation::ThumbFolderWalk walk;
    walk.recursive = isRecursive();
    walk.cancelled = [this] { return isListingCancelled(); };
    // The favourites come last: what is listed after their folder was entered
    // lies in it.
    walk.later = [&favorites](const QString& folder) { return QDir::cleanPath(folder) == favorites; };
    walk.folderEntered = [this, &favorites](const QString& folder) {
        if (QDir::cleanPath(folder) == favorites)
            m_inFavorites = true;
    };
    walk.file = [this](const QString& file) {
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith(QLatin1Char('.')) || !isValidFile(file))
            return true;
        // A favourite with the name of a template already listed is skipped: "a.txt" in a category
        // and in the favourites appears once, from the category. This depends on the favourites
        // being walked last.
        if (m_inFavorites && m_listedNames.contains(name))
            return true;
        return createThumbnailItem(file, 0) != 1;
    };
    if (!path.isEmpty())
        foundation::walkThumbnailFolder(path, walk);

    // A cancelled listing starts no previews; the one that replaces it will.
    if (!isParent || isListingCancelled())
        return;
    platform::runOnMainThread(
        [self] {
            if (!self)
                return;
            self->removeSelIndexes();
            self->makeThumbnailViewArray(true, false);
        },
        true);
    doSort(true, true, true);
    setThumbnailParentPath(path);
}

// Returns 0 for a template that was added as well as for one that was left out, so an unusable
// file does not end the walk.
int TKRSelectLayoutBoxThumbnailView::createThumbnailItem(const QString& path, qint64)
{
    try {
        auto item = std::make_shared<DockingBoxThumbnailItem>();
        // A template that cannot be read or has no box id is left out.
        if (!item->setBoxFilePath(path) || !item->layoutBox().isUsableBox())
            return 0;
        // Relocation and aspect ratio are set before the item joins the list, from where the main
        // thread may already use it.
        item->setDispose(selectBoxSetting(TKRConfigurationData::BoxKey::Relocation));
        item->setAspectRatio(m_isAspectRatio);
        addThumbnailObjects({item});
        // Noted only after the template was accepted, so an unreadable file does not keep a usable
        // favourite of the same name out.
        m_listedNames.insert(item->fileName());
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

bool TKRSelectLayoutBoxThumbnailView::isValidFile(const QString& path) const
{
    // Only the last suffix counts, in any case: "a.TXT" is taken, "a.txt.bak" is not.
    return QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

void TKRSelectLayoutBoxThumbnailView::sortShownItems(ItemList&) const
{
    // The strip shows the templates in the order the worker accepts them.
}

// ---- picking ----

TKRAutolayoutChosenTemplate TKRSelectLayoutBoxThumbnailView::chosenTemplateOf(const DockingBoxThumbnailItem& item)
{
    // Copies path and state into a value of its own, so the receiver does not depend on the item.
    // The caller holds m_layoutBoxMutex.
    TKRAutolayoutChosenTemplate chosen;
    chosen.templatePath = item.filePath();
    chosen.horizontalReverse = item.horizontalReverse();
    chosen.verticalReverse = item.verticalReverse();
    chosen.relocation = item.dispose();
    return chosen;
}

void TKRSelectLayoutBoxThumbnailView::doubleClick(const QPointF& point)
{
    for (const ItemPtr& item : viewArray()) {
        // The first cell under the point decides; a double click between the cells posts nothing.
        if (!item->thumbnailDisps().backRect.contains(point))
            continue;
        const DockingBoxThumbnailItem* box = selectBoxItemOf(item.get());
        if (!box)
            return;
        TKRAutolayoutChosenTemplate chosen;
        {
            // Released before the posting, so a receiver may call methods of the strip that take
            // the same lock, such as reverseHorizontal.
            std::lock_guard lock(m_layoutBoxMutex);
            chosen = chosenTemplateOf(*box);
        }
        platform::NotificationCenter::defaultCenter().post(
            kLayoutBoxThumbItem, this,
            {{kBoxThumbItemKey, QVariant::fromValue(chosen)}, {kBoxAreaIndexKey, m_boxAreaIndex}});
        return;
    }
}

QSet<QString> TKRSelectLayoutBoxThumbnailView::archiveClasses() const
{
    return DockingThumbnailView::archiveClasses() | DockingBoxThumbnailItem::archiveClasses();
}

BaseThumbnailView::ItemPtr TKRSelectLayoutBoxThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    // The template items are tried first; what they do not recognise is left to the base class.
    // archiveClasses accordingly names the classes of both.
    if (auto item = DockingBoxThumbnailItem::itemWithCoder(coder))
        return item;
    return DockingThumbnailView::itemWithCoder(coder);
}

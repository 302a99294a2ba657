/*
 * Shows the organizer's photos of one page at a time and keeps grid, book records and cache files
 * in step. The item list is filled from the album; a page-switch job then filters it to the active
 * page, sorts it and makes small thumbnails, while a reload job checks the cache copies again.
 * Both kinds of job run on a single worker, which hands pane and watcher work to the main thread.
 * Requests meet in one pending slot and raise a cancel flag, so outdated work can end early. The
 * active page must be set before a job is requested, because the filter reads it.
 */
#include "palettes/DockingOrgThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ThumbListing.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/DockingOrganizerThumbnailItem.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTimer>


namespace {

// An entry inside the thumbnails-info map, not a preference of its own; readFileExtensionSetting
// looks it up there.
const QString kOrgGridFileExtension = QStringLiteral("FileExtension");

// Gives null for an item of another class. Callers test for that, since the grid bases hand over
// plain BaseThumbnailItem references.
const DockingOrganizerThumbnailItem* orgGridItem(const BaseThumbnailItem& item)
{
    return dynamic_cast<const DockingOrganizerThumbnailItem*>(&item);
}

// Any number of degrees brought into 0-359.
qint64 orgGridTurned(qint64 rotation, qint64 degrees)
{
    // The C++ remainder takes the sign of the dividend, so a negative sum needs 360 added: 0
    // turned by -90 gives -90, then 270. A sum past a full turn wraps: 270 + 270 = 540 gives 180.
    qint64 turned = (rotation + degrees) % 360;
    return turned < 0 ? turned + 360 : turned;
}

} // namespace

// The setting is read once here so that the first names are right, and again on each change
// notification.
DockingOrgThumbnailView::DockingOrgThumbnailView(QWidget* parent)
    : DockingThumbnailView(parent)
{
    setType(palettes::kTabOrganizer);
    m_isClear = false;
    readFileExtensionSetting();
    auto& center = platform::NotificationCenter::defaultCenter();
    m_orgObservers.emplace_back(center, center.addObserver(canvas::kChnageValueFromShow, nullptr,
                                                           [this](const platform::Notification&) {
                                                               // The notification may arrive on another thread,
                                                               // while the handler changes tips and repaints, so it
                                                               // is handed to the main thread and waited for.
                                                               platform::runOnMainThread(
                                                                   [this] { handleChangeValueFromShow(); }, true);
                                                           }));
}

// Order matters throughout: block new work, silence the callbacks, cancel and wait for the worker,
// and let the watcher go last. The worker calls methods of this class, so it has to end while the
// object is still whole.
DockingOrgThumbnailView::~DockingOrgThumbnailView()
{
    // Waiting for the jobs below serves the main thread's events: a photo
    // change or a notification served then must not start another job, nor a
    // job still running make a new watcher told about this grid.
    m_tearingDown = true;
    // The delegate is cut off before the wait below, because a file change reported during it
    // would call watcher() on a grid being destroyed.
    if (m_fileObserver)
        m_fileObserver->setDelegate(nullptr);
    m_orgObservers.clear();
    // The jobs call this class's steps: they end before anything else goes.
    m_jobCancelled = true;
    stopThumbnailThreads();
    stopMakingThumbnail();
    {
        std::lock_guard lock(m_jobMutex);
        // Emptying the slot makes runJobs return after the current job instead of taking up
        // another one.
        m_pendingJob = OrgJob::None;
    }
    waitForJobs();
    if (m_fileObserver) {
        m_fileObserver->removeAllPathsFromQueue();
        // Joining the watcher's thread serves events too, which must not reach
        // this grid half destroyed nor the windows around it: it is joined
        // from the event loop instead.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // The timer's lambda holds the last reference, so the watcher is destroyed when the
            // event loop drops that lambda, after this destructor has returned. Without an
            // application object the watcher simply goes with the grid's members.
            std::shared_ptr<TKRQueue> retired(std::move(m_fileObserver));
            QTimer::singleShot(0, app, [retired] {});
        }
    }
}

void DockingOrgThumbnailView::readFileExtensionSetting()
{
    // A missing map or entry converts to false, so names are shown without extension until the
    // setting is stored.
    const QVariantMap info = platform::UserDefaults::standard().value(settings::kThumbnailsInfo).toMap();
    m_isFileExtension = info.value(kOrgGridFileExtension).toBool();
}

void DockingOrgThumbnailView::handleChangeValueFromShow()
{
    readFileExtensionSetting();
    // The tips contain the name from infoString, so they are rebuilt along with the repaint.
    makeToolTip();
    update();
}

// Null when there is no shell or no current document. The album is fetched again for each use and
// not kept, so a closed or switched book is noticed.
std::shared_ptr<TKRAlbumObject> DockingOrgThumbnailView::currentAlbum() const
{
    PalettesShellServices* shell = PalettesShellServices::instance();
    return shell ? shell->currentDocumentAlbum() : nullptr;
}

// ---- the item list ----

void DockingOrgThumbnailView::makeThumbnailData(const std::shared_ptr<TKRAlbumObject>& album)
{
    // The old items go first, even when no album follows. This fills the item list and starts no
    // job: the caller sets the active page and then calls drawPageThumbnailData to have the photos
    // filtered and shown.
    removeThumbnailAllObject();
    if (!album)
        return;
    for (const TKRAlbumObject::PageRef& page : album->getPageArray()) {
        if (!page || !page->showFlag())
            continue;
        // Each item gets its own copy of the record's values. Later edits therefore have to change
        // both the record and the item, as rotateThumbnail and deleteSelectedFile do.
        for (const auto& record : page->organizerData()) {
            if (record)
                createOrgThumbnailItem(record->originalPath(), record->cachePath(), page->getPageNum(),
                                       record->rotation(), record->isUsedExifRotation());
        }
    }
}

int DockingOrgThumbnailView::createOrgThumbnailItem(const QString& originalPath, const QString& cachePath,
                                                    qint64 pageNumber, qint64 rotation, bool isUsedExifRotation)
{
    std::shared_ptr<DockingOrganizerThumbnailItem> item;
    try {
        item = std::make_shared<DockingOrganizerThumbnailItem>();
    } catch (const std::bad_alloc&) {
        // The user is alerted and the item is left out; the items appended before it stay in the
        // list.
        return alertOutOfMemory();
    }
    item->setImageFilePath(cachePath);
    item->setOriginalPath(originalPath);
    item->setPageNumber(pageNumber);
    item->setRotate(rotation);
    item->setUseExifOrientation(isUsedExifRotation);
    const QFileInfo info(cachePath);
    // An empty path, a missing file and a directory all count as not existing. The item is still
    // added, so the photo keeps its place in the grid and drawThumbnail crosses it out.
    item->setExistFile(!cachePath.isEmpty() && info.exists() && !info.isDir());
    addThumbnailObjects({item});
    return 0;
}

void DockingOrgThumbnailView::makeThumbnailViewArray()
{
    ItemList shown;
    // The page number is read once, because the main thread may change it while the worker
    // filters; the whole list then belongs to one page.
    const qint64 page = activePageNum();
    for (const ItemPtr& item : thumbnailArray()) {
        const auto* org = orgGridItem(*item);
        if (org && org->pageNumber() == page)
            shown.append(item);
    }
    setViewArray(shown);
    // The watcher belongs to the main thread, like its delegate calls.
    platform::runOnMainThread(
        [this, shown] {
            // The watcher is rebuilt for each new list, so files of the previous page are no
            // longer reported.
            if (m_fileObserver) {
                m_fileObserver->removeAllPathsFromQueue();
                m_fileObserver.reset();
            }
            // Checked after the old watcher is gone: the destructor serves this hand-off while it
            // waits, and a watcher made now would report to a dying grid.
            if (m_tearingDown)
                return;
            for (const ItemPtr& item : shown) {
                // Made with the first photo, so an empty page leaves no watcher at all.
                if (!m_fileObserver) {
                    m_fileObserver = std::make_unique<TKRQueue>();
                    m_fileObserver->setDelegate(this);
                }
                m_fileObserver->addPathToQueue(item->filePath());
            }
        },
        true);
}

void DockingOrgThumbnailView::removeThumbnailItemFromFilePath(const QString& path)
{
    const qint64 page = activePageNum();
    // The page is compared as well as the path, because the same cache file can be allocated to
    // several pages and must stay on the others.
    const auto matches = [&](const ItemPtr& item) {
        const auto* org = orgGridItem(*item);
        return org && org->pageNumber() == page && item->filePath() == path;
    };
    // Both lists are edited as copies and set back whole. Going from the end keeps the positions
    // still to be visited valid: removing entry 2 does not move entries 1 and 0.
    ItemList all = thumbnailArray();
    for (qsizetype k = all.size() - 1; k >= 0; --k)
        if (matches(all[k]))
            all.removeAt(k);
    ItemList shown = viewArray();
    for (qsizetype k = shown.size() - 1; k >= 0; --k)
        if (matches(shown[k]))
            shown.removeAt(k);
    setThumbnailItems(all);
    setViewArray(shown);
}

void DockingOrgThumbnailView::AllImageRemoving()
{
    removeThumbnailAllObject();
    // With the photos gone, their files need no watching; the next makeThumbnailViewArray makes a
    // new watcher if it shows something.
    if (m_fileObserver) {
        m_fileObserver->removeAllPathsFromQueue();
        m_fileObserver.reset();
    }
    update();
}

// ---- jobs ----

bool DockingOrgThumbnailView::isJobRunning() const
{
    return m_jobWorker.isRunning();
}

void DockingOrgThumbnailView::waitForJobs()
{
    // The worker waits for the main thread in its hand-offs. A plain join here would leave both
    // waiting for each other, so the main thread's work is served until the worker has ended, and
    // only then is it joined.
    foundation::serveMainThreadUntil([this] { return !m_jobWorker.isRunning(); });
    m_jobWorker.join();
}

void DockingOrgThumbnailView::drawPageThumbnailData()
{
    // A negative number means no page is active, which is also the value a new grid starts with.
    if (activePageNum() < 0)
        return;
    requestJob(OrgJob::PageSwitch);
}

void DockingOrgThumbnailView::reloadThumbnail()
{
    // Counts each call, including one that requestJob merges into a job already pending.
    ++m_reloadJobCount;
    requestJob(OrgJob::Reload);
}

void DockingOrgThumbnailView::requestJob(OrgJob job)
{
    if (m_tearingDown)
        return;
    {
        std::lock_guard lock(m_jobMutex);
        // A reload also re-filters; a page switch asked meanwhile is folded in.
        m_pendingJob = std::max(m_pendingJob, job);
    }
    // The running job's work is outdated: it ends early and the worker takes
    // up the pending one.
    m_jobCancelled = true;
    // A running worker looks at the slot again after its current job, so it needs no second start.
    // The slot is filled before the flag is raised, so a job that ends early because of this flag
    // finds the request there.
    if (m_jobWorker.isRunning())
        return;
    // The previous run has ended but its thread still has to be joined before the worker is
    // started again.
    m_jobWorker.join();
    m_jobWorker.start([this] { runJobs(); });
}

void DockingOrgThumbnailView::runJobs()
{
    // Held for the whole run, across all jobs and their waits for the main thread. Code on the
    // main thread that locked this mutex would block against a worker waiting for it.
    std::lock_guard imageLock(m_mutex_imageArray);
    for (;;) {
        OrgJob job = OrgJob::None;
        {
            std::lock_guard lock(m_jobMutex);
            // Taking the job and lowering the flag happen under one lock. The flag was raised
            // against the previous job and would otherwise stop the new one at its first check.
            job = std::exchange(m_pendingJob, OrgJob::None);
            m_jobCancelled = false;
        }
        if (job == OrgJob::None)
            return;
        if (job == OrgJob::Reload)
            runReload();
        else
            runPageSwitch();
    }
}

// Returns when the main thread has done the update, so the next job does not start while the pane
// is still being laid out for this one. A grid without a pane is just repainted.
void DockingOrgThumbnailView::updatePaneWaiting()
{
    platform::runOnMainThread(
        [this] {
            if (DockingView* owner = pane()) {
                owner->updateTumbnail();
                owner->horizonScrollUpdate();
            }
            update();
        },
        true);
}

void DockingOrgThumbnailView::runPageSwitch()
{
    // Checked again although drawPageThumbnailData did so, because the page may have changed
    // before the worker got here.
    if (activePageNum() < 0)
        return;
    platform::runOnMainThread(
        [this] {
            if (DockingView* owner = pane())
                owner->waitTumbnail();
        },
        true);
    // The list comes first, then the selection indexes, which are positions in it, then the sort
    // and the thumbnails for what is shown.
    makeThumbnailViewArray();
    rebuildSelIndexes();
    setRelatedDispArg(false);
    doSort(false, true, true);
    // Making thumbnails is skipped when a newer request waits, but the pane is updated all the
    // same, which follows the waitTumbnail call above.
    if (!m_jobCancelled)
        makeSmallThumbnails();
    updatePaneWaiting();
}

void DockingOrgThumbnailView::runReload()
{
    // The filter runs here too, so a page switch merged into this reload still gets its photos,
    // and the watcher is renewed with them.
    makeThumbnailViewArray();
    for (const ItemPtr& item : viewArray()) {
        // Checked per photo, so a new request waits for one image at most. Photos not reached keep
        // their earlier state.
        if (m_jobCancelled)
            break;
        auto* org = dynamic_cast<DockingOrganizerThumbnailItem*>(item.get());
        if (!org)
            continue;
        const QString path = org->filePath();
        const QFileInfo info(path);
        // A copy that is not an RGB image would print wrong: it stays crossed out.
        const bool accepted = info.exists() && !info.isDir() && TKRUtils::isImageFileWithUti(path)
                              && TKRUtils::isRgbColorModel(path);
        if (accepted) {
            org->setImageFilePath(path);
            org->makeSmallThumbnail(true);
        }
        // Set in both directions: a copy that has come back loses its cross, and one that has
        // vanished gets it.
        org->setExistFile(accepted);
    }
    setRelatedDispArg(true);
    updatePaneWaiting();
}

void DockingOrgThumbnailView::watcher(TKRQueue*, const QString&, const QString& path)
{
    // Reports for files not shown are ignored. The first match is enough, because one reload
    // checks all shown photos.
    for (const ItemPtr& item : viewArray()) {
        if (item->filePath() == path) {
            reloadThumbnail();
            return;
        }
    }
}

// ---- turning, removing, applying ----

void DockingOrgThumbnailView::rotateThumbnail(const QStringList& paths, qint64 degrees)
{
    // Record and item are turned separately, as the item holds a copy of the rotation. Without an
    // album or page the items still turn on screen.
    const qint64 page = activePageNum();
    if (const std::shared_ptr<TKRAlbumObject> album = currentAlbum()) {
        if (const TKRAlbumObject::PageRef target = album->getPageObjectAtPage(page)) {
            bool turned = false;
            for (const auto& record : target->organizerData()) {
                if (record && paths.contains(record->cachePath())) {
                    record->setRotation(record->rotation() + degrees);
                    turned = true;
                }
            }
            // The book stores the turn: it is the user's edit, to be saved.
            if (turned)
                target->setEditFlag();
        }
    }
    for (const ItemPtr& item : thumbnailArray()) {
        const auto* org = orgGridItem(*item);
        // The item list is walked, not the shown one: both lists hold the same item pointers, so a
        // turn shows at once. The stored angle stays within 0-359; turning 90 by 270 gives 0.
        if (org && org->pageNumber() == page && paths.contains(item->filePath()))
            item->setRotate(orgGridTurned(item->rotate(), degrees));
    }
    update();
}

void DockingOrgThumbnailView::deleteSelectedFile()
{
    // Taken before the question and before anything is removed, since removal changes the lists
    // the selection refers to.
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    platform::AlertRequest request;
    request.title = platform::localized(QStringLiteral("STR_PAIN_COMMON_DELETE_TITLE"));
    request.message = platform::localized(QStringLiteral("STR_PAIN_ORG_ERR_DELETE"));
    request.buttons = {platform::localized(QStringLiteral("STR_PAIN_COMMON_DELETE_OK")),
                       platform::localized(QStringLiteral("STR_PAIN_COMMON_DELETE_CANCEL"))};
    request.style = platform::AlertStyle::Warning;
    platform::UiServices* ui = platform::UiServices::instance();
    // Buttons count from 0 in the order given above, so 1 is the cancel button.
    if (ui && ui->alert(request).button == 1)
        return;
    TKRAlbumObject::PageRef target;
    if (const std::shared_ptr<TKRAlbumObject> album = currentAlbum())
        target = album->getPageObjectAtPage(activePageNum());
    for (const QString& path : files) {
        if (target) {
            // A copy of the page's list is edited and set back below. The cache file itself is not
            // touched.
            auto records = target->organizerData();
            for (qsizetype k = 0; k < records.size(); ++k) {
                if (records[k] && records[k]->cachePath() == path) {
                    records.removeAt(k);
                    target->setEditFlag();
                    break;
                }
            }
            target->setOrganizerData(records);
        }
        removeThumbnailItemFromFilePath(path);
    }
    // The indexes pointed into the list before the removal. They are cleared before the page job
    // filters and sorts again and before listeners hear of the change.
    removeSelIndexes();
    setSelectState();
    drawPageThumbnailData();
    platform::NotificationCenter::defaultCenter().post(palettes::kOrgTabThumbnailChanged, nullptr);
}

QVariantList DockingOrgThumbnailView::applyEntries() const
{
    const ItemList items = viewArray();
    QVariantList entries;
    for (const qint64 k : selIndexes()) {
        // An index may lie outside the list if that became shorter since the selection was made;
        // such an entry is left out.
        if (k < 0 || k >= items.size())
            continue;
        const BaseThumbnailItem& item = *items[k];
        entries.append(QVariantMap{{book::kDropFilePath, item.filePath()},
                                   {book::kDropOriginalPath, originalPathOfItem(item)},
                                   {book::kApplyRotation, qint64(item.rotate())}});
    }
    return entries;
}

void DockingOrgThumbnailView::apply()
{
    const QVariantList entries = applyEntries();
    if (entries.isEmpty())
        return;
    platform::NotificationCenter::defaultCenter().post(
        canvas::kApplyImage, this,
        {{canvas::kApplyImageType, type()}, {canvas::kApplyImageUserInfoDic, entries}});
}

// ---- context menu ----

QMenu* DockingOrgThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    // A click beside the thumbnails gets no menu. On a thumbnail the selection is settled first,
    // because the menu's items work on the selected files.
    if (indexOfThumbnailAtPoint(QPointF(event->pos())) < 0)
        return nullptr;
    selectThumbnailInContextMenu(QPointF(event->pos()));
    if (rightClickCount() < 1)
        return nullptr;
    return contextMenuForSelection();
}

QMenu* DockingOrgThumbnailView::contextMenuForSelection()
{
    // The grid owns the menu. The next call destroys it, so the returned pointer must not be kept.
    m_contextMenu = std::make_unique<QMenu>();
    QMenu* menu = m_contextMenu.get();
    QAction* remove = menu->addAction(platform::localized(QStringLiteral("STR_MENU_ORG_DEL_SELECT_FILE")));
    QObject::connect(remove, &QAction::triggered, this, [this] { deleteSelectedFile(); });
    const std::shared_ptr<TKRAlbumObject> album = currentAlbum();
    // A book that does not link its images ends here with the remove item alone.
    if (!album || album->saveMode() != int(TKRAlbumObject::LinkedImages))
        return menu;
    menu->addSeparator();
    auto* others = menu->addAction(platform::localized(QStringLiteral("STR_MENU_ORG_OPEN_OTHER_APPLICATIONS")));
    const QStringList files = selectedFiles();
    std::unique_ptr<QMenu> list;
    if (!files.isEmpty())
        list = TKRUtils::otherApplicationList(files.first(), this,
                                              [this](QAction* item) { openOtherApplication(item); });
    if (list && !list->isEmpty()) {
        // Giving a widget a new parent resets its window flags, which would turn the pop-up into
        // an embedded child; passing the old flags keeps it a menu. The parent owns it from here,
        // hence the release.
        list->setParent(menu, list->windowFlags());
        others->setMenu(list.release());
    } else {
        others->setEnabled(false);
    }
    QAction* properties = menu->addAction(platform::localized(QStringLiteral("STR_MENU_ORG_PROPERTIES")));
    QObject::connect(properties, &QAction::triggered, this, [this] { openProperty(); });
    return menu;
}

// ---- names, sorting, drawing ----

QString DockingOrgThumbnailView::originalPathOfItem(const BaseThumbnailItem& item) const
{
    const auto* org = orgGridItem(item);
    return org ? org->originalPath() : item.filePath();
}

QString DockingOrgThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    // Only the last extension is cut: "a.tar.gz" becomes "a.tar".
    return m_isFileExtension ? name : QFileInfo(name).completeBaseName();
}

QString DockingOrgThumbnailView::toolTipOfItem(const BaseThumbnailItem& item) const
{
    if (item.fileName().isEmpty())
        return {};
    // The folder tab's tip without its list of pages.
    return DockingFolderThumbnailView::toolTipText(infoString(item), item.imageOrgSize(), item.updataDate(),
                                                   item.fileSize(), {});
}

// Called with the list to be put in order; key and direction are the ones the pane sets through
// setSortKey and setIsAscending.
void DockingOrgThumbnailView::sortShownItems(ItemList& items) const
{
    // The sort entries are the grid's own keys: name, extension, size.
    foundation::sortThumbnailItems(items, sortKey(), isAscending());
}

void DockingOrgThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    // The photo is drawn first so that the red cross for a missing or refused cache copy lies on
    // top.
    DockingThumbnailView::drawThumbnail(painter, item);
    const auto* org = orgGridItem(item);
    if (!org || org->isExistFile())
        return;
    QRectF r = item.thumbnailDisps().thumbRect;
    if (r.isEmpty())
        return;
    if (isInfoView())
        r.translate(0, -(double(m_metrics.infoViewAddBottomHeight) * m_metrics.thumbnailSizeRate + 3));
    painter.save();
    // Turns about the centre of the rectangle, so the cross follows the photo: a 100 by 60
    // rectangle turned a quarter is crossed over 60 by 100.
    painter.translate(r.center());
    painter.rotate(-double(item.rotate()));
    painter.translate(-r.center());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    painter.restore();
}

// In a 100 by 60 rectangle at (0, 0), a 20 by 20 badge goes to (81, 41) when upright or turned by
// half. After a quarter turn the centre (50, 30) stays and the half sides swap, which gives (61,
// 61).
QPointF DockingOrgThumbnailView::badgeOrigin(const QRectF& rect, qint64 rotation, const QSizeF& badge)
{
    if (rotation % 180 == 0)
        return {rect.right() - badge.width() + 1, rect.bottom() - badge.height() + 1};
    // The corner of the thumbnail turned a quarter about its centre.
    const QPointF c = rect.center();
    return {c.x() + rect.height() / 2 - badge.width() + 1, c.y() + rect.width() / 2 - badge.height() + 1};
}

void DockingOrgThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!isInfoView())
        return;
    DockingThumbnailView::drawInfoString(painter, item);
    // Uses are counted by the original's path, not by that of the cache copy the grid shows.
    const QImage badge = usedCountImage(usedCountInBook(originalPathOfItem(item)));
    if (badge.isNull())
        return;
    QRectF r = item.thumbnailDisps().thumbRect;
    if (r.isEmpty())
        return;
    r.translate(0, -double(m_metrics.infoViewAddBottomHeight) * m_metrics.thumbnailSizeRate);
    // The size in points, not pixels: a 40 pixel badge with a device pixel ratio of 2 takes 20.
    const QSizeF size = badge.deviceIndependentSize();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(badgeOrigin(r, item.rotate(), size), size), badge);
    painter.restore();
}

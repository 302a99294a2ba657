/*
 * Runs the autolayout photo pane: list requests become queued changes, and page notifications
 * become the marks the grids draw. A list request stops the queue's worker, queues its changes and
 * usually starts a new worker, which delivers to the mode view selected at that time. Page
 * notifications update the counts, index lists and used-photo list held here, then ask the current
 * grid to repaint; the grid reads them back through the delegate methods. Switching the mode hands
 * the same photo list and selection from one grid to the other. The controls must be built before
 * the first mode change, and the worker must be stopped before the views are detached.
 */
#include "autolayout/TKRAutolayoutThumbnailViewController.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PhotoListPane.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>

#include <algorithm>

namespace {

// The path by which the pages know a photo: the user's file for a placed one.
QString autolayoutPagePhotoPath(const TKRAutolayoutThumbnailItem& item)
{
    return item.isLaytout() ? item.originalPath() : item.filePath();
}

} // namespace

TKRAutolayoutThumbnailViewController::TKRAutolayoutThumbnailViewController(
    std::unique_ptr<TKRAutolayoutThumbnailModeView> expandModeView, QWidget* parent)
    : QueuedPhotoListPane(QStringLiteral("STR_AUTO_"), kToolbarBand, kStatusBand, autolayout::kAutoActiveThumbnailChanged,
                          parent)
    , m_expandMode(std::move(expandModeView))
{
    // The callback runs on the preview's thread, so the announcement is handed to the main thread
    // without waiting for it. Waiting could lock up against a destructor that is stopping that
    // same thread. The shared flag is captured by value and so outlives the pane.
    m_previews = std::make_unique<foundation::FullSizePreviews>([this, alive = m_alive](const QImage& image,
                                                                                        const QString& path) {
        // The path lets the views take only the preview of the photo they
        // await. The pane may be going, or gone, when the main thread gets to
        // it: a new pane at the same address must not take it for its own.
        platform::runOnMainThread(
            [this, alive, image, path] {
                if (*alive)
                    platform::NotificationCenter::defaultCenter().post(
                        autolayout::kAutoPreviewImageCreated, this,
                        {{autolayout::kImageKey, image}, {autolayout::kFilePathKey, path}});
            },
            false);
    });
    // m_allMode owns the view, while m_allGrid is filled in by the same call as a plain pointer to
    // it and must not be deleted.
    m_allMode = TKRAutolayoutThumbnailAllModeView::makeModeView(&m_allGrid);
    // The queue gets a function rather than a view, so a mode change needs no new queue: asking
    // again yields the view selected by then.
    m_queue = std::make_unique<TKRAutolayoutThumbnailPathQueue>([this] { return selectedThumbnailModeView(); }, this);

    // The order of the addWidget calls fixes the tab numbers: 0 and 1 must equal kAllMode and
    // kExpandMode, and the empty pane added last must get kInitialTab, 2. That is why a missing
    // expand view is replaced by a blank widget instead of being left out.
    m_thumbnailVew->addWidget(m_allMode->modeWidget());
    // Until an expand view is given its tab stays an empty page.
    m_thumbnailVew->addWidget(m_expandMode ? m_expandMode->modeWidget() : new QWidget);
    // Adding it to the stack makes it a Qt child, so the plain pointer needs no delete.
    m_initialModeView = new TKRAutolayoutThumbnailInitialModeView;
    m_thumbnailVew->addWidget(m_initialModeView);

    // Comes before changeViewMode, which shows or hides the slider and its two buttons and checks
    // the view buttons.
    buildControls();
    layOutPane();
    connectCommands();

    runOnGridViews([](TKRAutolayoutThumbnailModeView& view) { view.setInfoViewShowed(true); });
    m_queue->setShowExif(true);
    observeNotifications();
    m_initialModeView->setDelegate(this);
    // Nothing is listed yet, so this records mode 0 but shows tab 2, the empty pane.
    changeViewMode(kAllMode);
    updateStatusBar();
    setToolbarEnabled();
    m_fileObserver.setDelegate(this);
    m_queue->setFileObserver(&m_fileObserver);
    m_editedKeyword = false;
}

TKRAutolayoutThumbnailViewController::~TKRAutolayoutThumbnailViewController()
{
    *m_alive = false;
    // The worker has to end while the views and their delegate links are still intact, since it
    // hands photos to them. The flag is cleared before this, so previews already waiting for the
    // main thread are dropped too.
    stopListWork();
    // The mode views are destroyed only after this body has run; without the delegate they cannot
    // call back into a half-destroyed pane.
    m_allMode->setDelegate(nullptr);
    if (m_expandMode)
        m_expandMode->setDelegate(nullptr);
    m_initialModeView->setDelegate(nullptr);
}

void TKRAutolayoutThumbnailViewController::setThumbCacheManager(TKRAutoLayoutThumbnailCache* cache)
{
    // The worker uses the cache through a plain pointer, so the pointer may be exchanged only
    // while no worker runs. Nothing here starts the worker again.
    m_queue->cancelOperateThumbnailItemThread();
    m_thumbCache = cache;
    m_queue->setThumbnailCache(cache);
}

void TKRAutolayoutThumbnailViewController::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observes a name from any sender and keeps the registration in m_observers together with its
    // center. The callbacks capture this pane.
    const auto observe = [&](const QString& name, platform::NotificationCenter::Callback callback) {
        m_observers.emplace_back(center, center.addObserver(name, nullptr, std::move(callback)));
    };
    observe(autolayout::kAutoPageThumbnailChanged, [this](const platform::Notification& note) {
        const auto item = note.userInfo.value(platform::kNotificationObjectKey).value<ItemRef>();
        if (!item)
            return;
        // The counts are keyed by the path from autolayoutPagePhotoPath, so
        // usedCountOnPageThumbnail must be asked with that same path, not with the file of a
        // placed photo.
        const QString key = autolayoutPagePhotoPath(*item);
        const bool add = note.userInfo.value(autolayout::kAddKey).toBool();
        // A photo not yet counted starts at 0. Put on two pages and taken off one, it goes 1, 2,
        // 1.
        m_usedPageThumbDict[key] = m_usedPageThumbDict.value(key, 0) + (add ? 1 : -1);
        redisplayCurrentView();
    });
    observe(autolayout::kAutolayoutUsedImageChanged, [this](const platform::Notification& note) {
        // From here on the optional holds a value, even when the notification brings an empty
        // list. In that case isCanDrawMaskThumbnail answers true for every photo.
        m_usedThumbArray = note.userInfo.value(autolayout::kUsedImageThumbArrayKey).value<ItemList>();
        redisplayCurrentView();
    });
    observe(autolayout::kAutoActivePageChanged, [this](const platform::Notification& note) {
        m_activePageThumbnail.clear();
        // Null items are skipped here while the index list below is taken as it comes, so the two
        // lists may differ in length and must not be matched by position.
        for (const ItemRef& item : note.userInfo.value(autolayout::kThumbnailItemsKey).value<ItemList>())
            if (item)
                m_activePageThumbnail.append(autolayoutPagePhotoPath(*item));
        m_activePageThumbnailIndex = note.userInfo.value(autolayout::kThumbnailItemsIndexKey).value<QList<qint64>>();
        redisplayCurrentView();
    });
    observe(autolayout::kAutoASelectThumbnailInPageThumbnailChanged, [this](const platform::Notification& note) {
        m_selectThumbnailInPageThumbnail.clear();
        // Only box objects that hold an image give a path; the indexes are stored unfiltered, so
        // these two lists need not match by position either.
        for (const auto& box : note.userInfo.value(autolayout::kThumbnailItemsKey).value<TKRAutolayoutPageBoxList>())
            if (box && box->objectType() == TKRBaseObject::BoxType && box->hasImage())
                m_selectThumbnailInPageThumbnail.append(box->imageOriginalPath());
        m_selectThumbnailInPageIndexArray =
            note.userInfo.value(autolayout::kThumbnailItemsIndexKey).value<QList<qint64>>();
        redisplayCurrentView();
    });
    observe(autolayout::kAutoThumbnailScrollChange, [this](const platform::Notification&) {
        TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
        TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
        if (!grid || m_activePageThumbnailIndex.isEmpty())
            return;
        // Only the first photo of the active page is scrolled to. Its index was stored when the
        // page became active and the list may have shrunk since, hence the range check.
        const qint64 index = m_activePageThumbnailIndex.first();
        const auto list = grid->thumbArray();
        if (index >= 0 && index < list->size())
            grid->changeScrollPosition(list->at(index));
    });
    observe(autolayout::kAutoReplacePageThumbNotification, [this](const platform::Notification& note) {
        const QStringList order = note.userInfo.value(autolayout::kThumbPathArrayKey).toStringList();
        TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
        TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
        if (order.isEmpty() || !grid)
            return;
        // The grid is reordered first, because redrawPageThumbnails sends the pages whatever list
        // the grid holds at that moment.
        grid->replaceThumbnails(order);
        redrawPageThumbnails();
    });
    observe(autolayout::kAutoRedrawPageThumbnails, [this](const platform::Notification&) { redrawPageThumbnails(); });
    observe(autolayout::kAutoKeywordReplacedNotification, [this](const platform::Notification& note) {
        const QString path = note.userInfo.value(autolayout::kFilePathKey).toString();
        if (path.isEmpty())
            return;
        // The photo is read again at once, so that its keyword line shows the
        // new list. The keyword writer keeps the file's modification date,
        // so the watcher sees no change to take for an echo: a mark set here
        // would swallow the next real change of a photo instead.
        m_queue->cancelOperateThumbnailItemThread();
        reloadImage(path);
        m_queue->operateThumbnailItem();
    });
}

// Only the selected view is repainted. update() merely schedules the paint, so several mark
// changes in a row can end in a single repaint.
void TKRAutolayoutThumbnailViewController::redisplayCurrentView()
{
    if (TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView())
        if (QWidget* widget = view->thumbnailView())
            widget->update();
}

// ---- view modes ----

TKRAutolayoutThumbnailModeView* TKRAutolayoutThumbnailViewController::thumbnailModeView(int mode) const
{
    // Expand mode also gives none when the pane was built without an expand view, so callers must
    // test the result.
    switch (mode) {
    case kAllMode: return m_allMode.get();
    case kExpandMode: return m_expandMode.get();
    default: return nullptr;
    }
}

void TKRAutolayoutThumbnailViewController::changeViewMode(int mode)
{
    TKRAutolayoutThumbnailModeView* showing = thumbnailModeView(mode);
    // A mode without a view leaves the pane exactly as it was, before any delegate or selection is
    // touched.
    if (!showing)
        return;
    QList<qint64> selected;
    TKRAutolayoutBaseThumbnailView::SharedPhotoList list;
    bool hasPhotos = false;
    // The selection and the list are read before the other view is set up. The view being left may
    // be the one being shown, as on the constructor's call; it then loses its delegate here and
    // gets it back below.
    if (TKRAutolayoutThumbnailModeView* leaving = selectedThumbnailModeView()) {
        selected = leaving->selectedFileIndexArray();
        leaving->setDelegate(nullptr);
        leaving->setActiveModeView(false);
        if (TKRAutolayoutBaseThumbnailView* grid = leaving->thumbnailView())
            list = grid->thumbArray();
        hasPhotos = leaving->hasThumbnail();
    }
    m_isShowInitial = !hasPhotos;
    // Without photos the empty pane covers either mode: mode 1 gives tab 2 then, and tab 1 once
    // photos are listed. The size controls follow the tab, not the mode, so they are hidden on the
    // empty pane too.
    const int tab = hasPhotos ? mode : kInitialTab;
    m_thumbnailVew->setCurrentIndex(tab);
    const bool sizeControls = tab == kAllMode;
    m_thumbnailSlider->setVisible(sizeControls);
    m_expandThumbnailBtn->setVisible(sizeControls);
    m_reduceThumbnailBtn->setVisible(sizeControls);

    if (QWidget* widget = showing->modeWidget())
        widget->setGeometry(m_thumbnailVew->rect());
    TKRAutolayoutBaseThumbnailView* grid = showing->thumbnailView();
    if (grid)
        grid->setFocus();
    showing->setDelegate(this);
    // The list goes in before the selection and the active index, as both are positions in it.
    if (grid)
        grid->setThumbArray(list);
    showing->setActiveModeView(true);
    showing->selectThumbnailOfIndex(selected);
    // The last selected photo becomes the active one: a selection of 2 and 5 gives 5, no selection
    // gives 0.
    if (grid)
        grid->setActiveIndexFromIndex(selected.isEmpty() ? 0 : selected.last());
    showing->applyFilter();
    showing->calcThumbnailViewFrame();
    showing->setScrollPointOfActiveThumbnail();

    // The requested mode is recorded even while the empty pane is showing, so
    // selectedThumbnailModeView and the queue keep working with a real grid.
    m_oldViewMode = m_viewMode;
    m_viewMode = mode;
    // The list and expand buttons; the keyword and folder ones are never on here.
    for (int k = 0; k < int(m_viewButtons.size()); ++k)
        m_viewButtons[size_t(k)]->setChecked((mode == kAllMode && k == 0) || (mode == kExpandMode && k == 3));
}

void TKRAutolayoutThumbnailViewController::setUpDragOperation()
{
    m_allMode->setUpDragOperation();
    if (m_expandMode)
        m_expandMode->setUpDragOperation();
    m_initialModeView->setUpDragOperation();
}

void TKRAutolayoutThumbnailViewController::runOnGridViews(
    const std::function<void(TKRAutolayoutThumbnailModeView&)>& call)
{
    // Waits until the call has run. m_tearingDown is tested inside it, on the main thread, at the
    // moment the views would be touched rather than when the call was handed over.
    platform::runOnMainThread(
        [this, call] {
            if (m_tearingDown)
                return;
            call(*m_allMode);
            if (m_expandMode)
                call(*m_expandMode);
        },
        true);
}

// ---- the list from the window ----

void TKRAutolayoutThumbnailViewController::setInitialOrgData(const TKRAlbumObject& album)
{
    m_usedPageThumbDict.clear();
    m_queue->cancelOperateThumbnailItemThread();
    // Queued ahead of the adds, and the queue is worked in order, so the old list is emptied
    // before the album's photos enter it.
    m_queue->removeAllImages();
    for (const auto& box : album.allPageDescriptionBoxArray()) {
        if (!box || !box->hasImage() || box->imagePath().isEmpty())
            continue;
        m_queue->addImage(box->imagePath(), box->imageOriginalPath(), qint64(box->rotateDegree()), box->isLocked(),
                          box->isDescription());
    }
    m_queue->operateThumbnailItem();
}

void TKRAutolayoutThumbnailViewController::setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes)
{
    m_queue->cancelOperateThumbnailItemThread();
    // Must follow the cancel: a worker that finishes its queue turns the check on again, and one
    // still running could undo this. With the check off, a photo used in two boxes is listed
    // twice.
    m_queue->setSameFileCheckFlag(false);
    setSortPopupMenuAtSortInvalid();
    for (const auto& box : boxes)
        if (box && !box->isDescription() && box->hasImage())
            m_queue->addImage(box->imagePath(), box->imageOriginalPath());
    m_queue->operateThumbnailItem(true);
}

void TKRAutolayoutThumbnailViewController::setThumbnailsOfOrganizer(
    const QList<QList<TKRAutolayoutOrganizerPhoto>>& pages)
{
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->setSameFileCheckFlag(false);
    setSortPopupMenuAtSortInvalid();
    for (const auto& page : pages) {
        for (const TKRAutolayoutOrganizerPhoto& photo : page) {
            // A placed photo is queued with the user's file as its original and rotation 0; its
            // own rotation field is not read. A photo of the user's folders is its own original
            // and brings its rotation along.
            if (!photo.originalPath.isEmpty())
                m_queue->addImage(photo.filePath, photo.originalPath);
            else
                m_queue->addImage(photo.filePath, photo.filePath, photo.rotation);
        }
    }
    m_queue->operateThumbnailItem(true);
}

void TKRAutolayoutThumbnailViewController::addImageFromPirolex()
{
    for (const TKRPirolexCollaboItem& photo :
         TKRPirolexCollaboItem::itemsOf(AppDelegateState::sharedInstance().pirolexInfoDict())) {
        // Whole degrees: the fraction is cut, not rounded.
        m_queue->addImageOfPirolex(photo.filePath(), qint64(photo.angle()), photo.keywords());
    }
    // Stays off until a worker has emptied the queue and taken every thumbnail, so repeats within
    // this batch are listed.
    m_queue->setSameFileCheckFlag(false);
}

TKRAutolayoutThumbnailViewController::RecordList TKRAutolayoutThumbnailViewController::currentThumbnailInfo() const
{
    RecordList records;
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    const TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    if (!grid)
        return records;
    // Each record is a new object holding the original path, the rotation and the EXIF choice, so
    // changing it does not alter the listed photo.
    for (const ItemRef& item : *grid->thumbArray()) {
        if (item->isFixedPhoto())
            continue;
        auto record = std::make_shared<TKROrganizerData>();
        record->setOriginalPath(item->originalPath());
        record->setRotation(item->rotate());
        record->setUsedExifRotation(item->isUseExifOrientaion());
        records.append(std::move(record));
    }
    return records;
}

// ---- list changes ----

void TKRAutolayoutThumbnailViewController::startAfterListChange(std::optional<bool> showProgressIndicator)
{
    // No photo is drawn as left out until the next fill reports.
    m_usedThumbArray.reset();
    // With no value, the list is announced without a "ShowProgressIndicator" entry.
    m_queue->operateThumbnailItem(showProgressIndicator);
}

void TKRAutolayoutThumbnailViewController::addThumbnails(const QStringList& paths)
{
    // The same three steps serve all list changes here: stop, queue, start. With the old worker
    // stopped first, the whole batch is left to the new one.
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->addImages(paths);
    startAfterListChange(true);
}

void TKRAutolayoutThumbnailViewController::insertThumbnails(const QStringList& paths, qint64 index)
{
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->insertImages(paths, index);
    startAfterListChange(true);
}

void TKRAutolayoutThumbnailViewController::addThumbnailFromDirectory(const QString& folder, bool isSubFolder)
{
    m_queue->cancelOperateThumbnailItemThread();
    bool isOutChar = false;
    m_queue->addImageFromDirectory(folder, isSubFolder, isOutChar);
    // A refused name only brings up the warning; the files that were queued are worked all the
    // same.
    if (isOutChar)
        foundation::showSpecialCharacterWarning();
    startAfterListChange(true);
}

void TKRAutolayoutThumbnailViewController::removeThumbnails(const QStringList& paths, const QList<qint64>& indexes)
{
    m_queue->cancelOperateThumbnailItemThread();
    // Paths and indexes go in pairs, since a path alone cannot tell repeats apart. Working from
    // the last pair keeps ascending indexes valid: with 2 and 5, removing 5 first leaves 2
    // pointing at the same photo.
    m_queue->removeImages(paths, indexes);
    startAfterListChange(std::nullopt);
}

QStringList TKRAutolayoutThumbnailViewController::imageFilePathsWithDirectory(const QStringList& paths, bool subDir,
                                                                              bool ask, bool& isOutChar)
{
    return foundation::expandPhotoPaths(paths, subDir, ask, false, isOutChar);
}

QStringList TKRAutolayoutThumbnailViewController::imageFilePathsOfDrop(const QStringList& paths,
                                                                       bool& isOutChar)
{
    // Cleared first, so that a value left over in the caller's variable cannot pass for a refused
    // name of this drop.
    isOutChar = false;
    return imageFilePathsWithDirectory(paths, false, true, isOutChar);
}

void TKRAutolayoutThumbnailViewController::watcher(TKRQueue* kq, const QString& receivedNotification,
                                                   const QString& path)
{
    Q_UNUSED(kq);
    // The mark works once and takes whichever report comes next, whatever its path or kind. It is
    // tested before m_enableWatcher, so a report arriving while watching is off uses it up as
    // well.
    if (m_editedKeyword) {
        m_editedKeyword = false;
        return;
    }
    if (!m_enableWatcher)
        return;
    m_queue->cancelOperateThumbnailItemThread();
    if (receivedNotification == QLatin1String("WatchingRenewFile")) {
        reloadImage(path);
        if (m_thumbCache)
            m_thumbCache->updateThumbnailForPath(path);
    } else if (receivedNotification == QLatin1String("WatchingDeleteFile") && !QFileInfo::exists(path)) {
        // Reached only when the file is really gone. A program that saves by deleting and
        // rewriting a file can cause a delete report for a path that exists again; such a photo
        // stays listed.
        m_queue->removeImage(path);
        if (m_thumbCache)
            m_thumbCache->removeThumbnailForPath(path);
    }
    // Runs for every report that got this far, even one that queued nothing, because the worker
    // was stopped above and may have left work in the queue. Calling the queue directly keeps the
    // marks of the last fill, unlike startAfterListChange.
    m_queue->operateThumbnailItem();
}

// ---- selection and use marks ----

void TKRAutolayoutThumbnailViewController::selectedThumbnails(const ItemList& items)
{
    updateStatusBar();
    setToolbarEnabled();
    // The last item of the selection counts as the active photo; an empty selection announces
    // none.
    postChangedActiveThumbnail(items.isEmpty() ? nullptr : items.last(), false);
    const TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    // The positions come from the view, as the items alone do not tell where in the list they
    // stand.
    const QList<qint64> indexes = view ? view->selectedFileIndexArray() : QList<qint64>();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(autolayout::kAutoSelectThumbnailChanged, this,
                {{autolayout::kThumbnailItemsKey, QVariant::fromValue(items)},
                 {autolayout::kThumnailIndexKey, QVariant::fromValue(indexes)}});
    center.post(autolayout::kAutoMutiSelectPageThumbnailChanged, this, {{autolayout::kMultiSelectKey, !items.isEmpty()}});
}

bool TKRAutolayoutThumbnailViewController::containSelectThumbnailInPageThumbnail(qint64 index)
{
    return m_selectThumbnailInPageIndexArray.contains(index);
}

bool TKRAutolayoutThumbnailViewController::isCanDrawMaskThumbnail(const Item& item)
{
    // No fill has reported since the list last changed, so nothing can be said to be left out and
    // no photo is masked.
    if (!m_usedThumbArray)
        return false;
    // Compares the objects, not their paths: if a file is listed twice and the fill used one of
    // the two, only the other is masked.
    return std::none_of(m_usedThumbArray->begin(), m_usedThumbArray->end(),
                        [&item](const ItemRef& used) { return used.get() == &item; });
}

void TKRAutolayoutThumbnailViewController::redrawPageThumbnails()
{
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    if (!grid)
        return;
    // Sends a copy of the list, so later additions to the grid's list do not reach the receivers,
    // though the photo objects themselves are shared.
    platform::NotificationCenter::defaultCenter().post(
        autolayout::kAutoSetThumbnailsNotification, this,
        {{autolayout::kThumbArrayKey, QVariant::fromValue(*grid->thumbArray())}});
}

// ---- the active photo and its full-size preview ----

QStringList TKRAutolayoutThumbnailViewController::allThumbnailKeywords() const
{
    QStringList keywords;
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    if (const TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr)
        for (const ItemRef& item : *grid->thumbArray())
            keywords += item->propertyIPTCKeywords();
    // Sorting and the removal of repeats both respect case: "Zoo" comes before "apple", and "Sea"
    // and "sea" both stay.
    keywords.sort();
    keywords.removeDuplicates();
    return keywords;
}

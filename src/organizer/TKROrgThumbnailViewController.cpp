/*
 * Runs the organizer's photo list: it switches one shared item list between several views and
 * follows page changes through notifications. The constructor makes the views and the path queue
 * usable before it activates a view. changeViewMode stops the queue, carries items and selection
 * to the next view and starts the queue again. Loading an album turns its records into queued
 * additions, and currentThumbnailInfo turns the shown items back into records. Counts of photos
 * used on pages and the paths on the active page are kept here, with the view redrawn when they
 * change.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PhotoListPane.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/OrgOrganizerRecord.h"
#include "organizer/OrgPageStripKeys.h"
#include "platform/MainThread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSet>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The toolbar and the status bar, in points from the pane's edges.
constexpr int kOrgListToolbarHeight = 35;
constexpr int kOrgListStatusBarHeight = 29;

// The path of a photo on a page: where the user took it from for a placed photo.
QString orgListPagePhotoPath(const TKROrgThumbnailItem& item)
{
    return item.isLaytout() ? item.originalPath() : item.filePath();
}

bool isPirolexCollaborating()
{
    // Without a delegate instance the answer is no collaboration.
    const AppDelegateServices* delegate = AppDelegateServices::instance();
    return delegate && delegate->isPirolexCollabo();
}

} // namespace

TKROrgThumbnailViewController::TKROrgThumbnailViewController(ModeViews views, QWidget* parent)
    : QueuedPhotoListPane(QStringLiteral("STR_ORG_"), kOrgListToolbarHeight, kOrgListStatusBarHeight,
                          organizer::kOrgActiveThumbnailChanged, parent)
    , m_views(std::move(views))
{
    // Announced from the preview's own thread.
    m_previews = std::make_unique<foundation::FullSizePreviews>([this](const QImage& image, const QString& path) {
        // The path lets a view drop a preview that reaches it after its photo was left.
        platform::NotificationCenter::defaultCenter().post(
            organizer::kOrgPreviewImageCreated, this,
            {{organizer::kOrgImageKey, image}, {organizer::kOrgFilePathKey, path}});
    });
    // A view that is missing or has no widget is replaced by an empty one, which is why later
    // loops can dereference each entry without a check.
    for (auto& view : m_views) {
        if (!view || !view->modeWidget())
            view = std::make_unique<TKROrgEmptyModeView>();
    }
    // The queue gets a callback instead of a view pointer, so it can ask for the view selected at
    // that moment after the mode has changed.
    m_queue = std::make_unique<organizer::ThumbnailPathQueue>([this] { return selectedThumbnailModeView(); });

    // The widgets are added in array order because changeViewMode uses mode numbers and
    // kInitialTab directly as stack indices.
    for (auto& view : m_views)
        m_thumbnailVew->addWidget(view->modeWidget());
    for (int mode = kAllMode; mode <= kExpandMode; ++mode)
        connect(m_viewButtons[size_t(mode)], &QAbstractButton::clicked, this, [this, mode] { changeViewMode(mode); });
    layOutPane();

    // Set-up.
    m_isShowInitial = false;
    if (isPirolexCollaborating()) {
        m_folderReferBtn->setEnabled(false);
        m_fileReferBtn->setEnabled(false);
    }
    m_isAscend = true;
    m_showInfo = true;
    runMethodToThumbnailViews([](TKROrgThumbnailModeView& view) { view.setInfoViewShowed(true); }, true);
    m_queue->setShowExif(true);
    m_showExifBtn->hide();
    connectCommands();
    observeNotifications();
    // The empty pane gets its delegate here, since changeViewMode assigns one only to views
    // thumbnailModeView can return.
    m_views[kInitialTab]->setDelegate(this);
    // Needs the queue, the stacked widgets and the mode buttons, all of which it uses. With no
    // photos yet, this first call brings up the empty pane.
    changeViewMode(m_viewMode);
    updateStatusBar();
    setToolbarEnabled();
    // The observer gets its delegate before the queue gets the observer, so it has somewhere to
    // report by the time the queue can use it.
    m_fileObserver.setDelegate(this);
    m_queue->setFileObserver(&m_fileObserver);
}

TKROrgThumbnailViewController::~TKROrgThumbnailViewController()
{
    // List work is stopped while the views are still attached; only afterwards are they detached,
    // so that none keeps a pointer to this object during destruction.
    stopListWork();
    for (auto& view : m_views)
        view->setDelegate(nullptr);
}

// Subscribes to the page, page strip and keyword notifications. The handlers capture this, and
// each registration is kept in m_observers along with its center.
void TKROrgThumbnailViewController::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgActivePageChanged, nullptr,
                                                        [this](const platform::Notification& n) {
                                                            activePageChanged(n);
                                                        }));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgPageThumbnailChanged, nullptr,
                                                        [this](const platform::Notification& n) {
                                                            pageThumbnailChanged(n);
                                                        }));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrganizerCreateThumbnailNotification, nullptr,
                                                        [this](const platform::Notification& n) {
                                                            createThumbnailFromPageStrip(n);
                                                        }));
    m_observers.emplace_back(center, center.addObserver(organizer::kOrgKeywordReplacedNotification, nullptr,
                                                        [this](const platform::Notification& n) {
                                                            keywordReplaced(n);
                                                        }));
}

TKROrgThumbnailModeView* TKROrgThumbnailViewController::thumbnailModeView(int mode) const
{
    // The empty pane is not a mode, so kInitialTab also yields null here.
    if (mode < kAllMode || mode > kExpandMode)
        return nullptr;
    return m_views[size_t(mode)].get();
}

// Moves the item list and selection from the view being left to the view of the given mode. The
// same view may be both, as when the current mode is chosen again; this works because the items
// and paths are held in locals before anything is set.
void TKROrgThumbnailViewController::changeViewMode(int mode)
{
    // Stopped before the list is read, so that the worker does not change the items while they
    // move between views.
    m_queue->cancelOperateThumbnailItemThread();

    QStringList selectedPaths;
    ItemList items;
    bool hadPhotos = false;
    if (TKROrgThumbnailModeView* leaving = selectedThumbnailModeView()) {
        selectedPaths = leaving->selectedFilePathArray();
        leaving->setDelegate(nullptr);
        leaving->setActiveModeView(false);
        items = leaving->thumbnailArray();
        hadPhotos = leaving->hasThumbnail();
    }
    // While the list has no photos the empty pane is displayed, yet the requested mode is still
    // recorded below and its view still prepared. For example, choosing the folder mode on an
    // empty list shows kInitialTab but stores kFolderMode.
    const int tab = hadPhotos ? mode : kInitialTab;
    m_isShowInitial = !hadPhotos;
    if (tab >= 0 && tab <= kInitialTab)
        m_thumbnailVew->setCurrentIndex(tab);
    // Thumbnail size applies only to the grids; the slider and its two buttons are hidden for the
    // expanded view and the empty pane.
    const bool sizeControls = tab >= kAllMode && tab <= kFolderMode;
    m_thumbnailSlider->setVisible(sizeControls);
    m_expandThumbnailBtn->setVisible(sizeControls);
    m_reduceThumbnailBtn->setVisible(sizeControls);

    if (TKROrgThumbnailModeView* showing = thumbnailModeView(mode)) {
        if (QWidget* widget = showing->modeWidget())
            widget->setFocus();
        showing->setDelegate(this);
        // The items must come before the selection, which is looked up by path. The scroll
        // position is set last because it depends on the filtered items and the frame calculated
        // from them.
        showing->setThumbArray(items);
        showing->setActiveModeView(true);
        showing->selectThumbnail(selectedPaths);
        // The last selected path becomes the active photo, in line with selectedThumbnails, which
        // also announces the last item.
        showing->setActiveIndexFromFilePath(selectedPaths.isEmpty() ? QString() : selectedPaths.last());
        showing->applyFilter();
        showing->calcThumbnailViewFrame();
        showing->setScrollPointOfActiveThumbnail();
    }
    m_oldViewMode = m_viewMode;
    m_viewMode = mode;
    // Restarted only after m_viewMode names the new view, so that waiting changes are applied
    // there and not to the view just left.
    m_queue->operateThumbnailItem();

    for (int k = kAllMode; k <= kExpandMode; ++k)
        m_viewButtons[size_t(k)]->setChecked(k == mode);
}

void TKROrgThumbnailViewController::setThumbnailRate(int rate)
{
    {
        // Signals are blocked so that moving the slider does not apply the size a second time; the
        // call below does it once. If the slider ran from 10 to 100, a rate of 150 would be set as
        // 100, and the size is derived from that clamped value.
        const QSignalBlocker quiet(m_thumbnailSlider);
        m_thumbnailSlider->setValue(std::clamp(rate, m_thumbnailSlider->minimum(), m_thumbnailSlider->maximum()));
    }
    applySizeRate(thumbnailSizeRate(m_thumbnailSlider->value()));
}

void TKROrgThumbnailViewController::setDisplayFolderBtn(bool disable)
{
    // The argument is inverted: true turns both buttons off.
    m_folderReferBtn->setEnabled(!disable);
    m_fileReferBtn->setEnabled(!disable);
}

void TKROrgThumbnailViewController::setUpDragOperation()
{
    // Covers the empty pane too, unlike runMethodToThumbnailViews, which stops at kExpandMode.
    for (auto& view : m_views)
        view->setUpDragOperation();
}

void TKROrgThumbnailViewController::runMethodToThumbnailViews(
    const std::function<void(TKROrgThumbnailModeView&)>& call, bool wait)
{
    // The callback is captured by value because a queued run may happen after the caller's
    // function object is gone.
    const auto callEach = [this, call] {
        // Checked when the call runs, not when it is queued, since teardown may begin in between.
        if (m_tearingDown)
            return;
        for (int mode = kAllMode; mode <= kExpandMode; ++mode)
            call(*m_views[size_t(mode)]);
    };
    if (wait) {
        platform::runOnMainThread(callEach, true);
        return;
    }
    platform::queueOnMainThread(this, callEach);
}

void TKROrgThumbnailViewController::selectedThumbnails(const ItemList& items)
{
    updateStatusBar();
    setToolbarEnabled();
    // The last item of the selection counts as the active one; an empty selection announces a null
    // item.
    postChangedActiveThumbnail(items.isEmpty() ? nullptr : items.last(), false);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgSelectThumbnailChanged, this,
                                                       {{organizer::kOrgThumbnailItemsKey, QVariant::fromValue(items)}});
}

QStringList TKROrgThumbnailViewController::allThumbnailKeywords() const
{
    QStringList keywords;
    if (const TKROrgThumbnailModeView* view = selectedThumbnailModeView())
        for (const ItemPtr& item : view->thumbnailArray())
            keywords += item->propertyIPTCKeywords().value_or(QStringList());
    // Both steps are case-sensitive, so "Cat" and "cat" remain separate entries.
    keywords.sort();
    keywords.removeDuplicates();
    return keywords;
}

void TKROrgThumbnailViewController::activePageChanged(const platform::Notification& notification)
{
    // The paths are replaced, not merged; a notification without items therefore leaves no photo
    // marked as being on the active page.
    m_activePageThumbnail.clear();
    for (const ItemPtr& item : notification.userInfo.value(organizer::kOrgThumbnailItemsKey).value<ItemList>()) {
        if (item)
            m_activePageThumbnail.append(orgListPagePhotoPath(*item));
    }
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView())
        view->display();
}

void TKROrgThumbnailViewController::pageThumbnailChanged(const platform::Notification& notification)
{
    const ItemPtr item = notification.userInfo.value(platform::kNotificationObjectKey).value<ItemPtr>();
    if (!item)
        return;
    const QString path = orgListPagePhotoPath(*item);
    const bool added = notification.userInfo.value(organizer::kOrgAddKey).toBool();
    // Keeps a count per path because one photo can be placed several times: two additions and one
    // removal leave 1, so it still counts as used. An unknown path starts at 0, and a notification
    // without the add key is taken as a removal.
    m_usedPageThumbDict[path] = m_usedPageThumbDict.value(path, 0) + (added ? 1 : -1);
    if (TKROrgThumbnailModeView* view = selectedThumbnailModeView())
        view->display();
}

void TKROrgThumbnailViewController::setInitialOrgData(TKRAlbumObject& album)
{
    // Old counts, pending work and images are cleared before anything is queued, so nothing of the
    // previous album mixes with the new one.
    m_usedPageThumbDict.clear();
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->removeAllImages();
    const bool collaboration = isPirolexCollaborating();
    // Held as a separate list, so replacing the album's records inside the loop does not disturb
    // the iteration.
    const QVariantList records = album.organizerThumbnailDatas();
    for (const QVariant& value : records) {
        const auto record = value.value<std::shared_ptr<TKROrganizerData>>();
        if (!record)
            continue;
        const int rotation = int(record->rotation());
        // A cache path marks a placed copy, which is queued without an original path; other
        // records pass their original path for both arguments.
        if (!record->cachePath().isEmpty()) {
            // A collaboration brings its own photos: the placed copies of an
            // earlier session are no longer asked for.
            if (collaboration) {
                // The album's whole record list is emptied and the remaining records are skipped;
                // photos queued by earlier records stay queued.
                album.setOrganizerThumbnailDatas({});
                break;
            }
            m_queue->addImage(record->cachePath(), QString(), rotation);
        } else if (collaboration) {
            m_queue->addImageOfPirolex(record->originalPath(), record->originalPath(), rotation, record->prxKeywords(),
                                       record->prxCategoryName());
        } else {
            m_queue->addImage(record->originalPath(), record->originalPath(), rotation);
        }
    }
    // Started once after the loop, so the additions are handled together.
    m_queue->operateThumbnailItem();
}

TKROrgThumbnailViewController::RecordList TKROrgThumbnailViewController::currentThumbnailInfo() const
{
    RecordList records;
    const TKROrgThumbnailModeView* view = selectedThumbnailModeView();
    if (!view)
        return records;
    const bool collaboration = isPirolexCollaborating();
    for (const ItemPtr& item : view->thumbnailArray()) {
        auto record = organizer::organizerRecordOfItem(*item, collaboration);
        // The folder name is stored only during a collaboration, the one case in which
        // setInitialOrgData reads it back.
        if (collaboration)
            record->setPirolexCategoryName(item->pirolexCategoryName());
        records.append(std::move(record));
    }
    return records;
}

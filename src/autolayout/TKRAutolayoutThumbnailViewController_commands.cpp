/*
 * Carries out the commands of the autolayout thumbnail pane: it fills the controls and menus, then
 * acts on the selected photos, the sort, the search filter and the thumbnail size. Commands work
 * through selectedThumbnailModeView(), which may give no view, and through the worker behind
 * m_queue. The usual order is to refuse while isCanOperateThumbnail() is false, cancel the worker,
 * change the photos or the list, and call operateThumbnailItem() where the list has to be filled
 * again. The sort and search choices live in members, which isBackwordThumbnailItem() and
 * isVisibleThumbnail() read to place or hide a single photo.
 */
#include "autolayout/TKRAutolayoutThumbnailViewController.h"

#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PhotoListPane.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "foundation/ui/TKRUtils_reveal.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace {

// The thumbnail-size slider: rate 0.5 at its minimum, 1.0 in the middle, 1.5 at its maximum.
constexpr int kAutolayoutSliderMinimum = 0;
constexpr int kAutolayoutSliderMaximum = 100;
constexpr int kAutolayoutSliderStart = 50;

QString autoText(const char* key)
{
    return platform::localized(QLatin1String(key));
}

QString cacheFolderPath()
{
    return TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache");
}

bool isInCacheFolder(const QString& path)
{
    // The paths are compared as text without asking the file system, so the answer does not depend
    // on the file still existing.
    return path.startsWith(cacheFolderPath());
}

bool isCollaborating()
{
    return AppDelegateState::sharedInstance().isPirolexCollabo();
}

// Only the keywords are lowered here, so the text must already be lower case. A part of a keyword
// is enough, and an empty list gives false.
bool anyKeywordContains(const QStringList& keywords, const QString& text)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&text](const QString& keyword) { return keyword.toLower().contains(text); });
}

} // namespace

// ---- controls ----

void TKRAutolayoutThumbnailViewController::buildControls()
{
    // The keyword and folder views belong to the organizer; the expand view
    // needs its view.
    m_viewButtons[1]->setEnabled(false);
    m_viewButtons[2]->setEnabled(false);
    m_viewButtons[3]->setEnabled(bool(m_expandMode));
    m_showExifBtn->hide();

    // Each entry carries its sort type as item data, so the row and the type differ: row 1 holds
    // type 0. The kSortNone entry has to stay first, because setSortPopupMenuAtSortInvalid()
    // selects row 0.
    const std::array<std::pair<const char*, int>, 5> sorts = {{{"SORT_COMBO_BOX_INVALID", kSortNone},
                                                               {"SORT_COMBO_BOX_FILENAME", 0},
                                                               {"SORT_COMBO_BOX_FILESIZE", 1},
                                                               {"SORT_COMBO_BOX_CAPTURED_DATE", 2},
                                                               {"SORT_COMBO_BOX_KEYWORD", 3}}};
    for (const auto& [key, tag] : sorts)
        m_sortPopUpButton->addItem(paneText(key), tag);
    // Row 1 is the file name; row 0 would mean no sort.
    m_sortPopUpButton->setCurrentIndex(1);

    m_thumbnailSlider->setRange(kAutolayoutSliderMinimum, kAutolayoutSliderMaximum);
    m_thumbnailSlider->setValue(kAutolayoutSliderStart);
    if (isCollaborating()) {
        m_folderReferBtn->setEnabled(false);
        m_fileReferBtn->setEnabled(false);
    }
    buildMenus();
}

void TKRAutolayoutThumbnailViewController::connectCommands()
{
    // Of the view buttons only the first and the last get a handler here; buildControls() has
    // disabled the two between them.
    connect(m_viewButtons[0], &QAbstractButton::clicked, this, [this] { changeThumbnailView(); });
    connect(m_viewButtons[3], &QAbstractButton::clicked, this, [this] { changeExpandView(); });
    connectToolbar();
}

void TKRAutolayoutThumbnailViewController::buildMenus()
{
    buildSearchMenu();
    m_photoMenu = new QMenu(this);
    m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_ROTATE_RIGHT"), this, [this] { turnRight(); });
    m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_ROTATE_LEFT"), this, [this] { turnLeft(); });
    m_photoMenu->addSeparator();
    m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_DELETE"), this, [this] { deleteThumbnail(); });
    // The separator is kept in a member because makeMenu() hides it together with the file items
    // below it.
    m_editWithSeparator = m_photoMenu->addSeparator();
    // This item has no handler of its own. makeMenu() hangs a submenu on it, and the choices there
    // call openOtherApplication().
    m_editWithItem = m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_EDIT_WITH"));
    m_openFileLocationItem =
        m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_OPEN_FILE_LOCATION"), this, [this] { openFileLocation(); });
    m_refreshItem = m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_REFRESH"), this, [this] { updateFolder(); });
    m_getInfoItem = m_photoMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_GET_INFO"), this, [this] { openProperty(); });

    m_viewMenu = new QMenu(this);
    // The mode values serve as indexes into m_viewModeItems, and makeMenu() counts on the same
    // match when it sets the check marks.
    m_viewModeItems[kAllMode] = m_viewMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_THUMBNAIL_VIEW"), this,
                                                      [this] { changeThumbnailView(); });
    m_viewModeItems[kExpandMode] = m_viewMenu->addAction(autoText("STR_AUTO_THUMBNAIL_MENU_EXPAND_VIEW"), this,
                                                         [this] { changeExpandView(); });
    for (QAction* item : m_viewModeItems)
        item->setCheckable(true);
}

// ---- modes ----

void TKRAutolayoutThumbnailViewController::changeThumbnailView()
{
    if (isCanOperateThumbnail())
        changeViewMode(kAllMode);
}

void TKRAutolayoutThumbnailViewController::changeExpandView()
{
    // Without an expand view the command does nothing, even if it is called by a way other than
    // the disabled button or menu item.
    if (isCanOperateThumbnail() && m_expandMode)
        changeViewMode(kExpandMode);
}

// ---- photo commands ----

void TKRAutolayoutThumbnailViewController::rotateSelection(int degrees)
{
    if (!isCanOperateThumbnail())
        return;
    // From here on the worker is stopped, so each path has to reach operateThumbnailItem() at the
    // end. That is why an empty selection skips the block instead of returning.
    m_queue->cancelOperateThumbnailItemThread();
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    const QList<qint64> indexes = grid ? grid->selectIndexesArray() : QList<qint64>();
    if (!indexes.isEmpty()) {
        setEdited();
        view->rotateThumbnail(indexes, degrees);
        // All grid views rebuild their arrays, not just the shown one; only the shown view then
        // has its frame calculated and is repainted.
        runOnGridViews([](TKRAutolayoutThumbnailModeView& each) { each.makeThumbnailViewArray(); });
        view->calcThumbnailViewFrame();
        grid->update();
        // The selection is read again after the rotation and the rebuild, so the notice carries
        // the item as it now stands. With several photos selected, the last one is announced.
        const ItemList selected = view->selectedThumbnail();
        if (!selected.isEmpty())
            postChangedActiveThumbnail(selected.last(), true);
    }
    // The list is poured again.
    m_queue->operateThumbnailItem();
}

void TKRAutolayoutThumbnailViewController::deleteThumbnail()
{
    if (!isCanOperateThumbnail())
        return;
    // Stopping the worker is the one step this adds to deleteCommand(), which checks the state
    // again for itself.
    m_queue->cancelOperateThumbnailItemThread();
    deleteCommand();
}

void TKRAutolayoutThumbnailViewController::deleteCommand()
{
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    if (!isCanOperateThumbnail() || !grid)
        return;
    // Files and indexes come from the same grid with no change between them, so both describe one
    // selection. With nothing selected, no removal is started.
    const QStringList files = grid->selectedFiles();
    if (!files.isEmpty())
        removeThumbnails(files, grid->selectIndexesArray());
}

void TKRAutolayoutThumbnailViewController::updateFolder()
{
    if (!isCanOperateThumbnail())
        return;
    m_queue->cancelOperateThumbnailItemThread();
    const TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    bool removed = false;
    // Without a view the loop runs over an empty list and the command ends with nothing done
    // beyond stopping the worker.
    for (const ItemRef& item : view ? view->selectedThumbnail() : ItemList()) {
        const QString path = item->filePath();
        const QFileInfo file(path);
        if (!file.exists()) {
            // A photo whose file is gone leaves the queue. The flag collects such removals, so
            // that the worker is started once after the loop and not for each photo.
            m_queue->removeImage(path);
            removed = true;
            continue;
        }
        // An item without a stored modification date gives an invalid time and is not reloaded.
        // Equal times count as unchanged: only a file newer than the known time is read again.
        const QDateTime known = item->fileAttributes().value(foundation::kFileModificationDateKey).toDateTime();
        if (!isInCacheFolder(path) && known.isValid() && known < file.lastModified()) {
            reloadImage(path);
            // The first changed photo ends the command. This start also covers removals made
            // earlier in the loop, which the check after it will not reach.
            m_queue->operateThumbnailItem();
            return;
        }
    }
    if (removed)
        m_queue->operateThumbnailItem();
}

QStringList TKRAutolayoutThumbnailViewController::selectedFilesOutsideCache() const
{
    const TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    QStringList files = view ? view->selectedFilePathArray() : QStringList();
    // The filter works on the local list, so the selection itself keeps its cache photos. The
    // result may be empty although photos are selected, and callers must expect that.
    files.removeIf([](const QString& path) { return isInCacheFolder(path); });
    return files;
}

void TKRAutolayoutThumbnailViewController::openOtherApplication(QAction* item)
{
    if (!isCanOperateThumbnail())
        return;
    m_queue->cancelOperateThumbnailItemThread();
    // The chosen application travels in the action's data, as a map with the key "url". A null
    // action or a missing key leaves the string empty, and nothing is opened.
    const QString application = item ? item->data().toMap().value(QStringLiteral("url")).toString() : QString();
    const TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    if (AppDelegateServices* delegate = AppDelegateServices::instance(); delegate && view && !application.isEmpty())
        delegate->openFilesAtProgram(application, view->selectedFilePathArray(), true);
}

void TKRAutolayoutThumbnailViewController::openFileLocation()
{
    // Offered while the worker runs too: a worker stopped here goes on
    // afterwards, so that the thumbnails it had not taken still come.
    const bool wasRunning = !isCanOperateThumbnail();
    // The running state has to be read before this call: afterwards it would no longer tell
    // whether there was a worker to resume.
    m_queue->cancelOperateThumbnailItemThread();
    const TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    const QStringList files = view ? view->selectedFilePathArray() : QStringList();
    // Only the first selected file is revealed; makeMenu() enables the item for a single photo.
    if (!files.isEmpty())
        TKRUtils::revealFile(files.first());
    if (wasRunning)
        m_queue->operateThumbnailItem();
}

void TKRAutolayoutThumbnailViewController::openProperty()
{
    if (!isCanOperateThumbnail())
        return;
    m_queue->cancelOperateThumbnailItemThread();
    // Photos of the cache folder are left out, so the list handed over can be shorter than the
    // selection.
    TKRUtils::openInformationWindow(selectedFilesOutsideCache());
}

// ---- sort and search ----

void TKRAutolayoutThumbnailViewController::sortCurrentView()
{
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    if (TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr) {
        // This orders the photos already listed. Those the worker brings later are placed by
        // isBackwordThumbnailItem(), which uses the same type and direction.
        grid->sortThumbnailArray(m_thumbSortType, m_isAscend);
        grid->setRelatedDispArg(false);
        grid->update();
    }
    m_queue->operateThumbnailItem();
}

void TKRAutolayoutThumbnailViewController::setSortPopupMenuAtSortInvalid()
{
    // The member and the box are changed together, so that the box does not name a sort that is no
    // longer in force.
    m_thumbSortType = kSortNone;
    m_sortPopUpButton->setCurrentIndex(0);
}

// Tells whether a new photo belongs behind a listed one (true) or in front of it (false). With
// a.jpg new and b.jpg listed, the name order is -1: ascending gives false, descending gives true.
// Photos that compare equal go behind when ascending and in front when descending.
std::optional<bool> TKRAutolayoutThumbnailViewController::isBackwordThumbnailItem(const Item& newItem,
                                                                                  const Item& listed)
{
    int order = 0;
    switch (m_thumbSortType) {
    case Item::SortByFileName: order = newItem.compareFileName(listed); break;
    case Item::SortByFileSize: order = newItem.compareFileSize(listed); break;
    case Item::SortByShootingDate: order = newItem.compareShootingDate(listed); break;
    case Item::SortByKeyword: order = newItem.compareKeyword(listed); break;
    // Without a sort a new photo goes to the end, or to the front when descending.
    default: return m_isAscend;
    }
    // Exactly -1 counts as before; any other result, 0 included, counts as not before.
    const bool before = order == -1;
    return m_isAscend ? !before : before;
}

void TKRAutolayoutThumbnailViewController::applySearch()
{
    if (TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView()) {
        // The filter goes first, so that the frame is calculated with the new choice of visible
        // photos.
        view->applyFilter();
        view->calcThumbnailViewFrame();
    }
}

void TKRAutolayoutThumbnailViewController::serchTextDidChange(const QString& text)
{
    // Typing is not refused while the worker runs, unlike most commands here. The worker is
    // stopped, the filter changed, and the worker started again, so it does not run while the text
    // is being replaced.
    m_queue->cancelOperateThumbnailItemThread();
    // The text is lowered once here; isVisibleThumbnail() lowers only the photo's side and relies
    // on this.
    m_filterString = text.toLower();
    applySearch();
    m_queue->operateThumbnailItem();
}

void TKRAutolayoutThumbnailViewController::selectedSearchMenu(int searchType)
{
    if (!isCanOperateThumbnail())
        return;
    m_thumbSearchType = searchType;
    // The type is compared with each action's data, so the marks follow the stored type and the
    // previous choice is cleared.
    for (QAction* item : m_searchMenu->actions())
        item->setChecked(item->data().toInt() == searchType);
    applySearch();
}

// Decides whether one photo passes the search. With the filter "sea" and kSearchBoth, a photo
// named DSC1.jpg with the keyword "Seaside" is shown: the name test fails, but the lowered keyword
// contains the text.
bool TKRAutolayoutThumbnailViewController::isVisibleThumbnail(const Item& item)
{
    const QString& filter = m_filterString;
    if (filter.isEmpty())
        return true;
    const auto nameTest = [&] {
        // A photo without an original file has no name to refuse it by.
        return item.originalPath().isEmpty() || item.originalFileName().toLower().contains(filter);
    };
    const auto keywordTest = [&] { return anyKeywordContains(item.propertyIPTCKeywords(), filter); };
    const auto pirolexTest = [&] {
        if (!isCollaborating() || filter.size() < 2 || !filter.startsWith(QLatin1Char('['))
            || !filter.endsWith(QLatin1Char(']')))
            return false;
        // The brackets are cut off, so "[3]" leaves "3", which is added to the rate and the label
        // marker. The whole keyword must then match, whereas an ordinary keyword may match in
        // part.
        const QString x = filter.mid(1, filter.size() - 2);
        const QString rate = autoText("STR_PIROLEX_RATE_KEYWORD") + x;
        const QString label = autoText("STR_PIROLEX_LABEL_KEYWORD") + x;
        // The filter is lower case, the markers need not be: both sides
        // are compared without regard to case.
        const QStringList keywords = item.pirolexKeywords();
        return std::any_of(keywords.begin(), keywords.end(), [&](const QString& keyword) {
            return keyword.compare(rate, Qt::CaseInsensitive) == 0 || keyword.compare(label, Qt::CaseInsensitive) == 0;
        });
    };
    switch (m_thumbSearchType) {
    case kSearchFileName: return nameTest();
    case kSearchKeyword: return keywordTest() || pirolexTest();
    case kSearchBoth: return nameTest() || keywordTest() || pirolexTest();
    // A search type outside the three known ones hides nothing.
    default: return true;
    }
}

// ---- display ----

void TKRAutolayoutThumbnailViewController::showInfoStrips(bool shown)
{
    // The setting goes to all grid views, so a view shown later already has it; the frame is
    // calculated for the shown view alone.
    runOnGridViews([shown](TKRAutolayoutThumbnailModeView& view) { view.setInfoViewShowed(shown); });
    if (TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView())
        view->calcThumbnailViewFrame();
}

void TKRAutolayoutThumbnailViewController::applySizeRate(double rate)
{
    runOnGridViews([rate](TKRAutolayoutThumbnailModeView& view) { view.setThumbnailSizeRateWrap(rate); });
    calcShownViewFrameLater();
}

void TKRAutolayoutThumbnailViewController::setThumbnailRate(double value)
{
    // NaN would pass through std::clamp unchanged, and its conversion to int below is undefined.
    if (!std::isfinite(value))
        return;
    const double clamped =
        std::clamp(value, double(m_thumbnailSlider->minimum()), double(m_thumbnailSlider->maximum()));
    {
        // Signals are held back while the slider moves, so that its value change does not apply a
        // rate of its own; the rate is applied once below.
        const QSignalBlocker quiet(m_thumbnailSlider);
        m_thumbnailSlider->setValue(int(clamped));
    }
    // The rate comes from the value before truncation: 62.7 puts the slider at 62, but the size
    // follows 62.7.
    applySizeRate(thumbnailSizeRate(clamped));
}

// ---- status, toolbar, menus ----

bool TKRAutolayoutThumbnailViewController::validateMenuItem(const QString& action) const
{
    // Delete is the one action that depends on the selection. Of the others, the three named below
    // are allowed and an unknown name is refused.
    if (action == QLatin1String("delete:")) {
        TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
        const TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
        return grid && !grid->selectedFiles().isEmpty();
    }
    return action == QLatin1String("selectedSortMenu:") || action == QLatin1String("selectedSearchMenu:")
           || action == QLatin1String("openOtherApplication:");
}

QMenu* TKRAutolayoutThumbnailViewController::makeMenu(QContextMenuEvent* event)
{
    TKRAutolayoutThumbnailModeView* view = selectedThumbnailModeView();
    TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr;
    if (!event || !grid || !isCanOperateThumbnail())
        return nullptr;
    // A context-menu event is a right press or the menu key: it always passes
    // the rule of the Control key and the mouse events.
    grid->selectThumbnailInContextMenu(QPointF(event->pos()));
    // This count is read after the call above has settled what the click selects. Without a photo
    // under the command, the menu offers the view modes instead.
    if (grid->rightClickCount() < 1) {
        // The loop needs kAllMode to kExpandMode to be consecutive values, each with an item in
        // the array.
        for (int mode = kAllMode; mode <= kExpandMode; ++mode)
            m_viewModeItems[size_t(mode)]->setChecked(mode == m_viewMode);
        m_viewModeItems[kExpandMode]->setEnabled(bool(m_expandMode));
        return m_viewMenu;
    }
    // Photos of the cache folder are the application's own copies: nothing
    // else may open or refresh them.
    const QStringList outside = selectedFilesOutsideCache();
    const bool withFiles = !outside.isEmpty();
    // Rotating and deleting stay visible for cache photos; just these five entries go.
    for (QAction* item : {m_editWithSeparator, m_editWithItem, m_openFileLocationItem, m_refreshItem, m_getInfoItem})
        item->setVisible(withFiles);
    if (withFiles) {
        const QStringList files = view->selectedFilePathArray();
        // The list of applications is made for the first selected file each time the menu opens.
        // m_editWithMenu owns it, and the item is pointed at the new menu before it can be shown.
        m_editWithMenu = TKRUtils::otherApplicationList(files.first(), this,
                                                        [this](QAction* item) { openOtherApplication(item); });
        m_editWithItem->setMenu(m_editWithMenu.get());
        m_editWithItem->setEnabled(!m_editWithMenu->isEmpty());
        // openFileLocation() reveals one file, so the entry is enabled for a single photo.
        m_openFileLocationItem->setEnabled(grid->rightClickCount() == 1);
    }
    return m_photoMenu;
}

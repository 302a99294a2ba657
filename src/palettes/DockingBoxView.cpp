/*
 * Builds and runs the pane around a grid of layout-box templates: its toolbar, menu, category list
 * and status text. The filter switches live in the shared configuration store. An action writes
 * its setting first and then asks the grid for a new filter run, since the grid reads the store to
 * build its filter. The two mirror flags are kept in the pane, handed to the grid for drawing and
 * sent along when a template is applied. While the pane is shown as a tab it observes
 * notifications about the active page, the selection and the options, and turns them into page
 * changes or filter runs. Templates are applied by posting a notification, so the pane never
 * touches a page's boxes itself.
 */
#include "palettes/DockingBoxView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

using BoxKey = TKRConfigurationData::BoxKey;

// The pane's buttons stand at this size; their images are resources.
constexpr int kBoxPaneButtonWidth = 30;
constexpr int kBoxPaneButtonHeight = 26;
constexpr int kBoxPaneCategoryWidth = 150;
constexpr int kBoxPaneBoxCountWidth = 80;

// Reads the store on each call and keeps no copy, so a value changed elsewhere, as by the options,
// is seen at the next read.
bool boxPaneSetting(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox, key);
}

void setBoxPaneSetting(int key, bool value)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(value, TKRConfigurationData::kBox, key);
}

QPixmap boxPaneImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

// Builds one toolbar button owned by the parent widget. The hover and disabled pictures are found
// by adding "_hov" and "_dis" to the image name, so a new button needs resources under those names
// as well.
MouseOverButton* makeBoxPaneButton(QWidget* parent, const QString& image, const QString& toolTipKey,
                                   const QString& title)
{
    auto* button = new MouseOverButton(parent);
    button->setNormalImage(boxPaneImage(image));
    button->setImage(boxPaneImage(image));
    button->setMouseOverImage(boxPaneImage(image + QStringLiteral("_hov")));
    button->setDisabledImage(boxPaneImage(image + QStringLiteral("_dis")));
    // The title is only a stand-by for a picture that could not be loaded; with a picture present
    // it is not set.
    if (button->image().isNull())
        button->setTitle(title);
    button->setToolTip(platform::localized(toolTipKey));
    button->setFixedSize(kBoxPaneButtonWidth, kBoxPaneButtonHeight);
    return button;
}

// Each key serves twice: it looks up the item's text and is stored as the item's data, and
// updateMenuStates names the items by the same key. Adding an item means adding a key here, an
// entry in makeMenu and, if it has a state, a rule in updateMenuStates.
const QString kBoxMenuReputNewBox = QStringLiteral("STR_MENU_B_REPUT_NEW_BOX");
const QString kBoxMenuFavorite = QStringLiteral("STR_MENU_B_FAVORITE");
const QString kBoxMenuInterlockOrganizer = QStringLiteral("STR_MENU_B_INTERLOCK_ORGANIZER");
const QString kBoxMenuAspectRatio = QStringLiteral("STR_MENU_B_ASPECT_RATIO");
const QString kBoxMenuPutInSquare = QStringLiteral("STR_MENU_B_PUT_IN_SQUARE");
const QString kBoxMenuLRInversion = QStringLiteral("STR_MENU_B_LRINVERSION");
const QString kBoxMenuUDInversion = QStringLiteral("STR_MENU_B_UDINVERSION");
const QString kBoxMenuCancelBox = QStringLiteral("STR_MENU_B_CANCEL_BOX");
const QString kBoxMenuCategory = QStringLiteral("STR_MENU_B_CATEGORY");
const QString kBoxMenuOpenReference = QStringLiteral("STR_MENU_B_OPEN_REFERENCE_FOLDER_MAC");
const QString kBoxMenuUpdateLatest = QStringLiteral("STR_MENU_B_UPDATE_LATEST");
const QString kBoxMenuCacheRebuild = QStringLiteral("STR_MENU_B_CACHE_REBUILD");
const QString kBoxMenuDelete = QStringLiteral("STR_MENU_B_DEL");

} // namespace

// The order matters: the buttons must exist before showFilterButtonStates sets their pictures, and
// all controls must have their fixed sizes before the final setToolBarFrame adds up their widths.
DockingBoxView::DockingBoxView(QWidget* parent)
    : DockingView(parent)
    , m_grid(new DockingBoxThumbnailView)
{
    setViewType(palettes::kTabBox);
    setThumbnailGrid(m_grid);
    m_grid->setIsRecursive(true);

    // Settles the Relocation setting early, so that later reads in the pane find a stored value.
    initRelocationSetting();

    QWidget* tools = toolView();
    m_boxNumberListPopUp = new QComboBox(tools);
    m_boxNumberListPopUp->setFixedSize(kBoxPaneBoxCountWidth, kBoxPaneButtonHeight - 4);
    m_boxNumberListPopUp->setToolTip(platform::localized(QStringLiteral("STR_MENU_B_P_BOX_COUNT")));
    // The activated signal comes only from a choice by the user. Setting the index from code, as
    // selectBoxNumber and makeSelectBoxNumber do, therefore does not come back here.
    connect(m_boxNumberListPopUp, &QComboBox::activated, this, [this](int index) { selectBoxNumber(index); });
    m_cancelButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_boxdel"),
                                       QStringLiteral("STR_MENU_B_P_CANCEL_BOX"), QStringLiteral("\u2715"));
    m_hantenLeftRightButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_turnlr"),
                                                QStringLiteral("STR_MENU_B_P_LR"), QStringLiteral("\u21C4"));
    m_hantenTopBottomButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_turntb"),
                                                QStringLiteral("STR_MENU_B_P_UD"), QStringLiteral("\u21C5"));
    m_interlockOrganizerButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_orga"),
                                                   QStringLiteral("STR_MENU_B_P_INTERLOCK_ORGANIZER"),
                                                   QStringLiteral("O"));
    m_aspectRatioButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_ratio"),
                                            QStringLiteral("STR_MENU_B_P_ASPECT_RATIO"), QStringLiteral("R"));
    m_putInSquareButton = makeBoxPaneButton(tools, QStringLiteral("main_view_btn_square"),
                                            QStringLiteral("STR_MENU_B_P_PUT_IN_SQUARE"), QStringLiteral("\u25A1"));
    // Without this the setChecked call in setFilterButtonImages would have no effect on these
    // three buttons.
    for (MouseOverButton* button : {m_interlockOrganizerButton, m_aspectRatioButton, m_putInSquareButton})
        button->setCheckable(true);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelBox(); });
    connect(m_hantenLeftRightButton, &QAbstractButton::clicked, this, [this] { hantenLeftRight(); });
    connect(m_hantenTopBottomButton, &QAbstractButton::clicked, this, [this] { hantenTopBottom(); });
    // A click flips a checkable button by itself before the handler runs. The handler then sets
    // the checked state again from the stored setting, so the store decides and not the button.
    // Setting it from code emits no click, so there is no loop.
    connect(m_interlockOrganizerButton, &QAbstractButton::clicked, this, [this] { interlockOrganizer(); });
    connect(m_aspectRatioButton, &QAbstractButton::clicked, this, [this] { aspectRatio(); });
    connect(m_putInSquareButton, &QAbstractButton::clicked, this, [this] { putInSquare(); });

    categoryListPopUp()->setToolTip(platform::localized(QStringLiteral("STR_MENU_B_P_CATEGORY")));
    categoryListPopUp()->setFixedWidth(kBoxPaneCategoryWidth);
    thumbnailSliderButton()->setToolTip(platform::localized(QStringLiteral("STR_MENU_B_P_THUMB_SIZE")));
    thumbnailSliderButton()->setFixedSize(kBoxPaneButtonWidth, kBoxPaneButtonHeight);
    menuButton()->setToolTip(platform::localized(QStringLiteral("STR_MENU_B_P_MENU")));
    menuButton()->setFixedSize(kBoxPaneButtonWidth, kBoxPaneButtonHeight);

    showFilterButtonStates();

    makeMenu();
    createStatusBar();
    setToolBarFrame();
}

DockingBoxView::~DockingBoxView()
{
    // The observers go first, because the waits below serve events and a notification posted
    // meanwhile must not start a new filter run on a pane that is closing.
    m_tabObservers.clear();
    // The grid's workers are stopped while the pane around the grid is whole:
    // waiting for them serves events, which must not reach half-gone widgets.
    m_grid->stopThumbnailThreads();
    m_grid->stopMakeBoxImageThread();
}

// Fills the menu once; updateMenuStates later sets ticks and enabled states. The category submenu
// stays empty until makeCategory fills it, so this must run before makeCategory does.
void DockingBoxView::makeMenu()
{
    QMenu* menu = myMenu();
    const auto add = [this, menu](const QString& key, void (DockingBoxView::*action)()) {
        QAction* item = menu->addAction(platform::localized(key));
        item->setData(key);
        // All items are made checkable, plain commands too, so triggering one flips its tick.
        // updateMenuStates puts every tick right again before the menu is shown.
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
    };
    add(kBoxMenuReputNewBox, &DockingBoxView::reArrangeBox);
    add(kBoxMenuFavorite, &DockingBoxView::addToFavorites);
    add(kBoxMenuInterlockOrganizer, &DockingBoxView::interlockOrganizer);
    add(kBoxMenuAspectRatio, &DockingBoxView::aspectRatio);
    add(kBoxMenuPutInSquare, &DockingBoxView::putInSquare);
    add(kBoxMenuLRInversion, &DockingBoxView::hantenLeftRight);
    add(kBoxMenuUDInversion, &DockingBoxView::hantenTopBottom);
    add(kBoxMenuCancelBox, &DockingBoxView::cancelBox);
    m_categoryMenu = menu->addMenu(platform::localized(kBoxMenuCategory));
    m_categoryMenu->menuAction()->setData(kBoxMenuCategory);
    add(kBoxMenuOpenReference, &DockingBoxView::openReferenceFolder);
    add(kBoxMenuUpdateLatest, &DockingBoxView::updateFolder);
    add(kBoxMenuCacheRebuild, &DockingBoxView::rebuildCacheOfBoxData);
    add(kBoxMenuDelete, &DockingBoxView::deleteSelectedFile);
}

// Shows a switch as on or off by swapping the picture ("_pus" added when on) and the checked state
// together. Normal and alternate get the same picture, so the look does not depend on which of the
// two the button draws. The setting itself is not written here.
void DockingBoxView::setFilterButtonImages(MouseOverButton* button, const QString& image, bool on)
{
    const QPixmap picture = boxPaneImage(on ? image + QStringLiteral("_pus") : image);
    button->setNormalImage(picture);
    button->setAlternateImage(picture);
    button->setImage(picture);
    button->setChecked(on);
}

void DockingBoxView::showFilterButtonStates()
{
    setFilterButtonImages(m_interlockOrganizerButton, QStringLiteral("main_view_btn_orga"),
                          boxPaneSetting(BoxKey::InterlockWithImages));
    setFilterButtonImages(m_aspectRatioButton, QStringLiteral("main_view_btn_ratio"),
                          boxPaneSetting(BoxKey::InterlockWithAspect));
    setFilterButtonImages(m_putInSquareButton, QStringLiteral("main_view_btn_square"),
                          boxPaneSetting(BoxKey::IncludeSquare));
    // The aspect switch overrules the square switch, so the square button can be used only while
    // the aspect switch is off.
    m_putInSquareButton->setEnabled(!boxPaneSetting(BoxKey::InterlockWithAspect));
}

// ---- categories ----

void DockingBoxView::makeCategory()
{
    // Paths and titles are parallel lists: entry i of one belongs to entry i of the other, and i
    // is also the index given to selectCategory. Anything added to one must be added to the other
    // at the same place.
    const QString root = TKRUtils::boxRootFolderPath();
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    QStringList paths{root, favorites};
    QStringList titles{platform::localized(QStringLiteral("STR_PAIN_BOX_ALL")),
                       platform::localized(QStringLiteral("STR_PAIN_BOX_FAVORITE"))};
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // The favourites folder already stands second in the list under its localized title, so it
        // is skipped here when it lies inside the root; otherwise it would appear twice.
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.absoluteFilePath() == favorites)
            continue;
        paths.append(entry.absoluteFilePath());
        titles.append(entry.fileName());
    }
    setCategories(paths, titles);

    // Clearing deletes the actions the menu owns and with them their connections, so repeated
    // calls do not pile up entries.
    m_categoryMenu->clear();
    // indexOf answers -1 when the current folder is not in the list; the maximum turns that into
    // 0, so the entry for all templates is ticked. The third path gives 2 and ticks the third
    // entry.
    const qsizetype shown = std::max<qsizetype>(0, paths.indexOf(folderPath()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QAction* item = m_categoryMenu->addAction(titles.at(i));
        item->setCheckable(true);
        item->setChecked(i == shown);
        connect(item, &QAction::triggered, this, [this, i] { selectCategory(int(i)); });
    }
}

// ---- toolbar ----

void DockingBoxView::setToolBarFrame()
{
    // Until the box-count pop-up exists there is nothing of this pane to arrange, so only the
    // base's layout runs.
    if (!m_boxNumberListPopUp) {
        DockingView::setToolBarFrame();
        return;
    }
    const bool filterOn = boxPaneSetting(BoxKey::SelectBoxType);
    QWidget* category = categoryListPopUp();
    QWidget* size = thumbnailSliderButton();
    // With the sizes fixed in the constructor widthA is 4 x 30 = 120 and widthB is 120 + 150 =
    // 270. A pane narrower than kMarginR + 120 gets three lines, one narrower than kMarginR + 270
    // gets two, and a wider one gets a single line.
    const int widthA = m_cancelButton->width() + m_hantenLeftRightButton->width() + m_hantenTopBottomButton->width()
                       + size->width();
    const int widthB = widthA + category->width();
    const int w = width();

    QList<QList<QWidget*>> lines;
    if (filterOn) {
        const QList<QWidget*> filters{m_interlockOrganizerButton, m_aspectRatioButton, m_putInSquareButton, size};
        if (w < kMarginR + widthA)
            lines = {{category}, {m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton}, filters};
        else if (w < kMarginR + widthB)
            lines = {{category}, QList<QWidget*>{m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton} + filters};
        else
            lines = {QList<QWidget*>{category, m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton} + filters};
    } else {
        if (w < kMarginR + widthA)
            lines = {{category}, {m_boxNumberListPopUp, m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton},
                     {size}};
        else if (w < kMarginR + widthB)
            lines = {{category, m_boxNumberListPopUp},
                     {m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton, size}};
        else
            lines = {{category, m_boxNumberListPopUp, m_cancelButton, m_hantenLeftRightButton, m_hantenTopBottomButton,
                      size}};
    }
    // The three filter buttons and the box-count pop-up exclude each other: the SelectBoxType
    // setting decides which are seen. The hidden ones are not in the lines and are not moved.
    m_interlockOrganizerButton->setVisible(filterOn);
    m_aspectRatioButton->setVisible(filterOn);
    m_putInSquareButton->setVisible(filterOn);
    m_boxNumberListPopUp->setVisible(!filterOn);

    for (qsizetype line = 0; line < lines.size(); ++line) {
        int x = 0;
        for (QWidget* control : std::as_const(lines.at(line))) {
            // Controls are packed left to right without gaps and each is centred in its line by
            // its own height, because the pop-up is 4 lower than the buttons.
            const int y = int(line) * kToolbarH + (kToolbarH - control->height()) / 2;
            control->move(x, y);
            x += control->width();
        }
    }
    // The menu button stands apart from the lines, at the right end of the first one. For a width
    // of 200 it gets x = 200 - 30 - 4 = 166; in a pane narrower than 34 it stays at 0 instead of
    // leaving the left edge.
    menuButton()->move(std::max(0, w - menuButton()->width() - 4), (kToolbarH - menuButton()->height()) / 2);
    // The line count must be stored before the next step, which reads it back for the height of
    // the tool area, and before the base lays out the rest.
    setLineCount(int(lines.size()));
    toolView()->setGeometry(0, 0, w, lineCount() * kToolbarH);
    DockingView::setToolBarFrame();
}

void DockingBoxView::adjustThumbnaiView()
{
    DockingView::adjustThumbnaiView();
    setToolBarFrame();
    updateWindowSize();
}

// ---- menu ----

void DockingBoxView::updateMenuStates()
{
    enableAllMenuItems(myMenu());
    const auto tick = [this](const QString& key, bool on) {
        if (QAction* item = menuAction(key))
            item->setChecked(on);
    };
    const auto disable = [this](const QString& key) {
        if (QAction* item = menuAction(key))
            item->setEnabled(false);
    };
    tick(kBoxMenuReputNewBox, boxPaneSetting(BoxKey::Relocation));
    tick(kBoxMenuInterlockOrganizer, boxPaneSetting(BoxKey::InterlockWithImages));
    tick(kBoxMenuAspectRatio, boxPaneSetting(BoxKey::InterlockWithAspect));
    tick(kBoxMenuPutInSquare, boxPaneSetting(BoxKey::IncludeSquare));
    tick(kBoxMenuLRInversion, m_isHantenLeftRight);
    tick(kBoxMenuUDInversion, m_isHantenTopBottom);
    // These are commands without a state of their own; the tick they got from being triggered is
    // removed here.
    for (const QString& key : {kBoxMenuFavorite, kBoxMenuCancelBox, kBoxMenuOpenReference, kBoxMenuUpdateLatest,
                               kBoxMenuCacheRebuild, kBoxMenuDelete})
        tick(key, false);

    if (folderPath().isEmpty()) {
        disable(kBoxMenuOpenReference);
        disable(kBoxMenuFavorite);
    }
    if (folderPath() == TKRUtils::boxFavoriteFolderPath())
        disable(kBoxMenuFavorite);
    if (m_grid->selectedThumbnail().isEmpty()) {
        disable(kBoxMenuDelete);
        disable(kBoxMenuFavorite);
    }
    // While the aspect switch is on the square item is neither ticked nor usable, matching the
    // disabled toolbar button. This has to come after the general ticks above.
    if (boxPaneSetting(BoxKey::InterlockWithAspect)) {
        tick(kBoxMenuPutInSquare, false);
        disable(kBoxMenuPutInSquare);
    }
    // The three filter items count only while SelectBoxType is on, just as their toolbar buttons
    // are visible only then.
    if (!boxPaneSetting(BoxKey::SelectBoxType)) {
        disable(kBoxMenuInterlockOrganizer);
        disable(kBoxMenuAspectRatio);
        disable(kBoxMenuPutInSquare);
    }
}

void DockingBoxView::showMenu()
{
    updateMenuStates();
    DockingView::showMenu();
}

// ---- box count ----

void DockingBoxView::makeSelectBoxNumber()
{
    m_boxNumberListPopUp->clear();
    m_boxNumberListPopUp->addItem(platform::localized(QStringLiteral("STR_PAIN_BOX_NOTHING")));
    const auto& store = TKRConfigurationData::sharedInstance();
    const QString section = store.defaultCategoryName(QStringLiteral("BOX")).value_or(QStringLiteral("BOX"));
    const int maximum = store.defaultConfigurationIntData(section, QStringLiteral("MAX_COUNT"));
    for (int count = 1; count <= maximum; ++count)
        m_boxNumberListPopUp->addItem(QString::number(count));
    // The choice goes back to 0 without telling the grid, which learns of it with the next page or
    // box-count change.
    m_boxNumberListPopUp->setCurrentIndex(0);
    m_nBoxIndex = 0;
}

int DockingBoxView::boxNumber() const
{
    // An empty combo box has the index -1, which is turned into 0, the value for no choice.
    return std::max(0, m_boxNumberListPopUp->currentIndex());
}

// Ignores an index outside the list. Without an open album the choice is only remembered in the
// pop-up; it reaches the grid through boxNumber when a document window becomes active.
void DockingBoxView::selectBoxNumber(int index)
{
    if (index < 0 || index >= m_boxNumberListPopUp->count())
        return;
    m_boxNumberListPopUp->setCurrentIndex(index);
    m_nBoxIndex = index;
    const PalettesShellServices* shell = PalettesShellServices::instance();
    if (shell && shell->currentDocumentAlbum())
        m_grid->setActivePageNum(shell->activePage(), index);
}

// Passes the count to the grid only; the pop-up keeps the entry it shows.
void DockingBoxView::setActivePageNum(int page, int boxNumber)
{
    m_grid->setActivePageNum(page, boxNumber);
}

// ---- tabs and notifications ----

void DockingBoxView::observe(const QString& name, std::function<void(const platform::Notification&)> handler)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_tabObservers.push_back(platform::ObserverGuard(center, center.addObserver(name, nullptr, std::move(handler))));
}

void DockingBoxView::addedTabView()
{
    DockingView::addedTabView();
    // Drops earlier registrations first, so being added twice in a row does not make each
    // notification run its handler twice.
    m_tabObservers.clear();
    observe(canvas::kActiveDocumentWindow, [this](const platform::Notification& n) {
        // A notification without the page number reads as page 0, because an empty value converts
        // to 0.
        activeDocumentWindowNotification(n.userInfo.value(platform::kNotificationObjectKey).toInt());
    });
    observe(palettes::kCloseDocumentViewNotification,
            [this](const platform::Notification&) { closeDocumentViewNotification(); });
    observe(canvas::kDocWndSelectObject, [this](const platform::Notification&) { handleChangeSelectedObj(); });
    observe(palettes::kOrgTabThumbnailChanged,
            [this](const platform::Notification&) { handleOrgTabChangeThumbnailObj(); });
    observe(settings::kChangeValueFromOption,
            [this](const platform::Notification& n) { handleChangeValueFromOption(n.userInfo); });
    observe(canvas::kReloadBoxData, [this](const platform::Notification&) { reloadBoxDataNotification(); });
}

void DockingBoxView::removedTabView()
{
    DockingView::removedTabView();
    m_tabObservers.clear();
}

void DockingBoxView::activeDocumentWindowNotification(int page)
{
    m_grid->setActivePageNum(page, boxNumber());
}

// Closing one document matters only when no album or active page is left; the grid then gets -1 as
// its page. If another document is still active, nothing changes here.
void DockingBoxView::closeDocumentViewNotification()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    if (!shell || !shell->currentDocumentAlbum() || shell->activePage() < 0)
        m_grid->setActivePageNum(-1, boxNumber());
}

// Follows the selection on the active page. The index is checked against the album's page array
// because the grid's stored page may no longer exist in the current album.
void DockingBoxView::handleChangeSelectedObj()
{
    const qint64 active = m_grid->activePageNum();
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    if (active < 0 || !album || active >= album->getPageArray().size())
        return;
    const TKRAlbumObject::PageRef page = album->getPageArray().at(active);
    // Nothing is done while an object is being dragged, so a drag does not keep starting filter
    // runs.
    if (!page || page->draggingObject())
        return;
    if (page->objectSelecting()) {
        m_aspectRatioButton->setEnabled(true);
        m_putInSquareButton->setEnabled(!boxPaneSetting(BoxKey::InterlockWithAspect));
    }
    // The second argument limits the run to a change in the page's photo counts, so selecting
    // other objects of no account to the filter costs no new run.
    m_grid->makeThumbnailViewArray(false, true);
}

// The filter run works on its own thread and may still be going when the status text is written
// here; the grid refreshes the pane again from its side.
void DockingBoxView::handleOrgTabChangeThumbnailObj()
{
    m_grid->makeThumbnailViewArray(false, true);
    m_grid->setRelatedDispArg(true);
    m_grid->update();
    updateTumbnail();
    horizonScrollUpdate();
}

// The map holds one flag per setting telling whether it changed, not the new value; an absent key
// counts as unchanged. The new values are then read from the store.
void DockingBoxView::handleChangeValueFromOption(const QVariantMap& userInfo)
{
    const QVariantMap flags = userInfo.value(settings::kCategoryBox).toMap();
    bool changed = false;
    for (const QString& key : {settings::kBoxRelocation, settings::kBoxSelectType, settings::kBoxInterlockWithImages,
                               settings::kBoxInterlockWithAspect, settings::kBoxIncludeSquare})
        changed = changed || flags.value(key).toBool();
    if (!changed)
        return;
    m_grid->setReArrangeBoxFlag();
    // The switch pictures need renewing only while the buttons are in use. Turning SelectBoxType
    // on is itself one of the changes watched above, so they are brought up to date at that
    // moment.
    if (boxPaneSetting(BoxKey::SelectBoxType)) {
        showFilterButtonStates();
    }
    refilter();
    // SelectBoxType swaps the controls on show and may change the number of lines, so the toolbar
    // is laid out again.
    setToolBarFrame();
}

void DockingBoxView::reloadBoxDataNotification()
{
    m_grid->reloadBoxData();
}

// ---- actions ----

void DockingBoxView::refilter()
{
    m_grid->makeThumbnailViewArray(false, false);
    updateTumbnail();
    horizonScrollUpdate();
}

// Relocation is not part of the filter, so the items' flags are renewed but no filter run is
// needed.
void DockingBoxView::reArrangeBox()
{
    setBoxPaneSetting(BoxKey::Relocation, !boxPaneSetting(BoxKey::Relocation));
    m_grid->setReArrangeBoxFlag();
}

void DockingBoxView::addToFavorites()
{
    m_grid->addSelectedFileToFavorites();
}

void DockingBoxView::interlockOrganizer()
{
    const bool on = !boxPaneSetting(BoxKey::InterlockWithImages);
    setBoxPaneSetting(BoxKey::InterlockWithImages, on);
    setFilterButtonImages(m_interlockOrganizerButton, QStringLiteral("main_view_btn_orga"), on);
    refilter();
}

// The new value is stored before setAspectRatioFlag, which takes it from the settings. The square
// switch is cleared on every change, in both directions: turning the aspect switch off makes the
// square button usable again but leaves it off.
void DockingBoxView::aspectRatio()
{
    const bool on = !boxPaneSetting(BoxKey::InterlockWithAspect);
    setBoxPaneSetting(BoxKey::InterlockWithAspect, on);
    setFilterButtonImages(m_aspectRatioButton, QStringLiteral("main_view_btn_ratio"), on);
    m_grid->setAspectRatioFlag();
    setBoxPaneSetting(BoxKey::IncludeSquare, false);
    setFilterButtonImages(m_putInSquareButton, QStringLiteral("main_view_btn_square"), false);
    m_putInSquareButton->setEnabled(!on);
    refilter();
}

void DockingBoxView::putInSquare()
{
    const bool on = !boxPaneSetting(BoxKey::IncludeSquare);
    setBoxPaneSetting(BoxKey::IncludeSquare, on);
    setFilterButtonImages(m_putInSquareButton, QStringLiteral("main_view_btn_square"), on);
    refilter();
}

// Mirroring changes how templates are drawn and applied, not which ones fit, so the grid is told
// and no filter run follows. The flag is not written to the settings.
void DockingBoxView::hantenLeftRight()
{
    m_isHantenLeftRight = !m_isHantenLeftRight;
    m_grid->reverseHorizontal(m_isHantenLeftRight);
}

void DockingBoxView::hantenTopBottom()
{
    m_isHantenTopBottom = !m_isHantenTopBottom;
    m_grid->reverseVertical(m_isHantenTopBottom);
}

void DockingBoxView::cancelBox()
{
    platform::NotificationCenter::defaultCenter().post(canvas::kCancelBoxNotification);
}

void DockingBoxView::rebuildCacheOfBoxData()
{
    // The template list is rebuilt before the post returns.
    platform::NotificationCenter::defaultCenter().post(palettes::kRebuildCacheOfBoxData);
    updateFolder();
}

void DockingBoxView::initRelocationSetting()
{
    // The stored choice, else the system default (on when missing).
    const auto& store = TKRConfigurationData::sharedInstance();
    const std::optional<QVariantMap> stored = store.configurationCategoryDictionary(TKRConfigurationData::kBox);
    bool relocation = true;
    // Asks for the key itself, because a plain boolean read could not tell a stored "off" from a
    // setting never stored.
    if (stored && stored->contains(TKRConfigurationData::keyString(BoxKey::Relocation, TKRConfigurationData::kBox))) {
        relocation = store.configurationBoolData(TKRConfigurationData::kBox, BoxKey::Relocation);
    } else if (const std::optional<QString> value =
                   store.defaultConfigurationData(QStringLiteral("BOX"), QStringLiteral("AUTORELOCATION"))) {
        // The text counts as a number: "1" gives on and "0" off, and text that is no number
        // converts to 0 and so also gives off. Only an absent entry keeps the default of on.
        relocation = value->trimmed().toInt() != 0;
    }
    // Written back even when it came from the default, so that boxPaneSetting gives the same
    // answer from now on.
    setBoxPaneSetting(BoxKey::Relocation, relocation);
}

// Sends the chosen templates as a list of maps, one per template in selection order. Sender and
// mirror flags come in as arguments and no state of the pane is read, so another chooser can use
// it with its own. Nothing is posted for an empty selection.
void DockingBoxView::postApplyBox(const void* sender, const BaseThumbnailView::ItemList& selected, bool reverseLR,
                                  bool reverseTB)
{
    if (selected.isEmpty())
        return;
    QVariantList entries;
    // Read once before the loop, so all entries of one notification carry the same relocation
    // choice.
    const bool dispose = boxPaneSetting(BoxKey::Relocation);
    for (const BaseThumbnailView::ItemPtr& item : selected) {
        const auto* box = dynamic_cast<const DockingBoxThumbnailItem*>(item.get());
        // Items of another type are left out without ending the loop.
        if (!box)
            continue;
        entries.append(QVariantMap{{palettes::kApplyBoxFilePath, box->filePath()},
                                   {palettes::kApplyBoxDispose, dispose},
                                   {palettes::kApplyBoxReverseLR, reverseLR},
                                   {palettes::kApplyBoxReverseTB, reverseTB},
                                   {palettes::kApplyBoxBoxInfo, TKRBoxTemplate::mapOfTemplate(box->boxInfoDic())}});
    }
    platform::NotificationCenter::defaultCenter().post(canvas::kApplyBoxNotification, sender,
                                                       {{platform::kNotificationObjectKey, entries}});
}

void DockingBoxView::apply()
{
    postApplyBox(this, m_grid->selectedThumbnail(), m_isHantenLeftRight, m_isHantenTopBottom);
}

// ---- status ----

void DockingBoxView::updateTumbnail()
{
    DockingView::updateTumbnail();
    // The base may ask for an update before the status bar has been made; there is no label to
    // write to then.
    if (!statusLabel())
        return;
    const qint64 all = m_grid->thumbnailArray().size();
    const qint64 shown = m_grid->viewArray().size();
    const QString format = platform::localized(QStringLiteral("STR_PAIN_BOX_STATUSBAR"));
    // The localized format gets the total first and the shown count second. If it cannot be filled
    // in, the plain text puts the shown count first: 5 shown of 20 listed reads "5 / 20".
    statusLabel()->setText(foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofInteger(all),
                                                                   foundation::TextFormat::Argument::ofInteger(shown)})
                               .value_or(QStringLiteral("%1 / %2").arg(shown).arg(all)));
}

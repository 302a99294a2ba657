/*
 * Surrounds the organizer grid with its page pop-up, sort controls, turn buttons and menu, and
 * keeps these in step with the book. While the pane is in the tab, notifications about new albums,
 * the active page window and the selection drive it; user actions arrive through the buttons and
 * menu. Every way of changing the page ends in the same steps: drop the selection, set the grid's
 * active page, then start its page job. Sort choices go to the grid first and are then shown by
 * the controls. The main menu's items are addressed by position, so buildMenu and showMenu have to
 * agree.
 */
#include "palettes/DockingOrgView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "foundation/UiPictures.h"
#include "model/book/BookKeys.h"
#include "model/book/BookShellServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingOrgThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/TKRSystemValues.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <array>

namespace {

// The sort entries, in the order of the grid's keys name, extension, size:
// their texts name what each sorts by.
constexpr std::array<const char*, 3> kOrgSortEntries = {
    "STR_MENU_ORG_SORT_TYPE_FILENAME", "STR_MENU_ORG_SORT_TYPE_FILESIZE", "STR_MENU_ORG_SORT_TYPE_DAY"};

QString orgPaneText(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// The hover picture is found by adding "_hov" to the name. If the normal picture is missing, the
// button gets a border and the title, so it stays visible and usable.
MouseOverButton* orgPaneButton(QWidget* parent, const QString& image, const QString& title)
{
    auto* button = new MouseOverButton(parent);
    const QPixmap normal = foundation::uiPixmap(image);
    button->setNormalImage(normal);
    button->setMouseOverImage(foundation::uiPixmap(image + QStringLiteral("_hov")));
    button->setImage(normal);
    if (normal.isNull()) {
        button->setBordered(true);
        button->setTitle(title);
    }
    button->resize(DockingOrgView::kButtonWidth, DockingOrgView::kControlHeight);
    return button;
}

std::shared_ptr<TKRAlbumObject> orgPaneAlbum()
{
    PalettesShellServices* shell = PalettesShellServices::instance();
    return shell ? shell->currentDocumentAlbum() : nullptr;
}

// False without an open album, so the menu items for linked files are hidden then as well.
bool orgPaneLinkSaveMode()
{
    const std::shared_ptr<TKRAlbumObject> album = orgPaneAlbum();
    return album && album->saveMode() == int(TKRAlbumObject::LinkedImages);
}

} // namespace

DockingOrgView::DockingOrgView(QWidget* parent)
    : DockingView(parent)
    , m_grid(new DockingOrgThumbnailView)
{
    categoryListPopUp()->setParent(this);
    categoryListPopUp()->resize(kPagePopupWidth, kControlHeight);
    categoryListPopUp()->show();
    m_transitionOrgBtn = orgPaneButton(this, QStringLiteral("main_view_btn_org"), QStringLiteral("O"));
    m_turnLeftBtn = orgPaneButton(this, QStringLiteral("main_view_btn_roteleft"), QStringLiteral("\u21b6"));
    m_turnRightBtn = orgPaneButton(this, QStringLiteral("main_view_btn_roteright"), QStringLiteral("\u21b7"));
    m_sortTypePopUp = new QComboBox(this);
    m_sortTypePopUp->resize(kSortPopupWidth, kControlHeight);
    // Entry positions equal the grid's sort keys; changeSortType passes the index on unchanged.
    for (const char* key : kOrgSortEntries)
        m_sortTypePopUp->addItem(orgPaneText(key));
    m_sortOrderBtn = orgPaneButton(this, QStringLiteral("imgwin_btn_03"), QStringLiteral("\u2191"));
    QToolButton* slider = thumbnailSliderButton();
    slider->setParent(this);
    slider->resize(kButtonWidth, kControlHeight);
    menuButton()->setParent(this);
    menuButton()->resize(kButtonWidth, kControlHeight);

    categoryListPopUp()->setToolTip(orgPaneText("STR_MENU_ORG_P_PAGE"));
    m_transitionOrgBtn->setToolTip(orgPaneText("STR_MENU_ORG_P_OPEN_ORGANIZER"));
    m_turnLeftBtn->setToolTip(orgPaneText("STR_MENU_ORG_P_TURN_LEFT"));
    m_turnRightBtn->setToolTip(orgPaneText("STR_MENU_ORG_P_TURN_RIGHT"));
    m_sortOrderBtn->setToolTip(orgPaneText("STR_MENU_ORG_P_SORT_ASCENDING"));
    m_sortTypePopUp->setToolTip(orgPaneText("STR_MENU_ORG_P_FOLDER_SORT_TYPE"));
    slider->setToolTip(orgPaneText("STR_MENU_ORG_P_THUMB_SIZE"));
    menuButton()->setToolTip(orgPaneText("STR_MENU_ORG_P_MENU"));

    connect(m_transitionOrgBtn, &QAbstractButton::clicked, this, [this] { transitionOrg(); });
    connect(m_turnLeftBtn, &QAbstractButton::clicked, this, [this] { turnLeft(); });
    connect(m_turnRightBtn, &QAbstractButton::clicked, this, [this] { turnRight(); });
    // This signal comes from a choice by the user, not from setCurrentIndex, so changeSortType can
    // set the pop-up without being called again. It also comes when the current entry is chosen
    // once more, which is what reverses the direction.
    connect(m_sortTypePopUp, &QComboBox::activated, this, [this](int index) { changeSortType(index); });
    connect(m_sortOrderBtn, &QAbstractButton::clicked, this, [this] { changeSortOrder(-1); });

    // Built before executionSort below, which needs the sort order menu to show the direction in
    // it.
    buildMenu();
    setViewType(palettes::kTabOrganizer);
    setThumbnailGrid(m_grid);
    createStatusBar();
    // The organizer button waits for an album or a validity notification, the turn buttons for a
    // selected photo.
    setEnabledOfTransitionOrgBtn(false);
    setEnabledOfTurnBtn(false);
    // Matches the first pop-up entry and the menu entry that buildMenu has checked.
    m_grid->setSortKey(0);
    executionSort();
}

// The handlers use this pane, so the observers are removed before any member is destroyed.
DockingOrgView::~DockingOrgView() { m_tabObservers.clear(); }

// ---- menu ----

void DockingOrgView::buildMenu()
{
    QMenu* menu = myMenu();
    m_pageMenu = menu->addMenu(orgPaneText("STR_MENU_ORG_PAGE"));
    m_menuItems.append(m_pageMenu->menuAction());
    m_sortTypeMenu = menu->addMenu(orgPaneText("STR_MENU_ORG_SORT_TYPE"));
    m_menuItems.append(m_sortTypeMenu->menuAction());
    for (int i = 0; i < int(kOrgSortEntries.size()); ++i) {
        // The index is captured by value, so each entry keeps its own sort key after the loop has
        // moved on.
        QAction* entry = m_sortTypeMenu->addAction(orgPaneText(kOrgSortEntries[size_t(i)]), this,
                                                   [this, i] { changeSortType(i); });
        entry->setCheckable(true);
        entry->setChecked(i == 0);
    }
    m_sortOrderMenu = menu->addMenu(orgPaneText("STR_MENU_ORG_SORT_CONTEXT"));
    m_menuItems.append(m_sortOrderMenu->menuAction());
    const std::array<const char*, 2> orders = {"STR_MENU_ORG_SORT_CONTEXT_ASCENDING",
                                               "STR_MENU_ORG_SORT_CONTEXT_DESCENDING"};
    for (int i = 0; i < 2; ++i)
        m_sortOrderMenu->addAction(orgPaneText(orders[size_t(i)]), this, [this, i] { changeSortOrder(i); })
            ->setCheckable(true);
    m_menuItems.append(
        menu->addAction(orgPaneText("STR_MENU_ORG_DEL_SELECT_FILE"), this, [this] { m_grid->deleteSelectedFile(); }));
    // Kept apart from its menu item; showMenu fills and attaches it only when a photo is selected.
    m_otherApplications = new QMenu(menu);
    m_menuItems.append(menu->addAction(orgPaneText("STR_MENU_ORG_OPEN_OTHER_APPLICATIONS")));
    m_menuItems.append(menu->addAction(orgPaneText("STR_MENU_ORG_UPDATE_LATEST"), this, [this] { updateFolder(); }));
    m_menuItems.append(menu->addAction(orgPaneText("STR_MENU_ORG_PROPERTIES"), this, [this] { openProperty(); }));
    m_menuItems.append(menu->addSeparator());
    m_menuItems.append(menu->addAction(orgPaneText("STR_MENU_ORG_OPEN_ORGANIZER"), this, [this] { transitionOrg(); }));
}

void DockingOrgView::showMenu()
{
    // Everything is enabled first, so that a restriction from the last opening does not linger;
    // the steps below only take away.
    for (QAction* item : myMenu()->actions())
        item->setEnabled(true);
    const bool linked = orgPaneLinkSaveMode();
    // Other applications, update and properties are offered only in a book that links its images.
    for (const int k : {4, 5, 6})
        m_menuItems[k]->setVisible(linked);
    // An empty pop-up means no page is listed, as after allImageRemoving: choosing a page,
    // updating and opening the organizer are switched off.
    if (categoryListPopUp()->count() == 0)
        for (const int k : {0, 5, 8})
            m_menuItems[k]->setEnabled(false);
    QAction* others = m_menuItems[4];
    // The submenu is detached before its old entries are cleared, and it stays detached when
    // nothing is selected.
    others->setMenu(nullptr);
    m_otherApplications->clear();
    const QStringList files = m_grid->selectedFiles();
    if (files.isEmpty()) {
        // Remove, other applications and properties need a selected photo.
        for (const int k : {3, 4, 6})
            m_menuItems[k]->setEnabled(false);
    } else {
        std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
            files.first(), this, [this](QAction* item) { openOtherApplication(item); });
        if (list)
            for (QAction* item : list->actions()) {
                // The temporary list dies at the end of this block and would delete its actions
                // with it. Giving them a new parent lets them live on in the pane's submenu until
                // the next clear.
                item->setParent(m_otherApplications);
                m_otherApplications->addAction(item);
            }
        others->setMenu(m_otherApplications);
    }
    // The base opens the menu, so all states have to be settled by now.
    DockingView::showMenu();
}

void DockingOrgView::updateFolder()
{
    m_grid->reloadThumbnail();
}

// ---- tab and notifications ----

void DockingOrgView::observe(const QString& name, std::function<void(const platform::Notification&)> handler)
{
    // The null sender means notifications from any object are received. The guard keeps the
    // registration until m_tabObservers is cleared.
    auto& center = platform::NotificationCenter::defaultCenter();
    m_tabObservers.push_back(platform::ObserverGuard(center, center.addObserver(name, nullptr, std::move(handler))));
}

void DockingOrgView::addedTabView()
{
    DockingView::addedTabView();
    // Cleared before registering, so a pane added twice does not handle each notification twice.
    m_tabObservers.clear();
    // The rebuild is handed to the main thread, and the pane may be gone when its turn comes; the
    // guarded pointer is then null and nothing runs.
    QPointer<DockingOrgView> self(this);
    // The album's organizer data may be posted from any thread.
    const auto rebuild = [self](const platform::Notification&) {
        platform::runOnMainThread(
            [self] {
                if (self)
                    self->createOrganizerDataNotification();
            },
            true);
    };
    // A new album and a fresh sorting of images into pages both replace the organizer data, so
    // both lead to the same full rebuild.
    observe(project::kCreateNewAlbum, rebuild);
    observe(project::kSortImageToPage, rebuild);
    observe(canvas::kActiveDocumentWindow, [this](const platform::Notification& n) {
        activeDocumentWindowNotification(n.userInfo.value(platform::kNotificationObjectKey).toLongLong());
    });
    observe(palettes::kCloseDocumentViewNotification,
            [this](const platform::Notification&) { closeDocumentViewNotification(); });
    observe(foundation::kSelectThumbnail, [this](const platform::Notification& n) {
        // Other grids post this notification too; their selection must not switch this pane's turn
        // buttons.
        if (n.sender == m_grid)
            setEnabledOfTurnBtn(m_grid->isSelectedThumbnail());
    });
    observe(book::kChangeValidityOfButton, [this](const platform::Notification& n) {
        setEnabledOfTransitionOrgBtn(n.userInfo.value(QStringLiteral("changeFlag")).toBool());
    });
}

void DockingOrgView::removedTabView()
{
    DockingView::removedTabView();
    // A pane outside the tab no longer follows the book; addedTabView registers again.
    m_tabObservers.clear();
}

void DockingOrgView::createOrganizerDataNotification()
{
    const std::shared_ptr<TKRAlbumObject> album = orgPaneAlbum();
    // The indexes refer to the old list, so they go before the items are replaced.
    m_grid->removeSelIndexes();
    m_grid->makeThumbnailData(album);
    const PalettesShellServices* shell = PalettesShellServices::instance();
    // Without an active page window the first page is shown: a value of -1 becomes 0.
    const int active = shell ? std::max(0, shell->activePage()) : 0;
    // Set before the job is requested, because the job filters the new items by this number.
    m_grid->setActivePageNum(active);
    m_grid->drawPageThumbnailData();
    if (album && !album->getPageArray().isEmpty())
        makeCategoryMenu(album);
    // Comes after makeCategoryMenu, which empties and refills the pop-up and leaves all the page
    // entries unchecked.
    categoryListPopUp()->setCurrentIndex(active);
    const QList<QAction*> pages = m_pageMenu->actions();
    for (qsizetype k = 0; k < pages.size(); ++k)
        pages[k]->setChecked(k == active);
    setEnabledOfTransitionOrgBtn(true);
}

// Stores the number and nothing more: the shown photos change with the next page or reload job.
void DockingOrgView::setActivePageNum(int page)
{
    m_grid->setActivePageNum(page);
}

void DockingOrgView::allImageRemoving()
{
    m_grid->AllImageRemoving();
    // Without an album this just empties the pop-up and the page menu, which showMenu takes as the
    // sign that no book is there.
    makeCategoryMenu(nullptr);
    setEnabledOfTransitionOrgBtn(false);
}

void DockingOrgView::makeCategoryMenu(const std::shared_ptr<TKRAlbumObject>& album)
{
    // The pop-up and the menu are refilled together, so one index names the same page in both.
    categoryListPopUp()->clear();
    m_pageMenu->clear();
    if (!album)
        return;
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (const TKRAlbumObject::PageRef& page : album->getPageArray()) {
        if (!page || !page->showFlag())
            continue;
        const QString name = values.stringFromCharset(page->getPageName());
        categoryListPopUp()->addItem(name);
        // Taken after adding, so the third entry gets 2. The menu action stores it and moves the
        // pop-up itself before selecting, as a choice in the pop-up would have done.
        const int index = categoryListPopUp()->count() - 1;
        QAction* item = m_pageMenu->addAction(name, this, [this, index] {
            categoryListPopUp()->setCurrentIndex(index);
            selectCategory(index);
        });
        item->setCheckable(true);
        item->setChecked(false);
    }
}

void DockingOrgView::selectCategory(int index)
{
    const std::shared_ptr<TKRAlbumObject> album = orgPaneAlbum();
    const TKRAlbumObject::PageRef page = album ? album->getPageObjectAtPage(index) : nullptr;
    // Refused before anything is changed. The pop-up already shows the user's choice, so it is put
    // back to the page the grid still holds.
    if (!page || !page->isReadPageData()) {
        // A page of a page-split project not read yet cannot be shown.
        categoryListPopUp()->setCurrentIndex(int(m_grid->activePageNum()));
        return;
    }
    // The selection belongs to the page being left, and the tips to its thumbnails, so both go
    // before the new page is loaded.
    m_grid->removeSelIndexes();
    m_grid->setActivePageNum(index);
    m_grid->removeAllToolTips();
    m_grid->drawPageThumbnailData();
    categoryListPopUp()->setCurrentIndex(index);
    // Comes last, with the grid already on this page. If the window then reports itself as active,
    // activeDocumentWindowNotification finds the same number and returns without a second job.
    if (BookShellServices* shell = BookShellServices::instance())
        shell->makeWindowControllersWithPage(page);
}

void DockingOrgView::activeDocumentWindowNotification(qint64 page)
{
    // Activating a window of the page already shown keeps the selection and starts no job.
    if (page == m_grid->activePageNum())
        return;
    m_grid->setActivePageNum(page);
    m_grid->removeAllToolTips();
    m_grid->removeSelIndexes();
    m_grid->drawPageThumbnailData();
    categoryListPopUp()->setCurrentIndex(int(page));
}

void DockingOrgView::closeDocumentViewNotification()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    // As long as some page window is active, closing another changes nothing here. After the last
    // one the selection is dropped, while the photos stay in the grid.
    if (shell && shell->activePage() >= 0)
        return;
    m_grid->removeSelIndexes();
    m_grid->update();
}

// ---- buttons ----

void DockingOrgView::turnLeft()
{
    const QStringList files = m_grid->selectedFiles();
    if (files.isEmpty())
        return;
    // A left turn is given as three quarters to the right: a photo at 90 goes to 360, which is 0.
    // The call also changes the book's records, and listeners are told only afterwards.
    m_grid->rotateThumbnail(files, 270);
    platform::NotificationCenter::defaultCenter().post(palettes::kOrgTabThumbnailChanged, nullptr);
}

void DockingOrgView::turnRight()
{
    const QStringList files = m_grid->selectedFiles();
    if (files.isEmpty())
        return;
    // One quarter to the right: a photo at 270 returns to 0. Without a selection nothing is turned
    // or posted.
    m_grid->rotateThumbnail(files, 90);
    platform::NotificationCenter::defaultCenter().post(palettes::kOrgTabThumbnailChanged, nullptr);
}

void DockingOrgView::transitionOrg()
{
    if (PalettesShellServices* shell = PalettesShellServices::instance())
        shell->runTwoStageOrganizerMode();
}

void DockingOrgView::setEnabledOfTransitionOrgBtn(bool enabled)
{
    m_transitionOrgBtn->setEnabled(enabled);
    if (enabled)
        m_transitionOrgBtn->setImage(m_transitionOrgBtn->normalImage());
}

// Both buttons follow the selection of this grid. Enabling also puts the normal picture back on
// them.
void DockingOrgView::setEnabledOfTurnBtn(bool enabled)
{
    for (MouseOverButton* button : {m_turnLeftBtn, m_turnRightBtn}) {
        button->setEnabled(enabled);
        if (enabled)
            button->setImage(button->normalImage());
    }
}

// ---- toolbar ----

void DockingOrgView::setToolBarFrame()
{
    // As long as the pane's own buttons do not exist, the base lays out its controls alone.
    if (!m_transitionOrgBtn) {
        DockingView::setToolBarFrame();
        return;
    }
    QWidget* page = categoryListPopUp();
    QWidget* slider = thumbnailSliderButton();
    const int w = width();
    const int all = page->width() + m_transitionOrgBtn->width() + m_sortTypePopUp->width() + m_sortOrderBtn->width()
                    + slider->width();
    std::vector<std::vector<QWidget*>> rows;
    // The narrowest case is tested first, and each later test can assume the earlier ones failed.
    // With a margin of 30 and widths of 100 for page, 90 for sort type and 30 for each button, the
    // limits are 150, 160 and 310: a pane of 140 gets four lines, 155 three, 200 two and 320 one.
    if (w < kMarginR + m_sortTypePopUp->width() + m_sortOrderBtn->width())
        rows = {{page}, {m_transitionOrgBtn}, {m_sortTypePopUp}, {m_sortOrderBtn, slider}};
    else if (w < kMarginR + page->width() + m_transitionOrgBtn->width())
        rows = {{page}, {m_transitionOrgBtn}, {m_sortTypePopUp, m_sortOrderBtn, slider}};
    else if (w < kMarginR + all)
        rows = {{page, m_transitionOrgBtn}, {m_sortTypePopUp, m_sortOrderBtn, slider}};
    else
        rows = {{page, m_transitionOrgBtn, m_sortTypePopUp, m_sortOrderBtn, slider}};
    layoutToolbarLines(rows);
}

void DockingOrgView::adjustThumbnaiView()
{
    m_grid->setRelatedDispArg(true);
    // The number of toolbar lines can change with the width, so they are set before
    // updateWindowSize.
    setToolBarFrame();
    updateWindowSize();
}

// ---- sorting ----

void DockingOrgView::changeSortType(int index)
{
    // The index may come from the pop-up, which reports -1 for no entry, so it is checked before
    // it becomes a sort key.
    if (index < 0 || index >= int(kOrgSortEntries.size()))
        return;
    // Choosing the current key again reverses the direction, while a new key keeps it. From key 0
    // ascending, choosing 0 gives descending, and choosing 2 after that sorts by key 2, still
    // descending.
    if (index == m_grid->sortKey())
        m_grid->setIsAscending(!m_grid->isAscending());
    else
        m_grid->setSortKey(index);
    // The choice can come from the pop-up or the menu, so both are set to it.
    m_sortTypePopUp->setCurrentIndex(index);
    const QList<QAction*> entries = m_sortTypeMenu->actions();
    for (qsizetype k = 0; k < entries.size(); ++k)
        entries[k]->setChecked(k == index);
    executionSort();
    m_grid->update();
}

void DockingOrgView::changeSortOrder(int menuIndex)
{
    // The toolbar button passes -1 to reverse the direction; the menu passes 0 for ascending or 1
    // for descending. While ascending, -1 and 1 both lead to descending, and 0 changes nothing and
    // returns below.
    const bool ascending = menuIndex < 0 ? !m_grid->isAscending() : menuIndex == 0;
    if (ascending == m_grid->isAscending())
        return;
    m_grid->setIsAscending(ascending);
    executionSort();
    // The tip names the direction now in force, not the one a click would bring.
    m_sortOrderBtn->setToolTip(
        orgPaneText(ascending ? "STR_MENU_ORG_P_SORT_ASCENDING" : "STR_MENU_ORG_P_SORT_DESCENDING"));
    m_grid->update();
}

void DockingOrgView::executionSort()
{
    const bool ascending = m_grid->isAscending();
    // The button and menu are given the grid's own direction, read just before, so they show what
    // the following sort uses.
    showSortOrder(m_sortOrderBtn, m_sortOrderMenu, ascending);
    m_grid->doSort(false, true, true);
}

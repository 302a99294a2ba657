/*
 * Moves a folder tab through the file system and keeps the pane, its tab entry and the folder
 * pop-up in step. The ways to change folder meet in reOpenFolder, which stores the path, rewrites
 * the tab's entry and has the manager refresh its path list. Most callers go through
 * openFolderAndRefresh, which then rebuilds the pop-up and the status; the pop-up itself calls
 * reOpenFolder and makeChildFolder directly. The pop-up's rows and m_childFolderList are parallel,
 * so a row number is enough to find a path. The window, its controller and its manager are looked
 * up at each use, because the pane may be in no palette window.
 */
#include "palettes/DockingFolderView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabArrayController.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

QString folderPaneText(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// The folder a folder is in; the same path for the root.
QString folderPaneParent(const QString& path)
{
    // "/a/b" gives "/a". When cdUp() fails the path comes back unchanged, and makeChildFolder
    // takes that equality to mean that there is no parent entry.
    QDir dir(path);
    if (!dir.cdUp())
        return path;
    return dir.absolutePath();
}

bool folderPaneEnableChild(const QString& path)
{
    // The shell's own rule decides when there is a shell; without one only names starting with a
    // dot are refused.
    if (const PalettesShellServices* shell = PalettesShellServices::instance())
        return shell->isEnableChild(path);
    return !QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

void folderPaneAlert(const char* key)
{
    platform::AlertRequest request;
    request.message = folderPaneText(key);
    request.buttons = {folderPaneText("STR_COMMON_OK_BTN")};
    request.style = platform::AlertStyle::Informational;
    // With no UI services the message is dropped, and the caller simply returns.
    if (platform::UiServices* ui = platform::UiServices::instance())
        ui->alert(request);
}

} // namespace

DockingFolderView::DockingFolderView(QWidget* parent)
    : DockingPhotoView(new DockingFolderThumbnailView, parent)
    , m_grid(static_cast<DockingFolderThumbnailView*>(photoGrid()))
{
    m_newTabOpenButton =
        imageButton(this, QStringLiteral("imgwin_btn_01"), QStringLiteral("imgwin_btn_01_hov"), QStringLiteral("+"));
    m_moveToChildFolderPopup = new QComboBox(this);
    m_moveToChildFolderPopup->resize(kChildPopupWidth, kControlHeight);
    m_selectFolderButton = imageButton(this, QStringLiteral("imgwin_btn_02"), QStringLiteral("imgwin_btn_02_hov"),
                                       QStringLiteral("\u2026"));

    m_newTabOpenButton->setToolTip(folderPaneText("STR_MENU_F_P_OPEN_TAB"));
    m_moveToChildFolderPopup->setToolTip(folderPaneText("STR_MENU_F_P_MOVE_CHILD_FOLDER"));
    m_selectFolderButton->setToolTip(folderPaneText("STR_MENU_F_P_OPEN_FOLDER"));

    connect(m_newTabOpenButton, &QAbstractButton::clicked, this, [this] { openNewTab(); });
    // activated comes only from a choice by the user. currentIndexChanged would also fire while
    // makeChildFolder clears and refills the pop-up, and so change folder by itself.
    connect(m_moveToChildFolderPopup, &QComboBox::activated, this, [this](int index) { moveLowerFolder(index); });
    connect(m_selectFolderButton, &QAbstractButton::clicked, this, [this] { selectFolder(); });

    buildMenu();
    setViewType(palettes::kTabFolder);
    setThumbnailGrid(m_grid);
    createStatusBar();
    executionSort();
}

DockingFolderView::~DockingFolderView() = default;

DockingManager* DockingFolderView::manager() const
{
    // window() is the top-level widget, so the cast gives null while the pane stands alone or in
    // another kind of window. Callers must check the result.
    auto* controller = qobject_cast<DockingWindowController*>(window());
    return controller ? controller->dockingManager() : nullptr;
}

// ---- menu ----

void DockingFolderView::buildMenu()
{
    QMenu* menu = myMenu();
    m_openTabItem = menu->addAction(folderPaneText("STR_MENU_F_OPEN_TAB"), this, [this] { openNewTab(); });
    m_openFolderItem = menu->addAction(folderPaneText("STR_MENU_F_OPEN_FOLDER"), this, [this] { selectFolder(); });
    m_referenceFolderItem = menu->addAction(folderPaneText("STR_MENU_F_OPEN_REFERENCE_FOLDER_MAC"), this,
                                            [this] { openReferenceFolder(); });
    addSortMenus(menu);
    addOtherApplicationsItem(menu);
    menu->addAction(folderPaneText("STR_MENU_F_UPDATE_LATEST"), this, [this] { updateFolder(); });
    addPropertiesItem(menu);
    menu->addSeparator();
    m_historyListMenu = menu->addMenu(folderPaneText("STR_MENU_F_HISTORY"));
    // Connected to the menu, not to its entries, because showMenu() has the manager fill the list
    // again; new entries work without a connection of their own.
    connect(m_historyListMenu, &QMenu::triggered, this, [this](QAction* item) { history(item); });
}

void DockingFolderView::showMenu()
{
    // Everything is enabled first and the exceptions follow; run later, this loop would undo them.
    for (QAction* item : myMenu()->actions())
        item->setEnabled(true);
    m_referenceFolderItem->setEnabled(!folderPath().isEmpty());
    prepareFileMenuItems();
    // The history is filled just before the menu opens, so it shows the manager's current list.
    if (DockingManager* owner = manager())
        owner->makeHistory(m_historyListMenu);
    DockingView::showMenu();
}

// ---- toolbar ----

void DockingFolderView::setToolBarFrame()
{
    // The button pointers start out null, so a layout asked for before the constructor has made
    // them is left to the base.
    if (!m_newTabOpenButton) {
        DockingView::setToolBarFrame();
        return;
    }
    QWidget* slider = thumbnailSliderButton();
    QWidget* sortTypes = sortTypePopup();
    QWidget* sortOrder = sortOrderButton();
    const int w = width();
    const int a = m_newTabOpenButton->width() + m_moveToChildFolderPopup->width();
    const int all = a + m_selectFolderButton->width() + sortTypes->width() + sortOrder->width() + slider->width();
    std::vector<std::vector<QWidget*>> rows;
    // The narrower the pane, the more rows, with the controls kept in the same reading order. Say
    // the margin is 10, the three buttons are 20 each, the child pop-up 150, the sort pop-up 100
    // and the slider 80: a is 170 and all is 390. Widths below 180 then give five rows, 180 to 199
    // three, 200 to 399 two, and 400 or more a single row.
    if (w < kMarginR + a)
        rows = {{m_newTabOpenButton}, {m_moveToChildFolderPopup}, {m_selectFolderButton}, {sortTypes},
                {sortOrder, slider}};
    else if (w < kMarginR + a + sortOrder->width())
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup}, {m_selectFolderButton, sortTypes}, {sortOrder, slider}};
    else if (w < kMarginR + all)
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup}, {m_selectFolderButton, sortTypes, sortOrder, slider}};
    else
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup, m_selectFolderButton, sortTypes, sortOrder, slider}};
    layoutToolbarLines(rows);
}

void DockingFolderView::adjustThumbnaiView()
{
    m_grid->setRelatedDispArg(true);
    setToolBarFrame();
    updateWindowSize();
}

// ---- folders ----

bool DockingFolderView::reOpenFolder(const QString& path)
{
    // The paths are compared as plain strings, so another spelling of the same folder counts as a
    // change.
    if (path == folderPath())
        return false;
    setFolderPath(path);
    DockingTabArrayController* tabs = tabArrayController();
    auto* controller = qobject_cast<DockingWindowController*>(window());
    // The selected tab is only the fallback. When the window knows this pane, the pane's own
    // position wins, so a folder opened in tab 2 while tab 0 is selected does not overwrite the
    // entry of tab 0.
    qsizetype index = tabs ? tabs->selectionIndex() : -1;
    if (controller)
        for (qsizetype i = 0; i < controller->tabCount(); ++i)
            if (controller->paneAt(i) == this)
                index = i;
    if (tabs && index >= 0 && index < tabs->count()) {
        // The new entry takes over the grid's present size rate, so changing folder does not lose
        // the thumbnail size held by the tab.
        tabs->replaceEntry(index, DockingTabEntry{palettes::kTabFolder, path, m_grid->thumbnailSizeRate()});
        if (controller) {
            controller->updateTabArrayController(index);
            if (DockingTab* bar = controller->dockingTab()) {
                // The bar re-titles its selected tab.
                const qsizetype selected = tabs->selectionIndex();
                // The selection is moved only for the update and then put back: with this pane at
                // 2 and tab 0 selected it goes 0, 2, 0.
                tabs->setSelectionIndex(index);
                bar->dockingTabUpdate();
                tabs->setSelectionIndex(selected);
            }
        }
    }
    if (DockingManager* owner = manager())
        owner->refreshFolderPathList();
    return true;
}

bool DockingFolderView::openFolderAndRefresh(const QString& path)
{
    if (!reOpenFolder(path))
        return false;
    // This reads folderPath(), so it has to follow reOpenFolder.
    makeChildFolder();
    updateTumbnail();
    horizonScrollUpdate();
    return true;
}

void DockingFolderView::makeChildFolder()
{
    // Each path appended below is paired with one pop-up row, and moveLowerFolder depends on the
    // two staying aligned. For "/photos/trip" with the sub-folders "a", ".b" and "c", all but ".b"
    // enabled, the paths are "/photos", "/photos/trip", "/photos/trip/a" and "/photos/trip/c", and
    // row 1 is current.
    m_childFolderList.clear();
    m_moveToChildFolderPopup->clear();
    const QString path = folderPath();
    if (path.isEmpty())
        return;
    // A trailing slash would leave fileName() empty and make the comparison with the parent
    // unreliable.
    const QString folder = QDir::cleanPath(path);
    const QString parent = folderPaneParent(folder);
    const bool hasParent = parent != folder;
    if (hasParent) {
        m_childFolderList.append(parent);
        m_moveToChildFolderPopup->addItem(folderPaneText("STR_PAIN_FOLDER_MOVE"));
    }
    m_childFolderList.append(folder);
    // The root has no file name, so its full path is shown instead.
    const QString name = QFileInfo(folder).fileName();
    m_moveToChildFolderPopup->addItem(name.isEmpty() ? folder : name);
    const QDir dir(folder);
    // Folders with the hidden attribute are listed too, so that folderPaneEnableChild can judge
    // them; dot names are dropped in the loop.
    const QStringList children
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        if (child.startsWith(QLatin1Char('.')))
            continue;
        const QString childPath = dir.absoluteFilePath(child);
        if (!folderPaneEnableChild(childPath))
            continue;
        m_childFolderList.append(childPath);
        m_moveToChildFolderPopup->addItem(child);
    }
    // The shown folder stands after its parent, or first when there is none.
    m_moveToChildFolderPopup->setCurrentIndex(hasParent ? 1 : 0);
}

void DockingFolderView::moveHigherFolder()
{
    // At the root the parent is the root itself, which reOpenFolder refuses as already shown, so
    // nothing happens.
    const QString folder = QDir::cleanPath(folderPath());
    if (!folder.isEmpty())
        openFolderAndRefresh(folderPaneParent(folder));
}

void DockingFolderView::moveLowerFolder(int index)
{
    if (index < 0 || index >= m_childFolderList.size())
        return;
    // Choosing the row of the shown folder changes nothing here. After a move the rows are rebuilt
    // around the new folder: a child picked at row 3 becomes row 1, below its parent.
    reOpenFolder(m_childFolderList.at(index));
    makeChildFolder();
}

void DockingFolderView::selectFolder()
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    if (!delegate)
        return;
    // No choice, or one with an empty path, leaves the pane as it is.
    const std::optional<AppDelegateServices::OpenPanelChoice> choice = delegate->openPanel(2, folderPath());
    if (choice && !choice->selectPath.isEmpty())
        openFolderAndRefresh(choice->selectPath);
}

void DockingFolderView::history(const QAction* item)
{
    if (!item)
        return;
    // The path travels in the action's data, not in its title; an entry without one is ignored.
    const QString path = item->data().toString();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // Existence is tested first because isDir() is also false for a missing path, and the user
    // would get the wrong message.
    if (!info.exists()) {
        folderPaneAlert("STR_MENU_F_HISTORY_NOT_EXIST_PATH");
        return;
    }
    if (!info.isDir()) {
        folderPaneAlert("STR_MENU_F_HISTORY_NOT_FOLDER");
        return;
    }
    openFolderAndRefresh(path);
}

void DockingFolderView::openNewTab()
{
    auto* controller = qobject_cast<DockingWindowController*>(window());
    if (!controller || !controller->dockingManager())
        return;
    // The new tab goes one place after the window's selected tab: with tab 1 selected it is asked
    // for at 2.
    controller->dockingManager()->addBlankFolderTab(controller->windowNumber(),
                                                    controller->tabArrayController()->selectionIndex() + 1);
}

#include "palettes/DockingFolderView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRUtils_menus.h"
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
#include <array>

namespace {

constexpr std::array<const char*, 5> kFolderSortEntries = {
    "STR_MENU_F_SORT_TYPE_FILENAME", "STR_MENU_F_SORT_TYPE_FILESIZE", "STR_MENU_F_SORT_TYPE_DAY",
    "STR_PAIN_FOLDER_FILENAME_ONLY_UNUSED", "STR_PAIN_FOLDER_FILENAME_ONLY_USED"};

QString folderPaneText(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// An image button of the pane; a short title stands in while the image is missing.
MouseOverButton* folderPaneButton(QWidget* parent, const QString& image, const QString& hover, const QString& title)
{
    auto* button = new MouseOverButton(parent);
    const QPixmap normal(QStringLiteral(":/images/%1.png").arg(image));
    button->setNormalImage(normal);
    button->setMouseOverImage(QPixmap(QStringLiteral(":/images/%1.png").arg(hover)));
    button->setImage(normal);
    if (normal.isNull()) {
        button->setBordered(true);
        button->setTitle(title);
    }
    button->resize(DockingFolderView::kButtonWidth, DockingFolderView::kControlHeight);
    return button;
}

// The folder a folder is in; the same path for the root.
QString folderPaneParent(const QString& path)
{
    QDir dir(path);
    if (!dir.cdUp())
        return path;
    return dir.absolutePath();
}

bool folderPaneEnableChild(const QString& path)
{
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
    if (platform::UiServices* ui = platform::UiServices::instance())
        ui->alert(request);
}

} // namespace

DockingFolderView::DockingFolderView(QWidget* parent)
    : DockingView(parent)
    , m_grid(new DockingFolderThumbnailView)
{
    m_newTabOpenButton = folderPaneButton(this, QStringLiteral("imgwin_btn_01"), QStringLiteral("imgwin_btn_01_hov"),
                                          QStringLiteral("+"));
    m_moveToChildFolderPopup = new QComboBox(this);
    m_moveToChildFolderPopup->resize(kChildPopupWidth, kControlHeight);
    m_selectFolderButton = folderPaneButton(this, QStringLiteral("imgwin_btn_02"),
                                            QStringLiteral("imgwin_btn_02_hov"), QStringLiteral("\u2026"));
    m_sortTypePopUp = new QComboBox(this);
    m_sortTypePopUp->resize(kSortPopupWidth, kControlHeight);
    for (const char* key : kFolderSortEntries)
        m_sortTypePopUp->addItem(folderPaneText(key));
    m_sortOrderButton = folderPaneButton(this, QStringLiteral("imgwin_btn_03"), QStringLiteral("imgwin_btn_03_hov"),
                                         QStringLiteral("\u2191"));
    QToolButton* slider = thumbnailSliderButton();
    slider->setParent(this);
    slider->resize(kButtonWidth, kControlHeight);
    menuButton()->setParent(this);
    menuButton()->resize(kButtonWidth, kControlHeight);

    m_newTabOpenButton->setToolTip(folderPaneText("STR_MENU_F_P_OPEN_TAB"));
    m_moveToChildFolderPopup->setToolTip(folderPaneText("STR_MENU_F_P_MOVE_CHILD_FOLDER"));
    m_selectFolderButton->setToolTip(folderPaneText("STR_MENU_F_P_OPEN_FOLDER"));
    m_sortTypePopUp->setToolTip(folderPaneText("STR_MENU_F_P_FOLDER_SORT_TYPE"));
    m_sortOrderButton->setToolTip(folderPaneText("STR_MENU_F_P_SORT_ASCENDING"));
    slider->setToolTip(folderPaneText("STR_MENU_F_P_THUMB_SIZE"));
    menuButton()->setToolTip(folderPaneText("STR_MENU_F_P_SORT_MENU_BTN"));

    connect(m_newTabOpenButton, &QAbstractButton::clicked, this, [this] { openNewTab(); });
    connect(m_moveToChildFolderPopup, &QComboBox::activated, this, [this](int index) { moveLowerFolder(index); });
    connect(m_selectFolderButton, &QAbstractButton::clicked, this, [this] { selectFolder(); });
    connect(m_sortTypePopUp, &QComboBox::activated, this, [this](int index) { changeSortType(index); });
    connect(m_sortOrderButton, &QAbstractButton::clicked, this, [this] { changeSortOrder(-1); });

    buildMenu();
    setViewType(palettes::kTabFolder);
    setThumbnailGrid(m_grid);
    createStatusBar();
    executionSort();
}

DockingFolderView::~DockingFolderView() = default;

DockingManager* DockingFolderView::manager() const
{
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

    m_sortTypeMenu = menu->addMenu(folderPaneText("STR_MENU_F_SORT_TYPE"));
    for (int i = 0; i < int(kFolderSortEntries.size()); ++i) {
        QAction* entry = m_sortTypeMenu->addAction(folderPaneText(kFolderSortEntries[size_t(i)]), this,
                                                   [this, i] { changeSortType(i); });
        entry->setCheckable(true);
        entry->setChecked(i == 0);
    }
    m_sortOrderMenu = menu->addMenu(folderPaneText("STR_MENU_F_SORT_CONTEXT"));
    const std::array<const char*, 2> orders = {"STR_MENU_F_SORT_CONTEXT_ASCENDING", "STR_MENU_F_SORT_CONTEXT_DESCENDING"};
    for (int i = 0; i < 2; ++i)
        m_sortOrderMenu->addAction(folderPaneText(orders[size_t(i)]), this, [this, i] { changeSortOrder(i); })
            ->setCheckable(true);

    m_otherApplications = new QMenu(menu);
    m_otherApplicationsItem = menu->addAction(folderPaneText("STR_MENU_F_OPEN_OTHER_APPLICATIONS"));
    menu->addAction(folderPaneText("STR_MENU_F_UPDATE_LATEST"), this, [this] { updateFolder(); });
    m_propertiesItem = menu->addAction(folderPaneText("STR_MENU_F_PROPERTIES"), this, [this] { openProperty(); });
    menu->addSeparator();
    m_historyListMenu = menu->addMenu(folderPaneText("STR_MENU_F_HISTORY"));
    connect(m_historyListMenu, &QMenu::triggered, this, [this](QAction* item) { history(item); });
}

void DockingFolderView::showMenu()
{
    for (QAction* item : myMenu()->actions())
        item->setEnabled(true);
    m_referenceFolderItem->setEnabled(!folderPath().isEmpty());
    m_otherApplicationsItem->setMenu(nullptr);
    m_otherApplications->clear();
    const QStringList files = m_grid->selectedFiles();
    if (files.isEmpty()) {
        m_otherApplicationsItem->setEnabled(false);
        m_propertiesItem->setEnabled(false);
    } else {
        std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
            files.first(), this, [this](QAction* item) { openOtherApplication(item); });
        if (list)
            for (QAction* item : list->actions()) {
                item->setParent(m_otherApplications);
                m_otherApplications->addAction(item);
            }
        m_otherApplicationsItem->setMenu(m_otherApplications);
    }
    if (DockingManager* owner = manager())
        owner->makeHistory(m_historyListMenu);
    DockingView::showMenu();
}

// ---- toolbar ----

void DockingFolderView::setToolBarFrame()
{
    if (!m_newTabOpenButton) {
        DockingView::setToolBarFrame();
        return;
    }
    QWidget* slider = thumbnailSliderButton();
    const int w = width();
    const int a = m_newTabOpenButton->width() + m_moveToChildFolderPopup->width();
    const int all = a + m_selectFolderButton->width() + m_sortTypePopUp->width() + m_sortOrderButton->width()
                    + slider->width();
    std::vector<std::vector<QWidget*>> rows;
    if (w < kMarginR + a)
        rows = {{m_newTabOpenButton}, {m_moveToChildFolderPopup}, {m_selectFolderButton}, {m_sortTypePopUp},
                {m_sortOrderButton, slider}};
    else if (w < kMarginR + a + m_sortOrderButton->width())
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup},
                {m_selectFolderButton, m_sortTypePopUp},
                {m_sortOrderButton, slider}};
    else if (w < kMarginR + all)
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup},
                {m_selectFolderButton, m_sortTypePopUp, m_sortOrderButton, slider}};
    else
        rows = {{m_newTabOpenButton, m_moveToChildFolderPopup, m_selectFolderButton, m_sortTypePopUp,
                 m_sortOrderButton, slider}};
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
    if (path == folderPath())
        return false;
    setFolderPath(path);
    DockingTabArrayController* tabs = tabArrayController();
    auto* controller = qobject_cast<DockingWindowController*>(window());
    qsizetype index = tabs ? tabs->selectionIndex() : -1;
    if (controller)
        for (qsizetype i = 0; i < controller->tabCount(); ++i)
            if (controller->paneAt(i) == this)
                index = i;
    if (tabs && index >= 0 && index < tabs->count()) {
        tabs->replaceEntry(index, DockingTabEntry{palettes::kTabFolder, path, m_grid->thumbnailSizeRate()});
        if (controller) {
            controller->updateTabArrayController(index);
            if (DockingTab* bar = controller->dockingTab()) {
                // The bar re-titles its selected tab.
                const qsizetype selected = tabs->selectionIndex();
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
    makeChildFolder();
    updateTumbnail();
    horizonScrollUpdate();
    return true;
}

void DockingFolderView::makeChildFolder()
{
    m_childFolderList.clear();
    m_moveToChildFolderPopup->clear();
    const QString path = folderPath();
    if (path.isEmpty())
        return;
    const QString folder = QDir::cleanPath(path);
    const QString parent = folderPaneParent(folder);
    const bool hasParent = parent != folder;
    if (hasParent) {
        m_childFolderList.append(parent);
        m_moveToChildFolderPopup->addItem(folderPaneText("STR_PAIN_FOLDER_MOVE"));
    }
    m_childFolderList.append(folder);
    const QString name = QFileInfo(folder).fileName();
    m_moveToChildFolderPopup->addItem(name.isEmpty() ? folder : name);
    const QDir dir(folder);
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
    m_moveToChildFolderPopup->setCurrentIndex(hasParent ? 1 : 0);
}

void DockingFolderView::moveHigherFolder()
{
    const QString folder = QDir::cleanPath(folderPath());
    if (!folder.isEmpty())
        openFolderAndRefresh(folderPaneParent(folder));
}

void DockingFolderView::moveLowerFolder(int index)
{
    if (index < 0 || index >= m_childFolderList.size())
        return;
    reOpenFolder(m_childFolderList.at(index));
    makeChildFolder();
}

void DockingFolderView::selectFolder()
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    if (!delegate)
        return;
    const std::optional<AppDelegateServices::OpenPanelChoice> choice = delegate->openPanel(2, folderPath());
    if (choice && !choice->selectPath.isEmpty())
        openFolderAndRefresh(choice->selectPath);
}

void DockingFolderView::history(const QAction* item)
{
    if (!item)
        return;
    const QString path = item->data().toString();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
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
    controller->dockingManager()->addBlankFolderTab(controller->windowNumber(),
                                                    controller->tabArrayController()->selectionIndex() + 1);
}

// ---- sorting ----

void DockingFolderView::changeSortType(int index)
{
    if (index < 0 || index >= int(kFolderSortEntries.size()))
        return;
    if (index == m_grid->sortedBy())
        m_grid->setIsAscending(!m_grid->isAscending());
    else
        m_grid->setSortedBy(index);
    m_grid->setDisplayType(index);
    m_sortTypePopUp->setCurrentIndex(index);
    const QList<QAction*> entries = m_sortTypeMenu->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(i == index);
    // Also after a filter change, which sorted already: the same entry chosen
    // again only turns the direction.
    executionSort();
    m_grid->update();
}

void DockingFolderView::changeSortOrder(int menuIndex)
{
    const bool ascending = menuIndex < 0 ? !m_grid->isAscending() : menuIndex == 0;
    if (ascending == m_grid->isAscending())
        return;
    m_grid->setIsAscending(ascending);
    executionSort();
    m_sortOrderButton->setToolTip(
        folderPaneText(ascending ? "STR_MENU_F_P_SORT_ASCENDING" : "STR_MENU_F_P_SORT_DESCENDING"));
    m_grid->update();
}

void DockingFolderView::executionSort()
{
    const bool ascending = m_grid->isAscending();
    showSortOrder(m_sortOrderButton, m_sortOrderMenu, ascending);
    m_grid->doSort(false, true, true);
}

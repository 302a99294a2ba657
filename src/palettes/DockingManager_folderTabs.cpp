// The folder tabs of the palette manager: closing them down to one, opening a
// project's folders, hiding them with the folder display switch, and the list
// of their folders that project saves read from a worker.
#include "palettes/DockingManager.h"

#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/DockingFolderView.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemSettings.h"
#include "settings/WindowLayout.h"

#include "foundation/ui/MouseOverButton.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>

#include <algorithm>

namespace {

// Finds folder tabs by walking the docking windows and testing each tab's type against
// palettes::kTabFolder. To replace the open folders, closeFolderTab first closes folder tabs until
// one is left, then projectOpenFolderTab runs once per path: position 0 reuses the remaining tab
// and later positions add tabs. setHideFolderTab runs last so that it also covers the tabs just
// opened. The main thread reads folder paths from the live windows, while other threads get a copy
// guarded by m_folderPathsMutex, which is as fresh as the last refreshFolderPathList.
qsizetype firstFolderTabOf(const DockingWindowController* window)
{
    for (qsizetype i = 0; i < window->tabCount(); ++i)
        if (window->tabItemAt(i)->tabType() == palettes::kTabFolder)
            return i;
    return -1;
}

// Menu titles read "&" as the mark of a mnemonic.
QString folderHistoryTitle(const QString& path)
{
    QString title = path;
    // replace() edits the local copy, so the caller's path keeps its text: "R&D" becomes "R&&D",
    // which the menu shows as "R&D".
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QStringList DockingManager::folderPathList() const
{
    // The windows belong to the main thread and may change there at any moment, so a worker must
    // not walk them and takes the stored copy instead.
    if (!platform::isMainThread()) {
        std::lock_guard lock(m_folderPathsMutex);
        return m_folderPaths;
    }
    QStringList paths;
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (window->tabItemAt(i)->tabType() == palettes::kTabFolder)
                paths.append(window->tabArrayController()->entryAt(i).tabPath);
    return paths;
}

// Must run on the main thread: anywhere else folderPathList() returns the stored copy, and the
// list would be replaced by itself.
void DockingManager::refreshFolderPathList()
{
    // Collected before locking, so a worker waits only for the assignment and not for the walk
    // over the windows.
    const QStringList paths = folderPathList();
    std::lock_guard lock(m_folderPathsMutex);
    m_folderPaths = paths;
}

// Moves the hover state of the add-tab button from the pane before index to the pane at index. The
// pointer may stay still while the panes change beneath it, so the events are sent by hand. Panes
// that are not folder views are skipped.
void DockingManager::fixNewTabButtonHover(DockingWindowController* window, qsizetype index)
{
    if (auto* before = dynamic_cast<DockingFolderView*>(window->paneAt(index - 1))) {
        // sendEvent delivers before it returns, so the event can live on the stack.
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(before->addTabButton(), &left);
    }
    if (auto* added = dynamic_cast<DockingFolderView*>(window->paneAt(index))) {
        QWidget* button = added->addTabButton();
        // rect() is in the button's own coordinates, so the global cursor position has to be
        // mapped before the test.
        const QPoint inside = button->mapFromGlobal(QCursor::pos());
        if (button->rect().contains(inside)) {
            QEnterEvent entered(inside, inside, QCursor::pos());
            QCoreApplication::sendEvent(button, &entered);
        }
    }
}

void DockingManager::closeFolderTab()
{
    updateAllTabIndex();
    // Works on a separate list because closing a last tab removes its window from the manager
    // during the loop.
    const std::vector<DockingWindowController*> windows = dockingWindows();
    for (DockingWindowController* window : windows) {
        if (folderTabCount() < 2)
            break;
        // A window whose last tab closed is gone.
        if (!holdsWindow(window))
            continue;
        // Runs backwards so that a close leaves the lower indices valid, and recounts before each
        // tab. With two folder tabs in the first window and one in the second, the first loses
        // both (3, 2, 1) and the second keeps its own.
        for (qsizetype i = window->tabCount() - 1; i >= 0 && folderTabCount() > 1; --i) {
            DockingTabItem* item = window->tabItemAt(i);
            if (item && item->tabType() == palettes::kTabFolder)
                item->closeTabItem();
            // The pointer may no longer be used once its window is gone, so this check comes
            // before the next access.
            if (!holdsWindow(window))
                break;
        }
    }
}

// Position 0 points the first folder tab of each window that has one at path. Other positions
// insert a tab after the selected one in the first window that holds a folder tab. Only when no
// window has a folder tab is a new window requested.
void DockingManager::projectOpenFolderTab(const QString& path, qsizetype position)
{
    bool opened = false;
    if (position == 0) {
        for (DockingWindowController* window : dockingWindows()) {
            const qsizetype index = firstFolderTabOf(window);
            if (index < 0)
                continue;
            window->dockingTab()->selectDockingTabItemAtIndex(index);
            if (auto* pane = dynamic_cast<DockingFolderView*>(window->paneAt(index))) {
                if (pane->reOpenFolder(path))
                    pane->makeChildFolder();
            } else if (DockingView* other = window->paneAt(index)) {
                other->setFolderPath(path);
                DockingTabArrayController* tabs = window->tabArrayController();
                // The entry is a copy, so the new path reaches the controller only through
                // replaceEntry.
                DockingTabEntry entry = tabs->entryAt(index);
                entry.tabPath = path;
                tabs->replaceEntry(index, entry);
                window->updateTabArrayController(index);
                window->dockingTab()->dockingTabUpdate();
            }
            opened = true;
        }
    } else {
        const auto holder = std::find_if(m_dockingWinArray.begin(), m_dockingWinArray.end(),
                                         [](const std::unique_ptr<DockingWindowController>& window) {
                                             return firstFolderTabOf(window.get()) >= 0;
                                         });
        if (holder != m_dockingWinArray.end()) {
            DockingWindowController* window = holder->get();
            addFolderTab(window->windowNumber(), window->tabArrayController()->selectionIndex() + 1, path);
            opened = true;
        }
    }
    if (!opened) {
        const PalettesShellServices* shell = PalettesShellServices::instance();
        const QVariantMap initial
            = shell ? shell->makeInitialWindowInfo(TKRSystemSettings::sharedInstance().systemSettingTKRDic())
                    : QVariantMap();
        const QRectF frame = settings::getDockingWindowRectWithFolderPane(initial);
        // The single tab is listed as type, path and thumbnail rate, in that order.
        const QVariantMap description{
            {palettes::kDescX, frame.x()},
            {palettes::kDescY, frame.y()},
            {palettes::kDescWidth, frame.width()},
            {palettes::kDescHeight, frame.height()},
            {palettes::kDescTabList,
             QVariantList{QVariant(QVariantList{qint64(palettes::kTabFolder), path, 1.0})}}};
        platform::NotificationCenter::defaultCenter().post(palettes::kMakeDockingWindow, this,
                                                           {{platform::kNotificationObjectKey, description}});
    }
    updateAllTabIndex();
    updateCloseButton();
}

void DockingManager::closeAndOpenAtFolderTab(const QStringList& paths)
{
    // With no paths the open folder tabs stay as they are, and only their visibility is brought in
    // line with the setting.
    if (!paths.isEmpty()) {
        closeFolderTab();
        for (qsizetype i = 0; i < paths.size(); ++i)
            projectOpenFolderTab(paths.at(i), i);
    }
    setHideFolderTab(!AppDelegateState::sharedInstance().isFolderReference());
}

void DockingManager::updateFolderTab()
{
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (const DockingView* pane = window->paneAt(i))
                if (auto* grid = dynamic_cast<DockingFolderThumbnailView*>(pane->thumbnailView())) {
                    grid->makeToolTipStart();
                    grid->update();
                }
}

void DockingManager::setHideFolderTab(bool hide)
{
    updateAllTabIndex();
    for (DockingWindowController* window : dockingWindows()) {
        const qsizetype count = window->tabCount();
        // Stays true for a window without tabs, which is then treated like one holding only
        // folders.
        bool allFolder = true;
        bool anyFolder = false;
        for (qsizetype i = 0; i < count; ++i) {
            const bool folder = window->tabItemAt(i)->tabType() == palettes::kTabFolder;
            allFolder = allFolder && folder;
            anyFolder = anyFolder || folder;
        }
        DockingTab* bar = window->dockingTab();
        // With nothing but folder tabs no tab would remain in sight, so the whole window is hidden
        // or shown instead of its items.
        if (allFolder) {
            if (hide) {
                window->hide();
            } else {
                window->show();
                window->raise();
                windowCameToFront(window);
                bar->updateDockingTab();
            }
            continue;
        }
        // The first tab that stays in sight once the folder tabs are gone.
        qsizetype firstShown = count;
        for (qsizetype i = 0; i < count; ++i)
            if (window->tabItemAt(i)->tabType() != palettes::kTabFolder) {
                firstShown = i;
                break;
            }
        for (qsizetype j = 0; j < count; ++j) {
            DockingTabItem* item = window->tabItemAt(j);
            if (item->tabType() != palettes::kTabFolder)
                continue;
            item->setVisible(!hide);
            if (!hide)
                continue;
            // The next tab may itself be a folder, in which case the following pass moves on
            // again: for folder, folder, other with tab 0 active, the selection goes to 1 and then
            // 2. The last tab has no successor and falls back to firstShown, which exists because
            // not all tabs are folders.
            const qsizetype k = j == count - 1 ? firstShown : j + 1;
            if (item->isActive())
                bar->selectDockingTabItemAtIndex(k);
            // The bar's first tab is handed on the same way, so it does not rest on a hidden item.
            if (bar->firstTabIndex() == j)
                bar->setFirstTabIndex(k);
        }
        // Hiding may have moved the start past leading folder tabs, so showing them goes back to
        // tab 0.
        if (!hide)
            bar->setFirstTabIndex(0);
        if (anyFolder)
            bar->updateDockingTab();
    }
    updateCloseButton();
}

void DockingManager::makeHistory(QMenu* menu) const
{
    if (!menu)
        return;
    // actions() returns a list of its own, so removing entries from the menu does not disturb the
    // loop.
    for (QAction* item : menu->actions()) {
        menu->removeAction(item);
        // Deletion waits for the event loop, so an action still handling its own signal is not
        // destroyed under it.
        item->deleteLater();
    }
    if (m_historyList.isEmpty()) {
        QAction* none = menu->addAction(platform::localized(QStringLiteral("STR_MENU_F_HISTORY_NONE")));
        none->setEnabled(false);
        return;
    }
    for (const QString& path : m_historyList) {
        QAction* item = menu->addAction(folderHistoryTitle(path));
        // The data keeps the path as stored, since the title may contain doubled "&" and cannot
        // serve as a path.
        item->setData(path);
    }
}

/*
 * Owns the floating palette windows and carries out what happens to their tabs: opening, moving,
 * closing, hiding and bringing back. Many requests arrive as notifications, which the constructor
 * connects to the handlers; the manager posts some of them itself and then reads the outcome from
 * its own window list. m_dockingWinArray owns the windows, while m_stackOrder holds plain pointers
 * to them and must lose a window before it is deleted. Changes to the tabs end with
 * updateAllTabIndex() and updateCloseButton(). A second strand records the pages of the open book
 * and hands them to the panes.
 */
#include "palettes/DockingManager.h"

#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "model/book/BookKeys.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingTabView.h"
#include "palettes/DockingView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"
#include "settings/WindowLayout.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDockingCascadeStep = 18;
constexpr int kDockingHistoryLimit = 10;

// A tab entry [type, path, rate] of a window description; nullopt when it
// lacks a type or a path. A missing or unreadable rate is 1.0.
std::optional<DockingTabEntry> dockingEntryFromList(const QVariant& value)
{
    const QVariantList list = value.toList();
    if (list.size() < 2)
        return std::nullopt;
    const std::optional<double> type = settings::layoutNumber(list.at(0));
    if (!type || list.at(1).typeId() != QMetaType::QString)
        return std::nullopt;
    double rate = 1.0;
    if (list.size() > 2)
        rate = settings::layoutNumber(list.at(2)).value_or(1.0);
    // Keeps the cast below within the range of int, as casting a larger double would be undefined
    // behaviour.
    if (std::fabs(*type) > 1e9)
        return std::nullopt;
    return DockingTabEntry{int(*type), list.at(1).toString(), rate};
}

QVariantList dockingEntryToList(const DockingTabEntry& entry)
{
    // The order has to stay the one dockingEntryFromList() reads: type, path, rate.
    return {qint64(entry.tabType), entry.tabPath, entry.tabThumbSizeRate};
}

QVariantMap dockingFrameDescription(const QRectF& frame)
{
    return {{palettes::kDescX, frame.x()},
            {palettes::kDescY, frame.y()},
            {palettes::kDescWidth, frame.width()},
            {palettes::kDescHeight, frame.height()}};
}

int dockingActivePage()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    return shell ? shell->activePage() : -1;
}

// The owner of the window in the manager's list; end() for none.
template <class Windows>
auto ownerOfWindow(Windows& windows, const DockingWindowController* window)
{
    return std::find_if(windows.begin(), windows.end(), [window](const auto& own) { return own.get() == window; });
}

} // namespace

DockingManager::DockingManager()
{
    const std::optional<QRectF> visible = foundation::WindowMetrics::mainScreenVisibleFrame();
    // The window is 750 wide, so half of that is taken from the middle of the screen: a visible
    // width of 1440 gives x = 720 - 375 = 345. In these frames y grows upwards and is the lower
    // edge; getArrangingRect() counts y + height as the top.
    m_defaultWinRect = QRectF(visible ? visible->width() / 2 - 375 : -375, visible ? visible->y() : 0, 750, 274);
    m_historyList = platform::UserDefaults::standard().value(palettes::kFolderHistory).toStringList();

    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, platform::NotificationCenter::Callback callback) {
        m_observers.emplace_back(center, center.addObserver(name, nullptr, std::move(callback)));
    };
    // A user info that cannot be read gives nullopt, and the observers using it then do nothing.
    const auto record = [](const platform::Notification& note) {
        bool ok = false;
        const auto info = foundation::DockingTabNotifyInfo::fromUserInfo(note.userInfo, &ok);
        return ok ? std::optional(info) : std::nullopt;
    };
    observe(palettes::kMoveTabForExistWindow, [this, record](const platform::Notification& note) {
        if (const auto info = record(note))
            handleTabMoving(*info);
    });
    observe(palettes::kMoveTabForNewWindow, [this, record](const platform::Notification& note) {
        if (const auto info = record(note))
            handleTabAddition(*info);
    });
    observe(palettes::kCloseTab, [this, record](const platform::Notification& note) {
        if (const auto info = record(note))
            handleTabClose(*info);
    });
    observe(palettes::kMakeDockingWindow, [this](const platform::Notification& note) {
        handleMakeDockingWindow(note.userInfo.value(platform::kNotificationObjectKey).toMap());
    });
    observe(project::kCreateNewAlbum, [this](const platform::Notification& note) {
        // The cast is unchecked, so the sender of this notification must be a TKRAlbumObject or
        // null; null empties the book information.
        handleAllPageImageMaking(static_cast<const TKRAlbumObject*>(note.sender));
    });
    observe(project::kDeleteCurrentAlbum, [this](const platform::Notification&) { handleAllPageImageRemoving(); });
    observe(book::kUpdateThumbnailNotification, [this](const platform::Notification& note) {
        // The sender serves only as an address to look up in m_pageArray and is not dereferenced,
        // so a page that is no longer recorded simply becomes a null reference.
        const void* sender = note.sender;
        // Fill tasks draw pages on their worker; panes change on the main thread only.
        platform::runOnMainThread(
            [this, sender] {
                const auto found = std::find_if(m_pageArray.begin(), m_pageArray.end(),
                                                [sender](const TKRAlbumObject::PageRef& page) {
                                                    return page.get() == sender;
                                                });
                handlePageImageMaking(found != m_pageArray.end() ? *found : TKRAlbumObject::PageRef());
            },
            true);
    });
}

DockingManager::~DockingManager()
{
    // No notification may start a handler from here on, so the observers go before the tabs and
    // windows.
    m_observers.clear();
    m_hiddenTabs.clear();
    // Grids end their workers while every window is whole: waiting for them
    // serves the event loop, which must not reach a half-destroyed window.
    forEachPane([](DockingView& pane) {
        if (BaseThumbnailView* grid = pane.thumbnailView())
            grid->stopThumbnailThreads();
    });
    // The list is empty while the windows end, in creation order.
    WindowList windows = std::exchange(m_dockingWinArray, {});
    // These plain pointers are dropped before the first of their windows is deleted.
    m_stackOrder.clear();
    for (std::unique_ptr<DockingWindowController>& window : windows)
        window.reset();
}

std::vector<DockingWindowController*> DockingManager::dockingWindows() const
{
    std::vector<DockingWindowController*> windows;
    windows.reserve(m_dockingWinArray.size());
    for (const std::unique_ptr<DockingWindowController>& window : m_dockingWinArray)
        windows.push_back(window.get());
    return windows;
}

bool DockingManager::holdsWindow(const DockingWindowController* window) const
{
    // Compares addresses only, so it may be asked about a pointer whose window is already gone.
    return ownerOfWindow(m_dockingWinArray, window) != m_dockingWinArray.end();
}

// ---- windows ----

DockingWindowController* DockingManager::makeWindow(bool staging)
{
    Q_UNUSED(staging);
    auto window = std::make_unique<DockingWindowController>(this);
    // Hidden tabs remember their window by this number. It counts up, so a new window does not
    // take one that a hidden tab still refers to.
    window->setUniqNo(m_winUniqno++);
    // A window made while the application is inactive gets the level that prepareAppResignActive()
    // has set for the others.
    window->setWindowLevel(m_windowLevel);
    // New windows go to the end, and postMakeDockingWindow() relies on that when it takes the last
    // one. The stacking order learns of the window only in windowCameToFront().
    return m_dockingWinArray.emplace_back(std::move(window)).get();
}

void DockingManager::closeWindow(DockingWindowController* window)
{
    const auto own = ownerOfWindow(m_dockingWinArray, window);
    // A window no longer in the list has been closed already; a second call does nothing.
    if (!window || own == m_dockingWinArray.end())
        return;
    // Ownership passes to the event loop, below.
    own->release();
    m_dockingWinArray.erase(own);
    std::erase(m_stackOrder, window);
    window->hide();
    // The window may be inside its own event handling (a close button, a drop).
    window->deleteLater();
}

void DockingManager::closeEmptyWindow(DockingWindowController* window)
{
    if (window && window->checkWindowClose())
        closeWindow(window);
}

DockingWindowController* DockingManager::postMakeDockingWindow(const QVariantMap& description)
{
    const size_t before = m_dockingWinArray.size();
    // The observer set up in the constructor has to run inside post(), since the result is read
    // from the list directly afterwards. If the list has not grown, the request was refused and
    // the caller gets null.
    platform::NotificationCenter::defaultCenter().post(palettes::kMakeDockingWindow, this,
                                                       {{platform::kNotificationObjectKey, description}});
    return m_dockingWinArray.size() > before ? m_dockingWinArray.back().get() : nullptr;
}

DockingWindowController* DockingManager::handleMakeDockingWindow(const QVariantMap& description)
{
    QList<DockingTabEntry> entries;
    for (const QVariant& value : description.value(palettes::kDescTabList).toList())
        if (const std::optional<DockingTabEntry> entry = dockingEntryFromList(value))
            entries.append(*entry);
    const bool limited = !description.contains(palettes::kDescFolderTabLimit)
                         || description.value(palettes::kDescFolderTabLimit).toBool();
    if (limited) {
        const int open = folderTabCount();
        int counted = 0;
        bool sawFolder = false;
        QList<DockingTabEntry> kept;
        for (const DockingTabEntry& entry : entries) {
            if (entry.tabType == palettes::kTabFolder) {
                sawFolder = true;
                // Folder tabs beyond the limit fall out, other kinds stay: with one place left,
                // the list folder, page, folder keeps the first folder and the page.
                if (open + counted + 1 > palettes::kFolderTabLimit)
                    continue;
                ++counted;
            }
            kept.append(entry);
        }
        entries = kept;
        // A description that had only folder tabs, all refused, opens no window. One with an empty
        // tab list does open an empty window, which handleTabAddition() needs.
        if (sawFolder && entries.isEmpty())
            return nullptr;
    }

    DockingWindowController* window = makeWindow(false);
    const auto number = [&](const QString& key) {
        return settings::layoutNumber(description.value(key)).value_or(0);
    };
    window->setFrame(QRectF(number(palettes::kDescX), number(palettes::kDescY), number(palettes::kDescWidth),
                            number(palettes::kDescHeight)));

    bool firstFolder = true;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DockingTabEntry& entry = entries.at(i);
        if (!palettes::isAllowedTabType(entry.tabType))
            continue;
        if (entry.tabType != palettes::kTabFolder) {
            window->addDockingTabItem(entry.tabType, entry.tabPath, entry.tabThumbSizeRate);
            continue;
        }
        // Counted again for the tab at hand, because the new window is already in the list and the
        // folder tabs just added count too. This check also holds for descriptions that switch off
        // the limit above.
        if (folderTabCount() + 1 > palettes::kFolderTabLimit)
            continue;
        if (firstFolder) {
            window->addDockingTabItem(entry.tabType, entry.tabPath, entry.tabThumbSizeRate);
            firstFolder = false;
        } else {
            // A later folder tab goes straight to its place; its number stays
            // taken as the window it once passed through.
            ++m_winUniqno;
            window->insertDockingTabItem(entry.tabType, entry.tabPath, entry.tabThumbSizeRate, i);
        }
    }

    const std::optional<double> selected = settings::layoutNumber(description.value(palettes::kDescSelectedIndex));
    // Checked against the tabs really added, which can be fewer than described, and still as a
    // double, before the cast.
    if (selected && *selected >= 0 && *selected < double(window->tabCount())) {
        window->dockingTab()->selectDockingTabItemAtIndex(qsizetype(*selected));
        adjustThumbnaiView(window, qsizetype(*selected));
    }
    window->show();
    windowCameToFront(window);
    refreshFolderPathList();
    return window;
}

void DockingManager::moveTabToWin(const foundation::DockingTabNotifyInfo& info)
{
    platform::NotificationCenter::defaultCenter().post(palettes::kMoveTabForExistWindow, this, info.userInfo());
}

// Takes a tab with its pane out of source and puts it into target, which may be the same window.
// An emptied source is closed at the end, so callers must not use it afterwards.
void DockingManager::moveTab(DockingWindowController* source, DockingWindowController* target,
                             const foundation::DockingTabNotifyInfo& info)
{
    // A negative index means the end of the target.
    const qsizetype insertIndex = info.toTabIndex() < 0 ? target->tabCount() : info.toTabIndex();
    DockingView* pane = source->paneAt(info.fromTabIndex());
    if (source->tabItemAt(info.fromTabIndex()) && pane) {
        // The pane works with the tab array of the window it sits in, so it is switched over
        // before it arrives there.
        pane->setTabArrayController(target->tabArrayController());
        // The rate is read before the tab is taken out, because afterwards fromTabIndex() no
        // longer names this tab. The live grid's rate goes before the recorded one.
        const BaseThumbnailView* grid = pane->thumbnailView();
        const double rate = grid ? grid->thumbnailSizeRate()
                                 : source->tabArrayController()->entryAt(info.fromTabIndex()).tabThumbSizeRate;
        target->insertDockingTabItem(source->takeDockingTabItem(info.fromTabIndex()), rate, insertIndex);
        adjustThumbnaiView(target, insertIndex);
    }
    if (source != target)
        closeEmptyWindow(source);
    updateAllTabIndex();
    updateCloseButton();
}

void DockingManager::handleTabMoving(const foundation::DockingTabNotifyInfo& info)
{
    DockingWindowController* target = dockingWindowWithNumber(info.toWinNumber());
    DockingWindowController* source = dockingWindowWithNumber(info.fromWinNumber());
    if (!target || !source) {
        updateAllTabIndex();
        updateCloseButton();
        return;
    }
    moveTab(source, target, info);
}

void DockingManager::handleTabAddition(const foundation::DockingTabNotifyInfo& info)
{
    DockingWindowController* source = dockingWindowWithNumber(info.fromWinNumber());
    if (!source || !source->tabItemAt(info.fromTabIndex())) {
        updateAllTabIndex();
        updateCloseButton();
        return;
    }
    const QRectF sourceFrame = source->frame();
    // The mouse point becomes the window's top left corner: at y 700 with a height of 200 the
    // frame starts at 500, as y is the lower edge.
    QVariantMap description = dockingFrameDescription(
        QRectF(info.toMousePoint().x(), info.toMousePoint().y() - sourceFrame.height(), sourceFrame.width(),
               sourceFrame.height()));
    // The tab list stays empty, since moveTab() brings the existing tab over with its pane instead
    // of making a new one.
    description.insert(palettes::kDescTabList, QVariantList());
    description.insert(palettes::kDescFolderTabLimit, false);
    DockingWindowController* target = postMakeDockingWindow(description);
    if (!target)
        return;
    moveTab(source, target, info);
}

// Folder tabs are ended and only their path is remembered, in the history. Other kinds are kept
// whole in m_hiddenTabs, so that tabHidePosLoad() can bring them back with their pane.
void DockingManager::handleTabClose(const foundation::DockingTabNotifyInfo& info)
{
    updateAllTabIndex();
    DockingWindowController* window = dockingWindowWithNumber(info.fromWinNumber());
    if (!window)
        return;
    const qsizetype index = info.fromTabIndex();
    if (window->tabItemAt(index) && window->paneAt(index)) {
        // Entry and type are read first, as takeDockingTabItem() removes the tab from this index.
        const DockingTabEntry entry = window->tabArrayController()->entryAt(index);
        const bool folder = window->tabItemAt(index)->tabType() == palettes::kTabFolder;
        DetachedDockingTab tab = window->takeDockingTabItem(index);
        if (folder) {
            setHistoryList(info.folderPath());
            tab.deleteLater();
        } else {
            // Has to come before closeEmptyWindow(), because it records the window's frame and
            // number.
            tabHidePosSave(window, entry, index, std::move(tab));
        }
        adjustThumbnaiView(window, window->tabArrayController()->selectionIndex());
    }
    closeEmptyWindow(window);
    updateAllTabIndex();
    updateCloseButton();
}

void DockingManager::handleInsertTabDockingWindow(DockingWindowController* window,
                                                  const QList<DockingTabEntry>& tabArray, qsizetype index)
{
    if (!window)
        return;
    // The place moves on only while it lies inside the window: two entries at index 1 of a window
    // with three tabs go to 1 and 2, and the first of them is selected. A negative index is passed
    // on unchanged.
    qsizetype at = index;
    for (const DockingTabEntry& entry : tabArray) {
        window->insertDockingTabItem(entry.tabType, entry.tabPath, entry.tabThumbSizeRate, at);
        if (at >= 0 && at < window->tabCount())
            ++at;
    }
    if (index >= 0 && index < window->tabCount()) {
        window->dockingTab()->selectDockingTabItemAtIndex(index);
        adjustThumbnaiView(window, index);
    }
    updateAllTabIndex();
    updateCloseButton();
}

// ---- hidden tabs ----

void DockingManager::tabHidePosSave(DockingWindowController* window, const DockingTabEntry& entry,
                                    qsizetype tabIndex, DetachedDockingTab kept)
{
    if (!window)
        return;
    const QRectF frame = window->frame();
    // There is one record per tab type, so a later hide replaces the earlier one. Frame values
    // lose their fraction towards zero, 100.7 becoming 100.
    m_tabHidePosDict.insert(QString::number(entry.tabType),
                            QVariantMap{{palettes::kHideX, qint64(std::trunc(frame.x()))},
                                        {palettes::kHideY, qint64(std::trunc(frame.y()))},
                                        {palettes::kHideWidth, qint64(std::trunc(frame.width()))},
                                        {palettes::kHideHeight, qint64(std::trunc(frame.height()))},
                                        {palettes::kHideTabIndex, qint64(tabIndex)},
                                        {palettes::kHideUniqno, window->uniqNo()},
                                        {palettes::kHidePath, entry.tabPath},
                                        {settings::kTabThumbSizeRate, entry.tabThumbSizeRate}});
    // Without a kept tab only the record is stored, and tabHidePosLoad() then makes the tab anew
    // from it.
    if (kept) {
        kept.item->hide();
        m_hiddenTabs.push_back(std::move(kept));
    }
}

void DockingManager::insertKeptTab(DockingWindowController* window, DetachedDockingTab kept,
                                   const DockingTabEntry& entry, qsizetype index)
{
    // As in moveTab(), the pane gets the new window's tab array before it is inserted there.
    kept.pane->setTabArrayController(window->tabArrayController());
    window->insertDockingTabItem(std::move(kept), entry.tabThumbSizeRate, index);
    adjustThumbnaiView(window, index);
    updateAllTabIndex();
    updateCloseButton();
}

// Answers whether it has dealt with the request; on false displayTab() finds another place. The
// tab goes back to the window with the recorded number if that is still open, otherwise to a new
// window with the recorded frame. Folder tabs always answer false.
bool DockingManager::tabHidePosLoad(int type)
{
    const QString key = QString::number(type);
    if (type == palettes::kTabFolder || !m_tabHidePosDict.contains(key))
        return false;
    const QVariantMap record = m_tabHidePosDict.value(key).toMap();
    // A record without a rate is read for a size code instead, with -1 passed on when that is
    // missing too.
    const double rate = record.contains(settings::kTabThumbSizeRate)
                            ? settings::layoutNumber(record.value(settings::kTabThumbSizeRate)).value_or(1.0)
                            : palettes::thumbRateFromSizeCode(
                                  settings::layoutNumber(record.value(palettes::kTabThumbSize)).value_or(-1));
    const DockingTabEntry entry{type, record.value(palettes::kHidePath).toString(), rate};
    const qint64 uniqNo = settings::layoutInteger(record.value(palettes::kHideUniqno));
    const qsizetype index = qsizetype(settings::layoutInteger(record.value(palettes::kHideTabIndex)));
    QVariantMap description = dockingFrameDescription(QRectF(
        double(settings::layoutInteger(record.value(palettes::kHideX))),
        double(settings::layoutInteger(record.value(palettes::kHideY))),
        double(settings::layoutInteger(record.value(palettes::kHideWidth))),
        double(settings::layoutInteger(record.value(palettes::kHideHeight)))));
    description.insert(palettes::kDescSelectedIndex, qint64(index));

    DockingWindowController* window = dockingWindowWithUniqNo(uniqNo);
    const auto kept = std::find_if(m_hiddenTabs.begin(), m_hiddenTabs.end(), [type](const DetachedDockingTab& hidden) {
        return hidden.pane->viewType() == type;
    });
    if (kept != m_hiddenTabs.end()) {
        // Moved out and erased before a window is made, since m_hiddenTabs could change during
        // that call and leave the iterator invalid.
        DetachedDockingTab tab = std::move(*kept);
        m_hiddenTabs.erase(kept);
        if (!window) {
            window = postMakeDockingWindow(description);
            // Without a window to go back to the kept tab ends here.
            if (!window)
                return true;
            // The new window takes over the old number, so that other tabs hidden from the same
            // window find it too: if window 4 closed after two tabs were hidden, the first one
            // reopens it as 4 and the second joins it there.
            window->setUniqNo(uniqNo);
        }
        insertKeptTab(window, std::move(tab), entry, index);
        return true;
    }
    if (window) {
        handleInsertTabDockingWindow(window, {entry}, index);
        return true;
    }
    description.insert(palettes::kDescTabList, QVariantList{QVariant(dockingEntryToList(entry))});
    postMakeDockingWindow(description);
    return true;
}

// Only the kept tabs end here. Their position records stay, so tabHidePosLoad() can still put a
// newly made tab at the old place.
void DockingManager::tabHidePosAllRemove()
{
    for (DetachedDockingTab& kept : m_hiddenTabs)
        kept.deleteLater();
    m_hiddenTabs.clear();
}

// ---- showing and closing tabs by type ----

void DockingManager::displayTab(int type, const QString& path, int folderIndex)
{
    // Tries in turn an open tab of the type, which is brought to the front, then a tab hidden
    // earlier, through tabHidePosLoad(), and last a new tab. The counter runs over the folder tabs
    // of all windows, so folderIndex 1 accepts only the second folder tab, and only if its path
    // matches as well.
    int folders = 0;
    for (const auto& window : m_dockingWinArray) {
        for (qsizetype i = 0; i < window->tabCount(); ++i) {
            const DockingTabItem* item = window->tabItemAt(i);
            bool match = false;
            if (item->tabType() == palettes::kTabFolder) {
                ++folders;
                // A request for a folder without a path matches no open tab and so goes on to a
                // new one.
                match = type == palettes::kTabFolder && !path.isEmpty()
                        && window->tabArrayController()->entryAt(i).tabPath == path
                        && (folderIndex < 0 || folders == folderIndex + 1);
            } else {
                match = item->tabType() == type;
            }
            if (match) {
                window->show();
                window->raise();
                window->activateWindow();
                windowCameToFront(window.get());
                window->dockingTab()->selectDockingTabItemAtIndex(i);
                return;
            }
        }
    }

    QString chosenPath;
    if (type == palettes::kTabFolder || type == palettes::kTabPirolexFolder)
        chosenPath = path;
    else if (const std::optional<QString> byDefault = palettes::defaultTabPath(type))
        chosenPath = *byDefault;
    // No default path is looked up for a kTabPirolexFolder tab, so without a path nothing is
    // opened.
    if ((type == palettes::kTabPirolexFolder && path.isEmpty()) || !palettes::isAllowedTabType(type))
        return;

    if (!tabHidePosLoad(type)) {
        const auto holdsFolder = [](const std::unique_ptr<DockingWindowController>& window) {
            for (qsizetype i = 0; i < window->tabCount(); ++i)
                if (window->tabItemAt(i)->tabType() == palettes::kTabFolder)
                    return true;
            return false;
        };
        const auto folderWindow = std::find_if(m_dockingWinArray.begin(), m_dockingWinArray.end(), holdsFolder);
        // With a window open, the new tab goes into the first one of the list. Only a request for
        // a folder without a path is handled separately below, in the window of an open folder tab
        // if there is one.
        if ((!path.isEmpty() || type != palettes::kTabFolder) && !m_dockingWinArray.empty()) {
            DockingWindowController* first = m_dockingWinArray.front().get();
            for (qsizetype i = 0; i < first->tabCount(); ++i)
                if (first->tabItemAt(i)->tabType() == type) {
                    // Where a second pane of the kind once passed through a window of its own.
                    ++m_winUniqno;
                    break;
                }
            first->addDockingTabItem(type, chosenPath, 1.0);
        } else if (type == palettes::kTabFolder && path.isEmpty() && folderWindow != m_dockingWinArray.end()) {
            DockingWindowController* window = folderWindow->get();
            // The blank tab goes right after the selected one and is subject to the limit in
            // addFolderTab().
            addBlankFolderTab(window->windowNumber(), window->tabArrayController()->selectionIndex() + 1);
        } else {
            // Reached when no window is open, or for a folder without a path when no folder tab is
            // open. The frame comes from the initial layout, and getArrangingRect() shifts it off
            // windows that already stand there.
            const PalettesShellServices* shell = PalettesShellServices::instance();
            const QVariantMap initial
                = shell ? shell->makeInitialWindowInfo(TKRSystemSettings::sharedInstance().systemSettingTKRDic())
                        : QVariantMap();
            QVariantMap description
                = dockingFrameDescription(getArrangingRect(settings::getDockingWindowRectWithFolderPane(initial)));
            description.insert(palettes::kDescTabList,
                               QVariantList{QVariant(dockingEntryToList({type, chosenPath, 1.0}))});
            postMakeDockingWindow(description);
        }
    }

    updateAllTabIndex();
    updateCloseButton();
    // A pane made just now has no pages of the open book yet, so they are handed out again; for
    // kTabPage this serves the other panes as well.
    if (m_pageNum > 0) {
        if (type == palettes::kTabOrganizer)
            postSortImageToPage();
        else if (type == palettes::kTabPage)
            allPageImageMaking(m_pageArray);
    }
}

void DockingManager::closeTab(int type, const QString& path)
{
    for (const auto& window : m_dockingWinArray) {
        for (qsizetype i = 0; i < window->tabCount(); ++i) {
            DockingTabItem* item = window->tabItemAt(i);
            if (item->tabType() != type)
                continue;
            if (type == palettes::kTabFolder && (path.isEmpty() || item->tabFolderPath() != path))
                continue;
            // Returns after the first match, because closing a tab can take it and its window out
            // of the lists being walked.
            item->closeTabItem();
            return;
        }
    }
}

// Tells whether a tab of the kind sits in a window, even if that window is hidden or another tab
// is selected. Tabs kept in m_hiddenTabs do not count.
bool DockingManager::isVisibleTab(int type, const QString& path) const
{
    for (const auto& window : m_dockingWinArray) {
        for (qsizetype i = 0; i < window->tabCount(); ++i) {
            const DockingTabItem* item = window->tabItemAt(i);
            if (item->tabType() != type)
                continue;
            if (type != palettes::kTabFolder || (!path.isEmpty() && item->tabFolderPath() == path))
                return true;
        }
    }
    return false;
}

// ---- all windows ----

void DockingManager::setHideAllDockingWindow(bool hide)
{
    updateAllTabIndex();
    // Back to front, so that they come back in the order they stood.
    for (DockingWindowController* window : dockingWindowsBackToFront()) {
        if (hide) {
            window->hide();
        } else {
            window->show();
            window->raise();
            // Rewrites m_stackOrder during the loop, which works because the loop walks a copy.
            windowCameToFront(window);
        }
    }
}

// The items store their own index, so after tabs were added, moved or removed the stored numbers
// are set anew from the places they now have.
void DockingManager::updateAllTabIndex()
{
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            window->tabItemAt(i)->setTabIndex(int(i));
    refreshFolderPathList();
}

void DockingManager::updateCloseButton()
{
    const int folders = folderTabCount();
    const bool fixed = AppDelegateState::sharedInstance().isPaletteFixed();
    for (const auto& window : m_dockingWinArray) {
        bool allFolder = true;
        bool pirolex = false;
        for (qsizetype i = 0; i < window->tabCount(); ++i) {
            DockingTabItem* item = window->tabItemAt(i);
            allFolder = allFolder && item->tabType() == palettes::kTabFolder;
            if (item->tabType() == palettes::kTabPirolexFolder) {
                pirolex = true;
                item->setHiddenCloseButtonOfPirolexTab();
                continue;
            }
            const bool activeFolder = item->isActive() && item->tabType() == palettes::kTabFolder;
            // With fixed palettes the close buttons are hidden, except on an active folder tab
            // while at least one more folder tab is open, so that the last folder tab stays.
            item->setHiddenCloseButton(activeFolder && folders >= 2 ? false : fixed);
        }
        // With fixed palettes a window can be closed only if it holds nothing but folder tabs and
        // there are more of them elsewhere: of three folder tabs in all, a window with two may
        // close, one with three may not. A kTabPirolexFolder tab blocks closing in either case.
        const bool enabled = !fixed || (allFolder && window->tabCount() < folders);
        window->setEnabledCloseButton(enabled && !pirolex);
    }
}

void DockingManager::prepareAppResignActive()
{
    m_windowLevel = 0;
    // Back to front, keeping the palettes' stacking order.
    for (DockingWindowController* window : dockingWindowsBackToFront()) {
        window->setWindowLevel(0);
        // Hidden windows get the level but are not raised.
        if (window->isVisible())
            window->raise();
    }
}

void DockingManager::prepareAppBecomeActive()
{
    m_windowLevel = 3;
    for (const auto& window : m_dockingWinArray)
        window->setWindowLevel(3);
}

void DockingManager::adjustThumbnaiView(DockingWindowController* window, qsizetype tabIndex)
{
    if (!window)
        return;
    if (DockingView* pane = window->paneAt(tabIndex))
        pane->adjustThumbnaiView();
}

DockingWindowController* DockingManager::getDockingWindowController(const QWidget* widget) const
{
    return widget ? dockingWindowWithNumber(foundation::windowNumber(widget)) : nullptr;
}

DockingWindowController* DockingManager::dockingWindowWithNumber(qint64 windowNumber) const
{
    for (const auto& window : m_dockingWinArray)
        if (window->windowNumber() == windowNumber)
            return window.get();
    return nullptr;
}

// Unlike windowNumber(), this number is given by the manager and can pass to a reopened window,
// which is how a hidden tab finds its place again.
DockingWindowController* DockingManager::dockingWindowWithUniqNo(qint64 uniqNo) const
{
    for (const auto& window : m_dockingWinArray)
        if (window->uniqNo() == uniqNo)
            return window.get();
    return nullptr;
}

QRectF DockingManager::getArrangingRect(const QRectF& frame) const
{
    QRectF result = frame;
    // A step goes 18 right and 18 down until no window has its top left corner exactly there: with
    // x 50, y 100 and height 274 taken, the next try is x 68, y 82. It ends because the frame does
    // not return to a corner it has left.
    while (existDockingWindow(QPointF(result.x(), result.y() + result.height())))
        result.translate(kDockingCascadeStep, -kDockingCascadeStep);
    return result;
}

bool DockingManager::existDockingWindow(const QPointF& topLeft) const
{
    for (const auto& window : m_dockingWinArray) {
        const QRectF frame = window->frame();
        // An exact comparison of doubles: a window moved by a fraction of a point no longer counts
        // as standing there.
        if (frame.x() == topLeft.x() && frame.y() + frame.height() == topLeft.y())
            return true;
    }
    return false;
}

DockingWindowController* DockingManager::dockingWindowAtPoint(const QPointF& screenPoint) const
{
    // The stacking order is searched from the front, so that the topmost of overlapping windows
    // answers; windows that were not yet brought to the front come after it.
    for (auto it = m_stackOrder.rbegin(); it != m_stackOrder.rend(); ++it)
        if ((*it)->isVisible() && (*it)->windowNumber() > 0 && (*it)->frame().contains(screenPoint))
            return *it;
    for (const auto& window : m_dockingWinArray)
        if (window->isVisible() && window->windowNumber() > 0 && window->frame().contains(screenPoint))
            return window.get();
    return nullptr;
}

bool DockingManager::isRectInWindow(const QPointF& screenPoint) const
{
    return dockingWindowAtPoint(screenPoint) != nullptr;
}

QList<QRectF> DockingManager::getWndPosArray() const
{
    QList<QRectF> frames;
    for (const auto& window : m_dockingWinArray)
        frames.append(window->frame());
    return frames;
}

// Answers the grid of the first pane of this type in window creation order; panes of hidden tabs
// are not found.
BaseThumbnailView* DockingManager::thumbnailView(int type) const
{
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (const DockingView* pane = window->paneAt(i); pane && pane->viewType() == type)
                return pane->thumbnailView();
    return nullptr;
}

QSizeF DockingManager::getThumbnaiSize(const DockingWindowController* window) const
{
    const DockingView* pane = window ? window->tabView()->selectedPane() : nullptr;
    return pane ? pane->getThumbnaiSize() : QSizeF();
}

QSizeF DockingManager::getMarginSize(const DockingWindowController* window) const
{
    const DockingView* pane = window ? window->tabView()->selectedPane() : nullptr;
    return pane ? pane->getMarginSize() : QSizeF();
}

QSizeF DockingManager::thumbnailSize() const
{
    const BaseThumbnailView* grid = thumbnailView(palettes::kTabPage);
    return grid ? grid->thumbnailSize() : QSizeF();
}

std::vector<DockingWindowController*> DockingManager::dockingWindowsBackToFront() const
{
    // With windows A, B and C made in this order and only B raised, the loop puts first C and then
    // A at the head of the list, which gives A, C, B.
    std::vector<DockingWindowController*> order = m_stackOrder;
    // Windows never raised yet stand behind the others, in creation order.
    for (auto it = m_dockingWinArray.rbegin(); it != m_dockingWinArray.rend(); ++it)
        if (std::find(order.begin(), order.end(), it->get()) == order.end())
            order.insert(order.begin(), it->get());
    return order;
}

void DockingManager::windowCameToFront(DockingWindowController* window)
{
    // Only windows in the list are entered, and each of them once, so m_stackOrder holds no
    // pointer that closeWindow() would not remove.
    if (!holdsWindow(window))
        return;
    std::erase(m_stackOrder, window);
    m_stackOrder.push_back(window);
}

// ---- layout ----

void DockingManager::defaultData()
{
    const QVariantMap thumbSizes
        = TKRSystemSettings::sharedInstance().systemSettingTKRDic().value(QStringLiteral("THUMB_SIZE")).toMap();
    // The tabs appear in the order of this list. The folder tab limit applies, as the description
    // does not switch it off.
    QVariantList tabs;
    for (const int type : {palettes::kTabBox, palettes::kTabIllust, palettes::kTabPage, palettes::kTabStencil,
                           palettes::kTabBoard, palettes::kTabOrganizer, palettes::kTabSloppyBorder,
                           palettes::kTabGuideLine, palettes::kTabPageTemplate, palettes::kTabFolder}) {
        const double rate = settings::getThumbnailSizeRate(thumbSizes.value(palettes::paletteName(type)).toString());
        tabs.append(QVariant(dockingEntryToList({type, palettes::defaultTabPath(type).value_or(QString()), rate})));
    }
    QVariantMap description = dockingFrameDescription(m_defaultWinRect);
    description.insert(palettes::kDescTabList, tabs);
    postMakeDockingWindow(description);
}

// ---- folder tabs ----

int DockingManager::folderTabCount() const
{
    // kTabPirolexFolder tabs and hidden tabs do not count towards the limit.
    int count = 0;
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (window->tabItemAt(i)->tabType() == palettes::kTabFolder)
                ++count;
    return count;
}

void DockingManager::addBlankFolderTab(qint64 windowNumber, qsizetype index)
{
    addFolderTab(windowNumber, index, palettes::blankFolderPath());
}

void DockingManager::addFolderTab(qint64 windowNumber, qsizetype index, const QString& path)
{
    if (folderTabCount() >= palettes::kFolderTabLimit)
        return;
    DockingWindowController* window = dockingWindowWithNumber(windowNumber);
    if (!window)
        return;
    // No window is made here, yet a number is used up, as for the later folder tabs in
    // handleMakeDockingWindow().
    ++m_winUniqno;
    window->insertDockingTabItem(palettes::kTabFolder, path, 1.0, index);
    adjustThumbnaiView(window, window->tabArrayController()->selectionIndex());
    fixNewTabButtonHover(window, window->tabArrayController()->selectionIndex());
    updateAllTabIndex();
    updateCloseButton();
}

void DockingManager::setHistoryList(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing the path first keeps it from standing twice: from a, b, c a new c gives c, a, b.
    // Past ten entries the oldest falls out.
    m_historyList.removeAll(path);
    m_historyList.prepend(path);
    while (m_historyList.size() > kDockingHistoryLimit)
        m_historyList.removeLast();
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(palettes::kFolderHistory, m_historyList);
    defaults.synchronize();
}

// ---- book information ----

void DockingManager::setBookInfo(const TKRAlbumObject* album)
{
    // Everything is reset first, so that a null album leaves the state of no book.
    m_maxPageSize = QSizeF();
    m_pageArray.clear();
    m_pageNum = 0;
    m_docNameArray.clear();
    m_fileIdArray.clear();
    if (!album)
        return;
    m_pageArray = album->getPageArray();
    m_pageNum = int(m_pageArray.size());
    m_maxPageSize = album->maxPageSize();
    const QList<QVariantMap>& documents = album->curDocumentArray();
    const TKRSystemValues& texts = TKRSystemValues::sharedInstance();
    for (int i = 0; i < m_pageNum; ++i) {
        // value() gives an empty map when there are fewer documents than pages, so names and ids
        // keep the same length as the page list.
        const QVariantMap document = documents.value(i);
        m_docNameArray.append(texts.stringFromCharset(document.value(book::kDocumentName).toString()));
        m_fileIdArray.append(document.value(book::kDataFileID));
    }
}

void DockingManager::updatePageObject()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->getAlbumObject() : nullptr;
    // Only the page references are renewed; page count, names and ids stay those of the last
    // setBookInfo().
    m_pageArray = album ? album->getPageArray() : TKRAlbumObject::PageList();
}

void DockingManager::forEachPane(const std::function<void(DockingView&)>& each) const
{
    // The panes are collected before the first call, so that a callback may add or move tabs
    // without upsetting the loops over the windows. It must not delete a pane still waiting in the
    // list, whose pointer would dangle. Panes of hidden tabs are not visited.
    QList<DockingView*> panes;
    for (const auto& window : m_dockingWinArray)
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (DockingView* pane = window->paneAt(i))
                panes.append(pane);
    for (DockingView* pane : panes)
        each(*pane);
}

void DockingManager::postSortImageToPage()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->currentDocumentAlbum() : nullptr;
    platform::NotificationCenter::defaultCenter().post(project::kSortImageToPage, album.get());
}

void DockingManager::allPageImageMaking(const TKRAlbumObject::PageList& pages)
{
    // A copy, because pages can be m_pageArray itself, which a callback may replace while the
    // panes are served. The pointer given to the page pane is valid only during this call.
    const TKRAlbumObject::PageList list = pages;
    forEachPane([&](DockingView& pane) {
        switch (pane.viewType()) {
        case palettes::kTabPage:
            pane.createAllPageImageMaking(&list);
            break;
        case palettes::kTabOrganizer:
            postSortImageToPage();
            break;
        case palettes::kTabGuideLine:
        case palettes::kTabPageTemplate:
            pane.setActivePageNum(dockingActivePage());
            break;
        case palettes::kTabBox:
            pane.setActivePageNum(dockingActivePage(), pane.boxNumber());
            break;
        default:
            break;
        }
    });
}

void DockingManager::handleAllPageImageMaking(const TKRAlbumObject* album)
{
    setBookInfo(album);
    allPageImageMaking(m_pageArray);
}

void DockingManager::handleAllPageImageRemoving()
{
    // The book is forgotten before the panes are told, so that the manager's page list is already
    // empty when they redraw.
    setBookInfo(nullptr);
    forEachPane([](DockingView& pane) {
        BaseThumbnailView* grid = pane.thumbnailView();
        switch (pane.viewType()) {
        case palettes::kTabPage:
            pane.createAllPageImageMaking(nullptr);
            if (grid)
                grid->setRelatedDispArg(false);
            pane.updateTumbnail();
            pane.horizonScrollUpdate();
            break;
        case palettes::kTabFolder:
        case palettes::kTabPirolexFolder:
            if (grid) {
                grid->makeToolTip();
                grid->update();
            }
            break;
        case palettes::kTabOrganizer:
            pane.setActivePageNum(-1);
            pane.allImageRemoving();
            pane.updateTumbnail();
            pane.horizonScrollUpdate();
            break;
        default:
            break;
        }
    });
}

void DockingManager::handlePageImageMaking(const TKRAlbumObject::PageRef& page)
{
    // Serves one changed page: the page pane is handed the page itself, while the folder and
    // organizer grids only repaint.
    forEachPane([&page](DockingView& pane) {
        BaseThumbnailView* grid = pane.thumbnailView();
        switch (pane.viewType()) {
        case palettes::kTabPage:
            // A page of a book no longer recorded has no item to replace.
            if (page)
                pane.createPageImageMaking(page);
            if (grid)
                grid->update();
            break;
        case palettes::kTabFolder:
        case palettes::kTabPirolexFolder:
        case palettes::kTabOrganizer:
            if (grid)
                grid->update();
            break;
        default:
            break;
        }
    });
}

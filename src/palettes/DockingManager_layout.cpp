// The palette layout: rebuilding the palette windows from a stored layout,
// capturing the running palettes as one, and rearranging them to another
// (the registered or the first-start layout). Stored layouts come from files
// the user can edit: every value is read leniently and bounded.
#include "palettes/DockingManager.h"

#include "foundation/ui/WindowMetrics.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"
#include "settings/WindowLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr qint64 kLayoutCoordinateMin = foundation::WindowMetrics::kCoordinateMin;
constexpr qint64 kLayoutCoordinateMax = foundation::WindowMetrics::kCoordinateMax;

QString layoutKey(const char* prefix, qsizetype number)
{
    return QLatin1String(prefix) + QString::number(number);
}

// One window of a layout: its dictionary and its tab values in order, up to
// the first missing number (values that are no dictionary keep their place).
struct LayoutWindow {
    QVariantMap record;
    QVariantList tabs;
};

QList<LayoutWindow> layoutWindowsOf(const QVariantMap& layout)
{
    QList<LayoutWindow> windows;
    for (qsizetype i = 1; layout.contains(layoutKey("win", i)); ++i) {
        LayoutWindow window{layout.value(layoutKey("win", i)).toMap(), {}};
        for (qsizetype t = 1; window.record.contains(layoutKey("tab", t)); ++t)
            window.tabs.append(window.record.value(layoutKey("tab", t)));
        windows.append(window);
    }
    return windows;
}

// A tab dictionary as a tab entry; nullopt for a value that is no dictionary
// or lacks a type or a path. Without a rate, an older size code is turned
// into one; with neither the rate is 1.0.
std::optional<DockingTabEntry> layoutTabEntry(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap tab = value.toMap();
    if (!tab.contains(settings::kTabType) || tab.value(settings::kTabPath).typeId() != QMetaType::QString)
        return std::nullopt;
    const qint64 type = settings::layoutInteger(tab.value(settings::kTabType));
    if (type < std::numeric_limits<int>::min() || type > std::numeric_limits<int>::max())
        return std::nullopt;
    double rate = 1.0;
    if (const std::optional<double> stored = settings::layoutNumber(tab.value(settings::kTabThumbSizeRate)))
        rate = *stored;
    else if (tab.contains(palettes::kTabThumbSize))
        rate = palettes::thumbRateFromSizeCode(settings::layoutInteger(tab.value(palettes::kTabThumbSize)));
    // Within the range of the panes' size slider: a rate outside it would ask
    // a grid for giant or vanishing thumbnails.
    rate = std::clamp(rate, DockingView::thumbnailRateOfSliderValue(0), DockingView::thumbnailRateOfSliderValue(100));
    return DockingTabEntry{int(type), tab.value(settings::kTabPath).toString(), rate};
}

// A stored window frame, its origin within the window system's coordinates
// and its size within the screens.
QRectF layoutWindowFrame(const QVariantMap& window)
{
    const auto coordinate = [&window](const QString& key) {
        return double(std::clamp(settings::layoutInteger(window.value(key)), kLayoutCoordinateMin,
                                 kLayoutCoordinateMax));
    };
    QSize largest{int(kLayoutCoordinateMax), int(kLayoutCoordinateMax)};
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        largest = largest.boundedTo(screen->virtualSize());
    const auto length = [&window](const QString& key, int most) {
        return double(std::clamp<qint64>(settings::layoutInteger(window.value(key)), 0, most));
    };
    return QRectF(coordinate(settings::kFrameX), coordinate(settings::kFrameY),
                  length(settings::kFrameWidth, largest.width()), length(settings::kFrameHeight, largest.height()));
}

// The description of "MakeDockingWindow" for a stored window with the tab entries.
QVariantMap layoutWindowDescription(const QVariantMap& window, const QList<DockingTabEntry>& entries)
{
    const QRectF frame = layoutWindowFrame(window);
    QVariantMap description{{palettes::kDescX, frame.x()},
                            {palettes::kDescY, frame.y()},
                            {palettes::kDescWidth, frame.width()},
                            {palettes::kDescHeight, frame.height()},
                            {palettes::kDescSelectedIndex, settings::layoutInteger(window.value(settings::kSelectedIndex))}};
    if (!entries.isEmpty()) {
        QVariantList tabs;
        for (const DockingTabEntry& entry : entries)
            tabs.append(QVariant(QVariantList{qint64(entry.tabType), entry.tabPath, entry.tabThumbSizeRate}));
        description.insert(palettes::kDescTabList, tabs);
    }
    return description;
}

bool isLayoutFolderTab(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap
           && settings::layoutInteger(value.toMap().value(settings::kTabType)) == palettes::kTabFolder;
}

QString layoutTabPath(const QVariant& value) { return value.toMap().value(settings::kTabPath).toString(); }

} // namespace

bool DockingManager::loadDockingWindow(const QVariantMap& layout)
{
    bool made = false;
    for (const LayoutWindow& stored : layoutWindowsOf(layout)) {
        QList<DockingTabEntry> entries;
        for (const QVariant& value : stored.tabs)
            if (const std::optional<DockingTabEntry> entry = layoutTabEntry(value))
                if (palettes::isAllowedTabType(entry->tabType))
                    entries.append(*entry);
        // A window without tabs could never be closed.
        if (entries.isEmpty())
            continue;
        if (postMakeDockingWindow(layoutWindowDescription(stored.record, entries)))
            made = true;
    }
    updateAllTabIndex();
    updateCloseButton();
    // Showing the folder tabs would also bring the folder windows forward,
    // out of the stacking order just rebuilt; they are in sight already.
    if (!AppDelegateState::sharedInstance().isFolderReference())
        setHideFolderTab(true);
    return made;
}

QVariantMap DockingManager::getDockingWindowInfo() const
{
    QVariantMap layout;
    qsizetype number = 0;
    for (const DockingWindowController* window : dockingWindowsBackToFront()) {
        const QRectF frame = window->frame();
        QVariantMap record{{settings::kFrameX, qint64(std::trunc(frame.x()))},
                           {settings::kFrameY, qint64(std::trunc(frame.y()))},
                           {settings::kFrameWidth, qint64(std::trunc(frame.width()))},
                           {settings::kFrameHeight, qint64(std::trunc(frame.height()))},
                           {settings::kSelectedIndex, qint64(window->tabArrayController()->selectionIndex())},
                           {settings::kUniqNo, window->uniqNo()}};
        const QList<DockingTabEntry>& entries = window->tabArrayController()->arrangedObjects();
        for (qsizetype i = 0; i < entries.size(); ++i)
            record.insert(layoutKey("tab", i + 1), entries.at(i).toDictionary());
        layout.insert(layoutKey("win", ++number), record);
    }
    return layout;
}

void DockingManager::changeDockingWindowPosFromDic(const QVariantMap& layout)
{
    QList<LayoutWindow> target = layoutWindowsOf(layout);
    // An empty layout would only close the palettes.
    if (target.isEmpty())
        return;

    // The open folder tabs, in capture order.
    const QList<LayoutWindow> current = layoutWindowsOf(getDockingWindowInfo());
    struct OpenFolder {
        qsizetype window;
        qsizetype index;
        QVariant tab;
    };
    QList<OpenFolder> openFolders;
    for (qsizetype w = 0; w < current.size(); ++w)
        for (qsizetype t = 0; t < current.at(w).tabs.size(); ++t)
            if (isLayoutFolderTab(current.at(w).tabs.at(t)))
                openFolders.append({w, t, current.at(w).tabs.at(t)});

    // Target folder tabs showing an open folder (in any letter case) keep it;
    // the others are free to take an open folder that the target lacks.
    std::optional<std::pair<qsizetype, qsizetype>> afterFirstFolder;
    QList<std::pair<qsizetype, qsizetype>> freeFolderTabs;
    for (qsizetype w = 0; w < target.size(); ++w) {
        for (qsizetype t = 0; t < target.at(w).tabs.size(); ++t) {
            const QVariant& tab = target.at(w).tabs.at(t);
            if (!isLayoutFolderTab(tab))
                continue;
            if (!afterFirstFolder)
                afterFirstFolder = std::pair(w, t + 1);
            const QString path = layoutTabPath(tab);
            const auto same = std::find_if(openFolders.begin(), openFolders.end(), [&path](const OpenFolder& open) {
                return layoutTabPath(open.tab).compare(path, Qt::CaseInsensitive) == 0;
            });
            if (same != openFolders.end())
                openFolders.erase(same);
            else
                freeFolderTabs.append({w, t});
        }
    }
    if (afterFirstFolder) {
        for (const OpenFolder& open : openFolders) {
            if (!freeFolderTabs.isEmpty()) {
                const auto [w, t] = freeFolderTabs.takeFirst();
                QVariantMap tab = target[w].tabs.at(t).toMap();
                tab.insert(settings::kTabPath, layoutTabPath(open.tab));
                target[w].tabs[t] = tab;
            } else {
                target[afterFirstFolder->first].tabs.insert(afterFirstFolder->second, open.tab);
            }
        }
    } else {
        for (qsizetype w = 0; w < current.size(); ++w) {
            LayoutWindow kept{current.at(w).record, {}};
            // The selection follows its tab when that is a folder tab kept;
            // else the first kept tab shows, not an index past them.
            const qint64 selected = settings::layoutInteger(kept.record.value(settings::kSelectedIndex));
            kept.record.insert(settings::kSelectedIndex, qint64(0));
            for (const OpenFolder& open : openFolders) {
                if (open.window != w)
                    continue;
                if (open.index == selected)
                    kept.record.insert(settings::kSelectedIndex, qint64(kept.tabs.size()));
                kept.tabs.append(open.tab);
            }
            if (!kept.tabs.isEmpty())
                target.append(kept);
        }
    }

    // Every tab leaves its window as a close would leave it (folders enter
    // the history, other tabs the hidden-tab records), but its pane is kept
    // here for reuse instead of in the hidden-tab store.
    std::vector<DetachedDockingTab> collected;
    for (DockingWindowController* window : dockingWindows()) {
        std::vector<DetachedDockingTab> ofWindow;
        for (qsizetype i = window->tabCount() - 1; i >= 0; --i) {
            const DockingTabEntry entry = window->tabArrayController()->entryAt(i);
            if (window->tabItemAt(i)->tabType() == palettes::kTabFolder)
                setHistoryList(window->tabItemAt(i)->tabFolderPath());
            else
                tabHidePosSave(window, entry, i, {});
            if (DetachedDockingTab tab = window->takeDockingTabItem(i))
                ofWindow.insert(ofWindow.begin(), std::move(tab));
        }
        std::move(ofWindow.begin(), ofWindow.end(), std::back_inserter(collected));
        closeWindow(window);
    }
    tabHidePosAllRemove();

    const bool collaborating = AppDelegateState::sharedInstance().isPirolexCollabo();
    for (qsizetype w = 0; w < target.size(); ++w) {
        const qint64 number = w + 1;
        const LayoutWindow& wanted = target.at(w);
        DockingWindowController* built = nullptr;
        for (qsizetype t = 0; t < wanted.tabs.size(); ++t) {
            const std::optional<DockingTabEntry> entry = layoutTabEntry(wanted.tabs.at(t));
            if (!entry || !palettes::isAllowedTabType(entry->tabType))
                continue;
            if (entry->tabType == palettes::kTabPirolexFolder && !collaborating)
                continue;
            if (entry->tabType == palettes::kTabFolder && folderTabCount() >= palettes::kFolderTabLimit)
                continue;
            const auto reusable =
                std::find_if(collected.begin(), collected.end(), [&entry](const DetachedDockingTab& kept) {
                    return kept.pane->viewType() == entry->tabType
                           && (kept.pane->folderPath().isEmpty() || kept.pane->folderPath() == entry->tabPath);
                });
            if (reusable != collected.end()) {
                if (!built) {
                    built = postMakeDockingWindow(layoutWindowDescription(wanted.record, {}));
                    if (!built)
                        continue;
                    built->setUniqNo(number);
                }
                DetachedDockingTab kept = std::move(*reusable);
                collected.erase(reusable);
                insertKeptTab(built, std::move(kept), *entry, t);
            } else if (built) {
                for (qsizetype i = 0; i < built->tabCount(); ++i)
                    if (built->tabItemAt(i)->tabType() == entry->tabType) {
                        // Where a second pane of the kind once passed through a window of its own.
                        ++m_winUniqno;
                        break;
                    }
                handleInsertTabDockingWindow(built, {*entry}, t);
            } else {
                built = postMakeDockingWindow(layoutWindowDescription(wanted.record, {*entry}));
                if (built)
                    built->setUniqNo(number);
            }
        }
        if (built) {
            const qint64 selected = settings::layoutInteger(wanted.record.value(settings::kSelectedIndex));
            const bool inRange = selected >= 0 && selected < built->tabCount();
            built->dockingTab()->selectDockingTabItemAtIndex(inRange ? qsizetype(selected) : -1);
            if (inRange)
                adjustThumbnaiView(built, qsizetype(selected));
        }
    }

    for (DetachedDockingTab& unused : collected)
        unused.deleteLater();
    if (m_pageNum > 0)
        allPageImageMaking(m_pageArray);
    updateAllTabIndex();
    updateCloseButton();
}

void DockingManager::returnDockingWindow()
{
    const std::optional<QVariantMap> registered = AppDelegateState::sharedInstance().paletteInfoDictionary();
    if (registered)
        changeDockingWindowPosFromDic(registered->value(settings::kDockingWindow).toMap());
}

void DockingManager::initDockingWindow()
{
    const PalettesShellServices* shell = PalettesShellServices::instance();
    if (!shell)
        return;
    const QVariantMap initial = shell->makeInitialWindowInfo(TKRSystemSettings::sharedInstance().systemSettingTKRDic());
    changeDockingWindowPosFromDic(initial.value(settings::kDockingWindow).toMap());
}

/*
 * Runs one palette window by keeping three sequences in step: the entries of the tab list, the
 * panes of the tab view and the tabs of the bar. Inserting and taking change the list first and
 * then both widgets at the same index, so one index names one tab in all three. The bar and the
 * view reach the list through pointers set in the constructor. A drop moves nothing itself: it
 * becomes a notification naming source and target.
 */
#include "palettes/DockingWindowController.h"

#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/ui/TabStripItem.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingTabView.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWindow>

// Defined here because unique_ptr needs the complete DockingView and DockingTabItem to delete
// them, and the header only declares both.
DetachedDockingTab::DetachedDockingTab() = default;
DetachedDockingTab::DetachedDockingTab(DetachedDockingTab&&) noexcept = default;
DetachedDockingTab& DetachedDockingTab::operator=(DetachedDockingTab&&) noexcept = default;
DetachedDockingTab::~DetachedDockingTab() = default;

void DetachedDockingTab::deleteLater()
{
    // release() empties the pointer before the deletion is queued, so the destructor cannot delete
    // the object a second time.
    if (item)
        item.release()->deleteLater();
    if (pane)
        pane.release()->deleteLater();
}

DockingWindowController::DockingWindowController(DockingManager* manager)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_manager(manager)
    , m_dockingTab(new DockingTab(this))
    , m_tabView(new DockingTabView(this))
{
    // Showing a palette must not take the keyboard focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar is as high as its tabs.
    m_dockingTab->setFixedHeight(TabStripItem::tabHeight());
    layout->addWidget(m_dockingTab);
    layout->addWidget(m_tabView, 1);
    m_dockingTab->setDockingWindow(this);
    m_dockingTab->setTabArrayController(&m_tabArrayController);
    m_tabView->setTabArrayController(&m_tabArrayController);
    setAcceptDrops(true);
    if (AppDelegateState::sharedInstance().isPaletteFixed())
        setEnabledCloseButton(false);
}

DockingWindowController::~DockingWindowController() = default;

qint64 DockingWindowController::windowNumber() const { return foundation::windowNumber(this); }

QRectF DockingWindowController::frame() const
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(geometry()));
}

void DockingWindowController::setFrame(const QRectF& frame)
{
    // The same flip serves both directions. toRect rounds, so frame() can differ by a fraction
    // from the rectangle set here.
    setGeometry(foundation::WindowMetrics::flippedScreenRect(frame).toRect());
}

void DockingWindowController::setWindowLevel(int level)
{
    m_level = level;
    // Levels 3 and 5 both float and 2 does not, yet windowLevel() returns the exact number given.
    changeWindowFlag(Qt::WindowStaysOnTopHint, level >= 3);
}

void DockingWindowController::changeWindowFlag(Qt::WindowType flag, bool on)
{
    if (windowFlags().testFlag(flag) == on)
        return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(flag, on);
    QWindow* native = windowHandle();
    // Before the native window exists there is no focus or stacking order to lose, so the ordinary
    // call will do.
    if (!native) {
        setWindowFlags(flags);
        return;
    }
    // In place: a new native window, which a widget's flag change makes,
    // would drop the keyboard focus and come up in front of the other
    // palettes, losing their stacking order.
    overrideWindowFlags(flags);
    // overrideWindowFlags changes only the widget's record; this call makes the window on screen
    // follow.
    native->setFlags(flags);
}

void DockingWindowController::addDockingTabItem(int type, const QString& folderPath, double thumbRate)
{
    insertDockingTabItem(type, folderPath, thumbRate, -1);
}

void DockingWindowController::insertDockingTabItem(int type, const QString& folderPath, double thumbRate,
                                                   qsizetype index)
{
    // With 3 tabs, -1 and 7 both become 3, one past the last, so all three inserts get the same
    // position.
    if (index < 0 || index >= tabCount())
        index = tabCount();
    // The view and the bar receive only the index, so the entry has to be in the list before they
    // are called.
    m_tabArrayController.insertEntry(index, {type, folderPath, thumbRate});
    m_tabView->insertDockingTabViewItem(index);
    m_dockingTab->insertDockingTabItem(index);
}

void DockingWindowController::insertDockingTabItem(DetachedDockingTab tab, double thumbRate, qsizetype index)
{
    if (!tab)
        return;
    // Kept as plain pointers because the moves below empty the holder, while the last two steps
    // still need pane and tab.
    DockingView* pane = tab.pane.get();
    DockingTabItem* item = tab.item.get();
    const DockingTabEntry entry{item->tabType(), item->tabFolderPath(), thumbRate};
    // A pane from another window has to use this window's list before the view takes it in.
    pane->setTabArrayController(&m_tabArrayController);
    if (index < 0 || index >= tabCount()) {
        m_tabArrayController.insertEntry(-1, entry);
        m_tabView->insertDockingTabViewItemLast(std::move(tab.pane));
        m_dockingTab->insertDockingTabItemLast(std::move(tab.item));
    } else {
        m_tabArrayController.insertEntry(index, entry);
        m_tabView->insertDockingTabViewItem(std::move(tab.pane), index);
        m_dockingTab->insertDockingTabItem(std::move(tab.item), index);
    }
    pane->setThumbRate(thumbRate);
    m_dockingTab->selectDockingTabItem(item);
}

DetachedDockingTab DockingWindowController::takeDockingTabItem(qsizetype index)
{
    DetachedDockingTab tab;
    if (index < 0 || index >= tabCount())
        return tab;
    m_tabArrayController.removeEntry(index);
    // tabCount() is already the reduced count. If index 2 of 3 tabs is still selected, 2 tabs
    // remain and the selection becomes 1; taking the only tab turns 0 into -1.
    if (m_tabArrayController.selectionIndex() >= tabCount())
        m_tabArrayController.setSelectionIndex(tabCount() - 1);
    tab.pane = m_tabView->takeDockingTabViewItem(index);
    tab.item = m_dockingTab->takeDockingTabItem(index);
    return tab;
}

// Pane and tab are deleted at once, not through deleteLater, so this must not run inside an event
// that one of them is still handling.
void DockingWindowController::delDockingTabItem(qsizetype index)
{
    // The detached tab ends here.
    takeDockingTabItem(index);
}

DockingTabItem* DockingWindowController::tabItemAt(qsizetype index) const { return m_dockingTab->tabItemAt(index); }

DockingView* DockingWindowController::paneAt(qsizetype index) const { return m_tabView->paneAt(index); }

void DockingWindowController::updateTabArrayController(qsizetype index) { Q_UNUSED(index); }

// The stored state also gates closeEvent, so a close request that does not come from the button is
// refused too.
void DockingWindowController::setEnabledCloseButton(bool enabled)
{
    if (m_closeEnabled == enabled)
        return;
    m_closeEnabled = enabled;
    changeWindowFlag(Qt::WindowCloseButtonHint, enabled);
}

bool DockingWindowController::windowShouldClose()
{
    // Going downwards keeps the remaining indexes valid when a tab leaves the list as it closes.
    for (qsizetype i = tabCount() - 1; i >= 0; --i)
        if (DockingTabItem* item = tabItemAt(i))
            item->closeTabItem();
    return true;
}

void DockingWindowController::closeEvent(QCloseEvent* event)
{
    // The manager closes the window when its last tab has gone.
    event->ignore();
    if (m_closeEnabled)
        windowShouldClose();
}

bool DockingWindowController::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_manager)
        m_manager->windowCameToFront(this);
    return QWidget::event(event);
}

bool DockingWindowController::acceptsTabPayload(const QMimeData& payload) const
{
    if (!payload.hasFormat(DockingTabItem::payloadMimeType()))
        return false;
    const std::optional<DockingTabItem::PayloadFields> fields = DockingTabItem::readPayload(payload);
    // A payload in the tab format without readable fields is accepted; otherwise a tab dropped
    // back on its own window is refused.
    return !fields || fields->winNum != windowNumber();
}

void DockingWindowController::dropTabPayload(const QPointF& globalPoint, const QMimeData& payload)
{
    if (!acceptsTabPayload(payload))
        return;
    // -1 stays for a hidden bar or a point outside it, and insertDockingTabItem reads a negative
    // index as append.
    qsizetype insertIndex = -1;
    const QPointF barPoint = m_dockingTab->mapFromGlobal(globalPoint);
    if (m_dockingTab->isVisible() && m_dockingTab->rect().contains(barPoint.toPoint()))
        insertIndex = m_dockingTab->getInsertIndex(barPoint.x());
    // A payload that is no palette tab's (a page tab's) names no palette window.
    const DockingTabItem::PayloadFields from = DockingTabItem::readPayload(payload).value_or(
        DockingTabItem::PayloadFields{-1, -1, QString(), -1});
    auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::MoveToExistingWindow);
    info.setToWinNumber(int(windowNumber()));
    info.setFromWinNumber(int(from.winNum));
    info.setToTabIndex(int(insertIndex));
    info.setInsertIndex(int(insertIndex));
    info.setFromTabIndex(from.tabIndex);
    info.setFromTabType(from.tabType);
    info.setFolderPath(from.tabFolderPath);
    platform::NotificationCenter::defaultCenter().post(palettes::kMoveTabForExistWindow, this, info.userInfo());
}

void DockingWindowController::dragEnterEvent(QDragEnterEvent* event)
{
    // Tabs travel only inside this application.
    if (event->source() && acceptsTabPayload(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DockingWindowController::dragMoveEvent(QDragMoveEvent* event)
{
    // source() is null for a drag begun in another application. Qt asks again as the pointer
    // moves, so the test made on entry is repeated.
    if (event->source() && acceptsTabPayload(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DockingWindowController::dropEvent(QDropEvent* event)
{
    if (!event->source() || !acceptsTabPayload(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The event position is relative to this widget, while dropTabPayload expects global
    // coordinates.
    dropTabPayload(mapToGlobal(event->position()), *event->mimeData());
}

/*
 * Turns mouse gestures on a tab into a selection, a move or a tear-off, and decides when its close
 * button shows. A press selects the tab and records the start point; each move past the threshold
 * classifies the pointer as over its own window, another palette window or free space; the release
 * acts on the last classification. Free space posts a notification, while another window receives
 * the archived payload as a drop, in the form readPayload decodes. Type, activity and the hide
 * flags all feed applyCloseButtonRule.
 */
#include "palettes/DockingTabItem.h"

#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/DragCursor.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "settings/AppDelegateState.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <limits>

namespace {

// Converts Qt's downward y to the upward one used for window lookup and notifications. The
// rectangle has no height, so its top-left corner is the flipped point itself.
QPointF dockingTabYUpPoint(const QPointF& global)
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(global, QSizeF(0, 0))).topLeft();
}

void setDockingTabCursor(int type)
{
    if (PalettesShellServices* shell = PalettesShellServices::instance())
        shell->setCursor(type);
}

} // namespace

DockingTabItem::DockingTabItem(QWidget* parent)
    : TabStripItem(parent)
{
}

void DockingTabItem::setTabType(int type, const QString& folderPath)
{
    m_tabType = type;
    m_tabFolderPath = folderPath;
    // A type that has no title keeps the label already there.
    setLabelLayout(palettes::tabTitle(type, folderPath).value_or(labelText()));
    applyCloseButtonRule();
}

void DockingTabItem::setIsActive(bool active)
{
    const bool changed = active != m_isActive;
    m_isActive = active;
    // While the palettes are fixed, only the active folder tab may show the button, and only with
    // two or more folder tabs: a count of 1 keeps it hidden. A tab without a bar or manager counts
    // 0. This overwrites an earlier setHiddenCloseButton.
    if (AppDelegateState::sharedInstance().isPaletteFixed()) {
        const DockingManager* manager = m_dockingTab ? m_dockingTab->dockingManager() : nullptr;
        const int folderTabs = manager ? manager->folderTabCount() : 0;
        m_hiddenWhileFixed = !(active && m_tabType == palettes::kTabFolder && folderTabs >= 2);
    }
    // Runs even when the active state is unchanged, since the number of folder tabs or the fixed
    // setting may differ from last time.
    applyCloseButtonRule();
    if (changed)
        setActiveLook(active);
}

void DockingTabItem::setHiddenCloseButton(bool hidden)
{
    m_hiddenWhileFixed = hidden;
    applyCloseButtonRule();
}

void DockingTabItem::setHiddenCloseButtonOfPirolexTab()
{
    m_pirolexHidden = true;
    applyCloseButtonRule();
}

void DockingTabItem::applyCloseButtonRule()
{
    bool shown = false;
    // Tested first so that it wins over both the fixed and the active rule. Nothing in this class
    // clears m_pirolexHidden once it is set.
    if (m_tabType == palettes::kTabPirolexFolder || m_pirolexHidden)
        shown = false;
    else if (AppDelegateState::sharedInstance().isPaletteFixed())
        shown = !m_hiddenWhileFixed;
    else
        shown = m_isActive;
    closeButton()->setHidden(!shown);
}

// isHidden reports the button's own state, so the answer holds while the window is off screen,
// where isVisible would be false.
bool DockingTabItem::isCloseButtonShown() const { return !closeButton()->isHidden(); }

qint64 DockingTabItem::ownWindowNumber() const { return foundation::windowNumber(this); }

// Only sends the request; the tab stays in its bar until a receiver removes it.
void DockingTabItem::closeTabItem()
{
    auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::Close);
    info.setFromWinNumber(int(ownWindowNumber()));
    info.setFromTabIndex(m_tabIndex);
    info.setFromTabType(m_tabType);
    info.setFolderPath(m_tabFolderPath);
    platform::NotificationCenter::defaultCenter().post(palettes::kCloseTab, this, info.userInfo());
}

QString DockingTabItem::payloadMimeType() { return platform::pasteboardMimeType(palettes::kTabItemDragging); }

std::unique_ptr<QMimeData> DockingTabItem::dragPayload()
{
    m_winNum = ownWindowNumber();
    platform::ArchiveEncoder coder(palettes::kDockingTabItemClass);
    coder.encodeInt64(palettes::kPayloadWinNum, m_winNum);
    coder.encodeInt64(palettes::kPayloadTabType, m_tabType);
    coder.encodeString(palettes::kPayloadTabFolderPath, m_tabFolderPath);
    // The position is looked up in the bar now; the stored index serves only a tab without a bar.
    coder.encodeInt64(palettes::kPayloadTabIndex, m_dockingTab ? m_dockingTab->indexOfTabItem(this) : m_tabIndex);
    auto payload = std::make_unique<QMimeData>();
    payload->setData(payloadMimeType(), coder.encodedData());
    return payload;
}

std::optional<DockingTabItem::PayloadFields> DockingTabItem::readPayload(const QMimeData& payload)
{
    const auto decoder
        = platform::ArchiveDecoder::fromData(payload.data(payloadMimeType()), {palettes::kDockingTabItemClass});
    if (!decoder || decoder->className() != palettes::kDockingTabItemClass)
        return std::nullopt;
    // The archive holds 64-bit numbers, but the fields and notifications use int. A value such as
    // 2147483648 makes the whole payload invalid instead of being cut to another number.
    const auto fitsInt = [](qint64 number) {
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    };
    const qint64 winNum = decoder->decodeInt64(palettes::kPayloadWinNum);
    const qint64 type = decoder->decodeInt64(palettes::kPayloadTabType);
    const qint64 index = decoder->decodeInt64(palettes::kPayloadTabIndex);
    if (!fitsInt(winNum) || !fitsInt(type) || !fitsInt(index))
        return std::nullopt;
    return PayloadFields{winNum, int(type), decoder->decodeString(palettes::kPayloadTabFolderPath), int(index)};
}

void DockingTabItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_dockingTab)
        m_dockingTab->selectDockingTabItem(this);
    // Kept in window coordinates, the same system mouseMoveEvent compares against, so the distance
    // does not depend on where the tab sits.
    m_mouseDownPoint = mapTo(window(), event->position().toPoint());
    m_isTabDownEvent = true;
    event->accept();
}

void DockingTabItem::mouseMoveEvent(QMouseEvent* event)
{
    // Each move starts the verdict afresh: a pointer brought back within the threshold is no
    // longer dragging, and a release there does nothing.
    m_isDragging = m_isFreeSpace = m_isTabAvailable = false;
    if (!m_isTabDownEvent || !(event->buttons() & Qt::LeftButton))
        return;
    const QWidget* win = window();
    const QPointF inWindow = event->position() + QPointF(mapTo(win, QPoint(0, 0)));
    if (!isBeyondDragThreshold(m_mouseDownPoint, inWindow))
        return;
    m_isDragging = true;
    // A window's only tab can be neither reordered nor torn off, but it may still go to another
    // palette window.
    const bool others = m_dockingTab && m_dockingTab->countDockingTabItem() > 1;
    const DockingManager* manager = m_dockingTab ? m_dockingTab->dockingManager() : nullptr;
    // The tab's own window is tested first, so it wins where another palette window lies beneath
    // the pointer too.
    if (inWindow.x() >= 0 && inWindow.x() <= win->width() && inWindow.y() >= 0 && inWindow.y() <= win->height()) {
        m_isTabAvailable = others;
        setDockingTabCursor(others ? foundation::kSameDropCursor : foundation::kNoDropCursor);
    } else if (manager && manager->isRectInWindow(dockingTabYUpPoint(event->globalPosition()))) {
        m_isTabAvailable = true;
        setDockingTabCursor(foundation::kSameDropCursor);
    } else {
        m_isFreeSpace = true;
        m_isTabAvailable = others;
        setDockingTabCursor(others ? foundation::kNewDropCursor : foundation::kNoDropCursor);
    }
    event->accept();
}

void DockingTabItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_isTabDownEvent) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_isTabDownEvent = false;
    setDockingTabCursor(foundation::kArrowCursor);
    // Takes the last move's verdict before the flag is cleared. A plain click never set
    // m_isDragging and ends below.
    const bool go = m_isDragging && m_isTabAvailable;
    m_isDragging = false;
    event->accept();
    if (!go)
        return;
    if (m_isFreeSpace) {
        // Number and position are read afresh, as either may have changed since they were last
        // stored.
        m_winNum = ownWindowNumber();
        if (m_dockingTab)
            m_tabIndex = int(m_dockingTab->indexOfTabItem(this));
        auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::MoveToNewWindow);
        info.setToWinNumber(0);
        info.setToTabIndex(0);
        info.setFromWinNumber(int(m_winNum));
        info.setFromTabIndex(m_tabIndex);
        info.setFromTabType(m_tabType);
        info.setFolderPath(m_tabFolderPath);
        info.setToMousePoint(dockingTabYUpPoint(event->globalPosition()));
        platform::NotificationCenter::defaultCenter().post(palettes::kMoveTabForNewWindow, this, info.userInfo());
        return;
    }
    // Qt cannot start a drag once the button is up: the window under the
    // pointer takes the payload as a drop. Over its own window nothing moves.
    DockingManager* manager = m_dockingTab ? m_dockingTab->dockingManager() : nullptr;
    DockingWindowController* target
        = manager ? manager->dockingWindowAtPoint(dockingTabYUpPoint(event->globalPosition())) : nullptr;
    // No window found, or no manager to ask, means the tab stays where it is.
    if (!target || target == window())
        return;
    // The payload is freed when this handler returns, so the target, which gets it by reference,
    // has to read it during the call.
    const std::unique_ptr<QMimeData> payload = dragPayload();
    target->dropTabPayload(event->globalPosition(), *payload);
}

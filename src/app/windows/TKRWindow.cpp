/*
 * Hosts one page window: a tab strip above a stack of page views, with window events passed on to
 * its controller. It also keeps one main window for the process, which is separate from
 * activation: a page window that loses activation cancels a running object drag but stays the main
 * window until makeMainWindow names another or it is destroyed. Tabs dragged in from other page
 * windows are checked here and then handed to the controller.
 */
#include "app/windows/TKRWindow.h"

#include "app/windows/TKRDocument.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRTab.h"
#include "app/windows/TKRTabView.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/TKRPageObject.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "settings/TKRSystemValues.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

QPointer<QWidget> TKRWindow::s_mainWindow;

TKRWindow::TKRWindow(TKRWindowController& controller)
    : QWidget(nullptr, Qt::Window)
    , m_controller(controller)
    , m_tkrTab(new TKRTab(this))
    , m_tabView(new TKRTabView(this))
{
    // Closing hides the widget without deleting it; its owner has to do that.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip is as high as its tabs, whose height follows the label's font.
    m_tkrTab->setFixedHeight(
        int(std::ceil(TKRTabItem::tabSizeForLabel(QSizeF(0, QFontMetricsF(font()).height())).height())));
    layout->addWidget(m_tkrTab);
    layout->addWidget(m_tabView, 1);
    // The native window first, so the frame the window system adds is known
    // before the window is placed.
    winId();
    resize(800, 600);
}

TKRWindow::~TKRWindow()
{
    // A QPointer clears itself only in the base class destructors; until then mainWindow() would
    // still return this half-destroyed window.
    if (s_mainWindow == this)
        s_mainWindow = nullptr;
}

// Null while the stack is empty or its current widget is not a page view, so callers have to test
// the result.
TKRMainView* TKRWindow::getSelectedView() const
{
    return qobject_cast<TKRMainView*>(m_tabView->currentWidget());
}

void TKRWindow::updateWindowTitle()
{
    const TKRMainView* view = getSelectedView();
    if (!view || !view->getPageObject())
        return;
    setWindowTitle(TKRSystemValues::sharedInstance().stringFromCharset(view->getPageObject()->getPageName()));
}

QWidget* TKRWindow::mainWindow()
{
    return s_mainWindow.data();
}

// The new window is stored before either call, so mainWindow() already answers it inside them, and
// the old window resigns before the new one takes over. Naming the current window again does
// nothing, which lets activation and makeKeyAndOrderFront both call this.
void TKRWindow::makeMainWindow(QWidget* window)
{
    if (s_mainWindow == window)
        return;
    QPointer<QWidget> previous = s_mainWindow;
    s_mainWindow = window;
    if (auto* page = qobject_cast<TKRWindow*>(previous.data()))
        page->resignMainWindow();
    if (auto* page = qobject_cast<TKRWindow*>(window))
        page->becomeMainWindow();
}

void TKRWindow::becomeMainWindow()
{
    const TKRMainView* view = getSelectedView();
    // A window without a page, or one already closing, does not register as the document's active
    // one, though s_mainWindow names it by now.
    if (!view || !view->getPageObject() || m_controller.isClosing())
        return;
    m_controller.document().setActiveWndCtrl(&m_controller);
    platform::NotificationCenter::defaultCenter().post(
        canvas::kActiveDocumentWindow, this,
        {{platform::kNotificationObjectKey, view->getPageObject()->getPageNum()}});
}

void TKRWindow::resignMainWindow()
{
    TKRDocument::decideToolButtonsEnabled();
    TKRDocument::decideAlignButtonsEnabled();
    TKRCoordPosWindowController::sharedInstance().orderOut();
}

void TKRWindow::resignKeyWindow()
{
    if (const TKRMainView* view = getSelectedView()) {
        const auto& page = view->getPageObject();
        if (page && page->draggedObject()) {
            // Cancelled first, so that the canvas reports and repaints the state after the drag
            // has ended.
            page->cancelDraggObject();
            if (TKRDocumentView* canvas = view->documentView()) {
                canvas->sendSelectedObjectInfo();
                canvas->update();
            }
        }
    }
    TKRCoordPosWindowController::sharedInstance().orderOut();
    m_controller.windowDidResignKey();
}

void TKRWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
    // Offscreen and under some window managers activation comes late or not at
    // all; the main-window rule must not wait for it.
    makeMainWindow(this);
}

void TKRWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized) && screen()) {
        const QRectF standard = foundation::WindowMetrics::flippedScreenRect(screen()->availableGeometry());
        const QRectF zoomed = m_controller.windowWillUseStandardFrame(standard);
        // The controller may want another frame than the full available area. Leaving the
        // maximized state raises a second state change, which fails the test above and does
        // nothing more.
        if (zoomed != standard) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            m_controller.setFrame(zoomed);
        }
        return;
    }
    if (event->type() != QEvent::ActivationChange)
        return;
    // Losing activation does not give up the main window; only the drag and the position window
    // are dealt with.
    if (isActiveWindow())
        makeMainWindow(this);
    else
        resignKeyWindow();
}

void TKRWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_controller.close();
}

void TKRWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_controller.windowDidMove();
}

void TKRWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_controller.windowDidResize();
}

namespace {

// Only this process's page tabs: another process's drop carries no source.
bool isOwnTabDrag(const QDropEvent* event)
{
    return event->source() && event->mimeData() && event->mimeData()->hasFormat(TKRTabItem::kDragMimeType);
}

} // namespace

void TKRWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A tab dragged over its own window is refused by comparing the window number in the payload.
    // A widget that refuses the enter gets no move events, so dragMoveEvent need not compare
    // again.
    if (isOwnTabDrag(event)
        && TKRTabItem::readPayload(*event->mimeData()).winNum != m_controller.winContNo())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TKRWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOwnTabDrag(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TKRWindow::dropEvent(QDropEvent* event)
{
    if (!isOwnTabDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The event's position is relative to this widget, so it is turned into a screen position for
    // the controller.
    m_controller.acceptTabDrop(mapToGlobal(event->position()), *event->mimeData());
}

#include "autolayout/TKRAutolayoutWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

namespace {

bool isAutolayoutWindowInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TKRAutolayoutWindow::TKRAutolayoutWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Input reaches widgets directly, not their window: the window looks at
    // everything the application delivers and keeps what is meant for it.
    qApp->installEventFilter(this);
}

TKRAutolayoutWindow::~TKRAutolayoutWindow()
{
    qApp->removeEventFilter(this);
}

bool TKRAutolayoutWindow::filterForChooser(QObject* watched, QEvent* event)
{
    if (!m_isChooserOpen || !isAutolayoutWindowInput(event->type()) || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this || !m_isChooserOpen())
        return false;
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        raise();
        activateWindow();
    }
    // An accepted override keeps a menu key from firing its command too.
    event->accept();
    return true;
}

bool TKRAutolayoutWindow::eventFilter(QObject* watched, QEvent* event)
{
    return filterForChooser(watched, event) || QMainWindow::eventFilter(watched, event);
}

void TKRAutolayoutWindow::closeWithoutQuestion()
{
    m_askBeforeClosing = false;
    close();
    m_askBeforeClosing = true;
}

void TKRAutolayoutWindow::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (m_askBeforeClosing && m_shouldClose && !m_shouldClose()) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
    // A copy: what it tells may well drop the window's handlers.
    if (const std::function<void()> willClose = m_willClose)
        willClose();
}

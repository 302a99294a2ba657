/*
 * Redirects Ctrl+arrow releases to the focus widget of their page window and stops the normal
 * delivery. pageWindowTarget picks the event and its receiver; eventFilter sends it on.
 */
#include "app/windows/PageWindowKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace app {

QWidget* PageWindowKeyFilter::pageWindowTarget(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease || !watched->isWidgetType())
        return nullptr;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Up:
        break;
    default:
        return nullptr;
    }
    if (!(key->modifiers() & Qt::ControlModifier))
        return nullptr;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!window || !window->inherits("TKRWindow"))
        return nullptr;
    // Without a focus widget the window itself receives the release.
    return window->focusWidget() ? window->focusWidget() : window;
}

bool PageWindowKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_delivering)
        return false;
    QWidget* target = pageWindowTarget(watched, event);
    if (!target)
        return false;
    // sendEvent passes through the application's filters again; the flag lets that nested delivery
    // through instead of redirecting it endlessly.
    m_delivering = true;
    QCoreApplication::sendEvent(target, event);
    m_delivering = false;
    return true;
}

} // namespace app

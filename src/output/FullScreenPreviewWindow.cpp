/*
 * Sets up a dialog as a full-screen preview and, for an application event filter, picks out the
 * keys meant for that dialog.
 */
#include "output/FullScreenPreviewWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace output {

void makeFullScreenPreviewWindow(QDialog& window, const QString& objectName)
{
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setObjectName(objectName);
    window.setModal(true);
    window.setAutoFillBackground(true);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, Qt::black);
    window.setPalette(colours);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
}

bool takeWindowKey(const QDialog& window, QObject* watched, QEvent* event, std::initializer_list<int> keys,
                   const std::function<void(int)>& send)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // A key also passes the filter on its way to the native window object, which is no widget; the
    // cast drops that event, so the key is not sent twice.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != &window)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return false;
    // Qt asks with ShortcutOverride before it delivers the press. Accepting only claims the key,
    // so send runs once, on the press.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    else
        send(key);
    return true;
}

} // namespace output

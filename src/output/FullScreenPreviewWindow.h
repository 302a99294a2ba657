#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QDialog;
class QEvent;
class QObject;

// What the book preview and the simple preview share as full-screen windows.
namespace output {

// Borderless, black, over the whole main screen, above the other windows,
// modal.
void makeFullScreenPreviewWindow(QDialog& window, const QString& objectName);

// For an application event filter: whether the event is one of the window's
// keys (Qt key codes) going to any of its widgets. Such a key wins over
// shortcuts and the views' own keys: its shortcut check is claimed, and its
// press is sent to send.
bool takeWindowKey(const QDialog& window, QObject* watched, QEvent* event, std::initializer_list<int> keys,
                   const std::function<void(int)>& send);

} // namespace output

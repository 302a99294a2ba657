#pragma once

#include <QString>

namespace objects {

// Notification names and dictionary keys of the placed objects.

// Posted by a page's undo manager on every undoable change of the page.
inline const QString kObjectsChangeNotification = QStringLiteral("ObjectsChange");
// Posted whenever a page's changed-since-proof flag changes.
inline const QString kChangeProofEditFlagNotification = QStringLiteral("ChangeProofEditFlag");

// Property dictionary keys exchanged with the property window.
inline const QString kAppMenuAngle = QStringLiteral("AppMenuAngle");
inline const QString kAppMenuColorRGB = QStringLiteral("AppMenuColorRGB");

// Modifier bits as object operations take them.
inline constexpr quint64 kShiftKeyMask = 0x20000;
inline constexpr quint64 kControlKeyMask = 0x40000;
inline constexpr quint64 kOptionKeyMask = 0x80000;
inline constexpr quint64 kCommandKeyMask = 0x100000;

} // namespace objects

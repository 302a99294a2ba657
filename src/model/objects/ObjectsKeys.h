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
inline const QString kAppMenuLineWidth = QStringLiteral("AppMenuLineWidth");
inline const QString kAppMenuFontFamily = QStringLiteral("AppMenuFontFamily");
inline const QString kAppMenuFontSize = QStringLiteral("AppMenuFontSize");
inline const QString kAppMenuVerticalText = QStringLiteral("AppMenuVerticalText");
inline const QString kAppMenuBoldText = QStringLiteral("AppMenuBoldText");
inline const QString kAppMenuItalicText = QStringLiteral("AppMenuItalicText");
inline const QString kAppMenuUnderLineText = QStringLiteral("AppMenuUnderLineText");
inline const QString kAppMenuUnderKerning = QStringLiteral("AppMenuUnderKerning");
inline const QString kAppMenuTextAlign = QStringLiteral("AppMenuTextAlign");
inline const QString kAppMenuEqualSpacing = QStringLiteral("AppMenuEqualSpacing");
inline const QString kAppMenuIsUsedBold = QStringLiteral("AppMenuIsUsedBold");
inline const QString kAppMenuIsUsedItalic = QStringLiteral("AppMenuIsUsedItalic");
// The "AppMenuTextAlign" dictionary of attribute and setAttribute.
inline const QString kTextAlignAlignKey = QStringLiteral("align");
inline const QString kTextAlignEqualSpacingKey = QStringLiteral("equalSpacing");

// Modifier bits as object operations take them.
inline constexpr quint64 kShiftKeyMask = 0x20000;
inline constexpr quint64 kControlKeyMask = 0x40000;
inline constexpr quint64 kOptionKeyMask = 0x80000;
inline constexpr quint64 kCommandKeyMask = 0x100000;

} // namespace objects

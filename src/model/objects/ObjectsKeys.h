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
// The kind of object a drawing tool makes (an object type code).
inline const QString kAppMenuObjType = QStringLiteral("AppMenuObjType");
// The "AppMenuTextAlign" dictionary of attribute and setAttribute.
inline const QString kTextAlignAlignKey = QStringLiteral("align");
inline const QString kTextAlignEqualSpacingKey = QStringLiteral("equalSpacing");

// The photo box's property keys ("AppMenuIsFixd" as spelled in stored data).
inline const QString kAppMenuIsFixd = QStringLiteral("AppMenuIsFixd");
inline const QString kImageOffset = QStringLiteral("image_offset");
inline const QString kImageScale = QStringLiteral("image_scale");
// The photo box's inside information (its undo snapshots and decoration transfer).
inline const QString kInsideImageEffect = QStringLiteral("imageEffect");
inline const QString kInsideFixed = QStringLiteral("fixed");
inline const QString kInsidePath = QStringLiteral("path");
inline const QString kInsideOriginalPath = QStringLiteral("originalPath");
inline const QString kInsideRect = QStringLiteral("rect");
inline const QString kInsideDegree = QStringLiteral("degree");
inline const QString kInsideFit = QStringLiteral("fit");
inline const QString kInsideOffsetDegree = QStringLiteral("offsetDegree");
inline const QString kInsideImageDegree = QStringLiteral("image_degree");
inline const QString kInsideImageScaleFactor = QStringLiteral("image_scale_factor");
inline const QString kInsideSloppyColor = QStringLiteral("sloppy_color");
inline const QString kInsideSloppyPath = QStringLiteral("sloppy_path");
inline const QString kInsideStencilPath = QStringLiteral("stencil_path");
inline const QString kInsideDescription = QStringLiteral("description");
// Stored with the tab that ends it.
inline const QString kInsideRasterization = QStringLiteral("rasterization\t");
// The photo box's image files (allImageFilePath).
inline const QString kOriginalPathKey = QStringLiteral("OriginalPath");
inline const QString kImagePathKey = QStringLiteral("ImagePath");
inline const QString kSloppyOriginalPathKey = QStringLiteral("SloppyOriginalPath");
inline const QString kSloppyPathKey = QStringLiteral("SloppyPath");
inline const QString kStencilOriginalPathKey = QStringLiteral("StencilOriginalPath");
inline const QString kStencilPathKey = QStringLiteral("StencilPath");

// Modifier bits as object operations take them.
inline constexpr quint64 kShiftKeyMask = 0x20000;
inline constexpr quint64 kControlKeyMask = 0x40000;
inline constexpr quint64 kOptionKeyMask = 0x80000;
inline constexpr quint64 kCommandKeyMask = 0x100000;

} // namespace objects

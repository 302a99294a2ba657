#pragma once

#include <QString>
#include <QStringList>

// The names the canvas and the windows around it meet by: the notifications a
// canvas observes, those it posts, and the keys of the selection report.
// Values travel in the user info under platform::kNotificationObjectKey.
namespace canvas {

// ---- observed by every canvas from its creation to its end ----
// Object: the page number of the now active page.
inline const QString kActiveDocumentWindow = QStringLiteral("ActiveDocumentWindow");
inline const QString kToolSelect = QStringLiteral("TOOLSELECT");
inline const QString kToolShape = QStringLiteral("TOOLSHAPE");
inline const QString kToolText = QStringLiteral("TOOLTEXT");
inline const QString kToolBackColor = QStringLiteral("TOOLBACKCOLOR");
inline const QString kToolLupe = QStringLiteral("TOOLLUPE");
inline const QString kToolPalm = QStringLiteral("TOOLPALM");
// Sender: the overlay; user info kCursorKey: the QCursor to show.
inline const QString kBoxObjCursor = QStringLiteral("BOXOBJCURSOR");
inline const QString kCursorKey = QStringLiteral("cursor");
// User info kApplyImageType (the palette's tab type) and either kApplyImageFilePaths
// (paths) or, for the organizer and Pirolex folder tabs, kApplyImageUserInfoDic
// (entries {"filePath", "rotate"}).
inline const QString kApplyImage = QStringLiteral("ApplyImage");
inline const QString kApplyImageType = QStringLiteral("type");
inline const QString kApplyImageFilePaths = QStringLiteral("filePaths");
inline const QString kApplyImageUserInfoDic = QStringLiteral("userInfoDic");
inline const QString kChnageValueFromShow = QStringLiteral("chnageValueFromShow");

// ---- observed only by the canvas of the active page, in this order ----
inline const QString kToolUndo = QStringLiteral("TOOLUNDO");
inline const QString kToolRedo = QStringLiteral("TOOLREDO");
inline const QString kToolTrash = QStringLiteral("TOOLTRASH");
inline const QString kToolRotateR = QStringLiteral("TOOLROTATER");
inline const QString kToolRotateL = QStringLiteral("TOOLROTATEL");
inline const QString kExtensionMenuSelectShapeColor = QStringLiteral("EXTENSIONMENUSELECTSHAPECOLOR");
inline const QString kExtensionMenuSelectTextColor = QStringLiteral("EXTENSIONMENUSELECTTEXTCOLOR");
inline const QString kExtensionMenuLineSize = QStringLiteral("EXTENSIONMENULINESIZE");
inline const QString kExtensionMenuFontFamily = QStringLiteral("EXTENSIONMENUFONTFAMILY");
inline const QString kExtensionMenuFontSize = QStringLiteral("EXTENSIONMENUFONTSIZE");
inline const QString kExtensionMenuVertical = QStringLiteral("EXTENSIONMENUVERTICAL");
inline const QString kExtensionMenuBold = QStringLiteral("EXTENSIONMENUBOLD");
inline const QString kExtensionMenuItalic = QStringLiteral("EXTENSIONMENUITALIC");
inline const QString kExtensionMenuUnderline = QStringLiteral("EXTENSIONMENUUNDERLINE");
inline const QString kExtensionMenuKerning = QStringLiteral("EXTENSIONMENUKERNING");
inline const QString kExtensionMenuAlign = QStringLiteral("EXTENSIONMENUALIGN");
inline const QString kExtensionMenuEffect = QStringLiteral("EXTENSIONMENUEFFECT");
inline const QString kExtensionMenuMagni = QStringLiteral("EXTENSIONMENUMAGNI");
inline const QString kExtensionMenuBgColor = QStringLiteral("EXTENSIONMENUBGCOLOR");
inline const QString kExtensionMenuLupe = QStringLiteral("EXTENSIONMENULUPE");
inline const QString kExtensionMenuLupeExpand = QStringLiteral("EXTENSIONMENULUPEEXPAND");
inline const QString kExtensionMenuLupeReduction = QStringLiteral("EXTENSIONMENULUPEREDUCTION");
inline const QString kExtensionMenuSelectTempShapeColor = QStringLiteral("EXTENSIONMENUSELECTTEMPSHAPECOLOR");
inline const QString kExtensionMenuSelectTempTextColor = QStringLiteral("EXTENSIONMENUSELECTTEMPTEXTCOLOR");
inline const QString kExtensionMenuSelectResetShapeColor = QStringLiteral("EXTENSIONMENUSELECTRESETSHAPECOLOR");
inline const QString kExtensionMenuSelectResetTextColor = QStringLiteral("EXTENSIONMENUSELECTRESETTEXTCOLOR");
// Object: a list of {"filepath" (the border's ".jpg" picture), "color" (a ColorRGB)}.
inline const QString kApplySloppyBorder = QStringLiteral("ApplySloppyBorder");
inline const QString kSloppyFilePathKey = QStringLiteral("filepath");
inline const QString kSloppyColorKey = QStringLiteral("color");
inline const QString kCancelSloppyBorder = QStringLiteral("CancelSloppyBorder");
// Object: a list of mask file paths; only the first counts.
inline const QString kApplyKatanuki = QStringLiteral("ApplyKatanuki");
inline const QString kCancelKatanuki = QStringLiteral("CancelKatanuki");
// Object: a list of board file paths; only the first counts.
inline const QString kApplyBoard = QStringLiteral("ApplyBoard");
inline const QString kCancelBoard = QStringLiteral("CancelBoard");
// User info kThumbItemArray: the illustrations' file paths.
inline const QString kApplyIllust = QStringLiteral("ApplyIllust");
inline const QString kThumbItemArray = QStringLiteral("thumbItemArray");
inline const QString kApplyBoxNotification = QStringLiteral("ApplyBoxNotification");
inline const QString kCancelBoxNotification = QStringLiteral("CancelBoxNotification");
inline const QString kApplyGuideLine = QStringLiteral("ApplyGuideLine");
// User info kTemplateFilePath: the page template's file.
inline const QString kApplyPageTemplate = QStringLiteral("ApplyPageTemplate");
inline const QString kTemplateFilePath = QStringLiteral("filePath");
inline const QString kImageEffectNotification = QStringLiteral("ImageEffectNotification");
inline const QString kExportActiveJpegData = QStringLiteral("ExportActiveJpegData");
inline const QString kExportActiveJpegLowData = QStringLiteral("ExportActiveJpegLowData");
inline const QString kReplaceActiveJpegData = QStringLiteral("ReplaceActiveJpegData");
inline const QString kChangeObjectInsideInfo = QStringLiteral("ChangeObjectInsideInfo");
inline const QString kChangeObjectRectNotification = QStringLiteral("ChangeObjectRectNotification");
inline const QString kChangeObjectAngleNotification = QStringLiteral("ChangeObjectAngleNotification");
inline const QString kChangeObjectMagniNotification = QStringLiteral("ChangeObjectMagniNotification");
inline const QString kChangeObjectRectInBoxNotification = QStringLiteral("ChangeObjectRectInBoxNotification");
inline const QString kChangeObjectAngleInBoxNotification = QStringLiteral("ChangeObjectAngleInBoxNotification");
inline const QString kChangeObjectMagniInBoxNotification = QStringLiteral("ChangeObjectMagniInBoxNotification");
inline const QString kRasterizePageText = QStringLiteral("RasterizePageText");
inline const QString kExportActivePageData = QStringLiteral("ExportActivePageData");
inline const QString kReplaceActivePageData = QStringLiteral("ReplaceActivePageData");
inline const QString kOutputPageTemplate = QStringLiteral("OutputPageTemplate");
inline const QString kOutputBox = QStringLiteral("OutputBox");
inline const QString kOutputGuideLine = QStringLiteral("OutputGuideLine");
inline const QString kPullObjects = QStringLiteral("PullObjects");
inline const QString kFitObjects = QStringLiteral("FitObjects");
inline const QString kAlignObjects = QStringLiteral("AlignObjects");
inline const QString kEquazlizeObjects = QStringLiteral("EquazlizeObjects");
// Observed with the in-place editor of the moment as the only sender.
inline const QString kResignFirstResponder = QStringLiteral("ResignFirstResponder");

// ---- posted by the tool palette for the application and the editors ----
inline const QString kToolPreview = QStringLiteral("TOOLPREVIEW");
inline const QString kToolConvertBookType = QStringLiteral("TOOLCONVERTBOOKTYPE");
inline const QString kToolPdf = QStringLiteral("TOOLPDF");
// After "TOOLBACKCOLOR": the background colour pane opens its colour window.
inline const QString kOpenColorWindow = QStringLiteral("openColorWindow");

// ---- display switches: posted by the menus, the rulers' unit menu and the
// preferences once "DocumentWindowSetting" holds the new value ----
inline const QString kToggleRuler = QStringLiteral("ToggleRuler");
inline const QString kToggleGuideLine = QStringLiteral("ToggleGuideLine");
inline const QString kToggleAbsorbGuide = QStringLiteral("ToggleAbsorbGuide");
inline const QString kToggleSmartbGuide = QStringLiteral("ToggleSmartbGuide");

// ---- posted by the canvas ----
// Object: the selection report (a QVariantMap).
inline const QString kDocWndSelectObject = QStringLiteral("DOCWNDSELECTOBJECT");
// Object: the zoom (a double, -1 for fit); user info kCenterPoint: a page point.
inline const QString kChangeScaleDocumentWindow = QStringLiteral("ChangeScaleDocumentWindow");
inline const QString kCenterPoint = QStringLiteral("centerPoint");
inline const QString kCloseTKRTab = QStringLiteral("CloseTKRTab");
inline const QString kReloadBoxData = QStringLiteral("ReloadBoxData");
inline const QString kReloadGuideLineData = QStringLiteral("ReloadGuideLineData");
// Sender: the canvas; user info kAddPageTemplatePath: the saved template.
inline const QString kReloadPageTemplateData = QStringLiteral("ReloadPageTemplateData");
inline const QString kAddPageTemplatePath = QStringLiteral("AddPageTemplatePath");

// ---- keys of the selection report beside the objects' own attributes ----
inline const QString kAppMenuStartPoint = QStringLiteral("AppMenuStartPoint");
inline const QString kAppMenuEndPoint = QStringLiteral("AppMenuEndPoint");
inline const QString kAppMenuMagni = QStringLiteral("AppMenuMagni");
inline const QString kAppMenuImageSize = QStringLiteral("AppMenuImageSize");
inline const QString kAppMenuImageAngle = QStringLiteral("AppMenuImageAngle");
inline const QString kAppMenuImageLeftTopPoint = QStringLiteral("AppMenuImageLeftTopPoint");
inline const QString kAppMenuRectangle = QStringLiteral("AppMenuRectangle");
inline const QString kAppMenuIsLocked = QStringLiteral("AppMenuIsLocked");
inline const QString kAppMenuUnitType = QStringLiteral("AppMenuUnitType");
inline const QString kAppMenuIsGrouped = QStringLiteral("AppMenuIsGrouped");
inline const QString kAppMenuDpi = QStringLiteral("AppMenuDpi");
inline const QString kAppMenuWbSize = QStringLiteral("AppMenuWbSize");
// Keys of an object's tooltip attributes beside the report's: the photo's file
// name and its magnification in percent (a number).
inline const QString kTooltipImagePath = QStringLiteral("imagePath");
inline const QString kTooltipMagni = QStringLiteral("magni");
// Keys the editors send back and the report never carries.
inline const QString kAppMenuPoint = QStringLiteral("AppMenuPoint");
inline const QString kAppMenuSize = QStringLiteral("AppMenuSize");
inline const QString kAppMenuParamKind = QStringLiteral("AppMenuParamKind");
inline const QString kAppMenuImageMagni = QStringLiteral("AppMenuImageMagni");

// The reported type of a selection of different kinds, and of none.
inline constexpr int kMixedSelectionType = 6;
inline constexpr int kNoSelectionType = -1;

// The current tool (the tool palette's button index).
enum ToolMode {
    kToolModeSelect = 2,
    kToolModePalm = 3,
    kToolModeShape = 5,
    kToolModeText = 6,
    kToolModeBackColor = 9,
    kToolModeLupe = 10,
};

} // namespace canvas

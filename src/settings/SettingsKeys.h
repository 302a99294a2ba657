#pragma once

#include <QString>

// Names shared by the settings folder and its readers elsewhere: user-default
// keys, system-settings sections, and the messages of the definition-file alerts.
// The user defaults the foundation reads ("office", "BookAttributes",
// "DocumentWindowSetting", ...) are in foundation/FoundationKeys.h.
namespace settings {

// Categories of the settings store (TKRConfigurationData) that are also read by name.
inline const QString kLanguage = QStringLiteral("language");
inline const QString kUserInfo = QStringLiteral("userinfo");
// "userinfo": the identity of a customer of an office not of type "A".
inline const QString kActivationCode = QStringLiteral("ActivationCode");
inline const QString kAlbumSetting = QStringLiteral("AlbumSetting");
inline const QString kThumbnailsInfo = QStringLiteral("ThumbnailsInfo");
inline const QString kBox = QStringLiteral("Box");
// "Box": whether a box placed by a layout box stays free.
inline const QString kFixBox = QStringLiteral("FixBox");

// Keys of the stored product choice ("BookAttributes").
inline const QString kBookTypeKey = QStringLiteral("BookTypeKey");
inline const QString kSizeKey = QStringLiteral("SizeKey");
inline const QString kPageKey = QStringLiteral("PageKey");
inline const QString kFinishKey = QStringLiteral("FinishKey");
// The raw texts of the chosen items beside their codes (the colour space's key
// and profile file are foundation's).
inline const QString kBookTypeValue = QStringLiteral("BookTypeValue");
inline const QString kSizeValue = QStringLiteral("SizeValue");
inline const QString kPageValue = QStringLiteral("PageValue");
inline const QString kFinishValue = QStringLiteral("FinishValue");
inline const QString kColorSpaceValue = QStringLiteral("ColorSpaceValue");
// User defaults beside "BookAttributes": the chosen product's definition files,
// relative to the definition folder.
inline const QString kBookSpecFilePath = QStringLiteral("BookSpecFilePath");
inline const QString kOrderFormFilePath = QStringLiteral("OrderFormFilePath");
inline const QString kXMLFormatFilePath = QStringLiteral("XMLFormatFilePath");
inline const QString kUIFilePath = QStringLiteral("UIFilePath");
// "AlbumSetting": the save mode (foundation::SaveMode) a new book takes.
inline const QString kDefaultSaveMode = QStringLiteral("DefaultSaveMode");
// The save mode of the book last saved or opened, as an integer; a recovery
// from the page cache gives it to the rebuilt book.
inline const QString kCurrentSaveMode = QStringLiteral("CurrentSaveMode");

// The preferences' own notifications, posted when the window's OK stored its
// panes (also when nothing changed): the office pane's (no object, no user
// info) and the action pane's (object the pane, user info the change flags:
// one dictionary of bool numbers per category, YES where the stored value changed).
inline const QString kChangeValueFromOffice = QStringLiteral("changeValueFromOffice");
inline const QString kChangeValueFromOption = QStringLiteral("changeValueFromOption");
inline const QString kCategoryBox = QStringLiteral("kCategory_Box");
inline const QString kBoxSelectType = QStringLiteral("kBox_SelectType");
inline const QString kBoxRelocation = QStringLiteral("kBox_Relocation");
inline const QString kBoxInterlockWithImages = QStringLiteral("kBox_InterlockWithImages");
inline const QString kBoxInterlockWithAspect = QStringLiteral("kBox_InterlockWithAspect");
inline const QString kBoxIncludeSquare = QStringLiteral("kBox_IncludeSquare");
inline const QString kBoxFixBox = QStringLiteral("kBox_FixBox");
inline const QString kCategoryDocWndSetting = QStringLiteral("kCategory_DocWndSetting");
inline const QString kDocWndSettingAutoFittingOfImageSize = QStringLiteral("kDocWndSetting_AutoFittingOfImageSize");
inline const QString kDocWndSettingNumberOfOpenedWindow = QStringLiteral("kDocWndSetting_NumberOfOpenedWindow");
inline const QString kCategoryAlbumSetting = QStringLiteral("kCategory_AlbumSetting");
inline const QString kAlbumSaveMode = QStringLiteral("kAlbum_SaveMode");

// The last good screen measurement, kept for displays that cannot tell their size.
inline const QString kDisplayInfo = QStringLiteral("DisplayInfo");
inline const QString kDisplayHorzPixel = QStringLiteral("DisplayHorzPixel");
inline const QString kDisplayVertPixel = QStringLiteral("DisplayVertPixel");
inline const QString kDisplayDpi = QStringLiteral("DisplayDpi");

// Entries the system settings dictionary carries beside its sections.
inline const QString kDisplaySize = QStringLiteral("DISPLAY_SIZE");
inline const QString kDisplayDpiEntry = QStringLiteral("DISPLAY_DPI");

// The key text of the stored proof-server password: one entry of the system
// settings, the same for every writer and reader of the password.
inline const QString kPasswordKeySection = QStringLiteral("USER_INFO");
inline const QString kPasswordKeyKey = QStringLiteral("PASSWORD_KEY");

// The service's address and the silence a server request may keep.
inline const QString kServerSection = QStringLiteral("SERVER");
inline const QString kServerUrlKey = QStringLiteral("URL");
inline const QString kServerTimeoutKey = QStringLiteral("TIMEOUT");

// Limits of the printed size of photos, in percent of their own pixel size.
inline const QString kCautionLimitRatioSection = QStringLiteral("CAUTION_LIMIT_RATIO");
inline const QString kCautionMaxLimitKey = QStringLiteral("MAX_LIMIT");
inline const QString kCautionMinLimitKey = QStringLiteral("MIN_LIMIT");

// Pixel sizes of page pictures: the checking PDF's ("PDF") and the JPEG
// export's ("JPEG"), each a length with its unit ("1500pixel", "50%").
inline const QString kPdfSection = QStringLiteral("PDF");
inline const QString kPdfWidthKey = QStringLiteral("WIDTH");
inline const QString kPdfHeightKey = QStringLiteral("HEIGHT");
inline const QString kJpegSection = QStringLiteral("JPEG");
inline const QString kJpegWidthHighKey = QStringLiteral("WIDTH_HIGH");
inline const QString kJpegHeightHighKey = QStringLiteral("HEIGHT_HIGH");
inline const QString kJpegWidthLowKey = QStringLiteral("WIDTH_LOW");
inline const QString kJpegHeightLowKey = QStringLiteral("HEIGHT_LOW");
inline const QString kJpegFullSizeKey = QStringLiteral("100%");

// Alerts about definition files that are missing, altered or unreadable.
inline const QString kLangErrXmlTitle = QStringLiteral("STR_LANG_ERR_XML_TITLE");
inline const QString kLangErrXmlFailed = QStringLiteral("STR_LANG_ERR_XML_FAILED");
inline const QString kLangErrXmlReadFailed = QStringLiteral("STR_LANG_ERR_XML_READ_FAILED");
inline const QString kLangErrXmlOkBtn = QStringLiteral("STR_LANG_ERR_XML_OK_BTN");

// The page windows' tab switch inside "DocumentWindowSetting".
inline const QString kDocumentWindowTab = QStringLiteral("DocumentWindowTab");

// The window layout record "windowsInfo" of the user defaults, which the palette
// record file and the initial layout share.
inline const QString kWindowsInfo = QStringLiteral("windowsInfo");
inline const QString kLayoutVersion = QStringLiteral("version");
inline const QString kDocumentWindow = QStringLiteral("documentWindow");
inline const QString kWindowRect = QStringLiteral("windowRect");
inline const QString kToolWindow = QStringLiteral("toolWindow");
inline const QString kAlignWindow = QStringLiteral("alignWindow");
inline const QString kDockingWindow = QStringLiteral("dockingWindow");
inline const QString kPaletteFix = QStringLiteral("paletteFix");
inline const QString kIsDisplayFolderReference = QStringLiteral("isDisplayFolderReference");
inline const QString kFrameX = QStringLiteral("x");
inline const QString kFrameY = QStringLiteral("y");
inline const QString kFrameWidth = QStringLiteral("width");
inline const QString kFrameHeight = QStringLiteral("height");
inline const QString kVisible = QStringLiteral("visible");
inline const QString kButtonCountWidth = QStringLiteral("buttonCountWidth");
inline const QString kSelectedIndex = QStringLiteral("SelectedIndex");
inline const QString kUniqNo = QStringLiteral("uniqNo");
inline const QString kTabType = QStringLiteral("tabType");
inline const QString kTabPath = QStringLiteral("tabPath");
inline const QString kTabThumbSizeRate = QStringLiteral("tabThumbSizeRate");

// The collaboration with the photo-selection product: the user default naming
// the selection file in use, and the entries of the delegate's collaboration
// dictionary (AppDelegateState::pirolexInfoDict).
inline const QString kPirolexFilePath = QStringLiteral("pirolexFilePath");
// {"BookTypeKey", "SizeKey", "PageKey", "FinishKey"}: the product preset, texts.
inline const QString kPirolexProduct = QStringLiteral("pirolexProduct");
// The selection file's "AppVersion", as the file gives it.
inline const QString kPirolexVersion = QStringLiteral("pirolexVersion");
// The folder names in file order (QStringList).
inline const QString kPirolexOrder = QStringLiteral("pirolexOrder");
// The photos (QVariantList of TKRPirolexCollaboItem; TKRPirolexCollaboItem::itemsOf).
inline const QString kPirolexFileArray = QStringLiteral("pirolexFileArray");
// Posted (any thread) by every change of the collaboration switch, on or off
// alike; "object" holds the new state (bool). The shell shows or closes the
// collaboration's folder palette on it.
inline const QString kPirolexFlagNotification = QStringLiteral("PirolexCollaboFlagChanged");

} // namespace settings

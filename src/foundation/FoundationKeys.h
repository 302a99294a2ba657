#pragma once

#include <QString>

namespace foundation {

// Notification names and dictionary keys of the foundation.

// Posted per drawn object while pages render for a progress task; the user info
// holds under kProgressIndicatorValue the amount by which the bar (0 to 100) grows.
inline const QString kIncrementPINotification = QStringLiteral("IncrementPI");
inline const QString kProgressIndicatorValue = QStringLiteral("ProgressIndicatorValue");

// Reports of a photo-folder watcher (TKRQueue); posted with the watcher as sender
// and the file's path under kWatchingPathKey when the watcher has no delegate.
inline const QString kWatchingAddFile = QStringLiteral("WatchingAddFile");
inline const QString kWatchingDeleteFile = QStringLiteral("WatchingDeleteFile");
inline const QString kWatchingRenewFile = QStringLiteral("WatchingRenewFile");
inline const QString kWatchingPathKey = QStringLiteral("path");

// Posted by a MenuTextField, as sender, when editing ends with Return.
inline const QString kTextFieldEnterNotification = QStringLiteral("TEXTFIELDENTER");

// User defaults the foundation reads. The settings store (TKRConfigurationData)
// numbers and writes them; its other keys are its own.
inline const QString kOffice = QStringLiteral("office");
inline const QString kOfficeBookIndex = QStringLiteral("bookindex");
inline const QString kOfficePirolex = QStringLiteral("pirolex");
inline const QString kBookAttributes = QStringLiteral("BookAttributes");
inline const QString kColorSpaceFile = QStringLiteral("ColorSpaceFile");
inline const QString kColorSpaceKey = QStringLiteral("ColorSpaceKey");
inline const QString kDocumentWindowSetting = QStringLiteral("DocumentWindowSetting");
inline const QString kDocumentWindowRulerUnit = QStringLiteral("DocumentWindowRulerUnit");

// The product picture record of AppDelegateServices::getImageInfoOfParam.
inline const QString kImageInfoUrl = QStringLiteral("url");
inline const QString kImageInfoChecksum = QStringLiteral("checksum");

// Thumbnail grids. "SelectThumbnail" follows every selection change or refresh
// (sender: the grid); "ChangeScrollDirection" follows a switch between one
// row and a grid of cells, with the grid's type under platform's "object" key.
inline const QString kSelectThumbnail = QStringLiteral("SelectThumbnail");
inline const QString kChangeScrollDirection = QStringLiteral("ChangeScrollDirection");
// Posted when the folder a grid shows changed on disk (sender: the grid), and
// at the normal end of a thumbnail pass (no sender).
inline const QString kUpdateThumbnailFolderNotification = QStringLiteral("updateThumbnailFolderNotification");
inline const QString kUpdatingControlsAfterMakingThumbnail = QStringLiteral("UpdatingControlsAfterMakingThumbnail");
// The expand modes of the photo lists: Space on the large picture
// (sender: the picture) has the strip beside it open the simple preview; the
// part of the photo the picture shows at full size travels under "drawRect".
inline const QString kSimplePreviewDispModeNotification = QStringLiteral("SimplePreviewDispModeNotification");
inline const QString kDrawRectKey = QStringLiteral("drawRect");
// The user-info keys of the photo lists' notifications and of what their
// page strips and image information panes post to them: the selected photos,
// the active photo and its keywords, a preview picture and its file, and
// whether a photo went onto a page or off it.
inline const QString kThumbnailItemsKey = QStringLiteral("ThumbnailItems");
inline const QString kThumbnailItemKey = QStringLiteral("ThumbnailItem");
inline const QString kKeywordsKey = QStringLiteral("keywords");
inline const QString kImageKey = QStringLiteral("image");
inline const QString kFilePathKey = QStringLiteral("filePath");
inline const QString kAddKey = QStringLiteral("add");

// The private drag types of thumbnail grids; a grid class names its own.
inline const QString kBaseThumbnailDragging = QStringLiteral("BaseThumbnailDragging");
inline const QString kPageThumbnailDragging = QStringLiteral("PageThumbnailDragging");
inline const QString kGuideLineThumbnailDrapping = QStringLiteral("GuideLineThumbnailDrapping");
inline const QString kPageTemplateThumbnailDrapping = QStringLiteral("PageTemplateThumbnailDrapping");
inline const QString kBoxThumbnailDragging = QStringLiteral("BoxThumbnailDragging");
inline const QString kStencilThumbnailDragging = QStringLiteral("StencilThumbnailDragging");
inline const QString kSloppyThumbnailDragging = QStringLiteral("SloppyThumbnailDragging");
inline const QString kFolderThumbnailDragging = QStringLiteral("FolderThumbnailDragging");
inline const QString kOrganizerThumbnailDragging = QStringLiteral("OrganizerThumbnailDragging");
inline const QString kBoardThumbnailDragging = QStringLiteral("BoardThumbnailDragging");
inline const QString kIllustThumbnailDragging = QStringLiteral("IllustThumbnailDragging");
inline const QString kPirolexFolderThumbnailDrapping = QStringLiteral("PirolexFolderThumbnailDrapping");
// A drag payload: one archived object of this class whose kThumbnailListKey holds
// the list (file paths, or archived items).
inline const QString kThumbnailListClassName = QStringLiteral("ThumbnailList");
inline const QString kThumbnailListKey = QStringLiteral("list");

// A thumbnail item's file attributes.
inline const QString kFileSizeKey = QStringLiteral("FileSize");
inline const QString kFileModificationDateKey = QStringLiteral("FileModificationDate");
inline const QString kFileCreationDateKey = QStringLiteral("FileCreationDate");
// A thumbnail item's image properties: the top level, and the sub-dictionaries
// of EXIF and TIFF values (named by their tags).
inline const QString kImagePixelWidthKey = QStringLiteral("PixelWidth");
inline const QString kImagePixelHeightKey = QStringLiteral("PixelHeight");
inline const QString kImageOrientationKey = QStringLiteral("Orientation");
inline const QString kImageColorModelKey = QStringLiteral("ColorModel");
inline const QString kImageDepthKey = QStringLiteral("Depth");
inline const QString kImageHasAlphaKey = QStringLiteral("HasAlpha");
inline const QString kImageDpiWidthKey = QStringLiteral("DPIWidth");
inline const QString kImageDpiHeightKey = QStringLiteral("DPIHeight");
// The description of the embedded colour profile; absent without one.
inline const QString kImageProfileNameKey = QStringLiteral("ProfileName");
inline const QString kImageExifDictionaryKey = QStringLiteral("{Exif}");
inline const QString kImageTiffDictionaryKey = QStringLiteral("{TIFF}");
inline const QString kExifDateTimeOriginalKey = QStringLiteral("DateTimeOriginal");
inline const QString kExifDateTimeDigitizedKey = QStringLiteral("DateTimeDigitized");
inline const QString kTiffDateTimeKey = QStringLiteral("DateTime");
inline const QString kTiffMakeKey = QStringLiteral("Make");
inline const QString kTiffModelKey = QStringLiteral("Model");

} // namespace foundation

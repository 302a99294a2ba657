#pragma once

#include <QByteArray>
#include <QString>

// Notification names and dictionary keys of the album, its pages and the book
// spec dictionary.
namespace book {

// ---- Notifications the album posts or observes ----
// Object: the selection copy dictionary as the user info (no "object" entry).
inline const QString kCopyModeNotification = QStringLiteral("CopyModeNotification");
// Object: a list of page indexes; opens each page in a page window.
inline const QString kOpenPage = QStringLiteral("OpenPage");
// Object: a page index; writes that page's recovery-cache file.
inline const QString kCreatePageCashNotification = QStringLiteral("CreatePageCashNotification");
// No object, no user info; the photo-folder palettes rebuild their tool tips.
inline const QString kMakeToolTipOfFolder = QStringLiteral("makeToolTipOfFolder");
// Sender: the page whose thumbnail was rendered again.
inline const QString kUpdateThumbnailNotification = QStringLiteral("UpdateThumbnailNotification");

// ---- Page commands the album answers (object: a list of page indexes unless told) ----
inline const QString kClosePageNotification = QStringLiteral("ClosePageNotification");
// Only the first index is used by the two copies.
inline const QString kCopyPage = QStringLiteral("CopyPage");
inline const QString kPastePage = QStringLiteral("PastePage");
inline const QString kCopyGuideline = QStringLiteral("CopyGuideline");
inline const QString kPasteGuideline = QStringLiteral("PasteGuideline");
// Object: the new order; entry i is the index the page now at i had before.
inline const QString kReplacePageNotification = QStringLiteral("ReplacePageNotification");
inline const QString kExportPageData = QStringLiteral("ExportPageData");
inline const QString kReplacePageData = QStringLiteral("ReplacePageData");
inline const QString kClearPage = QStringLiteral("ClearPage");
inline const QString kExportJpegData = QStringLiteral("ExportJpegData");
inline const QString kExportJpegLowData = QStringLiteral("ExportJpegLowData");
// The four below carry no object.
inline const QString kExportAllPageJpegData = QStringLiteral("ExportAllPageJpegData");
inline const QString kExportAllPageJpegLowData = QStringLiteral("ExportAllPageJpegLowData");
inline const QString kReplaceJpegData = QStringLiteral("ReplaceJpegData");
inline const QString kReplaceAllPageJpegData = QStringLiteral("ReplaceAllPageJpegData");
// The album posts objects::kChangeProofEditFlagNotification after a re-order.
// Posted when every page of a page-split project has been read; user info
// {"changeFlag": true}.
inline const QString kChangeValidityOfButton = QStringLiteral("ChangeValidityOfButton");
inline const QString kChangeFlag = QStringLiteral("changeFlag");

// ---- The page-copy buffer ----
// The folder under the user root and the page file in it.
inline const QString kPageCopyFolder = QStringLiteral("cachePageCopy");
inline const QString kPageCopyFileName = QStringLiteral("PageCopy.tmp");

// ---- The copy dictionary of a selection ----
// Loose objects (copies), their pixel frames and source list indexes, ascending.
inline const QString kCopyArray = QStringLiteral("copyArray");
inline const QString kRectArray = QStringLiteral("rectArray");
inline const QString kZorderArray = QStringLiteral("zorderArray");
// Copies of the outermost groups, and their copied leaves with pixel frames and
// source indexes, ascending.
inline const QString kCopyGroupArray = QStringLiteral("copyGroupArray");
inline const QString kContainCopyArray = QStringLiteral("containCopyArray");
inline const QString kContainRectOldArray = QStringLiteral("containRectOldArray");
inline const QString kContainZorderOldArray = QStringLiteral("containZorderOldArray");
// The image effect of one copied photo or illustration.
inline const QString kCopyImageEffect = QStringLiteral("copyImageEffect");
// The sloppy border and stencil of one copied photo box, with their keys.
inline const QString kSloppyDic = QStringLiteral("sloppyDic");
inline const QString kSloppyColor = QStringLiteral("sloppyColor");
inline const QString kSloppyImagePath = QStringLiteral("sloppyImagePath");
inline const QString kSloppyImageOriginalPath = QStringLiteral("sloppyImageOriginalPath");
inline const QString kStencilDic = QStringLiteral("stencilDic");
inline const QString kStencilImagePath = QStringLiteral("stencilImagePath");
inline const QString kStencilImageOriginalPath = QStringLiteral("stencilImageOriginalPath");

// ---- The spec dictionary ----
inline const QString kBookSpecID = QStringLiteral("BookSpec_ID");
inline const QString kBookSpecVersion = QStringLiteral("BookSpec_Version");
inline const QString kBookSpecChecksum = QStringLiteral("BookSpec_Checksum");
inline const QString kDataFile = QStringLiteral("DataFile");
inline const QString kPageSet = QStringLiteral("Page_Set");
inline const QString kPreviewSet = QStringLiteral("Preview-Set");
inline const QString kAutoLayoutDelPageKey = QStringLiteral("AutoLayoutDelPageKey");
inline const QString kConverts = QStringLiteral("Converts");

// ---- Data-file entries (merged into each per-page spec dictionary) ----
inline const QString kDataFileID = QStringLiteral("DataFile_ID");
inline const QString kDataFileFilePath = QStringLiteral("DataFile_FilePath");
inline const QString kRemovable = QStringLiteral("removable");
inline const QString kDataFileName = QStringLiteral("DataFile_Name");
inline const QString kWhiteBase = QStringLiteral("WhiteBase");
inline const QString kSize = QStringLiteral("Size");
inline const QString kDPI = QStringLiteral("DPI");
inline const QString kOriginCoord = QStringLiteral("OriginCoord");
inline const QString kFlip = QStringLiteral("Flip");
inline const QString kFlipArea = QStringLiteral("Flip_Area");
inline const QString kFlipName = QStringLiteral("Flip_Name");
inline const QString kProof = QStringLiteral("Proof");
inline const QString kProofArea = QStringLiteral("Proof-Area");
inline const QString kProofAreaName = QStringLiteral("ProofArea-Name");
inline const QString kPreview = QStringLiteral("Preview");
inline const QString kPreviewID = QStringLiteral("Preview-ID");
inline const QString kPreviewArea = QStringLiteral("Preview-Area");
inline const QString kHGuideLineStop = QStringLiteral("HGuideLineStop");
inline const QString kVGuideLineStop = QStringLiteral("VGuideLineStop");
// ---- guide-line set files (outputGuideLine writes them, the palette reads
// them, the canvas applies the palette's reading) ----
inline const QString kGuideLineInformation = QStringLiteral("information");
inline const QString kGuideLineType = QStringLiteral("guidelinetype");
inline const QString kGuideLineUnit = QStringLiteral("unit");
inline const QString kGuideLineCount = QStringLiteral("guideline-count");
inline const QString kGuideLineXSection = QStringLiteral("X-guideline");
inline const QString kGuideLineYSection = QStringLiteral("Y-guideline");
inline const QString kFinishArea = QStringLiteral("FinishArea");
inline const QString kAdsorb = QStringLiteral("Adsorb");
inline const QString kLeft = QStringLiteral("Left");
inline const QString kRight = QStringLiteral("Right");
inline const QString kTop = QStringLiteral("Top");
inline const QString kBottom = QStringLiteral("Bottom");
inline const QString kFillArea = QStringLiteral("FillArea");
inline const QString kAlBoxMountArea = QStringLiteral("AlBoxMountArea");
inline const QString kBoxArea = QStringLiteral("BoxArea");
inline const QString kBoxAreaName = QStringLiteral("BoxAreaName");
inline const QString kBoxMountArea = QStringLiteral("BoxMountArea");
inline const QString kBoxMountAreaBox = QStringLiteral("BoxMountAreaBox");
inline const QString kBoxMountAreaMax = QStringLiteral("BoxMountAreaMax");
inline const QString kOffset = QStringLiteral("Offset");
inline const QString kAutofit = QStringLiteral("autofit");
inline const QString kWBLine = QStringLiteral("WBLine");
inline const QString kPDFLine = QStringLiteral("PDFLine");
inline const QString kPosition1 = QStringLiteral("Position1");
inline const QString kPosition2 = QStringLiteral("Position2");
inline const QString kDash = QStringLiteral("Dash");
inline const QString kColor = QStringLiteral("Color");
inline const QString kOpacity = QStringLiteral("Opacity");
inline const QString kWBQuadrangle = QStringLiteral("WBQuadrangle");
inline const QString kPDFQuadrangle = QStringLiteral("PDFQuadrangle");
inline const QString kRect = QStringLiteral("Rect");
inline const QString kType = QStringLiteral("Type");
inline const QString kSColor = QStringLiteral("SColor");
inline const QString kSOpacity = QStringLiteral("SOpacity");
inline const QString kFColor = QStringLiteral("FColor");
inline const QString kFOpacity = QStringLiteral("FOpacity");
inline const QString kPDFPageSize = QStringLiteral("PDFPageSize");
inline const QString kMaxImageSize = QStringLiteral("MaxImageSize");
inline const QString kWhiteBasePath = QStringLiteral("WhiteBasePath");
inline const QString kPdfPath = QStringLiteral("PdfPath");

// ---- Layout-box template files (INI sections and keys) ----
inline const QString kTemplateInformation = QStringLiteral("information");
inline const QString kTemplateBoxId = QStringLiteral("boxid");
// A box section is this prefix and the box number from 1: "num1", "num2", ...
inline const QString kTemplateBoxSectionPrefix = QStringLiteral("num");
inline const QString kTemplateOffset = QStringLiteral("offset");
inline const QString kTemplateX1 = QStringLiteral("x1");
inline const QString kTemplateY1 = QStringLiteral("y1");
inline const QString kTemplateX2 = QStringLiteral("x2");
inline const QString kTemplateY2 = QStringLiteral("y2");
inline const QString kTemplateRotate = QStringLiteral("rotate");
inline const QString kTemplateFit = QStringLiteral("fit");
inline const QString kTemplateFixed = QStringLiteral("fixed");
inline const QString kTemplateFixedOn = QStringLiteral("on");
inline const QString kTemplateType = QStringLiteral("type");
inline const QString kTemplateTypeBox = QStringLiteral("box");

// ---- Boxes of a template placed on a box area ----
inline const QString kBoxIndex = QStringLiteral("box_index");
// A rectangle text ("{{x, y}, {w, h}}") in page pixels.
inline const QString kBoxRect = QStringLiteral("box_rect");
inline const QString kBoxDegree = QStringLiteral("box_degree");
inline const QString kBoxFit = QStringLiteral("box_fit");
inline const QString kBoxFixed = QStringLiteral("box_fixed");

// ---- Undo records of a layout box applied to a page ----
// 0 the object was removed ("index"), 1 moved or changed (its inside
// information before, "index" and "newIndex"), 2 created ("newIndex").
inline const QString kLayoutStatus = QStringLiteral("status");
inline const QString kLayoutIndex = QStringLiteral("index");
inline const QString kLayoutNewIndex = QStringLiteral("newIndex");

// ---- Path records ----
inline const QString kLine = QStringLiteral("Line");
inline const QString kArc = QStringLiteral("Arc");
inline const QString kCenterPoint = QStringLiteral("CenterPoint");
inline const QString kXRadius = QStringLiteral("XRadius");
inline const QString kYRadius = QStringLiteral("YRadius");

// ---- Page-set, preview-set and conversion records ----
inline const QString kBookType = QStringLiteral("BookType");
inline const QString kPage = QStringLiteral("Page");
inline const QString kFinish = QStringLiteral("Finish");
inline const QString kColorSpace = QStringLiteral("ColorSpace");
inline const QString kDocument = QStringLiteral("Document");
inline const QString kDocumentFile = QStringLiteral("Document_File");
inline const QString kDocumentIOFileName = QStringLiteral("Document_IOFileName");
inline const QString kDocumentPDFTitle = QStringLiteral("Document_PDFTitle");
inline const QString kDocumentName = QStringLiteral("Document_Name");
inline const QString kDocumentAreaId = QStringLiteral("Document_AreaId");
inline const QString kConv = QStringLiteral("Conv");
inline const QString kConvRule = QStringLiteral("ConvRule");
inline const QString kConvRuleFrom = QStringLiteral("ConvRule_From");
inline const QString kConvRuleTo = QStringLiteral("ConvRule_To");
inline const QString kConvRuleNoConvert = QStringLiteral("ConvRule_NoConvert");
// A comma list holding this matches every value.
inline const QString kAll = QStringLiteral("ALL");

// ---- A page's path dictionaries (white-base and PDF paths) ----
inline const QString kPathDash = QStringLiteral("dash");
inline const QString kPathLineColor = QStringLiteral("lineColor");
inline const QString kPathFillColor = QStringLiteral("fillColor");
inline const QString kPathLineOpacity = QStringLiteral("lineOpacity");
inline const QString kPathFillOpacity = QStringLiteral("fillOpacity");
inline const QString kPathJointArray = QStringLiteral("jointArray");

// ---- Records of the page's object list ----
// A removal record: 1 the object left the list, 2 only the photo left a fixed
// box (the record is then the box's inside information), 0 nothing was removed.
inline const QString kRemoveType = QStringLiteral("REMOVE_TYPE");
// An object's index in the page's list, in removal records and inside information.
inline const QString kObjectIndex = QStringLiteral("OBJECT_INDEX");

// ---- Texts of the string table ----
inline const QString kStrCommonUntitled = QStringLiteral("STR_COMMON_UNTITLED");
// Caution icons: tool tips, and the warnings of the order output (the latter
// two with the maximum and the minimum limit set in).
inline const QString kStrCautionMin = QStringLiteral("STR_MENU_O_P_FORMAT_CAUTION_MIN");
inline const QString kStrCautionMax = QStringLiteral("STR_MENU_O_P_FORMAT_CAUTION_MAX");
inline const QString kStrCautionGapBoxToImage = QStringLiteral("STR_MENU_O_P_FORMAT_GAP_BOX_TO_IMAGE");
inline const QString kStrCautionPdfInvalidImageRatio = QStringLiteral("STR_WARNING_CAUTION_PDF_INVALID_IMAGE_RATIO");
inline const QString kStrCautionPdf = QStringLiteral("STR_WARNING_CAUTION_PDF");
inline const QString kStrCautionPdfGapBoxToImage = QStringLiteral("STR_WARNING_CAUTION_PDF_GAP_BOX_TO_IMAGE");
// The warning about photos larger than the product takes, and its check box.
inline const QString kStrGiantImageMessage = QStringLiteral("STR_GIANT_IMAGE_MESSAGE");
inline const QString kStrGiantImageNoDisplay = QStringLiteral("STR_GIANT_IMAGE_MESSAGE_NO_DISPLAY_CHECK");
// Questions and warnings of the album's save, read and page commands.
inline const QString kStrCommonConfirmation = QStringLiteral("STR_COMMON_CONFIRMATION");
inline const QString kStrCommonYesBtn = QStringLiteral("STR_COMMON_YES_BTN");
inline const QString kStrCommonNoBtn = QStringLiteral("STR_COMMON_NO_BTN");
inline const QString kStrPirolexNoPirolexFile = QStringLiteral("STR_PIROLEX_NO_PIROLEX_FILE");
inline const QString kStrWarningOpenVer24Earlier = QStringLiteral("STR_WARNING_OPEN_VER24_EARLIER");
// Both take the missing path for "%@".
inline const QString kStrWarningBrokenLink = QStringLiteral("STR_WARNING_BROKEN_LINK");
inline const QString kStrWarningBrokenLinkJpeg = QStringLiteral("STR_WARNING_BROKEN_LINK_JPEG");
inline const QString kStrPageClearWarningTitle = QStringLiteral("STR_PAIN_PAGE_CLEAR_WARNING_TITLE");
inline const QString kStrPageClearWarning = QStringLiteral("STR_PAIN_PAGE_CLEAR_WARNING");
inline const QString kStrPageClearWarningOkBtn = QStringLiteral("STR_PAIN_PAGE_CLEAR_WARNING_OK_BTN");
inline const QString kStrPageClearWarningCancelBtn = QStringLiteral("STR_PAIN_PAGE_CLEAR_WARNING_CANCEL_BTN");

// ---- Page pictures ----
// What written page pictures name as their maker.
inline const QByteArray kJpegSoftware = QByteArrayLiteral("VUZAVUZOD DUVER");
// The name of a page's text bitmap: the prefix, then the text's number.
inline const QString kTextBitmapFileFormat = QStringLiteral("%@Text%02ld.bmp");
// The entry of one text bitmap.
inline const QString kTextDataPath = QStringLiteral("TextDataPath");
inline const QString kTextPixelSize = QStringLiteral("TextPixelSize");
inline const QString kTextPosition = QStringLiteral("TextPosition");
inline const QString kTextColor = QStringLiteral("TextColor");

// ---- Guide lines ----
// The guide-line info dictionary: the vertical (x) and horizontal (y) positions.
inline const QString kPosVArray = QStringLiteral("posVArray");
inline const QString kPosHArray = QStringLiteral("posHArray");

// ---- Counts of photos or boxes by shape, as layouts are chosen by them ----
inline const QString kShapeSquare = QStringLiteral("square");
inline const QString kShapeVertical = QStringLiteral("vertical");
inline const QString kShapeHorizontal = QStringLiteral("horizontal");

// ---- A page's image paths handed out around a save ----
// One path dictionary per object, and one per organizer record.
inline const QString kAllImageObject = QStringLiteral("Object");
inline const QString kAllImageOrganizer = QStringLiteral("Organizer");
// An organizer record's entry.
inline const QString kAllImageOriginalPath = QStringLiteral("OriginalPath");
inline const QString kAllImageCachePath = QStringLiteral("CachePath");

// ---- Folders and names of a packaged project's images ----
inline const QString kPackagePictureFolder = QStringLiteral("Picture");
inline const QString kPackageMaskFolder = QStringLiteral("Mask");
inline const QString kPackageSlopyFolder = QStringLiteral("Slopy");
inline const QString kPackageBoardFolder = QStringLiteral("Board");
// Illustrations whose picture only the image cache holds.
inline const QString kPackageIllustFolder = QStringLiteral("Illust");
inline const QString kPackageOrganizerFolder = QStringLiteral("Organizer");
inline const QString kPackageSlopyName = QStringLiteral("Slopy-%1.%2");
inline const QString kPackageMaskName = QStringLiteral("Mask-%1.%2");
inline const QString kPackageLinkExtension = QStringLiteral("lnk");

// ---- Payloads of photo drops and applies ----
// An organizer or collaboration item: the image to show, the photo it stands
// for, and its rotation in degrees ("rorate" in drops, "rotate" in applies).
inline const QString kDropFilePath = QStringLiteral("filePath");
inline const QString kDropOriginalPath = QStringLiteral("originalPath");
inline const QString kDropRotation = QStringLiteral("rorate");
inline const QString kApplyRotation = QStringLiteral("rotate");

// ---- Texts turned into pictures ----
// No object: every text of every page becomes a picture.
inline const QString kRasterizeAllPageText = QStringLiteral("RasterizeAllPageText");
// The folder of the user root that holds the pictures.
inline const QString kRasterizeCacheFolder = QStringLiteral("cache");
inline const QString kStrCommonWarningTitle = QStringLiteral("STR_COMMON_WARNING_TITLE");
inline const QString kStrWarningFailRasterize = QStringLiteral("STR_WARNING_FAIL_RASTERIZE");
inline const QString kStrCommonOkBtn = QStringLiteral("STR_COMMON_OK_BTN");
inline const QString kStrPrgTitleRasterizing = QStringLiteral("STR_PRG_TITLE_RASTERIZING");
inline const QString kStrPrgTitleDrawBgAllPages = QStringLiteral("STR_PRG_TITLE_DRAW_BG_ALL_PAGES");
inline const QString kStrPrgMessage = QStringLiteral("STR_PRG_MESSAGE");

} // namespace book

#pragma once

#include "foundation/FoundationKeys.h"

#include <QString>

// Names and keys of the autolayout's options, captions and fill.
namespace autolayout {

// The stored options: the "option" dictionary of the "AutolayoutInfo" settings.
inline const QString kOptionCaption = QStringLiteral("caption");
inline const QString kOptionPosition1 = QStringLiteral("position1");
inline const QString kOptionPosition2 = QStringLiteral("position2");
inline const QString kOptionFontName = QStringLiteral("fontName");
inline const QString kOptionFontR = QStringLiteral("fontR");
inline const QString kOptionFontG = QStringLiteral("fontG");
inline const QString kOptionFontB = QStringLiteral("fontB");
inline const QString kOptionFontSize = QStringLiteral("fontSize");
inline const QString kOptionStartNum = QStringLiteral("startNum");
inline const QString kOptionFormatNum = QStringLiteral("formatNum");
inline const QString kOptionKeyline = QStringLiteral("keyline");
inline const QString kOptionKeylineR = QStringLiteral("keylineR");
inline const QString kOptionKeylineG = QStringLiteral("keylineG");
inline const QString kOptionKeylineB = QStringLiteral("keylineB");
inline const QString kOptionIsBackColor = QStringLiteral("isBackColor");
inline const QString kOptionBackgroundR = QStringLiteral("backgroundR");
inline const QString kOptionBackgroundG = QStringLiteral("backgroundG");
inline const QString kOptionBackgroundB = QStringLiteral("backgroundB");

// The system settings' caption sequence token, and the token used without one.
inline const QString kAutoLayoutSection = QStringLiteral("AUTO_LAYOUT");
inline const QString kCaptionSequenceFormat = QStringLiteral("CAPTION_SEQUENCE_FORMAT");
inline const QString kDefaultCaptionSequenceToken = QStringLiteral("#");

// The fill: started by "AutoSetThumbnailsNotification" ("thumbArray": the
// photo list, TKRAutolayoutThumbnailItem::ItemList; "ShowProgressIndicator":
// bool, absent = false); ends with "AutolayoutUsedImageChanged"
// ("usedImageThumbArray": the photos placed, an ItemList).
inline const QString kAutoSetThumbnailsNotification = QStringLiteral("AutoSetThumbnailsNotification");
inline const QString kThumbArrayKey = QStringLiteral("thumbArray");
inline const QString kShowProgressIndicatorKey = QStringLiteral("ShowProgressIndicator");
inline const QString kAutolayoutUsedImageChanged = QStringLiteral("AutolayoutUsedImageChanged");
inline const QString kUsedImageThumbArrayKey = QStringLiteral("usedImageThumbArray");

// The photo pane's notifications (sender: the pane). "AutoSelectThumbnailChanged"
// ("ThumbnailItems": the selected photos, an ItemList; "ThumnailIndex", as
// spelt: their whole-list positions, QList<qint64>), "AutoMutiSelectPageThumbnailChanged"
// ("MultiSelect": bool), "AutoActiveThumbnailChanged" ("ThumbnailItem": the
// photo, an ItemRef; "keywords": QStringList; no userInfo without a photo),
// "AutoPreviewImageCreated" ("image": the photo's whole picture, a QImage;
// "filePath": the photo's file).
inline const QString kAutoSelectThumbnailChanged = QStringLiteral("AutoSelectThumbnailChanged");
using foundation::kThumbnailItemsKey;
inline const QString kThumnailIndexKey = QStringLiteral("ThumnailIndex");
inline const QString kAutoMutiSelectPageThumbnailChanged = QStringLiteral("AutoMutiSelectPageThumbnailChanged");
inline const QString kMultiSelectKey = QStringLiteral("MultiSelect");
inline const QString kAutoActiveThumbnailChanged = QStringLiteral("AutoActiveThumbnailChanged");
using foundation::kThumbnailItemKey;
using foundation::kKeywordsKey;
inline const QString kAutoPreviewImageCreated = QStringLiteral("AutoPreviewImageCreated");
using foundation::kImageKey;
// Posted by the expand mode's large picture with the part it shows at full
// size, in the turned photo's pixels, under "drawRect" (a QRectF; empty once
// fitted again); the image information pane frames it.
inline const QString kAutoImageInfoStrokeRect = QStringLiteral("AutoImageInfoStrokeRect");
inline const QString& kDrawRectKey = foundation::kDrawRectKey;

// What the photo pane hears of the page area: "AutoPageThumbnailChanged"
// ("add": bool, "object": the photo, an ItemRef), "AutoActivePageChanged" and
// "AutoASelectThumbnailInPageThumbnailChanged" ("ThumbnailItems",
// "ThumbnailItemsIndex": QList<qint64>), "AutoThumbnailScrollChange",
// "AutoReplacePageThumbNotification" ("thumbPathArray": QStringList),
// "AutoRedrawPageThumbnails"; of the image information pane
// "AutoKeywordReplacedNotification" ("filePath", "keywords").
inline const QString kAutoPageThumbnailChanged = QStringLiteral("AutoPageThumbnailChanged");
using foundation::kAddKey;
inline const QString kAutoActivePageChanged = QStringLiteral("AutoActivePageChanged");
inline const QString kAutoASelectThumbnailInPageThumbnailChanged =
    QStringLiteral("AutoASelectThumbnailInPageThumbnailChanged");
inline const QString kThumbnailItemsIndexKey = QStringLiteral("ThumbnailItemsIndex");
inline const QString kAutoThumbnailScrollChange = QStringLiteral("AutoThumbnailScrollChange");
inline const QString kAutoReplacePageThumbNotification = QStringLiteral("AutoReplacePageThumbNotification");
inline const QString kThumbPathArrayKey = QStringLiteral("thumbPathArray");
inline const QString kAutoRedrawPageThumbnails = QStringLiteral("AutoRedrawPageThumbnails");
inline const QString kAutoKeywordReplacedNotification = QStringLiteral("AutoKeywordReplacedNotification");
using foundation::kFilePathKey;

// The fill's progress window.
inline const QString kStrAutoLayoutSetTitle = QStringLiteral("STR_AUTO_LAYOUT_SET_TITLE");
inline const QString kStrAutoLayoutSetMsg = QStringLiteral("STR_AUTO_LAYOUT_SET_MSG");

// The window: "AutolayoutCloseAutolayoutWindow" when it closes (sender: its
// controller; "retCode": 1 finished, 0 otherwise), the page arrows'
// "AutoLeftThumbnailPage" and "AutoRightThumbnailPage", and the page area's
// "AutoReplacePageNotification" after pages moved ("pageIndexArray": the old
// page indexes in their new order).
inline const QString kAutolayoutCloseAutolayoutWindow = QStringLiteral("AutolayoutCloseAutolayoutWindow");
inline const QString kAutoLeftThumbnailPage = QStringLiteral("AutoLeftThumbnailPage");
inline const QString kAutoRightThumbnailPage = QStringLiteral("AutoRightThumbnailPage");
inline const QString kAutoReplacePageNotification = QStringLiteral("AutoReplacePageNotification");
inline const QString kPageIndexArrayKey = QStringLiteral("pageIndexArray");

// The drags the page area takes: a page of its own ("AutoPageThumbnailDragging":
// an archived number, the page's index) and templates from the layout-box
// chooser ("AutoBoxThumbnailDragging": archived template items).
inline const QString kAutoPageThumbnailDragging = QStringLiteral("AutoPageThumbnailDragging");
inline const QString kAutoBoxThumbnailDragging = QStringLiteral("AutoBoxThumbnailDragging");

} // namespace autolayout

#pragma once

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

// The fill's progress window.
inline const QString kStrAutoLayoutSetTitle = QStringLiteral("STR_AUTO_LAYOUT_SET_TITLE");
inline const QString kStrAutoLayoutSetMsg = QStringLiteral("STR_AUTO_LAYOUT_SET_MSG");

} // namespace autolayout

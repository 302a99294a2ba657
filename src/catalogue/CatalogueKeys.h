#pragma once

#include "model/book/BookKeys.h"
#include "project/ProjectKeys.h"

#include <QString>

// Names of the book catalogue: the keys of the book index model and of the
// restricted catalogue of conversion targets, which share one shape. The entry
// names the project code reads too are project/ProjectKeys.h's, and the book
// spec's conversion names model/book/BookKeys.h's; they are referred to here so
// that the catalogue reads them under one namespace.
namespace catalogue {

// ---- The index model ----
inline const QString kBookIndexID = QStringLiteral("BookIndex_ID");
inline const QString kBookIndexVersion = QStringLiteral("BookIndex_Version");
inline const QString kBookIndexChecksum = QStringLiteral("BookIndex_Checksum");

// The lists of the model and of the restricted catalogue.
inline const QString& kBookTypeList = book::kBookType;     // "BookType"
inline const QString& kSizeList = book::kSize;             // "Size"
inline const QString& kPageList = book::kPage;             // "Page"
inline const QString& kFinishList = book::kFinish;         // "Finish"
inline const QString& kColorSpaceList = book::kColorSpace; // "ColorSpace"
// The definition-file lists, one entry per "spec", "orderform", "xmlfmt", "ui".
inline const QString kBookSpecList = QStringLiteral("BookSpec");
inline const QString kOrderFormList = QStringLiteral("OrderForm");
inline const QString kXMLFormatList = QStringLiteral("XMLFormat");
inline const QString kUIList = QStringLiteral("UI");
inline const QString kFilePath = QStringLiteral("FilePath");

// Items and the scope lists of sets and file entries: an item's code, its raw
// text and its display name; a scope list is named after the code it holds.
inline const QString& kBookTypeCode = project::kBookTypeCode;
inline const QString& kBookTypeRaw = project::kBookTypeRaw;
inline const QString kBookTypeName = QStringLiteral("BookType_Name");
inline const QString& kBookSizeSet = project::kBookSizeSet;
inline const QString& kBookSizeCode = project::kBookSizeCode;
inline const QString& kBookSizeRaw = project::kBookSizeRaw;
inline const QString kBookSizeName = QStringLiteral("BookSize_Name");
inline const QString& kPageSet = project::kPageSet;
inline const QString& kPageCode = project::kPageCode;
inline const QString& kPageRaw = project::kPageRaw;
inline const QString kPageName = QStringLiteral("Page_Name");
inline const QString& kFinishingSet = project::kFinishingSet;
inline const QString& kFinishingCode = project::kFinishingCode;
inline const QString& kFinishingRaw = project::kFinishingRaw;
inline const QString kFinishingName = QStringLiteral("Finishing_Name");
inline const QString& kColorSpaceSet = project::kColorSpaceSet;
inline const QString& kColorSpaceCode = project::kColorSpaceCode;
inline const QString& kColorSpaceRaw = project::kColorSpaceRaw;
inline const QString& kColorSpaceFile = project::kColorSpaceFile;
inline const QString kColorSpaceName = QStringLiteral("ColorSpace_Name");

// A scope code that stands for every code of its kind.
inline const QString& kAllCodes = book::kAll;

// ---- The conversion table (one entry per target "conv") ----
inline const QString& kConvRule = book::kConvRule;
inline const QString& kConvRuleFrom = book::kConvRuleFrom;
inline const QString& kConvRuleTo = book::kConvRuleTo;
inline const QString& kConvRuleNoConvert = book::kConvRuleNoConvert;

// ---- Texts of the string table ----
// The pickers' first book type, standing for no choice.
inline const QString kStrLangNotSelected = QStringLiteral("STR_LANG_NOTSELECTED");

} // namespace catalogue

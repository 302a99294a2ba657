#pragma once

#include "model/book/BookKeys.h"

#include <QString>

#include <string>

// Names of the project files' folder: the engine's failure texts, the keys of
// the identifier file, and the keys of the book index lists the project code
// reads (the catalogue's reader fills them under these names).
namespace project {

// ---- What the XML builders that answer text give instead of XML ----
// Not enough room for a copy on the target's volume.
inline const std::string kErrorSaveDiskfull = "ErrorSaveDiskfull";
// Any other failure.
inline const std::string kErrorCreateData = "ErrorCreateData";

// ---- Localised texts of the engine's failures ----
inline const QString kStrErrorProjectOpen = QStringLiteral("STR_ERROR_PROJECT_OPEN");
// The file was written by a newer version of the program.
inline const QString kStrErrorProjectOpenVersionError = QStringLiteral("STR_ERROR_PROJECT_OPEN_VERSION_ERROR");
inline const QString kStrErrorProjectSave = QStringLiteral("STR_ERROR_PROJECT_SAVE");
// The disk of the target or of its image folder is full.
inline const QString kStrErrorProjectSaveDiskfull = QStringLiteral("STR_ERROR_PROJECT_SAVE_DISKFULL");
// A page's content could not be written.
inline const QString kStrErrorPageSaveDetail = QStringLiteral("STR_ERROR_PAGE_SAVE_DETAIL");
// A photo of the page is missing; a format taking the photo's path.
inline const QString kStrErrorPageSaveBrokenLink = QStringLiteral("STR_ERROR_PAGE_SAVE_BROKEN_LINK");
// The page file was written by a newer version of the program.
inline const QString kStrErrorPageOpenVersionError = QStringLiteral("STR_ERROR_PAGE_OPEN_VERSION_ERROR");
// A page file that cannot be read, is damaged or fits none of the chosen pages.
inline const QString kStrPageReplaceWarningLoadData = QStringLiteral("STR_PAGE_REPLACE_WARNING_LOAD_DATA");
// No pages, or pages that are not in the book, were chosen.
inline const QString kStrPageReplaceWarningSelectPageUnjust =
    QStringLiteral("STR_PAGE_REPLACE_WARNING_SELECT_PAGE_UNJUST");
// A linked book and a page file that carries its images.
inline const QString kStrPageReplaceWarningReplaceDisableStyle =
    QStringLiteral("STR_PAGE_REPLACE_WARNING_REPLACE_DISABLE_STYLE");
// The page's product cannot be converted into the book's.
inline const QString kStrPageReplaceWarningReplaceDisable = QStringLiteral("STR_PAGE_REPLACE_WARNING_REPLACE_DISABLE");
// Leaving link mode while a linked photo is missing; one placeholder, the path.
inline const QString kStrErrorProjectSaveBrokenLink = QStringLiteral("STR_ERROR_PROJECT_SAVE_BROKEN_LINK");
// No room for a page file or page template on the target's volume.
inline const QString kStrErrorPageSaveDiskfull = QStringLiteral("STR_ERROR_PAGE_SAVE_DISKFULL");
// A linked photo of a page to be saved as a page template is missing; its
// path is the text's one argument.
inline const QString kStrErrorPageTemplateSaveBrokenLink = QStringLiteral("STR_ERROR_PAGE_TEMPLATE_SAVE_BROKEN_LINK");

// ---- The system settings the engine reads ----
// Base64 text of an embedded image is cut into chunks of LIMIT_NUM x 1024
// characters; 0 or no key means the default.
inline const QString kImageSeparateLimitSection = QStringLiteral("IMAGE_SEPARATE_LIMIT");
inline const QString kImageSeparateLimitNum = QStringLiteral("LIMIT_NUM");
inline constexpr quint32 kDefaultImageSeparateLimit = 10240;

// ---- The identifier file ("<project name>.idset" in the user root) ----
inline const QString kIdSetSection = QStringLiteral("IDSET");
// Overrides the book's file identifier in a project header.
inline const QString kIdSetFileId = QStringLiteral("fileid");

// ---- Entries of the book index lists (ProjectBookIndexReader) ----
// Book types: one entry per type.
inline const QString kBookTypeCode = QStringLiteral("BookType_Code");
inline const QString kBookTypeRaw = QStringLiteral("BookType_Raw");
// Size groups: "BookType_Code" (a list) and the set of sizes.
inline const QString kBookSizeSet = QStringLiteral("BookSize_Set");
inline const QString kBookSizeCode = QStringLiteral("BookSize_Code");
inline const QString kBookSizeRaw = QStringLiteral("BookSize_Raw");
// Page groups: "BookType_Code", "BookSize_Code" (lists) and the set of page
// counts, "Page_Set" as in the book spec.
inline const QString& kPageSet = book::kPageSet;
inline const QString kPageCode = QStringLiteral("Page_Code");
inline const QString kPageRaw = QStringLiteral("Page_Raw");
// Finish groups: "BookType_Code", "BookSize_Code", "Page_Code" (lists) and the set of finishes.
inline const QString kFinishingSet = QStringLiteral("Finishing_Set");
inline const QString kFinishingCode = QStringLiteral("Finishing_Code");
inline const QString kFinishingRaw = QStringLiteral("Finishing_Raw");
// Colour-space groups: the four code lists above and the set of colour spaces.
inline const QString kColorSpaceSet = QStringLiteral("ColorSpace_Set");
inline const QString kColorSpaceCode = QStringLiteral("ColorSpace_Code");
inline const QString kColorSpaceFile = QStringLiteral("ColorSpace_File");
inline const QString kColorSpaceRaw = QStringLiteral("ColorSpace_Raw");
// A code in an index list that stands for every value ("ALL"); only these exact
// capitals.
inline const QString& kAllCodes = book::kAll;

} // namespace project

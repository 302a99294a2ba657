#pragma once

#include <QString>

// Names the project flows post, read and show.
namespace project {

// ---- Notifications (the album is the sender where one is carried) ----
inline const QString kCreateNewAlbum = QStringLiteral("CreateNewAlbum");
inline const QString kDeleteCurrentAlbum = QStringLiteral("DeleteCurrentAlbum");
inline const QString kSortImageToPage = QStringLiteral("SortImageToPage");
// The close notifications' user information: 1 when the window finished with a book.
inline const QString kRetCode = QStringLiteral("retCode");

// ---- The product change ----
inline const QString kProofBookInfo = QStringLiteral("ProofBookInfo");

// ---- Extensions the open checks look at ----
inline const QString kTemplateProjectExtension = QStringLiteral("vd2template");
inline const QString kPageSplitProjectExtension = QStringLiteral("vd2m");

// ---- Palette tabs ----
inline constexpr int kPaletteTabFolder = 9;
inline constexpr int kPaletteTabPirolex = 16;

// ---- Texts ----
inline const QString kStrWarningNotSaveProjectTitle = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_TITLE");
inline const QString kStrWarningNotSaveProject = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT");
inline const QString kStrWarningNotSaveProjectYesBtn = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_YES_BTN");
inline const QString kStrWarningNotSaveProjectCancelBtn = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_CANCEL_BTN");
inline const QString kStrWarningNotSaveProjectNoBtn = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_NO_BTN");
inline const QString kStrConvWorning1 = QStringLiteral("STR_CONV_WORNING_1");
inline const QString kStrConvWorning4 = QStringLiteral("STR_CONV_WORNING_4");
inline const QString kStrConvWorning5 = QStringLiteral("STR_CONV_WORNING_5");
inline const QString kStrConvWorningOkBtn = QStringLiteral("STR_CONV_WORNING_OK_BTN");
inline const QString kStrConvWorningCancelBtn = QStringLiteral("STR_CONV_WORNING_CANCEL_BTN");
inline const QString kStrConvWorningIncreaseTitle = QStringLiteral("STR_CONV_WORNING_INCREASE_TITLE");
inline const QString kStrConvWorningDecreaseTitle = QStringLiteral("STR_CONV_WORNING_DECREASE_TITLE");

} // namespace project

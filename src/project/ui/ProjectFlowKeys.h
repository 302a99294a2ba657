#pragma once

#include <QString>

// Names the project flows post, read and show.
namespace project {

// ---- Notifications (the album is the sender where one is carried) ----
inline const QString kCreateNewAlbum = QStringLiteral("CreateNewAlbum");
inline const QString kDeleteCurrentAlbum = QStringLiteral("DeleteCurrentAlbum");
inline const QString kSortImageToPage = QStringLiteral("SortImageToPage");
// The collaboration's folder palette reads its selection again (no object, no user info).
inline const QString kReloadPirolexFolder = QStringLiteral("ReloadPirolexFolder");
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

// ---- The file flows ----
// The project save panel with its save-type choice.
inline constexpr int kProjectSaveTypePanel = 1;
// The alert window's preset that warns of a folder named like a packaged project, and its OK.
inline constexpr int kSameFolderAlertPreset = 0;
inline constexpr int kAlertWindowOK = 1;
// The folders the file panels start in: projects (1), pages and their JPEGs
// (2), photos (3).
inline const QString kDefaultOpenSaveDirPath1 = QStringLiteral("DefaultOpenSaveDirPath1");
inline const QString kDefaultOpenSaveDirPath2 = QStringLiteral("DefaultOpenSaveDirPath2");
inline const QString kDefaultOpenSaveDirPath3 = QStringLiteral("DefaultOpenSaveDirPath3");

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

// (the common untitled name, OK and the broken-link text are book::'s)
inline const QString kStrCommonCancelBtn = QStringLiteral("STR_COMMON_CANCEL_BTN");
inline const QString kStrWarningNotOverwriteSaveProject = QStringLiteral("STR_WARNING_NOT_OVERWRITE_SAVE_PROJECT");
inline const QString kStrWarningLinkNotSaveProject = QStringLiteral("STR_WARNING_LINK_NOT_SAVE_PROJECT");
inline const QString kStrWarningBrokenLinkOpenProject = QStringLiteral("STR_WARNING_BROKEN_LINK_OPENPROJECT");
inline const QString kStrAutoWarningNotSaveProjectTitle = QStringLiteral("STR_AUTO_WARNING_NOT_SAVE_PROJECT_TITLE");
inline const QString kStrAutoWarningNotSaveProject = QStringLiteral("STR_AUTO_WARNING_NOT_SAVE_PROJECT");

} // namespace project

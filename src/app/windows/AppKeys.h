#pragma once

#include "autolayout/AutolayoutKeys.h"
#include "canvas/CanvasKeys.h"
#include "organizer/OrgWindowKeys.h"
#include "palettes/PalettesKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"

#include <QString>

// Names the application shell posts, observes and stores.
namespace appkeys {

// Posted by the organizer and autolayout windows when they close, with "retCode".
inline const QString& kOrgCloseOrgWindow = organizer::kOrgCloseOrgWindow;
inline const QString& kAutolayoutCloseAutolayoutWindow = autolayout::kAutolayoutCloseAutolayoutWindow;

// Commands the tool palette and the menu post, handled for the whole application.
inline const QString& kToolPreview = canvas::kToolPreview;
inline const QString& kToolPdf = canvas::kToolPdf;
inline const QString& kToolConvertBookType = canvas::kToolConvertBookType;
inline const QString kSimplePreview = QStringLiteral("SimplePreview");
inline const QString kReLinkLayoutNotification = QStringLiteral("ReLinkLayoutNotification");
// The linked-image list: a re-link (object: the list; user info the three keys
// below) and the number of photos still missing ("titleImageCnt").
inline const QString kReLinkClickThumbPath = QStringLiteral("ReLinkClickThumbPath");
inline const QString kReLinkSelectPath = QStringLiteral("ReLinkSelectPath");
inline const QString kReLinkOtherFlg = QStringLiteral("ReLinkOtherFlg");
inline const QString kReLinkTitleNotification = QStringLiteral("ReLinkTitleNotification");
inline const QString kTitleImageCnt = QStringLiteral("titleImageCnt");
inline const QString kRebuildCacheOfBoxData = QStringLiteral("RebuildCacheOfBoxData");

// Page tabs. Selection: user info kTabPage / kTabIndex (one of them -1) and
// kTabWinNo, the window number of the strip's window.
inline const QString kDocumentTabChanged = QStringLiteral("DocumentTabChanged");
inline const QString kTabPage = QStringLiteral("Page");
inline const QString kTabIndex = QStringLiteral("Index");
inline const QString kTabWinNo = QStringLiteral("WinNo");
// Object: a foundation::DockingTabNotifyInfo.
inline const QString& kCloseTKRTab = canvas::kCloseTKRTab;
inline const QString kMoveTKRTabForNewWin = QStringLiteral("MoveTKRTabForNewWin");
inline const QString kMoveTKRTabForExistWin = QStringLiteral("MoveTKRTabForExistWin");
// A page window closed (no object); the preferences were saved (flags not read here).
inline const QString& kCloseDocumentViewNotification = palettes::kCloseDocumentViewNotification;
inline const QString& kChangeValueFromOption = settings::kChangeValueFromOption;
// The collaboration's folder palette reads its selection again (no object, no user info).
inline const QString& kReloadPirolexFolder = project::kReloadPirolexFolder;

// Messages another process hands the running instance. "LaunchWithCommand"
// comes from the photo-selection product with the user info "commands" (paths
// of selection files); "OpenFiles" from a second start of this application with
// "commands" (the files it was given).
inline const QString kLaunchWithCommand = QStringLiteral("LaunchWithCommand");
inline const QString kOpenFiles = QStringLiteral("OpenFiles");
inline const QString kCommands = QStringLiteral("commands");

// User defaults.
inline const QString kModuleVersion = QStringLiteral("module_version");
inline const QString kOpenedBookHistory = QStringLiteral("OpenedBookHistory");
inline const QString& kPirolexFilePath = settings::kPirolexFilePath;

// The layout-box template cache file in the user root.
inline const QString kBoxDataXml = QStringLiteral("boxData.xml");
// Template category folders got their current names in this version; the
// text table keeps each earlier name under the id plus this suffix.
inline const QString kTemplateFolderRenameVersion = QStringLiteral("2.15.0.0");
inline const QString kOldNameSuffix = QStringLiteral("_OLD");

} // namespace appkeys

#pragma once

#include <QString>

// Notification names and dictionary keys of the material palettes. The tab
// dictionary keys and the layout keys are the window layout's (settings/SettingsKeys.h).
namespace palettes {

// ---- Notifications the palette manager observes (object: a DockingTabNotifyInfo) ----
inline const QString kMoveTabForExistWindow = QStringLiteral("MoveTabForExistWindow");
inline const QString kMoveTabForNewWindow = QStringLiteral("MoveTabForNewWindow");
inline const QString kCloseTab = QStringLiteral("CloseTab");
// Object: a window description (keys below).
inline const QString kMakeDockingWindow = QStringLiteral("MakeDockingWindow");
// User info {"WinNo": window number}: a tab of that window became selected.
inline const QString kDockingTabChanged = QStringLiteral("DockingTabChanged");
inline const QString kWinNo = QStringLiteral("WinNo");

// ---- Window description of "MakeDockingWindow" ----
inline const QString kDescX = QStringLiteral("x");
inline const QString kDescY = QStringLiteral("y");
inline const QString kDescWidth = QStringLiteral("Width");
inline const QString kDescHeight = QStringLiteral("Height");
inline const QString kDescSelectedIndex = QStringLiteral("SelectedIndex");
// A list of tab entries [type, path, rate].
inline const QString kDescTabList = QStringLiteral("TabList");
// NO keeps folder entries over the limit.
inline const QString kDescFolderTabLimit = QStringLiteral("FolderTabLimit");

// ---- Hidden-tab position record ----
inline const QString kHideX = QStringLiteral("x");
inline const QString kHideY = QStringLiteral("y");
inline const QString kHideWidth = QStringLiteral("width");
inline const QString kHideHeight = QStringLiteral("height");
inline const QString kHideTabIndex = QStringLiteral("tabIndex");
inline const QString kHideUniqno = QStringLiteral("uniqno");
inline const QString kHidePath = QStringLiteral("path");
// Older layouts carry a size code 0, 1, 2 in place of the rate.
inline const QString kTabThumbSize = QStringLiteral("tabThumbSize");

// ---- Dragged tabs ----
inline const QString kTabItemDragging = QStringLiteral("tabItemDragging");
inline const QString kDockingTabItemClass = QStringLiteral("DockingTabItem");
inline const QString kPayloadWinNum = QStringLiteral("_winNum");
inline const QString kPayloadTabType = QStringLiteral("_tabType");
inline const QString kPayloadTabFolderPath = QStringLiteral("_tabFolderPath");
inline const QString kPayloadTabIndex = QStringLiteral("_tabIndex");

// The user default holding the folder history, newest first.
inline const QString kFolderHistory = QStringLiteral("FolderHistory");

// ---- Palette tab types ----
enum TabType {
    kTabBox = 0,
    kTabStencil = 1,
    kTabSloppyBorder = 2,
    kTabPage = 3,
    kTabFolder = 4,
    kTabOrganizer = 9,
    kTabBoard = 11,
    kTabIllust = 12,
    kTabGuideLine = 13,
    kTabPageTemplate = 14,
    kTabPirolexFolder = 16,
};

// Folder tabs open at once across all palette windows.
constexpr int kFolderTabLimit = 10;

// ---- The simple preview a folder grid asks the application for (object: the grid) ----
inline const QString kSimplePreview = QStringLiteral("SimplePreview");
inline const QString kPreviewType = QStringLiteral("type");
inline const QString kPreviewStartIndex = QStringLiteral("startIndex");
inline const QString kPreviewFilePaths = QStringLiteral("filePaths");

// Asks for the layout-box template cache to be rebuilt before the post returns.
inline const QString kRebuildCacheOfBoxData = QStringLiteral("RebuildCacheOfBoxData");

// Sender: a page-template grid that copied dropped templates; every
// page-template pane rebuilds its cache and lists again.
inline const QString kUpdatePageTemplate = QStringLiteral("kUpdatePageTemplate");

// A page window closed (no object).
inline const QString kCloseDocumentViewNotification = QStringLiteral("CloseDocumentViewNotification");
// The organizer photos of a page changed.
inline const QString kOrgTabThumbnailChanged = QStringLiteral("OrgTabThumbnailChanged");
// The layout-box palette's "apply" (object: one dictionary per selected template).
inline const QString kApplyBoxFilePath = QStringLiteral("filepath");
inline const QString kApplyBoxDispose = QStringLiteral("dispose");
inline const QString kApplyBoxReverseLR = QStringLiteral("reverseLR");
inline const QString kApplyBoxReverseTB = QStringLiteral("reverseTB");
inline const QString kApplyBoxBoxInfo = QStringLiteral("boxInfo");

} // namespace palettes

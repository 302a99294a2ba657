#pragma once

#include <QString>

// The organizer window's own notifications and keys.
namespace organizer {

// Posted whenever the window closes, with the controller as sender and
// "retCode" (project::kRetCode): 1 the book takes the organizer's photos, 0 not.
inline const QString kOrgCloseOrgWindow = QStringLiteral("OrgCloseOrgWindow");
// Posted to the layout pane after a product change in three-stage display.
inline const QString kOrgAutoUpdateCaptionTextOfAllPage = QStringLiteral("OrgAutoUpdateCaptionTextOfAllPage");
inline const QString kOrgAutoUpdateOptionOfAllPage = QStringLiteral("OrgAutoUpdateOptionOfAllPage");
// Posted by the layout pane with the old page indexes in their new order
// under kOrgPageIndexArrayKey.
inline const QString kOrgAutoReplacePage = QStringLiteral("OrgAutoReplacePage");
inline const QString kOrgPageIndexArrayKey = QStringLiteral("pageIndexArray");

} // namespace organizer

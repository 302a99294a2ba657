#pragma once

#include <QString>

// The organizer window's notifications to and from its automatic layout pane.
namespace organizer {

// Posted by the window: the options were confirmed, and the product changed.
inline const QString kOrgAutoUpdateOptionOfAllPage = QStringLiteral("OrgAutoUpdateOptionOfAllPage");
inline const QString kOrgAutoUpdateCaptionTextOfAllPage = QStringLiteral("OrgAutoUpdateCaptionTextOfAllPage");
// Posted by the pane with the old page indexes in their new order under
// kOrgPageIndexArrayKey; the window reorders the book's pages.
inline const QString kOrgAutoReplacePage = QStringLiteral("OrgAutoReplacePage");
inline const QString kOrgPageIndexArrayKey = QStringLiteral("pageIndexArray");

} // namespace organizer

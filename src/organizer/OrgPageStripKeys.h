#pragma once

#include <QString>

// Notifications between the organizer's page strip and the organizer's
// automatic layout pane (three-stage display only), and the strip's other
// notifications and keys. The photo list's names (kOrgActivePageChanged,
// kOrgPageThumbnailChanged, kOrgSelectThumbnailChanged) are in
// TKROrgThumbnailViewController.h.
namespace organizer {

// The strip's private drag types: photos moved inside the strip, and a page's
// allocation moved to another page, carrying a keyed archive of the page's
// index.
inline const QString kOrganizerSortedImageThumbnailDragging = QStringLiteral("OrganizerSortedImageThumbnailDragging");
inline const QString kOrganizerPageThumbnailDragging = QStringLiteral("OrganizerPageThumbnailDragging");
inline const QString kOrgPageIndexArchiveClass = QStringLiteral("PageIndex");
inline const QString kOrgPageIndexArchiveKey = QStringLiteral("pageIndex");

// Posted by the strip.
inline const QString kOrgAutoChangedOrgActivePage = QStringLiteral("OrgAutoChangedOrgActivePage");
inline const QString kOrgAutoInsertThumbnailItems = QStringLiteral("OrgAutoInsertThumbnailItems");
inline const QString kOrgAutoRemoveThumbnailItems = QStringLiteral("OrgAutoRemoveThumbnailItems");
inline const QString kOrgAutoSetRelatedDispArg = QStringLiteral("OrgAutoSetRelatedDispArg");
inline const QString kOrgAutoChangeBoxesOfPageView = QStringLiteral("OrgAutoChangeBoxesOfPageView");
inline const QString kOrgAutoReplacePageThumbnail = QStringLiteral("OrgAutoReplacePageThumbnail");
inline const QString kOrganizerCreateThumbnailNotification = QStringLiteral("OrganizerCreateThumbnailNotification");
// Observed by the strip.
inline const QString kOrgAutoChangedAutoActivePage = QStringLiteral("OrgAutoChangedAutoActivePage");
inline const QString kOrgAutoRightThumbnailPage = QStringLiteral("OrgAutoRightThumbnailPage");
inline const QString kOrgAutoLeftThumbnailPage = QStringLiteral("OrgAutoLeftThumbnailPage");
inline const QString kOrgAutoSetOddObject = QStringLiteral("OrgAutoSetOddObject");
inline const QString kOrgAutoChangeAutolyoutCheck = QStringLiteral("OrgAutoChangeAutolyoutCheck");

// userInfo keys.
inline const QString kOrgCurrentPageNumberKey = QStringLiteral("currentPageNumber");
inline const QString kOrgItemsKey = QStringLiteral("items");
inline const QString kOrgPageIndexKey = QStringLiteral("pageIndex");
inline const QString kOrgThumbIndexKey = QStringLiteral("thumbIndex");
inline const QString kOrgIsRrepositionKey = QStringLiteral("isRreposition");
inline const QString kOrgDeleteIndexArrayKey = QStringLiteral("deleteIndexArray");
inline const QString kOrgIsCalcThumbnailSizeKey = QStringLiteral("isCalcThumbnailSize");
inline const QString kOrgPageNumberKey = QStringLiteral("pageNumber");
inline const QString kOrgOddObjectKey = QStringLiteral("oddObject");
inline const QString kOrgSrcIndexKey = QStringLiteral("srcIndex");
inline const QString kOrgDropIndexKey = QStringLiteral("dropIndex");

} // namespace organizer

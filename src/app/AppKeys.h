#pragma once

#include <QString>

// Names the application shell posts and observes.
namespace appkeys {

// Posted by the organizer and autolayout windows when they close, with "retCode".
inline const QString kOrgCloseOrgWindow = QStringLiteral("OrgCloseOrgWindow");
inline const QString kAutolayoutCloseAutolayoutWindow = QStringLiteral("AutolayoutCloseAutolayoutWindow");

} // namespace appkeys

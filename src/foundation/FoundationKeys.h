#pragma once

#include <QString>

namespace foundation {

// Notification names and dictionary keys of the foundation.

// Posted per drawn object while pages render for a progress task; the user info
// holds under kProgressIndicatorValue the amount by which the bar (0 to 100) grows.
inline const QString kIncrementPINotification = QStringLiteral("IncrementPI");
inline const QString kProgressIndicatorValue = QStringLiteral("ProgressIndicatorValue");

// Reports of a photo-folder watcher (TKRQueue); posted with the watcher as sender
// and the file's path under kWatchingPathKey when the watcher has no delegate.
inline const QString kWatchingAddFile = QStringLiteral("WatchingAddFile");
inline const QString kWatchingDeleteFile = QStringLiteral("WatchingDeleteFile");
inline const QString kWatchingRenewFile = QStringLiteral("WatchingRenewFile");
inline const QString kWatchingPathKey = QStringLiteral("path");

// Posted by a MenuTextField, as sender, when editing ends with Return.
inline const QString kTextFieldEnterNotification = QStringLiteral("TEXTFIELDENTER");

// User defaults the foundation reads. The settings store (TKRConfigurationData)
// numbers and writes them; its other keys are its own.
inline const QString kOffice = QStringLiteral("office");
inline const QString kOfficeBookIndex = QStringLiteral("bookindex");
inline const QString kOfficePirolex = QStringLiteral("pirolex");
inline const QString kBookAttributes = QStringLiteral("BookAttributes");
inline const QString kColorSpaceFile = QStringLiteral("ColorSpaceFile");
inline const QString kColorSpaceKey = QStringLiteral("ColorSpaceKey");
inline const QString kDocumentWindowSetting = QStringLiteral("DocumentWindowSetting");
inline const QString kDocumentWindowRulerUnit = QStringLiteral("DocumentWindowRulerUnit");

} // namespace foundation

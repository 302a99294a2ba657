#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace book {

// Asks through the installed platform::UiServices: the title and the buttons
// are string-table keys, the message is text already localised. Answers the
// 0-based button; with no UI installed the last button (the cancel-like one).
// hasDefaultButton false: no button answers Return.
int askUser(const QString& titleKey, const QString& message, const QStringList& buttonKeys,
            bool hasDefaultButton = true);

// The warning of a missing image file: its text key takes the path for "%@".
void warnMissingImage(const QString& messageKey, const QString& missingPath, bool hasDefaultButton);

// After a successful read: a file of format 23 or earlier asks the user to check
// the pages (a negative version means nothing was read).
void warnIfEarlierFormat(qint64 saveFormatVersion);

} // namespace book

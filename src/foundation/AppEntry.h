#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

// One application that can open a file: on this system a desktop entry.
class AppEntry {
public:
    QUrl url;      // file URL of the application's desktop entry
    QString name;  // the entry's display name in the user's language
    QIcon image;   // the entry's icon, shown at 16 x 16

    // Plain text order of the names: -1, 0 or 1.
    int compare(const AppEntry& other) const;
};

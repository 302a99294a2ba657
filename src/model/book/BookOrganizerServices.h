#pragma once

#include <QList>
#include <QString>

// An organizer photo as the project files read the organizer's set; pages
// keep their own records (TKROrganizerData).

// One organizer photo.
struct OrganizerPhoto {
    // The photo as the user chose it.
    QString originalPath;
    // Its copy in the cache folder; empty when it has none.
    QString cachePath;
    // Degrees, 0-359.
    qint64 rotation = 0;

    // Any whole number of degrees, brought into 0-359 (-90 is 270, 450 is 90).
    void setRotation(qint64 degrees)
    {
        rotation = degrees % 360;
        if (rotation < 0)
            rotation += 360;
    }
};

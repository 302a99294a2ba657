#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

class TKRAlbumObject;

// What the project files need of the photo organizer's list: the photos the
// user gathered for the book, which a project stores and gives back. The
// album keeps the list; until it does, the installed service answers for it,
// and with none installed a book has no organizer photos.

// One organizer photo as a project file stores it.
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

class ProjectOrganizerServices : public platform::ServiceSlot<ProjectOrganizerServices> {
public:
    virtual ~ProjectOrganizerServices() = default;

    // The album's organizer photos, in the organizer's order.
    virtual QList<OrganizerPhoto> organizerThumbnailDatas(const TKRAlbumObject& album) const = 0;
};

#pragma once

#include "model/book/TKROrganizerData.h"
#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

#include <memory>

class TKRAlbumObject;

// What the project files need of the photo organizer's list: the photos the
// user gathered for the book, which a project stores and gives back. The
// album keeps the list; until it does, the installed service answers for it,
// and with none installed a book has no organizer photos. A photo is the
// record TKROrganizerData, which the organizer's photo list and a page's
// organizer photos use too; records are shared.

class ProjectOrganizerServices : public platform::ServiceSlot<ProjectOrganizerServices> {
public:
    using Records = QList<std::shared_ptr<TKROrganizerData>>;

    virtual ~ProjectOrganizerServices() = default;

    // The album's organizer photos, in the organizer's order.
    virtual Records organizerThumbnailDatas(const TKRAlbumObject& album) const = 0;
    // Gives an opened album the organizer photos its file stored.
    virtual void setOrganizerThumbnailDatas(TKRAlbumObject& album, const Records& photos) = 0;
};

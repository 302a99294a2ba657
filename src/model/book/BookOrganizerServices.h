#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>

class TKRPageObject;

// The photos the organizer allocated to a page, as the project files write
// them. Pages do not keep these records yet: until they do, the installed
// service answers for a page, and with none installed a page has no organizer
// photos.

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

class BookOrganizerServices : public platform::ServiceSlot<BookOrganizerServices> {
public:
    virtual ~BookOrganizerServices() = default;

    // The page's organizer photos in the page's order.
    virtual QList<OrganizerPhoto> organizerData(const TKRPageObject& page) const = 0;
};

namespace book {

// The page's organizer photos through the installed service; none without one.
inline QList<OrganizerPhoto> organizerData(const TKRPageObject& page)
{
    const BookOrganizerServices* organizer = BookOrganizerServices::instance();
    return organizer ? organizer->organizerData(page) : QList<OrganizerPhoto>();
}

} // namespace book

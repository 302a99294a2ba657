/*
 * Converts the album's organizer photos between its untyped variant records and typed values,
 * keeping their order.
 */
#include "app/AlbumOrganizerPhotos.h"

#include "model/book/TKRAlbumObject.h"

#include <QVariant>

namespace app {

QList<OrganizerPhoto> AlbumOrganizerPhotos::organizerThumbnailDatas(const TKRAlbumObject& album) const
{
    QList<OrganizerPhoto> photos;
    for (const QVariant& record : album.organizerThumbnailDatas()) {
        // A record of another type is skipped, not turned into a default photo, so three records
        // with one foreign give two photos.
        if (record.metaType() == QMetaType::fromType<OrganizerPhoto>())
            photos.append(record.value<OrganizerPhoto>());
    }
    return photos;
}

void AlbumOrganizerPhotos::setOrganizerThumbnailDatas(TKRAlbumObject& album, const QList<OrganizerPhoto>& photos)
{
    QVariantList records;
    records.reserve(photos.size());
    for (const OrganizerPhoto& photo : photos)
        records.append(QVariant::fromValue(photo));
    album.setOrganizerThumbnailDatas(records);
}

} // namespace app

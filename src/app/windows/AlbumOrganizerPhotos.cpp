/*
 * Converts between the album's untyped variant records and the shared photo pointers of the
 * project code, keeping their order both ways.
 */
#include "app/windows/AlbumOrganizerPhotos.h"

#include "model/book/TKRAlbumObject.h"

#include <QVariant>

namespace app {

AlbumOrganizerPhotos::Records AlbumOrganizerPhotos::organizerThumbnailDatas(const TKRAlbumObject& album) const
{
    Records photos;
    for (const QVariant& record : album.organizerThumbnailDatas()) {
        // The type must match exactly, so no conversion of another kind of record is tried.
        if (record.metaType() != QMetaType::fromType<std::shared_ptr<TKROrganizerData>>())
            continue;
        // A record of the right type can still hold a null pointer; it is dropped here.
        if (auto photo = record.value<std::shared_ptr<TKROrganizerData>>())
            photos.append(std::move(photo));
    }
    return photos;
}

void AlbumOrganizerPhotos::setOrganizerThumbnailDatas(TKRAlbumObject& album, const Records& photos)
{
    QVariantList records;
    records.reserve(photos.size());
    for (const auto& photo : photos)
        records.append(QVariant::fromValue(photo));
    album.setOrganizerThumbnailDatas(records);
}

} // namespace app

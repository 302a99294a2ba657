#include "app/AlbumOrganizerPhotos.h"

#include "model/book/TKRAlbumObject.h"

#include <gtest/gtest.h>

TEST(AlbumOrganizerPhotos, ThePhotosAFileGaveTheAlbumComeBackForTheNextSave)
{
    TKRAlbumObject album;
    app::AlbumOrganizerPhotos organizer;
    EXPECT_TRUE(organizer.organizerThumbnailDatas(album).isEmpty());

    OrganizerPhoto first{QStringLiteral("/photos/a.jpg"), QStringLiteral("/cache/a.jpg"), 90};
    OrganizerPhoto second{QStringLiteral("/photos/b.jpg"), QString(), 0};
    organizer.setOrganizerThumbnailDatas(album, {first, second});
    const QList<OrganizerPhoto> photos = organizer.organizerThumbnailDatas(album);
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0].originalPath, first.originalPath);
    EXPECT_EQ(photos[0].cachePath, first.cachePath);
    EXPECT_EQ(photos[0].rotation, 90);
    EXPECT_EQ(photos[1].originalPath, second.originalPath);

    // Records the organizer keeps of another kind are no photos of the file.
    QVariantList records = album.organizerThumbnailDatas();
    records.insert(1, QStringLiteral("other"));
    album.setOrganizerThumbnailDatas(records);
    EXPECT_EQ(organizer.organizerThumbnailDatas(album).size(), 2);

    organizer.setOrganizerThumbnailDatas(album, {});
    EXPECT_TRUE(album.organizerThumbnailDatas().isEmpty());
}

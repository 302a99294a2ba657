#include "app/windows/AlbumOrganizerPhotos.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"

#include <gtest/gtest.h>

TEST(AlbumOrganizerPhotos, ThePhotosAFileGaveTheAlbumComeBackForTheNextSave)
{
    TKRAlbumObject album;
    app::AlbumOrganizerPhotos organizer;
    EXPECT_TRUE(organizer.organizerThumbnailDatas(album).isEmpty());

    auto first = std::make_shared<TKROrganizerData>();
    first->setOriginalPath(QStringLiteral("/photos/a.jpg"));
    first->setCachePath(QStringLiteral("/cache/a.jpg"));
    first->setRotation(90);
    auto second = std::make_shared<TKROrganizerData>();
    second->setOriginalPath(QStringLiteral("/photos/b.jpg"));
    organizer.setOrganizerThumbnailDatas(album, {first, second});
    // The album holds the records themselves: what the organizer handed over
    // is what the next save writes.
    const auto photos = organizer.organizerThumbnailDatas(album);
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0], first);
    EXPECT_EQ(photos[1], second);

    // Records the organizer keeps of another kind are no photos of the file.
    QVariantList records = album.organizerThumbnailDatas();
    records.insert(1, QStringLiteral("other"));
    album.setOrganizerThumbnailDatas(records);
    EXPECT_EQ(organizer.organizerThumbnailDatas(album).size(), 2);

    organizer.setOrganizerThumbnailDatas(album, {});
    EXPECT_TRUE(album.organizerThumbnailDatas().isEmpty());
}

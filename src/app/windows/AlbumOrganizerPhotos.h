#pragma once

#include "project/ProjectOrganizerServices.h"

namespace app {

// The organizer photos a project stores, kept in the album's organizer
// records: an opened book hands its file's list to the album, and the next
// save writes it back from there. Records of another kind are left out.
class AlbumOrganizerPhotos : public ProjectOrganizerServices {
public:
    Records organizerThumbnailDatas(const TKRAlbumObject& album) const override;
    void setOrganizerThumbnailDatas(TKRAlbumObject& album, const Records& photos) override;
};

} // namespace app

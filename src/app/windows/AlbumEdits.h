#pragma once

#include "app/services/AppAlbumServices.h"

namespace app {

// The open book's unsaved edits as the album keeps them, so that closing,
// opening over and quitting ask to save an edited book.
class AlbumEdits : public AppAlbumServices {
public:
    bool isEdited(const TKRAlbumObject& album) const override;
    void cancelEditedFlag(TKRAlbumObject& album) override;
};

} // namespace app

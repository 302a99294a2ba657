/*
 * Passes both calls straight to the album, so no edited state is held here.
 */
#include "app/windows/AlbumEdits.h"

#include "model/book/TKRAlbumObject.h"

namespace app {

bool AlbumEdits::isEdited(const TKRAlbumObject& album) const { return album.isEdited(); }

void AlbumEdits::cancelEditedFlag(TKRAlbumObject& album) { album.cancelEditedFlag(); }

} // namespace app

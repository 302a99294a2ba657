#pragma once

#include <QString>
#include <QStringList>

class TKRAlbumObject;

// How the open book uses a photo, for the folder palettes: every page's used
// images (each photo box with a picture: its original photo, or its picture
// when that is a template picture), compared by exact path. A null album uses
// nothing.
namespace project {

// Whether some page uses the photo.
bool isExistImagePathFromAlbum(const TKRAlbumObject* album, const QString& path);
// How many times the pages use the photo, all together.
qsizetype existImagePathNumFromAlbum(const TKRAlbumObject* album, const QString& path);
// The shown names of the pages that use the photo, each page once, in book order.
QStringList existImagePathNumFromAlbumPage(const TKRAlbumObject* album, const QString& path);

} // namespace project

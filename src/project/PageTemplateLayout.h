#pragma once

#include "project/PageFileLayout.h"

#include <QtGlobal>

// Where a page template keeps what its list shows: a page file's header and
// thumbnail, then six zero-filled text fields, then the page document.
//
//   144  thumbnail size N (unsigned 64-bit LE)
//   160  thumbnail checksum (64 hex digits)
//   224  thumbnail (N bytes)
//   224 + N  book type, size, page-count, finish, colour space codes and the
//            page's data-file ID, kFieldSize bytes each
//   992 + N  the page document
namespace project::templatelayout {

inline constexpr qint64 kThumbnailSizeOffset = pagelayout::kThumbnailSizeOffset;
inline constexpr qint64 kThumbnailChecksumOffset = pagelayout::kThumbnailChecksumOffset;
inline constexpr qint64 kChecksumSize = pagelayout::kChecksumSize;
inline constexpr qint64 kThumbnailOffset = pagelayout::kHeaderSize;
inline constexpr qint64 kFieldSize = 128;
inline constexpr int kFieldCount = 6;
inline constexpr qint64 kFieldsSize = kFieldSize * kFieldCount;
inline constexpr char kExtension[] = "vdpagetpl";

} // namespace project::templatelayout

#pragma once

#include <QtGlobal>

#include <cstddef>

// The byte layout of a page file (an exported page, a page of a page-split
// project, the page-copy buffer), shared by its writer and its readers.
//
//   0    format version            1   page save mode code   2-15 zero
//   16   header checksum (64 hex digits over bytes 0-223, taken with the
//        checksum constant in its place)
//   80   zero (64)                 144 thumbnail size N (unsigned 64-bit LE)
//   152  zero (8)                  160 thumbnail checksum (64 hex digits)
//   224  thumbnail JPEG (N bytes), then the page document to the end of file
namespace project::pagelayout {

inline constexpr qint64 kHeaderSize = 224;
inline constexpr qint64 kVersionOffset = 0;
inline constexpr qint64 kSaveModeOffset = 1;
inline constexpr qint64 kChecksumOffset = 16;
inline constexpr qint64 kChecksumSize = 64;
inline constexpr qint64 kThumbnailSizeOffset = 144;
inline constexpr qint64 kThumbnailChecksumOffset = 160;

// Files of this version and later come from a newer program.
inline constexpr int kRefusedVersion = 29;

// Page save mode codes (byte 1). The modes in memory: 1 one file, 3 linked,
// 4 packaged; a page copy stores none.
inline constexpr quint8 kCodeNone = 0;
inline constexpr quint8 SaveModeCode(int saveMode)
{
    switch (saveMode) {
    case 1: return 1;
    case 4: return 2;
    default: return 3;
    }
}
// -1 for a page copy and any unknown code.
inline constexpr int SaveModeFromCode(int code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 3;
    default: return -1;
    }
}

// Every file is streamed through a buffer of this many bytes.
inline constexpr std::size_t kCopyChunk = 4194240;

// Scratch files, in the user root's cache folder.
inline constexpr char kThumbnailFileName[] = "Thumbnail.tmp";
inline constexpr char kExtractedFileName[] = "PageData.xml";

} // namespace project::pagelayout

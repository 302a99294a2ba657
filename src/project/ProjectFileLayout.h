#pragma once

#include <QtGlobal>

#include <cstddef>

// The byte layout of a project file, shared by its writer and its reader: one
// set of offsets and codes so that the two never drift apart. Integers are
// little-endian, sizes unsigned 64-bit, strings zero-filled fixed fields,
// checksums 64 lower-case hex digits without terminator.
//
//   header (560 bytes; 544 before version 5)
//   folder records (kFolderRecordSize each, count at kFolderCountOffset)
//   page table (kPageEntrySize each, count at kPageCountOffset)
//   body: mask set, sloppy-border set, organizer set, collaboration data,
//         every page's thumbnail, every page's document
namespace project::layout {

// ---- header ----
inline constexpr qint64 kHeaderSize = 560;
// Files of versions below kFolderRecordsVersion end their header here and
// have neither folder records nor the organizer and collaboration parts.
inline constexpr qint64 kOldHeaderSize = 544;
inline constexpr int kFolderRecordsVersion = 5;
// Versions from which BookQueueID, the system version and the hand-over
// flag are taken from the file.
inline constexpr int kBookQueueIdVersion = 7;
inline constexpr int kSystemVersionVersion = 25;
inline constexpr int kHandOverFlagVersion = 28;

inline constexpr qint64 kVersionOffset = 0;
// Bytes 1 to 6: lengths of the file identifier and the five product codes
// (low 8 bits); informational.
inline constexpr qint64 kCodeLengthsOffset = 1;
inline constexpr qint64 kPageCountOffset = 7;
// Four components of the application's version, low 8 bits each.
inline constexpr qint64 kAppVersionOffset = 8;
inline constexpr int kAppVersionComponents = 4;
inline constexpr qint64 kPlatformOffset = 12;
inline constexpr qint64 kSaveModeOffset = 13;
inline constexpr qint64 kDisplayModeOffset = 14;
inline constexpr qint64 kTemplateSaveModeOffset = 15;
inline constexpr qint64 kChecksumOffset = 16;
inline constexpr qint64 kChecksumSize = 64;
// The six strings: file identifier, book type, size, page count, finish and
// colour space codes, one kStringFieldSize field each from kStringsOffset.
inline constexpr qint64 kStringsOffset = 80;
inline constexpr qint64 kStringFieldSize = 64;
inline constexpr int kStringFieldCount = 6;
inline constexpr qint64 kFileIdOffset = 80;
inline constexpr qint64 kBookQueueIdOffset = 464;   // signed 32-bit, -1 for none
inline constexpr qint64 kWordSizeOffset = 468;
inline constexpr qint64 kFolderCountOffset = 469;
inline constexpr qint64 kSystemVersionOffset = 470;  // major, minor, revision
inline constexpr qint64 kHandOverFlagOffset = 475;
inline constexpr qint64 kReservedTailOffset = 476;
inline constexpr qint64 kReservedTailSize = 52;
// Four section sizes: mask set, sloppy-border set, organizer set,
// collaboration data (the last two from kFolderRecordsVersion on).
inline constexpr qint64 kSectionSizesOffset = 528;
inline constexpr int kSectionCount = 4;
inline constexpr int kOldSectionCount = 2;

inline constexpr quint8 kPlatformCode = 2;

// ---- folder records and page table ----
inline constexpr qint64 kFolderRecordSize = 2048;
inline constexpr qint64 kPageEntrySize = 80;
inline constexpr qint64 kPageEntryThumbnailSizeOffset = 0;
inline constexpr qint64 kPageEntryDocumentSizeOffset = 8;
inline constexpr qint64 kPageEntryChecksumOffset = 16;

// What one byte can count; a book or a setting beyond it never shifts the layout.
inline constexpr int kMaxPages = 255;
inline constexpr int kMaxFolderRecords = 255;

// Where the page table starts in a file of the version with folderCount records.
inline constexpr qint64 PageTableOffset(int version, int folderCount)
{
    return version < kFolderRecordsVersion ? kOldHeaderSize : kHeaderSize + kFolderRecordSize * folderCount;
}

// ---- save mode codes (byte 13) ----
// The modes in memory: 1 one file, 2 page split, 3 linked, 4 packaged.
inline constexpr quint8 SaveModeCode(int saveMode)
{
    switch (saveMode) {
    case 1: return 1;
    case 4: return 2;
    case 3: return 3;
    default: return 4;
    }
}
// -1 for a code outside 1-4: undetermined, the reader decides.
inline constexpr int SaveModeFromCode(int code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 3;
    case 4: return 2;
    default: return -1;
    }
}

// ---- display mode codes (byte 14) ----
// Stored as the run has it: 0 document windows, 1 organizer window, 2
// autolayout window. -1 for any other code: no window shows such a mode, and
// the next save would write it on.
inline constexpr int DisplayModeFromCode(int code)
{
    return code >= 0 && code <= 2 ? code : -1;
}

// ---- template save mode codes (byte 15, template projects only) ----
inline constexpr quint8 TemplateSaveModeCode(int templateSaveMode)
{
    switch (templateSaveMode) {
    case 1: return 1;
    case 4: return 2;
    default: return 3;
    }
}
inline constexpr int TemplateSaveModeFromCode(int code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 3;
    default: return -1;
    }
}

// Whether the first bytes of a file have the shape of a project header: its
// string fields (file identifier and product codes) are plain text filled up
// with zeros, and the book type is named. A file of any version is written so,
// a file of other data almost never is; it tells a project too new to read
// from a file that is no project at all.
inline bool LooksLikeProjectHeader(const unsigned char* bytes, qint64 size)
{
    if (size < kStringsOffset + kStringFieldSize * kStringFieldCount)
        return false;
    for (int field = 0; field < kStringFieldCount; ++field) {
        const unsigned char* text = bytes + kStringsOffset + kStringFieldSize * field;
        qint64 length = 0;
        while (length < kStringFieldSize && text[length] >= 0x20 && text[length] <= 0x7e)
            ++length;
        for (qint64 i = length; i < kStringFieldSize; ++i)
            if (text[i] != 0)
                return false;
        if (field == 1 && length == 0)
            return false;
    }
    return true;
}

// ---- the writer's chunk sizes: no page and no body is held whole ----
inline constexpr std::size_t kThumbnailCopyChunk = 4194240;
inline constexpr std::size_t kObjectDataCopyChunk = 10000000;
inline constexpr std::size_t kFileCopyChunk = 65536;

// ---- the scratch files, kept in the user root's cache folder ----
inline constexpr char kSaveCacheFileName[] = "SaveCache.tmp";
inline constexpr char kObjectDataFileName[] = "ObjectData";
// "Thumbnail<page index>.tmp"
inline constexpr char kThumbnailFileFormat[] = "Thumbnail%d.tmp";
// The identifier file: "<project name>.idset" in the user root.
inline constexpr char kIdSetExtension[] = "idset";

} // namespace project::layout

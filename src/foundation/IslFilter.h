#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The keywords of a photo, kept in the photo file itself as IPTC keyword
// entries: in a JPEG's Photoshop APP13 segment, in a TIFF's IPTC-NAA tag of
// its first image directory. Safe on any thread; two writers of one file are
// not coordinated.
class IslFilter {
public:
    IslFilter() = delete;

    // The keywords in record order. An empty list for a file that is neither a
    // JPEG nor a TIFF by its content (a missing file too); nullopt when the
    // file cannot be read or decoded or holds no IPTC record. Reads only the
    // metadata, never the picture.
    static std::optional<QStringList> IPTCRecord(const QString& path);

    // Replaces the file's keywords by these, keeping every other IPTC entry
    // and every other byte of the file. The new file is written beside the
    // photo and renamed over it, with the photo's permissions and modification
    // time; a link is followed and stays a link. False, with the file exactly
    // as it was, for any other type or extension (only .jpg, .jpeg, .tif,
    // .tiff whatever their case), a file that cannot be decoded or rewritten,
    // a keyword its encoding cannot hold, or a JPEG segment grown too long.
    static bool setIPTCRecord(const QString& path, const QStringList& keywords);
};

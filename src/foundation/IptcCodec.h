#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// IPTC-IIM records and the Photoshop image resources that carry them in JPEG
// files. Pure functions over bytes; every length read is checked against the
// bytes that are really there.
namespace foundation {

// One IIM data set: record and data-set number and its raw value.
struct IptcEntry {
    int record = 0;
    int dataset = 0;
    QByteArray value;

    bool operator==(const IptcEntry&) const = default;
};

// The data sets in stream order. nullopt when a data set's length leaves the
// stream or bytes other than zero padding follow the last one.
std::optional<QList<IptcEntry>> decodeIptcRecord(const QByteArray& stream);
// Standard lengths below 32,768 bytes, extended (four length bytes) above.
QByteArray encodeIptcRecord(const QList<IptcEntry>& entries);

// The keywords (2:25) in record order. A 1:90 entry holding ESC % G makes the
// entries after it UTF-8; before that, values are in legacyCodePage. A value
// ends at its first zero byte; empty values and values that are not valid text
// are left out.
QStringList keywordsOfRecord(const QList<IptcEntry>& entries, const char* legacyCodePage);
// The record with every keyword entry removed and one appended per keyword, in
// UTF-8 when the record declares it, else in legacyCodePage. nullopt when a
// keyword cannot be written in that code page.
std::optional<QList<IptcEntry>> recordWithKeywords(const QList<IptcEntry>& entries, const QStringList& keywords,
                                                   const char* legacyCodePage);

// One block of a Photoshop image-resource section.
struct PhotoshopResource {
    QByteArray signature = QByteArrayLiteral("8BIM");
    int id = 0;
    QByteArray name; // the Pascal string's characters
    QByteArray data;

    bool operator==(const PhotoshopResource&) const = default;
};

// The resource that holds the IPTC-NAA record.
inline constexpr int kIptcNaaResource = 0x0404;
// What an APP13 payload begins with, terminating zero included.
inline const QByteArray kPhotoshopSignature = QByteArrayLiteral("Photoshop 3.0\0");

// The blocks of an APP13 payload. nullopt without the signature, for a block
// that leaves the payload, or for bytes other than zero padding after the last.
std::optional<QList<PhotoshopResource>> decodePhotoshopResources(const QByteArray& payload);
// Signature, then each block with its name and data padded to even lengths.
QByteArray encodePhotoshopResources(const QList<PhotoshopResource>& resources);

} // namespace foundation

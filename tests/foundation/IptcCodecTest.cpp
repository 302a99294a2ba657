/*
 * Checks the two layers of IPTC coding: records of (record, dataset, value) entries, and the
 * Photoshop resource blocks that carry such a record in a JPEG. Both are tested as exact bytes, as
 * round trips and against damaged input, which must give no result instead of a partial one.
 * Between them stand the keyword functions, which read and replace the 2:25 entries and choose the
 * text encoding by whether a 1:90 entry declares UTF-8.
 */
#include "foundation/IptcCodec.h"

#include <gtest/gtest.h>

using foundation::IptcEntry;
using foundation::PhotoshopResource;

namespace {

// ESC % G is the ISO 2022 sequence that switches to UTF-8; as the value of entry 1:90 it governs
// the text entries after it.
const QByteArray kUtf8 = QByteArrayLiteral("\x1B%G");

// Builds the data from numbers so that zero bytes are kept, which a plain C string would end at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(IptcRecord, EntriesRoundTripWithStandardAndExtendedLengths)
{
    const QList<IptcEntry> entries = {
        {1, 90, kUtf8},
        {2, 25, "sea"},
        {2, 120, QByteArray(40000, 'c')}, // past 32,767: extended length
        {2, 25, ""},
    };
    const QByteArray stream = foundation::encodeIptcRecord(entries);
    EXPECT_TRUE(stream.startsWith(bytes({0x1C, 1, 90, 0, 3, 0x1B, '%', 'G', 0x1C, 2, 25, 0, 3, 's', 'e', 'a'})));
    // The two entries before take 5 + 3 bytes each, hence offset 16. 0x80 0x04 announces four
    // length bytes, and 0x00009C40 is 40,000.
    EXPECT_EQ(stream.mid(16, 9), bytes({0x1C, 2, 120, 0x80, 0x04, 0, 0, 0x9C, 0x40}));
    EXPECT_EQ(foundation::decodeIptcRecord(stream), entries);

    // Other writers use shorter extended lengths and pad with zeros.
    const QByteArray foreign = bytes({0x1C, 2, 25, 0x80, 0x02, 0, 2, 'o', 'k', 0, 0, 0});
    EXPECT_EQ(foundation::decodeIptcRecord(foreign), (QList<IptcEntry>{{2, 25, "ok"}}));
    // An empty stream is a valid record with no entries, not a damaged one.
    EXPECT_EQ(foundation::decodeIptcRecord({}), QList<IptcEntry>());
}

TEST(IptcRecord, DamagedStreamsAreRefused)
{
    // The row with five length bytes is otherwise complete, length 1 and one 'a', so it is refused
    // for the width of the length alone. In the last row a zero could begin the padding, but the
    // 'x' after it shows that it does not.
    const struct {
        const char* name;
        QByteArray stream;
    } rows[] = {
        {"value past the end", bytes({0x1C, 2, 25, 0, 9, 'a'})},
        {"header cut short", bytes({0x1C, 2, 25, 0})},
        {"extended length without length bytes", bytes({0x1C, 2, 25, 0x80, 0x00})},
        {"extended length of five bytes", bytes({0x1C, 2, 25, 0x80, 0x05, 0, 0, 0, 0, 1, 'a'})},
        {"extended length cut short", bytes({0x1C, 2, 25, 0x80, 0x04, 0, 0})},
        {"extended value past the end", bytes({0x1C, 2, 25, 0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        {"garbage after the last entry", bytes({0x1C, 2, 25, 0, 1, 'a', 0, 'x'})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(foundation::decodeIptcRecord(row.stream));
    }
}

TEST(IptcRecord, KeywordsAreReadInRecordOrderAndTheirEncoding)
{
    const QList<IptcEntry> entries = {
        {2, 25, "Caf\xE9"},         // before the declaration: the legacy code page
        {2, 120, "caption"},
        {1, 90, kUtf8},
        {2, 25, "Caf\xC3\xA9"},     // UTF-8 from here on
        {2, 25, QByteArray("end\0tail", 8)},
        {2, 25, ""},
        {2, 25, QByteArray("\0x", 2)},
        {2, 25, "bad \xE9"},        // not UTF-8: left out
        {3, 25, "other record"},
    };
    // Values end at their first NUL, so "end\0tail" gives "end" and "\0x" gives nothing and is
    // dropped. Duplicates stay, as both spellings of Café show.
    EXPECT_EQ(foundation::keywordsOfRecord(entries, "CP1252"),
              QStringList({QString::fromUtf8("Café"), QString::fromUtf8("Café"), "end"}));
    EXPECT_EQ(foundation::keywordsOfRecord({{2, 25, "\x8E\xCA\x90\x5E"}}, "CP932"), QStringList({QString::fromUtf8("写真")}));
    // 0x81 alone has no character in CP1252; the bad keyword is skipped and the next one is still
    // read.
    EXPECT_EQ(foundation::keywordsOfRecord({{2, 25, "\x81"}, {2, 25, "ok"}}, "CP1252"), QStringList({"ok"}));
}

TEST(IptcRecord, KeywordsReplaceTheOldOnesAfterEveryOtherEntry)
{
    const QList<IptcEntry> legacy = {{2, 25, "old"}, {2, 120, "caption"}, {2, 25, "older"}, {2, 5, "title"}};
    EXPECT_EQ(foundation::recordWithKeywords(legacy, {QString::fromUtf8("Café"), "b"}, "CP1252"),
              (QList<IptcEntry>{{2, 120, "caption"}, {2, 5, "title"}, {2, 25, "Caf\xE9"}, {2, 25, "b"}}));
    EXPECT_EQ(foundation::recordWithKeywords(legacy, {}, "CP1252"),
              (QList<IptcEntry>{{2, 120, "caption"}, {2, 5, "title"}}));

    const QList<IptcEntry> utf8 = {{1, 90, kUtf8}, {2, 25, "old"}};
    // The 1:90 entry outranks the code page passed in, so each of the two characters is written as
    // three UTF-8 bytes.
    EXPECT_EQ(foundation::recordWithKeywords(utf8, {QString::fromUtf8("写真")}, "CP1252"),
              (QList<IptcEntry>{{1, 90, kUtf8}, {2, 25, "\xE5\x86\x99\xE7\x9C\x9F"}}));

    // One keyword that CP1252 cannot hold refuses the whole list, so that none is lost silently.
    EXPECT_FALSE(foundation::recordWithKeywords(legacy, {"fine", QString::fromUtf8("写真")}, "CP1252"));
}

TEST(PhotoshopResources, BlocksRoundTripWithTheirNamesAndPadding)
{
    const QList<PhotoshopResource> resources = {
        {"8BIM", 0x03ED, "", bytes({1, 2, 3})},       // odd data: one pad byte
        {"8BIM", 0x0404, "iptc", bytes({0x1C, 2, 25, 0, 1, 'x'})},
        {"8BIM", 0x0425, "a", QByteArray(16, 'd')},   // odd name length: no name pad
    };
    const QByteArray payload = foundation::encodePhotoshopResources(resources);
    // The 14-byte signature is followed by a 12-byte block header: 8BIM, the ID, an empty name
    // padded to two bytes, and the data size 3.
    EXPECT_EQ(payload.left(26), QByteArray("Photoshop 3.0\0" "8BIM\x03\xED\0\0\0\0\0\x03", 26));
    // The name's length byte counts towards its padding: "iptc" takes 1 + 4 + 1 = 6 bytes, "a"
    // takes 1 + 1 = 2. The stored data size leaves the pad byte out.
    EXPECT_EQ(payload.size(), 14 + (12 + 4) + (4 + 2 + 6 + 4 + 6) + (4 + 2 + 2 + 4 + 16));
    EXPECT_EQ(foundation::decodePhotoshopResources(payload), resources);

    // A last odd block without its pad byte, and trailing zeros, are read.
    QByteArray unpadded = foundation::encodePhotoshopResources({resources[0]});
    unpadded.chop(1);
    EXPECT_EQ(foundation::decodePhotoshopResources(unpadded), QList<PhotoshopResource>{resources[0]});
    EXPECT_EQ(foundation::decodePhotoshopResources(payload + QByteArray(3, '\0')), resources);
}

TEST(PhotoshopResources, DamagedSectionsAreRefused)
{
    const QByteArray good = foundation::encodePhotoshopResources({{"8BIM", 0x0404, "", "abcd"}});
    QByteArray longData = good;
    // Inside a block, byte 6 is the name length and byte 11 the low byte of the data size, both
    // counted after the 14-byte signature.
    longData[14 + 11] = 9; // data size past the end
    QByteArray longName = good;
    longName[14 + 6] = char(200);
    QByteArray badSignature = good;
    badSignature[14] = 'X';
    const struct {
        const char* name;
        QByteArray payload;
    } rows[] = {
        {"no signature", good.mid(14)},
        {"another segment's signature", QByteArray("Adobe_CM\0\0\0\0\0\0", 14) + good.mid(14)},
        {"data past the end", longData},
        {"name past the end", longName},
        {"unknown block signature", badSignature},
        {"block header cut short", good.left(14 + 8)},
        {"garbage after the last block", good + "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(foundation::decodePhotoshopResources(row.payload));
    }
}

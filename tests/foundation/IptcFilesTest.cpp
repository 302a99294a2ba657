/*
 * Checks that an IPTC stream can be found, added, replaced and emptied inside whole JPEG and TIFF
 * files without harming anything else in them. Small files are built in memory, passed to the
 * rewriting function, and the result is both searched again for its stream and compared byte by
 * byte or picture by picture. A JPEG keeps the stream in an APP13 resource block, a TIFF in tag
 * 33723 of its first directory. Files that cannot be rewritten correctly must be refused, and the
 * last test tries this with cuts and changed bytes throughout the samples.
 */
#include "foundation/IptcFiles.h"

#include "foundation/IptcCodec.h"

#include "IptcFixtures.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using foundation::IptcStream;
using foundation::MemoryByteSource;
using namespace iptcfixtures;

namespace {

QByteArray segment(int marker, const QByteArray& payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    // The big-endian length counts its own two bytes but not the marker, so a 14-byte payload is
    // stored as 16 and the segment takes 18 bytes.
    s.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return s + payload;
}

// Enough of a JPEG for its segment structure: SOI, the segments, a scan, EOI.
QByteArray jpeg(const QList<QByteArray>& segments)
{
    QByteArray f("\xFF\xD8", 2);
    for (const QByteArray& s : segments)
        f.append(s);
    return f + segment(0xDA, QByteArray(6, 1)) + QByteArray("entropy-coded data\xFF\x00 more", 24) + "\xFF\xD9";
}

const QByteArray kJfif = segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
// A minimal little-endian TIFF block: its header points to offset 8, where a directory with no
// entries stands.
const QByteArray kExif = segment(0xE1, QByteArray("Exif\0\0II\x2A\0\x08\0\0\0\0\0\0\0\0\0", 20));
const QByteArray kXmp = segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));
const QByteArray kQuantTable = segment(0xDB, QByteArray(65, 2));

QByteArray keywordStream(const QStringList& keywords)
{
    // The caption comes first, so the stream is never empty and also holds an entry that is not a
    // keyword. It takes 5 + 7 bytes and each keyword 5 plus its length: "sea" and "sand" make 12 +
    // 8 + 9 = 29.
    QList<foundation::IptcEntry> entries = {{2, 120, "caption"}};
    for (const QString& k : keywords)
        entries.append({2, 25, k.toLatin1()});
    return foundation::encodeIptcRecord(entries);
}

QByteArray app13(const QList<foundation::PhotoshopResource>& resources)
{
    return segment(0xED, foundation::encodePhotoshopResources(resources));
}

IptcStream streamOf(const QByteArray& file, bool tiff = false)
{
    // Looks for the stream with the reader of the given format; the caller has to name the format,
    // as nothing is detected here.
    const MemoryByteSource source(file);
    return tiff ? foundation::tiffIptcStream(source) : foundation::jpegIptcStream(source);
}

qint64 lengthAt(const QByteArray& f, qint64 at)
{
    return read(f, at, 2, true);
}

} // namespace

TEST(JpegIptc, NewSegmentFollowsTheLastApp1OrTheStartOfTheFile)
{
    const QByteArray stream = keywordStream({"sea", "sand"});
    // The payload size of the expected segment: signature 14, block header 12, and the 29 stream
    // bytes padded to 30, so 56.
    const qint64 m = foundation::encodePhotoshopResources({{"8BIM", 0x0404, "", stream}}).size();
    // The offset is where the new segment must start: right after SOI without an APP1, otherwise 2
    // + 18 + 24 + 46 = 90, behind both APP1 segments.
    const struct {
        const char* name;
        QByteArray file;
        qint64 at;
    } rows[] = {
        {"no APP1", jpeg({kJfif, kQuantTable}), 2},
        {"EXIF and XMP", jpeg({kJfif, kExif, kXmp, kQuantTable}), 2 + kJfif.size() + kExif.size() + kXmp.size()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(streamOf(row.file).state, IptcStream::Absent);
        const std::optional<QByteArray> out = foundation::jpegWithIptcStream(row.file, stream);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->left(row.at), row.file.left(row.at)); // EXIF and XMP bytes unchanged
        EXPECT_EQ(out->mid(row.at, 2), QByteArray("\xFF\xED", 2));
        EXPECT_EQ(lengthAt(*out, row.at + 2), m + 2);
        // Marker and length add 4 bytes to the payload; from there on the old file must continue
        // unchanged.
        EXPECT_EQ(out->mid(row.at + 4 + m), row.file.mid(row.at));
        const IptcStream back = streamOf(*out);
        EXPECT_EQ(back.state, IptcStream::Found);
        EXPECT_EQ(back.bytes, stream);
        // A file without IPTC stays as it is when there is nothing to write.
        EXPECT_EQ(foundation::jpegWithIptcStream(row.file, {}), row.file);
    }
}

TEST(JpegIptc, ExistingSegmentIsRebuiltWhereItIsWithItsOtherResources)
{
    const foundation::PhotoshopResource resolution{"8BIM", 0x03ED, "", QByteArray(16, 'r')};
    // This block must come through with its old bytes even when the stream beside it changes.
    const foundation::PhotoshopResource digest{"8BIM", 0x0425, "", QByteArray(16, 'd')};
    const QByteArray oldStream = keywordStream({"one", "two"});
    const QByteArray file = jpeg({kJfif, kExif, app13({resolution, {"8BIM", 0x0404, "", oldStream}, digest}), kQuantTable});
    const qint64 at = 2 + kJfif.size() + kExif.size();
    EXPECT_EQ(streamOf(file).bytes, oldStream);

    EXPECT_EQ(foundation::jpegWithIptcStream(file, oldStream), file); // the same keywords: the same bytes
    const struct {
        const char* name;
        QByteArray stream;
    } rows[] = {{"longer", keywordStream({"one", "two", "three"})}, {"shorter", keywordStream({"1"})}, {"empty", {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QByteArray> out = foundation::jpegWithIptcStream(file, row.stream);
        ASSERT_TRUE(out);
        // Only the padded stream may change the size. The old one has 12 + 8 + 8 = 28 bytes:
        // "three" adds 10, the single "1" leaves 18 and so takes 10 away, and the empty one takes
        // away 28.
        EXPECT_EQ(out->size() - file.size(), row.stream.size() + (row.stream.size() % 2) - oldStream.size() - (oldStream.size() % 2));
        EXPECT_EQ(out->left(at), file.left(at));
        const QByteArray payload = out->mid(at + 4, lengthAt(*out, at + 2) - 2);
        // The order of the blocks is kept, and an empty stream leaves its block in place with no
        // data instead of removing it.
        EXPECT_EQ(foundation::decodePhotoshopResources(payload),
                  (QList<foundation::PhotoshopResource>{resolution, {"8BIM", 0x0404, "", row.stream}, digest}));
        EXPECT_TRUE(out->endsWith(kQuantTable + file.mid(file.indexOf("\xFF\xDA"))));
    }

    // An APP13 without IPTC gains the resource at its end.
    const QByteArray noIptc = jpeg({app13({resolution})});
    EXPECT_EQ(streamOf(noIptc).state, IptcStream::Absent);
    const std::optional<QByteArray> added = foundation::jpegWithIptcStream(noIptc, oldStream);
    ASSERT_TRUE(added);
    // The block joins the existing APP13; a second APP13 segment would fail this comparison.
    EXPECT_EQ(*added, jpeg({app13({resolution, {"8BIM", 0x0404, "", oldStream}})}));
}

TEST(JpegIptc, SegmentLongerThanAJpegSegmentIsRefused)
{
    // The payload: signature, resource header and the stream padded to even.
    const QByteArray file = jpeg({kJfif});
    // This is 65,506, which makes a payload of 14 + 12 + 65,506 = 65,532 and a length field of
    // 65,534. One byte more is padded to 65,508 and would need 65,536, which does not fit into two
    // bytes. The stream's content is not looked at, so a run of 'k' will do.
    const qint64 largest = 65533 - 14 - 12 - 1;
    const std::optional<QByteArray> out = foundation::jpegWithIptcStream(file, QByteArray(largest, 'k'));
    ASSERT_TRUE(out);
    // The file has no APP1, so the new segment starts at 2 and its length stands at 4.
    EXPECT_EQ(lengthAt(*out, 4), 65534);
    EXPECT_FALSE(foundation::jpegWithIptcStream(file, QByteArray(largest + 1, 'k')));
}

TEST(JpegIptc, DamagedFilesGiveNoStreamAndAreNotRewritten)
{
    QByteArray shortLength = jpeg({kJfif});
    // The JFIF segment starts at 2 with its length in bytes 4 and 5. A low byte of 1 makes the
    // length 1, less than the field itself takes.
    shortLength[5] = 1;
    QByteArray pastTheEnd = jpeg({kJfif});
    // A high byte of 0x7F turns the length 16 into 0x7F10 = 32,528, far more than the file holds.
    pastTheEnd[4] = char(0x7F);
    const QByteArray app13Only = app13({{"8BIM", 0x0404, "", keywordStream({"a"})}});
    QByteArray badResource = app13Only;
    // Skips marker and length (4), the signature (14) and 11 header bytes to reach the low byte of
    // the data size, which becomes 127 instead of 18.
    badResource[4 + 14 + 11] = char(0x7F); // resource data size past the segment
    const struct {
        const char* name;
        QByteArray file;
    } rows[] = {
        {"no FF D8", QByteArray("\xFF\xD9", 2) + jpeg({}).mid(2)},
        {"empty", {}},
        {"segment length below 2", shortLength},
        {"segment past the end", pastTheEnd},
        {"ends before the scan", jpeg({kJfif, kExif}).left(2 + kJfif.size() + kExif.size())},
        {"no marker where one must be", QByteArray("\xFF\xD8", 2) + "xx" + jpeg({}).mid(2)},
        {"APP13 without signature", jpeg({segment(0xED, "Adobe_CM\0\0\0\0")})},
        {"APP13 with a damaged resource", jpeg({badResource})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Malformed is kept apart from Absent: a file without IPTC may gain a segment, a damaged
        // one may not.
        EXPECT_EQ(streamOf(row.file).state, IptcStream::Malformed);
        EXPECT_FALSE(foundation::jpegWithIptcStream(row.file, keywordStream({"x"})));
    }
    // Fill bytes and markers without a length are part of a sound file.
    const QByteArray filled = QByteArray("\xFF\xD8\xFF\xFF", 4) + app13Only + QByteArray("\xFF\xD0", 2) + jpeg({}).mid(2);
    // The extra FF bytes before the APP13 marker have to be skipped, and FF D0 must not be read as
    // having a length.
    EXPECT_EQ(streamOf(filled).bytes, keywordStream({"a"}));
}

TEST(TiffIptc, NewTagIsSortedIntoIfd0AndEveryOffsetFollowsItsData)
{
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        const Tiff tiff = makeTiff(big);
        const QImage picture = QImage::fromData(tiff.bytes);
        ASSERT_FALSE(picture.isNull());
        // The strip data is kept for comparison because new bytes in the directory move it, and
        // its offsets must then follow.
        const QList<QByteArray> pixels = strips(tiff.bytes);
        EXPECT_EQ(streamOf(tiff.bytes, true).state, IptcStream::Absent);
        EXPECT_EQ(foundation::tiffWithIptcStream(tiff.bytes, {}), tiff.bytes);

        QByteArray file = tiff.bytes;
        // Each pass rewrites the result of the one before: the tag is first added, then replaced
        // by a longer stream and then by a shorter one.
        for (const QStringList& keywords : {QStringList{"sea", "sand"}, QStringList{"sea", "sand", "sun", "surf"},
                                            QStringList{"s"}}) {
            SCOPED_TRACE(keywords.join(',').toStdString());
            const QByteArray stream = keywordStream(keywords);
            const std::optional<QByteArray> out = foundation::tiffWithIptcStream(file, stream);
            ASSERT_TRUE(out);
            file = *out;
            const int count = int(read(file, 8, 2, big));
            // The count is 14 after every pass, so a later pass must replace the entry and not add
            // a second one.
            ASSERT_EQ(count, 14);
            QList<quint32> tags;
            for (int i = 0; i < count; ++i)
                tags.append(read(file, 10 + 12 * i, 2, big));
            EXPECT_TRUE(std::is_sorted(tags.cbegin(), tags.cend()));
            // The directory starts at 8 with a two-byte count, so its entries begin at 10. An
            // entry has 12 bytes: tag, type at 2, count at 4, and value or offset at 8.
            const qint64 entry = 10 + 12 * tags.indexOf(33723);
            EXPECT_EQ(read(file, entry + 2, 2, big), 1u);
            EXPECT_EQ(read(file, entry + 4, 4, big), quint32(stream.size()));
            // TIFF wants values to begin at even offsets, while a stream can have an odd length.
            EXPECT_EQ(read(file, entry + 8, 4, big) % 2, 0u);
            EXPECT_EQ(streamOf(file, true).bytes, stream);
            EXPECT_EQ(strips(file), pixels);
            EXPECT_EQ(QImage::fromData(file), picture);
            const Exiv view = exiv(file);
            EXPECT_EQ(view.keywords, keywords);
            // The date is kept in the EXIF directory, so finding it shows that the pointer to that
            // directory and its own offsets still hold.
            EXPECT_EQ(view.dateTimeOriginal, "2020:01:02 03:04:05");
        }
        // After three passes the file may have grown by one 12-byte entry, the last stream of 18
        // bytes and a little padding, so under 38 bytes. The 46 bytes of the longer stream from
        // the second pass must be gone.
        EXPECT_LT(file.size() - tiff.bytes.size(), 12 + keywordStream({"s"}).size() + 8);
    }
}

TEST(TiffIptc, ValuesThatCannotChangeInPlaceGoToTheEnd)
{
    const QByteArray stream = keywordStream({"sea", "sand"});
    const struct {
        const char* name;
        Tag tag;
        quint32 typeAfter;
    } rows[] = {
        // Photoshop stores the stream as LONGs.
        {"LONG", {33723, 4, {0x1C020500, 0x01780000}, {}}, 7},
        {"BYTE kept inside its entry", {33723, 1, {}, QByteArray()}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Tiff tiff = makeTiff(false, {row.tag});
        const qint64 entry = tiff.ifd0.entry[33723];
        const std::optional<QByteArray> out = foundation::tiffWithIptcStream(tiff.bytes, stream);
        ASSERT_TRUE(out);
        // Together with the check of the bytes behind the entry, this shows that just the 12 bytes
        // of the entry change within the old file; the stream is appended at the old end.
        EXPECT_EQ(out->left(entry), tiff.bytes.left(entry));
        EXPECT_EQ(read(*out, entry + 2, 2, false), row.typeAfter);
        EXPECT_EQ(read(*out, entry + 4, 4, false), quint32(stream.size()));
        EXPECT_EQ(read(*out, entry + 8, 4, false), quint32(tiff.bytes.size()));
        EXPECT_EQ(out->mid(tiff.bytes.size()), stream);
        EXPECT_EQ(out->mid(entry + 12, tiff.bytes.size() - entry - 12), tiff.bytes.mid(entry + 12));
        EXPECT_EQ(exiv(*out).keywords, QStringList({"sea", "sand"}));
    }

    // An empty list leaves an external value's bytes out of the file and keeps the entry.
    const Tiff tiff = makeTiff(true, {{33723, 7, {}, stream}});
    const std::optional<QByteArray> emptied = foundation::tiffWithIptcStream(tiff.bytes, {});
    ASSERT_TRUE(emptied);
    EXPECT_EQ(read(*emptied, tiff.ifd0.entry[33723] + 4, 4, true), 0u);
    // The 29 stream bytes must really go, with up to three bytes of padding allowed to remain.
    EXPECT_LT(emptied->size(), tiff.bytes.size() - stream.size() + 4);
    EXPECT_EQ(strips(*emptied), strips(tiff.bytes));
    EXPECT_EQ(streamOf(*emptied, true).bytes, QByteArray());
}

TEST(TiffIptc, FilesTheCorrectionDoesNotCoverAreRefused)
{
    // Also where the new value would only be appended and nothing would move.
    const Tag longTag{33723, 4, {0x1C020500, 0x01780000}, {}};
    // Makes a little-endian file, with extra tags if given, and lets the caller damage it through
    // the positions that makeTiff noted.
    const auto damaged = [](const std::function<void(Tiff&)>& change, const QList<Tag>& extra = {}) {
        Tiff t = makeTiff(false, extra);
        change(t);
        return t.bytes;
    };
    // Points the link of the second directory back to the first, so following the chain without a
    // check would never end.
    const auto loop = [](Tiff& t) { write(t.bytes, t.ifd1.link, 4, quint32(t.ifd0.at), false); };
    // The last column shows that reading asks less than writing: a bad offset elsewhere or a loop
    // does not keep the tag from being looked up, yet it forbids the rewrite. The offset 1u << 30
    // lies far outside these small files, and 5000 entries would need 60,000 bytes.
    const struct {
        const char* name;
        QByteArray file;
        IptcStream::State read; // what looking for the tag finds
    } rows[] = {
        {"BigTIFF", QByteArray("II\x2B\0\x08\0\0\0", 8) + QByteArray(64, 0), IptcStream::Malformed},
        {"no TIFF at all", QByteArray("\xFF\xD8\xFF\xE0", 4), IptcStream::Malformed},
        {"IFD0 past the end", damaged([](Tiff& t) { write(t.bytes, 4, 4, quint32(t.bytes.size()), false); }),
         IptcStream::Malformed},
        {"IFD0 cut short", damaged([](Tiff& t) { write(t.bytes, t.ifd0.at, 2, 5000, false); }), IptcStream::Malformed},
        {"sub-IFDs", damaged([](Tiff&) {}, {{330, 4, {8}, {}}}), IptcStream::Absent},
        {"sub-IFDs beside a LONG tag", damaged([](Tiff&) {}, {{330, 4, {8}, {}}, longTag}), IptcStream::Found},
        {"loop of directories", damaged(loop), IptcStream::Absent},
        {"loop of directories behind a LONG tag", damaged(loop, {longTag}), IptcStream::Found},
        {"strip outside the file", damaged([](Tiff& t) { write(t.bytes, t.ifd0.value[273], 4, 1u << 30, false); }),
         IptcStream::Absent},
        {"value outside the file", damaged([](Tiff& t) { write(t.bytes, t.ifd0.entry[282] + 8, 4, 1u << 30, false); }),
         IptcStream::Absent},
        {"EXIF directory outside the file",
         damaged([](Tiff& t) { write(t.bytes, t.ifd0.value[34665], 4, 1u << 30, false); }), IptcStream::Absent},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(streamOf(row.file, true).state, row.read);
        EXPECT_FALSE(foundation::tiffWithIptcStream(row.file, keywordStream({"x"})));
    }
    // A value of the tag itself outside the file.
    Tiff t = makeTiff(false, {{33723, 7, {}, keywordStream({"a"})}});
    // Unlike a bad offset in another tag, one in the tag itself leaves no stream to read, so the
    // state is Malformed and not Absent.
    write(t.bytes, t.ifd0.entry[33723] + 8, 4, 1u << 30, false);
    EXPECT_EQ(streamOf(t.bytes, true).state, IptcStream::Malformed);
    EXPECT_FALSE(foundation::tiffWithIptcStream(t.bytes, keywordStream({"x"})));
}

TEST(IptcFiles, CutOrCorruptedFilesAreReadSafelyAndNeverRewrittenWrong)
{
    const QByteArray oldStream = keywordStream({"one", "two"});
    const QByteArray newStream = keywordStream({"three", "four", "five"});
    // The samples cover different ways of writing: a JPEG and a TIFF that already hold a stream to
    // replace, and a TIFF where the tag has to be inserted.
    const struct {
        const char* name;
        bool tiff;
        QByteArray file;
    } samples[] = {
        {"JPEG", false,
         jpeg({kJfif, kExif, app13({{"8BIM", 0x03ED, "", QByteArray(16, 'r')}, {"8BIM", 0x0404, "", oldStream}}),
               kQuantTable})},
        {"TIFF II", true, makeTiff(false, {{33723, 7, {}, oldStream}}).bytes},
        {"TIFF MM", true, makeTiff(true).bytes},
    };
    // Whatever the damage, a rewrite that is accepted must read back as written.
    const auto check = [&](const QByteArray& file, bool tiff) {
        // The decoded entries are thrown away; the call just has to come through whatever bytes
        // were found.
        const IptcStream found = streamOf(file, tiff);
        if (found.state == IptcStream::Found)
            foundation::decodeIptcRecord(found.bytes);
        const std::optional<QByteArray> out = tiff ? foundation::tiffWithIptcStream(file, newStream)
                                                   : foundation::jpegWithIptcStream(file, newStream);
        // Refusing is a valid outcome for a damaged file. Only an accepted rewrite is held to
        // more.
        if (!out)
            return;
        const IptcStream back = streamOf(*out, tiff);
        EXPECT_EQ(back.state, IptcStream::Found);
        EXPECT_EQ(back.bytes, newStream);
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        // The cuts run from the empty file to one byte short of the whole.
        for (qsizetype cut = 0; cut < sample.file.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            check(sample.file.left(cut), sample.tiff);
        }
        for (qsizetype at = 0; at < sample.file.size(); ++at) {
            // The values are the lowest and the highest a byte can take, and the largest with a
            // clear top bit, which make lengths, counts and offsets vanish or run far past the
            // end. Where a byte already has the value, the sound file is checked.
            for (const char value : {char(0x00), char(0xFF), char(0x7F)}) {
                SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(quint8(value)));
                // Starts from a fresh copy, so each check sees a single changed byte and the trace
                // names it.
                QByteArray corrupted = sample.file;
                corrupted[at] = value;
                check(corrupted, sample.tiff);
            }
        }
    }
}

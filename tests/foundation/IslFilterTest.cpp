/*
 * Runs keyword reading and writing against small JPEG, TIFF and PNG files built on the spot, and
 * judges the outcome from the file itself as well as from IslFilter's own answer. The helpers make
 * the bytes, photo() puts them in a folder, and a test then calls setIPTCRecord and reads back
 * through IPTCRecord, entriesOf() or exiv2. Reading goes by content while writing needs an
 * extension that agrees with it, so a test that expects a write to succeed must name its file to
 * suit its bytes.
 */
#include "foundation/IslFilter.h"

#include "foundation/IptcCodec.h"
#include "foundation/IptcFiles.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"

#include "FileFixtures.h"
#include "IptcFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The factors keep each channel below 256 (red ends at 23 * 10 = 230, green at 15 * 15 = 225), so
// no value wraps and no two pixels are alike.
QImage picture()
{
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    return image;
}

// The two extra APP1 segments, EXIF and XMP, give a rewrite other metadata to step around. Their
// lengths are spelled out because a QByteArray made from a bare literal would end at the first
// zero byte.
QByteArray jpegBytes()
{
    platform::JpegCodec::EncodeOptions options;
    options.extraSegments.append({0xE1, QByteArray("Exif\0\0II\x2A\0\x08\0\0\0\0\0\0\0\0\0", 20)});
    options.extraSegments.append({0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42)});
    return platform::JpegCodec::encode(picture(), options);
}

QByteArray imageBytes(const char* format)
{
    const QString path = testsupport::sandboxDir() + "/made." + format;
    EXPECT_TRUE(picture().save(path, format));
    return testsupport::readFile(path);
}

QString photo(const QString& name, const QByteArray& bytes)
{
    const QString path = filefixtures::freshFolder("iptc") + "/" + name;
    filefixtures::writeFile(path, bytes);
    return path;
}

// Picks the stream reader by the JPEG start marker. A record that cannot be decoded becomes one
// 0/0 entry, so it is not mistaken for a record without entries.
QList<foundation::IptcEntry> entriesOf(const QString& path)
{
    const QByteArray bytes = testsupport::readFile(path);
    const foundation::MemoryByteSource source(bytes);
    const foundation::IptcStream s =
        bytes.startsWith("\xFF\xD8") ? foundation::jpegIptcStream(source) : foundation::tiffIptcStream(source);
    return foundation::decodeIptcRecord(s.bytes).value_or(QList<foundation::IptcEntry>{{0, 0, "damaged"}});
}

struct timespec modified(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

} // namespace

// Two kinds of "nothing" are kept apart: a JPEG or TIFF without a readable record gives no value,
// anything else an empty list. The damaged row keeps the first three bytes, so it still starts
// like a JPEG and belongs to the first kind.
TEST(IslFilter, ReadingAnswersByTheFilesContent)
{
    const QString folder = filefixtures::freshFolder("read");
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QStringList> keywords;
    } rows[] = {
        {"png.png", imageBytes("png"), QStringList()},
        {"jpeg.jpg", jpegBytes(), std::nullopt},
        {"tiff.tif", imageBytes("tiff"), std::nullopt},
        {"damaged.jpg", jpegBytes().left(3) + QByteArray(40, 'x'), std::nullopt},
        // The content decides, never the name.
        {"jpeg-named.png", jpegBytes(), std::nullopt},
        {"tiff-named.jpg", imageBytes("tiff"), std::nullopt},
        {"png-named.jpg", imageBytes("png"), QStringList()},
        {"text.jpg", QByteArray("not a picture at all"), QStringList()},
        {"empty.jpg", QByteArray(), QStringList()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder + "/" + row.name;
        filefixtures::writeFile(path, row.bytes);
        EXPECT_EQ(IslFilter::IPTCRecord(path), row.keywords);
    }
    EXPECT_EQ(IslFilter::IPTCRecord(folder + "/missing.jpg"), QStringList());
    EXPECT_EQ(IslFilter::IPTCRecord(folder), QStringList()) << "a folder";
}

TEST(IslFilter, KeywordsRoundTripInTheRecordsEncoding)
{
    // Dataset 1:90 with ESC % G declares the record as UTF-8. The caption stands for an entry that
    // changing the keywords must not disturb.
    const QByteArray utf8Record = foundation::encodeIptcRecord({{1, 90, "\x1B%G"}, {2, 120, "caption"}});
    const struct {
        const char* name;
        const char* language;
        QByteArray file;
        QStringList keywords;
        QByteArray stored; // the first keyword's bytes in the file
    } rows[] = {
        {"legacy western", "en", jpegBytes(), {QString::fromUtf8("Café"), "sea"}, "Caf\xE9"},
        {"legacy japanese", "ja-JP", jpegBytes(), {QString::fromUtf8("写真"), "sea"}, "\x8E\xCA\x90\x5E"},
        {"declared UTF-8", "en", *foundation::jpegWithIptcStream(jpegBytes(), utf8Record),
         {QString::fromUtf8("写真"), QString::fromUtf8("Café")}, "\xE5\x86\x99\xE7\x9C\x9F"},
        {"TIFF", "en", imageBytes("tiff"), {QString::fromUtf8("Café"), "sea"}, "Caf\xE9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A record that declares no character set is written in the legacy encoding of the user's
        // language, so the language has to be set before the write.
        platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{row.language});
        const QString path = photo(QStringLiteral("photo.") + (row.file.startsWith("\xFF\xD8") ? "jpg" : "tif"), row.file);
        // Decoded before the write and compared afterwards: encoding the JPEG anew would lose
        // detail and change the pixels.
        const QImage before(path);
        ASSERT_TRUE(IslFilter::setIPTCRecord(path, row.keywords));
        EXPECT_EQ(IslFilter::IPTCRecord(path), row.keywords);
        // The round trip alone would also pass if writing and reading shared the same wrong
        // encoding; the raw bytes settle which one was used.
        EXPECT_TRUE(testsupport::readFile(path).contains(row.stored));
        EXPECT_EQ(QImage(path), before);
        // exiv() takes the bytes as Latin-1, so it can be compared only where the encoding agrees
        // with that, as for é, which is E9 in both Latin-1 and CP1252.
        if (row.stored.startsWith("Caf")) {
            EXPECT_EQ(iptcfixtures::exiv(testsupport::readFile(path)).keywords, row.keywords);
        }

        // An empty list takes the keywords out and leaves the rest.
        ASSERT_TRUE(IslFilter::setIPTCRecord(path, {}));
        EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList());
        // Looks at the datasets themselves, since 2:25 holds the keywords.
        for (const foundation::IptcEntry& e : entriesOf(path))
            EXPECT_FALSE(e.record == 2 && e.dataset == 25);
        if (row.file.contains("caption")) {
            EXPECT_TRUE(entriesOf(path).contains(foundation::IptcEntry{2, 120, "caption"}));
        }
    }
}

// Case does not matter in the extension, but .jpe is refused even with JPEG content, and a
// mismatch is refused in both directions.
TEST(IslFilter, TheExtensionDecidesAndMustAgreeWithTheContent)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool written;
    } rows[] = {
        {"photo.jpe", jpegBytes(), false},
        {"photo.JPG", jpegBytes(), true},
        {"photo.jpeg", jpegBytes(), true},
        {"jpeg.tif", jpegBytes(), false},
        {"photo.TIFF", imageBytes("tiff"), true},
        {"tiff.jpg", imageBytes("tiff"), false},
        {"photo.png", imageBytes("png"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = photo(row.name, row.bytes);
        EXPECT_EQ(IslFilter::setIPTCRecord(path, {"sea"}), row.written);
        if (row.written) {
            EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"sea"}));
        } else {
            EXPECT_EQ(testsupport::readFile(path), row.bytes);
        }
    }
}

TEST(IslFilter, ARewrittenPhotoKeepsItsPermissionsTimesAndLink)
{
    const QString path = photo("photo.jpg", jpegBytes());
    // Mode and time are set before they are recorded, so that a replacement file with default ones
    // would show.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    filefixtures::setModified(path, -3600);
    const struct timespec before = modified(path);
    const QString link = QFileInfo(path).absolutePath() + "/link.jpg";
    ASSERT_TRUE(QFile::link(path, link));

    // Writes through the link: the link must survive as a link and the photo behind it must
    // change.
    ASSERT_TRUE(IslFilter::setIPTCRecord(link, {"sea", "sand"}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"sea", "sand"}));
    EXPECT_EQ(filefixtures::posixMode(path), 0640u);
    const struct timespec after = modified(path);
    EXPECT_EQ(after.tv_sec, before.tv_sec);
    EXPECT_EQ(after.tv_nsec, before.tv_nsec);
    // The photo and the link; a leftover temporary file would make three.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::System).size(), 2);
}

TEST(IslFilter, AFailedWriteLeavesThePhotoAsItWas)
{
    const QString path = photo("photo.jpg", jpegBytes());
    // A first good write gives the photo a record, so the failures below have keywords to lose.
    ASSERT_TRUE(IslFilter::setIPTCRecord(path, {"sea"}));
    filefixtures::setModified(path, -3600);
    const QByteArray original = testsupport::readFile(path);
    const struct timespec before = modified(path);
    const QDir folder(QFileInfo(path).absolutePath());

    // One keyword that cannot be encoded refuses the whole list, including "sea".
    EXPECT_FALSE(IslFilter::setIPTCRecord(path, {"sea", QString::fromUtf8("写真")})); // not in CP1252
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many.append(QStringLiteral("keyword number %1 of a long list").arg(i));
    // Each keyword takes at least 31 bytes of text and a 5-byte header, so 2000 of them pass 72000
    // bytes, while a segment's length field ends at 65535.
    EXPECT_FALSE(IslFilter::setIPTCRecord(path, many)); // beyond one JPEG segment
    // The new file is started, then its write fails.
    bool written = true;
    // The limit is far below the photo's size. The flag starts as true, so the test also fails if
    // the call is not made.
    testsupport::withFileSizeLimit(64, [&] { written = IslFilter::setIPTCRecord(path, {"sea", "sand"}); });
    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(path), original);
    EXPECT_EQ(modified(path).tv_sec, before.tv_sec);
    // Hidden and system entries are listed too, so an abandoned temporary file shows even under a
    // dotted name.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"photo.jpg"}));
}

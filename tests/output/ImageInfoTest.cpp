/*
 * Checks how CImageInfo reads size, component count and stream offset from a JPEG's header, and
 * how it refuses broken input. Byte arrays come from the platform encoder or are put together by
 * hand, store writes them into the sandbox, and GetInfo reads them back by path. A refused file
 * must leave the record empty, not half filled. The last test covers the plain CTextInfo record.
 */
#include "output/ImageInfo.h"

#include "TestSupport.h"
#include "platform/JpegCodec.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray encode(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return platform::JpegCodec::encode(image, platform::JpegCodec::EncodeOptions());
}

QString store(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + QLatin1Char('/') + name;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// A minimal stream: SOI, one frame header, EOI; nothing a decoder could use
// beyond the header.
QByteArray frameOnly(int components)
{
    // The size is given because the literal holds zero bytes and would otherwise end at the first
    // one. After the marker come two bytes for the length, filled in below, then 8 bits per
    // sample, height 16 and width 32.
    QByteArray sof("\xFF\xC0\x00\x00\x08\x00\x10\x00\x20", 9);
    sof += char(components);
    for (int c = 0; c < components; ++c)
        sof += QByteArray::fromRawData("\x01\x11\x00", 3);
    // A segment's length counts its own two bytes but not the marker. With 3 components the
    // segment has 9 + 1 + 9 = 19 bytes, so the length is 17.
    const int length = int(sof.size()) - 2;
    sof[2] = char(length >> 8);
    sof[3] = char(length & 0xFF);
    return QByteArray("\xFF\xD8", 2) + sof + QByteArray("\xFF\xD9", 2);
}

} // namespace

TEST(ImageInfo, ReadsSizeAndComponentsOfAPageJpeg)
{
    CImageInfo info;
    const QString path = store(QStringLiteral("page.jpg"), encode(64, 40));
    ASSERT_TRUE(info.GetInfo(path));
    EXPECT_TRUE(info.success);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 40);
    EXPECT_EQ(info.components, 3);
    EXPECT_FALSE(info.adobeInverted);
    EXPECT_EQ(info.path, path);
}

TEST(ImageInfo, TheStreamMayStartWithinTheFirst144Bytes)
{
    const QByteArray jpeg = encode(48, 24);
    struct Case {
        const char* name;
        QByteArray before;
        bool read;
    };
    // The start marker may begin at offset 143 at the latest, so 143 bytes of junk pass and 144 do
    // not. An FF followed by something other than D8 must not end the search.
    const Case cases[] = {
        {"nothing before", {}, true},
        {"100 bytes of junk", QByteArray(100, '\x11'), true},
        {"a lone FF and its partner first", QByteArray("\xFF\x01", 2) + QByteArray(98, 'x'), true},
        {"the marker's first byte the 144th", QByteArray(143, 'x'), true},
        {"144 bytes of junk", QByteArray(144, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageInfo info;
        const QString path = store(QStringLiteral("junk.jpg"), c.before + jpeg);
        ASSERT_EQ(info.GetInfo(path), c.read);
        if (c.read) {
            EXPECT_EQ(info.width, 48);
            EXPECT_EQ(info.height, 24);
            EXPECT_EQ(info.components, 3);
            // The offset is where the stream starts in the file, which equals the number of junk
            // bytes before it.
            EXPECT_EQ(info.offset, c.before.size());
        } else {
            EXPECT_TRUE(info.path.isEmpty());
        }
    }
}

TEST(ImageInfo, RefusesHostileFilesWithoutReadingPastTheirEnd)
{
    const QByteArray good = encode(32, 32);
    // The start of the scan. The frame header comes before it in a JPEG, so a later cut may hold
    // the whole size and must still be refused.
    const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The short streams each break one rule. A segment length below 2 cannot even cover its own
    // bytes, and frameOnly(3).left(9) ends after the height, before the width.
    std::vector<Case> cases = {
        {"empty file", {}},
        {"start of image only", QByteArray("\xFF\xD8", 2)},
        {"no frame marker", QByteArray("\xFF\xD8\xFF\xFE\x00\x04hi\xFF\xD9", 10)},
        {"segment length below 2", QByteArray("\xFF\xD8\xFF\xE0\x00\x01\xFF\xC0", 8)},
        {"segment length 0", QByteArray("\xFF\xD8\xFF\xE1\x00\x00", 6)},
        {"frame with 0 components", frameOnly(0)},
        {"frame cut inside", frameOnly(3).left(9)},
        {"not a JPEG", QByteArray("GIF89a\x01\x00\x01\x00", 10)},
    };
    // Every cut before the scan starts.
    for (qsizetype cut = 1; cut < scan; cut += 7)
        cases.push_back({"truncated page jpeg", good.left(cut)});
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.bytes.size()) + " bytes)");
        CImageInfo info;
        // A stale value, so the 0 expected below proves that a failed read resets the record.
        info.width = 9;
        // A new name per case keeps one case from reading the bytes of another.
        const QString path = store(QStringLiteral("hostile%1.jpg").arg(index++), c.bytes);
        EXPECT_FALSE(info.GetInfo(path));
        EXPECT_FALSE(info.success);
        EXPECT_EQ(info.width, 0);
        EXPECT_TRUE(info.path.isEmpty());
    }
    CImageInfo missing;
    EXPECT_FALSE(missing.GetInfo(testsupport::sandboxDir() + QStringLiteral("/gone.jpg")));
}

TEST(ImageInfo, TextRecordStartsEmpty)
{
    CTextInfo text;
    EXPECT_TRUE(text.path.isEmpty());
    EXPECT_EQ(text.width, 0u);
    text.SetInfo(QStringLiteral("/tmp/a"), 3, 4);
    EXPECT_EQ(text.path, QStringLiteral("/tmp/a"));
    EXPECT_EQ(text.height, 4u);
}

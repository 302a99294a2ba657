/*
 * Checks the PSD reader by building small files in memory, damaging one part at a time and
 * comparing the result code of Load. The sections are read in file order, from header through
 * colour-mode data, resources and layers to the image data, and each has its own code, so a result
 * also tells how far reading got. The bitmap exists only after a complete success, while the
 * profile and thumbnail found on the way stay available after a later failure. The other tests
 * cover the run decoding, the padding of resources and the table that corrects colours for alpha.
 */
#include "foundation/CPSD_Data.h"

#include "PsdFixtures.h"
#include "TestSupport.h"

#include <functional>

#include <gtest/gtest.h>

using psdfixtures::File;

namespace {

// Works on a copy, so the base files can be shared by all the cases of a table.
File changed(const File& base, const std::function<void(File&)>& change)
{
    File f = base;
    change(f);
    return f;
}

// Image data whose channel streams are given as they stand, behind a row
// table of the right size.
QByteArray packBitsData(const File& f, const QByteArray& streams)
{
    // Compression code 1, then two bytes for each row of each channel. The table is left at zero,
    // and such files still have to load, so decoding cannot depend on the row lengths in it. Size
    // and channels must be set in f before the call.
    QByteArray b;
    psdfixtures::be16(b, 1);
    b.append(QByteArray(f.height * f.channels * 2, 0));
    return b + streams;
}

} // namespace

// Seek and Read either succeed completely or leave the position where it was.
TEST(CPSD_Data, SourceReadsWholeOrNothing)
{
    CPSD_Data psd;
    EXPECT_EQ(psd.Load(QByteArray("\x00\x01\x02\x03\x04\x05", 6)), CPSD_Data::kBadHeader);
    EXPECT_EQ(psd.position(), 0) << "a header read that passes the end takes nothing";
    EXPECT_EQ(psd.GetLength(), 6);

    uchar b[4] = {};
    // Four bytes from position 2 end exactly at the length of 6, which is still allowed.
    ASSERT_TRUE(psd.Seek(2));
    ASSERT_TRUE(psd.Read(b, 4));
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[3], 5);
    EXPECT_TRUE(psd.Seek(6)) << "the end itself is a place";
    // From 3 only three bytes are left, so a read of four fails and must not move the position.
    ASSERT_TRUE(psd.Seek(3));
    EXPECT_FALSE(psd.Read(b, 4));
    EXPECT_EQ(psd.position(), 3);
    EXPECT_FALSE(psd.Seek(7));
    EXPECT_FALSE(psd.Seek(-1));
    EXPECT_EQ(psd.position(), 3);

    // This overload takes a path instead of the bytes.
    EXPECT_EQ(CPSD_Data().Load(testsupport::sandboxDir() + "/missing.psd"), CPSD_Data::kCannotOpen);
    EXPECT_EQ(CPSD_Data().Load(testsupport::sandboxDir()), CPSD_Data::kCannotOpen) << "a folder";
}

// Each case damages one thing in a file that otherwise loads, so the code can be traced to that
// change.
TEST(CPSD_Data, LoadResults)
{
    const File good = psdfixtures::rgbFile(psdfixtures::picture());
    const File raw = psdfixtures::rgbFile(psdfixtures::picture(), 3, 8, 0);
    // Two pixels in one row make each plane just two bytes long, so the run cases can be written
    // out by hand.
    const File tiny = psdfixtures::rgbFile(psdfixtures::picture(2, 1));
    // The four size bytes of this block are at 8 to 11, high byte first, so changing byte 11 alone
    // turns 4 into 100.
    QByteArray dataPastEnd = psdfixtures::resource(1000, "abcd");
    dataPastEnd[11] = char(100); // data size 100, 4 there

    // A block holding "xyz" takes 12 bytes of head and 4 of padded data, 16 in all, so section
    // lengths of 10 and 18 miss it on either side. In the run cases a count byte n below 128 is
    // followed by n + 1 literal bytes, and one above 128 repeats the next byte 257 - n times: FE
    // gives 3 bytes where the plane holds 2. A byte of 128 is skipped.
    const struct {
        const char* name;
        File file;
        int code;
    } cases[] = {
        {"good", good, CPSD_Data::kOk},
        {"good raw", raw, CPSD_Data::kOk},
        // Header: RGB with 8 or 16 bits only.
        {"bitmap", changed(good, [](File& f) { f.mode = 0; }), CPSD_Data::kBadHeader},
        {"greyscale", changed(good, [](File& f) { f.mode = 1; }), CPSD_Data::kBadHeader},
        {"indexed", changed(good, [](File& f) { f.mode = 2; }), CPSD_Data::kBadHeader},
        {"CMYK", changed(good, [](File& f) { f.mode = 4; }), CPSD_Data::kBadHeader},
        {"Lab", changed(good, [](File& f) { f.mode = 9; }), CPSD_Data::kBadHeader},
        {"version 2", changed(good, [](File& f) { f.version = 2; }), CPSD_Data::kBadHeader},
        {"depth 1", changed(good, [](File& f) { f.depth = 1; }), CPSD_Data::kBadHeader},
        {"depth 32", changed(good, [](File& f) { f.depth = 32; }), CPSD_Data::kBadHeader},
        {"reserved byte", changed(good, [](File& f) { f.reserved[5] = 1; }), CPSD_Data::kBadHeader},
        {"signature", changed(good, [](File& f) { f.signature = "8BPX"; }), CPSD_Data::kBadHeader},
        // Colour-mode data.
        {"colour-mode data past the end", changed(good, [](File& f) { f.colourModeLength = 5000; }),
         CPSD_Data::kBadColourModeData},
        {"colour-mode length with its top bit set reads nothing",
         changed(good, [](File& f) { f.colourModeLength = 0x80000000u; }), CPSD_Data::kOk},
        // Image resources.
        {"junk before a block", changed(good, [](File& f) { f.resources = "junkJUNK" + psdfixtures::resource(1000, "x"); }),
         CPSD_Data::kOk},
        {"total above the section length",
         changed(good, [](File& f) { f.resources = psdfixtures::resource(1000, "xyz"); f.resourceLength = 10; }),
         CPSD_Data::kBadImageResources},
        {"total below the section length",
         changed(good, [](File& f) { f.resources = psdfixtures::resource(1000, "xyz"); f.resourceLength = 18; }),
         CPSD_Data::kBadImageResources},
        {"section longer than the file", changed(good, [](File& f) { f.resourceLength = 0xFFFFFFFFu; }),
         CPSD_Data::kBadImageResources},
        {"block data past the end", changed(good, [&](File& f) { f.resources = dataPastEnd; f.imageData.clear(); }),
         CPSD_Data::kBadImageResources},
        {"thumbnail shorter than its head",
         changed(good, [](File& f) { f.resources = psdfixtures::resource(1036, QByteArray(26, 0)); }),
         CPSD_Data::kBadImageResources},
        {"thumbnail compressed size above its data",
         changed(good, [](File& f) { f.resources = psdfixtures::thumbnailResource("jpeg", 1, 1, 1036, 5); }),
         CPSD_Data::kBadImageResources},
        // Layers: the merged image must follow them.
        {"layers ending at the end of the file",
         changed(good, [](File& f) { f.layers = QByteArray(10, 0); f.imageData.clear(); }), CPSD_Data::kBadLayerAndMaskInfo},
        {"layer length past the end", changed(good, [](File& f) { f.layerLength = 0xFFFFFFF0u; }),
         CPSD_Data::kBadLayerAndMaskInfo},
        // Image data.
        {"half a compression field", changed(good, [](File& f) { f.imageData = QByteArray(1, 0); }), CPSD_Data::kBadImageData},
        {"ZIP", changed(good, [](File& f) { f.imageData[1] = 2; }), CPSD_Data::kZipCompression},
        {"ZIP with prediction", changed(good, [](File& f) { f.imageData[1] = 3; }), CPSD_Data::kZipPredictionCompression},
        {"compression 7", changed(good, [](File& f) { f.imageData[1] = 7; }), CPSD_Data::kUnknownCompression},
        {"raw planes past the end", changed(raw, [](File& f) { f.imageData.chop(1); }), CPSD_Data::kBadImageData},
        {"raw with an alpha plane", psdfixtures::rgbFile(psdfixtures::picture(), 4, 8, 0), CPSD_Data::kBadImageData},
        {"two channels", changed(good, [](File& f) { f.channels = 2; }), CPSD_Data::kBadImageData},
        {"no width", changed(raw, [](File& f) { f.width = 0; }), CPSD_Data::kBadImageData},
        {"more pixels than allowed", changed(raw, [](File& f) { f.width = f.height = 30000; }), CPSD_Data::kBadImageData},
        {"more pixels than the data can hold", changed(good, [](File& f) { f.width = 3000; }), CPSD_Data::kBadImageData},
        {"row table past the end", changed(good, [](File& f) { f.height = 1000; }), CPSD_Data::kBadImageData},
        {"PackBits data ending early", changed(good, [](File& f) { f.imageData.chop(1); }), CPSD_Data::kBadImageData},
        {"literal run past the plane",
         changed(tiny, [](File& f) { f.imageData = packBitsData(f, "\x01" "ab" "\x01" "cd" "\x02" "efg"); }),
         CPSD_Data::kBadImageData},
        {"repeat run past the plane",
         changed(tiny, [](File& f) { f.imageData = packBitsData(f, "\x01" "ab" "\xFE" "c" "\x01" "ef"); }),
         CPSD_Data::kBadImageData},
        {"repeat without its byte", changed(tiny, [](File& f) { f.imageData = packBitsData(f, "\x01" "ab" "\x01" "cd" "\xFF"); }),
         CPSD_Data::kBadImageData},
        {"128 stands for nothing",
         changed(tiny, [](File& f) { f.imageData = packBitsData(f, "\x80" "\x01" "ab" "\xFF" "c" "\x80" "\x01" "ef"); }),
         CPSD_Data::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPSD_Data psd;
        EXPECT_EQ(psd.Load(psdfixtures::write(c.file)), c.code);
        // Ties the bitmap to the code in both directions: no failure may leave a partly filled
        // image behind, and no success may come without one.
        EXPECT_EQ(psd.ProccessBuffer().isNull(), c.code != CPSD_Data::kOk);
    }
}

TEST(CPSD_Data, PackBitsRunsGoOnAcrossRowsAndSamples)
{
    // Three columns, two rows: each plane is one stream whose runs do not
    // stop at the row's end, nor, at 16 bits, at a sample's end. Only the
    // high byte of a 16-bit sample counts.
    struct Case {
        const char* name;
        int channels, depth;
        QByteArray streams;
        QList<QColor> pixels; // row by row
    };
    // The table is indexed by alpha first, then by colour. For alpha 0x80 the colours 40, 50 and
    // 60 all come out as 0, because each plus 128 stays below 255.
    const auto alpha = [](int a, int r, int g, int b) {
        const auto& table = CPSD_Data::InitConvertAlpha();
        return QColor(table[a][r], table[a][g], table[a][b], a);
    };
    // In the first case 03 gives four bytes and FF two, six in all for 3 x 2 pixels, and the first
    // run already passes the row's end. At 16 bits a plane has 12 bytes: 3 literal, 4 repeated and
    // 5 literal. They pair up as A001 A102 0202 0203 A404 A505, of which the high bytes are kept.
    // In the alpha case the pixel with alpha 0 keeps its stored colour and does not go through the
    // table.
    const Case cases[] = {
        {"8 bits: a literal and a repeat each over the row's end", 3, 8,
         QByteArray::fromHex("03 10111213  FF 14  00 20  FC 21  05 303132333435"),
         {QColor(0x10, 0x20, 0x30), QColor(0x11, 0x21, 0x31), QColor(0x12, 0x21, 0x32), QColor(0x13, 0x21, 0x33),
          QColor(0x14, 0x21, 0x34), QColor(0x14, 0x21, 0x35)}},
        {"8 bits with alpha", 4, 8, QByteArray::fromHex("FB 40  FB 50  FB 60  05 FF8000FFFFFF"),
         {QColor(0x40, 0x50, 0x60), alpha(0x80, 0x40, 0x50, 0x60), QColor(0x40, 0x50, 0x60, 0),
          QColor(0x40, 0x50, 0x60), QColor(0x40, 0x50, 0x60), QColor(0x40, 0x50, 0x60)}},
        {"16 bits: runs that split samples and rows", 3, 16,
         QByteArray::fromHex("02 A001A1  FD 02  04 03A404A505"
                             "F5 B0"
                             "0B C000C100C200C300C400C500"),
         {QColor(0xA0, 0xB0, 0xC0), QColor(0xA1, 0xB0, 0xC1), QColor(0x02, 0xB0, 0xC2), QColor(0x02, 0xB0, 0xC3),
          QColor(0xA4, 0xB0, 0xC4), QColor(0xA5, 0xB0, 0xC5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File f;
        f.width = 3;
        f.height = 2;
        f.channels = c.channels;
        f.depth = c.depth;
        // Has to come after the size and channels are set, since the length of the row table is
        // worked out from them.
        f.imageData = packBitsData(f, c.streams);
        CPSD_Data psd;
        ASSERT_EQ(psd.Load(psdfixtures::write(f)), CPSD_Data::kOk);
        // The bitmap is fetched only after the ASSERT on the result code, as a failed load has
        // none.
        const QImage image = psd.ProccessBuffer();
        ASSERT_EQ(image.size(), QSize(3, 2));
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(image.pixelColor(i % 3, i / 3), c.pixels.at(i));
        }

        // The last run cut short by a byte: refused, no bitmap.
        f.imageData.chop(1);
        CPSD_Data cut;
        EXPECT_EQ(cut.Load(psdfixtures::write(f)), CPSD_Data::kBadImageData);
        EXPECT_TRUE(cut.ProccessBuffer().isNull());
    }
}

// Blocks with odd lengths need a pad byte, and a reader that misjudges one loses its place for all
// that follow. The thumbnail therefore stands behind junk, an odd-sized profile and a block with a
// two-letter name.
TEST(CPSD_Data, ResourcesAreTakenWithTheirPadding)
{
    File f = psdfixtures::rgbFile(psdfixtures::picture());
    // Makes a full load fail after the resources, so it shows that they are kept, and that the
    // thumbnail path succeeds without touching the image data.
    f.imageData[1] = 2; // ZIP: the merged image cannot be read
    // 19 bytes, an odd number, so the block is padded. The content is handed on as it is and need
    // not be a real JPEG.
    const QByteArray jpeg("\xFF\xD8 not decoded here", 19);
    f.resources = "JUNK" + psdfixtures::resource(1039, "icc", "abc") + psdfixtures::resource(1005, "x", "ab")
        + psdfixtures::thumbnailResource(jpeg, 16, 8) + psdfixtures::resource(1000, "after");
    const QByteArray bytes = psdfixtures::write(f);

    CPSD_Data psd;
    EXPECT_EQ(psd.Load(bytes), CPSD_Data::kZipCompression);
    // The profile is returned with the padded length of 4, unlike the thumbnail, which is cut to
    // its stated compressed size.
    EXPECT_EQ(psd.iccProfile(), QByteArray("icc\0", 4)) << "with its pad byte";
    EXPECT_TRUE(psd.hasThumbnail());
    EXPECT_EQ(psd.thumbnailJpeg(), jpeg) << "without its pad byte";

    // The thumbnail path stops before the image data.
    CPSD_Data thumb;
    EXPECT_EQ(thumb.LoadThumbnail(bytes), CPSD_Data::kOk);
    EXPECT_EQ(thumb.thumbnailJpeg(), jpeg);
    EXPECT_TRUE(thumb.ProccessBuffer().isNull());

    // Without a thumbnail it goes on to the image.
    CPSD_Data plain;
    // With no thumbnail to return, the call does the whole load, and the bitmap is there
    // afterwards.
    EXPECT_EQ(plain.LoadThumbnail(psdfixtures::write(psdfixtures::rgbFile(psdfixtures::picture()))), CPSD_Data::kOk);
    EXPECT_FALSE(plain.hasThumbnail());
    EXPECT_FALSE(plain.ProccessBuffer().isNull());
}

// An entry is 255 * (c + a - 255) / a, cut to a whole number and not below 0, which takes out the
// white that was mixed into a partly transparent colour. Alpha 0 is a case of its own, as the
// division would fail.
TEST(CPSD_Data, ConvertAlphaTable)
{
    const CPSD_Data::ConvertAlphaTable& t = CPSD_Data::InitConvertAlpha();
    // Comparing addresses shows that both calls return the same table, so a caller may keep the
    // reference.
    EXPECT_EQ(&t, &CPSD_Data::InitConvertAlpha()) << "built once";
    const struct {
        int a, c, expected;
    } cases[] = {
        {0, 200, 0},      // no alpha, no colour
        {128, 0, 0},      // 255 * -127 / 128 clamps to 0 rather than wrapping
        {128, 200, 145},  // 255 * 73 / 128 = 145.4, truncated
        {128, 255, 255},
        {1, 254, 0},
        {1, 255, 255},
        {255, 77, 77},    // opaque colours stay
        {200, 100, 57},   // 255 * 45 / 200 = 57.4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " c " << c.c);
        EXPECT_EQ(t[c.a][c.c], c.expected);
    }
}

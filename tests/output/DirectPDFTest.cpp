/*
 * Writes complete PDF files with CDirectPDF and checks them byte for byte through the
 * cross-reference table, with qpdf, and by rendering pages to images. A test fills the writer's
 * public fields with prepare and then calls run, which takes the writer's steps in the order of an
 * output run, from Begin to CreatePdfFromTemp. The counts of texts and marks have to be set before
 * Begin, and a run that disagrees with them fails. The failure tests expect an existing
 * destination file to stay as it was, with no temporary file left beside it.
 */
#include "output/DirectPDF.h"

#include "PdfChecks.h"
#include "TestSupport.h"
#include "foundation/CMD5.h"
#include "foundation/TKRUtils_digests.h"
#include "model/book/TKRPageObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>

namespace {

QString sandbox(const QString& name)
{
    return testsupport::sandboxDir() + QLatin1Char('/') + name;
}

// A CMYK printer profile of plain arithmetic (ink = 1 - RGB, black under the
// common part), so that colours keep their hue; the CMYK profile of the test
// data prints black ink only.
int cmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab)
{
    const float k = in[3] / 65535.0f;
    // Ink and black both darken: half cyan under half black gives red (1 - 0.5) * (1 - 0.5) =
    // 0.25.
    const float rgb[3] = {(1 - in[0] / 65535.0f) * (1 - k), (1 - in[1] / 65535.0f) * (1 - k),
                          (1 - in[2] / 65535.0f) * (1 - k)};
    cmsCIELab lab;
    // The table sampler passes its last pointer through unchanged, and here that pointer is the
    // sRGB to Lab transform itself. One pixel is converted per call.
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    // The version 2 Lab encoding goes with the 2.1 profile version set in colourCmykProfile; the
    // version 4 encoding would scale the values differently.
    cmsFloat2LabEncodedV2(out, &lab);
    // A zero would make the sampler stop and leave the rest of the table unfilled.
    return 1;
}

// The inverse of cmykToLab, with as much black as the brightest channel allows. For rgb (0.25,
// 0.5, 0) black is 1 - 0.5 = 0.5, and the inks are (1 - 0.25 - 0.5) / 0.5 = 0.5 cyan, 0 magenta
// and 1 yellow.
int labToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* fromLab)
{
    cmsCIELab lab;
    cmsLabEncoded2FloatV2(&lab, in);
    float rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(fromLab), &lab, rgb, 1);
    const float k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    // Pure black has k = 1 and would divide by zero, so its three inks are set to 0. Table points
    // outside the sRGB gamut can give channels below 0 or above 1, and the clamp keeps those
    // within the 16-bit range.
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::clamp(k < 1 ? (1 - rgb[i] - k) / (1 - k) : 0.0f, 0.0f, 1.0f) * 65535);
    out[3] = cmsUInt16Number(std::clamp(k, 0.0f, 1.0f) * 65535);
    return 1;
}

// Builds the profile in memory with one table for each direction: device to Lab for showing
// colours and Lab to device for making them. The two sRGB transforms feed the samplers, so they
// have to live until both tables are filled.
QByteArray colourCmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_FLT, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE cmyk = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(cmyk, 2.1);
    cmsSetDeviceClass(cmyk, cmsSigOutputClass);
    cmsSetColorSpace(cmyk, cmsSigCmykData);
    cmsSetPCS(cmyk, cmsSigLabData);
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, 4, 3);
    // 9 steps for each of four inks make 9^4 = 6561 points. The other direction has three inputs
    // and can afford 17 steps, 17^3 = 4913 points.
    cmsStage* a2bTable = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(a2bTable, cmykToLab, toLab, 0);
    // From here the pipeline owns the stage, so cmsPipelineFree below releases the table as well,
    // and it must not be freed on its own.
    cmsPipelineInsertStage(a2b, cmsAT_END, a2bTable);
    cmsPipeline* b2a = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* b2aTable = cmsStageAllocCLut16bit(nullptr, 17, 3, 4, nullptr);
    cmsStageSampleCLut16bit(b2aTable, labToCmyk, fromLab, 0);
    cmsPipelineInsertStage(b2a, cmsAT_END, b2aTable);
    // The profile keeps its own copy of a written tag, which is why the pipelines and the
    // description are still freed here at the end.
    cmsWriteTag(cmyk, cmsSigAToB0Tag, a2b);
    cmsWriteTag(cmyk, cmsSigBToA0Tag, b2a);
    // The relative colorimetric tags point at the same tables, so that intent does not need tables
    // of its own.
    cmsLinkTag(cmyk, cmsSigAToB1Tag, cmsSigAToB0Tag);
    cmsLinkTag(cmyk, cmsSigBToA1Tag, cmsSigBToA0Tag);
    cmsWriteTag(cmyk, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Plain CMYK");
    cmsWriteTag(cmyk, cmsSigProfileDescriptionTag, description);
    cmsUInt32Number size = 0;
    // Without a buffer the call reports the size needed; the second call then fills exactly that
    // many bytes.
    cmsSaveProfileToMem(cmyk, nullptr, &size);
    QByteArray bytes(int(size), Qt::Uninitialized);
    cmsSaveProfileToMem(cmyk, bytes.data(), &size);
    cmsMLUfree(description);
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    cmsCloseProfile(cmyk);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return bytes;
}

// Books are named by their component count; kPlainCmyk is a CMYK book with the
// profile above.
constexpr int kPlainCmyk = 5;

platform::ColorSpaceRef space(int components)
{
    // Built on first use and then shared, as sampling two tables for each book would be wasted
    // work. The other profiles are read or made anew on each call, and a count other than 1, 4 or
    // kPlainCmyk gives sRGB.
    if (components == kPlainCmyk) {
        static const platform::ColorSpaceRef plain = platform::ColorSpace::fromIccData(colourCmykProfile());
        return plain;
    }
    if (components == 1)
        return platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    if (components == 4)
        return platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/cmyk-black.icc")));
    return platform::ColorSpace::sRGB();
}

// A page JPEG as the page renderer writes it for a book of this space.
QString pageJpeg(const QString& name, QColor colour, int components, int width = 200, int height = 100)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    // Both CMYK books, 4 and kPlainCmyk, go by the same key; the profile passed beside it is what
    // tells them apart.
    const char* key = components == 1 ? "Gray" : components >= 4 ? "Japan Color" : "sRGB";
    const QByteArray jpeg = TKRPageObject::encodePageJpeg(picture, space(components), QString::fromLatin1(key), 72);
    EXPECT_FALSE(jpeg.isEmpty());
    const QString path = sandbox(name);
    EXPECT_TRUE(testsupport::writeFile(path, jpeg));
    return path;
}

// A deflated one-bit bitmap that is ink everywhere.
QString inkMask(const QString& name, int width, int height)
{
    const QString path = sandbox(name);
    // Rows are padded to whole bytes: a width of 20 needs (20 + 7) / 8 = 3 bytes, so 20 x 10 makes
    // 30 bytes. Zero bits are the ones an image mask paints.
    EXPECT_TRUE(testsupport::writeFile(path, TKRUtils::zlibDeflate(QByteArray((width + 7) / 8 * height, '\0'))));
    return path;
}

// The guide marks of one page. The counts are announced to the writer before anything is drawn, so
// draw has to make exactly that many calls of each kind.
struct Marks {
    int rectangles = 0, lines = 0, paths = 0;
    std::function<void(CDirectPDF&, int)> draw;
    // A line needs one graphics state for its stroke opacity; a rectangle or a path needs two, for
    // stroke and fill. One rectangle and one line make 1 + 2 = 3 states.
    int states() const { return lines + 2 * rectangles + 2 * paths; }
};

// Prepares a book of pages of one geometry: page image 200 x 100 points at
// (10, 20) inside a 220 x 130 point PDF page.
void prepare(CDirectPDF& pdf, int pageCount, int components, bool order)
{
    pdf.creator = QStringLiteral("Vuzavuzod");
    pdf.destination = sandbox(QStringLiteral("book.pdf"));
    pdf.profile = space(components)->iccData();
    // kPlainCmyk is 5 to tell the books apart, but such a book still has four colour channels.
    pdf.components = std::min(components, 4);
    pdf.imageCount = pageCount;
    // The info page of an order comes on top of the book's pages. It has no page image, so the
    // lists filled below have imageCount entries and not pageCount.
    pdf.pageCount = pageCount + (order ? 1 : 0);
    pdf.hasInfoPage = order;
    for (int i = 0; i < pageCount; ++i) {
        pdf.pageTitles << QString();
        pdf.markCounts << 0;
        pdf.textsPerPage << 0;
        pdf.pages << CDirectPDF::PageGeometry{10, 20, 200, 100, 220, 130};
    }
}

// Calls the writer in the order of an output run; the mark counts come from marks.
bool run(CDirectPDF& pdf, const QStringList& jpegs, const QStringList& masks, QList<Marks> marks = {},
         const QList<QByteArray>& infoText = {})
{
    // Pads the list with empty marks, so a test may give marks for the first pages alone or for
    // none.
    marks.resize(pdf.imageCount);
    // Has to happen before Begin, which takes the counts as they stand; marks that differ from
    // them later make End fail.
    for (int i = 0; i < pdf.imageCount; ++i)
        pdf.markCounts[i] = marks[i].states();
    if (!pdf.Begin())
        return false;
    pdf.SetXmlData(1, {QByteArray("<?xml version=\"1.0\"?><order/>")});
    if (pdf.hasInfoPage)
        pdf.SetTextData(int(infoText.size()), infoText);
    pdf.SetPageContens();
    for (const QString& jpeg : jpegs) {
        CImageInfo info;
        info.GetInfo(jpeg);
        pdf.AppendJPEG(&info);
    }
    for (const QString& mask : masks) {
        CTextInfo text;
        // The size is fixed here, so a mask handed to run has to be made 20 x 10.
        text.SetInfo(mask, 20, 10);
        pdf.AppendText(&text);
    }
    pdf.SetFontInfo();
    for (int i = 0; i < pdf.imageCount; ++i) {
        // Start and End enclose the marks of one form and are called for a page without marks too,
        // since each page draws its own form.
        pdf.SetImprintableObjectStart(marks[i].rectangles, marks[i].lines, marks[i].paths, i);
        if (marks[i].draw)
            marks[i].draw(pdf, i);
        pdf.SetImprintableObjectEnd(marks[i].rectangles, marks[i].lines, marks[i].paths);
    }
    if (!pdf.End(true))
        return false;
    // The digest covers the whole file, so it comes after End has finished the content and before
    // the temporary file takes the destination's place. Without an info page the field keeps its
    // zeros.
    pdf.CheckSum(pdf.hasInfoPage);
    return pdf.CreatePdfFromTemp();
}

// The file as a reader finds it: objects by the offsets of the cross-reference table.
struct Parsed {
    QByteArray bytes;
    qint64 xref = -1;
    int size = 0;

    explicit Parsed(const QByteArray& file) : bytes(file)
    {
        const qsizetype at = bytes.lastIndexOf("startxref\r");
        if (at < 0)
            return;
        // The keyword and its line end are 10 bytes long, and the number runs from there to the
        // next line end.
        xref = bytes.mid(at + 10, bytes.indexOf('\r', at + 10) - at - 10).toLongLong();
        const QByteArray head = bytes.mid(xref, 32);
        if (!head.startsWith("xref\r0 "))
            return;
        // The size is read after the 7 bytes of "xref\r0 ". If the table is not found where
        // startxref points, it stays 0.
        size = head.mid(7, head.indexOf('\r', 7) - 7).toInt();
    }
    qint64 offset(int object) const
    {
        // The entries start after the header line: for size 21 that is 7 + 2 + 1 = 10 bytes past
        // xref. An entry is 20 bytes long and begins with a ten-digit offset, and entry 0 is the
        // free one, so object n is entry n.
        const qint64 table = xref + 7 + QByteArray::number(size).size() + 1;
        return bytes.mid(table + 20 * object, 10).toLongLong();
    }
    // The body between "N 0 obj\r" and "\rendobj\r"; empty when the offset is wrong.
    QByteArray object(int n) const
    {
        const qint64 at = offset(n);
        const QByteArray head = QByteArray::number(n) + " 0 obj\r";
        if (bytes.mid(at, head.size()) != head)
            return {};
        const qsizetype end = bytes.indexOf("\rendobj\r", at);
        return bytes.mid(at + head.size(), end - at - head.size());
    }
};

using pdfchecks::qpdfProblems;

QImage render(const QString& path, int page)
{
    return pdfchecks::renderedPage(path, page, sandbox(QStringLiteral("render%1").arg(page)));
}

QStringList hiddenFiles()
{
    // The filter flags list ordinary files along with the hidden ones, so the expression keeps the
    // names with a leading dot, which is how the writer names its temporary file.
    return QDir(testsupport::sandboxDir()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\."));
}

// Computes the digest an order file should carry. The field for it lies inside the hashed bytes,
// so it is filled with X first; it starts at 9 + 10 = 19, after the version line and "%CHECKSUM=",
// and is 32 hex digits long.
QByteArray digestOf(QByteArray file)
{
    file.replace(19, 32, QByteArray(32, 'X'));
    CMD5::MD5_CTX ctx;
    CMD5::MD5Init(&ctx);
    // MD5 does not depend on how the input is cut, so feeding it in pieces of 1024 bytes gives the
    // digest of the whole file.
    for (qsizetype at = 0; at < file.size(); at += 1024)
        CMD5::MD5Update(&ctx, file.constData() + at, quint32(std::min<qsizetype>(1024, file.size() - at)));
    CMD5::MD5Final(&ctx);
    return QByteArray(reinterpret_cast<const char*>(ctx.digest), 16).toHex();
}

// A byte literal that may hold NULs.
template <std::size_t N>
QByteArray raw(const char (&text)[N])
{
    // N counts the literal's closing NUL, which is left out. Building from the bare pointer would
    // stop at the first NUL inside the text.
    return QByteArray(text, N - 1);
}

const unsigned char kBlack[3] = {0, 0, 0};
const unsigned char kRed[3] = {255, 0, 0};

} // namespace

TEST(DirectPDF, OrderPdfNumbersEveryObjectAndCarriesItsDigest)
{
    CDirectPDF pdf;
    prepare(pdf, 1, 3, true);
    // F1 is complete in one object. F2 brings a descendant font and a descriptor, so it takes two
    // more objects, and these come after the images, as 15 and 16.
    pdf.fonts << CDirectPDF::FontRecord{"F1", "Helvetica", "Type1", "WinAnsiEncoding", {}, {}}
              << CDirectPDF::FontRecord{"F2", "KozMinPro-Regular-Acro", "Type0", "UniJIS-UCS2-H",
                                        "/Type /Font\r/Subtype /CIDFontType0\r/BaseFont /KozMinPro-Regular-Acro\r"
                                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >>\r"
                                        "/FontDescriptor %d 0 R %d",
                                        "/Type /FontDescriptor\r/FontName /KozMinPro-Regular-Acro\r/Flags 6\r"
                                        "/FontBBox [ 0 0 1000 1000 ]\r/ItalicAngle 0\r/Ascent 880\r/Descent -120\r"
                                        "/CapHeight 700\r/StemV 80"};
    pdf.textsPerPage = {2};
    pdf.texts << CDirectPDF::TextPlacement{0, 0, 40, 20, 1, 0, 0} << CDirectPDF::TextPlacement{50, 50, 40, 20, 0, 0, 1};
    Marks marks;
    marks.rectangles = 1;
    marks.lines = 1;
    marks.draw = [](CDirectPDF& p, int page) {
        // Stroke 100 and fill 50 make the first two states, and the line adds a third with stroke
        // 100. They appear below as /CA 1.0, /ca 0.5 and /CA 1.0 in objects 18 to 20.
        p.SetQuadrangleContents(20, 20, 50, 30, 0, "5,3", kBlack, 100, kRed, 50, page);
        p.SetLineContents(0, 0, 100, 100, "", kBlack, 100, page);
    };
    const QStringList masks = {inkMask("t1.bin", 20, 10), inkMask("t2.bin", 20, 10)};
    ASSERT_TRUE(run(pdf, {pageJpeg("p1.jpg", Qt::blue, 3)}, masks, {marks},
                    {"0 0 1 rg 100 600 200 100 re f\r", "BT /F1 24 Tf 100 500 Td (Order) Tj ET"}));

    const QByteArray file = testsupport::readFile(pdf.destination);
    EXPECT_EQ(file.left(9), QByteArray("%PDF-1.4\n"));
    EXPECT_EQ(file.mid(9, 10), QByteArray("%CHECKSUM="));
    EXPECT_EQ(file.mid(51, 11), QByteArray("\n%Veldonet\n"));
    EXPECT_EQ(file.mid(19, 32), digestOf(file));
    QByteArray changed = file;
    // Byte 70 lies behind the digest field, which ends at 50, so the change has to show in the
    // digest.
    changed[70] = changed[70] ^ 1;
    EXPECT_NE(changed.mid(19, 32), digestOf(changed));

    const Parsed parsed(file);
    // 20 objects and the free entry 0 make 21.
    EXPECT_EQ(file.mid(parsed.xref, 10), QByteArray("xref\r0 21\r"));
    EXPECT_EQ(parsed.size, 21);
    EXPECT_TRUE(file.endsWith("startxref\r" + QByteArray::number(parsed.xref) + "\r%%EOF\r"));
    EXPECT_TRUE(file.contains("trailer\r<<\r/Size 21\r/Root 1 0 R\r/Info 2 0 R\r>>\r"));
    // PDF measures y from the bottom, the placements from the top of the page image. On the 130
    // point page the image ends at 130 - 20 - 100 = 10, the first text at 130 - 20 - 0 - 20 = 90
    // and the second at 130 - 20 - 50 - 20 = 40.
    const QByteArray content = "q 200.00 0 0 100.00 10.00 10.00 cm /Im1 Do Q\r"
                               "q 1.00 0.00 0.00 rg 40.00 0 0 20.00 10.00 90.00 cm /Text1 Do Q\r"
                               "q 0.00 0.00 1.00 rg 40.00 0 0 20.00 60.00 40.00 cm /Text2 Do Q\r"
                               "q 1 0 0 1 0 0 cm /Imprintable1 Do Q";
    // The numbers follow from the order of the objects: catalog, information, two fonts, page
    // tree, two pages, profile, metadata, two contents, page image, two texts, the descendant font
    // with its descriptor, the form and its three states. One object more or less moves all the
    // numbers after it.
    const QList<QPair<int, QByteArray>> expected = {
        {1, "<<\r/Type /Catalog\r/Pages 5 0 R\r/PageLayout /SinglePage\r/OpenAction << /S /GoTo /D [ 6 0 R /Fit ] >>\r"
            "/PageLabels << /Nums [\r0 << /P (info) >>\r1 << /P (case) >>\r]\r>>\r/Metadata 9 0 R\r>>"},
        {3, "<<\r/Type /Font\r/Subtype /Type1\r/BaseFont /Helvetica\r/Encoding /WinAnsiEncoding\r>>"},
        {4, "<<\r/Type /Font\r/Subtype /Type0\r/BaseFont /KozMinPro-Regular-Acro\r/Encoding /UniJIS-UCS2-H\r"
            "/DescendantFonts [ 15 0 R ]\r>>"},
        {5, "<<\r/Type /Pages\r/MediaBox [ 0 0 100.00 100.00 ]\r/Kids [ 6 0 R 7 0 R ]\r/Count 2\r"
            "/Resources << /ProcSet [ /PDF /Text /ImageB /ImageC ]\r/ColorSpace << /DefaultRGB [ /ICCBased 8 0 R ] >>\r"
            "/Font << /F1 3 0 R /F2 4 0 R >>\r"
            "/XObject << /Im1 12 0 R /Text1 13 0 R /Text2 14 0 R /Imprintable1 17 0 R >>\r"
            ">>\r>>"},
        {6, "<<\r/Type /Page\r/Parent 5 0 R\r/Contents 10 0 R\r/MediaBox [ 0.00 0.00 595.00 842.00 ]\r>>"},
        {7, "<<\r/Type /Page\r/Parent 5 0 R\r/Contents 11 0 R\r/MediaBox [ 0.00 0.00 220.00 130.00 ]\r>>"},
        {11, "<< /Length " + QByteArray::number(content.size()) + " >>\rstream\r\n" + content + "\rendstream"},
        {18, "<< /CA 1.0 >>"},
        {19, "<< /ca 0.5 >>"},
        {20, "<< /CA 1.0 >>"},
    };
    for (const auto& [n, body] : expected) {
        SCOPED_TRACE(n);
        EXPECT_EQ(parsed.object(n), body);
    }
    EXPECT_TRUE(parsed.object(2).startsWith("<<\r/Title ()\r/Creator (Vuzavuzod)\r"));
    EXPECT_TRUE(parsed.object(8).startsWith("<< /N 3 /Length " + QByteArray::number(pdf.profile.size())
                                            + " /Alternate /DeviceRGB >>\rstream\r\n"));
    EXPECT_TRUE(parsed.object(9).startsWith("<< /Length 29 /Type /Metadata /Subtype /XML >>\rstream\r\n<?xml"));
    // The two pieces of info text are joined without a separator: 30 + 37 = 67 bytes.
    EXPECT_TRUE(parsed.object(10).startsWith("<< /Length 67 >>\rstream\r\n0 0 1 rg"));
    EXPECT_TRUE(parsed.object(10).endsWith("ETendstream"));
    EXPECT_TRUE(parsed.object(12).contains("/Filter /DCTDecode\r"));
    EXPECT_TRUE(parsed.object(13).contains("/ImageMask true"));
    EXPECT_TRUE(parsed.object(14).contains("/ImageMask true"));
    EXPECT_EQ(parsed.object(15).left(3), QByteArray("<<\r"));
    // The first %d becomes the descriptor's number and the second stays as text. In PDF a percent
    // sign starts a comment that runs to the line end, so the dictionary still reads correctly.
    EXPECT_TRUE(parsed.object(15).endsWith("/FontDescriptor 16 0 R %d\r>>"));
    EXPECT_TRUE(parsed.object(16).startsWith("<<\r/Type /FontDescriptor"));
    EXPECT_TRUE(parsed.object(17).contains("/ExtGState << /GS1 18 0 R /GS2 19 0 R /GS3 20 0 R >>"));
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(file.mid(parsed.xref + 10 + 20 * n, 20).right(10), QByteArray(" 00000 n \r")) << n;

    EXPECT_EQ(qpdfProblems(pdf.destination), "");
    const QImage info = render(pdf.destination, 1);
    ASSERT_EQ(info.size(), QSize(595, 842));
    // The blue rectangle spans 100 to 300 across and 600 to 700 up. Images count rows from the
    // top, so the height 650 is row 842 - 650 = 192.
    EXPECT_EQ(info.pixelColor(150, 842 - 650), QColor(0, 0, 255));
    EXPECT_EQ(info.pixelColor(500, 100), QColor(Qt::white));
    EXPECT_TRUE(hiddenFiles().isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf.destination).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(DirectPDF, ConfirmationPdfHoldsZerosAndLabelsStartAtZero)
{
    CDirectPDF pdf;
    prepare(pdf, 6, 3, false);
    pdf.pageTitles[3] = QStringLiteral("Mitte (a");
    QStringList jpegs;
    for (int i = 0; i < 6; ++i)
        jpegs << pageJpeg(QStringLiteral("p%1.jpg").arg(i), Qt::green, 3);
    ASSERT_TRUE(run(pdf, jpegs, {}));
    const QByteArray file = testsupport::readFile(pdf.destination);
    EXPECT_EQ(file.mid(19, 32), QByteArray(32, '0'));
    // A titled page takes no numbers from the count: page 3 shows its title, and page 4 goes on
    // with 04-05 after the 02-03 of page 2. The last page leaves its right-hand number blank.
    EXPECT_TRUE(file.contains("/PageLabels << /Nums [\r0 << /P (case) >>\r1 << /P (  -01) >>\r2 << /P (02-03) >>\r"
                              "3 << /P (Mitte \\(a) >>\r4 << /P (04-05) >>\r5 << /P (06-  ) >>\r]\r"));
    // With neither fonts nor an info page, the first book page is object 4, right after catalog,
    // information and page tree.
    EXPECT_TRUE(file.contains("/OpenAction << /S /GoTo /D [ 4 0 R /Fit ] >>"));
    EXPECT_EQ(qpdfProblems(pdf.destination), "");

    CDirectPDF untitled;
    prepare(untitled, 6, 3, true);
    untitled.destination = sandbox(QStringLiteral("order.pdf"));
    ASSERT_TRUE(run(untitled, jpegs, {}));
    // The info page moves the labels up by one, and with no title the numbering runs on to 08.
    EXPECT_TRUE(testsupport::readFile(untitled.destination)
                    .contains("[\r0 << /P (info) >>\r1 << /P (case) >>\r2 << /P (  -01) >>\r3 << /P (02-03) >>\r"
                              "4 << /P (04-05) >>\r5 << /P (06-07) >>\r6 << /P (08-  ) >>\r]"));
}

TEST(DirectPDF, DatesAndTextStrings)
{
    const QDate day(2026, 12, 18);
    EXPECT_EQ(CDirectPDF::pdfDate(QDateTime(day, QTime(9, 5, 7), QTimeZone("Asia/Tokyo"))),
              QByteArray("D:20261218090507+09'00'"));
    EXPECT_EQ(CDirectPDF::pdfDate(QDateTime(day, QTime(23, 59, 0), QTimeZone::utc())),
              QByteArray("D:20261218235900+00'00'"));
    // An offset that is negative and not a whole number of hours checks that the sign is written
    // once and the minutes stay positive.
    EXPECT_EQ(CDirectPDF::pdfDate(QDateTime(day, QTime(1, 0, 0), QTimeZone("America/St_Johns"))),
              QByteArray("D:20261218010000-03'30'"));

    EXPECT_EQ(CDirectPDF::textString(QString()), QByteArray());
    // The character 0x0A0D has a line feed and a carriage return as its two bytes, and the last
    // one is a surrogate pair.
    const QString title =
        QStringLiteral("a(\\)") + QChar(9) + QChar(0x0A0D) + QChar(0x3042) + QChar(0xD83D) + QChar(0xDE00);
    // Escaping works on the bytes of the big-endian UTF-16 text and not on its characters, so
    // 0x0A0D comes out as \n\r. A null string gives no bytes at all, not even the byte order mark.
    EXPECT_EQ(CDirectPDF::textString(title),
              raw("\xFE\xFF\0a\0\\(\0\\\\\0\\)\0\\t\\n\\r\x30\x42\xD8\x3D\xDE\0"));

    CDirectPDF pdf;
    prepare(pdf, 1, 3, false);
    pdf.title = QStringLiteral("(x)");
    pdf.creator = QStringLiteral("Vuz (beta");
    // A fixed time makes both dates in the information object predictable.
    pdf.time = QDateTime(day, QTime(9, 5, 7), QTimeZone("Asia/Tokyo"));
    ASSERT_TRUE(run(pdf, {pageJpeg("p.jpg", Qt::red, 3)}, {}));
    const Parsed parsed(testsupport::readFile(pdf.destination));
    // The title is written as UTF-16 with a byte order mark, the creator as single bytes; both
    // have their brackets escaped.
    EXPECT_EQ(parsed.object(2), raw("<<\r/Title (\xFE\xFF\0\\(\0x\0\\))\r/Creator (Vuz \\(beta)\r"
                                           "/Producer (VUZAVUZOD Duver PDF Library)\r"
                                           "/ModDate (D:20261218090507+09'00')\r"
                                           "/CreationDate (D:20261218090507+09'00')\r>>"));
    EXPECT_EQ(qpdfProblems(pdf.destination), "");
}

TEST(DirectPDF, PageLabelsAndTheCreatorReadBackAsTheyWereGiven)
{
    // Each of "(", ")" and "\\" unescaped either ends the string early,
    // swallows its end or turns the next character into an escape.
    const char* const texts[] = {"Mitte (a", "b) c", "C:\\books\\new", "ends in \\", "\\(x\\)", "(()))"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CDirectPDF pdf;
        prepare(pdf, 2, 3, true);
        pdf.pageTitles[1] = QString::fromLatin1(text);
        pdf.creator = QString::fromLatin1(text);
        ASSERT_TRUE(run(pdf, {pageJpeg("a.jpg", Qt::white, 3), pageJpeg("b.jpg", Qt::white, 3)}, {}));
        EXPECT_EQ(qpdfProblems(pdf.destination), "");
        const pdfchecks::ReadDocument read = pdfchecks::readBack(pdf.destination);
        ASSERT_EQ(read.pages.size(), 3);
        EXPECT_EQ(read.pages[0].label, QStringLiteral("info"));
        EXPECT_EQ(read.pages[1].label, QStringLiteral("case"));
        // Title 1 belongs to the second book page, which is the third page of the file, behind the
        // info page and the cover.
        EXPECT_EQ(read.pages[2].label, QString::fromLatin1(text));
        EXPECT_EQ(read.information.value(QStringLiteral("Creator")), QString::fromLatin1(text));
        EXPECT_EQ(read.information.value(QStringLiteral("Producer")), QStringLiteral("VUZAVUZOD Duver PDF Library"));
    }
}

TEST(DirectPDF, BooksOfEverySpaceShowPagesAndColouredTexts)
{
    struct Case {
        int components;
        const char* alternate;
        const char* textColour;
    };
    const Case cases[] = {
        {3, "/DeviceRGB", " rg "},
        {1, "/DeviceGray", " g "},
        {4, "/DeviceCMYK", " k "},
        {kPlainCmyk, "/DeviceCMYK", " k "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        CDirectPDF pdf;
        prepare(pdf, 1, c.components, false);
        pdf.destination = sandbox(QStringLiteral("book%1.pdf").arg(c.components));
        pdf.textsPerPage = {1};
        pdf.texts << CDirectPDF::TextPlacement{0, 0, 40, 20, 1, 0, 0};
        const QString jpeg = pageJpeg(QStringLiteral("page%1.jpg").arg(c.components), QColor(0, 200, 0), c.components);
        // Drawn well away from the pixels sampled below, so it affects the form's text but not the
        // colour checks.
        const Marks redLine{0, 1, 0, [](CDirectPDF& p, int page) {
                                p.SetLineContents(200, 122, 215, 127, "", kRed, 100, page);
                            }};
        ASSERT_TRUE(run(pdf, {jpeg}, {inkMask(QStringLiteral("mask%1.bin").arg(c.components), 20, 10)}, {redLine}));
        // One text and no fonts give these numbers: 5 is the profile, 7 the page contents, 8 the
        // page image, 9 the text and 10 the form.
        const Parsed parsed(testsupport::readFile(pdf.destination));
        EXPECT_TRUE(parsed.object(5).contains("/Alternate " + QByteArray(c.alternate)));
        EXPECT_TRUE(parsed.object(7).contains(c.textColour));
        // The guide mark's stroke colour is in the book's space as well.
        QByteArray stroke = c.textColour;
        // PDF names the stroke operator like the fill operator but in capitals, so " rg " turns
        // into " RG ".
        EXPECT_TRUE(parsed.object(10).contains(stroke.toUpper())) << parsed.object(10).toStdString();
        // This array turns the four channels of a CMYK page image round; the other books must go
        // without it.
        EXPECT_EQ(parsed.object(8).contains("/Decode [ 1 0 1 0 1 0 1 0 ]"), c.components >= 4);
        EXPECT_EQ(qpdfProblems(pdf.destination), "");

        const QImage page = render(pdf.destination, 1);
        ASSERT_EQ(page.size(), QSize(220, 130));
        const QColor paper = page.pixelColor(150, 80);
        // The text covers 10 to 50 across and 20 to 40 down, so this pixel is inside it, while
        // (150, 80) shows the bare page image.
        const QColor text = page.pixelColor(15, 25); // image top-left (10, 20) + 5
        const QColor margin = page.pixelColor(3, 3);
        EXPECT_GT(margin.lightness(), 240);
        if (c.components == 3 || c.components == kPlainCmyk) {
            // Wide margins, since the JPEG and the colour tables shift the values a little; the
            // test asks for the hue and not the exact colour.
            EXPECT_GT(paper.green(), paper.red() + 60);
            EXPECT_GT(paper.green(), paper.blue() + 60);
            EXPECT_GT(text.red(), text.green() + 80);
            EXPECT_GT(text.red(), text.blue() + 80);
        } else {
            // The grey profile and the test CMYK profile (black ink only)
            // both show colours as greys of about the same lightness; a page
            // shown as its negative would be far off.
            for (const QColor& colour : {paper, text}) {
                EXPECT_LT(std::abs(colour.red() - colour.green()) + std::abs(colour.green() - colour.blue()), 12);
                // With 14 either way the accepted ranges are 160 to 188 and 116 to 144. They do
                // not overlap, so page and text stay distinguishable.
                EXPECT_NEAR(colour.lightness(), colour == paper ? 174 : 130, 14);
            }
        }
        // Just outside the mask the page image shows again.
        EXPECT_EQ(page.pixelColor(10 + 45, 20 + 5), page.pixelColor(150, 80));
    }
}

TEST(DirectPDF, APageImageAfterJunkIsEmbeddedFromItsStartOfImage)
{
    CDirectPDF pdf;
    prepare(pdf, 1, 3, false);
    const QByteArray jpeg = testsupport::readFile(pageJpeg(QStringLiteral("clean.jpg"), Qt::blue, 3));
    const QString junked = sandbox(QStringLiteral("junked.jpg"));
    ASSERT_TRUE(testsupport::writeFile(junked, QByteArray(100, 'j') + jpeg));
    ASSERT_TRUE(run(pdf, {junked}, {}));
    const QByteArray file = testsupport::readFile(pdf.destination);
    // The length has to be that of the clean JPEG, so the 100 leading bytes are neither written
    // nor counted.
    EXPECT_TRUE(file.contains("/Length " + QByteArray::number(jpeg.size()) + "\r>>\rstream\r\n" + jpeg + "\rendstream"));
    EXPECT_FALSE(file.contains(QByteArray(100, 'j')));
    EXPECT_EQ(qpdfProblems(pdf.destination), "");
}

TEST(DirectPDF, DashTexts)
{
    // With two or three numbers the last is the phase: "6, 3, 0" is the pattern 6 3 at phase 0. A
    // single number is a pattern at phase 0, text that is no number reads as 0, and four numbers,
    // a lone 0 or an empty text give a solid line.
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {"5,3", "[ 5 ] 3 d\r"},   {"6, 3, 0", "[ 6 3 ] 0 d\r"}, {"0", "[ ] 0 d\r"},
        {"", "[ ] 0 d\r"},        {"1,2,3,4", "[ ] 0 d\r"},     {"4", "[ 4 ] 0 d\r"},
        {"x,2", "[ 0 ] 2 d\r"},
    };
    for (const auto& [dash, expected] : cases) {
        SCOPED_TRACE(dash.toStdString());
        EXPECT_EQ(CDirectPDF::dashOperator(dash), expected);
    }
}

namespace {

// The content of the first page's form, from a one-page book whose marks draw().
QByteArray formContent(const Marks& marks, QByteArray* wholeFile = nullptr)
{
    CDirectPDF pdf;
    prepare(pdf, 1, 3, false);
    // With the page image filling a 500 point page from the corner, a mark's height is simply 500
    // minus its distance from the top.
    pdf.pages[0] = CDirectPDF::PageGeometry{0, 0, 500, 500, 500, 500};
    EXPECT_TRUE(run(pdf, {pageJpeg("marks.jpg", Qt::white, 3)}, {}, {marks}));
    EXPECT_EQ(qpdfProblems(pdf.destination), "");
    const QByteArray file = testsupport::readFile(pdf.destination);
    if (wholeFile)
        *wholeFile = file;
    // Without fonts and texts, the form follows the page image, which is object 8.
    const QByteArray form = Parsed(file).object(9);
    const qsizetype start = form.indexOf("\rstream\r\n") + 9;
    // Both the opening "\rstream\r\n" and the closing "endstream" are 9 bytes long.
    return form.mid(start, form.size() - start - 9);
}

} // namespace

TEST(DirectPDF, RectangleHatching)
{
    // 300 x 60 at left 100, top 100: bottom 500 - 160 = 340, top edge 400.
    Marks right{1, 0, 0, [](CDirectPDF& p, int page) {
                    p.SetQuadrangleContents(100, 100, 300, 60, 2, "", kBlack, 100, kBlack, 0, page);
                }};
    // The lines lean at 60 degrees, so over a height of 60 they move 60 / tan 60 = 34.64 to the
    // right, and they start 30 apart. The ninth runs from 340 to 374.64; a tenth would end at
    // 404.64, past the right edge at 400.
    const QByteArray slantRight = formContent(right);
    // The first " Q\r" closes the outline, and the hatching starts behind its 3 bytes.
    const qsizetype hatch = slantRight.indexOf(" Q\r") + 3;
    EXPECT_EQ(slantRight.mid(hatch, 34), QByteArray("100.00 340.00 m 134.64 400.00 l S\r"));
    EXPECT_EQ(slantRight.mid(hatch + 34, 34), QByteArray("130.00 340.00 m\r164.64 400.00 l S\r"));
    EXPECT_EQ(slantRight.count(" l S\r"), 9); // k = 0..8; the tenth would end outside
    EXPECT_TRUE(slantRight.startsWith("q /GS1 gs\r0 w 0.00 0.00 0.00 RG 0.00 0.00 0.00 rg\r[ ] 0 d\r"
                                      "100.00 340.00 300.00 60.00 re S Q\r"));

    // 60 x 200 at left 100, top 100: right edge 160, bottom 200.
    Marks left{1, 0, 0, [](CDirectPDF& p, int page) {
                   p.SetQuadrangleContents(100, 100, 60, 200, 1, "", kBlack, 100, kBlack, 0, page);
               }};
    const QByteArray slantLeft = formContent(left);
    // Here a line climbs 60 * tan 30 = 34.64 over the width and starts 30 above the one before.
    // The sixth ends at 384.64, below the top at 400; a seventh would reach 414.64.
    EXPECT_EQ(slantLeft.count(" l S\r"), 6);
    EXPECT_TRUE(slantLeft.contains("160.00 200.00 m 100.00 234.64 l S\r"));
    EXPECT_TRUE(slantLeft.contains("160.00 350.00 m\r100.00 384.64 l S\r"));
}

TEST(DirectPDF, OpacitiesPathsAndStateNamesAcrossPages)
{
    QByteArray file;
    Marks rectangle{1, 0, 0, [](CDirectPDF& p, int page) {
                        p.SetQuadrangleContents(10, 10, 20, 20, 0, "5,3", kRed, 50, kBlack, 0, page);
                    }};
    formContent(rectangle, &file);
    Parsed parsed(file);
    // The rectangle keeps both its states even though its fill opacity is 0, so the count
    // announced before Begin does not depend on the opacities.
    EXPECT_TRUE(parsed.object(9).contains("/ExtGState << /GS1 10 0 R /GS2 11 0 R >>"));
    EXPECT_EQ(parsed.object(10), QByteArray("<< /CA 0.5 >>"));
    EXPECT_EQ(parsed.object(11), QByteArray("<< /ca 0.0 >>"));

    // Segments of 0, 1 and 3 points are skipped; five points draw as a cubic of four.
    Marks path{0, 0, 1, [](CDirectPDF& p, int page) {
                   const std::vector<std::vector<CPoint>> segments = {
                       {}, {{1, 1}}, {{0, 0}, {10, 10}}, {{1, 1}, {2, 2}, {3, 3}},
                       {{10, 10}, {20, 10}, {20, 20}, {30, 30}, {99, 99}}};
                   const unsigned char blue[3] = {0, 0, 255};
                   p.SetBezierCurve(segments, "", kRed, 100, blue, 40, page);
               }};
    // The cubic starts at (10, 10), where the line before it ended, so no second move is written.
    // Its fifth point, (99, 99), does not appear.
    const QByteArray pathText = "0.00 500.00 m 10.00 490.00 l 20.00 490.00 20.00 480.00 30.00 470.00 c ";
    // The path is written twice, once stroked under GS1 and once filled under GS2, because the two
    // opacities are set by separate states.
    EXPECT_EQ(formContent(path), "q /GS1 gs\r0 w 1.00 0.00 0.00 RG 0.00 0.00 1.00 rg\r[ ] 0 d\r"
                                 " 1.00 0.00 0.00 RG 0.00 0.00 1.00 rg\r"
                                 + pathText + "S\r/GS2 gs\r" + pathText + "f Q\r");

    // Two pages with one line each, a third with no marks.
    CDirectPDF pdf;
    prepare(pdf, 3, 3, false);
    Marks line{0, 1, 0, [](CDirectPDF& p, int page) { p.SetLineContents(0, 0, 10, 10, "", kBlack, 100, page); }};
    const QStringList jpegs = {pageJpeg("a.jpg", Qt::white, 3), pageJpeg("b.jpg", Qt::white, 3),
                               pageJpeg("c.jpg", Qt::white, 3)};
    ASSERT_TRUE(run(pdf, jpegs, {}, {line, line, Marks{}}));
    // catalog, info, tree, 3 pages, ICC, metadata, 3 contents, 3 images: forms from 15.
    parsed = Parsed(testsupport::readFile(pdf.destination));
    // State names count on through the book, so the second page uses GS2 and not GS1 again. A
    // form's states come directly behind it: 15 and 16, then 17 and 18, then 19 without a state.
    EXPECT_TRUE(parsed.object(15).contains("/ExtGState << /GS1 16 0 R >>"));
    EXPECT_TRUE(parsed.object(17).contains("/ExtGState << /GS2 18 0 R >>"));
    EXPECT_TRUE(parsed.object(19).contains("/ExtGState << >>"));
    EXPECT_TRUE(parsed.object(19).endsWith("/Length 0\r>>\rstream\r\nendstream"));
    // The third page still draws its form, though that form is empty.
    EXPECT_TRUE(parsed.object(11).endsWith("/Imprintable3 Do Q\rendstream"));
    EXPECT_EQ(qpdfProblems(pdf.destination), "");
}

class DirectPDFFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The destination already holds a read-only file, so that a failed run has something to
        // damage. The page image is larger than elsewhere, to leave room for a write that breaks
        // off halfway.
        prepare(pdf, 1, 3, true);
        ASSERT_TRUE(testsupport::writeFile(pdf.destination, "the old order"));
        ::chmod(QFile::encodeName(pdf.destination).constData(), 0444);
        jpeg = pageJpeg("page.jpg", Qt::blue, 3, 400, 300);
    }
    void expectUntouched()
    {
        EXPECT_EQ(testsupport::readFile(pdf.destination), QByteArray("the old order"));
        EXPECT_TRUE(hiddenFiles().isEmpty()) << hiddenFiles().join(' ').toStdString();
    }
    CDirectPDF pdf;
    QString jpeg;
};

TEST_F(DirectPDFFailure, VanishedPageImage)
{
    ASSERT_TRUE(pdf.Begin());
    pdf.SetXmlData(0, {});
    pdf.SetTextData(0, {});
    pdf.SetPageContens();
    CImageInfo info;
    ASSERT_TRUE(info.GetInfo(jpeg));
    // The file disappears after its details were read, so the failure comes at AppendJPEG. The
    // steps after it are still called and must not undo that failure.
    QFile::remove(jpeg);
    EXPECT_FALSE(pdf.AppendJPEG(&info));
    pdf.SetFontInfo();
    pdf.SetImprintableObjectStart(0, 0, 0, 0);
    pdf.SetImprintableObjectEnd(0, 0, 0);
    EXPECT_FALSE(pdf.End(true));
    EXPECT_FALSE(pdf.CreatePdfFromTemp());
    expectUntouched();
}

TEST_F(DirectPDFFailure, FailedWrite)
{
    bool written = true;
    // Half the size of the page image, so the limit is reached at the latest while the image is
    // written.
    const qint64 limit = QFileInfo(jpeg).size() / 2;
    ASSERT_GT(limit, 1000);
    testsupport::withFileSizeLimit(limit, [&] { written = run(pdf, {jpeg}, {}); });
    EXPECT_FALSE(written);
    expectUntouched();
}

TEST_F(DirectPDFFailure, CountsThatDisagreeAreRefused)
{
    pdf.textsPerPage = {1}; // but no text placement
    EXPECT_FALSE(pdf.Begin());
    pdf.SetPageContens(); // reads no placement that is not there
    pdf.SetImprintableObjectStart(0, 0, 0, 0);
    EXPECT_FALSE(pdf.End(true));
    // The same writer is used again: a second Begin with counts that agree has to succeed in spite
    // of the failure before.
    pdf.textsPerPage = {0};
    pdf.markCounts = {1}; // but the form draws nothing
    ASSERT_TRUE(pdf.Begin());
    pdf.SetXmlData(0, {});
    pdf.SetTextData(0, {});
    pdf.SetPageContens();
    CImageInfo info;
    info.GetInfo(jpeg);
    EXPECT_TRUE(pdf.AppendJPEG(&info));
    pdf.SetFontInfo();
    pdf.SetImprintableObjectStart(0, 0, 0, 0);
    // The form closes with no marks although one was announced, and End has to notice the
    // difference.
    pdf.SetImprintableObjectEnd(0, 0, 0);
    EXPECT_FALSE(pdf.End(true));
    expectUntouched();
}

TEST_F(DirectPDFFailure, ReplacesAReadOnlyOrderAndKeepsAnotherTemporaryFile)
{
    pdf.time = QDateTime(QDate(2026, 12, 18), QTime(7, 8, 9));
    // The temporary name is made of the writer's time as year, month, day, hour, minute and second
    // with two digits each: 261218070809. Taking that name first forces the writer to another one.
    const QString taken = sandbox(QStringLiteral(".temporaryFCfile261218070809"));
    ASSERT_TRUE(testsupport::writeFile(taken, "someone else's"));
    ASSERT_TRUE(pdf.Begin());
    EXPECT_EQ(pdf.temporaryPath(), taken + QStringLiteral("-1"));
    // Giving up removes the writer's own file and leaves the one that was there before.
    pdf.End(false);
    EXPECT_FALSE(QFile::exists(taken + QStringLiteral("-1")));
    EXPECT_EQ(testsupport::readFile(taken), QByteArray("someone else's"));
    // Cleared away by the test itself, as the last check expects no hidden file at all.
    QFile::remove(taken);

    CDirectPDF again;
    prepare(again, 1, 3, true);
    // The destination is still the read-only file from SetUp, and a finished run has to replace it
    // all the same.
    ASSERT_TRUE(run(again, {jpeg}, {}));
    EXPECT_TRUE(testsupport::readFile(again.destination).startsWith("%PDF-1.4\n"));
    EXPECT_EQ(qpdfProblems(again.destination), "");
    EXPECT_TRUE(hiddenFiles().isEmpty());
}

TEST_F(DirectPDFFailure, AMarkForAPageThatIsNotThereFailsTheFile)
{
    // A book of one page: its only index is 0.
    const struct {
        const char* name;
        Marks marks;
    } rows[] = {
        {"a line on the page after the last",
         {0, 1, 0, [](CDirectPDF& p, int page) { p.SetLineContents(0, 0, 10, 10, "", kBlack, 100, page + 1); }}},
        {"a line before the first page",
         {0, 1, 0, [](CDirectPDF& p, int) { p.SetLineContents(0, 0, 10, 10, "", kBlack, 100, -1); }}},
        {"a rectangle on the page after the last",
         {1, 0, 0, [](CDirectPDF& p, int page) {
              p.SetQuadrangleContents(1, 1, 5, 5, 0, "", kBlack, 100, kBlack, 0, page + 1);
          }}},
        {"a path on the page after the last",
         {0, 0, 1, [](CDirectPDF& p, int page) {
              p.SetBezierCurve({{{0, 0}, {5, 5}}}, "", kBlack, 100, kBlack, 0, page + 1);
          }}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new writer for the row, with mark counts that agree with the calls made, so the page
        // index is the one thing wrong.
        CDirectPDF book;
        prepare(book, 1, 3, true);
        EXPECT_FALSE(run(book, {jpeg}, {}, {row.marks}));
        expectUntouched();
    }
    // The form of a page that is not there is refused as well.
    ASSERT_TRUE(pdf.Begin());
    pdf.SetImprintableObjectStart(0, 0, 0, 1);
    // The refusal has to show at once and not just when End is called.
    EXPECT_FALSE(pdf.ok());
    EXPECT_FALSE(pdf.End(true));
    expectUntouched();
}

// An order PDF of 100 page JPEGs of 12 megapixels (quality 99) and 200
// deflated text masks, written from Begin to the renamed destination with its
// digest. Measured in pairs in the same run against a plain copy of the same
// bytes into one file and, when it is installed, against img2pdf over the same
// JPEGs; the medians and their ratios are printed. Everything lives in a
// temporary folder that goes at the end.

#include "../BenchSupport.h"

#include "foundation/TKRUtils_digests.h"
#include "output/DirectPDF.h"
#include "platform/ColorSpace.h"
#include "platform/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPages = 100;
constexpr int kMasksPerPage = 2;
constexpr int kRounds = 3;

struct Input {
    QStringList jpegs;
    QStringList masks;
    qint64 bytes = 0;
};

Input makeInput(const QString& folder)
{
    Input in;
    // Four distinct pictures, copied to every page: embedding never looks inside.
    QList<QByteArray> pictures;
    for (int i = 0; i < 4; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 99;
        pictures << platform::JpegCodec::encode(benchsupport::photoLikePicture(4000, 3000, i), options);
    }
    const QByteArray mask = TKRUtils::zlibDeflate(QByteArray(125 * 400, '\x55'));
    for (int p = 0; p < kPages; ++p) {
        const QString path = folder + QStringLiteral("/page%1.jpg").arg(p, 3, 10, QLatin1Char('0'));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(pictures[p % 4]) != pictures[p % 4].size())
            return {};
        in.jpegs << path;
        in.bytes += pictures[p % 4].size();
        for (int m = 0; m < kMasksPerPage; ++m) {
            const QString maskPath = folder + QStringLiteral("/text%1_%2.bin").arg(p).arg(m);
            QFile mf(maskPath);
            if (!mf.open(QIODevice::WriteOnly) || mf.write(mask) != mask.size())
                return {};
            in.masks << maskPath;
            in.bytes += mask.size();
        }
    }
    return in;
}

bool writeOrder(const Input& in, const QString& destination)
{
    CDirectPDF pdf;
    pdf.creator = QStringLiteral("Vuzavuzod");
    pdf.destination = destination;
    pdf.profile = platform::ColorSpace::sRGB()->iccData();
    pdf.components = 3;
    pdf.imageCount = kPages;
    pdf.pageCount = kPages + 1;
    pdf.hasInfoPage = true;
    for (int p = 0; p < kPages; ++p) {
        pdf.pageTitles << QString();
        pdf.markCounts << 1;
        pdf.textsPerPage << kMasksPerPage;
        pdf.pages << CDirectPDF::PageGeometry{0, 0, 960, 720, 960, 720};
        for (int m = 0; m < kMasksPerPage; ++m)
            pdf.texts << CDirectPDF::TextPlacement{100.0 * m, 100, 180, 36, 0, 0, 0};
    }
    if (!pdf.Begin())
        return false;
    pdf.SetXmlData(1, {QByteArray("<order/>")});
    pdf.SetTextData(1, {QByteArray("0 0 0 rg 100 700 200 20 re f")});
    pdf.SetPageContens();
    for (const QString& jpeg : in.jpegs) {
        CImageInfo info;
        info.GetInfo(jpeg);
        pdf.AppendJPEG(&info);
    }
    for (const QString& mask : in.masks) {
        CTextInfo text;
        text.SetInfo(mask, 1000, 400);
        pdf.AppendText(&text);
    }
    pdf.SetFontInfo();
    const unsigned char black[3] = {0, 0, 0};
    for (int p = 0; p < kPages; ++p) {
        pdf.SetImprintableObjectStart(0, 1, 0, p);
        pdf.SetLineContents(10, 10, 950, 10, "5,3", black, 100, p);
        pdf.SetImprintableObjectEnd(0, 1, 0);
    }
    if (!pdf.End(true))
        return false;
    pdf.CheckSum(true);
    return pdf.CreatePdfFromTemp();
}

bool plainCopy(const Input& in, const QString& destination)
{
    const int out = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return false;
    QByteArray block(int(CDirectPDF::kCopyBlock), Qt::Uninitialized);
    bool ok = true;
    for (const QStringList* list : {&in.jpegs, &in.masks}) {
        for (const QString& path : *list) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            ssize_t got = 0;
            while (fd >= 0 && (got = ::read(fd, block.data(), std::size_t(block.size()))) > 0)
                ok = ok && ::write(out, block.constData(), std::size_t(got)) == got;
            if (fd >= 0)
                ::close(fd);
        }
    }
    ok = ok && ::fsync(out) == 0;
    ::close(out);
    return ok;
}

bool img2pdf(const QString& tool, const Input& in, const QString& destination)
{
    QStringList args = in.jpegs;
    args << QStringLiteral("-o") << destination;
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

double seconds(const std::function<bool()>& fn, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = fn() && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pdf_writer_bench_XXXXXX"));
    if (!dir.isValid())
        return 1;
    std::printf("Making %d page JPEGs of 4000x3000 (quality 99) and %d masks...\n", kPages, kPages * kMasksPerPage);
    std::fflush(stdout);
    const Input in = makeInput(dir.path());
    if (in.jpegs.size() != kPages)
        return 1;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    const QString out = dir.path() + QStringLiteral("/out.pdf");
    std::vector<double> writer, copy, other;
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        writer.push_back(seconds([&] { return writeOrder(in, out); }, &ok));
        const qint64 pdfBytes = QFileInfo(out).size();
        QFile::remove(out);
        copy.push_back(seconds([&] { return plainCopy(in, out); }, &ok));
        QFile::remove(out);
        if (!tool.isEmpty()) {
            other.push_back(seconds([&] { return img2pdf(tool, in, out); }, &ok));
            QFile::remove(out);
        }
        const QByteArray otherText =
            other.empty() ? QByteArray() : ", img2pdf " + QByteArray::number(other.back(), 'f', 2) + " s";
        std::printf("round %d: writer %.2f s (%lld bytes), copy %.2f s%s\n", round + 1, writer.back(),
                    static_cast<long long>(pdfBytes), copy.back(), otherText.constData());
    }
    if (!ok) {
        std::fputs("a run failed\n", stderr);
        return 1;
    }
    const double mb = double(in.bytes) / 1e6;
    std::printf("input %.0f MB; median writer %.2f s (%.0f MB/s), copy %.2f s; writer / copy %.2f\n", mb,
                median(writer), mb / median(writer), median(copy), median(writer) / median(copy));
    if (!other.empty())
        std::printf("median img2pdf %.2f s; writer / img2pdf %.2f\n", median(other), median(writer) / median(other));
    else
        std::printf("img2pdf not installed: its row is left out\n");
    return 0;
}

#pragma once

// What the image benchmarks share: photo-like pictures, the bare libjpeg-turbo
// decode they are measured against, and a reporter that keeps each run's time
// so that a ratio can be printed at the end.

#include "foundation/TextFormat.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace benchsupport {

// Smooth gradients with fine noise, so that a decoder has about as much work
// as with a real camera file.
inline QImage photoLikePicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 47 + 150) % 360, 160, 90));
    p.fillRect(image.rect(), g);
    p.end();
    QRandomGenerator rng(quint32(seed + 1));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng.bounded(24u)) - 12;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

// An EXIF block (APP1 payload) holding only the orientation.
inline QByteArray exifWithOrientation(int orientation)
{
    // Little-endian TIFF, one IFD with one SHORT entry.
    QByteArray b("Exif\0\0II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00", 24);
    b.append(char(orientation));
    b.append(QByteArray(7, 0));
    return b;
}

// The bare decode: map the file, decode it at 1/scaleDenom to RGBA, nothing else.
inline bool bareJpegDecode(const QString& path, unsigned scaleDenom, std::vector<uchar>& pixels)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const uchar* data = f.map(0, size);
    if (!data)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = scaleDenom;
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    pixels.resize(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The bare encode: RGBA pixels to a baseline JPEG in memory at the quality,
// nothing else.
inline std::size_t bareJpegEncode(const uchar* rgba, int width, int height, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgba) + std::size_t(cinfo.next_scanline) * std::size_t(width) * 4;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return size;
}

// Keeps the adjusted real time of every benchmark by its function name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> times;
    // The same in CPU time: what a busy machine disturbs least.
    std::map<std::string, double> cpuTimes;

    // "label: 1.234x", the first benchmark's time over the second's, when both ran.
    void printRatio(const char* label, const std::string& numerator, const std::string& denominator)
    {
        printRatio(label, numerator, std::vector<std::string>{denominator});
    }

    // The same over the sum of several benchmarks' times; the CPU times'
    // ratio follows in brackets.
    void printRatio(const char* label, const std::string& numerator, const std::vector<std::string>& denominators)
    {
        const double real = ratioOf(times, numerator, denominators);
        const double cpu = ratioOf(cpuTimes, numerator, denominators);
        if (real <= 0 || cpu <= 0)
            return;
        using foundation::TextFormat;
        const auto ratio = TextFormat::format(QStringLiteral("%.3fx (CPU %.3fx)\n"),
                                              {TextFormat::Argument::ofReal(real), TextFormat::Argument::ofReal(cpu)});
        std::fputs(qPrintable(QString::fromUtf8(label) + QStringLiteral(": ") + ratio.value_or(QString())), stdout);
    }

private:
    static double ratioOf(std::map<std::string, double>& map, const std::string& numerator,
                          const std::vector<std::string>& denominators)
    {
        double d = 0;
        for (const std::string& name : denominators)
            d += map[name] > 0 ? map[name] : std::numeric_limits<double>::quiet_NaN();
        const double n = map[numerator];
        return n > 0 && d > 0 ? n / d : 0;
    }
};

// The process's peak resident memory in kB since the last resetPeak.
inline qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The machine's load averages over 1, 5 and 15 minutes, as the kernel gives them.
inline QByteArray loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return "unknown";
    return load.readAll().split(' ').mid(0, 3).join(' ');
}

inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace benchsupport

#include "foundation/CPSD_Data.h"
#include "foundation/TKRUtils_imageReading.h"

#include "platform/ImageReader.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int kHeaderSize = 26;
constexpr int kThumbnailHeadSize = 28;
constexpr quint16 kThumbnailResourceOld = 1033;
constexpr quint16 kThumbnailResource = 1036;
constexpr quint16 kIccProfileResource = 1039;
constexpr int kRgbMode = 3;

quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }
quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

// A picture of many megapixels is written once, row by row.
QImage newBitmap(int width, int height)
{
    return TKRUtils::newLargeImage(width, height, QImage::Format_RGBA8888);
}

CPSD_Data::ConvertAlphaTable g_tblConvertAlpha;
std::once_flag g_convertAlphaBuilt;

// One channel's PackBits stream walked without producing anything: where it
// ends, or null when a run would pass the end of the plane or the data end
// before the plane is full (the stream is damaged, and so is what follows).
const uchar* walkPlane(const uchar* src, const uchar* end, qint64 total)
{
    qint64 done = 0;
    while (done < total) {
        if (src >= end)
            return nullptr;
        const int n = *src++;
        if (n < 128) {
            const qint64 count = n + 1;
            if (count > end - src || count > total - done)
                return nullptr;
            src += count;
            done += count;
        } else if (n > 128) {
            const qint64 count = 257 - n;
            if (src >= end || count > total - done)
                return nullptr;
            ++src;
            done += count;
        }
        // 128 stands for nothing.
    }
    return src;
}

// Unpacks a walked stream row by row straight into the RGBA bitmap: the
// first byte of each Bytes-byte sample lands in its channel's byte of the
// pixel, so neither a plane row nor a copy call per run is needed. A run may
// go on into the next row.
template <int Bytes>
class PackBitsCursor {
public:
    PackBitsCursor(const uchar* src, const uchar* end)
        : m_src(src)
        , m_end(end)
    {
    }

    // The next row of count stream bytes into every fourth byte from out
    // (the channel's byte of the row's first pixel); false when the data end
    // first.
    bool take(uchar* __restrict out, qint64 count)
    {
        qint64 at = 0; // stream bytes of this row done
        while (at < count) {
            if (m_literal > 0) {
                const qint64 n = qMin<qint64>(m_literal, count - at);
                scatter(out, at, m_src, n);
                m_src += n;
                m_literal -= n;
                at += n;
            } else if (m_repeat > 0) {
                const qint64 n = qMin<qint64>(m_repeat, count - at);
                fill(out, at, m_value, n);
                m_repeat -= n;
                at += n;
            } else {
                if (m_src >= m_end)
                    return false;
                const int n = *m_src++;
                if (n < 128) {
                    if (n + 1 > m_end - m_src)
                        return false;
                    m_literal = n + 1;
                } else if (n > 128) {
                    if (m_src >= m_end)
                        return false;
                    m_value = *m_src++;
                    m_repeat = 257 - n;
                }
                // 128 stands for nothing.
            }
        }
        return true;
    }

private:
    // Stream bytes [at, at + n) of the row: the high byte of each sample goes
    // to its pixel.
    static void scatter(uchar* __restrict out, qint64 at, const uchar* __restrict src, qint64 n)
    {
        if constexpr (Bytes == 1) {
            uchar* p = out + at * 4;
            for (qint64 k = 0; k < n; ++k)
                p[k * 4] = src[k];
        } else {
            for (qint64 k = (at % Bytes == 0) ? 0 : Bytes - at % Bytes; k < n; k += Bytes)
                out[(at + k) / Bytes * 4] = src[k];
        }
    }

    static void fill(uchar* __restrict out, qint64 at, uchar value, qint64 n)
    {
        if constexpr (Bytes == 1) {
            uchar* p = out + at * 4;
            for (qint64 k = 0; k < n; ++k)
                p[k * 4] = value;
        } else {
            for (qint64 k = (at % Bytes == 0) ? 0 : Bytes - at % Bytes; k < n; k += Bytes)
                out[(at + k) / Bytes * 4] = value;
        }
    }

    const uchar* m_src;
    const uchar* m_end;
    qint64 m_literal = 0;
    qint64 m_repeat = 0;
    uchar m_value = 0;
};

// Every row of the walked streams into the bitmap, all channels of a row
// before the next, so that each row is written while it is in the cache.
// Three channels leave the pixels opaque.
template <int Bytes>
bool unpackRows(QImage& bitmap, const std::vector<const uchar*>& starts, int channels, qint64 row)
{
    std::vector<PackBitsCursor<Bytes>> cursors;
    cursors.reserve(std::size_t(channels));
    for (int c = 0; c < channels; ++c)
        cursors.emplace_back(starts[std::size_t(c)], starts[std::size_t(c) + 1]);
    const qint64 rowBytes = bitmap.bytesPerLine();
    for (int y = 0, height = bitmap.height(); y < height; ++y) {
        uchar* line = bitmap.scanLine(y);
        if (channels == 3)
            std::memset(line, 0xFF, std::size_t(rowBytes));
        for (int c = 0; c < channels; ++c) {
            if (!cursors[std::size_t(c)].take(line + c, row))
                return false;
        }
    }
    return true;
}

// One row of three or four planes into RGBA pixels, keeping the high byte of
// each Bytes-byte sample; three planes give opaque pixels.
template <int Bytes, int Channels>
void interleaveRow(uchar* __restrict out, const uchar* const* planes, qint64 width)
{
    const uchar* __restrict r = planes[0];
    const uchar* __restrict g = planes[1];
    const uchar* __restrict b = planes[2];
    const uchar* __restrict a = Channels == 4 ? planes[3] : nullptr;
    // Whole pixels at a time, which the compiler can vectorise.
    for (qint64 x = 0; x < width; ++x) {
        const quint32 alpha = Channels == 4 ? a[x * Bytes] : 255u;
        const quint32 pixel = quint32(r[x * Bytes]) | quint32(g[x * Bytes]) << 8 | quint32(b[x * Bytes]) << 16
            | alpha << 24;
        qToLittleEndian(pixel, out + x * 4);
    }
}

void interleaveRow(int bytes, int channels, uchar* out, const uchar* const* planes, qint64 width)
{
    if (bytes == 1)
        channels == 4 ? interleaveRow<1, 4>(out, planes, width) : interleaveRow<1, 3>(out, planes, width);
    else
        channels == 4 ? interleaveRow<2, 4>(out, planes, width) : interleaveRow<2, 3>(out, planes, width);
}

} // namespace

CPSD_Data::CPSD_Data() = default;
CPSD_Data::~CPSD_Data() = default;

const CPSD_Data::ConvertAlphaTable& CPSD_Data::InitConvertAlpha()
{
    std::call_once(g_convertAlphaBuilt, [] {
        for (int c = 0; c < 256; ++c)
            g_tblConvertAlpha[0][c] = 0;
        for (int a = 1; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                const int v = 255 * (c + a - 255) / a; // truncates toward zero
                g_tblConvertAlpha[a][c] = uchar(qBound(0, v, 255));
            }
        }
    });
    return g_tblConvertAlpha;
}

// --- source ---------------------------------------------------------------

bool CPSD_Data::open(const QString& path)
{
    reset();
    // Only plain files: a pipe or a device would block or never end.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = m_file->size();
    if (size > 0) {
        if (uchar* mapped = m_file->map(0, size)) {
            // The whole file is read: its pages mapped in one call rather
            // than a fault each (where the kernel cannot, they come as read).
            ::madvise(mapped, std::size_t(size), MADV_POPULATE_READ);
            m_data = mapped;
            m_length = size;
            return true;
        }
    }
    const QByteArray bytes = m_file->readAll();
    if (bytes.size() != size)
        return false;
    attach(bytes);
    return true;
}

void CPSD_Data::reset()
{
    m_header = {};
    m_colourModeData.clear();
    m_jfifData.clear();
    m_compressedSize = 0;
    m_thumbnailFound = false;
    m_iccProfile.clear();
    m_bitmap = {};
    m_data = nullptr;
    m_length = 0;
    m_position = 0;
    m_bytes.clear();
    m_file.reset();
}

void CPSD_Data::attach(const QByteArray& data)
{
    reset();
    m_bytes = data;
    m_data = reinterpret_cast<const uchar*>(m_bytes.constData());
    m_length = m_bytes.size();
    m_position = 0;
}

bool CPSD_Data::Read(void* destination, qint64 count)
{
    if (count < 0 || count > remaining())
        return false;
    if (count > 0)
        std::memcpy(destination, current(), std::size_t(count));
    m_position += count;
    return true;
}

bool CPSD_Data::Seek(qint64 position)
{
    if (position < 0 || position > m_length)
        return false;
    m_position = position;
    return true;
}

bool CPSD_Data::readUInt16(quint16& value)
{
    uchar b[2];
    if (!Read(b, 2))
        return false;
    value = be16(b);
    return true;
}

bool CPSD_Data::readUInt32(quint32& value)
{
    uchar b[4];
    if (!Read(b, 4))
        return false;
    value = be32(b);
    return true;
}

// --- loading ----------------------------------------------------------------

int CPSD_Data::Load(const QString& path)
{
    if (!open(path))
        return kCannotOpen;
    return loadSections(false);
}

int CPSD_Data::Load(const QByteArray& data)
{
    attach(data);
    return loadSections(false);
}

int CPSD_Data::LoadThumbnail(const QString& path)
{
    if (!open(path))
        return kCannotOpen;
    return loadSections(true);
}

int CPSD_Data::LoadThumbnail(const QByteArray& data)
{
    attach(data);
    return loadSections(true);
}

int CPSD_Data::loadSections(bool stopAtThumbnail)
{
    if (const int r = ReadHeader())
        return r;
    if (const int r = ReadColourModeData())
        return r;
    if (const int r = ReadImageResource())
        return r;
    if (stopAtThumbnail && m_thumbnailFound)
        return kOk;
    if (const int r = ReadLayerAndMaskInfoSection())
        return r;
    return ReadImageData();
}

int CPSD_Data::ReadHeader()
{
    uchar h[kHeaderSize];
    if (!Read(h, kHeaderSize))
        return kBadHeader;
    if (std::memcmp(h, "8BPS", 4) != 0 || be16(h + 4) != 1)
        return kBadHeader;
    for (int i = 6; i < 12; ++i) {
        if (h[i] != 0)
            return kBadHeader;
    }
    m_header.channels = be16(h + 12);
    m_header.height = be32(h + 14);
    m_header.width = be32(h + 18);
    m_header.depth = be16(h + 22);
    m_header.mode = be16(h + 24);
    if ((m_header.depth != 8 && m_header.depth != 16) || m_header.mode != kRgbMode)
        return kBadHeader;
    return kOk;
}

int CPSD_Data::ReadColourModeData()
{
    quint32 length = 0;
    if (!readUInt32(length))
        return kBadColourModeData;
    if (length == 0 || (length & 0x80000000u))
        return kOk;
    if (qint64(length) > remaining())
        return kBadColourModeData;
    m_colourModeData = QByteArray(reinterpret_cast<const char*>(current()), qsizetype(length));
    m_position += length;
    return kOk;
}

int CPSD_Data::ReadImageResource()
{
    quint32 sectionLength = 0;
    if (!readUInt32(sectionLength))
        return kBadImageResources;
    qint64 consumed = 0;
    while (consumed < qint64(sectionLength) && m_position < m_length) {
        char signature[4];
        if (!Read(signature, 4))
            return kBadImageResources;
        consumed += 4;
        // Writers have left stray bytes between blocks: look on, 4 at a time.
        if (std::memcmp(signature, "8BIM", 4) != 0)
            continue;
        quint16 id = 0;
        uchar nameLength = 0;
        if (!readUInt16(id) || !Read(&nameLength, 1))
            return kBadImageResources;
        // Count byte and name together take an even number of bytes.
        const qint64 nameBytes = nameLength + (nameLength % 2 == 0 ? 1 : 0);
        if (!Seek(m_position + nameBytes))
            return kBadImageResources;
        quint32 size = 0;
        if (!readUInt32(size))
            return kBadImageResources;
        const qint64 padded = qint64(size) + (size & 1);
        if (padded > remaining())
            return kBadImageResources;
        consumed += 2 + 1 + nameBytes + 4 + padded;
        const char* data = reinterpret_cast<const char*>(current());
        switch (id) {
        case kThumbnailResourceOld:
        case kThumbnailResource: {
            if (padded < kThumbnailHeadSize)
                return kBadImageResources;
            const qint64 compressedSize = be32(current() + 20);
            const qint64 kept = padded - kThumbnailHeadSize;
            if (compressedSize > kept)
                return kBadImageResources;
            m_jfifData = QByteArray(data + kThumbnailHeadSize, qsizetype(kept));
            m_compressedSize = compressedSize;
            m_thumbnailFound = true;
            break;
        }
        case kIccProfileResource:
            m_iccProfile = QByteArray(data, qsizetype(padded));
            break;
        default:
            break;
        }
        m_position += padded;
    }
    return consumed == qint64(sectionLength) ? kOk : kBadImageResources;
}

int CPSD_Data::ReadLayerAndMaskInfoSection()
{
    quint32 length = 0;
    if (!readUInt32(length))
        return kBadLayerAndMaskInfo;
    // The merged image must still follow the section.
    if (m_position + qint64(length) >= m_length)
        return kBadLayerAndMaskInfo;
    m_position += length;
    return kOk;
}

int CPSD_Data::ReadImageData()
{
    if (m_position >= m_length)
        return kOk; // no merged image: no bitmap either
    quint16 compression = 0;
    if (!readUInt16(compression))
        return kBadImageData;
    switch (compression) {
    case 0:
        break;
    case 1:
        break;
    case 2:
        return kZipCompression;
    case 3:
        return kZipPredictionCompression;
    default:
        return kUnknownCompression;
    }
    const qint64 pixels = qint64(m_header.width) * qint64(m_header.height);
    if (pixels <= 0 || pixels > platform::ImageReader::kMaxPixels || m_header.channels < 3)
        return kBadImageData;
    return compression == 0 ? readRawData() : readPackBitsData();
}

bool CPSD_Data::allocateBitmap()
{
    m_bitmap = newBitmap(int(m_header.width), int(m_header.height));
    if (m_bitmap.isNull() || m_bitmap.bytesPerLine() != qsizetype(m_header.width) * 4) {
        m_bitmap = {};
        return false;
    }
    return true;
}

int CPSD_Data::readRawData()
{
    // Only the three colour planes are read; anything else stored raw (an
    // alpha plane) cannot be told from them and is refused.
    if (m_header.channels != 3)
        return kBadImageData;
    const qint64 width = m_header.width, height = m_header.height;
    const int bytes = m_header.depth / 8;
    const qint64 row = width * bytes;
    const qint64 plane = row * height;
    if (3 * plane > remaining())
        return kBadImageData;
    if (!allocateBitmap())
        return kBadImageData;
    for (qint64 y = 0; y < height; ++y) {
        const uchar* start = current() + y * row;
        const uchar* const planes[3] = {start, start + plane, start + 2 * plane};
        interleaveRow(bytes, 3, m_bitmap.scanLine(int(y)), planes, width);
    }
    m_position += 3 * plane;
    return kOk;
}

int CPSD_Data::readPackBitsData()
{
    const int channels = m_header.channels;
    const qint64 width = m_header.width, height = m_header.height;
    const int bytes = m_header.depth / 8;
    const qint64 row = width * bytes;
    // The row byte counts come first; the planes are read as continuous
    // streams, so they are not needed.
    const qint64 rowTable = height * channels * 2;
    if (rowTable > remaining())
        return kBadImageData;
    // Each channel's stream starts where the one before ends: walk them all
    // first, which also proves the data whole before any memory is taken.
    const uchar* const end = m_data + m_length;
    std::vector<const uchar*> starts(std::size_t(channels) + 1);
    starts[0] = current() + rowTable;
    for (int c = 0; c < channels; ++c) {
        starts[c + 1] = walkPlane(starts[c], end, row * height);
        if (!starts[c + 1])
            return kBadImageData;
    }
    m_position = starts[channels] - m_data;
    // More than four channels make no bitmap.
    if (channels > 4)
        return kOk;
    if (!allocateBitmap())
        return kBadImageData;
    const bool whole = bytes == 1 ? unpackRows<1>(m_bitmap, starts, channels, row)
                                  : unpackRows<2>(m_bitmap, starts, channels, row);
    if (!whole) {
        m_bitmap = {};
        return kBadImageData;
    }
    return kOk;
}

QImage CPSD_Data::ProccessBuffer()
{
    QImage image = std::exchange(m_bitmap, QImage());
    if (image.isNull() || m_header.channels < 3 || m_header.channels > 4)
        return {};
    if (m_header.channels == 4) {
        // Half-transparent colours are stored blended with white.
        const ConvertAlphaTable& table = InitConvertAlpha();
        uchar* p = image.bits();
        const qint64 pixels = qint64(image.width()) * image.height();
        for (qint64 i = 0; i < pixels; ++i, p += 4) {
            const uchar a = p[3];
            if (a != 0 && a != 255) {
                const auto& row = table[a];
                p[0] = row[p[0]];
                p[1] = row[p[1]];
                p[2] = row[p[2]];
            }
        }
    }
    return image;
}

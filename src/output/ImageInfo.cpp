#include "output/ImageInfo.h"

#include "platform/JpegCodec.h"

#include <QFile>

#include <optional>

namespace {

// The start-of-image marker is looked for this far into a file.
constexpr std::size_t kStartMarkerReach = 144;

// Where the stream's start-of-image pair FF D8 lies, read pair by pair as a
// marker reader does (an FF takes the byte after it as its partner); none when
// it does not start within the first bytes.
std::optional<std::size_t> jpegStart(const uchar* data, std::size_t size)
{
    for (std::size_t at = 0; at < kStartMarkerReach && at < size;) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        if (at + 1 < size && data[at + 1] == 0xD8)
            return at;
        at += 2;
    }
    return std::nullopt;
}

} // namespace

bool CImageInfo::GetInfo(const QString& jpegPath)
{
    *this = CImageInfo();
    QFile file(jpegPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    // Only the headers are read, and the decoder sees no byte past the end.
    const uchar* data = file.map(0, size);
    if (!data)
        return false;
    const std::optional<std::size_t> start = jpegStart(data, std::size_t(size));
    const auto header =
        start ? platform::JpegCodec::readHeader(data + *start, std::size_t(size) - *start) : std::nullopt;
    file.unmap(const_cast<uchar*>(data));
    if (!header || header->components <= 0 || header->width <= 0 || header->height <= 0)
        return false;
    offset = qint64(*start);
    components = header->components;
    width = header->width;
    height = header->height;
    adobeInverted = header->components == 4 && header->adobeInverted;
    path = jpegPath;
    success = true;
    return true;
}

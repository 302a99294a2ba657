#include "output/ImageInfo.h"

#include "platform/JpegCodec.h"

#include <QFile>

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
    const auto header = platform::JpegCodec::readHeader(data, std::size_t(size));
    file.unmap(const_cast<uchar*>(data));
    if (!header || header->components <= 0 || header->width <= 0 || header->height <= 0)
        return false;
    components = header->components;
    width = header->width;
    height = header->height;
    adobeInverted = header->components == 4 && header->adobeInverted;
    path = jpegPath;
    success = true;
    return true;
}

/*
 * Turns an EXIF block or a whole file held in memory into an ImageMetadata by way of exiv2. Both
 * entry points turn away empty input, run the one-time library setup, let exiv2 parse the bytes
 * and pass the resulting tags to collect, which copies out as much as the scope asks for.
 * Exceptions stop at the entry points: fromExif keeps the fields filled so far but clears valid,
 * while fromFile gives back a blank result.
 */
#include "platform/ImageMetadata.h"

#include <mutex>

// exiv2 0.27 still hands out std::auto_ptr; its deprecation is not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace platform {

namespace {

void initialiseExiv2()
{
    // The XMP toolkit must be set up once before threads use exiv2, and its
    // console chatter about odd files is of no use to anyone.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

QString text(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return {};
    return QString::fromStdString(it->toString()).trimmed();
}

double dpi(const Exiv2::ExifData& exif, const char* key, int unit)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return 0;
    const Exiv2::Rational r = it->toRational(0);
    // A rational such as 300/0 ends here, before the division. Zero is also what the fields hold
    // when the tag is absent.
    if (r.second == 0 || r.first <= 0)
        return 0;
    const double value = double(r.first) / double(r.second);
    // Unit 3 counts dots per centimetre: 118/1 becomes 118 * 2.54 = 299.72 dpi. Other units are
    // taken as inches.
    return unit == 3 ? value * 2.54 : value;
}

void collect(const Exiv2::ExifData& exif, ImageMetadata& m, ImageMetadata::Scope scope)
{
    // Set before any tag is looked up, so a block without tags still counts as readable.
    m.valid = true;
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->count() > 0)
        m.orientation = int(orientation->toLong(0));
    if (scope != ImageMetadata::Scope::Orientation) {
        Exiv2::ExifThumbC thumb(exif);
        const Exiv2::DataBuf buf = thumb.copy();
        // The bytes are copied into the QByteArray because buf frees its own at the end of this
        // block.
        if (buf.pData_ && buf.size_ > 0)
            m.thumbnail = QByteArray(reinterpret_cast<const char*>(buf.pData_), qsizetype(buf.size_));
    }
    if (scope != ImageMetadata::Scope::Everything)
        return;
    m.dateTimeOriginal = text(exif, "Exif.Photo.DateTimeOriginal");
    m.dateTimeDigitized = text(exif, "Exif.Photo.DateTimeDigitized");
    m.dateTime = text(exif, "Exif.Image.DateTime");
    m.make = text(exif, "Exif.Image.Make");
    m.model = text(exif, "Exif.Image.Model");
    const auto unitIt = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    // Without a unit tag the EXIF default applies: 2, inches.
    const int unit = unitIt != exif.end() && unitIt->count() > 0 ? int(unitIt->toLong(0)) : 2;
    m.dpiX = dpi(exif, "Exif.Image.XResolution", unit);
    m.dpiY = dpi(exif, "Exif.Image.YResolution", unit);
    for (const auto& datum : exif) {
        const std::string group = datum.groupName();
        if (group != "Image" && group != "Photo" && group != "GPSInfo")
            continue;
        if (datum.size() > 4096) // maker notes and other blobs are no text
            continue;
        // A key that occurs twice keeps its last value, since insert replaces the earlier one.
        m.fields.insert(QString::fromStdString(datum.key()), QString::fromStdString(datum.toString()));
    }
}

} // namespace

ImageMetadata ImageMetadata::fromExif(const QByteArray& tiff, Scope scope)
{
    ImageMetadata m;
    if (tiff.isEmpty())
        return m;
    initialiseExiv2();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                                  uint32_t(tiff.size()));
        collect(exif, m, scope);
    } catch (...) {
        m.valid = false;
    }
    return m;
}

ImageMetadata ImageMetadata::fromFile(const uchar* data, std::size_t size, Scope scope)
{
    ImageMetadata m;
    // MemIo takes its size as a long. Where long has 32 bits, files of 2 GB and more stop here
    // instead of wrapping to a negative size.
    if (!data || size == 0 || size > std::size_t(std::numeric_limits<long>::max()))
        return m;
    initialiseExiv2();
    try {
        // Opened from memory: a path would let exiv2 treat "http://…" as a
        // location to fetch.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::MemIo(data, long(size)));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return m;
        image->readMetadata();
        collect(image->exifData(), m, scope);
        m.pixelWidth = qMax(0, image->pixelWidth());
        m.pixelHeight = qMax(0, image->pixelHeight());
        if (scope == Scope::Everything && image->iccProfileDefined()) {
            const Exiv2::DataBuf* icc = image->iccProfile();
            // The profile buffer belongs to image, which is gone when this function returns, hence
            // the copy.
            m.iccProfile = QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_));
        }
    } catch (...) {
        // The exception may come after collect has set valid and some fields, so the whole result
        // is reset.
        m = ImageMetadata();
    }
    return m;
}

} // namespace platform

#pragma GCC diagnostic pop

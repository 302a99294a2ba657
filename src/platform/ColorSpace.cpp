/*
 * Turns ICC profile bytes into shared colour spaces and converts single colours, images and raw
 * sample rows between them with Little CMS. Spaces, the built-in sRGB one included, are made in
 * fromIccData, which checks the profile and hands it to the new object. Each conversion chooses
 * the pixel layouts of both sides, asks TransformCache for a transform and runs it outside the
 * cache's lock. Failures come back as null, empty or false, so callers must test the result.
 */
#include "platform/ColorSpace.h"

#include "platform/SmallFile.h"

#include <QCryptographicHash>

#include <lcms2.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// The largest profile accepted from a file; real ones are a few megabytes.
constexpr qint64 kMaxProfileSize = 64LL * 1024 * 1024;

void silenceLittleCms()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

cmsUInt32Number doubleFormat(ColorSpace::Model model)
{
    switch (model) {
    case ColorSpace::Model::Gray:
        return TYPE_GRAY_DBL;
    case ColorSpace::Model::RGB:
        return TYPE_RGB_DBL;
    case ColorSpace::Model::CMYK:
        return TYPE_CMYK_DBL;
    }
    return 0;
}

// Qt's ARGB32 is one native 32-bit word per pixel.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kArgb32Format = TYPE_BGRA_8;
#else
// A big-endian machine stores the word 0xAARRGGBB with alpha first; a little-endian one stores
// blue first, hence the BGRA layout above.
constexpr cmsUInt32Number kArgb32Format = TYPE_ARGB_8;
#endif

} // namespace

// Transforms by (source profile, target profile, formats, intent). Creation is
// serialised; a transform made without the one-pixel cache may then be used by
// several threads at once.
class TransformCache {
public:
    static TransformCache& instance()
    {
        static TransformCache cache;
        return cache;
    }

    std::shared_ptr<void> get(const ColorSpace& source, cmsUInt32Number inFormat, const ColorSpace& target,
                              cmsUInt32Number outFormat, cmsUInt32Number intent, cmsUInt32Number flags)
    {
        // Digests stand in for the spaces, so two objects made from the same bytes share an entry,
        // and an entry outlives the objects it was made for.
        const Key key{source.m_digest, target.m_digest, inFormat, outFormat, intent, flags};
        // Held while the transform is built, so two threads asking for the same key do not build
        // it twice.
        std::lock_guard lock(m_mutex);
        if (const auto it = m_transforms.find(key); it != m_transforms.end())
            return it->second;
        cmsHTRANSFORM t = cmsCreateTransform(source.m_profile, inFormat, target.m_profile, outFormat, intent,
                                             flags | cmsFLAGS_NOCACHE);
        if (!t)
            return nullptr;
        std::shared_ptr<void> transform(t, [](void* p) { cmsDeleteTransform(p); });
        // The whole map goes at once: the 65th distinct transform empties it and then sits there
        // alone. Callers still running an old one keep it alive through their shared_ptr.
        if (m_transforms.size() >= kMaxTransforms)
            m_transforms.clear();
        m_transforms.emplace(key, transform);
        return transform;
    }

private:
    static constexpr size_t kMaxTransforms = 64;
    using Key = std::tuple<QByteArray, QByteArray, cmsUInt32Number, cmsUInt32Number, cmsUInt32Number,
                           cmsUInt32Number>;
    std::mutex m_mutex;
    std::map<Key, std::shared_ptr<void>> m_transforms;
};

// Takes ownership of profile. m_digest is hashed from m_icc, not from the moved-from icc, and so
// relies on m_icc being declared before it.
ColorSpace::ColorSpace(Passkey, QByteArray icc, void* profile, Model model)
    : m_icc(std::move(icc))
    , m_digest(QCryptographicHash::hash(m_icc, QCryptographicHash::Sha256))
    , m_profile(profile)
    , m_model(model)
{
}

ColorSpace::~ColorSpace() { cmsCloseProfile(m_profile); }

int ColorSpace::numberOfComponents() const
{
    switch (m_model) {
    case Model::Gray:
        return 1;
    case Model::RGB:
        return 3;
    case Model::CMYK:
        return 4;
    }
    return 0;
}

ColorSpaceRef ColorSpace::sRGB()
{
    // If no profile can be made, icc stays empty, fromIccData refuses it and this stays null for
    // the rest of the run.
    static const ColorSpaceRef space = [] {
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        QByteArray icc;
        if (p && cmsSaveProfileToMem(p, nullptr, &size) && size > 0) {
            icc.resize(size);
            cmsSaveProfileToMem(p, icc.data(), &size);
        }
        if (p)
            cmsCloseProfile(p);
        return fromIccData(icc);
    }();
    return space;
}

ColorSpaceRef ColorSpace::fromIccData(const QByteArray& icc)
{
    silenceLittleCms();
    // An ICC header alone takes 128 bytes. The upper limit also keeps the size within the 32 bits
    // of the cast below.
    if (icc.size() < 128 || icc.size() > kMaxProfileSize)
        return nullptr;
    cmsHPROFILE p = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!p)
        return nullptr;
    const cmsProfileClassSignature cls = cmsGetDeviceClass(p);
    std::optional<Model> model;
    switch (cmsGetColorSpace(p)) {
    case cmsSigGrayData:
        model = Model::Gray;
        break;
    case cmsSigRgbData:
        model = Model::RGB;
        break;
    case cmsSigCmykData:
        model = Model::CMYK;
        break;
    default:
        break;
    }
    // A space may serve as source or as target, so the profile must work in both directions; one
    // that can only be read from, or only written to, is refused.
    const bool usable = model && cls != cmsSigLinkClass && cls != cmsSigAbstractClass
        && cls != cmsSigNamedColorClass
        && cmsIsIntentSupported(p, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT)
        && cmsIsIntentSupported(p, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT);
    // No ColorSpace owns the profile yet, so it must be closed here; after make_shared the
    // destructor does it.
    if (!usable) {
        cmsCloseProfile(p);
        return nullptr;
    }
    return std::make_shared<const ColorSpace>(Passkey{}, icc, p, *model);
}

ColorSpaceRef ColorSpace::fromFile(const QString& path)
{
    const std::optional<QByteArray> icc = readSmallFile(path, kMaxProfileSize);
    return icc ? fromIccData(*icc) : nullptr;
}

// Checks neither class nor colour model, so profiles that fromIccData refuses, such as device
// links, can still be named.
QString ColorSpace::profileDescription(const QByteArray& icc)
{
    if (icc.isEmpty() || icc.size() > kMaxProfileSize)
        return {};
    silenceLittleCms();
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile)
        return {};
    QString description;
    // The size asked first includes the terminating zero.
    const cmsUInt32Number bytes = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes >= sizeof(wchar_t)) {
        // One element more than asked for, all zero, ends the text in any case. With a four-byte
        // wchar_t, "sRGB" needs 20 bytes, giving 5 + 1 elements.
        std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
        cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), bytes);
        description = QString::fromWCharArray(text.data()).trimmed();
    }
    cmsCloseProfile(profile);
    return description;
}

bool ColorSpace::convertComponents(const ColorSpace& source, const double* in, const ColorSpace& target,
                                   double* out)
{
    const auto transform = TransformCache::instance().get(source, doubleFormat(source.m_model), target,
                                                          doubleFormat(target.m_model),
                                                          INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!transform)
        return false;
    // The colour-management library counts CMYK in percent.
    double src[4];
    const int nIn = source.numberOfComponents();
    // A CMYK component of 0.25 goes in as 25.0, and a result of 25.0 comes out as 0.25; the other
    // models pass unscaled.
    const double inScale = source.m_model == Model::CMYK ? 100.0 : 1.0;
    for (int i = 0; i < nIn; ++i)
        src[i] = in[i] * inScale;
    double dst[4] = {};
    cmsDoTransform(transform.get(), src, dst, 1);
    const int nOut = target.numberOfComponents();
    const double outScale = target.m_model == Model::CMYK ? 100.0 : 1.0;
    // Floating-point results may lie outside the range when target cannot show the colour: 1.04
    // becomes 1.0.
    for (int i = 0; i < nOut; ++i)
        out[i] = std::clamp(dst[i] / outScale, 0.0, 1.0);
    return true;
}

QImage ColorSpace::convertImage(const QImage& image, const ColorSpace& source, const ColorSpace& target)
{
    if (image.isNull() || source.m_model == Model::CMYK || target.m_model == Model::CMYK)
        return {};
    // Grayscale16 has a depth of only 16 bits, so the depth test alone would take it for an 8-bit
    // image.
    const bool deep = image.depth() > 32 || image.format() == QImage::Format_Grayscale16;

    // The colour layouts used here hold straight alpha; premultiplied channels would be converted
    // as if they were darker colours.
    QImage in;
    cmsUInt32Number inFormat = 0;
    if (source.m_model == Model::Gray) {
        in = image.convertToFormat(deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        inFormat = deep ? TYPE_GRAY_16 : TYPE_GRAY_8;
    } else {
        in = image.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
        inFormat = deep ? TYPE_RGBA_16 : kArgb32Format;
    }

    QImage out;
    cmsUInt32Number outFormat = 0;
    cmsUInt32Number flags = 0;
    if (target.m_model == Model::Gray) {
        out = QImage(in.size(), QImage::Format_Grayscale8);
        outFormat = TYPE_GRAY_8;
    } else {
        out = QImage(in.size(), deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
        outFormat = deep ? TYPE_RGBA_16 : kArgb32Format;
        // Little CMS leaves alpha alone unless told to copy it, and the new image's memory is
        // uninitialised.
        if (source.m_model == Model::RGB)
            flags = cmsFLAGS_COPY_ALPHA;
        else
            out.fill(Qt::black); // gray pixels carry no alpha: the result is opaque
    }
    if (in.isNull() || out.isNull())
        return {};
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());

    const auto transform
        = TransformCache::instance().get(source, inFormat, target, outFormat, INTENT_PERCEPTUAL, flags);
    if (!transform)
        return {};
    // Both strides are passed because QImage pads rows to four bytes: a gray row of 5 pixels takes
    // 8.
    cmsDoTransformLineStride(transform.get(), in.constBits(), out.bits(), cmsUInt32Number(in.width()),
                             cmsUInt32Number(in.height()), cmsUInt32Number(in.bytesPerLine()),
                             cmsUInt32Number(out.bytesPerLine()), 0, 0);
    return out;
}

QByteArray ColorSpace::convertImageToSamples(const QImage& image, const ColorSpace& source,
                                             const ColorSpace& target)
{
    if (image.isNull() || source.m_model != Model::RGB)
        return {};
    // RGB32 has the layout of ARGB32 with an unused top byte, and alpha is dropped here, so
    // neither needs converting.
    const QImage in = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    if (in.isNull())
        return {};
    cmsUInt32Number outFormat = 0;
    switch (target.m_model) {
    case Model::Gray:
        outFormat = TYPE_GRAY_8;
        break;
    case Model::RGB:
        outFormat = TYPE_RGB_8;
        break;
    case Model::CMYK:
        outFormat = TYPE_CMYK_8;
        break;
    }
    // Widened before multiplying, so large images do not overflow int. A CMYK row of 10 pixels
    // takes 40 bytes.
    const qsizetype rowBytes = qsizetype(in.width()) * target.numberOfComponents();
    QByteArray out;
    try {
        out.resize(rowBytes * in.height());
    } catch (const std::bad_alloc&) {
        return {};
    }
    const auto transform
        = TransformCache::instance().get(source, kArgb32Format, target, outFormat, INTENT_PERCEPTUAL, 0);
    if (!transform)
        return {};
    cmsDoTransformLineStride(transform.get(), in.constBits(), out.data(), cmsUInt32Number(in.width()),
                             cmsUInt32Number(in.height()), cmsUInt32Number(in.bytesPerLine()),
                             cmsUInt32Number(rowBytes), 0, 0);
    return out;
}

bool ColorSpace::evaluateToneCurve(int channel, const float* in, float* out, int count) const
{
    if (channel < 0 || channel > 2 || count < 0)
        return false;
    cmsTagSignature tag;
    switch (m_model) {
    case Model::Gray:
        tag = cmsSigGrayTRCTag;
        break;
    case Model::RGB:
        tag = channel == 0 ? cmsSigRedTRCTag : channel == 1 ? cmsSigGreenTRCTag : cmsSigBlueTRCTag;
        break;
    default:
        return false;
    }
    // Reading a tag takes the profile's own lock, so shared profiles may be read
    // from several threads.
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(m_profile, tag));
    // The curve belongs to the profile and must not be freed here.
    if (!curve)
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = cmsEvalToneCurveFloat(curve, in[i]);
    return true;
}

} // namespace platform

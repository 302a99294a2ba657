#include "model/objects/ImageEffect.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsArchive.h"

#include <cmath>

const QString ImageEffect::kClassName = QStringLiteral("ImageEffect");

namespace {

const QString kDefault = QStringLiteral("default");

struct Limits {
    double min;
    double max;
    double def;
    int effect;
};

// Limits and defaults of the numeric parameters, in field order.
constexpr Limits kLimits[21] = {
    {50, 150, 100, ImageEffect::DropShadow},     // dropShadowSize
    {0, 1000, 10, ImageEffect::DropShadow},      // dropShadowRange
    {0, 100, 50, ImageEffect::DropShadow},       // dropShadowAlpha
    {0, 250, 5, ImageEffect::DropShadow},        // dropShadowSpread
    {-179, 180, -45, ImageEffect::DropShadow},   // dropShadowAngles
    {1, 100, 6, ImageEffect::KeyLine},           // keyLineWidth
    {-100, 100, 0, ImageEffect::Tone},           // toneColorExposure
    {double(0.1f), 10, 1, ImageEffect::Tone},    // toneColorGamma
    {-180, 180, 0, ImageEffect::Tone},           // toneColorTone
    {-100, 100, 0, ImageEffect::Tone},           // toneColorColor
    {-100, 100, 0, ImageEffect::Tone},           // toneColorBright
    {-100, 100, 0, ImageEffect::Tone},           // toneColorContrust
    {-100, 100, 0, ImageEffect::Tone},           // toneColorSharpe
    {0, 100, 50, ImageEffect::Overlay},          // overlayApplyRate
    {-179, 180, -45, ImageEffect::Overlay},      // overlayAngles
    {0, 100, 100, ImageEffect::Overlay},         // overlayGradationRate
    {0, 100, 0, ImageEffect::Overlay},           // overlayFadeinRate
    {0, 100, 50, ImageEffect::Invisible},        // invisibleApplyRate
    {-179, 180, -45, ImageEffect::Invisible},    // invisibleAngles
    {0, 100, 100, ImageEffect::Invisible},       // invisibleGradationRate
    {0, 100, 100, ImageEffect::Invisible},       // invisibleFadeinRate
};

const char* const kKeylineChannels[] = {"keylineColorR", "keylineColorG", "keylineColorB"};
const char* const kOverlayChannels[] = {"overlayColorR", "overlayColorG", "overlayColorB"};

bool isAngle(const QString& key)
{
    return key == QLatin1String("dropShadowAngles") || key == QLatin1String("overlayAngles")
        || key == QLatin1String("invisibleAngles");
}

// Numbers of a preset or page-data dictionary: a missing key reads as 0.
double singleNumber(const QVariantMap& d, const QString& key) { return double(foundation::floatValue(d.value(key))); }

quint16 channelNumber(const QVariantMap& d, const char* key)
{
    return quint16(foundation::integerValue(d.value(QLatin1String(key))));
}

bool switchNumber(const QVariantMap& d, const char* key) { return foundation::boolValue(d.value(QLatin1String(key))); }

} // namespace

std::array<ImageEffect::DoubleField, 21> ImageEffect::doubleFields()
{
    return {{{"dropShadowSize", &m_dropShadowSize},
             {"dropShadowRange", &m_dropShadowRange},
             {"dropShadowAlpha", &m_dropShadowAlpha},
             {"dropShadowSpread", &m_dropShadowSpread},
             {"dropShadowAngles", &m_dropShadowAngles},
             {"keyLineWidth", &m_keyLineWidth},
             {"toneColorExposure", &m_toneColorExposure},
             {"toneColorGamma", &m_toneColorGamma},
             {"toneColorTone", &m_toneColorTone},
             {"toneColorColor", &m_toneColorColor},
             {"toneColorBright", &m_toneColorBright},
             {"toneColorContrust", &m_toneColorContrust},
             {"toneColorSharpe", &m_toneColorSharpe},
             {"overlayApplyRate", &m_overlayApplyRate},
             {"overlayAngles", &m_overlayAngles},
             {"overlayGradationRate", &m_overlayGradationRate},
             {"overlayFadeinRate", &m_overlayFadeinRate},
             {"invisibleApplyRate", &m_invisibleApplyRate},
             {"invisibleAngles", &m_invisibleAngles},
             {"invisibleGradationRate", &m_invisibleGradationRate},
             {"invisibleFadeinRate", &m_invisibleFadeinRate}}};
}

ImageEffect::ImageEffect()
    : m_channelmixer(std::make_shared<Channelmixer>())
{
    const auto fields = doubleFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        setEffectValue(QLatin1String(fields[i].name), kLimits[i].min, kLimits[i].max, kLimits[i].def);
    for (const char* name : kKeylineChannels)
        setEffectColor(QLatin1String(name), 0);
    setEffectBool(QStringLiteral("toneColorUnify"), false);
    for (const char* name : kOverlayChannels)
        setEffectColor(QLatin1String(name), 0);
    setEffectBool(QStringLiteral("overlayIsGradation"), false);
    setEffectBool(QStringLiteral("invisibleIsGradation"), false);
    setDefaultDropShadow();
    setDefaultKeyline();
    setDefaultToneColor();
    setDefaultOverlay();
    setDefaultInvisible();
}

ImageEffect::ImageEffect(const ImageEffect& other) { *this = other; }

ImageEffect& ImageEffect::operator=(const ImageEffect& other)
{
    if (this == &other)
        return *this;
    const auto from = const_cast<ImageEffect&>(other).doubleFields();
    const auto to = doubleFields();
    for (std::size_t i = 0; i < to.size(); ++i)
        *to[i].field = *from[i].field;
    m_keylineColor = other.m_keylineColor;
    m_toneColorUnify = other.m_toneColorUnify;
    m_overlayColor = other.m_overlayColor;
    m_overlayIsGradation = other.m_overlayIsGradation;
    m_invisibleIsGradation = other.m_invisibleIsGradation;
    m_effectValueDic = other.m_effectValueDic;
    m_isEnableDropShadow = other.m_isEnableDropShadow;
    m_isEnableKeyLine = other.m_isEnableKeyLine;
    m_isEnableTone = other.m_isEnableTone;
    m_isEnableOverlay = other.m_isEnableOverlay;
    m_isEnableInvisible = other.m_isEnableInvisible;
    m_channelmixer = std::make_shared<Channelmixer>(*other.m_channelmixer);
    m_canSetDropShadow = other.m_canSetDropShadow;
    m_canSetKeyLine = other.m_canSetKeyLine;
    m_canSetTone = other.m_canSetTone;
    m_canSetOverlay = other.m_canSetOverlay;
    m_canSetInvisible = other.m_canSetInvisible;
    return *this;
}

void ImageEffect::setChannelmixer(std::shared_ptr<Channelmixer> mixer)
{
    if (mixer)
        m_channelmixer = std::move(mixer);
}

void ImageEffect::setEffectValue(const QString& name, double min, double max, double def)
{
    m_effectValueDic.insert(name, QVariantMap{{QStringLiteral("min"), min}, {QStringLiteral("max"), max}, {kDefault, def}});
}

void ImageEffect::setEffectColor(const QString& name, quint16 def)
{
    m_effectValueDic.insert(name, QVariantMap{{QStringLiteral("min"), 0}, {QStringLiteral("max"), 255}, {kDefault, def}});
}

void ImageEffect::setEffectBool(const QString& name, bool def)
{
    m_effectValueDic.insert(name,
                            QVariantMap{{QStringLiteral("min"), false}, {QStringLiteral("max"), true}, {kDefault, def}});
}

void ImageEffect::setDefaults(int effectType)
{
    const auto defaultOf = [this](const char* name) {
        return m_effectValueDic.value(QLatin1String(name)).toMap().value(kDefault);
    };
    const auto fields = doubleFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (kLimits[i].effect == effectType)
            *fields[i].field = defaultOf(fields[i].name).toDouble();
    const auto channel = [&](const char* name) { return quint16(defaultOf(name).toUInt()); };
    switch (effectType) {
    case KeyLine:
        m_keylineColor = {channel(kKeylineChannels[0]), channel(kKeylineChannels[1]), channel(kKeylineChannels[2])};
        break;
    case Tone:
        m_toneColorUnify = defaultOf("toneColorUnify").toBool();
        m_channelmixer->setDefaultChannelmixerRGB();
        break;
    case Overlay:
        m_overlayColor = {channel(kOverlayChannels[0]), channel(kOverlayChannels[1]), channel(kOverlayChannels[2])};
        m_overlayIsGradation = defaultOf("overlayIsGradation").toBool();
        break;
    case Invisible:
        m_invisibleIsGradation = defaultOf("invisibleIsGradation").toBool();
        break;
    default:
        break;
    }
}

void ImageEffect::setDefaultDropShadow() { setDefaults(DropShadow); }
void ImageEffect::setDefaultKeyline() { setDefaults(KeyLine); }
void ImageEffect::setDefaultToneColor() { setDefaults(Tone); }
void ImageEffect::setDefaultOverlay() { setDefaults(Overlay); }
void ImageEffect::setDefaultInvisible() { setDefaults(Invisible); }

void ImageEffect::setEffectFromDict(const QVariantMap& dict, int effectType)
{
    switch (effectType) {
    case DropShadow:
        m_isEnableDropShadow = 1;
        break;
    case KeyLine:
        m_isEnableKeyLine = 1;
        m_keylineColor = {channelNumber(dict, kKeylineChannels[0]), channelNumber(dict, kKeylineChannels[1]),
                          channelNumber(dict, kKeylineChannels[2])};
        break;
    case Tone:
        m_isEnableTone = 1;
        m_toneColorUnify = switchNumber(dict, "toneColorUnify");
        for (int i = 0; i < 12; ++i)
            m_channelmixer->setCoefficient(i, singleNumber(dict, Channelmixer::coefficientNames()[i]));
        m_channelmixer->setChannelmixerMonochrome(foundation::boolValue(dict.value(Channelmixer::kMonochromeName)));
        break;
    case Overlay:
        m_isEnableOverlay = 1;
        m_overlayColor = {channelNumber(dict, kOverlayChannels[0]), channelNumber(dict, kOverlayChannels[1]),
                          channelNumber(dict, kOverlayChannels[2])};
        m_overlayIsGradation = switchNumber(dict, "overlayIsGradation");
        break;
    case Invisible:
        m_isEnableInvisible = 1;
        m_invisibleIsGradation = switchNumber(dict, "invisibleIsGradation");
        break;
    default:
        return;
    }
    const auto fields = doubleFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (kLimits[i].effect != effectType)
            continue;
        const QString key = QLatin1String(fields[i].name);
        // The key-line width is a whole number of pixels.
        *fields[i].field =
            &m_keyLineWidth == fields[i].field ? double(foundation::integerValue(dict.value(key))) : singleNumber(dict, key);
    }
}

void ImageEffect::changeColorSpace(const platform::ColorSpaceRef& oldColorSpace,
                                   const platform::ColorSpaceRef& newColorSpace)
{
    m_keylineColor = TKRUtils::rgbColorWithColorSpace(newColorSpace, m_keylineColor, oldColorSpace);
    m_overlayColor = TKRUtils::rgbColorWithColorSpace(newColorSpace, m_overlayColor, oldColorSpace);
}

foundation::IslToneSettings ImageEffect::islToneSettings() const
{
    foundation::IslToneSettings s;
    s.isEnableTone = m_isEnableTone;
    s.toneColorExposure = m_toneColorExposure;
    s.toneColorGamma = m_toneColorGamma;
    s.toneColorTone = m_toneColorTone;
    s.toneColorColor = m_toneColorColor;
    s.toneColorBright = m_toneColorBright;
    s.toneColorContrust = m_toneColorContrust;
    s.toneColorSharpe = m_toneColorSharpe;
    s.toneColorUnify = m_toneColorUnify;
    if (m_channelmixer) {
        for (std::size_t i = 0; i < s.channelmixer.size(); ++i)
            s.channelmixer[i] = m_channelmixer->coefficient(int(i));
        s.channelmixerMonochrome = m_channelmixer->channelmixerMonochrome();
    }
    return s;
}

bool ImageEffect::canSetImageEffect() const
{
    return m_canSetDropShadow || m_canSetKeyLine || m_canSetTone || m_canSetOverlay || m_canSetInvisible;
}

bool ImageEffect::isEnableEffect() const
{
    return m_isEnableDropShadow != 0 || m_isEnableKeyLine != 0 || m_isEnableTone != 0 || m_isEnableOverlay != 0
        || m_isEnableInvisible != 0;
}

bool ImageEffect::validateValue(QVariant& value, const QString& key) const
{
    const QVariantMap row = m_effectValueDic.value(key).toMap();
    if (!isAngle(key))
        return objects::validateAgainstTable(value, row, false);
    // Angles wrap round instead of being clamped.
    double a = foundation::doubleValue(value);
    a = std::isfinite(a) ? std::fmod(std::trunc(a), 360.0) : 0.0;
    if (a == 0)
        a = 0; // no negative zero
    else if (a < row.value(QStringLiteral("min")).toDouble())
        a += 360;
    else if (a > row.value(QStringLiteral("max")).toDouble())
        a -= 360;
    value = a;
    return true;
}

void ImageEffect::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    const auto fields = const_cast<ImageEffect*>(this)->doubleFields();
    const auto encodeDoubles = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            coder.encodeDouble(QLatin1Char('_') + QLatin1String(fields[i].name), *fields[i].field);
    };
    const auto encodeColor = [&](const QString& prefix, RGBColor c) {
        coder.encodeInt64(prefix + QStringLiteral("Red"), c.red);
        coder.encodeInt64(prefix + QStringLiteral("Green"), c.green);
        coder.encodeInt64(prefix + QStringLiteral("Blue"), c.blue);
    };
    encodeDoubles(0, 5);
    encodeColor(QStringLiteral("_keylineColor"), m_keylineColor);
    encodeDoubles(5, 13);
    coder.encodeBool(QStringLiteral("_toneColorUnify"), m_toneColorUnify);
    encodeColor(QStringLiteral("_overlayColor"), m_overlayColor);
    encodeDoubles(13, 14);
    coder.encodeBool(QStringLiteral("_overlayIsGradation"), m_overlayIsGradation);
    encodeDoubles(14, 18);
    coder.encodeBool(QStringLiteral("_invisibleIsGradation"), m_invisibleIsGradation);
    encodeDoubles(18, 21);
    coder.encodeValue(QStringLiteral("_effectValueDic"), m_effectValueDic);
    coder.encodeBool(QStringLiteral("_isEnableDropShadow"), m_isEnableDropShadow != 0);
    coder.encodeBool(QStringLiteral("_isEnableKeyLine"), m_isEnableKeyLine != 0);
    coder.encodeBool(QStringLiteral("_isEnableTone"), m_isEnableTone != 0);
    coder.encodeBool(QStringLiteral("_isEnableOverlay"), m_isEnableOverlay != 0);
    coder.encodeBool(QStringLiteral("_isEnableInvisible"), m_isEnableInvisible != 0);
    platform::ArchiveEncoder mixer(Channelmixer::kClassName);
    m_channelmixer->encodeWithCoder(mixer);
    coder.encodeObject(QStringLiteral("_channelmixer"), mixer);
    coder.encodeBool(QStringLiteral("_canSetDropShadow"), m_canSetDropShadow);
    coder.encodeBool(QStringLiteral("_canSetKeyLine"), m_canSetKeyLine);
    coder.encodeBool(QStringLiteral("_canSetTone"), m_canSetTone);
    coder.encodeBool(QStringLiteral("_canSetOverlay"), m_canSetOverlay);
    coder.encodeBool(QStringLiteral("_canSetInvisible"), m_canSetInvisible);
}

ImageEffect ImageEffect::initWithCoder(const platform::ArchiveDecoder& coder)
{
    ImageEffect e;
    for (const DoubleField& f : e.doubleFields())
        *f.field = coder.decodeFloat(QLatin1Char('_') + QLatin1String(f.name));
    const auto decodeColor = [&](const QString& prefix) {
        return RGBColor{quint16(coder.decodeInt64(prefix + QStringLiteral("Red"))),
                        quint16(coder.decodeInt64(prefix + QStringLiteral("Green"))),
                        quint16(coder.decodeInt64(prefix + QStringLiteral("Blue")))};
    };
    e.m_keylineColor = decodeColor(QStringLiteral("_keylineColor"));
    e.m_overlayColor = decodeColor(QStringLiteral("_overlayColor"));
    e.m_toneColorUnify = coder.decodeBool(QStringLiteral("_toneColorUnify"));
    e.m_overlayIsGradation = coder.decodeBool(QStringLiteral("_overlayIsGradation"));
    e.m_invisibleIsGradation = coder.decodeBool(QStringLiteral("_invisibleIsGradation"));
    objects::decodeValueTable(coder, QStringLiteral("_effectValueDic"), e.m_effectValueDic);
    e.m_isEnableDropShadow = coder.decodeBool(QStringLiteral("_isEnableDropShadow")) ? 1 : 0;
    e.m_isEnableKeyLine = coder.decodeBool(QStringLiteral("_isEnableKeyLine")) ? 1 : 0;
    e.m_isEnableTone = coder.decodeBool(QStringLiteral("_isEnableTone")) ? 1 : 0;
    e.m_isEnableOverlay = coder.decodeBool(QStringLiteral("_isEnableOverlay")) ? 1 : 0;
    e.m_isEnableInvisible = coder.decodeBool(QStringLiteral("_isEnableInvisible")) ? 1 : 0;
    if (const auto mixer = coder.decodeObject(QStringLiteral("_channelmixer"));
        mixer && mixer->className() == Channelmixer::kClassName)
        e.m_channelmixer = std::make_shared<Channelmixer>(Channelmixer::initWithCoder(*mixer));
    e.m_canSetDropShadow = coder.decodeBool(QStringLiteral("_canSetDropShadow"));
    e.m_canSetKeyLine = coder.decodeBool(QStringLiteral("_canSetKeyLine"));
    e.m_canSetTone = coder.decodeBool(QStringLiteral("_canSetTone"));
    e.m_canSetOverlay = coder.decodeBool(QStringLiteral("_canSetOverlay"));
    e.m_canSetInvisible = coder.decodeBool(QStringLiteral("_canSetInvisible"));
    return e;
}

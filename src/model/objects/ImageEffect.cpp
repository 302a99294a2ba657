/*
 * Holds the parameters of five image effects and handles them through one table of member
 * pointers. Copying, comparing and archiving walk the whole table, so a member left out of it
 * would be lost by all three. A second table, kept in each record, gives the minimum, maximum and
 * default by parameter name; the constructor fills it first, because the reset methods read their
 * defaults from it. Presets are loaded by effect type, edited values are checked by name, and the
 * tone settings are handed out as a separate struct.
 */
#include "model/objects/ImageEffect.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TextValues.h"
#include "model/objects/ObjectsArchive.h"

#include <cmath>
#include <variant>

const QString ImageEffect::kClassName = QStringLiteral("ImageEffect");

namespace {

const QString kDefaultEffect = QStringLiteral("default");

// A numeric parameter's range and default, from which the constructor fills the record's own value
// table.
struct Limits {
    double min = 0;
    double max = 0;
    double def = 0;
    // -1 means that the field belongs to no effect. Just double members may name one, because
    // setDefaults and setEffectFromDict fetch such fields with std::get<double>, which throws for
    // other kinds.
    int effect = -1;
};

// The channel names serve the value table and the preset dictionaries; archives use the colour's
// name with Red, Green or Blue added instead.
const char* const kKeylineChannels[] = {"keylineColorR", "keylineColorG", "keylineColorB"};
const char* const kOverlayChannels[] = {"overlayColorR", "overlayColorG", "overlayColorB"};

// The parameters that validateValue wraps round the circle.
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

// Archive keys are the field names with a leading "_"; a colour is archived as
// three integers ("<name>Red", "Green", "Blue"), an enable flag as on or off.
struct ImageEffect::Field {
    using Member = std::variant<double ImageEffect::*, RGBColor ImageEffect::*, bool ImageEffect::*,
                                qint64 ImageEffect::*, QVariantMap ImageEffect::*,
                                std::shared_ptr<Channelmixer> ImageEffect::*>;
    // The name is also the row key in the value table, the key in preset dictionaries and, with an
    // underscore, the archive key. Renaming a field would make existing archives and presets miss
    // it.
    const char* name;
    // A new kind of member needs matching overloads of copyField, sameField, encodeField and
    // decodeField, since std::visit has to compile for each alternative.
    Member member;
    // Numeric parameters only: their table row and the effect they belong to.
    Limits limits{};
};

const std::vector<ImageEffect::Field>& ImageEffect::fields()
{
    using E = ImageEffect;
    // Built once and shared by the records. The row order is the order in which the archive is
    // written. The smallest gamma is 0.1 at single precision, slightly above 0.1 as a double,
    // which is the precision values have when read from an archive.
    static const std::vector<Field> list = {
        {"dropShadowSize", &E::m_dropShadowSize, {50, 150, 100, DropShadow}},
        {"dropShadowRange", &E::m_dropShadowRange, {0, 1000, 10, DropShadow}},
        {"dropShadowAlpha", &E::m_dropShadowAlpha, {0, 100, 50, DropShadow}},
        {"dropShadowSpread", &E::m_dropShadowSpread, {0, 250, 5, DropShadow}},
        {"dropShadowAngles", &E::m_dropShadowAngles, {-179, 180, -45, DropShadow}},
        {"keylineColor", &E::m_keylineColor},
        {"keyLineWidth", &E::m_keyLineWidth, {1, 100, 6, KeyLine}},
        {"toneColorExposure", &E::m_toneColorExposure, {-100, 100, 0, Tone}},
        {"toneColorGamma", &E::m_toneColorGamma, {double(0.1f), 10, 1, Tone}},
        {"toneColorTone", &E::m_toneColorTone, {-180, 180, 0, Tone}},
        {"toneColorColor", &E::m_toneColorColor, {-100, 100, 0, Tone}},
        {"toneColorBright", &E::m_toneColorBright, {-100, 100, 0, Tone}},
        {"toneColorContrust", &E::m_toneColorContrust, {-100, 100, 0, Tone}},
        {"toneColorSharpe", &E::m_toneColorSharpe, {-100, 100, 0, Tone}},
        {"toneColorUnify", &E::m_toneColorUnify},
        {"overlayColor", &E::m_overlayColor},
        {"overlayApplyRate", &E::m_overlayApplyRate, {0, 100, 50, Overlay}},
        {"overlayIsGradation", &E::m_overlayIsGradation},
        {"overlayAngles", &E::m_overlayAngles, {-179, 180, -45, Overlay}},
        {"overlayGradationRate", &E::m_overlayGradationRate, {0, 100, 100, Overlay}},
        {"overlayFadeinRate", &E::m_overlayFadeinRate, {0, 100, 0, Overlay}},
        {"invisibleApplyRate", &E::m_invisibleApplyRate, {0, 100, 50, Invisible}},
        {"invisibleIsGradation", &E::m_invisibleIsGradation},
        {"invisibleAngles", &E::m_invisibleAngles, {-179, 180, -45, Invisible}},
        {"invisibleGradationRate", &E::m_invisibleGradationRate, {0, 100, 100, Invisible}},
        {"invisibleFadeinRate", &E::m_invisibleFadeinRate, {0, 100, 100, Invisible}},
        {"effectValueDic", &E::m_effectValueDic},
        {"isEnableDropShadow", &E::m_isEnableDropShadow},
        {"isEnableKeyLine", &E::m_isEnableKeyLine},
        {"isEnableTone", &E::m_isEnableTone},
        {"isEnableOverlay", &E::m_isEnableOverlay},
        {"isEnableInvisible", &E::m_isEnableInvisible},
        {"channelmixer", &E::m_channelmixer},
        {"canSetDropShadow", &E::m_canSetDropShadow},
        {"canSetKeyLine", &E::m_canSetKeyLine},
        {"canSetTone", &E::m_canSetTone},
        {"canSetOverlay", &E::m_canSetOverlay},
        {"canSetInvisible", &E::m_canSetInvisible},
    };
    return list;
}

namespace {

// keyLineWidth becomes _keyLineWidth.
QString archiveKey(const char* name) { return QLatin1Char('_') + QLatin1String(name); }

template <typename T>
void copyField(T& to, const T& from)
{
    to = from;
}
// The mixer is copied, not shared, so that changing one record's mixer leaves its copy alone. The
// source must not be null; the constructor, setChannelmixer and decodeField keep it so.
void copyField(std::shared_ptr<Channelmixer>& to, const std::shared_ptr<Channelmixer>& from)
{
    to = std::make_shared<Channelmixer>(*from);
}

template <typename T>
bool sameField(const T& a, const T& b)
{
    return a == b;
}
// Compares the mixers' contents, since a copied record has a mixer of its own. Two null pointers
// are equal, a null and a mixer are not.
bool sameField(const std::shared_ptr<Channelmixer>& a, const std::shared_ptr<Channelmixer>& b)
{
    return a == b || (a && b && *a == *b);
}

void encodeField(platform::ArchiveEncoder& coder, const QString& key, double v) { coder.encodeDouble(key, v); }
void encodeField(platform::ArchiveEncoder& coder, const QString& key, bool v) { coder.encodeBool(key, v); }
// A mixed flag of -1 is written as on and comes back as 1.
void encodeField(platform::ArchiveEncoder& coder, const QString& key, qint64 v) { coder.encodeBool(key, v != 0); }
void encodeField(platform::ArchiveEncoder& coder, const QString& key, const QVariantMap& v)
{
    coder.encodeValue(key, v);
}
// The overlay colour, for instance, is written under _overlayColorRed, _overlayColorGreen and
// _overlayColorBlue.
void encodeField(platform::ArchiveEncoder& coder, const QString& key, RGBColor c)
{
    coder.encodeInt64(key + QStringLiteral("Red"), c.red);
    coder.encodeInt64(key + QStringLiteral("Green"), c.green);
    coder.encodeInt64(key + QStringLiteral("Blue"), c.blue);
}
void encodeField(platform::ArchiveEncoder& coder, const QString& key, const std::shared_ptr<Channelmixer>& mixer)
{
    // The mixer becomes a nested object with its own class name, which decodeField checks on
    // reading.
    platform::ArchiveEncoder inner(Channelmixer::kClassName);
    mixer->encodeWithCoder(inner);
    coder.encodeObject(key, inner);
}

// Doubles come back at single precision, enable flags as 0 or 1.
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, double& v) { v = coder.decodeFloat(key); }
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, bool& v) { v = coder.decodeBool(key); }
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, qint64& v)
{
    v = coder.decodeBool(key) ? 1 : 0;
}
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, QVariantMap& table)
{
    objects::decodeValueTable(coder, key, table);
}
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, RGBColor& c)
{
    c = RGBColor{quint16(coder.decodeInt64(key + QStringLiteral("Red"))),
                 quint16(coder.decodeInt64(key + QStringLiteral("Green"))),
                 quint16(coder.decodeInt64(key + QStringLiteral("Blue")))};
}
void decodeField(const platform::ArchiveDecoder& coder, const QString& key, std::shared_ptr<Channelmixer>& mixer)
{
    // When the object is absent or of another class, the mixer made by the constructor stays, so
    // the pointer does not become null.
    if (const auto inner = coder.decodeObject(key); inner && inner->className() == Channelmixer::kClassName)
        mixer = std::make_shared<Channelmixer>(Channelmixer::initWithCoder(*inner));
}

} // namespace

// The order matters. The mixer must exist before setDefaultToneColor resets it, and the value
// table must be filled before the setDefault methods read it; a missing row would read as 0.
ImageEffect::ImageEffect()
    : m_channelmixer(std::make_shared<Channelmixer>())
{
    for (const Field& f : fields()) {
        if (std::holds_alternative<double ImageEffect::*>(f.member))
            setEffectValue(QLatin1String(f.name), f.limits.min, f.limits.max, f.limits.def);
    }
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

// Goes through the assignment, so that the field table alone decides what is copied.
ImageEffect::ImageEffect(const ImageEffect& other) { *this = other; }

ImageEffect& ImageEffect::operator=(const ImageEffect& other)
{
    if (this == &other)
        return *this;
    // Visiting gives the member pointer in its real type, which selects the right copyField
    // overload for both records.
    for (const Field& f : fields())
        std::visit([&](auto member) { copyField(this->*member, other.*member); }, f.member);
    return *this;
}

// Compares the value tables and flags as well as the parameters. The match is exact: a mixed flag
// of -1 differs from 1, and a value such as 0.3 differs from its single-precision form after a
// trip through an archive.
bool operator==(const ImageEffect& a, const ImageEffect& b)
{
    for (const ImageEffect::Field& f : ImageEffect::fields()) {
        if (!std::visit([&](auto member) { return sameField(a.*member, b.*member); }, f.member))
            return false;
    }
    return true;
}

// The pointer itself is kept, so the caller and this record share the mixer. Null is ignored,
// because copying and encoding dereference it.
void ImageEffect::setChannelmixer(std::shared_ptr<Channelmixer> mixer)
{
    if (mixer)
        m_channelmixer = std::move(mixer);
}

// Replaces the parameter's row in this record alone. The current value does not change until the
// effect is reset.
void ImageEffect::setEffectValue(const QString& name, double min, double max, double def)
{
    m_effectValueDic.insert(name, QVariantMap{{QStringLiteral("min"), min}, {QStringLiteral("max"), max}, {kDefaultEffect, def}});
}

// The row of one colour channel, with the range 0 to 255.
void ImageEffect::setEffectColor(const QString& name, quint16 def)
{
    m_effectValueDic.insert(name, QVariantMap{{QStringLiteral("min"), 0}, {QStringLiteral("max"), 255}, {kDefaultEffect, def}});
}

void ImageEffect::setEffectBool(const QString& name, bool def)
{
    m_effectValueDic.insert(name,
                            QVariantMap{{QStringLiteral("min"), false}, {QStringLiteral("max"), true}, {kDefaultEffect, def}});
}

// Resets one effect's parameters from the record's value table, not from the static limits, so a
// row changed by setEffectValue or read from an archive takes effect here. The enable flag is left
// alone. In a new record the drop shadow gets size 100, range 10, alpha 50, spread 5 and angle
// -45. The type must be one of the five effects: -1 would match the non-numeric fields and make
// std::get throw.
void ImageEffect::setDefaults(int effectType)
{
    const auto defaultOf = [this](const char* name) {
        return m_effectValueDic.value(QLatin1String(name)).toMap().value(kDefaultEffect);
    };
    // The loop covers the numeric parameters; the switch below adds colours, switches and the
    // mixer. The drop shadow has none of these and falls to the default case.
    for (const Field& f : fields()) {
        if (f.limits.effect == effectType)
            this->*std::get<double ImageEffect::*>(f.member) = defaultOf(f.name).toDouble();
    }
    const auto channel = [&](const char* name) { return quint16(defaultOf(name).toUInt()); };
    switch (effectType) {
    case KeyLine:
        m_keylineColor = {channel(kKeylineChannels[0]), channel(kKeylineChannels[1]), channel(kKeylineChannels[2])};
        break;
    case Tone:
        m_toneColorUnify = defaultOf("toneColorUnify").toBool();
        // The mixer is reset in place, so others holding the same pointer see the change.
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

// Switches the effect on and loads it from a preset: the switch takes the colours, flags and
// mixer, the loop after it the numbers. A missing key gives 0 and not the default, so a dictionary
// without dropShadowSize sets the size to 0.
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
        // The twelve coefficients are stored by name, in the index order of coefficientNames().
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
        // Leaves before the loop, since an unknown type of -1 would match the fields that belong
        // to no effect, and std::get would throw on them.
        return;
    }
    for (const Field& f : fields()) {
        if (f.limits.effect != effectType)
            continue;
        const QString key = QLatin1String(f.name);
        double ImageEffect::*member = std::get<double ImageEffect::*>(f.member);
        // The key-line width is a whole number of pixels.
        this->*member = member == &ImageEffect::m_keyLineWidth ? double(foundation::integerValue(dict.value(key)))
                                                               : singleNumber(dict, key);
    }
}

// The two colours are stored as channel numbers that have a meaning only within a colour space, so
// they are converted from the old one to the new one. The other parameters are left as they are.
void ImageEffect::changeColorSpace(const platform::ColorSpaceRef& oldColorSpace,
                                   const platform::ColorSpaceRef& newColorSpace)
{
    m_keylineColor = TKRUtils::rgbColorWithColorSpace(newColorSpace, m_keylineColor, oldColorSpace);
    m_overlayColor = TKRUtils::rgbColorWithColorSpace(newColorSpace, m_overlayColor, oldColorSpace);
}

// Copies the tone parameters into a struct of their own, so that later changes to this record do
// not reach settings already handed out.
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
        // The size of the target array sets how many coefficients are read.
        for (std::size_t i = 0; i < s.channelmixer.size(); ++i)
            s.channelmixer[i] = m_channelmixer->coefficient(int(i));
        s.channelmixerMonochrome = m_channelmixer->channelmixerMonochrome();
    }
    return s;
}

// True as soon as one of the five effects may be set.
bool ImageEffect::canSetImageEffect() const
{
    return m_canSetDropShadow || m_canSetKeyLine || m_canSetTone || m_canSetOverlay || m_canSetInvisible;
}

// A mixed flag of -1 counts as enabled, being other than 0.
bool ImageEffect::isEnableEffect() const
{
    return m_isEnableDropShadow != 0 || m_isEnableKeyLine != 0 || m_isEnableTone != 0 || m_isEnableOverlay != 0
        || m_isEnableInvisible != 0;
}

// Corrects the value in place. Parameters other than angles are left to validateAgainstTable with
// their row of the value table.
bool ImageEffect::validateValue(QVariant& value, const QString& key) const
{
    const QVariantMap row = m_effectValueDic.value(key).toMap();
    if (!isAngle(key))
        return objects::validateAgainstTable(value, row, false);
    // Angles wrap round instead of being clamped.
    double a = foundation::doubleValue(value);
    // The fraction is cut off and fmod keeps the sign, leaving a whole number between -359 and
    // 359, so one turn added or taken away is enough to reach -179 to 180. 270 becomes -90, -180
    // becomes 180 and 725 becomes 5. NaN and infinity become 0.
    a = std::isfinite(a) ? std::fmod(std::trunc(a), 360.0) : 0.0;
    if (a == 0)
        a = 0; // no negative zero
    else if (a < row.value(QStringLiteral("min")).toDouble())
        a += 360;
    else if (a > row.value(QStringLiteral("max")).toDouble())
        a -= 360;
    // The result is stored as a double, whatever type came in, and an angle is accepted in each
    // case.
    value = a;
    return true;
}

// Writes the value table and the flags along with the parameters, so the record's own ranges and
// defaults travel with it.
void ImageEffect::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    for (const Field& f : fields())
        std::visit([&](auto member) { encodeField(coder, archiveKey(f.name), this->*member); }, f.member);
}

ImageEffect ImageEffect::initWithCoder(const platform::ArchiveDecoder& coder)
{
    // Starting from a complete record gives decodeField a mixer to keep when the archive has no
    // usable one.
    ImageEffect e;
    for (const Field& f : fields())
        std::visit([&](auto member) { decodeField(coder, archiveKey(f.name), e.*member); }, f.member);
    return e;
}

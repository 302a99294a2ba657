/*
 * Turns image effects into saved settings entries and back, and gives outside code uniform access
 * to one effect's parameters and flags by type number and name. Static tables, built on first use
 * and then only read, drive all of it: one lists the entry keys of each effect type, one maps
 * parameter names to getters and setters, one maps types to their flags. Saving reads an effect
 * through these tables into a dictionary. Loading first filters the file's root into usable
 * entries, then passes a chosen entry through validation into ImageEffect::setEffectFromDict.
 * Comparing and copying walk the same key lists, so a parameter added to an effect has to appear
 * in both the key list and the accessor table.
 */
#include "model/objects/ImageEffectSettings.h"

#include "foundation/TextValues.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The names in reals serve twice, as keys in a saved entry and as keys of effectParameterAccess; a
// name missing there would be saved as 0 and skipped by copying.
struct SettingsKeysOfEffect {
    QStringList reals;    // parameters validated against the effect's table
    QStringList channels; // colour components R, G, B
    QStringList switches;
};

// Rows stand in EffectType order, since the type is the index. Callers check the type with
// isSettingsEffectType first: at() throws std::out_of_range for any other, and a negative type
// becomes a huge index.
const SettingsKeysOfEffect& settingsKeysOfEffect(int effectType)
{
    static const std::array<SettingsKeysOfEffect, 5> keys = {{
        {{"dropShadowSize", "dropShadowRange", "dropShadowAlpha", "dropShadowSpread", "dropShadowAngles"}, {}, {}},
        {{"keyLineWidth"}, {"keylineColorR", "keylineColorG", "keylineColorB"}, {}},
        {{"toneColorExposure", "toneColorGamma", "toneColorTone", "toneColorColor", "toneColorBright",
          "toneColorContrust", "toneColorSharpe"},
         {},
         {"toneColorUnify"}},
        {{"overlayApplyRate", "overlayAngles", "overlayGradationRate", "overlayFadeinRate"},
         {"overlayColorR", "overlayColorG", "overlayColorB"},
         {"overlayIsGradation"}},
        {{"invisibleApplyRate", "invisibleAngles", "invisibleGradationRate", "invisibleFadeinRate"},
         {},
         {"invisibleIsGradation"}},
    }};
    return keys.at(std::size_t(effectType));
}

// Relies on the effect types running without gaps from DropShadow to Invisible. A further type
// needs this bound moved and a row in each of the five-element arrays of this file.
bool isSettingsEffectType(int effectType) { return effectType >= ImageEffect::DropShadow && effectType <= ImageEffect::Invisible; }

// What a settings value reads as before validation: anything but a number is 0.
double settingsNumber(const QVariant& value)
{
    if (!foundation::isNumber(value))
        return 0;
    const double v = foundation::doubleValue(value);
    // NaN must not get through: std::clamp would return it unchanged, and converting it to an
    // integer colour component is undefined. Infinities do pass and are left to the limits applied
    // later.
    return std::isnan(v) ? 0.0 : v;
}

} // namespace

namespace objects {

const std::array<QString, 5>& imageEffectSettingsKeys()
{
    static const std::array<QString, 5> keys = {QStringLiteral("EffectNameDropShadow"), QStringLiteral("EffectNameKeyLine"),
                                                QStringLiteral("EffectNameTone"), QStringLiteral("EffectNameOverlay"),
                                                QStringLiteral("EffectNameInvisible")};
    return keys;
}

QList<QVariantMap> imageEffectSettingsEntries(const QVariant& root, int effectType)
{
    QList<QVariantMap> entries;
    // The type test is strict, with no conversion tried. An absent root is an invalid QVariant, so
    // it ends here too.
    if (!isSettingsEffectType(effectType) || root.typeId() != QMetaType::QVariantMap)
        return entries;
    const QVariant list = root.toMap().value(imageEffectSettingsKeys()[std::size_t(effectType)]);
    if (list.typeId() != QMetaType::QVariantList)
        return entries;
    for (const QVariant& item : list.toList()) {
        // Skipped items close up the result, so a position in it may differ from the one in the
        // file: with an unusable second item, the file's third entry comes back at index 1.
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap entry = item.toMap();
        // A missing name reads as an invalid QVariant and fails this test as well; an empty string
        // passes.
        if (entry.value(kImageEffectEntryName).typeId() != QMetaType::QString)
            continue;
        entries.append(std::move(entry));
    }
    return entries;
}

QVariantMap imageEffectSettingsEntry(const ImageEffect& effect, int effectType)
{
    QVariantMap entry;
    if (!isSettingsEffectType(effectType))
        return entry;
    const SettingsKeysOfEffect& keys = settingsKeysOfEffect(effectType);
    for (const QString& key : keys.reals) {
        const double v = imageEffectParameter(effect, key);
        // The fraction is lost on saving: a width of 2.9 is stored as 2.
        if (key == QLatin1String("keyLineWidth"))
            entry.insert(key, qint64(std::trunc(v)));
        else
            entry.insert(key, v);
    }
    if (!keys.channels.isEmpty()) {
        // Of the five types only KeyLine and Overlay list channels, so anything but KeyLine here
        // means Overlay.
        const RGBColor c = effectType == ImageEffect::KeyLine ? effect.keylineColor() : effect.overlayColor();
        entry.insert(keys.channels[0], qint64(c.red));
        entry.insert(keys.channels[1], qint64(c.green));
        entry.insert(keys.channels[2], qint64(c.blue));
    }
    switch (effectType) {
    case ImageEffect::Tone: {
        // Written for the file only; setEffectFromSettingsEntry does not read it back.
        entry.insert(kImageEffectToneName, kImageEffectToneNameColor);
        entry.insert(QStringLiteral("toneColorUnify"), effect.toneColorUnify());
        // The pointer can be followed unchecked because every effect starts with a default mixer
        // and setChannelmixer ignores null.
        const Channelmixer& mixer = *effect.channelmixer();
        // The same index picks name and value, so coefficientNames() has to keep the order of
        // coefficient(i).
        for (int i = 0; i < 12; ++i)
            entry.insert(Channelmixer::coefficientNames()[std::size_t(i)], mixer.coefficient(i));
        entry.insert(Channelmixer::kMonochromeName, mixer.channelmixerMonochrome());
        break;
    }
    case ImageEffect::Overlay:
        entry.insert(QStringLiteral("overlayIsGradation"), effect.overlayIsGradation());
        break;
    case ImageEffect::Invisible:
        entry.insert(QStringLiteral("invisibleIsGradation"), effect.invisibleIsGradation());
        break;
    default:
        break;
    }
    return entry;
}

// Collects every value in a dictionary of its own and touches the effect only in the last call. A
// parameter absent from the entry does not keep its present value: it becomes 0, brought into
// range.
void setEffectFromSettingsEntry(ImageEffect& effect, const QVariantMap& entry, int effectType)
{
    if (!isSettingsEffectType(effectType))
        return;
    const SettingsKeysOfEffect& keys = settingsKeysOfEffect(effectType);
    QVariantMap checked;
    for (const QString& key : keys.reals) {
        double read = settingsNumber(entry.value(key));
        // Truncated before validation, so the limits are applied to the whole number.
        if (key == QLatin1String("keyLineWidth"))
            read = std::trunc(read);
        QVariant value = read;
        // Corrects value in place against the limits in this effect's own table, so the same entry
        // may load differently into effects with different tables.
        effect.validateValue(value, key);
        checked.insert(key, foundation::doubleValue(value));
    }
    // Clamped first, then cut to an integer: 300 gives 255, -5 gives 0, 127.9 gives 127.
    for (const QString& key : keys.channels)
        checked.insert(key, qint64(std::clamp(settingsNumber(entry.value(key)), 0.0, 255.0)));
    for (const QString& key : keys.switches)
        checked.insert(key, foundation::boolValue(entry.value(key)));
    if (effectType == ImageEffect::Tone) {
        const Channelmixer& mixer = *effect.channelmixer();
        for (const QString& key : Channelmixer::coefficientNames()) {
            QVariant value = settingsNumber(entry.value(key));
            mixer.validateValue(value, key);
            checked.insert(key, foundation::doubleValue(value));
        }
        checked.insert(Channelmixer::kMonochromeName, foundation::boolValue(entry.value(Channelmixer::kMonochromeName)));
    }
    // Since setEffectFromDict clamps nothing and reads missing keys as 0, it gets the checked
    // dictionary, complete for this type, and not the raw entry.
    effect.setEffectFromDict(checked, effectType);
}

const QStringList& imageEffectRealParameters(int effectType)
{
    // The function returns a reference, so the empty result needs a lasting object. Callers
    // looping over it simply do nothing for another type.
    static const QStringList none;
    return isSettingsEffectType(effectType) ? settingsKeysOfEffect(effectType).reals : none;
}

namespace {

// The null defaults matter: QHash::value returns a default-built pair for an unknown name, and the
// callers recognise it by its null pointers.
struct EffectParameterAccess {
    double (ImageEffect::*get)() const = nullptr;
    void (ImageEffect::*set)(double) = nullptr;
};

// Holds the real-number parameters alone; colours and switches have other types and are handled
// apart. Names match exactly, including case, so "keylineColorR" finds nothing.
const QHash<QString, EffectParameterAccess>& effectParameterAccess()
{
    using E = ImageEffect;
    static const QHash<QString, EffectParameterAccess> table = {
        {"dropShadowSize", {&E::dropShadowSize, &E::setDropShadowSize}},
        {"dropShadowRange", {&E::dropShadowRange, &E::setDropShadowRange}},
        {"dropShadowAlpha", {&E::dropShadowAlpha, &E::setDropShadowAlpha}},
        {"dropShadowSpread", {&E::dropShadowSpread, &E::setDropShadowSpread}},
        {"dropShadowAngles", {&E::dropShadowAngles, &E::setDropShadowAngles}},
        {"keyLineWidth", {&E::keyLineWidth, &E::setKeyLineWidth}},
        {"toneColorExposure", {&E::toneColorExposure, &E::setToneColorExposure}},
        {"toneColorGamma", {&E::toneColorGamma, &E::setToneColorGamma}},
        {"toneColorTone", {&E::toneColorTone, &E::setToneColorTone}},
        {"toneColorColor", {&E::toneColorColor, &E::setToneColorColor}},
        {"toneColorBright", {&E::toneColorBright, &E::setToneColorBright}},
        {"toneColorContrust", {&E::toneColorContrust, &E::setToneColorContrust}},
        {"toneColorSharpe", {&E::toneColorSharpe, &E::setToneColorSharpe}},
        {"overlayApplyRate", {&E::overlayApplyRate, &E::setOverlayApplyRate}},
        {"overlayAngles", {&E::overlayAngles, &E::setOverlayAngles}},
        {"overlayGradationRate", {&E::overlayGradationRate, &E::setOverlayGradationRate}},
        {"overlayFadeinRate", {&E::overlayFadeinRate, &E::setOverlayFadeinRate}},
        {"invisibleApplyRate", {&E::invisibleApplyRate, &E::setInvisibleApplyRate}},
        {"invisibleAngles", {&E::invisibleAngles, &E::setInvisibleAngles}},
        {"invisibleGradationRate", {&E::invisibleGradationRate, &E::setInvisibleGradationRate}},
        {"invisibleFadeinRate", {&E::invisibleFadeinRate, &E::setInvisibleFadeinRate}},
    };
    return table;
}

} // namespace

double imageEffectParameter(const ImageEffect& effect, const QString& key)
{
    const EffectParameterAccess access = effectParameterAccess().value(key);
    return access.get ? (effect.*access.get)() : 0.0;
}

void setImageEffectParameter(ImageEffect& effect, const QString& key, double value)
{
    const EffectParameterAccess access = effectParameterAccess().value(key);
    if (access.set)
        (effect.*access.set)(value);
}

namespace {

// Needs no null defaults, unlike EffectParameterAccess, because a row is only reached after the
// type has been checked.
struct EffectFlagAccess {
    qint64 (ImageEffect::*flag)() const;
    void (ImageEffect::*setFlag)(qint64);
    bool (ImageEffect::*canSet)() const;
};

// The pointer leads into a static table and stays valid; null stands for a type outside the range.
const EffectFlagAccess* effectFlagAccess(int effectType)
{
    using E = ImageEffect;
    static const std::array<EffectFlagAccess, 5> table = {{
        {&E::isEnableDropShadow, &E::setIsEnableDropShadow, &E::canSetDropShadow},
        {&E::isEnableKeyLine, &E::setIsEnableKeyLine, &E::canSetKeyLine},
        {&E::isEnableTone, &E::setIsEnableTone, &E::canSetTone},
        {&E::isEnableOverlay, &E::setIsEnableOverlay, &E::canSetOverlay},
        {&E::isEnableInvisible, &E::setIsEnableInvisible, &E::canSetInvisible},
    }};
    return isSettingsEffectType(effectType) ? &table[std::size_t(effectType)] : nullptr;
}

} // namespace

qint64 imageEffectFlag(const ImageEffect& effect, int effectType)
{
    const EffectFlagAccess* access = effectFlagAccess(effectType);
    return access ? (effect.*access->flag)() : 0;
}

void setImageEffectFlag(ImageEffect& effect, int effectType, qint64 flag)
{
    // Stores the flag as given and does not consult the can-set flag; a caller that cares asks
    // imageEffectCanSet first.
    if (const EffectFlagAccess* access = effectFlagAccess(effectType))
        (effect.*access->setFlag)(flag);
}

bool imageEffectCanSet(const ImageEffect& effect, int effectType)
{
    const EffectFlagAccess* access = effectFlagAccess(effectType);
    return access && (effect.*access->canSet)();
}

bool sameImageEffectParameters(const ImageEffect& a, const ImageEffect& b, int effectType)
{
    if (!isSettingsEffectType(effectType))
        return true;
    // Compared without tolerance: 0.1 + 0.2 and 0.3 count as different, and a NaN differs even
    // from itself.
    for (const QString& key : imageEffectRealParameters(effectType))
        if (imageEffectParameter(a, key) != imageEffectParameter(b, key))
            return false;
    switch (effectType) {
    case ImageEffect::KeyLine:
        return a.keylineColor() == b.keylineColor();
    case ImageEffect::Tone: {
        if (a.toneColorUnify() != b.toneColorUnify())
            return false;
        // Compared by value, as each copied effect has a mixer of its own and comparing the
        // pointers would call equal copies different.
        const Channelmixer& ma = *a.channelmixer();
        const Channelmixer& mb = *b.channelmixer();
        for (int i = 0; i < 12; ++i)
            if (ma.coefficient(i) != mb.coefficient(i))
                return false;
        return ma.channelmixerMonochrome() == mb.channelmixerMonochrome();
    }
    case ImageEffect::Overlay:
        return a.overlayColor() == b.overlayColor() && a.overlayIsGradation() == b.overlayIsGradation();
    case ImageEffect::Invisible:
        return a.invisibleIsGradation() == b.invisibleIsGradation();
    // The drop shadow has real parameters only, and the loop above has compared them all.
    default:
        return true;
    }
}

// Values are carried over as they are, without validation against the target's limits.
void copyImageEffectParameters(ImageEffect& to, const ImageEffect& from, int effectType)
{
    for (const QString& key : imageEffectRealParameters(effectType))
        setImageEffectParameter(to, key, imageEffectParameter(from, key));
    switch (effectType) {
    case ImageEffect::KeyLine:
        to.setKeyLineColor(from.keylineColor());
        break;
    case ImageEffect::Tone:
        to.setToneColorUnify(from.toneColorUnify());
        // Writes into the mixer the target already has. Handing over the pointer through
        // setChannelmixer would leave both effects sharing one mixer, and a later change to one
        // would show in the other.
        to.channelmixer()->paste(*from.channelmixer());
        break;
    case ImageEffect::Overlay:
        to.setOverlayColor(from.overlayColor());
        to.setOverlayIsGradation(from.overlayIsGradation());
        break;
    case ImageEffect::Invisible:
        to.setInvisibleIsGradation(from.invisibleIsGradation());
        break;
    default:
        break;
    }
}

} // namespace objects

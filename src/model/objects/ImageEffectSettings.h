#pragma once

#include "model/objects/ImageEffect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>

// The saved image-effect settings: a property list whose root dictionary holds
// one array of named entries per effect ("EffectNameDropShadow" ...). The
// effect window writes it; the window and the canvas's menus apply its entries.
namespace objects {

inline const QString kImageEffectEntryName = QStringLiteral("name");
inline const QString kImageEffectToneName = QStringLiteral("toneName");
inline const QString kImageEffectToneNameColor = QStringLiteral("ToneNameColor");

// The root keys, indexed by effect type (ImageEffect::EffectType).
const std::array<QString, 5>& imageEffectSettingsKeys();

// The entries of one effect in the file's root: none when the root is no
// dictionary or the key holds no array; entries that are no dictionaries or
// have no text name are left out. Any other type gives none.
QList<QVariantMap> imageEffectSettingsEntries(const QVariant& root, int effectType);

// A new entry (without "name") holding the effect's values of one type as the
// file keeps them: colour components and the key-line width as integers
// (the width truncated), switches as booleans, the rest as reals; a tone entry
// also carries "toneName", the twelve mixer coefficients and the mixer switch.
QVariantMap imageEffectSettingsEntry(const ImageEffect& effect, int effectType);

// Applies a saved entry as ImageEffect::setEffectFromDict does (switching the
// effect on), but every value first brought into range: a value that is no
// number reads as 0, then each parameter goes through the effect's own
// validation, mixer coefficients through the mixer's, colour components are
// clamped to 0-255 and the width truncated. A file edited by hand or damaged
// thus never puts an impossible value on a photo. Other types do nothing.
void setEffectFromSettingsEntry(ImageEffect& effect, const QVariantMap& entry, int effectType);

// The real-number parameters of one effect type, by their field names
// ("dropShadowSize" ...); the getter gives 0 and the setter does nothing for
// another name.
const QStringList& imageEffectRealParameters(int effectType);
double imageEffectParameter(const ImageEffect& effect, const QString& key);
void setImageEffectParameter(ImageEffect& effect, const QString& key, double value);

// The enable flag (1 on, 0 off, -1 mixed) and the can-set flag of one type;
// 0 and NO for another type, whose flag the setter leaves alone.
qint64 imageEffectFlag(const ImageEffect& effect, int effectType);
void setImageEffectFlag(ImageEffect& effect, int effectType, qint64 flag);
bool imageEffectCanSet(const ImageEffect& effect, int effectType);

// Whether two effects hold exactly the same parameters of one type (colours,
// switches and, for the tone, the channel mixer included; flags left out).
bool sameImageEffectParameters(const ImageEffect& a, const ImageEffect& b, int effectType);
// Takes every parameter of one type from another effect (the tone also its
// sepia switch and a copy of the mixer's values); flags untouched.
void copyImageEffectParameters(ImageEffect& to, const ImageEffect& from, int effectType);

} // namespace objects

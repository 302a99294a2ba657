#pragma once

#include "model/objects/Channelmixer.h"
#include "foundation/IslToneSettings.h"
#include "foundation/RGBColor.h"
#include "platform/ColorSpace.h"
#include "platform/KeyedArchive.h"

#include <QVariantMap>

#include <memory>
#include <vector>

// The image effects of one placed object: drop shadow, key line, tone (with its
// channel mixer), overlay and transparency ("invisible"). Each effect has a
// three-state enable flag (0 off, 1 on, -1 mixed: objects edited together differ
// and each keeps its own) and a flag saying whether the owning object may have
// it at all. Setters store what they are given; limits apply only through
// validateValue, as the effect editor's controls use it.
class ImageEffect {
public:
    static const QString kClassName; // "ImageEffect"

    enum EffectType { DropShadow = 0, KeyLine = 1, Tone = 2, Overlay = 3, Invisible = 4 };

    // Every parameter at its default, every flag 0 / NO, a default channel mixer.
    ImageEffect();
    // Copies are deep: the copy has a channel mixer of its own.
    ImageEffect(const ImageEffect& other);
    ImageEffect& operator=(const ImageEffect& other);
    // Every field equal, the channel mixers by their values.
    friend bool operator==(const ImageEffect& a, const ImageEffect& b);

    double dropShadowSize() const { return m_dropShadowSize; }
    double dropShadowRange() const { return m_dropShadowRange; }
    double dropShadowAlpha() const { return m_dropShadowAlpha; }
    double dropShadowSpread() const { return m_dropShadowSpread; }
    double dropShadowAngles() const { return m_dropShadowAngles; }
    RGBColor keylineColor() const { return m_keylineColor; }
    double keyLineWidth() const { return m_keyLineWidth; }
    double toneColorExposure() const { return m_toneColorExposure; }
    double toneColorGamma() const { return m_toneColorGamma; }
    double toneColorTone() const { return m_toneColorTone; }
    double toneColorColor() const { return m_toneColorColor; }
    double toneColorBright() const { return m_toneColorBright; }
    double toneColorContrust() const { return m_toneColorContrust; }
    double toneColorSharpe() const { return m_toneColorSharpe; }
    bool toneColorUnify() const { return m_toneColorUnify; }
    RGBColor overlayColor() const { return m_overlayColor; }
    double overlayApplyRate() const { return m_overlayApplyRate; }
    bool overlayIsGradation() const { return m_overlayIsGradation; }
    double overlayAngles() const { return m_overlayAngles; }
    double overlayGradationRate() const { return m_overlayGradationRate; }
    double overlayFadeinRate() const { return m_overlayFadeinRate; }
    double invisibleApplyRate() const { return m_invisibleApplyRate; }
    bool invisibleIsGradation() const { return m_invisibleIsGradation; }
    double invisibleAngles() const { return m_invisibleAngles; }
    double invisibleGradationRate() const { return m_invisibleGradationRate; }
    double invisibleFadeinRate() const { return m_invisibleFadeinRate; }

    void setDropShadowSize(double v) { m_dropShadowSize = v; }
    void setDropShadowRange(double v) { m_dropShadowRange = v; }
    void setDropShadowAlpha(double v) { m_dropShadowAlpha = v; }
    void setDropShadowSpread(double v) { m_dropShadowSpread = v; }
    void setDropShadowAngles(double v) { m_dropShadowAngles = v; }
    void setKeyLineColor(RGBColor c) { m_keylineColor = c; }
    void setKeyLineColor(quint16 red, quint16 green, quint16 blue) { m_keylineColor = {red, green, blue}; }
    void setKeyLineWidth(double v) { m_keyLineWidth = v; }
    void setToneColorExposure(double v) { m_toneColorExposure = v; }
    void setToneColorGamma(double v) { m_toneColorGamma = v; }
    void setToneColorTone(double v) { m_toneColorTone = v; }
    void setToneColorColor(double v) { m_toneColorColor = v; }
    void setToneColorBright(double v) { m_toneColorBright = v; }
    void setToneColorContrust(double v) { m_toneColorContrust = v; }
    void setToneColorSharpe(double v) { m_toneColorSharpe = v; }
    void setToneColorUnify(bool v) { m_toneColorUnify = v; }
    void setOverlayColor(RGBColor c) { m_overlayColor = c; }
    void setOverlayColor(quint16 red, quint16 green, quint16 blue) { m_overlayColor = {red, green, blue}; }
    void setOverlayApplyRate(double v) { m_overlayApplyRate = v; }
    void setOverlayIsGradation(bool v) { m_overlayIsGradation = v; }
    void setOverlayAngles(double v) { m_overlayAngles = v; }
    void setOverlayGradationRate(double v) { m_overlayGradationRate = v; }
    void setOverlayFadeinRate(double v) { m_overlayFadeinRate = v; }
    void setInvisibleApplyRate(double v) { m_invisibleApplyRate = v; }
    void setInvisibleIsGradation(bool v) { m_invisibleIsGradation = v; }
    void setInvisibleAngles(double v) { m_invisibleAngles = v; }
    void setInvisibleGradationRate(double v) { m_invisibleGradationRate = v; }
    void setInvisibleFadeinRate(double v) { m_invisibleFadeinRate = v; }

    qint64 isEnableDropShadow() const { return m_isEnableDropShadow; }
    qint64 isEnableKeyLine() const { return m_isEnableKeyLine; }
    qint64 isEnableTone() const { return m_isEnableTone; }
    qint64 isEnableOverlay() const { return m_isEnableOverlay; }
    qint64 isEnableInvisible() const { return m_isEnableInvisible; }
    void setIsEnableDropShadow(qint64 v) { m_isEnableDropShadow = v; }
    void setIsEnableKeyLine(qint64 v) { m_isEnableKeyLine = v; }
    void setIsEnableTone(qint64 v) { m_isEnableTone = v; }
    void setIsEnableOverlay(qint64 v) { m_isEnableOverlay = v; }
    void setIsEnableInvisible(qint64 v) { m_isEnableInvisible = v; }

    bool canSetDropShadow() const { return m_canSetDropShadow; }
    bool canSetKeyLine() const { return m_canSetKeyLine; }
    bool canSetTone() const { return m_canSetTone; }
    bool canSetOverlay() const { return m_canSetOverlay; }
    bool canSetInvisible() const { return m_canSetInvisible; }
    void setCanSetDropShadow(bool v) { m_canSetDropShadow = v; }
    void setCanSetKeyLine(bool v) { m_canSetKeyLine = v; }
    void setCanSetTone(bool v) { m_canSetTone = v; }
    void setCanSetOverlay(bool v) { m_canSetOverlay = v; }
    void setCanSetInvisible(bool v) { m_canSetInvisible = v; }

    // The record shares the mixer it is given; a null mixer is ignored.
    const std::shared_ptr<Channelmixer>& channelmixer() const { return m_channelmixer; }
    void setChannelmixer(std::shared_ptr<Channelmixer> mixer);

    // {parameter name: {"min", "max", "default"}}; colours have one row per
    // channel ("keylineColorR" ...).
    const QVariantMap& effectValueDic() const { return m_effectValueDic; }
    void setEffectValue(const QString& name, double min, double max, double def);
    void setEffectColor(const QString& name, quint16 def);
    void setEffectBool(const QString& name, bool def);

    // Every parameter of one effect back to its table default; flags untouched.
    void setDefaultDropShadow();
    void setDefaultKeyline();
    void setDefaultToneColor(); // also the channel mixer
    void setDefaultOverlay();
    void setDefaultInvisible();

    // Switches one effect on and takes its parameters from a preset or page-data
    // dictionary (missing keys read as 0, nothing is clamped). Other types do nothing.
    void setEffectFromDict(const QVariantMap& dict, int effectType);

    // Re-expresses the key-line and overlay colours, taken in the old book colour
    // space, in the new one.
    void changeColorSpace(const platform::ColorSpaceRef& oldColorSpace, const platform::ColorSpaceRef& newColorSpace);

    // The tone switch, tone values and channel mixer, as the tone adjustment
    // of a photo takes them.
    foundation::IslToneSettings islToneSettings() const;

    bool canSetImageEffect() const;
    bool isEnableEffect() const;

    // Key-value validation of one parameter as the editor's controls set it;
    // always succeeds.
    bool validateValue(QVariant& value, const QString& key) const;

    void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    // Doubles come back at single precision, enable flags as 0 or 1. A missing
    // or malformed table or mixer keeps the fresh one.
    static ImageEffect initWithCoder(const platform::ArchiveDecoder& coder);

private:
    // Every stored field once, in archive order: copying, comparing and the
    // archive all go through this list (ImageEffect.cpp).
    struct Field;
    static const std::vector<Field>& fields();
    void setDefaults(int effectType);

    double m_dropShadowSize = 0;
    double m_dropShadowRange = 0;
    double m_dropShadowAlpha = 0;
    double m_dropShadowSpread = 0;
    double m_dropShadowAngles = 0;
    RGBColor m_keylineColor;
    double m_keyLineWidth = 0;
    double m_toneColorExposure = 0;
    double m_toneColorGamma = 0;
    double m_toneColorTone = 0;
    double m_toneColorColor = 0;
    double m_toneColorBright = 0;
    double m_toneColorContrust = 0;
    double m_toneColorSharpe = 0;
    bool m_toneColorUnify = false;
    RGBColor m_overlayColor;
    double m_overlayApplyRate = 0;
    bool m_overlayIsGradation = false;
    double m_overlayAngles = 0;
    double m_overlayGradationRate = 0;
    double m_overlayFadeinRate = 0;
    double m_invisibleApplyRate = 0;
    bool m_invisibleIsGradation = false;
    double m_invisibleAngles = 0;
    double m_invisibleGradationRate = 0;
    double m_invisibleFadeinRate = 0;
    QVariantMap m_effectValueDic;
    qint64 m_isEnableDropShadow = 0;
    qint64 m_isEnableKeyLine = 0;
    qint64 m_isEnableTone = 0;
    qint64 m_isEnableOverlay = 0;
    qint64 m_isEnableInvisible = 0;
    std::shared_ptr<Channelmixer> m_channelmixer;
    bool m_canSetDropShadow = false;
    bool m_canSetKeyLine = false;
    bool m_canSetTone = false;
    bool m_canSetOverlay = false;
    bool m_canSetInvisible = false;
};

/*
 * Turns a dictionary of autolayout options into typed fields, and those into values that the image
 * effect, the colour and the caption text accept. Both constructors end in readOption(), one with
 * the stored options and one with the caller's. The fields stay close to what was read; range
 * checks come later, when a value method passes a field through the validation of ImageEffect,
 * ColorRGB or TKRTextObject and then fits it to its integer type. Values given through the setters
 * therefore meet the same checks.
 */
#include "autolayout/TKRAutolayoutUserOptionData.h"

#include "autolayout/AutolayoutKeys.h"
#include "foundation/TextValues.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRTextObject.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Caption font size when the size follows the room available.
constexpr quint32 kAutoCaptionFontSize = 46;
// Key-line widths this close to 0 mean no key line.
constexpr float kNoKeyLineBound = 0.001f;

const QString kKeyLineWidthKey = QStringLiteral("keyLineWidth");
// The order is that of the colour components, red first, because one index serves both.
const QString kKeyLineChannelKeys[] = {QStringLiteral("keylineColorR"), QStringLiteral("keylineColorG"),
                                       QStringLiteral("keylineColorB")};

// The effect whose limits the key-line values take.
const ImageEffect& keyLineEffect()
{
    // Made on first use and then shared by all records, as it serves only for validation.
    static const ImageEffect effect;
    return effect;
}

// A stored real; what is no number reads 0.
float optionFloat(const QVariantMap& option, const QString& key)
{
    const float value = foundation::floatValue(option.value(key));
    return std::isfinite(value) ? value : 0.0f;
}

platform::Color optionColor(const QVariantMap& option, const QString& red, const QString& green,
                            const QString& blue)
{
    // No range check is made here: 255 becomes 1.0 and 510 is passed on as 2.0. The limits are
    // applied when the colour is turned back into whole numbers.
    return platform::Color::sRGB(foundation::intValue(option.value(red)) / 255.0,
                                 foundation::intValue(option.value(green)) / 255.0,
                                 foundation::intValue(option.value(blue)) / 255.0);
}

// value within [low, high] (NaN: low), then truncated toward zero.
template <typename Int>
Int optionClampedInt(double value, double low, double high)
{
    // The bounds are tested before the cast, because casting a double outside the range of Int is
    // undefined. NaN needs its own test, since it fails every comparison. Both bounds must
    // themselves fit Int. Within them, 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(value) || value <= low)
        return Int(low);
    if (value >= high)
        return Int(high);
    return Int(std::trunc(value));
}

} // namespace

TKRAutolayoutUserOptionData::TKRAutolayoutUserOptionData()
{
    readUserSettingPList();
}

TKRAutolayoutUserOptionData::TKRAutolayoutUserOptionData(const QVariantMap& option)
{
    readOption(option);
}

void TKRAutolayoutUserOptionData::readUserSettingPList()
{
    const QVariant stored = TKRConfigurationData::sharedInstance().configurationData(
        TKRConfigurationData::kAutolayoutInfo, TKRConfigurationData::AutolayoutInfoKey::option);
    // When no map is stored the fields keep their values: the defaults in a new record, the
    // earlier ones when reading again.
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    readOption(stored.toMap());
}

void TKRAutolayoutUserOptionData::readOption(const QVariantMap& option)
{
    using namespace autolayout;
    const qint32 caption = foundation::intValue(option.value(kOptionCaption));
    // The caption details are replaced only for 1 to 3. With 0 the caption is switched off and the
    // details stay; any other number leaves the switch as it was, though m_captionIndex below
    // still takes it.
    if (caption >= 1 && caption <= 3) {
        m_captionOnOff = true;
        m_textFontColor = optionColor(option, kOptionFontR, kOptionFontG, kOptionFontB);
        m_captionInout = foundation::intValue(option.value(kOptionPosition1));
        m_captionPosition = foundation::intValue(option.value(kOptionPosition2));
        m_fontName = option.value(kOptionFontName).toString();
        // A missing or unreadable size gives 0, which isFontSizeAutoChange() takes as automatic.
        m_fontSize = optionFloat(option, kOptionFontSize);
    } else if (caption == 0) {
        m_captionOnOff = false;
    }

    const float keyline = optionFloat(option, kOptionKeyline);
    // A width of 0.0005 becomes exactly 0, while 0.002 or a negative width is kept and left to
    // keyLineWidthValue().
    m_keyLineSize = (keyline >= -kNoKeyLineBound && keyline <= kNoKeyLineBound) ? 0.0f : keyline;
    m_keyLineColor = optionColor(option, kOptionKeylineR, kOptionKeylineG, kOptionKeylineB);
    m_isBackColor = foundation::boolValue(option.value(kOptionIsBackColor));
    m_backgroundColor = optionColor(option, kOptionBackgroundR, kOptionBackgroundG, kOptionBackgroundB);

    m_captionIndex = caption;
    m_txtNumFormat = option.value(kOptionFormatNum).toString();
    m_txtStartNum = foundation::intValue(option.value(kOptionStartNum));
}

qint32 TKRAutolayoutUserOptionData::keyLineWidthValue() const
{
    const qint32 width =
        optionClampedInt<qint32>(m_keyLineSize, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    // No line has to be settled before validation, since the effect's range starts at 1 and has no
    // place for 0. A width of 0.7 also ends here, because it truncates to 0.
    if (width == 0)
        return 0;
    QVariant value = width;
    keyLineEffect().validateValue(value, kKeyLineWidthKey);
    // Validation may have replaced the value in the QVariant, so it is read back and fitted again.
    // A width of 250.9 is cut to 250 and then limited to 100.
    return optionClampedInt<qint32>(foundation::doubleValue(value), 0, std::numeric_limits<qint32>::max());
}

quint16 TKRAutolayoutUserOptionData::keyLineColorComponent(const platform::Color& color, int component)
{
    // The last test protects the key array: a fourth component may exist in the colour but has no
    // key, and gives 0.
    if (!color.isValid() || component < 0 || component >= color.numberOfComponents()
        || component >= int(std::size(kKeyLineChannelKeys)))
        return 0;
    // The bound 1.0e18 merely keeps the cast to qint64 defined; the colour limit comes from the
    // effect. A component of 0.5 gives 127.5 and so 127.
    QVariant value = optionClampedInt<qint64>(color.components().at(component) * 255.0, 0.0, 1.0e18);
    keyLineEffect().validateValue(value, kKeyLineChannelKeys[component]);
    return optionClampedInt<quint16>(foundation::doubleValue(value), 0.0, std::numeric_limits<quint16>::max());
}

QVariantMap TKRAutolayoutUserOptionData::keyLineEffectValues() const
{
    QVariantMap values;
    for (int channel = 0; channel < int(std::size(kKeyLineChannelKeys)); ++channel)
        values.insert(kKeyLineChannelKeys[channel], keyLineColorComponent(m_keyLineColor, channel));
    values.insert(kKeyLineWidthKey, keyLineWidthValue());
    return values;
}

ColorRGB TKRAutolayoutUserOptionData::colorRGB(const platform::Color& color)
{
    // A colour with fewer than three components also gives black, as the reads below need three.
    if (!color.isValid() || color.numberOfComponents() < 3)
        return ColorRGB::blackColorRGB();
    const QList<double>& c = color.components();
    ColorRGB rgb = ColorRGB::colorRGBWithRed(c.at(0) * 255.0, c.at(1) * 255.0, c.at(2) * 255.0);
    QVariant red = rgb.selectColorRed();
    QVariant green = rgb.selectColorGreen();
    QVariant blue = rgb.selectColorBlue();
    rgb.validateSelectColorRed(red);
    rgb.validateSelectColorGreen(green);
    rgb.validateSelectColorBlue(blue);
    // The validators work on the three QVariants, so the result has to be built from them and not
    // taken from rgb.
    return ColorRGB(red.toLongLong(), green.toLongLong(), blue.toLongLong());
}

quint32 TKRAutolayoutUserOptionData::captionFontSizeValue() const
{
    // Automatic size must be handled first: 0 lies outside the valid point sizes and would
    // otherwise be treated as a real size.
    if (isFontSizeAutoChange())
        return kAutoCaptionFontSize;
    // The size is limited first and truncated afterwards, so 12.8 gives 12.
    return optionClampedInt<quint32>(TKRTextObject::validPointSize(m_fontSize), 0.0,
                                     std::numeric_limits<quint32>::max());
}

QString TKRAutolayoutUserOptionData::captionSequenceToken()
{
    const QString token =
        TKRSystemSettings::sharedInstance().value(autolayout::kAutoLayoutSection, autolayout::kCaptionSequenceFormat);
    return token.isEmpty() ? autolayout::kDefaultCaptionSequenceToken : token;
}

/*
 * Parses the input as an XML property list, builds the autolayout options from its top-level map
 * and ends the process when a getter gives a value out of range. Input that yields no map ends
 * early as an ordinary pass.
 */
#include "../FuzzTargets.h"

#include "autolayout/TKRAutolayoutUserOptionData.h"
#include "platform/PropertyList.h"

namespace fuzz {

// The autolayout's stored options, as a damaged preferences file gives them:
// every value the fill takes is within what takes it.
int autolayoutOptions(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QVariant> stored =
        platform::PropertyList::fromXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A list whose root is an array or a string parses but holds no options by key.
    if (!stored || stored->typeId() != QMetaType::QVariantMap)
        return 0;
    const TKRAutolayoutUserOptionData options(stored->toMap());
    const qint32 width = options.keyLineWidthValue();
    // Zero is accepted beside 1 to 100, so 0 and 100 pass while -1 and 101 fail.
    if (width != 0 && (width < 1 || width > 100))
        fail("a key line outside the effect's range");
    for (int channel = 0; channel < 3; ++channel)
        if (TKRAutolayoutUserOptionData::keyLineColorComponent(options.keyLineColor(), channel) > 255)
            fail("a key-line colour channel beyond 255");
    const quint32 fontSize = options.captionFontSizeValue();
    // The bounds hold only while automatic sizing is off; with it on, a size of 500 passes.
    if (!options.isFontSizeAutoChange() && (fontSize < 6 || fontSize > 400))
        fail("a caption size outside the text's point sizes");
    for (const platform::Color& color : {options.textFontColor(), options.backgroundColor()}) {
        const ColorRGB rgb = TKRAutolayoutUserOptionData::colorRGB(color);
        for (const qint64 component : {rgb.selectColorRed(), rgb.selectColorGreen(), rgb.selectColorBlue()})
            if (component < 0 || component > 255)
                fail("a colour component outside 0-255");
    }
    return 0;
}

} // namespace fuzz

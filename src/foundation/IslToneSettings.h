#pragma once

#include <QtGlobal>

#include <array>

namespace foundation {

// What the tone adjustment needs of an image-effect record: the tone switch,
// the tone values and the channel mixer. The placed objects fill it from their
// effect record; the adjustment itself never sees that record.
struct IslToneSettings {
    // Coefficient order of the channel mixer, as percentages of the inputs.
    enum Coefficient { RedR, RedG, RedB, GreenR, GreenG, GreenB, BlueR, BlueG, BlueB, GrayR, GrayG, GrayB };

    // 0 leaves the image untouched; 1 and -1 (mixed) adjust it.
    qint64 isEnableTone = 0;
    double toneColorExposure = 0; // -100 to 100
    double toneColorGamma = 1;    // 0.1 to 10; 0 counts as 1
    double toneColorTone = 0;     // hue, -180 to 180 degrees
    double toneColorColor = 0;    // saturation, -100 to 100
    double toneColorBright = 0;   // value, -100 to 100
    double toneColorContrust = 0; // -100 to 100
    double toneColorSharpe = 0;   // -100 (soften) to 100 (sharpen)
    bool toneColorUnify = false;  // sepia toning
    std::array<double, 12> channelmixer{100, 0, 0, 0, 100, 0, 0, 0, 100, 33, 33, 33};
    bool channelmixerMonochrome = false;
};

} // namespace foundation

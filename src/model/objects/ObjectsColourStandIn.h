#pragma once

#include <QtGlobal>

#include <memory>

// Stand-ins until the foundation's colour values and colour spaces land.
struct RGBColor {
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
};

namespace platform {
class ColorSpace;
using ColorSpaceRef = std::shared_ptr<const ColorSpace>;
} // namespace platform

namespace colourstandin {
inline platform::ColorSpaceRef copyCurrentBookColorSpace() { return nullptr; }
inline RGBColor rgbColorWithColorSpace(const platform::ColorSpaceRef&, RGBColor c, const platform::ColorSpaceRef&)
{
    return c;
}
} // namespace colourstandin

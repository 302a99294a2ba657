#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/RGBColor.h"
#include "platform/Color.h"

#include <QString>

// Colours and colour spaces: the book's profile, the stored colour values
// (ColorRGB, RGBColor) as platform colours, and conversions between spaces.
//
//   TKRUtils::rgbColorFromNSColor(Color(sRGB, {1, 0.5, 0}))  ->  {255, 128, 0}
namespace TKRUtils {

// The book's profile: the definition folder + "ColorSpaceFile" of the
// "BookAttributes" user default; empty when no plain file name is set there.
// colorSpaceKey gets "ColorSpaceKey" of the same dictionary.
QString bookColorSpacePath(QString* colorSpaceKey = nullptr);
// None when no colour space can be made; colorSpaceKey is set only when one was.
platform::ColorSpaceRef copyCurrentBookColorSpace(QString* colorSpaceKey = nullptr);
platform::ColorSpaceRef newSRGBColorSpace();
platform::ColorSpaceRef newColorSpaceFromPath(const QString& path);
platform::ColorSpaceRef newColorSpace(const char* bytes, qint64 length);
platform::Color colorInSRGBColorSpaceWithRed(double red, double green, double blue, double alpha);
// Components /255 in space, alpha 1; an invalid colour when space cannot take them.
platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const ColorRGB& rawColor);
platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const RGBColor& rawRGB);
// color converted into space; invalid when that cannot be done.
platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const platform::Color& color);
// The low 16 bits of each component.
RGBColor rgbColorFromColorRGB(const ColorRGB& color);
ColorRGB colorRGBFromRGBColor(const RGBColor& color);
// The first three of the colour's components followed by alpha, 1.0 where
// it has none, x 255 rounded half away from zero.
RGBColor rgbColorFromNSColor(const platform::Color& color);
ColorRGB colorRGBFromNSColor(const platform::Color& color);
// The colour taken in oldColorSpace, expressed in colorSpace; unchanged when
// the two spaces cannot convert it.
RGBColor rgbColorWithColorSpace(const platform::ColorSpaceRef& colorSpace, const RGBColor& rawRGB,
                                const platform::ColorSpaceRef& oldColorSpace);
ColorRGB colorRgbWithColorSpace(const platform::ColorSpaceRef& colorSpace, const ColorRGB& rawRGB,
                                const platform::ColorSpaceRef& oldColorSpace);
// Red, green, blue 0-1 to hue (integer degrees 0-359), lightness, saturation, and back.
void RGBtoHLS(double r, double g, double b, int* h, double* l, double* s);
void HLStoRGB(int h, double l, double s, double* r, double* g, double* b);

} // namespace TKRUtils

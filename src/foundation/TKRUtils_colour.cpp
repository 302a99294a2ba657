/*
 * Carries stored 0-255 colours into platform colours and back, converts them between colour spaces
 * and locates the book's colour profile. Stored components are divided by 255 on the way in; on
 * the way out they pass through readComponents and roundedComponent. Both space-to-space
 * conversions share convertRGB, and hand back their input when it fails. The hue, lightness and
 * saturation pair works on plain numbers and knows nothing of colour spaces.
 */
#include "foundation/TKRUtils_colour.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UserDefaults.h"

#include <cmath>

namespace {

// The profile's name comes with the downloaded product definitions: only a
// plain name inside the definition folder is taken.
bool isPlainFileName(const QString& name)
{
    // The name is later joined to the folder with a slash, so a separator or ".." could lead out
    // of it, and "." would name the folder itself.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

qint64 roundedComponent(double v)
{
    // Halves round away from zero, so 0.5 gives 127.5 and then 128. Nothing is clamped: a
    // component of 1.2 gives 306.
    return qint64(std::round(v * 255.0));
}

// Components as the original colour reads them: a buffer of 1.0 into which the
// colour writes its components and alpha.
void readComponents(const platform::Color& color, double (&rgb)[3])
{
    // Five slots hold at most four components plus alpha. An invalid colour, or one with more
    // components, leaves the ones in place and so reads as white.
    double buffer[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
    if (color.isValid() && color.numberOfComponents() <= 4)
        color.getComponents(buffer);
    std::copy(buffer, buffer + 3, rgb);
}

// The colour (r, g, b 0-255) taken in oldSpace, expressed in newSpace; false
// when the spaces cannot convert it.
bool convertRGB(const platform::ColorSpaceRef& newSpace, const platform::ColorSpaceRef& oldSpace, qint64 (&c)[3])
{
    // c is both input and result. It is written only after the conversion succeeded, so on false
    // the caller still holds the old values.
    const platform::Color from(oldSpace, {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0}, 1.0);
    const platform::Color to = from.convertedTo(newSpace);
    if (!to.isValid())
        return false;
    double rgb[3];
    readComponents(to, rgb);
    for (int i = 0; i < 3; ++i)
        c[i] = roundedComponent(rgb[i]);
    return true;
}

double hlsValue(double m1, double m2, int h)
{
    // One channel's curve around the hue circle: it climbs from m1 to m2 over 0-60, stays at m2 up
    // to 180, falls back by 240 and rests at m1. The pieces meet at their borders. Expects h
    // within 0-360.
    if (h < 60)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60.0;
    return m1;
}

} // namespace

QString TKRUtils::bookColorSpacePath(QString* colorSpaceKey)
{
    const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    // Set before the file name is checked, so the key can be filled in although the returned path
    // is empty.
    if (colorSpaceKey)
        *colorSpaceKey = attributes.value(foundation::kColorSpaceKey).toString();
    const QString file = attributes.value(foundation::kColorSpaceFile).toString();
    if (!isPlainFileName(file))
        return {};
    return xmlRootFolderPath() + QLatin1Char('/') + file;
}

platform::ColorSpaceRef TKRUtils::copyCurrentBookColorSpace(QString* colorSpaceKey)
{
    // The key is read into a local first, so the caller's string stays untouched when the profile
    // cannot be loaded.
    QString key;
    const QString path = bookColorSpacePath(&key);
    if (path.isEmpty())
        return nullptr;
    platform::ColorSpaceRef space = platform::ColorSpace::fromFile(path);
    if (space && colorSpaceKey)
        *colorSpaceKey = key;
    return space;
}

platform::ColorSpaceRef TKRUtils::newSRGBColorSpace() { return platform::ColorSpace::sRGB(); }

platform::ColorSpaceRef TKRUtils::newColorSpaceFromPath(const QString& path)
{
    return platform::ColorSpace::fromFile(path);
}

platform::ColorSpaceRef TKRUtils::newColorSpace(const char* bytes, qint64 length)
{
    // A negative length must not reach QByteArray, which would then measure the bytes as a
    // null-terminated string.
    if (!bytes || length <= 0)
        return nullptr;
    return platform::ColorSpace::fromIccData(QByteArray(bytes, length));
}

platform::Color TKRUtils::colorInSRGBColorSpaceWithRed(double red, double green, double blue, double alpha)
{
    return platform::Color::sRGB(red, green, blue, alpha);
}

platform::Color TKRUtils::colorWithColorSpace(const platform::ColorSpaceRef& space, const ColorRGB& rawColor)
{
    return platform::Color(space,
                           {rawColor.selectColorRed() / 255.0, rawColor.selectColorGreen() / 255.0,
                            rawColor.selectColorBlue() / 255.0},
                           1.0);
}

platform::Color TKRUtils::colorWithColorSpace(const platform::ColorSpaceRef& space, const RGBColor& rawRGB)
{
    return platform::Color(space, {rawRGB.red / 255.0, rawRGB.green / 255.0, rawRGB.blue / 255.0}, 1.0);
}

platform::Color TKRUtils::colorWithColorSpace(const platform::ColorSpaceRef& space, const platform::Color& color)
{
    return color.convertedTo(space);
}

RGBColor TKRUtils::rgbColorFromColorRGB(const ColorRGB& color)
{
    return RGBColor{quint16(color.selectColorRed()), quint16(color.selectColorGreen()),
                    quint16(color.selectColorBlue())};
}

ColorRGB TKRUtils::colorRGBFromRGBColor(const RGBColor& color)
{
    return ColorRGB(color.red, color.green, color.blue);
}

RGBColor TKRUtils::rgbColorFromNSColor(const platform::Color& color)
{
    // Going through ColorRGB gives both stored types the same rounding.
    return rgbColorFromColorRGB(colorRGBFromNSColor(color));
}

ColorRGB TKRUtils::colorRGBFromNSColor(const platform::Color& color)
{
    double rgb[3];
    readComponents(color, rgb);
    return ColorRGB(roundedComponent(rgb[0]), roundedComponent(rgb[1]), roundedComponent(rgb[2]));
}

RGBColor TKRUtils::rgbColorWithColorSpace(const platform::ColorSpaceRef& colorSpace, const RGBColor& rawRGB,
                                          const platform::ColorSpaceRef& oldColorSpace)
{
    // Widened to 64 bits so that one convertRGB serves both stored types.
    qint64 c[3] = {rawRGB.red, rawRGB.green, rawRGB.blue};
    if (!convertRGB(colorSpace, oldColorSpace, c))
        return rawRGB;
    return RGBColor{quint16(c[0]), quint16(c[1]), quint16(c[2])};
}

ColorRGB TKRUtils::colorRgbWithColorSpace(const platform::ColorSpaceRef& colorSpace, const ColorRGB& rawRGB,
                                          const platform::ColorSpaceRef& oldColorSpace)
{
    qint64 c[3] = {rawRGB.selectColorRed(), rawRGB.selectColorGreen(), rawRGB.selectColorBlue()};
    if (!convertRGB(colorSpace, oldColorSpace, c))
        return rawRGB;
    return ColorRGB(c[0], c[1], c[2]);
}

void TKRUtils::RGBtoHLS(double r, double g, double b, int* h, double* l, double* s)
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lightness = (max + min) * 0.5;
    int hue = 0;
    double saturation = 0.0;
    // Greys skip this block: they keep hue 0 and saturation 0, and delta is never zero as a
    // divisor.
    if (max != min) {
        const double delta = max - min;
        // Starts from the case where blue is largest. base is the hue of the largest component,
        // and the other two shift it by up to 60 degrees either way. For (1, 0.5, 0) red leads:
        // 0.5 * 60 / 1 + 0 = 30.
        double base = 240.0;
        double numerator = r - g;
        if (max == r) {
            base = 0.0;
            numerator = g - b;
        } else if (max == g) {
            base = 120.0;
            numerator = b - r;
        }
        hue = int(std::round(numerator * 60.0 / delta + base));
        // Only the red case can go below zero: (1, 0, 0.5) gives -30, which becomes 330.
        while (hue < 0)
            hue += 360;
        saturation = lightness < 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
    }
    if (h)
        *h = hue;
    if (l)
        *l = lightness;
    if (s)
        *s = saturation;
}

void TKRUtils::HLStoRGB(int h, double l, double s, double* r, double* g, double* b)
{
    // The remainder keeps the sign of h, so -30 stays -30 here and needs the addition below to
    // become 330.
    h %= 360;
    if (h < 0)
        h += 360;
    double red = l, green = l, blue = l;
    if (s != 0.0) {
        // m2 is the largest channel value and m1 the smallest; their mean is l.
        const double m2 = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
        const double m1 = 2.0 * l - m2;
        // Red reads the curve 120 degrees ahead of green and blue 120 behind, wrapped to stay
        // within 0-360. With h 30, l 0.5, s 1, m1 is 0 and m2 is 1; the curve at 150, 30 and 270
        // gives (1, 0.5, 0).
        red = hlsValue(m1, m2, h <= 240 ? h + 120 : h - 240);
        green = hlsValue(m1, m2, h);
        blue = hlsValue(m1, m2, h < 120 ? h + 240 : h - 120);
    }
    if (r)
        *r = red;
    if (g)
        *g = green;
    if (b)
        *b = blue;
}

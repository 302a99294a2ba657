#pragma once

#include <QString>

#include "foundation/ColorRGB.h"
#include "foundation/RGBColor.h"
#include "platform/Color.h"

// The foundation's helper operations: a class of static functions, never
// instantiated. The declarations are grouped by concern; each concern's
// definitions live in TKRUtils_<concern>.cpp.
class TKRUtils {
public:
    TKRUtils() = delete;

    // ---- Lengths and display units ----------------------------------------


    // ---- Colour -------------------------------------------------------------
    // The book's profile: the definition folder + "ColorSpaceFile" of the
    // "BookAttributes" user default; empty when no plain file name is set there.
    // colorSpaceKey gets "ColorSpaceKey" of the same dictionary.
    static QString bookColorSpacePath(QString* colorSpaceKey = nullptr);
    // None when no colour space can be made; colorSpaceKey is set only when one was.
    static platform::ColorSpaceRef copyCurrentBookColorSpace(QString* colorSpaceKey = nullptr);
    static platform::ColorSpaceRef newSRGBColorSpace();
    static platform::ColorSpaceRef newColorSpaceFromPath(const QString& path);
    static platform::ColorSpaceRef newColorSpace(const char* bytes, qint64 length);
    static platform::Color colorInSRGBColorSpaceWithRed(double red, double green, double blue, double alpha);
    // Components /255 in space, alpha 1; an invalid colour when space cannot take them.
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const ColorRGB& rawColor);
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const RGBColor& rawRGB);
    // color converted into space; invalid when that cannot be done.
    static platform::Color colorWithColorSpace(const platform::ColorSpaceRef& space, const platform::Color& color);
    // The low 16 bits of each component.
    static RGBColor rgbColorFromColorRGB(const ColorRGB& color);
    static ColorRGB colorRGBFromRGBColor(const RGBColor& color);
    // The first three of the colour's components followed by alpha, 1.0 where
    // it has none, x 255 rounded half away from zero.
    static RGBColor rgbColorFromNSColor(const platform::Color& color);
    static ColorRGB colorRGBFromNSColor(const platform::Color& color);
    // The colour taken in oldColorSpace, expressed in colorSpace; unchanged when
    // the two spaces cannot convert it.
    static RGBColor rgbColorWithColorSpace(const platform::ColorSpaceRef& colorSpace, const RGBColor& rawRGB,
                                           const platform::ColorSpaceRef& oldColorSpace);
    static ColorRGB colorRgbWithColorSpace(const platform::ColorSpaceRef& colorSpace, const ColorRGB& rawRGB,
                                           const platform::ColorSpaceRef& oldColorSpace);
    // Red, green, blue 0-1 to hue (integer degrees 0-359), lightness, saturation, and back.
    static void RGBtoHLS(double r, double g, double b, int* h, double* l, double* s);
    static void HLStoRGB(int h, double l, double s, double* r, double* g, double* b);


    // ---- Folder layout and well-known files --------------------------------


    // ---- INI settings files --------------------------------------------------


    // ---- Image reading and previews ----------------------------------------


    // ---- Drawing and image processing --------------------------------------


    // ---- File operations and file types ------------------------------------


    // ---- Text, sorting and comparison --------------------------------------


    // ---- Geometry ------------------------------------------------------------


    // ---- Application and system services -----------------------------------


    // ---- Digests, base64, compression ----------------------------------------
    static QString stringInBase64FromData(const QByteArray& data);
    // Empty when the text is not ASCII.
    static QByteArray dataFromBase64String(const QString& text);
    // zlib format (RFC 1950), default level. Empty data comes back unchanged;
    // a null array when zlib fails.
    static QByteArray zlibDeflate(const QByteArray& data);


    // ---- Progress and watching ----------------------------------------------


};

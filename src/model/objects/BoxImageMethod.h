#pragma once

#include "foundation/ColorRGB.h"
#include "platform/ColorSpace.h"

#include <QImage>
#include <QString>

// The decoration images of a photo box, built from their files. Files are
// read without colour conversion; maxPixelSize 0 reads them whole. An
// unreadable file gives a null image: the box is drawn without that
// decoration. Images carry no colour space; the caller keeps the one it
// passed beside them.
namespace objects {

// The stencil's mask: black whose alpha is the grey of the stencil (the mean
// of red, green and blue), so that white lets the photo through and black
// hides it. Straight alpha (Format_RGBA8888).
QImage initStencilImageWithPath(const QString& path, int maxPixelSize);

// The sloppy border's frame: the colour, opaque where the pattern is light
// inside the base image's shape. Its mask (into maskImage when given) erases
// the photo: opaque under every opaque base pixel, elsewhere as dark as the
// pattern is, scaled by the base's alpha. Both images have the base image's
// size (the pattern is stretched to it) and straight alpha; both stay null
// when either file cannot be read.
QImage initSloppyBorderImage(const QString& baseImagePath, const QString& patternPath, const ColorRGB& color,
                             int maxPixelSize, QImage* maskImage, const platform::ColorSpaceRef& colorSpace);

// The picture drawn in a box without a photo.
QImage initLayoutBoxImage();

// The image stretched to exactly width by height pixels, in its own format;
// null for a null image or a size that cannot be made.
QImage newResizeCGImage(const QImage& image, int toWidth, int toHeight);

} // namespace objects

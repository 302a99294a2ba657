#pragma once

#include "foundation/IslToneSettings.h"
#include "platform/ColorSpace.h"

#include <QImage>

// The tone adjustment of photos: exposure, hue, saturation and value,
// sharpness, sepia toning, gamma and contrast, with the channel mixer, as an
// image-effect record asks for them. A class of static operations; the kit's
// state lives in IslEMacGlue.
class IslInterface {
public:
    IslInterface() = delete;

    // Start and stop of the kit: once per run, on the main thread.
    static void initializeIslLibrary();
    static void finalizeIslLibrary();

    // The image adjusted by the settings. With the tone switched off, the
    // image as it is. Otherwise a new RGBA8888_Premultiplied image of the same
    // size, in the same colour space (colorSpace: the image's own, sRGB when
    // none), with exactly the source's alpha. A null image when there is
    // nothing to adjust, the image is too large or memory runs out; the caller
    // then draws the photo unadjusted. Safe on any thread.
    static QImage newFilterImage(const QImage& image, const platform::ColorSpaceRef& colorSpace,
                                 const foundation::IslToneSettings& filter);
};

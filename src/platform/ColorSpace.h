#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace platform {

class ColorSpace;
using ColorSpaceRef = std::shared_ptr<const ColorSpace>;

// A colour space: the bytes of an ICC profile and the colour-management
// profile made from them. Immutable, so one object may be shared by any number
// of colours and threads. Transforms between two spaces are built once per pair
// of profiles and pixel layout and then reused.
class ColorSpace {
public:
    enum class Model { Gray, RGB, CMYK };

    // The built-in sRGB space; the same object on every call.
    static ColorSpaceRef sRGB();
    // None when the bytes are no usable ICC profile of a gray, RGB or CMYK
    // device (device links, abstract and named-colour profiles are refused).
    static ColorSpaceRef fromIccData(const QByteArray& icc);
    // None when the file cannot be read or holds no usable profile.
    static ColorSpaceRef fromFile(const QString& path);
    // The profile's description (its name as shown to people); empty when the
    // bytes are no ICC profile or it has no description.
    static QString profileDescription(const QByteArray& icc);

    ~ColorSpace();
    ColorSpace(const ColorSpace&) = delete;
    ColorSpace& operator=(const ColorSpace&) = delete;

    const QByteArray& iccData() const { return m_icc; }
    Model model() const { return m_model; }
    int numberOfComponents() const;
    // True when both spaces are made from the same profile bytes.
    bool isEqual(const ColorSpace& other) const { return m_digest == other.m_digest; }

    // Converts colour components (0-1 each, as many as the space has) from
    // source into target, relative colorimetric; the results are clipped to 0-1.
    // False when no transform between the two spaces can be made.
    static bool convertComponents(const ColorSpace& source, const double* in, const ColorSpace& target,
                                  double* out);

    // The image's pixels, taken in source, converted into target (perceptual
    // intent). An RGB target gives an ARGB32 image (RGBA64 for images deeper
    // than 8 bits per channel) keeping the alpha; a gray target gives Grayscale8.
    // A null image when either space is CMYK or no transform can be made.
    static QImage convertImage(const QImage& image, const ColorSpace& source, const ColorSpace& target);

    // The pixels of an RGB image, taken in the RGB space source, as 8-bit
    // samples of target (perceptual intent): rows top first without padding,
    // numberOfComponents() bytes a pixel, CMYK counting ink (0 none), alpha
    // dropped. Serves writers of grey and CMYK files, which Qt's image formats
    // cannot hold. Empty when source is not RGB, the buffer cannot be
    // allocated or no transform can be made.
    static QByteArray convertImageToSamples(const QImage& image, const ColorSpace& source,
                                            const ColorSpace& target);

    // The profile's tone curve of one channel (0 red, 1 green, 2 blue; a gray
    // profile's one curve answers for all three), from device values 0-1 to
    // linear light, evaluated at count points. False when the profile describes
    // its tones otherwise (CMYK and table-based profiles).
    bool evaluateToneCurve(int channel, const float* in, float* out, int count) const;

private:
    struct Passkey {};

public:
    ColorSpace(Passkey, QByteArray icc, void* profile, Model model);

private:
    friend class TransformCache;
    QByteArray m_icc;
    QByteArray m_digest;
    void* m_profile; // cmsHPROFILE
    Model m_model;
};

} // namespace platform

/*
 * Paints an object's fade as the alpha of a mask, either one even value or a gradation along an
 * angle. The image function makes a clear bitmap, has the painter function draw into it and then
 * blackens the colour, so that the alpha is what remains. The overload taking an effect record
 * turns its percentages into fractions and passes them on.
 */
#include "model/objects/EffectImageMethod.h"

#include "foundation/TKRUtils_drawing.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/ImageReader.h"

#include <QPainter>

#include <cmath>

namespace objects {

void drawTransparencyMask(QPainter& painter, const QRectF& rect, double transparentRatio, bool gradation,
                          double gradAngle, double gradRatio, double fadein)
{
    // std::clamp lets NaN through, so such values are refused before unit() sees them.
    if (!std::isfinite(transparentRatio) || !std::isfinite(gradAngle) || !std::isfinite(gradRatio)
        || !std::isfinite(fadein))
        return;
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    if (!gradation) {
        painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, float(unit(transparentRatio))));
        return;
    }
    QPointF start, apply1, apply2, end;
    // The first gradation runs from start to apply1, the opaque remainder from apply2 to end.
    TKRBaseObject::getGradientPoint(rect, TKRBaseObject::normalizedDegree(gradAngle), gradRatio, &start, &apply1,
                                    &apply2, &end);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    TKRUtils::linearGradientFill(painter, start, apply1, platform::Color::sRGB(1, 1, 1, unit(transparentRatio)),
                                 platform::Color::sRGB(1, 1, 1, unit(fadein)));
    // The rest of the object stays fully visible. The second gradation begins
    // one unit early so that no seam opens between the two.
    if (gradRatio < 1)
        TKRUtils::linearGradientFill(painter, apply2, end, platform::Color::sRGB(1, 1, 1, 1),
                                     platform::Color::sRGB(1, 1, 1, 1));
    painter.restore();
}

QImage initTransparencyMaskImage(const QRectF& imageRect, const QRectF& maskRect, double transparentRatio,
                                 bool gradation, double gradAngle, double gradRatio, double fadein)
{
    const double w = std::round(imageRect.width());
    const double h = std::round(imageRect.height());
    // The negated test also refuses a NaN size; a width of 0.4 rounds to 0 and counts as empty.
    // The product is taken in double, since it could overflow an int.
    if (!(w >= 1 && h >= 1) || w * h > double(platform::ImageReader::kMaxPixels) || !std::isfinite(imageRect.x())
        || !std::isfinite(imageRect.y()))
        return {};
    QImage mask(int(w), int(h), QImage::Format_RGBA8888_Premultiplied);
    if (mask.isNull())
        return {};
    // A new QImage holds undefined pixels, and the painter blends over what is there.
    mask.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are written directly.
        QPainter painter(&mask);
        // With the image at (10, 20), a mask rectangle at (15, 30) is painted at (5, 10).
        drawTransparencyMask(painter, maskRect.translated(-imageRect.topLeft()), transparentRatio, gradation,
                             gradAngle, gradRatio, fadein);
    }
    // Only the alpha carries the mask: every pixel black.
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        uchar* p = mask.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4)
            p[0] = p[1] = p[2] = 0;
    }
    return mask;
}

QImage initTransparencyMaskImage(const QRectF& imageRect, const QRectF& maskRect, double objectAngle,
                                 const ImageEffect& imageEffect)
{
    // 50 percent becomes 0.5; an angle of -45 on an object turned by 30 degrees becomes -15.
    return initTransparencyMaskImage(imageRect, maskRect, imageEffect.invisibleApplyRate() / 100,
                                     imageEffect.invisibleIsGradation(), imageEffect.invisibleAngles() + objectAngle,
                                     imageEffect.invisibleGradationRate() / 100,
                                     imageEffect.invisibleFadeinRate() / 100);
}

} // namespace objects

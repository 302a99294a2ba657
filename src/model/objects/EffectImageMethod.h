#pragma once

#include <QImage>
#include <QRectF>

class ImageEffect;
class QPainter;

namespace objects {

// Transparency masks: the mask's alpha multiplies the content's alpha where it
// is composited (destination-in). Rates are 0 to 1, angles degrees, the
// gradation fraction a share of the rectangle's extent along the angle.

// Paints a mask over rect: black at alpha transparentRatio without gradation;
// with it, clipped to rect, a white gradation from transparentRatio at the
// start corner to fadein at the fraction gradRatio of the way, and past that
// opaque white, so the rest stays fully visible. Non-finite values paint nothing.
void drawTransparencyMask(QPainter& painter, const QRectF& rect, double transparentRatio, bool gradation,
                          double gradAngle, double gradRatio, double fadein);

// A mask image of imageRect's size (rounded): black pixels whose alpha is the
// mask painted over maskRect, taken relative to imageRect's origin. Null when
// the size is empty, not finite or beyond the image limit.
QImage initTransparencyMaskImage(const QRectF& imageRect, const QRectF& maskRect, double transparentRatio,
                                 bool gradation, double gradAngle, double gradRatio, double fadein);
// The same with the record's transparency settings; the gradation angle is
// relative to an object turned by objectAngle.
QImage initTransparencyMaskImage(const QRectF& imageRect, const QRectF& maskRect, double objectAngle,
                                 const ImageEffect& imageEffect);

} // namespace objects

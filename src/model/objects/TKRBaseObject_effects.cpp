// The effect operations the kinds draw with: key-line width, the drawn and
// shadow frames, overlay, transparency mask, the shadow raster and its mask,
// and the gradation geometry.

#include "model/objects/TKRBaseObject.h"

#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/objects/EffectImageMethod.h"
#include "model/objects/EffectValues.h"
#include "platform/ImageReader.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Blur passes beyond any the effect's own range asks for (a few dozen at most)
// come only from damaged values; refusing them keeps a draw from running for hours.
constexpr qint64 kMaxBlurPasses = 256;

} // namespace

// Converts paper pixels to micrometres and then to view units: 72 at 72 dpi is 1 inch, 25.4 mm,
// 25400 micrometres, and at a displayRatio of 0.01 gives 254. Each step is narrowed to float on
// purpose of the result: callers round or truncate it, so computing in double throughout could
// move a width by a whole unit. paperDPI must not be zero.
double TKRBaseObject::viewUnitsFromPaperPixels(double value, double paperDPI, double displayRatio)
{
    const float inches = float(value / paperDPI);
    const float millimetres = float(double(inches) * 25.4);
    const float micrometres = float(double(millimetres) * 1000);
    return double(micrometres) * displayRatio;
}

// The frame and the scale ratio are ignored, so effectBitmapScale, which passes 1 for the ratio,
// gets the same width as the draw itself.
int TKRBaseObject::drawKeyLineWidth(const QRectF&, double displayRatio, double, double paperDPI) const
{
    if (!objects::isEffectOn(m_imageEffect->isEnableKeyLine()))
        return 0;
    const double width = viewUnitsFromPaperPixels(m_imageEffect->keyLineWidth(), paperDPI, displayRatio);
    // An enabled key line never vanishes: 1 pixel at 72 dpi and a displayRatio of 0.001 comes to
    // about 0.35, truncates to 0 and is raised to 1.
    return std::max(1, objects::saturatedInt(std::trunc(width)));
}

// Grows the frame by the key line on each side, so 100 x 50 with a key line of 2 becomes 104 x 54.
// drawObjectWithEffects builds its objectRect the same way, and the two must agree.
QRectF TKRBaseObject::objectDrawRect(const QRectF& frame, double displayRatio, double scaleRatio,
                                     double paperDPI) const
{
    const int k = drawKeyLineWidth(frame, displayRatio, scaleRatio, paperDPI);
    return frame.adjusted(-k, -k, k, k);
}

// Uses the transform held in the object. drawObjectWithEffects stores it for canvas and thumbnail
// draws but not for output, where it calls the other overload with its local values.
QRectF TKRBaseObject::dropShadowRect(const QRectF& frame, double displayRatio, double scaleRatio,
                                     double paperDPI) const
{
    return dropShadowRect(frame, drawKeyLineWidth(frame, displayRatio, scaleRatio, paperDPI), displayRatio,
                          paperDPI, m_tATS, m_pntTranslate);
}

// Returns the shadow's rectangle before rotation; paintParts turns it about its own centre. With
// the effect off the rectangle is empty, which the draw takes as no visible shadow.
QRectF TKRBaseObject::dropShadowRect(const QRectF& frame, int keyLine, double displayRatio, double paperDPI,
                                     const QTransform& transform, const QPointF& translate) const
{
    const ImageEffect& e = *m_imageEffect;
    if (!objects::isEffectOn(e.isEnableDropShadow()))
        return {};
    // effectDropShadow rounds the same expression for the raster's blur. Change both together, or
    // the margin here no longer fits the raster stretched into it.
    const double blur = std::round(viewUnitsFromPaperPixels(e.dropShadowSpread(), paperDPI, displayRatio));
    const double distance = viewUnitsFromPaperPixels(e.dropShadowRange(), paperDPI, displayRatio);
    const double angle = qDegreesToRadians(e.dropShadowAngles());
    const double size = e.dropShadowSize();
    // Outside a lone resize, translate is the frame's centre and this maps back onto that centre.
    // During a lone resize the frame's centre has moved away from translate, and the mapping turns
    // it about the old one. The distance is added after the mapping, so the shadow's direction
    // does not turn with the object.
    const QPointF centre = transform.map(frame.center() - translate);
    const QSizeF shadowSize((frame.width() + 2 * keyLine) * size / 100 + 2 * blur,
                            (frame.height() + 2 * keyLine) * size / 100 + 2 * blur);
    // y grows downwards: the default of -45 degrees throws the shadow to the lower right.
    const QPointF shadowCentre = centre + distance * QPointF(std::cos(angle), -std::sin(angle));
    return {shadowCentre.x() - shadowSize.width() / 2, shadowCentre.y() - shadowSize.height() / 2,
            shadowSize.width(), shadowSize.height()};
}

platform::Color TKRBaseObject::colorForBitmap(const platform::Color& color, const platform::ColorSpaceRef& bitmapSpace)
{
    // A missing colour space, or one that is not RGB, falls back to sRGB.
    const bool rgb = bitmapSpace && bitmapSpace->model() == platform::ColorSpace::Model::RGB;
    const platform::Color inSpace = color.convertedTo(rgb ? bitmapSpace : platform::ColorSpace::sRGB());
    // If the conversion fails, the colour is handed back unconverted rather than dropped.
    if (!inSpace.isValid())
        return color;
    // Qt paints numbers: tagged as sRGB, the components reach the pixels as they are.
    return platform::Color(platform::ColorSpace::sRGB(), inSpace.components(), inSpace.alpha());
}

void TKRBaseObject::drawOverlay(QPainter& painter, const QRectF& rect, const platform::ColorSpaceRef& colorSpace) const
{
    const ImageEffect& e = *m_imageEffect;
    const RGBColor rgb = e.overlayColor();
    const QList<double> components{rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0};
    const auto colour = [&](double alpha) {
        const platform::ColorSpaceRef space = colorSpace ? colorSpace : platform::ColorSpace::sRGB();
        return colorForBitmap(platform::Color(space, components, std::clamp(alpha, 0.0, 1.0)), colorSpace);
    };
    // Tested before colour() is called, because clamping would let a NaN alpha through.
    if (!std::isfinite(e.overlayApplyRate()) || !std::isfinite(e.overlayFadeinRate()))
        return;
    const platform::Color start = colour(e.overlayApplyRate() / 100);
    if (!e.overlayIsGradation()) {
        painter.fillRect(rect, start.toQColor());
        return;
    }
    QPointF from, apply1, apply2, to;
    getGradientPoint(rect, normalizedDegree(e.overlayAngles() + m_RotationDegree), e.overlayGradationRate() / 100,
                     &from, &apply1, &apply2, &to);
    // The alpha runs from the apply rate at the start point to the fade-in rate at the first apply
    // point.
    TKRUtils::linearGradientFill(painter, from, apply1, start, colour(e.overlayFadeinRate() / 100));
}

// Turns the percentages into fractions and adds the object's rotation to the angle.
// cutTransparency calls this with DestinationIn set, where the alpha drawn here scales what the
// bitmap already holds.
void TKRBaseObject::drawTransparencyMask(QPainter& painter, const QRectF& rect) const
{
    const ImageEffect& e = *m_imageEffect;
    objects::drawTransparencyMask(painter, rect, e.invisibleApplyRate() / 100, e.invisibleIsGradation(),
                                  e.invisibleAngles() + m_RotationDegree, e.invisibleGradationRate() / 100,
                                  e.invisibleFadeinRate() / 100);
}

// Finds the points of a gradation that starts in a corner of rect and runs along u. For a 100 x 50
// rect at the origin, angle 0 and byApply 0.5, it starts at (100, 0) and runs left over a length
// of 100: the apply points are (50, 0) and (51, 0), the end (0, 0). Output pointers may be null.
void TKRBaseObject::getGradientPoint(const QRectF& rect, double byAngle, double byApply, QPointF* start,
                                     QPointF* applyPoint1, QPointF* applyPoint2, QPointF* end)
{
    // Outside 0 to 360, and for NaN, the outputs stay untouched, so callers must pass in
    // initialised points. Written as a negated test because NaN fails both comparisons.
    if (!(byAngle >= 0 && byAngle < 360))
        return;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double a = qDegreesToRadians(byAngle);
    // y grows downwards: angle 0 points left, 90 down, 180 right and 270 up.
    const QPointF u(-std::cos(a), std::sin(a));
    const double k = -std::tan(qDegreesToRadians(90 - byAngle));
    QPointF s;
    double length = 0;
    // Each quarter turn starts from the corner that u leads away from into the rect. At exact
    // right angles the length is simply a side; k is not used there, since its tangent blows up at
    // 0 and 180.
    if (byAngle < 90) {
        s = {x + w, y};
        length = byAngle == 0 ? w : TKRUtils::calcDistance(k, {x, y}, {x + w, y + h});
    } else if (byAngle < 180) {
        s = {x, y};
        length = byAngle == 90 ? h : TKRUtils::calcDistance(k, {x + w, y}, {x, y + h});
    } else if (byAngle < 270) {
        s = {x, y + h};
        length = byAngle == 180 ? w : TKRUtils::calcDistance(k, {x + w, y + h}, {x, y});
    } else {
        s = {x + w, y + h};
        length = byAngle == 270 ? h : TKRUtils::calcDistance(k, {x, y + h}, {x + w, y});
    }
    if (start)
        *start = s;
    if (applyPoint1)
        *applyPoint1 = s + byApply * length * u;
    // One unit short of the first apply point, measured along the gradation.
    if (applyPoint2)
        *applyPoint2 = s + (byApply * length - 1) * u;
    if (end)
        *end = s + length * u;
}

// ---- the shadow raster ----

namespace {

// The source's pixels as seen resampled to width x height by nearest
// neighbour: a row's bytes and each column's alpha offset.
struct AlphaSampler {
    // Borrowed, not owned: the pixels must outlive the sampler.
    const uchar* bits;
    qsizetype bytesPerLine;
    // Columns hold byte offsets within a row, while rows hold line numbers that row() multiplies
    // by bytesPerLine.
    std::vector<qsizetype> columns;
    std::vector<int> rows;

    AlphaSampler(const uchar* b, qsizetype bpl, int sourceWidth, int sourceHeight, int width, int height)
        : bits(b)
        , bytesPerLine(bpl)
        , columns(std::size_t(width))
        , rows(std::size_t(height))
    {
        for (int j = 0; j < width; ++j) {
            // From 200 source columns to 100, j = 99 reads column 198; from 100 to 200, j = 3
            // reads column 1. The minimum keeps a rounding error from stepping past the last
            // column.
            const int column = std::min(sourceWidth - 1, int(std::floor(double(sourceWidth) / width * j)));
            columns[std::size_t(j)] = qsizetype(column) * 4 + 3;
        }
        for (int i = 0; i < height; ++i)
            rows[std::size_t(i)] = std::min(sourceHeight - 1, int(std::floor(double(sourceHeight) / height * i)));
    }
    const uchar* row(int i) const { return bits + rows[std::size_t(i)] * bytesPerLine; }
};

// truncate(alpha * transparency + 0.5) for every alpha.
std::array<uchar, 256> shadowAlphas(double transparency)
{
    std::array<uchar, 256> table{};
    // One table replaces a floating-point product per pixel. At a transparency of 0.5, alpha 255
    // becomes 128. The clamp matters for factors outside 0 to 1, as converting an out-of-range
    // double to uchar is undefined.
    for (int a = 0; a < 256; ++a)
        table[std::size_t(a)] = uchar(std::clamp(std::trunc(a * transparency + 0.5), 0.0, 255.0));
    return table;
}

// Returns zeroed memory of four bytes a pixel, or an empty buffer when the size is refused or the
// allocation fails. The zeroes count: shadowRaster writes just the alpha and relies on the colour
// bytes being black.
TKRUtils::PixelBuffer allocatePixels(qint64 width, qint64 height)
{
    // Both sides are bounded before they are multiplied, so the product cannot overflow 64 bits.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max()
        || height > std::numeric_limits<int>::max() || width * height > platform::ImageReader::kMaxPixels)
        return {};
    return TKRUtils::PixelBuffer(static_cast<uchar*>(std::calloc(std::size_t(width * height), 4)));
}

// Without blur the raster keeps the full size and has no margin. With blur it is reduced by f and
// gains a margin of M on each side, and drawing it into the shadow rectangle stretches it back.
// Failure gives a null image, which effectDropShadow reports to the draw.
QImage shadowRaster(const AlphaSampler& source, int width, int height, double transparency, int diffusion,
                    double reducedRatio, int diffuseRatio, bool output)
{
    if (width <= 0 || height <= 0 || !std::isfinite(transparency))
        return {};
    const std::array<uchar, 256> alphas = shadowAlphas(transparency);
    const int f = std::max(1, diffuseRatio);
    // M is the blur in reduced pixels, made even: a diffusion of 50 with f = 2 gives 25, then 24.
    // A width of 200 then yields a raster of 100 + 48 = 148.
    int M = diffusion / f;
    M -= M % 2;
    qint64 resultWidth = width;
    qint64 resultHeight = height;
    TKRUtils::PixelBuffer buffer;
    // Also taken for a small blur: any diffusion below 2 * f leaves M at 0.
    if (M <= 0) {
        buffer = allocatePixels(resultWidth, resultHeight);
        if (!buffer)
            return {};
        for (int i = 0; i < height; ++i) {
            const uchar* in = source.row(i);
            uchar* out = buffer.get() + qsizetype(i) * width * 4 + 3;
            for (int j = 0; j < width; ++j, out += 4)
                *out = alphas[in[source.columns[std::size_t(j)]]];
        }
    } else {
        const int reducedWidth = width / f;
        const int reducedHeight = height / f;
        resultWidth = qint64(reducedWidth) + 2 * qint64(M);
        resultHeight = qint64(reducedHeight) + 2 * qint64(M);
        // The passes: window P, as many as the blur holds whole windows (half
        // of them for the screen), and one of the remainder.
        const double window = reducedRatio * 20;
        // At least 1, because P divides below, and at most 1e9, so that it fits the int passed to
        // the blur.
        const qint64 P = std::max<qint64>(1, std::isfinite(window) ? qint64(std::round(std::min(window, 1e9))) : 1);
        const qint64 remainder = qint64(M) * f % P;
        // With M = 24, f = 2 and P = 10 the remainder is 48 % 10 = 8 and there are 2 * 2 = 4
        // passes. The screen halves them to 2, and the remainder adds one: two of window 10, then
        // one of 8.
        qint64 passes = qint64(M) / P * f;
        if (!output)
            passes /= 2;
        if (remainder != 0)
            ++passes;
        if (passes > kMaxBlurPasses)
            return {};
        // Allocated first because it checks the size: the casts to int and the plane below rely on
        // both sides and their product being within limits.
        buffer = allocatePixels(resultWidth, resultHeight);
        if (!buffer)
            return {};
        // The passes read and write the alpha alone, one byte a pixel, in one
        // plane and one scratch for all of them; the black mask is written
        // once at the end.
        const int rw = int(resultWidth);
        const int rh = int(resultHeight);
        std::vector<uchar> plane(std::size_t(rw) * std::size_t(rh), 0);
        // Takes every f-th row and column and sets them M in from each edge, leaving a transparent
        // border for the blur to spread into.
        for (int i = 0; i < reducedHeight; ++i) {
            const uchar* in = source.row(i * f);
            uchar* out = plane.data() + qsizetype(M + i) * rw + M;
            for (int j = 0; j < reducedWidth; ++j)
                out[j] = alphas[in[source.columns[std::size_t(j) * f]]];
        }
        TKRUtils::FeatherScratch scratch;
        for (qint64 pass = 0; pass < passes; ++pass) {
            const bool last = pass == passes - 1;
            // The remainder goes last; the passes before it use the full window.
            const int param = int(last && remainder != 0 ? remainder : P);
            TKRUtils::featherAlphaPlane(plane.data(), rw, rh, param, scratch);
        }
        uchar* out = buffer.get() + 3;
        for (const uchar alpha : plane) {
            *out = alpha;
            out += 4;
        }
    }
    // Black pixels read the same premultiplied or not, and in either order of
    // the colour bytes: the shadow takes the page's format, which Qt blends
    // without converting it.
    QImage shadow = TKRUtils::newCGImageFromBitmap(std::move(buffer), platform::ColorSpace::sRGB(),
                                                   TKRUtils::kImageAlphaPremultipliedLast, 4, int(resultWidth),
                                                   int(resultHeight));
    // Relabels the bytes without converting them, which holds only while the colour bytes are
    // zero. A coloured shadow would need a real conversion.
    if (!shadow.isNull() && objects::kEffectBitmapFormat != shadow.format())
        shadow.reinterpretAsFormat(objects::kEffectBitmapFormat);
    return shadow;
}

} // namespace

// Expects tightly packed rows of four bytes a pixel with the alpha last, and samples them one to
// one.
QImage TKRBaseObject::newDropshadowImage(const uchar* bitmap, int width, int height, double transparency,
                                         int diffusion, double reducedRatio, int diffuseRatio, bool output)
{
    if (!bitmap || width <= 0 || height <= 0 || qint64(width) * height > platform::ImageReader::kMaxPixels)
        return {};
    const AlphaSampler source(bitmap, qsizetype(width) * 4, width, height, width, height);
    return shadowRaster(source, width, height, transparency, diffusion, reducedRatio, diffuseRatio, output);
}

// width and height are the size the shadow is made for, not the image's own: the content's alpha
// is resampled to them.
QImage TKRBaseObject::newDropshadowImageFromContext(const QImage& context, int width, int height,
                                                    double transparency, int diffusion, double reducedRatio,
                                                    int diffuseRatio, bool output)
{
    if (context.isNull() || width <= 0 || height <= 0
        || qint64(width) * height > platform::ImageReader::kMaxPixels)
        return {};
    // Kept in a local until the raster is made, since the sampler points into its pixels.
    const QImage pixels =
        objects::hasAlphaLast(context) ? context : context.convertToFormat(objects::kEffectBitmapFormat);
    if (pixels.isNull())
        return {};
    // Resampling and reducing sample the same source pixels in one step.
    const AlphaSampler source(pixels.constBits(), pixels.bytesPerLine(), pixels.width(), pixels.height(), width,
                              height);
    return shadowRaster(source, width, height, transparency, diffusion, reducedRatio, diffuseRatio, output);
}

// paintParts calls this between the shadow and the content. It clears whatever the painter already
// holds under the content, so on a page it would cut the page too; hence the separate layer.
void TKRBaseObject::drawDropShadowMask(QPainter& painter, const QImage& maskImage, const QRectF& rect)
{
    if (maskImage.isNull())
        return;
    // Only whether the alpha is zero is read, the same in every format that
    // keeps it in the fourth byte.
    const QImage source =
        objects::hasAlphaLast(maskImage) ? maskImage : maskImage.convertToFormat(objects::kEffectBitmapFormat);
    // Written in one pass from the content, not as a copy of it rewritten.
    QImage mask(source.size(), objects::kEffectBitmapFormat);
    // Must come before the loop: a failed conversion or allocation leaves no pixels to read or
    // write.
    if (source.isNull() || mask.isNull())
        return;
    mask.setDevicePixelRatio(source.devicePixelRatio());
    // Opaque black wherever anything shows, however faintly.
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* p = mask.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4, in += 4) {
            // Content with an alpha of 1 removes the shadow as fully as opaque content, so no
            // shadow shows through translucent parts.
            p[3] = in[3] != 0 ? 255 : 0;
            // A new QImage is uninitialised, so the colour bytes have to be written as well.
            p[0] = p[1] = p[2] = 0;
        }
    }
    painter.save();
    // DestinationOut keeps the destination times one minus the mask's alpha: 255 clears, 0 leaves
    // it alone. The restore brings the previous mode back for the content drawn next.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(rect, mask);
    painter.restore();
}

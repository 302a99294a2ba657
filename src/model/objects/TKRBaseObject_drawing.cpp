// The drawing the kinds with effects share: content bitmap, transparency,
// drop shadow and the compositing onto the canvas or an output page.

#include "model/objects/TKRBaseObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/EffectImageMethod.h"
#include "model/objects/EffectValues.h"
#include "platform/ImageReader.h"
#include "platform/PixelBuffers.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace {

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// What goes onto the painter: each image only when its part is drawn.
struct Parts {
    const QImage* content = nullptr;
    const QImage* shadow = nullptr;
    QRectF objectRect;  // the frame with its key line, view units
    QRectF shadowRect;
    double degree = 0;
    QTransform transform;  // the object's view transform of this draw
    QPointF translate;

    QRectF contentRect() const { return {objectRect.topLeft() - translate, objectRect.size()}; }
};

void paintParts(QPainter& painter, const Parts& parts)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (parts.shadow) {
        painter.save();
        const QPointF centre = parts.shadowRect.center();
        painter.translate(centre);
        painter.rotate(parts.degree);
        painter.translate(-centre);
        painter.drawImage(parts.shadowRect, *parts.shadow);
        painter.restore();
    }
    if (parts.content) {
        painter.save();
        painter.setTransform(parts.transform, true);
        const QRectF rect = parts.contentRect();
        if (parts.shadow)
            TKRBaseObject::drawDropShadowMask(painter, *parts.content, rect);
        painter.drawImage(rect, *parts.content);
        painter.restore();
    }
}

std::atomic<bool> s_shadowsAlwaysInLayer{false};

// Whether every pixel of the image is wholly opaque.
bool isOpaque(const QImage& image)
{
    if (!objects::hasAlphaLast(image))
        return false;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* alpha = image.constScanLine(y) + 3;
        uchar all = 255;
        for (int x = 0; x < width; ++x)
            all &= alpha[4 * x];
        if (all != 255)
            return false;
    }
    return true;
}

// Where the content lands in the pixels of a plain image, when it lands
// there pixel for pixel, unscaled, on whole pixels.
std::optional<QRect> contentPixels(const QPainter& painter, const Parts& parts)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatioF() != 1
        || parts.content->devicePixelRatio() != 1)
        return std::nullopt;
    const QTransform map = parts.transform * painter.deviceTransform();
    if (map.type() > QTransform::TxTranslate)
        return std::nullopt;
    const QRectF rect = map.mapRect(parts.contentRect());
    const QRect pixels = rect.toRect();
    if (QRectF(pixels) != rect || pixels.size() != parts.content->size())
        return std::nullopt;
    return pixels;
}

// A wholly opaque content drawn pixel for pixel onto an image replaces the
// shadow under it, as cutting the shadow away in the layer and laying the
// content over the cut does: shadow and content go straight onto the image,
// clipped to the layer's extent, with exactly the layer's pixels and without
// its passes over the object's area (clearing, cutting, laying it down).
bool compositeDirectly(QPainter& painter, const Parts& parts, const QRectF& bounds)
{
    if (s_shadowsAlwaysInLayer.load(std::memory_order_relaxed) || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const std::optional<QRect> content = contentPixels(painter, parts);
    if (!content || !isOpaque(*parts.content))
        return false;
    QRectF area = bounds;
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    const QRect pixels = painter.deviceTransform().mapRect(area).toAlignedRect();
    if (pixels.isEmpty())
        return true;
    painter.save();
    // The hints of the layer's own painter: a shadow's fractional edges are
    // not smoothed there either.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    painter.setClipRect(pixels, Qt::IntersectClip);
    painter.setWorldMatrixEnabled(true);
    painter.setViewTransformEnabled(true);
    const QPointF centre = parts.shadowRect.center();
    painter.translate(centre);
    painter.rotate(parts.degree);
    painter.translate(-centre);
    painter.drawImage(parts.shadowRect, *parts.shadow);
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    painter.drawImage(content->topLeft(), *parts.content);
    painter.restore();
    return true;
}

// Shadow and content meet in a layer of their own, so that cutting the shadow
// away under the content leaves alone whatever lies beneath the object.
bool composite(QPainter& painter, const Parts& parts, const QRectF& dirtyRect)
{
    if (!parts.content || !parts.shadow) {
        painter.save();
        paintParts(painter, parts);
        painter.restore();
        return true;
    }
    const QRectF bounds = (parts.transform.mapRect(parts.contentRect())
                           | TKRUtils::circumscribedRect(parts.shadowRect, parts.degree))
        & dirtyRect;
    if (compositeDirectly(painter, parts, bounds))
        return true;
    return TKRBaseObject::paintInLayer(painter, bounds, [&](QPainter& layer) { paintParts(layer, parts); });
}

// The scale from the painter's units to its device pixels.
double deviceScale(const QPainter& painter)
{
    const double scale = std::sqrt(std::fabs(painter.deviceTransform().determinant()));
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

QTransform TKRBaseObject::viewTransform(const QPointF& centre, double degree)
{
    return QTransform().translate(centre.x(), centre.y()).rotate(degree);
}

void TKRBaseObject::setShadowsAlwaysInLayer(bool always)
{
    s_shadowsAlwaysInLayer.store(always, std::memory_order_relaxed);
}

bool TKRBaseObject::paintInLayer(QPainter& painter, const QRectF& bounds,
                                 const std::function<void(QPainter&)>& paint)
{
    QRectF area = bounds;
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    const QTransform device = painter.deviceTransform();
    const QRect pixels = device.mapRect(area).toAlignedRect();
    if (pixels.isEmpty())
        return true;
    if (qint64(pixels.width()) * pixels.height() > platform::ImageReader::kMaxPixels)
        return false;
    QImage layer = platform::newRecycledImage(pixels.width(), pixels.height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return false;
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        paint(layerPainter);
    }
    // The layer is in device pixels. Without the world and view transforms the
    // painter still maps through what is left of its device transform: the
    // pixel ratio, and the offset of a widget painted into its window's
    // backing store. The layer goes back through exactly that, so it lands
    // where it was made in every window, not only at a window's origin.
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    layer.setDevicePixelRatio(pixelRatio);
    painter.save();
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    const QPointF at = invertible ? toLogical.map(QPointF(pixels.topLeft())) : QPointF(pixels.topLeft()) / pixelRatio;
    painter.drawImage(at, layer);
    painter.restore();
    return true;
}

bool TKRBaseObject::effectValuesAreFinite() const
{
    const ImageEffect& e = *m_imageEffect;
    const auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    return (!objects::isEffectOn(e.isEnableKeyLine()) || finite({e.keyLineWidth()}))
        && (!objects::isEffectOn(e.isEnableDropShadow())
            || finite({e.dropShadowSize(), e.dropShadowRange(), e.dropShadowAlpha(), e.dropShadowSpread(),
                       e.dropShadowAngles()}))
        && (!objects::isEffectOn(e.isEnableOverlay())
            || finite({e.overlayApplyRate(), e.overlayAngles(), e.overlayGradationRate(), e.overlayFadeinRate()}))
        && (!objects::isEffectOn(e.isEnableInvisible())
            || finite({e.invisibleApplyRate(), e.invisibleAngles(), e.invisibleGradationRate(),
                       e.invisibleFadeinRate()}));
}

TKRBaseObject::EffectResolution TKRBaseObject::effectResolution(const QPainter& painter, const QRectF& F,
                                                                bool shadowVisible, bool roundsCappedSize,
                                                                bool drawsThumbnailsDirectly) const
{
    // Full size for output; for the screen at most the cap on either side,
    // less while the object is dragged; a thumbnail drawn directly takes its
    // target's resolution.
    EffectResolution r;
    r.size = F.size();
    r.direct = drawsThumbnailsDirectly && m_isThumbnailDraw && !shadowVisible;
    if (r.direct) {
        r.scale = deviceScale(painter);
        r.size = QSizeF(std::round(r.scale * F.width()), std::round(r.scale * F.height()));
    } else if (!(m_isExportDraw || m_isPreviewDraw)) {
        double cap = double(m_readImageSizeVal);
        if (m_isDraggingObj) {
            cap /= 2;
            if (shadowVisible)
                cap /= 2;
        }
        const double sx = F.width() > cap ? cap / F.width() : 1;
        const double sy = F.height() > cap ? cap / F.height() : 1;
        r.scale = std::min(sx, sy);
        r.size = roundsCappedSize ? QSizeF(std::round(r.scale * F.width()), std::round(r.scale * F.height()))
                                  : QSizeF(std::ceil(r.scale * F.width()), std::ceil(r.scale * F.height()));
    }
    return r;
}

double TKRBaseObject::effectBitmapScale(const QPainter& painter, const QRectF& F, const QRectF& dirtyRect,
                                        double displayRatio, double paperDPI, bool drawsThumbnailsDirectly) const
{
    if (!isFinite(F) || !std::isfinite(displayRatio) || !std::isfinite(paperDPI) || !(paperDPI > 0)
        || !std::isfinite(m_RotationDegree) || !effectValuesAreFinite())
        return 0;
    // The shadow's visibility as the draw finds it, with the same transform.
    QTransform transform = m_tATS;
    QPointF translate = m_pntTranslate;
    if (!isResizing() || m_isGroupResize) {
        translate = F.center();
        transform = viewTransform(translate, m_RotationDegree);
    }
    const int keyLine = drawKeyLineWidth(F, displayRatio, 1, paperDPI);
    const QRectF shadowRect = dropShadowRect(F, keyLine, displayRatio, paperDPI, transform, translate);
    const bool shadowVisible = TKRUtils::circumscribedRect(shadowRect, m_RotationDegree).intersects(dirtyRect);
    return effectResolution(painter, F, shadowVisible, true, drawsThumbnailsDirectly).scale;
}

bool TKRBaseObject::drawObjectWithEffects(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                                          double displayRatio, double scaleRatio, double paperDPI,
                                          const EffectDrawing& drawing)
{
    if (!isFinite(viewFrame) || !std::isfinite(displayRatio) || !std::isfinite(scaleRatio)
        || !std::isfinite(paperDPI) || !(paperDPI > 0) || !std::isfinite(m_RotationDegree)
        || !effectValuesAreFinite())
        return false;
    // Canvas and thumbnail draws keep their images and transform in the object;
    // output draws may run on a worker while the canvas repaints, so they keep
    // everything local and write nothing into the object.
    const bool keepsState = isDrawDocumentView() || m_isThumbnailDraw;
    const double degree = m_RotationDegree;
    const QRectF& F = viewFrame;
    const EffectDrawCache& cache = drawing.cache;

    if (keepsState && (scaleRatio != m_oldScaleRatio || displayRatio != m_oldDisplayRatio)) {
        markRedraw();
        m_oldScaleRatio = scaleRatio;
        m_oldDisplayRatio = displayRatio;
    }
    // During a lone resize the object stays turned about the centre where the
    // drag began, as the page places it (getRealRect).
    QTransform transform = m_tATS;
    QPointF translate = m_pntTranslate;
    if (!isResizing() || m_isGroupResize) {
        translate = F.center();
        transform = viewTransform(translate, degree);
        if (keepsState) {
            m_pntTranslate = translate;
            m_tATS = transform;
        }
    }

    const int keyLine = drawKeyLineWidth(F, displayRatio, scaleRatio, paperDPI);
    Parts parts;
    parts.objectRect = F.adjusted(-keyLine, -keyLine, keyLine, keyLine);
    parts.shadowRect = dropShadowRect(F, keyLine, displayRatio, paperDPI, transform, translate);
    parts.degree = degree;
    parts.transform = transform;
    parts.translate = translate;
    const bool contentVisible = TKRUtils::circumscribedRect(parts.objectRect, degree).intersects(dirtyRect);
    bool shadowVisible = TKRUtils::circumscribedRect(parts.shadowRect, degree).intersects(dirtyRect);
    if (!contentVisible && !shadowVisible)
        return true;

    if (keepsState && !m_isRedrawDisplay) {
        if ((!contentVisible || !cache.drawImage->isNull()) && (!shadowVisible || !cache.dropShadowImage->isNull())) {
            parts.content = contentVisible ? cache.drawImage : nullptr;
            parts.shadow = shadowVisible ? cache.dropShadowImage : nullptr;
            return composite(painter, parts, dirtyRect);
        }
        markRedraw();
    }

    const EffectResolution resolution =
        effectResolution(painter, F, shadowVisible, drawing.roundsCappedSize, drawing.drawsThumbnailsDirectly);
    const double scale = resolution.scale;
    const QSizeF size = resolution.size;
    const bool storesImages = keepsState && !resolution.direct;

    if (drawing.prepare) {
        if (const std::optional<bool> answer = drawing.prepare(painter, transform, translate, scale))
            return *answer;
    }
    const int kb = objects::saturatedInt(std::round(keyLine * scale));
    const double bitmapWidth = std::round(size.width()) + 2.0 * kb;
    const double bitmapHeight = std::round(size.height()) + 2.0 * kb;
    if (!(bitmapWidth >= 1 && bitmapHeight >= 1))
        return true;
    if (bitmapWidth * bitmapHeight > double(platform::ImageReader::kMaxPixels))
        return false;
    const QImage bitmap = effectContentBitmap(drawing, int(bitmapWidth), int(bitmapHeight), kb, scale);
    if (bitmap.isNull())
        return false;

    bool complete = true;
    QImage shadow;
    if (shadowVisible) {
        bool failed = false;
        shadow = effectDropShadow(bitmap, parts.objectRect.size(), displayRatio, scaleRatio, paperDPI, &failed);
        // The content is still drawn; the answer tells the shadow is missing.
        complete = !failed;
        shadowVisible = !shadow.isNull(); // a shadow narrower than a unit shows nothing
    }

    if (storesImages && complete) {
        // A part not drawn now must not come back later from an older draw.
        *cache.drawImage = contentVisible ? bitmap : QImage();
        *cache.dropShadowImage = shadowVisible ? shadow : QImage();
    }
    parts.content = contentVisible ? &bitmap : nullptr;
    parts.shadow = shadowVisible ? &shadow : nullptr;
    const bool drawn = composite(painter, parts, dirtyRect) && complete;
    if (storesImages && drawn)
        m_isRedrawDisplay = false;
    return drawn;
}

QImage TKRBaseObject::effectContentBitmap(const EffectDrawing& drawing, int W, int H, int kb, double scale) const
{
    // The page's and the layer's own format: compositing it is a plain blend,
    // with no conversion of every pixel on the way.
    QImage bitmap = platform::newRecycledImage(W, H, objects::kEffectBitmapFormat);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    const EffectBitmap area{QRect(0, 0, W, H), QRect(kb, kb, W - 2 * kb, H - 2 * kb), kb, scale};
    QPainter bitmapPainter(&bitmap);
    bitmapPainter.setRenderHint(QPainter::Antialiasing, false);
    if (drawing.paintContent) {
        bitmapPainter.save();
        drawing.paintContent(bitmapPainter, area);
        bitmapPainter.restore();
    }
    if (objects::isEffectOn(m_imageEffect->isEnableInvisible()) && !cutTransparency(bitmapPainter, W, H))
        return {};
    if (drawing.paintOver) {
        bitmapPainter.save();
        drawing.paintOver(bitmapPainter, area);
        bitmapPainter.restore();
    }
    bitmapPainter.end();
    return bitmap;
}

bool TKRBaseObject::cutTransparency(QPainter& bitmapPainter, int W, int H) const
{
    const ImageEffect& e = *m_imageEffect;
    const double degree = m_RotationDegree;
    const QRectF whole(0, 0, W, H);
    bool straight = !e.invisibleIsGradation();
    double sx = 1, sy = 1;
    if (!straight) {
        // A short gradation is drawn into a finer mask and scaled down,
        // so that it stays smooth.
        QPointF start, apply;
        getGradientPoint(whole, normalizedDegree(e.invisibleAngles() + degree), e.invisibleGradationRate() / 100,
                         &start, &apply, nullptr, nullptr);
        const auto finer = [](double a, double b) { return a == b ? 1.0 : std::min(2.0, 512 / std::fabs(a - b)); };
        sx = finer(start.x(), apply.x());
        sy = finer(start.y(), apply.y());
        straight = sx <= 1 && sy <= 1;
    }
    bitmapPainter.save();
    bitmapPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    bool made = true;
    if (straight) {
        drawTransparencyMask(bitmapPainter, whole);
    } else {
        const QRectF maskRect(0, 0, sx * W, sy * H);
        const QImage mask = objects::initTransparencyMaskImage(maskRect, maskRect, degree, e);
        made = !mask.isNull();
        if (made) {
            bitmapPainter.setRenderHint(QPainter::SmoothPixmapTransform);
            bitmapPainter.drawImage(whole, mask);
        }
    }
    bitmapPainter.restore();
    return made;
}

QImage TKRBaseObject::effectDropShadow(const QImage& content, const QSizeF& objectSize, double displayRatio,
                                       double scaleRatio, double paperDPI, bool* failed) const
{
    const ImageEffect& e = *m_imageEffect;
    const bool isOutput = m_isExportDraw || m_isPreviewDraw;
    *failed = false;
    const int blur = objects::saturatedInt(std::round(viewUnitsFromPaperPixels(e.dropShadowSpread(), paperDPI, displayRatio)));
    const int factor = isOutput ? 1 : std::min(blur / 40 + 1, scaleRatio > 3 ? 5 : 4);
    // Without blur there is no ratio to take, and none is used.
    const double ratio = blur != 0 && e.dropShadowSpread() != 0 ? blur / e.dropShadowSpread() : 0;
    const int width = objects::saturatedInt(std::trunc(objectSize.width()));
    const int height = objects::saturatedInt(std::trunc(objectSize.height()));
    if (width <= 0 || height <= 0)
        return {};
    QImage shadow = newDropshadowImageFromContext(content, width, height, e.dropShadowAlpha() / 100, blur, ratio,
                                                  factor, isOutput);
    *failed = shadow.isNull();
    return shadow;
}

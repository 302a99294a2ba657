// Drawing a photo box: its pictures by drawing mode, the photo placed in the
// box's bitmap with key line, overlay and decorations, the stand-ins of a box
// without a photo, and the faint photo round the box while it is operated.

#include "model/objects/TKRBoxObject.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/objects/BoxImageMethod.h"
#include "model/objects/EffectValues.h"
#include "platform/MainThread.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Thumbnails read the photo and its decorations at this size.
constexpr int kThumbnailSize = 200;

int previewSize(qint64 readImageSizeVal)
{
    return int(std::clamp<qint64>(readImageSizeVal, 1, std::numeric_limits<int>::max()));
}

// A picture more than twice the size it is drawn at, first scaled down
// smoothly (averaging its pixels): the painter's filter reads only the
// nearest four and would let fine detail flicker.
QImage downscaled(const QImage& photo, const QSizeF& drawn)
{
    const QSize target(std::max(1, int(std::lround(drawn.width()))), std::max(1, int(std::lround(drawn.height()))));
    if (photo.width() <= 2 * target.width() || photo.height() <= 2 * target.height())
        return photo;
    return photo.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// A sloppy border erases the photo under its mask and lays its frame over
// it; a stencil keeps the photo only where it is light.
void paintDecorations(QPainter& bitmap, const QRectF& outer, const QImage& sloppy, const QImage& sloppyMask,
                      const QImage& stencil)
{
    bitmap.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!sloppy.isNull()) {
        if (!sloppyMask.isNull()) {
            bitmap.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            bitmap.drawImage(outer, sloppyMask);
        }
        bitmap.setCompositionMode(QPainter::CompositionMode_SourceOver);
        bitmap.drawImage(outer, sloppy);
    } else if (!stencil.isNull()) {
        bitmap.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        bitmap.drawImage(outer, stencil);
    }
}

} // namespace

bool TKRBoxObject::drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                              double displayRatio, double scaleRatio, double paperDPI, bool, bool isDrawDescription)
{
    if (!drawsForDescription(isDrawDescription) || viewFrame.width() == 0 || viewFrame.height() == 0)
        return true;
    const platform::ColorSpaceRef space = m_bookColorSpace ? m_bookColorSpace : platform::ColorSpace::sRGB();
    DrawSources sources;

    EffectDrawing drawing;
    drawing.cache = {&m_cachedDrawImage, &m_cachedDropShadowImage};
    drawing.roundsCappedSize = true;
    drawing.drawsThumbnailsDirectly = true;
    // Reached only when the cached images cannot serve: a cached redraw never
    // reads or filters the photo.
    drawing.prepare = [&](QPainter& target, const QTransform& transform, const QPointF& translate,
                          double scale) -> std::optional<bool> {
        const QRectF frame(viewFrame.topLeft() - translate, viewFrame.size());
        if (!hasImage()) {
            // An empty box is only a help for the user: output shows nothing.
            if (m_isExportDraw || m_isPreviewDraw)
                return true;
            return drawStandIn(target, transform, frame, false);
        }
        sources = drawSources(photoPixels(displayRatio, scale));
        if (sources.photo.isNull())
            return drawStandIn(target, transform, frame, true);
        return std::nullopt;
    };
    drawing.paintContent = [&](QPainter& bitmap, const EffectBitmap& area) {
        paintPhoto(bitmap, area, sources.photo, displayRatio, space);
    };
    drawing.paintOver = [&](QPainter& bitmap, const EffectBitmap& area) {
        paintDecorations(bitmap, area.outer, sources.sloppy, sources.sloppyMask, sources.stencil);
    };
    return drawObjectWithEffects(painter, viewFrame, dirtyRect, displayRatio, scaleRatio, paperDPI, drawing);
}

bool TKRBoxObject::drawsForDescription(bool isDrawDescription) const
{
    if (!m_isDescription)
        return true;
    if (m_isExportDraw || m_isPreviewDraw || m_isPreviewSmallThumbnailDraw)
        return false;
    return isDrawDescription;
}

void TKRBoxObject::paintPhoto(QPainter& bitmap, const EffectBitmap& area, const QImage& photo, double displayRatio,
                              const platform::ColorSpaceRef& space) const
{
    const ImageEffect& e = *m_imageEffect;
    // The photo on whole bitmap pixels: an origin with a fraction (or an
    // offset left with one) widens it by a pixel, so that no gap opens at the
    // box's edge.
    const double s = displayRatio * area.scale;
    const QRectF imageRect = getImageRect(true);
    const QPointF o = imageRect.topLeft() * s + QPointF(area.inner.topLeft());
    const auto fraction = [](double v) { return v != std::floor(v) ? 1.0 : 0.0; };
    const QPointF origin(std::floor(o.x()), std::floor(o.y()));
    const QSizeF size(std::ceil(imageRect.width() * s) + fraction(o.x()) + fraction(m_offsetErr.x()),
                      std::ceil(imageRect.height() * s) + fraction(o.y()) + fraction(m_offsetErr.y()));
    const QRectF photoRect(origin, size);
    const QPointF centre(std::ceil(origin.x() + size.width() / 2), std::ceil(origin.y() + size.height() / 2));
    const QTransform turn = QTransform::fromTranslate(centre.x(), centre.y())
                                .rotate(double(m_offsetRotateDegree) + m_imageRotationDegreeInBox)
                                .translate(-centre.x(), -centre.y());
    const auto outline = [&turn](const QRectF& r) { return turn.map(rectPath(r)); };
    const QPainterPath inner = rectPath(area.inner);

    if (objects::isEffectOn(e.isEnableKeyLine())) {
        // The key line follows the photo's edge inside the box and fills the
        // margin round the box wherever the photo reaches it.
        const double k = area.keyLine;
        const QPainterPath grown = outline(photoRect.adjusted(-k, -k, k, k));
        const QPainterPath margin = rectPath(area.outer).subtracted(inner);
        const QPainterPath band =
            grown.subtracted(outline(photoRect.adjusted(1, 1, -1, -1))).united(grown.intersected(margin));
        const platform::Color colour = TKRUtils::colorWithColorSpace(space, e.keylineColor());
        bitmap.fillPath(band, colorForBitmap(colour, space).toQColor());
    }

    bitmap.save();
    bitmap.setClipRect(area.inner);
    bitmap.setTransform(turn, true);
    bitmap.setRenderHint(QPainter::SmoothPixmapTransform);
    bitmap.drawImage(photoRect, downscaled(photo, photoRect.size()));
    bitmap.restore();

    if (objects::isEffectOn(e.isEnableOverlay())) {
        bitmap.save();
        bitmap.setClipPath(outline(photoRect.adjusted(-1, -1, 1, 1)).intersected(inner));
        drawOverlay(bitmap, area.inner, space);
        bitmap.restore();
    }
}

bool TKRBoxObject::drawStandIn(QPainter& painter, const QTransform& transform, const QRectF& frame,
                               bool unreadable) const
{
    painter.save();
    painter.setTransform(transform, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(0.8);
    painter.drawImage(frame, layoutBoxImage());
    painter.setOpacity(1);
    outlineStandIn(painter, frame, unreadable);
    painter.restore();
    return !unreadable;
}

void TKRBoxObject::outlineStandIn(QPainter& painter, const QRectF& frame, bool unreadable)
{
    painter.setPen(QPen(unreadable ? QColor(Qt::red) : QColor(85, 85, 85), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    if (unreadable) {
        painter.drawLine(frame.topLeft(), frame.bottomRight());
        painter.drawLine(frame.bottomLeft(), frame.topRight());
    }
}

void TKRBoxObject::createTransformStruct(const QRectF& viewFrame)
{
    m_pntTranslate = viewFrame.center();
    m_tATS = viewTransform(m_pntTranslate, m_RotationDegree);
}

// ---- pictures ----

QSize TKRBoxObject::photoPixels(double displayRatio, double scale) const
{
    // As the photo is laid into the bitmap (paintPhoto), at least a pixel;
    // a size past any decode asks for the whole photo.
    const QSizeF size = getImageRect(true).size() * (displayRatio * scale);
    const auto side = [](double v) {
        return std::isfinite(v) ? int(std::clamp(std::ceil(v), 1.0, double(1 << 20))) : 1 << 20;
    };
    return QSize(side(size.width()), side(size.height()));
}

QSize TKRBoxObject::photoPixelsForDraw(const QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                                       double displayRatio, double paperDPI) const
{
    if (!hasImage() || viewFrame.width() == 0 || viewFrame.height() == 0 || (m_isThumbnailDraw && m_isAutolayout))
        return {};
    const double scale = effectBitmapScale(painter, viewFrame, dirtyRect, displayRatio, paperDPI, true);
    return scale > 0 ? photoPixels(displayRatio, scale) : QSize();
}

QSize TKRBoxObject::previewPixels() const
{
    const double side = previewSize(m_readImageSizeVal);
    const QSizeF photo = m_imageSizeReal;
    if (!(photo.width() > 0 && photo.height() > 0))
        return QSize(int(side), int(side));
    const double f = std::min(1.0, side / std::max(photo.width(), photo.height()));
    return QSize(std::max(1, int(std::lround(photo.width() * f))), std::max(1, int(std::lround(photo.height() * f))));
}

bool TKRBoxObject::previewCovers(const QSize& pixels) const
{
    if (m_originalPreviewImage.isNull())
        return false;
    if (m_previewScaleDenominator == 1)
        return true;
    return !pixels.isEmpty() && m_originalPreviewImage.width() >= pixels.width()
        && m_originalPreviewImage.height() >= pixels.height();
}

QSize TKRBoxObject::readPixels(const QSize& pixels) const
{
    // The page's need for every box showing the photo, when it is larger.
    if (pixels.isEmpty() || m_sharedPhotoPixels.isEmpty())
        return pixels;
    return pixels.expandedTo(m_sharedPhotoPixels);
}

QImage TKRBoxObject::sharedPhoto(const QSize& pixels) const
{
    // Only drawn (through the tone filter, which reads either layout).
    return TKRImageCache::sharedInstance()
        .picture(m_imageFilePath, m_bookColorSpace, readPixels(pixels), TKRImageCache::Use::DrawsOnly)
        .image;
}

TKRBoxObject::DrawSources TKRBoxObject::drawSources(const QSize& pixels)
{
    DrawSources sources;
    if (m_isExportDraw) {
        sources.photo = filteredImage(sharedPhoto(pixels));
        buildDecorations(0, sources);
    } else if (m_isThumbnailDraw) {
        QImage photo;
        if (m_isAutolayout) {
            if (const AppDelegateServices* app = AppDelegateServices::instance()) {
                photo = app->autolayoutSmallThumbnail(m_imageFilePath);
                if (photo.isNull())
                    photo = app->autolayoutSmallThumbnail(m_imageOriginalPath);
            }
        } else {
            photo = sharedPhoto(pixels);
        }
        sources.photo = filteredImage(photo);
        buildDecorations(kThumbnailSize, sources);
    } else {
        sources.photo = drawnPreview(pixels);
        sources.sloppy = m_sloppyImage;
        sources.sloppyMask = m_sloppyMaskImage;
        sources.stencil = m_stencilImage;
        if (!platform::isMainThread())
            buildDecorations(previewSize(m_readImageSizeVal), sources);
    }
    return sources;
}

QImage TKRBoxObject::drawnPreview(const QSize& pixels)
{
    if (platform::isMainThread()) {
        reloadDrawImage(pixels);
        return m_drawPreviewImage;
    }
    // A worker draws from what the canvas built when it covers, and reads the
    // rest for itself, storing nothing.
    if (!hasImage())
        return {};
    if (previewCovers(pixels))
        return m_drawPreviewImage.isNull() ? filteredImage(m_originalPreviewImage) : m_drawPreviewImage;
    return filteredImage(sharedPhoto(pixels));
}

void TKRBoxObject::buildDecorations(int maxPixelSize, DrawSources& sources) const
{
    if (isAppliedSloppyBorder()) {
        if (sources.sloppy.isNull() || sources.sloppyMask.isNull())
            sources.sloppy = objects::initSloppyBorderImage(TKRUtils::sloppyBorderBaseImagePath(), m_sloppyPath,
                                                            m_sloppyColor, maxPixelSize, &sources.sloppyMask,
                                                            m_bookColorSpace);
    } else if (isAppliedStencil() && sources.stencil.isNull()) {
        sources.stencil = objects::initStencilImageWithPath(m_stencilPath, maxPixelSize);
    }
}

void TKRBoxObject::reloadPreviewImage(const QSize& pixels)
{
    if (!hasImage() || (!m_drawPreviewImage.isNull() && previewCovers(pixels)))
        return;
    const bool watched = !m_drawPreviewImage.isNull();
    if (previewCovers(pixels)) {
        // A copy brings the photo read already; only its adjustment is new.
        refilterPreview();
    } else if (!m_originalPreviewImage.isNull()) {
        // Shown larger than the preview reaches: read again at the new size.
        // When that fails the kept preview goes on serving.
        const TKRImageCache::Picture picture =
            TKRImageCache::sharedInstance().picture(m_imageFilePath, m_bookColorSpace, readPixels(pixels));
        if (!picture.image.isNull()) {
            m_originalPreviewImage = picture.image;
            m_previewScaleDenominator = picture.scaleDenominator;
            refilterPreview();
        } else if (m_drawPreviewImage.isNull()) {
            refilterPreview();
        }
    } else {
        // A base64 text that does not decode is tried again at the next draw.
        if (!decodeBase64())
            return;
        createPreviewCGImage(m_imageFilePath, readPixels(pixels));
    }
    // The photo is watched while a drawn preview exists; a file that could
    // not be read is not watched, or each draw would add it again.
    if (!watched && !m_drawPreviewImage.isNull())
        addObservedPath(m_imageFilePath);
}

void TKRBoxObject::reloadDrawImage(const QSize& pixels)
{
    reloadPreviewImage(pixels);
    DrawSources decorations;
    decorations.sloppy = m_sloppyImage;
    decorations.sloppyMask = m_sloppyMaskImage;
    decorations.stencil = m_stencilImage;
    buildDecorations(previewSize(m_readImageSizeVal), decorations);
    m_sloppyImage = decorations.sloppy;
    m_sloppyMaskImage = decorations.sloppyMask;
    m_stencilImage = decorations.stencil;
}

// ---- the photo round the box ----

void TKRBoxObject::drawObjectInTrimmingArea(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                                            double displayRatio, double, double, double opacity)
{
    if (!isDrawDocumentView() || !(opacity > 0) || !std::isfinite(displayRatio))
        return;
    // The kept preview serves; without one the photo is read at the preview size.
    reloadDrawImage(m_drawPreviewImage.isNull() ? previewPixels() : QSize(1, 1));
    if (m_drawPreviewImage.isNull())
        return;
    const double boxDegree = m_RotationDegree;
    const QRectF imageRect = getImageRect(true);
    const QSizeF size = imageRect.size() * displayRatio;
    // The photo's centre turned with the box about the frame's centre.
    const QPointF centre = viewTransform(viewFrame.center(), boxDegree)
                               .map(viewFrame.topLeft() + imageRect.center() * displayRatio - viewFrame.center());
    const QTransform photo =
        viewTransform(centre, double(m_offsetRotateDegree) + m_imageRotationDegreeInBox + boxDegree);
    const QRectF local(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    const QRectF area = boxRectWithoutSloppyBorder(viewFrame);
    const QTransform areaTurn = viewTransform(area.center(), boxDegree);
    const QRectF areaLocal(area.topLeft() - area.center(), area.size());

    paintInLayer(painter, photo.mapRect(local) & dirtyRect, [&](QPainter& layer) {
        layer.setRenderHint(QPainter::SmoothPixmapTransform);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.save();
        layer.setTransform(photo, true);
        layer.drawImage(local, m_drawPreviewImage);
        layer.restore();
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.fillRect(photo.mapRect(local), QColor::fromRgbF(0, 0, 0, float(std::min(opacity, 1.0))));
        // Inside the photo area the box itself shows the photo.
        layer.setCompositionMode(QPainter::CompositionMode_Clear);
        layer.setTransform(areaTurn, true);
        layer.fillRect(areaLocal, Qt::transparent);
    });
}

/*
 * Paints the fill and, when it is on, the key line by handing a content painter to the shared
 * drawObjectWithEffects. The colours are resolved first, then the painter draws the same outline,
 * ellipse or rectangle, into the areas it is given.
 */
#include "model/objects/TKRShapeObject.h"

#include "foundation/TKRUtils_colour.h"
#include "model/objects/EffectValues.h"

#include <QPainter>

bool TKRShapeObject::drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                                double displayRatio, double scaleRatio, double paperDPI, bool, bool)
{
    // Without a book colour space the colours are taken as sRGB.
    const platform::ColorSpaceRef space = m_bookColorSpace ? m_bookColorSpace : platform::ColorSpace::sRGB();
    const bool keyLineOn = objects::isEffectOn(m_imageEffect->isEnableKeyLine());
    const QColor keyLine =
        colorForBitmap(TKRUtils::colorWithColorSpace(space, m_imageEffect->keylineColor()), space).toQColor();
    // An invalid platform colour is replaced by the stored triple, converted for this draw without
    // changing the object.
    const platform::Color fill =
        m_shapeColor.isValid() ? m_shapeColor : TKRUtils::colorWithColorSpace(space, m_shapeColorRGB);
    const QColor fillColor = colorForBitmap(fill, space).toQColor();
    const bool oval = m_shapeType == EllipseType;

    const auto paintShape = [oval](QPainter& bitmap, const QRectF& rect, const QColor& color) {
        bitmap.setPen(Qt::NoPen);
        bitmap.setBrush(color);
        if (oval)
            bitmap.drawEllipse(rect);
        else
            bitmap.drawRect(rect);
    };
    EffectDrawing drawing;
    drawing.cache = {&m_cachedDrawImage, &m_cachedDropShadowImage};
    // The lambda refers to locals of this method, so drawing must not be kept beyond this call.
    // The outer area is painted first; after the fill it would cover it.
    drawing.paintContent = [&](QPainter& bitmap, const EffectBitmap& area) {
        // The key line is the band of its colour left round the fill.
        if (keyLineOn)
            paintShape(bitmap, area.outer, keyLine);
        paintShape(bitmap, area.inner, fillColor);
    };
    return drawObjectWithEffects(painter, viewFrame, dirtyRect, displayRatio, scaleRatio, paperDPI, drawing);
}

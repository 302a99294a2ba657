#pragma once

#include "foundation/TKRUtils_imageReading.h"
#include "platform/Color.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <vector>

class QPainter;

// Drawing and image processing. Drawing operations draw with the caller's
// painter, in its coordinates (top-left origin, y down).
//
//   TKRUtils::drawDiagonalStroke(painter, {0, 0, 100, 50}, 10, 1, red, true)
//       ->  45-degree red lines 10 units apart across the rectangle, ending on its edges
namespace TKRUtils {

PixelBuffer filterFeatheringAlpha(const uchar* bitmap, int width, int height, int param);
// The buffers of featherAlphaPlane, kept by a caller that feathers again and
// again (a shadow takes many passes) so that no pass allocates.
struct FeatherScratch {
    std::vector<uchar> rows;
    std::vector<quint32> sums;
    std::vector<quint32> counts;
    std::vector<quint64> multipliers;
};
// One feathering pass of filterFeatheringAlpha over a plane of alpha bytes
// (one a pixel), in place: the same values, without reading and writing the
// black colour bytes of every pass.
void featherAlphaPlane(uchar* plane, int width, int height, int param, FeatherScratch& scratch);
void linearGradientFill(QPainter& painter, const QPointF& from, const QPointF& to, const platform::Color& startColor,
                        const platform::Color& endColor);
void drawDiagonalStroke(QPainter& painter, const QRectF& rect, double space, double width,
                        const platform::Color& color, bool direction);
QMap<QString, QImage> createColorLabelBgImages(const QSizeF& size);
QImage createDesColorLabelBgImage(const QSizeF& size, int color);
QImage createColorLabelBgImage(const QSizeF& size, const QColor& labelBgColor,
                               const QMap<QString, QString>& imagePaths);
// The system font at its size, in the face a full name ("Family Style")
// names; the system font itself when no installed family matches.
QFont fontFromFullName(const QString& name);
// The string operation: text drawn glyph by glyph, outlined. attributes:
// "NSFont" (QFont) and "NSColor" (the fill: platform::Color or QColor),
// both optional. point is the top-left corner of the text's line.
void drawAtPoint(QPainter& painter, const QString& text, const QPointF& point, const QVariantMap& attributes,
                 const platform::Color& borderColor, double borderWidth);

} // namespace TKRUtils

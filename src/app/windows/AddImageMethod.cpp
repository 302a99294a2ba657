/*
 * Paints up to three image files into one picture, the ends first and then the centre in the width
 * they leave.
 */
#include "app/windows/AddImageMethod.h"

#include <QPainter>

namespace AddImageMethod {

QImage imageCreatedWithSize(const QSize& size, const QString& leftPath, const QString& rightPath,
                            const QString& centerPath)
{
    // Negative sides count as 0; a size with a zero side makes a null image, which goes back
    // before a painter is opened on it.
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);

    const QImage left(leftPath);
    const QImage right(rightPath);
    const QImage center(centerPath);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QPointF(0, 0), left);
    painter.drawImage(QPointF(size.width() - right.width(), 0), right);
    // An end that cannot be read has width 0, so the centre reaches that edge. With width 300 and
    // ends of 20 and 30, the centre is 250 wide from x 20.
    const int centerWidth = size.width() - left.width() - right.width();
    if (centerWidth > 0 && !center.isNull())
        painter.drawImage(QRectF(left.width(), 0, centerWidth, center.height()), center);
    return image;
}

} // namespace AddImageMethod

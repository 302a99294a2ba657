/*
 * Paints a category header in layers: strip, label, the pieces beside the label, then the text.
 * Its pictures come from a cache that lasts as long as the process. A picture that could not be
 * loaded leaves out its own layer and the others are still drawn.
 */
#include "foundation/ui/CategoryTagDrawing.h"

#include "foundation/ui/TKRCategory.h"
#include "foundation/UiPictures.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace foundation::categorytag {

const QImage& tagImage(const QString& name)
{
    static QHash<QString, QImage> loaded;
    auto it = loaded.find(name);
    // A null picture is kept too, so a missing one is looked up once. An insertion may move the
    // entries, so drawTag finishes with each reference before asking for the next.
    if (it == loaded.end())
        it = loaded.insert(name, foundation::uiImage(name));
    return *it;
}

void drawTag(QPainter& painter, const QRectF& tag, const QRectF& label, const QString& labelImage,
             const QString& text, const QFont& font, const QColor& color)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (const QImage& strip = tagImage(QStringLiteral("thum_tab_bg")); !strip.isNull())
        painter.drawImage(tag, strip);
    if (const QImage& back = tagImage(labelImage); !back.isNull())
        painter.drawImage(label, back);
    if (const QImage& span = tagImage(QStringLiteral("thum_tab_span")); !span.isNull()) {
        const double w = span.width();
        // The picture's top row is the strip's edge, which the label covers.
        const QRectF source(0, 1, w, span.height() - 1);
        // With a label from 100 to 150 and a span 8 wide, the pieces cover 92 to 100 and 150 to
        // 158.
        painter.drawImage(QRectF(label.x() - w, label.y(), w, label.height()), span, source);
        painter.drawImage(QRectF(label.right(), label.y(), w, label.height()), span, source);
    }
    const QFontMetricsF metrics(font);
    const QRectF area = TKRCategory::tagTextRect(label, metrics.height());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideMiddle, area.width()));
    painter.restore();
}

} // namespace foundation::categorytag

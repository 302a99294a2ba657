#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The header tag of a category grid, as the organizer's keyword and folder
// grids and the palettes' collaboration folder grid draw it: the strip
// picture "thum_tab_bg" over the whole tag, a label picture over the label,
// "thum_tab_span" on either side of the label and the name in the label,
// elided in the middle.
namespace foundation::categorytag {

// The interface picture of that name (":/images/<name>.png"), loaded once.
const QImage& tagImage(const QString& name);

// label is the category's tagDrawRect for the text; labelImage names the
// label picture ("thum_tab_textbg" in the organizer).
void drawTag(QPainter& painter, const QRectF& tag, const QRectF& label, const QString& labelImage,
             const QString& text, const QFont& font, const QColor& color);

} // namespace foundation::categorytag

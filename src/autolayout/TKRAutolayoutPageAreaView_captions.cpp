/*
 * Words a photo's caption and finds its rectangle beside or inside the photo's box. Both functions
 * work from their arguments alone. A caller takes the text first, gives it to a text object, and
 * passes that object's rectangle on for placing.
 */
#include "autolayout/TKRAutolayoutPageAreaView.h"

#include "foundation/TKRUtils_files.h"

#include <algorithm>

QString TKRAutolayoutPageAreaView::getCaptionTextName(const QString& path, const QString& sequentialText,
                                                      qint64 sequentialNumber, int type, const QString& formatString)
{
    if (path.isEmpty())
        return QString();
    switch (type) {
    case 1: {
        // Only the last extension goes; a name that starts with its only dot keeps it.
        const QString name = foundation::lastPathComponent(path);
        // "a.b.jpg" has its last dot at 3 and gives "a.b"; ".jpg" has it at 0 and stays whole.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot > 0 ? name.left(dot) : name;
    }
    case 2:
        return foundation::lastPathComponent(path);
    case 3: {
        // Plain replacement: the user's sequence text is never a format.
        if (formatString.isEmpty())
            return sequentialText;
        QString text = sequentialText;
        return text.replace(formatString, QString::number(sequentialNumber));
    }
    default:
        return QString();
    }
}

QRectF TKRAutolayoutPageAreaView::moveTextObjectDrawRect(const QRectF& textRect, const QRectF& boxRect,
                                                         const QRectF& pageRect, int layout, int inout, qint64 adjust)
{
    if (layout < 0 || layout > 5)
        return textRect;
    const double w = textRect.width();
    const double h = textRect.height();
    const double a = double(adjust);
    const double ph = pageRect.height();
    double x = boxRect.x();
    if (layout == 0 || layout == 5)
        x = boxRect.x() + boxRect.width() - w;
    else if (layout == 1 || layout == 4)
        x = boxRect.x() + boxRect.width() * 0.5 - w * 0.5;
    const bool top = layout <= 2;
    const bool outside = inout == 1;
    double y = 0;
    // Only y is clamped. A box at y 10 with a 20-point text and adjust 1 gives -11, so the caption
    // starts at 0 and overlaps the box.
    if (top) {
        y = outside ? boxRect.y() - h - a : boxRect.y() + a;
        if (y <= 0)
            y = 0;
    } else {
        // On a page 200 high, a 20-point text wanted at 196 moves up to 180.
        y = std::min(ph - h, outside ? boxRect.y() + boxRect.height() + a : boxRect.y() + boxRect.height() - h - a);
    }
    return QRectF(x, y, w, h);
}

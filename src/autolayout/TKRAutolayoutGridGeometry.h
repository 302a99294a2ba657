#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

// The autolayout photo grid's arithmetic: cell sizes and rectangles, where the
// image and the texts go in a cell, where a drop lands, and the list
// reorderings of the grid. Pure functions, so each is tested on its own.
// r is the size rate, f the info strip's height (30 when shown, else 0; never
// scaled).
namespace TKRAutolayoutGridGeometry {

inline constexpr double kThumbnailSide = 130;
inline constexpr double kAddWidth = 30;
inline constexpr double kAddHeight = 30;
inline constexpr int kInfoStripHeight = 30;
// An image without a thumbnail is laid out as this square.
inline constexpr double kMissingThumbnailSide = 600;

double cellWidth(double rate);
double cellHeight(double rate, bool isInfoView);
// Cell of the shown photo number index; columns 0 puts every photo in column 0.
QRectF cellRect(qint64 index, double width, double height, qint64 columns, bool isWide, bool collaboration);
// Where the thumbnail of imageSize (the 600 square when empty) goes in the cell.
QRectF imageRect(const QRectF& cell, const QSizeF& imageSize, double rate, double infoHeight);
// The image rectangle as drawn: whole points, lifted by the info strip.
QRectF drawnImageRect(const QRectF& imageRect, double infoHeight);
// Text areas; lineHeight is the height of a line in the grid's font, stripHeight
// the info strip setting.
double textBaseLine(const QRectF& cell, double stripHeight, double rate);
QRectF ratingArea(const QRectF& cell, double stripHeight, double rate, double lineHeight);
QRectF fileNameArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration);
QRectF keywordArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration);
// The selection background's and the mask's rectangle for a cell.
QRectF backgroundRect(const QRectF& cell, bool collaboration);
QRectF maskRect(const QRectF& cell, bool collaboration);
// Top-left of a badge of badgeSize at the bottom-right corner of the image,
// turned by rotation degrees about its centre.
QPointF badgeOrigin(const QRectF& imageRect, double infoHeight, qint64 rotation, const QSizeF& badgeSize);

// The shown position of a drop at the point: the nearest column boundary in
// the row under it, 0 up to shownCount.
qint64 dropPosition(const QPointF& point, double width, double height, double frameWidth, qint64 shownCount);

// Binary search for the first position whose entry the new record does not
// belong after; isAfter(k) answers for the entry at k.
qint64 insertIndex(qint64 count, const std::function<bool(qint64)>& isAfter);

// Reorders list so that its front follows paths (pathOf gives an entry's path).
template <class List, class PathOf>
void reorderByPaths(List& list, const QStringList& paths, PathOf pathOf)
{
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count && i < paths.size(); ++i) {
        if (pathOf(list.at(i)) == paths.at(i))
            continue;
        for (qsizetype k = i + 1; k < list.size(); ++k) {
            if (pathOf(list.at(k)) == paths.at(i)) {
                list.move(k, i);
                break;
            }
        }
    }
}

// Tool tip text of a photo; keywords joined by ",". Four lines without keywords.
QString toolTipText(const QString& name, const QSizeF& pixels, quint64 fileSize, const QString& date,
                    const QStringList& keywords);

// Pirolex keywords: the rate (1 to 5) of the first keyword that holds the rate
// mark; 0 for none, or for more than five marks.
int pirolexRate(const QStringList& keywords, const QString& rateMark);
// The colour key of the label ("red", "yellow", "green", "blue"), "gaay" for a
// rated photo without one, empty otherwise. The texts are the localised ones
// of the rate keyword, the label keyword and the four colours in that order.
QString pirolexLabelKey(const QStringList& keywords, const QString& rateKeyword, const QString& labelKeyword,
                        const QStringList& colourTexts, const QStringList& availableKeys);

} // namespace TKRAutolayoutGridGeometry

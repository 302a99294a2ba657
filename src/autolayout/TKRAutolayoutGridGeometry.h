#pragma once

#include "foundation/PhotoGridCells.h"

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

// Shared with the organizer's grids.
using foundation::photogrid::imageRect;
using foundation::photogrid::drawnImageRect;
using foundation::photogrid::textBaseLine;
using foundation::photogrid::ratingArea;
using foundation::photogrid::fileNameArea;
using foundation::photogrid::keywordArea;
using foundation::photogrid::backgroundRect;
using foundation::photogrid::badgeOrigin;
using foundation::photogrid::insertIndex;
using foundation::photogrid::toolTipText;
using foundation::photogrid::pirolexRate;
using foundation::photogrid::pirolexLabelKey;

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
QRectF maskRect(const QRectF& cell, bool collaboration);

// The shown position of a drop at the point: the nearest column boundary in
// the row under it, 0 up to shownCount.
qint64 dropPosition(const QPointF& point, double width, double height, double frameWidth, qint64 shownCount);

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

} // namespace TKRAutolayoutGridGeometry

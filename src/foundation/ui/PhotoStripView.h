#pragma once

#include <QRectF>

class BaseThumbnailItem;
class QContextMenuEvent;
class QMenu;
class QPainter;
class QWidget;

namespace foundation {

// The one-row strip of every photo under the large picture of a photo list's
// expand mode, over the list's grid (a PhotoThumbnailView): 50-point cells in
// a row over the strip's background picture, the selection and the active
// page's border drawn straight into each cell, no information strip, only
// the used-count badge. The list's own strip adds its keys and what its
// photos need.
template <class Grid>
class PhotoStripView : public Grid {
public:
    explicit PhotoStripView(QWidget* parent = nullptr) : Grid(parent)
    {
        this->m_metrics.infoViewAddBottomHeight = 35;
        this->setIsInfoView(false);
    }

    // One row as wide as the photos or the pane, as high as a cell or the pane.
    void setRelatedDispArg(bool withImageRects) override { this->layOutAsStrip(withImageRects); }
    // Cells (i·W + 4, 4, W − 8, H − 8); nothing else is prepared.
    void setThumbnailDisps(bool withImageRects) override { this->setStripThumbnailDisps(withImageRects); }
    // The photo fitted into the cell less 30r, centred.
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override
    {
        return this->stripThumbnailRect(cell, item);
    }
    // The photo before / after the current one becomes the only selected
    // one; nothing at either end or without a current photo. No scrolling.
    void selectPreviousThumbnail() { this->selectOnlyNeighbour(-1); }
    void selectNextThumbnail() { this->selectOnlyNeighbour(1); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override { this->drawStripRect(painter, rect); }
    void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item) override
    {
        this->drawStripCellBackground(painter, index, item);
    }
    // The list's photo menu.
    QMenu* menuForEvent(QContextMenuEvent* event) override
    {
        return this->delegate() ? this->delegate()->makeMenu(event) : nullptr;
    }
    // The expand view tells the list that the count changed, after every
    // insertion and removal whether or not it is the list's current view;
    // the strip reporting too would tell the list twice.
    void reportCountChanged() override {}
};

} // namespace foundation

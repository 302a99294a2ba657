#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

class TKRAutolayoutThumbnailExpandImageView;
class TKRAutolayoutThumbnailExpandModeView;

// The one-row strip of every photo under the large picture of the autolayout
// expand mode: 50-point cells in a row over a background picture, the
// selection and the active-page border drawn straight into each cell, no
// information strip, only the used-count badge. Space opens the simple
// preview; Delete removes the selection only while the large picture is
// fitted.
class TKRAutolayoutThumbnailExpandThumbnailView : public TKRAutolayoutBaseThumbnailView {
public:
    explicit TKRAutolayoutThumbnailExpandThumbnailView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailExpandThumbnailView() override;

    // Not owned; the expand view that holds the strip and its large picture.
    void setModeView(TKRAutolayoutThumbnailExpandModeView* modeView) { m_modeView = modeView; }
    void setImageView(TKRAutolayoutThumbnailExpandImageView* imageView) { m_imageView = imageView; }

    // A shown photo: the cells laid out again and its cell drawn at once; the
    // strip's frame cannot change when one photo does.
    void refreshThumbnailItem(const ItemRef& item);

    // One row as wide as the photos or the pane, as high as a cell or the pane.
    void setRelatedDispArg(bool withImageRects) override;
    // Cells (i·W + 4, 4, W − 8, H − 8); nothing else is prepared.
    void setThumbnailDisps(bool withImageRects) override;
    // The photo fitted into the cell less 30r, centred.
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;

    // The photo before / after the current one becomes the only selected
    // one; nothing at either end or without a current photo. No scrolling.
    void selectPreviousThumbnail() { selectOnlyNeighbour(-1); }
    void selectNextThumbnail() { selectOnlyNeighbour(1); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item) override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // The expand view tells the pane that the count changed.
    void reportCountChanged() override {}
    // Nothing else lays the strip out after an insertion.
    void showInsertedItem() override { update(); }

private:
    TKRAutolayoutThumbnailExpandModeView* m_modeView = nullptr;
    TKRAutolayoutThumbnailExpandImageView* m_imageView = nullptr;
};

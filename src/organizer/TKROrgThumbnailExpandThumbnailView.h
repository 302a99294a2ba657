#pragma once

#include "organizer/TKROrgBaseThumbnailView.h"

class TKROrgThumbnailExpandImageView;
class TKROrgThumbnailExpandModeView;

// The one-row strip of every photo under the large picture of the expand
// mode: tight 50-point cells in a row over a background picture, the
// selection and the active-page border drawn straight into each cell, no
// information strip, only the used-count badge. Space opens the simple
// preview; Delete removes the selection only while the large picture is
// fitted.
class TKROrgThumbnailExpandThumbnailView : public TKROrgBaseThumbnailView {
public:
    // Cells of this size at the rate the expand view sets once.
    static constexpr double kCellSide = kStripCellSide;

    explicit TKROrgThumbnailExpandThumbnailView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandThumbnailView() override;

    // Not owned; the expand view that holds the strip and its large picture.
    void setModeView(TKROrgThumbnailExpandModeView* modeView) { m_modeView = modeView; }
    TKROrgThumbnailExpandModeView* modeView() const { return m_modeView; }
    void setImageView(TKROrgThumbnailExpandImageView* imageView) { m_imageView = imageView; }
    TKROrgThumbnailExpandImageView* imageView() const { return m_imageView; }

    // The photo list's operations are the grid base's, but for the ones below.
    // A shown item: only the cells laid out again and the photo's cell
    // redrawn; the strip's frame cannot change when one photo does.
    void refreshThumbnailItem(const OrgItemPtr& item) override;

    // One row as wide as the photos or the pane, as high as a cell or the pane.
    void setRelatedDispArg(bool withImageRects) override;
    // Cells (i·W + 4, 4, W − 8, H − 8); nothing else is prepared.
    void setThumbnailDisps(bool withImageRects) override;
    // The photo fitted into the cell less 30r, centred.
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;

    // The photo before / after the current one becomes the only selected
    // one; nothing at either end or without a current photo. No scrolling.
    void selectPreviousThumbnail();
    void selectNextThumbnail();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item) override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // A photo added to the strip is drawn at once: nothing else lays the
    // strip out after an insertion.
    void showInsertedItem(const OrgItemPtr& item) override;
    // The expand view tells the list that the count changed, after every
    // insertion and removal whether or not it is the list's current view;
    // the strip reporting too would tell the list twice.
    void reportCountChanged() override {}

private:
    TKROrgThumbnailExpandModeView* m_modeView = nullptr;
    TKROrgThumbnailExpandImageView* m_imageView = nullptr;
};

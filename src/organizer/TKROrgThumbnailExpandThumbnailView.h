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
    static constexpr double kCellSide = 50;

    explicit TKROrgThumbnailExpandThumbnailView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandThumbnailView() override;

    // Not owned; the expand view that holds the strip and its large picture.
    void setModeView(TKROrgThumbnailExpandModeView* modeView) { m_modeView = modeView; }
    TKROrgThumbnailExpandModeView* modeView() const { return m_modeView; }
    void setImageView(TKROrgThumbnailExpandImageView* imageView) { m_imageView = imageView; }
    TKROrgThumbnailExpandImageView* imageView() const { return m_imageView; }

    // ---- the photo list's operations, as the all-photos view answers them
    // (TKROrgThumbnailExpandThumbnailView_list.cpp) ----
    QStringList allFilePathArray() const;
    // The paths of the context-menu selection while there is one, else of
    // the selection, the current photo last.
    QStringList selectedFilePathArray() const;
    int selectedFilePathCnt() const { return int(selectedFilePathArray().size()); }
    using TKROrgBaseThumbnailView::selectThumbnail;
    // Selects exactly the shown photos of the paths; the one shown last among
    // them becomes current. Nothing is posted or drawn.
    void selectThumbnail(const QStringList& paths);
    void rotateThumbnail(const QStringList& paths, int degrees);
    void reloadThumbnail(const QString& path);
    void applyFilter();
    // "SimplePreview" with the selected photos, or with every photo from the
    // one selected.
    void SimplePreView();
    // Unlike the all-photos view the strip leaves telling the list that the
    // count changed to the expand view, and redraws at once.
    void addThumbnailItem(const OrgItemPtr& item);
    void insertThumbnailItem(const OrgItemPtr& item, int index);
    void removeAllThumbnailItems();
    void removeThumbnailItemFromFilePath(const QString& path);
    // A shown item: cells laid out again and the photo drawn at once.
    void refreshThumbnailItem(const OrgItemPtr& item);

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

private:
    bool isActiveView() const;
    void selectOnly(qint64 index);
    void afterRemoval();

    TKROrgThumbnailExpandModeView* m_modeView = nullptr;
    TKROrgThumbnailExpandImageView* m_imageView = nullptr;
};

#pragma once

#include "foundation/ui/BaseThumbnailView.h"

#include <atomic>

namespace foundation {

// A thumbnail grid shown as a list: one column of rows of a fixed height, as
// wide as the visible part of the grid's scroll area (each row's rectangle
// runs 8 points further, as the grid's cells do). Clicks and drags reach the
// grid only while it is selectable; key equivalents are swallowed while it is
// neither selectable nor accepting folders, and left to others while it is not
// the first responder. Tooltips come from toolTipAt.
class RowListThumbnailView : public BaseThumbnailView {
public:
    explicit RowListThumbnailView(double rowHeight, QWidget* parent = nullptr);

    void setIsSelectable(bool selectable) { m_isSelectable = selectable; }
    bool isSelectable() const { return m_isSelectable; }
    void setCanInputDirectories(bool can) { m_canInputDirectories = can; }
    double rowHeight() const { return m_rowHeight; }
    // The row under a point of the grid; -1 above the first.
    qint64 rowAt(const QPointF& point) const;
    // The tooltip at a point of the grid; empty for none.
    virtual QString toolTipAt(const QPointF& point) const = 0;

    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    double heightOfThumbnail() const override { return m_rowHeight; }
    double widthOfThumbnail() const override { return m_rowWidth.load(); }

protected:
    bool event(QEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    bool performKeyEquivalent(QKeyEvent* event) override;

private:
    const double m_rowHeight;
    bool m_isSelectable = true;
    bool m_canInputDirectories = false;
    std::atomic<double> m_rowWidth{0};
};

} // namespace foundation

#pragma once

#include "organizer/TKROrgSplitView.h"

// A split of the autolayout window: the organizer's split with its 12-point
// divider and close button, without the organizer's layout-pane rules. Side by
// side (horizontal orientation) the button collapses the first pane to its
// smallest possible position; stacked, the second pane to its largest. A
// second click brings the divider back to where the button was; dragging the
// divider works as usual, also after a collapse. Before the divider has been
// drawn once it counts as not collapsed and has no button.
class TKRAutolayoutSplitView : public TKROrgSplitView {
public:
    explicit TKRAutolayoutSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool dividerMouseDown(const QPointF& point) const override;
    bool dividerMouseUp(const QPointF& point) override;
};

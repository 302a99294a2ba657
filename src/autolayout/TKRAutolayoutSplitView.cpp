/*
 * Handles clicks on the divider's button: the press is only claimed, and the release toggles the
 * collapse if it is still on the button.
 */
#include "autolayout/TKRAutolayoutSplitView.h"

TKRAutolayoutSplitView::TKRAutolayoutSplitView(Qt::Orientation orientation, QWidget* parent)
    : TKROrgSplitView(orientation, parent)
{
}

bool TKRAutolayoutSplitView::dividerMouseDown(const QPointF& point) const
{
    return isButtonHit(point);
}

bool TKRAutolayoutSplitView::dividerMouseUp(const QPointF& point)
{
    if (!isButtonHit(point))
        return false;
    toggleCollapse();
    updateDividers();
    return true;
}

/*
 * Passes the notifications about the active page window and about saved sets on to the guide-line
 * grid while the pane sits in a tab.
 */
#include "palettes/DockingGuideLineView.h"

#include "canvas/CanvasKeys.h"
#include "palettes/DockingGuideLineThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationKeys.h"

DockingGuideLineView::DockingGuideLineView(QWidget* parent)
    : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabGuideLine), new DockingGuideLineThumbnailView, parent)
{
    // The cast holds because the constructor hands the base this very type of grid.
    m_grid = static_cast<DockingGuideLineThumbnailView*>(materialThumbnailView());
}

void DockingGuideLineView::addedTabView()
{
    DockingMaterialView::addedTabView();
    observeWhileInTab(canvas::kActiveDocumentWindow, [this](const platform::Notification& n) {
        setActivePageNum(n.userInfo.value(platform::kNotificationObjectKey).toInt());
    });
    observeWhileInTab(canvas::kReloadGuideLineData, [this](const platform::Notification&) { m_grid->reloadGuideLine(); });
}

void DockingGuideLineView::setActivePageNum(int page)
{
    m_grid->setActivePageNum(page);
}

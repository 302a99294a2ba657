/*
 * Ties the template grid to the pane: the constructor creates the grid and hands it to the base
 * class. Joining a tab subscribes to three notifications, which bring the grid a new active page,
 * a saved template or an update of the folder.
 */
#include "palettes/DockingPageTemplateView.h"

#include "canvas/CanvasKeys.h"
#include "palettes/DockingPageTemplateThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationKeys.h"

DockingPageTemplateView::DockingPageTemplateView(QWidget* parent)
    : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabPageTemplate), new DockingPageTemplateThumbnailView,
                          parent)
{
    // The base was given a grid of this very type just above, so the static cast holds without a
    // check.
    m_grid = static_cast<DockingPageTemplateThumbnailView*>(materialThumbnailView());
}

void DockingPageTemplateView::addedTabView()
{
    DockingMaterialView::addedTabView();
    observeWhileInTab(canvas::kActiveDocumentWindow, [this](const platform::Notification& n) {
        setActivePageNum(n.userInfo.value(platform::kNotificationObjectKey).toInt());
    });
    observeWhileInTab(canvas::kReloadPageTemplateData, [this](const platform::Notification& n) {
        m_grid->reloadPageTemaplte(n.userInfo.value(canvas::kAddPageTemplatePath).toString());
        // The template may lie in a category made for it.
        makeCategory();
    });
    observeWhileInTab(palettes::kUpdatePageTemplate, [this](const platform::Notification&) { updateFolder(); });
}

void DockingPageTemplateView::setActivePageNum(int page)
{
    m_grid->setActivePageNum(page);
}

void DockingPageTemplateView::setForcedUpdate(bool forced)
{
    m_grid->setForcedUpdate(forced);
}

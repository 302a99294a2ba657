#pragma once

#include "palettes/DockingMaterialView.h"

class DockingPageTemplateThumbnailView;

// The page-template pane: category pop-up (all templates, the favourites,
// then each category) and size button over the grid. While in a tab it
// follows the active page window, takes in a template just saved, and
// rebuilds its grid's cache when a palette took dropped templates.
class DockingPageTemplateView : public DockingMaterialView {
    Q_OBJECT
public:
    explicit DockingPageTemplateView(QWidget* parent = nullptr);

    DockingPageTemplateThumbnailView* pageTemplateThumbnailView() const { return m_grid; }

    void addedTabView() override;
    void setActivePageNum(int page) override;
    void setForcedUpdate(bool forced);
    // The update action and the folder watch rebuild the cache first.
    void willListFolderAgain() override { setForcedUpdate(true); }

private:
    DockingPageTemplateThumbnailView* m_grid = nullptr;
};

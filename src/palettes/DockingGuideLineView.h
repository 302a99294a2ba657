#pragma once

#include "palettes/DockingMaterialView.h"

class DockingGuideLineThumbnailView;

// The guide-line pane: category pop-up (all sets, the favourites, then each
// category) and size button over the grid. While in a tab it follows the
// active page window and lists again when a set was saved.
class DockingGuideLineView : public DockingMaterialView {
    Q_OBJECT
public:
    explicit DockingGuideLineView(QWidget* parent = nullptr);

    DockingGuideLineThumbnailView* guideLineThumbnailView() const { return m_grid; }

    void addedTabView() override;
    void setActivePageNum(int page) override;

private:
    DockingGuideLineThumbnailView* m_grid = nullptr;
};

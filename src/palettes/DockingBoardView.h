#pragma once

#include "palettes/DockingBoardThumbnailView.h"
#include "palettes/DockingMaterialView.h"

// The board pane; its cancel takes the page's board off.
class DockingBoardView : public DockingMaterialView {
public:
    explicit DockingBoardView(QWidget* parent = nullptr)
        : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabBoard), new DockingBoardThumbnailView, parent)
    {
    }
};

#pragma once

#include "palettes/DockingKatanukiThumbnailView.h"
#include "palettes/DockingMaterialView.h"

// The mask pane: masks cut the selected photo boxes' pictures to a shape; its cancel takes them off again.
class DockingKatanukiView : public DockingMaterialView {
public:
    explicit DockingKatanukiView(QWidget* parent = nullptr)
        : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabStencil), new DockingKatanukiThumbnailView, parent)
    {
    }
};

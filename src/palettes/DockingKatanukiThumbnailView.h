#pragma once

#include "palettes/DockingMaterialThumbnailView.h"
#include "palettes/PalettesKeys.h"

// The mask grid: the image files of the mask folders; apply and cancel name their paths.
class DockingKatanukiThumbnailView : public DockingMaterialThumbnailView {
public:
    explicit DockingKatanukiThumbnailView(QWidget* parent = nullptr)
        : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabStencil), parent)
    {
    }
    // The listing workers call into this object: none outlives any part of it.
    ~DockingKatanukiThumbnailView() override { stopThumbnailThreads(); }
};

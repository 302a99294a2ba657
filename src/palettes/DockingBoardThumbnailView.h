#pragma once

#include "palettes/DockingMaterialThumbnailView.h"
#include "palettes/PalettesKeys.h"

// The board grid: the image files of the board folders; the first applied one becomes the page's background.
class DockingBoardThumbnailView : public DockingMaterialThumbnailView {
public:
    explicit DockingBoardThumbnailView(QWidget* parent = nullptr)
        : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabBoard), parent)
    {
    }
    // The listing workers call into this object: none outlives any part of it.
    ~DockingBoardThumbnailView() override { stopThumbnailThreads(); }
};

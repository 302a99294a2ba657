#pragma once

#include "palettes/DockingMaterialThumbnailView.h"
#include "palettes/PalettesKeys.h"

// The illustration grid: the image files of the illustration folders, placed as illustrations; image files dropped on it from anywhere are copied into the shown folder.
class DockingIllustThumbnailView : public DockingMaterialThumbnailView {
public:
    explicit DockingIllustThumbnailView(QWidget* parent = nullptr)
        : DockingMaterialThumbnailView(*palettes::dockingMaterialKind(palettes::kTabIllust), parent)
    {
    }
    // The listing workers call into this object: none outlives any part of it.
    ~DockingIllustThumbnailView() override { stopThumbnailThreads(); }
};

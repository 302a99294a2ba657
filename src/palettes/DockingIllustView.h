#pragma once

#include "palettes/DockingIllustThumbnailView.h"
#include "palettes/DockingMaterialView.h"

// The illustration pane: no cancel, so only the category pop-up and the size button.
class DockingIllustView : public DockingMaterialView {
public:
    explicit DockingIllustView(QWidget* parent = nullptr)
        : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabIllust), new DockingIllustThumbnailView, parent)
    {
    }
};

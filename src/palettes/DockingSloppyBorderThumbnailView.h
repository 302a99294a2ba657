#pragma once

#include "canvas/CanvasSloppyColorSource.h"
#include "foundation/ColorRGB.h"
#include "palettes/DockingMaterialThumbnailView.h"

// The sloppy-border grid: lists the ".slpb" files and applies the ".jpg"
// frame picture of the same stem in its colour. A page that takes one of its
// drags asks it for the colour.
class DockingSloppyBorderThumbnailView : public DockingMaterialThumbnailView, public CanvasSloppyColorSource {
public:
    explicit DockingSloppyBorderThumbnailView(QWidget* parent = nullptr);
    ~DockingSloppyBorderThumbnailView() override;

    ColorRGB sloppyColor() const override { return m_sloppyColor; }
    void setSloppyColor(const ColorRGB& color) { m_sloppyColor = color; }

protected:
    // {"filepath": the frame picture, "color": the grid's colour}.
    QVariant applyEntry(const BaseThumbnailItem& item) const override;

private:
    ColorRGB m_sloppyColor = ColorRGB::blackColorRGB();
};

#pragma once

#include "foundation/ColorRGB.h"
#include "palettes/DockingMaterialView.h"

class ColorSelectButton;
class DockingSloppyBorderThumbnailView;

// The sloppy-border pane: the material pane with the colour well in front of
// its toolbar. The borders' colour starts black with every pane and is not
// stored; the pane and its grid always hold the same colour.
class DockingSloppyBorderView : public DockingMaterialView {
    Q_OBJECT
public:
    explicit DockingSloppyBorderView(QWidget* parent = nullptr);

    DockingSloppyBorderThumbnailView* sloppyBorderThumbnailView() const { return m_grid; }
    ColorSelectButton* colorButton() const { return m_colorButton; }

    ColorRGB sloppyColor() const { return m_sloppyColor; }
    // Keeps the colour and hands it to the grid.
    void setSloppyColor(const ColorRGB& color);

    // Colour button, category pop-up, cancel and size buttons: one, two or
    // three lines as the pane's width allows.
    void setToolBarFrame() override;

protected:
    // Runs the colour dialog from the well; only OK changes the colour.
    void showColorSelectWindow() override;

private:
    DockingSloppyBorderThumbnailView* m_grid = nullptr;
    ColorSelectButton* m_colorButton = nullptr;
    ColorRGB m_sloppyColor = ColorRGB::blackColorRGB();
};

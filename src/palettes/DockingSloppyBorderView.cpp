/*
 * Puts a colour well in front of the material pane's toolbar and keeps the chosen border colour
 * equal in the pane and its grid. A click on the well runs the colour dialog, and an accepted
 * colour goes through setSloppyColor, which writes both copies. The toolbar layout compares the
 * controls' widths with the pane's and picks one, two or three lines.
 */
#include "palettes/DockingSloppyBorderView.h"

#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectWindowController.h"
#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingSloppyBorderThumbnailView.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// The colour well stands this far right of the pane's edge, and the
// category pop-up this far right of the well.
constexpr int kSloppyColorButtonX = 10;
constexpr int kSloppyColorButtonGap = 5;
constexpr int kSloppyColorButtonLift = 3;

} // namespace

DockingSloppyBorderView::DockingSloppyBorderView(QWidget* parent)
    : DockingMaterialView(*palettes::dockingMaterialKind(palettes::kTabSloppyBorder),
                          new DockingSloppyBorderThumbnailView, parent)
{
    // The unchecked downcast relies on the constructor having handed this very grid type to the
    // base.
    m_grid = static_cast<DockingSloppyBorderThumbnailView*>(materialThumbnailView());
    m_colorButton = new ColorSelectButton(toolView());
    // The layout reads the well's width, so the well takes its size before setToolBarFrame runs.
    m_colorButton->resize(m_colorButton->sizeHint());
    m_colorButton->setToolTip(platform::localized(kind().colorToolTipKey));
    connect(m_colorButton, &QAbstractButton::clicked, this, [this] { showColorSelectWindow(); });
    setToolBarFrame();
    setSloppyColor(ColorRGB::blackColorRGB());
    // setSloppyColor does not touch the well, so its own colour is set separately to start out
    // equal.
    m_colorButton->setSelectColorRGB(m_sloppyColor);
}

void DockingSloppyBorderView::setSloppyColor(const ColorRGB& color)
{
    m_sloppyColor = color;
    m_grid->setSloppyColor(color);
}

void DockingSloppyBorderView::showColorSelectWindow()
{
    // Any result other than 1 leaves both copies of the colour as they were.
    if (ColorSelectWindowController::showColorSelectWindow(m_colorButton, this) == 1)
        setSloppyColor(m_colorButton->selectColorRGB());
}

void DockingSloppyBorderView::setToolBarFrame()
{
    // The well is null until the constructor body creates it; without it the base layout is used.
    if (!m_colorButton) {
        DockingMaterialView::setToolBarFrame();
        return;
    }
    QWidget* color = m_colorButton;
    QWidget* category = categoryListPopUp();
    QWidget* cancel = cancelButton();
    QWidget* size = thumbnailSliderButton();
    const int w = width();
    // A well 40 wide puts the category pop-up at 40 + 10 + 5 = 55; if that pop-up is 100 wide, a
    // single line puts cancel at 155.
    const int categoryX = color->width() + kSloppyColorButtonX + kSloppyColorButtonGap;
    const ToolbarPlace colorPlace{color, kSloppyColorButtonX, 0, kSloppyColorButtonLift};
    // The lines wrap where the controls would reach the menu button's margin,
    // the well's own offset counted.
    if (w < kMarginR + categoryX + category->width()) {
        placeToolbarControls({colorPlace, {category, 0, 1, 0}, {cancel, 0, 2, 0}, {size, cancel->width(), 2, 0}}, 3);
    } else if (w < kMarginR + categoryX + category->width() + cancel->width() + size->width()) {
        placeToolbarControls(
            {colorPlace, {category, categoryX, 0, 0}, {cancel, 0, 1, 0}, {size, cancel->width(), 1, 0}}, 2);
    } else {
        const int cancelX = categoryX + category->width();
        placeToolbarControls({colorPlace,
                              {category, categoryX, 0, 0},
                              {cancel, cancelX, 0, 0},
                              {size, cancelX + cancel->width(), 0, 0}},
                             1);
    }
}

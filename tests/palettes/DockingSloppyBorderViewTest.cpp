/*
 * Checks how a sloppy border's colour is chosen and passed on. A scripted dialog replaces the real
 * one through the dialog factory, so a click or a menu trigger runs to its result inside the test.
 * After each run the colour is read from the pane, from the grid and mostly from the button too,
 * and at the end from the entry posted when the grid applies a border.
 */
#include "MaterialPaletteFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasSloppyColorSource.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "palettes/DockingSloppyBorderThumbnailView.h"
#include "palettes/DockingSloppyBorderView.h"
#include "platform/Color.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace materialfixtures;

namespace {

// A colour dialog that picks one colour and ends with the given result.
struct SloppyScriptedDialog : ColorSelectWindowController {
    SloppyScriptedDialog(const ColorRGB& pick, int result) : m_pick(pick), m_result(result) {}
    // Feeds the pick and returns at once instead of running a modal loop. The pick is handed over
    // even when the result is 0, so the pane has to decide by the result and not by the pick.
    // Dividing by 255.0 turns a component of 255 into 1.0.
    int exec() override
    {
        loadWindow();
        handleFullColorSelect(platform::Color::sRGB(m_pick.selectColorRed() / 255.0, m_pick.selectColorGreen() / 255.0,
                                                    m_pick.selectColorBlue() / 255.0));
        setResult(m_result);
        return m_result;
    }
    ColorRGB m_pick;
    int m_result;
};

// Swaps the dialog factory for one scope and puts the previous one back at its end. The factory
// holds its own copies of the pick and the result.
class ScopedSloppyDialog {
public:
    ScopedSloppyDialog(const ColorRGB& pick, int result)
        : m_previous(editors::setColorSelectWindowFactory(
              [pick, result](QWidget*) { return std::make_unique<SloppyScriptedDialog>(pick, result); }))
    {
    }
    ~ScopedSloppyDialog() { editors::setColorSelectWindowFactory(m_previous); }

private:
    editors::ColorSelectWindowFactory m_previous;
};

} // namespace

TEST(DockingSloppyBorderView, TheColourStartsBlackChangesOnlyOnOkAndTravelsWithApplyAndDrags)
{
    const QString folder = TKRUtils::sloppyBorderRootFolderPath() + "/Cat";
    const QString border = writeSloppyBorder(folder, "wave");
    PaneHolder holder(palettes::kTabSloppyBorder, folder);
    auto& pane = dynamic_cast<DockingSloppyBorderView&>(*holder.pane);
    DockingSloppyBorderThumbnailView& grid = *pane.sloppyBorderThumbnailView();
    const CanvasSloppyColorSource& source = grid;
    EXPECT_EQ(pane.sloppyColor(), ColorRGB::blackColorRGB());
    EXPECT_EQ(source.sloppyColor(), ColorRGB::blackColorRGB());
    EXPECT_EQ(pane.colorButton()->selectColorRGB(), ColorRGB::blackColorRGB());

    const ColorRGB red(255, 0, 0);
    {
        ScopedSloppyDialog cancelled(red, 0);
        pane.colorButton()->click();
    }
    EXPECT_EQ(pane.sloppyColor(), ColorRGB::blackColorRGB()) << "a cancelled dialog keeps the colour";
    EXPECT_EQ(source.sloppyColor(), ColorRGB::blackColorRGB());
    {
        // The menu's colour item runs the same dialog.
        ScopedSloppyDialog chosen(red, 1);
        pane.menuAction("STR_MENU_SB_COLOR")->trigger();
    }
    EXPECT_EQ(pane.sloppyColor(), red);
    EXPECT_EQ(source.sloppyColor(), red) << "a drop onto a page asks the grid";
    EXPECT_EQ(pane.colorButton()->selectColorRGB(), red);

    ASSERT_TRUE(waitForGrid(&grid));
    selectFiles(&grid, {border});
    // The recorder has to exist before apply, or the post would be missed.
    Posts posts({canvas::kApplySloppyBorder});
    grid.apply();
    ASSERT_EQ(posts.size(), 1u);
    const QVariantMap entry = posts.lastObject().value(0).toMap();
    EXPECT_EQ(entry.value(canvas::kSloppyFilePathKey).toString(), folder + "/wave.jpg");
    EXPECT_EQ(entry.value(canvas::kSloppyColorKey).value<ColorRGB>(), red);
}

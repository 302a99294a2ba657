/*
 * Checks how the tool and align palettes turn a column count into a button grid and a window size.
 * The count can come from the system settings, from a stored window record or from dragging an
 * edge, and each source has its own rule for values that do not fit. The sizes expected here
 * follow one sum: 8 + 34 per column wide and 20 + 34 per row high, with 14 tool buttons and 13
 * align buttons. Both palettes are reached through their common base, so one table can cover the
 * two.
 */
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/ui/MouseOverButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {

QVariantMap settingsWith(const char* section, const char* key, const QVariant& value)
{
    // Two levels: the section name leads to a map that holds the one key.
    return {{QLatin1String(section), QVariantMap{{QLatin1String(key), value}}}};
}

// Presses at a point of the view, moves by delta with the button held, releases.
void dragEdge(QWidget* view, const QPointF& local, const QPointF& delta)
{
    const QPointF global = view->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    // A move names no button as its cause but lists the left one as held, which is what makes it a
    // drag. Local and global positions shift by the same delta.
    QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

std::unique_ptr<canvas::ButtonPalettePanel> makePanel(bool tool, const QVariantMap& settings = {})
{
    if (tool)
        return std::make_unique<ToolButtonsPanel>(settings, std::nullopt);
    return std::make_unique<TKRAlignButtonsPanel>(settings, std::nullopt);
}

} // namespace

TEST(ButtonPaletteTest, CreationSizeFollowsTheSystemSettingsLine)
{
    struct Case {
        const char* name;
        QVariantMap settings;
        bool tool;
        QSizeF size;
    };
    // A count is taken when it divides the buttons evenly: 14 / 7 leaves two rows, so 8 + 7 * 34 =
    // 246 by 20 + 2 * 34 = 88. Anything else, 0, text and a missing section included, ends in one
    // column. The 13 align buttons divide by 1 and 13 alone.
    const Case cases[] = {
        {"tool 7", settingsWith("TOOLBAR", "TOOLBAR_LINE", "7"), true, {246, 88}},
        {"tool 5 divides nothing", settingsWith("TOOLBAR", "TOOLBAR_LINE", "5"), true, {42, 496}},
        {"tool 0", settingsWith("TOOLBAR", "TOOLBAR_LINE", "0"), true, {42, 496}},
        {"tool text", settingsWith("TOOLBAR", "TOOLBAR_LINE", "seven"), true, {42, 496}},
        {"tool no section", {}, true, {42, 496}},
        {"align 13", settingsWith("ALIGN", "ALIGN_LINE", "13"), false, {450, 54}},
        {"align 1", settingsWith("ALIGN", "ALIGN_LINE", "1"), false, {42, 462}},
        {"align 5", settingsWith("ALIGN", "ALIGN_LINE", "5"), false, {42, 462}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel(c.tool, c.settings);
        EXPECT_EQ(panel->creationSize(), c.size);
        EXPECT_EQ(panel->frame().size(), c.size);
        EXPECT_EQ(panel->frame().x(), 20);
    }
}

TEST(ButtonPaletteTest, StoredColumnCountsAreNormalisedAndClamped)
{
    struct Case {
        const char* name;
        QVariant stored;
        bool tool;
        int columns;
        QSize size;
    };
    // A stored count need not divide the buttons, but drops to the fewest columns that keep its
    // number of rows: 14 tool buttons in 6 columns need 3 rows, and so do 5 columns, while 4
    // columns need 4 rows. Larger values stop at one row, and 0 or less gives one column. A stored
    // string counts as 0, unlike the settings line, where text holding a number is read.
    const Case cases[] = {
        {"tool 6 becomes 5", 6, true, 5, {178, 122}},
        {"tool 4 stays", 4, true, 4, {144, 156}},
        {"tool 9 becomes 7", 9, true, 7, {246, 88}},
        {"tool 30 becomes 14", 30, true, 14, {484, 54}},
        {"tool 0 gives 1", 0, true, 1, {42, 496}},
        {"tool text reads 0", QStringLiteral("6"), true, 1, {42, 496}},
        {"align 6 becomes 5", 6, false, 5, {178, 122}},
        {"align 20 becomes 13", 20, false, 13, {450, 54}},
        {"align -3 gives 1", -3, false, 1, {42, 462}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel(c.tool);
        const QVariantMap record{{"x", 100}, {"y", 200}, {"visible", 0}, {"buttonCountWidth", c.stored}};
        EXPECT_TRUE(panel->loadWindow(record));
        EXPECT_EQ(panel->paletteView()->buttonCountWidth(), c.columns);
        EXPECT_EQ(panel->frame(), QRectF(QPointF(100, 200), QSizeF(c.size)));
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST(ButtonPaletteTest, ButtonsReflowInThirtyFourPointCells)
{
    ToolButtonsPanel panel({}, std::nullopt);
    ToolButtonsView* view = panel.toolBarPanelView();
    // Buttons run row by row, so number 7 in five columns is in row 1, column 2, and 14 buttons
    // need 3 rows.
    view->setButtonCountWidth(5);
    EXPECT_EQ(view->buttonCountHeight(), 3);
    EXPECT_EQ(view->button(0)->geometry(), QRect(4, 18, 34, 34));
    EXPECT_EQ(view->button(7)->geometry(), QRect(4 + 2 * 34, 18 + 34, 34, 34));
    EXPECT_EQ(view->button(13)->geometry(), QRect(4 + 3 * 34, 18 + 2 * 34, 34, 34));
    // A new layout keeps each button's enabled and on states.
    view->enableButton(7, true);
    view->setButtonCountWidth(2);
    EXPECT_TRUE(view->isButtonEnabled(7));
    EXPECT_FALSE(view->isButtonEnabled(6));
    // Nothing in this test switches button 2 on, so this is the state it was created with.
    EXPECT_TRUE(view->isButtonOn(2));
    EXPECT_EQ(view->button(7)->geometry(), QRect(4 + 34, 18 + 3 * 34, 34, 34));
}

TEST(ButtonPaletteTest, EdgeDragsReflowTheGridAndKeepTheTopLeftCorner)
{
    struct Case {
        const char* name;
        bool tool;
        bool rightEdge;
        QPointF delta;
        QSize size;
    };
    // The new size is cut down to whole cells. From 42 wide, 40 more gives 82, and (82 - 8) / 34
    // holds 2 columns, thus 7 rows; 30 more still holds one. For the align palette 462 - 340 = 122
    // leaves 3 rows, which need 5 columns. A drag to more columns than buttons, or to less than
    // one row, changes nothing.
    const Case cases[] = {
        {"tool right edge by 40", true, true, {40, 0}, {76, 258}},
        {"tool right edge by 30", true, true, {30, 0}, {42, 496}},
        {"tool right edge past the limit", true, true, {600, 0}, {42, 496}},
        {"align bottom edge up by 340", false, false, {0, -340}, {178, 122}},
        {"align bottom edge up past the cell", false, false, {0, -450}, {42, 462}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel(c.tool);
        panel->orderFront();
        const QRect before = panel->geometry();
        QWidget* view = panel->paletteView();
        // Three points inside the edge, which is still on the strip that starts a resize.
        const QPointF start = c.rightEdge ? QPointF(view->width() - 3, 100) : QPointF(10, view->height() - 3);
        dragEdge(view, start, c.delta);
        EXPECT_EQ(panel->geometry().size(), c.size);
        EXPECT_EQ(panel->geometry().topLeft(), before.topLeft());
        EXPECT_EQ(view->size(), c.size);
    }
}

TEST(ButtonPaletteTest, ResizePointerShowsOverTheEdgeStrips)
{
    TKRAlignButtonsPanel panel({}, std::nullopt);
    panel.orderFront();
    QWidget* view = panel.paletteView();
    auto hover = [view](QPointF local) {
        // No button is held, so the view sees a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, local, view->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        return view->cursor().shape();
    };
    EXPECT_EQ(hover({double(view->width() - 2), 100}), Qt::SizeHorCursor);
    EXPECT_EQ(hover({10, double(view->height() - 2)}), Qt::SizeVerCursor);
    // Near the top the right edge is no resize strip, and the pointer has to return from the
    // resize shape to the arrow.
    EXPECT_EQ(hover({double(view->width() - 2), 10}), Qt::ArrowCursor);
}

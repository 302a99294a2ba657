/*
 * Clicks on the bar and the field of the colour dialog and checks the arrow height, the cross
 * position and the colours handed out. A pick goes from the mouse event through the notification
 * centre into the fixture's picks list, while colours given from outside go straight to the
 * setters of both views. The two views depend on each other: the field supplies hue and
 * saturation, the bar supplies lightness. Heights count up from the bottom of a view, so the
 * fixture turns them into Qt's downward y before clicking.
 */
#include "editors/ColorBarView.h"

#include "editors/ColorPaletteView.h"
#include "editors/ColorSelectWindowController.h"
#include "editors/EditorsKeys.h"
#include "foundation/TKRUtils_colour.h"
#include "platform/NotificationCenter.h"

#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    // The counter has no parent. Qt drops the filter when the counter is destroyed, so it may go
    // before the widget does.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
    int paints = 0;
};

// Takes the hue in degrees, lightness and saturation from 0 to 1. QColor does the rounding to 8
// bits.
ColorRGB expectedHLS(int hue, double lightness, double saturation)
{
    double r = 0, g = 0, b = 0;
    TKRUtils::HLStoRGB(hue, lightness, saturation, &r, &g, &b);
    const QColor c = QColor::fromRgbF(float(r), float(g), float(b));
    return ColorRGB(c.red(), c.green(), c.blue());
}

// Picks are rendered 8-bit colours: a computed colour may differ by a step or two.
void expectNear(const ColorRGB& actual, const ColorRGB& expected)
{
    EXPECT_LE(std::abs(actual.selectColorRed() - expected.selectColorRed()), 2);
    EXPECT_LE(std::abs(actual.selectColorGreen() - expected.selectColorGreen()), 2);
    EXPECT_LE(std::abs(actual.selectColorBlue() - expected.selectColorBlue()), 2);
}

class ColorPickerViewsTest : public ::testing::Test {
protected:
    ColorPickerViewsTest()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        m_guard = platform::ObserverGuard(center, center.addObserver(editors::kColorSelectNotification, nullptr,
                                                                     [this](const platform::Notification& n) {
                                                                         picks.append(n.userInfo.value(editors::kSelectedColor)
                                                                                          .value<ColorRGB>());
                                                                     }));
        m_dialog.show();
        // EXPECT is used because GoogleTest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
        m_dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kFullTab);
    }
    ColorBarView* bar() { return m_dialog.colorBarView(); }
    ColorPaletteView* field() { return m_dialog.paletteView(); }
    void give(double r, double g, double b)
    {
        const platform::Color color = platform::Color::sRGB(r, g, b);
        bar()->setColorBarColor(color);
        field()->setColorPaletteColor(color);
    }
    // Qt positions of y-up view heights.
    static QPoint inField(int x, int y) { return {x, ColorPaletteView::kHeight - 1 - y}; }
    // The x of 10 is arbitrary, only the height matters. Height 0 is the bottom pixel row, kHeight
    // - 1 in Qt's terms.
    static QPoint inBar(int y) { return {10, ColorBarView::kHeight - 1 - y}; }
    // Press and release both pick, so the last entry is the one from the release. The -1 colour
    // stands for no pick and equals no real colour.
    ColorRGB pickField(QPoint at)
    {
        QTest::mousePress(field(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(field(), Qt::LeftButton, {}, at);
        return picks.isEmpty() ? ColorRGB(-1, -1, -1) : picks.last();
    }
    ColorRGB pickBar(QPoint at)
    {
        QTest::mousePress(bar(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar(), Qt::LeftButton, {}, at);
        return picks.isEmpty() ? ColorRGB(-1, -1, -1) : picks.last();
    }

    QList<ColorRGB> picks;
    ColorSelectWindowController m_dialog;
    // Declared last so that it is destroyed first, before the list its callback appends to.
    platform::ObserverGuard m_guard;
};

} // namespace

TEST_F(ColorPickerViewsTest, AnOutsideColourPlacesTheArrowAndTheCross)
{
    struct Case {
        double r, g, b;
        qint64 arrow;
        QPointF cross;
    };
    // The arrow stands at 7 + 160 * lightness: pure red has lightness 0.5, so 7 + 80 = 87. The
    // cross is at hue and 160 * saturation, so blue gives (240, 160), and greys, having neither,
    // give (0, 0).
    const Case cases[] = {{0, 0, 0, 7, {0, 0}},         {1, 1, 1, 167, {0, 0}},     {1, 0, 0, 87, {0, 160}},
                          {0, 0, 1, 87, {240, 160}},    {0.5, 0.5, 0.5, 87, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        give(c.r, c.g, c.b);
        EXPECT_EQ(bar()->selectedHeight(), c.arrow);
        EXPECT_EQ(field()->mousePoint(), c.cross);
        EXPECT_FALSE(field()->isActive());
    }
    EXPECT_TRUE(picks.isEmpty()) << "colours from outside are not handed back";
    // The bands show the hue and saturation: black at the bottom, white at the top.
    EXPECT_EQ(bar()->bandColor(0), QColor(Qt::black));
    // Bands are numbered without the arrow's offset of 7, so band 160 belongs to arrow height 167.
    EXPECT_EQ(bar()->bandColor(160), QColor(Qt::white));
}

TEST_F(ColorPickerViewsTest, TheSameColourTwiceDoesNotRedrawTheBar)
{
    PaintCounter counter(bar());
    bar()->setColorBarColor(platform::Color::sRGB(0.2, 0.3, 0.4));
    // No event loop runs between the setter and this read, so the count only rises if the bar
    // paints inside the setter.
    const int once = counter.paints;
    EXPECT_GE(once, 1);
    bar()->setColorBarColor(platform::Color::sRGB(0.2, 0.3, 0.4));
    EXPECT_EQ(counter.paints, once);
    bar()->setColorBarColor(platform::Color());
    EXPECT_GT(counter.paints, once) << "no colour only redraws";
}

TEST_F(ColorPickerViewsTest, DragsOutsideTheViewsPickTheirEdges)
{
    give(1, 0, 0); // arrow at lightness 0.5
    // A point below the field is clamped to height 0, which is saturation 0. Hue 100 then has no
    // effect and the pick is a grey.
    const ColorRGB grey = pickField(QPoint(100, ColorPaletteView::kHeight + 30));
    EXPECT_EQ(field()->mousePoint(), QPointF(100, 0));
    expectNear(grey, expectedHLS(100, 0.5, 0));
    // expectNear would let a slight tint through, so the two components are also compared exactly.
    EXPECT_EQ(grey.selectColorRed(), grey.selectColorBlue());

    // Past the right edge the hue stops at 359, not 360, and above the top the saturation stops at
    // 160, which is full.
    const ColorRGB edge = pickField(QPoint(ColorPaletteView::kWidth + 40, -20));
    EXPECT_EQ(field()->mousePoint(), QPointF(359, 160));
    expectNear(edge, expectedHLS(359, 0.5, 1));
    EXPECT_EQ(bar()->selectedHeight(), 87) << "a field pick keeps the arrow";

    EXPECT_EQ(pickBar(QPoint(10, -15)), ColorRGB(255, 255, 255));
    EXPECT_EQ(bar()->selectedHeight(), 167);
    EXPECT_EQ(pickBar(QPoint(10, ColorBarView::kHeight + 15)), ColorRGB(0, 0, 0));
    EXPECT_EQ(bar()->selectedHeight(), 7);
    EXPECT_FALSE(field()->isActive()) << "a bar pick turns the cross off";
}

// At lightness 0 any hue and saturation come out black, yet the pick still counts: the cross turns
// active and the dialog takes the colour.
TEST_F(ColorPickerViewsTest, AFieldPickAtLightnessZeroHandsBlack)
{
    give(0, 0, 0);
    EXPECT_EQ(pickField(inField(200, 120)), ColorRGB(0, 0, 0));
    EXPECT_EQ(bar()->selectedHeight(), 7);
    EXPECT_TRUE(field()->isActive());
    EXPECT_EQ(m_dialog.colorRGB(), ColorRGB(0, 0, 0));
}

TEST_F(ColorPickerViewsTest, PicksReadTheSameBandsAndCellsAtEitherScale)
{
    // Starts from blue at either scale, which puts the arrow at 87, so the four field picks are
    // made at lightness 0.5. The last of them leaves hue 181 and saturation 80 / 160 = 0.5 for the
    // bar picks that follow.
    const auto run = [this](int scale) {
        field()->setRenderScale(scale);
        bar()->setRenderScale(scale);
        QList<ColorRGB> results;
        give(0, 0, 1);
        for (const QPoint at : {inField(0, 0), inField(30, 40), inField(359, 160), inField(181, 80)})
            results.append(pickField(at));
        // Covers both ends of the bar, the heights one step inside them and some between.
        for (int height : {7, 8, 50, 87, 120, 166, 167})
            results.append(pickBar(inBar(height)));
        return results;
    };
    const QList<ColorRGB> once = run(1);
    // The scales have to agree exactly, without the tolerance of expectNear. Entries 0 to 3 are
    // field picks and the rest bar picks, so entry 4 + 2 is height 50.
    EXPECT_EQ(run(2), once);
    // The field hands the cell's hue and saturation at the arrow's lightness.
    expectNear(once[1], expectedHLS(30, 0.5, 40 / 160.0));
    // The bar hands its hue and saturation at the arrow's lightness.
    expectNear(once[4 + 2], expectedHLS(181, (50 - 7) / 160.0, 0.5));
}

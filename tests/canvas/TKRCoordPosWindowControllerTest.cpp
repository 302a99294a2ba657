/*
 * Checks the small readout window shown beside the pointer, which is placed first and then given
 * text. The unit chooses its starting width, point text resizes just the view inside it, and
 * rectangle text resizes the window as well. Vertical positions grow upwards in its frame, so the
 * frame's origin is the lower-left corner.
 */
#include "canvas/TKRCoordPosWindowController.h"

#include "foundation/TKRUtils_units.h"

#include <gtest/gtest.h>

TEST(TKRCoordPosWindowControllerTest, ReadoutSizeFollowsTheUnitBesideThePointer)
{
    TKRCoordPosWindowController readout;
    EXPECT_TRUE(readout.window()->windowFlags().testFlag(Qt::WindowTransparentForInput));
    // Qt keeps the opacity in steps of 1/255, so an exact comparison with 0.96 could fail.
    EXPECT_NEAR(readout.window()->windowOpacity(), 0.96, 0.01);
    struct Case {
        int unit;
        double width;
    };
    // The unknown unit 99 falls back to the width 73.
    const Case cases[] = {{foundation::Millimetre, 70}, {foundation::Percent, 61}, {foundation::Inch, 73},
                          {foundation::Pixel, 73}, {99, 73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        readout.setPositionAndViewSize(QPointF(300, 400), c.unit);
        EXPECT_EQ(readout.frame(), QRectF(305, 395, c.width, 20));
    }
    // Later moves put the upper-left corner there.
    readout.setPosition(QPointF(100, 200));
    // The top is 5 below the pointer, at 195, so with height 20 the origin is at 175. The width 73
    // remains from the last case.
    EXPECT_EQ(readout.frame(), QRectF(105, 195 - 20, 73, 20));
}

TEST(TKRCoordPosWindowControllerTest, TextsSizeTheViewAndForRectsTheWindow)
{
    TKRCoordPosWindowController readout;
    readout.setPositionAndViewSize(QPointF(300, 400), foundation::Millimetre);
    const QString text = QStringLiteral("X 12.50  Y 3.25 mm");
    const QSizeF expected = readout.coordPosView()->textSize(text) + QSizeF(5, 5);
    readout.drawPointData(text);
    EXPECT_EQ(readout.coordPosView()->strPoint(), text);
    EXPECT_EQ(readout.coordPosView()->size(), expected.toSize());
    // The window keeps its 70 by 20 although the view has grown to the text.
    EXPECT_EQ(readout.frame().size(), QSizeF(70, 20));

    const QString lines = QStringLiteral("first line\nsecond, longer line");
    const QSizeF rect = readout.coordPosView()->textSize(lines) + QSizeF(5, 5);
    readout.drawRectData(lines);
    EXPECT_EQ(readout.frame(), QRectF(QPointF(305, 395), rect.toSize()));

    // No text changes nothing.
    readout.drawRectData(QString());
    readout.drawPointData(QString());
    EXPECT_EQ(readout.coordPosView()->strPoint(), lines);
    EXPECT_EQ(readout.frame(), QRectF(QPointF(305, 395), rect.toSize()));
    EXPECT_EQ(readout.coordPosView()->drawRectData(QString()), QSizeF());
}

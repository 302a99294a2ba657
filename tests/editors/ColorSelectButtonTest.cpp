/*
 * Checks the button's stored colour and, by grabbing it as an image, its painted fill and outer
 * frame.
 */
#include "editors/ColorSelectButton.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(ColorSelectButton, ShowsItsOwnCopyOfTheColourInsideTwoFrames)
{
    ColorSelectButton button;
    button.resize(40, 24);
    EXPECT_EQ(button.selectColorRGB(), ColorRGB(0, 0, 0));
    ColorRGB color(200, 40, 10);
    button.setSelectColorRGB(color);
    // Changing the caller's object afterwards must not reach the button.
    color.setSelectColorRed(1);
    EXPECT_EQ(button.selectColorRGB(), ColorRGB(200, 40, 10));

    const QImage enabled = button.grab().toImage();
    EXPECT_EQ(enabled.pixelColor(20, 12), QColor(200, 40, 10));
    const int enabledFrame = qGray(enabled.pixel(0, 12));
    EXPECT_LT(enabledFrame, 128) << "outer frame";

    button.setSelectRGBColor(RGBColor{1, 2, 3});
    EXPECT_EQ(button.selectColorRGB(), ColorRGB(1, 2, 3));
    button.setEnabled(false);
    // Compared with the enabled frame's grey, so no exact shade is fixed.
    EXPECT_GT(qGray(button.grab().toImage().pixel(0, 12)), enabledFrame) << "grey when disabled";
}

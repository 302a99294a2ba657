#include "model/objects/EffectImageMethod.h"
#include "model/objects/ImageEffect.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EffectImageMethod, TransparencyMaskImage)
{
    const QRectF rect(0, 0, 100, 20);
    // Flat: half the alpha everywhere, black.
    const QImage flat = objects::initTransparencyMaskImage(rect, rect, 0.5, false, 0, 1, 1);
    ASSERT_EQ(flat.size(), QSize(100, 20));
    EXPECT_NEAR(qAlpha(flat.pixel(50, 10)), 128, 1);
    EXPECT_EQ(qRed(flat.pixel(50, 10)) + qGreen(flat.pixel(50, 10)) + qBlue(flat.pixel(50, 10)), 0);

    // At 0 degrees the gradation runs from the right edge leftwards: 20 % at
    // the start, 60 % half way, and the far half stays fully visible.
    const QImage half = objects::initTransparencyMaskImage(rect, rect, 0.2, true, 0, 0.5, 0.6);
    ASSERT_EQ(half.size(), QSize(100, 20));
    EXPECT_NEAR(qAlpha(half.pixel(99, 10)), 0.2 * 255, 4);
    EXPECT_NEAR(qAlpha(half.pixel(51, 10)), 0.6 * 255, 4);
    EXPECT_EQ(qAlpha(half.pixel(25, 10)), 255);
    EXPECT_EQ(qAlpha(half.pixel(0, 10)), 255);

    // The whole length: no opaque rest.
    const QImage whole = objects::initTransparencyMaskImage(rect, rect, 0.2, true, 0, 1, 0.6);
    EXPECT_NEAR(qAlpha(whole.pixel(0, 10)), 0.6 * 255, 4);

    // The record's angle is relative to the object: -90 on an object turned by
    // 90 is 0 on the page.
    ImageEffect e;
    e.setInvisibleApplyRate(20);
    e.setInvisibleIsGradation(true);
    e.setInvisibleAngles(-90);
    e.setInvisibleGradationRate(50);
    e.setInvisibleFadeinRate(60);
    EXPECT_EQ(objects::initTransparencyMaskImage(rect, rect, 90, e), half);

    // The mask rectangle is taken relative to the image's origin.
    const QImage offset = objects::initTransparencyMaskImage(QRectF(10, 10, 20, 20), QRectF(20, 10, 10, 20), 1, false, 0, 1, 1);
    EXPECT_EQ(qAlpha(offset.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(offset.pixel(15, 5)), 255);

    EXPECT_TRUE(objects::initTransparencyMaskImage(QRectF(0, 0, 0, 20), rect, 1, false, 0, 1, 1).isNull());
    EXPECT_TRUE(objects::initTransparencyMaskImage(QRectF(0, 0, NAN, 20), rect, 1, false, 0, 1, 1).isNull());
    EXPECT_TRUE(objects::initTransparencyMaskImage(QRectF(0, 0, 1e6, 1e6), rect, 1, false, 0, 1, 1).isNull());
}

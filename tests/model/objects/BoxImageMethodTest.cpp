/*
 * Checks the helpers that turn image files into alpha masks and coloured frames, and the one that
 * resizes images. The mask and frame tests write PNG rows with one case per column, load them by
 * path and compare the alpha of each column with a value worked out by hand. Input that cannot
 * give an image, such as a missing file or an empty size, has to give a null image.
 */
#include "BoxTestSupport.h"

#include "model/objects/BoxImageMethod.h"

#include <gtest/gtest.h>

namespace {

// Straight-alpha pixels, one per column.
QImage row(const QList<QColor>& colors)
{
    // A new QImage is uninitialised; the loop sets every pixel because the image is one row high.
    QImage image(int(colors.size()), 1, QImage::Format_RGBA8888);
    for (int x = 0; x < colors.size(); ++x)
        image.setPixelColor(x, 0, colors[x]);
    return image;
}

int alphaAt(const QImage& image, int x, int y = 0) { return qAlpha(image.pixel(x, y)); }

} // namespace

TEST(BoxImageMethod, StencilAlphaIsTheGrey)
{
    const QString path =
        boxtest::writePng("stencil.png", row({Qt::white, Qt::black, QColor(30, 60, 91), QColor(255, 0, 0)}));
    const QImage mask = objects::initStencilImageWithPath(path, 0);
    ASSERT_EQ(mask.size(), QSize(4, 1));
    // The grey is the plain mean of the three channels, cut to an integer: 181 / 3 gives 60, and
    // pure red gives 85.
    const int expected[] = {255, 0, (30 + 60 + 91) / 3, 255 / 3};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(alphaAt(mask, x), expected[x]);
        // The OR is 0 only if all three channels are 0, so the mask has to be black.
        EXPECT_EQ(qRed(mask.pixel(x, 0)) | qGreen(mask.pixel(x, 0)) | qBlue(mask.pixel(x, 0)), 0);
    }
    EXPECT_TRUE(objects::initStencilImageWithPath(boxtest::sandboxPath("none.png"), 0).isNull());
}

TEST(BoxImageMethod, SloppyBorderFrameAndMask)
{
    // Base alpha 255, 255, 128, 0 over pattern greys 0, 200, 200, 200.
    const QString base = boxtest::writePng(
        "base.png", row({QColor(0, 0, 0, 255), QColor(0, 0, 0, 255), QColor(0, 0, 0, 128), QColor(0, 0, 0, 0)}));
    const QString pattern = boxtest::writePng(
        "pattern.png", row({QColor(0, 0, 0), QColor(200, 200, 200), QColor(200, 200, 200), QColor(200, 200, 200)}));
    QImage mask;
    const QImage frame = objects::initSloppyBorderImage(base, pattern, ColorRGB(10, 20, 300), 0, &mask, nullptr);
    ASSERT_EQ(frame.size(), QSize(4, 1));
    ASSERT_EQ(mask.size(), QSize(4, 1));
    struct Expect {
        int maskAlpha;
        int frameAlpha;
    };
    // In the third column the grey 200 leaves 55 of 255 for the mask. Scaled by the base alpha
    // 128, that is 27.6, cut to 27; the frame gets 200 scaled the same way, 100.4, cut to 100.
    const Expect expected[] = {
        {255, 0},                              // opaque base: the mask is opaque whatever the grey
        {255, 200},
        {int(55.0f * 128.0f / 255.0f), int(128.0f / 255.0f * 200.0f)},
        {0, 0},
    };
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(alphaAt(mask, x), expected[x].maskAlpha);
        EXPECT_EQ(alphaAt(frame, x), expected[x].frameAlpha);
    }
    // Straight alpha: the colour stays whole under any alpha; 300 is taken as 255.
    EXPECT_EQ(frame.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(frame.pixelColor(1, 0).rgb(), QColor(10, 20, 255).rgb());

    // A pattern of another size is stretched to the base.
    QImage wide(8, 2, QImage::Format_RGBA8888);
    // With one grey throughout, stretching gives 200 in each column however the pixels are
    // blended.
    wide.fill(QColor(200, 200, 200));
    const QString widePattern = boxtest::writePng("wide.png", wide);
    const QImage stretched = objects::initSloppyBorderImage(base, widePattern, ColorRGB(), 0, nullptr, nullptr);
    ASSERT_EQ(stretched.size(), QSize(4, 1));
    EXPECT_EQ(alphaAt(stretched, 1), 200);

    // Either file missing: nothing.
    mask = QImage(1, 1, QImage::Format_RGBA8888);
    EXPECT_TRUE(objects::initSloppyBorderImage(base, boxtest::sandboxPath("none.png"), ColorRGB(), 0, &mask, nullptr)
                    .isNull());
    // The mask was set to a real 1 x 1 image before the call, so a null one proves that the
    // failing call cleared it.
    EXPECT_TRUE(mask.isNull());
}

TEST(BoxImageMethod, ResizeStretchesToTheExactSize)
{
    QImage image(40, 10, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    const QImage resized = objects::newResizeCGImage(image, 7, 30);
    EXPECT_EQ(resized.size(), QSize(7, 30));
    EXPECT_EQ(resized.format(), image.format());
    EXPECT_TRUE(objects::newResizeCGImage(image, 0, 5).isNull());
    EXPECT_TRUE(objects::newResizeCGImage(QImage(), 5, 5).isNull());
    // This would be 2^40 pixels, or 4 TiB at four bytes each, so the request has to be turned
    // down.
    EXPECT_TRUE(objects::newResizeCGImage(image, 1 << 20, 1 << 20).isNull());
    EXPECT_FALSE(objects::initLayoutBoxImage().isNull());
    EXPECT_FALSE(TKRBoxObject::layoutBoxImage().isNull());
}

/*
 * Joins small one-colour pictures with AddImageMethod::imageCreatedWithSize and probes single
 * pixels of the result. As each piece has its own colour, a pixel shows which piece covers it, and
 * a transparent one shows that none does.
 */
#include "app/windows/AddImageMethod.h"

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// PNG is lossless, so the colours can be compared exactly after loading. Calling it again with the
// same name overwrites the file.
QString piece(const char* name, int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = testsupport::sandboxDir() + QStringLiteral("/piece_%1.png").arg(QLatin1String(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

TEST(AddImageMethod, EndsKeepTheirSizeAndOnlyTheCentreStretches)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    const QString left = piece("left", 4, 10, red);
    const QString right = piece("right", 6, 10, blue);
    // Shorter than the image: below it the image stays clear.
    const QString center = piece("center", 2, 8, green);
    auto pixel = [](const QImage& image, int x, int y) { return image.pixel(x, y); };

    // Exactly the two ends: side by side, no centre.
    const QImage ends = AddImageMethod::imageCreatedWithSize(QSize(10, 10), left, right, center);
    ASSERT_EQ(ends.size(), QSize(10, 10));
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(ends, x, 2), x < 4 ? red : blue);
    }

    const QImage wide = AddImageMethod::imageCreatedWithSize(QSize(30, 10), left, right, center);
    ASSERT_EQ(wide.size(), QSize(30, 10));
    struct Probe {
        int x, y;
        QRgb expected;
    };
    // At width 30 the left end covers x 0 to 3, the centre 4 to 23 and the right end 24 to 29. The
    // probes sit at these borders, and at rows 8 and 9, below the centre's 8 rows.
    const Probe probes[] = {
        {0, 5, red},   {3, 9, red},    {4, 0, green}, {23, 7, green}, {12, 3, green},
        {24, 0, blue}, {29, 9, blue},  {4, 8, qRgba(0, 0, 0, 0)},    {23, 9, qRgba(0, 0, 0, 0)},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(pixel(wide, probe.x, probe.y), probe.expected);
    }

    // A piece that cannot be read leaves its place clear.
    const QImage missing = AddImageMethod::imageCreatedWithSize(QSize(20, 10), left, right, QStringLiteral("/none.png"));
    // At width 20 the centre would cover x 4 to 13.
    EXPECT_EQ(missing.pixel(10, 5), qRgba(0, 0, 0, 0));
    EXPECT_EQ(missing.pixel(0, 5), red);
}

/*
 * Exercises a colour of three integer channels: building it from doubles, setting and reading
 * channels, validating proposed values and passing through a keyed archive. The setters keep
 * out-of-range numbers; the validator is what limits them to 0 to 255.
 */
#include "foundation/ColorRGB.h"

#include "platform/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

ColorRGB roundTrip(const platform::ArchiveEncoder& encoder)
{
    // If no decoder can be made, the failure is recorded and (-1, -1, -1) is returned, which
    // neither caller expects.
    const auto decoder = platform::ArchiveDecoder::fromData(encoder.encodedData(), {ColorRGB::archiveClassName()});
    EXPECT_TRUE(decoder);
    return decoder ? ColorRGB(*decoder) : ColorRGB(-1, -1, -1);
}

} // namespace

TEST(ColorRGB, ConstructionSettersAndValidation)
{
    const ColorRGB made = ColorRGB::colorRGBWithRed(12.9, -0.5, 255.99);
    EXPECT_EQ(made, ColorRGB(12, 0, 255));
    EXPECT_EQ(ColorRGB::blackColorRGB(), ColorRGB(0, 0, 0));
    EXPECT_EQ(ColorRGB::whiteColorRGB(), ColorRGB(255, 255, 255));

    ColorRGB c;
    c.setSelectColorRed(300);
    EXPECT_EQ(c.selectColorRed(), 300);
    c.setSelectColorRed(1, 2, 3);
    qint64 r = 0, b = 0;
    c.getSelectColorRed(&r, nullptr, &b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);

    const struct {
        QVariant proposed;
        // The proposed value is rewritten in place and the answer stays true. 256.2 becomes 255
        // and 0.7 becomes 0, but 255.9 passes with its fraction.
        double validated;
    } cases[] = {{300, 255}, {-4, 0}, {0, 0}, {128, 128}, {255.9, 255.9}, {0.7, 0}, {256.2, 255}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.proposed.toString().toStdString());
        QVariant v = k.proposed;
        EXPECT_TRUE(c.validateSelectColorGreen(v));
        EXPECT_EQ(v.toDouble(), k.validated);
    }

    EXPECT_FALSE(c.isEqualToColorRGB(nullptr));
    const ColorRGB copy = c;
    EXPECT_TRUE(c.isEqualToColorRGB(&copy));
}

TEST(ColorRGB, ArchivesThroughTheKeyedArchive)
{
    platform::ArchiveEncoder full(ColorRGB::archiveClassName());
    ColorRGB(255, 0, 7).encodeWithCoder(full);
    const ColorRGB back = roundTrip(full);
    const ColorRGB original(255, 0, 7);
    EXPECT_TRUE(back.isEqualToColorRGB(&original));

    platform::ArchiveEncoder partial(ColorRGB::archiveClassName());
    partial.encodeInt64(QStringLiteral("red"), 9);
    partial.encodeInt64(QStringLiteral("blue"), (1LL << 32) - 1); // a 32-bit -1
    // Green was not written and reads as 0. Blue, 4294967295, is taken as a signed 32-bit number.
    EXPECT_EQ(roundTrip(partial), ColorRGB(9, 0, -1));
}

/*
 * Pins how texts and variants become numbers and booleans. A number is read from the longest
 * leading part that parses, so trailing characters are ignored and a text without a number gives 0
 * instead of an error. Integers out of range stop at the limit of their type, while reals go to
 * infinity or to zero.
 */
#include "foundation/TextValues.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(TextValues, ReadTheLongestNumberPrefix)
{
    // Both readers get the same text but may stop at different places: in "3.75e2x" the int ends
    // at the point with 3, the double takes the exponent and gives 375. An exponent without
    // digits, as in "1e+", is left out.
    const struct {
        const char* text;
        int i;
        double d;
    } cases[] = {
        {"42", 42, 42},
        {"  \t-17abc", -17, -17},
        {"+8", 8, 8},
        {"3.75e2x", 3, 375},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {".5", 0, 0.5},
        {"5.", 5, 5},
        {".", 0, 0},
        {"-", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"- 5", 0, 0},
        {"0x1A", 0, 0},
        {"1,5", 1, 1},
        {"99999999999", std::numeric_limits<int>::max(), 99999999999.0},
        {"-99999999999", std::numeric_limits<int>::min(), -99999999999.0},
        {"2147483647", 2147483647, 2147483647.0},
        {"-2147483648", std::numeric_limits<int>::min(), -2147483648.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foundation::intValue(c.text), c.i);
        EXPECT_EQ(foundation::doubleValue(c.text), c.d);
    }
    EXPECT_EQ(foundation::integerValue("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(foundation::integerValue("99999999999999999999"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(foundation::floatValue("0.1"), 0.1f);
    // 7257 + 293/2048 needs 13 + 11 = 24 bits, the full precision of a float, so an error in the
    // last bit would show.
    EXPECT_EQ(foundation::floatValue("7257.14306640625"), 7257.14306640625f);
    EXPECT_TRUE(std::isinf(foundation::doubleValue("1e999")));
    EXPECT_LT(foundation::doubleValue("-1e999"), 0);
    EXPECT_EQ(foundation::doubleValue("1e-999"), 0.0);
    EXPECT_TRUE(std::isinf(foundation::floatValue("1e39")));
    EXPECT_TRUE(std::isinf(foundation::doubleValue(QString(400, QChar(u'9')))));
}

TEST(TextValues, BoolAndVariantReading)
{
    for (const char* yes : {"YES", "yes", "true", "T", "1", " 9", "-0002", "+7x", "y"})
        EXPECT_TRUE(foundation::boolValue(yes)) << yes;
    // Zeros are passed over before the deciding digit, so "-0002" above is true, but in "0.5" the
    // reading ends at the point.
    for (const char* no : {"NO", "false", "0", "", "  ", "-", "0.5", "abc"})
        EXPECT_FALSE(foundation::boolValue(no)) << no;

    EXPECT_EQ(foundation::intValue(QVariant(3.9)), 3);
    EXPECT_EQ(foundation::intValue(QVariant(-3.9)), -3);
    // 2^40 has 32 zero low bits, so plain narrowing would give 0 instead of the limit.
    EXPECT_EQ(foundation::intValue(QVariant(qint64(1) << 40)), std::numeric_limits<int>::max());
    EXPECT_EQ(foundation::intValue(QVariant(QString("12px"))), 12);
    EXPECT_EQ(foundation::intValue(QVariant(true)), 1);
    EXPECT_EQ(foundation::intValue(QVariant()), 0);
    EXPECT_EQ(foundation::intValue(QVariant(QVariantMap{})), 0);
    EXPECT_EQ(foundation::doubleValue(QVariant(QString(" 2.5"))), 2.5);
    EXPECT_TRUE(foundation::boolValue(QVariant(2)));
    EXPECT_FALSE(foundation::boolValue(QVariant(QString("NO"))));
}

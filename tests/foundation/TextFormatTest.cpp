/*
 * Runs printf-style formats with typed arguments through TextFormat::format and compares the
 * optional text that comes back. Each conversion has to match the kind and number of its
 * arguments, so a mismatch yields an empty optional where printf would have undefined behaviour.
 * The first test covers flags, widths, positions and refusals, then the optional decimal point and
 * the switch that admits %s. The second covers reals with the # flag.
 */
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

TEST(TextFormat, ChecksEveryConversionAgainstItsArgument)
{
    using A = foundation::TextFormat::Argument;
    // Integers are narrowed to the length the conversion names: 4294967297 is 2^32 + 1, so %d
    // keeps 1 while %lld prints it whole. Reals round from their binary value: 1.005 is stored
    // slightly below and gives 1.00, and the exact tie 2.5 goes to the even 2.
    const struct {
        const char* format;
        std::vector<A> args;
        const char* expected; // nullptr: invalid
    } cases[] = {
        {"%@-%02d", {A::ofText("A"), A::ofInteger(7)}, "A-07"},
        {"%5d|%-5d|%+d|% d", {A::ofInteger(42), A::ofInteger(42), A::ofInteger(42), A::ofInteger(42)}, "   42|42   |+42| 42"},
        {"%05d", {A::ofInteger(-42)}, "-0042"},
        {"%.3d", {A::ofInteger(5)}, "005"},
        {"%x %X %#x %o", {A::ofInteger(255), A::ofInteger(255), A::ofInteger(255), A::ofInteger(8)}, "ff FF 0xff 10"},
        {"%u", {A::ofInteger(-1)}, "4294967295"},
        {"%lu", {A::ofInteger(-1)}, "18446744073709551615"},
        {"%d", {A::ofInteger(4294967297LL)}, "1"},
        {"%lld", {A::ofInteger(4294967297LL)}, "4294967297"},
        {"%.2f|%8.3f|%-8.1f|%+.0f", {A::ofReal(1.005), A::ofReal(-3.14159), A::ofReal(2.25), A::ofReal(2.5)},
         "1.00|  -3.142|2.2     |+2"},
        {"%e %g %G", {A::ofReal(1500), A::ofReal(0.0001), A::ofReal(1e-10)}, "1.500000e+03 0.0001 1E-10"},
        {"%08.2f", {A::ofReal(-1.5)}, "-0001.50"},
        {"%5.2@|%-4@|", {A::ofText("abcdef"), A::ofText("x")}, "   ab|x   |"},
        {"100%%", {}, "100%"},
        {"%2$.0f%1$@", {A::ofText("%"), A::ofReal(150)}, "150%"},
        {"%2$d %1$d", {A::ofInteger(1)}, nullptr},
        {"%0$d", {A::ofInteger(1)}, nullptr},
        {"%d", {A::ofText("7")}, nullptr},
        {"%@", {A::ofInteger(7)}, nullptr},
        {"%f", {A::ofInteger(7)}, nullptr},
        {"%d %d", {A::ofInteger(1)}, nullptr},
        {"%s", {A::ofText("x")}, nullptr},
        {"%n", {A::ofInteger(1)}, nullptr},
        {"%*d", {A::ofInteger(1), A::ofInteger(2)}, nullptr},
        {"%99999d", {A::ofInteger(1)}, nullptr},
        {"%", {A::ofInteger(1)}, nullptr},
        {"%l", {A::ofInteger(1)}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto out = foundation::TextFormat::format(c.format, c.args);
        if (c.expected) {
            // Stops the test on an empty optional, since the next line dereferences it.
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, c.expected);
        } else {
            EXPECT_FALSE(out.has_value());
        }
    }
    EXPECT_EQ(foundation::TextFormat::format("%.2f", {A::ofReal(1.5)}, QLatin1Char(',')), "1,50");
    // Our own file writers' formats: "s" takes a text there.
    EXPECT_EQ(foundation::TextFormat::format("%s|%3s", {A::ofText("x"), A::ofText("y")}, QLatin1Char('.'), true),
              "x|  y");
    // The switch admits %s but does not relax the type check, so an integer is still refused.
    EXPECT_FALSE(foundation::TextFormat::format("%s", {A::ofInteger(1)}, QLatin1Char('.'), true).has_value());
}

TEST(TextFormat, AlternateFormOfRealsKeepsThePointAndTrailingZeros)
{
    // For %g the precision counts significant digits: 99.96 at three digits becomes 100 and keeps
    // its bare point, while 123456 has exponent 5, not below 3, and so takes the exponent form.
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%#g", 1, "1.00000"},
        {"%#g", 0, "0.00000"},
        {"%#g", 0.0001, "0.000100000"},
        {"%#G", 1e-10, "1.00000E-10"},
        {"%#.3g", 123456, "1.23e+05"},
        {"%#.3g", 99.96, "100."},
        {"%#.0g", 1, "1."},
        {"%#10.3g", -0.5, "    -0.500"},
        {"%#.0e", 1, "1.e+00"},
        {"%#.0E", 25, "2.E+01"},
        {"%#.0f", 2.5, "2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto out = foundation::TextFormat::format(c.format, {foundation::TextFormat::Argument::ofReal(c.value)});
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, c.expected);
    }
}

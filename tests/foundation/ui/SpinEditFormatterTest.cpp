/*
 * Checks the two halves of SpinEditFormatter: getObjectValue(), which turns finished text into a
 * clamped and rounded value, and isPartialStringValid(), which accepts or refuses text while it is
 * being typed. Mode, range and separator are set first, since the result depends on them.
 */
#include "foundation/ui/SpinEditFormatter.h"

#include <gtest/gtest.h>

namespace {

struct Commit {
    const char* name;
    bool floatMode;
    int minValue;
    int maxValue;
    const char* text;
    const char* committed;
};

} // namespace

TEST(SpinEditFormatter, CommitClampsIntoTheRangeAndRoundsDecimals)
{
    // The decimal rows fit adding 0.51 to the hundredths and cutting off the fraction: 1.234 gives
    // 123.91, so 1.23; 1.2349 gives 124, so 1.24; -1.234 gives -122.89, so -1.22.
    const Commit cases[] = {
        {"integer above the range", false, 0, 9999, "12000", "9999"},
        {"integer below the range", false, 0, 9999, "-5", "0"},
        {"integer in range", false, 0, 9999, "42", "42"},
        {"lone minus kept while typing on", false, 0, 9999, "-", "-"},
        {"empty reads as zero", false, 5, 10, "", "5"},
        {"decimal rounds down", true, 0, 9999, "1.234", "1.23"},
        {"decimal rounds up", true, 0, 9999, "1.235", "1.24"},
        {"decimal 0.51 rounding", true, 0, 9999, "1.2349", "1.24"},
        {"negative truncates toward zero", true, -10, 10, "-1.234", "-1.22"},
        {"decimal above the range", true, 0, 10, "10.5", "10.00"},
        {"decimal below the range", true, 0, 10, "-0.5", "0.00"},
        {"no negative zero", true, -10, 10, "-0.009", "0.00"},
    };
    for (const Commit& c : cases) {
        SCOPED_TRACE(c.name);
        SpinEditFormatter formatter;
        formatter.setDecimalSeparator(QLatin1Char('.'));
        formatter.setFloatMode(c.floatMode);
        formatter.setRange(c.minValue, c.maxValue);
        EXPECT_EQ(formatter.getObjectValue(QString::fromUtf8(c.text)).toStdString(), c.committed);
    }
}

TEST(SpinEditFormatter, TypingTakesDigitsMinusAndTheDecimalSeparator)
{
    SpinEditFormatter formatter;
    formatter.setDecimalSeparator(QLatin1Char(','));
    for (const char* text : {"", "-", "123", "-1,5", "1.5"})
        EXPECT_TRUE(formatter.isPartialStringValid(QString::fromUtf8(text))) << text;
    // The last text is a full-width digit one: a digit in Unicode, yet refused.
    for (const char* text : {"1a", "1 2", " ", "+1", "1e5", "１"})
        EXPECT_FALSE(formatter.isPartialStringValid(QString::fromUtf8(text))) << text;

    // The locale's separator counts as the decimal point when committing.
    formatter.setFloatMode(true);
    // A comma goes in, but the committed text has a point.
    EXPECT_EQ(formatter.getObjectValue(QStringLiteral("1,234")), QStringLiteral("1.23"));
}

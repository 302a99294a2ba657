/*
 * Checks that project::Format gives the text printf would give in the C locale, whatever locale
 * the process or Qt has set. A table of conversions runs once as things are and once under a
 * German locale, random reals are compared with snprintf, and two threads format at the same time.
 * The locale is shared by the whole process, so the tests that change it note the old setting and
 * put it back.
 */
#include "project/EngineFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace {

struct Conversion {
    const char* name;
    // A plain function pointer, since the lambdas capture nothing. Format therefore runs when the
    // table is walked, under the locale set at that moment.
    std::string (*format)();
    const char* expected; // what printf writes in the C locale
};

// 2.5 and 3.5 are exact halves and go to the even neighbour, 2 and 4. 1.005 is stored slightly
// below its written value and gives 1.00, while 0.05 is stored slightly above and gives 0.1.
// 4294967297 is 2^32 + 1, which leaves 1 in an int. An argument of the wrong kind gives an empty
// text.
const Conversion kConversions[] = {
    {"s", [] { return project::Format("<%s>", std::string("a/b c")); }, "<a/b c>"},
    {"s of a C text and a QString", [] { return project::Format("%s|%s", "x", QStringLiteral("ü")); }, "x|\xC3\xBC"},
    {"d", [] { return project::Format("%d|%d", -1200, 0); }, "-1200|0"},
    {"d narrows like int", [] { return project::Format("%d", qint64(4294967297LL)); }, "1"},
    {"ld", [] { return project::Format("%ld", qint64(-9876543210LL)); }, "-9876543210"},
    {"lu", [] { return project::Format("%lu", size_t(18446744073709551615ULL)); }, "18446744073709551615"},
    {"f", [] { return project::Format("%f", 1234.5); }, "1234.500000"},
    {".0f", [] { return project::Format("%.0f|%.0f|%.0f", 2.5, 3.5, -0.4); }, "2|4|-0"},
    {".1f", [] { return project::Format("%.1f|%.1f|%.1f", 2.25, 0.05, 359.96); }, "2.2|0.1|360.0"},
    {".2f", [] { return project::Format("%.2f|%.2f", 1.005, -0.001); }, "1.00|-0.00"},
    {".3f", [] { return project::Format("%.3f|%.3f", 1.0, 0.0005); }, "1.000|0.001"},
    {"02X", [] { return project::Format("%02X%02X%02X", 255, 128, 0); }, "FF8000"},
    {"02x", [] { return project::Format("%02x%02x", 10, 171); }, "0aab"},
    {"float argument", [] { return project::Format("%.1f", 0.1f); }, "0.1"},
    {"wrong argument kind", [] { return project::Format("%d", 1.5); }, ""},
};

void expectEveryConversion()
{
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format(), c.expected);
    }
}

} // namespace

TEST(EngineFormat, EveryConversionIsCLocaleText)
{
    expectEveryConversion();
}

TEST(EngineFormat, EveryConversionIsCLocaleTextUnderAGermanLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string cNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Machines without the German locale keep theirs; Qt's default is German either way.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    expectEveryConversion();
    std::setlocale(LC_NUMERIC, cNumeric.c_str());
    QLocale::setDefault(previous);
}

TEST(EngineFormat, RealsRoundLikePrintf)
{
    // printf in the C locale is the reference for the rounding of every real format.
    const std::string cNumeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> values(-100000.0, 100000.0);
    const char* formats[] = {"%f", "%.0f", "%.1f", "%.2f", "%.3f"};
    for (int i = 0; i < 2000; ++i) {
        // Also values on the rounding edges: halves of the last written digit.
        const double value = i % 2 ? values(random) : std::round(values(random) * 2000.0) / 2000.0;
        for (const char* format : formats) {
            // The longest text is that of -100000.000000 with 14 characters, so 64 are enough.
            char expected[64];
            std::snprintf(expected, sizeof expected, format, value);
            ASSERT_EQ(project::Format(format, value), expected) << format << " of " << value;
        }
    }
    std::setlocale(LC_NUMERIC, cNumeric.c_str());
}

TEST(EngineFormat, LongTextsComeBackWhole)
{
    // The finished line has 8214 characters: 6 before the text, 8201 of it and 7 after.
    const std::string text(8201, 'x');
    const std::string line = project::Format("<text>%s</text>", text);
    EXPECT_EQ(line, "<text>" + text + "</text>");
}

TEST(EngineFormat, TwoThreadsFormatAtOnce)
{
    const auto run = [](int seed, bool* ok) {
        for (int i = 0; i < 5000; ++i) {
            // The seeds keep the numbers apart, 100000 to 104999 and 200000 to 204999, so text
            // from the other thread cannot pass as a thread's own.
            const int n = seed * 100000 + i;
            const std::string expected = "<o i=\"" + std::to_string(n) + "\" t=\"" + std::string(size_t(i % 300), 'a')
                + "\" r=\"" + std::to_string(n) + ".5\"/>";
            if (project::Format("<o i=\"%d\" t=\"%s\" r=\"%.1f\"/>", n, std::string(size_t(i % 300), 'a'), n + 0.5)
                != expected) {
                *ok = false;
                return;
            }
        }
        *ok = true;
    };
    // Each thread sets only its own flag, and the flags are read after the joins.
    bool first = false, second = false;
    std::thread a(run, 1, &first);
    std::thread b(run, 2, &second);
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

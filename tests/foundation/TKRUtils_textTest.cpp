/*
 * Pins down the text helpers with fixed inputs and results: name ordering, version and index
 * comparisons, printf-like formatting from arrays, escaping, small lookups, font choice and
 * full-width conversion. The tests share no state and can run in any order. Several expected
 * results are uneven or lossy, such as a comparison that gives 1 for equal items or a format that
 * drops its tail, so a change that tidies such a helper fails here.
 */
#include "foundation/TKRUtils_text.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

TEST(TextHelpers, FinderOrder)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"file 2.jpg", u"file 10.jpg", -1},
        {u"B.jpg", u"a.jpg", 1},
        {u"img2", u"img10", -1},
        {u"Photo", u"photo", 0},
        {u"\uFF41", u"a", 0},
        {u"\uFF11\uFF10", u"9", 1},
        {u"e\u0301", u"\u00E9", 0},
        {u"e", u"\u00E9", -1},
        {u"a-b", u"ab", -1},
        {u"", u"a", -1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        SCOPED_TRACE(testing::Message() << a.toStdString() << " / " << b.toStdString());
        EXPECT_EQ(TKRUtils::finderCompare(a, b), c.expected);
        // Swapping the texts must flip the sign, which sorting relies on.
        EXPECT_EQ(TKRUtils::finderCompare(b, a), -c.expected);
        const int raw = TKRUtils::compareLikeTheFinder(a, b);
        // Only the sign of the raw result matters, so it is reduced first: 7 gives 1 - 0 = 1, and
        // -3 gives 0 - 1 = -1.
        EXPECT_EQ((raw > 0) - (raw < 0), c.expected);
        const int keys = TKRUtils::finderSortKey(a).compare(TKRUtils::finderSortKey(b));
        EXPECT_EQ((keys > 0) - (keys < 0), c.expected) << "sort keys order as the texts do";
    }
    // Any length is compared, digits far beyond a machine number included.
    EXPECT_EQ(TKRUtils::finderCompare(QString(5000, 'x') + "2", QString(5000, 'x') + "10"), -1);
    // Forty nines are one less than a 1 with forty zeros. Neither fits a 64-bit integer, so the
    // digits cannot be compared by converting them.
    EXPECT_EQ(TKRUtils::finderCompare("n" + QString(40, '9'), "n1" + QString(40, '0')), -1);
}

TEST(TextHelpers, Comparisons)
{
    EXPECT_EQ(TKRUtils::compareVersion("2.1.3", "2.1.10"), -1);
    EXPECT_EQ(TKRUtils::compareVersion("3.0", "2.9.9"), 1);
    // Only the parts that both versions have are compared, so 1.2 equals every 1.2.x; 0 means no
    // difference as far as both go.
    EXPECT_EQ(TKRUtils::compareVersion("1.2", "1.2.5"), 0);
    EXPECT_EQ(TKRUtils::compareVersion("1.2.5", "1.2"), 0);
    EXPECT_EQ(TKRUtils::compareVersion("", "1"), -1);
    EXPECT_EQ(TKRUtils::compareVersion("10", "9"), 1);

    // The numbers after "num" compare by value, and names without that prefix come before those
    // with it.
    EXPECT_EQ(TKRUtils::BoxItemCompare("num2", "num10"), -1);
    EXPECT_EQ(TKRUtils::BoxItemCompare("num10", "num2"), 1);
    EXPECT_EQ(TKRUtils::BoxItemCompare("BoxArea", "num1"), -1);
    EXPECT_EQ(TKRUtils::BoxItemCompare("num1", "BoxArea"), 1);
    // Equal items give 1, not 0, so the result cannot be used to test for equality.
    EXPECT_EQ(TKRUtils::BoxItemCompare("num3", "num3"), 1);
    EXPECT_EQ(TKRUtils::BoxItemCompare("abc", "x"), -1);

    EXPECT_EQ(TKRUtils::compareIndex(QString("2"), QString("10")), -1);
    EXPECT_EQ(TKRUtils::compareIndex(QString("10"), QString("10")), 0);
    EXPECT_EQ(TKRUtils::compareIndex(QString("-1"), QString("10")), 1); // unsigned
    // The integer overload runs the other way from the text overload: the larger index comes
    // first.
    EXPECT_EQ(TKRUtils::compareIndex(2, 10), 1);
    EXPECT_EQ(TKRUtils::compareIndex(10, 2), -1);
    EXPECT_EQ(TKRUtils::compareIndex(7, 7), 0);

    // Letters sort before digits here, the reverse of their character codes.
    EXPECT_EQ(TKRUtils::compareForRepalace("xy", "x1"), -1);
    EXPECT_EQ(TKRUtils::compareForRepalace("x1", "xy"), 1);
    EXPECT_EQ(TKRUtils::compareForRepalace("p1", "p2"), -1);
    EXPECT_EQ(TKRUtils::compareForRepalace("1", "~"), -1); // "~" lies outside "0"-"z": no shift
    EXPECT_EQ(TKRUtils::compareForRepalace("ab", "abc"), -1);
    EXPECT_EQ(TKRUtils::compareForRepalace("abc", "abc"), 0);
}

TEST(TextHelpers, FormatFromArrays)
{
    // The third argument gives the type of each parameter by position: "" for a text, "d" for an
    // integer. The text "7" is therefore converted to a number before %02d pads it to "07".
    EXPECT_EQ(TKRUtils::stringWithFormat("%s-%02d", {"A", "7"}, {"", "d"}), "A-07");
    // Literal text ahead of the first conversion makes the result null, while text after one, as
    // in "%d pages" below, is kept.
    EXPECT_TRUE(TKRUtils::stringWithFormat("No.%d", {"1"}, {"d"}).isNull());
    // Each parameter needs a type; a list that is too short gives null.
    EXPECT_TRUE(TKRUtils::stringWithFormat("%d", {"1"}, {}).isNull());
    EXPECT_EQ(TKRUtils::stringWithFormat("", {}, {}), "");
    // Null marks a failure, so an empty format has to give an empty text that is not null. The
    // comparison above cannot tell the two apart.
    EXPECT_FALSE(TKRUtils::stringWithFormat("", {}, {}).isNull());
    EXPECT_EQ(TKRUtils::stringWithFormat("%S%%%d", {QVariant(12), "3"}, {"", "i"}), "12%3");
    // A literal "%" joins the next conversion's text, which then reads "%%d" and
    // still takes its parameter.
    EXPECT_EQ(TKRUtils::stringWithFormat("%%d", {"5"}, {"d"}), "%d");
    EXPECT_EQ(TKRUtils::stringWithFormat("%d pages", {"20"}, {"d"}), "20 pages");
    // Pieces after the last conversion are dropped.
    EXPECT_EQ(TKRUtils::stringWithFormat("%d%%", {"20"}, {"d"}), "20");
    EXPECT_EQ(TKRUtils::stringWithFormat("%d%s end", {"1", "x"}, {"d", ""}), "1x end");
    // A conversion that does not fit its parameter's type gives nothing, never a
    // read of something else.
    EXPECT_TRUE(TKRUtils::stringWithFormat("%@", {"1"}, {"d"}).isNull());
    EXPECT_TRUE(TKRUtils::stringWithFormat("%d", {"1"}, {""}).isNull());
    // A width is accepted for numbers, as in "%02d", but not for a text.
    EXPECT_TRUE(TKRUtils::stringWithFormat("%5s", {"1"}, {""}).isNull());
    // %n would write through a pointer and %p would print one, so both are refused even with an
    // integer type.
    EXPECT_TRUE(TKRUtils::stringWithFormat("%n", {"1"}, {"d"}).isNull());
    EXPECT_TRUE(TKRUtils::stringWithFormat("%p", {"1"}, {"d"}).isNull());
}

TEST(TextHelpers, EscapingAndSmallHelpers)
{
    // This variant also doubles the backslash; xmlEscaped below replaces the same five XML
    // characters but leaves the backslash alone.
    EXPECT_EQ(TKRUtils::escapeXmlString("<a href=\"x\">Tom's & \\</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom&apos;s &amp; \\\\&lt;/a&gt;");
    EXPECT_EQ(TKRUtils::escapeXmlString(""), "");
    EXPECT_EQ(foundation::xmlEscaped("<a href=\"x\">Tom's & \\</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom&apos;s &amp; \\&lt;/a&gt;");
    EXPECT_EQ(TKRUtils::encodeURIComponent("a b&c=d/e"), "a%20b%26c%3Dd%2Fe");
    // Only "-._~" survive among these marks. The JavaScript function of the same name would also
    // leave !*'() as they are.
    EXPECT_EQ(TKRUtils::encodeURIComponent("!*'();:@&=+$,/?%#[]-._~"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D-._~");
    // One character is three bytes in UTF-8, and each byte is escaped by itself.
    EXPECT_EQ(TKRUtils::encodeURIComponent(QString::fromUtf16(u"\u65E5")), "%E6%97%A5");
    EXPECT_TRUE(TKRUtils::encodeURIComponent(QString()).isNull());

    // Matches do not overlap: "aa" is found at 0 and 2, not at 1. Case counts, and an empty word
    // is found nowhere.
    EXPECT_EQ(TKRUtils::searchWordWithRange("aaaa", "aa"), 2);
    EXPECT_EQ(TKRUtils::searchWordWithRange("Xyz xyz", "xyz"), 1);
    EXPECT_EQ(TKRUtils::searchWordWithRange("abc", ""), 0);

    EXPECT_EQ(TKRUtils::extractFomIdPageAndPageNumber("xp12_1"), "p12");
    EXPECT_EQ(TKRUtils::extractFomIdPageAndPageNumber("xyz"), "");
    EXPECT_EQ(TKRUtils::extractFomIdPageAndPageNumber("abp1"), "");
    EXPECT_EQ(TKRUtils::extractFomIdPageAndPageNumber("p12"), "p");

    // -1 stands for anything that is no hex digit. '\xff' is a negative number where char is
    // signed, so it must not be used as a table index.
    const struct {
        char c;
        int v;
    } hex[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'g', -1}, {' ', -1}, {'\xff', -1}};
    for (const auto& h : hex)
        EXPECT_EQ(TKRUtils::hexCharToValue(h.c), h.v) << int(h.c);

    EXPECT_EQ(TKRUtils::getRateString(3), QString::fromUtf16(u"\u2605\u2605\u2605"));
    EXPECT_TRUE(TKRUtils::getRateString(0).isNull());
    EXPECT_TRUE(TKRUtils::getRateString(6).isNull());

    const QVariantMap dict{{"BoxArea", 1}, {"other", 2}};
    EXPECT_EQ(TKRUtils::objectForCaseInsensitiveKey(dict, "BOXAREA"), QVariant(1));
    // The whole key has to match apart from case; the beginning of one is not enough.
    EXPECT_FALSE(TKRUtils::objectForCaseInsensitiveKey(dict, "Box").isValid());

    QList<int> list{1, 2, 3, 4, 5};
    TKRUtils::reverse(list);
    EXPECT_EQ(list, (QList<int>{5, 4, 3, 2, 1}));
}

TEST(TextHelpers, FontForText)
{
    EXPECT_TRUE(TKRUtils::fontNameForString(QString()).isNull());
    EXPECT_TRUE(TKRUtils::fontNameForString(" \t\n").isNull());
    // Placed after the null checks, which need no installed font.
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts installed";
    EXPECT_FALSE(TKRUtils::fontNameForString("Hello world").isEmpty());
}

TEST(TextHelpers, FullWidthNormalisationKeepsTheLength)
{
    // Full-width forms move down by 0xFEE0: U+FF10 becomes "0", and U+FF5F becomes U+007F, the
    // last one moved. U+FF60 stays. The wide space and the minus sign U+2212 have replacements of
    // their own.
    const QString in = QString::fromUtf16(u"\uFF00\uFF10\uFF4D\uFF5F\uFF60\u3000\u2212a\u3001");
    const QString out = TKRUtils::convertToNormalSize(in);
    EXPECT_EQ(out, QString::fromUtf16(u" 0m\u007F\uFF60 -a\u3001"));
    // One character in, one out, so positions found in the converted text also fit the input.
    EXPECT_EQ(out.size(), in.size());
}

/*
 * Checks line splitting of plain strings, then the frames that TextFrameSetter makes from a text
 * and a style, for horizontal lines and for vertical columns. A test builds a setter, asks it for
 * a frame of a given size and reads back line ranges, widths, origins or placed glyph runs.
 * Several expectations compare two layouts of the same text, so they hold whatever the glyph
 * widths are. Others are metrics of DejaVuSans and IPAGothic at a fixed size, so both fonts must
 * be available to the process.
 */
#include "model/objects/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace objects;

namespace {

// Sets only these four fields; the rest keep the defaults of TextStyle. A test that needs another
// alignment sets it on the result.
TextStyle style(const QString& face, double size, double kerning = 0, bool vertical = false)
{
    TextStyle s;
    s.fontFamily = face;
    s.fontSize = size;
    s.kerning = kerning;
    s.vertical = vertical;
    return s;
}

// The frame a text needs no breaking in.
constexpr double kWide = 32766;

} // namespace

TEST(TextLayout, LinesOfAString)
{
    // Each range is a start and a length, and the length counts the line break that ends the line.
    // The pieces in split leave the break out.
    struct Case {
        const char* name;
        QString text;
        int lineFeeds;
        QList<std::pair<int, int>> ranges;
        QStringList split;
    };
    // For "a\r\nb\r\n" the ranges take CR LF as one break, giving (0, 3) and (3, 3), while the
    // split cuts at both characters and so yields an empty piece after each letter and one more at
    // the end. In each row lineFeeds is the length of the break that closes the text: 2 here, 1
    // for "a\nb\n", and 0 for "\n\nx", whose breaks all lie before its end.
    const Case cases[] = {
        {"empty", QString(), 0, {}, {QString()}},
        {"plain", QStringLiteral("ab"), 0, {{0, 2}}, {QStringLiteral("ab")}},
        {"lf", QStringLiteral("a\nb\n"), 1, {{0, 2}, {2, 2}}, {"a", "b", ""}},
        {"cr", QStringLiteral("a\r"), 1, {{0, 2}}, {"a", ""}},
        {"crlf", QStringLiteral("a\r\nb\r\n"), 2, {{0, 3}, {3, 3}}, {"a", "", "b", "", ""}},
        {"lf cr", QStringLiteral("\n\r"), 1, {{0, 1}, {1, 1}}, {"", "", ""}},
        {"separators", QStringLiteral("a\u2028b\u2029c"), 0, {{0, 2}, {2, 2}, {4, 1}}, {"a", "b", "c"}},
        {"blank lines", QStringLiteral("\n\nx"), 0, {{0, 1}, {1, 1}, {2, 1}}, {"", "", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineFeedCount(c.text), c.lineFeeds);
        EXPECT_EQ(textLineRanges(c.text), c.ranges);
        // The count has to agree with the ranges, not with the split: an empty text has no lines
        // here, yet it splits into one empty piece.
        EXPECT_EQ(enumeratedLineCount(c.text), c.ranges.size());
        EXPECT_EQ(splitAtNewlines(c.text), c.split);
    }
}

TEST(TextLayout, HorizontalLinesScaleWithTheSize)
{
    const QString text = QStringLiteral("Hello  \nWorld wide");
    const TextFrameSetter setter = TextFrameSetter::create(text, style("DejaVuSans", 100), false, {});
    const TextFrame small = setter.createFrame({kWide, kWide});
    // Sizes 100 and 250 make the factor 2.5 that the loop below expects in every width and origin.
    const TextFrame large = setter.withFontSize(250).createFrame({kWide, kWide});
    ASSERT_EQ(small.lineCount(), 2);
    ASSERT_EQ(large.lineCount(), 2);
    const TextLine& first = small.lines()[0];
    EXPECT_EQ(first.start, 0);
    // "Hello" gives 5 characters, the two spaces 2 and the newline 1, so the second line starts at
    // 8.
    EXPECT_EQ(first.length, 8);
    EXPECT_EQ(small.lines()[1].start, 8);
    // Two trailing spaces hang at the end of the first line.
    EXPECT_NEAR(first.trailingWhitespaceWidth, 2 * 0.318 * 100, 2);
    // The typographic width includes the trailing white space, which is why alignment has to
    // subtract it.
    EXPECT_GT(first.typographicWidth, first.trailingWhitespaceWidth);
    // DejaVu's ascent and descent, and the second line one line height lower.
    EXPECT_NEAR(first.ascent, 92.8, 0.1);
    EXPECT_NEAR(first.descent, 23.6, 0.1);
    EXPECT_NEAR(small.lines()[1].origin.y() - first.origin.y(), first.ascent + first.descent + first.leading, 1e-6);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(large.lines()[i].typographicWidth, 2.5 * small.lines()[i].typographicWidth, 1e-6);
        // This holds only if y is measured from the edge where the text starts. Measured from the
        // far side of the 32766 high frame, it would not grow with the font size.
        EXPECT_NEAR(large.lines()[i].origin.y(), 2.5 * small.lines()[i].origin.y(), 1e-6);
    }
}

TEST(TextLayout, FramesBreakAtTheirLengthAndKeepWhatTheirExtentHolds)
{
    const QString text = QStringLiteral("one two three\nfour");
    const TextFrameSetter setter = TextFrameSetter::create(text, style("DejaVuSans", 100), false, {});
    const TextFrame whole = setter.createFrame({kWide, kWide});
    ASSERT_EQ(whole.lineCount(), 2);
    const double lineHeight = whole.lines()[0].ascent + whole.lines()[0].descent;
    // The table below derives its frame sizes from these two measurements, so the cases do not
    // depend on the font's exact metrics.
    const double width = whole.lines()[0].typographicWidth;

    struct Case {
        const char* name;
        QSizeF path;
        int lines;
    };
    // The newline alone makes two lines. At 0.7 of the first line's width "three" moves to a line
    // of its own, which makes three. A line that does not fit whole is left out, so 1.5 line
    // heights hold one line and 0.5 hold none.
    const Case cases[] = {
        {"exactly wide enough", {width, kWide}, 2},
        {"two words wide", {width * 0.7, kWide}, 3},
        {"room for one line", {kWide, lineHeight * 1.5}, 1},
        {"no room", {kWide, lineHeight * 0.5}, 0},
        {"no size", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setter.createFrame(c.path).lineCount(), c.lines);
    }
    // Alignment places each line by its width without trailing white space.
    TextStyle right = style("DejaVuSans", 100);
    // The value 2 aligns to the right, as the check on the origin shows.
    right.align = 2;
    const TextFrame aligned = TextFrameSetter::create(QStringLiteral("ab  "), right, false, {}).createFrame({1000, 500});
    ASSERT_EQ(aligned.lineCount(), 1);
    const TextLine& line = aligned.lines()[0];
    // The visible "ab" ends exactly at 1000, and its two trailing spaces run past the edge of the
    // frame.
    EXPECT_NEAR(line.origin.x(), 1000 - (line.typographicWidth - line.trailingWhitespaceWidth), 1e-6);
}

TEST(TextLayout, LetterSpacing)
{
    const QString text = QStringLiteral("abcd");
    const double plain = TextFrameSetter::create(text, style("DejaVuSans", 144), false, {})
                             .createFrame({kWide, kWide})
                             .lines()[0]
                             .typographicWidth;
    // 10 points at 144 pixels: 20 pixels after each of the four characters.
    const double spaced = TextFrameSetter::create(text, style("DejaVuSans", 144, 10), false, {})
                              .createFrame({kWide, kWide})
                              .lines()[0]
                              .typographicWidth;
    // The spacing is given in points and scales as spacing * size / 72, here 10 * 144 / 72 = 20.
    // The same rule turns the 36 used below into 72 pixels.
    EXPECT_NEAR(spaced - plain, 4 * 20, 0.1);
    // A single line leaves the last character unspaced when spacing is positive.
    const double line = TextFrameSetter::createForLine(text, style("DejaVuSans", 144, 10))
                            .createFrame({kWide, kWide})
                            .lines()[0]
                            .typographicWidth;
    EXPECT_NEAR(line - plain, 3 * 20, 0.1);
    // Equal spacing takes each line's spacing from the list, by its text.
    const EqualSpacingList list{{QStringLiteral("cd"), 36}, {QStringLiteral("ab"), -36}};
    // The list names the lines in reverse order, so a lookup by position would give each line the
    // wrong spacing. The style's own 10 would add only 20 pixels per character, so the expected 72
    // also shows that the list replaces it.
    const TextFrame frame = TextFrameSetter::create(QStringLiteral("ab\ncd"), style("DejaVuSans", 144, 10), true, list)
                                .createFrame({kWide, kWide});
    ASSERT_EQ(frame.lineCount(), 2);
    // Measures a line without any spacing, as the base to which the expected spacing is added.
    const auto plainWidth = [](const char* line) {
        return TextFrameSetter::create(QString::fromLatin1(line), style("DejaVuSans", 144), false, {})
            .createFrame({kWide, kWide})
            .lines()[0]
            .typographicWidth;
    };
    // "ab": -72 pixels after both characters; "cd": +72 after all but the last.
    EXPECT_NEAR(frame.lines()[0].typographicWidth - frame.lines()[0].trailingWhitespaceWidth,
                plainWidth("ab") - 2 * 72, 0.1);
    EXPECT_NEAR(frame.lines()[1].typographicWidth, plainWidth("cd") + 72, 0.1);
}

TEST(TextLayout, VerticalJapaneseStandsInColumnsWithVerticalForms)
{
    // 日本語ー。 : ideographs, a long-vowel mark and a full stop, both of which
    // have vertical forms.
    const QString text = QStringLiteral("\u65E5\u672C\u8A9E\u30FC\u3002");
    // The same text is laid out both ways so that the glyphs chosen for each direction can be
    // compared at the end.
    const TextFrameSetter vertical = TextFrameSetter::create(text, style("IPAGothic", 100, 0, true), false, {});
    const TextFrameSetter horizontal = TextFrameSetter::create(text, style("IPAGothic", 100), false, {});
    // For vertical text the first extent runs down the column and the second across the columns,
    // so this box is 1000 high and 400 wide on the page.
    const TextFrame column = vertical.createFrame({1000, 400});
    ASSERT_EQ(column.lineCount(), 1);
    EXPECT_NEAR(column.lines()[0].typographicWidth, 500, 1); // five em advances down the column

    const QList<PlacedGlyphRun> runs = column.glyphRuns();
    ASSERT_EQ(runs.size(), 1);
    const QList<QPointF> positions = runs[0].glyphRun.positions();
    ASSERT_EQ(positions.size(), 5);
    for (int i = 1; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        // Glyph positions are relative to their run; the run's transform takes them to the page,
        // where y grows downwards.
        const QPointF previous = runs[0].transform.map(positions[i - 1]);
        const QPointF current = runs[0].transform.map(positions[i]);
        EXPECT_NEAR(current.y() - previous.y(), 100, 1); // downwards, one em each
    }
    // The first column stands at the right edge of the box, its glyphs
    // centred in it.
    const TextLine& line = column.lines()[0];
    const QPointF first = runs[0].transform.map(positions[0]);
    // A glyph is 100 wide, so its middle lies at x + 50. The column's middle lies half its
    // thickness, (ascent + descent) / 2, left of the box's right edge at 400.
    EXPECT_NEAR(first.x() + 50, 400 - (line.ascent + line.descent) / 2, 1);

    const QList<PlacedGlyphRun> flat = horizontal.createFrame({kWide, kWide}).glyphRuns();
    ASSERT_EQ(flat.size(), 1);
    const QList<quint32> upright = runs[0].glyphRun.glyphIndexes();
    const QList<quint32> lying = flat[0].glyphRun.glyphIndexes();
    ASSERT_EQ(lying.size(), 5);
    // The three ideographs look the same in both directions and keep their glyphs; only the last
    // two characters are replaced by vertical forms.
    EXPECT_EQ(upright.mid(0, 3), lying.mid(0, 3));
    EXPECT_NE(upright[3], lying[3]);
    EXPECT_NE(upright[4], lying[4]);
}

TEST(TextLayout, VerticalColumnsBreakAndTurnLatin)
{
    // Latin in a column lies turned; columns follow each other leftwards.
    const QString text = QStringLiteral("\u65E5\u672CAB\n\u8A9E");
    const TextFrameSetter setter = TextFrameSetter::create(text, style("IPAGothic", 100, 0, true), false, {});
    const TextFrame frame = setter.createFrame({kWide, 1000});
    ASSERT_EQ(frame.lineCount(), 2);
    // Line origins are in line coordinates, where y grows from one column to the next even though
    // the columns move leftwards on the page.
    EXPECT_GT(frame.lines()[1].origin.y(), frame.lines()[0].origin.y());
    // Without this flag the loop would also pass if no run were turned at all.
    bool sawTurned = false;
    for (const PlacedGlyphRun& run : frame.glyphRuns()) {
        if (run.transform.m12() != 0) {
            sawTurned = true;
            // Turned a quarter clockwise: along the line is down the page.
            EXPECT_EQ(run.transform.m11(), 0);
            // The transform maps x to m12 * x in the page's y, so a positive m12 makes the text
            // advance downwards.
            EXPECT_GT(run.transform.m12(), 0);
            EXPECT_LT(run.transform.m21(), 0);
        }
    }
    EXPECT_TRUE(sawTurned);
    // A short column breaks the first line between its characters.
    EXPECT_EQ(setter.createFrame({250, 1000}).lineCount(), 3);
}

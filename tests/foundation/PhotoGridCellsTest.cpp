/*
 * Checks how a photo name is split over two lines for a given font and width. Widths are measured
 * from the text itself, so the expected breaks do not depend on which font the machine supplies.
 */
#include "foundation/PhotoGridCells.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// A line may keep the space it was broken at, so the ends are trimmed before comparing.
QStringList trimmedLines(const QStringList& lines)
{
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed.append(line.trimmed());
    return trimmed;
}

} // namespace

TEST(PhotoGridCells, NamesBreakBetweenWordsAndInsideAWordOnlyWhenItIsWiderThanALine)
{
    QFont font;
    // The metrics must come from the very font handed to twoLineText, bold included, or the
    // measured widths would not match its breaks.
    font.setBold(true);
    const QFontMetricsF metrics(font);
    // Each width takes the first words and a little more, never the next word whole.
    const auto room = [&](const QString& fits) { return metrics.horizontalAdvance(fits) + 2; };
    const struct {
        const char* name;
        QString text;
        double width;
        QStringList lines;
    } cases[] = {
        {"two words", QStringLiteral("Two stacked"), room(QStringLiteral("Two stack")), {"Two", "stacked"}},
        {"four words", QStringLiteral("Two side by side"), room(QStringLiteral("Two side b")), {"Two side", "by side"}},
        {"a line for all", QStringLiteral("Four"), room(QStringLiteral("Four")), {"Four"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trimmedLines(foundation::photogrid::twoLineText(c.text, font, c.width)), c.lines);
    }

    // A file name without a space breaks where the line ends.
    const QString longName = QStringLiteral("IMG_20240817_153012_HDR.jpg");
    const QStringList lines = foundation::photogrid::twoLineText(longName, font, metrics.horizontalAdvance(longName) / 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(longName.startsWith(lines.at(0)));
    // The first line has to be a real part of the name: a start of it, but shorter than the whole.
    EXPECT_LT(lines.at(0).size(), longName.size());
}

#pragma once

#include "foundation/ColorRGB.h"
#include "platform/Color.h"
#include "platform/ColorSpace.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

class QTextLayout;

#include <memory>
#include <optional>
#include <utility>

// The text layout of text objects. A text is shaped once at a fixed reference
// pixel size; every size is that shaping scaled, so a fit search that tries
// many sizes shapes the text once. All lengths handed out are 800-dpi pixels
// at the frame setter's font size.
//
// Lines are described in "line space": x runs along a line, y across the lines
// downwards from the top of the frame. A horizontal text's line space is the
// page's. A vertical text is set in columns from right to left: its line space
// is turned so that x runs down the page and y leftwards, and a frame of path
// size (length, extent) is a box extent wide and length tall on the page.
namespace objects {

// One line of equal spacing: the line's text and the letter spacing (points
// at 72 dpi) that spreads it over the box.
struct EqualSpacingLine {
    QString text;
    float kerning = 0;
    friend bool operator==(const EqualSpacingLine&, const EqualSpacingLine&) = default;
};
using EqualSpacingList = QList<EqualSpacingLine>;

// How a text is set. bold and italic are the requests as they reach the font
// (the family member with those traits added, else the face itself).
struct TextStyle {
    QString fontFamily; // face (PostScript) name
    double fontSize = 0; // 800-dpi pixels
    bool bold = false;
    bool italic = false;
    std::optional<ColorRGB> textColorRGB;
    platform::ColorSpaceRef colorSpace;
    double kerning = 0; // letter spacing, points at 72 dpi
    qint64 align = 0;   // 0 start, 1 centre, 2 end; anything else as 0
    bool vertical = false;
};

// Line breaks at the end of a string: 2 for "\r\n", 1 for "\n" or "\r", else 0.
int lineFeedCount(const QString& text);
// The ranges (start, length) of the text's lines, each with its terminator
// ("\r\n", "\n", "\r", U+0085, U+2028, U+2029); none for an empty text.
QList<std::pair<int, int>> textLineRanges(const QString& text);
// The text cut at every newline character (U+000A-U+000D, U+0085, U+2028,
// U+2029): a final line break gives a final empty line, "\r\n" an empty one
// between its two characters.
QStringList splitAtNewlines(const QString& text);
// The number of lines an enumeration of the text's lines yields: a final line
// break adds none; 0 for an empty text.
int enumeratedLineCount(const QString& text);

// The measures of one laid-out line, in 800-dpi pixels.
struct TextLine {
    int start = 0;  // the line's UTF-16 range in the text, terminator included
    int length = 0;
    double typographicWidth = 0; // along the line, trailing white space included
    double trailingWhitespaceWidth = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    // The start of the baseline in line space: x set by the alignment (white
    // space at the end does not count), y from the top of the frame.
    QPointF origin;
};

// A run of glyphs of one font and the transform that places it: the run's
// positions are in its own units, the transform maps them to 800-dpi pixels in
// the box's own orientation (page orientation, origin at the frame's top left).
struct PlacedGlyphRun {
    QGlyphRun glyphRun;
    QTransform transform;
    int line = 0; // index into TextFrame::lines()
};

class TextShaping;

// The lines that a frame of some path size holds.
class TextFrame {
public:
    TextFrame() = default;

    // (length along the lines, extent across them).
    QSizeF pathSize() const { return m_pathSize; }
    bool isVertical() const { return m_vertical; }
    const QList<TextLine>& lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    // The glyphs of every line, for drawing. A vertical text's upright glyphs
    // (their vertical forms) stand in the column, the others lie turned.
    QList<PlacedGlyphRun> glyphRuns() const;

private:
    friend class TextFrameSetter;
    friend class TextShaping;
    QSizeF m_pathSize;
    bool m_vertical = false;
    double m_scale = 1; // 800-dpi pixels per unit of the shaping
    QList<TextLine> m_lines;
    // Where each line came from in the shaping, in its units.
    struct LineSource {
        int layoutLine = -1; // horizontal: the line of the Qt layout
        int hardLine = -1;   // vertical: the hard line and its clusters
        int clusterBegin = 0;
        int clusterEnd = 0;
        double top = 0;
        double originX = 0;
    };
    std::shared_ptr<const TextShaping> m_shaping;
    std::shared_ptr<const QTextLayout> m_layout;
    QList<LineSource> m_sources;
};

// A text with its attributes, ready to be laid out in frames: the counterpart
// of a platform framesetter. Cheap to copy; a frame setter, its copies and its
// frames are used by one thread at a time.
class TextFrameSetter {
public:
    TextFrameSetter() = default;

    // The whole text: letter spacing kerning / 72 x size on every character, or
    // with equal spacing on and a list, each line's own from the list (up to
    // its last character when the spacing is 0 or more, terminators never).
    static TextFrameSetter create(const QString& text, const TextStyle& style, bool isEqualSpacing,
                                  const EqualSpacingList& equalSpacingArray);
    // One line with one letter spacing: up to its last character when the
    // spacing is 0 or more, on all of them otherwise.
    static TextFrameSetter createForLine(const QString& line, const TextStyle& style);

    bool isNull() const { return !m_shaping; }
    const QString& text() const;
    double fontSize() const { return m_fontSize; }
    bool isVertical() const;
    // The colour of the text made in the colour space; invalid without both.
    platform::Color foregroundColor() const { return m_foreground; }

    // The same text at another size (nothing is shaped again).
    TextFrameSetter withFontSize(double fontSize) const;

    // Lays the text out in a path (0, 0, length, extent) in line space: lines
    // are broken at the length and kept while they fit into the extent.
    TextFrame createFrame(const QSizeF& pathSize) const;

private:
    TextFrameSetter(std::shared_ptr<const TextShaping> shaping, const TextStyle& style);

    std::shared_ptr<const TextShaping> m_shaping;
    double m_fontSize = 0;
    platform::Color m_foreground;
};

} // namespace objects

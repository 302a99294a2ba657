/*
 * Turns a text and its style into measured, placed lines. TextFrameSetter decides which characters
 * get letter spacing, and TextShaping shapes the text once at a reference size. createFrame
 * divides the path by the scale, asks the shaping for lines and multiplies the results back, so
 * setters of different font sizes can share one shaping. For horizontal text the frame also keeps
 * the Qt layout its lines came from, which glyphRuns reads later.
 */
#include "model/objects/TextLayout.h"

#include "foundation/TKRUtils_colour.h"
#include "model/objects/TextShaping.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace objects {

namespace {

// Decides where laid-out lines end. Vertical tab and form feed do not count here, though isNewline
// accepts them.
bool isLineTerminator(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// The length of the terminator at the end of a line range.
int terminatorLength(const QString& text, int start, int length)
{
    if (length <= 0)
        return 0;
    const int end = start + length;
    if (length >= 2 && text.at(end - 2) == u'\r' && text.at(end - 1) == u'\n')
        return 2;
    return isLineTerminator(text.at(end - 1)) ? 1 : 0;
}

// Letter spacing of k points at 72 dpi, in units of the shaping.
double referenceSpacing(double kerning)
{
    // Scaled by createFrame, this becomes kerning / 72 times the font size, the same amount
    // mesureString reckons with.
    return kerning / 72.0 * TextShaping::kReferencePixelSize;
}

// The zero-width space is named because it stands for "\r" in the layout text and isSpace does not
// cover it.
bool isTrailingSpace(QChar c)
{
    return c.isSpace() || c.unicode() == 0x200B;
}

} // namespace

// ---- lines of a string ----

int lineFeedCount(const QString& text)
{
    if (text.endsWith(QStringLiteral("\r\n")))
        return 2;
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        return 1;
    return 0;
}

// Ranges include their terminator and leave no gaps: "a\r\nb" gives {0, 3} and {3, 1}. A closing
// break opens no further line, so "a\n" is one range, and an empty text has none.
QList<std::pair<int, int>> textLineRanges(const QString& text)
{
    QList<std::pair<int, int>> ranges;
    const int n = int(text.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (!isLineTerminator(text.at(i)))
            continue;
        if (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        ranges.append({start, i + 1 - start});
        start = i + 1;
    }
    if (start < n)
        ranges.append({start, n - start});
    return ranges;
}

// Drops the breaks and keeps what follows the last one, even if empty: "a\n" gives "a" and "".
QStringList splitAtNewlines(const QString& text)
{
    QStringList parts;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (isNewline(text.at(i))) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.mid(start));
    return parts;
}

// Follows the same rule as the layout, which also drops the empty line after a final break, so the
// two counts can be compared.
int enumeratedLineCount(const QString& text)
{
    return int(textLineRanges(text).size());
}

// ---- frame setter ----

TextFrameSetter TextFrameSetter::create(const QString& text, const TextStyle& style, bool isEqualSpacing,
                                        const EqualSpacingList& equalSpacingArray)
{
    QList<TextShaping::SpacingRange> spacing;
    if (isEqualSpacing && !equalSpacingArray.isEmpty()) {
        for (const auto& [start, length] : textLineRanges(text)) {
            const QString line = text.mid(start, length);
            const int lf = lineFeedCount(line);
            const QString content = line.left(length - terminatorLength(text, start, length));
            double kerning = 0;
            // Lines are matched by their text and the first match wins, so equal lines share a
            // kerning. A line without a match gets 0.
            for (const EqualSpacingLine& entry : equalSpacingArray) {
                if (entry.text == content) {
                    kerning = entry.kerning;
                    break;
                }
            }
            // Spacing is added after a character, so for positive kerning the last one is left out
            // and the line ends flush: "abcd\n" covers 3 characters. Negative kerning covers all
            // 4, and mesureString adds the lost width back.
            int covered = length - lf;
            if (kerning >= 0 && length > lf)
                --covered;
            if (covered > 0 && kerning != 0)
                spacing.append({start, covered, referenceSpacing(kerning)});
        }
    } else if (!text.isEmpty() && style.kerning != 0) {
        spacing.append({0, int(text.size()), referenceSpacing(style.kerning)});
    }
    return TextFrameSetter(std::make_shared<TextShaping>(text, style, spacing), style);
}

TextFrameSetter TextFrameSetter::createForLine(const QString& line, const TextStyle& style)
{
    const int length = int(line.size());
    int covered = length;
    // Same rule for a single line: "abc" covers 2 characters, or 3 with negative kerning. A string
    // that is nothing but its break is not shortened.
    if (style.kerning >= 0 && length > 0 && length != lineFeedCount(line))
        --covered;
    QList<TextShaping::SpacingRange> spacing;
    if (covered > 0 && style.kerning != 0)
        spacing.append({0, covered, referenceSpacing(style.kerning)});
    return TextFrameSetter(std::make_shared<TextShaping>(line, style, spacing), style);
}

TextFrameSetter::TextFrameSetter(std::shared_ptr<const TextShaping> shaping, const TextStyle& style)
    : m_shaping(std::move(shaping))
    , m_fontSize(style.fontSize)
{
    // A style without colour or colour space, such as those used for measuring, makes no colour
    // here.
    if (style.textColorRGB && style.colorSpace)
        m_foreground = TKRUtils::colorWithColorSpace(style.colorSpace, *style.textColorRGB);
}

const QString& TextFrameSetter::text() const
{
    static const QString none;
    return m_shaping ? m_shaping->text() : none;
}

bool TextFrameSetter::isVertical() const { return m_shaping && m_shaping->isVertical(); }

// The copy shares the shaping and differs only in size, which makes trying many sizes cheap.
TextFrameSetter TextFrameSetter::withFontSize(double fontSize) const
{
    TextFrameSetter setter(*this);
    setter.m_fontSize = fontSize;
    return setter;
}

// At half the reference size the scale is 0.5, so a path 300 wide is laid out as 600 and the line
// measures are halved again. An unusable font size gives a frame without lines.
TextFrame TextFrameSetter::createFrame(const QSizeF& pathSize) const
{
    TextFrame frame;
    frame.m_pathSize = pathSize;
    frame.m_shaping = m_shaping;
    if (!m_shaping)
        return frame;
    frame.m_vertical = m_shaping->isVertical();
    // A size that is no size lays out nothing rather than dividing by it.
    if (!(m_fontSize > 0) || !std::isfinite(m_fontSize))
        return frame;
    const double scale = m_fontSize / TextShaping::kReferencePixelSize;
    frame.m_scale = scale;
    const auto toReference = [scale](double v) {
        if (!(v > 0))
            return 0.0;
        return std::min(v / scale, TextShaping::kUnbrokenLength);
    };
    const double length = toReference(pathSize.width());
    const double extent = toReference(pathSize.height());
    const QList<TextShaping::LineRecord> records = m_shaping->layoutLines(length, extent, &frame.m_layout);
    for (const TextShaping::LineRecord& r : records) {
        TextFrame::LineSource source = r.source;
        // Uses the width without trailing blanks, so these do not push the visible text aside. On
        // a length of 600 a line of 400 starts at 200 when right-aligned and at 100 when centred.
        switch (m_shaping->align()) {
        case 2: source.originX = length - r.naturalWidth; break;
        case 1: source.originX = (length - r.naturalWidth) / 2; break;
        default: source.originX = 0; break;
        }
        TextLine line;
        line.start = r.start;
        line.length = r.length;
        line.typographicWidth = r.typographicWidth * scale;
        line.trailingWhitespaceWidth = (r.typographicWidth - r.naturalWidth) * scale;
        line.ascent = r.ascent * scale;
        line.descent = r.descent * scale;
        line.leading = r.leading * scale;
        // The origin lies on the baseline, not at the top of the line.
        line.origin = QPointF(source.originX * scale, (source.top + r.ascent) * scale);
        frame.m_lines.append(line);
        frame.m_sources.append(source);
    }
    return frame;
}

QList<PlacedGlyphRun> TextFrame::glyphRuns() const
{
    if (!m_shaping)
        return {};
    QList<PlacedGlyphRun> runs = m_shaping->glyphRuns(*this);
    // Multiplied on the right, so a run is first placed in reference units and then scaled,
    // offsets included.
    const QTransform scale = QTransform::fromScale(m_scale, m_scale);
    for (PlacedGlyphRun& run : runs)
        run.transform = run.transform * scale;
    return runs;
}

// ---- shaping ----

TextShaping::TextShaping(const QString& text, const TextStyle& style, const QList<SpacingRange>& spacing)
    : m_text(text)
    , m_vertical(style.vertical)
    , m_align(style.align)
{
    // A face this machine lacks is set in the default face, as the platform
    // substitutes a font for a name it does not know.
    std::optional<FontFace> face = fontFaceWithTraits(style.fontFamily, style.bold, style.italic);
    if (!face)
        face = fontFaceWithTraits(defaultFontFaceName(), style.bold, style.italic);
    if (face) {
        m_face = *face;
        m_hasFace = true;
    }
    // Vertical text uses no Qt layout: the fields set up below stay unset, and the other methods
    // must branch on m_vertical first.
    if (m_vertical) {
        shapeVertical(spacing);
        return;
    }

    // Qt breaks lines only at its own separator; "\r\n" keeps its length with
    // a zero-width space standing for the "\r".
    m_layoutText = text;
    // Characters are swapped one for one, so positions in the layout text stay valid in the
    // original: "a\r\nb" becomes a, zero-width space, line separator, b. The spacing ranges rely
    // on this.
    for (int i = 0; i < m_layoutText.size(); ++i) {
        const QChar c = m_layoutText.at(i);
        if (c == u'\r' && i + 1 < m_layoutText.size() && m_layoutText.at(i + 1) == u'\n')
            m_layoutText[i] = QChar(0x200B);
        else if (isLineTerminator(c))
            m_layoutText[i] = QChar::LineSeparator;
    }
    if (m_hasFace) {
        m_font = qtFontForFace(m_face, kReferencePixelSize);
    } else {
        // Hinting would fit the glyphs to this one pixel size, while the shaping is scaled to
        // others.
        m_font.setPixelSize(kReferencePixelSize);
        m_font.setHintingPreference(QFont::PreferNoHinting);
    }
    for (const SpacingRange& r : spacing) {
        QTextLayout::FormatRange f;
        f.start = r.start;
        f.length = r.length;
        f.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.format.setFontLetterSpacing(r.spacing);
        m_formats.append(f);
    }
    // Laid out once without limits and kept, so that layoutLines can answer for paths at least as
    // wide as the widest line without a new layout.
    auto unbroken = newQtLayout();
    m_unbrokenLines = breakQtLayout(*unbroken, kUnbrokenLength, std::numeric_limits<double>::infinity());
    m_unbroken = std::move(unbroken);
    for (const LineRecord& r : std::as_const(m_unbrokenLines))
        m_widestLine = std::max(m_widestLine, r.naturalWidth);
}

std::shared_ptr<QTextLayout> TextShaping::newQtLayout() const
{
    auto layout = std::make_shared<QTextLayout>(m_layoutText, m_font);
    QTextOption option;
    // Breaks between words where possible, and inside a word that is too long for the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->setFormats(m_formats);
    layout->setCacheEnabled(true);
    return layout;
}

QList<TextShaping::LineRecord> TextShaping::breakQtLayout(QTextLayout& layout, double length, double extent) const
{
    QList<LineRecord> lines;
    const int textLength = int(m_layoutText.size());
    double top = 0;
    layout.beginLayout();
    // An empty text gives no lines at all, which mesureString turns into 1 by 1.
    while (textLength > 0) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(length);
        line.setPosition(QPointF(0, top));
        // Qt adds an empty line after a final line break; the platform does not.
        if (line.textStart() >= textLength)
            break;
        LineRecord r;
        r.ascent = line.ascent();
        r.descent = line.descent();
        r.leading = line.leading();
        // A line must fit with ascent and descent; its leading may stick out. With 80, 20 and 5,
        // the second line starts at 105 and needs an extent of 205.
        if (top + r.ascent + r.descent > extent)
            break;
        r.start = line.textStart();
        r.length = line.textLength();
        int trailing = 0;
        while (trailing < r.length && isTrailingSpace(m_layoutText.at(r.start + r.length - 1 - trailing)))
            ++trailing;
        const int end = r.start + r.length;
        // Qt's natural width leaves trailing blanks out, so their width is taken from cursor
        // positions. In right-to-left text these run backwards, hence the absolute value.
        const double trailingWidth = trailing ? std::fabs(line.cursorToX(end) - line.cursorToX(end - trailing)) : 0.0;
        r.naturalWidth = line.naturalTextWidth();
        r.typographicWidth = r.naturalWidth + trailingWidth;
        r.source.layoutLine = line.lineNumber();
        r.source.top = top;
        lines.append(r);
        top += r.ascent + r.descent + r.leading;
    }
    layout.endLayout();
    return lines;
}

QList<TextShaping::LineRecord> TextShaping::layoutLines(double length, double extent,
                                                        std::shared_ptr<const QTextLayout>* layout) const
{
    if (m_vertical)
        return breakVertical(length, extent);
    // Lines that are all no wider than the path break only at their line
    // breaks, exactly as in the unbroken layout: only the extent cuts them.
    if (length >= m_widestLine) {
        QList<LineRecord> lines;
        for (const LineRecord& r : m_unbrokenLines) {
            if (r.source.top + r.ascent + r.descent > extent)
                break;
            lines.append(r);
        }
        *layout = m_unbroken;
        return lines;
    }
    // A narrower path gets a layout of its own, because m_unbroken is shared with other frames and
    // must not be broken again.
    auto broken = newQtLayout();
    QList<LineRecord> lines = breakQtLayout(*broken, length, extent);
    *layout = std::move(broken);
    return lines;
}

QList<PlacedGlyphRun> TextShaping::glyphRuns(const TextFrame& frame) const
{
    return m_vertical ? verticalGlyphRuns(frame) : horizontalGlyphRuns(frame);
}

QList<PlacedGlyphRun> TextShaping::horizontalGlyphRuns(const TextFrame& frame) const
{
    QList<PlacedGlyphRun> runs;
    if (!frame.m_layout)
        return runs;
    for (int i = 0; i < int(frame.m_sources.size()); ++i) {
        // layoutLine is the line's number in the frame's own Qt layout, while i, passed on with
        // the run, is its index in the frame.
        const TextFrame::LineSource& source = frame.m_sources[i];
        const QTextLine line = frame.m_layout->lineAt(source.layoutLine);
        if (!line.isValid())
            continue;
        // The Qt layout sets every line flush left at its top; the alignment
        // moves it along.
        const QTransform shift = QTransform::fromTranslate(source.originX, 0);
        for (const QGlyphRun& run : line.glyphRuns())
            runs.append({run, shift, i});
    }
    return runs;
}

} // namespace objects

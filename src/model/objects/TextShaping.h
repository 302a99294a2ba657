#pragma once

// The shaped text behind a TextFrameSetter: private to the text layout.

#include "model/objects/FontFaces.h"
#include "model/objects/TextLayout.h"

#include <QFont>
#include <QRawFont>
#include <QTextLayout>

#include <vector>

namespace objects {

class TextShaping {
public:
    // Every text is shaped at this pixel size and scaled to the size asked for:
    // unhinted advances scale linearly, and the size keeps the fixed-point
    // positions of Qt's layout precise (1/64 pixel at 2048) and within range.
    static constexpr int kReferencePixelSize = 2048;
    // Wider than any line: lines are broken only at their line breaks.
    static constexpr double kUnbrokenLength = 1.0e7;

    // Letter spacing in reference units over a UTF-16 range of the text.
    struct SpacingRange {
        int start = 0;
        int length = 0;
        double spacing = 0;
    };

    // A line as laid out at the reference size.
    struct LineRecord {
        int start = 0;
        int length = 0;
        double naturalWidth = 0; // without trailing white space
        double typographicWidth = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        TextFrame::LineSource source;
    };

    TextShaping(const QString& text, const TextStyle& style, const QList<SpacingRange>& spacing);

    const QString& text() const { return m_text; }
    bool isVertical() const { return m_vertical; }
    qint64 align() const { return m_align; }

    // The lines a path (length, extent), in reference units, holds. layout
    // receives the Qt layout the lines belong to (horizontal texts).
    QList<LineRecord> layoutLines(double length, double extent, std::shared_ptr<const QTextLayout>* layout) const;

    // Glyphs of the frame's lines in reference units and how to place them.
    QList<PlacedGlyphRun> glyphRuns(const TextFrame& frame) const;

private:
    // ---- horizontal: Qt's layout ----
    std::shared_ptr<QTextLayout> newQtLayout() const;
    QList<LineRecord> breakQtLayout(QTextLayout& layout, double length, double extent) const;
    QList<PlacedGlyphRun> horizontalGlyphRuns(const TextFrame& frame) const;

    // ---- vertical: shaped here, set in columns ----
    struct Glyph {
        quint32 index = 0;
        int font = 0;
        bool upright = false;
        double xOffset = 0; // from the pen, y up, reference units
        double yOffset = 0;
        double advance = 0; // along the line
    };
    struct Cluster {
        int start = 0; // in the text
        int length = 0;
        double advance = 0; // glyphs plus letter spacing
        double spacing = 0;
        bool whitespace = false;
        bool breakBefore = false;
        int glyphBegin = 0;
        int glyphEnd = 0;
    };
    struct HardLine {
        std::vector<Cluster> clusters;
    };
    struct VerticalFont {
        FontFace face;
        QRawFont rawFont;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
    };
    void shapeVertical(const QList<SpacingRange>& spacing);
    int verticalFontFor(char32_t character, QHash<char32_t, int>& chosen);
    QList<LineRecord> breakVertical(double length, double extent) const;
    void measureVerticalLine(LineRecord& line) const;
    QList<PlacedGlyphRun> verticalGlyphRuns(const TextFrame& frame) const;

    QString m_text;
    bool m_vertical = false;
    qint64 m_align = 0;
    FontFace m_face;
    bool m_hasFace = false;

    // horizontal
    QString m_layoutText;
    QFont m_font;
    QList<QTextLayout::FormatRange> m_formats;
    std::shared_ptr<const QTextLayout> m_unbroken;
    QList<LineRecord> m_unbrokenLines;
    double m_widestLine = 0;

    // vertical
    std::vector<VerticalFont> m_fonts;
    std::vector<HardLine> m_hardLines;
    std::vector<Glyph> m_glyphs;
};

} // namespace objects

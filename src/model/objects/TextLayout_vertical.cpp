// Vertical text: Qt's layout sets lines only horizontally, so a vertical text is
// shaped here with HarfBuzz (top to bottom, with the fonts' vertical forms) and
// broken into columns by the same rules the horizontal lines follow.

#include "model/objects/TextShaping.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace objects {

namespace {

// Characters that stand upright in a column (the upright classes of the
// Unicode vertical-orientation property, by block); everything else lies
// turned, as Latin text does in a column.
bool isUprightInColumn(char32_t c)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    // Both ends of a range count as inside. The table is searched from front to back, so its order
    // does not affect the answer: U+3042 matches {0x3040, 0x30FF} and stands upright, while U+0041
    // lies below the first range, matches none and lies turned.
    static constexpr Range kUpright[] = {
        {0x00A7, 0x00A7},   {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x00B1, 0x00B1},   {0x00BC, 0x00BE},
        {0x00D7, 0x00D7},   {0x00F7, 0x00F7},   {0x1100, 0x11FF},   {0x2016, 0x2016},   {0x2020, 0x2021},
        {0x2030, 0x2031},   {0x203B, 0x203C},   {0x2042, 0x2042},   {0x2047, 0x2049},   {0x2051, 0x2051},
        {0x2100, 0x2101},   {0x2103, 0x2109},   {0x210F, 0x210F},   {0x2113, 0x2114},   {0x2116, 0x2117},
        {0x211E, 0x2123},   {0x2125, 0x2125},   {0x2127, 0x2127},   {0x2129, 0x2129},   {0x212E, 0x212E},
        {0x2135, 0x213F},   {0x2145, 0x214A},   {0x214C, 0x214D},   {0x214F, 0x2189},   {0x218C, 0x218F},
        {0x221E, 0x221E},   {0x2234, 0x2235},   {0x2300, 0x2307},   {0x230C, 0x231F},   {0x2322, 0x2323},
        {0x232B, 0x237B},   {0x237D, 0x239A},   {0x23BE, 0x23CD},   {0x23CF, 0x23CF},   {0x23D1, 0x23DB},
        {0x23E2, 0x2422},   {0x2424, 0x24FF},   {0x25A0, 0x2619},   {0x2620, 0x2767},   {0x2776, 0x2793},
        {0x2B12, 0x2B2F},   {0x2B50, 0x2B59},   {0x2BB8, 0x2BFF},   {0x2E80, 0x3007},   {0x3012, 0x3013},
        {0x3020, 0x302F},   {0x3031, 0x303F},   {0x3040, 0x30FF},   {0x3100, 0x31FF},   {0x3200, 0x33FF},
        {0x3400, 0x4DBF},   {0x4DC0, 0x4DFF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
        {0xAC00, 0xD7FF},   {0xE000, 0xF8FF},   {0xF900, 0xFAFF},   {0xFE10, 0xFE1F},   {0xFE30, 0xFE48},
        {0xFE50, 0xFE57},   {0xFE5F, 0xFE62},   {0xFE67, 0xFE6F},   {0xFF01, 0xFF0C},   {0xFF0E, 0xFF1B},
        {0xFF1F, 0xFF60},   {0xFFE0, 0xFFE7},   {0x1B000, 0x1B16F}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFF},
    };
    // Brackets and dashes of the CJK blocks turn through their vertical forms,
    // which the fonts supply upright.
    for (const Range& r : kUpright)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// Characters that belong to the one before them (marks, joiners, selectors).
bool extendsPrevious(char32_t c)
{
    // The joiners U+200C and U+200D are format characters and not marks, so the category test
    // below would not catch them and they would start clusters of their own.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// HarfBuzz fonts over the tables of Qt's raw fonts, one per face for the whole
// run: HarfBuzz objects are immutable once made and may shape on any thread.
struct HbFace {
    // The source of the tables that HarfBuzz asks for while shaping, so it has to live as long as
    // face and font do.
    QRawFont rawFont;
    // HarfBuzz loads tables when it first needs them, possibly from several shaping threads at
    // once; this lock lets one thread at a time read from rawFont.
    std::mutex tableMutex;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
};

// Called by HarfBuzz for each table it needs; userData is the HbFace given to
// hb_face_create_for_tables. A table the font lacks gives null, which HarfBuzz takes as an empty
// table.
hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    auto* entry = static_cast<HbFace*>(userData);
    // hb_tag_to_string writes four characters and no terminator; the fifth, zeroed byte ends the
    // string for fontTable.
    char name[5] = {};
    hb_tag_to_string(tag, name);
    QByteArray data;
    {
        std::lock_guard lock(entry->tableMutex);
        data = entry->rawFont.fontTable(name);
    }
    if (data.isEmpty())
        return nullptr;
    // The blob points into the byte array without copying it, so the array moves to the heap and
    // belongs to the blob. The callback deletes it when HarfBuzz drops its last reference.
    auto* kept = new QByteArray(std::move(data));
    return hb_blob_create(kept->constData(), unsigned(kept->size()), HB_MEMORY_MODE_READONLY, kept,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

// Returns the shared font for a face, made on first use and found by the face's name afterwards.
// The cache keeps ownership, so callers must not destroy the result. The lock covers both lookup
// and creation, so two threads cannot make the same face twice.
hb_font_t* hbFontFor(const FontFace& face)
{
    static std::mutex mutex;
    // The fonts live for the whole run, so the table is never destroyed:
    // destroyed at exit it would drop the last reference to its fonts (and
    // destroying those then would come after Qt's font database is gone).
    static auto* const faces = new QHash<QString, HbFace*>;
    std::lock_guard lock(mutex);
    if (HbFace* entry = faces->value(face.name))
        return entry->font;
    auto* entry = new HbFace;
    entry->rawFont = QRawFont::fromFont(qtFontForFace(face, TextShaping::kReferencePixelSize));
    // No destroy callback is given for entry, because entries stay in the table until the process
    // ends.
    entry->face = hb_face_create_for_tables(referenceTable, entry, nullptr);
    // Scaling divides by the units per em, so the value is kept at 1 or more.
    if (entry->rawFont.isValid())
        hb_face_set_upem(entry->face, unsigned(std::max(1.0, entry->rawFont.unitsPerEm())));
    entry->font = hb_font_create(entry->face);
    hb_ot_font_set_funcs(entry->font);
    // Positions in 1/64 of a pixel at the reference size.
    const int scale = TextShaping::kReferencePixelSize * 64;
    hb_font_set_scale(entry->font, scale, scale);
    // Scale and font functions must be set before this call, since changes to an immutable font
    // are ignored.
    hb_font_make_immutable(entry->font);
    faces->insert(face.name, entry);
    return entry->font;
}

} // namespace

// Gives the index in m_fonts of the font for a character, adding a fallback font when it is first
// needed. The primary font must already be at index 0. Entries are only appended, so indexes
// stored in runs and glyphs stay valid, but a reference into m_fonts may not survive this call.
int TextShaping::verticalFontFor(char32_t character, QHash<char32_t, int>& chosen)
{
    if (m_fonts.front().rawFont.supportsCharacter(uint(character)))
        return 0;
    if (auto it = chosen.constFind(character); it != chosen.constEnd())
        return *it;
    // Without a fallback the character stays with the primary font, which then shows its
    // missing-glyph shape. That outcome is remembered too, so the search is not repeated for the
    // same character.
    int index = 0;
    if (const std::optional<FontFace> fallback = fallbackFontFace(character, m_face.family)) {
        // Fallbacks are matched by face name, so different characters served by one face share an
        // entry and can join in one run.
        const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                        [&](const VerticalFont& f) { return f.face.name == fallback->name; });
        if (found != m_fonts.end()) {
            index = int(found - m_fonts.begin());
        } else {
            VerticalFont f;
            f.face = *fallback;
            f.rawFont = QRawFont::fromFont(qtFontForFace(*fallback, kReferencePixelSize));
            f.ascent = f.rawFont.ascent();
            f.descent = f.rawFont.descent();
            f.leading = f.rawFont.leading();
            m_fonts.push_back(f);
            index = int(m_fonts.size()) - 1;
        }
    }
    chosen.insert(character, index);
    return index;
}

// Fills m_fonts, m_glyphs and m_hardLines from m_text. Each line of the text is cut into runs,
// shaped, grouped into clusters and marked with break opportunities. No column length is involved,
// so breakVertical can break the same result at many lengths. An empty text gives no hard lines.
void TextShaping::shapeVertical(const QList<SpacingRange>& spacing)
{
    VerticalFont primary;
    primary.face = m_face;
    primary.rawFont = QRawFont::fromFont(m_hasFace ? qtFontForFace(m_face, kReferencePixelSize) : QFont());
    primary.ascent = primary.rawFont.ascent();
    primary.descent = primary.rawFont.descent();
    primary.leading = primary.rawFont.leading();
    m_fonts.push_back(primary);

    // One spacing value per UTF-16 unit. Ranges are clipped to the text, units outside them keep
    // 0, and where ranges overlap the later one wins.
    std::vector<double> spacingAt(size_t(m_text.size()), 0.0);
    for (const SpacingRange& r : spacing)
        for (int i = std::max(0, r.start); i < std::min(int(m_text.size()), r.start + r.length); ++i)
            spacingAt[size_t(i)] = r.spacing;

    QHash<char32_t, int> chosen;
    hb_buffer_t* buffer = hb_buffer_create();
    const hb_feature_t features[] = {
        {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };

    for (const auto& [lineStart, lineLength] : textLineRanges(m_text)) {
        // The terminator is kept out of shaping so that it yields no glyph. "ab\r\n" has length 4
        // and terminator 2, which leaves "ab" as content. Ranges hold at least one character,
        // which the index of the last one relies on.
        int terminator = 0;
        if (lineLength >= 2 && m_text.at(lineStart + lineLength - 2) == u'\r'
            && m_text.at(lineStart + lineLength - 1) == u'\n')
            terminator = 2;
        else if (const char16_t last = m_text.at(lineStart + lineLength - 1).unicode();
                 last == u'\n' || last == u'\r' || last == 0x0085 || last == 0x2028 || last == 0x2029)
            terminator = 1;
        const QString content = m_text.mid(lineStart, lineLength - terminator);
        const int n = int(content.size());

        // Runs of one font and one orientation.
        struct Run {
            int start;
            int length;
            int font;
            bool upright;
        };
        std::vector<Run> runs;
        for (int i = 0; i < n;) {
            char32_t c = content.at(i).unicode();
            int size = 1;
            // A surrogate pair is read as one character of two units; an unpaired surrogate goes
            // through as a single unit.
            if (QChar::isHighSurrogate(c) && i + 1 < n && content.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(content.at(i), content.at(i + 1));
                size = 2;
            }
            // A mark or joiner stays in the run of its base whatever font would be chosen for it,
            // because HarfBuzz can combine them only within one run. At the start of a line there
            // is no base, so it opens a run itself.
            if (!runs.empty() && extendsPrevious(c)) {
                runs.back().length += size;
            } else {
                const bool upright = isUprightInColumn(c);
                const int font = verticalFontFor(c, chosen);
                if (!runs.empty() && runs.back().font == font && runs.back().upright == upright)
                    runs.back().length += size;
                else
                    runs.push_back({i, size, font, upright});
            }
            i += size;
        }

        HardLine hard;
        for (const Run& run : runs) {
            hb_buffer_clear_contents(buffer);
            // The whole line is passed with the run as a section of it. HarfBuzz thus sees the
            // neighbouring characters as context, and its cluster values count from the start of
            // content, not of the run.
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(content.utf16()), n, unsigned(run.start),
                                run.length);
            hb_buffer_guess_segment_properties(buffer);
            // The guess sets the script and a horizontal direction; upright runs then replace the
            // direction with top to bottom. Turned runs keep the guess and get no vertical forms.
            if (run.upright)
                hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
            hb_shape(hbFontFor(m_fonts[size_t(run.font)].face), buffer, run.upright ? features : nullptr,
                     run.upright ? 2 : 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

            // Glyphs grouped by the character they start at, in text order.
            std::vector<std::pair<unsigned, Glyph>> shaped;
            for (unsigned g = 0; g < count; ++g) {
                Glyph glyph;
                glyph.index = infos[g].codepoint;
                glyph.font = run.font;
                glyph.upright = run.upright;
                glyph.xOffset = positions[g].x_offset / 64.0;
                glyph.yOffset = positions[g].y_offset / 64.0;
                // HarfBuzz's y axis points up, so moving down a column gives a negative y_advance.
                // Negating it makes advances grow along the line in both orientations: -131072
                // becomes 2048.
                glyph.advance = run.upright ? -positions[g].y_advance / 64.0 : positions[g].x_advance / 64.0;
                shaped.emplace_back(infos[g].cluster, glyph);
            }
            // Glyphs of a right-to-left run arrive in visual order and are put into text order
            // here. The stable sort keeps the order of glyphs within one cluster, such as a base
            // and its mark.
            std::stable_sort(shaped.begin(), shaped.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<int> starts;
            for (const auto& s : shaped)
                if (starts.empty() || starts.back() != int(s.first))
                    starts.push_back(int(s.first));
            size_t g = 0;
            for (size_t k = 0; k < starts.size(); ++k) {
                Cluster cluster;
                const int start = starts[k];
                // A cluster reaches to the start of the next one, or to the end of the run. In a
                // run of 5 units from 0, starts 0 and 3 give lengths 3 and 2.
                const int end = k + 1 < starts.size() ? starts[k + 1] : run.start + run.length;
                cluster.start = lineStart + start;
                cluster.length = end - start;
                cluster.glyphBegin = int(m_glyphs.size());
                for (; g < shaped.size() && int(shaped[g].first) == start; ++g) {
                    cluster.advance += shaped[g].second.advance;
                    m_glyphs.push_back(shaped[g].second);
                }
                cluster.glyphEnd = int(m_glyphs.size());
                // Spacing is added once per cluster, from its first unit, so a base with marks is
                // not spread apart. advance now includes it, while the glyphs' own advances do
                // not; verticalGlyphRuns adds it separately.
                cluster.spacing = spacingAt[size_t(cluster.start)];
                cluster.advance += cluster.spacing;
                cluster.whitespace = true;
                for (int i = start; i < end; ++i)
                    cluster.whitespace = cluster.whitespace && content.at(i).isSpace();
                hard.clusters.push_back(cluster);
            }
        }

        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, content);
        for (Cluster& cluster : hard.clusters) {
            const int at = cluster.start - lineStart;
            // The first cluster needs no break opportunity, since a column starts there anyway.
            if (at <= 0)
                continue;
            breaks.setPosition(at);
            cluster.breakBefore = breaks.isAtBoundary()
                && (breaks.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity);
        }
        if (terminator) {
            // The terminator becomes a cluster without glyphs or advance. It keeps the line's text
            // range complete, hangs as white space at any column length, and gives an otherwise
            // empty line a cluster to be laid out.
            Cluster end;
            end.start = lineStart + n;
            end.length = terminator;
            end.whitespace = true;
            end.glyphBegin = end.glyphEnd = int(m_glyphs.size());
            hard.clusters.push_back(end);
        }
        m_hardLines.push_back(std::move(hard));
    }
    hb_buffer_destroy(buffer);
}

// Takes the largest ascent, descent and leading among the fonts of the line's glyphs, so one
// fallback glyph can widen its column.
void TextShaping::measureVerticalLine(LineRecord& line) const
{
    const HardLine& hard = m_hardLines[size_t(line.source.hardLine)];
    bool any = false;
    for (int c = line.source.clusterBegin; c < line.source.clusterEnd; ++c) {
        const Cluster& cluster = hard.clusters[size_t(c)];
        for (int g = cluster.glyphBegin; g < cluster.glyphEnd; ++g) {
            const VerticalFont& f = m_fonts[size_t(m_glyphs[size_t(g)].font)];
            // The first glyph replaces the initial zeros instead of being compared with them;
            // otherwise a font with negative leading would be measured as 0.
            line.ascent = any ? std::max(line.ascent, f.ascent) : f.ascent;
            line.descent = any ? std::max(line.descent, f.descent) : f.descent;
            line.leading = any ? std::max(line.leading, f.leading) : f.leading;
            any = true;
        }
    }
    if (!any) {
        // A line without glyphs, such as an empty one holding just its terminator, takes the
        // primary font's measures and so still uses up a column.
        line.ascent = m_fonts.front().ascent;
        line.descent = m_fonts.front().descent;
        line.leading = m_fonts.front().leading;
    }
}

// Breaks the hard lines into columns, with length and extent in reference units. It changes no
// member, so one shaping can serve any number of frames.
QList<TextShaping::LineRecord> TextShaping::breakVertical(double length, double extent) const
{
    QList<LineRecord> lines;
    double top = 0;
    for (int h = 0; h < int(m_hardLines.size()); ++h) {
        const std::vector<Cluster>& clusters = m_hardLines[size_t(h)].clusters;
        const int n = int(clusters.size());
        int begin = 0;
        do {
            // Greedy: take clusters while they fit; white space at the end of
            // a column hangs. An overflow goes back to the last break
            // opportunity, or breaks between characters when there is none.
            int end = begin;
            int lastBreak = -1;
            double width = 0;
            while (end < n) {
                const Cluster& c = clusters[size_t(end)];
                // Noted before the overflow test, so that a break directly before the overflowing
                // cluster counts. With length 5000 and advances of 2048, the third cluster would
                // reach 6144: a break before it keeps two clusters in the column, while one only
                // before the second keeps one.
                if (end > begin && c.breakBefore)
                    lastBreak = end;
                // The end > begin condition puts at least one cluster in each column, even one
                // longer than the column; without it the outer loop would not advance.
                if (end > begin && !c.whitespace && width + c.advance > length) {
                    if (lastBreak > begin)
                        end = lastBreak;
                    break;
                }
                width += c.advance;
                ++end;
            }
            LineRecord line;
            line.source.hardLine = h;
            line.source.clusterBegin = begin;
            line.source.clusterEnd = end;
            // A hard line without clusters still passes through once and gives an empty line
            // starting at 0.
            line.start = begin < n ? clusters[size_t(begin)].start : 0;
            int trailingFrom = end;
            while (trailingFrom > begin && clusters[size_t(trailingFrom - 1)].whitespace)
                --trailingFrom;
            for (int c = begin; c < end; ++c) {
                line.length += clusters[size_t(c)].length;
                line.typographicWidth += clusters[size_t(c)].advance;
                // naturalWidth leaves out white space at the end, terminator included, while
                // typographicWidth counts it. A line of nothing but white space has a naturalWidth
                // of 0.
                if (c < trailingFrom)
                    line.naturalWidth += clusters[size_t(c)].advance;
            }
            measureVerticalLine(line);
            // Leading is not needed for the last column to fit. With ascent plus descent 2048,
            // leading 100 and extent 4200, the second column starts at 2148 and ends at 4196, so
            // it fits; a third would not. The first column that does not fit ends the whole
            // layout, even if a later one is narrower.
            if (top + line.ascent + line.descent > extent)
                return lines;
            line.source.top = top;
            lines.append(line);
            top += line.ascent + line.descent + line.leading;
            begin = end;
        } while (begin < n);
    }
    return lines;
}

// Turns the frame's clusters back into glyph runs, one for each stretch of equal font and
// orientation in a line. m_sources and m_lines run in parallel; the sources are in reference
// units, but the lines' measures and the path size must be divided by the scale first.
QList<PlacedGlyphRun> TextShaping::verticalGlyphRuns(const TextFrame& frame) const
{
    QList<PlacedGlyphRun> runs;
    if (frame.m_scale <= 0)
        return runs;
    // Line space turned onto the page: along the line is down the page, the
    // first line stands at the right edge of the box.
    const double extent = frame.m_pathSize.height() / frame.m_scale;
    // Maps (x, y) to (extent - y, x): with extent 5000, the point (100, 300) lands at (4700, 100).
    const QTransform turned(0, 1, -1, 0, extent, 0);

    for (int i = 0; i < int(frame.m_sources.size()); ++i) {
        const TextFrame::LineSource& source = frame.m_sources[i];
        const HardLine& hard = m_hardLines[size_t(source.hardLine)];
        const double ascent = frame.m_lines[i].ascent / frame.m_scale;
        const double descent = frame.m_lines[i].descent / frame.m_scale;
        const double baseline = source.top + ascent;
        // Upright glyphs are centred on the middle of the column, halfway through ascent plus
        // descent; turned glyphs sit on the baseline.
        const double middle = source.top + (ascent + descent) / 2;

        double pen = source.originX;
        int runFont = -1;
        bool runUpright = false;
        QList<quint32> indexes;
        QList<QPointF> positions;
        const auto flush = [&]() {
            if (indexes.isEmpty())
                return;
            QGlyphRun run;
            run.setRawFont(m_fonts[size_t(runFont)].rawFont);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            // Upright positions are already page coordinates and need no transform; turned ones
            // are in line space and need the rotation.
            runs.append({run, runUpright ? QTransform() : turned, i});
            indexes.clear();
            positions.clear();
        };
        for (int c = source.clusterBegin; c < source.clusterEnd; ++c) {
            const Cluster& cluster = hard.clusters[size_t(c)];
            for (int g = cluster.glyphBegin; g < cluster.glyphEnd; ++g) {
                const Glyph& glyph = m_glyphs[size_t(g)];
                // The flush must come before runFont and runUpright change, because it labels the
                // collected glyphs with the old values. For a line's first glyph nothing is
                // collected yet, so it does nothing.
                if (glyph.font != runFont || glyph.upright != runUpright)
                    flush();
                runFont = glyph.font;
                runUpright = glyph.upright;
                indexes.append(glyph.index);
                if (glyph.upright) // placed on the page, centred in the column
                    positions.append(QPointF(extent - middle + glyph.xOffset, pen - glyph.yOffset));
                else // placed in line space, turned with the run
                    positions.append(QPointF(pen + glyph.xOffset, baseline - glyph.yOffset));
                pen += glyph.advance;
            }
            // Together with the glyph advances this moves the pen by the cluster's full advance,
            // the same amount breakVertical measured, so drawn and measured lengths agree.
            pen += cluster.spacing;
        }
        // Stores the last stretch of the line before i changes, so that no run spans two lines.
        flush();
    }
    return runs;
}

} // namespace objects

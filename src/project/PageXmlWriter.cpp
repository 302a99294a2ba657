/*
 * Holds the notations and line builders for page XML: numbers, colours, escaped text and numbered
 * chunk lines. The functions share no state; AppendChunkLines extends the caller's text, the
 * others return a new value.
 */
#include "project/PageXmlWriter.h"

#include "foundation/ColorRGB.h"
#include "foundation/RGBColor.h"
#include "project/CProject.h"
#include "project/EngineFormat.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"

#include <cmath>
#include <limits>

namespace project::pagewriter {

size_t MemberIndent(qint64 saveEvent)
{
    return saveEvent == CProject::kEventSavePageFile ? 8 : 6;
}

qint64 TruncatedInteger(double value)
{
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double beyond the range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    // The comparison is strict because -2^63 itself fits the type.
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

std::string ColorText(const ColorRGB& color)
{
    // The mask keeps each channel to two digits, so the text is six characters long even for a
    // channel above 255.
    return Format("%02X%02X%02X", color.selectColorRed() & 0xFF, color.selectColorGreen() & 0xFF,
                  color.selectColorBlue() & 0xFF);
}

std::string ColorText(const RGBColor& color)
{
    return Format("%02X%02X%02X", color.red & 0xFF, color.green & 0xFF, color.blue & 0xFF);
}

std::string Escaped(std::string text)
{
    ToXMLString(text);
    return text;
}

void AppendChunkLines(std::string& out, const QByteArrayList& chunks, size_t indent)
{
    for (qsizetype j = 0; j < chunks.size(); ++j) {
        const std::string number = std::to_string(j + 1);
        out.append(indent, ' ');
        out += '<';
        out += pagexml::kChunkPrefix;
        out += number;
        out += '>';
        // The chunk's length is passed explicitly, so no terminating zero is needed.
        out.append(chunks[j].constData(), size_t(chunks[j].size()));
        out += "</";
        out += pagexml::kChunkPrefix;
        out += number;
        out += ">\n";
    }
}

} // namespace project::pagewriter

#pragma once

#include <QByteArrayList>
#include <QtGlobal>

#include <string>
#include <string_view>

class ColorRGB;
struct RGBColor;

// What the page writer's parts share: the indentation of each kind of line
// (XmlPageLines.h shows it), the number notations and the chunk lines.
namespace project::pagewriter {

// ---- Indentation, in spaces ----
inline constexpr size_t kPageIndent = 4;
inline constexpr size_t kProjectPageEndIndent = 2;
inline constexpr size_t kPageFilePageEndIndent = 4;
inline constexpr size_t kBookIndent = 2;
inline constexpr size_t kSetIndent = 6;
// The end lines of "whitebase" and "proof-set".
inline constexpr size_t kWideSetEndIndent = 7;
// Added to a set's member indent.
inline constexpr size_t kBoardImageExtra = 8;
inline constexpr size_t kObjectChildExtra = 2;
inline constexpr size_t kEffectMemberExtra = 4;
inline constexpr size_t kEffectPartExtra = 6;
inline constexpr size_t kMixerRowExtra = 8;
// Independent of the member indent.
inline constexpr size_t kDataIndent = 2;
inline constexpr size_t kDataChunkIndent = 3;
inline constexpr size_t kOrganizerIndent = 10;
inline constexpr size_t kOrganizerChunkIndent = 12;
inline constexpr std::string_view kLayoutIndent = "\t\t\t";

// The indent of a set's members: 8 in a page-file save, else 6.
size_t MemberIndent(qint64 saveEvent);
inline std::string Spaces(size_t count) { return std::string(count, ' '); }

// ---- Notations ----
// A real written as an integer: truncated toward zero; a value that is not a
// number reads 0, one beyond the 64-bit range its nearest end.
qint64 TruncatedInteger(double value);
// Six upper-case hex digits, red first, of each channel's low byte.
std::string ColorText(const ColorRGB& color);
std::string ColorText(const RGBColor& color);

// The text escaped with ToXMLString.
std::string Escaped(std::string text);

// Appends one "<value_j>chunk</value_j>" line per chunk, j from 1, each
// behind indent spaces. Chunks are base64 and go in unchanged.
void AppendChunkLines(std::string& out, const QByteArrayList& chunks, size_t indent);

} // namespace project::pagewriter

#pragma once

#include "foundation/TextFormat.h"

#include <QString>

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

// The formatter of every project file writer: a printf-style format and its
// arguments, filled by foundation::TextFormat, never by the C library, so reals
// are C-locale text ("%.1f" of 2.25 is "2.2") under any locale. A result is
// never cut short and each call has its own, so the save task's worker and the
// page-template palette's thread may format at once.
//
//   project::Format("<guideline type=\"%s\" locate=\"%d\"/>\n", "horizontal", 1200)
//
// Conversions the writers use: %s (std::string, C texts, QString), %d %ld %lu
// %02X %02x (integers), %f %.0f %.1f %.2f %.3f (reals). A format that does not
// fit its arguments gives the empty text.
//
// Texts travel as UTF-16 through the formatter: a large payload (a base64
// chunk) is cheaper appended to the line by hand.
namespace project {

namespace detail {

inline foundation::TextFormat::Argument formatArgument(const QString& text)
{
    return foundation::TextFormat::Argument::ofText(text);
}
inline foundation::TextFormat::Argument formatArgument(std::string_view text)
{
    return foundation::TextFormat::Argument::ofText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}
inline foundation::TextFormat::Argument formatArgument(const std::string& text)
{
    return formatArgument(std::string_view(text));
}
inline foundation::TextFormat::Argument formatArgument(const char* text)
{
    return formatArgument(std::string_view(text ? text : ""));
}
// Integers keep their bits: an unsigned 64-bit value comes back whole through %lu.
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
foundation::TextFormat::Argument formatArgument(T number)
{
    return foundation::TextFormat::Argument::ofInteger(static_cast<qint64>(number));
}
template <std::floating_point T>
foundation::TextFormat::Argument formatArgument(T number)
{
    return foundation::TextFormat::Argument::ofReal(static_cast<double>(number));
}

std::string formatArguments(std::string_view format, const std::vector<foundation::TextFormat::Argument>& arguments);

} // namespace detail

template <class... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments)
{
    return detail::formatArguments(format, {detail::formatArgument(arguments)...});
}

} // namespace project

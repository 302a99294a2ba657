/*
 * Fills a UTF-8 format by way of UTF-16; a failed format and a truly empty result look alike to
 * the caller.
 */
#include "project/EngineFormat.h"

namespace project::detail {

std::string formatArguments(std::string_view format, const std::vector<foundation::TextFormat::Argument>& arguments)
{
    const std::optional<QString> text = foundation::TextFormat::format(
        QString::fromUtf8(format.data(), qsizetype(format.size())), arguments, QLatin1Char('.'), true);
    if (!text)
        return {};
    return text->toStdString();
}

} // namespace project::detail

#include "catalogue/DefinitionText.h"

#include "platform/SmallFile.h"

#include <QStringDecoder>

namespace catalogue {

namespace {

// Definition files are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxDefinitionFileSize = 64 * 1024 * 1024;

} // namespace

DefinitionText readDefinitionText(const QString& path, const QString& includeFolder)
{
    DefinitionText result;
    const std::optional<QByteArray> read = platform::readSmallFile(path, kMaxDefinitionFileSize);
    if (!read)
        return result;
    const QByteArray& bytes = *read;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens when the result becomes a text; only then is the error known.
    const QString text = utf8.decode(bytes);
    Q_UNUSED(text);
    if (utf8.hasError())
        return result;

    result.root = includeFolder.isEmpty() ? settings::DefinitionXml::parse(bytes)
                                          : settings::DefinitionXml::parseWithIncludes(bytes, path, includeFolder);
    result.state = result.root ? DefinitionText::Read : DefinitionText::NoDocument;
    return result;
}

} // namespace catalogue

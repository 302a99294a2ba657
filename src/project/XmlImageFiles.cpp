/*
 * Gives image payloads a place in the cache folder, either by decoding base64 text into a path the
 * caller passes or by copying a packaged image to a new path. The extension is taken from a name
 * given beside the payload, not from the image bytes.
 */
#include "project/XmlImageFiles.h"

#include "foundation/TKRBase64.h"
#include "foundation/TKRUtils_files.h"
#include "project/EngineUtil.h"

#include <QByteArray>
#include <QString>

namespace project {

namespace {

QString cacheExtension(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // ".png" has its dot at index 0 and gives no extension; "a.b/photo.tar.gz" gives "gz".
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return QString::fromUtf8(name.data() + dot + 1, qsizetype(name.size() - dot - 1));
}

} // namespace

std::string newCacheFile(std::string_view nameForExtension)
{
    return TKRUtils::cacheFilePath(cacheExtension(nameForExtension)).toStdString();
}

void decodeBase64Into(std::string_view base64, const std::string& path)
{
    // fromRawData wraps the caller's characters without copying, so base64 must stay alive and
    // unchanged while the array is in use.
    foundation::DecodeBase64(QByteArray::fromRawData(base64.data(), qsizetype(base64.size())),
                             QString::fromStdString(path));
}

std::string copyPackagedToCache(const std::string& folderPath, std::string_view value,
                                std::string_view nameForExtension)
{
    const std::string source = packagedImagePath(folderPath, value);
    if (source.empty())
        return {};
    const std::string target = newCacheFile(nameForExtension);
    return Util::CopyFile(source, target) ? target : std::string();
}

} // namespace project

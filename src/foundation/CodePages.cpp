#include "foundation/CodePages.h"

#include "foundation/TKRUtils_folders.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion through iconv; nullopt on any byte sequence the source code
// page does not define or the target cannot hold.
std::optional<QByteArray> convert(const QByteArray& input, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out(input.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    bool ok = true;
    while (ok) {
        const size_t r = inLeft ? iconv(cd, &in, &inLeft, &dst, &outLeft) : iconv(cd, nullptr, nullptr, &dst, &outLeft);
        if (r != size_t(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        const qsizetype used = dst - out.data();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        outLeft = size_t(out.size() - used);
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.truncate(dst - out.data());
    return out;
}

} // namespace

namespace foundation {

std::optional<QString> decodeCodePage(const QByteArray& bytes, const char* codePage)
{
    const std::optional<QByteArray> utf8 = convert(bytes, "UTF-8", codePage);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> encodeCodePage(const QString& text, const char* codePage)
{
    // A lone surrogate has no UTF-8 form, so it has none in any code page either.
    if (!text.isValidUtf16())
        return std::nullopt;
    return convert(text.toUtf8(), codePage, "UTF-8");
}

const char* defaultCStringEncoding()
{
    return systemSettingLanguage() == QLatin1String("JA") ? "CP932" : "CP1252";
}

} // namespace foundation

/*
 * Converts data to and from Base64 text and compresses it with zlib, growing the output in fixed
 * steps until the stream ends.
 */
#include "foundation/TKRUtils_digests.h"

#include "foundation/TKRBase64.h"

#include <zlib.h>

QString TKRUtils::stringInBase64FromData(const QByteArray& data)
{
    return QString::fromLatin1(foundation::base64Encode(data.constData(), data.size()));
}

QByteArray TKRUtils::dataFromBase64String(const QString& text)
{
    for (const QChar c : text) {
        // Checked before toLatin1, which would replace characters it cannot hold and so change the
        // text silently.
        if (c.unicode() > 0x7f)
            return QByteArray("");
    }
    const QByteArray ascii = text.toLatin1();
    return foundation::base64Decode(ascii.constData(), ascii.size());
}

QByteArray TKRUtils::zlibDeflate(const QByteArray& data)
{
    if (data.isEmpty())
        return data;
    constexpr qsizetype kStep = 16384;
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    QByteArray out;
    // The input is handed to zlib in pieces its 32-bit counters can hold.
    qsizetype fed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && fed < data.size()) {
            const qsizetype piece = std::min<qsizetype>(data.size() - fed, 1 << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + fed));
            stream.avail_in = uInt(piece);
            fed += piece;
        }
        const qsizetype produced = out.size();
        out.resize(produced + kStep);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = uInt(kStep);
        // Z_FINISH is passed only once the last piece has been handed over; an earlier one would
        // end the stream too soon. Each round has room for 16384 bytes, so the call repeats until
        // Z_STREAM_END.
        status = deflate(&stream, fed < data.size() ? Z_NO_FLUSH : Z_FINISH);
        out.resize(produced + kStep - qsizetype(stream.avail_out));
        // Z_BUF_ERROR only means that this round could make no progress; the next one brings fresh
        // output space.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            deflateEnd(&stream);
            return {};
        }
    }
    deflateEnd(&stream);
    return out;
}

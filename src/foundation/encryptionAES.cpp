/*
 * Encrypts and decrypts byte arrays with AES-128 in CBC mode through OpenSSL, and wraps both for
 * text. Both directions share run, which reports a failure as nullopt. The string functions go
 * from UTF-8 through the cipher to Base64, and back in reverse order.
 */
#include "foundation/encryptionAES.h"

#include <QStringDecoder>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

constexpr int kBlock = 16;

// The cipher reads exactly 16 key bytes, so the result has that size whatever the key's length: 5
// bytes are followed by 11 zeros, and of 20 only the first 16 count.
std::array<unsigned char, kBlock> keyBytes(const QByteArray& key)
{
    std::array<unsigned char, kBlock> out{};
    const int n = static_cast<int>(std::min<qsizetype>(key.size(), kBlock));
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<unsigned char>(key[i]);
    return out;
}

std::optional<QByteArray> run(const QByteArray& data, const QByteArray& key, bool encrypt)
{
    // OpenSSL takes lengths as int; the margin leaves room for the extra block in the output.
    if (data.size() > std::numeric_limits<int>::max() - kBlock)
        return std::nullopt;
    const auto k = keyBytes(key);
    const std::array<unsigned char, kBlock> iv{};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx
        || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.data(), iv.data(), encrypt ? 1 : 0)
            != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting (20 bytes become 32, and so do 16), so one extra
    // block is enough.
    QByteArray out(data.size() + kBlock, Qt::Uninitialized);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<int>(data.size()))
        != 1)
        return std::nullopt;
    int last = 0;
    // Writes behind what the update produced. When decrypting, it also checks and strips the
    // padding, so input that is not a multiple of 16 bytes fails here.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1)
        return std::nullopt;
    out.truncate(written + last);
    return out;
}

} // namespace

std::optional<QByteArray> encryptionAES::AES128EncryptWithKey(const QByteArray& data, const QByteArray& key)
{
    return run(data, key, true);
}

std::optional<QByteArray> encryptionAES::ASE128DecryptWithKey(const QByteArray& data, const QByteArray& key)
{
    return run(data, key, false);
}

std::optional<QString> encryptionAES::encryptBase64String(const QString& text, const QString& keyString)
{
    const auto cipher = AES128EncryptWithKey(text.toUtf8(), keyString.toUtf8());
    if (!cipher)
        return std::nullopt;
    // Ten ASCII characters make one 16-byte block and so 24 Base64 characters.
    return QString::fromLatin1(cipher->toBase64());
}

std::optional<QString> encryptionAES::decryptBase64String(const QString& base64, const QString& keyString)
{
    // The default decoding mode skips characters outside the alphabet.
    const auto plain = ASE128DecryptWithKey(QByteArray::fromBase64(base64.toLatin1()), keyString.toUtf8());
    if (!plain)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError has to be asked
    // after it. Being stateless, the decoder counts a sequence cut off at the end as an error.
    QString result = utf8.decode(*plain);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cipher of the one secret kept on disk, the stored proof-server password:
// AES-128 in CBC mode with a zero initialisation vector and PKCS#7 padding,
// stored as standard base64. The zero vector makes the stored text depend on
// the password alone; stored passwords rely on exactly this form, so it must
// not change. The key is never built in: every caller passes the key text
// from the installation's settings.
class encryptionAES {
public:
    encryptionAES() = delete;

    // The base64 text of the ciphertext of the text's UTF-8 bytes; nullopt when
    // the cipher fails.
    static std::optional<QString> encryptBase64String(const QString& text, const QString& keyString);
    // The plain text; nullopt when the text cannot be deciphered with this key or
    // the result is not UTF-8. Characters outside the base64 alphabet are skipped.
    static std::optional<QString> decryptBase64String(const QString& base64, const QString& keyString);

    // The raw cipher; the key data is zero-padded or cut to 16 bytes.
    static std::optional<QByteArray> AES128EncryptWithKey(const QByteArray& data, const QByteArray& key);
    static std::optional<QByteArray> ASE128DecryptWithKey(const QByteArray& data, const QByteArray& key);
};

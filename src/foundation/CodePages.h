#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Texts in legacy code pages ("CP932", "CP1252", ... as iconv names them).
namespace foundation {

// nullopt when the bytes are not valid text in the code page, or the code page
// is unknown.
std::optional<QString> decodeCodePage(const QByteArray& bytes, const char* codePage);
// nullopt when the code page cannot represent every character of the text.
std::optional<QByteArray> encodeCodePage(const QString& text, const char* codePage);

// The code page of texts that carry no declaration of their own: CP932 when the
// interface language is Japanese, CP1252 otherwise.
const char* defaultCStringEncoding();

} // namespace foundation

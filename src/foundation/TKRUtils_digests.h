#pragma once

#include <QByteArray>
#include <QString>

// Base64 texts of data and zlib compression, for the file formats that embed them.
//
//   TKRUtils::stringInBase64FromData("abc")  ->  "YWJj"
//   TKRUtils::dataFromBase64String("YWJj")   ->  "abc"
namespace TKRUtils {

QString stringInBase64FromData(const QByteArray& data);
// Empty when the text is not ASCII.
QByteArray dataFromBase64String(const QString& text);
// zlib format (RFC 1950), default level. Empty data comes back unchanged;
// a null array when zlib fails.
QByteArray zlibDeflate(const QByteArray& data);

} // namespace TKRUtils

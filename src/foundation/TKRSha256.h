#pragma once

#include <QByteArray>
#include <QString>

namespace foundation {

// The fixed text that stands in the place of the "checksum" attribute's value
// while an XML document's digest is taken. Every writer and verifier of the
// system, and the service that produces the definition files, use this value.
inline constexpr char kXmlChecksumConstant[] =
    "c0197cbc49a7aa8471353016e08f664e8345a4062bbbf78b3a3819028ca1264f";
inline constexpr int kXmlChecksumLength = 64;
static_assert(sizeof kXmlChecksumConstant == kXmlChecksumLength + 1);

} // namespace foundation

// SHA-256 digests of files and strings, and the XML checksum scheme:
// the root element carries checksum="<64 lower-case hex digits>", the SHA-256
// of the whole document with kXmlChecksumConstant in the value's place.
// Every call keeps its own state, so all of these may run on any thread.
class TKRSha256 {
public:
    TKRSha256() = delete;

    // 64 lower-case hex digits; a null string when the file cannot be read.
    static QString getFileSha256(const QString& path);
    // Of the string's UTF-8 bytes.
    static QString getStringSha256(const QString& string);

    // True when the file / text carries a valid checksum attribute.
    static bool checkXmlSHA256(const QString& path);
    static bool checkXmlSHA256FromData(const char* bytes, qint64 length);
    static bool checkXmlSHA256FromData(const QByteArray& data)
    {
        return checkXmlSHA256FromData(data.constData(), data.size());
    }

    // Writes the document's checksum into the value of its first "checksum"
    // attribute, which must already hold 64 characters (the constant, say).
    // False when there is no such value; the document is then left unchanged.
    static bool stampXmlSHA256InData(QByteArray& document);
    // The same for a file, replaced by writing beside it and renaming over.
    static bool stampXmlSHA256(const QString& path);
};

namespace foundation {

// The plain functions behind the two checks.
bool CompareChecksum(const QString& path);
bool CompareChecksumFromData(const char* bytes, qint64 length);
// Two hex characters as one byte; a character that is no hex digit counts as 0.
unsigned char TwoByteHexToDex(char high, char low);

} // namespace foundation

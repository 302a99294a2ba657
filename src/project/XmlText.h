#pragma once

#include <QString>

#include <string>
#include <string_view>

class SHA256;

// Text helpers of the XML writers: escaping and the checksum of a document.
//
//   std::string s = "a&b<\"'>";  project::ToXMLString(s);   // "a&amp;b&lt;&quot;&apos;&gt;"
//
// A document's checksum is the SHA-256 of the whole document taken while its
// root line carries foundation::kXmlChecksumConstant; writers hash that line,
// stream the rest, and write the line FinishXmlChecksum gives them last.
namespace project {

// The five predefined entities in place of ampersand, less-than, greater-than,
// double quote and apostrophe; inserted entities are never escaped again.
// Characters an XML 1.0 document cannot carry are left out: C0 controls other
// than tab, line feed and carriage return, U+FFFE, U+FFFF and surrogates
// encoded on their own. One of them would stop a reader at that point, and
// everything after it (the rest of a page's objects) would be lost.
// Backslashes and every other byte stay as they are.
void ToXMLString(std::string& text);
// The text as UTF-8, escaped as ToXMLString does; an unpaired surrogate is
// left out too (UTF-8 cannot carry it).
std::string XmlTextValue(const QString& text);
// Every occurrence of search replaced, left to right, each search continuing
// after the inserted text; an empty search text changes nothing.
void Replace(std::string& text, std::string_view search, std::string_view replacement);

// 64 lower-case hex digits of the digest (finishing it).
std::string HexDigest(SHA256& digest);
// The page documents' root start line with the given checksum text.
std::string PageRootLine(std::string_view checksum);
// The page root line as it is hashed: kXmlChecksumConstant as its checksum.
std::string PageRootLineForHashing();
// Finishes the digest of a document that was hashed with hashedRootLine in it
// (a page root line or any other root line holding the constant) and answers
// the real root line: hashedRootLine with the digest in the constant's place.
std::string FinishXmlChecksum(SHA256& digest, std::string_view hashedRootLine);

} // namespace project

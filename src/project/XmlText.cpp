/*
 * Escapes text for XML and fills the checksum into a document's root line. XmlTextValue removes
 * unpaired surrogates while the text is still UTF-16, then hands UTF-8 to ToXMLString, which drops
 * unwanted characters before it expands entities in place. On the checksum side, FinishXmlChecksum
 * finishes the digest through HexDigest, so all hashing has to come before it, and it needs the
 * same root line that was hashed.
 */
#include "project/XmlText.h"

#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "project/EngineFormat.h"
#include "project/XmlPageVocabulary.h"

namespace project {

namespace {

// An empty view means the character stands for itself; the views point at literals, so they stay
// valid while the text is rewritten.
std::string_view entityOf(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

// The length of a character XML 1.0 cannot carry that starts at i, 0 when the
// byte there starts a character it can.
size_t unwantedLength(const std::string& text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r' ? 0 : 1;
    // The remaining cases are all three bytes long, so a shorter tail cannot hold one, and the
    // reads below stay in range.
    if (i + 2 >= text.size())
        return 0;
    const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
    const unsigned char c2 = static_cast<unsigned char>(text[i + 2]);
    // U+D800-U+DFFF encoded alone, and U+FFFE, U+FFFF.
    if (c == 0xED && c1 >= 0xA0 && c1 <= 0xBF)
        return 3;
    // U+FFFE is EF BF BE and U+FFFF is EF BF BF; EF BF BD, the replacement character, is kept.
    if (c == 0xEF && c1 == 0xBF && (c2 == 0xBE || c2 == 0xBF))
        return 3;
    return 0;
}

void dropUnwanted(std::string& text)
{
    // Compacts in place: to never passes from, so no byte is overwritten before it is read.
    size_t to = 0;
    for (size_t from = 0; from < text.size();) {
        const size_t skip = unwantedLength(text, from);
        if (skip > 0) {
            from += skip;
            continue;
        }
        text[to++] = text[from++];
    }
    text.resize(to);
}

} // namespace

std::string XmlTextValue(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Both halves are taken here, otherwise the next round would meet the low one alone
            // and drop it.
            kept += c;
            kept += text[++i];
        } else if (!c.isSurrogate()) {
            kept += c;
        }
    }
    std::string utf8 = kept.toStdString();
    ToXMLString(utf8);
    return utf8;
}

void ToXMLString(std::string& text)
{
    dropUnwanted(text);
    // The text grows to its final size once and is then walked from its end,
    // each byte moved to its place: entities already written lie behind the
    // walk and are never looked at again, and a text full of ampersands costs
    // no more than one pass.
    size_t grown = 0;
    // An entity takes the place of one byte, so "a&b" grows by 4, from 3 bytes to 7.
    for (const char c : text)
        grown += entityOf(c).empty() ? 0 : entityOf(c).size() - 1;
    if (grown == 0)
        return;
    size_t from = text.size();
    text.resize(text.size() + grown);
    size_t to = text.size();
    // For "a&b", b moves to index 6, "&amp;" fills 1 to 5 and a lands on 0. The gap between to and
    // from is the growth still to be written, so unread bytes are not overwritten.
    while (from > 0) {
        const char c = text[--from];
        const std::string_view entity = entityOf(c);
        if (entity.empty()) {
            text[--to] = c;
        } else {
            to -= entity.size();
            entity.copy(text.data() + to, entity.size());
        }
    }
}

void Replace(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
        return;
    size_t at = text.find(search);
    if (at == std::string::npos)
        return;
    // Building a second string leaves text unchanged until the end, so search and replacement may
    // be views into it.
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    while (at != std::string::npos) {
        out.append(text, done, at - done);
        out.append(replacement);
        done = at + search.size();
        at = text.find(search, done);
    }
    out.append(text, done, std::string::npos);
    text = std::move(out);
}

std::string HexDigest(SHA256& digest)
{
    unsigned char bytes[SHA256::kDigestLength];
    digest.Final(bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * SHA256::kDigestLength);
    for (const unsigned char byte : bytes) {
        // High half first: 0x3F gives "3f".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string PageRootLine(std::string_view checksum)
{
    return Format(pagexml::kRootStartFormat, checksum);
}

std::string PageRootLineForHashing()
{
    return PageRootLine(foundation::kXmlChecksumConstant);
}

std::string FinishXmlChecksum(SHA256& digest, std::string_view hashedRootLine)
{
    std::string line(hashedRootLine);
    const size_t at = line.find(foundation::kXmlChecksumConstant);
    const std::string hex = HexDigest(digest);
    // Without the constant the line comes back unchanged, though the digest is finished all the
    // same.
    if (at != std::string::npos)
        line.replace(at, foundation::kXmlChecksumLength, hex);
    return line;
}

} // namespace project

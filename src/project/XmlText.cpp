#include "project/XmlText.h"

#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "project/EngineFormat.h"
#include "project/XmlPageVocabulary.h"

namespace project {

namespace {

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

} // namespace

void ToXMLString(std::string& text)
{
    // The text grows to its final size once and is then walked from its end,
    // each byte moved to its place: entities already written lie behind the
    // walk and are never looked at again, and a text full of ampersands costs
    // no more than one pass.
    size_t grown = 0;
    for (const char c : text)
        grown += entityOf(c).empty() ? 0 : entityOf(c).size() - 1;
    if (grown == 0)
        return;
    size_t from = text.size();
    text.resize(text.size() + grown);
    size_t to = text.size();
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
    if (at != std::string::npos)
        line.replace(at, foundation::kXmlChecksumLength, hex);
    return line;
}

} // namespace project

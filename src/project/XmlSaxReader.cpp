#include "project/XmlSaxReader.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace project {

std::optional<std::string_view> XmlAttribute::find(std::span<const XmlAttribute> attributes, std::string_view name)
{
    for (const XmlAttribute& attribute : attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

void XmlSaxHandler::characters(std::string_view) {}

void XmlSaxHandler::endElement(std::string_view) {}

namespace {

// Bytes handed to the parser at a time. Each piece makes the parser look back
// over what it holds for the end of the open tag, so an attribute value spread
// over many pieces costs the square of its length: bytes in memory go in whole
// (up to what one call takes), a file in large pieces.
constexpr qint64 kMemoryPiece = qint64(1) << 30;
constexpr qint64 kFilePiece = qint64(64) << 20;

// Entities are replaced in place (libxml2 would otherwise hand an escaped "&"
// back as "&#38;"); with every declaration refused, only the predefined ones
// and character references can occur.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct ParseState {
    explicit ParseState(XmlSaxHandler& h) : handler(h) {}

    XmlSaxHandler& handler;
    xmlParserCtxtPtr context = nullptr;
    bool refused = false;
    std::vector<XmlAttribute> attributes;
    // Qualified names built for one call; a deque keeps earlier views valid.
    std::deque<std::string> names;
};

ParseState& stateOf(void* context)
{
    return *static_cast<ParseState*>(context);
}

std::string_view saxText(const xmlChar* value)
{
    return value ? std::string_view(reinterpret_cast<const char*>(value)) : std::string_view();
}

std::string_view qualified(ParseState& state, const xmlChar* localName, const xmlChar* prefix)
{
    if (!prefix)
        return saxText(localName);
    std::string& name = state.names.emplace_back(saxText(prefix));
    name += ':';
    name += saxText(localName);
    return name;
}

void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    ParseState& state = stateOf(context);
    state.names.clear();
    state.attributes.clear();
    const std::string_view name = qualified(state, localName, prefix);
    // Five pointers per attribute: local name, prefix, namespace, value start, value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        const auto* begin = reinterpret_cast<const char*>(attribute[3]);
        const auto* end = reinterpret_cast<const char*>(attribute[4]);
        state.attributes.push_back(
            {qualified(state, attribute[0], attribute[1]), std::string_view(begin, size_t(end - begin))});
    }
    state.handler.startElement(name, state.attributes);
}

void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*)
{
    ParseState& state = stateOf(context);
    state.names.clear();
    state.handler.endElement(qualified(state, localName, prefix));
}

void characters(void* context, const xmlChar* bytes, int length)
{
    if (length > 0)
        stateOf(context).handler.characters(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
}

// A declared entity could expand into anything (gigabytes, or a file's
// contents); the files we read never declare one.
void refuseDeclaration(ParseState& state)
{
    state.refused = true;
    xmlStopParser(state.context);
}

void entityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    refuseDeclaration(stateOf(context));
}

void unparsedEntityDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    refuseDeclaration(stateOf(context));
}

// Parser messages are not ours to print; the result says whether it failed.
void ignoreError(void*, xmlErrorPtr) {}

xmlSAXHandler saxHandler()
{
    xmlSAXHandler sax;
    std::fill_n(reinterpret_cast<unsigned char*>(&sax), sizeof sax, 0);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;
    sax.characters = characters;
    sax.cdataBlock = characters;
    sax.entityDecl = entityDeclaration;
    sax.unparsedEntityDecl = unparsedEntityDeclaration;
    sax.serror = ignoreError;
    return sax;
}

struct ContextFree {
    void operator()(xmlParserCtxtPtr context) const
    {
        // The parser keeps a document of its own for what a DTD declares,
        // even without a tree; the context does not free it.
        if (context->myDoc)
            xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
};

// One push parse: bytes go in as they come, the end is told once.
class PushParse {
public:
    explicit PushParse(XmlSaxHandler& handler) : m_state(handler)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { xmlInitParser(); });
        xmlSAXHandler sax = saxHandler();
        m_context.reset(xmlCreatePushParserCtxt(&sax, &m_state, nullptr, 0, nullptr));
        if (m_context) {
            m_state.context = m_context.get();
            xmlCtxtUseOptions(m_context.get(), kOptions);
        }
    }

    // False once the parse has stopped.
    bool push(const char* bytes, qint64 length)
    {
        while (length > 0 && running()) {
            const int piece = int(std::min(length, kMemoryPiece));
            xmlParseChunk(m_context.get(), bytes, piece, 0);
            bytes += piece;
            length -= piece;
        }
        return running();
    }

    bool finish()
    {
        if (!m_context)
            return false;
        if (running())
            xmlParseChunk(m_context.get(), nullptr, 0, 1);
        return m_context->wellFormed && !m_state.refused;
    }

private:
    bool running() const { return m_context && m_context->wellFormed && !m_state.refused && !m_context->disableSAX; }

    ParseState m_state;
    std::unique_ptr<xmlParserCtxt, ContextFree> m_context;
};

} // namespace

bool ParseXml(std::string_view bytes, XmlSaxHandler& handler)
{
    PushParse parse(handler);
    parse.push(bytes.data(), qint64(bytes.size()));
    return parse.finish();
}

bool ParseXmlFile(const QString& path, XmlSaxHandler& handler)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PushParse parse(handler);
    QByteArray piece(std::min(kFilePiece, std::max<qint64>(file.size(), 1)), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!parse.push(piece.constData(), got))
            break;
    }
    return parse.finish();
}

} // namespace project

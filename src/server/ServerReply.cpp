/*
 * Turns a finished HTTP transfer into checked text and then into an XML tree, and reads values out
 * of that tree's nodes. The output of replyText is meant for parseReplyXml, whose result owns the
 * tree: node pointers taken from it stay valid only while that XmlDocument lives, whereas the
 * strings returned here are copies.
 */
#include "server/ServerReply.h"

#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>

namespace server {

std::optional<QByteArray> replyText(const platform::HttpResult& reply)
{
    if (!reply.ok())
        return std::nullopt;
    // Stateless makes a character cut off at the end of the body count as an error instead of
    // being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(reply.body);
    if (utf8.hasError())
        return std::nullopt;
    return text.toUtf8();
}

void XmlDocumentFree::operator()(xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

XmlDocument parseReplyXml(const QByteArray& text)
{
    // xmlReadMemory takes the length as an int, so a larger size would be mangled by the cast
    // below.
    if (text.isEmpty() || text.size() > std::numeric_limits<int>::max())
        return nullptr;
    XmlDocument doc(xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A reply that declares entities is refused like one that does not parse.
    if (doc && doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities))
        return nullptr;
    return doc;
}

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE
        && (!name || xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name)));
}

std::optional<QString> attribute(xmlNode* node, const char* name)
{
    const xmlChar* key = reinterpret_cast<const xmlChar*>(name);
    // Asked first to keep a missing attribute apart from an empty one: findEntry takes a missing
    // filter as a match, but an empty one only for an empty value.
    if (!xmlHasProp(node, key))
        return std::nullopt;
    xmlChar* value = xmlGetProp(node, key);
    QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString(QLatin1String(""));
    xmlFree(value);
    return text;
}

QString elementText(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString(QLatin1String(""));
    xmlFree(content);
    return text;
}

xmlNode* firstChildElement(xmlNode* parent, const char* name)
{
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (isElement(child, name))
            return child;
    }
    return nullptr;
}

} // namespace server

#pragma once

#include "platform/HttpSession.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

// Reading the service's replies, shared by the endpoint queries and the proof
// server's calls: the body is taken only when it is whole UTF-8 text, and the
// XML is parsed strictly, without network or entities.
namespace server {

// The most of a reply kept in memory: endpoint, picture and proof replies are
// small; anything near this is not a reply.
constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

// The reply's body when the transfer succeeded and the bytes are UTF-8 (an
// empty body included); nullopt after a transfer error, a cancel among them,
// and for bytes that are not UTF-8.
std::optional<QByteArray> replyText(const platform::HttpResult& reply);

struct XmlDocumentFree {
    void operator()(xmlDoc* doc) const;
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// Null for text that is not well-formed XML (an empty text included) and for a
// document that declares entities.
XmlDocument parseReplyXml(const QByteArray& text);

// An element node, of that name when one is given.
bool isElement(const xmlNode* node, const char* name = nullptr);
// The attribute's text; nullopt when the node has no such attribute.
std::optional<QString> attribute(xmlNode* node, const char* name);
// The text content of the node and its descendants.
QString elementText(xmlNode* node);
// The first child element of that name; null when there is none.
xmlNode* firstChildElement(xmlNode* parent, const char* name);

} // namespace server

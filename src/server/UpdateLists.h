#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>
#include <optional>

// What the two update checks share: the stored ids they filter by, and
// reading a list reply that was saved to a file.
namespace server::updatelists {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocFree>;

// The "id" of the stored language and office records; nullopt when that
// record is missing or no dictionary.
std::optional<QString> storedLanguageId();
std::optional<QString> storedOfficeId();

enum class ReadError { None, NotUtf8, NotXml };
// Reads path as UTF-8 text and parses it, repairing what the parser can; no
// network, no entity expansion.
Document readList(const QString& path, ReadError* error);

// A check's filter attribute: missing, "ALL" (compared as allCase says), or
// the id ignoring case.
bool matchesFilter(xmlNode* check, const char* name, const QString& id, Qt::CaseSensitivity allCase);
bool isElement(const xmlNode* node, const char* name = nullptr);
std::optional<QString> attribute(xmlNode* node, const char* name);
xmlNode* firstElementChild(xmlNode* node);

// The "update" root's "check" children, in document order; empty when the
// root is another element.
QList<xmlNode*> checks(xmlDoc* doc);

} // namespace server::updatelists

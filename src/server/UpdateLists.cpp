/*
 * Reads an XML list from a file and picks out its entries and their attributes. readList produces
 * the document, checks lists its entries, and matchesFilter compares one attribute of an entry
 * with an id, such as the stored language or office id. The node pointers handed out point into
 * the Document, so it must outlive them.
 */
#include "server/UpdateLists.h"

#include "server/StoredRecords.h"
#include "foundation/FoundationKeys.h"
#include "settings/SettingsKeys.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <libxml/parser.h>

#include <limits>

namespace server::updatelists {

namespace {

// Only a missing record gives nullopt. A record without a text id still gives a filled optional,
// holding whatever textValue answers.
std::optional<QString> storedId(const QString& key)
{
    const std::optional<QVariantMap> record = storedDictionary(key);
    if (!record)
        return std::nullopt;
    return textValue(*record, officeKey(TKRConfigurationData::OfficeKey::id));
}

} // namespace

std::optional<QString> storedLanguageId() { return storedId(settings::kLanguage); }

std::optional<QString> storedOfficeId() { return storedId(foundation::kOffice); }

Document readList(const QString& path, ReadError* error)
{
    *error = ReadError::None;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding is lazy: only the conversion to a text checks the bytes.
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    // An unopened file counts as NotUtf8 too, as does one too long for the int length
    // xmlReadMemory takes. An empty file passes here and ends as NotXml.
    if (!file.isOpen() || utf8.hasError() || bytes.size() > std::numeric_limits<int>::max()) {
        *error = ReadError::NotUtf8;
        return nullptr;
    }
    Document doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                               XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // In recovery mode the parser can return a document without a root element, which is of no use
    // to checks.
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        *error = ReadError::NotXml;
        return nullptr;
    }
    return doc;
}

bool isElement(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE
        && (!name || xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name)));
}

std::optional<QString> attribute(xmlNode* node, const char* name)
{
    const xmlChar* key = reinterpret_cast<const xmlChar*>(name);
    if (!node || !xmlHasProp(node, key))
        return std::nullopt;
    xmlChar* value = xmlGetProp(node, key);
    // A present but empty attribute gives an empty text, not nullopt: matchesFilter accepts every
    // id only when the attribute is missing.
    QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString(QLatin1String(""));
    xmlFree(value);
    return text;
}

bool matchesFilter(xmlNode* check, const char* name, const QString& id, Qt::CaseSensitivity allCase)
{
    const std::optional<QString> value = attribute(check, name);
    return !value || value->compare(QLatin1String("ALL"), allCase) == 0
        || value->compare(id, Qt::CaseInsensitive) == 0;
}

xmlNode* firstElementChild(xmlNode* node)
{
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (isElement(child))
            return child;
    return nullptr;
}

QList<xmlNode*> checks(xmlDoc* doc)
{
    QList<xmlNode*> found;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!isElement(root, "update"))
        return found;
    for (xmlNode* check = root->children; check; check = check->next)
        if (isElement(check, "check"))
            found.append(check);
    return found;
}

} // namespace server::updatelists

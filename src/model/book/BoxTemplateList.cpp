/*
 * Keeps the shared list of layout-box templates and turns it into cache XML and back. Writing
 * takes a snapshot, sorts it by path, groups neighbouring entries under folder elements and saves
 * the text atomically. Reading goes the other way: load the bytes, parse them into a separate
 * list, and append that list only once the whole document has been accepted. The mutex guards the
 * list alone, so sorting, parsing and file access run outside it. Box geometry and the box id
 * survive the round trip; other template settings are not written.
 */
#include "model/book/BoxTemplateList.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "platform/AtomicFile.h"
#include "platform/HandOver.h"
#include "platform/SmallFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace book {

namespace {

const QString kBoxDataElement = QStringLiteral("box-data");
const QString kFolderElement = QStringLiteral("folder");
const QString kFileNameElement = QStringLiteral("file-name");
const QString kItemElement = QStringLiteral("item");
const QString kPathAttribute = QStringLiteral("path");
const QString kNameAttribute = QStringLiteral("name");
const QString kDispNameAttribute = QStringLiteral("dispName");

// Text before the last slash: "/T/Two/a.txt" gives "/T/Two", and a path with no slash gives a null
// string.
QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place counts as part of the name: "a.b.txt" becomes "a.b", but ".txt" stays
    // ".txt".
    return dot <= 0 ? name : name.left(dot);
}

// Scans the section because its lookup by key is case-sensitive; "X1" is found for "x1". The first
// match in the section's order wins, and a null string means there was none.
QString caseInsensitiveValue(const TKRBoxTemplate::Template::mapped_type& section, const QString& key)
{
    for (auto it = section.cbegin(); it != section.cend(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return QString();
}

// Starts with a space so that it can follow an element name or another attribute directly. Only
// the value is escaped; the name goes out as it is and must already be a valid XML name.
QString attribute(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QLatin1String("=\"") + TKRUtils::escapeXmlString(value) + QLatin1Char('"');
}

// Gives edges a fixed five decimals, so "10" is stored, and later read back, as "10.00000".
QString edge(const QString& text)
{
    return QString::asprintf("%.5f", double(foundation::floatValue(text)));
}

void appendItems(QString& text, const TKRBoxTemplate::Template& info)
{
    const qint64 count = TKRBoxTemplate::getBoxCount(info);
    // Box sections are numbered from 1. A number without a section still gets an item, because the
    // reader numbers boxes by position and a skipped one would shift those after it.
    for (qint64 n = 1; n <= count; ++n) {
        const auto section = info.value(kTemplateBoxSectionPrefix + QString::number(n));
        text += QLatin1String("            <item");
        text += attribute(kTemplateOffset, section.value(kTemplateOffset));
        for (const QString& key : {kTemplateX1, kTemplateY1, kTemplateX2, kTemplateY2})
            text += attribute(key, edge(caseInsensitiveValue(section, key)));
        text += attribute(kTemplateRotate,
                          QString::asprintf("%.1f", double(foundation::floatValue(section.value(kTemplateRotate)))));
        text += QLatin1String("/>\n");
    }
}

// ---- reading ----

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

bool isElement(const xmlNode* node, const QString& name)
{
    return node->type == XML_ELEMENT_NODE && fromXml(node->name) == name;
}

// Keeps a missing attribute (nullopt) apart from one that is present but empty.
std::optional<QString> property(const xmlNode* node, const QString& name)
{
    // libxml2 returns an allocated copy, which has to be released with xmlFree after the text is
    // converted. The temporary UTF-8 name lives until the end of this statement, long enough for
    // the call.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name.toUtf8().constData()));
    if (!value)
        return std::nullopt;
    QString text = fromXml(value);
    xmlFree(value);
    return text;
}

QString content(const xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    QString text = value ? fromXml(value) : QString(QLatin1String(""));
    xmlFree(value);
    return text;
}

// Rebuilds one entry from its file-name element and appends it to entries. The stored dispName is
// not read, since the writer derives it from the name.
void readFileName(const xmlNode* fileName, const QString& folder, BoxTemplateEntries& entries)
{
    const xmlNode* boxid = nullptr;
    for (const xmlNode* child = fileName->children; child && !boxid; child = child->next)
        if (isElement(child, kTemplateBoxId))
            boxid = child;
    // An element without a box id is dropped, and the rest of the cache is still read.
    if (!boxid)
        return;
    TKRBoxTemplate::Template info;
    info[kTemplateInformation][kTemplateBoxId] = content(boxid);
    int n = 0;
    for (const xmlNode* child = fileName->children; child; child = child->next) {
        if (!isElement(child, kItemElement))
            continue;
        // The item's position gives the section number: the third item becomes section 3. The
        // section is created even when the item has no known attribute, so the numbering has no
        // gaps.
        auto& section = info[kTemplateBoxSectionPrefix + QString::number(++n)];
        for (const QString& key : {kTemplateOffset, kTemplateRotate, kTemplateX1, kTemplateY1, kTemplateX2,
                                   kTemplateY2})
            if (const auto value = property(child, key))
                section.insert(key, *value);
    }
    // Undoes the writer's split: folder "/T/Two" and name "a.txt" join to "/T/Two/a.txt".
    const QString path = folder + QLatin1Char('/') + property(fileName, kNameAttribute).value_or(QString());
    entries.append({path, foundation::lastPathComponent(path), std::move(info)});
}

} // namespace

void BoxTemplateList::addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo)
{
    const std::lock_guard lock(m_mutex);
    m_boxTemplateArray.append({path, foundation::lastPathComponent(path), boxInfo});
}

void BoxTemplateList::deleteBoxTemplateArray(const QStringList& paths)
{
    const std::lock_guard lock(m_mutex);
    // Paths must match exactly, case included; duplicates of a listed path all go.
    m_boxTemplateArray.removeIf([&](const BoxTemplateEntry& entry) { return paths.contains(entry.filePath); });
}

BoxTemplateEntries BoxTemplateList::readBoxTemplateArray() const
{
    const std::lock_guard lock(m_mutex);
    // The copy is made while the lock is held, so no change can run in the middle of it.
    return platform::ownCopy(m_boxTemplateArray);
}

void BoxTemplateList::replaceBoxTemplateArray(BoxTemplateEntries entries)
{
    const std::lock_guard lock(m_mutex);
    m_boxTemplateArray = std::move(entries);
}

QByteArray BoxTemplateList::boxTemplateDataXML(const BoxTemplateEntries& entries)
{
    BoxTemplateEntries sorted = entries;
    // Stable, so entries with equal paths keep their list order in the file.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BoxTemplateEntry& a, const BoxTemplateEntry& b) {
        return TKRUtils::compare(a.filePath, b.filePath) < 0;
    });

    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<box-data>\n");
    if (!sorted.isEmpty()) {
        QString folder = parentFolder(sorted.first().filePath);
        text += QLatin1String("    <folder") + attribute(kPathAttribute, folder) + QLatin1String(">\n");
        for (const BoxTemplateEntry& entry : sorted) {
            const QString parent = parentFolder(entry.filePath);
            // Only neighbours share a folder element. If a subfolder's file sorts between two
            // files of its parent, the parent is written twice, which the reader accepts because
            // it appends folder by folder.
            if (parent != folder) {
                folder = parent;
                text += QLatin1String("    </folder>\n    <folder") + attribute(kPathAttribute, folder)
                    + QLatin1String(">\n");
            }
            text += QLatin1String("        <file-name") + attribute(kNameAttribute, entry.fileName)
                + attribute(kDispNameAttribute, withoutExtension(entry.fileName)) + QLatin1String(">\n");
            text += QLatin1String("           <boxid>")
                + TKRUtils::escapeXmlString(entry.boxInfo.value(kTemplateInformation).value(kTemplateBoxId))
                + QLatin1String("</boxid>\n");
            appendItems(text, entry.boxInfo);
            text += QLatin1String("        </file-name>\n");
        }
        // Closes the last folder; the loop closes one only when the next begins.
        text += QLatin1String("    </folder>\n");
    }
    text += QLatin1String("</box-data>");
    return text.toUtf8();
}

bool BoxTemplateList::writeBoxTemplateDataXML(const QString& path) const
{
    // The lock is held just for the snapshot, so a slow disk does not block other users of the
    // list.
    if (platform::writeFileAtomically(path, boxTemplateDataXML(readBoxTemplateArray())))
        return true;
    qInfo("saveBoxData writeToFile error!! ");
    return false;
}

std::optional<BoxTemplateEntries> BoxTemplateList::parseBoxTemplateDataXML(const QByteArray& bytes)
{
    // xmlReadMemory takes the length as an int. The smaller bound here is 134217728 bytes, so the
    // cast below cannot overflow.
    if (bytes.size() > std::min<qint64>(kMaxCacheFileSize, std::numeric_limits<int>::max()))
        return std::nullopt;
    // Well-formed only: a damaged cache is refused whole rather than half read.
    XmlDocument doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                    &xmlFreeDoc);
    if (!doc)
        return std::nullopt;
    // The cache never declares entities; one that does is not ours.
    if (doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities))
        return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !isElement(root, kBoxDataElement))
        return std::nullopt;

    BoxTemplateEntries entries;
    // Skips whatever is not a folder element, including the text nodes that the file's indentation
    // produces.
    for (const xmlNode* folder = root->children; folder; folder = folder->next) {
        if (!isElement(folder, kFolderElement))
            continue;
        const QString path = property(folder, kPathAttribute).value_or(QString());
        for (const xmlNode* fileName = folder->children; fileName; fileName = fileName->next)
            if (isElement(fileName, kFileNameElement))
                readFileName(fileName, path, entries);
    }
    return entries;
}

bool BoxTemplateList::readBoxTemplateDataXML(const QString& path)
{
    const std::optional<QByteArray> bytes = platform::readSmallFile(path, kMaxCacheFileSize);
    if (!bytes)
        return false;
    const std::optional<BoxTemplateEntries> entries = parseBoxTemplateDataXML(*bytes);
    if (!entries)
        return false;
    // Taken only after parsing has succeeded, so a refused file leaves the list untouched.
    // std::mutex is not recursive: no other locking method of this class may be called from here
    // on.
    const std::lock_guard lock(m_mutex);
    m_boxTemplateArray += *entries;
    return true;
}

} // namespace book

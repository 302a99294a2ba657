/*
 * Parses definition files with libxml2 and copies the result into plain DefinitionXmlElement
 * trees, so callers never hold libxml2 nodes. Every route goes through readDocument, which checks
 * the encoding and refuses entity declarations, and ends in copyElement. parseWithIncludes also
 * replaces XInclude elements in between: expandIncludes walks the tree, replaceInclude swaps one
 * element, and includedContent loads the file and calls expandIncludes again for its content. One
 * IncludeScope passes through that whole recursion, so its count covers the document and not a
 * single branch. readVerified adds a checksum test and tells the user about failures.
 */
#include "settings/DefinitionXml.h"

#include "foundation/TKRSha256.h"
#include "platform/LocalizedStrings.h"
#include "platform/SmallFile.h"
#include "platform/UiServices.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xinclude.h>

#include <limits>
#include <memory>

namespace settings {

namespace {

// Deeper nesting than any definition file has is left out rather than followed.
constexpr int kMaxDepth = 64;
// Included files may include others, but never without end: a file that
// includes itself stops at the depth, one that includes itself twice at the count.
constexpr int kMaxIncludeDepth = 8;
// Depth alone would not do: a file including itself twice could reach 2 + 4 + ... + 256 = 510
// includes within eight levels.
constexpr int kMaxIncludes = 256;
// A definition file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxIncludedFileSize = 64 * 1024 * 1024;

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

DefinitionXmlElement copyElement(xmlNode* node, int depth)
{
    DefinitionXmlElement element;
    element.name = fromXml(node->name);
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        // libxml2 gives no string for an empty attribute. It is stored as an empty, non-null text,
        // so attribute() can answer a null text for a missing one. Only the local name is kept,
        // without a namespace prefix.
        element.attributes.append({fromXml(attr->name), value ? fromXml(value) : QString(QLatin1String(""))});
        xmlFree(value);
    }
    // The content covers all descendants: for <a>x<b>y</b></a> the text of a is "xy". Text below
    // the depth limit therefore still shows up in its ancestors.
    xmlChar* content = xmlNodeGetContent(node);
    element.text = content ? fromXml(content) : QString(QLatin1String(""));
    xmlFree(content);
    // The root has depth 0, so elements at depth 64 are still copied, but without their children.
    if (depth < kMaxDepth) {
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE)
                element.children.append(copyElement(child, depth + 1));
        }
    }
    return element;
}

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in this conversion, so hasError means something only after it.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The bytes as a document: UTF-8 only, parsed leniently (or refused at the
// first error when strict), without the network and without entities. Null
// otherwise.
XmlDocument readDocument(const QByteArray& bytes, bool strict = false)
{
    // The deleter is a function pointer, so an empty XmlDocument has to be given one explicitly.
    XmlDocument none(nullptr, &xmlFreeDoc);
    const std::optional<QString> text = utf8Text(bytes);
    if (!text)
        return none;
    const QByteArray data = text->toUtf8();
    if (data.size() > std::numeric_limits<int>::max())
        return none;
    // Without the recover flag libxml2 returns no document for malformed input; with it, the part
    // it could make sense of.
    const int recover = strict ? 0 : XML_PARSE_RECOVER;
    XmlDocument doc(xmlReadMemory(data.constData(), static_cast<int>(data.size()), nullptr, "UTF-8",
                                  recover | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                    &xmlFreeDoc);
    // Definition files never declare entities; refusing them keeps a crafted file
    // from expanding into gigabytes when its text is read.
    if (doc && doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities))
        return none;
    return doc;
}

// ---- XInclude, followed only inside one folder ----

struct IncludeScope {
    QString folder;
    int remaining = kMaxIncludes;
};

bool isXInclude(const xmlNode* node, const xmlChar* localName)
{
    // Accepts both XInclude namespaces that libxml2 defines. An element merely named "include"
    // outside them is left as ordinary content.
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href && xmlStrEqual(node->name, localName)
        && (xmlStrEqual(node->ns->href, XINCLUDE_NS) || xmlStrEqual(node->ns->href, XINCLUDE_OLD_NS));
}

std::optional<QString> property(const xmlNode* node, const xmlChar* name)
{
    xmlChar* value = xmlGetProp(node, name);
    if (!value)
        return std::nullopt;
    QString text = fromXml(value);
    xmlFree(value);
    return text;
}

// The file a relative reference names from baseFolder, when it lies inside the
// scope's folder; empty otherwise.
QString includedFilePath(const QString& href, const QString& baseFolder, const IncludeScope& scope)
{
    const QString path = QUrl::fromPercentEncoding(href.toUtf8());
    // A scheme ("file:", "http:") or an absolute path is never followed.
    const qsizetype firstSlash = path.indexOf(QLatin1Char('/'));
    // Without a slash firstSlash is -1 and left() gives the whole path, so "a:b.xml" is refused,
    // while "sub/a:b.xml" has its colon after the slash and passes.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.left(firstSlash).contains(QLatin1Char(':')))
        return QString();
    // cleanPath resolves ".." before the comparison: from /defs, "../x.xml" becomes /x.xml and is
    // refused, while "sub/../x.xml" becomes /defs/x.xml. The slash added to the folder keeps
    // /defs-old from matching /defs.
    const QString joined = QDir::cleanPath(baseFolder + QLatin1Char('/') + path);
    return joined.startsWith(scope.folder + QLatin1Char('/')) ? joined : QString();
}

void expandIncludes(xmlDoc* doc, xmlNode* parent, const QString& baseFolder, IncludeScope& scope, int depth);

// What the include element stands for, as nodes of doc; null when it is not followed.
xmlNode* includedContent(xmlDoc* doc, const xmlNode* include, const QString& baseFolder, IncludeScope& scope,
                         int depth)
{
    if (depth >= kMaxIncludeDepth || scope.remaining <= 0)
        return nullptr;
    // Counted before the file is looked at, so includes that fail use up the budget too.
    --scope.remaining;
    const std::optional<QString> href = property(include, XINCLUDE_HREF);
    // An include without href or with an xpointer asks for part of a document, which is not
    // supported; the null answer leads to its fallback.
    if (!href || property(include, XINCLUDE_PARSE_XPOINTER))
        return nullptr;
    const QString path = includedFilePath(*href, baseFolder, scope);
    if (path.isEmpty())
        return nullptr;
    const std::optional<QByteArray> read = platform::readSmallFile(path, kMaxIncludedFileSize);
    if (!read)
        return nullptr;
    const QByteArray& bytes = *read;

    const QString parse = property(include, XINCLUDE_PARSE).value_or(QStringLiteral("xml"));
    if (parse == QLatin1String("text")) {
        const std::optional<QString> text = utf8Text(bytes);
        // The file becomes a single text node; markup in it is not parsed.
        return text ? xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(text->toUtf8().constData())) : nullptr;
    }
    if (parse != QLatin1String("xml"))
        return nullptr;
    XmlDocument included = readDocument(bytes);
    xmlNode* root = included ? xmlDocGetRootElement(included.get()) : nullptr;
    // expandIncludes replaces children only, so a root that is itself an include could not be
    // resolved.
    if (!root || isXInclude(root, XINCLUDE_NODE))
        return nullptr;
    // Expanded before copying and from the included file's own folder: "b.xml" in /defs/sub/a.xml
    // means /defs/sub/b.xml. Only entering a file raises the depth, not nesting elements.
    expandIncludes(included.get(), root, QFileInfo(path).absolutePath(), scope, depth + 1);
    // The included document is freed on return, so its nodes must be copied into doc, which then
    // owns them.
    return xmlDocCopyNode(root, doc, 1);
}

void replaceInclude(xmlDoc* doc, xmlNode* include, const QString& baseFolder, IncludeScope& scope, int depth)
{
    if (xmlNode* content = includedContent(doc, include, baseFolder, scope, depth)) {
        xmlAddPrevSibling(include, content);
    } else {
        for (xmlNode* child = include->children; child; child = child->next) {
            if (!isXInclude(child, XINCLUDE_FALLBACK))
                continue;
            // Fallback content belongs to the including file, so base folder and depth stay the
            // same. It is expanded before it is moved, since the caller's walk will not visit it.
            expandIncludes(doc, child, baseFolder, scope, depth);
            // Each child is unlinked and put just before the include, which keeps their order and
            // empties the fallback.
            while (xmlNode* moved = child->children) {
                xmlUnlinkNode(moved);
                xmlAddPrevSibling(include, moved);
            }
            break;
        }
    }
    // Reached in every case: an include that failed and has no fallback vanishes without a
    // message.
    xmlUnlinkNode(include);
    xmlFreeNode(include);
}

void expandIncludes(xmlDoc* doc, xmlNode* parent, const QString& baseFolder, IncludeScope& scope, int depth)
{
    xmlNode* child = parent->children;
    while (child) {
        // Taken first because replaceInclude frees child. New nodes go in before it, so the walk
        // does not meet them again.
        xmlNode* next = child->next;
        if (isXInclude(child, XINCLUDE_NODE))
            replaceInclude(doc, child, baseFolder, scope, depth);
        else if (child->type == XML_ELEMENT_NODE)
            expandIncludes(doc, child, baseFolder, scope, depth);
        child = next;
    }
}

} // namespace

const DefinitionXmlElement* DefinitionXmlElement::firstChild(const QString& childName) const
{
    // The pointer leads into this element's own children list and is valid only as long as that
    // list is unchanged.
    for (const DefinitionXmlElement& child : children) {
        if (child.name == childName)
            return &child;
    }
    return nullptr;
}

QList<const DefinitionXmlElement*> DefinitionXmlElement::childrenNamed(const QString& childName) const
{
    QList<const DefinitionXmlElement*> found;
    for (const DefinitionXmlElement& child : children) {
        if (child.name == childName)
            found.append(&child);
    }
    return found;
}

QString DefinitionXmlElement::attribute(const QString& attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return QString();
}

std::optional<DefinitionXmlElement> DefinitionXml::parse(const QByteArray& bytes, bool strict)
{
    const XmlDocument doc = readDocument(bytes, strict);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return std::nullopt;
    return copyElement(root, 0);
}

std::optional<DefinitionXmlElement> DefinitionXml::parseWithIncludes(const QByteArray& bytes,
                                                                     const QString& documentPath,
                                                                     const QString& folder)
{
    const XmlDocument doc = readDocument(bytes);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return std::nullopt;
    // Made absolute and clean because includedFilePath compares it as a text prefix with a path
    // built the same way.
    IncludeScope scope{QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
    expandIncludes(doc.get(), root, QFileInfo(documentPath).absolutePath(), scope, 0);
    return copyElement(root, 0);
}

std::optional<DefinitionXmlElement> DefinitionXml::readVerified(const QString& path)
{
    // A missing file and a failed checksum share one message; a file that passes but cannot be
    // opened or parsed gets the other below.
    if (!QFileInfo(path).isFile() || !TKRSha256::checkXmlSHA256(path)) {
        alertFailure(settings::kLangErrXmlFailed, path);
        return std::nullopt;
    }
    QFile file(path);
    std::optional<DefinitionXmlElement> root;
    if (file.open(QIODevice::ReadOnly))
        root = parse(file.readAll());
    if (!root)
        alertFailure(settings::kLangErrXmlReadFailed, path);
    return root;
}

DefinitionXml::FailureTexts DefinitionXml::failureTexts(const QString& messageKey, const QString& path)
{
    FailureTexts texts;
    texts.title = platform::LocalizedStrings::localized(settings::kLangErrXmlTitle);
    // The message is a translated text with a place for the path; the path is set
    // in by plain replacement, never by a format function.
    texts.message = platform::LocalizedStrings::localized(messageKey);
    // Replaces every "%@" in the message; a percent sign in the path has no effect.
    texts.message.replace(QLatin1String("%@"), path);
    texts.okButton = platform::LocalizedStrings::localized(settings::kLangErrXmlOkBtn);
    return texts;
}

void DefinitionXml::alertFailure(const QString& messageKey, const QString& path)
{
    platform::UiServices* ui = platform::UiServices::instance();
    // Without a UI service the failure goes to the log, with the message's key instead of its
    // translation.
    if (!ui) {
        qWarning("definition file %s: %s", qPrintable(path), qPrintable(messageKey));
        return;
    }
    const FailureTexts texts = failureTexts(messageKey, path);
    platform::AlertRequest request;
    request.title = texts.title;
    request.message = texts.message;
    request.buttons = QStringList{texts.okButton};
    request.style = platform::AlertStyle::Critical;
    ui->alert(request);
}

} // namespace settings

#include "settings/DefinitionXml.h"

#include "foundation/TKRSha256.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/SettingsKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>
#include <memory>

namespace settings {

namespace {

// Deeper nesting than any definition file has is left out rather than followed.
constexpr int kMaxDepth = 64;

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
        element.attributes.append({fromXml(attr->name), value ? fromXml(value) : QString(QLatin1String(""))});
        xmlFree(value);
    }
    xmlChar* content = xmlNodeGetContent(node);
    element.text = content ? fromXml(content) : QString(QLatin1String(""));
    xmlFree(content);
    if (depth < kMaxDepth) {
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE)
                element.children.append(copyElement(child, depth + 1));
        }
    }
    return element;
}

} // namespace

QString DefinitionXmlElement::attribute(const QString& attributeName) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return QString();
}

std::optional<DefinitionXmlElement> DefinitionXml::parse(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    const QByteArray data = text.toUtf8();
    if (data.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(data.constData(), static_cast<int>(data.size()), nullptr, "UTF-8",
                      XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc)
        return std::nullopt;
    // Definition files never declare entities; refusing them keeps a crafted file
    // from expanding into gigabytes when its text is read.
    if (doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities))
        return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return std::nullopt;
    return copyElement(root, 0);
}

std::optional<DefinitionXmlElement> DefinitionXml::readVerified(const QString& path)
{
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
    texts.message.replace(QLatin1String("%@"), path);
    texts.okButton = platform::LocalizedStrings::localized(settings::kLangErrXmlOkBtn);
    return texts;
}

void DefinitionXml::alertFailure(const QString& messageKey, const QString& path)
{
    platform::UiServices* ui = platform::UiServices::instance();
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

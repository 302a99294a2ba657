#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace settings {

// One element of a definition file as the settings readers need it: its
// attributes in document order, its whole text content and its child elements.
struct DefinitionXmlElement {
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QString text;
    QList<DefinitionXmlElement> children;

    // The attribute's value; a null text when the element has none.
    QString attribute(const QString& attributeName) const;
    // The first child element of that name; null when there is none.
    const DefinitionXmlElement* firstChild(const QString& childName) const;
    // Every child element of that name, in document order.
    QList<const DefinitionXmlElement*> childrenNamed(const QString& childName) const;
};

// Reading of the service's checksummed definition files (language and office
// lists, text tables).
class DefinitionXml {
public:
    DefinitionXml() = delete;

    // The document's root element, parsed leniently from UTF-8 text without the
    // network or entity expansion; nullopt when the bytes are not UTF-8 or hold
    // no element. Strict: also nullopt for a document that is not well formed.
    static std::optional<DefinitionXmlElement> parse(const QByteArray& bytes, bool strict = false);

    // The same parse with XInclude references replaced by what they name, as a
    // book spec may be assembled from several files. documentPath is where the
    // bytes came from: a relative "href" is resolved against its folder. Only a
    // file inside folder is read; an absolute or URL reference, one that leads
    // out of the folder, one with an "xpointer" and one whose file cannot be
    // read are not followed (their "fallback" content stands in, if any). The
    // included files are parsed like the document, without entities.
    static std::optional<DefinitionXmlElement> parseWithIncludes(const QByteArray& bytes, const QString& documentPath,
                                                                 const QString& folder);

    // The file verified by its checksum and parsed. A missing or altered file is
    // reported with "STR_LANG_ERR_XML_FAILED", an unreadable one with
    // "STR_LANG_ERR_XML_READ_FAILED", each naming the path; nullopt then.
    static std::optional<DefinitionXmlElement> readVerified(const QString& path);

    // The texts of a definition-file failure: the localized title and button, and
    // the localized message with the path put in its place.
    struct FailureTexts {
        QString title;
        QString message;
        QString okButton;
    };
    static FailureTexts failureTexts(const QString& messageKey, const QString& path);

    // The definition-file alert with those texts.
    static void alertFailure(const QString& messageKey, const QString& path);
};

} // namespace settings

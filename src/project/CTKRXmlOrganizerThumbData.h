#pragma once

#include "project/ProjectOrganizerServices.h"
#include "project/XmlSaxReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The organizer thumbnail set of a project as it is read: one photo per
// "organizer-thumbnail" element, in document order.
//
//   CTKRXmlOrganizerThumbData set;
//   set.m_saveMode = engine.m_nSaveMode;
//   set.ReadXMLFile(std::move(sectionBytes));
//   if (set.m_organizerPhotos) album takes *set.m_organizerPhotos;
class CTKRXmlOrganizerThumbData {
public:
    // Parses the bytes, taking them over, into a fresh list of photos; false,
    // with no photos, when the document is not well-formed to its end.
    bool ReadXMLFile(QByteArray bytes);
    // The same for a file; false also when it cannot be read.
    bool ReadXMLFile(const QString& path);

    // The engine's save mode at the time of reading; the parse does not use it.
    qint32 m_saveMode = 0;
    // The photos read; none until the first entry ends.
    std::optional<ProjectOrganizerServices::Records> m_organizerPhotos;
};

// Fills a set from the document's parts.
class TKRXmlOrganizerThumbDataParserDelegate : public project::XmlSaxHandler {
public:
    explicit TKRXmlOrganizerThumbDataParserDelegate(CTKRXmlOrganizerThumbData& xmlOrganizerThumbData);

    void startElement(std::string_view name, project::XmlAttributes attributes) override;
    void endElement(std::string_view name) override;

private:
    CTKRXmlOrganizerThumbData& m_xmlOrganizerThumbData;
    // The photo of the entry being read; a second "data" replaces the first.
    std::shared_ptr<TKROrganizerData> m_curOrganizerData;
    bool m_readingOrganizerThumbData = false;
};

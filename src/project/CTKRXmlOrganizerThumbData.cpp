/*
 * Turns an organizer thumbnail document into photo records. Both ReadXMLFile overloads drop the
 * old list, run a fresh delegate over the XML and drop the list again if the parse fails. The
 * delegate works as a small state machine: the start of an entry arms it, a data element inside
 * builds the pending photo, and the end of the entry moves that photo into the set.
 */
#include "project/CTKRXmlOrganizerThumbData.h"

#include "foundation/TextValues.h"
#include "project/XmlSetVocabulary.h"

namespace {

QString organizerQtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

bool CTKRXmlOrganizerThumbData::ReadXMLFile(QByteArray bytes)
{
    // A document that does not parse whole gives no photos at all.
    m_organizerPhotos.reset();
    TKRXmlOrganizerThumbDataParserDelegate delegate(*this);
    if (project::ParseXml(std::string_view(bytes.constData(), size_t(bytes.size())), delegate))
        return true;
    m_organizerPhotos.reset();
    return false;
}

bool CTKRXmlOrganizerThumbData::ReadXMLFile(const QString& path)
{
    m_organizerPhotos.reset();
    TKRXmlOrganizerThumbDataParserDelegate delegate(*this);
    if (project::ParseXmlFile(path, delegate))
        return true;
    m_organizerPhotos.reset();
    return false;
}

TKRXmlOrganizerThumbDataParserDelegate::TKRXmlOrganizerThumbDataParserDelegate(
    CTKRXmlOrganizerThumbData& xmlOrganizerThumbData)
    : m_xmlOrganizerThumbData(xmlOrganizerThumbData)
{
}

void TKRXmlOrganizerThumbDataParserDelegate::startElement(std::string_view name, project::XmlAttributes attributes)
{
    using namespace project;
    if (!m_readingOrganizerThumbData) {
        if (name == setxml::kOrganizerThumbnail)
            m_readingOrganizerThumbData = true;
        return;
    }
    // An entry start met inside an open entry also ends up here and is ignored, so the first
    // matching end tag closes the entry.
    if (name != pagexml::kData)
        return;
    // A new record applies the EXIF orientation.
    auto photo = std::make_shared<TKROrganizerData>();
    photo->setRotation(foundation::intValue(organizerQtText(XmlAttribute::find(attributes, pagexml::kRotate).value_or(""))));
    // The stored name is the cache copy when there was one; it serves as both.
    const QString storedName = organizerQtText(XmlAttribute::find(attributes, pagexml::kName).value_or(""));
    photo->setOriginalPath(storedName);
    photo->setCachePath(storedName);
    m_curOrganizerData = std::move(photo);
}

void TKRXmlOrganizerThumbDataParserDelegate::endElement(std::string_view name)
{
    if (!m_readingOrganizerThumbData || name != project::setxml::kOrganizerThumbnail)
        return;
    m_readingOrganizerThumbData = false;
    // The list is created at the first entry end, even when that entry held no data: a document
    // without entries leaves the optional unset, while a single empty entry gives an empty list.
    if (!m_xmlOrganizerThumbData.m_organizerPhotos)
        m_xmlOrganizerThumbData.m_organizerPhotos.emplace();
    if (m_curOrganizerData)
        m_xmlOrganizerThumbData.m_organizerPhotos->append(std::move(m_curOrganizerData));
    m_curOrganizerData.reset();
}

/*
 * Writes the organizer's photo list as an XML section to an open descriptor, and reads such a
 * section back into m_organizerThumbData. Saving makes the body first, because the root line
 * carries a checksum that also covers the declaration and the body. Loading takes the section into
 * memory and checks that checksum before it parses a single entry.
 */
#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "project/EngineFormat.h"
#include "project/ProjectKeys.h"
#include "project/ProjectOrganizerServices.h"
#include "project/XmlSetVocabulary.h"
#include "project/XmlText.h"

qint64 CProject::SaveOrganizerThumnailData(const std::string&, int fileDescriptor)
{
    using namespace project;
    ProjectOrganizerServices::Records photos;
    // A template never carries the organizer's photos.
    if (!m_bTemplate && m_album) {
        if (const ProjectOrganizerServices* organizer = ProjectOrganizerServices::instance())
            photos = organizer->organizerThumbnailDatas(*m_album);
    }

    std::string body;
    for (const auto& photo : photos) {
        if (!photo)
            continue;
        // The cache path wins; the original path stands in when the photo has none.
        std::string name = (photo->cachePath().isEmpty() ? photo->originalPath() : photo->cachePath()).toStdString();
        ToXMLString(name);
        body += setxml::kOrganizerEntryStartLine;
        body += Format(setxml::kOrganizerDataFormat, name, photo->rotation());
        body += setxml::kOrganizerEntryEndLine;
    }
    body += setxml::kOrganizerRootEndLine;

    // The digest covers the root line with the constant in the checksum's place, so this line is
    // hashed but never written.
    const std::string hashedRoot = Format(setxml::kOrganizerRootStartFormat, foundation::kXmlChecksumConstant);
    SHA256 digest;
    PushStringData(pagexml::kDeclarationLine, digest);
    PushStringData(hashedRoot, digest);
    PushStringData(body, digest);
    const std::string root = FinishXmlChecksum(digest, hashedRoot);

    if (!platform::writeAll(fileDescriptor, pagexml::kDeclarationLine) || !platform::writeAll(fileDescriptor, root)
        || !platform::writeAll(fileDescriptor, body))
        return -1;
    // Counts the finished root line, not the hashed one.
    return qint64(pagexml::kDeclarationLine.size() + root.size() + body.size());
}

bool CProject::SetOrganizerThumbnailData(int fileDescriptor, quint64 size)
{
    // An empty section is no error: m_organizerThumbData stays as it is.
    if (size == 0)
        return true;
    std::optional<QByteArray> section = ReadSectionData(fileDescriptor, size);
    if (!section || !TKRSha256::checkXmlSHA256FromData(*section)) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
        return false;
    }
    m_organizerThumbData.m_saveMode = m_nSaveMode;
    if (m_organizerThumbData.ReadXMLFile(std::move(*section)))
        return true;
    m_errorMessage = platform::LocalizedStrings::localized(project::kStrErrorProjectOpen);
    return false;
}

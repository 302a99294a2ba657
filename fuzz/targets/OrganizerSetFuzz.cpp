#include "../FuzzTargets.h"
#include "SectionFuzz.h"

#include "project/CProject.h"

namespace fuzz {

// The organizer's section: a set the reader refuses gives no photos.
int organizerSet(const std::uint8_t* data, std::size_t size)
{
    const SectionFile section(scratchFolder(QStringLiteral("organizer-set")), data, size);
    CProject engine;
    if (!engine.SetOrganizerThumbnailData(section.fd(), section.size()) && engine.m_organizerThumbData.m_organizerPhotos)
        fail("a refused set kept photos");
    return 0;
}

} // namespace fuzz

#include "../FuzzTargets.h"
#include "SectionFuzz.h"

#include "project/CProject.h"

namespace fuzz {

// The organizer's section: a set that is not one whole document, or that the
// reader refuses for another cause, gives no photos.
int organizerSet(const std::uint8_t* data, std::size_t size)
{
    const SectionFile section(scratchFolder(QStringLiteral("organizer-set")), data, size);
    CProject engine;
    const bool read = engine.SetOrganizerThumbnailData(section.fd(), section.size());
    if ((!read || !section.isWholeDocument()) && engine.m_organizerThumbData.m_organizerPhotos)
        fail("a damaged or refused set kept photos");
    return 0;
}

} // namespace fuzz

#include "../FuzzTargets.h"

#include "model/book/TKRPageObject.h"
#include "platform/KeyedArchive.h"

namespace fuzz {

// A page's recovery-cache file: a page decoded from it archives again into a
// file that decodes to a page of the same objects and groups.
int pageCache(const std::uint8_t* data, std::size_t size)
{
    const auto coder = platform::ArchiveDecoder::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                                          TKRPageObject::archiveClasses());
    if (!coder)
        return 0;
    const std::shared_ptr<TKRPageObject> page = TKRPageObject::initWithCoder(*coder);
    if (!page)
        return 0;
    const auto again = platform::ArchiveDecoder::fromData(page->archive().encodedData(), TKRPageObject::archiveClasses());
    const std::shared_ptr<TKRPageObject> reread = again ? TKRPageObject::initWithCoder(*again) : nullptr;
    if (!reread)
        fail("a decoded page archives into a file that does not decode");
    if (reread->objectCount() != page->objectCount() || reread->groupObjects().size() != page->groupObjects().size())
        fail("a decoded page lost objects or groups in its own archive");
    return 0;
}

} // namespace fuzz

/*
 * Hands out a new reader, owned by the caller, on each call.
 */
#include "catalogue/BookIndexService.h"

#include "catalogue/CTKRXmlBookIndex.h"

namespace catalogue {

std::unique_ptr<ProjectBookIndexReader> BookIndexService::newBookIndexReader() const
{
    return std::make_unique<CTKRXmlBookIndex>();
}

} // namespace catalogue

/*
 * Loads the book index for one book type and size through a reader that the registered service
 * makes; a missing service, a missing reader or a failed read all give the caller null.
 */
#include "project/CProject.h"

#include "foundation/TKRUtils_folders.h"
#include "project/ProjectBookIndexServices.h"

std::unique_ptr<ProjectBookIndexReader> CProject::ReadBookIndex(const std::string& bookTypeCode,
                                                                const std::string& sizeCode)
{
    const ProjectBookIndexServices* books = ProjectBookIndexServices::instance();
    if (!books)
        return nullptr;
    std::unique_ptr<ProjectBookIndexReader> index = books->newBookIndexReader();
    if (!index || !index->ReadXMLFile(TKRUtils::bookIndexXmlFilePath(), bookTypeCode, sizeCode))
        return nullptr;
    return index;
}

/*
 * Collects the decoration images worn by the album's boxes into two lists, one for sloppy borders
 * and one for masks, with each distinct record held once. The lists are added to, not rebuilt, so
 * they must be cleared first when a fresh collection is wanted. Two helpers give the chunk limit
 * for embedded images and the free space check for copies.
 */
#include "project/CProject.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/TextValues.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "project/EngineUtil.h"
#include "project/ProjectKeys.h"

#include <algorithm>

void CProject::MakeSlopyStencilArray()
{
    if (!m_album)
        return;
    for (const TKRAlbumObject::PageRef& page : m_album->getPageArray()) {
        if (!page)
            continue;
        for (const TKRPageObject::ObjectRef& object : page->getObjectArray()) {
            if (!object || object->objectType() != TKRBoxObject::BoxType)
                continue;
            const auto* box = static_cast<const TKRBoxObject*>(object.get());
            // The border is tested first, so a box with both flags set is listed only as a border.
            if (box->isAppliedSloppyBorder())
                AddDecoration(box->sloppyImagePath().toStdString(), CTKRDecoration::kSloppyBorder,
                              project::getColorRef(box->sloppyColor()), box->isSloppyTemplateImage());
            else if (box->isAppliedStencil())
                AddDecoration(box->stencilImagePath().toStdString(), CTKRDecoration::kMask, 0,
                              box->isStencilTemplateImage());
        }
    }
}

void CProject::AddDecoration(const std::string& path, qint64 kind, quint64 color, bool isTemplate)
{
    const bool sloppyBorder = kind == CTKRDecoration::kSloppyBorder;
    DecorationList& list = sloppyBorder ? m_slopyArray : m_stencilArray;
    // Colour counts for borders alone: one image in red and in blue makes two border records.
    // Template and ordinary uses of the same path also stay apart.
    const bool present = std::any_of(list.cbegin(), list.cend(), [&](const DecorationRef& record) {
        return record->kind == kind && (!sloppyBorder || record->color == color)
            && project::Util::CompareNoCase(record->filePath, path) && record->isTemplate == isTemplate;
    });
    if (present)
        return;
    auto record = std::make_shared<CTKRDecoration>();
    // Taken before the record is added, so the first one gets 0 and the index equals its place in
    // the list.
    record->index = qint64(list.size());
    record->filePath = path;
    record->color = color;
    record->kind = kind;
    record->isTemplate = isTemplate;
    list.push_back(std::move(record));
}

void CProject::ClearSlopyStencilArray()
{
    m_stencilArray.clear();
    m_slopyArray.clear();
}

quint32 CProject::GetImageSeparateLimit()
{
    const std::optional<TKRUtils::IniDocument> settings =
        TKRUtils::readWindowsIniFile(TKRUtils::systemSettingTKRFilePath(), nullptr);
    const int limit = settings ? foundation::intValue(settings->value(project::kImageSeparateLimitSection)
                                                          .value(project::kImageSeparateLimitNum))
                               : 0;
    // Without a settings file, or with a limit of 0 or less, the default applies; the cast
    // therefore sees positive numbers only.
    return limit > 0 ? quint32(limit) : project::kDefaultImageSeparateLimit;
}

bool CProject::CheckFreeSpace(const std::string& stagingFolder, const std::string& imagePath) const
{
    return TKRUtils::checkDirectoryFreeSizeOfFileData(QString::fromStdString(stagingFolder),
                                                      QString::fromStdString(imagePath));
}

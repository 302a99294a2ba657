/*
 * Builds a page template item from the data CProject reads out of a template file. readTemplate()
 * does the reading and passes the result to the constructor, which takes over the thumbnail and
 * converts the six stored codes from UTF-8 to QString.
 */
#include "palettes/DockingPageTemplateThumbnailItem.h"

#include "project/CProject.h"
#include "project/TTKRPageTemplateFiles.h"

DockingPageTemplateThumbnailItem::DockingPageTemplateThumbnailItem(const QString& path,
                                                                   const TTKRPageTemplateFiles& info)
    : m_thumbnailImage(info.thumbnailImage)
{
    setFilePath(path);
    // The length is passed explicitly, so the conversion does not depend on a terminating zero.
    const auto text = [](const std::string& field) { return QString::fromUtf8(field.data(), qsizetype(field.size())); };
    // Six parameters of one type: a swapped pair would still compile, so keep the order of the
    // declaration.
    setPageTempateInfo(text(info.bookType), text(info.bookSize), text(info.bookNumber), text(info.bookFinish),
                       text(info.bookColor), text(info.pageFileID));
}

std::shared_ptr<BaseThumbnailItem> DockingPageTemplateThumbnailItem::copy() const
{
    return std::make_shared<DockingPageTemplateThumbnailItem>(*this);
}

void DockingPageTemplateThumbnailItem::setPageTempateInfo(const QString& bookType, const QString& bookSize,
                                                          const QString& bookNumber, const QString& bookFinish,
                                                          const QString& bookColor, const QString& pageID)
{
    m_bookType = bookType;
    m_bookSize = bookSize;
    m_bookNumber = bookNumber;
    m_bookFinish = bookFinish;
    m_bookColor = bookColor;
    m_pageID = pageID;
}

std::shared_ptr<DockingPageTemplateThumbnailItem> DockingPageTemplateThumbnailItem::readTemplate(const QString& path)
{
    TTKRPageTemplateFiles info;
    // A failed read ends here, so callers get null and not a partly filled item.
    if (!CProject::GetPageTemplateInfo(path.toStdString(), info))
        return nullptr;
    return std::make_shared<DockingPageTemplateThumbnailItem>(path, info);
}

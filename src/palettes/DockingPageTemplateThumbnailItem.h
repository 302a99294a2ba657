#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <memory>

struct TTKRPageTemplateFiles;

// One page template of the page-template palette's cache: the template file
// (the item's path), its thumbnail and the six codes stored beside it (the
// product it was saved from and its page's data-file ID). It archives only
// the base item's keys. Filled once, then only read, so any thread may read it.
class DockingPageTemplateThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingPageTemplateThumbnailItem");

    DockingPageTemplateThumbnailItem() = default;
    // The item of a template read by CProject::GetPageTemplateInfo.
    DockingPageTemplateThumbnailItem(const QString& path, const TTKRPageTemplateFiles& info);

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    static QSet<QString> archiveClasses() { return {kClassName}; }

    QImage thumbnailImage() const { return m_thumbnailImage; }
    void setThumbnailImage(const QImage& image) { m_thumbnailImage = image; }

    QString bookType() const { return m_bookType; }
    QString bookSize() const { return m_bookSize; }
    QString bookNumber() const { return m_bookNumber; }
    QString bookFinish() const { return m_bookFinish; }
    QString bookColor() const { return m_bookColor; }
    QString bookPageID() const { return m_pageID; }
    void setPageTempateInfo(const QString& bookType, const QString& bookSize, const QString& bookNumber,
                            const QString& bookFinish, const QString& bookColor, const QString& pageID);

    // The item of the template at path; none when it cannot be read (a bad
    // thumbnail checksum, a short file).
    static std::shared_ptr<DockingPageTemplateThumbnailItem> readTemplate(const QString& path);

private:
    QImage m_thumbnailImage;
    QString m_bookType;
    QString m_bookSize;
    QString m_bookNumber;
    QString m_bookFinish;
    QString m_bookColor;
    QString m_pageID;
};

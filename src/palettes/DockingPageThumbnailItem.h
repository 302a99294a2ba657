#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QSet>
#include <QString>

#include <memory>

// One page of the open book in the page palette and the page lists built on
// it: the page's thumbnail (the base item's small thumbnail), its index in the
// book, its name and whether its data is still to be read. The base item's
// width and height are the page's drawn size at rate 1. Free of widgets.
class DockingPageThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingPageThumbnailItem");

    DockingPageThumbnailItem() = default;
    // Restores the base keys, the index, the name and the unread flag; the
    // image is not archived.
    explicit DockingPageThumbnailItem(const platform::ArchiveDecoder& coder);
    DockingPageThumbnailItem(const DockingPageThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    static QSet<QString> archiveClasses() { return {kClassName}; }
    // None for an archive of another class.
    static std::shared_ptr<DockingPageThumbnailItem> itemWithCoder(const platform::ArchiveDecoder& coder);

    bool isMaskFlag() const override { return m_isMask; }
    void setIsMaskFlag(bool mask) { m_isMask = mask; }
    qint64 thumbIndex() const override { return m_thumbIndex; }
    void setThumbIndex(qint64 index) { m_thumbIndex = index; }
    QString pageName() const { return m_pageName; }
    void setPageName(const QString& name) { m_pageName = name; }
    QImage thumbnailImage() const { return smallThumbCGImage(); }
    void setThumbnailImage(const QImage& image) { setSmallThumbCGImage(image); }
    // The owners of the page lists built on this item keep a path in it.
    void setPath(const QString& path) { setFilePath(path); }

private:
    qint64 m_thumbIndex = 0;
    QString m_pageName;
    bool m_isMask = false;
};

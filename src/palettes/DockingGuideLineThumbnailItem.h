#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QImage>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>

class QPainter;
class TKRPageObject;

// One guide-line set of the guide-line palette, read for the active page: the
// set's file (the item's path) as section -> key -> value, its two line
// sections turned into page pixels of that page, the page's size, and the set
// drawn at page size. Free of widgets.
//
// Threads: made and read on the grid's listing worker, then read on the main
// thread; the drawn image is made once, by whichever thread asks first.
class DockingGuideLineThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingGuideLineThumbnailItem");

    DockingGuideLineThumbnailItem() = default;
    // The base keys and the set; the page size and the image are not archived.
    explicit DockingGuideLineThumbnailItem(const platform::ArchiveDecoder& coder);
    DockingGuideLineThumbnailItem(const DockingGuideLineThumbnailItem& other);

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    // The base item's keys, then "_guideLineInfoDic".
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    static QSet<QString> archiveClasses() { return {kClassName}; }

    // The active page's size in page pixels when the item was made.
    void setPageSize(const QSizeF& size) { m_pageSize = size; }
    QSizeF pageSize() const { return m_pageSize; }
    // Keeps the path and reads the set for the page; answers whether it was
    // read and belongs to the page's box area.
    bool setGuideLineFilePath(const QString& path, const TKRPageObject& page);
    bool makeGuideLineInfoDic(const TKRPageObject& page);

    // Makes the image: the set's lines in line width 5 over white, at page size.
    void createGuideLineThumbImage();
    // Strokes the lines in the guide-line colour into rect, scaled from the
    // page size (line width 5 for the item's image, else 1).
    void drawGuideLine(QPainter& painter, const QRectF& rect, bool isMakeImage = false) const;

    const QVariantMap& guideLineInfoDic() const { return m_guideLineInfoDic; }
    // The image; made on the first call when it was not made yet.
    QImage thumbnailImage() const;
    void setThumbnailImage(const QImage& image);

    // The set's box-area type ("information" / "guidelinetype").
    QString guideLineType() const;

private:
    QImage drawnImage() const;

    QVariantMap m_guideLineInfoDic;
    QSizeF m_pageSize;
    mutable std::mutex m_imageMutex;
    mutable QImage m_thumbnailImage;
};

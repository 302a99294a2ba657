#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// One photo of the collaboration folder palette: the base item's file path is
// the photo the collaboration file names and its rotation the photo's, in
// degrees. The item adds the collaboration folder it is listed in, the
// keywords that stand for its label and rating, and the three codes.
// Filled on the listing worker before the grid shows it, read on the main
// thread afterwards.
class DockingPirolexFolderThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingPirolexFolderThumbnailItem");

    DockingPirolexFolderThumbnailItem() = default;
    // Restores the base keys, then the folder, keywords, rating, label and angle.
    explicit DockingPirolexFolderThumbnailItem(const platform::ArchiveDecoder& coder);
    DockingPirolexFolderThumbnailItem(const DockingPirolexFolderThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    static QSet<QString> archiveClasses() { return {kClassName}; }
    // None for an archive of another class.
    static std::shared_ptr<DockingPirolexFolderThumbnailItem> itemWithCoder(const platform::ArchiveDecoder& coder);

    void setThumbnailInfo(const QString& categoryName, qint32 rate, qint32 label, qint32 angle,
                          const QStringList& keywords);
    const QString& categoryName() const { return m_categoryName; }
    // Stars 0 … 5.
    qint32 thumbRate() const { return m_rate; }
    // 0 none, 1 red, 2 yellow, 3 green, 4 blue.
    qint32 thumbLabel() const { return m_lable; }
    // Degrees.
    qint32 thumbAngle() const { return m_angle; }
    const QStringList& prxKeywords() const { return m_prxKeywords; }

private:
    QString m_categoryName;
    QStringList m_prxKeywords;
    qint32 m_rate = 0;
    qint32 m_lable = 5;
    qint32 m_angle = 1;
};

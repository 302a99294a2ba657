#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TKRAlbumObject;

// One photo placed in the book as the linked-image list shows it: its file,
// the page it stands on, and whether the file was there when checked.
class structLinkImageItem {
public:
    structLinkImageItem() = default;
    structLinkImageItem(const QString& path, const QString& pageName, bool isExist)
        : m_thumbPath(path)
        , m_pageName(pageName)
        , m_isExist(isExist)
    {
    }

    void setThumbData(const QString& path, const QString& pageName, bool isExist)
    {
        m_thumbPath = path;
        m_pageName = pageName;
        m_isExist = isExist;
    }
    void setThumbPath(const QString& path) { m_thumbPath = path; }
    void setThumbName(const QString& pageName) { m_pageName = pageName; }
    void setThumbExist(bool isExist) { m_isExist = isExist; }
    QString thumbPath() const { return m_thumbPath; }
    QString pageName() const { return m_pageName; }
    bool fileExist() const { return m_isExist; }

    friend bool operator==(const structLinkImageItem&, const structLinkImageItem&) = default;

private:
    QString m_thumbPath;
    QString m_pageName;
    bool m_isExist = false;
};

namespace app {

// The records of the linked-image list and the re-link over them. Files are
// checked once, when the records are made; afterwards a record changes only
// through a re-link, so a file restored outside the program stays missing
// until the list is made again. Main thread only.
class LinkImageRecords {
public:
    // One record per photo box holding an image, page by page in book order
    // and in stacking order within a page; the same file placed twice gives
    // two records. A folder at the path counts as existing.
    static QList<structLinkImageItem> recordsOfAlbum(const TKRAlbumObject& album);

    // The replacement files the user chose, aliases resolved: paths that do
    // not exist are skipped, names the application refuses are dropped and
    // reported (refused), the rest kept in the chosen order.
    struct ChosenReplacements {
        QStringList kept;
        bool refused = false;
    };
    static ChosenReplacements keptReplacements(const QStringList& chosen);

    // What one re-link did.
    struct ReLinkResult {
        QString folder;               // the chosen file's folder
        bool otherFlag = false;       // the user agreed to re-link the other missing files found there
        qsizetype othersLinked = 0;   // records re-linked by that agreement
        qsizetype stillMissing = 0;   // records missing afterwards
    };

    LinkImageRecords() = default;
    explicit LinkImageRecords(QList<structLinkImageItem> records)
        : m_records(std::move(records))
    {
    }

    const QList<structLinkImageItem>& records() const { return m_records; }
    void append(const structLinkImageItem& record) { m_records.append(record); }
    qsizetype missingCount() const;

    // Re-links the records of the missing file oldPath to newPath. When the
    // new file's folder also holds, under the same file name, the file of
    // another missing record, askOthers is asked once; agreeing re-links every
    // missing record whose file name the folder holds. A folder that cannot be
    // listed offers no names.
    ReLinkResult reLink(const QString& oldPath, const QString& newPath, const std::function<bool()>& askOthers);

private:
    QList<structLinkImageItem> m_records;
};

} // namespace app

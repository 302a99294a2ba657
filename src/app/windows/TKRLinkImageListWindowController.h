#pragma once

#include "app/windows/LinkImageRecords.h"
#include "foundation/BaseThumbnailItem.h"
#include "foundation/ui/RowListThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <mutex>

class QLabel;
class QPushButton;
class TKRAlbumObject;

// The shown item of one record of the linked-image list.
class TKRLinkImageThumbnailItem : public BaseThumbnailItem {
public:
    std::shared_ptr<BaseThumbnailItem> copy() const override
    {
        return std::make_shared<TKRLinkImageThumbnailItem>(*this);
    }
    void setThumbData(const QString& pageName, bool isExist)
    {
        m_pageName = pageName;
        m_isExist = isExist;
    }
    void setFileExist(bool isExist) { m_isExist = isExist; }
    QString pageName() const { return m_pageName; }
    bool fileExist() const { return m_isExist; }

private:
    QString m_pageName;
    bool m_isExist = false;
};

// One row per placed photo: its thumbnail (or the no-link mark), its file
// name, red with the dead-link text when the file is missing, and its page.
// The records live here; the shown items are rebuilt from a snapshot of them
// on the grid's listing worker after every change, so a re-link never touches
// what a running worker reads.
class TKRLinkImageThumbnailView : public foundation::RowListThumbnailView {
public:
    static constexpr double kRowHeight = 88;   // thumbnail height + extra height
    static constexpr double kImageBoxWidth = 92;
    static constexpr double kImageBoxHeight = 80;

    explicit TKRLinkImageThumbnailView(QWidget* parent = nullptr);
    ~TKRLinkImageThumbnailView() override;

    void addThumbailBaseItem(const structLinkImageItem& record) { m_records.append(record); }
    const app::LinkImageRecords& records() const { return m_records; }
    // Starts the listing worker over a snapshot of the records; folder is the
    // one the last re-link chose from (none for the first build).
    void rebuildShownItems(const QString& folder = {});

    // Re-links the selected missing photo to a file the user chooses.
    void apply() override;
    // Re-links the records of oldPath to newPath (and, when the user agrees,
    // the other missing files found beside it), tells the application to
    // re-link the book and the window to show the new count.
    void reLink(const QString& oldPath, const QString& newPath);

    void makeToolTip() override;
    QStringList toolTipStrings() const { return m_toolTipStrings; }
    // The tooltip at a point of the grid; empty outside the rows' thumbnail bands.
    QString toolTipAt(const QPointF& point) const override;

    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;

private:
    void drawRow(QPainter& painter, qint64 index, TKRLinkImageThumbnailItem& item);

    QStringList m_toolTipStrings;
    app::LinkImageRecords m_records;
    QImage m_noLinkImage;
    // The records a listing worker builds from, taken on the main thread.
    mutable std::mutex m_snapshotMutex;
    QList<structLinkImageItem> m_snapshot;
};

// The modal list of the book's placed photos, with the missing ones marked and
// re-linked from here. The title shows the number still missing.
class TKRLinkImageListWindowController : public QDialog {
public:
    explicit TKRLinkImageListWindowController(QWidget* parent = nullptr);
    ~TKRLinkImageListWindowController() override;

    void setAlbumObj(std::shared_ptr<TKRAlbumObject> album) { m_albumObj = std::move(album); }
    void setLinkImageCount(qint64 count) { m_linkCount = count; }
    // Title, captions and the list from the book; then follows the count.
    void windowDidLoad();
    void createImageList();
    void updateWindowTitle(qint64 count);

    TKRLinkImageThumbnailView* thumbnailView() const { return m_thumbnailView; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    // Closing the window in any way ends the session like the close button.
    void reject() override { done(1); }

private:
    TKRLinkImageThumbnailView* m_thumbnailView = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_imageTitle = nullptr;
    QLabel* m_fileTitle = nullptr;
    QLabel* m_pageTitle = nullptr;
    QLabel* m_LinkMessage = nullptr;
    qint64 m_linkCount = 0;
    std::shared_ptr<TKRAlbumObject> m_albumObj;
    platform::ObserverGuard m_titleObserver;
};

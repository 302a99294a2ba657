#pragma once

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ui/RowListThumbnailView.h"

#include <QList>
#include <QString>

#include <mutex>

// What the favourites list shows for one entry: its name and its info line.
class structFavoriteItem {
public:
    structFavoriteItem() = default;
    structFavoriteItem(const QString& registeredName, const QString& bookInfo)
        : m_registeredName(registeredName)
        , m_bookInfo(bookInfo)
    {
    }
    QString registeredName() const { return m_registeredName; }
    QString bookInfo() const { return m_bookInfo; }
    void setThumbData(const QString& registeredName, const QString& bookInfo)
    {
        m_registeredName = registeredName;
        m_bookInfo = bookInfo;
    }

private:
    QString m_registeredName;
    QString m_bookInfo;
};

// The list's item for one entry (no picture).
class TKRFavoriteThumbnailItem : public BaseThumbnailItem, public structFavoriteItem {
public:
    std::shared_ptr<BaseThumbnailItem> copy() const override
    {
        return std::make_shared<TKRFavoriteThumbnailItem>(*this);
    }
};

// The favourites as a one-column list of text rows: the registered name on
// the left, the info line on the right. Its rows are rebuilt on the grid's
// listing worker from a snapshot of the entries; the selection set before a
// rebuild is kept.
class FavoriteThumbnailView : public foundation::RowListThumbnailView {
public:
    static constexpr double kRowHeight = 48; // thumbnail height 40 + extra height 8

    explicit FavoriteThumbnailView(QWidget* parent = nullptr);
    ~FavoriteThumbnailView() override;

    // The entries' items, in list order; removing, exchanging and clearing
    // keep the visible rectangle for the rebuild.
    void addThumbailBaseItem(const structFavoriteItem& item) { m_thumbnailBaseArray.append(item); }
    void removeThumbailBaseItem(qsizetype index);
    void exchangeThumbnailBaseItemAtIndex(qsizetype first, qsizetype second);
    void replaceThumbnailBaseItemAtIndex(qsizetype index, const structFavoriteItem& item);
    void deleteAllItem();
    const QList<structFavoriteItem>& thumbnailBaseArray() const { return m_thumbnailBaseArray; }
    // Rebuilds the rows from the items on the listing worker.
    void rebuild();

    void makeToolTip() override;
    // The registered name of the row at a point of the list; empty outside the rows.
    QString toolTipAt(const QPointF& point) const override;
    // A double click does nothing.
    void apply() override {}
    QRectF calcThumbnailRect(const QRectF&, const BaseThumbnailItem&) const override { return {}; }

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;

private:
    void drawFavoriteRow(QPainter& painter, const TKRFavoriteThumbnailItem& item);
    void keepVisibleRect();

    QRectF m_oldScrollRect;
    QList<structFavoriteItem> m_thumbnailBaseArray;
    QStringList m_toolTipNames;
    mutable std::mutex m_snapshotMutex;
    QList<structFavoriteItem> m_snapshot;
};

#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailViewDelegate.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/PhotoThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QStringList>

#include <QMetaType>

#include <memory>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;

// The photo grid of the autolayout window's photo pane: cells of photo records
// with their thumbnail (turned, framed, masked when the last fill left the
// photo out), file name, keywords, Pirolex rating and label, and a badge with
// how often the photo is placed. The pane's two mode views derive from it.
//
// The full list is one list object that the pane shares between its mode
// views; the grid shows the records that are no fixed photos and pass the
// delegate's filter. The selection's last entry is the current photo.
// Everything runs on the main thread; the base's snapshots are what drawing
// reads.
class TKRAutolayoutBaseThumbnailView : public PhotoThumbnailView {
public:
    using Item = TKRAutolayoutThumbnailItem;
    using ItemRef = TKRAutolayoutThumbnailItem::ItemRef;
    using PhotoList = TKRAutolayoutThumbnailItem::ItemList;
    using SharedPhotoList = std::shared_ptr<PhotoList>;
    using Delegate = TKRAutolayoutBaseThumbnailViewDelegate;

    static inline const QString kDraggingType = QStringLiteral("AutoSortedImageThumbnailDragging");
    static inline const QString kAutoSetThumbnailsNotification = QStringLiteral("AutoSetThumbnailsNotification");
    static inline const QString kThumbArrayKey = QStringLiteral("thumbArray");

    explicit TKRAutolayoutBaseThumbnailView(QWidget* parent = nullptr);
    ~TKRAutolayoutBaseThumbnailView() override;

    // The grid does not own its delegate; the pane clears it before it goes.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    Delegate* delegate() const { return m_delegate; }

    void setThumbnailSizeRateWrap(double rate) { setThumbnailSizeRate(rate); }

    // ---- geometry ----
    double heightOfThumbnail() const override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    void setThumbnailDisps(bool withImageRects) override;
    // The shown position of a drop at the point (0 up to the shown count).
    qint64 thumbIndexAtPoint(const QPointF& point) const override;
    // The full-list index a drop at the shown position lands at.
    qint64 fullListDropIndex(qint64 shownPosition) const;

    // ---- selection ----
    void setActiveIndexFromIndex(qint64 fullIndex);
    void handleSelectThumbnail() override;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;
    // The menu's Delete: the delegate removes the selected photos.
    void deleteSelectedFile() override;
    void removeSharedThumbnails(const QStringList& paths, const QList<qint64>& indexes);
    // A double click at the point.
    void doubleClick(const QPointF& point) override;
    // The expand mode's image view moves the strip's selection with the keys.
    bool arrowKyeDown(QKeyEvent* event) { return performKeyEquivalent(event); }

    // ---- lists ----
    void setThumbArray(const SharedPhotoList& list);
    SharedPhotoList thumbArray() const { return m_photos; }
    // The shown photos, in full-list order.
    PhotoList shownPhotos() const;
    void makeThumbnailViewArray() override;
    bool hasThumbnail() const { return m_photos && !m_photos->isEmpty(); }
    qint64 insertIndexOfThumbnailItem(const Item& item) const;
    qint64 insertIndexOfThumbnailItem(const Item& item, const PhotoList& list) const;
    void insertThumbnailItems(const PhotoList& items, qint64 index);
    void removeThumbnailAtViewIndex(qint64 shownIndex);
    // The record's full-list position; 0 when it is not there.
    qint64 itemCountOfItem(const ItemRef& item) const;
    void replaceThumbnails(const QStringList& originalPaths);
    // Sort keys as the item numbers them; descending reverses.
    void sortThumbnailArray(int sortKey, bool ascending);
    void changeScrollPosition(const ItemRef& item);

    // ---- what the pane asks of its grid views (TKRAutolayoutBaseThumbnailView_modes.cpp) ----
    // While set (the pane's current view), removals report to the delegate
    // and post "SelectThumbnail".
    void setActiveModeView(bool active) { m_isActiveView = active; }
    bool isActiveView() const { return m_isActiveView; }
    // At least one photo that is not fixed.
    bool hasNormalPhoto() const;
    QStringList allFilePathArray() const { return shownFiles(); }
    QStringList selectedFilePathArray() const { return selectedFiles(); }
    QList<qint64> selectedFileIndexArray() const;
    qint64 selectedFilePathCnt() const;
    PhotoList selectedPhotos() const;
    void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees);
    void selectThumbnailOfIndex(const QList<qint64>& indexes);
    void addThumbnailItem(const ItemRef& item);
    void insertThumbnailItem(const ItemRef& item, qint64 index);
    // A run of adds and inserts with one rebuild of the shown list and the
    // selection, one count report and one show.
    void addThumbnailItems(const QList<TKRAutolayoutThumbnailModeView::ListedPhoto>& photos);
    void reloadThumbnail(const QString& path);
    void removeAllThumbnailItems();
    void removeThumbnailItemFromFilePath(const QString& path);
    void removeThumbnailItemFromFileIndex(qint64 shownIndex);
    void applyFilter();

    // ---- drag and drop ----
    QString draggingType() const override { return kDraggingType; }
    // Drops of files only, or with the grid's own type too (the mode views).
    void setUpDragOperation(bool acceptOwnType);
    // Photo files dropped at the shown position: collects, filters and hands
    // them to the delegate. False in collaboration.
    bool dropFilePaths(const QStringList& paths, qint64 shownPosition);
    // Moves the selected photos to the shown position, then posts the new order.
    bool moveSelectedPhotos(qint64 shownPosition);

protected:
    // The cell drawing's questions, and the mask over a photo the last fill
    // left out.
    QString shownFileName(const BaseThumbnailItem& item) const override;
    QStringList photoKeywords(const BaseThumbnailItem& item) const override;
    QStringList photoPirolexKeywords(const BaseThumbnailItem& item) const override;
    bool inCollaboration() const override { return isCollaboration(); }
    qint64 usedCountOf(const BaseThumbnailItem& item) const override;
    bool isOnActivePage(qint64 index, const BaseThumbnailItem& item) const override;
    ItemList previewCandidates() const override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // After an insertion or removal the delegate hears that the count
    // changed (an expand mode tells it itself); an inserted photo is then
    // shown as the view needs.
    virtual void reportCountChanged();
    virtual void showInsertedItem() {}
    // Delete, Backspace or forward delete.
    static bool isDeleteKey(const QKeyEvent* event);

private:
    static bool isCollaboration();
    void pushListsToBase();
    Qt::DropAction dragOperation(const QDropEvent* event) const;
    void clearDropPosition();
    void afterRemoval();

    Delegate* m_delegate = nullptr;
    SharedPhotoList m_photos;
    bool m_acceptOwnType = false;
    bool m_isActiveView = false;
};


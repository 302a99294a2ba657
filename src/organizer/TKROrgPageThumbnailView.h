#pragma once

#include "foundation/TKRQueue.h"
#include "foundation/WorkerThread.h"
#include "model/book/ui/PageStripView.h"
#include "organizer/OrgPageStripGeometry.h"
#include "organizer/OrgPageStripSizes.h"
#include "organizer/TKROrgPageThumbnailCloseButton.h"
#include "organizer/TKROrgPageThumbnailPageItem.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TKRAlbumObject;
class TKROrganizerData;
class TKROrgThumbnailItem;
class TKRPageObject;

// The organizer's page strip: one page area per page of the book, side by
// side in book order, each holding the photos the user allocated to that
// page. Photos come from the page's stored organizer records, from the photo
// list and from the automatic allocation; the strip hands the allocation back
// as organizer records per page (sortedOrganizerData) and as photo items per
// page (orgAllPageThumbArray).
//
// The grid base's flat item list holds every photo of every page in the order
// the photos were added; its shown list (viewArray) is a copy of it after
// every change, and flat positions are indexes into it. Every page holds a file
// at most once, except that stored records are all shown. The strip lists no
// folder: the base's listing is left alone.
//
// The model runs on the main thread. Small thumbnails are made by a pass on a
// worker of the strip's own and a bounded pool; each image is handed to the
// main thread without waiting. Building again stops and joins the pass of the
// previous build first, and the strip joins it before it goes.
//
// Notifications posted (sender: the strip): "OrgPageThumbnailChanged" ("add",
// "object": the photo item), "OrgActivePageChanged" ("ThumbnailItems": the
// current page's photos, absent without a current page) and, in three-stage
// display only, "OrgAutoChangedOrgActivePage", "OrgAutoInsertThumbnailItems",
// "OrgAutoRemoveThumbnailItems" and "OrgAutoSetRelatedDispArg". Observed (any
// sender): "OrgSelectThumbnailChanged", "OrgAutoChangedAutoActivePage",
// "OrgAutoRightThumbnailPage", "OrgAutoLeftThumbnailPage", "OrgAutoSetOddObject",
// "OrgAutoChangeAutolyoutCheck".
class TKROrgPageThumbnailView : public organizer::OrgPageStripSizes<book::PageStripView>, public TKRQueueDelegate {
public:
    using OrgItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using OrgItemList = QList<OrgItemPtr>;
    using PageItemPtr = std::shared_ptr<TKROrgPageThumbnailPageItem>;
    using OrganizerDataList = QList<std::shared_ptr<TKROrganizerData>>;

    // Answers of createThumbnailItemWithOrganizerData.
    enum CreateResult { CreateAdded = 0, CreateFailed = 1, CreateNoSuchPage = 2 };
    // Answers of insertThumbnailItem.
    enum InsertResult { InsertDone = 0, InsertAlreadyOnPage = 1, InsertNoSuchPage = 2 };

    explicit TKROrgPageThumbnailView(QWidget* parent = nullptr);
    ~TKROrgPageThumbnailView() override;

    // ---- building from the album ----
    // Empties the strip, makes one page item per album page with the photos of
    // its organizer records, and starts the thumbnail pass.
    void makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album);
    void setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index);
    // The same with the photos of these records instead of the page's own.
    void setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, const OrganizerDataList& records,
                              qint64 index);
    // Adds the record's photo to the page, also when it cannot be used (then
    // marked so). CreateNoSuchPage for an index outside the strip.
    int createThumbnailItemWithOrganizerData(const TKROrganizerData& record, qint64 pageIndex);

    // ---- changing the allocation ----
    // Inserts the items together at the place, in their order, and selects
    // them; refused items leave no gap. Answers 0.
    int insertThumbnailItems(const OrgItemList& items, qint64 pageIndex, qint64 thumbIndex, bool isRreposition = true);
    // InsertAlreadyOnPage when the page holds the item's file; InsertDone, with
    // nothing inserted, for a file that is missing, a folder, no image or not
    // RGB.
    int insertThumbnailItem(const OrgItemPtr& item, qint64 pageIndex, qint64 thumbIndex);
    using BaseThumbnailView::removeThumbnailObject;
    void removeThumbnailObject(const OrgItemPtr& item, bool isRreposition);
    void removeThumbnailAtViewIndex(qint64 index, bool isRreposition = true);
    void removeSelectedThumbnail();
    // -1 for no item, else 0; isExist takes whether the file is usable.
    int reloadThumbnailObject(const OrgItemPtr& item);
    int reloadThumbnailFromFilePath(const QString& path);
    // Turns the current page's photos whose files are listed, into 0-359.
    void rotateThumbnail(const QStringList& paths, qint64 degree);

    qsizetype pageItemCount() const override { return m_pageAreaArray.size(); }
    TKROrgPageThumbnailPageItem* pageItemAt(qint64 index) const override { return pageAt(index).get(); }

    // ---- mapping pages and flat positions; -1 for none ----
    qint64 pageNumberOfViewIndex(qint64 index, qint64* localIndex) const;
    qint64 indexOfPageNumber(qint64 pageNumber, qint64 localIndex) const;
    QList<qint64> indexesOfPageNumber(qint64 pageNumber, qint64 start, qint64 end) const;
    qint64 thumbnailCountForPageNumber(qint64 pageNumber) const;

    // ---- outputs ----
    // New records per page, in book order.
    QList<OrganizerDataList> sortedOrganizerData() const;
    // NO, with the first such path, when a photo's file is missing or a folder.
    bool existAllSortedImageFile(QString* path) const;
    QList<OrgItemList> orgAllPageThumbArray() const;
    const QList<PageItemPtr>& pageAreaArray() const { return m_pageAreaArray; }
    // The files of the selected photos (the right-click set while there is
    // one) of the current page that were not made from stored page data.
    QStringList layoutThumbnailsFromSelectedFiles() const;

    void setIsDisplayAutolayout(bool display);
    bool isDisplayAutolayout() const { return m_isDisplayAutolayout; }
    // Marks the items as having a box in their page's automatic layout.
    void setLayoutThumbnails(const OrgItemList& items);
    // The paths of the photos selected in the photo list, marked on the pages.
    const QStringList& selectedThumbFilePath() const { return m_selectedThumbFilePath; }

    // ---- the current page ----
    // Sets the page (-1 none) and announces it when it changed.
    void setCurrentPageNumber(qint64 pageNumber);
    void postChangedActivePage();
    bool drawPagePreview() const { return m_drawPagePreview; }

    // ---- geometry (cells and page areas: organizer::OrgPageStripSizes) ----
    double pageBandHeight() const;
    double pageNameFontSize() const;
    void setRelatedDispArg(bool isCalcThumbnailSize) override;
    void setThumbnailDisps(bool withImageRects) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    // The page under the point (-1 none) and, when asked, the insertion place
    // there (-1 when no page holds the point).
    qint64 pageAreaForPoint(const QPointF& point, qint64* thumbIndex) const;
    using book::PageStripView::pageAreaForPoint;
    QRectF previewButtonArea(const QRectF& area) const;
    QRectF textAreaRect(const QRectF& area) const;
    // Hit tests over the photo cells (flat positions).
    qint64 indexOfThumbnailAtPoint(const QPointF& point) const override;
    QList<qint64> indexesOfThumbnailsInRect(const QRectF& rect) const override;
    // The selection background of one cell; none for an empty size.
    static QImage createSelectBgImage(const QSizeF& size);
    const QImage& selectBgImage() const { return m_selectBgImage; }

    // ---- tool tips ----
    void makeToolTip() override;
    void removeAllToolTips();
    const QStringList& toolTipStrings() const { return m_toolTipStrings; }
    // The text of the tool tip at the point; empty for none.
    QString toolTipAtPoint(const QPointF& point) const;

    // ---- mouse, keys and the context menu (TKROrgPageThumbnailView_mouse.cpp) ----
    // The selection always lies on the current page. A click: Command (Ctrl)
    // toggles, Shift extends on the current page from the anchor, a click on
    // another page leaves that page's photo alone selected and makes the page
    // current. Answers whether the point lay on a page.
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;
    using BaseThumbnailView::selectThumbnail;
    // The right-click set: the selection, with the photo under the point added
    // when it is not selected; none off the photos.
    void selectThumbnailInContextMenu(const QPointF& point) override;
    // The rubber band, kept inside the page the press lay in.
    QRectF dragSelectionRect() const override;
    // The context menu at the event's point (the right-click selection made
    // first); empty without a current page. The strip owns it.
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // Hover: the page, its preview button and the close button under the point.
    virtual void mouseMoved(const QPointF& point);
    void mouseExited();
    // The close button's photo goes.
    void clickDeleteBtn();
    // The context menu's commands; they act on the right-click set while there
    // is one.
    void removeAll();
    void rotateRight();
    void rotateLeft();
    void removeThumb();
    void editWith(const QAction* item);
    void refresh();
    void getInfo();
    // The Edit menu's Delete and Select All (the latter on the current page).
    void deleteSelectedFile() override;
    void selectAll() override;

    // ---- drags and drops (TKROrgPageThumbnailView_drop.cpp) ----
    // Photos dragged inside the strip and pages dragged by their name band.
    QString draggingType() const override;
    QString pageDraggingType() const override;
    // The first selected photo with a usable file, turned as shown.
    QImage draggImage() const override;
    qint64 shownRotation(const BaseThumbnailItem& item) const override { return (360 - item.rotate()) % 360; }
    // Registers the strip for its four kinds of drop. A dragged page's
    // picture (pageDraggImage) holds its photos.
    void setUpDragOperation();
    // A photo drag ended outside the strip: the dragged photos leave their page.
    void draggOutPageThumbnail();
    // Drops and drag ends look at where a drag came from; tests name it here.
    void setDropSourceForTesting(QObject* source) { m_dropSourceForTesting = source; }

    // Fills the pages from the collaboration's allocation file (a modal
    // progress window), then empties the selection.
    void autoAllocationMatching();

    TKROrgPageThumbnailCloseButton& deleteBtn() { return m_deleteBtn; }
    TKRQueue& fileObserver() { return *m_fileObserver; }
    void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) override;

    // ---- the thumbnail pass ----
    // Starts a pass over the photos on the strip's worker, after stopping the
    // one before.
    void startMakeThumbnailImage();
    // Asks the pass to end and joins it (main thread).
    void stopMakeThumbnailImage();
    bool isMakingThumbnailImage() const { return m_thumbnailWorker.isRunning(); }

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    bool performKeyEquivalent(QKeyEvent* event) override;

    void prepareDragImage(const QPointF& location) override;
    void preparePageDragImage(const QPointF& location);
    PageDragArchive pageDragArchive() const override;
    void drawDraggedPage(QPainter& painter, book::PageAreaItem& item) override;
    void beginDraggingSession(QDrag* drag) override;
    void draggingSessionEnded(Qt::DropAction operation) override;
    // The end of a drag of the strip at a screen point.
    virtual void draggingSessionEndedAtPoint(const QPoint& screenPoint, Qt::DropAction operation);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The pass's body: makes the missing small thumbnails of the items on a
    // bounded pool, until cancelled, telling made() of each on the pool's
    // thread. It never waits for the main thread, so the main thread may wait
    // for it without serving events.
    static void makeThumbnailImage(const ItemList& items, const std::atomic<bool>& cancelled,
                                   const std::function<void(const ItemPtr&)>& made);

    // Drawing.
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    virtual void drawPageArea(QPainter& painter, TKROrgPageThumbnailPageItem& page, bool isActive, bool isMouseOver,
                              bool isDrawPagePreview);
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item) override;
    void drawThumbnailBackRect(QPainter& painter, const QRectF& cell, bool fromSelect, bool isSelect,
                               bool isActive) override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    void drawThumbnailMaskBackRect(QPainter& painter);
    void drawDropCursorAtPageIndex(QPainter& painter, qint64 pageIndex, qint64 localIndex);

    PageItemPtr pageAt(qint64 pageNumber) const;
    // Whether the strip tells the photo list and the layout pane what it
    // shows; a chooser made of a strip tells nobody.
    virtual bool isAnnouncingChanges() const { return true; }
    // Selected photos on other pages than pageNumber lose their mark; true
    // when any did.
    bool deselectOutsidePage(qint64 pageNumber);

    // State shared with the mouse, key and drag handling.
    QList<PageItemPtr> m_pageAreaArray;
    qint64 m_mouseOverThumbNumber = -1;
    bool m_drawPagePreview = false;
    bool m_isPageDragged = false;
    qint64 m_thumbDraggedPage = -1;
    qint64 m_thumbDraggedLocal = -1;
    bool m_isDisplayAutolayout = false;
    QStringList m_selectedThumbFilePath;
    TKROrgPageThumbnailCloseButton m_deleteBtn;
    QPointF m_dragOffset;
    QPointF m_startDragPoint;
    std::weak_ptr<TKRAlbumObject> m_albumObj;

private:
    struct StripLife;
    struct StripToolTip {
        QRectF rect;
        qint64 textIndex = 0;
    };

    static bool isThreeStage();
    static bool isUsablePhotoFile(const QString& path);
    bool pageHoldsFile(const TKROrgPageThumbnailPageItem& page, const QString& path) const;
    // The page and place of an item; -1 when no page holds it.
    qint64 pageOfItem(const OrgItemPtr& item, qint64* place) const;
    void addToFlatList(const OrgItemPtr& item);
    void postAddThumbnail(const OrgItemPtr& item);
    void postLossThumbnail(const OrgItemPtr& item);
    void postPageThumbnailChanged(const OrgItemPtr& item, bool added);
    void observeStripNotifications();
    void selectedThumbnailNotification(const platform::Notification& note);
    void changedActivePageNotification(const platform::Notification& note);
    void setOddObject(const platform::Notification& note);
    void changeAutolayoutCheck();
    // The path the photo list knows the item by.
    static QString markedPathOf(const TKROrgThumbnailItem& item);

    // What a drop is.
    enum class DropKind { None, GridPhotos, Files, PhotoMove, Page };
    DropKind dropKindOf(const QDropEvent* event) const;
    bool isFromThisStrip(const QDropEvent* event) const;
    bool isFromThisApplication(const QDropEvent* event) const;
    // Hides the drop cursors; true when one was shown.
    bool hideDropCursors();
    bool dropGridPhotos(const QStringList& paths, qint64 pageIndex, qint64 place);
    bool dropFiles(const QStringList& paths, qint64 pageIndex, qint64 place);
    bool movePhotos(qint64 pageIndex, qint64 place);
    bool movePage(qint64 source, qint64 dropPosition);
    // After a photo drop: layout, the page current and scrolled into view.
    void finishPhotoDrop(qint64 pageIndex);
    void scrollPageIntoView(qint64 pageIndex);
    // The arrow keys on the current page.
    void arrowKey(int key, bool option, bool extending);
    // The selection becomes the places of the page, the first of them current.
    void selectPlaces(qint64 pageNumber, const QList<qint64>& places);
    // The photo's page and place; -1 for both when there is none.
    std::pair<qint64, qint64> pageAndPlaceOf(qint64 index) const;
    bool isLinkSaveMode() const;
    // Turns the right-click photos of the current page.
    void turnRightClickPhotos(qint64 degree);

    QPointer<QObject> m_dropSourceForTesting;
    std::unique_ptr<QMenu> m_contextMenu;
    std::unique_ptr<QMenu> m_editWithMenu;
    QImage m_selectBgImage;
    QStringList m_toolTipStrings;
    QList<StripToolTip> m_toolTips;
    std::unique_ptr<TKRQueue> m_fileObserver = std::make_unique<TKRQueue>();
    std::shared_ptr<StripLife> m_stripLife;
    foundation::WorkerThread m_thumbnailWorker;
    std::shared_ptr<std::atomic<bool>> m_thumbnailCancelled;
    bool m_inStripLayout = false;
    bool m_stripLayoutPending = false;
};

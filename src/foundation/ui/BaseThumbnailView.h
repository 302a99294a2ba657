#pragma once

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ThumbGridLayout.h"
#include "foundation/ThumbSelection.h"
#include "foundation/WorkerThread.h"
#include "platform/KeyedArchive.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QDrag;
class QDropEvent;
class QFileSystemWatcher;
class QMenu;
class QMimeData;
class QScrollArea;

// The base of every thumbnail list of the application: a grid of cells, one per
// item, each with a small image and the item's name below it, inside a scroll
// area. It lays the cells out (one row when two rows do not fit), draws the
// visible ones, keeps the selection with mouse, keys and context menus, and is a
// drag source for its selected items.
//
// Grid classes replace the virtual operations. Coordinates are the grid's own:
// top-left origin, y down, in points. Items are held by shared pointers; the
// two lists may be replaced from a worker thread, so drawing and hit tests work
// on snapshots of them. Everything else runs on the main thread unless noted.
//
// A grid fills itself on workers of its own: each listing request starts one,
// the grid's worker mutex lets one of them work at a time, in request order, and
// a new request cancels those before it. The worker lists the folder, publishes
// and sorts the items (on the main thread) and then makes the thumbnails on a
// bounded pool of threads, each shown as it is done. The main thread never takes
// the worker mutex, so a worker may hold it while it waits for the main thread.
// Grid classes that replace listing operations call stopThumbnailThreads() in
// their destructor: the base's own call comes too late for their overrides.
class BaseThumbnailView : public QWidget {
public:
    using ItemPtr = std::shared_ptr<BaseThumbnailItem>;
    using ItemList = QList<ItemPtr>;

    explicit BaseThumbnailView(QWidget* parent = nullptr);
    ~BaseThumbnailView() override;

    // A scroll area set up for the grid, owning it; the grid lays itself out
    // again whenever the area's visible part changes size.
    static QScrollArea* makeScrollArea(BaseThumbnailView* grid, QWidget* parent = nullptr);
    // The scroll area the grid is in; none when it is in none.
    QScrollArea* enclosingScrollArea() const;
    // The part of the grid its scroll area shows (the whole grid outside one).
    QRectF visibleRect() const;

    // Settings. Callers lay the grid out again after changing them.
    QSizeF thumbnailSize() const { return m_metrics.thumbnailSize; }
    void setThumbnailSize(const QSizeF& size) { m_metrics.thumbnailSize = size; }
    double thumbnailSizeRate() const { return m_metrics.thumbnailSizeRate; }
    void setThumbnailSizeRate(double rate) { m_metrics.thumbnailSizeRate = rate; }
    const foundation::ThumbGridMetrics& metrics() const { return m_metrics; }
    void setIsInfoView(bool isInfoView) { m_metrics.isInfoView = isInfoView; }
    bool isInfoView() const { return m_metrics.isInfoView; }
    double thumnailFontSize() const { return m_thumnailFontSize; }
    void setThumnailFontSize(double size) { m_thumnailFontSize = size; }
    // The palette tab type code (4 folder by default).
    qint64 type() const { return m_type; }
    virtual void setType(qint64 type);
    bool isWide() const;
    qint64 xDisp() const; // the number of columns
    QSizeF frameSizeTmp() const;
    bool isClear() const { return m_isClear.load(); }

    // The two lists: all items in listing order and the shown items in shown
    // order. Snapshots; any thread.
    ItemList thumbnailArray() const;
    ItemList viewArray() const;
    // Empties the selection; with a list asks for a redraw, with none forgets
    // the last drawn rectangle. The base keeps no list of its own here.
    virtual void setThumbnailArray(const ItemList* list);
    // The same without touching the selection.
    virtual void addThumbnailArray(const ItemList* list);
    // Appends to all items (any thread); makeThumbnailViewArray() shows them.
    void addThumbnailObjects(const ItemList& items);
    // The shown items become a copy of all items.
    virtual void makeThumbnailViewArray();
    virtual void removeThumbnailAllObject();
    virtual void removeThumbnailObject(const ItemPtr& item);

    // Refresh (any thread): nothing unless isNeedThumbnailDraw. Then the anchor
    // is dropped, with scrollTop the grid scrolls to its top-left corner, with
    // isNeedThumbnailMake the cells are laid out again; the grid starts drawing
    // and "SelectThumbnail" is posted.
    void updateThumbnailView(bool scrollTop, bool isNeedThumbnailMake, bool isNeedThumbnailDraw);
    // Layout (any thread; the frame is applied on the main thread): wide mode,
    // columns, frame size and cell rectangles (with image rectangles when asked);
    // posts "ChangeScrollDirection" when the wide mode changed.
    virtual void setRelatedDispArg(bool withImageRects);
    virtual void setThumbnailDisps(bool withImageRects);
    virtual QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const;
    virtual double heightOfThumbnail() const;
    virtual double widthOfThumbnail() const;
    // The insertion index for a drop at the point.
    virtual qint64 thumbIndexAtPoint(const QPointF& point) const;
    // The shown item whose cell holds the point; -1 for none.
    virtual qint64 indexOfThumbnailAtPoint(const QPointF& point) const;
    // The shown items whose cells intersect the rectangle, in shown order.
    virtual QList<qint64> indexesOfThumbnailsInRect(const QRectF& rect) const;
    // Applies the size of the last layout (main thread).
    void setFrameSizeWrap();
    // Asks for a redraw; any thread, never waits.
    void setNeedsDisplay();
    // Called on the main thread after every layout; the base does nothing.
    virtual void makeToolTip() {}
    // Double click and Return; the base does nothing.
    virtual void apply() {}
    // Delete keys; the base does nothing (palettes delete their materials).
    virtual void deleteSelectedFile() {}
    // Main thread, once an item's thumbnail exists: redraws its cell.
    virtual void drawThumbnailAndInfoString(const ItemPtr& item);
    // The insertion marker for drops onto the grid; -1 for none.
    void setDropCursorThumbIndex(qint64 index);
    qint64 dropCursorThumbIndex() const { return m_dropCursorThumbIndex; }

    // Selection: indexes into the shown items, the current item first.
    QList<qint64> selIndexes() const { return m_selection.selIndexes(); }
    // Becomes the selection (only its first entry without multiple selection).
    virtual void setSelIndexArrayPtr(const QList<qint64>& indexes);
    void removeSelIndexes();
    // Copies the selection into the items' flags / rebuilds it from them.
    void setSelectState();
    void rebuildSelIndexes();
    qint64 selectCount() const { return m_selection.selectCount(); }
    qint64 rightClickCount() const { return m_selection.rightClickCount(); }
    virtual qint64 currentIndex() const { return m_selection.currentIndex(); }
    // Moves an index that is selected to the front.
    virtual void setCurrentIndex(qint64 index);
    qint64 baseIndex() const { return m_selection.baseIndex(); }
    // The context-menu selection while there is one, else the selection.
    QList<qint64> selectIndexesArray() const { return m_selection.selectIndexesArray(); }
    virtual ItemList selectedThumbnail() const;
    QStringList selectedFiles() const;
    // The paths of the shown items, in shown order.
    QStringList shownFiles() const;
    bool isSelectedThumbnail() const { return !selectedThumbnail().isEmpty(); }
    void setAllowMutiSelect(bool allow) { m_selection.setAllowMutiSelect(allow); }
    bool allowMutiSelect() const { return m_selection.allowMutiSelect(); }
    // Selects every shown item, posts "SelectThumbnail" and redraws.
    virtual void selectAll();
    // True when the view or a view inside it has its window's keyboard focus.
    static bool isFirstResponder(const QWidget* view);
    // A click at the point; Shift and Command (Ctrl) from the modifiers.
    // Answers whether a cell was hit.
    virtual bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag);
    bool selectThumbnail(const QPointF& point, bool isDrag, bool shiftDown, bool commandDown);
    // Context menus: the grid's handler calls these two before showing a menu.
    virtual void selectThumbnailInContextMenu(const QPointF& point);
    void addObseverMenuNotification(QMenu* menu);
    virtual void menuClose();
    bool rightClickNow() const { return m_selection.rightClickNow(); }
    // The rubber band: positive size, empty unless the mouse is being dragged.
    virtual QRectF dragSelectionRect() const;

    // Drag source. The private type this grid's drags carry.
    virtual QString draggingType() const;
    // The current item's image for dragging, turned by its rotation; none
    // without a thumbnail (then nothing is dragged).
    virtual QImage draggImage() const;
    // How far an item's image is shown turned, counter-clockwise degrees: its rotation.
    virtual qint64 shownRotation(const BaseThumbnailItem& item) const { return item.rotate(); }
    // The item's thumbnail turned as shownRotation says; none without one.
    QImage turnedThumbnail(const BaseThumbnailItem& item) const;
    // The image a drag shows: draggImage() at half opacity with a count badge
    // for two or more items; none without a drag image.
    QImage composedDragImage() const;
    // Puts the selection's payload under the grid's type: a list of file paths
    // in folder (4) and illustration (12) grids, archived items otherwise.
    virtual void writeDragPayload(QMimeData* data) const;
    // Whether the pasteboard offers the type.
    static bool dataType(const QString& type, const QMimeData* pasteboard);
    // The list object stored under the type, decoded against archiveClasses();
    // none when there is none or the archive is refused.
    std::optional<platform::ArchiveDecoder> readObjectForType(const QString& type, const QMimeData* pasteboard) const;
    QStringList readFilePathsForType(const QString& type, const QMimeData* pasteboard) const;
    ItemList readItemsForType(const QString& type, const QMimeData* pasteboard) const;
    // The classes a payload may hold; grid classes add their item classes.
    virtual QSet<QString> archiveClasses() const;
    // An item decoded from a payload entry; none for a class the grid does not make.
    virtual ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const;
    // Drops limited to the application: only a source inside this process.
    static bool isDropFromThisApplication(const QDropEvent* event);

    // What a preview of the selected items shows and from where: for one
    // selected item the paths of all items, from that item's path (its last
    // occurrence); for several, their paths from the first.
    struct PreviewPaths {
        QStringList paths;
        qint64 startIndex = 0;
    };
    static PreviewPaths previewPaths(const ItemList& selected, const ItemList& all);

    // The image drawn over page cells not loaded yet.
    static const QImage& maskImage();

    // ---- listing, thumbnail passes, sorting, folder events (BaseThumbnailView_listing.cpp) ----

    // Lists the folder on a new worker (no path: empties the grid) and then makes
    // the thumbnails; with isParent (what every caller passes) the result
    // replaces the items. A grid that observes its folder starts watching it.
    void makeBackgroundImageArray(const QString& path, bool isParent);
    // Whether a listing request has not ended yet (its thumbnail pass included).
    bool isListing() const;
    // A thumbnail pass over the shown items on the calling thread and its pool:
    // makes the missing thumbnails and redraws each cell once its thumbnail is
    // done; at the normal end posts "UpdatingControlsAfterMakingThumbnail".
    // Nothing while passes are disabled.
    virtual void makeSmallThumbnails();
    // Disables new passes, cancels the running ones and waits for them (any thread).
    void stopMakingThumbnail();
    // Cancels the listings and passes and waits until every worker has ended
    // (main thread; hand-offs of the workers are served meanwhile).
    void stopThumbnailThreads();
    // Threads a pass uses at most; 0 (the default) means one per core, at most eight.
    void setThumbnailPassThreadCount(int count) { m_thumbnailPassThreadCount = count; }

    // Sorts and refreshes on the main thread and waits (any thread); the third
    // flag is not used.
    void doSort(bool scrollTop, bool isNeedThumbnailMake, bool isNeedThumbnailDraw);
    // Main thread: sorts when items are shown, then refreshes with the two flags.
    void doSort(bool scrollTop, bool isThumMake);
    // Main thread: sorts the shown items by the sort key and direction; the
    // selection keeps its items and the first of them in the new order is current.
    virtual void sortUsingDescriptorsThumbnailArray();
    // The sort key as the palettes' sort menu numbers it (foundation/ThumbListing.h).
    qint64 sortedBy() const;
    void setSortedBy(qint64 menuNumber);
    // The sort key as the grid keeps it.
    qint64 sortKey() const { return m_sortedBy; }
    bool isAscending() const { return m_isAscending; }
    void setIsAscending(bool ascending) { m_isAscending = ascending; }
    bool isRecursive() const { return m_isRecursive.load(); }
    void setIsRecursive(bool recursive) { m_isRecursive = recursive; }
    bool isObserveParentFolder() const { return m_isObserveParentFolder.load(); }
    void setIsObserveParentFolder(bool observe) { m_isObserveParentFolder = observe; }
    // The folder of the last listing that was published; any thread.
    QString thumbnailParentPath() const;

    // Watches the folders for changes of their entries, instead of what was
    // watched before (main thread). Events arrive on the main thread in batches.
    void startObserveFolder(const QStringList& paths);
    void stopObserveFolder();
    // The folders watched now.
    QStringList observedFolders() const;
    // One batch of folder events: first handed to the application's modal window
    // when it takes them (FoundationFolderEventWindow); then, when the batch
    // concerns the listed folder, "updateThumbnailFolderNotification" is posted
    // once with the grid as sender.
    virtual void catchObserveEventCallBack(const QStringList& pathArray);

protected:
    // The listing worker: waits for the worker mutex, lists, runs a thumbnail
    // pass, asks for a redraw. Runs on the request's own worker thread.
    virtual void threadMain_BackgroundImageArray(const QString& path);
    // Lists the folder into the items (the caller holds the worker mutex). A new
    // listing empties the grid first and, unless cancelled, publishes and sorts
    // its result and keeps the path.
    virtual void threadSub_BackgroundImageArray(const QString& path, bool isParent);
    // Makes the item for an image file and appends it to all items (listing
    // worker); index counts the items made by this listing. Answers 0 to go on,
    // 1 to end the listing.
    virtual int createThumbnailItem(const QString& path, qint64 index);
    // Whether a file gets an item; the base takes image files.
    virtual bool isValidFile(const QString& path) const;
    // Sorts a list of shown items; grid classes with keys of their own replace
    // it. Runs on the main thread, and on the listing worker for the sort that
    // follows a listing: it reads only what listing wrote into the items.
    virtual void sortShownItems(ItemList& items) const;
    // Whether the listing of the calling worker was cancelled (a newer request,
    // stopThumbnailThreads); false on threads that run no listing.
    bool isListingCancelled() const;
    // The two ends of a listing that replaces the items, for grid classes
    // that list in their own way (listing worker): the grid emptied and
    // redrawn; the items made meanwhile shown, sorted and laid out, and path
    // kept as the listed folder.
    void emptyItemsForListing();
    void publishListing(const QString& path);
    // Tells the user that memory ran out (warning alert on the main thread) and
    // answers 1, the result that ends a listing.
    static int alertOutOfMemory();
    // The grid's worker mutex: held by a listing worker from before it lists
    // until after its thumbnail pass. Grid classes take it in their own workers
    // by the same rules; the main thread never takes it.
    std::mutex m_mutex_imageArray;

protected:
    // Qt's events, turned into the operations below.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Drawing (main thread). rect is the area to draw.
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    virtual void drawByDrawRect(QPainter& painter, const QRectF& rect);
    virtual void drawAllBackRect(QPainter& painter, const QRectF& rect);
    virtual void drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item);
    virtual void drawThumbnailBackRect(QPainter& painter, const QRectF& cell, bool fromSelect, bool isSelect,
                                       bool isActive);
    virtual void drawThumbnail(QPainter& painter, BaseThumbnailItem& item);
    // Draws a thumbnail into box, turned counter-clockwise by rotation degrees
    // about the box's centre. Scaled copies are kept for the next draws, so a
    // scroll costs no scaling of cells already seen.
    void drawThumbnailImage(QPainter& painter, const QImage& image, const QRectF& box, qint64 rotation);
    virtual void drawInfoString(QPainter& painter, const BaseThumbnailItem& item);
    // The name shown under the image: the file name without its extension.
    virtual QString infoString(const BaseThumbnailItem& item) const;
    void drawDropCursor(QPainter& painter, qint64 index);
    void drawSelectionRect(QPainter& painter);

    // Mouse and keys.
    virtual void mouseDown(QMouseEvent* event, int clickCount);
    virtual void mouseDragged(QMouseEvent* event);
    virtual void mouseUp(QMouseEvent* event);
    virtual void selectMouseRange(const QPointF& location);
    // Answers whether the key was handled; unhandled keys go on to the parent.
    virtual bool performKeyEquivalent(QKeyEvent* event);
    virtual void scrollWheel(QWheelEvent* event);
    // The menu a right click shows; none in the base. The grid does not own it.
    virtual QMenu* menuForEvent(QContextMenuEvent* event);
    void scrollRectToVisible(const QRectF& rect);

    // Drags. prepareDragImage starts one from the current selection;
    // beginDraggingSession runs it (Qt's drag loop) and then ends it.
    virtual void prepareDragImage(const QPointF& location);
    virtual void beginDraggingSession(QDrag* drag);
    // Runs a drag of the image held at hotSpot, unless one of this grid is
    // running already (its payload stays then); writePayload fills the new
    // drag's data.
    void startDragWithImage(const QImage& image, const QPoint& hotSpot,
                            const std::function<void(QMimeData*)>& writePayload);
    // The transparent picture a page's drag image is drawn on: the whole page
    // area, a part of a pixel counted whole (none for an empty area).
    static QImage pageDragCanvas(const QRectF& area);
    // A page's drag image: the drawn page at 0.6 opacity in a one-point frame.
    static QImage fadedPageDragImage(const QImage& drawn, const QColor& frame);
    virtual Qt::DropActions sourceOperationMask() const;
    virtual void draggingSessionEnded(Qt::DropAction operation);

    void postSelectThumbnail();
    // Replace the two lists, for grid classes that keep their own list of
    // items and show only some of them (any thread).
    void setViewArray(const ItemList& items);
    void setThumbnailItems(const ItemList& items);
    // A snapshot of the geometry of the last layout.
    foundation::ThumbGridGeometry geometry() const;
    // For grid classes that lay their cells out by rules of their own: the
    // geometry of that layout, its frame size becoming frameSizeTmp (any thread).
    void setLayoutGeometry(const foundation::ThumbGridGeometry& geometry);
    // Grid classes that list without the base's walk keep their listed folder here.
    void setThumbnailParentPath(const QString& path);

    foundation::ThumbGridMetrics m_metrics;
    foundation::ThumbSelection m_selection;
    std::atomic<bool> m_isClear{true};
    qint64 m_type = 4;
    // Read by the listing worker's sort too.
    std::atomic<qint64> m_sortedBy{0};
    std::atomic<bool> m_isAscending{true};
    double m_thumnailFontSize = 11;
    bool m_isDown = false;
    bool m_isDrag = false;
    bool m_isNotDrag = false;
    bool m_isDragging = false;
    QPointF m_seletionPoint;
    QPointF m_currentMousePoint;
    QRectF m_prevViewRect;
    bool m_mouseUpOperation = false;
    bool m_doMenuAction = false;
    bool m_openedContextMenu = false;
    qint64 m_dropCursorThumbIndex = -1;

private:
    struct Life;
    struct ListingRequest;
    void runListing(const std::shared_ptr<ListingRequest>& request, const QString& path);
    void runThumbnailPass(quint64 generation);
    // drawThumbnailAndInfoString on the main thread, without waiting (any thread).
    void drawThumbnailLater(const ItemPtr& item);
    void waitForThumbnailPasses();
    // Shows the items in the sorted order; the selection keeps its items.
    void showSortedItems(const ItemList& sorted);
    void queueFolderEvent(const QString& path);
    void addObserveFolders(const QString& root, const QStringList& folders);
    void applyFrameSize(const QSizeF& size);
    void scrollKey(int key);
    // A key performKeyEquivalent() may handle.
    bool isGridKey(const QKeyEvent* event) const;
    void stopObservingMenu();
    void drawMaskOver(QPainter& painter, const QRectF& cell);

    mutable std::mutex m_arraysMutex; // guards the two lists and the geometry
    ItemList m_thumbnailArray;
    ItemList m_viewArray;
    foundation::ThumbGridGeometry m_geometry;
    QSizeF m_frameSizeTmp;
    std::shared_ptr<Life> m_life;
    QPointer<QWidget> m_viewport;
    bool m_inRelayout = false;
    bool m_relayoutPending = false;
    // Scaled thumbnails by image and size in device pixels; costs in KB.
    struct ScaledKey {
        qint64 image = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
        friend size_t qHash(const ScaledKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.image, key.width, key.height);
        }
    };
    QCache<ScaledKey, QPixmap> m_scaledThumbnails;
    QPointer<QMenu> m_observedMenu;
    QList<QMetaObject::Connection> m_menuConnections;

    // Listing. The records below are guarded by m_listingMutex, which nobody
    // holds while waiting for anything.
    mutable std::mutex m_listingMutex;
    std::vector<std::unique_ptr<foundation::WorkerThread>> m_makingBackgroundImageArrayThreads;
    std::vector<std::shared_ptr<ListingRequest>> m_listingRequests; // not yet ended
    QString m_thumbnailParentPath;
    std::atomic<bool> m_isParent_thread{true};
    std::atomic<bool> m_isRecursive{false};
    std::atomic<bool> m_isObserveParentFolder{false};
    qint64 m_itemCounter = 0; // the holder of the worker mutex only
    // Thumbnail passes, guarded by m_passMutex. A stop moves the generation on,
    // so passes of listings requested before it never start.
    std::mutex m_passMutex;
    std::condition_variable m_passEnded;
    bool m_disableStartMakingThumbnail = false;
    int m_makingSmallThumbnailPasses = 0;
    std::vector<std::shared_ptr<std::atomic<bool>>> m_makingSmallThumbnailThreadCancelled;
    std::atomic<quint64> m_stopGeneration{0};
    std::atomic<int> m_thumbnailPassThreadCount{0};
    // Folder events (main thread).
    QPointer<QFileSystemWatcher> m_observeStream;
    QString m_observeRoot;
    QStringList m_pendingFolderEvents;
    bool m_folderEventsQueued = false;
};

#pragma once

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ThumbGridLayout.h"
#include "foundation/ThumbSelection.h"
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
#include <memory>
#include <mutex>
#include <optional>

class QDrag;
class QDropEvent;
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
    bool isSelectedThumbnail() const { return !selectedThumbnail().isEmpty(); }
    void setAllowMutiSelect(bool allow) { m_selection.setAllowMutiSelect(allow); }
    bool allowMutiSelect() const { return m_selection.allowMutiSelect(); }
    // Selects every shown item, posts "SelectThumbnail" and redraws.
    void selectAll();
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

    // The image drawn over page cells not loaded yet.
    static const QImage& maskImage();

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
    virtual Qt::DropActions sourceOperationMask() const;
    virtual void draggingSessionEnded(Qt::DropAction operation);

    void postSelectThumbnail();
    // A snapshot of the geometry of the last layout.
    foundation::ThumbGridGeometry geometry() const;

    foundation::ThumbGridMetrics m_metrics;
    foundation::ThumbSelection m_selection;
    std::atomic<bool> m_isClear{true};
    qint64 m_type = 4;
    qint64 m_sortedBy = 0;
    bool m_isAscending = true;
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
    QPointer<QScrollArea> m_scrollArea;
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
};

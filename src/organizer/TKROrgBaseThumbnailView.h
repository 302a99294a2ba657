#pragma once

#include "foundation/ui/PhotoThumbnailView.h"
#include "organizer/TKROrgBaseThumbnailViewDelegate.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/NotificationCenter.h"

#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QStringList>

#include <optional>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace organizer {
// The private drag type of the photo grids, read by the page strip.
inline const QString kOrganizerImageThumbnailDragging = QStringLiteral("OrganizerImageThumbnailDragging");
} // namespace organizer

// The base of the organizer's photo grids (all photos, the expand strip, the
// category grids): larger cells with an information strip, the current photo
// kept as the LAST entry of the selection list (PhotoThumbnailView), every
// decision about the photo list handed to the delegate, tool tips, the drag
// of photo paths to the page strip and drops of files and folders.
//
// The grids are fed by the photo list, never by a folder: the base's listing
// stays unused. The full list and the shown list are the base's two lists;
// the shown list is the full list without the photos the delegate's filter
// hides. Main thread only.
class TKROrgBaseThumbnailView : public PhotoThumbnailView {
public:
    using Delegate = TKROrgBaseThumbnailViewDelegate;
    using OrgItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using OrgItemList = QList<OrgItemPtr>;

    // Cells at rate 1: 130 + 30 wide, 130 + 30 high and a 40-point strip.
    static constexpr qint64 kInfoStripHeight = 40;

    explicit TKROrgBaseThumbnailView(QWidget* parent = nullptr);
    ~TKROrgBaseThumbnailView() override;

    // Not owned; the photo list clears it before it goes.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    Delegate* delegate() const { return m_delegate; }

    // ---- lists ----
    // The items become the full list.
    void setThumbArray(const OrgItemList& items);
    OrgItemList orgThumbnailArray() const;
    OrgItemList orgViewArray() const;
    // Rebuilds the shown list through the delegate's filter and the selection
    // from the items' flags.
    void makeThumbnailViewArray() override;
    virtual bool hasThumbnail() const;
    // Sort types of TKROrgThumbnailItem (0 to 3); others change nothing.
    virtual void sortThumbnailArray(int sortType, bool ascending);
    qint64 insertIndexOfThumbnailItem(const TKROrgThumbnailItem& item) const;
    qint64 insertIndexOfThumbnailItem(const TKROrgThumbnailItem& item, const OrgItemList& array) const;
    // Makes the first shown photo of the path the current one.
    void setActiveIndexFromFilePath(const QString& path);
    void removeSharedThumbnails(const QStringList& paths);
    virtual void setThumbnailSizeRateWrap(double rate);

    // ---- geometry ----
    double heightOfThumbnail() const override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    // Cell rectangles (column·W + 5, row·H + 5, W − 10, H − 10, or − 20 in a
    // collaboration) over xDisp() columns (0: one photo per row); then the
    // fonts and the background images of the layout.
    void setThumbnailDisps(bool withImageRects) override;
    // Hits test the cell rectangles, not the margins between them.
    qint64 indexOfThumbnailAtPoint(const QPointF& point) const override;

    // ---- selection (the rules of PhotoThumbnailView) ----
    // selectedThumbnail() as organizer items, the current photo last.
    OrgItemList orgSelectedThumbnail() const;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;
    using BaseThumbnailView::selectThumbnail;
    // The menu's Delete: the selected photos go to the delegate.
    void deleteAction();
    void deleteSelectedFile() override { deleteAction(); }
    // The base grid's keys for the event, past a subclass's own.
    bool arrowKyeDown(QKeyEvent* event) { return TKROrgBaseThumbnailView::performKeyEquivalent(event); }
    void doubleClick(const QPointF& point) override;

    // ---- drag and drop ----
    QString draggingType() const override { return organizer::kOrganizerImageThumbnailDragging; }
    // The paths of the selection, in list order with the current photo last.
    void writeDragPayload(QMimeData* data) const override;
    // The paths a drag of the photo grids carries; none when the payload is
    // not such a list of texts.
    static std::optional<QStringList> draggedFilePaths(const QMimeData* data);
    // Registers the grid for drops of files and folders.
    virtual void setUpDragOperation();
    // Files dropped: refused in a collaboration; else collected, filtered and
    // handed to the delegate (true also when none was left).
    bool dropFilePaths(const QStringList& paths);


    static bool isPirolexCollabo();

    // ---- what the photo list's views share (its mode-view protocol) ----
    // While set (the list's current view), removals report to the delegate
    // and post "SelectThumbnail".
    void setActiveModeView(bool active) { m_isActiveView = active; }
    bool isActiveView() const { return m_isActiveView; }
    // The paths of the shown photos, in shown order.
    virtual QStringList allFilePathArray() const { return shownFiles(); }
    // The paths of the context-menu selection while there is one, else of
    // the selection, the current photo last.
    virtual QStringList selectedFilePathArray() const { return selectedFiles(); }
    virtual int selectedFilePathCnt() const { return int(selectedFilePathArray().size()); }
    // Selects exactly the shown photos of the paths; the one shown last among
    // them becomes current and the anchor. Nothing is posted or drawn.
    void selectThumbnail(const QStringList& paths);
    // Adds the degrees to the rotation of every photo of the paths.
    void rotateThumbnail(const QStringList& paths, int degrees);
    // The shown list made again through the filter, and the selection posted.
    virtual void applyFilter();
    // Scrolls the current photo's cell to the visible origin.
    void setScrollPointOfActiveThumbnail();
    // The photo's small thumbnail is ready; nothing here.
    virtual void doneReadImage(const OrgItemPtr& item) { (void)item; }
    // Into the full list at its sort position / at the index, then shown;
    // the delegate hears of the new count.
    void addThumbnailItem(const OrgItemPtr& item);
    void insertThumbnailItem(const OrgItemPtr& item, int index);
    // The first photo of the path is read again from its file, with a new
    // thumbnail; the grid is rebuilt and laid out.
    void reloadThumbnail(const QString& path);
    void removeAllThumbnailItems();
    // Every photo of the path leaves the grid.
    void removeThumbnailItemFromFilePath(const QString& path);
    // A shown photo changed: layout and redraw, once for all the refreshes
    // queued together (the layout runs from the event loop).
    virtual void refreshThumbnailItem(const OrgItemPtr& item);
    // A refresh's layout is still to come.
    bool isLayoutPending() const { return m_layoutPending; }
    // Layout after the list or the pane changed, and a redraw.
    void calcThumbnailViewFrame();

protected:
    // After photos left the full list: the active view rebuilds its selection,
    // reports the count and posts "SelectThumbnail"; the grid draws again.
    void afterRemoval();
    // Space (preview) and Delete (the selection's paths to the delegate);
    // false for every other key.
    bool previewOrDeleteKey(QKeyEvent* event);
    // How the shown list takes a photo new in the full list, and loses the
    // photos of a path gone from it: rebuilt here.
    virtual void showInsertedItem(const OrgItemPtr& item)
    {
        (void)item;
        makeThumbnailViewArray();
    }
    virtual void hideRemovedPath(const QString& path)
    {
        (void)path;
        makeThumbnailViewArray();
    }
    // The number of photos changed (an insertion, or a removal while the
    // grid is the list's current view): the delegate hears of it.
    virtual void reportCountChanged()
    {
        if (m_delegate)
            m_delegate->changedThumbnailCount();
    }
    // Whether calcThumbnailViewFrame remakes the image rectangles.
    virtual bool remakesImageRectsOnFrame() const { return false; }
    // The photo list's context menu.
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    // The sort the grid keeps (sortThumbnailArray sets it).
    void setSortOrder(int sortType, bool ascending);
    // The fonts and the background pictures of a layout, sized from the
    // cell of the first photo laid out (none: no pictures).
    void makeLayoutPictures(const ItemPtr& first);

    QStringList photoKeywords(const BaseThumbnailItem& item) const override;
    QStringList photoPirolexKeywords(const BaseThumbnailItem& item) const override;
    bool inCollaboration() const override { return isPirolexCollabo(); }
    quint64 toolTipFileSize(const BaseThumbnailItem& item) const override;
    qint64 usedCountOf(const BaseThumbnailItem& item) const override;
    bool isOnActivePage(qint64 index, const BaseThumbnailItem& item) const override;
    void sortShownItems(ItemList& items) const override;
    bool performKeyEquivalent(QKeyEvent* event) override;
    // A left press with the Meta key (the Control key of one-button mice)
    // asks for the context menu like a right press.
    void mousePressEvent(QMouseEvent* event) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Lays the cells out over the columns (0: one per row) with frameSize.
    void applyGridLayout(qint64 columns, const QSizeF& frameSize, bool withImageRects);
    // The selection from the items' flags in shown order, the photo that was
    // current staying current while it is selected.
    void rebuildSelectionKeepingActive(const ItemPtr& activeItem);
    ItemPtr activeItem() const;
    void setActiveIndex(qint64 index) { m_activeIndex = index; }
    void handleSelectThumbnail() override;

private:

    Delegate* m_delegate = nullptr;
    int m_sortType = TKROrgThumbnailItem::SortFileName;
    bool m_isActiveView = false;
    bool m_layoutPending = false;
};

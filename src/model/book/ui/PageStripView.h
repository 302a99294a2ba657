#pragma once

#include "foundation/PageAreaGeometry.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "model/book/PageAreaItem.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QMimeData;
class QPainter;

namespace book {

// What the strips of page areas have in common (the organizer's page strip,
// the autolayout's page area and the organizer's layout pane): one area per
// page of the book side by side in a scroll area whose height sizes them; the
// current page and the page under the mouse; scrolling by whole pages; and a
// page dragged by the user to another place in the book, as long as every
// page keeps its kind, with the drop cursor between the pages.
//
// The subclass holds the page items (album order), lays their areas out,
// draws them and says which pages it shows. Main thread.
class PageStripView : public BaseThumbnailView {
public:
    explicit PageStripView(QWidget* parent = nullptr);
    ~PageStripView() override;

    // ---- the pages, album order ----
    virtual qsizetype pageItemCount() const = 0;
    // None outside the pages.
    virtual PageAreaItem* pageItemAt(qint64 index) const = 0;
    // Whether the page's area is laid out, drawn and hit; every page unless
    // the strip shows only some.
    virtual bool isPageAreaShown(const PageAreaItem& item) const;

    // ---- geometry ----
    // Sizes the areas from the scroll area's height and lays them out again.
    void calcThumbnailSizeRate();
    QRectF pageContentArea(const QRectF& area) const;
    QRectF pageInfoArea(const QRectF& area) const;
    // The first shown page whose area holds the point; -1 for none.
    qint64 pageAreaForPoint(const QPointF& point) const;

    qint64 currentPageNumber() const { return m_currentPageNumber; }
    qint64 mouseOverPageNumber() const { return m_mouseOverPageNumber; }

    // Whether the user changed what the strip holds since the window last
    // took it over.
    bool isEdited() const { return m_isEdited; }
    void setEdited(bool edited = true) { m_isEdited = edited; }
    void cancelEdited() { m_isEdited = false; }

    // ---- scrolling by pages ----
    // The first page straddling the visible left edge; 0 when none does.
    qint64 getDisplayFirstPageNum() const;
    // One more page shows on the right; nothing when every later page shows.
    void rightThumbnailPage();
    // The first displayed page's left edge on the visible left edge.
    void leftThumbnailPage();

    // ---- page drags ----
    // The current page as it is drawn for a drag, faded and framed; none
    // without a current page.
    QImage pageDraggImage();
    // The current page's index under the strip's page type.
    void writePageDragPayload(QMimeData* data) const;
    // The page index a page drag carries; none for another payload or an
    // index that is no page of the strip.
    std::optional<qint64> draggedPageIndex(const QMimeData* data) const;
    // Whether the allocation of page source may move to the final index
    // destination (album order): every page keeps its kind; never for s = d.
    bool canDropPageItem(qint64 source, qint64 destination) const;
    // The insertion position among the shown pages that a page drag shows;
    // -1 for none.
    qint64 pageDraggedNumber() const { return m_pageDraggedNumber; }

protected:
    // A page drag over a point: the shown position it would go to, the
    // dragged page and where it lands, both in album order (-1 when the
    // dragged page is not shown); none without a page under the point or a
    // page payload of this strip.
    struct PageDrop {
        qint64 insertion = -1;
        qint64 source = -1;
        qint64 destination = -1;
    };
    std::optional<PageDrop> pageDropAt(const QMimeData* data, const QPointF& point) const;
    // The album indexes of the shown pages, in order.
    QList<qint64> shownPageIndexes() const;

    foundation::PageAreaMetrics pageMetrics() const;
    // How many pages, from the first, the first displayed page is looked for in.
    virtual qint64 displayedPageCount() const { return pageItemCount(); }
    // Scrolls the strip's scroll area to x, keeping y.
    void scrollStripTo(double x);

    // What a strip whose pages may be dragged says of a page drag: its
    // pasteboard type (none: no page drags) and the archive (class and key)
    // that carries the page index.
    virtual QString pageDraggingType() const { return {}; }
    struct PageDragArchive {
        QString className;
        QString key;
    };
    virtual PageDragArchive pageDragArchive() const { return {}; }
    // Draws the page for its drag picture, in strip coordinates.
    virtual void drawDraggedPage(QPainter& painter, PageAreaItem& item);
    // Starts the drag of the current page: the picture hangs from the mouse
    // by its bottom-left corner. Nothing while drags are off.
    void startPageDrag();

    // The drop cursor before the shown page at the position (after the last
    // one for the shown count).
    void drawDropPageCursor(QPainter& painter, qint64 position) const;
    // The thin grey line between the area and the next one.
    void drawPageSeparator(QPainter& painter, const QRectF& area) const;
    // The current page's frame, over the whole height of the strip.
    void drawCurrentPageFrame(QPainter& painter, const QRectF& area) const;
    // A drop marker: a dot of the given size at the top and at the bottom of
    // the height, whose left edges stand at dotX, joined by a bar between them.
    static void drawDropMarker(QPainter& painter, double dotX, double y, double h, double dot, double barX,
                               double bar);

    // Observes the notification from any sender until the strip stops
    // observing; the subclass's destructor stops first, before its own state
    // goes.
    void observe(const QString& name, platform::NotificationCenter::Callback callback);
    void stopObserving() { m_observers.clear(); }

    int m_numOfThumbLines = 2;
    qint64 m_currentPageNumber = -1;
    qint64 m_mouseOverPageNumber = -1;
    qint64 m_pageDraggedNumber = -1;
    bool m_isEdited = false;

private:
    std::vector<platform::ObserverGuard> m_observers;
};

} // namespace book

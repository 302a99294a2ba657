#pragma once

#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingPageThumbnailItem.h"
#include "palettes/DockingThumbnailView.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>

class DockingManager;
class DockingPageView;
class QMenu;

// The grid of the page palette: the open book's pages in book order, item k
// being page k, with each page's name under it. A double click or Return opens
// the selected pages, a drag inside the grid reorders the book and the context
// menu carries the page commands. The grid never changes a page: it posts the
// album's page notifications with the page indexes concerned. Pages, names,
// sizes and data-file ids come from the palette manager.
//
// The preview strip and the app's page choosers derive from it: the hooks are
// virtual, and the steps that address the page pane do nothing without one.
class DockingPageThumbnailView : public DockingThumbnailView {
public:
    using PageItemPtr = std::shared_ptr<DockingPageThumbnailItem>;

    explicit DockingPageThumbnailView(QWidget* parent = nullptr);
    ~DockingPageThumbnailView() override;

    // The manager of the palette window holding the grid, else the one set
    // here (grids outside the palette windows); none gives an empty book.
    DockingManager* dockingManager() const;
    void setDockingManager(DockingManager* manager) { m_manager = manager; }

    // A switch of the system settings' section "JPEG" ("EXPORT", "REPLACE")
    // that adds the JPEG page commands; a missing section reads "0".
    static bool jpegMenuSetting(const QString& key);

    // ---- building the items (hooks) ----
    bool isValidFile(const QString& path) const override;
    // Makes and appends the item of one page; 1 after the memory alert, else 0.
    virtual int createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index);
    // The items of all pages, then a fresh selection and layout.
    virtual void makePageImageArray(const TKRAlbumObject::PageList& pages);
    // Rebuilds the grid for a book; none empties it.
    virtual void createAllPageImageMaking(const TKRAlbumObject::PageList* pages);
    // The page's new thumbnail and read state into its item; 1 only after the
    // memory alert, 0 otherwise (also without an item at the index).
    int replaceThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index);
    // One page's thumbnail changed.
    void createPageImageMaking(const TKRAlbumObject::PageRef& page);
    // Every item's index becomes its position.
    void updateThumbnailIndex();
    // The item at a position of all items; none outside.
    PageItemPtr pageItemAt(qint64 index) const;
    // Waits for the refresh pass of one page to end (tests, teardown).
    void waitForPageRefresh();

    // ---- page commands on the target pages ----
    void apply() override;
    void copyPage();
    void pastePage();
    // Only for exactly one target page.
    void copyGuideline();
    void pasteGuideline();
    void clearPage();
    void exportPageData();
    void exportJpegData();
    void exportJpegLowData();
    void replacePageData();
    void replaceJpegData();
    void closePage();
    // Saves one page's layout boxes as a template through the output window.
    void outputBoxData();
    // Sends the target pages to the proof server again.
    void linkPage();

    // ---- reordering ----
    // The old page indexes in their new order when the dragged pages move to
    // the gap before dropIndex; none when a position would change data file.
    static std::optional<QList<qint64>> reorderedPages(const QVariantList& fileIds, const QList<qint64>& dragged,
                                                       qint64 dropIndex);
    // Moves the pages and posts the album's re-order; false (nothing changed)
    // when the move crosses data files.
    bool movePages(const QList<qint64>& dragged, qint64 dropIndex);

    // ---- context menu ----
    // The menu for the context-menu selection; the caller owns it.
    QMenu* makeContextMenu();

    // Qt names a drag's source only for drags its own drag loop runs; tests
    // stand a source in for it.
    void setDropSourceForTesting(QObject* source) { m_dropSourceForTesting = source; }

    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;
    QImage draggImage() const override;

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    QString infoString(const BaseThumbnailItem& item) const override;
    QString toolTipOfItem(const BaseThumbnailItem& item) const override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The open book; the preview strip and the choosers may answer another.
    virtual std::shared_ptr<TKRAlbumObject> pageAlbum() const;
    // The page at a book index; none outside the book.
    TKRAlbumObject::PageRef pageAt(qint64 index) const;
    // The page pane around the grid; none for the other page lists.
    DockingPageView* pagePane() const;
    // Whether the drag is one of this grid's own page drags.
    bool isOwnPageDrag(const QDropEvent* event) const;

private:
    // Takes the drag as a move when it is the grid's own; refuses it otherwise.
    bool acceptOwnPageDrag(QDropEvent* event);
    void postTargetPages(const QString& name);
    void clearDropCursor();

    DockingManager* m_manager = nullptr;
    QPointer<QObject> m_dropSourceForTesting;
    foundation::WorkerThread m_pageRefreshWorker;
};

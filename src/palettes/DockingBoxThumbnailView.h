#pragma once

#include "model/book/BaseLayoutBox.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "palettes/DockingThumbnailView.h"

#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <optional>

class QMenu;

// The grid of the layout-box palette. It lists the application's template list
// (not the folder) for the chosen category, and a filter worker then keeps the
// templates that fit the box areas of the active page and pass the palette's
// filter, making each template's previews for that page on the way.
//
// Threads: the listing worker of the base fills the items; one filter worker
// at a time (started and stopped on the main thread, which serves its
// hand-offs while it waits) fills the candidates and the shown items. The
// layout boxes of the items are guarded by one mutex of the grid, which no
// thread holds while it waits for another.
class DockingBoxThumbnailView : public DockingThumbnailView {
public:
    using BoxItemPtr = std::shared_ptr<DockingBoxThumbnailItem>;

    // What a template is matched against: the palette's switches, the box count
    // of the pop-up, the page's photo shape counts and its photo numbers.
    struct BoxFilter {
        bool selectBoxType = false;
        bool interlockWithImages = false;
        bool interlockWithAspect = false;
        bool includeSquare = false;
        qint64 selectBoxNum = 0;
        // {"square", "vertical", "horizontal"}; empty when none were taken.
        QVariantMap formImage;
        qsizetype organizerCount = 0;
        qsizetype selectionCount = 0;
    };

    explicit DockingBoxThumbnailView(QWidget* parent = nullptr);
    ~DockingBoxThumbnailView() override;

    // ---- the active page ----
    // Stores both and filters again with new previews, unless both are unchanged.
    void setActivePageNum(qint64 page, qint64 boxNum);
    qint64 activePageNum() const { return m_activePageNum.load(); }
    qint64 selectBoxNum() const { return m_selectBoxNum.load(); }
    bool isBoxUpdate() const { return m_bBoxUpdate.load(); }
    // The templates that fit the active page before the filter.
    ItemList activePageThumbnailArray() const;
    // The photo shape counts of the last filter run.
    QVariantMap formImage() const { return m_formImage; }

    // ---- filter runs (main thread) ----
    // Starts a filter run; with isActive only when the page's photo counts
    // changed. Answers whether a run was started.
    bool makeThumbnailViewArray(bool makeBoxImage, bool isActive);
    using BaseThumbnailView::makeThumbnailViewArray;
    // Stops the running filter worker and waits for it.
    void stopMakeBoxImageThread();
    bool isMakingBoxImage() const { return m_doMakeBoxImageThread.load(); }
    // Filter runs started so far.
    qint64 filterRunCount() const { return m_filterRunCount; }

    // ---- the palette's switches ----
    void reverseVertical(bool reverse);
    void reverseHorizontal(bool reverse);
    // Every item's relocation flag := the setting "Relocation".
    void setReArrangeBoxFlag();
    // Every item's aspect flag := the setting "InterlockWithAspect".
    void setAspectRatioFlag();
    // The filter as the palette's settings and the page stand now.
    BoxFilter currentFilter() const;

    // ---- the filter ----
    static bool refineBox(const std::optional<BaseLayoutBox::Elements>& boxes, const BoxFilter& filter);
    static bool refineBoxWithAspectRatio(qsizetype photoCount, const BaseLayoutBox::Elements& boxes,
                                         const QVariantMap& formImage);
    static bool refineBoxWithSquare(const BaseLayoutBox::Elements& boxes);
    static bool refineBoxSelectNum(const BaseLayoutBox::Elements& boxes, qint64 selectBoxNum);

    // ---- drawing shared with the autolayout's layout-box chooser ----
    // Where a preview of that size is drawn in the cell: scaled by the zoom and
    // centred in the cell less its margins and name strip.
    static QRectF previewRect(const foundation::ThumbGridMetrics& metrics, const QRectF& cell, const QSizeF& size);
    // The same for a template item; empty for another item or an unusable
    // template. The mutex guards the items' layout boxes.
    static QRectF previewRectOf(const foundation::ThumbGridMetrics& metrics, const QRectF& cell,
                                const BaseThumbnailItem& item, std::mutex& layoutBoxMutex);
    // Stores the item's preview rectangle in it and draws the preview there,
    // copied without smoothing and framed in black.
    static void drawItemPreview(QPainter& painter, const foundation::ThumbGridMetrics& metrics,
                                BaseThumbnailItem& item, std::mutex& layoutBoxMutex);
    // The message that every fitting template was filtered out, centred in
    // the bounds; answers the box it was drawn in.
    static QRectF drawNoMatchMessage(QPainter& painter, const QRectF& bounds);

    // ---- files ----
    // Lists the category again and updates the pane.
    void reloadBoxData();
    // Copies the selected templates into the favourites folder and adds them
    // to the application's list.
    void addSelectedFileToFavorites();
    // After asking: moves the selected templates to the trash and drops them
    // from the application's list.
    void deleteSelectedFile() override;
    // Copies dropped ".txt" templates into the pane's folder, never over a file
    // of the same name; answers whether a copy was attempted.
    bool copyDroppedTemplates(const QList<QUrl>& urls);

    // ---- the message of an empty filter result ----
    QRectF msgArea() const { return m_msgArea; }
    // Shows every candidate unfiltered.
    void showAllCandidates();

    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;
    QImage draggImage() const override;

    int createThumbnailItem(const QString& path, const TKRBoxTemplate::Template& boxInfo);
    bool isValidFile(const QString& path) const override;
    // The layout boxes' previews are the thumbnails; no pass reads the files.
    void makeSmallThumbnails() override {}

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    int createThumbnailItem(const QString& path, qint64 index) override;
    void sortShownItems(ItemList& items) const override;

    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct FilterRun {
        ItemList items;
        bool makeBoxImage = false;
        qint64 activePageNum = -1;
        bool boxUpdate = false;
        TKRAlbumObject::PageRef page;
        BoxFilter filter;
    };
    void requestFilterRun(FilterRun run);
    void threadMakeBoxImage(const FilterRun& run);
    bool stopRequested() const { return m_stopMakeImage.load(); }
    // On the main thread, without waiting: the pane's status and scroller,
    // after a re-layout when asked; the re-layout and the cells in sight.
    void updatePaneLater(bool relayout);
    void relayoutAndDrawLater();
    // Makes an item, fills it and adds it when its layout box is usable; 1
    // (ending the listing) when memory ran out.
    int addBoxItem(const std::function<bool(DockingBoxThumbnailItem&)>& fill);
    void forEachBoxItem(const std::function<void(DockingBoxThumbnailItem&)>& fn);

    std::atomic<qint64> m_activePageNum{-1};
    std::atomic<qint64> m_selectBoxNum{0};
    std::atomic<bool> m_bBoxUpdate{false};
    QRectF m_msgArea;
    mutable std::mutex m_candidatesMutex;
    ItemList m_activePageBoxTemplateArray;
    std::atomic<bool> m_doMakeBoxImageThread{false};
    std::atomic<bool> m_stopMakeImage{false};
    std::atomic<bool> m_relayoutPosted{false};
    QVariantMap m_formImage;

    // Guards the layout boxes (previews, mirror flags) of every item.
    mutable std::mutex m_layoutBoxMutex;
    foundation::WorkerThread m_filterWorker;
    std::optional<FilterRun> m_pendingRun;
    bool m_stopping = false;
    bool m_closing = false;
    qint64 m_filterRunCount = 0;
    QPointer<DockingBoxThumbnailView> m_self;
};

#pragma once

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "foundation/WorkerThread.h"
#include "model/book/BaseLayoutBox.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "palettes/DockingThumbnailView.h"

#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class TKRAlbumObject;
class TKRBaseObject;
class TKRPageObject;

namespace autolayout {

// The layout-box choosers' preview workers start and stop one at a time over
// the whole process: a new worker is started under the first lock once the
// running one has ended; asking a worker to stop is done under the second.
// Both are taken on the main thread only, and never while waiting for it.
extern std::mutex s_stopThreadSelectBox;
extern std::mutex s_cancelImageThreadSelectBox;

} // namespace autolayout

// The strip of template previews in the autolayout's layout-box chooser. It
// lists the template files of a category folder (sub-folders in place, the
// favourites last and without names listed before) on the base's listing
// worker; a preview worker then makes each template's previews for the page
// the chooser serves and decides what is shown: the templates made for the
// chosen box area that pass the chooser's filters. When the filters leave
// nothing of what fits the page, a message box says so; a click on it shows
// every template that fits the page. A double click posts the template for the
// page area ("layoutBoxThumbItem"); a drag carries the templates as archived
// items under "AutoBoxThumbnailDragging".
//
// Keys, the wheel in the one row and the tool tips are the palette grids';
// the view around the strip is its grid owner (status line and scroller).
//
// Threads: the lists the main thread reads (shown templates, fitting
// templates) change on the main thread only: the preview worker hands its
// results over in batches and never waits for the main thread, so stopping
// it is a plain wait. The layout boxes of the items are guarded by one mutex
// of the strip, held by nobody while waiting.
//
// Posts (sender: the strip): "layoutBoxThumbItem" ("boxThumbItem":
// TKRAutolayoutChosenTemplate, "boxAreaIndex": qint64) and "SelectThumbnail".
class TKRSelectLayoutBoxThumbnailView : public DockingThumbnailView {
public:
    using BoxItemPtr = std::shared_ptr<DockingBoxThumbnailItem>;

    static inline const QString kDraggingType = autolayout::kAutoBoxThumbnailDragging;
    static inline const QString kLayoutBoxThumbItem = QStringLiteral("layoutBoxThumbItem");
    static inline const QString kBoxThumbItemKey = QStringLiteral("boxThumbItem");
    static inline const QString kBoxAreaIndexKey = QStringLiteral("boxAreaIndex");

    // The chooser's switches as a template is matched against them.
    struct Filter {
        bool selectBoxType = false; // the setting: the three switches are offered
        bool interLock = false;
        bool aspectRatio = false;
        bool putInSquare = false;
        qint64 selectBoxCount = 0; // 0: no count filter
    };
    // The photos in the chosen box area: photo boxes holding a photo, and the
    // shapes of their photos ("square", "vertical", "horizontal").
    struct Photos {
        qsizetype count = 0;
        QVariantMap shapes;
    };

    explicit TKRSelectLayoutBoxThumbnailView(QWidget* parent = nullptr);
    ~TKRSelectLayoutBoxThumbnailView() override;

    // The book whose pages the strip previews the templates for.
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) { m_album = album; }

    // ---- what the chooser hands over (main thread) ----
    // Another page than before rebuilds the list with fresh previews.
    void setActivePageNum(qint64 page);
    qint64 activePageNum() const { return m_activePageNum; }
    // Kept for the next rebuild; no rebuild.
    void setBoxAreaDict(const QVariantMap& boxArea, qint64 index);
    const QVariantMap& boxAreaDict() const { return m_boxAreaDict; }
    qint64 boxAreaIndex() const { return m_boxAreaIndex; }
    // Kept for the next rebuild; no rebuild.
    void setSelectBoxNum(qint64 count) { m_selectBoxCount = count; }
    // Each keeps the switch and rebuilds the list.
    void setInterLock(bool on);
    void setAspectRatioFlag(bool on);
    void setPutInSquare(bool on);
    // Every listed template shows (and is applied) mirrored or not; no rebuild.
    void reverseHorizontal(bool reverse);
    void reverseVertical(bool reverse);
    // Every listed template's relocation flag := the setting "Relocation".
    void setReArrangeBoxFlag();
    // Rebuilds the shown list on a new preview worker. With isActive only when
    // the shapes of the objects in the chosen box area changed; answers
    // whether a worker was started.
    bool makeThumbnailViewArray(bool makeBoxImage, bool isActive);
    using BaseThumbnailView::makeThumbnailViewArray;
    void stopMakeBoxImageThread();
    // A preview run has been asked for and has not handed over all of its
    // results yet (main thread).
    bool isMakingBoxImage() const { return !m_listsComplete || m_doMakeBoxImageThread.load(); }

    // ---- what is shown ----
    // Every listed template that fits some box area of the page (main thread).
    ItemList activePageThumbnailArray() const { return m_activePageBoxTemplateArray; }
    QRectF msgArea() const { return m_msgArea; }
    // Shows every template that fits the page, unfiltered.
    void showAllFittingTemplates();
    // The shape counts of the objects in the chosen box area at the last rebuild.
    const QVariantMap& formImage() const { return m_formImage; }

    // ---- the filter ----
    static bool refineBox(const std::optional<BaseLayoutBox::Elements>& boxes, const Filter& filter,
                          const Photos& photos);
    static bool refineBoxWithAspectRatio(const Photos& photos, const BaseLayoutBox::Elements& boxes);
    static bool refineBoxWithSquare(const BaseLayoutBox::Elements& boxes);
    // The photos among the objects of a box area.
    static Photos photosOf(const QList<std::shared_ptr<TKRBaseObject>>& objects);
    Filter currentFilter() const;

    // The template as the page area places it.
    static TKRAutolayoutChosenTemplate chosenTemplateOf(const DockingBoxThumbnailItem& item);
    // Posts "layoutBoxThumbItem" for the shown template whose cell holds the point.
    void doubleClick(const QPointF& point);

    QString draggingType() const override { return kDraggingType; }
    QImage draggImage() const override;
    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;
    bool isValidFile(const QString& path) const override;
    // The previews are the thumbnails; no pass reads the files.
    void makeSmallThumbnails() override {}

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    int createThumbnailItem(const QString& path, qint64 index) override;
    void sortShownItems(ItemList& items) const override;

    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    // One line in bold, as every grid draws its names (not the palettes' two).
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    void mouseDown(QMouseEvent* event, int clickCount) override;

private:
    struct PreviewRun {
        ItemList items;
        bool makeBoxImage = false;
        std::shared_ptr<TKRPageObject> page;
        QVariantList boxAreas;
        QString boxAreaId;
        Filter filter;
        Photos photos;
        quint64 generation = 0;
    };
    // What the worker has found and the main thread not yet taken over.
    struct HandOver {
        quint64 generation = 0;
        ItemList fitting;
        ItemList shown;
        bool finished = false;
        bool stopped = false;
    };
    void startPreviewRun(PreviewRun run);
    void threadMakeBoxImage(const PreviewRun& run);
    bool stopRequested() const { return m_stopMakeImage.load(); }
    void handOver(quint64 generation, const ItemPtr& fitting, bool shown);
    void finishHandOver(quint64 generation, bool stopped);
    void postTakeOver(bool always);
    void takeOver();
    void forEachBoxItem(const std::function<void(DockingBoxThumbnailItem&)>& fn);

    std::shared_ptr<TKRAlbumObject> m_album;
    qint64 m_activePageNum = 0;
    QRectF m_msgArea;
    ItemList m_activePageBoxTemplateArray;
    std::atomic<bool> m_doMakeBoxImageThread{false};
    std::atomic<bool> m_stopMakeImage{false};
    bool m_isInterLock = false;
    bool m_isAspectRatio = false;
    bool m_isPutInSquare = false;
    qint64 m_selectBoxCount = 0;
    QVariantMap m_boxAreaDict;
    qint64 m_boxAreaIndex = 0;
    QVariantMap m_formImage;

    // The page the items' previews were made for (compared, never followed).
    const TKRPageObject* m_previewPage = nullptr;
    // Guards the layout boxes (previews, mirror flags) of every item.
    mutable std::mutex m_layoutBoxMutex;
    foundation::WorkerThread m_previewWorker;
    quint64 m_generation = 0;
    bool m_listsComplete = true;
    bool m_stopping = false;
    bool m_closing = false;
    std::mutex m_handOverMutex;
    HandOver m_handOver;
    std::atomic<bool> m_takeOverPosted{false};
    // The listing worker's: the names listed so far, and whether the
    // favourites are being listed.
    QSet<QString> m_listedNames;
    bool m_inFavorites = false;
    QPointer<TKRSelectLayoutBoxThumbnailView> m_self;
};

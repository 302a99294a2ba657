#pragma once

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "autolayout/TKRAutolayoutPageAreaView.h"
#include "autolayout/TKRAutolayoutPageLayouts.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QDrag;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class TKRAlbumObject;
class TKRTextObject;
class TKRAutolayoutPageMutableArray;
class TKRAutolayoutThumbnailItem;

// The payloads of the page area's notifications.
using TKRAutolayoutPhotoRecordList = QList<std::shared_ptr<TKRAutolayoutThumbnailItem>>;
using TKRAutolayoutPageBoxList = QList<TKRPageObject::BoxRef>;
Q_DECLARE_METATYPE(TKRAutolayoutPageBoxList)

// The autolayout's page area: one area per shown page of the book in a
// single row, each with the page's preview, its name and two buttons (change
// the layout in the layout-box chooser, re-arrange the page's photos). It
// keeps the current page and tells the photo pane which photos that page
// holds, and marks the pages that hold the photos selected there.
//
// Lives in a scroll area (BaseThumbnailView::makeScrollArea) whose height
// sizes the areas; only the pages shown in the page count have areas. Holds
// no grid items of its own. Main thread.
//
// Notifications posted (sender: the view): "AutoActivePageChanged"
// ("ThumbnailItems": TKRAutolayoutPhotoRecordList, "ThumbnailItemsIndex":
// QList<qint64>), "AutoASelectThumbnailInPageThumbnailChanged"
// ("ThumbnailItems": TKRAutolayoutPageBoxList, "ThumbnailItemsIndex"),
// "AutoThumbnailScrollChange", "AutoRedrawPageThumbnails", "SelectThumbnail";
// after a page move "AutoReplacePageNotification" ("pageIndexArray":
// QList<qint64>, the old indexes in their new order), then
// "AutoReplacePageThumbNotification" ("thumbPathArray") or, with no photo in
// the pages, "AutoSetThumbnailsNotification" without userInfo.
// Observed (any sender): "AutoSelectThumbnailChanged" ("ThumbnailItems":
// TKRAutolayoutPhotoRecordList, "ThumnailIndex": QList<qint64>),
// "AutoMutiSelectPageThumbnailChanged" ("MultiSelect": bool),
// "layoutBoxThumbItem" ("boxThumbItem": TKRAutolayoutChosenTemplate,
// "boxAreaIndex"), "deletedBoxThumbnail", "undoBoxThumbanil",
// "kAutoSelectBoxLayoutPreset" ("retCode"), "AutoSaveCustomLayOutSetting"
// (a layout set's record), "AutoRightThumbnailPage",
// "AutoLeftThumbnailPage", "AutoSetThumbnailsNotification" ("thumbArray":
// TKRAutolayoutThumbnailItem::ItemList, "ShowProgressIndicator": bool).
class TKRAutolayoutPageThumbnailView : public TKRAutolayoutPageAreaView {
public:
    explicit TKRAutolayoutPageThumbnailView(QWidget* parent = nullptr);
    ~TKRAutolayoutPageThumbnailView() override;

    // ---- the page list ----
    // Rebuilds the page list from the album: with autoCount the page count
    // follows the photos, without it the book's chosen page count is shown.
    void makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album, bool autoCount);
    // The item of one album page, replacing the one at the index or appended.
    void setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index);
    // Shows as many pages as the photos need and rebuilds the items.
    void updateIncreaseOrDecreasePage(qint64 photoCount);
    // The chosen page-count step.
    QString xmlPageSetCount() const;
    TKRAutolayoutPageMutableArray* pageAreaArray() const { return m_pageAreaArray.get(); }
    // Told the chosen page-count step whenever the page list changes.
    void setPageCountListener(std::function<void(const QString&)> listener) { m_pageCountListener = std::move(listener); }

    qsizetype pageItemCount() const override;
    TKRAutolayoutPageThumbnailPageItem* pageItemAt(qint64 index) const override;
    // Only the pages shown in the page count.
    bool isPageAreaShown(const book::PageAreaItem& item) const override;

    // ---- geometry ----
    QSizeF pageAreaSize() const;
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;

    // ---- the current page ----
    void postChangedActivePage() override;
    void changeMultiSelect(bool mark);

    // ---- layouts ----
    void clickChangeLayoutBtn() override;
    void clickChangeThumbBtn() override;
    void setLayoutBoxThumbnail(const QList<autolayout::LayoutSetEntry>& entries);
    // Templates from the user's autolayout and layout-box template folders.
    void setBoxOfOrganizer(const QList<QStringList>& allotment);
    void layoutSelectBoxThumbItem(const TKRAutolayoutChosenTemplate& chosen);
    void deletedBoxThumbanilNotification();
    void undoBoxThumbanilNotification();
    TKRPageObject::ObjectList allThumbnailBoxObject() const;
    QStringList allThumbnailFilePathArray() const;
    QList<QList<std::shared_ptr<TKROrganizerData>>> sortedThumbnailsAtOrganizerData() const;
    // "AutoSaveCustomLayOutSetting": the shown pages' layouts written as the
    // custom set the user info describes (nothing shown to the user on a failure).
    void saveCustomLayoutXMLNotification(const QVariantMap& userInfo);
    TKRAutolayoutLayoutBoxChooser* layoutBoxChooser() const { return m_selectBoxWndCtrl.get(); }
    bool isVisibleSelectBoxWndCtrlFlag() const { return m_selectBoxWndCtrl && m_selectBoxWndCtrl->isShowDlgFlag(); }

    // ---- flags ----
    bool isEditedBoxLayoutSet() const { return m_isEditedBoxLayoutSet; }
    qint64 currentBoxAreaIndex() const { return m_currentBoxAreaIndex; }
    void setCurrentBoxAreaIndex(qint64 index) { m_currentBoxAreaIndex = index; }
    // None until the photo pane first reported a selection.
    const std::optional<QStringList>& selectedThumbFilePath() const { return m_selectedThumbFilePath; }
    const QList<qint64>& selectedThumbIndex() const { return m_selectedThumbIndex; }

    // ---- the fill (TKRAutolayoutPageThumbnailView_fill.cpp) ----
    using CaptionList = QList<std::shared_ptr<TKRTextObject>>;
    // Fills the shown pages with the photos (fixed photos left out): behind
    // the fill's progress window, or at once on the main thread without one.
    void handleSetBoxThumbnails(const TKRAutolayoutThumbnailItem::ItemList& photos, bool showProgressIndicator);
    // The captions the last fill made; none when it made none.
    const std::optional<CaptionList>& captionTextArray() const { return m_captionTextArray; }
    // An empty list leaves none.
    void setCaptionTextArray(const CaptionList& captions);
    // Threads a fill makes the photos' small thumbnails on, ahead of the pages
    // that draw them: 0 (the default) one per core, at most eight; 1 makes
    // each as its page is drawn.
    void setFillThumbnailThreadCount(int count) { m_fillThumbnailThreadCount = count; }

    // ---- page drags, template drops and page moves (TKRAutolayoutPageThumbnailView_drag.cpp) ----
    // Takes drags of its own pages and of the chooser's templates. The page
    // drag's picture: the current page's area as at rest but without its
    // preview (pageDraggImage).
    void setUpDragOperation();
    // What a drag over the point may do, with the drop cursor set for a page
    // drag: a move for a page that may go there or for templates, nothing
    // else. Drags from another process carry nothing of ours.
    Qt::DropAction dragOperationAt(const QMimeData* data, const QPointF& point, bool fromThisApplication);
    // A drop at the point: the page moves there, or the current page takes the
    // first template; answers whether it was taken.
    bool performDragOperationAt(const QMimeData* data, const QPointF& point, bool fromThisApplication);
    // Moves the page at index s (album order) to d, with the album, the photo
    // list and the previews following.
    void movePage(qint64 s, qint64 d);
    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;

protected:
    bool isChangeLayoutButtonHidden() const override;
    bool isPageAreaFramed(const TKRAutolayoutPageThumbnailPageItem& item, bool isActive) const override;
    void pageDoubleClicked() override;
    void pageClicked() override;
    void resignCurrentPage() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mouseDragged(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void beginDraggingSession(QDrag* drag) override;
    void draggingSessionEnded(Qt::DropAction operation) override;
    qint64 displayedPageCount() const override { return shownPageCount(); }
    QString pageDraggingType() const override { return autolayout::kAutoPageThumbnailDragging; }
    PageDragArchive pageDragArchive() const override;
    void drawDraggedPage(QPainter& painter, book::PageAreaItem& item) override;

private:
    void clearPageDropCursor();
    bool isFromTemplate() const;
    TKRAutolayoutPageMutableArray::ItemRef currentItem() const;
    qint64 shownPageCount() const;
    void announcePageCount();
    // The page's new preview, redrawn; then "AutoRedrawPageThumbnails".
    void pageLayoutChanged(TKRAutolayoutPageThumbnailPageItem& item, bool announceRedraw);
    void observePageAreaNotifications();
    // Removes (undoably) the page's photo boxes in the box area chosen in the
    // chooser, and answers that box area.
    QVariantMap removeChooserAreaBoxes(TKRPageObject& page);

    std::unique_ptr<TKRAutolayoutPageMutableArray> m_pageAreaArray;
    bool m_isEditedBoxLayoutSet = false;
    std::optional<QStringList> m_selectedThumbFilePath;
    QList<qint64> m_selectedThumbIndex;
    std::unique_ptr<TKRAutolayoutLayoutBoxChooser> m_selectBoxWndCtrl;
    TKRPageObject::ObjectList m_boxObjArray;
    std::optional<CaptionList> m_captionTextArray;
    std::function<void(const QString&)> m_pageCountListener;
    int m_fillThumbnailThreadCount = 0;
};

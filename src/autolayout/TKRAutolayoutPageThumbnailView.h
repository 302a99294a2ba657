#pragma once

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "autolayout/TKRAutolayoutPageGeometry.h"
#include "autolayout/TKRAutolayoutPageLayouts.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/ColorRGB.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <atomic>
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

// A fill worker as the page area records it: the main thread asks it to end
// through the flag, the worker reads the flag between boxes and marks its end.
struct TKRAutolayoutFillThread {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

// The autolayout's page area: one area per shown page of the book in a
// single row, each with the page's preview, its name and two buttons (change
// the layout in the layout-box chooser, re-arrange the page's photos). It
// keeps the current page and tells the photo pane which photos that page
// holds, and marks the pages that hold the photos selected there.
//
// Lives in a scroll area (BaseThumbnailView::makeScrollArea) whose height
// sizes the areas. Holds no grid items of its own. Main thread.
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
class TKRAutolayoutPageThumbnailView : public BaseThumbnailView {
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

    // ---- geometry ----
    // Sizes the areas from the scroll area's height and lays them out again.
    void calcThumbnailSizeRate();
    double widthOfThumbnail() const override;
    double heightOfThumbnail() const override;
    QSizeF pageAreaSize() const;
    void setRelatedDispArg(bool withImageRects) override;
    void setThumbnailDisps(bool withImageRects) override;
    QRectF changeLayoutButtonArea(const QRectF& area) const;
    QRectF changeThumbButtonArea(const QRectF& area) const;
    QRectF textAreaRect(const QRectF& area) const;
    // The item (album order) whose shown page's area holds the point; -1 for none.
    qint64 pageAreaForPoint(const QPointF& point) const;
    qint64 getDisplayFirstPageNum() const;
    void scrollRightPage();
    void scrollLeftPage();

    // ---- the current page ----
    qint64 currentPageNumber() const { return m_currentPageNumber; }
    // Sets the current page and announces it (postChangedActivePage).
    void setCurrentPageNumber(qint64 index);
    void postChangedActivePage();
    void changeMultiSelect(bool mark);
    qint64 mouseOverPageNumber() const { return m_mouseOverPageNumber; }

    // ---- layouts ----
    void clickChangeLayoutBtn();
    void clickChangeThumbBtn();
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
    bool isEdited() const { return m_isEdited; }
    void setEdited(bool edited) { m_isEdited = edited; }
    bool isEditedBoxLayoutSet() const { return m_isEditedBoxLayoutSet; }
    bool isApplyOptionSettings() const { return m_isApplyOptionSettings; }
    void setApplyOptionSettingsFlag(bool apply) { m_isApplyOptionSettings = m_isApplyOptionSettings || apply; }
    bool isMakeToolTips() const { return m_isMakeToolTip; }
    void setMakeToolTipsFlag(bool make) { m_isMakeToolTip = make; }
    qint64 currentBoxAreaIndex() const { return m_currentBoxAreaIndex; }
    void setCurrentBoxAreaIndex(qint64 index) { m_currentBoxAreaIndex = index; }
    // None until the photo pane first reported a selection.
    const std::optional<QStringList>& selectedThumbFilePath() const { return m_selectedThumbFilePath; }
    const QList<qint64>& selectedThumbIndex() const { return m_selectedThumbIndex; }

    // ---- the fill (TKRAutolayoutPageThumbnailView_fill.cpp) ----
    using FillThreadRef = std::shared_ptr<TKRAutolayoutFillThread>;
    using CaptionList = QList<std::shared_ptr<TKRTextObject>>;
    // The worker of the running fill; main thread.
    const FillThreadRef& operateThumbThread() const { return m_operateThumbThread; }
    void setOperateThumbThread(FillThreadRef thread) { m_operateThumbThread = std::move(thread); }
    // Asks a running fill's worker to end and waits for it, serving the
    // worker's hand-offs to the main thread meanwhile.
    void cancelOperateThumbnailItemThread();
    // Fills the shown pages with the photos (fixed photos left out): behind
    // the fill's progress window, or at once on the main thread without one.
    void handleSetBoxThumbnails(const TKRAutolayoutThumbnailItem::ItemList& photos, bool showProgressIndicator);
    // The page area's own background colours by page index; none yet.
    const QMap<qint64, ColorRGB>& backColorDict() const { return m_backColorDict; }
    // The captions the last fill made; none when it made none.
    const std::optional<CaptionList>& captionTextArray() const { return m_captionTextArray; }
    // An empty list leaves none.
    void setCaptionTextArray(const CaptionList& captions);

    // ---- caption rules (pure; any thread) ----
    // The caption of a photo: type 1 its file name without extension, 2 with
    // it, 3 the sequence text with every token replaced by the number; the
    // empty text for another type or an empty path.
    static QString getCaptionTextName(const QString& path, const QString& sequentialText, qint64 sequentialNumber,
                                      int type, const QString& formatString);
    // The caption's rectangle (the text rectangle's size) at position layout
    // 0-5 (top right, top centre, top left, bottom left, bottom centre, bottom
    // right) of the box, outside it when inout is 1, else inside, adjust away
    // from its edge; kept within the page's height where the rules say so.
    // Another position gives the text rectangle back.
    static QRectF moveTextObjectDrawRect(const QRectF& textRect, const QRectF& boxRect, const QRectF& pageRect,
                                         int layout, int inout, qint64 adjust);

    // Tool tips over the two buttons of every page.
    void makeToolTip() override;

    // ---- page drags, template drops and page moves (TKRAutolayoutPageThumbnailView_drag.cpp) ----
    // Takes drags of its own pages and of the chooser's templates.
    void setUpDragOperation();
    // The current page's area as at rest but without its preview, at 0.6
    // opacity and framed; none without a current page.
    QImage pageDraggImage() const;
    QString pageDraggingType() const { return autolayout::kAutoPageThumbnailDragging; }
    // The current page's index under the page type.
    void writePageDragPayload(QMimeData* data) const;
    // Whether moving the page at index s (album order) to d keeps the book's
    // sequence of page kinds; never for s = d.
    bool canDropPageItem(qint64 s, qint64 d) const;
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
    // The insertion position among the shown pages that a page drag shows; -1 for none.
    qint64 pageDraggedNumber() const { return m_pageDraggedNumber; }
    QSet<QString> archiveClasses() const override;
    ItemPtr itemWithCoder(const platform::ArchiveDecoder& coder) const override;

protected:
    bool event(QEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void drawByDrawRect(QPainter& painter, const QRectF& rect) override;
    void mouseDown(QMouseEvent* event, int clickCount) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void beginDraggingSession(QDrag* drag) override;
    void draggingSessionEnded(Qt::DropAction operation) override;

private:
    struct PageToolTip {
        QRectF rect;
        QString text;
    };
    void drawPageArea(QPainter& painter, const TKRAutolayoutPageThumbnailPageItem& item, bool isActive,
                      bool isDrawPagePreview = true) const;
    // A page drag: the shown position it would go to (c), the dragged page (s)
    // and where it lands (d), both in album order; none without a page under
    // the point or a payload of ours.
    struct PageDrop {
        qint64 insertion = -1;
        qint64 source = -1;
        qint64 destination = -1;
    };
    std::optional<PageDrop> pageDropAt(const QMimeData* data, const QPointF& point) const;
    // The album indexes of the shown pages, in order.
    QList<qint64> shownPageIndexes() const;
    void preparePageDragImage(QMouseEvent* event);
    void clearPageDropCursor();
    void drawDropPageCursor(QPainter& painter, qint64 position);
    QRectF pageContentArea(const QRectF& area) const;
    QRectF pageInfoArea(const QRectF& area) const;
    autolayout::PageAreaMetrics pageMetrics() const;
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
    int m_numOfThumbLines = 2;
    qint64 m_currentPageNumber = -1;
    qint64 m_mouseOverPageNumber = -1;
    qint64 m_pageDraggedNumber = -1;
    bool m_isEdited = false;
    bool m_isApplyOptionSettings = false;
    bool m_isEditedBoxLayoutSet = false;
    bool m_pressedOnButton = false;
    std::optional<QStringList> m_selectedThumbFilePath;
    QList<qint64> m_selectedThumbIndex;
    std::unique_ptr<TKRAutolayoutLayoutBoxChooser> m_selectBoxWndCtrl;
    TKRPageObject::ObjectList m_boxObjArray;
    FillThreadRef m_operateThumbThread;
    QMap<qint64, ColorRGB> m_backColorDict;
    std::optional<CaptionList> m_captionTextArray;
    bool m_isMakeToolTip = true;
    qint64 m_currentBoxAreaIndex = 0;
    QList<PageToolTip> m_toolTips;
    std::function<void(const QString&)> m_pageCountListener;
    std::vector<platform::ObserverGuard> m_observers;
};

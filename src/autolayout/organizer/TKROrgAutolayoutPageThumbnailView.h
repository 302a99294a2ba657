#pragma once

#include "autolayout/TKRAutolayoutPageAreaView.h"
#include "autolayout/organizer/TKROrgAutolayoutBoxCatalogue.h"
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailPageItem.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgPageStripSizes.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <vector>

class DockingBoxThumbnailItem;
class TKRAlbumObject;
class TKROrgAutoSelectLayoutBoxWindowController;
class TKROrganizerData;
class TKROrgWindowController;
class TKRPageObject;
class TKRTextObject;

// The organizer's automatic layout pane's page view (three-stage display):
// every page of the book as one area in a single row, under the page strip
// and in step with it. An area's width follows the page's photo count as the
// strip's does. The view keeps each page's photos as the strip announces
// them, lays a page out again with the first template of its catalogue whose
// boxes match the photos' count and shapes, fills it through the fill task
// and keeps the captions it placed per page.
//
// The catalogue is read once per pane on a worker of the view's own, into a
// new catalogue that the main thread swaps in whole; readers on any thread
// take the catalogue in force (boxThumbItemDict). Everything else runs on the
// main thread, and a fill completes before its starter returns.
//
// Notifications posted (sender: the view): "OrgAutoChangedAutoActivePage"
// ("currentPageNumber"), "OrgAutoReplacePage" ("pageIndexArray": the old
// page indexes in their new order, a QVariantList), "SelectThumbnail".
// Observed (any sender): "OrgAutoInsertThumbnailItems",
// "OrgAutoRemoveThumbnailItems", "OrgAutoChangeBoxesOfPageView",
// "OrgAutoReplacePageThumbnail", "OrgAutoChangedOrgActivePage",
// "OrgAutoSetRelatedDispArg", "OrgAutoUpdateOptionOfAllPage",
// "OrgAutoUpdateCaptionTextOfAllPage". Page, source and drop indexes outside
// the pages make a handler do nothing.
class TKROrgAutolayoutPageThumbnailView : public organizer::OrgPageStripSizes<TKRAutolayoutPageAreaView> {
public:
    using PageItemRef = std::shared_ptr<TKROrgAutolayoutPageThumbnailPageItem>;
    using OrgItemRef = TKROrgPagePhotos::ItemPtr;
    using OrgItemList = TKROrgPagePhotos::ItemList;
    using CaptionList = QList<std::shared_ptr<TKRTextObject>>;
    using CatalogueRef = std::shared_ptr<const TKROrgAutolayoutBoxCatalogue>;

    // Answers of createThumbnailItemWithOrganizerData.
    enum CreateResult { CreateAdded = 0, CreateFailed = 1, CreateNoSuchPage = 2 };
    // Answers of insertAutolayoutThumbnailItem.
    enum InsertResult { InsertDone = 0, InsertAlreadyOnPage = 1 };

    explicit TKROrgAutolayoutPageThumbnailView(QWidget* parent = nullptr);
    ~TKROrgAutolayoutPageThumbnailView() override;

    // ---- the pages ----
    // One item per album page with the photos of its organizer records; the
    // page count never changes here. With the template flag (and neither the
    // window's open-file nor its product-change flag) the pages lose their
    // template photos first.
    void makePageThumbnailArea(const std::shared_ptr<TKRAlbumObject>& album);
    void setPageThumbnailArea(const std::shared_ptr<TKRPageObject>& page, qint64 index);
    // Adds the record's photo to the page, also when it cannot be used (then
    // marked missing). CreateNoSuchPage for an index outside the pages.
    int createThumbnailItemWithOrganizerData(const TKROrganizerData& record, qint64 pageIndex);
    // Whether the page holds a photo whose file or original file is the path.
    bool existThumbnail(const QString& path, qint64 pageIndex) const;
    const QList<PageItemRef>& pageAreaArray() const { return m_pageAreaArray; }
    const std::shared_ptr<TKRAlbumObject>& albumObject() const { return m_album; }
    qsizetype pageItemCount() const override { return m_pageAreaArray.size(); }
    TKRAutolayoutPageThumbnailPageItem* pageItemAt(qint64 index) const override;
    TKROrgAutolayoutPageThumbnailPageItem* orgPageItemAt(qint64 index) const;

    // ---- geometry (cells and page areas: organizer::OrgPageStripSizes) ----
    void setRelatedDispArg(bool isCalcThumbnailSize) override;
    void setThumbnailDisps(bool withImageRects) override;

    // ---- the current page ----
    // Announces a current page to the strip; -1 is never announced.
    void postChangedActivePage() override;
    // The current page's photos as the strip last announced them.
    const OrgItemList& disposedThumbsArray() const { return m_disposedThumbsArray; }

    // ---- flags ----
    bool isTemplateFlag() const { return m_isTemplateFlag; }
    void setIsTemplateFlag(bool isTemplate);

    // ---- the fill ----
    // Fills the page with the photos (shapes first), then its options.
    void setBoxThumbnails(const OrgItemList& photos, qint64 pageNumber);
    // The options of every page ("OrgAutoUpdateOptionOfAllPage").
    void handleSetThumbnailsOfOption();
    // The options of the current page.
    void setOptionOfCurrentPage();
    // The captions of every page anew.
    void setCaptionTextOfAllPage();

    // ---- captions placed, per page ----
    CaptionList captionTextArray(qint64 pageIndex) const { return m_captionTextDict.value(pageIndex); }
    // Keeps a copy of a non-empty list; an empty one leaves the page's entry.
    void setCaptionTextArray(const CaptionList& captions, qint64 pageIndex);
    // Takes every caption the pane placed off the window's pages; the lists stay.
    void removeAllCaptionText();

    // ---- the template catalogue and the layout choice ----
    // Reads the catalogue of the user's template folder on the view's worker
    // and swaps it in on the main thread; a build still running is stopped
    // first.
    void createBoxThumbnailItems();
    bool isMakingBoxThumbnailItems() const { return m_catalogueWorker.isRunning(); }
    // Waits for a running build and swaps its catalogue in (main thread).
    void waitForBoxThumbnailItems();
    // The catalogue in force: empty until the first build ended; any thread.
    CatalogueRef boxThumbItemDict() const;
    QList<TKROrgAutolayoutBoxCatalogue::ItemRef> allBoxThumbItemArray() const;
    // "square", "vertical" and "horizontal" counts of the photos with a
    // thumbnail (a photo without one is not counted).
    static QVariantMap numberOfImageCnt(const OrgItemList& photos);
    // Places on the page's first box area the first template whose boxes
    // match the photos' count and shapes, strictly, then loosely; true when
    // one was placed or there are no photos.
    bool serchBoxDataWithAspectRatio(TKRPageObject& page, const OrgItemList& photos);
    // Lays the page out again (unless reposition is NO or the template flag
    // is set) and fills it; numbered captions of all pages follow.
    void setBoxesOfPageView(qint64 pageIndex, bool isRreposition);

    // ---- the strip's changes (OrgAuto... notifications) ----
    void insertThumbnailItemsNotification(const platform::Notification& note);
    // InsertAlreadyOnPage (nothing inserted) when the page holds the item's
    // file; InsertDone otherwise, inserted only when the file is a usable
    // photo. An index past the end appends.
    int insertAutolayoutThumbnailItem(const OrgItemRef& item, qint64 pageIndex, qint64 thumbIndex);
    void removeThumbnailItemNotification(const platform::Notification& note);
    void changeBoxesOfPageView(const platform::Notification& note);
    void replacePageThumbnailNotification(const platform::Notification& note);
    void changedActivePageNotification(const platform::Notification& note);
    void setRelatedDispArgNotification(const platform::Notification& note);

    // ---- the layout-box chooser and the photo shuffle (current page) ----
    // Opens the chooser over the current page and runs it modally; nothing
    // without a current page or without photos on it. Code 1 keeps what the
    // page shows and the chooser's state for the next opening; any other code
    // puts the page's boxes back as they were.
    void clickChangeLayoutBtn() override;
    // The page's photos change places among its photo boxes: the next of
    // their arrangements, in a new random order.
    void clickChangeThumbBtn() override;
    // The template shown on the page, unrecorded ("OrgAutoDiplayBoxThumbItem").
    void displaySelectBoxThumbItem(const DockingBoxThumbnailItem& item);
    // The template laid out as one undo step from the page as it was before
    // the chooser opened; the photos left without a box are posted
    // ("OrgAutoSetOddObject", "oddObject").
    void layoutSelectBoxThumbItem(const DockingBoxThumbnailItem& item);
    // The page's unlocked photo boxes in its mount area go, as one undo step.
    void deletedBoxThumbanilNotification();
    // The boxes the page had when the chooser opened, back and unrecorded.
    void undoBoxThumbanil();
    const QVariantMap& selectTemplateState() const { return m_selectTemplateState; }
    // The chooser while it runs; none otherwise.
    TKROrgAutoSelectLayoutBoxWindowController* selectBoxWindowController() const { return m_selectBoxWndCtrl; }
    // The box count the chooser starts with: the photo boxes among the page's
    // unlocked objects in its whole mount area, else the photo count.
    static qint64 chooserBoxNumber(const TKRPageObject& page, qsizetype photoCount);

protected:
    bool isChangeLayoutButtonHidden() const override;
    bool roundsPreviewContent() const override { return true; }

private:
    // What the catalogue's hand-off needs of the view: its address, cleared
    // when it goes. Only the main thread reads or writes it.
    struct ViewLife {
        TKROrgAutolayoutPageThumbnailView* view = nullptr;
        quint64 started = 0;
        quint64 swapped = 0;
    };
    TKROrgWindowController* orgWindowController() const;
    std::shared_ptr<TKRAlbumObject> windowAlbum() const;
    // Whether the freshly read options number their captions and are applied.
    bool isNumberedCaptions() const;
    void observeSyncNotifications();
    void observeChooserNotifications();
    // The page the chooser serves while it runs (the current page may change
    // under it meanwhile), else the current page.
    qint64 chooserPageNumber() const { return m_selectBoxWndCtrl ? m_chooserPageNumber : m_currentPageNumber; }
    // The template at the centre of the page's whole mount area, its photo
    // boxes there gone first.
    void placeTemplate(TKRPageObject& page, const DockingBoxThumbnailItem& item);
    // The page as the chooser found it, unrecorded.
    void restoreSavedBoxes(TKRPageObject& page);
    void pageAreaChanged(qint64 pageIndex);
    void swapInCatalogue(const CatalogueRef& catalogue, quint64 generation);
    // Makes the items' missing small thumbnails, on a pool, and returns when done.
    static void makeSmallThumbnailsOf(const OrgItemList& items);
    // Exchanges the contents of two neighbouring pages; their names stay.
    void exchangePageItems(qsizetype a, qsizetype b);

    QList<PageItemRef> m_pageAreaArray;
    std::shared_ptr<TKRAlbumObject> m_album;
    QMap<qint64, CaptionList> m_captionTextDict;
    OrgItemList m_disposedThumbsArray;
    bool m_isTemplateFlag = false;
    bool m_deferThumbnails = false;
    QVariantMap m_selectTemplateState;
    TKRPageObject::ObjectList m_boxObjArray;
    TKROrgAutoSelectLayoutBoxWindowController* m_selectBoxWndCtrl = nullptr;
    qint64 m_chooserPageNumber = -1;

    mutable std::mutex m_catalogueMutex;
    CatalogueRef m_boxThumbItemDict;
    foundation::WorkerThread m_catalogueWorker;
    std::shared_ptr<std::atomic<bool>> m_catalogueCancelled;
    std::shared_ptr<ViewLife> m_life;
};

#pragma once

#include "autolayout/TKRAutolayoutPageFillTask.h"
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include <QList>

#include <memory>

class TKRAlbumObject;

// The organizer's fill: puts one page's photos into that page's photo boxes,
// each photo into a free box of its own shape first (square, vertical,
// horizontal), the photos left over then into the free boxes left in box
// order, and applies the autolayout options (background colour, key lines,
// captions) to one page or to every page, or renews only the captions of
// every page. It works on the open book's pages, page i shown by the page
// area's item i.
//
// Each photo it fills is marked laid out or not (surplus). A photo without a
// thumbnail is passed over: neither placed nor surplus, its mark unchanged.
// Boxes that get no photo keep what they show; locked and description boxes
// are never used.
//
// Always run directly on the main thread by the page area, without a window:
// nothing moves a progress bar, the page count never changes, and nothing
// is posted. One task per call.
class TKROrgAutolayoutSetPagePIController : public TKRAutolayoutPageFillTask {
public:
    explicit TKROrgAutolayoutSetPagePIController(QWidget* parent = nullptr);
    ~TKROrgAutolayoutSetPagePIController() override;

    void setPageThumbView(TKROrgAutolayoutPageThumbnailView* view)
    {
        m_pageThumbView = view;
        setPageAreaView(view);
    }
    void setThumbnailArray(const TKROrgAutolayoutPageThumbnailView::OrgItemList& photos) { m_thumbArray = photos; }
    void setNowPageNumber(qint64 page) { m_nowPageNumber = page; }

    // Fills page nowPageNumber with the photos, then its options; false,
    // with nothing done, without a page area.
    bool operateThumbnailItem();
    // The options of page nowPageNumber only.
    bool operateThumbnailItemOfCurrentPage();
    // The options of every page.
    bool operateThumbnailItemOfAllPage();
    // Only the captions of every page, without the key-line allowance.
    bool operateCaptionTextOfAllPage();

private:
    // The open book's pages, in book order.
    static QList<std::shared_ptr<TKRPageObject>> pageList();
    // The caption numbers a single page starts at: after the photos of the
    // pages before it when the captions are numbered.
    static void numberAfterEarlierPages(FillOptions& run, const QList<std::shared_ptr<TKRPageObject>>& pages,
                                        qint64 pageNumber);
    // The option steps and the refresh of one page.
    void operatePageOptions(FillOptions& run, qint64 index, TKRPageObject& page, bool captionsOnly);
    // The option steps of every page; the captions alone when captionsOnly.
    void operateAllPages(bool captionsOnly);
    void placePhotos(TKRPageObject& page);
    bool isAllPagesCancelled() const;

    TKROrgAutolayoutPageThumbnailView* m_pageThumbView = nullptr;
    TKROrgAutolayoutPageThumbnailView::OrgItemList m_thumbArray;
    qint64 m_nowPageNumber = 0;
};

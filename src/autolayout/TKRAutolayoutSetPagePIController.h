#pragma once

#include "autolayout/TKRAutolayoutPageFillTask.h"
#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "model/book/TKRPageObject.h"

#include <memory>

// The autolayout's fill: pours the photo list, in list order, into the photo
// boxes of the shown pages of the page area's album (box order: box area,
// then box index; locked and description boxes are passed over), and, when
// the page area applies the options, gives the pages their background colour,
// key lines and captions. Each changed page renders its thumbnail once and
// becomes its page item's preview. Ends with "AutolayoutUsedImageChanged"
// when a photo was placed.
//
// Two forms:
//  - window form: exec() shows the progress window (no buttons); its worker
//    fills and the window closes itself. Only the page area can stop it
//    (cancelOperateThumbnailItemThread); pages before the current one are
//    then complete.
//  - direct form: operateThumbnailItem() on the main thread, no window; it
//    cannot be stopped.
// On the worker, everything that touches the page area or a page (each page's
// fill and its thumbnail) runs on the main thread, the worker waiting for it;
// the worker itself only goes from page to page, moves the bar and looks for
// the cancel in between.
// In both forms the small thumbnails of the photos a page takes are made on a
// bounded pool at background priority, a few pages ahead of the page being
// filled; the pool touches nothing but those photo records (each makes its
// picture under its own lock). Pages are still filled one at a time, in book
// order, on the main thread, so the pages, the cancel and the bar behave as
// without the pool.
//
// Owner (the page area): create, set the three inputs, exec() or
// operateThumbnailItem(), destroy. The page area outlives the task.
class TKRAutolayoutSetPagePIController : public TKRAutolayoutPageFillTask {
public:
    explicit TKRAutolayoutSetPagePIController(QWidget* parent = nullptr);
    ~TKRAutolayoutSetPagePIController() override;

    void setPageThumbView(TKRAutolayoutPageThumbnailView* view)
    {
        m_pageThumbView = view;
        setPageAreaView(view);
    }
    void setThumbnailArray(const TKRAutolayoutThumbnailItem::ItemList& photos) { m_thumbArray = photos; }
    // Threads that make the photos' small thumbnails ahead of the pages: 0
    // (the default) one per core, at most eight; 1: none, each page's draw
    // makes those of its photos.
    void setThumbnailThreadCount(int count) { m_thumbnailThreadCount = count; }

    // The fill; false, with nothing done, without a page area.
    bool operateThumbnailItem();

protected:
    void windowDidLoad() override;
    void startThread() override;
    void runThread(std::any inputParam) override;

private:
    struct FillRun;
    bool isFillCancelled() const;
    void fillPage(FillRun& run, qint64 index, TKRPageObject& page);
    // The pages in book order, each on the main thread.
    void fillPages(FillRun& run);
    void clearAllPages(FillRun& run);
    void incrementBar(double step);

    // Touched on the main thread only (the worker hands its calls over).
    TKRAutolayoutPageThumbnailView* m_pageThumbView = nullptr;
    // Not changed during a run: the thumbnail pool reads it too.
    TKRAutolayoutThumbnailItem::ItemList m_thumbArray;
    int m_thumbnailThreadCount = 0;
    // The worker this task registered with the page area; none in the direct form.
    TKRAutolayoutPageThumbnailView::FillThreadRef m_fillThread;
};

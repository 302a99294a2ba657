#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "autolayout/TKRAutolayoutSetPagePIController.h"
#include "foundation/WorkerThread.h"

void TKRAutolayoutPageThumbnailView::cancelOperateThumbnailItemThread()
{
    const FillThreadRef thread = m_operateThumbThread;
    if (!thread || thread->finished.load())
        return;
    thread->cancelled.store(true);
    // The worker hands its display changes to this thread and waits for them.
    foundation::serveMainThreadUntil([&thread] { return thread->finished.load(); });
}

void TKRAutolayoutPageThumbnailView::handleSetBoxThumbnails(const TKRAutolayoutThumbnailItem::ItemList& photos,
                                                            bool showProgressIndicator)
{
    if (m_selectBoxWndCtrl)
        m_selectBoxWndCtrl->setApplyBoxFrag(true);
    cancelOperateThumbnailItemThread();

    TKRAutolayoutThumbnailItem::ItemList fillPhotos;
    for (const auto& photo : photos)
        if (photo && !photo->isDescription() && !photo->isLocked())
            fillPhotos.append(photo);
    {
        TKRAutolayoutSetPagePIController task(window());
        task.setPageThumbView(this);
        task.setThumbnailArray(fillPhotos);
        task.setBackColorDict(m_backColorDict);
        if (showProgressIndicator)
            task.exec();
        else
            task.operateThumbnailItem();
    }

    if (m_selectBoxWndCtrl) {
        m_selectBoxWndCtrl->setApplyBoxFrag(false);
        if (isVisibleSelectBoxWndCtrlFlag())
            m_selectBoxWndCtrl->makeKey();
    }
}

/*
 * Puts photos into the page view's boxes: a filtered copy of the list goes to a page-setting task,
 * run behind a progress indicator or directly. The same view also keeps the caption texts.
 */
#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "autolayout/TKRAutolayoutSetPagePIController.h"

void TKRAutolayoutPageThumbnailView::handleSetBoxThumbnails(const TKRAutolayoutThumbnailItem::ItemList& photos,
                                                            bool showProgressIndicator)
{
    if (m_selectBoxWndCtrl)
        m_selectBoxWndCtrl->setApplyBoxFrag(true);
    // Comes before the new task is set up, so that the earlier thumbnail run is told to stop
    // first.
    cancelOperateThumbnailItemThread();

    TKRAutolayoutThumbnailItem::ItemList fillPhotos;
    for (const auto& photo : photos)
        if (photo && !photo->isDescription() && !photo->isLocked())
            fillPhotos.append(photo);
    {
        // The inner scope destroys the task before the select box window is switched back below.
        TKRAutolayoutSetPagePIController task(window());
        task.setPageThumbView(this);
        task.setThumbnailArray(fillPhotos);
        task.setBackColorDict(m_backColorDict);
        task.setThumbnailThreadCount(m_fillThumbnailThreadCount);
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

void TKRAutolayoutPageThumbnailView::setCaptionTextArray(const CaptionList& captions)
{
    m_captionTextArray.reset();
    if (!captions.isEmpty())
        m_captionTextArray = captions;
}

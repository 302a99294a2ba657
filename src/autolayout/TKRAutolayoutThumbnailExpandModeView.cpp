/*
 * Joins the large picture and the strip into one mode view, passing the pane's requests on to the
 * strip. Removal runs the other way: the strip hands its selection up to this view, which gives it
 * to the pane.
 */
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"

TKRAutolayoutThumbnailExpandModeView::TKRAutolayoutThumbnailExpandModeView(QWidget* parent)
    : ExpandModeView(parent)
{
    // The strip needs this link to send its Delete key through removeSharedThumbnails().
    m_thumbView->setModeView(this);
}

TKRAutolayoutThumbnailExpandModeView::~TKRAutolayoutThumbnailExpandModeView() = default;

std::unique_ptr<TKRAutolayoutThumbnailModeView> TKRAutolayoutThumbnailExpandModeView::makeModeView(
    TKRAutolayoutThumbnailExpandModeView** view)
{
    return foundation::makeModeView<TKRAutolayoutThumbnailModeView>(view);
}

void TKRAutolayoutThumbnailExpandModeView::removeSharedThumbnails(const QStringList& paths,
                                                                  const QList<qint64>& indexes)
{
    // Without a delegate the request is dropped and the photos stay.
    if (Delegate* pane = delegate())
        pane->removeThumbnails(paths, indexes);
}

void TKRAutolayoutThumbnailExpandModeView::rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees)
{
    m_thumbView->rotateThumbnail(shownIndexes, degrees);
}

void TKRAutolayoutThumbnailExpandModeView::selectThumbnailOfIndex(const QList<qint64>& indexes)
{
    m_thumbView->selectThumbnailOfIndex(indexes);
}

void TKRAutolayoutThumbnailExpandModeView::removeThumbnailItemFromFileIndex(qint64 shownIndex)
{
    m_thumbView->removeThumbnailItemFromFileIndex(shownIndex);
    // Called once the strip has dropped the photo, not before.
    changedCount();
}

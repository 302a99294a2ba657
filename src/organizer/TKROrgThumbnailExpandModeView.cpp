/*
 * Joins the large picture and the strip into one mode view, forwarding removals to the strip and
 * repainting both together.
 */
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailExpandModeView::TKROrgThumbnailExpandModeView(QWidget* parent)
    : OrgGridRequests(parent)
{
    // The strip's Delete key hands its selection to this view, which passes it back to the strip's
    // own removal.
    m_thumbView->setModeView(this);
}

TKROrgThumbnailExpandModeView::~TKROrgThumbnailExpandModeView() = default;

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailExpandModeView::makeModeView(
    TKROrgThumbnailExpandModeView** view)
{
    return foundation::makeModeView<TKROrgThumbnailModeView>(view);
}

void TKROrgThumbnailExpandModeView::removeSharedThumbnails(const QStringList& paths)
{
    // The strip's delegate is the list this view was given.
    m_thumbView->removeSharedThumbnails(paths);
}

void TKROrgThumbnailExpandModeView::display()
{
    m_thumbView->update();
    m_imageView->update();
}

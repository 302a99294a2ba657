#include "organizer/TKROrgThumbnailExpandImageView.h"

#include "organizer/TKROrgThumbnailExpandModeView.h"
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"
#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailExpandImageView::TKROrgThumbnailExpandImageView(QWidget* parent)
    : ExpandPictureView({organizer::kOrgActiveThumbnailChanged, organizer::kOrgThumbnailItemKey,
                         organizer::kOrgPreviewImageCreated, organizer::kOrgImageKey, organizer::kOrgFilePathKey,
                         organizer::kOrgImageInfoStrokeRect},
                        [](const QVariant& item) -> std::shared_ptr<BaseThumbnailItem> {
                            return item.value<std::shared_ptr<TKROrgThumbnailItem>>();
                        },
                        parent)
{
}

TKROrgThumbnailExpandImageView::~TKROrgThumbnailExpandImageView() = default;

void TKROrgThumbnailExpandImageView::layOutModeView()
{
    if (m_modeView)
        m_modeView->calcThumbnailViewFrame();
}

void TKROrgThumbnailExpandImageView::selectNextPhoto()
{
    if (m_modeView)
        m_modeView->selectNextThumbnail();
}

void TKROrgThumbnailExpandImageView::selectPreviousPhoto()
{
    if (m_modeView)
        m_modeView->selectPreviousThumbnail();
}

bool TKROrgThumbnailExpandImageView::moveStripSelection(QKeyEvent* event)
{
    return m_modeView && m_modeView->thumbnailView()->arrowKyeDown(event);
}

void TKROrgThumbnailExpandImageView::leaveExpandMode()
{
    if (TKROrgThumbnailViewController* list = m_modeView ? m_modeView->delegate() : nullptr)
        list->changeViewModeOfDoubleClick();
}

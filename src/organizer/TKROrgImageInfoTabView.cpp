/*
 * Passes the active photo's state and its finished preview image on to the preview view, which the
 * delegated constructor shares between the base page and m_imageInfoView.
 */
#include "organizer/TKROrgImageInfoTabView.h"

#include "organizer/TKROrgImageInfoMainView.h"
#include "organizer/TKROrgThumbnailItem.h"

TKROrgImageInfoTabView::TKROrgImageInfoTabView(QWidget* parent)
    : TKROrgImageInfoTabView(new TKROrgImageInfoMainView, parent)
{
}

TKROrgImageInfoTabView::TKROrgImageInfoTabView(TKROrgImageInfoMainView* imageInfoView, QWidget* parent)
    : PhotoInfoPage(imageInfoView, kMinimumSize, parent)
    , m_imageInfoView(imageInfoView)
{
}

void TKROrgImageInfoTabView::activeThumbnailChanged(const std::shared_ptr<TKROrgThumbnailItem>& item)
{
    // Only the presence of a photo and its rotation are passed on; a null item is reported as no
    // photo with rotation 0.
    m_imageInfoView->activePhotoChanged(item != nullptr, item ? item->rotate() : 0);
}

void TKROrgImageInfoTabView::previewImageCreated(const QImage& image)
{
    m_imageInfoView->previewArrived(image);
}

#include "organizer/TKROrgImageInfoTabView.h"

#include "organizer/TKROrgImageInfoMainView.h"
#include "organizer/TKROrgThumbnailItem.h"

TKROrgImageInfoTabView::TKROrgImageInfoTabView(QWidget* parent)
    : TKROrgImageInfoTabView(new TKROrgImageInfoMainView, parent)
{
}

TKROrgImageInfoTabView::TKROrgImageInfoTabView(TKROrgImageInfoMainView* imageInfoView, QWidget* parent)
    : OrgImageInfoPage(imageInfoView, kMinimumSize, parent)
    , m_imageInfoView(imageInfoView)
{
}

void TKROrgImageInfoTabView::activeThumbnailChanged(const std::shared_ptr<TKROrgThumbnailItem>& item)
{
    m_imageInfoView->setPreviewImage(QImage());
    m_imageInfoView->update();
    if (!item) {
        m_imageInfoView->stopIndicator();
        return;
    }
    m_imageInfoView->startIndicator();
    m_imageInfoView->setRotation(item->rotate());
}

void TKROrgImageInfoTabView::previewImageCreated(const QImage& image)
{
    m_imageInfoView->stopIndicator();
    m_imageInfoView->setPreviewImage(image);
    m_imageInfoView->update();
}

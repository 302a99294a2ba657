/*
 * Puts a basic facts view into an information page as its content and passes each photo's data
 * straight on to that view.
 */
#include "foundation/ui/PhotoBasicInfoTab.h"

#include "foundation/ui/PhotoBasicInfoView.h"

PhotoBasicInfoTab::PhotoBasicInfoTab(PhotoBasicInfoView* basicInfoView, QWidget* parent)
    : PhotoInfoPage(basicInfoView, kMinimumSize, parent)
    , m_basicInfoView(basicInfoView)
{
}

void PhotoBasicInfoTab::setImageInfo(const QString& path, const QVariantMap& fileInfo, const QVariantMap& imageInfo,
                                     const QString& shotDateString)
{
    m_basicInfoView->setImageInfo(path, fileInfo, imageInfo, shotDateString);
}

/*
 * Passes the active photo's facts on to the basic information view. The public constructor creates
 * that view and delegates to the second one, so that the base page and m_basicInfoView receive the
 * same object.
 */
#include "organizer/TKROrgImageInfoInfoTabView.h"

#include "organizer/TKROrgImageInfoBasicInfoView.h"

TKROrgImageInfoInfoTabView::TKROrgImageInfoInfoTabView(QWidget* parent)
    : TKROrgImageInfoInfoTabView(new TKROrgImageInfoBasicInfoView, parent)
{
}

// The view must not be null: setImageInfo uses it without a test.
TKROrgImageInfoInfoTabView::TKROrgImageInfoInfoTabView(TKROrgImageInfoBasicInfoView* basicInfoView, QWidget* parent)
    : OrgImageInfoPage(basicInfoView, kMinimumSize, parent)
    , m_basicInfoView(basicInfoView)
{
}

void TKROrgImageInfoInfoTabView::setImageInfo(const QString& path, const QVariantMap& fileInfo,
                                              const QVariantMap& imageInfo, const QString& shotDateString)
{
    m_basicInfoView->setImageInfo(path, fileInfo, imageInfo, shotDateString);
}

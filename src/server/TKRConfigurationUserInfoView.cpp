/*
 * Keeps both identity forms alive and passes calls to the one that m_isTypeA selects. The
 * constructor makes the two forms before it applies the stored office type, because setOfficeType
 * shows, hides and measures them. An office id and a save reach the selected form alone, so the
 * type has to be set before the id.
 */
#include "server/TKRConfigurationUserInfoView.h"

#include "foundation/FoundationKeys.h"
#include "server/ServerKeys.h"
#include "server/StoredRecords.h"
#include "server/TKRConfigurationUserInfoSubView.h"

TKRConfigurationUserInfoView::TKRConfigurationUserInfoView(TKRConfigurationData& store, QWidget* parent)
    : QWidget(parent)
{
    m_japanSubView = new TKRConfigurationJapanUserInfoSubView(store, this);
    m_foreignSubView = new TKRConfigurationForeignUserInfoSubView(store, this);
    const auto office = server::storedDictionary(foundation::kOffice);
    setOfficeType(office ? server::textValue(*office, server::officeKey(TKRConfigurationData::OfficeKey::type))
                         : QString());
}

void TKRConfigurationUserInfoView::setOfficeType(const QString& type)
{
    m_isTypeA = type == server::kOfficeTypeA;
    m_japanSubView->setVisible(m_isTypeA);
    m_foreignSubView->setVisible(!m_isTypeA);
    // The forms differ in height, so the view takes the size of the one now shown.
    resize(subView()->size());
}

void TKRConfigurationUserInfoView::setOfficeID(const QString& officeId)
{
    subView()->setHiddenOfPasswordControlFromOfficeID(officeId);
}

void TKRConfigurationUserInfoView::saveConfigurationData()
{
    subView()->saveConfigurationData();
}

TKRConfigurationUserInfoSubView* TKRConfigurationUserInfoView::subView() const
{
    return m_isTypeA ? m_japanSubView : m_foreignSubView;
}

/*
 * Offers the listed offices in a pop-up and stores the chosen one as the current office. Each
 * pop-up item carries its index in the store's office list, and selectedOffice() turns that index
 * back into the office record for the type, the id and the saving. The id is also kept in
 * m_officeId, set from the stored office on loading and from the record after a user's choice.
 */
#include "server/TKRConfigurationOfficeInfoSubView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "server/StoredRecords.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using OfficeKey = TKRConfigurationData::OfficeKey;

constexpr int kOfficePaneWidth = 500;
constexpr int kOfficePaneHeight = 150;

} // namespace

TKRConfigurationOfficeInfoSubView::TKRConfigurationOfficeInfoSubView(TKRConfigurationData& store,
                                                                     const TKRSystemValues& values, QWidget* parent)
    : TKRConfigurationSubView(store, parent)
{
    m_officeBox = server::makePreferencesGroupBox("STR_OPTION_LANGUAGE_LANGUAGE_GROUP", this);
    m_officeLabel = new QLabel(m_officeBox);
    m_officePopUp = new QComboBox(m_officeBox);
    m_officePopUp->setMinimumWidth(240);
    m_officeLabel->setBuddy(m_officePopUp);
    m_officeErrorMessage = new QLabel(m_officeBox);
    m_officeErrorMessage->setWordWrap(true);
    QPalette red = m_officeErrorMessage->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_officeErrorMessage->setPalette(red);

    auto* row = new QHBoxLayout;
    row->addWidget(m_officeLabel);
    row->addWidget(m_officePopUp, 1);
    auto* box = new QVBoxLayout(m_officeBox);
    box->addLayout(row);
    box->addWidget(m_officeErrorMessage);
    box->addStretch();
    layOutPane({m_officeBox}, nullptr, QSize(kOfficePaneWidth, kOfficePaneHeight));

    // The signal activated is sent for a user's choice only, so the setCurrentIndex() calls during
    // loading don't reach selectOfficeID().
    connect(m_officePopUp, &QComboBox::activated, this, [this] { selectOfficeID(); });
    loadOfficeInfo(values);
}

void TKRConfigurationOfficeInfoSubView::loadOfficeInfo(const TKRSystemValues& values)
{
    m_officeLabel->setText(platform::localized("STR_OPTION_LANGUAGE_OFFICE"));
    m_officeErrorMessage->setText(platform::localized("STR_OPTION_LANGUAGE_ERR"));
    m_officePopUp->setEnabled(true);
    m_officeErrorMessage->hide();

    // Without an office list the pop-up stays empty, and saving then does nothing.
    const auto offices = m_store.officeInfoList();
    if (!offices)
        return;
    const QString nameKey = server::officeKey(OfficeKey::name);
    const QString idKey = server::officeKey(OfficeKey::id);
    // The list index travels as item data; the visible name is only a label and may be the same
    // for two offices.
    for (qsizetype i = 0; i < offices->size(); ++i)
        m_officePopUp->addItem(values.stringFromCharset(server::textValue(offices->at(i).toMap(), nameKey)),
                               int(i));

    const auto stored = server::storedDictionary(foundation::kOffice);
    const QString storedId = stored ? server::textValue(*stored, idKey) : QString();
    // A null text means that no office or no id is stored, so there is nothing to look for.
    if (!storedId.isNull()) {
        for (qsizetype i = 0; i < offices->size(); ++i) {
            // Ids match without regard to case, so a stored "ab1" selects a listed "AB1", while
            // m_officeId keeps the stored spelling. The loop runs on after a match: with duplicate
            // ids the last one is selected.
            if (server::textValue(offices->at(i).toMap(), idKey).compare(storedId, Qt::CaseInsensitive) != 0)
                continue;
            m_officePopUp->setCurrentIndex(int(i));
            m_officeId = storedId;
        }
    }

    if (offices->size() == 1)
        m_officePopUp->setEnabled(false);
    const AppDelegateServices* app = AppDelegateServices::instance();
    // An open book locks the pop-up even with several offices, and only this case shows the red
    // message.
    if (app && app->isBookOpen()) {
        m_officePopUp->setEnabled(false);
        m_officeErrorMessage->show();
    }
}

std::optional<QVariantMap> TKRConfigurationOfficeInfoSubView::selectedOffice() const
{
    const auto offices = m_store.officeInfoList();
    if (!offices || m_officePopUp->currentIndex() < 0)
        return std::nullopt;
    // The list is fetched anew on each call, so the index is checked against its present size
    // before use.
    const int index = m_officePopUp->currentData().toInt();
    if (index < 0 || index >= offices->size())
        return std::nullopt;
    return offices->at(index).toMap();
}

QString TKRConfigurationOfficeInfoSubView::getOfficeType() const
{
    const auto office = selectedOffice();
    return office ? server::textValue(*office, server::officeKey(OfficeKey::type)) : QString();
}

// With no valid selection the previous id stays.
void TKRConfigurationOfficeInfoSubView::selectOfficeID()
{
    if (const auto office = selectedOffice())
        m_officeId = server::textValue(*office, server::officeKey(OfficeKey::id));
}

void TKRConfigurationOfficeInfoSubView::saveConfigurationData()
{
    const auto office = selectedOffice();
    if (!office)
        return;
    // A key that the new office lacks is deleted; otherwise the value of the office chosen before
    // would stay beside the new id.
    for (const OfficeKey::Key key : {OfficeKey::bookindex, OfficeKey::id, OfficeKey::name, OfficeKey::type,
                                     OfficeKey::unit}) {
        const QString value = server::textValue(*office, server::officeKey(key));
        if (value.isNull())
            m_store.deleteConfigurationData(TKRConfigurationData::kOffice, key);
        else
            m_store.setConfigurationData(value, TKRConfigurationData::kOffice, key);
    }
    // Stored as a boolean, unlike the text keys above, and written even when the record has no
    // such entry.
    const QString connects = server::textValue(*office, server::officeKey(OfficeKey::connectServer));
    m_store.setConfigurationBoolData(foundation::boolValue(connects), TKRConfigurationData::kOffice,
                                     OfficeKey::connectServer);
    // Posted after the last write, so an observer that reads the store finds the whole new office.
    platform::NotificationCenter::defaultCenter().post(settings::kChangeValueFromOffice);
}

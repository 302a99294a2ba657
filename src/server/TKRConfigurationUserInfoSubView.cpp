/*
 * Builds one of two identity forms, fills it from the stored user record and writes the fields
 * back on request. The constructor makes the rows, hides the password row and loads the record;
 * loading ends with a look at the stored office, which decides whether the password row appears.
 * That decision is kept in m_passwordShown and binds both directions: the password is deciphered
 * into its field, and enciphered back into the store, only while the flag is set.
 */
#include "server/TKRConfigurationUserInfoSubView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/encryptionAES.h"
#include "platform/LocalizedStrings.h"
#include "server/StoredRecords.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using UserKey = TKRConfigurationData::UserInfoKey;

constexpr int kUserPaneWidth = 500;
// The password row takes the last 40 points; the window hides them with it.
constexpr int kUserPaneHeightA = 230;
constexpr int kUserPaneHeightOneField = 160;

} // namespace

TKRConfigurationUserInfoSubView::TKRConfigurationUserInfoSubView(TKRConfigurationData& store, bool isTypeA,
                                                                 QWidget* parent)
    : TKRConfigurationSubView(store, parent)
    , m_isTypeA(isTypeA)
{
    m_userBox = server::makePreferencesGroupBox(
        isTypeA ? "STR_OPTION_USERINFOA_USER_GROUP" : "STR_OPTION_USERINFOB_USER_GROUP", this);
    auto* form = new QFormLayout(m_userBox);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Takes the member pointers by reference, so that each form sets just the ones it uses; in the
    // one-field form the name and phone members stay null and must not be touched.
    const auto addRow = [&](const char* labelKey, QLabel*& label, QLineEdit*& field) {
        label = new QLabel(platform::localized(labelKey), m_userBox);
        field = new QLineEdit(m_userBox);
        form->addRow(label, field);
    };
    if (isTypeA) {
        addRow("STR_OPTION_USERINFOA_USERID", m_userIdLabel, m_userIdField);
        addRow("STR_OPTION_USERINFOA_NAME", m_nameLabel, m_nameField);
        addRow("STR_OPTION_USERINFOA_PHONE", m_telLabel, m_telField);
        addRow("STR_OPTION_USERINFOA_PASSWORD", m_passwordLabel, m_passwordField);
    } else {
        addRow("STR_OPTION_USERINFOB_USERID", m_userIdLabel, m_userIdField);
        addRow("STR_OPTION_USERINFOB_PASSWORD", m_passwordLabel, m_passwordField);
    }
    m_passwordField->setEchoMode(QLineEdit::Password);
    // Matches the initial false of m_passwordShown. When no office is stored, loadUserInfo leaves
    // the row in this state.
    m_passwordLabel->hide();
    m_passwordField->hide();

    layOutPane({m_userBox}, nullptr, QSize(kUserPaneWidth, isTypeA ? kUserPaneHeightA : kUserPaneHeightOneField));
    loadUserInfo();
}

void TKRConfigurationUserInfoSubView::loadUserInfo()
{
    const QVariantMap info = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    const auto fill = [&](QLineEdit* field, UserKey::Key key) { field->setText(server::textValue(info, server::userInfoKey(key))); };
    if (m_isTypeA) {
        fill(m_userIdField, UserKey::UserID);
        fill(m_nameField, UserKey::Name);
        fill(m_telField, UserKey::Tel);
    } else {
        // The same field holds another entry of the record in this form, the activation code.
        // saveConfigurationData makes the same choice.
        fill(m_userIdField, UserKey::ActivationCode);
    }
    const auto office = server::storedDictionary(foundation::kOffice);
    setHiddenOfPasswordControlFromOfficeID(
        office ? server::textValue(*office, server::officeKey(TKRConfigurationData::OfficeKey::id)) : QString());
}

void TKRConfigurationUserInfoSubView::setHiddenOfPasswordControlFromOfficeID(const QString& officeId)
{
    // Tests for null and not for empty: an empty id still goes through the lookup, and the row is
    // hidden if no office is found for it.
    if (officeId.isNull())
        return;
    const auto office = server::listedOffice(m_store, officeId);
    // Kept as a flag because isVisible() is also false while a parent is hidden, which would make
    // saving skip the password of a pane that is not in front.
    m_passwordShown = office && server::officeConnectsServer(*office);
    m_passwordLabel->setVisible(m_passwordShown);
    m_passwordField->setVisible(m_passwordShown);
    if (!m_passwordShown)
        return;
    m_passwordLabel->setText(
        platform::localized(m_isTypeA ? "STR_OPTION_USERINFOA_PASSWORD" : "STR_OPTION_USERINFOB_PASSWORD"));
    // Runs on each call that shows the row, so a password typed but not yet stored is replaced by
    // the stored one.
    const QVariantMap info = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    const QString stored = server::textValue(info, server::userInfoKey(UserKey::Password));
    // Nothing stored and a failed deciphering both end as no value, which leaves the field empty.
    const auto plain = stored.isNull() ? std::nullopt
                                       : encryptionAES::decryptBase64String(stored, m_store.passwordKeyString());
    m_passwordField->setText(plain.value_or(QString()));
}

void TKRConfigurationUserInfoSubView::saveConfigurationData()
{
    if (m_isTypeA) {
        m_store.setConfigurationData(m_userIdField->text(), TKRConfigurationData::kUserInfo, UserKey::UserID);
        m_store.setConfigurationData(m_nameField->text(), TKRConfigurationData::kUserInfo, UserKey::Name);
        m_store.setConfigurationData(m_telField->text(), TKRConfigurationData::kUserInfo, UserKey::Tel);
    } else {
        m_store.setConfigurationData(m_userIdField->text(), TKRConfigurationData::kUserInfo, UserKey::ActivationCode);
    }
    // With the row hidden the stored password is left alone, so choosing an office without the
    // proof server does not erase it.
    if (!m_passwordShown)
        return;
    // When enciphering gives no result nothing is written, and the plain text is never stored in
    // its place.
    if (const auto cipher = encryptionAES::encryptBase64String(m_passwordField->text(), m_store.passwordKeyString()))
        m_store.setConfigurationData(*cipher, TKRConfigurationData::kUserInfo, UserKey::Password);
}

/*
 * Shows a modal form for the user's identity and writes the answer back to the user defaults as
 * one dictionary. Both entries, checkUserInfo and modifyUserInfo, set m_forModify and go through
 * runModal, which lays out the form anew by windowDidLoad before it is shown. The stored office's
 * type decides between three fields and a single one; m_isTypeA keeps that choice, so clickOk
 * saves by the form the user saw. m_userIdText serves both forms: it holds the user id in one and
 * the activation code in the other.
 */
#include "server/UserInfoInputWindowController.h"

#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "server/ServerKeys.h"
#include "server/StoredRecords.h"
#include "settings/SettingsKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using Cat = TKRConfigurationData;

QString userInfoText(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

// The window as designed for type "A" offices, in window coordinates.
constexpr int kWindowWidth = 440;
constexpr int kWindowHeightA = 280;
// The single-field form's height.
constexpr int kWindowHeightB = 190;
constexpr int kMargin = 20;
constexpr int kRowHeight = 24;
constexpr int kFirstRowTop = 76;
constexpr int kRowPitch = 36;
constexpr int kFieldMinLeft = 150;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 32;
// With the constants above this is x = 440 - 20 - 110 = 310 and y = 280 - 16 - 32 = 232.
const QRect kOkButtonFrame(kWindowWidth - kMargin - kButtonWidth, kWindowHeightA - 16 - kButtonHeight, kButtonWidth,
                           kButtonHeight);
// Leaves a gap of 20 to the OK button: x = 310 - 20 - 110 = 180, on the same row.
const QRect kLaterButtonFrame(kOkButtonFrame.x() - 20 - kButtonWidth, kOkButtonFrame.y(), kButtonWidth, kButtonHeight);
// The later button's title is longer than the frame allows: it grows to the
// left, its right edge staying.
constexpr int kLaterButtonGrowth = 22;
// The OK button of the single-field form sits this far above the window's bottom.
constexpr int kOkButtonBottomB = 12;

// The stored names of the identity's keys the settings store knows.
struct IdentityKeys {
    QString userId = server::userInfoKey(Cat::UserInfoKey::UserID);
    QString name = server::userInfoKey(Cat::UserInfoKey::Name);
    QString tel = server::userInfoKey(Cat::UserInfoKey::Tel);
    QString password = server::userInfoKey(Cat::UserInfoKey::Password);
};

// Turns a null text into an empty one, so that values carried over by clickOk are always put in
// the record as a real text.
QString storedText(const QVariantMap& record, const QString& key)
{
    const QString text = server::textValue(record, key);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

// Creates the controls and their connections only. Texts, positions and visibility depend on the
// office type and are set by windowDidLoad on each run.
UserInfoInputWindowController::UserInfoInputWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    m_userInfoInputLabel = new QLabel(this);
    m_userInfoInputLabel->setWordWrap(true);
    m_userIdLabel = new QLabel(this);
    m_userIdText = new QLineEdit(this);
    m_nameLabel = new QLabel(this);
    m_nameText = new QLineEdit(this);
    m_telLabel = new QLabel(this);
    m_telText = new QLineEdit(this);
    m_userIdLabel->setBuddy(m_userIdText);
    m_nameLabel->setBuddy(m_nameText);
    m_telLabel->setBuddy(m_telText);
    m_laterButton = new QPushButton(this);
    // Dialog push buttons are auto-default by default and would take the Enter key while focused;
    // this leaves Enter to the OK button.
    m_laterButton->setAutoDefault(false);
    m_okButton = new QPushButton(this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { clickOk(); });
    connect(m_laterButton, &QPushButton::clicked, this, [this] { clickLater(); });
}

bool UserInfoInputWindowController::isTypeA()
{
    return server::storedOfficeIsTypeA();
}

bool UserInfoInputWindowController::isFirst()
{
    // Works on the stored record alone, so it can be asked without a window. No record at all
    // counts as incomplete.
    const auto info = server::storedDictionary(settings::kUserInfo);
    if (!info)
        return true;
    const IdentityKeys keys;
    if (isTypeA()) {
        return server::textValue(*info, keys.userId).isEmpty() || server::textValue(*info, keys.name).isEmpty()
            || server::textValue(*info, keys.tel).isEmpty();
    }
    // The single-field form keeps its id under the activation code's key, so a stored user id does
    // not count here.
    return server::textValue(*info, server::kActivationCode).isEmpty();
}

void UserInfoInputWindowController::checkUserInfo()
{
    if (!isFirst())
        return;
    // windowDidLoad reads this flag, so it must be set before runModal. A start-up run fills no
    // field, even when part of the identity is stored.
    m_forModify = false;
    runModal();
}

void UserInfoInputWindowController::modifyUserInfo()
{
    m_forModify = true;
    runModal();
}

void UserInfoInputWindowController::runModal()
{
    // Runs on every showing, not just the first, because the office type or the stored identity
    // may have changed since the last one.
    windowDidLoad();
    m_windowLoaded = true;
    exec();
    hide();
}

void UserInfoInputWindowController::windowDidLoad()
{
    m_isTypeA = isTypeA();
    m_userInfoInputLabel->setGeometry(kMargin, 16, kWindowWidth - 2 * kMargin, 48);
    QLabel* labels[] = {m_userIdLabel, m_nameLabel, m_telLabel};
    QLineEdit* fields[] = {m_userIdText, m_nameText, m_telText};
    // The rows start at 76, 112 and 148. The fields' left edge is provisional until placeFields
    // has seen the label widths.
    for (int row = 0; row < 3; ++row) {
        const int top = kFirstRowTop + row * kRowPitch;
        labels[row]->move(kMargin, top);
        fields[row]->setGeometry(kFieldMinLeft, top, kWindowWidth - kMargin - kFieldMinLeft, kRowHeight);
    }
    // Both frames are reset first, since an earlier run may have moved the OK button up or widened
    // the later button.
    m_okButton->setGeometry(kOkButtonFrame);
    m_laterButton->setGeometry(kLaterButtonFrame);
    // The single-field form hides what only type "A" asks for.
    for (QWidget* typeAOnly : std::initializer_list<QWidget*>{m_nameLabel, m_nameText, m_telLabel, m_telText,
                                                              m_laterButton})
        typeAOnly->setVisible(m_isTypeA);

    const IdentityKeys keys;
    const QVariantMap info = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    // Editing fills a field only from a stored text; anything else leaves it as it is.
    auto fill = [&](QLineEdit* field, const QString& key) {
        const QString text = server::textValue(info, key);
        // textValue answers a null text when there is nothing to fill in; an empty stored text is
        // not null and clears the field.
        if (m_forModify && !text.isNull())
            field->setText(text);
    };

    if (m_isTypeA) {
        setFixedSize(kWindowWidth, kWindowHeightA);
        setWindowTitle(userInfoText("STR_USER_A_TITLE"));
        m_userInfoInputLabel->setText(userInfoText("STR_USER_A_LBL"));
        m_userIdLabel->setText(userInfoText("STR_USER_A_USER_ID"));
        m_nameLabel->setText(userInfoText("STR_USER_A_NAME"));
        m_telLabel->setText(userInfoText("STR_USER_A_PHONE"));
        m_okButton->setText(userInfoText("STR_USER_A_OK_BTN"));
        m_laterButton->setText(userInfoText("STR_USER_A_AFTER_BTN"));
        // Moves only the left edge: x goes from 180 to 158 and the width from 110 to 132, so the
        // gap to the OK button stays.
        m_laterButton->setGeometry(kLaterButtonFrame.adjusted(-kLaterButtonGrowth, 0, 0, 0));
        fill(m_userIdText, keys.userId);
        fill(m_nameText, keys.name);
        fill(m_telText, keys.tel);
    } else {
        setWindowTitle(userInfoText("STR_USER_B_TITLE"));
        setFixedSize(kWindowWidth, kWindowHeightB);
        m_userInfoInputLabel->setText(userInfoText("STR_USER_B_LBL"));
        m_userIdLabel->setText(userInfoText("STR_USER_B_ACTIVATIONCODE"));
        m_okButton->setText(userInfoText("STR_USER_B_OK_BTN"));
        // Measured from the bottom edge, as the form is designed; Qt counts from the top.
        QRect ok = m_okButton->geometry();
        // The top becomes 190 - 12 - 32 = 146.
        ok.moveTop(kWindowHeightB - kOkButtonBottomB - ok.height());
        m_okButton->setGeometry(ok);
        fill(m_userIdText, server::kActivationCode);
    }
    // The size hints depend on the texts, so this has to follow the branches above, and
    // placeFields has to follow this.
    for (QLabel* label : {m_userIdLabel, m_nameLabel, m_telLabel})
        label->resize(label->sizeHint().width(), kRowHeight);
    placeFields();
    m_userIdText->setFocus();
}

void UserInfoInputWindowController::placeFields()
{
    // The fields share one left edge, at least 150. A widest label of 160 pushes it to 20 + 160 +
    // 10 = 190 and leaves a width of 440 - 20 - 190 = 230; labels up to 120 change nothing.
    int widest = 0;
    for (const QLabel* label : {m_userIdLabel, m_nameLabel, m_telLabel}) {
        // The dialog is not on screen yet, so isVisible would be false for every label.
        // isVisibleTo tells whether the label would show with the dialog, which leaves out the
        // rows the single-field form hides.
        if (label->isVisibleTo(this))
            widest = std::max(widest, label->width());
    }
    const int left = std::max(kFieldMinLeft, kMargin + widest + 10);
    for (QLineEdit* field : {m_userIdText, m_nameText, m_telText})
        field->setGeometry(left, field->y(), kWindowWidth - kMargin - left, kRowHeight);
}

void UserInfoInputWindowController::clickOk()
{
    if (m_isTypeA) {
        const std::pair<const QLineEdit*, const char*> required[] = {
            {m_userIdText, "STR_USER_A_ALERT_NO_ID"},
            {m_nameText, "STR_USER_A_ALERT_NAME"},
            {m_telText, "STR_USER_A_ALERT_PHONE"},
        };
        // Stops at the first empty field in form order, so the user gets one message at a time and
        // the dialog stays open. Only emptiness is tested; a blank counts as text.
        for (const auto& [field, message] : required) {
            if (!field->text().isEmpty())
                continue;
            if (platform::UiServices* ui = platform::UiServices::instance()) {
                platform::AlertRequest request;
                request.message = userInfoText(message);
                request.buttons = {userInfoText("STR_COMMON_OK_BTN")};
                ui->alert(request);
            }
            // Returns even when there is no UI service to show the message, so an incomplete type
            // "A" identity is never stored.
            return;
        }
    }

    const IdentityKeys keys;
    // The new record replaces the old dictionary whole. Whatever is to survive must be copied from
    // here; other keys are dropped.
    const QVariantMap previous = server::storedDictionary(settings::kUserInfo).value_or(QVariantMap());
    QVariantMap info;
    if (m_isTypeA) {
        info.insert(keys.userId, m_userIdText->text());
        info.insert(keys.name, m_nameText->text());
        info.insert(keys.tel, m_telText->text());
        // Each form carries over the values it does not show, so an identity entered for one
        // office type is still there after a change to the other.
        info.insert(server::kActivationCode, storedText(previous, server::kActivationCode));
    } else {
        info.insert(keys.userId, storedText(previous, keys.userId));
        info.insert(keys.name, storedText(previous, keys.name));
        info.insert(keys.tel, storedText(previous, keys.tel));
        info.insert(server::kActivationCode, m_userIdText->text());
    }
    // The enciphered proof-server password lives in the same dictionary; the
    // identity does not replace it.
    const QString password = server::textValue(previous, keys.password);
    // Without a stored password the key stays absent rather than being added with an empty text.
    if (!password.isNull())
        info.insert(keys.password, password);

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kUserInfo, info);
    defaults.synchronize();
    // Ends exec only after the record is set, so code following the modal run already finds the
    // new identity.
    accept();
}

void UserInfoInputWindowController::clickLater()
{
    reject();
}

#pragma once

#include "server/TKRConfigurationSubView.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;

// An identity form of the user pane: offices of type "A" know their customers
// by user id, name and phone, other offices by one code. Both end in the
// proof-server password row, shown only for an office that works with the
// proof server. The password is kept enciphered in the store; the field masks
// it and the plain text is never logged.
class TKRConfigurationUserInfoSubView : public TKRConfigurationSubView {
public:
    // Shows the password row with the deciphered stored password when the
    // listed office of that id works with the proof server, else hides it; a
    // null id changes nothing.
    void setHiddenOfPasswordControlFromOfficeID(const QString& officeId);
    // Stores the identity as typed and, while the password row is shown, the
    // typed password enciphered (an empty field the cipher of the empty text).
    void saveConfigurationData() override;

    bool isTypeAForm() const { return m_isTypeA; }
    bool isPasswordRowShown() const { return m_passwordShown; }
    QLineEdit* userIdField() const { return m_userIdField; }
    // None in the one-field form.
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* telField() const { return m_telField; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    QLineEdit* passwordField() const { return m_passwordField; }

protected:
    // Lays the form out and fills it from the stored identity and office.
    TKRConfigurationUserInfoSubView(TKRConfigurationData& store, bool isTypeA, QWidget* parent);

private:
    void loadUserInfo();

    bool m_isTypeA;
    bool m_passwordShown = false;
    QGroupBox* m_userBox = nullptr;
    QLabel* m_userIdLabel = nullptr;
    QLineEdit* m_userIdField = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_telLabel = nullptr;
    QLineEdit* m_telField = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_passwordField = nullptr;
};

// The form of offices of type "A": user id, name, phone.
class TKRConfigurationJapanUserInfoSubView final : public TKRConfigurationUserInfoSubView {
public:
    explicit TKRConfigurationJapanUserInfoSubView(TKRConfigurationData& store, QWidget* parent = nullptr)
        : TKRConfigurationUserInfoSubView(store, true, parent)
    {
    }
};

// The form of every other office: one code.
class TKRConfigurationForeignUserInfoSubView final : public TKRConfigurationUserInfoSubView {
public:
    explicit TKRConfigurationForeignUserInfoSubView(TKRConfigurationData& store, QWidget* parent = nullptr)
        : TKRConfigurationUserInfoSubView(store, false, parent)
    {
    }
};

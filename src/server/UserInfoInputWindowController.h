#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the user's identity and stores it under "userinfo". Offices of type
// "A" know their customers by user id, name and phone; every other office by
// one id. The id is not verified here: it is stored, shown again for editing
// and sent as the user id.
//
// The window is loaded (its controls laid out for the office type) only when
// it is about to be shown, so a start with a complete identity never loads it.
// Later and closing store nothing.
class UserInfoInputWindowController : public QDialog {
public:
    explicit UserInfoInputWindowController(QWidget* parent = nullptr);

    // The start-up entry: runs the window when the identity is incomplete.
    void checkUserInfo();
    // The Tool menu entry: runs the window filled with the stored identity.
    void modifyUserInfo();

    // The stored office's "type" is exactly "A".
    static bool isTypeA();
    // The identity is incomplete: for type "A" any of id, name and phone
    // missing or empty, for other offices the id.
    static bool isFirst();

    // The OK button: checks the fields (type "A"), stores, ends with OK.
    void clickOk();
    // The later button (type "A" only).
    void clickLater();

    bool isWindowLoaded() const { return m_windowLoaded; }

protected:
    // Lays the window out for the stored office's type and, when editing,
    // fills the fields.
    void windowDidLoad();

    QLabel* m_userInfoInputLabel = nullptr;
    QLabel* m_userIdLabel = nullptr;
    QLineEdit* m_userIdText = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameText = nullptr;
    QLabel* m_telLabel = nullptr;
    QLineEdit* m_telText = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_laterButton = nullptr;
    bool m_forModify = false;

private:
    void runModal();
    // Places each field beside the widest of the labels left of it.
    void placeFields();

    bool m_windowLoaded = false;
    bool m_isTypeA = false;
};

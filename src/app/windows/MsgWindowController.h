#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// A message with OK and a do-not-show-again check box. Run with exec(): OK
// answers 1. Whether the box was ticked is the caller's to keep.
class MsgWindowController : public QDialog {
public:
    explicit MsgWindowController(QWidget* parent = nullptr);

    void setMessageText(const QString& text);
    void setCheckBoxText(const QString& text);
    bool checkboxButton() const;

    void onOKButton();

    QLabel* message() const { return m_strMessage; }
    QPushButton* okButton() const { return m_okButton; }
    QCheckBox* checkbox() const { return m_checkboxButton; }

private:
    QLabel* m_strMessage = nullptr;
    QPushButton* m_okButton = nullptr;
    QCheckBox* m_checkboxButton = nullptr;
};

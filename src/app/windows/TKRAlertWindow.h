#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// A warning with a title, a guidance text, OK and Cancel and an optional
// do-not-show-again check box; its presets are the same-folder warnings of
// saving. Run with exec(): OK answers 1, Cancel and closing 0. Whether the
// check box was ticked is the caller's to keep.
class TKRAlertWindow : public QDialog {
public:
    explicit TKRAlertWindow(QWidget* parent = nullptr);

    // The same-folder warnings 0-5; a type outside them sets only the check
    // box title (with withCheckBox), the other texts keep what they were.
    void setPresetControll(int type, bool withCheckBox);
    // The same-folder warnings 0-3 of making a book or page, naming the folder
    // that holds filePath.
    void setPresetControll(int type, const QString& filePath, bool withCheckBox);

    void setWindowTitleString(const QString& text);
    void setOKButtonTitle(const QString& text);
    void setCancelButtonTitle(const QString& text);
    void setGuidanceString(const QString& text);
    // A null text hides the check box.
    void setCheckboxTitle(const QString& text);
    void setCheckboxButton(bool checked);
    bool checkboxButton() const;

    virtual void onOKButton();
    virtual void onCancelButton();

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* guidanceLabel() const { return m_guidanceLabel; }
    QCheckBox* checkbox() const { return m_checkboxButton; }

private:
    void setPresetTexts(const QString& guidance, bool withCheckBox);

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_guidanceLabel = nullptr;
    QCheckBox* m_checkboxButton = nullptr;
};

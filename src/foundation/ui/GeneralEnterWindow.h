#pragma once

#include "foundation/ui/EnterValueCheck.h"
#include "foundation/ui/InputSource.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class NSTextInputSelectTextField;
class QLabel;
class QPushButton;

// A small modal dialog asking for one value: a title, a label in layouts 1 and
// 3 (beside the field in 1, above it in 3), the value field, OK and Cancel. OK
// closes it only when the text passes the chosen checks (EnterValueCheck); a
// failed check shows an alert unless the caller's own check is chosen, which
// reports its problems itself. Cancel, Escape and the close box answer 0.
//
//   auto dialog = GeneralEnterWindow::initWithType(3, window);
//   dialog->setCheckOption(EnterValueCheck::kMinusAndDigits);
//   dialog->setInputSourceRef(foundation::InputSource::AsciiCapable);
//   if (dialog->doModal(title, label, "100") == 1)
//       zoom = dialog->floatValue();
class GeneralEnterWindow : public QDialog {
public:
    using CheckMethod = std::function<bool(const QString& text)>;
    using EnterValueCheck = foundation::EnterValueCheck;

    // Null for a layout other than 1, 2 or 3.
    static std::unique_ptr<GeneralEnterWindow> initWithType(int panelType, QWidget* parent = nullptr);
    ~GeneralEnterWindow() override;

    int panelType() const { return m_panelType; }
    void setCheckOption(int checkOption) { m_check.checkOption = checkOption; }
    void setRangeMin(double min, double max)
    {
        m_check.min = min;
        m_check.max = max;
    }
    // The check of EnterValueCheck::kCustom: given the text, true accepts it.
    void setCustomCheckMethod(CheckMethod method) { m_check.customCheckMethod = std::move(method); }
    void setInputSourceRef(foundation::InputSource source);

    // Shows title, label and initial value and runs the dialog: 1 for OK with a
    // text that passed the checks, 0 for Cancel or closing. Hidden afterwards.
    int doModal(const QString& title, const QString& aLabelName, const QString& aDefaultValue);

    QString stringValue() const;
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;

    // OK: the checks, then the end of the run or the alert.
    void onOKButton();

    NSTextInputSelectTextField* valueText() const { return m_valueText; }
    QLabel* valueNameLabel() const { return m_valueNameLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    GeneralEnterWindow(int panelType, QWidget* parent);

private:
    void centre();

    int m_panelType;
    EnterValueCheck m_check;
    foundation::InputSource m_inputSourceRef = foundation::InputSource::Any;
    QLabel* m_valueNameLabel = nullptr;
    NSTextInputSelectTextField* m_valueText = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

#pragma once

#include "foundation/ui/NumberSpinBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;

// What the order-form window asks of every control it built: its id, a captured
// value and its kind. The window turns captured values into system values and
// checks them; it never reads a control's widget state for that.
class PdfFormControl {
public:
    enum UIType { Label = 0, Text = 1, PopUp = 2, Number = 3 };

    virtual ~PdfFormControl() = default;
    virtual QWidget* widget() = 0;
    virtual int UIType() const = 0;
    // Takes the control's current value as its captured value.
    virtual void setValueString() = 0;
    // The captured value; nullopt until captured (and always for a label).
    virtual std::optional<QString> getValueString() const { return m_valueString; }

    const QString& objectId() const { return m_objectId; }
    void setObjectId(const QString& id) { m_objectId = id; }
    // The name shown in the form's messages (QObject owns "objectName").
    const QString& fieldName() const { return m_objectName; }
    void setFieldName(const QString& name) { m_objectName = name; }
    const QString& omitaction() const { return m_omitaction; }
    void setOmitaction(const QString& omitaction) { m_omitaction = omitaction; }
    qint64 tabIndex() const { return m_tabIndex; }
    void setTabIndex(qint64 index) { m_tabIndex = index; }

    // The control's place in the form, y growing upwards from the bottom of the
    // form's document view, as the definition's frames are kept: a control keeps
    // its distance from the bottom when the document grows.
    const QRectF& formFrame() const { return m_formFrame; }
    void setFormFrame(const QRectF& frame) { m_formFrame = frame; }

protected:
    std::optional<QString> m_valueString;

private:
    QString m_objectId;
    QString m_objectName;
    QString m_omitaction;
    qint64 m_tabIndex = 0;
    QRectF m_formFrame;
};

// Static text of the form; it captures nothing.
class PdfLabelField : public QLineEdit, public PdfFormControl {
public:
    explicit PdfLabelField(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    int UIType() const override { return Label; }
    void setValueString() override {}
    std::optional<QString> getValueString() const override { return std::nullopt; }
};

// Text input with a character limit, a maximum length and allowed beginnings.
// A single line clips; a multiline field wraps words.
class PdfTextField : public QWidget, public PdfFormControl {
public:
    explicit PdfTextField(bool multiline = false, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    int UIType() const override { return Text; }
    void setValueString() override { m_valueString = text(); }

    bool isMultiline() const { return m_plain != nullptr; }
    QWidget* editor() const;
    QString text() const;
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    // The editor's selection: start and length in UTF-16 units.
    std::pair<int, int> selection() const;
    void setSelection(int location, int length);
    void setEditorFont(const QFont& font);
    void setColors(const QColor& text, const QColor& background);
    void setAlignment(Qt::Alignment alignment);

    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 length) { m_maxLength = length; }
    const QString& limitWay() const { return m_limitWay; }
    void setLimitWay(const QString& way) { m_limitWay = way; }
    const QString& limitType() const { return m_limitType; }
    void setLimitType(const QString& type) { m_limitType = type; }
    const QString& limitVal() const { return m_limitVal; }
    void setLimitVal(const QString& val) { m_limitVal = val; }
    const QString& prefixString() const { return m_prefixString; }
    void setPrefixString(const QString& prefix) { m_prefixString = prefix; }

    bool isMaxLength(const QString& text) const { return text.size() > m_maxLength; }
    // The character filter of the limit way, type and list.
    bool isCanInput(const QString& text) const;
    bool ValidateInput(const QString& text) const { return !isMaxLength(text) && isCanInput(text); }
    bool isDefinedLimitStrings() const { return isCanInput(text()); }

    // Called when the user starts editing and after every edit the user made
    // (not after setText).
    std::function<void(PdfTextField*)> onBeginEditing;
    std::function<void(PdfTextField*)> onTextChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userEdited();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    bool m_settingText = false;
    qint64 m_maxLength = 100;
    QString m_limitWay;
    QString m_limitType;
    QString m_limitVal;
    QString m_prefixString;
};

// A choice among options that carry values.
class PdfPopUpButton : public QComboBox, public PdfFormControl {
public:
    static inline const QString kOptionVal = QStringLiteral("val");
    static inline const QString kOptionDisp = QStringLiteral("disp");
    static inline const QString kOptionRefresh = QStringLiteral("refresh");

    explicit PdfPopUpButton(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    int UIType() const override { return PopUp; }
    // The selected option's value; nothing when there are no options.
    void setValueString() override;

    const QList<QVariantMap>& optionArray() const { return m_optionArray; }
    // Replaces the options and the shown texts; index 0 is selected.
    void setOptionArray(const QList<QVariantMap>& options);
    void selectItemFromValueString(const QString& value);

private:
    QList<QVariantMap> m_optionArray;
};

// An integer box with arrows.
class PdfNumberField : public NumberSpinBox, public PdfFormControl {
public:
    explicit PdfNumberField(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    int UIType() const override { return Number; }
    void setValueString() override { m_valueString = stringValue(); }
};

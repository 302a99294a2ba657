/*
 * The controls of the order form: a label, a text field, a choice list and a number box behind the
 * common PdfFormControl interface. A text field wraps either a single-line or a multiline editor,
 * and its methods branch on which of the two exists. Edits by the user and the start of editing
 * reach the form through two callbacks, while setText stays silent. The limit checks judge a text
 * but do not change it, so the caller decides what to do with a refused one.
 */
#include "output/PdfFormFields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// A hexadecimal digit's value from the low byte of the character; 0 for others.
int pdfFieldHexDigit(QChar c)
{
    const int byte = c.unicode() & 0xFF;
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return 0;
}

} // namespace

PdfLabelField::PdfLabelField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    // Keeps the Tab key from stopping at static text.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Not selectable: the mouse neither selects nor places a caret.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PdfTextField::PdfTextField(bool multiline, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (multiline) {
        m_plain = new QPlainTextEdit(this);
        m_plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_plain->setWordWrapMode(QTextOption::WordWrap);
        m_plain->setTabChangesFocus(true);
        layout->addWidget(m_plain);
        // textChanged also fires when the program sets the text, so m_settingText filters that
        // out. The line editor needs no such flag because textEdited reports user edits alone.
        QObject::connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                userEdited();
        });
    } else {
        m_line = new QLineEdit(this);
        layout->addWidget(m_line);
        QObject::connect(m_line, &QLineEdit::textEdited, this, [this] { userEdited(); });
    }
    // The filter reports the editor's focus to the form; the proxy passes a focus request on the
    // field to the editor inside it.
    editor()->installEventFilter(this);
    setFocusProxy(editor());
}

QWidget* PdfTextField::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_plain);
}

QString PdfTextField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void PdfTextField::setText(const QString& text)
{
    m_settingText = true;
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
    m_settingText = false;
}

void PdfTextField::setReadOnly(bool readOnly)
{
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_plain->setReadOnly(readOnly);
    // Read-only is neither editable nor selectable.
    editor()->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    // Has to follow setReadOnly, which sets interaction flags of its own and would leave read-only
    // text selectable.
    if (m_plain)
        m_plain->setTextInteractionFlags(readOnly ? Qt::NoTextInteraction : Qt::TextEditorInteraction);
}

// Without a selection both editors give the caret position and length 0, so the result can go
// straight back into setSelection.
std::pair<int, int> PdfTextField::selection() const
{
    if (m_line) {
        if (m_line->hasSelectedText())
            return {m_line->selectionStart(), m_line->selectionLength()};
        return {m_line->cursorPosition(), 0};
    }
    const QTextCursor cursor = m_plain->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void PdfTextField::setSelection(int location, int length)
{
    // Both values are cut to the text. With 5 characters, location 3 and length 9 become 3 and 2,
    // and location 8 becomes the end, 5, with length 0.
    const int size = int(text().size());
    location = std::clamp(location, 0, size);
    length = std::clamp(length, 0, size - location);
    if (m_line) {
        if (length > 0)
            m_line->setSelection(location, length);
        else
            m_line->setCursorPosition(location);
        return;
    }
    QTextCursor cursor = m_plain->textCursor();
    // The first call drops the anchor at the start, the second moves the caret and leaves the
    // anchor, which makes the range selected.
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    m_plain->setTextCursor(cursor);
}

void PdfTextField::setEditorFont(const QFont& font)
{
    editor()->setFont(font);
}

void PdfTextField::setColors(const QColor& text, const QColor& background)
{
    QPalette palette = editor()->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    editor()->setPalette(palette);
}

void PdfTextField::setAlignment(Qt::Alignment alignment)
{
    // A multiline editor ignores the alignment.
    if (m_line)
        m_line->setAlignment(alignment);
}

bool PdfTextField::isCanInput(const QString& text) const
{
    // An empty text or an empty list passes whatever the limit way says.
    if (text.isEmpty() || m_limitVal.isEmpty())
        return true;
    QString limits;
    if (m_limitType.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0) {
        // A list with half a pair cannot be read, so it refuses every text that is not empty.
        if (m_limitVal.size() % 2 != 0)
            return false;
        // Pairs from the end; 80-FF stand for U+0080 ... U+00FF.
        for (qsizetype i = m_limitVal.size() - 2; i >= 0; i -= 2)
            limits += QChar(char16_t(pdfFieldHexDigit(m_limitVal.at(i)) * 16 + pdfFieldHexDigit(m_limitVal.at(i + 1))));
    } else {
        limits = m_limitVal;
    }
    // With "allow" each character must be in the list, with "deny" none may be. The BINARY list
    // "4142" stands for A and B: "allow" then takes "AB" and refuses "AC", "deny" does the
    // reverse. An unknown way accepts the text.
    const bool allow = m_limitWay == QLatin1String("allow");
    if (!allow && m_limitWay != QLatin1String("deny"))
        return true;
    for (const QChar c : text) {
        if (limits.contains(c) != allow)
            return false;
    }
    return true;
}

bool PdfTextField::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; it goes on to the editor as usual.
    if (watched == editor() && event->type() == QEvent::FocusIn && onBeginEditing)
        onBeginEditing(this);
    return QWidget::eventFilter(watched, event);
}

void PdfTextField::userEdited()
{
    if (onTextChanged)
        onTextChanged(this);
}

PdfPopUpButton::PdfPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
}

void PdfPopUpButton::setValueString()
{
    const int index = currentIndex();
    // An empty list has the index -1, which clears the captured value instead of keeping an older
    // one.
    if (index < 0 || index >= m_optionArray.size())
        m_valueString.reset();
    else
        m_valueString = m_optionArray.at(index).value(kOptionVal).toString();
}

void PdfPopUpButton::setOptionArray(const QList<QVariantMap>& options)
{
    m_optionArray = options;
    // Connected slots hear nothing of the refill, not even of the step to index 0, so a caller
    // that depends on the new choice has to act itself.
    const QSignalBlocker quiet(this);
    clear();
    for (const QVariantMap& option : options)
        addItem(option.value(kOptionDisp).toString());
    if (!options.isEmpty())
        setCurrentIndex(0);
}

// The first option with the value wins; with no match the present choice stays. Signals are not
// blocked here, so a change of index is reported.
void PdfPopUpButton::selectItemFromValueString(const QString& value)
{
    for (qsizetype i = 0; i < m_optionArray.size(); ++i) {
        if (m_optionArray.at(i).value(kOptionVal).toString() == value) {
            setCurrentIndex(int(i));
            return;
        }
    }
}

PdfNumberField::PdfNumberField(QWidget* parent)
    : NumberSpinBox(parent)
{
    floatMode(false);
    setValueWraps(false);
}

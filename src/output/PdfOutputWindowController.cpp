/*
 * Builds a modal order form from an XML definition, checks what the user entered and hands the
 * result to a task that writes a PDF. createUI reads the definition and buildFromRoot turns its
 * elements into controls, which m_controls keeps for layout, checking and value collection.
 * Choosing a pop-up option that names another definition captures the values, publishes them as
 * temporary system values and builds the form anew. The OK button runs outputPdf, whose order
 * matters: values are captured and published first, then checked, then the output definitions are
 * loaded, and a path is asked for before anything is stored or written.
 */
#include "output/PdfOutputWindowController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TextValues.h"
#include "foundation/ui/CTextField.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/BookShellServices.h"
#include "model/book/TKRAlbumObject.h"
#include "output/OutputShellServices.h"
#include "output/PdfFormFields.h"
#include "output/PdfOutputPIController.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredRecords.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room below the form for the buttons, and the form's height limit when the
// settings give none.
constexpr int kOrderFormButtonBand = 60;
constexpr int kOrderFormDefaultLimit = 688;
// The order-form save panel.
constexpr int kOrderPdfSavePanel = 3;

QString orderFormText(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

// The localised message with each "%@" taking the next argument; arguments
// are never scanned again.
QString orderFormMessage(const char* key, const QStringList& arguments)
{
    const QString format = orderFormText(key);
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A "%@" with no argument left is copied as it stands, and surplus arguments are dropped.
        // For example "%@: max %@" with {"Name", "10"} gives "Name: max 10".
        if (format.at(i) == QLatin1Char('%') && i + 1 < format.size() && format.at(i + 1) == QLatin1Char('@')
            && next < arguments.size()) {
            out += arguments.at(next++);
            ++i;
        } else {
            out += format.at(i);
        }
    }
    return out;
}

// The callers that ask a question list the confirming button first and go on only when the result
// is 0. The others show a single button and ignore the result.
int orderFormAlert(const char* titleKey, const QString& message, const QStringList& buttonKeys)
{
    return platform::alertWithButtonKeys(orderFormText(titleKey), message, buttonKeys);
}

// A definition's font sizes are in the unit of its bounds, points of a 72-dpi
// screen, which are device-independent pixels here: taken as point sizes they
// would come out a third larger at 96 dpi and overrun their controls.
QFont orderFormFont(const QString& name, int size)
{
    QFont font(name);
    // QFont::setPixelSize rejects sizes of 0 and below, so such a size becomes 1 pixel.
    font.setPixelSize(std::max(1, size));
    return font;
}

// An empty optional means that the text could not be resolved, which is different from resolving
// to an empty string. Callers that need a value test for it; the others go through
// orderFormResolvedOrEmpty.
std::optional<QString> orderFormResolved(const QString& text)
{
    return TKRSystemValues::sharedInstance().getStrFromParamElement(text);
}

QString orderFormResolvedOrEmpty(const QString& text)
{
    return orderFormResolved(text).value_or(QString());
}

// "RRGGBB"; anything else is the fallback.
QColor orderFormColor(const QString& text, const QColor& fallback)
{
    // The length test also sends an absent attribute to the fallback and keeps short numbers such
    // as "FFF" from being read as a colour. "FF8000" parses to 0xFF8000, and the OR below fills in
    // the alpha byte.
    if (text.size() != 6)
        return fallback;
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : fallback;
}

// The four numbers of "bounds" (x, y, width, height, y downwards); missing ones
// are 0, and each is bounded as a window coordinate, so that placing the
// control converts no number beyond the window system's range.
QRectF orderFormBounds(const QString& text)
{
    // "10, 20, 100, 24" gives x 10, y 20, width 100 and height 24. Blanks around a number are
    // trimmed, and numbers after the fourth are ignored.
    const QStringList parts = text.split(QLatin1Char(','));
    double values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        values[i] = foundation::WindowMetrics::boundedCoordinate(foundation::doubleValue(parts.at(i).trimmed()));
    return {values[0], values[1], values[2], values[3]};
}

// A width or height of the form's "area", within the window system's range
// (so the form's own arithmetic stays within int as well).
int orderFormAreaLength(const QString& text)
{
    // The value is bounded before the cast to int, and a negative length becomes 0, so the sums
    // made with it later start from a usable size.
    return int(std::max(0.0, foundation::WindowMetrics::boundedCoordinate(foundation::intValue(text))));
}

// A definition name from the book index, appended as a path component.
QString orderFormDefinitionPath(const QString& stored)
{
    // cleanPath folds ".." steps away, so a caller that wants to refuse them has to look at the
    // stored name, as selectPopUp does, and not at the path returned here.
    return QDir::cleanPath(TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + stored);
}

void orderFormUnreadable(const QString& path)
{
    settings::DefinitionXml::alertFailure(settings::kLangErrXmlReadFailed, path);
}

// A template whose last "%" or backslash has nothing after it.
bool orderFormTemplateEndsOpen(const QString& text)
{
    if (text.endsWith(QLatin1Char('%')))
        return true;
    // Backslashes pair up from the left of the closing run: two at the end are one escaped
    // backslash and complete, one or three leave an escape without its character.
    // pdfStrFromXmlDefinedStr would silently drop that last backslash.
    qsizetype backslashes = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && text.at(i) == QLatin1Char('\\'); --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

Qt::Alignment orderFormAlignment(const QString& text, bool ignoreCase, Qt::Alignment fallback)
{
    // Labels pass true for ignoreCase and number fields pass false, so "center" centres a label
    // but leaves a number field at its fallback, the right edge. An absent or unknown value also
    // gives the fallback.
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (text.compare(QLatin1String("LEFT"), cs) == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (text.compare(QLatin1String("RIGHT"), cs) == 0)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (text.compare(QLatin1String("CENTER"), cs) == 0)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return fallback;
}

void orderFormWidgetColors(QWidget* widget, const QColor& text, const QColor& background)
{
    // Widgets draw with different palette roles: an edit field uses Text on Base, a button
    // ButtonText on Button, a label WindowText. Setting them together lets one helper serve
    // labels, pop-ups and the editor inside a number field.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// Works out the horizontal places of the two buttons from widths alone, without touching a widget;
// placeButtons applies the result.
PdfOutputWindowController::ButtonPlacement PdfOutputWindowController::buttonPlacement(int windowWidth,
                                                                                       int cancelWidth, int okWidth)
{
    ButtonPlacement placement;
    // The narrowest row that keeps the preferred widths: the margins and gaps add up to 64, the
    // same 64 that the narrow case subtracts below.
    const int needed = cancelWidth + 20 + 24 + okWidth + 20;
    if (needed > windowWidth) {
        // Both buttons share what is left equally. A window 200 wide gives each (200 - 64) / 2 =
        // 68, with Cancel at 20 and OK at 112, which ends at 180 and leaves a margin of 20.
        const int width = (windowWidth - 64) / 2;
        placement.cancelWidth = placement.okWidth = width;
        placement.cancelX = 20;
        placement.okX = 20 + width + 24;
    } else {
        placement.cancelWidth = cancelWidth;
        placement.okWidth = okWidth;
        // The pair is set around the middle of the window. With a width of 400 and buttons of 80,
        // OK starts at 232 and Cancel at 232 - 24 - 80 - 20 = 108.
        placement.okX = windowWidth / 2 + 32;
        placement.cancelX = placement.okX - 24 - cancelWidth - 20;
    }
    return placement;
}

PdfOutputWindowController::PdfOutputWindowController(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    m_scrollArea = new QScrollArea(this);
    // The document keeps the size that buildFromRoot gives it. A resizable widget would be fitted
    // to the viewport, and the control frames, which depend on the document's height, would no
    // longer match.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // It needs no parent here, because QScrollArea::setWidget takes ownership of it.
    m_documentView = new QWidget;
    m_scrollArea->setWidget(m_documentView);
    m_cancelButton = new QPushButton(orderFormText("STR_PDF_CANCEL_BTN"), this);
    m_okButton = new QPushButton(orderFormText("STR_PDF_OK_BTN"), this);
    // Return triggers OK. Buttons in a dialog are auto-default unless told otherwise, so Cancel
    // has this switched off below; with focus on it, it would otherwise take over the Return key.
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, [this] { outputPdf(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    setWindowTitle(orderFormText("STR_PDF_TITLE"));
    // A starting size that holds until an "area" element sets the real one, and stays if the
    // definition cannot be read.
    resize(400, 300);

    // Has to come after both buttons and the document view exist, since building the form resizes
    // the one and places the others.
    createUI();
    // Without the shell or an open album the page array keeps its initial state, and the form
    // still opens.
    if (const OutputShellServices* shell = OutputShellServices::instance()) {
        if (const std::shared_ptr<TKRAlbumObject> album = shell->getAlbumObject())
            m_pageArray = album->getPageArray();
    }
}

PdfOutputWindowController::~PdfOutputWindowController()
{
    // The task was created with this window as its argument, so it goes first, while the controls
    // still exist. The temporary values published by setTmpData are released last.
    m_task.reset();
    clearControls();
    TKRSystemValues::sharedInstance().releaseSystemValueTmp();
}

void PdfOutputWindowController::clearControls()
{
    m_firstResponder = nullptr;
    // The list is emptied before the first delete, so that code running while a widget is
    // destroyed finds no dangling pointer in m_controls.
    const QList<PdfFormControl*> controls = std::exchange(m_controls, {});
    for (PdfFormControl* control : controls)
        delete control->widget();
}

// Replaces the whole form. It serves both the first build and a refresh; m_refresh decides whether
// the path comes from the chosen pop-up option or from the user defaults.
void PdfOutputWindowController::createUI()
{
    clearControls();
    const QString path =
        m_refresh ? m_refreshPath
                  : TKRUtils::xmlRootFolderPath() + platform::UserDefaults::standard().string(settings::kUIFilePath);
    const std::optional<settings::DefinitionXmlElement> root = settings::DefinitionXml::readVerified(path);
    // Without a readable definition the form stays empty. The buttons still get their places from
    // resizeEvent.
    if (!root)
        return;
    if (!buildFromRoot(*root)) {
        // Half a form is no form: nothing of a malformed definition stays.
        clearControls();
        orderFormUnreadable(path);
        return;
    }
    placeButtons();
}

// Elements take effect in document order. A "font" serves only the controls after it, and "area"
// has to come before the controls, because appendControl turns their y upside down with the height
// the document has at that moment. Elements with other names are skipped. The result is false when
// an option of a "select" has a value that does not resolve; createUI then clears what was built
// so far.
bool PdfOutputWindowController::buildFromRoot(const settings::DefinitionXmlElement& root)
{
    // Used only to find the control that gets the first focus. Text and number fields with a
    // "tabindex" enter it; when two share an index, the later one replaces the earlier.
    QMap<QString, PdfFormControl*> tabOrder;
    std::optional<QFont> defaultFont;
    const QColor windowBackground = palette().color(QPalette::Window);
    // Name and size count only as a pair: if one is absent, the current default font applies. With
    // no default either, the result is empty and the widget keeps its own font.
    const auto controlFont = [&defaultFont](const settings::DefinitionXmlElement& element) -> std::optional<QFont> {
        const QString name = element.attribute(QStringLiteral("font-name"));
        const QString size = element.attribute(QStringLiteral("font-size"));
        if (!name.isNull() && !size.isNull())
            return orderFormFont(name, foundation::intValue(size));
        return defaultFont;
    };
    const auto colors = [&windowBackground](const settings::DefinitionXmlElement& element) {
        return std::make_pair(orderFormColor(element.attribute(QStringLiteral("color")), Qt::black),
                              orderFormColor(element.attribute(QStringLiteral("bgcolor")), windowBackground));
    };

    for (const settings::DefinitionXmlElement& element : root.children) {
        const QString id = element.attribute(QStringLiteral("id"));
        const QString tabindex = element.attribute(QStringLiteral("tabindex"));
        const bool fixed = element.attribute(QStringLiteral("fixed")) == QLatin1String("true");
        if (element.name == QLatin1String("area")) {
            const int width = orderFormAreaLength(element.attribute(QStringLiteral("width")));
            const int height = orderFormAreaLength(element.attribute(QStringLiteral("height")));
            const QVariant limitValue = TKRSystemSettings::sharedInstance()
                                            .systemSettingTKRDic()
                                            .value(QStringLiteral("PDF"))
                                            .toMap()
                                            .value(QStringLiteral("VERTICAL_LIMIT"));
            const int limit = limitValue.isValid() ? foundation::intValue(limitValue) : kOrderFormDefaultLimit;
            // The limit caps the window, not the document, so a taller form scrolls. With a limit
            // of 688, a form 900 high gets a window of 748 and a document of 960. The document is
            // extended by the band too, so that its last controls can scroll clear of the buttons,
            // which lie over the scroll area.
            resize(width, std::min(limit, height) + kOrderFormButtonBand);
            m_documentView->resize(width, height + kOrderFormButtonBand);
            placeControls();
            m_scrollArea->verticalScrollBar()->setValue(0);
        } else if (element.name == QLatin1String("font")) {
            // Name and size of this element may be parameters and are resolved first, while
            // "font-name" and "font-size" on a control are taken literally.
            defaultFont = orderFormFont(orderFormResolvedOrEmpty(element.attribute(QStringLiteral("name"))),
                                        foundation::intValue(orderFormResolvedOrEmpty(element.attribute(QStringLiteral("size")))));
        } else if (element.name == QLatin1String("label")) {
            auto* label = new PdfLabelField(m_documentView);
            label->setObjectId(id);
            label->setText(orderFormResolvedOrEmpty(element.text));
            label->setAlignment(orderFormAlignment(element.attribute(QStringLiteral("text-align")), true,
                                                   Qt::AlignLeft | Qt::AlignVCenter));
            const auto [text, background] = colors(element);
            orderFormWidgetColors(label, text, background);
            if (const std::optional<QFont> font = controlFont(element))
                label->setFont(*font);
            appendControl(label, element);
        } else if (element.name == QLatin1String("input")) {
            auto* field = new PdfTextField(element.attribute(QStringLiteral("multiline")) == QLatin1String("true"),
                                           m_documentView);
            field->setObjectId(id);
            field->setText(orderFormResolvedOrEmpty(element.attribute(QStringLiteral("val"))));
            field->setReadOnly(fixed);
            const auto [text, background] = colors(element);
            // A fixed field ignores its own colours and is drawn black on the window background,
            // so that it reads as plain text and not as something to fill in.
            if (fixed)
                field->setColors(Qt::black, windowBackground);
            else
                field->setColors(text, background);
            if (const std::optional<QFont> font = controlFont(element))
                field->setEditorFont(*font);
            field->setTabIndex(foundation::integerValue(tabindex));
            const QString maxLength = element.attribute(QStringLiteral("maxlength"));
            field->setMaxLength(maxLength.isNull() ? 100 : foundation::integerValue(maxLength));
            field->setOmitaction(element.attribute(QStringLiteral("omitaction")));
            field->setFieldName(element.attribute(QStringLiteral("name")));
            const QString prefix = orderFormResolvedOrEmpty(element.attribute(QStringLiteral("prefix")));
            field->setPrefixString(prefix);
            // Only the first child counts as the limit. Its element name says how to treat the
            // listed characters, and inputCheck compares it with "allow" to choose the message.
            if (!element.children.isEmpty()) {
                const settings::DefinitionXmlElement& limit = element.children.first();
                field->setLimitWay(limit.name);
                field->setLimitType(limit.attribute(QStringLiteral("type")));
                field->setLimitVal(orderFormResolvedOrEmpty(limit.attribute(QStringLiteral("val"))));
            }
            // Connected after the initial text is set, so the value from the definition is not run
            // through controlTextDidChange as if the user had typed it.
            field->onBeginEditing = [this](PdfTextField* edited) { controlTextDidBeginEditing(edited); };
            field->onTextChanged = [this](PdfTextField* edited) { controlTextDidChange(edited); };
            if (!tabindex.isNull())
                tabOrder.insert(tabindex, field);
            appendControl(field, element);
        } else if (element.name == QLatin1String("select")) {
            QList<QVariantMap> options;
            for (const settings::DefinitionXmlElement& option : element.children) {
                const std::optional<QString> value = orderFormResolved(option.attribute(QStringLiteral("val")));
                // Checked before the pop-up is created, so giving up here leaves no half-filled
                // control behind. An unresolved display text is milder and becomes an empty entry.
                if (!value)
                    return false;
                const QString refresh = option.attribute(QStringLiteral("refresh"));
                options << QVariantMap{{PdfPopUpButton::kOptionVal, *value},
                                       {PdfPopUpButton::kOptionRefresh, refresh.isNull() ? QString() : refresh},
                                       {PdfPopUpButton::kOptionDisp, orderFormResolvedOrEmpty(option.text)}};
            }
            auto* popUp = new PdfPopUpButton(m_documentView);
            popUp->setObjectId(id);
            popUp->setOptionArray(options);
            if (const std::optional<QString> selected = orderFormResolved(element.attribute(QStringLiteral("val")));
                selected && !element.attribute(QStringLiteral("val")).isNull())
                popUp->selectItemFromValueString(*selected);
            // This comes after the selection by value and overrides it, so the pop-up that started
            // a refresh keeps the option just chosen. The range is checked because the new
            // definition may list fewer options under the same id.
            if (m_refresh && id == m_refreshID && m_refreshIndex >= 0 && m_refreshIndex < options.size())
                popUp->setCurrentIndex(m_refreshIndex);
            popUp->setEnabled(!fixed);
            const auto [text, background] = colors(element);
            if (fixed)
                orderFormWidgetColors(popUp, Qt::black, windowBackground);
            else
                orderFormWidgetColors(popUp, text, background);
            if (const std::optional<QFont> font = controlFont(element))
                popUp->setFont(*font);
            popUp->setTabIndex(foundation::intValue(tabindex));
            popUp->setOmitaction(element.attribute(QStringLiteral("omitaction")));
            popUp->setFieldName(element.attribute(QStringLiteral("name")));
            // QComboBox emits activated only when the user picks an entry. The selections made
            // above while building therefore cannot start another refresh.
            connect(popUp, &QComboBox::activated, this, [this, popUp] { selectPopUp(popUp); });
            appendControl(popUp, element);
        } else if (element.name == QLatin1String("number")) {
            auto* number = new PdfNumberField(m_documentView);
            number->setObjectId(id);
            const int initial = foundation::intValue(orderFormResolvedOrEmpty(element.attribute(QStringLiteral("val"))));
            const int minValue = foundation::intValue(element.attribute(QStringLiteral("minvalue")));
            const int maxValue = foundation::intValue(element.attribute(QStringLiteral("maxvalue")));
            number->setIntValue(initial);
            number->setMinValue(minValue, maxValue);
            // The starting value is set again, now held within the limits: with 1 to 99, a value
            // of 0 becomes 1 and 120 becomes 99.
            number->setIntValue(initial < minValue ? minValue : (initial > maxValue ? maxValue : initial));
            const auto [text, background] = colors(element);
            orderFormWidgetColors(number->textField(), text, background);
            number->textField()->setAlignment(orderFormAlignment(element.attribute(QStringLiteral("text-align")),
                                                                 false, Qt::AlignRight | Qt::AlignVCenter));
            if (const std::optional<QFont> font = controlFont(element))
                number->textField()->setFont(*font);
            number->setTabIndex(foundation::intValue(tabindex));
            number->setFieldName(element.attribute(QStringLiteral("name")));
            if (!tabindex.isNull())
                tabOrder.insert(tabindex, number);
            appendControl(number, element);
        }
    }

    if (!tabOrder.isEmpty()) {
        QStringList keys = tabOrder.keys();
        // Indexes are compared as text, so "10" comes before "2", and numbers sort in numeric
        // order only when they have the same length, as in "02" and "10".
        std::sort(keys.begin(), keys.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        m_firstResponder = tabOrder.value(keys.first());
        m_firstResponder->widget()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Adds a finished control to the form. From here on the control takes part in layout, checking and
// value collection, all of which walk m_controls.
void PdfOutputWindowController::appendControl(PdfFormControl* control, const settings::DefinitionXmlElement& element)
{
    const QRectF bounds = orderFormBounds(element.attribute(QStringLiteral("bounds")));
    const double height = m_documentView->height();
    // The definition counts y from the top, the stored frame from the bottom. In a document 560
    // high, a control with y 20 and height 24 is stored with y 560 - 44 = 516, and placeControls
    // turns this back into 20.
    control->setFormFrame(QRectF(bounds.x(), height - (bounds.y() + bounds.height()), bounds.width(), bounds.height()));
    m_controls << control;
    placeControls();
    // Qt leaves a child hidden when it is added to a parent that is already visible, which is the
    // case when a refresh builds the form again.
    control->widget()->show();
}

void PdfOutputWindowController::placeControls()
{
    // The frames count from the document's bottom; widgets from its top.
    const double height = m_documentView->height();
    // Geometry is recomputed from the stored frames each time, and rounding to whole pixels
    // happens only in the result, so repeated calls do not let a control drift.
    for (PdfFormControl* control : std::as_const(m_controls)) {
        const QRectF frame = control->formFrame();
        control->widget()->setGeometry(
            QRectF(frame.x(), height - (frame.y() + frame.height()), frame.width(), frame.height()).toRect());
    }
}

void PdfOutputWindowController::placeButtons()
{
    const ButtonPlacement placement =
        buttonPlacement(width(), m_cancelButton->sizeHint().width(), m_okButton->sizeHint().width());
    const int cancelHeight = m_cancelButton->sizeHint().height();
    const int okHeight = m_okButton->sizeHint().height();
    m_cancelButton->setGeometry(placement.cancelX, height() - 20 - cancelHeight, placement.cancelWidth, cancelHeight);
    m_okButton->setGeometry(placement.okX, height() - 20 - okHeight, placement.okWidth, okHeight);
    // The scroll area covers the whole window, so the buttons have to be lifted above it to be
    // seen and clicked.
    m_cancelButton->raise();
    m_okButton->raise();
}

void PdfOutputWindowController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_scrollArea->setGeometry(rect());
    placeButtons();
}

// Exchanges the form for the one named by the chosen option. The checks come first, and each of
// them returns before anything has changed, so the current form stays usable.
void PdfOutputWindowController::selectPopUp(PdfPopUpButton* popUp)
{
    const int index = popUp->currentIndex();
    if (index < 0 || index >= popUp->optionArray().size())
        return;
    const QString refresh = popUp->optionArray().at(index).value(PdfPopUpButton::kOptionRefresh).toString();
    // Most of the form's state is untouched for an option without a "refresh" name: the choice
    // simply stays selected.
    if (refresh.isEmpty())
        return;
    // The name comes from the definition: it stays inside the definition folder.
    if (QDir::isAbsolutePath(refresh) || refresh.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return;
    // The test above looks at whole path components: "../x" and "a/../b" are refused, while a name
    // such as "a..b" passes.
    const QString path = orderFormDefinitionPath(refresh);
    if (!QFileInfo(path).isFile())
        return;
    m_refreshPath = path;
    // Id and index are noted now, because the pop-up is gone by the time buildFromRoot restores
    // the choice in its successor.
    m_refreshID = popUp->objectId();
    m_refreshIndex = index;
    setValueStringXMLDefineControlls();
    setTmpData();
    // True only while createUI runs below. It makes createUI read m_refreshPath and buildFromRoot
    // restore the chosen option.
    m_refresh = true;
    // The pop-up that asked goes with the old form; the event that called us
    // still runs inside it.
    for (PdfFormControl* control : std::as_const(m_controls))
        control->widget()->hide();
    // Emptying m_controls keeps clearControls, which createUI calls first, from deleting these
    // widgets at once. deleteLater waits until control is back in the event loop, when the
    // pop-up's signal has finished.
    const QList<PdfFormControl*> old = std::exchange(m_controls, {});
    for (PdfFormControl* control : old)
        control->widget()->deleteLater();
    createUI();
    m_refresh = false;
    // The temporary values are needed only while the new definition is resolved. outputPdf
    // publishes its own set later.
    TKRSystemValues::sharedInstance().releaseSystemValueTmp();
}

void PdfOutputWindowController::controlTextDidBeginEditing(PdfTextField* field)
{
    // Holds the last accepted text of the field being edited. One string serves all the fields, so
    // it has to be set anew whenever editing begins in another one.
    m_tmpTextString = field->text();
}

void PdfOutputWindowController::controlTextDidChange(PdfTextField* field)
{
    const auto [location, length] = field->selection();
    const QString text = field->text();
    // An invalid change is also let through when the saved text was itself invalid. Otherwise a
    // field that starts with a bad value could never be corrected step by step.
    if (field->ValidateInput(text) || !field->ValidateInput(m_tmpTextString)) {
        m_tmpTextString = text;
        return;
    }
    // The rejected character has already moved the caret one place on, so it goes back by one.
    // Typing "a" after "12" gives "12a" with the caret at 3; the text returns to "12" and the
    // caret to 2.
    qint64 caret = m_tmpTextString.isEmpty() ? 0 : std::max(0, location - 1);
    caret = std::min(caret, field->maxLength());
    // Should this report a change again, that call ends in the first branch, because the saved
    // text is known to be valid here.
    field->setText(m_tmpTextString);
    field->setSelection(int(caret), length);
}

std::optional<QString> PdfOutputWindowController::messageName(const PdfFormControl& control) const
{
    // When the name does not resolve, the alerts in inputCheck appear with an empty message,
    // except the one for the prefix, which uses an empty name.
    return orderFormResolved(control.fieldName());
}

// Goes through the form twice. The first pass stops at the first hard error and only collects the
// warnings; the second asks about them one by one. So nobody has to confirm warnings and then meet
// an error further down. Labels and number fields are not checked. The values must have been
// captured beforehand, as outputPdf does.
bool PdfOutputWindowController::inputCheck()
{
    const QStringList okButton{QStringLiteral("STR_PDF_OK_BTN")};
    QList<const PdfFormControl*> warnings;
    for (const PdfFormControl* control : std::as_const(m_controls)) {
        const int type = control->UIType();
        if (type != PdfFormControl::Text && type != PdfFormControl::PopUp)
            continue;
        const std::optional<QString> name = messageName(*control);
        const std::optional<QString> captured = control->getValueString();
        if (type == PdfFormControl::Text) {
            const auto* field = static_cast<const PdfTextField*>(control);
            if (!field->prefixString().isEmpty()) {
                // The prefix is a comma-separated list of alternatives: with "03,06" the text has
                // to start with one of the two. An empty text fails here as well, before
                // "omitaction" is looked at.
                const QStringList prefixes = field->prefixString().split(QLatin1Char(','));
                const bool matches = captured && std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) {
                                         return captured->startsWith(p);
                                     });
                if (!matches) {
                    orderFormAlert("STR_PDF_OUTPUT_INPUT_PREFIX_TITLE",
                                   orderFormMessage("STR_PDF_OUTPUT_INPUT_PREFIX_MSG",
                                                    {name.value_or(QString()), field->prefixString()}),
                                   okButton);
                    return false;
                }
            }
            if (!field->isDefinedLimitStrings()) {
                const char* key = field->limitWay() == QLatin1String("allow")
                                      ? "STR_PDF_OUTPUT_INPUT_UNDIFINEDSTRING_MSG_ALLOW"
                                      : "STR_PDF_OUTPUT_INPUT_UNDIFINEDSTRING_MSG_DENY";
                orderFormAlert("STR_PDF_OUTPUT_INPUT_UNDIFINEDSTRING_TITLE",
                               name ? orderFormMessage(key, {*name, field->limitVal()}) : QString(), okButton);
                return false;
            }
            if (field->isMaxLength(field->text())) {
                orderFormAlert("STR_PDF_OUTPUT_LIMITOVER_TITLE",
                               name ? orderFormMessage("STR_PDF_OUTPUT_LIMITOVER_MSG",
                                                       {*name, QString::number(field->maxLength())})
                                    : QString(),
                               okButton);
                return false;
            }
        }
        if (control->omitaction().isEmpty())
            continue;
        // The first option of a pop-up counts as no choice, whatever its value, so a definition
        // that uses "omitaction" needs its placeholder in first place.
        const bool empty = (captured && captured->isEmpty())
                           || (type == PdfFormControl::PopUp
                               && static_cast<const PdfPopUpButton*>(control)->currentIndex() == 0);
        if (!empty)
            continue;
        // "CRITICAL" matches in any case, "WARNING" below only as written. With another value an
        // empty field passes.
        if (control->omitaction().compare(QLatin1String("CRITICAL"), Qt::CaseInsensitive) == 0) {
            orderFormAlert("STR_PDF_OUTPUT_ERR_TITLE",
                           name ? orderFormMessage("STR_PDF_OUTPUT_ERR_MSG", {*name}) : QString(), okButton);
            return false;
        }
        if (control->omitaction() == QLatin1String("WARNING"))
            warnings << control;
    }
    for (const PdfFormControl* control : std::as_const(warnings)) {
        const std::optional<QString> name = messageName(*control);
        const int answer =
            orderFormAlert("STR_PDF_OUTPUT_WARNING_TITLE",
                           name ? orderFormMessage("STR_PDF_OUTPUT_WARNING_MSG", {*name}) : QString(),
                           {QStringLiteral("STR_PDF_OK_BTN"), QStringLiteral("STR_PDF_CANCEL_BTN")});
        if (answer != 0)
            return false;
    }
    return true;
}

bool PdfOutputWindowController::setXmlDefine()
{
    // Cleared first, so that a failed load cannot leave the definitions of an earlier attempt in
    // place. The task created here is kept, and outputPdf runs the same one.
    m_xmlDefineArray.clear();
    if (!m_task)
        m_task = std::make_unique<PdfOutputPIController>(this);
    if (!m_task->setXmlDefine())
        return false;
    m_xmlDefineArray = m_task->xmlDefineArray();
    return true;
}

// Reads the file name, fonts and content streams of the order form. Everything is gathered in
// local lists and handed to the members only at the end, so a failure halfway leaves the font and
// stream lists empty, not partly filled.
bool PdfOutputWindowController::setOrderFormDefine()
{
    m_pdfFontArray.clear();
    m_orderFormDefineArray.clear();
    const QString path =
        orderFormDefinitionPath(platform::UserDefaults::standard().string(settings::kOrderFormFilePath));
    const std::optional<settings::DefinitionXmlElement> root = settings::DefinitionXml::readVerified(path);
    if (!root)
        return false;
    if (root->name != QLatin1String("orderform"))
        return true;

    std::optional<QString> fileName;
    QList<QVariantMap> fonts;
    QList<QVariantMap> streams;
    for (const settings::DefinitionXmlElement* file : root->childrenNamed(QStringLiteral("file"))) {
        const QList<const settings::DefinitionXmlElement*> params = file->childrenNamed(QStringLiteral("file-param"));
        if (params.isEmpty())
            continue;
        QVariantList values;
        // Runs parallel to values: each parameter adds one entry to both, with an empty type where
        // the attribute is absent, so that the positions keep matching.
        QStringList types;
        for (const settings::DefinitionXmlElement* param : params) {
            const std::optional<QString> value = orderFormResolved(param->text);
            if (!value) {
                orderFormUnreadable(path);
                return false;
            }
            values << *value;
            const QString type = param->attribute(QStringLiteral("type"));
            types << (type.isNull() ? QString() : type);
        }
        const QString name = TKRUtils::stringWithFormat(file->attribute(QStringLiteral("name")), values, types);
        // With several "file" elements, the last one that yields a name wins.
        if (!name.isNull())
            fileName = name;
    }
    for (const settings::DefinitionXmlElement* font : root->childrenNamed(QStringLiteral("font"))) {
        QVariantMap record;
        for (const QString& key : {PdfOutputPIController::kFontId, PdfOutputPIController::kFontName,
                                   PdfOutputPIController::kFontSubtype, PdfOutputPIController::kFontEncoding}) {
            // These four attributes are required: one that is absent or does not resolve rejects
            // the whole definition. The two read afterwards are optional and become empty strings.
            const std::optional<QString> value = orderFormResolved(font->attribute(key));
            if (font->attribute(key).isNull() || !value) {
                orderFormUnreadable(path);
                return false;
            }
            record.insert(key, *value);
        }
        for (const QString& key : {PdfOutputPIController::kFontDescendantFonts, PdfOutputPIController::kFontDescriptor})
            record.insert(key, orderFormResolvedOrEmpty(font->attribute(key)));
        fonts << record;
    }
    const QList<const settings::DefinitionXmlElement*> streamElements = root->childrenNamed(QStringLiteral("stream"));
    // There would be nothing to draw without a stream, so the output stops here.
    if (streamElements.isEmpty())
        return false;
    for (const settings::DefinitionXmlElement* stream : streamElements) {
        const settings::DefinitionXmlElement* item = stream->firstChild(QStringLiteral("item"));
        if (!item || orderFormTemplateEndsOpen(item->text)) {
            orderFormUnreadable(path);
            return false;
        }
        QVariantList params;
        for (const settings::DefinitionXmlElement* param : stream->childrenNamed(QStringLiteral("param"))) {
            const QString encoding = param->attribute(QStringLiteral("encoding"));
            const std::optional<QString> value = orderFormResolved(param->text);
            if (!value)
                continue;
            // The two conversions belong together. For "(a)" escapePdfString puts two backslashes
            // before each bracket, and pdfStrFromXmlDefinedStr reduces each pair to one, which is
            // how a bracket is escaped in a PDF string. An encoding of -1 means that none was
            // given.
            params << QVariantMap{
                {PdfOutputPIController::kOrderFormParam, pdfStrFromXmlDefinedStr(escapePdfString(*value))},
                {PdfOutputPIController::kOrderFormEncoding, encoding.isNull() ? -1 : foundation::intValue(encoding)}};
        }
        // The template is only unescaped, not escaped first: its brackets are PDF syntax, and it
        // may write line breaks as a backslash and "n".
        streams << QVariantMap{{PdfOutputPIController::kOrderFormItem, pdfStrFromXmlDefinedStr(item->text)},
                               {PdfOutputPIController::kOrderFormParam, params}};
    }
    if (fileName)
        m_orderFormDefineFileName = *fileName;
    m_pdfFontArray = fonts;
    m_orderFormDefineArray = streams;
    return true;
}

QString PdfOutputWindowController::officeType()
{
    const std::optional<QVariantMap> office = settings::storedDictionary(foundation::kOffice);
    // Without a stored office record the type is empty, and makeUserInfo then treats it as any
    // type other than "A".
    if (!office)
        return {};
    return settings::textValue(
        *office, TKRConfigurationData::keyString(TKRConfigurationData::OfficeKey::type, TKRConfigurationData::kOffice));
}

// Copies the user's id, name and telephone number from the form into the stored user information.
// It starts from the stored record, so entries that the form does not show are kept.
bool PdfOutputWindowController::makeUserInfo()
{
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    QVariantMap userInfo = store.configurationCategoryDictionary(TKRConfigurationData::kUserInfo).value_or(QVariantMap());
    const auto key = [](TKRConfigurationData::UserInfoKey::Key k) {
        return TKRConfigurationData::keyString(k, TKRConfigurationData::kUserInfo);
    };
    const bool typeA = officeType() == QLatin1String("A");
    for (const PdfFormControl* control : std::as_const(m_controls)) {
        if (control->UIType() != PdfFormControl::Text)
            continue;
        const QString text = static_cast<const PdfTextField*>(control)->text();
        const QString& id = control->objectId();
        // The same form field feeds two different entries: the office type decides whether the
        // text is kept as the user id or as the activation code.
        if (id == QLatin1String("userid"))
            userInfo.insert(key(typeA ? TKRConfigurationData::UserInfoKey::UserID
                                      : TKRConfigurationData::UserInfoKey::ActivationCode),
                            text);
        else if (id == QLatin1String("username"))
            userInfo.insert(key(TKRConfigurationData::UserInfoKey::Name), text);
        else if (id == QLatin1String("usertel"))
            userInfo.insert(key(TKRConfigurationData::UserInfoKey::Tel), text);
    }
    store.setConfigurationData(userInfo, TKRConfigurationData::kUserInfo);
    // Reading the record back and comparing it shows whether the store took the values. If not,
    // outputPdf stops before it writes a file.
    return store.configurationCategoryDictionary(TKRConfigurationData::kUserInfo) == userInfo;
}

void PdfOutputWindowController::setValueStringXMLDefineControlls()
{
    // Controls without an id are left out, because the values are later looked up by id.
    for (PdfFormControl* control : std::as_const(m_controls)) {
        if (!control->objectId().isEmpty())
            control->setValueString();
    }
}

void PdfOutputWindowController::setTmpData()
{
    // Captures the values once more, so the published map reflects the controls as they are now,
    // even if a caller skipped that step. When two controls share an id, the later value stays.
    setValueStringXMLDefineControlls();
    QVariantMap values;
    for (const PdfFormControl* control : std::as_const(m_controls)) {
        if (!control->objectId().isEmpty())
            values.insert(control->objectId(), control->getValueString().value_or(QString()));
    }
    TKRSystemValues::sharedInstance().setSystemValueTmp(values);
}

void PdfOutputWindowController::setNewSystemValue()
{
    TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    for (const PdfFormControl* control : std::as_const(m_controls)) {
        const QString& id = control->objectId();
        // Only ids that TKRSystemValues recognises as new system values are stored for good; other
        // fields live on only in the temporary values.
        if (!id.isEmpty() && TKRSystemValues::isNewSystemValue(id))
            systemValues.setSystemValue(control->getValueString().value_or(QString()), id);
    }
}

void PdfOutputWindowController::outputPdf()
{
    setValueStringXMLDefineControlls();
    setTmpData();
    // Evaluated left to right: definitions are loaded only for input that passed.
    // setOrderFormDefine also has to run before the save panel, which offers the file name it
    // produces.
    if (!inputCheck() || !setXmlDefine() || !setOrderFormDefine())
        return;
    BookShellServices* shell = BookShellServices::instance();
    const std::optional<QString> path =
        shell ? shell->savePanel(kOrderPdfSavePanel, m_orderFormDefineFileName, {}) : std::nullopt;
    // No path means that the panel was dismissed or no shell is available. Up to here nothing has
    // been stored, so the user can simply go on editing.
    if (!path || path->isEmpty())
        return;
    if (!makeUserInfo())
        return;
    setNewSystemValue();
    m_saveFileName = *path;
    if (QFileInfo::exists(m_saveFileName)
        && orderFormAlert("STR_FILE_OVERWRITE_WARNING_TITLE", orderFormText("STR_FILE_OVERWRITE_WARNING_MSG"),
                          {QStringLiteral("STR_FILE_OVERWRITE_WARNING_OK_BTN"),
                           QStringLiteral("STR_FILE_OVERWRITE_WARNING_CANCEL_BTN")})
               != 0)
        return;

    if (!m_task)
        m_task = std::make_unique<PdfOutputPIController>(this);
    PdfOutputPIController& task = *m_task;
    task.setPageArray(m_pageArray, m_pdfFontArray, m_xmlDefineArray, m_orderFormDefineArray, m_saveFileName);
    task.setIsLoginWeb(TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer));
    runOutputTask(task);
    // The results are copied out before the task is destroyed. Dropping it also makes a later
    // attempt start with a new task.
    const bool written = task.output();
    const bool cancelled = task.wasCancelled();
    const QString failure = task.failureText();
    m_task.reset();
    if (written) {
        openOutput(m_saveFileName);
        done(1);
        return;
    }
    // A cancelled run ends quietly. After a failure or a cancellation the dialog stays open with
    // its contents, so the user can try again; only a written file closes it.
    if (!cancelled)
        orderFormAlert("STR_PDF_CREATE_ERR_TITLE", failure.isEmpty() ? orderFormText("STR_PDF_CREATE_ERR") : failure,
                       {QStringLiteral("STR_PDF_CREATE_ERR_OK_BTN")});
}

int PdfOutputWindowController::runOutputTask(PdfOutputPIController& task)
{
    // The returned code plays no part in outputPdf, which asks the task itself whether it wrote
    // the file, was cancelled or failed.
    return task.exec();
}

void PdfOutputWindowController::openOutput(const QString& path)
{
    TKRUtils::openFileWithDefaultApplication(path, true);
}

// Doubles the escaping on purpose, because the result passes through pdfStrFromXmlDefinedStr,
// which takes one level away. A bracket gets two backslashes and ends with one; a backslash
// becomes four and ends as two.
QString PdfOutputWindowController::escapePdfString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('(') || c == QLatin1Char(')'))
            out += QLatin1String("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\\\\\");
        else
            out += c;
    }
    return out;
}

// Resolves backslash escapes in one pass. "n", "r" and "t" become control characters, and any
// other character stands for itself, so an escaped backslash gives one backslash and is not read
// again as the start of a new escape.
QString PdfOutputWindowController::pdfStrFromXmlDefinedStr(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps on to the character after the backslash. A lone backslash at the very end has none
        // and is dropped.
        if (++i >= text.size())
            break;
        const QChar next = text.at(i);
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += next;
    }
    return out;
}

/*
 * Shows the attributes of a text object and posts each change the user makes to them. Reports
 * enter through setDataInfo, and user actions leave through the changed... and click... handlers.
 * The last font, size and kerning are remembered from both directions, so that a handler can tell
 * a real change from a repeated signal. The font box's rows and m_fontNames run in parallel: the
 * box holds display names, the list the names that are posted. Width and height are shown but
 * cannot be edited.
 */
#include "editors/TextMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/ColorSelectButton.h"
#include "editors/FontList.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "model/objects/FontFaces.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRSystemSettings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace editors {

namespace {

constexpr int kTextPaneVisibleItems = 20;

QString textPaneLocalized(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

// Shows a number without decimals, so 12.4 appears as 12.
QString textPaneSizeText(double size) { return QString::asprintf("%.0f", size); }

// Whole numbers as the pane compares them: halves away from zero, in single precision.
float textPaneWhole(double value) { return std::round(float(value)); }

// A null key leaves the button without a tool tip; the direction button uses this, as
// setTextDirection sets its tip.
MouseOverButton* makeTextPaneButton(QWidget* parent, const char* toolTipKey, bool checkable)
{
    auto* button = new MouseOverButton(parent);
    button->setCheckable(checkable);
    if (toolTipKey)
        button->setToolTip(textPaneLocalized(toolTipKey));
    return button;
}

// Also called on buttons already in use when the writing direction changes, hence the repaint
// request at the end.
void setTextPaneLook(MouseOverButton* button, const QString& image, const QString& mouseOver,
                     const QString& alternate)
{
    button->setNormalImage(uiImage(image));
    button->setImage(uiImage(image));
    button->setMouseOverImage(uiImage(mouseOver));
    button->setAlternateImage(uiImage(alternate));
    button->update();
}

// The font list's rows are as high as the closed control plus 2, so that
// every preview, sized to the control, has the same room in the open list.
class TextPaneFontRowDelegate : public QStyledItemDelegate {
public:
    TextPaneFontRowDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), m_rowHeight(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is fixed; the width still follows the row's own text and font.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
    }

private:
    int m_rowHeight;
};

} // namespace

// FONTSIZEDEFAULT holds the position of the default in the size list, counted from 0: "2" leads to
// the entry FONTSIZE2. An index outside the list, a missing entry or a size that is not a finite
// number above 0 gives nullopt.
std::optional<double> defaultFontSize()
{
    const QString section = QStringLiteral("FONTSIZE");
    const auto& settings = TKRSystemSettings::sharedInstance();
    const QString index = settings.value(section, QStringLiteral("FONTSIZEDEFAULT"));
    const QString count = settings.value(section, QStringLiteral("FONTSIZECNT"));
    if (index.isNull() || foundation::intValue(index) < 0 || foundation::intValue(index) >= foundation::intValue(count))
        return std::nullopt;
    const QString size = settings.value(section, section + QString::number(foundation::intValue(index)));
    const double value = foundation::doubleValue(size);
    if (size.isNull() || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

TextMenuView::TextMenuView(QWidget* parent) : RectMenuPane(kTextType, EntryPaths::Shared, parent)
{
    // W and H stay disabled for the pane's whole life, because setCreateObjectMenuEditable leaves
    // them out. The interlock switch has nothing to link here and is disabled as well.
    for (MenuTextField* shown : {fieldW(), fieldH()}) {
        shown->setReadOnly(true);
        shown->setEnabled(false);
        setWindowBackground(shown, true);
    }
    interlockButton()->setEnabled(false);

    m_font = new TKRConboBoxEx(this);
    m_font->setEditable(true);
    // Typed names must not become rows: a row added by the box would have no entry in m_fontNames.
    m_font->setInsertPolicy(QComboBox::NoInsert);
    m_font->setMaxVisibleItems(kTextPaneVisibleItems);
    // With a control 24 high, rows are 26 high and fillFontBox limits the previews to 22.
    m_font->setItemDelegate(new TextPaneFontRowDelegate(m_font->sizeHint().height() + 2, m_font));
    m_size = new TKRAsciiConboBoxEx(this);
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->setMaxVisibleItems(kTextPaneVisibleItems);

    m_direction = makeTextPaneButton(this, nullptr, false);
    m_bold = makeTextPaneButton(this, "STR_MENU_E_BOLD", true);
    m_italic = makeTextPaneButton(this, "STR_MENU_E_ITALIC", true);
    m_underline = makeTextPaneButton(this, "STR_MENU_E_UNDER", true);
    const std::pair<MouseOverButton*, QString> styles[] = {
        {m_bold, QStringLiteral("bold")}, {m_italic, QStringLiteral("italic")}, {m_underline, QStringLiteral("under")}};
    for (const auto& [button, image] : styles)
        setTextPaneLook(button, image, image + QStringLiteral("_hov"), image + QStringLiteral("_pus"));

    m_color = new ColorSelectButton(this);
    m_color->setSelectColorRGB(ColorRGB::blackColorRGB());
    m_color->setToolTip(textPaneLocalized("STR_MENU_E_COLOR"));

    m_kerningSlider = new QSlider(Qt::Horizontal, this);
    m_kerningSlider->setRange(int(-kKerningLimit), int(kKerningLimit));
    m_kerningSlider->setSingleStep(1);
    m_kerningSlider->setPageStep(1);
    m_kerningSlider->setValue(0);
    m_kerningField = new QLineEdit(QStringLiteral("0"), this);
    // Room for a sign and three digits, plus 16 pixels.
    m_kerningField->setMaximumWidth(m_kerningField->fontMetrics().horizontalAdvance(QStringLiteral("-000")) + 16);

    m_align[0] = makeTextPaneButton(this, "STR_MENU_E_LEFT", true);
    m_align[1] = makeTextPaneButton(this, "STR_MENU_E_CENTER", true);
    m_align[2] = makeTextPaneButton(this, "STR_MENU_E_RIGHT", true);
    m_equalSpacing = makeTextPaneButton(this, "STR_MENU_E_JUSTIFY", true);

    // The direction, alignment and spacing buttons have no pictures until this call.
    setTextDirection(false);
    fillSizeBox();
    fillFontBox();
    m_align[0]->setChecked(true);

    // A single entry can arrive through both signals, for example when Return is pressed in the
    // edit line. Both lead to the same handler, where firstReport lets only the first one through;
    // the size box below works the same way.
    connect(m_font, &QComboBox::activated, this, [this] { changedFontName(); });
    connect(m_font->lineEdit(), &QLineEdit::editingFinished, this, [this] { changedFontName(); });
    connect(m_size, &QComboBox::activated, this, [this] { changedFontSize(); });
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this, [this] { changedFontSize(); });
    connect(m_kerningSlider, &QSlider::valueChanged, this, [this](int value) { changedKerning(value); });
    connect(m_kerningField, &QLineEdit::editingFinished, this,
            [this] { changedKerning(foundation::doubleValue(m_kerningField->text())); });
    connect(m_direction, &QAbstractButton::clicked, this, [this] {
        // The direction is switched before posting, so that the notification carries the new
        // state.
        setTextDirection(!m_vertical);
        postFrom(canvas::kExtensionMenuVertical, m_direction, m_vertical);
    });
    const std::pair<MouseOverButton*, const QString*> posts[] = {{m_bold, &canvas::kExtensionMenuBold},
                                                                 {m_italic, &canvas::kExtensionMenuItalic},
                                                                 {m_underline, &canvas::kExtensionMenuUnderline}};
    // The lambdas keep pointers to the notification names, so these must live as long as the pane.
    // By the time clicked is emitted, a checkable button has already toggled, and isChecked() is
    // the new state.
    for (const auto& post : posts) {
        MouseOverButton* button = post.first;
        const QString* name = post.second;
        connect(button, &QAbstractButton::clicked, this,
                [button, name] { postFrom(*name, button, button->isChecked()); });
    }
    for (int align = 0; align < 3; ++align)
        connect(m_align[align], &QAbstractButton::clicked, this, [this, align] { clickAlign(align); });
    connect(m_equalSpacing, &QAbstractButton::clicked, this, [this] { clickEqualSpacing(); });
    connect(m_color, &QAbstractButton::clicked, this, [this] {
        runColorSequence(m_color, {canvas::kExtensionMenuSelectTempTextColor, canvas::kExtensionMenuSelectResetTextColor,
                                   canvas::kExtensionMenuSelectTextColor});
    });

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    layout->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{m_font, m_size, m_direction, m_bold, m_italic, m_underline,
                                                       m_color, m_kerningSlider, m_kerningField, m_align[0],
                                                       m_align[1], m_align[2], m_equalSpacing})
        layout->addWidget(w);
    layout->addStretch(1);
}

// Adds one entry to m_fontNames for each row, so that a row's index finds its real font name.
// Nothing is cleared first: the method expects an empty box and an empty list. Repainting is held
// back while the rows are added.
void TextMenuView::fillFontBox()
{
    // The previews must fit the closed control: measured against its height.
    const double heightLimit = m_font->sizeHint().height() - 2.0;
    const FontList list = buildFontList(heightLimit, !fontListMarkedInvalid());
    m_font->setUpdatesEnabled(false);
    for (const FontListItem& item : list.items) {
        m_font->addItem(item.displayName);
        if (item.preview)
            m_font->setItemData(m_font->count() - 1, *item.preview, Qt::FontRole);
        m_fontNames.append(item.name);
    }
    m_font->setUpdatesEnabled(true);
    // A default index outside the rows leaves the box's current row as it is.
    if (list.defaultIndex >= 0 && list.defaultIndex < m_font->count())
        m_font->setCurrentIndex(list.defaultIndex);
}

void TextMenuView::fillSizeBox() { fillFromSystemSettings(m_size, QStringLiteral("FONTSIZE")); }

// While the user types, the box's current index can still be that of the row chosen before. The
// row's name therefore counts only if its text equals the edit line; otherwise the typed text
// itself is returned.
QString TextMenuView::currentFontName() const
{
    const int index = m_font->currentIndex();
    if (index >= 0 && index < m_fontNames.size() && m_font->itemText(index) == m_font->currentText())
        return m_fontNames.at(index);
    return m_font->currentText();
}

// The controls that describe the text rather than its frame. Enabling, locking and grouping all
// work on this list, so a new text control has to be added here to follow them.
QList<QWidget*> TextMenuView::appendixControls() const
{
    return {m_font,          m_direction,    m_bold,     m_italic,   m_underline, m_color,       m_size,
            m_kerningSlider, m_kerningField, m_align[0], m_align[1], m_align[2],  m_equalSpacing};
}

// Lets the first call through and refuses further ones until control returns to the event loop,
// where the zero timer clears the flag. The flag is captured by reference and must be a member of
// the pane; with the pane as the timer's context, the callback is dropped if the pane is destroyed
// first.
bool TextMenuView::firstReport(bool& handled)
{
    if (handled)
        return false;
    handled = true;
    QTimer::singleShot(0, this, [&handled] { handled = false; });
    return true;
}

// ---- the window's operations ----

void TextMenuView::setDataInfo(const QVariantMap& info)
{
    if (foundation::intValue(info.value(objects::kAppMenuObjType)) != kTextType)
        return;
    // Everything is enabled at the start, since the previous report may have been locked, grouped
    // or equally spaced. The steps below only take controls away again, so their order after this
    // point matters.
    setCreateObjectMenuEditable(true);
    setAppendixMenuEditable(true);
    showRect(info);

    const QString family = info.value(objects::kAppMenuFontFamily).toString();
    // A family with no known face changes neither the box nor the remembered font.
    if (objects::fontFaceNamed(family)) {
        const qsizetype index = m_fontNames.indexOf(family);
        if (index >= 0)
            m_font->setCurrentIndex(int(index));
        m_currentFont = family;
    }
    const QVariant colour = info.value(objects::kAppMenuColorRGB);
    if (colour.canConvert<ColorRGB>())
        m_color->setSelectColorRGB(colour.value<ColorRGB>());
    // Remembering the reported size keeps changedFontSize from posting it back when the user
    // merely leaves the box.
    m_currentSize = foundation::doubleValue(info.value(objects::kAppMenuFontSize));
    m_size->setEditText(textPaneSizeText(m_currentSize));
    setTextDirection(foundation::boolValue(info.value(objects::kAppMenuVerticalText)));

    m_bold->setChecked(foundation::boolValue(info.value(objects::kAppMenuBoldText)));
    m_italic->setChecked(foundation::boolValue(info.value(objects::kAppMenuItalicText)));
    m_underline->setChecked(foundation::boolValue(info.value(objects::kAppMenuUnderLineText)));
    // The report itself says whether bold and italic can be used; this overrides the general
    // enabling above. Underline has no such condition.
    m_bold->setEnabled(foundation::boolValue(info.value(objects::kAppMenuIsUsedBold)));
    m_italic->setEnabled(foundation::boolValue(info.value(objects::kAppMenuIsUsedItalic)));

    m_currentKerning = foundation::doubleValue(info.value(objects::kAppMenuUnderKerning));
    {
        // Without the blocker the slider would report this as a user's change: a kerning of 2.7
        // sets it to 2, which differs from the rounded 3, and changedKerning would post 2.
        const QSignalBlocker blocker(m_kerningSlider);
        m_kerningSlider->setValue(int(std::trunc(m_currentKerning)));
    }
    m_kerningField->setText(textPaneSizeText(m_currentKerning));

    // The object reports its alignment as a number; a stored attribute may carry it in a dictionary.
    const QVariant alignValue = info.value(objects::kAppMenuTextAlign);
    const int align = foundation::intValue(alignValue.typeId() == QMetaType::QVariantMap
                                               ? alignValue.toMap().value(objects::kTextAlignAlignKey)
                                               : alignValue);
    // A number outside 0 to 2 leaves the three buttons as they are.
    if (align >= 0 && align < 3) {
        for (int i = 0; i < 3; ++i)
            m_align[i]->setChecked(i == align);
    }
    // Equal spacing takes the place of the three alignments and rules out kerning, so it is
    // applied after both have been filled in.
    if (foundation::boolValue(info.value(objects::kAppMenuEqualSpacing))) {
        for (MouseOverButton* button : m_align)
            button->setChecked(false);
        m_equalSpacing->setChecked(true);
        m_kerningSlider->setEnabled(false);
        m_kerningField->setEnabled(false);
    } else {
        m_equalSpacing->setChecked(false);
    }

    // The lock comes after all the enabling above, so that no control of a locked text stays
    // usable.
    if (info.value(canvas::kAppMenuIsLocked).toBool()) {
        setCreateObjectMenuEditable(false);
        setAppendixMenuEditable(false);
    }
    const bool grouped = info.value(canvas::kAppMenuIsGrouped).toBool();
    setGroupedLook({fieldX(), fieldY(), fieldC()}, grouped);
    if (grouped) {
        // In a group only the colour stays usable, and since this loop enables nothing, it remains
        // disabled if the text is also locked.
        for (QWidget* w : appendixControls()) {
            if (w != m_color)
                w->setEnabled(false);
        }
    }
}

// Collects the attributes from the controls themselves, not from the remembered values, so text
// typed but not yet committed is included.
QVariantMap TextMenuView::getDataInfo() const
{
    QVariantMap info = rectDataInfo();
    QString family = m_font->currentText();
    const int index = m_font->currentIndex();
    // The current row is used if its text is still in the edit line. Otherwise the typed text is
    // looked up among the display names, and if no row matches exactly it is passed on as typed.
    if (index >= 0 && index < m_fontNames.size() && m_font->itemText(index) == family) {
        family = m_fontNames.at(index);
    } else if (const int typed = m_font->findText(family, Qt::MatchExactly); typed >= 0 && typed < m_fontNames.size()) {
        family = m_fontNames.at(typed);
    }
    // Equal spacing is reported with alignment 1, the same pair that clickEqualSpacing posts. If
    // no button is checked the alignment stays -1.
    int align = -1;
    if (m_equalSpacing->isChecked()) {
        align = 1;
    } else {
        for (int i = 0; i < 3; ++i) {
            if (m_align[i]->isChecked())
                align = i;
        }
    }
    info.insert(objects::kAppMenuColorRGB, QVariant::fromValue(m_color->selectColorRGB()));
    info.insert(objects::kAppMenuFontFamily, family);
    // Decimals are cut off, not rounded: 12.9 is reported as 12. The kerning below is treated the
    // same way.
    info.insert(objects::kAppMenuFontSize, std::trunc(foundation::doubleValue(m_size->currentText())));
    info.insert(objects::kAppMenuVerticalText, m_vertical);
    info.insert(objects::kAppMenuBoldText, m_bold->isChecked());
    info.insert(objects::kAppMenuItalicText, m_italic->isChecked());
    info.insert(objects::kAppMenuUnderLineText, m_underline->isChecked());
    info.insert(objects::kAppMenuUnderKerning, std::trunc(foundation::doubleValue(m_kerningField->text())));
    info.insert(objects::kAppMenuTextAlign, align);
    info.insert(objects::kAppMenuEqualSpacing, m_equalSpacing->isChecked());
    return info;
}

void TextMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
    // Must come after the enabling above, which also switches on bold and italic; this limits them
    // again to what the chosen font offers.
    checkBoldAndItaric();
}

// Replaces the handling of all five fields by one for X, Y and the angle, since W, H and the
// interlock switch must stay disabled.
void TextMenuView::setCreateObjectMenuEditable(bool editable)
{
    for (MenuTextField* field : {fieldX(), fieldY(), fieldC()})
        field->setEnabled(editable);
}

void TextMenuView::setAppendixMenuEditable(bool editable)
{
    for (QWidget* w : appendixControls())
        w->setEnabled(editable);
}

// ---- actions ----

void TextMenuView::changedFontName()
{
    if (!firstReport(m_fontHandled))
        return;
    const QString name = currentFontName();
    // Only an installed font can count as unchanged. Any other name is posted every time and
    // clears the remembered font, so going back to the earlier font is again a change and is
    // posted too.
    const bool installed = objects::fontFaceNamed(name).has_value();
    if (installed && m_currentFont == name)
        return;
    m_currentFont = installed ? std::optional<QString>(name) : std::nullopt;
    postFrom(canvas::kExtensionMenuFontFamily, m_font, name);
    // A new font may offer other styles, so the bold and italic buttons are set anew.
    checkBoldAndItaric();
}

void TextMenuView::changedFontSize()
{
    if (!firstReport(m_sizeHandled))
        return;
    // Read in single precision, as the text keeps it.
    double size = float(foundation::doubleValue(m_size->currentText()));
    // A size outside the limits is replaced by the nearer limit, which is also written back into
    // the box.
    if (size < kMinimumFontSize || size > kMaximumFontSize) {
        size = size < kMinimumFontSize ? kMinimumFontSize : kMaximumFontSize;
        m_size->setEditText(textPaneSizeText(size));
    }
    // Sizes are compared as whole numbers: with 12 remembered, 12.4 posts nothing, while 12.5
    // rounds to 13 and is posted as 12.5.
    if (textPaneWhole(size) == textPaneWhole(m_currentSize))
        return;
    m_currentSize = size;
    postFrom(canvas::kExtensionMenuFontSize, m_size, size);
}

// Serves both the slider and the field. The value is first brought within the limits, then dropped
// if it rounds to the same whole number as the remembered one. Otherwise both controls are set to
// match before the change is posted.
void TextMenuView::changedKerning(double value)
{
    value = std::clamp(double(float(value)), -kKerningLimit, kKerningLimit);
    if (textPaneWhole(value) == textPaneWhole(m_currentKerning))
        return;
    m_currentKerning = value;
    setKerningControls(value);
    postFrom(canvas::kExtensionMenuKerning, m_kerningField, value);
}

// Both controls show the value without its decimals, 2.7 as 2 and -2.7 as -2. The blocker stops
// the slider from calling changedKerning again from within its own update.
void TextMenuView::setKerningControls(double value)
{
    const int whole = int(std::trunc(value));
    const QSignalBlocker blocker(m_kerningSlider);
    m_kerningSlider->setValue(whole);
    m_kerningField->setText(QString::number(whole));
}

void TextMenuView::clickAlign(int align)
{
    // A click on the alignment already chosen has just unchecked its button; the loop checks it
    // again, so that exactly one of the three is on.
    for (int i = 0; i < 3; ++i)
        m_align[i]->setChecked(i == align);
    m_equalSpacing->setChecked(false);
    // Kerning may have been disabled by equal spacing and becomes usable again with any plain
    // alignment.
    m_kerningSlider->setEnabled(true);
    m_kerningField->setEnabled(true);
    postFrom(canvas::kExtensionMenuAlign, m_align[align],
             QVariantMap{{objects::kTextAlignAlignKey, align}, {objects::kTextAlignEqualSpacingKey, false}});
}

void TextMenuView::clickEqualSpacing()
{
    for (MouseOverButton* button : m_align)
        button->setChecked(false);
    // Clicking the button again does not turn equal spacing off: the check mark is restored here,
    // and only clickAlign removes it.
    m_equalSpacing->setChecked(true);
    m_kerningSlider->setEnabled(false);
    m_kerningField->setEnabled(false);
    // The slider's signal is blocked in this call, so changedKerning does not run; the zero
    // kerning has to be posted explicitly below.
    setKerningControls(0);
    postFrom(canvas::kExtensionMenuKerning, m_equalSpacing, 0.0);
    postFrom(canvas::kExtensionMenuAlign, m_equalSpacing,
             QVariantMap{{objects::kTextAlignAlignKey, 1}, {objects::kTextAlignEqualSpacingKey, true}});
}

// Checks the buttons according to the font's own traits and enables them according to its
// family's. The flags start as false, so a trait that is not reported counts as absent.
void TextMenuView::checkBoldAndItaric()
{
    const QString name = currentFontName();
    bool ownBold = false, ownItalic = false, ownBoldItalic = false;
    bool familyBold = false, familyItalic = false, familyBoldItalic = false;
    TKRTextObject::getFontTraits(name, true, &ownBold, &ownItalic, &ownBoldItalic);
    TKRTextObject::getFontTraits(name, false, &familyBold, &familyItalic, &familyBoldItalic);
    m_bold->setChecked(ownBold);
    m_italic->setChecked(ownItalic);
    // With a bold italic face in the family each style can be added separately: a font that is
    // already bold keeps bold checked and disabled but can still take italic. Without one, both
    // buttons are enabled only for a font that is neither bold nor italic and whose family has
    // both styles; a family with bold alone leaves both disabled.
    if (familyBoldItalic) {
        m_bold->setEnabled(!ownBold);
        m_italic->setEnabled(!ownItalic);
    } else {
        const bool usable = familyBold && familyItalic && !ownBold && !ownItalic;
        m_bold->setEnabled(usable);
        m_italic->setEnabled(usable);
    }
}

// Stores the direction and dresses the buttons for it, but posts nothing, so that the constructor
// and setDataInfo can call it as well as a click. The checked states are not touched: alignment 0
// stays 0 and merely changes from left to top.
void TextMenuView::setTextDirection(bool vertical)
{
    m_vertical = vertical;
    const auto name = [vertical](const char* upright, const char* across) {
        return QLatin1String(vertical ? upright : across);
    };
    const QString direction = name("vertical", "horizon");
    // The direction button shows its "_pus" picture under the mouse, the style buttons the other way round.
    setTextPaneLook(m_direction, direction, direction + QStringLiteral("_pus"), direction + QStringLiteral("_hov"));
    m_direction->setToolTip(platform::LocalizedStrings::localized(name("STR_MENU_E_VERT", "STR_MENU_E_HORIZON")));
    const QString first = name("top", "left");
    const QString centre = name("centerV", "centerH");
    const QString last = name("bottom", "right");
    const QString spacing = name("justify_t", "justify");
    const std::pair<MouseOverButton*, QString> looks[] = {
        {m_align[0], first}, {m_align[1], centre}, {m_align[2], last}, {m_equalSpacing, spacing}};
    for (const auto& [button, base] : looks) {
        const QString off = base + QStringLiteral("_off");
        // The same picture serves for normal and mouse-over, so these buttons do not react to the
        // mouse until they are checked.
        setTextPaneLook(button, off, off, base + QStringLiteral("_on"));
    }
    // Only the outer two alignments change their tool tips; the centre and equal spacing buttons
    // keep those from the constructor in both directions.
    m_align[0]->setToolTip(platform::LocalizedStrings::localized(name("STR_MENU_E_VUP", "STR_MENU_E_LEFT")));
    m_align[2]->setToolTip(platform::LocalizedStrings::localized(name("STR_MENU_E_VUNDER", "STR_MENU_E_RIGHT")));
}

} // namespace editors

/*
 * Turns what is typed into a property pane's fields into display text, stores that text as the
 * field's last shown one and has the derived pane send it to the canvas. Return and the other ends
 * of editing arrive separately, are converted through the property window, and end either in a
 * store and send or in the old text being put back. The last shown text is shared state: it is the
 * base for relative entries, the test for a change and the divisor when a side is scaled. A report
 * is shown between beginReport, which opens the controls up, and endReport, which narrows them
 * again. Colour buttons, the shape, effect and interlock buttons and list filling are built here
 * too, talking to the rest through notifications.
 */
#include "editors/ValueMenuPane.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "editors/AppMenuWindow.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/EditorsKeys.h"
#include "editors/InitialMenuView.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace editors {

namespace {

// Below this a width or height is no base for keeping the proportion.
constexpr double kProportionMinimum = 0.001;

} // namespace

ColorNames shapeColorNames()
{
    // The order must match the members of ColorNames: preview, reset, choice.
    return {canvas::kExtensionMenuSelectTempShapeColor, canvas::kExtensionMenuSelectResetShapeColor,
            canvas::kExtensionMenuSelectShapeColor};
}

ValueMenuPane::ValueMenuPane(QWidget* parent) : MenuPane(parent) {}

// The observers go first, while the child widgets their callbacks capture still exist; QWidget
// deletes the children later, in its own destructor.
ValueMenuPane::~ValueMenuPane() { m_observers.clear(); }

MenuTextField* ValueMenuPane::addField(int limit, const FieldReading& reading)
{
    auto* edit = new MenuTextField(this);
    edit->setLimit(limit);
    // The last text starts null, which fallBack and lastText treat as nothing shown yet.
    m_fields.push_back({edit, QString(), reading});
    m_order.push_back(edit);
    // The callbacks capture the widget and look its Field up again at each event. A captured Field
    // pointer would dangle once a later addField makes the vector grow.
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.emplace_back(center, center.addObserver(foundation::kTextFieldEnterNotification, edit,
                                                        [this, edit](const platform::Notification&) {
                                                            handleEnter(edit);
                                                        }));
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { editEnd(edit); });
    return edit;
}

QLabel* ValueMenuPane::addLabelledField(QBoxLayout* layout, const char* key, MenuTextField* field)
{
    auto* caption = new QLabel(platform::LocalizedStrings::localized(QLatin1String(key)), this);
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    return caption;
}

// Gives null for a widget that addField did not make. The pointer points into m_fields, so it
// holds only until the next addField.
ValueMenuPane::Field* ValueMenuPane::fieldOf(const MenuTextField* edit)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [edit](const Field& f) { return f.edit == edit; });
    return it == m_fields.end() ? nullptr : &*it;
}

const ValueMenuPane::Field* ValueMenuPane::fieldOf(const MenuTextField* edit) const
{
    // The cast is harmless because the other overload changes nothing.
    return const_cast<ValueMenuPane*>(this)->fieldOf(edit);
}

QString ValueMenuPane::lastText(const MenuTextField* field) const
{
    const Field* f = fieldOf(field);
    return f ? f->last : QString();
}

// A widget without a Field still shows the text, but nothing is remembered for it. QLineEdit does
// not emit editingFinished on setText, so showing a value does not start another send.
void ValueMenuPane::showText(MenuTextField* field, const QString& text)
{
    field->setText(text);
    if (Field* f = fieldOf(field))
        f->last = text;
}

double ValueMenuPane::valueOf(const MenuTextField* field) { return foundation::doubleValue(field->text()); }

void ValueMenuPane::clearFields()
{
    for (MenuTextField* edit : m_order)
        edit->clear();
}

void ValueMenuPane::setFieldsEnabled(bool enabled)
{
    for (MenuTextField* edit : m_order)
        edit->setEnabled(enabled);
}

void ValueMenuPane::setGroupedLook(bool grouped) { setGroupedLook(m_order, grouped); }

void ValueMenuPane::setGroupedLook(const std::vector<MenuTextField*>& fields, bool grouped)
{
    for (MenuTextField* edit : fields) {
        // Grouping only disables. An ungrouped call leaves the enabled state alone, so a lock
        // applied earlier by endReport stays in force.
        if (grouped)
            edit->setEnabled(false);
        setWindowBackground(edit, grouped);
    }
}

void ValueMenuPane::setWindowBackground(MenuTextField* field, bool window)
{
    QPalette palette = field->palette();
    // Both colours come from the application's palette, not the field's own, so a later call with
    // false brings the normal background back. All three groups are set because a grouped field is
    // drawn with the Disabled one.
    const QPalette standard = QGuiApplication::palette();
    const QColor colour = window ? standard.color(QPalette::Window) : standard.color(QPalette::Base);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

// Must run before endReport, as it enables everything and would undo a lock set there.
void ValueMenuPane::beginReport()
{
    const AppMenuWindow* window = appMenuWindow();
    setHiddenShapeButton(window && window->isSelectMode());
    setCreateObjectMenuEditable(true);
    setAppendixMenuEditable(true);
}

void ValueMenuPane::endReport(const QVariantMap& info, ColorSelectButton* color)
{
    const QVariant colour = info.value(objects::kAppMenuColorRGB);
    // A report without a usable colour leaves the button's present colour as it is.
    if (colour.canConvert<ColorRGB>())
        color->setSelectColorRGB(colour.value<ColorRGB>());
    // A missing key reads as false, so a report that says nothing about locking or grouping counts
    // as unlocked and ungrouped.
    if (info.value(canvas::kAppMenuIsLocked).toBool()) {
        setCreateObjectMenuEditable(false);
        setAppendixMenuEditable(false);
    }
    setGroupedLook(info.value(canvas::kAppMenuIsGrouped).toBool());
}

std::optional<QString> ValueMenuPane::readAbsolute(const MenuTextField*, const FieldReading& reading,
                                                   const QString& text) const
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return std::nullopt;
    // Angles and magnifications ignore isHorizon and allowingNegative; those two matter for
    // lengths alone.
    if (reading.kind == FieldReading::Angle)
        return window->convertDefaultUnitForUserinputC(text);
    if (reading.kind == FieldReading::Magnification)
        return window->convertDefaultUnitForUserinputM(text);
    return window->convertSettingUnitForInputUnitString(text, reading.isHorizon, reading.allowingNegative);
}

// Needs a window and a text starting with "=+" or "=-", both checked by handleEnter. The rest is
// converted like a typed value and then added to or taken from the last shown one: with 10 shown,
// "=-4" gives 6.
std::optional<QString> ValueMenuPane::readRelative(const Field& field, const QString& text) const
{
    const AppMenuWindow* window = appMenuWindow();
    const bool plus = text.startsWith(QLatin1String("=+"));
    const QString rest = text.mid(2);
    std::optional<QString> increment;
    if (field.reading.kind == FieldReading::Angle)
        increment = window->convertDefaultUnitForUserinputC(rest);
    else if (field.reading.kind == FieldReading::Magnification)
        increment = window->convertDefaultUnitForUserinputM(rest);
    else
        increment = window->convertSettingUnitForInputUnitString(rest, field.reading.isHorizon, true);
    if (!increment)
        return std::nullopt;
    const float base = float(foundation::doubleValue(field.last));
    const float step = float(foundation::doubleValue(*increment));
    const float sum = plus ? base + step : base - step;
    if (field.reading.kind == FieldReading::Angle)
        return formatAngle(sum);
    // A magnification out of range is refused as if it had been typed.
    if (field.reading.kind == FieldReading::Magnification)
        return magnificationText(sum);
    // A size driven to nothing or below is no size: refused like any bad entry.
    if (!field.reading.allowingNegative && sum <= 0.0f)
        return std::nullopt;
    return TKRUtils::stringWithValue(sum, TKRUtils::getSettingUnitType());
}

void ValueMenuPane::fallBack(Field& field)
{
    // Before anything was shown there is nothing to go back to, so the typed text stays.
    if (!field.last.isNull())
        field.edit->setText(field.last);
}

void ValueMenuPane::handleEnter(MenuTextField* edit)
{
    Field* field = fieldOf(edit);
    if (!field || !appMenuWindow())
        return;
    if (field->reading.paths == EntryPaths::ChangesOnly) {
        takeChange(*field);
        return;
    }
    const QString typed = edit->text();
    const bool relative = typed.startsWith(QLatin1String("=+")) || typed.startsWith(QLatin1String("=-"));
    const std::optional<QString> text =
        relative ? readRelative(*field, typed) : readAbsolute(edit, field->reading, typed);
    if (!text) {
        fallBack(*field);
        return;
    }
    // The hook has to come before showText: until then lastText still gives the old value, which
    // keepProportion divides by. Stored first, old and new would be equal and the factor always 1.
    beforeEnterSend(edit, *text);
    showText(edit, *text);
    sendField(edit);
}

void ValueMenuPane::editEnd(MenuTextField* edit)
{
    Field* field = fieldOf(edit);
    if (!field || !appMenuWindow())
        return;
    if (field->reading.paths == EntryPaths::ReturnOnBoth)
        handleEnter(edit);
    else
        takeChange(*field);
}

void ValueMenuPane::takeChange(Field& field)
{
    const std::optional<QString> text = readAbsolute(field.edit, field.reading, field.edit->text());
    // The comparison uses the converted text, so another spelling of the shown value counts as
    // unchanged. fallBack then restores the shown form and nothing is sent.
    if (!text || *text == field.last) {
        fallBack(field);
        return;
    }
    showText(field.edit, *text);
    sendField(field.edit);
}

void ValueMenuPane::postFrom(const QString& name, const void* sender, const QVariant& object)
{
    QVariantMap info;
    // Without a valid object the key is left out altogether, so receivers see an invalid QVariant
    // when they look it up.
    if (object.isValid())
        info.insert(platform::kNotificationObjectKey, object);
    platform::NotificationCenter::defaultCenter().post(name, sender, info);
}

void ValueMenuPane::fillFromSystemSettings(QComboBox* box, const QString& section)
{
    const auto& settings = TKRSystemSettings::sharedInstance();
    const int count = foundation::intValue(settings.value(section, section + QStringLiteral("CNT")));
    for (int i = 0; i < count; ++i) {
        const QString item = settings.value(section, section + QString::number(i));
        // A null item ends the list, while an empty one is still added.
        if (item.isNull())
            break;
        box->addItem(item);
    }
    const QString index = settings.value(section, section + QStringLiteral("DEFAULT"));
    const int selected = index.isNull() ? -1 : foundation::intValue(index);
    // The index counts from 0 over all items in the box, so the box should be empty on entry. A
    // missing or out-of-range default leaves nothing selected.
    box->setCurrentIndex(selected >= 0 && selected < box->count() ? selected : -1);
}

ColorSelectButton* ValueMenuPane::makeShapeColorButton()
{
    auto* button = new ColorSelectButton(this);
    button->setSelectColorRGB(ColorRGB::blackColorRGB());
    button->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_COLOR")));
    const ColorNames names = shapeColorNames();
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const QString& name : {names.temp, names.reset, names.select}) {
        m_observers.emplace_back(center, center.addObserver(name, nullptr, [button](const platform::Notification& n) {
                                     const QVariant object = n.userInfo.value(platform::kNotificationObjectKey);
                                     if (object.canConvert<ColorRGB>())
                                         button->setSelectColorRGB(object.value<ColorRGB>());
                                 }));
    }
    connect(button, &QAbstractButton::clicked, this, [this, button, names] { runColorSequence(button, names); });
    return button;
}

// Blocks until the dialog closes. Previews are posted under the temp name while it runs; then the
// old colour is restored and posted as the reset, and only an accepted dialog posts a choice.
// Receivers thus go from the old colour to the chosen one, not from the last preview.
void ValueMenuPane::runColorSequence(ColorSelectButton* button, const ColorNames& names)
{
    const ColorRGB old = button->selectColorRGB();
    std::unique_ptr<ColorSelectWindowController> dialog = makeColorSelectWindow(this);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The dialog's changes are previews only while it runs.
    platform::ObserverGuard preview(
        center, center.addObserver(kColorSelectNotification, dialog.get(), [&](const platform::Notification& n) {
            const ColorRGB colour = n.userInfo.value(kSelectedColor).value<ColorRGB>();
            button->setSelectColorRGB(colour);
            postFrom(names.temp, button, QVariant::fromValue(colour));
        }));
    dialog->setCurrentColor(old);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size must be final before centring. On an available area of 1920 by 1040 at the
        // origin, a 400 by 300 dialog lands at 760, 370.
        dialog->adjustSize();
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
    const int result = dialog->exec();
    button->setSelectColorRGB(old);
    if (!names.reset.isEmpty())
        postFrom(names.reset, button, QVariant::fromValue(old));
    if (result == 1) {
        const ColorRGB chosen = dialog->colorRGB();
        button->setSelectColorRGB(chosen);
        postFrom(names.select, button, QVariant::fromValue(chosen));
    }
    dialog->hide();
    // The callback captures locals by reference and listens to this dialog, so it is removed
    // before either goes away.
    preview.reset();
}

QToolButton* ValueMenuPane::makeShapeKindButton(int kind, const QString& toolTipKey)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the icon. The pen
        // colour is taken once, so a later palette change does not redraw the picture.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        if (kind == 0)
            painter.drawRect(QRectF(3.5, 5.5, 13, 9));
        else if (kind == 1)
            painter.drawEllipse(QRectF(2.5, 4.5, 15, 11));
        else
            painter.drawLine(QPointF(3, 17), QPointF(17, 3));
    }
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(picture));
    button->setAutoRaise(true);
    button->setToolTip(platform::LocalizedStrings::localized(toolTipKey));
    return button;
}

MouseOverButton* ValueMenuPane::makeEffectButton()
{
    auto* button = new MouseOverButton(this);
    button->setNormalImage(uiImage(QStringLiteral("effect")));
    button->setImage(uiImage(QStringLiteral("effect")));
    button->setMouseOverImage(uiImage(QStringLiteral("effect_on")));
    button->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_SHAPEIMAGE")));
    connect(button, &QAbstractButton::clicked, this, [button] { postFrom(canvas::kExtensionMenuEffect, button); });
    return button;
}

QToolButton* ValueMenuPane::makeInterlockButton()
{
    auto* button = new QToolButton(this);
    button->setIcon(interlockIcon());
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_INTERLOCK")));
    // Uses clicked, not toggled, since setChecked in refreshInterlock emits toggled and would call
    // back in here. The refresh makes the button follow the window's setting; with no window it
    // goes back to unchecked.
    connect(button, &QToolButton::clicked, this, [this, button](bool on) {
        if (AppMenuWindow* window = appMenuWindow())
            window->setInterLock(on);
        refreshInterlock(button);
    });
    refreshInterlock(button);
    return button;
}

void ValueMenuPane::refreshInterlock(QToolButton* button) const
{
    const AppMenuWindow* window = appMenuWindow();
    button->setChecked(window && window->isInterLock());
}

// Does not look at the interlock setting, so the caller decides whether to scale. It must run
// while lastText still holds the field's old value.
void ValueMenuPane::keepProportion(MenuTextField* field, const QString& newText, MenuTextField* width,
                                   MenuTextField* height)
{
    if (field != width && field != height)
        return;
    MenuTextField* other = field == width ? height : width;
    const double value = foundation::doubleValue(newText);
    const double last = foundation::doubleValue(lastText(field));
    // Values this close to zero give no usable factor, so the other side stays as it is.
    if (std::fabs(value) <= kProportionMinimum || std::fabs(last) <= kProportionMinimum)
        return;
    // With 40 by 20 shown and 60 typed as the width, the factor is 1.5 and the height becomes 30.
    const double otherValue = foundation::doubleValue(lastText(other)) * (value / last);
    showText(other, TKRUtils::stringWithValue(otherValue, TKRUtils::getSettingUnitType()));
    // Sent directly and not through handleEnter, so the hook does not run for the other side and
    // scale back again.
    sendField(other);
}

} // namespace editors

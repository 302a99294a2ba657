#include "editors/ShapeMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "editors/AppMenuWindow.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "editors/InitialMenuView.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRectF>
#include <QToolButton>

#include <cmath>

namespace editors {

namespace {

// Below this a width or height is no base for keeping the proportion.
constexpr double kInterlockMinimum = 0.001;

QLabel* label(const char* key, QWidget* parent)
{
    return new QLabel(platform::LocalizedStrings::localized(QLatin1String(key)), parent);
}

} // namespace

ShapeMenuView::ShapeMenuView(ShapeType type, QWidget* parent) : ValueMenuPane(parent), m_type(type)
{
    m_x = addField(kLengthDigits, {FieldReading::Length, true, true});
    m_y = addField(kLengthDigits, {FieldReading::Length, false, true});
    m_w = addField(kLengthDigits, {FieldReading::Length, true, false});
    m_h = addField(kLengthDigits, {FieldReading::Length, false, false});
    m_c = addField(kAngleDigits, {FieldReading::Angle, true, true});

    m_interLock = new QToolButton(this);
    m_interLock->setIcon(interlockIcon());
    m_interLock->setCheckable(true);
    m_interLock->setAutoRaise(true);
    m_interLock->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_INTERLOCK")));
    connect(m_interLock, &QToolButton::clicked, this, [this](bool on) {
        if (AppMenuWindow* window = appMenuWindow())
            window->setInterLock(on);
        refreshInterlock();
    });

    m_rectangle = makeShapeKindButton(0, QStringLiteral("STR_MENU_E_RECTANGLE"));
    m_ellipse = makeShapeKindButton(1, QStringLiteral("STR_MENU_E_ELLIPSE"));
    m_line = makeShapeKindButton(2, QStringLiteral("STR_MENU_E_LINE"));
    // The pane's own kind is already chosen: its button posts nothing.
    if (m_type == kRectangleType)
        connect(m_ellipse, &QToolButton::clicked, this, [this] { postFrom(kExtensionMenuEllipse, m_ellipse); });
    else
        connect(m_rectangle, &QToolButton::clicked, this, [this] { postFrom(kExtensionMenuRectangle, m_rectangle); });
    connect(m_line, &QToolButton::clicked, this, [this] { postFrom(kExtensionMenuLine, m_line); });

    m_color = makeShapeColorButton();

    m_effect = new MouseOverButton(this);
    m_effect->setNormalImage(uiImage(QStringLiteral("effect")));
    m_effect->setImage(uiImage(QStringLiteral("effect")));
    m_effect->setMouseOverImage(uiImage(QStringLiteral("effect_on")));
    m_effect->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_SHAPEIMAGE")));
    connect(m_effect, &QAbstractButton::clicked, this, [this] { postFrom(canvas::kExtensionMenuEffect, m_effect); });

    auto* layout = new QHBoxLayout(this);
    const std::pair<const char*, MenuTextField*> row[] = {
        {"STR_MENU_E_X", m_x}, {"STR_MENU_E_Y", m_y}, {"STR_MENU_E_WIDTH", m_w}, {"STR_MENU_E_HEIGHT", m_h},
        {"STR_MENU_E_ANGLE", m_c}};
    for (const auto& [key, field] : row) {
        QLabel* caption = label(key, this);
        caption->setBuddy(field);
        layout->addWidget(caption);
        layout->addWidget(field);
        if (field == m_w)
            layout->addWidget(m_interLock);
    }
    layout->addSpacing(12);
    for (QWidget* w : {static_cast<QWidget*>(m_rectangle), static_cast<QWidget*>(m_ellipse),
                       static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_color), static_cast<QWidget*>(m_effect)})
        layout->addWidget(w);
    layout->addStretch(1);

    refreshInterlock();
}

void ShapeMenuView::refreshInterlock()
{
    const AppMenuWindow* window = appMenuWindow();
    m_interLock->setChecked(window && window->isInterLock());
}

void ShapeMenuView::setDataInfo(const QVariantMap& info)
{
    if (foundation::intValue(info.value(objects::kAppMenuObjType)) != m_type)
        return;
    beginReport();

    const int unit = TKRUtils::getSettingUnitType();
    const QPointF origin = info.value(kAppMenuRotatedPoint).toPointF();
    const QSizeF size = info.value(canvas::kAppMenuRectangle).toRectF().size();
    showText(m_x, TKRUtils::stringWithValue(origin.x(), unit));
    showText(m_y, TKRUtils::stringWithValue(origin.y(), unit));
    showText(m_w, TKRUtils::stringWithValue(size.width(), unit));
    showText(m_h, TKRUtils::stringWithValue(size.height(), unit));
    showText(m_c, formatAngle(foundation::doubleValue(info.value(objects::kAppMenuAngle))));


    endReport(info, m_color);
}

QVariantMap ShapeMenuView::getDataInfo() const
{
    return {{objects::kAppMenuObjType, int(m_type)},
            {canvas::kAppMenuRectangle, QRectF(valueOf(m_x), valueOf(m_y), valueOf(m_w), valueOf(m_h))},
            {objects::kAppMenuAngle, valueOf(m_c)},
            {objects::kAppMenuColorRGB, QVariant::fromValue(m_color->selectColorRGB())}};
}

void ShapeMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
}

void ShapeMenuView::setCreateObjectMenuEditable(bool editable)
{
    setFieldsEnabled(editable);
    m_effect->setEnabled(editable);
    refreshInterlock();
    m_interLock->setEnabled(editable);
}

void ShapeMenuView::setAppendixMenuEditable(bool editable)
{
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_rectangle), static_cast<QAbstractButton*>(m_ellipse),
                                    static_cast<QAbstractButton*>(m_line), static_cast<QAbstractButton*>(m_color)})
        button->setEnabled(editable);
}

void ShapeMenuView::setHiddenShapeButton(bool hidden)
{
    // The layout moves the colour and effect buttons into the freed place.
    m_rectangle->setHidden(hidden);
    m_ellipse->setHidden(hidden);
    m_line->setHidden(hidden);
}

void ShapeMenuView::beforeEnterSend(MenuTextField* field, const QString& newText)
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window || !window->isInterLock() || (field != m_w && field != m_h))
        return;
    MenuTextField* other = field == m_w ? m_h : m_w;
    const double value = foundation::doubleValue(newText);
    const double last = foundation::doubleValue(lastText(field));
    if (std::fabs(value) <= kInterlockMinimum || std::fabs(last) <= kInterlockMinimum)
        return;
    const double otherValue = foundation::doubleValue(lastText(other)) * (value / last);
    showText(other, TKRUtils::stringWithValue(otherValue, TKRUtils::getSettingUnitType()));
    sendField(other);
}

void ShapeMenuView::sendField(MenuTextField* field)
{
    if (field == m_x)
        sendRectData(kParamX);
    else if (field == m_y)
        sendRectData(kParamY);
    else if (field == m_w)
        sendRectData(kParamWidth);
    else if (field == m_h)
        sendRectData(kParamHeight);
    else if (field == m_c)
        sendAngleData();
}

void ShapeMenuView::sendRectData(int kind)
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return;
    const int unit = TKRUtils::getSettingUnitType();
    const double width = window->returnPossibleSizeW(valueOf(m_w), unit);
    const double height = window->returnPossibleSizeH(valueOf(m_h), unit);
    const QVariantMap payload{{objects::kAppMenuObjType, int(m_type)},
                              {canvas::kAppMenuPoint, window->getMicroMeterOrigin(valueOf(m_x), valueOf(m_y))},
                              {canvas::kAppMenuSize, window->getMicroMeterSize(width, height)},
                              {canvas::kAppMenuParamKind, kind}};
    postFrom(canvas::kChangeObjectRectNotification, this, payload);
}

void ShapeMenuView::sendAngleData()
{
    postFrom(canvas::kChangeObjectAngleNotification, this, QVariantMap{{objects::kAppMenuAngle, valueOf(m_c)}});
}

} // namespace editors

/*
 * Creates the five frame fields and the interlock switch, fills the fields from a report and posts
 * what the user enters. Numbers are shown in the unit of the settings. On the way out, sendField
 * picks the message: the angle is posted as it stands, while position and size go through the
 * AppMenuWindow for limits and conversion to micrometres.
 */
#include "editors/RectMenuPane.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "editors/AppMenuWindow.h"
#include "editors/EditorsKeys.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "model/objects/ObjectsKeys.h"

#include <QBoxLayout>
#include <QRectF>
#include <QToolButton>

namespace editors {

RectMenuPane::RectMenuPane(int objectType, EntryPaths paths, QWidget* parent)
    : ValueMenuPane(parent), m_objectType(objectType)
{
    // The first flag is true for X and W and false for Y and H; the second is true for the two
    // positions and false for the two sizes.
    m_x = addField(kLengthDigits, {FieldReading::Length, true, true, paths});
    m_y = addField(kLengthDigits, {FieldReading::Length, false, true, paths});
    m_w = addField(kLengthDigits, {FieldReading::Length, true, false, paths});
    m_h = addField(kLengthDigits, {FieldReading::Length, false, false, paths});
    m_c = addField(kAngleDigits, {FieldReading::Angle, true, true, paths});
    m_interLock = makeInterlockButton();
}

void RectMenuPane::addRectFields(QBoxLayout* layout)
{
    const std::pair<const char*, MenuTextField*> row[] = {
        {"STR_MENU_E_X", m_x}, {"STR_MENU_E_Y", m_y}, {"STR_MENU_E_WIDTH", m_w}, {"STR_MENU_E_HEIGHT", m_h},
        {"STR_MENU_E_ANGLE", m_c}};
    for (const auto& [key, field] : row) {
        addLabelledField(layout, key, field);
        if (field == m_w)
            layout->addWidget(m_interLock);
    }
}

// X and Y come from the separate rotated point, and the rectangle gives only its size, so its own
// origin is ignored here. A missing point or rectangle shows as zeros.
void RectMenuPane::showRect(const QVariantMap& info)
{
    const int unit = TKRUtils::getSettingUnitType();
    const QPointF origin = info.value(kAppMenuRotatedPoint).toPointF();
    const QSizeF size = info.value(canvas::kAppMenuRectangle).toRectF().size();
    showText(m_x, TKRUtils::stringWithValue(origin.x(), unit));
    showText(m_y, TKRUtils::stringWithValue(origin.y(), unit));
    showText(m_w, TKRUtils::stringWithValue(size.width(), unit));
    showText(m_h, TKRUtils::stringWithValue(size.height(), unit));
    showText(m_c, formatAngle(foundation::doubleValue(info.value(objects::kAppMenuAngle))));
}

// The rectangle holds the numbers as they stand in the fields, with no conversion to micrometres,
// unlike the payload of sendRectData.
QVariantMap RectMenuPane::rectDataInfo() const
{
    return {{objects::kAppMenuObjType, m_objectType},
            {canvas::kAppMenuRectangle, QRectF(valueOf(m_x), valueOf(m_y), valueOf(m_w), valueOf(m_h))},
            {objects::kAppMenuAngle, valueOf(m_c)}};
}

void RectMenuPane::setRectEditable(bool editable)
{
    for (MenuTextField* field : rectFields())
        field->setEnabled(editable);
    // The look is refreshed first, so that the line below has the last word on whether the switch
    // can be used.
    refreshInterlock();
    m_interLock->setEnabled(editable);
}

void RectMenuPane::beforeEnterSend(MenuTextField* field, const QString& newText)
{
    const AppMenuWindow* window = appMenuWindow();
    // A window is needed even when keepsProportion() is true; without one the other size field
    // stays as it is.
    if (window && (window->isInterLock() || keepsProportion()))
        keepProportion(field, newText, m_w, m_h);
}

void RectMenuPane::sendField(MenuTextField* field)
{
    if (field == m_c) {
        sendAngleData();
        return;
    }
    const std::pair<MenuTextField*, int> kinds[] = {
        {m_x, kParamX}, {m_y, kParamY}, {m_w, kParamWidth}, {m_h, kParamHeight}};
    // A field that is not one of the five matches nothing here and posts nothing.
    for (const auto& [edit, kind] : kinds) {
        if (edit == field)
            sendRectData(kind);
    }
}

// All four numbers travel with every change, and kind tells which one counts: a new height is sent
// as kind 5 together with the current X, Y and W. Without a window there are no limits and no
// conversion, so nothing is posted.
void RectMenuPane::sendRectData(int kind)
{
    const AppMenuWindow* window = appMenuWindow();
    if (!window)
        return;
    const int unit = TKRUtils::getSettingUnitType();
    // The sizes are limited while still in the settings' unit, before getMicroMeterSize converts
    // them. X and Y are converted without this step.
    const double width = window->returnPossibleSizeW(valueOf(m_w), unit);
    const double height = window->returnPossibleSizeH(valueOf(m_h), unit);
    const QVariantMap payload{{objects::kAppMenuObjType, m_objectType},
                              {canvas::kAppMenuPoint, window->getMicroMeterOrigin(valueOf(m_x), valueOf(m_y))},
                              {canvas::kAppMenuSize, window->getMicroMeterSize(width, height)},
                              {canvas::kAppMenuParamKind, kind}};
    postFrom(canvas::kChangeObjectRectNotification, this, payload);
}

void RectMenuPane::sendAngleData()
{
    postFrom(canvas::kChangeObjectAngleNotification, this, QVariantMap{{objects::kAppMenuAngle, valueOf(m_c)}});
}

} // namespace editors

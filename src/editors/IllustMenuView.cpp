/*
 * Shows an illustration's report in the pane and sends the magnification when its field is edited;
 * the rectangle fields are left to RectMenuPane. setDataInfo first enables everything and then
 * takes away what the report does not allow, so its steps depend on their order.
 */
#include "editors/IllustMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/AppMenuConversions.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/ObjectsKeys.h"

#include <QHBoxLayout>

namespace editors {

IllustMenuView::IllustMenuView(QWidget* parent) : RectMenuPane(kIllustType, EntryPaths::ReturnOnBoth, parent)
{
    m_m = addField(kAngleDigits, {FieldReading::Magnification, true, false, EntryPaths::ReturnOnBoth});
    m_effect = makeEffectButton();

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    addLabelledField(layout, "STR_MENU_E_MAGNIFICATION", m_m);
    layout->addSpacing(12);
    layout->addWidget(m_effect);
    layout->addStretch(1);
}

void IllustMenuView::setDataInfo(const QVariantMap& info)
{
    // Only illustration reports reach this pane: the type is not looked at.
    setCreateObjectMenuEditable(true);
    showRect(info);
    // Locked is tested first and wins: an illustration both locked and fixed has its effect button
    // disabled too.
    if (info.value(canvas::kAppMenuIsLocked).toBool()) {
        setCreateObjectMenuEditable(false);
    } else if (info.value(objects::kAppMenuIsFixd).toBool()) {
        // A fixed illustration keeps its effects editable.
        setCreateObjectMenuEditable(false);
        m_effect->setEnabled(true);
    }
    if (info.contains(canvas::kAppMenuMagni)) {
        showText(m_m, formatMagnification(foundation::doubleValue(info.value(canvas::kAppMenuMagni))));
    } else {
        // Without a magnification both controls go off. This has to follow the branches above,
        // since the fixed one has just enabled the effect button.
        showText(m_m, QString(QLatin1String("")));
        m_m->setEnabled(false);
        m_effect->setEnabled(false);
    }
    setGroupedLook(info.value(canvas::kAppMenuIsGrouped).toBool());
}

QVariantMap IllustMenuView::getDataInfo() const
{
    QVariantMap info = rectDataInfo();
    info.insert(canvas::kAppMenuMagni, valueOf(m_m));
    return info;
}

void IllustMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false);
}

void IllustMenuView::setCreateObjectMenuEditable(bool editable)
{
    setRectEditable(editable);
    m_m->setEnabled(editable);
    m_effect->setEnabled(editable);
}

void IllustMenuView::sendField(MenuTextField* field)
{
    // Only the magnification has its own notification; X, Y, W, H and angle are sent by the base
    // class.
    if (field == m_m)
        postFrom(canvas::kChangeObjectMagniNotification, this, QVariantMap{{canvas::kAppMenuMagni, valueOf(m_m)}});
    else
        RectMenuPane::sendField(field);
}

} // namespace editors

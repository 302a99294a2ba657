/*
 * Extends the frame fields with shape-kind, colour and effect buttons, and keeps two sets of
 * controls apart. The frame fields and the effect button follow the selected object, while the
 * kind and colour buttons also serve the next shape and stay usable without a selection. Clicks on
 * a kind button are posted as notifications; reports come in through setDataInfo.
 */
#include "editors/ShapeMenuView.h"

#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/ObjectsKeys.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace editors {

ShapeMenuView::ShapeMenuView(ShapeType type, QWidget* parent)
    : RectMenuPane(type, EntryPaths::Shared, parent), m_type(type)
{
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
    m_effect = makeEffectButton();

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    layout->addSpacing(12);
    // The casts give the list one element type, which the loop needs to deduce it from buttons of
    // different classes.
    for (QWidget* w : {static_cast<QWidget*>(m_rectangle), static_cast<QWidget*>(m_ellipse),
                       static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_color), static_cast<QWidget*>(m_effect)})
        layout->addWidget(w);
    layout->addStretch(1);
}

void ShapeMenuView::setDataInfo(const QVariantMap& info)
{
    // Reports of another type are dropped before anything is touched: a rectangle pane (3) ignores
    // an ellipse report (4).
    if (foundation::intValue(info.value(objects::kAppMenuObjType)) != m_type)
        return;
    beginReport();
    showRect(info);
    endReport(info, m_color);
}

QVariantMap ShapeMenuView::getDataInfo() const
{
    QVariantMap info = rectDataInfo();
    info.insert(objects::kAppMenuColorRGB, QVariant::fromValue(m_color->selectColorRGB()));
    return info;
}

void ShapeMenuView::resetLocate()
{
    // With no object left to edit, the frame fields are emptied and disabled, but the kind and
    // colour buttons are switched on for drawing the next shape.
    clearFields();
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
}

// The effect button goes with the object's fields, not with the buttons of
// setAppendixMenuEditable, so resetLocate leaves it disabled.
void ShapeMenuView::setCreateObjectMenuEditable(bool editable)
{
    setRectEditable(editable);
    m_effect->setEnabled(editable);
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

} // namespace editors

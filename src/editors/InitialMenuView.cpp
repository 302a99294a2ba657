/*
 * Builds the menu pane that stands for no selection: five switched-off fields with their labels,
 * an interlock button after the fourth, and data reporting an empty rectangle and no angle. The
 * interlock icon comes from a free function outside the class.
 */
#include "editors/InitialMenuView.h"

#include "canvas/CanvasKeys.h"
#include "editors/EditorsKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRectF>
#include <QToolButton>

namespace editors {

// A checked button draws the On pictures. Giving the pushed one for Active as well keeps it
// showing under the pointer.
QIcon interlockIcon()
{
    QIcon icon;
    icon.addPixmap(uiImage(kInterlockImage), QIcon::Normal);
    icon.addPixmap(uiImage(kInterlockHoverImage), QIcon::Active);
    icon.addPixmap(uiImage(kInterlockDisabledImage), QIcon::Disabled);
    icon.addPixmap(uiImage(kInterlockPushedImage), QIcon::Normal, QIcon::On);
    icon.addPixmap(uiImage(kInterlockPushedImage), QIcon::Active, QIcon::On);
    return icon;
}

InitialMenuView::InitialMenuView(QWidget* parent) : MenuPane(parent)
{
    // One key for each field, in field order. The loop runs over m_fields, so the two must have
    // the same length.
    static const char* const labelKeys[] = {"STR_MENU_E_X", "STR_MENU_E_Y", "STR_MENU_E_WIDTH", "STR_MENU_E_HEIGHT",
                                            "STR_MENU_E_ANGLE"};
    auto* layout = new QHBoxLayout(this);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_labels[i] = new QLabel(platform::LocalizedStrings::localized(QLatin1String(labelKeys[i])), this);
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        m_fields[i]->setEnabled(false);
        // The fields take the window's colour: nothing here can be typed into.
        QPalette palette = m_fields[i]->palette();
        // color() reads the group of the field's present state, Disabled since the line above, and
        // setColor() writes the result to all groups.
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        m_fields[i]->setPalette(palette);
        m_labels[i]->setBuddy(m_fields[i]);
        layout->addWidget(m_labels[i]);
        layout->addWidget(m_fields[i]);
        // Index 3 is the height field, so the button stands between the size and the angle.
        if (i == 3) {
            m_interLockButton = new QToolButton(this);
            m_interLockButton->setIcon(interlockIcon());
            m_interLockButton->setAutoRaise(true);
            m_interLockButton->setToolTip(platform::LocalizedStrings::localized(QStringLiteral("STR_MENU_E_INTERLOCK")));
            m_interLockButton->setEnabled(false);
            layout->addWidget(m_interLockButton);
        }
    }
    layout->addStretch(1);
}

QVariantMap InitialMenuView::getDataInfo() const
{
    // QRectF() is a null rectangle, which isNull() tells apart from a real one placed at 0, 0.
    return {{objects::kAppMenuObjType, canvas::kNoSelectionType},
            {canvas::kAppMenuRectangle, QRectF()},
            {objects::kAppMenuAngle, 0.0}};
}

} // namespace editors

/*
 * Builds the message, the button row and their layouts as children of the given window, so the
 * returned pointers are good only while that window lives.
 */
#include "app/windows/ChoiceWindowLayout.h"

#include "platform/LocalizedStrings.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ChoiceWindowParts layOutChoiceWindow(QDialog& window, const char* messageKey, const QList<ChoiceWindowButton>& buttons)
{
    ChoiceWindowParts parts;
    parts.message = new QLabel(platform::localized(messageKey), &window);
    parts.message->setWordWrap(true);
    parts.message->setMinimumWidth(360);
    auto* row = new QHBoxLayout;
    // The stretch before the buttons takes the spare width and pushes them to the right.
    row->addStretch();
    for (const auto& [key, clicked] : buttons) {
        auto* button = new QPushButton(platform::localized(key), &window);
        // Push buttons in a dialog start as auto-default, which would let Return press one of
        // them.
        button->setAutoDefault(false);
        // The window is the connection's context, so a callback is dropped once the window is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, &window, clicked);
        row->addWidget(button);
        parts.buttons.append(button);
    }
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addWidget(parts.message);
    layout->addLayout(row);
    // Keeps the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return parts;
}

} // namespace app

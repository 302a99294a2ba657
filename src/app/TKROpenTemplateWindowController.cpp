/*
 * Asks where an opened template should continue and turns the button pressed into the dialog's
 * result. Each button stores its number through clickedWith() and closes the dialog, and done()
 * reports the stored number.
 */
#include "app/TKROpenTemplateWindowController.h"

#include "platform/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using platform::localized;

} // namespace

TKROpenTemplateWindowController::TKROpenTemplateWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(localized("STR_OPEN_TEMPLATE_TITLE"));
    m_messageLabel = new QLabel(localized("STR_OPEN_TEMPLATE_MESSAGE"), this);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setMinimumWidth(360);
    auto makeButton = [this](const char* key, void (TKROpenTemplateWindowController::*action)()) {
        auto* button = new QPushButton(localized(key), this);
        // Otherwise a focused button would become the default and take Enter away from m_moveComp.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };
    m_moveComp = makeButton("STR_OPEN_TEMPLATE_MOVE_COMP", &TKROpenTemplateWindowController::clickMoveCompButton);
    m_moveAutolayout =
        makeButton("STR_OPEN_TEMPLATE_MOVE_AUTOLAYOUT", &TKROpenTemplateWindowController::clickMoveAutolayoutButton);
    m_moveOrganizer =
        makeButton("STR_OPEN_TEMPLATE_MOVE_ORGANIZER", &TKROpenTemplateWindowController::clickMoveOrganizerButton);
    m_moveComp->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_moveOrganizer);
    buttons->addWidget(m_moveAutolayout);
    buttons->addWidget(m_moveComp);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addWidget(m_messageLabel);
    layout->addLayout(buttons);
    // The dialog follows its contents and cannot be resized. The label's 360 plus margins of 20 on
    // both sides make it at least 400 wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_retCode = 0;
}

void TKROpenTemplateWindowController::clickedWith(int code)
{
    // Must be stored before close(), which reaches done() through reject().
    m_retCode = code;
    close();
}

void TKROpenTemplateWindowController::clickMoveCompButton() { clickedWith(1); }
void TKROpenTemplateWindowController::clickMoveAutolayoutButton() { clickedWith(2); }
void TKROpenTemplateWindowController::clickMoveOrganizerButton() { clickedWith(3); }

// The argument is ignored because closing passes Rejected, 0, even after a button. With m_retCode
// at 3, exec() returns 3; with no button pressed it returns the initial 0.
void TKROpenTemplateWindowController::done(int) { QDialog::done(m_retCode); }

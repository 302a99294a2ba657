/*
 * Offers three ways to go on with a template and returns the chosen one as the dialog's result.
 * Each button keeps its code in m_retCode and closes the window, and done reports that code
 * whatever result Qt hands it, so closing by the title bar gives 0.
 */
#include "app/windows/TKROpenTemplateWindowController.h"

#include "app/windows/ChoiceWindowLayout.h"
#include "platform/LocalizedStrings.h"

#include <QPushButton>

namespace {

using platform::localized;

} // namespace

TKROpenTemplateWindowController::TKROpenTemplateWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(localized("STR_OPEN_TEMPLATE_TITLE"));
    const app::ChoiceWindowParts parts = app::layOutChoiceWindow(
        *this, "STR_OPEN_TEMPLATE_MESSAGE",
        {{"STR_OPEN_TEMPLATE_MOVE_ORGANIZER", [this] { clickMoveOrganizerButton(); }},
         {"STR_OPEN_TEMPLATE_MOVE_AUTOLAYOUT", [this] { clickMoveAutolayoutButton(); }},
         {"STR_OPEN_TEMPLATE_MOVE_COMP", [this] { clickMoveCompButton(); }}});
    m_messageLabel = parts.message;
    // These indexes depend on the list order above, which runs opposite to the codes: the first
    // button returns 3, the last one 1.
    m_moveOrganizer = parts.buttons.at(0);
    m_moveAutolayout = parts.buttons.at(1);
    m_moveComp = parts.buttons.at(2);
    m_moveComp->setDefault(true);
    m_retCode = 0;
}

void TKROpenTemplateWindowController::clickedWith(int code)
{
    m_retCode = code;
    close();
}

void TKROpenTemplateWindowController::clickMoveCompButton() { clickedWith(1); }
void TKROpenTemplateWindowController::clickMoveAutolayoutButton() { clickedWith(2); }
void TKROpenTemplateWindowController::clickMoveOrganizerButton() { clickedWith(3); }

void TKROpenTemplateWindowController::done(int) { QDialog::done(m_retCode); }

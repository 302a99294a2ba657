/*
 * Shows a help text in the application's shared position readout while the pointer is over the
 * button. Entering fills, places and shows the readout; leaving, hiding and destruction all end in
 * hideHelp(), which takes it down at most once per showing.
 */
#include "autolayout/TKRSetOptionHelpButton.h"

#include "canvas/TKRCoordPosWindowController.h"
#include "foundation/ui/WindowMetrics.h"
#include "platform/LocalizedStrings.h"

#include <QEnterEvent>

TKRSetOptionHelpButton::TKRSetOptionHelpButton(QWidget* parent)
    : QPushButton(QStringLiteral("?"), parent)
{
    // Keeps Return in a dialog from pressing this button.
    setAutoDefault(false);
    setFixedWidth(32);
}

TKRSetOptionHelpButton::~TKRSetOptionHelpButton() { hideHelp(); }

void TKRSetOptionHelpButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    TKRCoordPosWindowController& readout = TKRCoordPosWindowController::sharedInstance();
    // The readout is placed in bottom-up screen coordinates.
    const QPointF pointer =
        foundation::WindowMetrics::flippedScreenRect(QRectF(event->globalPosition(), QSizeF())).topLeft();
    readout.drawRectData(platform::localized("STR_AUTO_OPTION_QUESTION_MSG"));
    readout.setPosition(pointer);
    readout.showWindow();
    m_showingHelp = true;
}

void TKRSetOptionHelpButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    hideHelp();
}

void TKRSetOptionHelpButton::hideEvent(QHideEvent* event)
{
    // A window closed under the pointer sends no leave.
    QPushButton::hideEvent(event);
    hideHelp();
}

void TKRSetOptionHelpButton::hideHelp()
{
    // The readout is shared, so it is dismissed only when this button put it up; otherwise a hide
    // or a destruction would take it away from another user.
    if (!m_showingHelp)
        return;
    m_showingHelp = false;
    TKRCoordPosWindowController::sharedInstance().orderOut();
}

/*
 * Builds the widgets of an update dialog and runs it modally; the dialog owns the widgets as their
 * parent, Parts only points at them, and placing them is left to the caller.
 */
#include "server/UpdateWindowParts.h"

#include "foundation/ui/TKRSplashWindowController.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace server::updatewindow {

Parts makeParts(QDialog& dialog, const QString& name)
{
    dialog.setObjectName(name);
    dialog.setWindowModality(Qt::ApplicationModal);
    Parts parts;
    parts.guidance = new QLabel(&dialog);
    parts.guidance->setWordWrap(true);
    parts.guidance->setMinimumWidth(360);
    parts.progress = new QProgressBar(&dialog);
    parts.progress->setTextVisible(false);
    parts.progress->setRange(0, 0);
    parts.progress->hide();
    return parts;
}

int runCentred(QDialog& dialog)
{
    if (TKRSplashWindowController* splash = TKRSplashWindowController::existingInstance())
        splash->orderOut();
    // The size must be settled before centring: a 400 x 200 dialog on a 1920 x 1040 area moves to
    // (760, 420).
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.raise();
    return dialog.exec();
}

} // namespace server::updatewindow

/*
 * Runs a modal preview of the given files over the active window and hides it once exec() returns.
 */
#include "app/SimplePreviewShell.h"

#include "output/SimplePreviewWindowController.h"

#include <QApplication>

namespace app {

void SimplePreviewShell::runSimplePreview(const QStringList& filePaths, qint64 startIndex)
{
    // activeWindow() is null when no window of the application is active; the preview then has no
    // parent.
    SimplePreviewWindowController preview(QApplication::activeWindow());
    preview.setShowImage(filePaths, startIndex);
    preview.windowDidLoad();
    preview.exec();
    preview.hide();
}

} // namespace app

#include "app/PreviewShell.h"

#include "output/PreviewWindowController.h"

#include <QApplication>

namespace app {

void PreviewShell::runPreview(const std::shared_ptr<TKRAlbumObject>& album, qint64 initialPage)
{
    if (!album)
        return;
    PreviewWindowController preview(QApplication::activeWindow());
    preview.setDockingManager(&m_manager);
    preview.setAlbumObj(album);
    preview.setInitialPage(initialPage);
    // The watcher runs before the window is set up, as the bars' idle count
    // starts with the window.
    preview.detachWatchThread();
    // The set-up draws every page's small picture for the page list.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    preview.windowDidLoad();
    QApplication::restoreOverrideCursor();
    preview.exec();
    preview.hide();
}

} // namespace app

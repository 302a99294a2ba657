#include "app/OutputGuidanceShell.h"

#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "output/PdfOutputWindowController.h"
#include "output/PreviewGuidanceWindowController.h"
#include "project/ui/ProjectFlows.h"

#include <QApplication>

namespace app {

void OutputGuidanceShell::runPreviewGuidance(const std::shared_ptr<TKRAlbumObject>& album)
{
    if (!album)
        return;
    PreviewGuidanceWindowController dialog(QApplication::activeWindow());
    dialog.setAlbumObj(album);
    // The preview's handler starts at the first page for this sender.
    dialog.setPreviewSender(static_cast<const AppOutputGuidanceServices*>(this));
    dialog.exec();
}

bool OutputGuidanceShell::overwriteConfirmationAlbumObject()
{
    return m_delegate.projectFlows().overwriteConfirmationAlbumObject();
}

std::optional<QString> OutputGuidanceShell::orderJpegFolder()
{
    OpenSavePanels panels(m_delegate.state(), m_delegate.getAlbumObject());
    return panels.savePanel(OpenSavePanels::OrderJpegFolder, {}, {});
}

int OutputGuidanceShell::runOrderFormWindow(const std::shared_ptr<TKRAlbumObject>& album)
{
    if (!album)
        return 0;
    // The window takes the open book's pages itself; a dialog opens centred
    // over its parent.
    PdfOutputWindowController window(QApplication::activeWindow());
    return window.exec();
}

} // namespace app

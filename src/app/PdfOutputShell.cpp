/*
 * Runs the confirmation PDF as a modal task and reports its output, cancellation and failure text
 * together.
 */
#include "app/PdfOutputShell.h"

#include "app/windows/TKRAppllicationDelegate.h"
#include "output/PdfOutputPIController.h"

#include <QApplication>

namespace app {

std::shared_ptr<TKRAlbumObject> PdfOutputShell::getAlbumObject() const { return m_delegate.getAlbumObject(); }

AppPdfOutputServices::Outcome PdfOutputShell::runConfirmationPdf(const std::shared_ptr<TKRAlbumObject>& album,
                                                                 const QString& path)
{
    // The task is handed a path but no album, so any album other than the open book gets an empty
    // outcome.
    if (!album || album != m_delegate.getAlbumObject())
        return {};
    PdfOutputPIController task(QApplication::activeWindow());
    task.setSaveFileName(path);
    task.exec();
    return {task.output(), task.wasCancelled(), task.failureText()};
}

} // namespace app

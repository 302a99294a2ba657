#pragma once

#include "app/services/AppPdfOutputServices.h"
#include "output/OutputShellServices.h"

class TKRAppllicationDelegate;

namespace app {

// The output's view of the shell, and the PDF output task behind the main
// menu's confirmation PDF.
class PdfOutputShell : public OutputShellServices, public AppPdfOutputServices {
public:
    explicit PdfOutputShell(TKRAppllicationDelegate& delegate) : m_delegate(delegate) {}

    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override;
    Outcome runConfirmationPdf(const std::shared_ptr<TKRAlbumObject>& album, const QString& path) override;

private:
    TKRAppllicationDelegate& m_delegate;
};

} // namespace app

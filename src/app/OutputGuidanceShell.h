#pragma once

#include "app/services/AppOutputGuidanceServices.h"
#include "output/OutputGuidanceServices.h"

class TKRAppllicationDelegate;

namespace app {

// "TOOLPDF" opens the output guidance over the open book; its order road asks
// the delegate for the save prompt and the order folder.
class OutputGuidanceShell : public AppOutputGuidanceServices, public OutputGuidanceServices {
public:
    explicit OutputGuidanceShell(TKRAppllicationDelegate& delegate) : m_delegate(delegate) {}

    void runPreviewGuidance(const std::shared_ptr<TKRAlbumObject>& album) override;
    bool overwriteConfirmationAlbumObject() override;
    std::optional<QString> orderJpegFolder() override;
    // The order-form window over the open book, run modally; 1 when it wrote
    // an order PDF.
    int runOrderFormWindow(const std::shared_ptr<TKRAlbumObject>& album) override;

private:
    TKRAppllicationDelegate& m_delegate;
};

} // namespace app

#pragma once

#include "platform/ServiceSlot.h"

#include <memory>

class TKRAlbumObject;

// What the main menu and the tool palette's output button need of the output
// guidance; "TOOLPDF" does nothing until it is installed. The guidance asks
// for the preview by posting "TOOLPREVIEW" with this service as sender, which
// starts the preview at the first page.
class AppOutputGuidanceServices : public platform::ServiceSlot<AppOutputGuidanceServices> {
public:
    virtual ~AppOutputGuidanceServices() = default;
    // Runs the guidance over the book modally, centred.
    virtual void runPreviewGuidance(const std::shared_ptr<TKRAlbumObject>& album) = 0;
};

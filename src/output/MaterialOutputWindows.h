#pragma once

#include "canvas/CanvasOutputServices.h"

namespace output {

// The material output windows as the canvas and the page palette open them:
// each runs modally, centred over the active window.
class MaterialOutputWindows : public CanvasOutputServices {
public:
    int runBoxOutputWindow(const std::shared_ptr<TKRPageObject>& page) override;
    int runGuideLineOutputWindow(const std::shared_ptr<TKRPageObject>& page, int unitSelectIndex) override;
    PageTemplateOutput runPageTemplateOutputWindow(const std::shared_ptr<TKRPageObject>& page,
                                                   const std::shared_ptr<TKRAlbumObject>& album) override;
};

} // namespace output

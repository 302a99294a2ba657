#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

#include <memory>

class TKRAlbumObject;
class TKRPageObject;

// What the canvas asks of the output: the windows that save a page's boxes,
// guide lines or the whole page as materials. Each runs modally and answers 1
// after it saved, 0 on cancel or close. The output installs it; with none
// installed the canvas saves nothing.
class CanvasOutputServices : public platform::ServiceSlot<CanvasOutputServices> {
public:
    struct PageTemplateOutput {
        int result = 0;
        QString saveTemplatePath; // the saved template, when result is 1
    };

    virtual ~CanvasOutputServices() = default;

    // The page's boxes as a layout-box template.
    virtual int runBoxOutputWindow(const std::shared_ptr<TKRPageObject>& page) = 0;
    // The page's guide lines as a guide-line set; unitSelectIndex is the
    // display unit the window shows first.
    virtual int runGuideLineOutputWindow(const std::shared_ptr<TKRPageObject>& page, int unitSelectIndex) = 0;
    // The whole page as a page template of the book; the window shows the
    // page's thumbnail.
    virtual PageTemplateOutput runPageTemplateOutputWindow(const std::shared_ptr<TKRPageObject>& page,
                                                           const std::shared_ptr<TKRAlbumObject>& album) = 0;
};

/*
 * Opens the box, guide-line and page-template windows as local objects parented to the active
 * window, runs each with exec and hands back its code. A missing page, or for templates a missing
 * album, opens no window and gives 0 or a default result.
 */
#include "output/MaterialOutputWindows.h"

#include "output/BoxOutputWindowController.h"
#include "output/GuideLineOutputWindowController.h"
#include "output/PageTemplateOutputWindowController.h"

#include <QApplication>

namespace output {

int MaterialOutputWindows::runBoxOutputWindow(const std::shared_ptr<TKRPageObject>& page)
{
    if (!page)
        return 0;
    BoxOutputWindowController window(page, QApplication::activeWindow());
    return window.exec();
}

int MaterialOutputWindows::runGuideLineOutputWindow(const std::shared_ptr<TKRPageObject>& page, int unitSelectIndex)
{
    if (!page)
        return 0;
    GuideLineOutputWindowController window(page, QApplication::activeWindow());
    window.setUnitSelectIndex(unitSelectIndex);
    return window.exec();
}

CanvasOutputServices::PageTemplateOutput
MaterialOutputWindows::runPageTemplateOutputWindow(const std::shared_ptr<TKRPageObject>& page,
                                                   const std::shared_ptr<TKRAlbumObject>& album)
{
    if (!page || !album)
        return {};
    PageTemplateOutputWindowController window(page, album, QApplication::activeWindow());
    PageTemplateOutput output;
    output.result = window.exec();
    // The window keeps the path of a failed save too, so after a later cancel it would still name
    // a template. The path is therefore passed on only with code 1.
    if (output.result == 1)
        output.saveTemplatePath = window.getSaveTemplatePath();
    return output;
}

} // namespace output

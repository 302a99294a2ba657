/*
 * Carries the book's display requests to the canvas showing a page, found through the shell, and
 * its button requests to the tool palette. For the plain redraw and clear requests the result
 * tells whether a canvas was reached.
 */
#include "canvas/BookCanvasService.h"

#include "canvas/CanvasShellServices.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"

namespace canvas {

namespace {

// Null without a shell or a canvas for the page. It is looked up on each call, so no pointer to a
// closed view is kept.
TKRDocumentView* documentView(qint64 pageIndex)
{
    const CanvasShellServices* shell = CanvasShellServices::instance();
    return shell ? shell->documentViewWithPage(pageIndex) : nullptr;
}

} // namespace

bool BookCanvasService::setNeedsDisplay(qint64 pageIndex)
{
    TKRDocumentView* view = documentView(pageIndex);
    if (view)
        view->update();
    return view != nullptr;
}

bool BookCanvasService::rulerViewSetNeedDisplay(qint64 pageIndex)
{
    TKRDocumentView* view = documentView(pageIndex);
    if (view)
        view->rulerViewSetNeedDisplay();
    return view != nullptr;
}

bool BookCanvasService::clearPage(qint64 pageIndex)
{
    TKRDocumentView* view = documentView(pageIndex);
    if (view)
        view->clearPage();
    return view != nullptr;
}

bool BookCanvasService::reloadThumbnailFromFilePath(qint64 pageIndex, const QString& path)
{
    TKRDocumentView* view = documentView(pageIndex);
    // The view's own result counts here, so false does not always mean a missing canvas.
    return view && view->reloadThumbnailFromFilePath(path);
}

void BookCanvasService::enableToolButton(int button, bool enable)
{
    ToolButtonsPanel::sharedInstance().enableButton(button, enable);
}

} // namespace canvas

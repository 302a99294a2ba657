/*
 * On a notification, has the task services rasterize the text of all pages and then asks for each
 * page to be redrawn.
 */
#include "model/book/TKRAlbumObject.h"

#include "model/book/BookCanvasServices.h"
#include "model/book/BookTaskServices.h"
#include "model/book/TKRPageObject.h"

void TKRAlbumObject::rasterizeAllPageText(const platform::Notification& /*notification*/)
{
    BookTaskServices* tasks = BookTaskServices::instance();
    if (!tasks)
        return;
    // Rasterizing and redrawing work on the same copy of the list.
    const PageList pages = m_pageObjectArray;
    tasks->rasterizeAllPages(pages);
    if (BookCanvasServices* canvases = BookCanvasServices::instance()) {
        for (const PageRef& page : pages)
            canvases->setNeedsDisplay(page->getPageNum());
    }
}

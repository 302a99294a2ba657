/*
 * Reacts to changes in watched image files by reloading thumbnails, and lets the watching be
 * paused and resumed.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRQueue.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/TKRPageObject.h"

void TKRAlbumObject::watcher(TKRQueue* /*kq*/, const QString& receivedNotification, const QString& path)
{
    // Other notifications are ignored; renewed, deleted and added files are all treated alike.
    if (receivedNotification != foundation::kWatchingRenewFile && receivedNotification != foundation::kWatchingDeleteFile
        && receivedNotification != foundation::kWatchingAddFile)
        return;
    BookCanvasServices* canvases = BookCanvasServices::instance();
    if (!canvases)
        return;
    // A canvas may redraw into this list; work on the pages as they stand now.
    const PageList pages = m_pageObjectArray;
    for (const PageRef& page : pages) {
        // Only pages for which the canvas reports a reload are redrawn and marked as edited, so a
        // file change leaves the other pages' flags alone.
        if (!canvases->reloadThumbnailFromFilePath(page->getPageNum(), path))
            continue;
        canvases->setNeedsDisplay(page->getPageNum());
        page->setEditFlag();
        page->setProofBookEditFlag(true);
    }
}

void TKRAlbumObject::pausePhotoWatching()
{
    m_objectObserver->pauseComparing();
}

void TKRAlbumObject::resumePhotoWatching()
{
    m_objectObserver->resumeComparing();
}

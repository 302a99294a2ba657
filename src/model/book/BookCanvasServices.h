#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

// What the book needs of the editing canvases: each page shown in a window has
// one canvas, addressed here by its page index, and the tool palette's book
// buttons. The canvas installs it at start-up; with none installed no page is
// open and nothing is redrawn.
//
// Each per-page call answers false, doing nothing, when no canvas shows the page.
class BookCanvasServices : public platform::ServiceSlot<BookCanvasServices> {
public:
    // Tool palette buttons the book switches.
    enum ToolButton { PreviewButton = 11, BookTypeButton = 12, PdfJpegButton = 13 };

    virtual ~BookCanvasServices() = default;

    // Marks the page's canvas for redraw.
    virtual bool setNeedsDisplay(qint64 pageIndex) = 0;
    // Marks the canvas and both its rulers for redraw.
    virtual bool rulerViewSetNeedDisplay(qint64 pageIndex) = 0;
    // Clears the page through its canvas, which then refreshes the property
    // window, its rulers and itself.
    virtual bool clearPage(qint64 pageIndex) = 0;
    // Lets every photo box of the page showing that file drop its previews and
    // redraws; false also when no photo box matched.
    virtual bool reloadThumbnailFromFilePath(qint64 pageIndex, const QString& path) = 0;

    virtual void enableToolButton(int button, bool enable) = 0;
};

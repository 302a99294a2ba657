#pragma once

#include "model/book/BookCanvasServices.h"

namespace canvas {

// The book's way to the canvases: each page index reaches the canvas the
// shell shows it in, the book's tool buttons reach the tool palette. The
// application installs one at start-up.
class BookCanvasService : public BookCanvasServices {
public:
    bool setNeedsDisplay(qint64 pageIndex) override;
    bool rulerViewSetNeedDisplay(qint64 pageIndex) override;
    bool clearPage(qint64 pageIndex) override;
    bool reloadThumbnailFromFilePath(qint64 pageIndex, const QString& path) override;
    void enableToolButton(int button, bool enable) override;
};

} // namespace canvas

#pragma once

#include <QPointF>

class QMimeData;

// What a page tab needs of the page window around its strip; the page window
// controller implements it, tests fake it. Points are Qt global (y down).
class PageTabWindowLink {
public:
    virtual ~PageTabWindowLink() = default;
    // The document's number of this page window (not the window system's).
    virtual int winContNo() const = 0;
    // Whether the global point lies over one of the document's page windows.
    virtual bool isRectInWindow(const QPointF& globalPoint) const = 0;
    // A tab released over a page window: its payload goes straight to that
    // window's drop handling, since a drag cannot start once the button is up.
    virtual void dropTabPayload(const QPointF& globalPoint, const QMimeData& payload) = 0;
    // The drag cursors of the application delegate (0 arrow, 1 new window,
    // 2 add, 3 refused).
    virtual void setDragCursor(int type) = 0;
};

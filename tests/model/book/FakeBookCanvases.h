#pragma once

#include "model/book/BookCanvasServices.h"

#include <QList>
#include <QSet>

// The canvases of the open pages as the book sees them: each records what
// it was asked to redraw, and the canvases of the pages in showing draw the
// photo at shownPath.
struct FakeBookCanvases : BookCanvasServices {
    QList<qint64> redrawn;
    QList<qint64> rulersRedrawn;
    QSet<qint64> showing;
    QString shownPath;

    bool setNeedsDisplay(qint64 pageIndex) override
    {
        redrawn.append(pageIndex);
        return true;
    }
    bool rulerViewSetNeedDisplay(qint64 pageIndex) override
    {
        rulersRedrawn.append(pageIndex);
        return true;
    }
    bool clearPage(qint64) override { return false; }
    bool reloadThumbnailFromFilePath(qint64 pageIndex, const QString& path) override
    {
        return path == shownPath && showing.contains(pageIndex);
    }
    void enableToolButton(int, bool) override {}
};

#pragma once

#include "platform/ServiceSlot.h"

#include <QtGlobal>

#include <memory>

class TKRAlbumObject;
class TKRDocumentView;

// What the canvas asks of the application shell. The application installs it;
// with none installed every call does nothing.
class CanvasShellServices : public platform::ServiceSlot<CanvasShellServices> {
public:
    virtual ~CanvasShellServices() = default;

    // Re-decide which tool palette and align palette buttons are enabled, from
    // the main window's page and its selection.
    virtual void decideToolButtonsEnabled() = 0;
    virtual void decideAlignButtonsEnabled() = 0;
    // Whether the main window is a page window.
    virtual bool isMainWindowPageWindow() const { return false; }
    // The canvas showing the page of that index in the open book; null when
    // no page window shows it.
    virtual TKRDocumentView* documentViewWithPage(qint64 pageIndex) const
    {
        Q_UNUSED(pageIndex);
        return nullptr;
    }
    // The open book, which keeps the copy buffer; null without an open book.
    virtual std::shared_ptr<TKRAlbumObject> currentAlbum() const { return nullptr; }
    // Whether a book is open.
    virtual bool isDocumentOpen() const { return currentAlbum() != nullptr; }
    // Brings the page window showing the page forward with its tab selected.
    virtual void selectPage(qint64 pageNumber) { Q_UNUSED(pageNumber); }
    // The tabs of the page window showing the canvas.
    virtual void nextTab(const TKRDocumentView* view) { Q_UNUSED(view); }
    virtual void previousTab(const TKRDocumentView* view) { Q_UNUSED(view); }
    // The number the document gives that page window, and its active tab; -1 without one.
    virtual qint64 winContNo(const TKRDocumentView* view) const
    {
        Q_UNUSED(view);
        return -1;
    }
    virtual qint64 activeTabIndex(const TKRDocumentView* view) const
    {
        Q_UNUSED(view);
        return -1;
    }
    // Opens the list of the book's linked images.
    virtual void linkImageList() {}
};

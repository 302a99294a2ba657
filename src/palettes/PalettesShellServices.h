#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class TKRAlbumObject;

// What the material palettes need of the application delegate and the
// document that carries their own level's types or changes the pointer. The
// application installs it; with none installed there is no book, no document
// and the cursor stays as it is.
class PalettesShellServices : public platform::ServiceSlot<PalettesShellServices> {
public:
    virtual ~PalettesShellServices() = default;

    // The delegate's open book; null when none is open.
    virtual std::shared_ptr<TKRAlbumObject> getAlbumObject() const = 0;
    // The current document's album, the object of "SortImageToPage"; null
    // without a document.
    virtual std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const = 0;
    // The page index of the document's active page window; -1 when none.
    virtual int activePage() const = 0;
    // One of foundation::DragCursor (new window, add, refused); anything else
    // gives the arrow.
    virtual void setCursor(int type) = 0;
    // The window layout record of a first start for the system settings; its
    // "dockingWindow" is a palette layout.
    virtual QVariantMap makeInitialWindowInfo(const QVariantMap& systemSettings) const = 0;
    // Whether the current document shows any of the pages in a page window;
    // false without a document.
    virtual bool isOpendWindowControllersWithPage(const QList<qint64>& pages) const
    {
        Q_UNUSED(pages);
        return false;
    }
    // Switches the application to the photo organizer window; nothing
    // without the application.
    virtual void runTwoStageOrganizerMode() {}
    // Whether a folder list may show the folder; without the application's
    // rule only hidden names are refused.
    virtual bool isEnableChild(const QString& path) const
    {
        return !path.section(QLatin1Char('/'), -1).startsWith(QLatin1Char('.'));
    }
};

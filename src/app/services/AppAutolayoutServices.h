#pragma once

#include "app/services/AppOrganizerServices.h"
#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TKRAlbumObject;
class TKRAutoLayoutThumbnailCache;
class TKRBoxObject;

// What the application delegate needs of the autolayout: its window, made when
// the autolayout display is entered and held by the delegate while it is open.
class AppAutolayoutServices : public platform::ServiceSlot<AppAutolayoutServices> {
public:
    // The autolayout window's controller.
    class Window {
    public:
        using AlbumRef = std::shared_ptr<TKRAlbumObject>;
        virtual ~Window() = default;
        // The book the window fills; none at first, the calling flow hands it over.
        virtual void setAlbumObject(const AlbumRef& album) = 0;
        virtual void showWindow() = 0;
        // Closes the window; it posts "AutolayoutCloseAutolayoutWindow".
        virtual void close() = 0;
        // Shows the book's product and hands the book to the window's panes.
        virtual void updateAlbumInfo() = 0;
        virtual void setIsOtherAlbumOpen(bool open) = 0;
        // A template session: the layout-set controls are hidden.
        virtual void setHiddenControl(bool hidden) = 0;
        // The floating windows' layout captured when the window opened.
        virtual void setWindowInfoDic(const QVariantMap& windowInfo) = 0;
        // The window's photo thumbnail cache, owned by the window.
        virtual TKRAutoLayoutThumbnailCache* thumbCacheManager() const = 0;
        // False while the photo list's worker runs: the menu then offers nothing.
        virtual bool isCanOperateThumbnail() const { return true; }

        // ---- the new-book flows' set-up ----
        // The book open before the window (kept to come back on a cancel) and
        // its product's user defaults.
        virtual void setOldAlbumObject(const AlbumRef& album) { (void)album; }
        virtual void setOldBookDict(const QVariantMap& bookDict) { (void)bookDict; }
        // The window was opened for a new book made for it.
        virtual void setNewAutolayout(bool isNew) { (void)isNew; }
        // The book and its photos come from the organizer.
        virtual void setOrganaizerFlag(bool fromOrganizer) { (void)fromOrganizer; }
        // On a cancelled close the old book comes back.
        virtual void setIsRestoreAlbum(bool restore) { (void)restore; }
        // The layout sets offered for the book; with apply the first is applied.
        virtual void readLayoutSetDataXML(bool apply) { (void)apply; }
        // Photos: the photo boxes of the old book's pages, the organizer's
        // pages, the waiting collaboration's selection.
        virtual void setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes) { (void)boxes; }
        virtual void setThumbnailsOfOrganizer(const AppOrganizerServices::PagePhotos& pages) { (void)pages; }
        virtual void collaborateWithPirolex() {}

        // ---- what the hand-over and the menus ask ----
        virtual AlbumRef albumObject() const { return {}; }
        virtual AlbumRef oldAlbumObject() const { return {}; }
        virtual QVariantMap oldBookDict() const { return {}; }
        virtual bool isRestoreAlbum() const { return false; }
        // The page-count step chosen at the finish; none when the count stays.
        virtual std::optional<QString> convertedPageCodeKey() const { return std::nullopt; }
        virtual bool isEdited() const { return false; }
        virtual bool isOtherAlbumOpen() const { return false; }
        virtual QVariantMap windowInfoDic() const { return {}; }
        // The page area's current page-count step.
        virtual QString getSelectXmlPageSet() const { return {}; }
    };

    virtual ~AppAutolayoutServices() = default;
    // A new autolayout window, not shown yet.
    virtual std::unique_ptr<Window> makeAutolayoutWindowController() = 0;
};

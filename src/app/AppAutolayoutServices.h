#pragma once

#include "platform/ServiceSlot.h"

#include <QVariantMap>

#include <memory>

class TKRAlbumObject;
class TKRAutoLayoutThumbnailCache;

// What the application delegate needs of the autolayout: its window, made when
// the autolayout display is entered and held by the delegate while it is open.
class AppAutolayoutServices : public platform::ServiceSlot<AppAutolayoutServices> {
public:
    // The autolayout window's controller.
    class Window {
    public:
        virtual ~Window() = default;
        // The book the window fills; none at first, the calling flow hands it over.
        virtual void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) = 0;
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
    };

    virtual ~AppAutolayoutServices() = default;
    // A new autolayout window, not shown yet.
    virtual std::unique_ptr<Window> makeAutolayoutWindowController() = 0;
};

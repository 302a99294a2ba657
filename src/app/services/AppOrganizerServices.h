#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class TKRAlbumObject;
class TKROrganizerData;

// What the application delegate needs of the photo organizer: its window, made
// when the organizer display is entered and held by the delegate while it is open.
class AppOrganizerServices : public platform::ServiceSlot<AppOrganizerServices> {
public:
    // One photo the organizer gave a page: the file it shows, the user's file
    // behind a placed photo (empty for a photo of the user's folders) and its
    // rotation in degrees.
    struct PagePhoto {
        QString filePath;
        QString originalPath;
        qint64 rotation = 0;
    };
    // One list per page of the organizer's strip, in page order.
    using PagePhotos = QList<QList<PagePhoto>>;

    // The organizer window's controller.
    class Window {
    public:
        virtual ~Window() = default;
        virtual void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) = 0;
        // The book the window works on (a finished window's book is taken over).
        virtual std::shared_ptr<TKRAlbumObject> albumObject() const = 0;
        // Shows the window; the first time it also loads the book.
        virtual void showWindow() = 0;
        virtual void orderOut() = 0;
        // Closes the window without asking; it posts "OrgCloseOrgWindow",
        // whose handler may let this object go before the call returns.
        virtual void close() = 0;
        // Shows the book's product and loads its organizer data.
        virtual void updateAlbumInfo() = 0;
        // Kept for the window's own closing: another book was handed over; the
        // book was opened from a file while the window showed.
        virtual void setIsOtherAlbumOpen(bool open) = 0;
        virtual bool isOtherAlbumOpen() const = 0;
        virtual void setIsOpenFileWithOrganizer(bool openFile) = 0;
        // Shows or hides the photo list's folder button.
        virtual void setDisplayFolderBtn(bool display) = 0;
        virtual bool isEdited() const = 0;
        // After a save: no unsaved changes. After a product change: the page
        // strip and the layout pane count as changed.
        virtual void cancelEdited() = 0;
        virtual void setEditedWithPageViewCtrl() = 0;
        // The automatic layout pane is shown (three-stage display, pane on).
        virtual bool isDisplayAutolayout() const = 0;
        // The layout pane builds its pages from a template project.
        virtual bool isOpenTemplateFlag() const = 0;
        // The photo list's records, as the book keeps them (QVariant of
        // std::shared_ptr<TKROrganizerData>), in list order.
        virtual QVariantList currentThumbnailInfo() const = 0;
        // The page strip's records, one list per page in book order.
        virtual QList<QList<std::shared_ptr<TKROrganizerData>>> sortedOrganizerData() const = 0;
        // The window's frame on the screen, y up.
        virtual QRectF frame() const = 0;
        // The floating windows' layout {"dockingWindow", "toolWindow", "alignWindow"}
        // captured when the window opened, which it restores when it closes.
        virtual void setWindowInfoDic(const QVariantMap& windowInfo) = 0;
        virtual QVariantMap windowInfoDic() const = 0;
        // YES shows the three-stage display, NO the two-stage one.
        virtual void setDisplayThreeStage(bool threeStage) = 0;
        // Puts the collaboration's photo selection into the organizer's photo list.
        virtual void collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>& album, bool isDisplayType,
                                            bool isOpenFile)
            = 0;
        // The photos of every page of the strip; none until the strip gives them.
        virtual PagePhotos orgAllPageThumbArray() const { return {}; }
    };

    virtual ~AppOrganizerServices() = default;
    // A new organizer window, not shown yet.
    virtual std::unique_ptr<Window> makeOrgWindowController() = 0;
};

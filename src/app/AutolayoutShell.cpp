/*
 * Puts a TKRAutolayoutWindowController behind the Window interface that the delegate works with. A
 * new window hands three of its menus to the main menu while it is being constructed; after that,
 * calls pass straight through to the controller, except that the organizer's photos are first
 * rebuilt as the controller's own type. The shell keeps plain references to the main menu and the
 * delegate, so both have to outlive it, and it holds the hook that supplies two panes for as long
 * as it exists.
 */
#include "app/AutolayoutShell.h"

#include "app/windows/MainMenu.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "autolayout/TKRAutolayoutImageInfoViewController.h"
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"
#include "autolayout/TKRAutolayoutWindowController.h"

namespace app {

namespace {

// The delegate's handle on one autolayout window, which it owns.
class AutolayoutShellWindow : public AppAutolayoutServices::Window {
public:
    // The controller is made in the initializer list because the menus adopted in the body belong
    // to it. Tags 0, 1 and 6 are the application, File and Help menus of MainMenu; a menu the
    // controller does not have comes back null and adoptMenu passes over it.
    explicit AutolayoutShellWindow(MainMenu& mainMenu)
        : m_window(std::make_unique<TKRAutolayoutWindowController>())
    {
        // The delegate's items take the commands the window names, with the
        // main menu's keys for the same tags; the main menu validates them.
        for (int tag : {0, 1, 6})
            mainMenu.adoptMenu(m_window->autolayoutMenu(tag), tag, &TKRAutolayoutWindowController::autolayoutMenuItemTag,
                               &TKRAutolayoutWindowController::autolayoutMenuItemAction);
    }

    void setAlbumObject(const AlbumRef& album) override { m_window->setAlbumObject(album); }
    void showWindow() override { m_window->showWindow(); }
    void close() override { m_window->close(); }
    void updateAlbumInfo() override { m_window->updateAlbumInfo(); }
    void setIsOtherAlbumOpen(bool open) override { m_window->setIsOtherAlbumOpen(open); }
    void setHiddenControl(bool hidden) override { m_window->setHiddenControl(hidden); }
    void setWindowInfoDic(const QVariantMap& windowInfo) override { m_window->setWindowInfoDic(windowInfo); }
    TKRAutoLayoutThumbnailCache* thumbCacheManager() const override { return m_window->thumbCacheManager(); }
    bool isCanOperateThumbnail() const override { return m_window->isCanOperateThumbnail(); }

    void setOldAlbumObject(const AlbumRef& album) override { m_window->setOldAlbumObject(album); }
    void setOldBookDict(const QVariantMap& bookDict) override { m_window->setOldBookDict(bookDict); }
    void setNewAutolayout(bool isNew) override { m_window->setNewAutolayout(isNew); }
    void setOrganaizerFlag(bool fromOrganizer) override { m_window->setOrganaizerFlag(fromOrganizer); }
    void setIsRestoreAlbum(bool restore) override { m_window->setIsRestoreAlbum(restore); }
    void readLayoutSetDataXML(bool apply) override { m_window->readLayoutSetDataXML(apply); }
    void setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes) override
    {
        m_window->setThumbnailsOfDocWnd(boxes);
    }
    // The page grouping is kept: a page without photos still adds an empty list, so a position in
    // the outer list remains the page's position. Two pages with two photos and none arrive as
    // lists of 2 and 0.
    void setThumbnailsOfOrganizer(const AppOrganizerServices::PagePhotos& pages) override
    {
        QList<QList<TKRAutolayoutOrganizerPhoto>> photos;
        for (const auto& page : pages) {
            QList<TKRAutolayoutOrganizerPhoto> pagePhotos;
            // The braces fill the photo by position, so the order here has to follow the order in
            // TKRAutolayoutOrganizerPhoto.
            for (const AppOrganizerServices::PagePhoto& photo : page)
                pagePhotos.append({photo.filePath, photo.originalPath, photo.rotation});
            photos.append(pagePhotos);
        }
        m_window->setThumbnailsOfOrganizer(photos);
    }
    void collaborateWithPirolex() override { m_window->collaborateWithPirolex(); }

    AlbumRef albumObject() const override { return m_window->albumObject(); }
    AlbumRef oldAlbumObject() const override { return m_window->oldAlbumObject(); }
    QVariantMap oldBookDict() const override { return m_window->oldBookDict(); }
    bool isRestoreAlbum() const override { return m_window->isRestoreAlbum(); }
    std::optional<QString> convertedPageCodeKey() const override { return m_window->convertedPageCodeKey(); }
    bool isEdited() const override { return m_window->isEdited(); }
    bool isOtherAlbumOpen() const override { return m_window->isOtherAlbumOpen(); }
    QVariantMap windowInfoDic() const override { return m_window->windowInfoDic(); }
    QString getSelectXmlPageSet() const override { return m_window->getSelectXmlPageSet(); }

private:
    // Sole owner of the controller, set in the constructor and not replaced later, which is why
    // the forwarding calls do not test it.
    std::unique_ptr<TKRAutolayoutWindowController> m_window;
};

} // namespace

// The hook receives two functions that make panes, not finished panes, so nothing is built here.
// Neither function captures the shell.
AutolayoutShell::AutolayoutShell(MainMenu& mainMenu, TKRAppllicationDelegate& delegate)
    : m_mainMenu(mainMenu)
    , m_delegate(delegate)
    , m_panes({[] { return new TKRAutolayoutImageInfoViewController; },
               [] { return TKRAutolayoutThumbnailExpandModeView::makeModeView(); }})
{
}

// The delegate is asked on the calling thread, so the caller belongs on the main thread, which
// owns the open book.
std::shared_ptr<TKRAlbumObject> AutolayoutShell::getAlbumObject() const
{
    return m_delegate.getAlbumObject();
}

std::unique_ptr<AppAutolayoutServices::Window> AutolayoutShell::makeAutolayoutWindowController()
{
    return std::make_unique<AutolayoutShellWindow>(m_mainMenu);
}

} // namespace app

/*
 * Wraps a TKROrgWindowController in the Window interface that the delegate works with. Making a
 * wrapper creates the window, hands some of its menus to the main menu and routes its product
 * change to the project commands; later calls are mostly forwarded straight to the window. The
 * main menu and the project commands are held by reference, so they must outlive this shell.
 * Destroying the wrapper destroys the window too, at once or through the event loop.
 */
#include "app/OrganizerShell.h"

#include "app/windows/MainMenu.h"
#include "app/windows/ProjectCommands.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgWindowController.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace app {

namespace {

// The delegate's handle on one organizer window, which it owns.
class OrganizerShellWindow : public AppOrganizerServices::Window {
public:
    OrganizerShellWindow(MainMenu& mainMenu, ProjectCommands& project) : m_window(new TKROrgWindowController)
    {
        routeOrganizerMenus(mainMenu);
        // The handler keeps a reference to the project commands, so they must also outlive a
        // window whose deletion was deferred.
        m_window->setConvertBookTypeHandler([&project] { project.convertBookType(); });
    }
    // If the window has already been destroyed elsewhere, the pointer reads null and the delete
    // does nothing.
    ~OrganizerShellWindow() override
    {
        // Let go from its own close notification, the window finishes its
        // close first.
        if (m_window && m_window->isClosing())
            m_window->deleteLater();
        else
            delete m_window.data();
    }

    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) override { m_window->setAlbumObject(album); }
    std::shared_ptr<TKRAlbumObject> albumObject() const override { return m_window->albumObject(); }
    void showWindow() override { m_window->showWindow(); }
    void orderOut() override { m_window->hide(); }
    // The close handler lets this object go: nothing is touched afterwards.
    void close() override { m_window->closeWithoutAsking(); }
    void updateAlbumInfo() override { m_window->updateAlbumInfo(); }
    void setIsOtherAlbumOpen(bool open) override { m_window->setIsOtherAlbumOpen(open); }
    bool isOtherAlbumOpen() const override { return m_window->isOtherAlbumOpen(); }
    void setIsOpenFileWithOrganizer(bool openFile) override { m_window->setIsOpenFileWithOrganizer(openFile); }
    void setDisplayFolderBtn(bool display) override { m_window->setDisplayFolderBtn(display); }
    bool isEdited() const override { return m_window->isEdited(); }
    void cancelEdited() override { m_window->cancelEdited(); }
    void setEditedWithPageViewCtrl() override { m_window->setEditedWithPageViewCtrl(); }
    bool isDisplayAutolayout() const override { return m_window->isDisplayAutolayout(); }
    bool isOpenTemplateFlag() const override { return m_window->isOpenTemplateFlag(); }
    QVariantList currentThumbnailInfo() const override { return m_window->currentThumbnailInfo(); }
    QList<QList<std::shared_ptr<TKROrganizerData>>> sortedOrganizerData() const override
    {
        return m_window->sortedOrganizerData();
    }
    // Copies each page's items into plain values, so the caller gets no pointers to the window's
    // thumbnail items. A page without items still adds an empty list, which keeps the index in the
    // result equal to the page's index in the window's array.
    AppOrganizerServices::PagePhotos orgAllPageThumbArray() const override
    {
        AppOrganizerServices::PagePhotos pages;
        for (const auto& items : m_window->orgAllPageThumbArray()) {
            QList<AppOrganizerServices::PagePhoto> photos;
            photos.reserve(items.size());
            for (const auto& item : items)
                photos.append({item->filePath(), item->originalPath(), item->rotate()});
            pages.append(photos);
        }
        return pages;
    }
    QRectF frame() const override { return m_window->yUpFrame(); }
    void setWindowInfoDic(const QVariantMap& windowInfo) override { m_window->setWindowInfoDic(windowInfo); }
    QVariantMap windowInfoDic() const override { return m_window->windowInfoDic(); }
    void setDisplayThreeStage(bool threeStage) override { m_window->setDisplayThreeStage(threeStage); }
    void collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>& album, bool isDisplayType,
                                bool isOpenFile) override
    {
        m_window->collaborateWithPirolex(album, isDisplayType, isOpenFile);
    }

private:
    // The delegate's items take the main menu's action of the same tags, and
    // its keys; the main menu validates them as their menu opens.
    void routeOrganizerMenus(MainMenu& mainMenu)
    {
        // The same tag picks the window's menu and names it to the main menu, so both sides must
        // number these three menus alike.
        for (int tag : {0, 1, 6})
            mainMenu.adoptMenu(m_window->orgMenu(tag), tag, &TKROrgWindowController::orgMenuItemTag);
    }

    // Turns null by itself when the window is destroyed, which the destructor relies on. The
    // forwarding methods expect a live window.
    QPointer<TKROrgWindowController> m_window;
};

} // namespace

OrganizerShell::OrganizerShell(MainMenu& mainMenu, ProjectCommands& project)
    : m_mainMenu(mainMenu)
    , m_project(project)
{
}

std::unique_ptr<AppOrganizerServices::Window> OrganizerShell::makeOrgWindowController()
{
    // Each call makes a separate window with its own menu routing, owned by the caller through the
    // returned pointer.
    return std::make_unique<OrganizerShellWindow>(m_mainMenu, m_project);
}

} // namespace app

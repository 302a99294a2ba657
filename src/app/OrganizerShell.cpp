#include "app/OrganizerShell.h"

#include "organizer/TKROrgWindowController.h"

#include <QPointer>

namespace app {

namespace {

// The delegate's handle on one organizer window, which it owns.
class OrganizerShellWindow : public AppOrganizerServices::Window {
public:
    OrganizerShellWindow() : m_window(new TKROrgWindowController) {}
    ~OrganizerShellWindow() override { delete m_window.data(); }

    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& album) override { m_window->setAlbumObject(album); }
    void showWindow() override
    {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    void orderOut() override { m_window->hide(); }
    void close() override
    {
        m_window->saveOrganizerLayout();
        m_window->hide();
    }
    void updateAlbumInfo() override { m_window->updateAlbumInfo(); }
    void setIsOtherAlbumOpen(bool open) override { m_window->setIsOtherAlbumOpen(open); }
    void setIsOpenFileWithOrganizer(bool openFile) override { m_window->setIsOpenFileWithOrganizer(openFile); }
    void setDisplayFolderBtn(bool display) override { m_window->setDisplayFolderBtn(display); }
    bool isEdited() const override { return m_window->isEdited(); }
    QRectF frame() const override { return m_window->yUpFrame(); }
    void setWindowInfoDic(const QVariantMap& windowInfo) override { m_window->setWindowInfoDic(windowInfo); }
    QVariantMap windowInfoDic() const override { return m_window->windowInfoDic(); }
    void setDisplayThreeStage(bool threeStage) override { m_window->setDisplayThreeStage(threeStage); }
    // Taking the collaboration's selection into the photo list comes with the
    // organizer's opening and closing.
    void collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>&, bool, bool) override {}

private:
    QPointer<TKROrgWindowController> m_window;
};

} // namespace

std::unique_ptr<AppOrganizerServices::Window> OrganizerShell::makeOrgWindowController()
{
    return std::make_unique<OrganizerShellWindow>();
}

} // namespace app

/*
 * Hands project commands to the delegate's project flows, while the page cache calls go to static
 * functions of TKRAlbumObject. The one longer sequence is createNewProjectWith: it resets the mode
 * state, closes the open book, runs the new-book window, creates the album and posts a request to
 * show its first page. Each step can end the sequence early.
 */
#include "app/ProjectCommands.h"

#include "app/TKRAppllicationDelegate.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"

namespace app {

ProjectCommands::ProjectCommands(TKRAppllicationDelegate& delegate)
    : m_delegate(delegate)
{
}

bool ProjectCommands::deleteAlbumObject() { return m_delegate.projectFlows().deleteAlbumObject(true); }

void ProjectCommands::checkOpenProject(const QString& path) { m_delegate.projectFlows().checkOpenProject(path); }

void ProjectCommands::checkOpenProjectInSplitPageFormat(const QString& path)
{
    m_delegate.projectFlows().checkOpenProjectInSplitPageFormat(path);
}

bool ProjectCommands::loadAlbumObject(const QString& path, qint64* saveFormatVersion)
{
    return m_delegate.projectFlows().loadAlbumObject(path, saveFormatVersion);
}

QList<qint64> ProjectCommands::openPageSplitProject(const QString& path)
{
    return m_delegate.projectFlows().openPageSplitProject(path);
}

void ProjectCommands::convertBookType() { m_delegate.projectFlows().convertBookType({}, false); }

bool ProjectCommands::existCashData() { return TKRAlbumObject::existCashData(); }

void ProjectCommands::deletePageCash() { TKRAlbumObject::deletePageCash(); }

bool ProjectCommands::createAlbumObjectWithCashData()
{
    return m_delegate.projectFlows().createAlbumObjectWithCashData();
}

void ProjectCommands::createNewProjectWith(int mode)
{
    // Any mode but 0 returns before state or the open book is touched.
    if (mode != 0)
        return;
    AppDelegateState& state = m_delegate.state();
    state.setNewOpenProjectModeType(0);
    state.setIsMoveAutolayoutFromTemplate(false);
    state.setIsMoveOrganizerFromTemplate(false);
    // The product the window stores replaces the open book's: that book is
    // closed (after its save prompt) before the window runs.
    if (m_delegate.getAlbumObject() && !m_delegate.projectFlows().deleteAlbumObject(true))
        return;
    int result = 0;
    {
        // The inner scope destroys the new-book window before the other windows are closed and the
        // album is created.
        TKRCreateNewBookWindowController window;
        if (!window.isLoaded())
            return;
        result = window.exec();
    }
    // Done for every result of the window, so cancelling it also closes the organizer and
    // autolayout windows.
    m_delegate.closeOrganizerAndAutolayoutWindows();
    if (result != 1)
        return;
    // The page list holds just 0, the index of the first page.
    if (m_delegate.projectFlows().createAlbumObject())
        platform::NotificationCenter::defaultCenter().post(
            book::kOpenPage, &m_delegate, {{platform::kNotificationObjectKey, QVariantList{qint64(0)}}});
    state.setDisplayMode(AppDelegateState::DocumentMode);
}

} // namespace app

/*
 * Carries out the project commands by leading the delegate's project flows and windows through
 * them in order. A command that makes or opens a book first settles what happens to the open one,
 * then gets a product or a path, and lets the flows create or load the book. The delegate then
 * holds that book, and the command passes it on to the window that shows it. The display mode in
 * AppDelegateState ties these steps together: the autolayout path depends on the mode in which the
 * command started.
 */
#include "app/windows/ProjectCommands.h"

#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRProjectPropertyPanelController.h"
#include "model/book/BookAlerts.h"
#include "platform/LocalizedStrings.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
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

// Mode 0 makes a book for the page windows, 1 for the organizer and 2 for the autolayout; other
// values do nothing.
void ProjectCommands::createNewProjectWith(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    AppDelegateState& state = m_delegate.state();
    // Read before a window opens or the mode is set, because openAutolayoutWindow decides by the
    // mode the user came from.
    const int startingMode = state.displayMode();
    // Set by the commands that make a new book for the autolayout, before its window exists.
    const bool newAutolayout = state.isNewAutolayout();
    state.setNewOpenProjectModeType(mode == 2 ? 1 : 0);
    // Cleared before the new-book window runs, so newAutolayoutBook later reads a value set during
    // this command and not one left by an earlier one.
    state.setIsMoveAutolayoutFromTemplate(false);
    state.setIsMoveOrganizerFromTemplate(false);
    if (mode == 2) {
        // With an autolayout window already open the second call is skipped, and the command goes
        // straight to choosing the new book.
        if (!m_delegate.autolayoutWindowController() && openAutolayoutWindow(startingMode, newAutolayout))
            return;
        newAutolayoutBook();
        return;
    }
    // The product the window stores replaces the open book's: that book is
    // closed (after its save prompt) before the window runs.
    if (m_delegate.getAlbumObject() && !m_delegate.projectFlows().deleteAlbumObject(true))
        return;
    const int result = runNewBookWindow();
    if (result == -1)
        return;
    // Only mode 1 with result 1 passes this block. Mode 0 with result 1 makes its book here, while
    // a cancel in either mode closes both windows and stops.
    if (result != 1 || mode == 0) {
        m_delegate.closeOrganizerAndAutolayoutWindows();
        if (result != 1)
            return;
        if (m_delegate.projectFlows().createAlbumObject())
            platform::NotificationCenter::defaultCenter().post(
                book::kOpenPage, &m_delegate, {{platform::kNotificationObjectKey, QVariantList{qint64(0)}}});
        state.setDisplayMode(AppDelegateState::DocumentMode);
        return;
    }

    // The new book goes to the organizer, in its three-stage display.
    m_delegate.closeAutolayoutWindow();
    if (m_delegate.projectFlows().createAlbumObject()) {
        // An open organizer takes the new book directly. Otherwise runOrganaizerMode has to bring
        // one up, and the pointer is fetched again because the first one was null.
        AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
        if (organizer) {
            organizer->setAlbumObject(m_delegate.getAlbumObject());
            organizer->updateAlbumInfo();
        } else {
            m_delegate.runOrganaizerMode();
            organizer = m_delegate.orgWindowController();
            if (organizer)
                organizer->setIsOtherAlbumOpen(true);
        }
        state.setIsFirstDisplayThreeType(true);
        if (organizer) {
            organizer->setDisplayThreeStage(true);
            if (state.isPirolexCollabo())
                organizer->collaborateWithPirolex(m_delegate.getAlbumObject(), true, false);
        }
    }
    state.setDisplayMode(AppDelegateState::OrganizerMode);
}

// Runs the window modally. Result 1 means a product was chosen, and other values except -1 are
// treated as a cancel. The controller ends with this call, so createAlbumObject relies on what the
// window stored, not on the window itself.
int ProjectCommands::runNewBookWindow()
{
    TKRCreateNewBookWindowController window;
    return window.isLoaded() ? window.exec() : -1;
}

// Brings up the autolayout window, gives it the old book for a later cancel, and where possible
// rebuilds the open book for it. The caller goes on to the new-book window only after a false
// answer.
bool ProjectCommands::openAutolayoutWindow(int startingMode, bool newAutolayout)
{
    AppDelegateState& state = m_delegate.state();
    const std::shared_ptr<TKRAlbumObject> oldBook = m_delegate.getAlbumObject();
    // Asked only when the open book has page boxes and the command did not start in the organizer.
    // Answer 0 is the first button, OK; any other answer ends the command before a window opens.
    if (startingMode != AppDelegateState::OrganizerMode && oldBook && !oldBook->allPageBoxArray().isEmpty()
        && book::askUser(book::kStrCommonWarningTitle,
                         platform::LocalizedStrings::localized(QStringLiteral("STR_AUTO_MESSAGE_FROM_MAIN_TRANSITION")),
                         {book::kStrCommonOkBtn, QStringLiteral("STR_COMMON_CANCEL_BTN")})
               != 0)
        return true;
    // The old book stays open behind the window: a cancel brings it back
    // with its product.
    const QVariantMap oldBookDict = ProjectFlows::currentBookInfo(true);
    // The old book and its product info were read above, before the steps below can put another
    // book in the delegate.
    m_delegate.runAutolayoutMode();
    AppAutolayoutServices::Window* window = m_delegate.autolayoutWindowController();
    if (!window)
        return true;
    window->setOldAlbumObject(oldBook);
    window->setIsOtherAlbumOpen(true);
    window->setNewAutolayout(newAutolayout);
    window->setOldBookDict(oldBookDict);
    // Without an old book there is nothing to rebuild, and a new autolayout wants a fresh product;
    // both go on to the new-book window.
    if (!oldBook || newAutolayout)
        return false;

    // The open book is made again for the autolayout: its photos become the
    // autolayout's, or the organizer's pages when it came from there.
    const QList<std::shared_ptr<TKRBoxObject>> boxes = oldBook->allPageBoxArray();
    if (state.editAutolayout()) {
        // The new-book pane takes the open book's product without being shown.
        TKRCreateNewBookWindowController presets;
        platform::NotificationCenter::defaultCenter().post(
            catalogue::kInitSetSelectBookNotification, &m_delegate,
            {{platform::kNotificationObjectKey,
              platform::UserDefaults::standard().dictionary(foundation::kBookAttributes)}});
    }
    // The boxes were taken from the old book before this call, since afterwards the delegate hands
    // out the new one. A failure falls back to choosing a new book.
    if (!m_delegate.projectFlows().createAlbumObject())
        return false;
    const bool fromOrganizer = startingMode == AppDelegateState::OrganizerMode;
    // True for every starting mode except DocumentMode, so it is wider than fromOrganizer, which
    // selects the source of the photos below.
    window->setOrganaizerFlag(startingMode != AppDelegateState::DocumentMode);
    window->setAlbumObject(m_delegate.getAlbumObject());
    window->updateAlbumInfo();
    // From the organizer the page photos are set before the layout data is read; on the other path
    // the layout data is read first. Without an organizer window an empty list is passed.
    if (fromOrganizer) {
        const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
        window->setThumbnailsOfOrganizer(organizer ? organizer->orgAllPageThumbArray() : AppOrganizerServices::PagePhotos());
        window->readLayoutSetDataXML(false);
        return true;
    }
    window->readLayoutSetDataXML(true);
    // The collaboration supplies the content only when the old book had no page boxes; otherwise
    // the photos of that book are used.
    if (state.isPirolexCollabo() && boxes.isEmpty())
        window->collaborateWithPirolex();
    else
        window->setThumbnailsOfDocWnd(boxes);
    state.setDisplayMode(AppDelegateState::AutolayoutMode);
    return true;
}

// Lets the user choose a product, then either puts the new book into the autolayout window or,
// after a cancel, leads back to the old one. A window that could not run, result -1, changes
// nothing here.
void ProjectCommands::newAutolayoutBook()
{
    AppDelegateState& state = m_delegate.state();
    const int result = runNewBookWindow();
    if (result == -1)
        return;
    AppAutolayoutServices::Window* window = m_delegate.autolayoutWindowController();
    if (result != 1) {
        // The old book was never closed: the window brings it back.
        if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
            organizer->showWindow();
        if (window) {
            // Set before the close below, so the window already knows it is to restore the old
            // book. A window that holds a book of its own stays open.
            window->setIsRestoreAlbum(true);
            if (!window->albumObject())
                window->close();
        }
        return;
    }
    // The new book takes the delegate's place; the window keeps the old one.
    if (m_delegate.projectFlows().createAlbumObject() && window) {
        window->setHiddenControl(state.isMoveAutolayoutFromTemplate());
        window->setAlbumObject(m_delegate.getAlbumObject());
        window->updateAlbumInfo();
        window->readLayoutSetDataXML(true);
        if (state.isPirolexCollabo())
            window->collaborateWithPirolex();
    }
    state.setDisplayMode(AppDelegateState::AutolayoutMode);
}

// ---- opening ----

void ProjectCommands::openProject()
{
    // One question at most: an open autolayout window brings its own warning, and only without
    // that window is the overwrite confirmation of the open book used.
    if (m_delegate.autolayoutWindowController()) {
        const int answer = book::askUser(
            QStringLiteral("STR_AUTO_WARNING_NOT_SAVE_PROJECT_TITLE"),
            platform::LocalizedStrings::localized(QStringLiteral("STR_AUTO_WARNING_NOT_SAVE_PROJECT")),
            {QStringLiteral("STR_COMMON_OK_BTN"), QStringLiteral("STR_COMMON_CANCEL_BTN")});
        if (answer != 0)
            return;
    } else if (m_delegate.getAlbumObject() && !m_delegate.projectFlows().overwriteConfirmationAlbumObject()) {
        return;
    }
    OpenSavePanels panels(m_delegate.state(), m_delegate.getAlbumObject());
    const auto choice = panels.openPanel(OpenSavePanels::ProjectOpen, QString());
    // A cancelled panel still gives a book that must change its product the chance to do so.
    if (!choice) {
        convertIfForced();
        return;
    }
    openAt(choice->selectPath);
}

void ProjectCommands::openProjectHistory(const QString& path)
{
    if (m_delegate.getAlbumObject() && !m_delegate.projectFlows().overwriteConfirmationAlbumObject())
        return;
    openAt(path);
}

// Shared end of the panel and history commands, which have settled the open book before calling
// it. Both checks run before the load, and only a successful load shows the project.
void ProjectCommands::openAt(const QString& path)
{
    ProjectFlows& flows = m_delegate.projectFlows();
    flows.checkOpenProject(path);
    flows.checkOpenProjectInSplitPageFormat(path);
    // Stays -1 for showOpenedProject when the loader reports no version.
    qint64 version = -1;
    if (flows.loadAlbumObject(path, &version))
        m_delegate.showOpenedProject(path, version);
    else
        convertIfForced();
}

void ProjectCommands::convertIfForced()
{
    // A book that must change its product does so even when nothing new opened.
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!album || !album->isForcingConvert())
        return;
    // Dropped first, so the conversion starts from a book that is not marked as edited.
    album->cancelEditedFlag();
    convertBookType();
}

// ---- saving, closing and the properties ----

void ProjectCommands::saveProject() { m_delegate.projectFlows().saveAlbumObject(); }

void ProjectCommands::saveProjectAsOtherName() { m_delegate.projectFlows().saveAsAlbumObject(); }

void ProjectCommands::saveTemplateProject() { m_delegate.projectFlows().saveTemplateAlbumObject(); }

void ProjectCommands::closeProject() { m_delegate.closeBook(); }

void ProjectCommands::openBookProperty()
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!album)
        return;
    TKRProjectPropertyPanelController panel(album->albumFilePath());
    panel.exec();
}

void ProjectCommands::openBookPropertyForAuto()
{
    const std::shared_ptr<TKRAlbumObject> album = m_delegate.getAlbumObject();
    if (!album)
        return;
    // The panel runs modally, so the page count has to be set before exec(). Without an autolayout
    // window the panel opens with the path alone.
    TKRProjectPropertyPanelController panel(album->albumFilePath());
    if (const AppAutolayoutServices::Window* window = m_delegate.autolayoutWindowController())
        panel.setAutoLayoutPageNum(window->getSelectXmlPageSet());
    panel.exec();
}

} // namespace app

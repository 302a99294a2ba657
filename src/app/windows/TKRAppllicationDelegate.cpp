/*
 * Keeps the open book and moves the application between the page, organizer and autolayout
 * displays. Entering a display records the floating windows' layout, hides them, creates the new
 * window with that record and only then switches the display mode and starts observing the
 * window's close. The close notification leads back through a handler that lets the project flows
 * act before the controller is released. The book history, the drag cursor and queries on the
 * current windows are served from the same members.
 */
#include "app/windows/TKRAppllicationDelegate.h"

#include "app/services/AppAlbumServices.h"
#include "app/services/AppDocumentServices.h"
#include "app/windows/AppKeys.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "app/services/AppToolPaletteServices.h"
#include "foundation/DragCursor.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPixmap>

TKRAppllicationDelegate::TKRAppllicationDelegate(AppDelegateState& state)
    : m_state(state)
{
    makeDragCursors();
    readStoredWindowInfo();
}

// The delegated constructor runs to its end before m_store is set, so nothing called from it can
// count on this store.
TKRAppllicationDelegate::TKRAppllicationDelegate(AppDelegateState& state, TKRConfigurationData& store)
    : TKRAppllicationDelegate(state)
{
    m_store = &store;
}

TKRAppllicationDelegate::TKRAppllicationDelegate()
    : TKRAppllicationDelegate(AppDelegateState::sharedInstance())
{
}

TKRAppllicationDelegate::~TKRAppllicationDelegate()
{
    // Qt keeps override cursors on an application-wide stack, so the one pushed by setCursor has
    // to be popped or it would outlive the delegate.
    if (m_dragCursorShown)
        QGuiApplication::restoreOverrideCursor();
}

void TKRAppllicationDelegate::setOpenedBookHistory(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing the path before prepending it moves a known book to the front without a duplicate:
    // with A, B, C stored, opening B gives B, A, C. An eleventh different path pushes out the
    // oldest.
    m_openedBookHistoryArray.removeAll(path);
    m_openedBookHistoryArray.prepend(path);
    while (m_openedBookHistoryArray.size() > kOpenedBookHistoryCount)
        m_openedBookHistoryArray.removeLast();
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(appkeys::kOpenedBookHistory, QVariant(m_openedBookHistoryArray).toList());
    defaults.synchronize();
}

void TKRAppllicationDelegate::setAlbumObject(std::shared_ptr<TKRAlbumObject> album)
{
    // The old book is kept in a local so that it outlives the switch: the services are pointed at
    // the new book, or at null, before the old one can be destroyed. Setting the same book again
    // queues nothing. Without an application object there is no event queue, and the reference is
    // dropped on return.
    std::shared_ptr<TKRAlbumObject> previous = std::exchange(m_albumObj, std::move(album));
    // Placed objects reach the open book (its photo watching, thumbnails and
    // save mode) while it is the delegate's.
    ObjectsAlbumServices::install(m_albumObj.get());
    // Whoever is handling the current event may still use the previous book.
    if (previous && previous != m_albumObj && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [previous = std::move(previous)]() mutable { previous.reset(); },
            Qt::QueuedConnection);
}

void TKRAppllicationDelegate::makeDragCursors()
{
    // Pixmap cursors need a running GUI application. Without one the three cursors stay unset, and
    // setCursor treats them like the plain arrow.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const auto cursor = [](const char* name) {
        return QCursor(foundation::uiPixmap(QLatin1String(name)), 8, 10);
    };
    m_cursorStop = cursor("noDrop");
    m_cursorAdd = cursor("sameDrop");
    m_cursorNew = cursor("newDrop");
}

void TKRAppllicationDelegate::setCursor(int type)
{
    // Stays null for an unknown type. Null and a cursor that was never made both lead to the arrow
    // below.
    const std::optional<QCursor>* chosen = nullptr;
    switch (type) {
    case foundation::kNewDropCursor:
        chosen = &m_cursorNew;
        break;
    case foundation::kSameDropCursor:
        chosen = &m_cursorAdd;
        break;
    case foundation::kNoDropCursor:
        chosen = &m_cursorStop;
        break;
    default:
        break;
    }
    // One override of our own at most, so that the arrow is the windows' own cursor again.
    if (!chosen || !*chosen) {
        if (m_dragCursorShown)
            QGuiApplication::restoreOverrideCursor();
        m_dragCursorShown = false;
        return;
    }
    // Setting pushes onto Qt's stack, while changing replaces the top entry. A drag going from new
    // to no-drop and then to the arrow therefore does one push, one change and one restore.
    if (m_dragCursorShown)
        QGuiApplication::changeOverrideCursor(**chosen);
    else
        QGuiApplication::setOverrideCursor(**chosen);
    m_dragCursorShown = true;
}

bool TKRAppllicationDelegate::editedFlag() const
{
    // Without the album services the book's own edits cannot be asked for, and only the
    // organizer's state counts.
    const AppAlbumServices* album = AppAlbumServices::instance();
    if (m_albumObj && album && album->isEdited(*m_albumObj))
        return true;
    return m_orgWindowController && m_orgWindowController->isEdited();
}

QRectF TKRAppllicationDelegate::organizerWindowRect() const
{
    return m_orgWindowController ? m_orgWindowController->frame() : QRectF();
}

TKRAutoLayoutThumbnailCache* TKRAppllicationDelegate::autolayoutCacheManager() const
{
    // Both conditions matter: when the autolayout is entered from another display, its window
    // exists shortly before the mode changes, and until then there is no cache to give.
    if (m_state.displayMode() != AppDelegateState::AutolayoutMode || !m_autolayoutWindowController)
        return nullptr;
    return m_autolayoutWindowController->thumbCacheManager();
}

AppPaletteServices* TKRAppllicationDelegate::dockingManager() const { return AppPaletteServices::instance(); }

QVariantMap TKRAppllicationDelegate::floatingWindowInfo() const
{
    // A service that does not exist leaves its keys out of the map, so readers must expect missing
    // entries.
    QVariantMap info;
    if (const AppPaletteServices* palettes = dockingManager())
        info.insert(settings::kDockingWindow, palettes->getDockingWindowInfo());
    if (const AppToolPaletteServices* tools = AppToolPaletteServices::instance()) {
        info.insert(settings::kToolWindow, tools->getToolWindowInfo());
        info.insert(settings::kAlignWindow, tools->getAlignWindowInfo());
    }
    return info;
}

void TKRAppllicationDelegate::hideFloatingWindows()
{
    if (AppToolPaletteServices* tools = AppToolPaletteServices::instance()) {
        tools->orderOutToolWindow();
        tools->orderOutAlignWindow();
    }
    if (AppPropertyWindowServices* propertyWindow = AppPropertyWindowServices::instance())
        propertyWindow->orderOut();
    if (AppPaletteServices* palettes = dockingManager())
        palettes->setHideAllDockingWindow(true);
    if (AppDocumentServices* document = AppDocumentServices::instance())
        document->setHideAllWindowControllers(true);
}

platform::ObserverGuard
TKRAppllicationDelegate::observeWindowClose(const QString& name,
                                            void (TKRAppllicationDelegate::*handler)(const QVariantMap&))
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The callback holds a bare pointer to this delegate, so the returned guard must not outlive
    // it; the callers keep it in a member.
    return platform::ObserverGuard(center,
                                   center.addObserver(name, nullptr, [this, handler](const platform::Notification& n) {
                                       (this->*handler)(n.userInfo);
                                   }));
}

void TKRAppllicationDelegate::runOrganaizerMode()
{
    AppOrganizerServices* organizer = AppOrganizerServices::instance();
    if (!m_albumObj || !organizer)
        return;
    // Taken before hiding, so that the record handed to the new window describes the floating
    // windows as they stood in the previous display.
    const QVariantMap captured = floatingWindowInfo();
    hideFloatingWindows();

    m_orgWindowController = organizer->makeOrgWindowController();
    if (!m_orgWindowController)
        return;
    m_orgWindowController->setAlbumObject(m_albumObj);
    m_orgWindowController->showWindow();
    m_orgWindowController->setWindowInfoDic(captured);

    m_state.setDisplayMode(AppDelegateState::OrganizerMode);
    m_orgCloseObserver
        = observeWindowClose(appkeys::kOrgCloseOrgWindow, &TKRAppllicationDelegate::handleCloseOrgWindow);
}

void TKRAppllicationDelegate::runAutolayoutMode()
{
    AppAutolayoutServices* autolayout = AppAutolayoutServices::instance();
    if (!autolayout)
        return;
    const QVariantMap captured = floatingWindowInfo();
    hideFloatingWindows();
    // The organizer is only taken off the screen. Its controller stays held, and
    // handleCloseAutolayoutWindow relies on that to choose the display to return to.
    if (m_orgWindowController)
        m_orgWindowController->orderOut();

    m_autolayoutWindowController = autolayout->makeAutolayoutWindowController();
    if (!m_autolayoutWindowController)
        return;
    // Paired with releaseAutolayoutWindowController, which clears the flag again.
    m_state.setAutolayoutWindowExists(true);
    m_autolayoutWindowController->setAlbumObject(nullptr);
    m_autolayoutWindowController->showWindow();
    m_autolayoutWindowController->setWindowInfoDic(captured);

    m_state.setDisplayMode(AppDelegateState::AutolayoutMode);
    m_autolayoutCloseObserver = observeWindowClose(appkeys::kAutolayoutCloseAutolayoutWindow,
                                                   &TKRAppllicationDelegate::handleCloseAutolayoutWindow);
}

void TKRAppllicationDelegate::runTwoStageOrganizerMode()
{
    runOrganaizerMode();
    // Cleared even when no organizer could be opened, since the check for one comes after it.
    m_state.setIsFirstDisplayThreeType(false);
    if (!m_albumObj || !m_orgWindowController)
        return;
    m_orgWindowController->setDisplayThreeStage(false);
    if (m_state.isPirolexCollabo())
        m_orgWindowController->collaborateWithPirolex(m_albumObj, false, false);
}

void TKRAppllicationDelegate::handleCloseOrgWindow(const QVariantMap& userInfo)
{
    // The flows run while the controller is still held, so they can reach the window through
    // orgWindowController(); releasing it first would leave them null.
    m_projectFlows.handleCloseOrgWindow(userInfo);
    releaseOrgWindowController();
}

void TKRAppllicationDelegate::handleCloseAutolayoutWindow(const QVariantMap& userInfo)
{
    m_projectFlows.handleCloseAutolayoutWindow(userInfo);
    releaseAutolayoutWindowController();
    // The display follows the windows the delegate really holds, also while
    // nothing answers the project flows' questions about them.
    m_state.setDisplayMode(m_orgWindowController ? AppDelegateState::OrganizerMode
                                                 : AppDelegateState::DocumentMode);
}

void TKRAppllicationDelegate::releaseOrgWindowController()
{
    // Observation stops before the controller is destroyed, so a close announced during its
    // destruction does not enter the handler again.
    m_orgCloseObserver.reset();
    m_orgWindowController.reset();
}

void TKRAppllicationDelegate::releaseAutolayoutWindowController()
{
    // Same order as for the organizer. Calling this without a window is harmless: both resets do
    // nothing and the flag is simply cleared.
    m_autolayoutCloseObserver.reset();
    m_autolayoutWindowController.reset();
    m_state.setAutolayoutWindowExists(false);
}

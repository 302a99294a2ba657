#pragma once

#include "app/services/AppAutolayoutServices.h"
#include "app/services/AppOrganizerServices.h"
#include "app/windows/BoxTemplateCache.h"
#include "platform/NotificationCenter.h"
#include "project/ui/ProjectFlows.h"

#include <QCursor>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDelegateState;
class AppPaletteServices;
class TKRAlbumObject;
class TKRAutoLayoutThumbnailCache;
class TKRConfigurationData;

// The application-wide service object: it holds the one open book and the
// organizer and autolayout windows, switches between the three displays, sets
// the drag cursors and keeps the window layout memory. It runs the launch and
// the quit, opens the files handed to the application, and keeps the user's
// folders and presets in shape. The run-wide flags live in AppDelegateState,
// which every layer reads directly; the delegate acts on it. Main thread only.
//
// The launch: the constructor reads the stored layouts, then
// applicationWillFinishLaunching, application(openFile) once per file given,
// applicationDidFinishLaunching; the quit: applicationShouldTerminate, then
// applicationWillTerminate once the run ends.
class TKRAppllicationDelegate {
public:
    // A delegate over the given state; reads the stored window layout and the
    // registered palette record.
    explicit TKRAppllicationDelegate(AppDelegateState& state);
    // The same over a settings store of its own, which reads the definition
    // files when the launch first needs it.
    TKRAppllicationDelegate(AppDelegateState& state, TKRConfigurationData& store);
    TKRAppllicationDelegate();
    ~TKRAppllicationDelegate();
    TKRAppllicationDelegate(const TKRAppllicationDelegate&) = delete;
    TKRAppllicationDelegate& operator=(const TKRAppllicationDelegate&) = delete;

    AppDelegateState& state() const { return m_state; }

    // The open book; none when no book is open.
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const { return m_albumObj; }
    // Replaces the book; the previous one is released once the current event has been handled.
    void setAlbumObject(std::shared_ptr<TKRAlbumObject> album);

    // Launch progress: the initial movement has run; the presets are reset and
    // the template folders renamed during this launch.
    bool isInitialized() const { return m_isInitialized; }
    void setIsInitialized(bool initialized) { m_isInitialized = initialized; }
    bool isReturnPreset() const { return m_isReturnPreset; }
    void setIsReturnPreset(bool reset) { m_isReturnPreset = reset; }
    bool isRenameTemplateFolder() const { return m_isRenameTemplateFolder; }
    void setIsRenameTemplateFolder(bool rename) { m_isRenameTemplateFolder = rename; }

    // Displays. The organizer needs a book; the autolayout starts without one
    // and is handed it by the calling flow.
    void runOrganaizerMode();
    void runAutolayoutMode();
    // The organizer in its two-stage display.
    void runTwoStageOrganizerMode();
    // The close handlers of the organizer and autolayout windows ("retCode" in
    // the user information): the project flows take the book over, then the
    // window controller goes and the close is no longer observed.
    void handleCloseOrgWindow(const QVariantMap& userInfo);
    void handleCloseAutolayoutWindow(const QVariantMap& userInfo);
    // Drop a window controller and stop observing its close; nothing without one.
    void releaseOrgWindowController();
    void releaseAutolayoutWindowController();

    // ---- Project flows (ProjectFlows does the work) ----
    ProjectFlows& projectFlows() { return m_projectFlows; }

    AppOrganizerServices::Window* orgWindowController() const { return m_orgWindowController.get(); }
    AppAutolayoutServices::Window* autolayoutWindowController() const { return m_autolayoutWindowController.get(); }

    // The open book or the organizer has unsaved edits.
    bool editedFlag() const;
    // The organizer window's frame (y up); the zero rectangle without one.
    QRectF organizerWindowRect() const;
    // The autolayout window's thumbnail cache in the autolayout display, else none.
    TKRAutoLayoutThumbnailCache* autolayoutCacheManager() const;
    // The palette manager; none until the launch has made it.
    AppPaletteServices* dockingManager() const;
    bool canOpenNewDocument() const { return true; }
    // One of foundation::DragCursor; any other value gives the arrow. Set,
    // not pushed.
    void setCursor(int type);

    // Window layout memory. The initial layout for the given system settings and
    // the current screen.
    QVariantMap makeInitialWindowInfo(const QVariantMap& systemSettings) const;
    // Completes the stored layout (or takes the initial one) and writes it to the
    // user defaults; whether the write succeeded.
    bool checkWindowInfoSetting();
    // Stores the layout of the floating windows at quit.
    void saveWindowInfoPlist();
    // Registers the palette positions in the palette record file; whether it was written.
    bool savePaletteInfoPlist();
    // The screen area below the property window left clear of the palette windows, y up.
    QRectF freeDisplaySpaceFrame() const;

    // ---- Launch and quit ----
    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1 };

    void applicationWillFinishLaunching();
    // A file handed to the application: a project, or a selection file of the
    // collaboration ("pxv"); page files are refused. Whether it was taken.
    bool application(const QString& openFile);
    void applicationDidFinishLaunching();
    // Once per run, from whichever of the two above comes first.
    void applicationInitialMovement();
    TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();
    // Activation changes; applicationStateChanged tells them apart.
    void applicationStateChanged(Qt::ApplicationState state);
    void applicationDidUnhide();
    void applicationWillResignActive();
    void applicationWillBecomeActive();

    // The stored version of the last run is the running one (NO on a first run).
    bool checkApplicationVersion();
    void saveApplicationVersion();
    // Language, office and text table; NO ends the run.
    bool checkLanguageSelect();
    // After the definition files were replaced: reads them again and runs the
    // language and office check; false when the run must end.
    bool checkReplacedDefinitionFiles();
    void checkUserInfo();
    // The service is taken to be reachable; nothing is asked of the network.
    bool checkServerConnect(const QString& host) const;
    int checkAppUpdate();
    int checkDefineFileUpdate();
    // The start windows, and what their choice starts.
    void introduceInitialOperation();
    void pirolexCollaboIntroduceInitialOperation();
    // A collaboration file handed over by the photo-selection product.
    void interprocessCommunication(const QVariantMap& userInfo);
    // The collaboration's data and switch.
    void setPirolexFlag(bool on);
    void setPirolexFilePath(const QString& path);
    bool makePirolexFileData();

    // Ends the run the normal way (the quit sequence runs); false when it goes on.
    // The application object installs how; without one the request is only noted.
    bool terminate();
    void setTerminateHandler(std::function<bool()> handler) { m_terminateHandler = std::move(handler); }
    bool isTerminating() const { return m_terminating; }

    // The opened-book history, most recent first.
    QStringList openedBookHistoryArray() const { return m_openedBookHistoryArray; }
    // Puts the path at the head of the history (at most kOpenedBookHistoryCount
    // paths) and writes it at once; an empty path changes nothing.
    void setOpenedBookHistory(const QString& path);
    static constexpr int kOpenedBookHistoryCount = 10;

    // The Preferences command: the preferences window, centred and run
    // modally; its code, 1 after OK, 0 otherwise.
    int openPreferneces();

    // ---- File commands of the menu ----
    // A new book in the page windows, through the project flows.
    void newBook();
    // A new book made for the autolayout window.
    void newAutolayoutBook();
    // Closes the open book after the save prompt, then the organizer and
    // autolayout windows; false when it stays open.
    bool closeBook();
    void closeOrganizerAndAutolayoutWindows();
    void closeOrganizerWindow();
    void closeAutolayoutWindow();
    // Hands a project just loaded to the window that is to show it (page
    // windows, organizer, or the template's continuation) and runs the
    // product change of a book that must be converted.
    void showOpenedProject(const QString& path, qint64 saveFormatVersion);

    // ---- Layout-box templates (the list the palettes show and its cache file) ----
    app::BoxTemplateCache& boxTemplateCache() { return m_boxTemplateCache; }
    book::BoxTemplateEntries readBoxTemplateArray() const { return m_boxTemplateCache.readBoxTemplateArray(); }
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo)
    {
        m_boxTemplateCache.addBoxTemplateArray(path, boxInfo);
    }
    void deleteBoxTemplateArray(const QStringList& paths) { m_boxTemplateCache.deleteBoxTemplateArray(paths); }
    void writeBoxTemplateDataXML() { m_boxTemplateCache.writeBoxTemplateDataXML(); }
    void readBoxTemplateDataXML(const QString& path) { m_boxTemplateCache.readBoxTemplateDataXML(path); }
    void readBoxTemplateData() { m_boxTemplateCache.readBoxTemplateData(); }

    // ---- User folders and presets ----
    void checkImageEffectPlist();
    // NO after its alert: the run must end.
    bool checkAppRootDirectory();
    void renameUserFolder();
    void renameTemplateFolder();
    // Asks, then resets the material presets to the installed ones.
    void returnPreset();
    void replacePreset(const QString& userFolder, const QString& fromOriginalFolderPath);

private:
    TKRConfigurationData& configurationData();
    void registerObservers();
    void showPropertyWindow();
    void continueTemplateInOrganizer(bool checkConversion);
    void continueTemplateInAutolayout(bool checkConversion);
    void postOpenPage(const std::optional<qint64>& page);
    // A new book: 0 in the page windows, 1 in the organizer, 2 in the autolayout; other values nothing.
    void createNewBook(int mode);
    bool alertApplicationFailure(const QString& messageKey, const QString& path);

    void makeDragCursors();
    void readStoredWindowInfo();
    QRectF currentLayoutArea() const;
    // {"dockingWindow", "toolWindow", "alignWindow"} of the live floating windows.
    QVariantMap floatingWindowInfo() const;
    void hideFloatingWindows();
    platform::ObserverGuard observeWindowClose(const QString& name,
                                               void (TKRAppllicationDelegate::*handler)(const QVariantMap&));

    AppDelegateState& m_state;
    ProjectFlows m_projectFlows{m_state};
    std::shared_ptr<TKRAlbumObject> m_albumObj;
    std::optional<QCursor> m_cursorStop;
    std::optional<QCursor> m_cursorAdd;
    std::optional<QCursor> m_cursorNew;
    bool m_dragCursorShown = false;
    bool m_isInitialized = false;
    bool m_isReturnPreset = false;
    bool m_isRenameTemplateFolder = false;
    std::unique_ptr<AppOrganizerServices::Window> m_orgWindowController;
    std::unique_ptr<AppAutolayoutServices::Window> m_autolayoutWindowController;
    platform::ObserverGuard m_orgCloseObserver;
    platform::ObserverGuard m_autolayoutCloseObserver;

    TKRConfigurationData* m_store = nullptr; // none: the shared store
    bool m_storeRead = false;
    std::function<bool()> m_terminateHandler;
    bool m_terminating = false;
    bool m_observingLaunchCommand = false;
    // What the quit may store: only what this run has read or placed.
    bool m_templateCacheLoaded = false;
    bool m_floatingWindowsPlaced = false;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
    QStringList m_openedBookHistoryArray;
    std::vector<platform::ObserverGuard> m_observers;
    app::BoxTemplateCache m_boxTemplateCache;
};

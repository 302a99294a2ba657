#pragma once

#include "app/AppAutolayoutServices.h"
#include "app/AppOrganizerServices.h"
#include "platform/NotificationCenter.h"

#include <QCursor>
#include <QRectF>
#include <QVariantMap>

#include <memory>
#include <optional>

class AppDelegateState;
class AppPaletteServices;
class TKRAlbumObject;
class TKRAutoLayoutThumbnailCache;

// The application-wide service object: it holds the one open book and the
// organizer and autolayout windows, switches between the three displays, sets
// the drag cursors and keeps the window layout memory. The run-wide flags live
// in AppDelegateState, which every layer reads directly; the delegate acts on it.
// Main thread only.
class TKRAppllicationDelegate {
public:
    // The drag cursors of setCursor.
    enum DragCursor { kArrowCursor = 0, kNewDropCursor = 1, kSameDropCursor = 2, kNoDropCursor = 3 };

    // A delegate over the given state; reads the stored window layout and the
    // registered palette record.
    explicit TKRAppllicationDelegate(AppDelegateState& state);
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
    // The close handlers of the organizer and autolayout windows ("retCode" in the user information).
    void handleCloseOrgWindow(const QVariantMap& userInfo);
    void handleCloseAutolayoutWindow(const QVariantMap& userInfo);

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
    // One of DragCursor; any other value gives the arrow. Set, not pushed.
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

private:
    void makeDragCursors();
    void readStoredWindowInfo();
    QRectF currentLayoutArea() const;
    // {"dockingWindow", "toolWindow", "alignWindow"} of the live floating windows.
    QVariantMap floatingWindowInfo() const;
    void hideFloatingWindows();
    platform::ObserverGuard observeWindowClose(const QString& name,
                                               void (TKRAppllicationDelegate::*handler)(const QVariantMap&));

    AppDelegateState& m_state;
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
};

/*
 * Declares one object with two faces: the application calls it to steer the palettes, and the
 * palettes call it to learn about the book, the document and the cursor. Both faces share the
 * manager it owns and the delegate it refers to.
 */
#pragma once

#include "app/services/AppPaletteServices.h"
#include "palettes/DockingManager.h"
#include "palettes/PalettesShellServices.h"

// A forward declaration is enough here, since the header holds the delegate only by reference.
class TKRAppllicationDelegate;

// The material palettes as the application sees them: the one palette manager
// of the run, answered to the delegate (AppPaletteServices, also the Window
// menu's), and the delegate and document answered to the palettes
// (PalettesShellServices).
class DockingPalettes : public AppPaletteServices, public PalettesShellServices {
public:
    // The delegate must outlive this object, which keeps a reference and calls it on demand.
    explicit DockingPalettes(TKRAppllicationDelegate& delegate);
    ~DockingPalettes() override;

    // The reference stays valid only as long as this object; ownership is not handed over.
    DockingManager& dockingManager() { return *m_manager; }

    // ---- AppPaletteServices ----
    QVariantMap getDockingWindowInfo() const override;
    void setHideAllDockingWindow(bool hide) override;
    QList<QRectF> getWndPosArray() const override;
    bool loadDockingWindow(const QVariantMap& dockingWindow) override;
    void defaultData() override;
    void prepareAppResignActive() override;
    void prepareAppBecomeActive() override;
    void displayTab(int tabType, const QString& path, int folderIndex) override;
    void closeTab(int tabType, const QString& path) override;
    bool isVisibleTab(int tabType, const QString& path) const override;
    void paletteFix() override;
    QStringList folderPathList() const override;
    void setHideFolderTab(bool hide) override;
    void closeAndOpenAtFolderTab(const QStringList& paths) override;
    void updateFolderTab() override;
    void returnDockingWindow() override;
    void initDockingWindow() override;

    // ---- PalettesShellServices ----
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override;
    // Can differ from getAlbumObject(), because an existing document answers with its own album.
    std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const override;
    // -1 stands for no document.
    int activePage() const override;
    bool isOpendWindowControllersWithPage(const QList<qint64>& pages) const override;
    void setCursor(int type) override;
    QVariantMap makeInitialWindowInfo(const QVariantMap& systemSettings) const override;
    bool isEnableChild(const QString& path) const override;
    void runTwoStageOrganizerMode() override;

private:
    TKRAppllicationDelegate& m_delegate;
    // Set in the constructor and not replaced afterwards, so it is dereferenced without a check.
    std::unique_ptr<DockingManager> m_manager;
};

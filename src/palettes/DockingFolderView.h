#pragma once

#include "palettes/DockingPhotoView.h"

#include <QStringList>

class DockingFolderThumbnailView;
class DockingManager;
class MouseOverButton;
class QAction;
class QComboBox;
class QMenu;

// The pane of a folder tab: the grid of the folder's photos under a toolbar
// that moves through the file system (parent and child folders, an open
// panel, the history of closed folder tabs, a folder dropped on the grid),
// sorts and filters the photos (DockingPhotoView), and opens one more folder
// tab.
class DockingFolderView : public DockingPhotoView {
    Q_OBJECT
public:
    explicit DockingFolderView(QWidget* parent = nullptr);
    ~DockingFolderView() override;

    DockingFolderThumbnailView* folderGrid() const { return m_grid; }

    // The child pop-up's width, in points; the toolbar's rows follow from it.
    static constexpr int kChildPopupWidth = 150;

    // ---- toolbar ----
    void setToolBarFrame() override;
    void adjustThumbnaiView() override;
    void showMenu() override;

    // ---- folders ----
    // Shows the folder in this pane and its tab; false (nothing changes) for
    // the folder shown already.
    bool reOpenFolder(const QString& path);
    // reOpenFolder, and on success the child pop-up and the status follow.
    bool openFolderAndRefresh(const QString& path);
    // The parent and child folders of the shown one in the pop-up.
    void makeChildFolder() override;
    QStringList childFolderList() const { return m_childFolderList; }
    QComboBox* childFolderPopup() const { return m_moveToChildFolderPopup; }
    // Opens the parent folder. No control sends it: the toolbar places no
    // parent-folder (nor reference-folder) button; the parent is the pop-up's
    // first entry and the reference folder is in the pane menu.
    void moveHigherFolder();
    void moveLowerFolder(int index);
    // The application's folder panel, started at the shown folder.
    void selectFolder();
    // A history entry: its folder opens, or the user is told why it cannot.
    void history(const QAction* item);
    // One more folder tab right after this one's.
    void openNewTab();
    MouseOverButton* addTabButton() const { return m_newTabOpenButton; }

    QMenu* historyListMenu() const { return m_historyListMenu; }

private:
    void buildMenu();
    // The palette window's manager; none while the pane is in no window.
    DockingManager* manager() const;

    DockingFolderThumbnailView* m_grid = nullptr;
    MouseOverButton* m_newTabOpenButton = nullptr;
    QComboBox* m_moveToChildFolderPopup = nullptr;
    MouseOverButton* m_selectFolderButton = nullptr;
    QStringList m_childFolderList;
    QMenu* m_historyListMenu = nullptr;
    QAction* m_openTabItem = nullptr;
    QAction* m_openFolderItem = nullptr;
    QAction* m_referenceFolderItem = nullptr;
};

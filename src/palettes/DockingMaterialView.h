#pragma once

#include "palettes/DockingMaterialKind.h"
#include "palettes/DockingView.h"

#include <functional>
#include <vector>

class DockingMaterialThumbnailView;
class MouseOverButton;
class QAction;
class QMenu;

// The pane of a decoration-material palette: the category pop-up, the cancel
// button (where the kind has a cancel), the size and menu buttons over the
// grid, and the pane menu of the kind's row. Concrete panes make their grid
// and hand it to the constructor.
class DockingMaterialView : public DockingView {
    Q_OBJECT
public:
    ~DockingMaterialView() override;

    const palettes::DockingMaterialKind& kind() const { return m_kind; }
    DockingMaterialThumbnailView* materialThumbnailView() const { return m_grid; }

    // ---- pane base ----
    // The base's categories (the favourites second where the kind has them),
    // and the menu's category submenu from them.
    void makeCategory() override;
    // Category pop-up, cancel button, size button: one line when the pane is
    // wide enough for them and the menu button's margin, else two.
    void setToolBarFrame() override;
    void adjustThumbnaiView() override;
    void showMenu() override;
    // Also stops what the pane observed while in the tab.
    void removedTabView() override;

    // ---- actions ----
    // Posts the kind's cancel notification, also without a selection: the
    // canvas acts on its own selection.
    void cancel();
    void runMenuAction(palettes::MaterialMenuAction action);

    // ---- state, for the window and tests ----
    // Enables every menu item, then disables the open-folder item without a
    // shown folder, the delete item without a selection, and the favourite
    // item in all three cases and while the favourites are shown.
    void updateMenuStates();
    QMenu* categoryListMenu() const { return m_categoryListMenu; }
    MouseOverButton* cancelButton() const { return m_cancelButton; }

protected:
    DockingMaterialView(const palettes::DockingMaterialKind& kind, DockingMaterialThumbnailView* grid,
                        QWidget* parent = nullptr);

    // The menu's colour item; panes without a colour have none.
    virtual void showColorSelectWindow() {}

    // One toolbar control at x on a line (0 the first), raised by lift points.
    struct ToolbarPlace {
        QWidget* control = nullptr;
        int x = 0;
        int line = 0;
        int lift = 0;
    };
    // Places the controls, the menu button in the right margin of the first
    // line, keeps the line count and lays out the rest of the pane.
    void placeToolbarControls(const std::vector<ToolbarPlace>& places, int lines);

    // Observes the notification from any sender until the tab is removed
    // (removedTabView) or the pane goes.
    void observeWhileInTab(const QString& name, std::function<void(const platform::Notification&)> handler);

private:
    void makeMenu();
    void putFavoritesSecond();

    const palettes::DockingMaterialKind& m_kind;
    DockingMaterialThumbnailView* m_grid = nullptr;
    MouseOverButton* m_cancelButton = nullptr;
    QMenu* m_categoryListMenu = nullptr;
    std::vector<platform::ObserverGuard> m_tabObservers;
};

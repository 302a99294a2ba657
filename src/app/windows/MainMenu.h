#pragma once

#include "app/services/AppMenuServices.h"
#include "app/windows/MainMenuRules.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class AppDelegateState;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class TKRAppllicationDelegate;
class TKRPageObject;

namespace app {

class ProjectCommands;
struct MainMenuRow;
struct MainMenuTable;

// The application's main menu: the application, File, Edit, Document, Tool,
// Window and Help menus, shown in the property window's menu row. Every item
// is found by its tags (the menu's, then its own) and carries its action name
// ("saveProject:"); the titles are keys of the application's string table.
// Each menu validates its items as it opens, an item with a shortcut also when
// its keys are pressed, and an item validates again when it is chosen, so a
// shortcut works whenever its rule holds and does nothing when it fails. The
// Edit items go to the focused editor of the active window when it offers the
// edit commands (a canvas or the in-place text editor), else to the main page
// window's canvas. Every item, its place, title, keys, rule and command is a row
// of one table (MainMenuTable.h, MainMenu_table.cpp); the commands that take
// more than a call are in MainMenu_commands.cpp.
class MainMenu : public QObject, public AppMenuServices {
    // The rows' commands reach the menu's parts.
    friend struct MainMenuTable;

public:
    MainMenu(TKRAppllicationDelegate& delegate, ProjectCommands& project);
    ~MainMenu() override;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // A top-level menu by tag, 0 (application) to 6 (Help).
    QMenu* menu(int tag) const;
    // An item by its path of tags: {3, 5, 1, 0} is Document > Export > JPEG >
    // high quality. None when the path names no item (a pruned one).
    QAction* item(std::initializer_list<int> tags) const;
    // The action name an item carries; empty for separators and submenu titles of the top level.
    static QString actionOf(const QAction* item);
    // Gives an item of another window's menu (the organizer's, the
    // autolayout's) an action of this menu: validateMenu then serves that
    // menu, and the item runs through perform.
    void adoptItem(QAction* item, const QString& action);
    // Adopts the items of another window's menu, which stands where the main
    // menu's menu of menuTag does: each takes the action, keys and role of the
    // main menu's item of the same tags (itemTagOf), or the action ownAction
    // names for it (the window's own variant of a command). The items are
    // validated now and whenever the menu opens.
    void adoptMenu(QMenu* menu, int menuTag, const std::function<int(const QAction*)>& itemTagOf,
                   const std::function<QString(const QAction*)>& ownAction = {});
    // An item's tag in its menu; for an open page its page index, for a folder its place in the list.
    static int tagOf(const QAction* item);

    // Adds the seven menus to a menu row; hiding the menu bar hides it.
    void addMenusTo(QMenuBar& bar);
    void setMenuBarHidden(bool hidden);

    // What validation reads, now.
    MenuSnapshot snapshot() const;
    // Validates every item of the menu and rebuilds the dynamic lists anchored there.
    void validateMenu(QMenu* menu);
    // Validates the item, and runs it when it can be chosen.
    void perform(QAction* item);

    // AppMenuServices.
    void localizeMenu() override;
    void localizeSubMenu() override;
    void setShowExportAndReplaceJPEG() override;
    void setMainMenu() override;
    void linkImageList() override;
    void previewNotification(const platform::Notification& notification) override;
    void outputPdfNotification(const platform::Notification& notification) override;
    void convertBookTypeNotification(const platform::Notification& notification) override;
    void simplePreviewNotification(const platform::Notification& notification) override;
    void reLinkLayoutNotification(const platform::Notification& notification) override;

private:
    void build();
    void buildRow(const MainMenuRow& row);
    // The item at a place of tags, as item() takes them.
    QAction* itemAt(const QList<int>& tags) const;
    void buildZoomMenu();
    // The description switch only where the system settings offer it.
    void showDescriptionItem();
    void retitle(QMenu* menu);
    MenuItemValidation validateEditItem(const MainMenuRow& row, QAction* item) const;
    void applyValidation(QAction* item, const MenuItemValidation& validation);
    // One item by its rules, as its menu's validation does.
    void validateItem(QAction* item, const MenuSnapshot& state);
    // Validates the items, of the main menu and of adopted menus, whose
    // shortcut is the key pressed.
    void validateShortcutItems(const QKeyEvent& key);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void rebuildHistory(QMenu* menu, QAction* anchor, bool free);
    void rebuildOpenPages(QMenu* menu, QAction* anchor, bool free);
    void rebuildFolders(QMenu* menu, QAction* anchor, const MenuSnapshot& state);

    // The commands (MainMenu_commands.cpp).
    void runEdit(const MainMenuRow& row);
    void switchDocumentWindowSetting(QAction* item, int key, const QString& notification);
    void unitBy(QAction* item, int unit);
    void postScale(double scale);
    void magInput();
    void exportPdf();
    void exportAllPages(const QString& notification);
    void autoFittingOfImageSize(QAction* item);
    // Flips the item's tick and applies it to every page, redrawing the
    // canvases that show them; none without a book.
    std::optional<bool> switchEveryPage(QAction* item, const std::function<void(TKRPageObject&, bool)>& apply,
                                        bool resizeCanvases);
    void displayMargin(QAction* item);
    void displayDescription(QAction* item);
    void showTab(QAction* item);
    void toolButton(QAction* item);
    void align(QAction* item);
    void paletteTab(QAction* item, int type);
    void displayFolderReference(QAction* item);
    void folderPath(QAction* item);
    void paletteFix(QAction* item);
    void paletteReturn();
    void paletteInit();
    void movePageWindowsClearOfPalettes();
    void checkUpdate();
    void hideApplication();

    TKRAppllicationDelegate& m_delegate;
    AppDelegateState& m_state;
    ProjectCommands& m_project;
    std::unique_ptr<QMenu> m_menus[7];
    // Other windows' menus whose items carry this menu's actions.
    QList<QPointer<QMenu>> m_adoptedMenus;
    QList<QPointer<QMenuBar>> m_bars;
};

} // namespace app

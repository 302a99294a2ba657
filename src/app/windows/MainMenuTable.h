#pragma once

#include "app/windows/MainMenuRules.h"

#include <QAction>
#include <QKeySequence>
#include <QList>

#include <functional>
#include <vector>

class QMenu;
class QTextEdit;
class TKRDocumentView;

// The main menu as one table: a row per menu, item, submenu and separator,
// in menu order, and a row for each action that has no item of its own (the
// entries of the dynamic lists and of the zoom submenu, and the items other
// windows' menus bring). The menu is built from the rows, validated by their
// rules and run by their commands, so an action is spelled once:
//
//   {3, 5, 1, 0}  "STR_MENU_M_JPEG_OUTPUT_HIGH"  "exportAsJPEG:"  rule  command
//   Document > Export > JPEG > high quality, its rule and what choosing it does
namespace app {

class MainMenu;

struct MainMenuRow {
    enum Kind {
        Menu,      // a top-level menu; its place is its tag, 0 to 6
        Submenu,   // a submenu: its title item is validated, it runs nothing
        Command,   // an item that runs its command
        Edit,      // an Edit item: the focused editor validates and runs it
        Separator, // a line at the end of the menu its place names
    };
    using Rule = std::function<MenuItemValidation(const MenuSnapshot&)>;
    using Run = std::function<void(MainMenu&, QAction*)>;
    // Rebuilds the dynamic list that follows the row's item as its menu opens.
    using List = std::function<void(MainMenu&, QMenu*, QAction*, const MenuSnapshot&)>;

    Kind kind = Command;
    // The tags from the top-level menu down to the item, as MainMenu::item
    // takes them; a separator's names its menu. Empty for an action with no
    // item of its own.
    QList<int> place;
    const char* titleKey = "";
    const char* action = "";
    QKeySequence keys;
    QAction::MenuRole role = QAction::TextHeuristicRole;
    Rule rule;
    Run run;
    List list;
    // The palette tab the item shows and hides, or -1.
    int paletteTab = -1;
    // Edit rows: what the canvas and the in-place text editor do, and when the
    // text editor can do it (never when absent).
    std::function<void(TKRDocumentView&)> canvasRun;
    std::function<void(QTextEdit&)> textRun;
    std::function<bool(const QTextEdit&)> textEnabled;
};

// Every row, in menu order.
const std::vector<MainMenuRow>& mainMenuRows();
// The row of an action; none for an action without one.
const MainMenuRow* mainMenuRow(const QString& action);

} // namespace app

#pragma once

#include <QString>

#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;

// A window's menus and their items known by the numbers the design gives them
// (tags), each kept in a property of the menu's action and of the item under
// a name of the window's own; an item may also name the command it stands
// for.
namespace foundation {

struct TaggedMenuItem {
    int tag;
    const char* titleKey;
    // The command ("showAbout:"); none for a window that names no commands.
    const char* action = nullptr;
};

// The properties a window keeps the tags and the commands under; a window
// that names no commands gives no name for them.
struct MenuTagProperties {
    const char* tag;
    const char* action = nullptr;
};

// A menu added to the bar with its items, their titles localised by key; an
// item's command is also its object name. With commands, the items stay
// disabled until the shell gives them their actions.
QMenu* addTaggedMenu(QMenuBar& bar, const MenuTagProperties& properties, int tag, const QString& title,
                     std::initializer_list<TaggedMenuItem> items, bool commands);
// The menu's item with that tag, separators passed over; none when there is
// no menu or no such item.
QAction* taggedMenuItem(const QMenu* menu, const char* tagProperty, int itemTag);
// The item's tag; -1 for an item without one (those a menu gained later,
// such as the history).
int menuItemTag(const QAction* item, const char* tagProperty);

} // namespace foundation

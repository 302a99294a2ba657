#pragma once

#include "foundation/AppEntry.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QObject;

// The "open with" menu of a file's context menu. Each item's data() holds
// {"url": the application's desktop-entry URL}.
class ApplicationsMenu {
public:
    using Action = std::function<void(QAction* item)>;

    ApplicationsMenu() = delete;

    // The file's default application, a separator, then every other application
    // that opens the file, by name; an empty menu when it has no default one.
    // Choosing an item calls action with it while target lives.
    static std::unique_ptr<QMenu> otherApplicationList(const QString& filePath, QObject* target, const Action& action);
    // One item: the name, the 16-point icon, the entry's path as tool tip.
    static QAction* menuItemWithAppEntry(const AppEntry& entry, QObject* target, const Action& action,
                                         QObject* parent = nullptr);
};

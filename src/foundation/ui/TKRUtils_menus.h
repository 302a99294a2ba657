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
//
//   TKRUtils::otherApplicationList("photo.png", this, open)
//       ->  [Image Viewer] --- [Draw] [Photo Editor]   (the default first, then by name)
namespace TKRUtils {

using MenuAction = std::function<void(QAction* item)>;

// The file's default application, a separator, then every other application
// that opens the file, by name; an empty menu when it has no default one.
// Choosing an item calls action with it while target lives.
std::unique_ptr<QMenu> otherApplicationList(const QString& filePath, QObject* target, const MenuAction& action);
// One item: the name, the 16-point icon, the entry's path as tool tip.
QAction* menuItemWithAppEntry(const AppEntry& entry, QObject* target, const MenuAction& action,
                              QObject* parent = nullptr);

} // namespace TKRUtils

/*
 * Builds a menu of the applications that can open a file, with each item carrying its
 * application's URL and running the caller's action when triggered. The default application
 * decides the shape of the menu: it leads the list, and without one the menu stays empty even if
 * other applications were found.
 */
#include "foundation/ui/TKRUtils_menus.h"

#include "foundation/DesktopApplications.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

std::unique_ptr<QMenu> TKRUtils::otherApplicationList(const QString& filePath, QObject* target,
                                                      const MenuAction& action)
{
    auto menu = std::make_unique<QMenu>();
    QList<AppEntry> apps = foundation::DesktopApplications::applicationsForFile(filePath);
    const std::optional<AppEntry> defaultApp = foundation::DesktopApplications::defaultApplication(filePath);
    if (!defaultApp)
        return menu;
    menu->addAction(menuItemWithAppEntry(*defaultApp, target, action, menu.get()));
    menu->addSeparator();
    // The default already stands at the top, so it is taken out by URL to keep it from appearing
    // twice.
    apps.removeIf([&](const AppEntry& app) { return app.url == defaultApp->url; });
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppEntry& a, const AppEntry& b) { return a.compare(b) < 0; });
    for (const AppEntry& app : std::as_const(apps))
        menu->addAction(menuItemWithAppEntry(app, target, action, menu.get()));
    return menu;
}

QAction* TKRUtils::menuItemWithAppEntry(const AppEntry& entry, QObject* target, const MenuAction& action,
                                        QObject* parent)
{
    auto* item = new QAction(entry.image, entry.name, parent);
    item->setToolTip(entry.url.toLocalFile());
    item->setData(QVariantMap{{QStringLiteral("url"), entry.url}});
    if (action) {
        // The target is the connection's context, so the action stops being called once the target
        // is destroyed; without a target the item itself serves. The lambda holds its own copy of
        // the action.
        QObject::connect(item, &QAction::triggered, target ? target : item, [item, action] { action(item); });
    }
    return item;
}

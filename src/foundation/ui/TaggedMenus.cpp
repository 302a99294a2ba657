/*
 * Builds menus whose actions carry a number in a dynamic property and finds the items again by
 * that number, so a lookup depends neither on the translated title nor on the position. Building
 * and looking up must use the same property name, or the items read as untagged.
 */
#include "foundation/ui/TaggedMenus.h"

#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace foundation {

QMenu* addTaggedMenu(QMenuBar& bar, const MenuTagProperties& properties, int tag, const QString& title,
                     std::initializer_list<TaggedMenuItem> items, bool commands)
{
    QMenu* menu = bar.addMenu(title);
    menu->menuAction()->setProperty(properties.tag, tag);
    for (const TaggedMenuItem& entry : items) {
        QAction* item = menu->addAction(platform::localized(entry.titleKey));
        item->setProperty(properties.tag, entry.tag);
        if (properties.action && entry.action) {
            item->setProperty(properties.action, QString::fromLatin1(entry.action));
            item->setObjectName(QString::fromLatin1(entry.action));
        }
        if (commands)
            item->setEnabled(false);
    }
    return menu;
}

QAction* taggedMenuItem(const QMenu* menu, const char* tagProperty, int itemTag)
{
    if (menu)
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && menuItemTag(item, tagProperty) == itemTag)
                return item;
    return nullptr;
}

int menuItemTag(const QAction* item, const char* tagProperty)
{
    // The variant's validity tells a missing property from a stored 0. As a missing one reads as
    // -1, a search for -1 finds the first untagged item.
    const QVariant tag = item ? item->property(tagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

} // namespace foundation

/*
 * Keeps an ordered row of tab widgets, makes one of them active and announces the choice by
 * notification. Clicks and newly added tabs pass through selectBookTabItem, which can refuse them;
 * a position taken from a notification goes through selectBookTabItemAtIndex, which checks only
 * its range. Both paths end in activate, where the active flags change and the announcement is
 * posted.
 */
#include "catalogue/ui/SelectBookTab.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/SelectBookTabItem.h"
#include "foundation/TextValues.h"
#include "foundation/ui/WindowNumber.h"
#include "platform/NotificationKeys.h"


SelectBookTab::SelectBookTab(QWidget* parent) : QWidget(parent)
{
    m_selectBookTabItemArray.reserve(5);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    m_changeTabObserver = platform::ObserverGuard(
        center, center.addObserver(catalogue::kChangeTabNotification, nullptr,
                                   [this](const platform::Notification& n) { handleChangeSelectTab(n); }));
}

// The type is set before the pictures because it fixes the size they are scaled to. When selection
// is refused, the tab is still appended and laid out, but it stays inactive and nothing is posted.
SelectBookTabItem* SelectBookTab::addSelectBookTabItem(qint64 type)
{
    auto* item = new SelectBookTabItem(this);
    item->setTabType(type);
    item->setTabIndex(m_selectBookTabItemArray.size());
    item->setTabImage(catalogue::kTabImageActive);
    item->setTabImageInactive(catalogue::kTabImageInactive);
    item->setSelectBookTab(this);
    m_selectBookTabItemArray.append(item);
    selectBookTabItem(item);
    updateSelectBookTab();
    return item;
}

void SelectBookTab::selectBookTabItem(SelectBookTabItem* item)
{
    // The tabs stay while a favourite is being edited.
    if (m_displayViewType && m_displayViewType() == 1)
        return;
    activate(item);
}

void SelectBookTab::selectBookTabItemAtIndex(qint64 index)
{
    if (index >= 0 && index < m_selectBookTabItemArray.size())
        activate(m_selectBookTabItemArray.at(index));
}

void SelectBookTab::activate(SelectBookTabItem* item)
{
    for (SelectBookTabItem* other : m_selectBookTabItemArray)
        other->setIsActive(other == item);
    // Posted after the flags are settled, so observers see the new state. Choosing the tab that is
    // already active posts again.
    const QVariantMap tab{{catalogue::kWinNoKey, foundation::windowNumber(this)},
                          {catalogue::kTabTypeKey, item->tabType()}};
    platform::NotificationCenter::defaultCenter().post(catalogue::kChangedSelectBookTabNotification, this,
                                                       {{platform::kNotificationObjectKey, tab}});
}

void SelectBookTab::updateSelectBookTab()
{
    // Tabs 142 and 160 wide land at x 0 and 142, giving a minimum width of 302.
    qreal x = 0;
    qreal height = 0;
    for (qsizetype i = 0; i < m_selectBookTabItemArray.size(); ++i) {
        SelectBookTabItem* item = m_selectBookTabItemArray.at(i);
        if (i < m_firstTabIndex) {
            item->hide();
            continue;
        }
        item->move(int(x), 0);
        item->show();
        x += item->tabSize().width();
        height = std::max(height, item->tabSize().height());
    }
    setMinimumSize(int(x), int(height));
    update();
}

qint64 SelectBookTab::indexOfTabItem(const SelectBookTabItem* item) const
{
    return m_selectBookTabItemArray.indexOf(const_cast<SelectBookTabItem*>(item));
}

void SelectBookTab::handleChangeSelectTab(const platform::Notification& notification)
{
    const QVariant index = notification.userInfo.value(catalogue::kTabIndexKey);
    // A missing or non-numeric index would convert to 0 and select the first tab, so it is
    // ignored.
    if (foundation::isNumber(index))
        selectBookTabItemAtIndex(index.toLongLong());
}

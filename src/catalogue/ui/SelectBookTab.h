#pragma once

#include "platform/NotificationCenter.h"

#include <QList>
#include <QWidget>

#include <functional>

class SelectBookTabItem;

// The tab strip of the new-book window: its tabs side by side, one of them
// active. Selecting a tab posts "kChangedSelectBookTab" with the window's
// number and the tab's type; the tab view of the same window follows it.
class SelectBookTab : public QWidget {
    Q_OBJECT

public:
    explicit SelectBookTab(QWidget* parent = nullptr);

    // While this answers 1 (the favourites tab shows its editor) a click on a
    // tab changes nothing.
    void setDisplayViewType(std::function<qint64()> displayViewType) { m_displayViewType = std::move(displayViewType); }

    // Adds a tab of that type, selects it and lays the strip out.
    SelectBookTabItem* addSelectBookTabItem(qint64 type);
    // A click on a tab: ignored while the favourites editor shows.
    void selectBookTabItem(SelectBookTabItem* item);
    // Selects the tab at index whatever shows.
    void selectBookTabItemAtIndex(qint64 index);
    void updateSelectBookTab();
    // The tab's position, -1 when it is not in the strip.
    qint64 indexOfTabItem(const SelectBookTabItem* item) const;
    // "changeTab": selects the tab at its "tabIndex".
    void handleChangeSelectTab(const platform::Notification& notification);

    const QList<SelectBookTabItem*>& selectBookTabItems() const { return m_selectBookTabItemArray; }

private:
    void activate(SelectBookTabItem* item);

    QList<SelectBookTabItem*> m_selectBookTabItemArray;
    qint64 m_firstTabIndex = 0;
    std::function<qint64()> m_displayViewType;
    platform::ObserverGuard m_changeTabObserver;
};

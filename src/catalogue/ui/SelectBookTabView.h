#pragma once

#include "platform/NotificationCenter.h"

#include <QStackedWidget>

class TKRConfigurationData;
class TKRCreateNewBookViews;
class TKRNewDocumentView;

// The pages of the new-book window's tabs, following the strip of the same
// window: the choose tab (which restores its choice whenever it is selected)
// and the favourites tab.
class SelectBookTabView : public QStackedWidget {
    Q_OBJECT

public:
    SelectBookTabView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // Adds the page of a tab type (0 choose, 1 favourites, any other an empty page).
    void addSelectBookTabViewItem(qint64 type);
    // "kChangedSelectBookTab" of this window's strip: shows the tab's page.
    void handleChangedSelectBookTab(const platform::Notification& notification);
    void windowShouldClose();
    qint64 displayViewOfFavoriteView() const;

    TKRNewDocumentView* newDocumentView() const { return m_newDocumentView; }
    TKRCreateNewBookViews* favoriteViews() const { return m_favoriteViews; }

private:
    TKRNewDocumentView* m_newDocumentView = nullptr;
    TKRCreateNewBookViews* m_favoriteViews = nullptr;
    platform::ObserverGuard m_tabObserver;
};

#pragma once

#include "platform/NotificationCenter.h"

#include <QWidget>

class QStackedLayout;

// The favourites tab of the new-book window: the list of favourites, or the
// editor of one while it is open ("chnageFavoriteView" switches). Whenever a
// picker pane closes its window the list writes its file.
class TKRCreateNewBookViews : public QWidget {
    Q_OBJECT

public:
    explicit TKRCreateNewBookViews(QWidget* parent = nullptr);

    // The list and the editor: widgets implementing catalogue::FavoriteListPane
    // and catalogue::FavoriteEditorPane; taken over. Until they are given the
    // tab is empty.
    void setFavoriteViews(QWidget* displayFavoriteView, QWidget* addEditFavoriteView);

    // 0 the list shows, 1 the editor.
    qint64 displayViewType() const { return m_displayViewType; }

    void handleSelectViewChanged(const platform::Notification& notification);
    // Shows the view of displayViewType and hides the other.
    void selectViewChanged();
    void handleCloseWindow(const platform::Notification& notification);

private:
    QWidget* m_displayFavoriteView = nullptr;
    QWidget* m_addEditFavoriteView = nullptr;
    qint64 m_displayViewType = 0;
    QStackedLayout* m_layout = nullptr;
    platform::ObserverGuard m_viewObserver;
    platform::ObserverGuard m_closeObserver;
};

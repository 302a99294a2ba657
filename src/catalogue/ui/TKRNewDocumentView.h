#pragma once

#include "platform/NotificationCenter.h"

#include <QWidget>

class AutoLayoutNewDocumentSubView;
class NewDocumentView;
class TKRConfigurationData;
class TKRNewDocumentSubView;

// The choose tab of the new-book window: the picker pane of the new book's
// mode (the page windows, or the organizer and autolayout, which choose the
// page count themselves). It hands the window's requests on to that pane.
class TKRNewDocumentView : public QWidget {
    Q_OBJECT

public:
    TKRNewDocumentView(TKRConfigurationData& store, QWidget* parent = nullptr);

    // The pane shown; it could read the book index when isIndexRead().
    NewDocumentView* visibleSubView() const;
    TKRNewDocumentSubView* normalSubView() const { return m_normalSubView; }
    AutoLayoutNewDocumentSubView* autolayoutSubView() const { return m_autolayoutSubView; }

    // "setSelectBook": the pane restores its choice or applies the favourite.
    void handleSelectBook(const platform::Notification& notification);
    // "pirolexSetSelectBook": the pane is preset from the product.
    void handlePirolexSelectBook(const platform::Notification& notification);
    // The window's close box: the pane ends the window as Cancel does.
    void windowShouldClose();

private:
    // Only the pane of the mode is made: the other would read the index, and
    // tell of its failure, for nothing.
    TKRNewDocumentSubView* m_normalSubView = nullptr;
    AutoLayoutNewDocumentSubView* m_autolayoutSubView = nullptr;
    platform::ObserverGuard m_selectBookObserver;
    platform::ObserverGuard m_pirolexObserver;
};

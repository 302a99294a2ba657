#pragma once

#include <QPointer>
#include <QWidget>

class TKRMainView;
class TKRTab;
class TKRTabView;
class TKRWindowController;

// A page window: the tab strip along the top and the page views below it. Qt
// has one active window, which is the key window; the main window is the page,
// organizer or autolayout window activated last, so palettes and the property
// window, which take the keyboard for a moment, leave it alone.
class TKRWindow : public QWidget {
    Q_OBJECT
public:
    explicit TKRWindow(TKRWindowController& controller);
    ~TKRWindow() override;

    TKRWindowController& controller() const { return m_controller; }
    TKRTab* tkrTab() const { return m_tkrTab; }
    TKRTabView* tabView() const { return m_tabView; }

    // The page view of the selected tab, or none.
    TKRMainView* getSelectedView() const;
    // The title is the selected page's name through the text table.
    void updateWindowTitle();

    // The main window, if it is still open.
    static QWidget* mainWindow();
    // A window that can be main (page, organizer, autolayout) was activated:
    // the previous main window resigns, this one becomes main.
    static void makeMainWindow(QWidget* window);

    void becomeMainWindow();
    void resignMainWindow();
    void resignKeyWindow();

    // Tests and callers that cannot rely on the window system's activation.
    void makeKeyAndOrderFront();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TKRWindowController& m_controller;
    TKRTab* m_tkrTab;
    TKRTabView* m_tabView;
    static QPointer<QWidget> s_mainWindow;
};

#pragma once

class QWidget;
class TKRSplashView;

// The launch's splash: a frameless, translucent window above the others that
// the mouse passes through, centred on the screen, showing the splash picture.
// The launch shows and hides it; the update windows, which reach no shell
// interface, order it out themselves before they show their own windows.
class TKRSplashWindowController {
public:
    // Made on first use; lives until deleted (the run's end or a test).
    static TKRSplashWindowController& sharedInstance();
    static TKRSplashWindowController* existingInstance();

    TKRSplashWindowController(const TKRSplashWindowController&) = delete;
    TKRSplashWindowController& operator=(const TKRSplashWindowController&) = delete;
    ~TKRSplashWindowController();

    // Shows the window centred on the primary screen.
    void showWindow();
    // Orders the window out.
    void orderOut();

    QWidget* window() const { return m_window; }
    TKRSplashView* splashView() const { return m_splashView; }

private:
    TKRSplashWindowController();

    QWidget* m_window = nullptr;
    TKRSplashView* m_splashView = nullptr;
};

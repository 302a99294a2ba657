#pragma once

#include "platform/NotificationCenter.h"

#include <QDialog>

class QLabel;
class QTextEdit;
class QTimer;

// The About panel: version, copyright, the powered-by line and a notice text
// that scrolls up by itself, 1 point every 30 ms, starting again at the top
// when it has passed its end. It floats above the page windows while it is the
// active window and drops to the normal level when a page window becomes
// active or the application resigns. Closing it hides it; the one panel lives
// for the whole run.
class TKRAboutPanelController : public QDialog {
public:
    static constexpr int kScrollingInterval = 30;

    static TKRAboutPanelController& sharedInstance();
    static TKRAboutPanelController* existingInstance();
    ~TKRAboutPanelController() override;

    // Starts at the top, scrolls, shows the panel as the active window.
    void showPanel();
    // Stops scrolling and orders the panel out.
    void hidePanel();
    // The application resigned or was unhidden: the panel stops floating.
    void prepareAppResignActive();

    // One step of the scrolling.
    void scrollingTick();

    QTimer* scrollingTimer() const { return m_scrollingTimer; }
    QTextEdit* textView() const { return m_textView; }
    QLabel* versionField() const { return m_versionField; }
    QLabel* copyrightField() const { return m_copyrightField; }
    QLabel* powerdByField() const { return m_powerdByField; }
    bool isFloating() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape hides the panel like its close button.
    void reject() override;

private:
    TKRAboutPanelController();
    void dropToNormalLevel();
    void setFloating(bool floating);

    QTextEdit* m_textView = nullptr;
    QLabel* m_versionField = nullptr;
    QLabel* m_copyrightField = nullptr;
    QLabel* m_powerdByField = nullptr;
    QTimer* m_scrollingTimer = nullptr;
    platform::ObserverGuard m_activeDocumentWindow;
};

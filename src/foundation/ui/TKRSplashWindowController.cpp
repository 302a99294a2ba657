/*
 * Keeps one splash window, built on the first sharedInstance() call and sized to its picture.
 * Showing centres it anew each time, and hiding keeps it for the next show. The instance pointer
 * is a plain global without a lock, and deleting the controller clears it, so a later
 * sharedInstance() builds a fresh one.
 */
#include "foundation/ui/TKRSplashWindowController.h"

#include "foundation/ui/TKRSplashView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

TKRSplashWindowController* s_sharedInstance = nullptr;

} // namespace

TKRSplashWindowController& TKRSplashWindowController::sharedInstance()
{
    if (!s_sharedInstance)
        s_sharedInstance = new TKRSplashWindowController;
    return *s_sharedInstance;
}

TKRSplashWindowController* TKRSplashWindowController::existingInstance() { return s_sharedInstance; }

TKRSplashWindowController::TKRSplashWindowController()
    : m_window(new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                        | Qt::WindowDoesNotAcceptFocus))
{
    // It announces the launch and takes nothing from the user.
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setWindowOpacity(1.0);
    m_splashView = new TKRSplashView(m_window);
    // A picture that failed to load has an empty size, so the window falls back to 1 x 1.
    const QSize size = m_splashView->splashImage().isNull() ? QSize(1, 1) : m_splashView->splashImage().size();
    m_window->setFixedSize(size);
    m_splashView->setGeometry(QRect(QPoint(0, 0), size));
}

TKRSplashWindowController::~TKRSplashWindowController()
{
    // The splash view is a child of the window and is deleted with it.
    delete m_window;
    if (s_sharedInstance == this)
        s_sharedInstance = nullptr;
}

void TKRSplashWindowController::showWindow()
{
    // With no primary screen the window is still shown, just not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
}

void TKRSplashWindowController::orderOut() { m_window->hide(); }

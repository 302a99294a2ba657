#include "app/windows/TKRApplication.h"

#include "app/windows/PageWindowKeyFilter.h"
#include "app/windows/TKRAppllicationDelegate.h"

#include <QEvent>
#include <QTimer>

TKRApplication::TKRApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The floating windows come and go; only the quit sequence ends a run.
    setQuitOnLastWindowClosed(false);
    installEventFilter(new app::PageWindowKeyFilter(this));
}

TKRApplication::~TKRApplication() = default;

void TKRApplication::setDelegate(TKRAppllicationDelegate* delegate)
{
    if (m_delegate)
        m_delegate->setTerminateHandler({});
    m_delegate = delegate;
    if (!m_delegate)
        return;
    m_delegate->setTerminateHandler([this] { return terminate(); });
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_delegate)
            m_delegate->applicationStateChanged(state);
    });
}

int TKRApplication::run(const QStringList& files, std::function<void()> whenLaunched)
{
    // The launch runs inside the loop, as the windows it shows expect.
    QTimer::singleShot(0, this, [this, files, whenLaunched] { launch(files, whenLaunched); });
    const int status = exec();
    if (m_delegate)
        m_delegate->applicationWillTerminate();
    return status;
}

void TKRApplication::launch(const QStringList& files, const std::function<void()>& whenLaunched)
{
    if (!m_delegate)
        return;
    m_delegate->applicationWillFinishLaunching();
    for (const QString& file : files) {
        if (m_ending)
            return;
        m_delegate->application(file);
    }
    if (m_ending)
        return;
    m_delegate->applicationDidFinishLaunching();
    if (!m_ending && whenLaunched)
        whenLaunched();
}

bool TKRApplication::terminate()
{
    if (m_ending)
        return true;
    if (m_delegate && m_delegate->applicationShouldTerminate() == TKRAppllicationDelegate::TerminateCancel)
        return false;
    m_ending = true;
    exit(0);
    return true;
}

bool TKRApplication::event(QEvent* event)
{
    // A quit asked for from outside (the session, the window manager) goes
    // through the same sequence and may be refused.
    if (event->type() == QEvent::Quit && !m_ending && !terminate()) {
        event->ignore();
        return true;
    }
    return QApplication::event(event);
}

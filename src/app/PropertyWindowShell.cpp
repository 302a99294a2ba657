#include "app/PropertyWindowShell.h"

#include "editors/AppMenuWindow.h"
#include "foundation/ui/WindowMetrics.h"

#include <QMenuBar>

namespace app {

PropertyWindowShell::PropertyWindowShell(Commands commands)
    : m_commands(std::move(commands))
    , m_makesWindow(true)
{
}

PropertyWindowShell::PropertyWindowShell(AppMenuWindow* window, Commands commands)
    : m_window(window)
    , m_commands(std::move(commands))
{
    buildMenus();
}

AppMenuWindow* PropertyWindowShell::window() const { return m_window.data(); }

void PropertyWindowShell::buildMenus()
{
    if (!m_window)
        return;
    QMenuBar* bar = m_window->mainMenuBar();
    if (m_commands.addMainMenus)
        m_commands.addMainMenus(*bar);
}

std::optional<QRectF> PropertyWindowShell::frame() const
{
    // The window is part of every run; it is only made late.
    const_cast<PropertyWindowShell*>(this)->makeWindow();
    if (!m_window)
        return std::nullopt;
    return foundation::WindowMetrics::flippedScreenRect(QRectF(m_window->frameGeometry()));
}

void PropertyWindowShell::orderOut()
{
    if (m_window)
        m_window->hide();
}

void PropertyWindowShell::makeWindow()
{
    if (m_window || !m_makesWindow)
        return;
    m_window = AppMenuWindow::sharedInstance();
    buildMenus();
    // Placed once its menu row is full, which sets its height. A hidden
    // window's menu row lays out its items only when asked for its size.
    m_window->mainMenuBar()->adjustSize();
    m_window->placeOnScreen();
}

void PropertyWindowShell::showWindow()
{
    makeWindow();
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
}

} // namespace app

#include "app/PageWindowShell.h"

#include <QApplication>
#include <QWidget>

namespace app {

bool PageWindowShell::isMainWindowPageWindow() const
{
    return isPageWindow(QApplication::activeWindow());
}

bool PageWindowShell::isPageWindow(const QWidget* window)
{
    return window && window->isWindow() && window->inherits("TKRWindow");
}

} // namespace app

/*
 * Builds a plain main window whose File menu offers a new book and quit. Both the quit item and
 * closing the window go through TKRApplication::terminate when the running application object is
 * of that class. With any other application object, Qt's own quit and close handling apply.
 */
#include "app/PlaceholderWindow.h"

#include "app/TKRApplication.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace {

QString localized(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

// The quit sequence where the application object runs it, else Qt's own quit.
bool requestQuit()
{
    if (auto* application = qobject_cast<TKRApplication*>(QCoreApplication::instance()))
        return application->terminate();
    QCoreApplication::quit();
    return true;
}

} // namespace

PlaceholderWindow::PlaceholderWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(localized("STR_APP_NAME"));
    resize(1024, 720);
    m_fileMenu = menuBar()->addMenu(localized("STR_MENU_M_FILE"));
    QAction* newBook = m_fileMenu->addAction(localized("STR_MENU_M_NEW"));
    newBook->setShortcut(QKeySequence::New);
    connect(newBook, &QAction::triggered, this, [this] {
        // The product is stored; building the album from it is the new-book flow's.
        TKRCreateNewBookWindowController window(this);
        // A window that did not load is dropped without being shown.
        if (window.isLoaded())
            window.exec();
    });
    m_fileMenu->addSeparator();
    QAction* quit = m_fileMenu->addAction(localized("STR_MENU_M_EXIT"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { requestQuit(); });
}

void PlaceholderWindow::closeEvent(QCloseEvent* event)
{
    auto* application = qobject_cast<TKRApplication*>(QCoreApplication::instance());
    // The ending test comes first, so a close that arrives while the application is already ending
    // is accepted without calling terminate a second time. Otherwise the window closes only if
    // terminate returns true; a false keeps it open.
    if (application && (application->isEnding() || application->terminate()))
        event->accept();
    else if (application)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

} // namespace app

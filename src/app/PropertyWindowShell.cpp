#include "app/PropertyWindowShell.h"

#include "app/TKRWindow.h"
#include "editors/AppMenuWindow.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/TKRSystemValues.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace {

using platform::localized;

bool noModalWindow()
{
    return QApplication::activeModalWidget() == nullptr;
}

// The commands reach the page windows too: the strip is never the active
// window while a page is being edited.
QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& shortcut,
                    const std::function<void()>& command)
{
    QAction* action = menu->addAction(title);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(action, &QAction::triggered, menu, [command] {
        if (command)
            command();
    });
    return action;
}

// The save question of a closing book sits over the active window; from the
// menu row that is the strip across the top of the screen. The book's page
// window comes forward first, so the question is asked over the book.
std::function<void()> overTheBook(const std::function<void()>& command)
{
    return [command] {
        QWidget* book = TKRWindow::mainWindow();
        if (book && book->isVisible() && !book->isActiveWindow()) {
            book->raise();
            book->activateWindow();
            const QDeadlineTimer deadline(300);
            while (!book->isActiveWindow() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
        if (command)
            command();
    };
}

// Runs its call before the watched widget sees a pointer entering, a press or
// a key.
class BeforeInput : public QObject {
public:
    BeforeInput(QObject* parent, std::function<void()> call)
        : QObject(parent)
        , m_call(std::move(call))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            m_call();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_call;
};

} // namespace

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

PropertyWindowShell::~PropertyWindowShell()
{
    // The window outlives this shell; the menus it was given go with it.
    delete m_pagesMenu.data();
    delete m_fileMenu.data();
}

AppMenuWindow* PropertyWindowShell::window() const { return m_window.data(); }

QMenu* PropertyWindowShell::fileMenu() const { return m_fileMenu.data(); }

QMenu* PropertyWindowShell::pagesMenu() const { return m_pagesMenu.data(); }

void PropertyWindowShell::buildMenus()
{
    if (!m_window)
        return;
    QMenuBar* bar = m_window->mainMenuBar();
    m_fileMenu = bar->addMenu(localized("STR_MENU_M_FILE"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    QAction* newBook = addCommand(m_fileMenu, localized("STR_MENU_M_NEW"), QKeySequence::New, m_commands.newBook);
    newBook->setObjectName(QStringLiteral("newBook"));
    QAction* open = addCommand(m_fileMenu, localized("STR_MENU_M_OPEN"), QKeySequence::Open,
                               overTheBook(m_commands.open));
    open->setObjectName(QStringLiteral("open"));
    QAction* closeBook = addCommand(m_fileMenu, localized("STR_MENU_M_CLOSE"), {}, overTheBook(m_commands.closeBook));
    closeBook->setObjectName(QStringLiteral("closeBook"));
    m_fileMenu->addSeparator();
    QAction* save = addCommand(m_fileMenu, localized("STR_MENU_M_SAVE"), QKeySequence::Save,
                               overTheBook(m_commands.save));
    save->setObjectName(QStringLiteral("save"));
    QAction* saveAs = addCommand(m_fileMenu, localized("STR_MENU_M_SAVE_AS"), QKeySequence::SaveAs,
                                 overTheBook(m_commands.saveAs));
    saveAs->setObjectName(QStringLiteral("saveAs"));
    QAction* saveTemplate = addCommand(m_fileMenu, localized("STR_MENU_M_TEMPLATE_SAVE"), {},
                                       overTheBook(m_commands.saveTemplate));
    saveTemplate->setObjectName(QStringLiteral("saveTemplate"));
    m_fileMenu->addSeparator();
    QAction* property = addCommand(m_fileMenu, localized("STR_MENU_M_PROPERTY"), {},
                                   overTheBook(m_commands.bookProperty));
    property->setObjectName(QStringLiteral("bookProperty"));
    QAction* quitSeparator = m_fileMenu->addSeparator();
    quitSeparator->setObjectName(QStringLiteral("quitSeparator"));
    QAction* quit = addCommand(m_fileMenu, localized("STR_MENU_M_EXIT"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                               overTheBook(m_commands.quit));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setMenuRole(QAction::QuitRole);

    m_pagesMenu = bar->addMenu(localized("STR_MENU_M_PAGE"));
    m_pagesMenu->setObjectName(QStringLiteral("pagesMenu"));

    QObject::connect(m_fileMenu, &QMenu::aboutToShow, m_fileMenu, [this] { updateMenus(); });
    QObject::connect(m_pagesMenu, &QMenu::aboutToShow, m_pagesMenu, [this] { updateMenus(); });
    // The bar must know whether Pages can open before it acts on a click: an
    // empty menu popped up from it leaves the bar unable to open that menu
    // again, also once it has pages.
    bar->installEventFilter(new BeforeInput(m_pagesMenu, [this] { updateMenus(); }));
    // A book shown or closed enables or disables Pages at once.
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const QString& name : {book::kOpenPage, project::kDeleteCurrentAlbum})
        m_bookObservers.emplace_back(center, center.addObserver(name, nullptr, [this](const platform::Notification&) {
                                         updateMenus();
                                     }));
    updateMenus();
}

void PropertyWindowShell::updateMenus()
{
    if (!m_fileMenu || !m_pagesMenu)
        return;
    const bool free = noModalWindow();
    const bool bookOpen = m_commands.album && m_commands.album();
    const bool edited = bookOpen && m_commands.edited && m_commands.edited();
    for (QAction* action : m_fileMenu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("newBook") || name == QLatin1String("open"))
            action->setEnabled(free);
        else if (name == QLatin1String("save"))
            action->setEnabled(free && edited);
        else if (name == QLatin1String("closeBook") || name == QLatin1String("saveAs")
                 || name == QLatin1String("saveTemplate") || name == QLatin1String("bookProperty"))
            action->setEnabled(free && bookOpen);
    }
    fillHistory();
    fillPagesMenu();
    m_pagesMenu->menuAction()->setEnabled(bookOpen);
}

void PropertyWindowShell::fillHistory()
{
    QAction* before = nullptr;
    for (QAction* action : m_fileMenu->actions()) {
        if (action->property("historyItem").toBool())
            delete action;
        else if (action->objectName() == QLatin1String("quitSeparator"))
            before = action;
    }
    const QStringList history = m_commands.history ? m_commands.history() : QStringList();
    if (history.isEmpty())
        return;
    const bool free = noModalWindow();
    auto* separator = new QAction(m_fileMenu);
    separator->setSeparator(true);
    separator->setProperty("historyItem", true);
    m_fileMenu->insertAction(before, separator);
    for (const QString& path : history) {
        auto* item = new QAction(path, m_fileMenu);
        item->setProperty("historyItem", true);
        item->setEnabled(free);
        const std::function<void()> open = [this, path] {
            if (m_commands.openHistory)
                m_commands.openHistory(path);
        };
        QObject::connect(item, &QAction::triggered, m_fileMenu, overTheBook(open));
        m_fileMenu->insertAction(before, item);
    }
}

void PropertyWindowShell::fillPagesMenu()
{
    m_pagesMenu->clear();
    const std::shared_ptr<TKRAlbumObject> album = m_commands.album ? m_commands.album() : nullptr;
    if (!album)
        return;
    const bool free = noModalWindow();
    for (qint64 number = 0; number < album->getPageCount(); ++number) {
        const std::shared_ptr<TKRPageObject> page = album->getPageObjectAtPage(number);
        if (!page)
            continue;
        QString title = TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName());
        if (title.isEmpty())
            title = QString::number(number + 1);
        QAction* item = m_pagesMenu->addAction(title);
        item->setData(number);
        item->setEnabled(free);
        QObject::connect(item, &QAction::triggered, m_pagesMenu, [this, number] {
            platform::NotificationCenter::defaultCenter().post(
                book::kOpenPage, this, {{platform::kNotificationObjectKey, QVariantList{number}}});
        });
    }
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

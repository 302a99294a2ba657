#include "app/PropertyWindowShell.h"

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
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace {

using platform::localized;

bool pagesMenuFree()
{
    return QApplication::activeModalWidget() == nullptr;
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
    // The window outlives this shell; the menu it was given goes with it.
    delete m_pagesMenu.data();
}

AppMenuWindow* PropertyWindowShell::window() const { return m_window.data(); }

QMenu* PropertyWindowShell::pagesMenu() const { return m_pagesMenu.data(); }

void PropertyWindowShell::buildMenus()
{
    if (!m_window)
        return;
    QMenuBar* bar = m_window->mainMenuBar();
    if (m_commands.addMainMenus)
        m_commands.addMainMenus(*bar);
    m_pagesMenu = bar->addMenu(localized("STR_MENU_M_PAGE"));
    m_pagesMenu->setObjectName(QStringLiteral("pagesMenu"));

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
    if (!m_pagesMenu)
        return;
    fillPagesMenu();
    m_pagesMenu->menuAction()->setEnabled(m_commands.album && m_commands.album());
}

void PropertyWindowShell::fillPagesMenu()
{
    m_pagesMenu->clear();
    const std::shared_ptr<TKRAlbumObject> album = m_commands.album ? m_commands.album() : nullptr;
    if (!album)
        return;
    const bool free = pagesMenuFree();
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

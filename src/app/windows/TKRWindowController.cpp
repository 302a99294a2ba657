/*
 * Holds two parallel lists together, the tabs in the strip and the page views below it, where one
 * position stands for the same page in both, so an insertion or removal has to reach both. Tab
 * counts and page numbers are read from the strip, even while it is hidden. A tab change arrives
 * as a notification, which refreshes the title and announces the active page. Frames are kept with
 * y up and converted in frame() and setFrame(). Closing stores the frame, removes the tabs and
 * leaves the document before the window is hidden and deletion is deferred.
 */
#include "app/windows/TKRWindowController.h"

#include "app/windows/AppKeys.h"
#include "app/windows/DocumentRules.h"
#include "app/windows/PageWindowGeometry.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRTab.h"
#include "app/windows/TKRTabView.h"
#include "app/windows/TKRWindow.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/ui/WindowNumber.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QMimeData>

namespace {

QString pageLabel(const TKRPageObject& page)
{
    return TKRSystemValues::sharedInstance().stringFromCharset(page.getPageName());
}

void post(const QString& name, const void* sender, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(name, sender, userInfo);
}

std::optional<QRectF> storedWindowRect()
{
    const auto record = AppDelegateState::sharedInstance().windowsInfoDictionary();
    if (!record)
        return std::nullopt;
    const QVariantMap rect
        = record->value(settings::kDocumentWindow).toMap().value(settings::kWindowRect).toMap();
    // A missing entry at either level converts to an empty map, so this one test covers both. A
    // rectangle that lacks a single key still passes, with 0 for that number.
    if (rect.isEmpty())
        return std::nullopt;
    // Stored as doubles, read back through single precision.
    auto number = [&rect](const char* key) { return double(rect.value(QLatin1String(key)).toFloat()); };
    return QRectF(number("x"), number("y"), number("width"), number("height"));
}

} // namespace

// The window is made while the members declared after it, m_closing among them, are not yet set.
// Its constructor may keep the reference it gets but cannot rely on the controller's state.
TKRWindowController::TKRWindowController(TKRDocument& document)
    : m_document(document)
    , m_window(new TKRWindow(*this))
{
    tkrTab()->setWindowLink(this);

    auto& center = platform::NotificationCenter::defaultCenter();
    // No sender is named here; handleTabChanged() tells this window's changes from others by the
    // window number in the user info.
    m_tabChanged = platform::ObserverGuard(
        center, center.addObserver(appkeys::kDocumentTabChanged, nullptr,
                                   [this](const platform::Notification& n) { handleTabChanged(n.userInfo); }));
    placeFromFrameMemory();
}

TKRWindowController::~TKRWindowController()
{
    delete m_window;
}

TKRTab* TKRWindowController::tkrTab() const
{
    return m_window->tkrTab();
}

TKRTabView* TKRWindowController::tabView() const
{
    return m_window->tabView();
}

void TKRWindowController::placeFromFrameMemory()
{
    const auto property = TKRDocument::propertyWindowFrame();
    if (const auto stored = storedWindowRect()) {
        // A frame stored on another screen, or by a run that left it hanging
        // off this one, comes back inside the screen.
        const QRectF screen = foundation::WindowMetrics::mainScreenVisibleFrame().value_or(QRectF());
        // The order matters: the stored frame is first brought inside the screen, then lowered
        // below the property window, and the last step weighs that push against the frame it
        // started from.
        const QRectF inside = app::frameInsideScreen(*stored, screen);
        setFrame(property ? app::frameKeptOnScreenAfterPush(inside, app::frameBelowPropertyWindow(inside, *property),
                                                            screen)
                          : inside);
    } else if (property) {
        // With nothing stored the window keeps its size and hangs from the property window's lower
        // edge, left sides aligned. With y up, a property window at y 700 and a height of 500 give
        // an origin at y 200, so the top edge lies at 700.
        const QRectF current = frame();
        setFrameOrigin(QPointF(property->x(), property->y() - current.height()));
    }
    m_activeWndNo = -1;
}

void TKRWindowController::addTkrTabItem(const std::shared_ptr<TKRPageObject>& page)
{
    if (!page)
        return;
    if (!tabView()->mainView()) {
        // The page view for the window's first page; windows that only take
        // tabs moved in from elsewhere never need one.
        std::weak_ptr<TKRAlbumObject> album = m_document.albumObject();
        // The page list is fetched through a weak pointer, so the view does not keep the album
        // alive; once the album is gone the list is simply empty.
        tabView()->setMainView(new TKRMainView([album]() {
            const auto book = album.lock();
            return book ? book->getPageArray() : TKRAlbumObject::PageList {};
        }));
    }
    // The views stay hidden while the strip and the view list are changed one after the other, and
    // are shown again when both hold the page.
    tabView()->hide();
    tabView()->addTkrTabViewItem(page);
    tkrTab()->addTkrTabItem(pageLabel(*page), page->getPageNum());
    // In window mode the tab is made all the same, because tabCount() and havePage() read the
    // strip; it is merely hidden.
    if (!AppDelegateState::sharedInstance().documentWindowIsTab())
        hideTKRTab();
    tabView()->show();
}

void TKRWindowController::insertTkrTabItem(TKRTabItem* item, TKRMainView* view, qint64 index)
{
    if (!item || !view)
        return;
    const qint64 page = item->tabPage();
    tabView()->hide();
    // The position is tested before either list grows, and both take the same branch. With three
    // tabs, 0 to 2 insert, while -1 and 3 append.
    if (index < 0 || index >= tabCount()) {
        tkrTab()->insertTkrTabItemLast(item);
        tabView()->insertTkrTabViewItemLast(view, page);
    } else {
        tkrTab()->insertTkrTabItem(item, index);
        tabView()->insertTkrTabViewItem(view, page, index);
    }
    // Selected after both lists have the page, so the tab's position already has its view.
    tkrTab()->selectTkrTabItem(item);
    if (!AppDelegateState::sharedInstance().documentWindowIsTab())
        hideTKRTab();
    tabView()->show();
}

bool TKRWindowController::takeTkrTabItem(qint64 index, TKRTabItem** item, TKRMainView** view)
{
    // Checked against both lists, since the position is used in each. On false the two output
    // pointers are left untouched.
    if (index < 0 || index >= tabCount() || index >= tabView()->count())
        return false;
    const qint64 page = tkrTab()->tkrTabItemArray()[size_t(index)]->tabPage();
    // Posted while the page's tab and view are still in place. This happens on each successful
    // take, whether the tab is moving to another window or being deleted.
    post(book::kCreatePageCashNotification, this, {{platform::kNotificationObjectKey, page}});
    // The view is fetched before the removal, after which the same position would mean the next
    // page.
    auto* pageView = qobject_cast<TKRMainView*>(tabView()->widget(int(index)));
    tabView()->delTkrTabViewItem(index);
    TKRTabItem* tabItem = tkrTab()->takeTkrTabItem(index);
    // Without a parent, neither piece is deleted along with this window; from here on the caller
    // must keep or delete them.
    if (pageView)
        pageView->setParent(nullptr);
    if (tabItem)
        tabItem->setParent(nullptr);
    *item = tabItem;
    *view = pageView;
    return true;
}

void TKRWindowController::delTkrTabItem(qint64 pageNumber)
{
    // The argument is a page number, despite the method's name, and the result is a position in
    // the strip, negative when the page is not here.
    const qint64 index = tkrTab()->indexOfTabItemAtIndex(pageNumber);
    TKRTabItem* item = nullptr;
    TKRMainView* view = nullptr;
    if (index < 0 || !takeTkrTabItem(index, &item, &view))
        return;
    // The close button or the canvas that asked may still be on the stack.
    if (item)
        item->deleteLater();
    if (view)
        view->deleteLater();
}

void TKRWindowController::closePage(qint64 pageNumber)
{
    delTkrTabItem(pageNumber);
    if (checkWindowClose())
        close();
}

qint64 TKRWindowController::tabCount() const
{
    return tkrTab()->countTkrTabItem();
}

bool TKRWindowController::havePage(qint64 pageNumber) const
{
    return tkrTab()->indexOfTabItemAtIndex(pageNumber) >= 0;
}

TKRDocumentView* TKRWindowController::documentView(qint64 pageNumber) const
{
    // Searches the views rather than the strip, and gives null when the page has no page view
    // here.
    for (int i = 0; i < tabView()->count(); ++i) {
        if (tabView()->pageNumberAt(i) != pageNumber)
            continue;
        if (const auto* view = qobject_cast<TKRMainView*>(tabView()->widget(i)))
            return view->documentView();
    }
    return nullptr;
}

QList<qint64> TKRWindowController::pageNumbers() const
{
    QList<qint64> pages;
    for (const TKRTabItem* item : tkrTab()->tkrTabItemArray())
        pages.append(item->tabPage());
    return pages;
}

void TKRWindowController::selectPage(qint64 pageNumber)
{
    const qint64 index = tkrTab()->indexOfTabItemAtIndex(pageNumber);
    // A page that is not in this window leaves both the selection and the window order alone.
    if (index < 0)
        return;
    tkrTab()->selectTkrTabItemAtIndex(index);
    m_window->makeKeyAndOrderFront();
}

void TKRWindowController::selectTabAtIndex(qint64 index)
{
    if (index >= 0 && index < tabCount())
        tkrTab()->selectTkrTabItemAtIndex(index);
}

qint64 TKRWindowController::activePage() const
{
    for (const TKRTabItem* item : tkrTab()->tkrTabItemArray())
        if (item->isActive())
            return item->tabPage();
    return -1;
}

qint64 TKRWindowController::inactivePage() const
{
    QList<qint64> numbers;
    // Collected in strip order, so the index chosen from these numbers is also a tab position. A
    // negative index becomes -1, the same answer activePage() gives for no page.
    for (const TKRTabItem* item : tkrTab()->tkrTabItemArray())
        numbers.append(item->activeTabNo());
    const int index = app::leastRecentIndex(numbers);
    return index < 0 ? -1 : tkrTab()->tkrTabItemArray()[size_t(index)]->tabPage();
}

qint64 TKRWindowController::activeTabIndex() const
{
    return tabView()->currentIndex();
}

void TKRWindowController::updatePageObject()
{
    for (int i = 0; i < tabView()->count(); ++i) {
        auto* view = qobject_cast<TKRMainView*>(tabView()->widget(i));
        if (!view || !view->getPageObject())
            continue;
        view->updateStatusBar();
        m_window->updateWindowTitle();
        m_window->update();
        // The view's position doubles as the tab's position, which holds as long as the two lists
        // stay parallel.
        tkrTab()->updateTkrTab(pageLabel(*view->getPageObject()), view->getPageObject()->getPageNum(), i);
    }
}

void TKRWindowController::hideTKRTab()
{
    tkrTab()->hide();
    if (TKRMainView* view = m_window->getSelectedView())
        view->updateStatusBar();
}

QRectF TKRWindowController::frame() const
{
    return foundation::WindowMetrics::flippedScreenRect(m_window->frameGeometry());
}

void TKRWindowController::setFrame(const QRectF& frame)
{
    const QRect qtFrame = foundation::WindowMetrics::flippedScreenRect(frame).toRect();
    // The given frame includes the window's decoration, but resize() takes the inner size, so the
    // difference is taken off. With a decoration 2 wide and 30 high, an 800 by 600 frame resizes
    // the inside to 798 by 570; the size never drops below 0.
    const int decorationWidth = m_window->frameGeometry().width() - m_window->width();
    const int decorationHeight = m_window->frameGeometry().height() - m_window->height();
    m_window->move(qtFrame.topLeft());
    m_window->resize(std::max(0, qtFrame.width() - decorationWidth), std::max(0, qtFrame.height() - decorationHeight));
}

void TKRWindowController::setFrameOrigin(const QPointF& origin)
{
    QRectF moved = frame();
    // With y up the origin is the lower left corner; moveTo() keeps the size.
    moved.moveTo(origin);
    setFrame(moved);
}

qint64 TKRWindowController::titleBarHeight() const
{
    const int given = TKRDocument::EnvironmentHook::instance().titleBarHeight;
    // A height set in the environment hook wins when positive; 0 or less means measuring the
    // window.
    return given > 0 ? given : foundation::WindowMetrics::titleBarHeight(m_window);
}

void TKRWindowController::moveWindowPosWithoutLapOver(const QList<QRectF>& avoid)
{
    const QRectF screen = foundation::WindowMetrics::mainScreenVisibleFrame().value_or(QRectF());
    const QRectF before = frame();
    QRectF pushed = before;
    pushed.moveTo(app::moveWindowPosWithoutLapOver(before, avoid, titleBarHeight(), screen));
    setFrame(app::frameKeptOnScreenAfterPush(before, pushed, screen));
}

void TKRWindowController::close()
{
    if (m_closing)
        return;
    // Set before the closing steps, so a second close() made during them returns at once, and
    // windowDidMove() no longer shifts the frame being stored.
    m_closing = true;
    windowWillClose();
    // A closed window is main no longer: the palettes stop offering its tools.
    if (TKRWindow::mainWindow() == m_window)
        TKRWindow::makeMainWindow(nullptr);
    m_window->hide();
    deleteLater();
}

void TKRWindowController::windowWillClose()
{
    const QRectF rect = frame();
    AppDelegateState::sharedInstance().updateWindowsInfoDictionary([&rect](QVariantMap& record) {
        record.insert(settings::kDocumentWindow,
                      QVariantMap {{settings::kWindowRect, QVariantMap {{QStringLiteral("x"), rect.x()},
                                                                        {QStringLiteral("y"), rect.y()},
                                                                        {QStringLiteral("width"), rect.width()},
                                                                        {QStringLiteral("height"), rect.height()}}}});
    });
    // pageNumbers() returns its own list, so tabs can be removed during the loop. Removal goes by
    // page number because positions shift with each tab taken out.
    for (qint64 page : pageNumbers())
        delTkrTabItem(page);
    // The controller must survive this call: it is the sender of the notification below, and
    // close() goes on using it.
    m_document.removeWindowController(this);
    post(appkeys::kCloseDocumentViewNotification, this);
}

void TKRWindowController::windowDidMove()
{
    if (m_closing)
        return;
    const auto property = TKRDocument::propertyWindowFrame();
    if (!property)
        return;
    const QRectF current = frame();
    const QRectF lowered = app::frameBelowPropertyWindow(current, *property);
    // Setting the frame can bring another move report; the comparison ends the round once the
    // frame needs no lowering.
    if (lowered != current)
        setFrame(lowered);
}

void TKRWindowController::windowDidResize()
{
    if (TKRMainView* view = m_window->getSelectedView())
        view->updateStatusBar();
}

void TKRWindowController::windowDidResignKey()
{
    const qint64 page = activePage();
    if (page < 0)
        return;
    // Losing the keyboard ends a text edit left open on the active page; the window's other pages
    // are not touched.
    if (TKRDocumentView* canvas = documentView(page); canvas && canvas->textEditing())
        canvas->stopEditing(false);
}

QRectF TKRWindowController::windowWillUseStandardFrame(const QRectF& defaultFrame) const
{
    const auto property = TKRDocument::propertyWindowFrame();
    return property ? app::zoomFrame(defaultFrame, *property) : defaultFrame;
}

void TKRWindowController::handleTabChanged(const QVariantMap& userInfo)
{
    const qint64 winNo = userInfo.value(appkeys::kTabWinNo, -1).toLongLong();
    // A change without a window number, or with another window's, is ignored.
    if (winNo < 0 || winNo != foundation::windowNumber(m_window))
        return;
    const qint64 page = userInfo.value(appkeys::kTabPage, -1).toLongLong();
    const qint64 index = userInfo.value(appkeys::kTabIndex, -1).toLongLong();
    // A page number takes precedence over an index: if the page is given but not shown here, the
    // index is not tried. Page 0 counts as given.
    if (page >= 0) {
        for (int i = 0; i < tabView()->count(); ++i) {
            if (tabView()->pageNumberAt(i) != page)
                continue;
            if (auto* view = qobject_cast<TKRMainView*>(tabView()->widget(i)))
                view->updateStatusBar();
            m_window->updateWindowTitle();
            m_window->update();
            post(canvas::kActiveDocumentWindow, m_window, {{platform::kNotificationObjectKey, page}});
        }
    } else if (index >= 0 && index < tabCount()) {
        m_window->updateWindowTitle();
        m_window->update();
        post(canvas::kActiveDocumentWindow, m_window,
             {{platform::kNotificationObjectKey, tkrTab()->tkrTabItemArray()[size_t(index)]->tabPage()}});
    }
}

bool TKRWindowController::isRectInWindow(const QPointF& globalPoint) const
{
    return m_document.isRectInWindow(globalPoint);
}

void TKRWindowController::dropTabPayload(const QPointF& globalPoint, const QMimeData& payload)
{
    // The target may be this controller or another window's; a point over no page window drops
    // nothing.
    if (TKRWindowController* target = m_document.windowControllerAt(globalPoint))
        target->acceptTabDrop(globalPoint, payload);
}

void TKRWindowController::setDragCursor(int type)
{
    if (const auto& setCursor = TKRDocument::EnvironmentHook::instance().setDragCursor)
        setCursor(type);
}

void TKRWindowController::acceptTabDrop(const QPointF& globalPoint, const QMimeData& payload)
{
    if (!payload.hasFormat(TKRTabItem::kDragMimeType))
        return;
    // Stays -1 unless the strip is visible and under the pointer. That covers a drop on the page
    // area and window mode, and insertTkrTabItem() appends for a negative position.
    qint64 position = -1;
    const QPointF stripPoint = tkrTab()->mapFromGlobal(globalPoint);
    if (tkrTab()->isVisible() && tkrTab()->rect().contains(stripPoint.toPoint()))
        position = tkrTab()->getInsertIndex(stripPoint.x());

    const TKRTabItem::PayloadFields from = TKRTabItem::readPayload(payload);
    auto info = foundation::DockingTabNotifyInfo::initWithType(1);
    info.setToWinNumber(winContNo());
    info.setFromWinNumber(int(from.winNum));
    info.setToTabIndex(int(position));
    info.setFromTabIndex(int(from.tabIndex));
    info.setInsertIndex(int(position));
    // No tab is moved here: the notification carries the source window and tab from the payload,
    // and this window's number and position as the destination.
    post(appkeys::kMoveTKRTabForExistWin, this, info.userInfo());
}

/*
 * Manages the page windows of the one open album: opening pages in tabs or separate windows,
 * moving and closing tabs, arranging windows and shutting the album down. A single document lives
 * in a static slot, created on demand from the album that the environment hooks supply. Tab
 * requests arrive as notifications that name windows by number, and the handlers look these up in
 * m_windowControllers, the list shared by nearly every method. Each controller's recency number
 * decides which window is active and which gives way when the page limit is reached. Closing can
 * shrink the list, so loops that close windows work on a copy or stop at once.
 */
#include "app/windows/TKRDocument.h"

#include "app/windows/AppKeys.h"
#include "app/windows/DocumentRules.h"
#include "app/windows/PageWindowGeometry.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRTab.h"
#include "app/windows/TKRTabView.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRImageCache.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/PlacedObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

namespace {

const TKRDocument::Environment& environment() { return TKRDocument::EnvironmentHook::instance(); }

// Sole owner of the document. It returns a reference so that callers can move the document out and
// leave the slot empty before teardown starts.
std::unique_ptr<TKRDocument>& documentSlot()
{
    static std::unique_ptr<TKRDocument> document;
    return document;
}

int openPageLimit()
{
    auto& store = TKRConfigurationData::sharedInstance();
    int limit = store.configurationIntData(TKRConfigurationData::kDocumentWindowSetting,
                                           TKRConfigurationData::DocumentWindowSettingKey::NumberOfOpenedWindow);
    // A stored limit below 1 counts as unset and falls back to the default. The clamp then covers
    // both sources: a stored 150 becomes 99, and a default of 0 becomes 1.
    if (limit < 1)
        limit = store.defaultConfigurationIntData(QStringLiteral("DOC_WND_LIMIT"), QStringLiteral("LIMIT_NUM"));
    return std::clamp(limit, 1, 99);
}

bool tabMode()
{
    return AppDelegateState::sharedInstance().documentWindowIsTab();
}

// The main window when it is a page window.
TKRWindow* mainPageWindow()
{
    return qobject_cast<TKRWindow*>(TKRWindow::mainWindow());
}

app::SelectedObjectFacts factsOf(const objects::PlacedObject& object)
{
    app::SelectedObjectFacts facts;
    facts.objectType = object.objectType();
    facts.canMove = object.canMove();
    facts.canRotate = object.canRotate();
    // Lock state and image presence exist only on certain object classes; for other objects these
    // facts keep their initial values.
    if (const auto* base = dynamic_cast<const TKRBaseObject*>(&object))
        facts.locked = base->isLocked();
    if (const auto* box = dynamic_cast<const TKRBoxObject*>(&object))
        facts.hasImage = box->hasImage();
    return facts;
}

} // namespace

std::shared_ptr<TKRAlbumObject> TKRDocument::environmentAlbum()
{
    // The environment hooks are optional callables, so each is tested before it is called; an
    // unset album hook means the same as no open album.
    return environment().album ? environment().album() : nullptr;
}

std::optional<QRectF> TKRDocument::propertyWindowFrame()
{
    return environment().propertyWindowFrame ? environment().propertyWindowFrame() : std::nullopt;
}

TKRDocument* TKRDocument::currentDocument()
{
    auto& document = documentSlot();
    if (document)
        return document.get();
    // With no album open nothing is created and the slot stays empty, so a later call tries again.
    // Callers have to handle null.
    auto album = environmentAlbum();
    if (!album)
        return nullptr;
    document = std::make_unique<TKRDocument>(std::move(album));
    return document.get();
}

TKRDocument* TKRDocument::existingDocument()
{
    return documentSlot().get();
}

void TKRDocument::closeDocument()
{
    // Moving the document out first makes existingDocument() return null while the windows close.
    // The document itself is destroyed when the if statement ends.
    if (auto document = std::move(documentSlot()))
        document->closeWindowControllers();
}

void TKRDocument::decideToolButtonsEnabled()
{
    ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance();
    if (!palette)
        return;
    // Facts are gathered first and judged together by toolButtonStates(). Whatever cannot be
    // determined, for lack of a page window, view or page, keeps its initial value, and the rules
    // still run so that every button is updated.
    app::ToolButtonFacts facts;
    const auto album = environmentAlbum();
    facts.bookOpen = album != nullptr;
    facts.allPagesRead = album && album->isReadAllPage();
    if (TKRWindow* window = mainPageWindow()) {
        facts.mainIsPageWindow = true;
        const TKRMainView* view = window->getSelectedView();
        const TKRDocumentView* canvas = view ? view->documentView() : nullptr;
        facts.textEditing = canvas && canvas->textEditing();
        if (const auto& page = view ? view->getPageObject() : nullptr) {
            facts.canUndo = page->undoManager().canUndo();
            facts.canRedo = page->undoManager().canRedo();
            for (const auto& object : page->getSelectedObjectArray())
                if (object)
                    facts.selection.append(factsOf(*object));
        }
    }
    const auto states = app::toolButtonStates(facts);
    for (int i = 0; i < app::kToolButtonCount; ++i)
        palette->enableButton(i, states[size_t(i)]);
}

void TKRDocument::decideAlignButtonsEnabled()
{
    TKRAlignButtonsPanel* palette = TKRAlignButtonsPanel::existingInstance();
    if (!palette)
        return;
    QList<app::SelectedObjectFacts> groups;
    const TKRWindow* window = mainPageWindow();
    if (const TKRMainView* view = window ? window->getSelectedView() : nullptr; view && view->getPageObject()) {
        for (const auto& object : view->getPageObject()->selectedGroupObjectArray())
            if (object)
                groups.append(factsOf(*object));
    }
    // Whether a page window exists is passed separately, because an empty group list alone cannot
    // tell "no page window" from "nothing selected".
    const auto states = app::alignButtonStates(window != nullptr, groups);
    for (int i = 0; i < app::kAlignButtonCount; ++i)
        palette->enableButton(i, states[size_t(i)]);
}

TKRDocument::TKRDocument(std::shared_ptr<TKRAlbumObject> album)
    : m_albumObj(std::move(album))
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Wraps a tab handler so that it runs only when the notification's user info parses into a
    // DockingTabNotifyInfo; a malformed request is dropped. The lambda captures this, so the
    // registration must not outlive the document.
    auto observe = [&](const QString& name, void (TKRDocument::*handler)(const foundation::DockingTabNotifyInfo&)) {
        m_observers.emplace_back(center, center.addObserver(name, nullptr, [this, handler](const platform::Notification& n) {
                                     bool ok = false;
                                     const auto info = foundation::DockingTabNotifyInfo::fromUserInfo(n.userInfo, &ok);
                                     if (ok)
                                         (this->*handler)(info);
                                 }));
    };
    observe(appkeys::kCloseTKRTab, &TKRDocument::handleTabClose);
    observe(appkeys::kMoveTKRTabForNewWin, &TKRDocument::handleTabAddition);
    observe(appkeys::kMoveTKRTabForExistWin, &TKRDocument::handleTabMoving);
    m_observers.emplace_back(center, center.addObserver(appkeys::kChangeValueFromOption, nullptr,
                                                        [this](const platform::Notification&) {
                                                            handleChangeValueFromOption();
                                                        }));
}

TKRDocument::~TKRDocument()
{
    // Observers go first, so that a notification sent while the windows close cannot reach a
    // document that is being destroyed.
    m_observers.clear();
    closeWindowControllers();
}

void TKRDocument::closeWindowControllers()
{
    // Closing a controller can take it out of m_windowControllers, which would invalidate a loop
    // over the member itself. The final clear() drops any entry that is still listed.
    const auto controllers = m_windowControllers;
    for (TKRWindowController* controller : controllers)
        controller->close();
    m_windowControllers.clear();
}

TKRWindowController* TKRDocument::makeWindowController()
{
    // The controller is created with new and the list holds a plain pointer: neither this class's
    // clear() nor removeWindowController() deletes it.
    auto* controller = new TKRWindowController(*this);
    m_windowControllers.append(controller);
    return controller;
}

void TKRDocument::removeWindowController(TKRWindowController* controller)
{
    m_windowControllers.removeAll(controller);
}

TKRWindowController* TKRDocument::lastWindowWithNumber(qint64 number) const
{
    // Searches from the newest window back, so if two windows carry the same number the one added
    // last is found.
    for (auto it = m_windowControllers.rbegin(); it != m_windowControllers.rend(); ++it)
        if ((*it)->winContNo() == number)
            return *it;
    return nullptr;
}

qint64 TKRDocument::openTabCount() const
{
    // Counts tabs over all windows, which is the figure compared with openPageLimit(); three
    // windows with 2, 1 and 4 tabs count as 7.
    qint64 count = 0;
    for (const TKRWindowController* controller : m_windowControllers)
        count += controller->tabCount();
    return count;
}

QList<QRectF> TKRDocument::framesToAvoid() const
{
    return environment().paletteFrames ? environment().paletteFrames() : QList<QRectF> {};
}

void TKRDocument::makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page)
{
    if (!page)
        return;
    // A page that is already open is brought forward instead, which keeps a page from being opened
    // twice and uses up no place under the limit.
    if (selectPage(page->getPageNum()))
        return;
    const qint64 openTabs = openTabCount();
    const qint64 limit = openPageLimit();

    if (tabMode() && !m_windowControllers.isEmpty()) {
        TKRWindowController* active = activeWndCtrl();
        // Number, tab count and frame are taken now because making room below may close this very
        // window, after which they could no longer be read from it.
        const qint64 activeNumber = active->winContNo();
        const qint64 activeTabs = active->tabCount();
        const QRectF activeFrame = active->frame();
        if (openTabs >= limit) {
            // The least recently used window can also be the active one, as when only one window
            // is open. With a limit of 1 and a single one-tab window, closing its page empties
            // that window.
            TKRWindowController* least = inactiveWndCtrl();
            least->closePage(least->inactivePage());
        }
        // True when the active window is gone from the list, not when it remains.
        const bool activeLeft = !m_windowControllers.contains(active);
        // The page is first built in a window of its own with opacity 0, so nothing shows on
        // screen before its tab is moved to the active window or the window takes over the old
        // place.
        TKRWindowController* transit = makeWindowController();
        transit->window()->setWindowOpacity(0);
        transit->window()->show();
        transit->setWinContNo(m_winContNo++);
        transit->addTkrTabItem(page);
        // The new page's window is the one the limit emptied: it takes its place.
        if (activeLeft) {
            transit->window()->updateWindowTitle();
            transit->setFrame(activeFrame);
            transit->window()->setWindowOpacity(1);
            setActiveWndCtrl(transit);
            transit->window()->makeKeyAndOrderFront();
            return;
        }
        setActiveWndCtrl(transit);
        // Describes moving the only tab of the transit window, index 0, to the end of the active
        // window. The request is picked up by handleTabMoving(), where moveTab() closes the
        // emptied transit window.
        auto info = foundation::DockingTabNotifyInfo::initWithType(1);
        info.setToWinNumber(int(activeNumber));
        info.setToTabIndex(int(activeTabs));
        info.setFromWinNumber(transit->winContNo());
        info.setFromTabIndex(0);
        info.setInsertIndex(int(activeTabs));
        platform::NotificationCenter::defaultCenter().post(appkeys::kMoveTKRTabForExistWin, this, info.userInfo());
        active->window()->makeKeyAndOrderFront();
        return;
    }

    // Outside tab mode a whole window makes room, not a single page. This happens before the main
    // window is looked up, so the new window is not placed relative to one that was just closed.
    if (openTabs >= limit && !m_windowControllers.isEmpty())
        inactiveWndCtrl()->close();
    TKRWindow* previousMain = mainPageWindow();
    TKRWindowController* controller = makeWindowController();
    // The main page window serves as an anchor only if it is still in this document's list.
    if (previousMain && m_windowControllers.contains(&previousMain->controller())
        && &previousMain->controller() != controller) {
        const QRectF mainFrame = previousMain->controller().frame();
        const qint64 step = previousMain->controller().titleBarHeight();
        // Y grows upwards in these frames, so subtracting moves the window down. With a title bar
        // of 22, an origin of (100, 500) gives (122, 478), which leaves the title bar of the
        // window behind visible.
        controller->setFrameOrigin(QPointF(mainFrame.x() + step, mainFrame.y() - step));
    }
    // The position is settled before show(), so the window does not appear in one place and then
    // jump clear of the palettes.
    controller->moveWindowPosWithoutLapOver(framesToAvoid());
    controller->window()->show();
    controller->setWinContNo(m_winContNo++);
    controller->addTkrTabItem(page);
    controller->window()->updateWindowTitle();
    controller->window()->makeKeyAndOrderFront();
}

bool TKRDocument::selectPage(qint64 pageNumber)
{
    for (TKRWindowController* controller : m_windowControllers) {
        if (controller->havePage(pageNumber)) {
            controller->selectPage(pageNumber);
            return true;
        }
    }
    return false;
}

bool TKRDocument::isOpendWindowControllersWithPage(qint64 pageNumber) const
{
    return std::any_of(m_windowControllers.begin(), m_windowControllers.end(),
                       [pageNumber](const TKRWindowController* c) { return c->havePage(pageNumber); });
}

TKRDocumentView* TKRDocument::documentViewWithPage(qint64 pageNumber) const
{
    for (const TKRWindowController* controller : m_windowControllers)
        if (TKRDocumentView* view = controller->documentView(pageNumber))
            return view;
    return nullptr;
}

void TKRDocument::closeWindowControllersWithPage(qint64 pageNumber)
{
    for (TKRWindowController* controller : m_windowControllers) {
        if (controller->havePage(pageNumber)) {
            controller->closePage(pageNumber);
            // Must return straight away: closePage() can remove the controller from the list, and
            // continuing the loop would use an invalid iterator.
            return;
        }
    }
}

void TKRDocument::setHideAllWindowControllers(bool hide)
{
    for (TKRWindowController* controller : m_windowControllers) {
        if (hide) {
            controller->window()->hide();
        } else {
            controller->window()->show();
            // Raised in list order, so the last controller in the list ends up on top.
            controller->window()->raise();
        }
    }
}

void TKRDocument::updateWindowControllers()
{
    for (TKRWindowController* controller : m_windowControllers)
        controller->updatePageObject();
}

// The result runs parallel to m_windowControllers: an index computed from it is valid only until
// that list changes.
QList<qint64> TKRDocument::recencyNumbers() const
{
    QList<qint64> numbers;
    for (const TKRWindowController* controller : m_windowControllers)
        numbers.append(controller->activeWndNo());
    return numbers;
}

TKRWindowController* TKRDocument::activeWndCtrl() const
{
    const int index = app::mostRecentIndex(recencyNumbers());
    // A negative index, as for an empty list, becomes null; the page lookups below turn that null
    // into -1.
    return index < 0 ? nullptr : m_windowControllers[index];
}

TKRWindowController* TKRDocument::inactiveWndCtrl() const
{
    const int index = app::leastRecentIndex(recencyNumbers());
    return index < 0 ? nullptr : m_windowControllers[index];
}

qint64 TKRDocument::activePage() const
{
    const TKRWindowController* controller = activeWndCtrl();
    return controller ? controller->activePage() : -1;
}

qint64 TKRDocument::inactivePage() const
{
    const TKRWindowController* controller = inactiveWndCtrl();
    return controller ? controller->inactivePage() : -1;
}

QList<qint64> TKRDocument::openedPageArray() const
{
    QList<qint64> pages;
    for (const TKRWindowController* controller : m_windowControllers)
        pages.append(controller->pageNumbers());
    return pages;
}

void TKRDocument::setActiveWndCtrl(TKRWindowController* controller)
{
    // A controller that is not in the list is ignored, which leaves the recency order as it was.
    const int index = int(m_windowControllers.indexOf(controller));
    if (index < 0)
        return;
    QList<qint64> numbers = recencyNumbers();
    // Activating one window can change the numbers of others too, so the whole list is written
    // back, not just the entry at index.
    app::activateRecency(numbers, index);
    for (int i = 0; i < numbers.size(); ++i)
        m_windowControllers[i]->setActiveWndNo(numbers[i]);
}

void TKRDocument::updateAllTabIndex()
{
    for (TKRWindowController* controller : m_windowControllers) {
        // Numbering restarts at 0 in each window, since a tab index is a position within its own
        // window.
        qint64 index = 0;
        for (TKRTabItem* item : controller->tkrTab()->tkrTabItemArray())
            item->setTabIndex(index++);
    }
}

TKRWindowController* TKRDocument::windowControllerAt(const QPointF& globalPoint) const
{
    // The first window in list order whose frame holds the point settles the answer: if it is
    // hidden the result is null and later windows are not tried.
    for (TKRWindowController* controller : m_windowControllers) {
        if (controller->window()->frameGeometry().contains(globalPoint.toPoint()))
            return controller->window()->isVisible() ? controller : nullptr;
    }
    return nullptr;
}

bool TKRDocument::isRectInWindow(const QPointF& globalPoint) const
{
    return windowControllerAt(globalPoint) != nullptr;
}

void TKRDocument::moveWindowPosWithoutLapOver(const QList<QRectF>& avoid)
{
    for (TKRWindowController* controller : m_windowControllers)
        controller->moveWindowPosWithoutLapOver(avoid);
}

void TKRDocument::moveTabToWin(const foundation::DockingTabNotifyInfo& info)
{
    // Goes through the same notification that the constructor subscribes to, so the move itself is
    // carried out by handleTabMoving().
    platform::NotificationCenter::defaultCenter().post(appkeys::kMoveTKRTabForExistWin, this, info.userInfo());
}

void TKRDocument::stepTab(int (*step)(int current, int count))
{
    TKRWindowController* controller = activeWndCtrl();
    if (!controller)
        return;
    // The lookup is given the active page number and yields its tab position, which is what the
    // step function works on together with the tab count.
    const qint64 current = controller->tkrTab()->indexOfTabItemAtIndex(controller->activePage());
    controller->selectTabAtIndex(step(int(current), int(controller->tabCount())));
}

void TKRDocument::nextTab()
{
    stepTab(app::nextTabIndex);
}

void TKRDocument::previousTab()
{
    stepTab(app::previousTabIndex);
}

void TKRDocument::showStack()
{
    if (m_windowControllers.isEmpty())
        return;
    const QList<QRectF> avoid = framesToAvoid();
    const auto property = propertyWindowFrame();
    // Works in top-left points: with y growing upwards, the top edge is y plus height. A visible
    // property window may push the point further, and the adjusted point is what the next window
    // starts from.
    auto nextPoint = [&property](const TKRWindowController& controller) {
        const QRectF frame = controller.frame();
        const QPointF next = app::cascadeTopLeftFromPoint(QPointF(frame.x(), frame.y() + frame.height()),
                                                          qreal(controller.titleBarHeight()));
        return property ? app::cascadePointBelowPropertyWindow(next, *property) : next;
    };
    TKRWindowController* first = m_windowControllers.first();
    first->moveWindowPosWithoutLapOver(avoid);
    const QSizeF size = first->frame().size();
    QPointF point = nextPoint(*first);
    const auto controllers = m_windowControllers;
    // The first window only moves clear of the palettes; the others take its size and cascade from
    // it. Each point is derived after the avoidance step, so a window that was shifted carries the
    // rest of the cascade along.
    for (int i = 1; i < controllers.size(); ++i) {
        TKRWindowController* controller = controllers[i];
        // Converts the top-left point to a bottom-left origin: a point of (122, 778) and a height
        // of 600 give an origin of (122, 178).
        controller->setFrame(QRectF(point.x(), point.y() - size.height(), size.width(), size.height()));
        controller->moveWindowPosWithoutLapOver(avoid);
        point = nextPoint(*controller);
        controller->window()->setWindowOpacity(1);
        controller->window()->updateWindowTitle();
        controller->window()->makeKeyAndOrderFront();
    }
}

void TKRDocument::showArrange()
{
    const QRectF area = environment().freeDisplaySpace ? environment().freeDisplaySpace() : QRectF();
    const auto frames = app::createDivideRect(area, int(m_windowControllers.size()));
    // No layout is applied unless there is exactly one frame per window, which also protects the
    // indexing of frames[i] below.
    if (frames.size() != m_windowControllers.size())
        return;
    const auto controllers = m_windowControllers;
    for (int i = 0; i < controllers.size(); ++i) {
        TKRWindowController* controller = controllers[i];
        QRectF frame = frames[i];
        const QWidget* window = controller->window();
        // minimumSize() leaves out the window's borders while setFrame() takes the outer frame, so
        // the decoration is added. A minimum of 400x300, with an outer size of 816x638 around an
        // 800x600 window, gives 416x338.
        const QSize minimum = window->minimumSize() + (window->frameGeometry().size() - window->size());
        frame.setWidth(std::max<qreal>(frame.width(), minimum.width()));
        frame.setHeight(std::max<qreal>(frame.height(), minimum.height()));
        controller->setFrame(frame);
        controller->window()->repaint();
        if (auto* view = qobject_cast<TKRMainView*>(controller->tabView()->widget(0)))
            view->updateStatusBar();
        controller->window()->updateWindowTitle();
        controller->window()->makeKeyAndOrderFront();
    }
}

void TKRDocument::moveTab(TKRWindowController* source, qint64 fromTabIndex, TKRWindowController* target,
                          qint64 position)
{
    TKRTabItem* item = nullptr;
    TKRMainView* view = nullptr;
    // If the tab cannot be taken, neither window is changed. Otherwise the item and its view
    // travel together, so a page keeps its view across the move.
    if (!source->takeTkrTabItem(fromTabIndex, &item, &view))
        return;
    target->insertTkrTabItem(item, view, position);
    // Only a window that lost a tab to another one may close; reordering within one window must
    // leave it open.
    if (source != target && source->checkWindowClose())
        source->close();
}

void TKRDocument::handleTabMoving(const foundation::DockingTabNotifyInfo& info)
{
    TKRWindowController* target = lastWindowWithNumber(info.toWinNumber());
    TKRWindowController* source = lastWindowWithNumber(info.fromWinNumber());
    if (target && source) {
        // Computed while the tab is still in its source. The same-window flag and the old index
        // are passed because taking the tab out shifts the positions after it.
        const int position = app::tabInsertPosition(int(target->tabCount()), info.toTabIndex(), source == target,
                                                    info.fromTabIndex());
        moveTab(source, info.fromTabIndex(), target, position);
    }
    // Runs even if a window was not found, so the stored indices match the actual tab order after
    // any request.
    updateAllTabIndex();
}

void TKRDocument::handleTabAddition(const foundation::DockingTabNotifyInfo& info)
{
    TKRWindowController* controller = makeWindowController();
    controller->window()->show();
    controller->setWinContNo(m_winContNo++);
    const QPointF point = info.toMousePoint();
    // The point marks the new window's top-left corner: y 900 with a height of 600 gives an origin
    // y of 300. A null point leaves the window where it was created.
    if (!point.isNull())
        controller->setFrameOrigin(QPointF(point.x(), point.y() - controller->frame().height()));
    setActiveWndCtrl(controller);

    TKRWindowController* source = lastWindowWithNumber(info.fromWinNumber());
    if (source && source != controller) {
        // A negative target index means append, which is position 0 for a window that has no tabs
        // yet.
        const qint64 position = info.toTabIndex() < 0 ? controller->tabCount() : info.toTabIndex();
        moveTab(source, info.fromTabIndex(), controller, position);
    }
    // A request whose source is gone would leave an empty window on screen.
    if (controller->checkWindowClose())
        controller->close();
    else
        controller->window()->makeKeyAndOrderFront();
    updateAllTabIndex();
}

void TKRDocument::handleTabClose(const foundation::DockingTabNotifyInfo& info)
{
    updateAllTabIndex();
    TKRWindowController* controller = lastWindowWithNumber(info.fromWinNumber());
    if (!controller)
        return;
    const qint64 index = info.fromTabIndex();
    const auto& items = controller->tkrTab()->tkrTabItemArray();
    // The tab index is translated to a page number because closePage() works by page. An index
    // outside the list is passed on as -1, the value activePage() returns when there is no window.
    controller->closePage(index >= 0 && index < qint64(items.size()) ? items[size_t(index)]->tabPage() : -1);
    updateAllTabIndex();
}

void TKRDocument::handleChangeValueFromOption()
{
    const qint64 openTabs = openTabCount();
    const qint64 limit = openPageLimit();
    // The number of passes is fixed beforehand: with 5 tabs open and a limit of 3, i takes the
    // values 3 and 4. The least recent window is looked up anew each time because closing changes
    // the list, and the loop ends early once no window is left.
    for (qint64 i = limit; i < openTabs; ++i) {
        TKRWindowController* least = inactiveWndCtrl();
        if (!least)
            break;
        if (tabMode())
            least->closePage(least->inactivePage());
        else
            least->close();
    }
}

void TKRDocument::closeAlbumObj()
{
    closeAlbum(true);
}

// Leaves the image cache and the saved book settings in place, unlike closeAlbumObj(), which
// clears both.
void TKRDocument::closeAlbumObjFromAutolayout()
{
    closeAlbum(false);
}

void TKRDocument::closeAlbum(bool completely)
{
    // Let the document go at the end of this call; nothing here touches it after.
    std::unique_ptr<TKRDocument> self;
    if (documentSlot().get() == this)
        self = std::move(documentSlot());
    // The windows close while m_albumObj is still set; only then is the album moved into a local,
    // which keeps it alive through the cleanup steps below.
    closeWindowControllers();
    const auto album = std::move(m_albumObj);
    // The windows asked for recovery caches: they must be written before the
    // files go, or a writer would work on a released page.
    if (album)
        album->waitForPageCashWrites();
    TKRAlbumObject::deletePageCash();
    if (completely)
        TKRImageCache::sharedInstance().deleteCache();
    if (album)
        album->deleteAlbum();
    // The environment gives up its album last, after the page files are deleted and deleteAlbum()
    // has run.
    if (environment().releaseAlbum)
        environment().releaseAlbum();
    if (completely) {
        auto& defaults = platform::UserDefaults::standard();
        // These entries describe the book being closed; removing them keeps the next session from
        // picking up its save mode, attributes and file paths.
        for (const QString& key : {settings::kCurrentSaveMode, foundation::kBookAttributes, settings::kBookSpecFilePath,
                                   settings::kOrderFormFilePath, settings::kXMLFormatFilePath, settings::kUIFilePath,
                                   TKRConfigurationData::categoryString(TKRConfigurationData::kProofBookInfo)})
            defaults.remove(key);
        defaults.synchronize();
    }
}

/*
 * Drives the document that shows book pages as tabs in one or more windows, and checks which pages
 * are open, where their windows stand and which pages get cached on closing. The fixture loads a
 * book, hands the document its surroundings through an installed environment, and records cache
 * and close notifications. Tests open pages, then move, tear off or close tabs by direct calls or
 * by the posted notifications the document listens to, and compare the result as lists of page
 * numbers per window. Frames have y growing upwards, so y plus height is a window's top edge.
 * Settings, environment and document are shared by the whole process, so teardown has to undo them
 * in order.
 */
#include "app/windows/TKRDocument.h"

#include "PageFixtures.h"

#include "app/windows/AppKeys.h"
#include "app/PageWindowShell.h"
#include "app/windows/TKRTab.h"
#include "app/windows/TKRTabView.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using bookfixtures::bookSpec;
using bookfixtures::dataFile;
using bookfixtures::pageSet;
using bookfixtures::writeSpec;
using Layout = QList<QList<qint64>>;

// Handed to the document as its title bar height, and so also the step by which new and cascaded
// windows are offset.
constexpr int kTitleBar = 22;

class TKRDocumentTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_fakeAlbum.mode = 3;
        writeSpec(QStringLiteral("book.xml"), bookSpec("<files>" + dataFile("P") + "</files>" + pageSet("ALL", 8)));
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/book.xml"));
        platform::UserDefaults::standard().setValue(settings::kCurrentSaveMode, 3);
        m_book = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + QStringLiteral("/book.xml"));
        ASSERT_TRUE(m_book);
        m_book->waitForPageCashWrites();

        // The callbacks read the fixture's members when called, so a test can change m_property or
        // m_freeSpace later and the document sees the new value. They capture this and must be
        // uninstalled before the fixture goes away.
        TKRDocument::Environment environment;
        environment.album = [this] { return m_book; };
        environment.releaseAlbum = [this] { m_book.reset(); };
        environment.propertyWindowFrame = [this] { return m_property; };
        environment.paletteFrames = [this] { return m_palettes; };
        environment.freeDisplaySpace = [this] { return m_freeSpace; };
        environment.titleBarHeight = kTitleBar;
        TKRDocument::EnvironmentHook::install(std::move(environment));
        // Gives the first window a remembered frame; tests that need none clear this record.
        AppDelegateState::sharedInstance().setWindowsInfoDictionary(QVariantMap {
            {settings::kDocumentWindow, QVariantMap {{settings::kWindowRect, rectRecord(m_stored)}}}});
        setLimit(6);
        setTabMode(true);

        // Collects the page numbers of cache requests in the order they are posted and counts
        // closed views. The observers are added after the book is loaded, so loading leaves no
        // entries.
        auto& center = platform::NotificationCenter::defaultCenter();
        m_observers.emplace_back(center, center.addObserver(book::kCreatePageCashNotification, nullptr,
                                                            [this](const platform::Notification& n) {
                                                                m_caches.append(n.userInfo
                                                                                    .value(platform::kNotificationObjectKey)
                                                                                    .toLongLong());
                                                            }));
        m_observers.emplace_back(center, center.addObserver(appkeys::kCloseDocumentViewNotification, nullptr,
                                                            [this](const platform::Notification&) { ++m_closedViews; }));
    }

    void TearDown() override
    {
        // The observers go first so that closing the document no longer calls into the fixture.
        // Deferred deletions are then carried out while the environment is still installed, and
        // only after that is it replaced by an empty one.
        m_observers.clear();
        TKRDocument::closeDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing the book through the document has already reset this pointer.
        if (m_book)
            m_book->waitForPageCashWrites();
        TKRDocument::EnvironmentHook::install({});
        AppDelegateState::sharedInstance().setWindowsInfoDictionary(std::nullopt);
        BookTest::TearDown();
    }

    static QVariantMap rectRecord(const QRectF& rect)
    {
        return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
    }

    static void setLimit(int limit)
    {
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            limit, TKRConfigurationData::kDocumentWindowSetting,
            TKRConfigurationData::DocumentWindowSettingKey::NumberOfOpenedWindow);
    }

    // Changes one entry of the stored dictionary and writes the whole back, so its other window
    // settings survive.
    static void setTabMode(bool tabs)
    {
        auto& defaults = platform::UserDefaults::standard();
        QVariantMap setting = defaults.dictionary(foundation::kDocumentWindowSetting);
        setting.insert(settings::kDocumentWindowTab, tabs);
        defaults.setValue(foundation::kDocumentWindowSetting, setting);
    }

    TKRDocument& document() { return *TKRDocument::currentDocument(); }

    void open(std::initializer_list<qint64> pages)
    {
        for (qint64 page : pages)
            document().makeWindowControllersWithPage(m_book->getPageObjectAtPage(page));
    }

    // Gives one inner list per window, in the order of windowControllers, with the pages in tab
    // order: {{0, 1}, {2}} is two windows, the first with two tabs.
    Layout layout()
    {
        Layout windows;
        for (const TKRWindowController* controller : document().windowControllers())
            windows.append(controller->pageNumbers());
        return windows;
    }

    // The index is a position in the current list, so it can mean another window once one has
    // closed. Notifications name a window by its winContNo instead.
    TKRWindowController& window(int index) { return *document().windowControllers().at(index); }

    static void post(const QString& name, const foundation::DockingTabNotifyInfo& info)
    {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, info.userInfo());
    }

    static QPointF globalCenter(const QWidget& widget) { return widget.mapToGlobal(QRectF(widget.rect()).center()); }

    boxtest::FakeAlbum m_fakeAlbum;
    // Takes the address of m_fakeAlbum, so it must be declared after it: members are destroyed in
    // reverse order and the guard goes first.
    ObjectsAlbumServices::Scoped m_albumGuard {&m_fakeAlbum};
    std::shared_ptr<TKRAlbumObject> m_book;
    std::optional<QRectF> m_property;
    QList<QRectF> m_palettes;
    QRectF m_freeSpace {0, 0, 800, 600};
    QRectF m_stored {100, 100, 600, 400};
    QList<qint64> m_caches;
    int m_closedViews = 0;
    std::vector<platform::ObserverGuard> m_observers;
};

} // namespace

TEST_F(TKRDocumentTest, OpeningAnOpenPageSelectsItsTab)
{
    // "OpenPage" numbers outside the book are passed over.
    app::PageWindowShell::openPages({0, 9, 1, 2});
    // Page 9 is left out without stopping the pages after it.
    EXPECT_EQ(layout(), (Layout {{0, 1, 2}}));
    EXPECT_TRUE(app::PageWindowShell().isMainWindowPageWindow());
    EXPECT_EQ(document().activePage(), 2);
    // Opening page 0 again must select its tab and not add a second one.
    open({0});
    EXPECT_EQ(layout(), (Layout {{0, 1, 2}}));
    EXPECT_EQ(window(0).tabView()->currentIndex(), 0);
    EXPECT_TRUE(document().isOpendWindowControllersWithPage(1));
    EXPECT_TRUE(document().documentViewWithPage(1));
    EXPECT_FALSE(document().documentViewWithPage(5));

    // In another window: that window comes to the front as the main one.
    TKRDocument::closeDocument();
    setTabMode(false);
    open({0, 1});
    // Page 1's window is in front at this point, so the change to page 0's window below is caused
    // by reopening it.
    ASSERT_EQ(TKRWindow::mainWindow(), window(1).window());
    open({0});
    EXPECT_EQ(layout(), (Layout {{0}, {1}}));
    EXPECT_EQ(TKRWindow::mainWindow(), window(0).window());
    EXPECT_EQ(document().activeWndCtrl(), &window(0));
}

TEST_F(TKRDocumentTest, LimitOneReplacesTheOnlyTabInPlace)
{
    setLimit(1);
    open({0});
    // A frame unlike the stored one shows that the new page takes over the window's place and
    // size.
    window(0).setFrame({40, 50, 500, 300});
    open({1});
    ASSERT_EQ(layout(), (Layout {{1}}));
    // The page pushed out by the limit is cached before it is gone from view.
    EXPECT_TRUE(m_caches.contains(0));
    EXPECT_EQ(window(0).frame(), QRectF(40, 50, 500, 300));
    EXPECT_EQ(window(0).window()->windowTitle(),
              TKRSystemValues::sharedInstance().stringFromCharset(m_book->getPageObjectAtPage(1)->getPageName()));
    EXPECT_EQ(window(0).window()->windowOpacity(), 1.0);
}

TEST_F(TKRDocumentTest, LimitTakesTheLeastRecentlySelectedTab)
{
    setLimit(3);
    open({0, 1, 2});
    m_caches.clear();
    open({5});
    // With room for three tabs, the fourth page pushes out page 0, selected longest ago, and joins
    // at the end.
    EXPECT_EQ(layout(), (Layout {{1, 2, 5}}));
    EXPECT_EQ(document().activePage(), 5);
    EXPECT_EQ(m_caches.first(), 0);

    // Stepping by keyboard leaves the tabs' recency alone.
    document().nextTab();
    document().nextTab();
    EXPECT_EQ(document().activePage(), 2);
    // From page 5 the steps wrapped to page 1 and then reached page 2. Page 1 is still the oldest
    // by selection and goes; had the steps counted, page 5 would have been the oldest.
    open({6});
    EXPECT_EQ(layout(), (Layout {{2, 5, 6}}));

    // Page 0 reselected by position is still the one the limit takes.
    TKRDocument::closeDocument();
    open({0, 1, 2});
    // Steps from the last tab round to the first, page 0.
    document().nextTab();
    ASSERT_EQ(document().activePage(), 0);
    open({5});
    EXPECT_EQ(layout(), (Layout {{1, 2, 5}}));
}

TEST_F(TKRDocumentTest, WindowModeClosesTheLeastRecentWindowAndOffsetsTheNewOne)
{
    setTabMode(false);
    setLimit(2);
    open({0, 1});
    ASSERT_EQ(layout(), (Layout {{0}, {1}}));
    EXPECT_FALSE(window(1).tkrTab()->isVisible());
    const QRectF second = window(1).frame();
    // One title bar to the right and one down on the screen, which is a smaller y. Both windows
    // have the same size, so comparing their lower corners is enough.
    EXPECT_EQ(second.topLeft(), window(0).frame().topLeft() + QPointF(kTitleBar, -kTitleBar));
    open({2});
    EXPECT_EQ(layout(), (Layout {{1}, {2}}));
    // The offset is taken from page 1's window, which stays open, and not from the closed one.
    EXPECT_EQ(window(1).frame().topLeft(), second.topLeft() + QPointF(kTitleBar, -kTitleBar));
    EXPECT_EQ(TKRWindow::mainWindow(), window(1).window());
}

TEST_F(TKRDocumentTest, StoredFrameStaysBelowThePropertyWindow)
{
    m_property = QRectF(0, 460, 800, 40); // bottom edge 40 below the stored frame's top
    open({0});
    // The stored top edge is 100 + 400 = 500, which is 40 above the property window's bottom at
    // 460, so y drops from 100 to 60 and the size stays.
    EXPECT_EQ(window(0).frame(), QRectF(100, 60, 600, 400));
    // Closing remembers the frame for the next window.
    window(0).setFrame({30, 20, 500, 300});
    window(0).close();
    open({1});
    // The top edge is 20 + 300 = 320, already below 460, so the remembered frame is used
    // unchanged.
    EXPECT_EQ(window(0).frame(), QRectF(30, 20, 500, 300));

    // Nothing stored: the top-left corner goes to the property window's bottom-left one.
    TKRDocument::closeDocument();
    // Closing a window remembers its frame, so the record can only be cleared after the document
    // is closed.
    AppDelegateState::sharedInstance().setWindowsInfoDictionary(std::nullopt);
    m_property = QRectF(70, 700, 800, 40);
    open({2});
    const QRectF placed = window(0).frame();
    EXPECT_EQ(QPointF(placed.x(), placed.y() + placed.height()), QPointF(70, 700));
}

TEST_F(TKRDocumentTest, TabsMoveWithinAWindowAndClosingAWindowCachesEveryPage)
{
    open({0, 1, 2, 3});
    auto info = foundation::DockingTabNotifyInfo::initWithType(1);
    info.setFromWinNumber(window(0).winContNo());
    info.setToWinNumber(window(0).winContNo());
    info.setFromTabIndex(1);
    info.setToTabIndex(3);
    document().moveTabToWin(info);
    // The target index is the tab's position after the move: page 1 leaves position 1 and ends up
    // at position 3.
    EXPECT_EQ(layout(), (Layout {{0, 2, 3, 1}}));

    // A tab position outside the strip moves nothing.
    info.setFromTabIndex(7);
    document().moveTabToWin(info);
    EXPECT_EQ(layout(), (Layout {{0, 2, 3, 1}}));

    auto close = foundation::DockingTabNotifyInfo::initWithType(2);
    close.setFromWinNumber(window(0).winContNo());
    close.setFromTabIndex(0);
    m_caches.clear();
    post(appkeys::kCloseTKRTab, close);
    EXPECT_EQ(layout(), (Layout {{2, 3, 1}}));
    EXPECT_EQ(m_caches, (QList<qint64> {0}));

    m_caches.clear();
    m_closedViews = 0;
    window(0).close();
    // Closing a window caches each of its pages in tab order, but the close notification comes
    // once per window, not once per tab.
    EXPECT_EQ(m_caches, (QList<qint64> {2, 3, 1}));
    EXPECT_EQ(m_closedViews, 1);
    EXPECT_FALSE(document().isOpendWindowController());
}

TEST_F(TKRDocumentTest, TearOffAndDropMoveTabsBetweenWindows)
{
    open({0, 1, 2});
    auto tear = foundation::DockingTabNotifyInfo::initWithType(3);
    tear.setFromWinNumber(window(0).winContNo());
    tear.setFromTabIndex(2);
    tear.setToTabIndex(0);
    tear.setToMousePoint({300, 500});
    post(appkeys::kMoveTKRTabForNewWin, tear);
    ASSERT_EQ(layout(), (Layout {{0, 1}, {2}}));
    const QRectF torn = window(1).frame();
    // The drop point becomes the top-left corner of the new window, hence y plus height.
    EXPECT_EQ(QPointF(torn.x(), torn.y() + torn.height()), QPointF(300, 500));

    open({3}); // joins the torn-off window, the active one
    ASSERT_EQ(layout(), (Layout {{0, 1}, {2, 3}}));

    // Over the second tab: it goes before it.
    QApplication::processEvents();
    // This is page 3's tab. The drop lands 2 pixels inside its left edge, so page 0 goes in
    // between pages 2 and 3.
    TKRTabItem* second = window(1).tkrTab()->tkrTabItemArray()[1];
    auto payload = window(0).tkrTab()->tkrTabItemArray()[0]->dragPayload();
    window(1).acceptTabDrop(second->mapToGlobal(QPointF(2, second->height() / 2.0)), *payload);
    EXPECT_EQ(layout(), (Layout {{1}, {2, 0, 3}}));

    // A palette tab's archive, or another process's drop, moves nothing.
    QMimeData palette;
    // Uses the same mime type as a page tab but an archive of another kind, so the refusal has to
    // come from the content.
    palette.setData(TKRTabItem::kDragMimeType, platform::ArchiveEncoder(QStringLiteral("DockingTabItem")).encodedData());
    window(1).acceptTabDrop(globalCenter(*window(1).tabView()), palette);
    payload = window(0).tkrTab()->tkrTabItemArray()[0]->dragPayload();
    // The payload is a valid one for page 1, and the same object is accepted further down. This
    // event goes through the window's own drop handling with no drag started here, and that alone
    // must make it refused.
    QDropEvent foreign(window(1).window()->rect().center(), Qt::MoveAction, payload.get(), Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(window(1).window(), &foreign);
    EXPECT_EQ(layout(), (Layout {{1}, {2, 0, 3}}));

    // Elsewhere on the window: to the end; the emptied source closes.
    window(1).acceptTabDrop(globalCenter(*window(1).tabView()), *payload);
    // The emptied window is deleted later through the event loop, so its deletion is carried out
    // before the layout is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(layout(), (Layout {{2, 0, 3, 1}}));
}

TEST_F(TKRDocumentTest, TearOffLeavesNoEmptyWindow)
{
    open({0});
    const qint64 first = window(0).winContNo();
    auto tear = foundation::DockingTabNotifyInfo::initWithType(3);
    // No window has this number, so the request must neither take page 0 out of its window nor
    // leave a new empty one behind.
    tear.setFromWinNumber(99);
    tear.setFromTabIndex(0);
    post(appkeys::kMoveTKRTabForNewWin, tear);
    EXPECT_EQ(layout(), (Layout {{0}}));
    EXPECT_EQ(window(0).winContNo(), first);

    // Tearing off the only tab: the new window holds it, the emptied source closes.
    m_closedViews = 0;
    tear.setFromWinNumber(int(first));
    tear.setToMousePoint({250, 450});
    post(appkeys::kMoveTKRTabForNewWin, tear);
    ASSERT_EQ(layout(), (Layout {{0}}));
    // The layout looks the same as before, so only the changed number shows that page 0 moved to a
    // new window.
    EXPECT_NE(window(0).winContNo(), first);
    EXPECT_EQ(m_closedViews, 1);
    const QRectF torn = window(0).frame();
    EXPECT_EQ(QPointF(torn.x(), torn.y() + torn.height()), QPointF(250, 450));
}

TEST_F(TKRDocumentTest, TileAndCascadeArrangeEveryWindow)
{
    setTabMode(false);
    open({0, 1, 2, 3, 4});
    // Wider than the 400 its cell will have, to test a window that cannot shrink to fit.
    window(4).window()->setMinimumSize(450, 100);
    document().showArrange();
    // The 800 by 600 free area is cut into two columns 400 wide. The left one holds two windows
    // 300 high, the right one holds three: one 300 high, then two of 150.
    const QList<QRectF> expected {{0, 300, 400, 300}, {0, 0, 400, 300}, {400, 300, 400, 300}, {400, 150, 400, 150}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window(i).frame(), expected[i]);
    }
    // The last cell is narrower than the window may be: it keeps its minimum width.
    EXPECT_EQ(window(4).frame().topLeft(), QPointF(400, 0));
    EXPECT_EQ(window(4).window()->width(), 450);

    window(3).close();
    // The list has moved up after the first close, so this closes what was window 4. With its wide
    // minimum gone, the windows left can take a width of 300.
    window(3).close();
    ASSERT_EQ(document().windowControllers().size(), 3);
    window(0).setFrame({50, 200, 300, 250});
    document().showStack();
    // Each window takes the first one's size and steps 22 right and 22 down by its top edge. From
    // x 50 and top 450, window 1 gets x 72 and top 428, window 2 gets x 94 and top 406.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRectF previous = window(i - 1).frame();
        const QRectF frame = window(i).frame();
        EXPECT_EQ(frame.size(), QSizeF(300, 250));
        EXPECT_EQ(frame.x(), previous.x() + kTitleBar);
        EXPECT_EQ(frame.y() + frame.height(), previous.y() + previous.height() - kTitleBar);
    }
    EXPECT_EQ(TKRWindow::mainWindow(), window(2).window());
}

TEST_F(TKRDocumentTest, LoweringTheLimitClosesTheLeastRecentTabs)
{
    open({0, 1, 2});
    auto tear = foundation::DockingTabNotifyInfo::initWithType(3);
    tear.setFromWinNumber(window(0).winContNo());
    tear.setFromTabIndex(2);
    tear.setToMousePoint({300, 500});
    post(appkeys::kMoveTKRTabForNewWin, tear);
    // Both pages join the torn-off window because it is the active one, which makes pages 0 and 1
    // in the other window the oldest.
    open({3, 4});
    ASSERT_EQ(layout(), (Layout {{0, 1}, {2, 3, 4}}));
    m_caches.clear();
    setLimit(2);
    // setLimit only writes the setting; this notification makes the document apply it to tabs that
    // are already open.
    platform::NotificationCenter::defaultCenter().post(appkeys::kChangeValueFromOption, nullptr, {});
    // The limit counts tabs over both windows together: of five, the three oldest close, and the
    // first window goes with its last tab.
    EXPECT_EQ(layout(), (Layout {{3, 4}}));
    EXPECT_EQ(m_caches, (QList<qint64> {0, 1, 2}));
}

TEST_F(TKRDocumentTest, ClosingTheBookLeavesNoCacheAndNoBookDefaults)
{
    auto& defaults = platform::UserDefaults::standard();
    const QStringList keys {settings::kCurrentSaveMode,    foundation::kBookAttributes, settings::kBookSpecFilePath,
                            settings::kOrderFormFilePath,  settings::kXMLFormatFilePath, settings::kUIFilePath,
                            QStringLiteral("ProofBookInfo")};
    // Each key gets a value first, so that its absence at the end shows it was removed.
    for (const QString& key : keys)
        defaults.setValue(key, QStringLiteral("set"));
    open({0, 1});
    document().closeAlbumObj();
    // currentDocument provides a new document when there is none, as the tests that reopen pages
    // after closeDocument rely on; existingDocument can report that none is left.
    EXPECT_FALSE(TKRDocument::existingDocument());
    EXPECT_FALSE(m_book);
    const QStringList left = QDir(TKRUtils::pageCashFolderPath()).entryList({QStringLiteral("apc*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(defaults.contains(key));
    }
}

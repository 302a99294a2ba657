/*
 * Tests the page grid of an open book: its layout, moving pages by call or by drop, the context
 * menu, and linking pages through the proof services. Small books are written as spec files,
 * loaded as albums and given to the manager, whose page array fills the grid. Fakes replace the
 * shell and the proof services, and a recorder collects the notifications that show what a command
 * did. Fakes and recorders must be in place before the command under test runs.
 */
#include "PalettesFixtures.h"

#include "canvas/CanvasOutputServices.h"
#include "foundation/ThumbListing.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/PalettesProofServices.h"
#include "platform/NotificationKeys.h"
#include "platform/Pasteboard.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace {

// A book whose pages use the data files in the order given; files "A" and
// "B" differ in size.
std::shared_ptr<TKRAlbumObject> pageGridBook(const QByteArrayList& files)
{
    const QByteArray set = bookfixtures::pageSetOfFiles(files);
    // The file name is fixed, so each new book replaces the one before on disk. That suits the
    // tests, which load one book at a time.
    const QString path = bookfixtures::writeSpec(
        QStringLiteral("pagegrid.xml"),
        bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("A", 2000, 1000)
                               + bookfixtures::dataFile("B", 1000, 1000) + "</files>" + set));
    return TKRAlbumObject::albumWithSpecXml(path);
}

// Adds only the answer to whether pages are open in a window, taken from a list that the test
// fills before it builds a menu.
class PageGridShell : public palettefixtures::FakeShell {
public:
    bool isOpendWindowControllersWithPage(const QList<qint64>& pages) const override
    {
        // One open page is enough, and an empty list gives false. With openPages {2}, asking for
        // {2} is true and for {0, 1} false.
        return std::any_of(pages.cbegin(), pages.cend(), [this](qint64 p) { return openPages.contains(p); });
    }
    QList<qint64> openPages;
};

// Each call logs itself and takes the next answer from the front of its list. An empty list
// answers kCancelled, so a call beyond the script is not left without an answer, and it still
// shows up in calls.
class FakePageProof : public PalettesProofServices {
public:
    int linkageOfProofBook(const std::shared_ptr<TKRAlbumObject>&) override
    {
        calls.append(QStringLiteral("book"));
        return bookAnswers.isEmpty() ? kCancelled : bookAnswers.takeFirst();
    }
    int linkageOfPage(const std::shared_ptr<TKRAlbumObject>&, const QList<qint64>& pages) override
    {
        // Logs how many pages were passed, not which, so one selected page gives "pages 1".
        calls.append(QStringLiteral("pages %1").arg(pages.size()));
        return pageAnswers.isEmpty() ? kCancelled : pageAnswers.takeFirst();
    }
    int showWebPage(const std::shared_ptr<TKRAlbumObject>&) override
    {
        calls.append(QStringLiteral("web"));
        return webAnswers.isEmpty() ? kCancelled : webAnswers.takeFirst();
    }
    QList<int> bookAnswers;
    QList<int> pageAnswers;
    QList<int> webAnswers;
    QStringList calls;
};

// Records the notifications the page commands post.
class PageGridPosts {
public:
    explicit PageGridPosts(const QStringList& names)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The callbacks write through a captured this, so the recorder has to stay at one address
        // for as long as its guards live.
        for (const QString& name : names)
            m_guards.emplace_back(center, center.addObserver(name, nullptr, [this, name](const platform::Notification& n) {
                                      // The three lists grow together, so index i means the same
                                      // post in each. A post without an object list adds an empty
                                      // one, which keeps them in step.
                                      posted.append(name);
                                      objects.append(n.userInfo.value(platform::kNotificationObjectKey).toList());
                                      senders.append(n.sender);
                                  }));
    }
    static QList<qint64> indexes(const QVariantList& list)
    {
        QList<qint64> out;
        for (const QVariant& v : list)
            out.append(v.toLongLong());
        return out;
    }
    QStringList posted;
    QList<QVariantList> objects;
    QList<const void*> senders;

private:
    // Declared last and therefore destroyed first, while the lists that the callbacks write to
    // still exist.
    std::vector<platform::ObserverGuard> m_guards;
};

class PageGridTest : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        TKRConfigurationData::sharedInstance().setConfigurationBoolData(
            true, TKRConfigurationData::kOffice, TKRConfigurationData::OfficeKey::connectServer);
    }
    // The grid over the book, as the manager fills it.
    void load(const std::shared_ptr<TKRAlbumObject>& album)
    {
        // A failed assertion leaves load only; the calling test goes on.
        ASSERT_TRUE(album);
        pageShell.album = album;
        manager->setBookInfo(album.get());
        // The manager takes the book first, because the grid is filled from the manager's page
        // array. The size is set before filling, and processEvents then lets events already queued
        // run before a test looks at the items.
        grid.setDockingManager(manager.get());
        grid.resize(800, 600);
        grid.createAllPageImageMaking(&manager->pageArray());
        QCoreApplication::processEvents();
    }
    QList<qint64> thumbIndexes() const
    {
        QList<qint64> out;
        for (const auto& item : grid.viewArray())
            out.append(item->thumbIndex());
        return out;
    }
    // The menu's enabled state by title key, sub-menus included.
    static QMap<QString, bool> menuStates(const QMenu* menu)
    {
        // An action without a key, such as a separator, is left out. A key that is present means
        // the item exists, and its value means it is enabled, so the tests can tell a missing item
        // from a disabled one.
        QMap<QString, bool> states;
        for (const QAction* item : menu->actions()) {
            if (!item->data().toString().isEmpty())
                states.insert(item->data().toString(), item->isEnabled());
            if (item->menu())
                states.insert(menuStates(item->menu()));
        }
        return states;
    }

    PageGridShell pageShell;
    PalettesShellServices::Scoped pageShellSlot{&pageShell};
    // Comes after the shell and its slot, so it is destroyed before them and can still reach the
    // shell while it goes.
    DockingPageThumbnailView grid;
};

TEST_F(PageGridTest, ItemsKeepBookOrderAndDrawEveryPageAtOneScale)
{
    load(pageGridBook({"A", "B", "A"}));
    const auto items = grid.viewArray();
    ASSERT_EQ(items.size(), 3);
    const TKRAlbumObject::PageRef first = manager->pageArray().at(0);
    ASSERT_EQ(QSizeF(first->getPageWidth(), first->getPageHeight()), QSizeF(2000, 1000))
        << "the data files give the page sizes the test scales";
    EXPECT_EQ(manager->maxPageSize(), QSizeF(2000, 1000));
    // One factor serves all pages: the widest, 2000, becomes 100, which is 0.05. Its height of
    // 1000 gives 50, and page B with 1000 by 1000 gives 50 by 50.
    EXPECT_EQ(QSize(int(items[0]->width()), int(items[0]->height())), QSize(100, 50)) << "the largest page fills the width";
    EXPECT_EQ(QSize(int(items[1]->width()), int(items[1]->height())), QSize(50, 50)) << "a smaller page, the same scale";
    EXPECT_EQ(thumbIndexes(), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(grid.sortKey(), foundation::ThumbSortByIndex);
    // No file is created at either path, so the name alone decides, and the upper-case extension
    // is accepted.
    EXPECT_FALSE(grid.isValidFile("/x/page.jpg"));
    EXPECT_TRUE(grid.isValidFile("/x/page.AMF"));

    // The dragged selection travels as archived page items and nothing else.
    grid.setSelIndexArrayPtr({1});
    // The payload is written and read back by the same grid, which shows that the page index
    // survives the archive.
    QMimeData payload;
    grid.writeDragPayload(&payload);
    const auto decoded = grid.readItemsForType(grid.draggingType(), &payload);
    ASSERT_EQ(decoded.size(), 1);
    auto* page = dynamic_cast<DockingPageThumbnailItem*>(decoded.first().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->thumbIndex(), 1);

    // A null page array is allowed and clears the grid.
    grid.createAllPageImageMaking(nullptr);
    EXPECT_TRUE(grid.viewArray().isEmpty());
}

TEST_F(PageGridTest, MovesPagesOnlyAmongPositionsOfOneDataFile)
{
    const struct {
        const char* name;
        QByteArrayList files;
        QList<qint64> dragged;
        // A gap in the old numbering, counted before the dragged pages are taken out; the page
        // count itself means the end. Dragging {1, 3} to 5 leaves 0, 2, 4, 5 and puts the two
        // before old page 5, giving 0, 2, 4, 1, 3, 5.
        qint64 drop;
        QList<qint64> order; // empty: nothing happens
    } rows[] = {
        {"two pages before the last", {"A", "A", "A", "A", "A", "A"}, {1, 3}, 5, {0, 2, 4, 1, 3, 5}},
        {"a page to the front", {"A", "A", "A", "A", "A", "A"}, {4}, 0, {4, 0, 1, 2, 3, 5}},
        {"own place", {"A", "A", "A", "A", "A", "A"}, {2}, 2, {0, 1, 2, 3, 4, 5}},
        {"to the end", {"A", "A", "A", "A", "A", "A"}, {0}, 6, {1, 2, 3, 4, 5, 0}},
        {"within one file", {"A", "A", "A", "B", "B"}, {1}, 0, {1, 0, 2, 3, 4}},
        {"across files", {"A", "A", "A", "B", "B"}, {3}, 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a fresh book, as a move changes the order for good. The recorder
        // is created after the load so that it holds only what the move posts.
        load(pageGridBook(row.files));
        PageGridPosts posts({book::kReplacePageNotification, book::kMakeToolTipOfFolder, project::kSortImageToPage});
        const bool moved = grid.movePages(row.dragged, row.drop);
        // In this row page 3 uses file B and position 1 belongs to file A, so the move is refused
        // before anything is posted or reordered.
        if (row.order.isEmpty()) {
            EXPECT_FALSE(moved);
            EXPECT_TRUE(posts.posted.isEmpty());
            EXPECT_EQ(thumbIndexes(), (QList<qint64>{0, 1, 2, 3, 4}));
            continue;
        }
        // The "own place" row comes here as well: dropping page 2 at 2 leaves the order as it was,
        // yet it counts as a move and sends all three posts.
        ASSERT_TRUE(moved);
        EXPECT_EQ(posts.posted, (QStringList{book::kReplacePageNotification, book::kMakeToolTipOfFolder,
                                             project::kSortImageToPage}));
        EXPECT_EQ(PageGridPosts::indexes(posts.objects.value(0)), row.order) << "the old indexes in the new order";
        EXPECT_EQ(posts.senders.value(2), pageShell.album.get());
        QList<qint64> renumbered;
        // After the move the items are numbered from 0 again in their new order, so the old
        // indexes exist only in the posted list.
        for (qsizetype i = 0; i < row.order.size(); ++i)
            renumbered.append(i);
        EXPECT_EQ(thumbIndexes(), renumbered);
    }
}

TEST_F(PageGridTest, TakesOnlyItsOwnPageDragsAndDecodableOnes)
{
    load(pageGridBook({"A", "A", "A"}));
    grid.setSelIndexArrayPtr({0});
    QMimeData own;
    grid.writeDragPayload(&own);
    QMimeData garbage;
    // The type is right and only the content is wrong, so this drag passes the test on entering
    // and has to be refused on the drop.
    garbage.setData(platform::pasteboardMimeType(grid.draggingType()), "not an archive");
    DockingPageThumbnailView other;
    // The gap after the last page.
    const ThumbDisps last = grid.viewArray().last()->thumbnailDisps();
    // Just inside the right edge of the last item, which counts as gap 3 behind it. Page 0 dropped
    // there gives the order 1, 2, 0 checked below.
    const QPointF end(last.backRect.right() - 1, last.backRect.center().y());

    const struct {
        const char* name;
        QObject* source;
        const QMimeData* data;
        bool taken;
    } rows[] = {
        {"another grid", &other, &own, false},
        {"no source (another process)", nullptr, &own, false},
        {"undecodable payload", &grid, &garbage, false},
        {"own drag", &grid, &own, true},
    };
    // The row that is taken stands last because it reorders the book; the refused rows before it
    // leave pages and selection as they were.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Events sent by hand have no running drag behind them, so Qt would report no source. The
        // test sets it instead.
        grid.setDropSourceForTesting(row.source);
        PageGridPosts posts({book::kReplacePageNotification});
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction | Qt::MoveAction, row.data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &enter);
        // Entering is decided by the source alone: the undecodable payload from this grid is
        // accepted here.
        EXPECT_EQ(enter.isAccepted(), row.source == &grid);
        // The drop is sent even after a refused enter, so the drop handler has to check the source
        // itself.
        QDropEvent drop(end, Qt::CopyAction | Qt::MoveAction, row.data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &drop);
        EXPECT_EQ(posts.posted.size(), row.taken ? 1 : 0);
        if (row.taken) {
            EXPECT_EQ(PageGridPosts::indexes(posts.objects.value(0)), (QList<qint64>{1, 2, 0}));
        }
        // The insertion mark is gone after every drop, taken or refused.
        EXPECT_EQ(grid.dropCursorThumbIndex(), -1);
    }
}

TEST_F(PageGridTest, ContextMenuEnablesWhatTheTargetPagesAllow)
{
    load(pageGridBook({"A", "A", "A"}));
    const auto& pages = manager->pageArray();
    pageShell.openPages = {2};

    // An unread page: only close (when open), paste and guide paste can be on.
    pages.at(2)->setIsReadPageData(false);
    // The selection is made through a point on the page, as a right click would, and the next
    // check confirms that it picked page 2.
    grid.selectThumbnailInContextMenu(grid.viewArray().at(2)->thumbnailDisps().backRect.center());
    ASSERT_EQ(grid.selectIndexesArray(), (QList<qint64>{2}));
    std::unique_ptr<QMenu> menu(grid.makeContextMenu());
    ASSERT_TRUE(menu);
    QMap<QString, bool> states = menuStates(menu.get());
    for (const char* key : {"STR_MENU_P_OPEN", "STR_MENU_P_COPY", "STR_MENU_P_GUIDE_COPY", "STR_MENU_P_CLEAR",
                            "STR_MENU_P_EXPORT", "STR_MENU_P_REPRACE", "STR_MENU_P_EXPORT_BOX", "STR_MENU_P_LINK_PAGE"}) {
        SCOPED_TRACE(key);
        // The default of true makes a missing item fail too, so the key must exist and be
        // disabled. For the close item below the default false does the same job.
        EXPECT_FALSE(states.value(key, true));
    }
    EXPECT_TRUE(states.value("STR_MENU_P_CLOSE")) << "the page is open";
    EXPECT_FALSE(states.contains("STR_MENU_P_EXPORT_JPEG")) << "no JPEG section in the system settings";
    grid.menuClose();
    pages.at(2)->setIsReadPageData(true);

    // Two pages: no copy, guide copy or box export; export and replace stay.
    setSystemSetting("JPEG", QVariantMap{{"EXPORT", "1"}, {"REPLACE", "1"}});
    grid.setSelIndexArrayPtr({0, 1});
    menu.reset(grid.makeContextMenu());
    states = menuStates(menu.get());
    EXPECT_FALSE(states.value("STR_MENU_P_COPY"));
    EXPECT_FALSE(states.value("STR_MENU_P_GUIDE_COPY"));
    EXPECT_FALSE(states.value("STR_MENU_P_EXPORT_BOX"));
    EXPECT_TRUE(states.value("STR_MENU_P_EXPORT"));
    EXPECT_TRUE(states.value("STR_MENU_P_REPRACE"));
    EXPECT_TRUE(states.value("STR_MENU_P_OPEN"));
    EXPECT_TRUE(states.contains("STR_MENU_P_EXPORT_JPEG_HIGH"));
    EXPECT_TRUE(states.contains("STR_MENU_P_REPRACE_JPEG"));
    EXPECT_FALSE(states.value("STR_MENU_P_CLOSE")) << "neither page is open";

    // The link item: office links, a proof area on a target, last target read, whole book read.
    grid.setSelIndexArrayPtr({0});
    menu.reset(grid.makeContextMenu());
    EXPECT_FALSE(menuStates(menu.get()).value("STR_MENU_P_LINK_PAGE")) << "no page has proof areas";

    // copyGuideline with two targets posts nothing.
    PageGridPosts posts({book::kCopyGuideline, book::kOpenPage});
    grid.setSelIndexArrayPtr({0, 1});
    grid.copyGuideline();
    EXPECT_TRUE(posts.posted.isEmpty());

    // apply opens only pages that are read when it posts.
    pages.at(1)->setIsReadPageData(false);
    // The item is replaced after each change of the flag, so the grid holds one made from the page
    // in its new state. Pages 0 and 1 stay selected throughout: the first apply posts {0}, the
    // second {0, 1}.
    grid.replaceThumbnailItemWithPageObj(pages.at(1), 1);
    grid.apply();
    pages.at(1)->setIsReadPageData(true);
    grid.replaceThumbnailItemWithPageObj(pages.at(1), 1);
    grid.apply();
    ASSERT_EQ(posts.posted, (QStringList{book::kOpenPage, book::kOpenPage}));
    EXPECT_EQ(PageGridPosts::indexes(posts.objects.at(0)), (QList<qint64>{0}));
    EXPECT_EQ(PageGridPosts::indexes(posts.objects.at(1)), (QList<qint64>{0, 1}));
}

TEST_F(PageGridTest, LinkPageRepeatsAsTheProofServerAsks)
{
    load(pageGridBook({"A", "A"}));
    // The answers steer the repeats. A 1 for the page turns to the book, which is asked again
    // until it gives 0: 1, 1, 0 makes three book calls. A 2 repeats the page call, so 2, 2, 0
    // makes three of those. The 6 stops at once.
    const struct {
        const char* name;
        QList<int> pageAnswers;
        QList<int> bookAnswers;
        QStringList calls;
        bool edited;
    } rows[] = {
        {"book not linked", {1}, {1, 1, 0}, {"pages 1", "book", "book", "book"}, true},
        {"identity retry", {2, 2, 0}, {}, {"pages 1", "pages 1", "pages 1"}, true},
        {"cancelled", {6}, {}, {"pages 1"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePageProof proof;
        proof.pageAnswers = row.pageAnswers;
        proof.bookAnswers = row.bookAnswers;
        // Declared after proof, so the fake is taken out of service before it is destroyed at the
        // end of the row.
        PalettesProofServices::Scoped slot(&proof);
        // All rows share one album, so the flag is cleared each time; otherwise the cancelled row
        // would still see it set by the row before.
        pageShell.album->setEditFlagOfProofSystem(false);
        grid.setSelIndexArrayPtr({1});
        grid.linkPage();
        EXPECT_EQ(proof.calls, row.calls);
        EXPECT_EQ(pageShell.album->isEditFlagOfProofSystem(), row.edited);
    }
}

} // namespace

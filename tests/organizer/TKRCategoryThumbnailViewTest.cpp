#include "organizer/TKROrgThumbnailFolderModeView.h"

#include "FakeAppDelegate.h"

#include "foundation/FoundationKeys.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using OrgItemList = TKROrgBaseThumbnailView::OrgItemList;

struct CollaboratingCategoryApp : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

struct CategoryGridDelegate : TKROrgBaseThumbnailViewDelegate {
    int usedCountOnPageThumbnail(const QString& path) const override { return used.value(path, 0); }
    void removeThumbnails(const QStringList& paths) override { removed.append(paths); }
    QHash<QString, int> used;
    QList<QStringList> removed;
};

// Exposes the key handling and the mouse, as the window would deliver them.
struct CategoryGrid : TKROrgThumbnailFolderModeView {
    using TKROrgThumbnailFolderModeView::TKROrgThumbnailFolderModeView;
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return performKeyEquivalent(&event);
    }
    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, at, mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &event);
    }
    void setRelatedDispArg(bool withImageRects) override
    {
        ++layouts;
        TKROrgThumbnailFolderModeView::setRelatedDispArg(withImageRects);
    }
    int layouts = 0;
};

class TKRCategoryThumbnailViewTest : public ::testing::Test {
protected:
    TKRCategoryThumbnailViewTest()
    {
        // 700 - 15 points hold four cells of 160.
        m_window.resize(700, 500);
        m_grid = new CategoryGrid(&m_window);
        m_grid->setDelegate(&m_delegate);
        m_window.show();
        m_observer = platform::ObserverGuard(
            center(), center().addObserver(foundation::kSelectThumbnail, m_grid,
                                           [this](const platform::Notification&) { ++m_selectPosts; }));
    }
    ~TKRCategoryThumbnailViewTest() override { AppDelegateState::sharedInstance().setPirolexInfoDict({}); }
    static platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

    static std::shared_ptr<TKROrgThumbnailItem> photo(const QString& path, const QString& pirolexFolder = {})
    {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setFilePath(path);
        item->setPirolexCategoryName(pirolexFolder);
        return item;
    }
    void add(const std::shared_ptr<TKROrgThumbnailItem>& item) { m_grid->addThumbnailItem(item); }
    QStringList names() const
    {
        QStringList list;
        for (const TKRCategory& category : m_grid->viewCategoryArray())
            list.append(category.category());
        return list;
    }
    // Category b with 3 photos added first, then a with 10: view indexes
    // and local indexes differ by 3 in a.
    void fillTwoFolders()
    {
        for (int k = 0; k < 3; ++k)
            add(photo(QStringLiteral("/b/p%1.jpg").arg(k)));
        for (int k = 0; k < 10; ++k)
            add(photo(QStringLiteral("/a/p%1.jpg").arg(k)));
        m_grid->setRelatedDispArg(true);
        ASSERT_EQ(m_grid->xDisp(), 4);
        ASSERT_EQ(names(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    }
    qint64 inA(qint64 local) const { return m_grid->indexOfCategoryIndex(0, local); }
    QList<qint64> inA(qint64 first, qint64 last) const { return m_grid->indexesOfCategoryIndex(0, first, last); }
    void selectInA(qint64 local)
    {
        m_grid->setSelIndexArrayPtr({inA(local)});
        m_grid->setFocus();
    }

    QWidget m_window;
    CategoryGridDelegate m_delegate;
    CategoryGrid* m_grid = nullptr;
    int m_selectPosts = 0;
    platform::ObserverGuard m_observer;
};

TEST_F(TKRCategoryThumbnailViewTest, FoldersFormCategoriesInCaseInsensitiveOrder)
{
    add(photo(QStringLiteral("/x/Trip/1.jpg")));
    add(photo(QStringLiteral("/x/trip/2.jpg")));
    add(photo(QStringLiteral("/x/TRIPS/3.jpg")));
    add(photo(QStringLiteral("/x/Trip/4.jpg")));
    add(photo(QStringLiteral("/a/5.jpg")));
    // Differing only in case: two categories, the second after the first.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("/a"), QStringLiteral("/x/Trip"), QStringLiteral("/x/trip"),
                                    QStringLiteral("/x/TRIPS")}));
    EXPECT_EQ(m_grid->thumbnailCountForCategory(QStringLiteral("/x/Trip")), 2);
    EXPECT_EQ(m_grid->thumbnailCountForCategory(QStringLiteral("/x/TRIP")), 0);
    EXPECT_EQ(m_grid->categoryIndexOfName(QStringLiteral("/x/trip")), 2);
    EXPECT_EQ(m_grid->thumbnailCountForCategoryIndex(-1), 0);
    EXPECT_EQ(m_grid->thumbnailCountForCategoryIndex(4), 0);
    // The shown list keeps the order of adding.
    EXPECT_EQ(m_grid->allFilePathArray().first(), QStringLiteral("/x/Trip/1.jpg"));
}

TEST_F(TKRCategoryThumbnailViewTest, CollaborationFollowsTheFolderOrder)
{
    CollaboratingCategoryApp collaborating;
    AppDelegateServices::Scoped app(&collaborating);
    AppDelegateState::sharedInstance().setPirolexInfoDict(
        {{settings::kPirolexOrder, QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}}});
    add(photo(QStringLiteral("/p/z.jpg"), QStringLiteral("Z")));
    add(photo(QStringLiteral("/p/x.jpg"), QStringLiteral("X")));
    add(photo(QStringLiteral("/p/y.jpg"), QStringLiteral("Y")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}));
    // Not in the file's order: last.
    add(photo(QStringLiteral("/p/w.jpg"), QStringLiteral("W")));
    // No folder name: counted, never drawn nor hit.
    const auto loose = photo(QStringLiteral("/p/loose.jpg"));
    add(loose);
    EXPECT_EQ(names().last(), QStringLiteral("W"));
    EXPECT_EQ(m_grid->viewArray().size(), 5);
    EXPECT_EQ(m_grid->categoryIndexOfThumbItem(loose.get()), TKRCategoryThumbnailView::kNotFound);
    m_grid->setRelatedDispArg(true);
    EXPECT_TRUE(loose->thumbnailDisps().backRect.isNull());
    EXPECT_EQ(m_grid->indexesOfThumbnailsInRect(QRectF(0, 0, 700, 5000)).size(), 4);
    // Collaboration: 13 points between categories, 25 below.
    EXPECT_EQ(m_grid->viewCategoryArray().at(1).tagRect().y(), m_grid->viewCategoryArray().at(0).frameRect().bottom() + 13);
    EXPECT_EQ(m_grid->height(), 4 * 200 + 25 + 4 * 19);
}

TEST_F(TKRCategoryThumbnailViewTest, LayoutPutsEachCategoryOnRowsOfItsOwn)
{
    fillTwoFolders();
    const TKRCategory& a = m_grid->viewCategoryArray().at(0);
    const TKRCategory& b = m_grid->viewCategoryArray().at(1);
    EXPECT_EQ(a.tagRect(), QRectF(0, 0, 700, 19));
    // Local 5: row 1, column 1.
    EXPECT_EQ(m_grid->viewArray().at(inA(5))->thumbnailDisps().backRect, QRectF(170, 19 + 200 + 10, 140, 180));
    EXPECT_EQ(a.frameRect(), QRectF(0, 0, 700, 19 + 3 * 200));
    EXPECT_EQ(b.tagRect().y(), 619);
    EXPECT_EQ(m_grid->height(), 2 * 19 + 4 * 200);
    EXPECT_EQ(m_grid->categoryFrameIndexOfPoint(QPointF(10, 5000)), 1);
    EXPECT_EQ(m_grid->categoryTabIndexOfPoint(QPointF(650, 625)), 1);
    EXPECT_EQ(m_grid->categoryDrawAreaIndexOfPoint(QPointF(650, 625)), -1);
    EXPECT_EQ(m_grid->indexOfThumbnailAtPoint(QPointF(175, 235)), inA(5));
    EXPECT_EQ(m_grid->indexOfThumbnailAtPoint(QPointF(5, 235)), -1);

    // Too narrow for one cell: one photo per row, and the grid that tall.
    m_window.resize(170, 300);
    m_grid->setRelatedDispArg(false);
    EXPECT_EQ(m_grid->xDisp(), 0);
    EXPECT_EQ(m_grid->height(), 2 * 19 + 13 * 200);
    EXPECT_EQ(m_grid->viewArray().at(inA(9))->thumbnailDisps().backRect.y(), 19 + 9 * 200 + 10);
    // A row is one photo then.
    selectInA(4);
    EXPECT_TRUE(m_grid->key(Qt::Key_Up));
    EXPECT_EQ(m_grid->currentIndex(), inA(3));

    // The cell pictures are kept while the cells keep their size.
    const qint64 picture = m_grid->selectBgImage().cacheKey();
    m_grid->setRelatedDispArg(false);
    EXPECT_EQ(m_grid->selectBgImage().cacheKey(), picture);
    m_grid->setThumbnailSizeRateWrap(0.5);
    m_grid->setRelatedDispArg(false);
    EXPECT_EQ(m_grid->selectBgImage().size(), QSize(80 - 20, 120 - 20));
}

// Draws only what meets the pane: counts the photos it draws.
struct CountingCategoryGrid : TKROrgThumbnailFolderModeView {
    using TKROrgThumbnailFolderModeView::TKROrgThumbnailFolderModeView;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override
    {
        drawn.append(item.filePath());
        TKROrgThumbnailFolderModeView::drawThumbnail(painter, item);
    }
    QStringList drawn;
};

TEST(TKRCategoryThumbnailViewDrawingTest, TagsAreDrawnFromTheirPicturesAndOnlyWhatMeetsThePane)
{
    QWidget window;
    auto* grid = new CountingCategoryGrid;
    QScrollArea* area = BaseThumbnailView::makeScrollArea(grid, &window);
    area->setGeometry(0, 0, 715, 500);
    window.resize(715, 500);
    window.show();
    // Three folders of 12 photos, 3 rows of 4 each: only /a meets the pane.
    for (const char* folder : {"/a", "/b", "/c"})
        for (int k = 0; k < 12; ++k) {
            auto item = std::make_shared<TKROrgThumbnailItem>();
            item->setFilePath(QStringLiteral("%1/p%2.jpg").arg(QLatin1String(folder)).arg(k));
            grid->addThumbnailItem(item);
        }
    grid->setRelatedDispArg(true);
    ASSERT_EQ(grid->xDisp(), 4);
    ASSERT_GT(grid->height(), 3 * 600);

    QImage shown(grid->size(), QImage::Format_RGB32);
    grid->render(&shown);
    EXPECT_EQ(grid->drawn.size(), 12);
    EXPECT_TRUE(std::all_of(grid->drawn.begin(), grid->drawn.end(),
                            [](const QString& path) { return path.startsWith(QLatin1String("/a/")); }));

    // The strip picture across the tag, the label picture under the name and
    // a span piece on either side of the label; the tag out of sight is not drawn.
    const QImage strip(QStringLiteral(":/images/thum_tab_bg.png"));
    const QImage label(QStringLiteral(":/images/thum_tab_textbg.png"));
    ASSERT_FALSE(strip.isNull() || label.isNull());
    const QRectF labelA = grid->categoryLabelRect(0);
    for (const int y : {2, 9, 16}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(shown.pixelColor(650, y), strip.pixelColor(0, y));
        EXPECT_EQ(shown.pixelColor(int(labelA.x()) + 1, y), label.pixelColor(0, y));
        EXPECT_NE(shown.pixelColor(int(labelA.x()) - 2, y), strip.pixelColor(0, y));
        EXPECT_NE(shown.pixelColor(int(labelA.right()) + 1, y), strip.pixelColor(0, y));
    }
    const QRectF tagB = grid->viewCategoryArray().at(1).tagRect();
    EXPECT_EQ(shown.pixelColor(650, int(tagB.y()) + 9), QColor(Qt::white));
}

TEST_F(TKRCategoryThumbnailViewTest, ArrowsStayInTheCurrentCategory)
{
    fillTwoFolders();
    const struct {
        const char* name;
        qint64 from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QList<qint64> selected; // locals in a, the current one last
        qint64 anchor;
    } rows[] = {
        {"down from 8 clamps", 8, Qt::Key_Down, Qt::NoModifier, {9}, 9},
        {"down from 5", 5, Qt::Key_Down, Qt::NoModifier, {9}, 9},
        {"up from 2", 2, Qt::Key_Up, Qt::NoModifier, {0}, 0},
        {"left from 0", 0, Qt::Key_Left, Qt::NoModifier, {0}, 0},
        {"option up", 6, Qt::Key_Up, Qt::AltModifier, {0}, 0},
        {"option shift up", 3, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, {0, 1, 2, 3}, 3},
        {"option shift down", 3, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier, {3, 4, 5, 6, 7, 8, 9}, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        selectInA(row.from);
        const int posts = m_selectPosts;
        EXPECT_TRUE(m_grid->key(row.key, row.modifiers));
        QList<qint64> expected;
        for (const qint64 local : row.selected)
            expected.append(inA(local));
        EXPECT_EQ(m_grid->selIndexes(), expected);
        EXPECT_EQ(m_grid->currentIndex(), expected.last());
        EXPECT_EQ(m_grid->baseIndex(), inA(row.anchor));
        EXPECT_EQ(m_selectPosts, posts + 1);
    }

    // Shift-Down with the anchor in the other category: nothing changes, but
    // the key is taken and the selection announced.
    m_grid->selectThumbnail(QStringList{QStringLiteral("/b/p1.jpg")});
    selectInA(2);
    const int posts = m_selectPosts;
    EXPECT_TRUE(m_grid->key(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(m_grid->selIndexes(), QList<qint64>{inA(2)});
    EXPECT_EQ(m_selectPosts, posts + 1);

    // Shift-Right from an anchor in the same category extends to it.
    m_grid->key(Qt::Key_Left);
    EXPECT_TRUE(m_grid->key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{inA(1), inA(2)}));
    EXPECT_EQ(m_grid->baseIndex(), inA(1));

    // Command-A: the current photo's category only.
    EXPECT_TRUE(m_grid->key(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(m_grid->selIndexes(), inA(0, 9));

    // Without the focus the grid takes no key.
    QLineEdit other(&m_window);
    other.show();
    other.setFocus();
    EXPECT_FALSE(m_grid->key(Qt::Key_Down));
}

TEST_F(TKRCategoryThumbnailViewTest, TagPressTogglesTheCategoryUnderTheRelease)
{
    fillTwoFolders();
    const QRectF labelB = m_grid->categoryLabelRect(1);
    const QPointF onTagA(600, 10);
    m_grid->mouse(QEvent::MouseButtonPress, onTagA);
    m_grid->mouse(QEvent::MouseButtonRelease, labelB.center(), Qt::NoButton);
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{0, 1, 2}));

    // Beside every label: nothing changes.
    m_grid->mouse(QEvent::MouseButtonPress, onTagA);
    m_grid->mouse(QEvent::MouseButtonRelease, QPointF(labelB.right() + 40, labelB.center().y()), Qt::NoButton);
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{0, 1, 2}));

    // The whole category was selected: the press empties the selection.
    m_grid->mouse(QEvent::MouseButtonPress, labelB.center());
    m_grid->mouse(QEvent::MouseButtonRelease, labelB.center(), Qt::NoButton);
    EXPECT_TRUE(m_grid->selIndexes().isEmpty());
}

TEST_F(TKRCategoryThumbnailViewTest, RubberBandKeepsToItsCategory)
{
    fillTwoFolders();
    // From below the last category up over both: only the last one's photos.
    m_grid->mouse(QEvent::MouseButtonPress, QPointF(690, 950));
    m_grid->mouse(QEvent::MouseMove, QPointF(1, 1));
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{0, 1, 2}));
    EXPECT_FALSE(m_grid->dragSelectionRect().isEmpty());
    m_grid->mouse(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::NoButton);

    // From a tag: no band, nothing selected.
    m_grid->setSelIndexArrayPtr({});
    m_grid->mouse(QEvent::MouseButtonPress, QPointF(600, 625));
    m_grid->mouse(QEvent::MouseMove, QPointF(1, 900));
    EXPECT_TRUE(m_grid->dragSelectionRect().isEmpty());
    EXPECT_TRUE(m_grid->selIndexes().isEmpty());
    m_grid->mouse(QEvent::MouseButtonRelease, QPointF(1, 900), Qt::NoButton);
    EXPECT_TRUE(m_grid->selIndexes().isEmpty());
}

// The photo list refreshes after each photo it adds and each thumbnail it
// makes; a burst of refreshes costs one layout, once the burst is handled.
TEST_F(TKRCategoryThumbnailViewTest, ABurstOfRefreshesLaysTheGridOutOnce)
{
    fillTwoFolders();
    const int before = m_grid->layouts;
    TKROrgBaseThumbnailView::OrgItemList added;
    for (int k = 0; k < 5; ++k) {
        added.append(photo(QStringLiteral("/c/p%1.jpg").arg(k)));
        add(added.last());
        m_grid->refreshThumbnailItem(added.last());
    }
    EXPECT_EQ(m_grid->layouts, before);
    EXPECT_TRUE(m_grid->isLayoutPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid->layouts, before + 1);
    EXPECT_FALSE(m_grid->isLayoutPending());
    EXPECT_EQ(m_grid->height(), 3 * 19 + 6 * 200);
    EXPECT_EQ(added.last()->thumbnailDisps().backRect, QRectF(10, 838 + 19 + 200 + 10, 140, 180));

    // A layout made meanwhile serves the refresh; a hidden photo asks for none.
    m_grid->refreshThumbnailItem(added.first());
    m_grid->setRelatedDispArg(false);
    added.last()->setIsVisible(false);
    m_grid->refreshThumbnailItem(added.last());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid->layouts, before + 2);
}

TEST_F(TKRCategoryThumbnailViewTest, SortingStaysInsideTheCategories)
{
    fillTwoFolders();
    const QStringList shownBefore = m_grid->allFilePathArray();
    m_grid->sortThumbnailArray(TKROrgThumbnailItem::SortFileName, false);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_EQ(m_grid->allFilePathArray(), shownBefore);
    const TKRCategory& a = m_grid->viewCategoryArray().at(0);
    EXPECT_EQ(a.viewArray().first()->filePath(), QStringLiteral("/a/p9.jpg"));
    EXPECT_EQ(a.viewArray().last()->filePath(), QStringLiteral("/a/p0.jpg"));
    EXPECT_EQ(m_grid->viewCategoryArray().at(1).viewArray().first()->filePath(), QStringLiteral("/b/p2.jpg"));
    // The full list by file name alone.
    EXPECT_EQ(m_grid->orgThumbnailArray().first()->filePath(), QStringLiteral("/a/p9.jpg"));
    // Unknown sort types change nothing.
    m_grid->sortThumbnailArray(4, true);
    EXPECT_EQ(m_grid->viewCategoryArray().at(0).viewArray().first()->filePath(), QStringLiteral("/a/p9.jpg"));
}

TEST_F(TKRCategoryThumbnailViewTest, CategoryCommandsAndRemoval)
{
    fillTwoFolders();
    m_grid->setSelIndexArrayPtr({inA(4)});
    m_grid->selectAllThumbnails(1);
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(m_grid->selectThumbnailCountForCategoryIndex(1), 3);
    m_grid->setSelIndexArrayPtr({0, inA(4), 2});
    m_grid->unselectAllThumbnails(1);
    EXPECT_EQ(m_grid->selIndexes(), QList<qint64>{inA(4)});
    m_grid->selectAllThumbnails(-1);
    EXPECT_EQ(m_grid->selIndexes(), QList<qint64>{inA(4)});

    // Only the photos no page uses.
    m_delegate.used.insert(QStringLiteral("/b/p1.jpg"), 2);
    m_grid->deleteThumbnailOfIndex(1);
    ASSERT_EQ(m_delegate.removed.size(), 1);
    EXPECT_EQ(m_delegate.removed.first(), (QStringList{QStringLiteral("/b/p0.jpg"), QStringLiteral("/b/p2.jpg")}));

    // The last photo of a category takes the category with it.
    for (int k = 0; k < 3; ++k)
        m_grid->removeThumbnailItemFromFilePath(QStringLiteral("/b/p%1.jpg").arg(k));
    m_grid->setRelatedDispArg(false);
    EXPECT_EQ(names(), QStringList{QStringLiteral("/a")});
    EXPECT_EQ(m_grid->viewArray().size(), 10);
    EXPECT_EQ(m_grid->height(), 19 + 3 * 200);
}

} // namespace

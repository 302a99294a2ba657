/*
 * Drives a thumbnail grid inside a real scroll area with synthetic mouse, key, menu and drag
 * events, and checks its layout, selection, drag payloads and painting. The fixture builds the
 * grid, counts the notifications it posts and fills it with numbered items whose colours are
 * known. Events sent directly are handled before the call returns, but layout after a resize, menu
 * clean-up and redraw requests need a pass of the event loop, so the tests run one before looking
 * at those results. Expected positions rest on cells 110 wide and 146 high, four to a row at the
 * fixture's starting size.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include "FakeAppDelegate.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/Pasteboard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using ItemList = BaseThumbnailView::ItemList;
using Indexes = QList<qint64>;

// The grid with its drag loop replaced by a recorder: Qt's drag loop waits
// for a real mouse.
class TestGrid : public BaseThumbnailView {
public:
    int applied = 0;
    int deleted = 0;
    int paints = 0;
    int drags = 0;
    QMenu* menu = nullptr;
    // Can be changed during a test, so that one grid plays both a thumbnail grid and a page strip.
    QString dragType = foundation::kBaseThumbnailDragging;
    QMimeData dragged;
    QImage dragImage;

    using BaseThumbnailView::pageDragCanvas;
    QString draggingType() const override { return dragType; }
    void apply() override { ++applied; }
    void deleteSelectedFile() override { ++deleted; }

protected:
    QMenu* menuForEvent(QContextMenuEvent*) override { return menu; }
    // Counts the paint and then draws as usual, so grabbed pictures show the real output.
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        ++paints;
        BaseThumbnailView::drawRect(painter, rect);
    }
    // Stands in for the drag loop: it keeps what the drag carries and reports its end at once.
    void beginDraggingSession(QDrag* drag) override
    {
        ++drags;
        // Formats of an earlier drag must not linger, because the tests check that a payload lacks
        // the other kind of data.
        dragged.clear();
        // The data is copied by format because the mime data belongs to the drag and goes with it.
        for (const QString& format : drag->mimeData()->formats())
            dragged.setData(format, drag->mimeData()->data(format));
        dragImage = drag->pixmap().toImage();
        draggingSessionEnded(Qt::CopyAction);
    }
};

QImage solid(const QColor& color, QSize size = QSize(160, 120))
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move reports no button of its own but the left one as held, which is what makes it a drag.
    // On release nothing is held any more.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

void click(QWidget* w, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
}

class ThumbnailGrid : public testing::Test {
protected:
    // Runs before each test and leaves an empty grid that is shown. The scroll area owns its
    // widget, so the grid is not deleted here.
    void SetUp() override
    {
        grid = new TestGrid;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(560, 300);
        area->show();
        selections = platform::ObserverGuard(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                foundation::kSelectThumbnail, grid, [this](const platform::Notification&) { ++selectPosts; }));
        directions = platform::ObserverGuard(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                foundation::kChangeScrollDirection, grid, [this](const platform::Notification& n) {
                    // Keeps the type sent along, so a test can check both how often the direction
                    // changed and what was reported.
                    directionTypes.append(n.userInfo.value(platform::kNotificationObjectKey).toLongLong());
                }));
    }

    // count items named p0.jpg, p1.jpg, …; those in noThumbnail have none.
    void fill(int count, const QList<int>& noThumbnail = {})
    {
        ItemList items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<BaseThumbnailItem>();
            item->setFilePath(QStringLiteral("/photos/p%1.jpg").arg(i));
            if (!noThumbnail.contains(i))
                item->setSmallThumbCGImage(solid(QColor::fromHsv(i * 40 % 360, 255, 200)));
            items.append(item);
        }
        // Items come first, then the cells made from them, then the layout; centreOf() is usable
        // only after that.
        grid->addThumbnailObjects(items);
        grid->makeThumbnailViewArray();
        grid->updateThumbnailView(true, true, true);
        QCoreApplication::processEvents();
        // Posts caused by the filling are dropped, so that a test counts just its own.
        selectPosts = 0;
    }

    // In the grid's own coordinates, as sendMouse() expects.
    QPointF centreOf(qint64 k) const { return grid->viewArray()[k]->thumbnailDisps().backRect.center(); }
    QStringList paths(const ItemList& items) const
    {
        QStringList out;
        for (const auto& item : items)
            out.append(item->filePath());
        return out;
    }

    TestGrid* grid = nullptr;
    std::unique_ptr<QScrollArea> area;
    int selectPosts = 0;
    QList<qint64> directionTypes;
    // Members are destroyed in reverse order, so both guards go before the scroll area with its
    // grid, and before the counters their callbacks write to.
    platform::ObserverGuard selections;
    platform::ObserverGuard directions;
};

} // namespace

// Walks one grid through several viewport sizes. Eleven items in four columns need three rows, 3 *
// 146 = 438 points, which is more than the 300 available.
TEST_F(ThumbnailGrid, LaysOutInItsScrollAreaAndTurnsWide)
{
    fill(11);
    EXPECT_EQ(grid->xDisp(), 4);
    EXPECT_EQ(grid->height(), 438);
    EXPECT_EQ(grid->width(), area->viewport()->width());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // Index 5 is column 1 of row 1, hence one cell width across and one cell height down.
    EXPECT_EQ(grid->viewArray()[5]->thumbnailDisps().backRect, QRectF(110, 146, 110, 146));
    EXPECT_TRUE(directionTypes.isEmpty());

    area->resize(800, 200);
    QCoreApplication::processEvents();
    // In the wide form the items stand in a single row, so index 5 moves to 5 * 110 = 550 at the
    // top.
    EXPECT_TRUE(grid->isWide());
    EXPECT_EQ(directionTypes, (QList<qint64>{4})) << "once, with the grid's type";
    EXPECT_EQ(grid->viewArray()[5]->thumbnailDisps().backRect, QRectF(550, 0, 110, 146));

    area->resize(800, 400);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->isWide());
    EXPECT_EQ(directionTypes, (QList<qint64>{4, 4})) << "once more back";

    area->resize(60, 400);
    QCoreApplication::processEvents();
    // The column count never falls to zero here, even though 60 points hold no whole cell of 110.
    EXPECT_EQ(grid->xDisp(), 1) << "narrower than a cell";
}

TEST_F(ThumbnailGrid, MouseSelects)
{
    fill(11);
    click(grid, centreOf(1));
    EXPECT_EQ(grid->selIndexes(), (Indexes{1}));
    EXPECT_TRUE(grid->viewArray()[1]->isSelected());
    EXPECT_GT(selectPosts, 0);

    click(grid, centreOf(3), Qt::ControlModifier);
    // The item clicked last is the current one and stands first in the list.
    EXPECT_EQ(grid->selIndexes(), (Indexes{3, 1}));
    click(grid, centreOf(5), Qt::ShiftModifier);
    // The range runs from the current item 3 to the clicked item 5. The clicked one comes first,
    // the others follow in ascending order, and item 1 is dropped because it lies outside.
    EXPECT_EQ(grid->selIndexes(), (Indexes{5, 3, 4}));
    EXPECT_FALSE(grid->viewArray()[1]->isSelected());
    EXPECT_EQ(paths(grid->selectedThumbnail()), (QStringList{"/photos/p5.jpg", "/photos/p3.jpg", "/photos/p4.jpg"}));

    selectPosts = 0;
    // Four columns end at 440, so a click at 500 hits no cell and clears the selection.
    click(grid, QPointF(500, 20)); // right of the last column
    EXPECT_TRUE(grid->selIndexes().isEmpty());
    EXPECT_GT(selectPosts, 0);

    click(grid, centreOf(2));
    // Qt sends a double click in place of the second press, so a full click goes before it and a
    // release after it.
    sendMouse(grid, QEvent::MouseButtonDblClick, centreOf(2), Qt::LeftButton);
    sendMouse(grid, QEvent::MouseButtonRelease, centreOf(2), Qt::LeftButton);
    EXPECT_EQ(grid->applied, 1);

    // A rubber band from empty space selects what it crosses.
    sendMouse(grid, QEvent::MouseButtonPress, QPointF(500, 140), Qt::LeftButton);
    sendMouse(grid, QEvent::MouseMove, QPointF(300, 160), Qt::NoButton);
    // The band runs to the left, yet its rectangle is normalised to a positive width.
    EXPECT_EQ(grid->dragSelectionRect(), QRectF(300, 140, 200, 20));
    sendMouse(grid, QEvent::MouseButtonRelease, QPointF(300, 160), Qt::LeftButton);
    // From x 300 to 500 the band touches columns 2 and 3, and from y 140 to 160 it crosses the row
    // border at 146, which gives two items in each of two rows.
    EXPECT_EQ(grid->selIndexes(), (Indexes{2, 3, 6, 7}));
    EXPECT_TRUE(grid->dragSelectionRect().isEmpty());
}

TEST_F(ThumbnailGrid, Keys)
{
    fill(30);
    grid->setFocus();
    // With nothing selected yet, the first arrow key picks item 0 rather than moving on from it.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->selIndexes(), (Indexes{0}));
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(grid->selIndexes(), (Indexes{29}));
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum())
        << "the current item scrolled into view";

    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // A page is exactly the visible height, counted from the top that the Home key has just
    // reached.
    EXPECT_EQ(area->verticalScrollBar()->value(), area->viewport()->height());
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());

    selectPosts = 0;
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->selectCount(), 30);
    // Selecting all 30 items posts a single notification, not one for each item.
    EXPECT_EQ(selectPosts, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->applied, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(grid->deleted, 2);

    grid->setAllowMutiSelect(false);
    grid->setSelIndexArrayPtr({3});
    // The event is built by hand because its accepted flag has to be read afterwards, which
    // keyClick() does not allow.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(grid, &selectAll);
    EXPECT_FALSE(selectAll.isAccepted()) << "not handled without multiple selection";
    EXPECT_EQ(grid->selIndexes(), (Indexes{3}));
}

TEST_F(ThumbnailGrid, ContextMenuWorksOnTheRightClickedItems)
{
    fill(8);
    QMenu menu;
    QAction* action = menu.addAction(QStringLiteral("Do"));
    grid->menu = &menu;
    QStringList seen;
    QObject::connect(action, &QAction::triggered, [&] { seen = grid->selectedFiles(); });
    // The ordinary selection leaves out item 5, so the two selections can be told apart.
    grid->setSelIndexArrayPtr({1, 2});

    const QPoint at = centreOf(5).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QApplication::sendEvent(grid, &event);
    EXPECT_EQ(grid->rightClickCount(), 1);
    // The right click works on a selection of its own, laid over the ordinary one without
    // replacing it.
    EXPECT_EQ(grid->selectIndexesArray(), (Indexes{5}));

    menu.hide(); // the menu closes before its command runs
    action->trigger();
    // The temporary selection has to outlive the closing of the menu, since the command reads it
    // only afterwards. Were it dropped at once, the command would work on items 1 and 2.
    EXPECT_EQ(seen, (QStringList{"/photos/p5.jpg"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->rightClickNow()) << "the context-menu selection is gone after the command";
    EXPECT_EQ(grid->selectIndexesArray(), (Indexes{1, 2}));

    // Closed without a command.
    QApplication::sendEvent(grid, &event);
    menu.hide();
    // The clean-up after closing waits for the event loop here as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->rightClickCount(), 0);
}

TEST_F(ThumbnailGrid, DragsCarryPathsOrItems)
{
    // Item 4 gets no thumbnail, for the case near the end.
    fill(6, {4});
    const QString mime = platform::pasteboardMimeType(foundation::kBaseThumbnailDragging);
    // Qt's drag loop takes the release of a drag; only a press that started
    // no drag gets its release here.
    const auto dragFrom = [&](qint64 k) {
        const int before = grid->drags;
        sendMouse(grid, QEvent::MouseButtonPress, centreOf(k), Qt::LeftButton);
        // Moving 30 points both ways is well past the distance at which Qt's default settings take
        // a press for a drag.
        sendMouse(grid, QEvent::MouseMove, centreOf(k) + QPointF(30, 30), Qt::NoButton);
        if (grid->drags == before)
            sendMouse(grid, QEvent::MouseButtonRelease, centreOf(k) + QPointF(30, 30), Qt::LeftButton);
    };

    // A folder grid drags paths, the current item first.
    grid->setSelIndexArrayPtr({2, 0, 1});
    // Pressing an item that is already selected keeps the whole selection, so all three travel.
    dragFrom(2);
    ASSERT_EQ(grid->drags, 1);
    EXPECT_TRUE(BaseThumbnailView::dataType(foundation::kBaseThumbnailDragging, &grid->dragged));
    EXPECT_EQ(grid->dragged.formats(), QStringList{mime}) << "nothing another program understands";
    EXPECT_EQ(grid->readFilePathsForType(foundation::kBaseThumbnailDragging, &grid->dragged),
              (QStringList{"/photos/p2.jpg", "/photos/p0.jpg", "/photos/p1.jpg"}));

    // Other grids drag archived items.
    grid->setType(14);
    dragFrom(2);
    const ItemList items = grid->readItemsForType(foundation::kBaseThumbnailDragging, &grid->dragged);
    EXPECT_EQ(paths(items), (QStringList{"/photos/p2.jpg", "/photos/p0.jpg", "/photos/p1.jpg"}));
    EXPECT_TRUE(grid->readFilePathsForType(foundation::kBaseThumbnailDragging, &grid->dragged).isEmpty());

    // Dragging an unselected item selects it first.
    grid->setType(4);
    dragFrom(3);
    EXPECT_EQ(grid->selIndexes(), (Indexes{3}));
    EXPECT_EQ(grid->readFilePathsForType(foundation::kBaseThumbnailDragging, &grid->dragged),
              QStringList{"/photos/p3.jpg"});

    // An item without thumbnail is not dragged.
    const int drags = grid->drags;
    dragFrom(4);
    EXPECT_EQ(grid->drags, drags);

    // A page drag leaves the page under the press point selected alone.
    grid->dragType = foundation::kPageThumbnailDragging;
    // In a thumbnail drag both items would stay selected, so this shows that the dragging type
    // makes the difference.
    grid->setSelIndexArrayPtr({1, 5});
    dragFrom(5);
    EXPECT_EQ(grid->drags, drags + 1);
    EXPECT_EQ(grid->selIndexes(), (Indexes{5}));
}

TEST_F(ThumbnailGrid, DragImageShowsACountBadge)
{
    fill(3);
    const QColor badge = QColor::fromRgbF(0.78f, 0.63f, 0.78f);
    const auto nearBadge = [&](const QImage& image) {
        // The lower left corner is where the badge sits; for a picture of 160 by 120 the sample is
        // at (2, 112). The alpha test matters too, since the picture itself is half transparent
        // while the badge is opaque.
        const QColor c = image.pixelColor(2, image.height() - 8);
        return qAbs(c.red() - badge.red()) < 8 && qAbs(c.green() - badge.green()) < 8
            && qAbs(c.blue() - badge.blue()) < 8 && c.alpha() == 255;
    };
    grid->setSelIndexArrayPtr({0});
    const QImage one = grid->composedDragImage();
    ASSERT_EQ(one.size(), QSize(160, 120));
    EXPECT_FALSE(nearBadge(one));
    EXPECT_NEAR(one.pixelColor(80, 60).alphaF(), 0.5, 0.01) << "half opacity";

    // The badge appears from two items on; a single one is dragged without it.
    grid->setSelIndexArrayPtr({0, 1});
    const QImage two = grid->composedDragImage();
    EXPECT_TRUE(nearBadge(two));
    // The digit is searched for in the 15 by 15 corner instead of at a fixed pixel, as its shape
    // depends on the font. The badge colour has a lightness of about 180 and cannot be taken for
    // white.
    bool white = false;
    for (int y = two.height() - 15; y < two.height(); ++y)
        for (int x = 0; x < 15; ++x)
            white = white || two.pixelColor(x, y).lightness() > 230;
    EXPECT_TRUE(white) << "the count in white";

    // A quarter turn swaps the sides of the 160 by 120 thumbnail.
    grid->viewArray()[0]->setRotate(90);
    EXPECT_EQ(grid->draggImage().size(), QSize(120, 160)) << "turned by the item's rotation";
}

// The page strips' drag pictures hold the whole page area: rounded to the
// nearest pixel, an area of 100.4 points would lose its right edge.
TEST(PageDragCanvas, HoldsTheWholeAreaAPartOfAPixelCountedWhole)
{
    struct Row {
        QRectF area;
        QSize size;
    };
    // Sizes are rounded up, so 0.3 still gets one pixel. An area without width gives a null image
    // instead.
    const Row rows[] = {{{10.5, 3.25, 100.4, 80.6}, {101, 81}},
                        {{0, 0, 100, 80}, {100, 80}},
                        {{5, 5, 0.3, 20}, {1, 20}},
                        {{5, 5, 0, 20}, {0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.area.width());
        const QImage canvas = TestGrid::pageDragCanvas(row.area);
        EXPECT_EQ(canvas.size(), row.size);
        // A null canvas has no last pixel to read.
        if (!canvas.isNull())
            EXPECT_EQ(qAlpha(canvas.pixel(canvas.width() - 1, canvas.height() - 1)), 0) << "transparent";
    }
}

TEST_F(ThumbnailGrid, PayloadsFromElsewhereAreChecked)
{
    const QString type = foundation::kBaseThumbnailDragging;
    // The returned owner lives until the end of the statement that uses it, so the bare pointer
    // taken from it stays valid during the call.
    const auto mimeWith = [&](const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(platform::pasteboardMimeType(type), bytes);
        return data;
    };
    platform::ArchiveEncoder foreign(foundation::kThumbnailListClassName);
    // The outer class name is right but the element is of an unknown class, and the whole payload
    // is refused rather than read in part.
    foreign.encodeObjectArray(foundation::kThumbnailListKey, {platform::ArchiveEncoder("SomethingElse")});
    EXPECT_FALSE(grid->readObjectForType(type, mimeWith(foreign.encodedData()).get()));
    EXPECT_TRUE(grid->readItemsForType(type, mimeWith(foreign.encodedData()).get()).isEmpty());

    // Here the class is a known one but stands alone, where a list is expected.
    platform::ArchiveEncoder notAList(BaseThumbnailItem::kClassName);
    EXPECT_FALSE(grid->readObjectForType(type, mimeWith(notAList.encodedData()).get()));
    EXPECT_FALSE(grid->readObjectForType(type, mimeWith("garbage").get()));
    EXPECT_FALSE(grid->readObjectForType(type, nullptr));

    QMimeData data;
    // No drag of this program is under way, so the event has no source widget.
    QDropEvent fromOutside(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(BaseThumbnailView::isDropFromThisApplication(&fromOutside));
}

TEST_F(ThumbnailGrid, DrawsCellsNamesAndSelection)
{
    fill(4, {3});
    grid->setSelIndexArrayPtr({1});
    const QImage shot = grid->grab().toImage();
    const QColor window = grid->palette().color(QPalette::Window);
    const auto cell = [&](qint64 k) { return grid->viewArray()[k]->thumbnailDisps(); };
    // Takes grid coordinates as pixel positions, which fits a picture grabbed at a pixel ratio of
    // 1.
    const auto at = [&](QPointF p) { return shot.pixelColor(p.toPoint()); };

    // Four points in is past the frame line, so this reads the cell's background; the next check,
    // one point in, reads the line itself.
    EXPECT_EQ(at(cell(1).backRect.topLeft() + QPointF(4, 4)), QColor(170, 170, 170)) << "selected: light grey";
    EXPECT_EQ(at(cell(1).backRect.topLeft() + QPointF(1, 20)), QColor(Qt::black)) << "selected: framed";
    EXPECT_EQ(at(cell(0).backRect.topLeft() + QPointF(4, 4)), window);

    // The image stands above the name strip, 21 points above its computed place.
    const QPointF imageCentre = cell(2).thumbRect.center() - QPointF(0, 21);
    // Item 2 was filled with hue 2 * 40 = 80.
    EXPECT_EQ(at(imageCentre).rgb(), QColor::fromHsv(80, 255, 200).rgb());
    const QPointF frameCorner = cell(3).thumbRect.topLeft() - QPointF(0, 21);
    EXPECT_EQ(at(frameCorner), QColor(85, 85, 85)) << "no thumbnail: a dark grey frame";

    // The strip is 18 points high and ends 14 above the bottom of the cell: from y 114 to 132, and
    // from x 10 to 100.
    const QRectF strip = cell(0).backRect.adjusted(10, 146 - 14 - 18, -10, -14);
    int dark = 0;
    for (int y = int(strip.top()); y < int(strip.bottom()); ++y)
        for (int x = int(strip.left()); x < int(strip.right()); ++x)
            dark += shot.pixelColor(x, y).lightness() < 100;
    // Counting dark pixels shows that text is there without depending on the font.
    EXPECT_GT(dark, 5) << "the name is written";
}

namespace {

// Reports itself as masked, which is what makes the grid veil its cell.
class UnloadedPage : public BaseThumbnailItem {
public:
    bool isMaskFlag() const override { return true; }
};

// Answers yes to the one question the drawing asks here and takes the rest from the fake delegate.
struct CollaborationRuns : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

} // namespace

TEST_F(ThumbnailGrid, PageAndCollaborationCellsDrawTheirExtras)
{
    // Pages not loaded yet are veiled by the mask image.
    grid->setType(3);
    grid->addThumbnailObjects({std::make_shared<UnloadedPage>(), std::make_shared<BaseThumbnailItem>()});
    grid->makeThumbnailViewArray();
    grid->updateThumbnailView(true, true, true);
    const QColor window = grid->palette().color(QPalette::Window);
    // Grabs the grid anew at each call, so a change of type, selection or delegate shows in the
    // next reading.
    const auto pixel = [&](qint64 k, QPointF offset) {
        const QImage shot = grid->grab().toImage();
        return shot.pixelColor((grid->viewArray()[k]->thumbnailDisps().backRect.topLeft() + offset).toPoint());
    };
    EXPECT_NE(pixel(0, QPointF(4, 4)), window);
    // The plain item is the counterpart: without the flag the window colour shows through.
    EXPECT_EQ(pixel(1, QPointF(4, 4)), window);

    // Folder cells of a collaboration reach 15 points further down.
    grid->setType(16);
    grid->setSelIndexArrayPtr({0});
    const QColor selected(170, 170, 170);
    // A cell is 146 high, so 150 lies just below it. It is selected, yet nothing is drawn there
    // until the collaboration is active.
    EXPECT_EQ(pixel(0, QPointF(4, 150)), window);
    CollaborationRuns collaboration;
    // Declared after the delegate, so it is destroyed first and the services do not keep a pointer
    // to a delegate that is gone.
    AppDelegateServices::Scoped installed(&collaboration);
    EXPECT_EQ(pixel(0, QPointF(4, 150)), selected);
}

TEST_F(ThumbnailGrid, RedrawRequestsFromOtherThreads)
{
    fill(3);
    QCoreApplication::processEvents();
    // Read after pending events have run, so a paint left over from the filling is not mistaken
    // for the worker's.
    const int before = grid->paints;
    std::thread worker([this] {
        for (int i = 0; i < 50; ++i)
            grid->setNeedsDisplay();
    });
    worker.join();
    // Qt may merge many requests into one paint, so the test asks for at least one more and not
    // for fifty.
    EXPECT_TRUE(testsupport::waitUntil([&] { return grid->paints > before; }));

    // A request still on its way when the grid goes is dropped.
    auto* doomed = new TestGrid;
    std::thread late([doomed] { doomed->setNeedsDisplay(); });
    // Joining first makes sure that the request was made while the grid still existed and that the
    // deletion comes after it.
    late.join();
    delete doomed;
    // Gives a request that wrongly survived the chance to run and reach the deleted grid.
    QCoreApplication::processEvents();
}

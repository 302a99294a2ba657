/*
 * Tests the photo grid that shows a whole list: its layout, keyboard handling, selection,
 * rotation, preview, filtering and drag. Most tests fill the grid with made-up paths, then read
 * back its state, the calls recorded by a delegate and the notifications it posts. The grid keeps
 * a full list and a shown list, and the delegate decides which photos pass from one to the other,
 * so an index means different things in each. The last test puts the grid in a real list
 * controller, waits for photos to load from disk and compares the drawn pixels.
 */
#include "organizer/TKROrgThumbnailAllModeView.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using OrgItemList = TKROrgBaseThumbnailView::OrgItemList;

struct CollaboratingAllViewApp : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

// Photos named in hidden are filtered out of the shown list. Removal requests are recorded one
// entry per call and nothing is deleted, so a test can tell one call with two paths from two
// calls.
struct CountingAllViewDelegate : TKROrgBaseThumbnailViewDelegate {
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override
    {
        return !hidden.contains(item.filePath());
    }
    void removeThumbnails(const QStringList& paths) override { removed.append(paths); }
    void changedThumbnailCount() override { ++countChanges; }

    QStringList hidden;
    QList<QStringList> removed;
    int countChanges = 0;
};

// Exposes the key handling, whose answer the tests read.
struct KeyedAllModeView : TKROrgThumbnailAllModeView {
    using TKROrgThumbnailAllModeView::TKROrgThumbnailAllModeView;
    bool key(int key)
    {
        // The event goes directly to the handler, past Qt's own focus routing, so any check of the
        // focus has to come from the view itself.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        return performKeyEquivalent(&event);
    }
};

// The window owns the grid and the line edit as child widgets. The observer guards are declared
// last and so are destroyed first, before the counter and list their callbacks write to.
class TKROrgThumbnailAllModeViewTest : public ::testing::Test {
protected:
    TKROrgThumbnailAllModeViewTest()
    {
        m_window.resize(815, 600);
        m_grid = new KeyedAllModeView(&m_window);
        m_grid->setDelegate(&m_delegate);
        m_other = new QLineEdit(&m_window);
        m_window.show();
        m_observer = platform::ObserverGuard(
            center(), center().addObserver(foundation::kSelectThumbnail, m_grid,
                                           [this](const platform::Notification&) { ++m_selectPosts; }));
        m_previewObserver = platform::ObserverGuard(
            center(), center().addObserver(palettes::kSimplePreview, m_grid,
                                           [this](const platform::Notification& n) { m_previews.append(n.userInfo); }));
    }
    static platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

    QStringList fill(int count)
    {
        OrgItemList items;
        QStringList paths;
        for (int k = 0; k < count; ++k) {
            auto item = std::make_shared<TKROrgThumbnailItem>();
            // The number is padded to two digits, as in a03.jpg, so name order and index order
            // agree for up to a hundred photos. The files need not exist.
            item->setFilePath(QStringLiteral("/photos/a%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
            paths.append(item->filePath());
            items.append(item);
        }
        // The full list goes in first, the shown list is built from it, and the layout is computed
        // last because it depends on how many photos are shown.
        m_grid->setThumbArray(items);
        m_grid->makeThumbnailViewArray();
        m_grid->setRelatedDispArg(false);
        return paths;
    }

    QWidget m_window;
    CountingAllViewDelegate m_delegate;
    KeyedAllModeView* m_grid = nullptr;
    QLineEdit* m_other = nullptr;
    int m_selectPosts = 0;
    QList<QVariantMap> m_previews;
    platform::ObserverGuard m_observer;
    platform::ObserverGuard m_previewObserver;
};

TEST_F(TKROrgThumbnailAllModeViewTest, ColumnsAndHeightFromThePane)
{
    fill(11);
    // A cell is 160 wide, a 150 back rectangle with 5 on each side, so five cells leave 15 of the
    // 815 for the scroller. Eleven photos fill three rows of 200, which gives the 600 below.
    EXPECT_EQ(m_grid->xDisp(), 5);
    EXPECT_EQ(m_grid->height(), 600);
    // The window was also 600 high, so shrinking it shows that the height comes from the rows and
    // not from the window.
    m_window.resize(815, 100);
    m_grid->setRelatedDispArg(false);
    EXPECT_EQ(m_grid->height(), 600);
    {
        CollaboratingAllViewApp collaborating;
        // The replacement delegate is in force only within this block. It is declared before the
        // scope object and so outlives it.
        AppDelegateServices::Scoped app(&collaborating);
        m_grid->setRelatedDispArg(false);
        EXPECT_EQ(m_grid->height(), 605);
    }
    // Narrower than a cell and its scroller: one photo per row.
    m_window.resize(170, 100);
    m_grid->setRelatedDispArg(false);
    // One cell would leave just 10 of the 170, too little for the scroller, so the column count
    // drops to 0. The layout must then still use one photo per row and not divide by that count.
    EXPECT_EQ(m_grid->xDisp(), 0);
    EXPECT_EQ(m_grid->height(), 11 * 200);
    EXPECT_EQ(m_grid->width(), 170);
    // Photo 3 starts at 3 * 200 + 5 = 605, and its height is 200 less 5 above and below.
    EXPECT_EQ(m_grid->viewArray().at(3)->thumbnailDisps().backRect, QRectF(5, 605, 150, 190));
}

TEST_F(TKROrgThumbnailAllModeViewTest, KeysNeedTheFocus)
{
    const QStringList paths = fill(4);
    m_grid->setFocus();
    // True means the key was taken, even though nothing is selected and no preview is posted.
    EXPECT_TRUE(m_grid->key(Qt::Key_Space));
    EXPECT_TRUE(m_previews.isEmpty());

    m_grid->selectThumbnail(QStringList{paths[2]});
    m_other->setFocus();
    // With the line edit focused the key is refused, so Delete there cannot remove the selected
    // photo.
    EXPECT_FALSE(m_grid->key(Qt::Key_Delete));
    EXPECT_TRUE(m_delegate.removed.isEmpty());

    m_grid->setFocus();
    EXPECT_TRUE(m_grid->key(Qt::Key_Backspace));
    EXPECT_EQ(m_delegate.removed, QList<QStringList>{QStringList{paths[2]}});
}

TEST_F(TKROrgThumbnailAllModeViewTest, SelectingByPaths)
{
    const QStringList paths = fill(5);
    m_grid->selectThumbnail(QStringList{paths[3], paths[1]});
    // Indexes come out in ascending order, although the paths were given as 3 then 1.
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{1, 3}));
    EXPECT_EQ(m_grid->currentIndex(), 3);
    EXPECT_EQ(m_grid->baseIndex(), 3);
    EXPECT_EQ(m_grid->selectedFilePathArray(), (QStringList{paths[1], paths[3]}));
    m_grid->selectThumbnail(QStringList());
    EXPECT_TRUE(m_grid->selIndexes().isEmpty());
    for (const auto& item : m_grid->viewArray())
        EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(m_selectPosts, 0);
}

TEST_F(TKROrgThumbnailAllModeViewTest, RotationStaysWithinATurn)
{
    const QStringList paths = fill(2);
    // 0 - 90 wraps to 270, and 270 + 180 = 450 wraps to 90. The second photo shows that only the
    // named paths turn.
    m_grid->rotateThumbnail({paths[0]}, -90);
    EXPECT_EQ(m_grid->thumbnailArray().at(0)->rotate(), 270);
    m_grid->rotateThumbnail({paths[0]}, 180);
    EXPECT_EQ(m_grid->thumbnailArray().at(0)->rotate(), 90);
    EXPECT_EQ(m_grid->thumbnailArray().at(1)->rotate(), 0);
}

TEST_F(TKROrgThumbnailAllModeViewTest, PreviewOfOneSelectedPhotoShowsTheWholeList)
{
    const QStringList paths = fill(10);
    m_delegate.hidden = {paths[0], paths[4], paths[9]};
    m_grid->applyFilter();
    ASSERT_EQ(m_grid->viewArray().size(), 7);
    m_grid->selectThumbnail(QStringList{paths[6]});
    m_grid->setFocus();
    EXPECT_TRUE(m_grid->key(Qt::Key_Space));
    ASSERT_EQ(m_previews.size(), 1);
    EXPECT_EQ(m_previews[0].value(palettes::kPreviewFilePaths).toStringList(), paths);
    // The start index counts in the full list. With 0, 4 and 9 hidden, paths[6] is fifth in the
    // shown list, at index 4, yet the preview gets all ten paths and has to start at 6.
    EXPECT_EQ(m_previews[0].value(palettes::kPreviewStartIndex).toLongLong(), 6);
    EXPECT_EQ(m_previews[0].value(palettes::kPreviewType).toLongLong(), 4);

    // Several: just those, the current one last.
    m_grid->selectThumbnail(QStringList{paths[2], paths[7]});
    // This index counts in the shown list, where hiding paths[0] puts paths[2] at 1.
    m_grid->setCurrentIndex(1); // paths[2]
    m_grid->SimplePreView();
    ASSERT_EQ(m_previews.size(), 2);
    EXPECT_EQ(m_previews[1].value(palettes::kPreviewFilePaths).toStringList(), (QStringList{paths[7], paths[2]}));
    EXPECT_EQ(m_previews[1].value(palettes::kPreviewStartIndex).toLongLong(), 0);
}

TEST_F(TKROrgThumbnailAllModeViewTest, RemovalReportsOnlyWhileActive)
{
    const QStringList paths = fill(3);
    m_grid->removeThumbnailItemFromFilePath(paths[1]);
    EXPECT_EQ(m_grid->thumbnailArray().size(), 2);
    // The photo leaves the list either way; an inactive view just does so without telling the
    // delegate or posting a selection change.
    EXPECT_EQ(m_delegate.countChanges, 0);
    EXPECT_EQ(m_selectPosts, 0);

    m_grid->setActiveModeView(true);
    m_grid->removeThumbnailItemFromFilePath(paths[0]);
    EXPECT_EQ(m_grid->allFilePathArray(), QStringList{paths[2]});
    EXPECT_EQ(m_delegate.countChanges, 1);
    EXPECT_EQ(m_selectPosts, 1);
}

TEST_F(TKROrgThumbnailAllModeViewTest, AddingGoesToTheSortPositionAndIsFiltered)
{
    const QStringList paths = fill(2);
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setFilePath(QStringLiteral("/photos/new.jpg"));
    // The filter must be set before the photo is added, since adding already consults it. The
    // photo then joins the full list but stays out of allFilePathArray.
    m_delegate.hidden = {item->filePath()};
    m_grid->addThumbnailItem(item);
    EXPECT_EQ(m_grid->thumbnailArray().size(), 3);
    EXPECT_EQ(m_grid->thumbnailArray().last()->filePath(), item->filePath()); // no comparison: appended
    EXPECT_EQ(m_grid->allFilePathArray(), paths);
    // Unlike removal, adding reports the new count although this view was never made active.
    EXPECT_EQ(m_delegate.countChanges, 1);
    EXPECT_TRUE(m_grid->hasThumbnail());
}

// The view in a real photo list, with photos the list reads itself.
TEST(TKROrgThumbnailAllModeViewListTest, ShowsThePhotosOfTheListAndDragsTheirPaths)
{
    // Declared first so that the directory is removed last, after the list that reads its photos
    // is gone.
    QTemporaryDir dir;
    const QList<QColor> colours{QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 60, 220)};
    QStringList photos;
    for (qsizetype k = 0; k < colours.size(); ++k) {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(colours[k]);
        photos.append(dir.filePath(QStringLiteral("shown%1.jpg").arg(k)));
        ASSERT_TRUE(image.save(photos.last(), "JPEG", 95));
    }
    TKROrgThumbnailAllModeView* grid = nullptr;
    TKROrgThumbnailViewController::ModeViews views;
    views[0] = TKROrgThumbnailAllModeView::makeModeView(&grid);
    TKROrgThumbnailViewController list(std::move(views));
    list.resize(900, 600);
    list.show();

    list.pathQueue().cancelOperateThumbnailItemThread();
    list.pathQueue().addImages(photos);
    list.pathQueue().operateThumbnailItem();
    // Reading finishes while events are processed, so the condition runs the event loop itself. It
    // also waits for each thumbnail image, as a grid rendered earlier would lack the photos. A
    // timeout ends the test before the items are indexed.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            const auto items = grid->viewArray();
            return list.isCanOperateThumbnail() && list.shownTab() == 0 && items.size() == 3
                && std::all_of(items.begin(), items.end(),
                               [](const auto& item) { return !item->smallThumbCGImage().isNull(); });
        },
        10000));
    // The frame is settled before the image is made, because the image takes its size from the
    // grid.
    grid->calcThumbnailViewFrame();

    QImage shown(grid->size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&shown);
    const auto items = grid->viewArray();
    for (qsizetype k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(k);
        // The grid may order the photos differently from the way they were queued, so the expected
        // colour is looked up by path.
        const qsizetype photo = photos.indexOf(items[k]->filePath());
        ASSERT_GE(photo, 0);
        // The layout rectangles include the info height, which has to be taken off to find the
        // same spot in the rendered widget.
        const QRectF drawn = items[k]->thumbnailDisps().thumbRect.translated(0, -grid->infoHeight());
        const QColor seen = shown.pixelColor(drawn.center().toPoint());
        // JPEG coding and scaling shift colours slightly. A tolerance of 24 cannot confuse two
        // photos, since each pair differs by at least 180 in one channel, such as red 220 against
        // 40.
        EXPECT_NEAR(seen.red(), colours[photo].red(), 24);
        EXPECT_NEAR(seen.green(), colours[photo].green(), 24);
        EXPECT_NEAR(seen.blue(), colours[photo].blue(), 24);
    }

    grid->selectThumbnail(items[2]->thumbnailDisps().backRect.center(), Qt::NoModifier, false);
    // Control adds to the selection. Photo 2 is picked before photo 0, so the payload has to list
    // them against their order in the grid.
    grid->selectThumbnail(items[0]->thumbnailDisps().backRect.center(), Qt::ControlModifier, false);
    EXPECT_FALSE(grid->composedDragImage().isNull());
    QMimeData payload;
    grid->writeDragPayload(&payload);
    EXPECT_EQ(TKROrgBaseThumbnailView::draggedFilePaths(&payload),
              (QStringList{items[2]->filePath(), items[0]->filePath()}));
}

} // namespace

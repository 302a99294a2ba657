/*
 * Checks how the all-photos grid counts, shows, selects, rotates, adds, removes and previews the
 * photos of its list, and how many columns it lays out. The fixture puts a list into the grid and
 * has the mode rebuild its shown photos from it, which is needed again after the list is changed
 * directly. Two numberings matter: list positions include locked photos, shown positions skip
 * them. Selection and previews use the first, removal by index the second. Count reports go to a
 * delegate, previews to the default notification center.
 */
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"

#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

using AllMode = TKRAutolayoutThumbnailAllModeView;
using Photo = TKRAutolayoutThumbnailItem;
using PhotoList = Photo::ItemList;

// A photo record of a path, no file read.
Photo::ItemRef allModePhoto(const QString& path, bool locked = false)
{
    // The record is shared, so a test that keeps or fetches the pointer changes the same photo the
    // grid's list holds.
    auto photo = std::make_shared<Photo>();
    photo->setFilePath(path);
    photo->setOriginalPath(path);
    photo->setIsLocked(locked);
    return photo;
}

class CountingPane : public TKRAutolayoutBaseThumbnailViewDelegate {
public:
    int countChanges = 0;
    void changedThumbnailCount() override { ++countChanges; }
};

class AllModeView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid pointer is null until makeModeView fills it in, so this call has to come first.
        mode = AllMode::makeModeView(&grid);
        mode->setDelegate(&pane);
        // Removals are reported only by the current view; without this line the expected counts
        // would fall short.
        mode->setActiveModeView(true);
    }
    // Detaches the pane before the members are destroyed.
    void TearDown() override { mode->setDelegate(nullptr); }

    // The list of paths, fixed photos marked by "locked" names.
    void fill(const QStringList& paths)
    {
        auto list = std::make_shared<PhotoList>();
        for (const QString& path : paths)
            list->append(allModePhoto(path, path.startsWith(QLatin1String("locked"))));
        grid->setThumbArray(list);
        mode->makeThumbnailViewArray();
    }
    // Reads the grid's whole list, locked photos included, not just the shown ones.
    QStringList listPaths() const
    {
        QStringList paths;
        for (const auto& photo : *grid->thumbArray())
            paths.append(photo->filePath());
        return paths;
    }

    CountingPane pane;
    AllMode* grid = nullptr;
    std::unique_ptr<TKRAutolayoutThumbnailModeView> mode;
};

} // namespace

TEST_F(AllModeView, FixedPhotosAloneCountAsNoPhotoAndAreNeverShown)
{
    fill({"locked-a.jpg"});
    grid->thumbArray()->first()->setIsLocked(true);
    auto described = allModePhoto("d.jpg");
    described->setIsDescription(true);
    grid->thumbArray()->append(described);
    // The list was changed past the mode, so the shown photos must be rebuilt before it is asked.
    mode->makeThumbnailViewArray();
    EXPECT_FALSE(mode->hasThumbnail());
    EXPECT_TRUE(mode->allFilePathArray().isEmpty());

    fill({"locked-a.jpg", "b.jpg"});
    EXPECT_TRUE(mode->hasThumbnail());
    EXPECT_EQ(mode->allFilePathArray(), QStringList{"b.jpg"});
}

TEST_F(AllModeView, RotationAddsTheAngleWithinAFullTurn)
{
    fill({"a.jpg", "b.jpg"});
    // 300 + 90 = 390 wraps to 30, and 0 - 90 wraps to 270.
    grid->thumbArray()->at(0)->setRotate(300);
    mode->rotateThumbnail({0}, 90);
    mode->rotateThumbnail({1}, -90);
    mode->rotateThumbnail({5}, 90); // past the shown photos: nothing
    EXPECT_EQ(grid->thumbArray()->at(0)->rotate(), 30);
    EXPECT_EQ(grid->thumbArray()->at(1)->rotate(), 270);
}

TEST_F(AllModeView, AddingInsertingAndRemovingKeepTheListAndReport)
{
    fill({"a.jpg", "locked-b.jpg", "b.jpg"});
    // Position 99 lies past the three photos, so the new one goes to the end instead of being
    // refused.
    mode->insertThumbnailItem(allModePhoto("end.jpg"), 99);
    mode->insertThumbnailItem(allModePhoto("front.jpg"), 0);
    mode->addThumbnailItem(allModePhoto("added.jpg")); // no sort order: at the end
    EXPECT_EQ(listPaths(), (QStringList{"front.jpg", "a.jpg", "locked-b.jpg", "b.jpg", "end.jpg", "added.jpg"}));
    EXPECT_EQ(pane.countChanges, 3);

    // The locked photo of the same path stays.
    grid->thumbArray()->at(2)->setFilePath("b.jpg");
    // Positions 2 and 3 now share this path; only the unlocked photo at 3 may go.
    mode->removeThumbnailItemFromFilePath("b.jpg");
    EXPECT_EQ(listPaths(), (QStringList{"front.jpg", "a.jpg", "b.jpg", "end.jpg", "added.jpg"}));
    EXPECT_TRUE(grid->thumbArray()->at(2)->isLocked());

    mode->removeThumbnailItemFromFileIndex(1); // shown: front, a, end, added
    EXPECT_EQ(listPaths(), (QStringList{"front.jpg", "b.jpg", "end.jpg", "added.jpg"}));
    EXPECT_EQ(pane.countChanges, 5);

    mode->setActiveModeView(false);
    mode->removeAllThumbnailItems();
    EXPECT_TRUE(listPaths().isEmpty());
    EXPECT_EQ(pane.countChanges, 5) << "only the current view reports removals";
}

TEST_F(AllModeView, SelectionByListPositionAndItsAnswers)
{
    fill({"a.jpg", "locked-x.jpg", "b.jpg", "c.jpg"});
    // Position 1 is locked and drops out. The answer comes back in ascending order as list
    // positions: c.jpg is 3, though it is the third shown photo.
    mode->selectThumbnailOfIndex({3, 0, 1});
    EXPECT_EQ(mode->selectedFileIndexArray(), (QList<qint64>{0, 3}));
    EXPECT_EQ(mode->selectedFilePathCnt(), 2);
    EXPECT_TRUE(mode->isSelectedThumbnail());
    QStringList selected = mode->selectedFilePathArray();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"a.jpg", "c.jpg"}));
}

TEST_F(AllModeView, ANarrowPaneLaysOutOneColumn)
{
    fill({"a.jpg", "b.jpg", "c.jpg"});
    QWidget* area = mode->modeWidget();
    const double cell = grid->widthOfThumbnail();
    struct Row {
        double paneWidth;
        qint64 columns;
    };
    area->show();
    // The pane's frame and scroller take a little of each width.
    for (const Row& row : {Row{cell + 10, 1}, Row{cell * 2 + 60, 2}, Row{cell * 3 + 60, 3}}) {
        SCOPED_TRACE(row.paneWidth);
        area->resize(int(row.paneWidth), 200);
        mode->calcThumbnailViewFrame();
        EXPECT_EQ(grid->xDisp(), row.columns);
        // Division rounded up: three photos in two columns give (3 + 2 - 1) / 2 = 2 rows.
        const qint64 rows = (3 + row.columns - 1) / row.columns;
        EXPECT_GE(grid->height(), int(rows * grid->heightOfThumbnail()));
    }
}

TEST_F(AllModeView, SpacePreviewsTheWholeListAtOnePhotoOrJustTheSelectedOnes)
{
    fill({"a.jpg", "locked-x.jpg", "b.jpg", "c.jpg"});
    QList<QVariantMap> posts;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Declared after posts, so it is destroyed first; its callback writes to that list by
    // reference.
    platform::ObserverGuard guard(center, center.addObserver(palettes::kSimplePreview, nullptr,
                                                             [&](const platform::Notification& note) {
                                                                 posts.append(note.userInfo);
                                                             }));
    grid->SimplePreView();
    EXPECT_TRUE(posts.isEmpty()) << "nothing selected";

    mode->selectThumbnailOfIndex({2});
    grid->SimplePreView();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.last().value(palettes::kPreviewFilePaths).toStringList(),
              (QStringList{"a.jpg", "locked-x.jpg", "b.jpg", "c.jpg"}));
    // The start index counts the locked photo too: b.jpg is at 2 in the previewed list.
    EXPECT_EQ(posts.last().value(palettes::kPreviewStartIndex).toLongLong(), 2);

    mode->selectThumbnailOfIndex({0, 3});
    grid->SimplePreView();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.last().value(palettes::kPreviewFilePaths).toStringList().size(), 2);
    EXPECT_EQ(posts.last().value(palettes::kPreviewStartIndex).toLongLong(), 0);
}

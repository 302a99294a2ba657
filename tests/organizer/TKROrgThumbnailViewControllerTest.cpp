/*
 * Exercises the organizer's photo list with fake mode views in place of real grids. Photos are
 * generated as small JPEGs, queued through the list's path queue and worked off until the list
 * settles; the checks then read the fake views, the list's buttons and tab, and the notifications
 * it posts. Later tests carry the photos further: out as records, into an album, through a section
 * file and back into a second list. Results can arrive after a call returns, so tests wait for
 * them before checking, and the last test destroys the list while a pass is under way.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "TestSupport.h"

#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "project/CProject.h"
#include "project/ProjectOrganizerServices.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>
#include <memory>

namespace {

using ItemPtr = TKROrgThumbnailModeView::ItemPtr;

// Reports a running collaboration. It takes effect where a test installs it through
// AppDelegateServices::Scoped, so one test can compare both behaviours of the same list.
struct CollaboratingListDelegate : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

// Holds one list over five fake views, indexed by view mode. Members are destroyed in reverse
// order, so the list goes before the temporary directory that holds its photos.
class TKROrgThumbnailViewControllerTest : public ::testing::Test {
protected:
    TKROrgThumbnailViewControllerTest()
    {
        // Fills m_views with the fakes behind the list, so tests can look at a mode's view without
        // asking the list for it.
        m_list = makeFakeOrgList(m_views);
        m_list->resize(600, 400);
    }

    // Writes list0.jpg, list1.jpg and so on into the temporary directory and returns their paths
    // in that order. A second call in the same test overwrites the files of the first.
    QStringList makePhotos(int count)
    {
        QStringList paths;
        QImage image(32, 24, QImage::Format_RGB32);
        for (int k = 0; k < count; ++k) {
            // The hue advances by 40 degrees and wraps at 360, so nine photos differ in colour and
            // the tenth (k = 9) is back at hue 0.
            image.fill(QColor::fromHsv(k * 40 % 360, 200, 200));
            const QString path = m_dir.filePath(QStringLiteral("list%1.jpg").arg(k));
            // A failed save is recorded with EXPECT because the ASSERT macros return without a
            // value and do not compile in a function that returns a list.
            EXPECT_TRUE(image.save(path, "JPEG"));
            paths.append(path);
        }
        return paths;
    }
    // Queues as the list's commands do and serves the worker's requests.
    void change(const std::function<void(organizer::ThumbnailPathQueue&)>& queue)
    {
        // The order matters: stop the current pass, queue the change, start a pass, then settle.
        // The checks after change() read the views directly and rely on the work being finished by
        // then.
        m_list->pathQueue().cancelOperateThumbnailItemThread();
        queue(m_list->pathQueue());
        m_list->pathQueue().operateThumbnailItem();
        settleOrgList(*m_list);
    }
    // Looks up the view by the selected mode, not by the shown tab. The two differ while the list
    // is empty, when the initial pane is on top but the chosen mode is kept.
    FakeOrgModeView& shown() { return *m_views[size_t(m_list->selectedThumbnailViewMode())]; }

    QTemporaryDir m_dir;
    std::array<FakeOrgModeView*, 5> m_views{};
    std::unique_ptr<TKROrgThumbnailViewController> m_list;
};

// Follows the list from empty to filled, back to empty and to filled again, checking that the
// chosen mode outlives the empty pane.
TEST_F(TKROrgThumbnailViewControllerTest, TheEmptyPaneStandsInForTheModeWhileTheListIsEmpty)
{
    EXPECT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kInitialTab);
    EXPECT_TRUE(m_list->thumbnailSlider()->isHidden());

    const QStringList photos = makePhotos(2);
    // The mode is chosen while the list is still empty, so it has to be remembered until the first
    // photos bring its view up.
    m_list->changeViewMode(TKROrgThumbnailViewController::kTagMode);
    change([&](auto& queue) { queue.addImages(photos); });
    EXPECT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kTagMode);
    EXPECT_FALSE(m_list->isShowInitial());
    EXPECT_FALSE(m_list->thumbnailSlider()->isHidden());
    EXPECT_FALSE(m_list->expandThumbnailButton()->isHidden());
    EXPECT_EQ(m_views[1]->items.size(), 2);
    EXPECT_TRUE(m_list->viewModeButton(1)->isChecked());
    EXPECT_FALSE(m_list->viewModeButton(0)->isChecked());
    // Photos are present but none is selected, so there is nothing to delete yet.
    EXPECT_FALSE(m_list->deleteButton()->isEnabled());

    change([&](auto& queue) { queue.removeImages(photos); });
    EXPECT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kInitialTab);
    EXPECT_TRUE(m_list->thumbnailSlider()->isHidden());
    EXPECT_TRUE(m_list->reduceThumbnailButton()->isHidden());
    // The shown tab went back to the initial pane, yet the selected mode is still the tag mode.
    // The next step depends on that.
    EXPECT_EQ(m_list->selectedThumbnailViewMode(), TKROrgThumbnailViewController::kTagMode);

    // No mode is set again here. One photo is enough to bring the tag view back.
    change([&](auto& queue) { queue.addImage(photos[1]); });
    EXPECT_EQ(m_list->shownTab(), TKROrgThumbnailViewController::kTagMode);
    EXPECT_EQ(m_views[1]->itemNames(), QStringList{QStringLiteral("list1.jpg")});
}

// Selects the first and third of three photos in view 0, switches to the folder mode and expects
// view 2 to take over photos, selection, active photo and delegate.
TEST_F(TKROrgThumbnailViewControllerTest, ModeSwitchesKeepTheListSelectionAndActivePhoto)
{
    const QStringList photos = makePhotos(3);
    change([&](auto& queue) { queue.addImages(photos); });
    m_views[0]->selectThumbnail({photos[0], photos[2]});
    // The fake's selection is handed to the list by hand, as a real view would report it to its
    // delegate.
    m_list->selectedThumbnails(m_views[0]->selectedThumbnail());
    EXPECT_TRUE(m_list->deleteButton()->isEnabled());
    // Two photos are selected and three are listed, so a 3 in the text is the total.
    EXPECT_TRUE(m_list->statusBar()->text().contains(QLatin1String("3"))) << m_list->statusBar()->text().toStdString();

    m_list->changeViewMode(TKROrgThumbnailViewController::kFolderMode);
    EXPECT_EQ(m_views[2]->items.size(), 3);
    EXPECT_EQ(m_views[2]->selectedFilePathArray(), (QStringList{photos[0], photos[2]}));
    // With photos 0 and 2 selected, the active one is the last of the selection.
    EXPECT_EQ(m_views[2]->activePath, photos[2]);
    // The delegate moves with the mode. The view that was left loses it, so it can no longer
    // report to the list.
    EXPECT_EQ(m_views[2]->delegate(), m_list.get());
    EXPECT_EQ(m_views[0]->delegate(), nullptr);
    EXPECT_TRUE(m_views[2]->isActive);
    EXPECT_FALSE(m_views[0]->isActive);
}

// A double click toggles between the expanded view and the mode before it. The rows run on one
// list, so each starts in the mode the previous row ended in.
TEST_F(TKROrgThumbnailViewControllerTest, DoubleClickLeavesTheExpandedViewForTheModeItCameFrom)
{
    makePhotos(1);
    change([&](auto& queue) { queue.addImage(m_dir.filePath(QStringLiteral("list0.jpg"))); });
    // The modes in before are applied in order; expected is the mode after the expanded view has
    // been left by a double click.
    struct Row {
        const char* name;
        std::vector<int> before;
        int expected;
    };
    // The second row begins in mode 1, left by the first row, and switches to 3 twice. Leaving
    // must lead to 0: the repeated switch may not make the expanded view its own way back.
    const std::vector<Row> rows = {
        {"from the tag view", {1}, 1},
        {"expanded twice", {3, 3}, 0},
        {"from the folder view", {2}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int mode : row.before)
            m_list->changeViewMode(mode);
        // The second row is already expanded here. Another double click would leave the view
        // before the check below.
        if (m_list->selectedThumbnailViewMode() != TKROrgThumbnailViewController::kExpandMode)
            m_list->changeViewModeOfDoubleClick();
        EXPECT_EQ(m_list->selectedThumbnailViewMode(), TKROrgThumbnailViewController::kExpandMode);
        m_list->changeViewModeOfDoubleClick();
        EXPECT_EQ(m_list->selectedThumbnailViewMode(), row.expected);
        EXPECT_EQ(shown().items.size(), 1);
    }
}

// Counts three notifications to tell apart a new active photo, a repeated selection, a forced
// announcement and an emptied selection.
TEST_F(TKROrgThumbnailViewControllerTest, TheActivePhotoIsAnnouncedOnceAndForceMakesANewPreview)
{
    const QStringList photos = makePhotos(2);
    change([&](auto& queue) { queue.addImages(photos); });
    auto& center = platform::NotificationCenter::defaultCenter();
    int active = 0;
    int selections = 0;
    // Previews are awaited by polling instead of being checked at once, and the atomic counter
    // allows the handler to run on another thread.
    std::atomic<int> previews{0};
    // Observers are added after the photos have settled, so notifications from loading are not
    // counted. The guards are declared after the counters their handlers capture and are therefore
    // destroyed before them.
    platform::ObserverGuard activeGuard(center, center.addObserver(organizer::kOrgActiveThumbnailChanged, m_list.get(),
                                                                   [&](const platform::Notification&) { ++active; }));
    platform::ObserverGuard selectGuard(center, center.addObserver(organizer::kOrgSelectThumbnailChanged, m_list.get(),
                                                                   [&](const platform::Notification&) { ++selections; }));
    platform::ObserverGuard previewGuard(center, center.addObserver(organizer::kOrgPreviewImageCreated, m_list.get(),
                                                                    [&](const platform::Notification& n) {
                                                                        // A notification that carries a null image does not
                                                                        // count as a preview.
                                                                        if (!n.userInfo.value(organizer::kOrgImageKey).value<QImage>().isNull())
                                                                            ++previews;
                                                                    }));
    const ItemPtr item = m_views[0]->items[1];
    m_list->selectedThumbnails({item});
    EXPECT_EQ(active, 1);
    EXPECT_EQ(m_list->createdImagePath(), photos[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return previews.load() == 1; }));

    // Selecting the same item again posts a selection change, but the active photo is unchanged:
    // active stays at 1 while selections reaches 2.
    m_list->selectedThumbnails({item});
    EXPECT_EQ(active, 1);
    EXPECT_EQ(selections, 2);

    // The second argument forces the announcement for an unchanged photo, which raises active to 2
    // and produces a second preview.
    m_list->postChangedActiveThumbnail(item, true);
    EXPECT_EQ(active, 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return previews.load() == 2; }));

    // An empty selection is a change too: from a photo to none. It raises active to 3 and clears
    // the preview's path.
    m_list->selectedThumbnails({});
    EXPECT_EQ(active, 3);
    EXPECT_TRUE(m_list->createdImagePath().isEmpty());
}

// Pages refer to a placed photo by its original path, although its file path is the cache copy. A
// photo that is not placed is known by its file path.
TEST_F(TKROrgThumbnailViewControllerTest, PagesCountUsesAndMarkThePhotosOfTheActivePage)
{
    auto placed = std::make_shared<TKROrgThumbnailItem>();
    placed->setFilePath(QStringLiteral("/cache/c1.jpg"));
    placed->setOriginalPath(QStringLiteral("/user/a.jpg"));
    placed->setLayoutFlag(true);
    auto plain = std::make_shared<TKROrgThumbnailItem>();
    plain->setFilePath(QStringLiteral("/user/b.jpg"));

    auto& center = platform::NotificationCenter::defaultCenter();
    // Two additions and one removal of the same item leave 1 + 1 - 1 = 1 use, counted under
    // /user/a.jpg. The other photo was not posted and counts 0.
    for (bool add : {true, true, false})
        center.post(organizer::kOrgPageThumbnailChanged, nullptr,
                    {{organizer::kOrgAddKey, add}, {platform::kNotificationObjectKey, QVariant::fromValue(ItemPtr(placed))}});
    EXPECT_EQ(m_list->usedCountOnPageThumbnail(QStringLiteral("/user/a.jpg")), 1);
    EXPECT_EQ(m_list->usedCountOnPageThumbnail(QStringLiteral("/user/b.jpg")), 0);

    // Replaces the photos of the active page. Afterwards the placed photo is found by its original
    // path and not by /cache/c1.jpg.
    center.post(organizer::kOrgActivePageChanged, nullptr,
                {{organizer::kOrgThumbnailItemsKey,
                  QVariant::fromValue(TKROrgThumbnailModeView::ItemList{placed, plain})}});
    EXPECT_TRUE(m_list->containActivePageThumbnail(QStringLiteral("/user/a.jpg")));
    EXPECT_TRUE(m_list->containActivePageThumbnail(QStringLiteral("/user/b.jpg")));
    EXPECT_FALSE(m_list->containActivePageThumbnail(QStringLiteral("/cache/c1.jpg")));
}

// Feeds album records into the list, reads them back, and repeats the rebuild during a
// collaboration, where other rules hold.
TEST_F(TKROrgThumbnailViewControllerTest, RecordsGoInAndComeBackWithBothPathsForPlacedPhotos)
{
    const QStringList photos = makePhotos(3);
    // Each record carries the keyword k, so the checks below can tell when keywords are passed on
    // and when they are left out.
    const auto record = [](const QString& original, const QString& cache, int rotation) {
        auto data = std::make_shared<TKROrganizerData>();
        data->setOriginalPath(original);
        data->setCachePath(cache);
        data->setRotation(rotation);
        data->setPirolexKeywords(QStringList{QStringLiteral("k")});
        return QVariant::fromValue(data);
    };
    TKRAlbumObject album;
    // The second record has an original path that was not created here and a cache copy that was,
    // so the list has to show list1.jpg from the cache path.
    album.setOrganizerThumbnailDatas({record(photos[0], QString(), 90), record(QStringLiteral("/user/x.jpg"), photos[1], 180),
                                      record(photos[2], QString(), 0)});
    m_list->setInitialOrgData(album);
    settleOrgList(*m_list);
    EXPECT_EQ(shown().itemNames(), (QStringList{"list0.jpg", "list1.jpg", "list2.jpg"}));
    // Outside a collaboration the rebuild leaves the album's own records in place.
    EXPECT_EQ(album.organizerThumbnailDatas().size(), 3);

    // The organizer places the second photo from its cache copy.
    shown().items[1]->setLayoutFlag(true);
    // With the layout flag set, the item needs its original path as well, because its record is to
    // name both files.
    shown().items[1]->setOriginalPath(QStringLiteral("/user/x.jpg"));
    const auto records = m_list->currentThumbnailInfo();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0]->originalPath(), photos[0]);
    // An unplaced photo is recorded by one path: its file becomes the original path and the cache
    // path stays empty.
    EXPECT_TRUE(records[0]->cachePath().isEmpty());
    EXPECT_EQ(records[0]->rotation(), 90);
    EXPECT_TRUE(records[0]->isUsedExifRotation());
    // The incoming record had a keyword, but outside a collaboration none is written to the
    // outgoing one.
    EXPECT_FALSE(records[0]->prxKeywords().has_value());
    EXPECT_EQ(records[1]->originalPath(), QStringLiteral("/user/x.jpg"));
    EXPECT_EQ(records[1]->cachePath(), photos[1]);
    EXPECT_EQ(records[1]->rotation(), 180);

    // In a collaboration the cache records of an earlier session end the rebuild.
    CollaboratingListDelegate collaborating;
    AppDelegateServices::Scoped delegate(&collaborating);
    m_list->setInitialOrgData(album);
    settleOrgList(*m_list);
    // The first record has no cache path and is taken; the second has one and stops the rebuild.
    // The third would qualify but is not reached, so one photo remains, and the album's records
    // are emptied.
    EXPECT_EQ(shown().itemNames(), QStringList{"list0.jpg"});
    EXPECT_TRUE(album.organizerThumbnailDatas().isEmpty());
    const auto collaborated = m_list->currentThumbnailInfo();
    ASSERT_EQ(collaborated.size(), 1);
    // During a collaboration the keyword survives the way through the list.
    EXPECT_EQ(collaborated[0]->prxKeywords().value_or(QStringList()), QStringList{QStringLiteral("k")});
}

// The album's organizer records as the application keeps them.
struct AlbumRecordsOrganizer : ProjectOrganizerServices {
    // Unpacks the album's variants into typed pointers. The records are shared with the album, not
    // copied, so a change to one is visible on both sides.
    Records organizerThumbnailDatas(const TKRAlbumObject& album) const override
    {
        Records records;
        for (const QVariant& value : album.organizerThumbnailDatas())
            records.append(value.value<std::shared_ptr<TKROrganizerData>>());
        return records;
    }
    void setOrganizerThumbnailDatas(TKRAlbumObject& album, const Records& photos) override
    {
        QVariantList values;
        for (const auto& photo : photos)
            values.append(QVariant::fromValue(photo));
        album.setOrganizerThumbnailDatas(values);
    }
};

// Takes photos from one list through records, an album and a section file into a second list, and
// expects the same paths and rotations in the same order.
TEST_F(TKROrgThumbnailViewControllerTest, AListHandedBackThroughAProjectFileRebuildsTheSamePhotos)
{
    const QStringList photos = makePhotos(3);
    change([&](auto& queue) {
        queue.addImage(photos[0], QString(), 90);
        queue.addImage(photos[1], QString(), 0);
        queue.addImage(photos[2], QString(), 270);
    });
    AlbumRecordsOrganizer organizer;
    ProjectOrganizerServices::Scoped installed(&organizer);
    auto saved = std::make_shared<TKRAlbumObject>();
    organizer.setOrganizerThumbnailDatas(*saved, m_list->currentThumbnailInfo());

    const QString section = m_dir.filePath(QStringLiteral("organizer-section"));
    const int fd = ::open(qPrintable(section), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    CProject writer;
    writer.m_album = saved;
    // The returned size is needed again for reading, as the reader is told how many bytes belong
    // to the section. The descriptor is shared, so it is rewound before the reader starts.
    const qint64 size = writer.SaveOrganizerThumnailData("", fd);
    ASSERT_GT(size, 0);
    ::lseek(fd, 0, SEEK_SET);
    CProject reader;
    reader.m_album = std::make_shared<TKRAlbumObject>();
    ASSERT_TRUE(reader.SetOrganizerThumbnailData(fd, quint64(size)));
    ::close(fd);
    // The photos are an optional value. It has to be engaged before it is dereferenced below.
    ASSERT_TRUE(reader.m_organizerThumbData.m_organizerPhotos.has_value());
    organizer.setOrganizerThumbnailDatas(*reader.m_album, *reader.m_organizerThumbData.m_organizerPhotos);

    TKROrgThumbnailViewController::ModeViews views;
    std::array<FakeOrgModeView*, 5> reopened{};
    for (size_t k = 0; k < views.size(); ++k) {
        auto view = std::make_unique<FakeOrgModeView>();
        // The raw pointer is taken before ownership moves into the array the new list receives;
        // afterwards it is the test's way to the fake.
        reopened[k] = view.get();
        views[k] = std::move(view);
    }
    TKROrgThumbnailViewController list(std::move(views));
    list.setInitialOrgData(*reader.m_album);
    settleOrgList(list);
    ASSERT_EQ(reopened[0]->items.size(), photos.size());
    QStringList paths;
    QList<qint64> rotations;
    for (const ItemPtr& item : reopened[0]->items) {
        paths.append(item->filePath());
        rotations.append(item->rotate());
    }
    EXPECT_EQ(paths, photos);
    EXPECT_EQ(rotations, (QList<qint64>{90, 0, 270}));
}

// Covers destruction in the middle of a pass: it has to end within five seconds and no preview may
// be posted later.
TEST_F(TKROrgThumbnailViewControllerTest, DestroyingTheListMidPassJoinsEveryThreadAndPostsNothingAfterwards)
{
    const QStringList photos = makePhotos(60);
    auto& center = platform::NotificationCenter::defaultCenter();
    std::atomic<int> previews{0};
    platform::ObserverGuard previewGuard(center, center.addObserver(organizer::kOrgPreviewImageCreated, nullptr,
                                                                    [&](const platform::Notification&) { ++previews; }));
    // The queue is driven directly because change() would wait until the pass is over.
    m_list->pathQueue().addImages(photos);
    m_list->pathQueue().operateThumbnailItem();
    // Once the first item is in the view, the pass is known to have started, and there is an item
    // to request a full-size image for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !m_views[0]->items.isEmpty(); }));
    m_list->createFullSizeImage(m_views[0]->items[0]);
    // A mode switch still queued when the list goes is not made.
    m_views[0]->items.clear();
    m_views[0]->countChanged();
    QElapsedTimer timer;
    timer.start();
    m_list.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    // The count is taken after the list is gone. The condition below does not come true, so the
    // wait runs its 200 ms and gives a late post time to show up.
    const int seen = previews.load();
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(previews.load(), seen);
}

} // namespace

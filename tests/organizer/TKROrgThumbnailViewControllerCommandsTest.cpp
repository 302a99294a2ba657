/*
 * Runs the photo list's commands, mostly against fake views that record the calls they receive:
 * turning, deleting, refreshing, searching, sorting, sizing and context menus. The usual path is
 * to write small JPEG files, add them, let the list settle, clear what adding left behind and only
 * then run the command under test. Results are read after settle where the list may still be
 * working. The context menu test puts in a grid with fixed geometry, so each click height has a
 * known meaning, and the last test sends mouse events to a real view.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "TestSupport.h"

#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/MouseOverButton.h"
#include "organizer/TKROrgThumbnailAllModeView.h"
#include "platform/LocalizedStrings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ItemPtr = TKROrgThumbnailModeView::ItemPtr;

struct CommandsCollaboratingDelegate : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

class OrgListCommandsTest : public ::testing::Test {
protected:
    OrgListCommandsTest()
    {
        m_list = makeFakeOrgList(m_views);
    }

    // Every file gets the same picture, so the files are equally long, which the sort test needs
    // to reach its tie on size. Paths come back in the order of the names.
    QStringList makePhotos(const QStringList& names)
    {
        QStringList paths;
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        for (const QString& name : names) {
            const QString path = m_dir.filePath(name);
            EXPECT_TRUE(image.save(path, "JPEG"));
            paths.append(path);
        }
        return paths;
    }
    void settle() { settleOrgList(*m_list); }
    FakeOrgModeView& grid() { return *m_views[0]; }
    ItemPtr itemOf(const QString& path)
    {
        for (const ItemPtr& item : grid().items)
            if (item->filePath() == path)
                return item;
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::array<FakeOrgModeView*, 5> m_views{};
    std::unique_ptr<TKROrgThumbnailViewController> m_list;
};

QByteArray orgCommandsDigest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST_F(OrgListCommandsTest, FourLeftTurnsComeBackAndLeaveTheFileAlone)
{
    const QStringList photos = makePhotos({QStringLiteral("turn.jpg")});
    m_list->addThumbnails(photos);
    settle();
    const QByteArray before = orgCommandsDigest(photos[0]);
    // Adding photos may have marked the list as edited; the mark is cleared so that the one
    // checked below must come from turning.
    m_list->cancelEdited();
    grid().selectThumbnail(photos);
    const qint64 start = itemOf(photos[0])->rotate();

    m_list->turnLeft();
    // A left turn adds 270 instead of taking away 90, which keeps the value from going below zero:
    // from 0 it goes to 270, 180, 90 and back to 0.
    EXPECT_EQ(itemOf(photos[0])->rotate(), (start + 270) % 360);
    EXPECT_TRUE(m_list->isEdited());
    for (int k = 0; k < 3; ++k)
        m_list->turnLeft();
    settle();
    EXPECT_EQ(itemOf(photos[0])->rotate() % 360, start);
    EXPECT_EQ(orgCommandsDigest(photos[0]), before);

    // Without a selection nothing is marked.
    m_list->cancelEdited();
    grid().selectThumbnail({});
    m_list->turnRight();
    settle();
    EXPECT_FALSE(m_list->isEdited());
}

TEST_F(OrgListCommandsTest, DeleteAllKeepsPhotosOnPagesAndRemovesHiddenOnes)
{
    const QStringList photos =
        makePhotos({QStringLiteral("used.jpg"), QStringLiteral("free.jpg"), QStringLiteral("hidden.jpg")});
    m_list->addThumbnails(photos);
    settle();
    // A second item with the same path stands for the photo on a page, so the list has to know it
    // by path and not by object.
    auto placed = std::make_shared<TKROrgThumbnailItem>();
    placed->setFilePath(photos[0]);
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrgPageThumbnailChanged, nullptr,
        {{organizer::kOrgAddKey, true}, {platform::kNotificationObjectKey, QVariant::fromValue(ItemPtr(placed))}});
    // The filter hides free.jpg and hidden.jpg. Deleting all still takes them, so what saves a
    // photo is being on a page, not being shown or hidden.
    m_list->filterTextField()->setText(QStringLiteral("used"));
    settle();
    ASSERT_FALSE(m_list->isVisibleThumbnail(*itemOf(photos[2])));

    m_list->deleteAll();
    settle();
    EXPECT_EQ(grid().itemNames(), QStringList{QStringLiteral("used.jpg")});
}

TEST_F(OrgListCommandsTest, RefreshRemovesTheVanishedAndReloadsTheFirstChanged)
{
    const QStringList photos =
        makePhotos({QStringLiteral("r1.jpg"), QStringLiteral("r2.jpg"), QStringLiteral("r3.jpg")});
    m_list->addThumbnails(photos);
    settle();
    grid().selectThumbnail(photos);
    // Only the command reports here, not the folder watcher.
    m_list->fileObserver().setDelegate(nullptr);
    ASSERT_TRUE(QFile::remove(photos[0]));
    // Two minutes ahead is enough to differ from the time of writing on a file system with coarse
    // time stamps too.
    const QDateTime later = QDateTime::currentDateTime().addSecs(120);
    for (const QString& path : {photos[1], photos[2]}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    }
    grid().calls.clear();

    m_list->updateFolder();
    settle();
    EXPECT_EQ(grid().callsOf(QStringLiteral("remove")), QStringList{QStringLiteral("r1.jpg")});
    // r3.jpg changed as well but is not reloaded: one refresh reloads only the first changed
    // photo, while r1.jpg is removed for being gone.
    EXPECT_EQ(grid().callsOf(QStringLiteral("reload")), QStringList{QStringLiteral("r2.jpg")});
}

TEST_F(OrgListCommandsTest, WatcherAndKeywordNoticesReloadOrRemove)
{
    const QStringList photos = makePhotos({QStringLiteral("w1.jpg"), QStringLiteral("w2.jpg"), QStringLiteral("w3.jpg")});
    m_list->addThumbnails(photos);
    settle();
    grid().calls.clear();
    // The reports are sent by hand; the real watcher stays out of it.
    m_list->fileObserver().setDelegate(nullptr);
    ASSERT_TRUE(QFile::remove(photos[1]));
    m_list->watcher(nullptr, QStringLiteral("WatchingRenewFile"), photos[0]);
    // A delete report is checked against the disk: w2.jpg is really gone and leaves the list,
    // while w3.jpg, reported the same way below, still exists and stays.
    m_list->watcher(nullptr, QStringLiteral("WatchingDeleteFile"), photos[1]);
    // Replaced in one step: the file is there again.
    m_list->watcher(nullptr, QStringLiteral("WatchingDeleteFile"), photos[2]);
    m_list->watcher(nullptr, QStringLiteral("WatchingAddFile"), photos[2]);
    platform::NotificationCenter::defaultCenter().post(organizer::kOrgKeywordReplacedNotification, nullptr,
                                                       {{organizer::kOrgFilePathKey, photos[2]}});
    settle();
    // Three reports name w3.jpg, a delete, an add and a keyword change, yet one reload comes out
    // of them.
    EXPECT_EQ(grid().callsOf(QStringLiteral("reload")), (QStringList{QStringLiteral("w1.jpg"), QStringLiteral("w3.jpg")}));
    EXPECT_EQ(grid().callsOf(QStringLiteral("remove")), QStringList{QStringLiteral("w2.jpg")});
}

TEST_F(OrgListCommandsTest, SearchTypesAndTheBracketedCollaborationTest)
{
    const QString label = platform::localized(QStringLiteral("STR_PIROLEX_LABEL_KEYWORD")) +
                          platform::localized(QStringLiteral("STR_PIROLEX_LABEL_RED"));
    TKROrgThumbnailItem photo;
    photo.setFilePath(QStringLiteral("/photos/img_0001.jpg"));
    photo.setPropertyIPTCKeywords(QStringList{QStringLiteral("Beach"), QStringLiteral("[blue]")});
    // Kept apart from the photo's own keywords. The bracketed colour typed below finds this label
    // only during a collaboration; outside one the brackets are ordinary characters, as in [blue].
    photo.setPirolexKeywords(QStringList{label});
    TKROrgThumbnailItem other;
    other.setFilePath(QStringLiteral("/photos/dsc.jpg"));

    struct Row {
        const char* name;
        bool collaborating;
        int type;
        QString text;
        bool photoShown;
        bool otherShown;
    };
    const QString redTyped = QStringLiteral("[") + platform::localized(QStringLiteral("STR_PIROLEX_LABEL_RED")).toUpper() +
                             QStringLiteral("]");
    // The types are 0 for names, 1 for keywords and 2 for both; 7, an unknown one, filters
    // nothing. Matching ignores case and takes parts of words, as BEA finds Beach.
    const std::vector<Row> rows = {
        {"empty text shows all", false, 0, QString(), true, true},
        {"name in any case", false, 0, QStringLiteral("IMG"), true, false},
        {"name type ignores keywords", false, 0, QStringLiteral("beach"), false, false},
        {"keyword type", false, 1, QStringLiteral("BEA"), true, false},
        {"brackets literal outside a collaboration", false, 1, QStringLiteral("[BLUE]"), true, false},
        {"label outside a collaboration is no keyword", false, 1, redTyped, false, false},
        {"label in a collaboration, any case", true, 1, redTyped, true, false},
        {"both", false, 2, QStringLiteral("dsc"), false, true},
        {"unknown type shows all", false, 7, QStringLiteral("zzz"), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandsCollaboratingDelegate collaborating;
        // Declared after the delegate, so that it is destroyed first in each round and does not
        // outlive the delegate it refers to. Rows outside a collaboration leave it empty.
        std::optional<AppDelegateServices::Scoped> installed;
        if (row.collaborating)
            installed.emplace(&collaborating);
        m_list->selectedSearchMenu(row.type);
        m_list->filterTextField()->setText(row.text);
        EXPECT_EQ(m_list->isVisibleThumbnail(photo), row.photoShown);
        EXPECT_EQ(m_list->isVisibleThumbnail(other), row.otherShown);
    }
    // Only the chosen type carries the check mark.
    m_list->selectedSearchMenu(2);
    QList<bool> checks;
    for (QAction* item : m_list->searchMenu()->actions())
        checks.append(item->isChecked());
    EXPECT_EQ(checks, (QList<bool>{false, false, true}));
}

TEST_F(OrgListCommandsTest, EqualSizesSortByNameAndDescendingReversesAll)
{
    const QStringList photos = makePhotos({QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("c.jpg")});
    QList<std::shared_ptr<TKROrgThumbnailItem>> items;
    for (const QString& path : photos) {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setImageFilePath(path);
        items.append(item);
    }
    ASSERT_EQ(items[0]->fileSize(), items[1]->fileSize());
    // The list's own comparison orders a list the way the grids place items.
    const auto placeAll = [&] {
        QList<std::shared_ptr<TKROrgThumbnailItem>> placed;
        for (const auto& item : items) {
            qsizetype at = 0;
            // No answer from the comparison counts as going behind, so such an item ends up after
            // those already placed. Ascending, b is placed, a stops in front of it and c passes
            // both: a, b, c.
            while (at < placed.size() && m_list->isBackwordThumbnailItem(*item, *placed[at]).value_or(true))
                ++at;
            placed.insert(at, item);
        }
        QStringList names;
        for (const auto& item : placed)
            names.append(item->fileName());
        return names;
    };
    m_list->selectedSortMenu(TKROrgThumbnailItem::SortFileSize);
    EXPECT_EQ(placeAll(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    m_list->changeSortOrder();
    EXPECT_FALSE(m_list->isAscend());
    EXPECT_EQ(m_list->changeSortOrderButton()->toolTip(), platform::localized(QStringLiteral("STR_ORG_SORT_DESCENDING")));
    // Descending turns the tie-break by name round too, not just the sizes.
    EXPECT_EQ(placeAll(), (QStringList{QStringLiteral("c.jpg"), QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}));
}

TEST_F(OrgListCommandsTest, SliderGivesTheSizeFactorAndInfoToggles)
{
    foundation::ImageSlider* slider = m_list->thumbnailSlider();
    slider->setRange(0, 100);
    // 250 is cut to the slider's top of 100. The factor is 0.5 plus a hundredth of the rate: 100
    // gives 1.5, 10 gives 0.6 and 20 gives 0.7, with 10 as one step of reducing or expanding. Each
    // check reads another view, since the size also goes to views that are not shown.
    m_list->setThumbnailRate(250);
    EXPECT_EQ(m_list->thumbnailRate(), 100);
    EXPECT_DOUBLE_EQ(m_views[1]->sizeRate, 1.5);
    m_list->setThumbnailRate(20);
    m_list->reduceThumbnail();
    EXPECT_EQ(m_list->thumbnailRate(), 10);
    EXPECT_DOUBLE_EQ(m_views[3]->sizeRate, 0.6);
    m_list->expandThumbnail();
    EXPECT_DOUBLE_EQ(m_views[0]->sizeRate, 0.7);

    ASSERT_TRUE(m_list->isShowInfo());
    m_list->showInfo();
    EXPECT_FALSE(m_list->isShowInfo());
    EXPECT_FALSE(m_views[2]->infoShown);
    m_list->showInfo();
    EXPECT_TRUE(m_views[2]->infoShown);

    ASSERT_TRUE(m_list->pathQueue().showExif());
    m_list->showExif();
    EXPECT_FALSE(m_list->pathQueue().showExif());
}

} // namespace

namespace {

// A category grid of two categories, each frame 100 points high with a
// 20-point header tag at its top; photos lie in the frames' lower halves.
struct FakeCategoryGrid : organizer::OrgContextMenuGrid {
    QPointF gridPointFromGlobal(const QPoint& global) const override { return QPointF(global); }
    // Photos start halfway down a frame: y 60 gives photosUnderClick, y 30 gives 0.
    qint64 selectForContextMenu(const QPointF& point) override
    {
        return int(point.y()) % 100 >= 50 ? photosUnderClick : 0;
    }
    bool hasCategories() const override { return true; }
    int categoryFrameIndexOfPoint(const QPointF& point) const override { return std::min(int(point.y()) / 100, 1); }
    // -1 means that the point is in no header tag: y 105 leaves 5 and hits tag 1, y 30 misses.
    int categoryTabIndexOfPoint(const QPointF& point) const override
    {
        return int(point.y()) % 100 < 20 ? std::min(int(point.y()) / 100, 1) : -1;
    }
    QString categoryNameOfIndex(int index) const override
    {
        return index == 0 ? QStringLiteral("Beach") : QStringLiteral("Hills");
    }
    int selectThumbnailCountForCategoryIndex(int index) const override { return index == 1 ? 2 : 0; }
    void deleteThumbnailOfIndex(int index) override { deleted.append(index); }
    qint64 photosUnderClick = 1;
    QList<int> deleted;
};

// Hidden entries are left out, so a position in this list is also one in actions() only while
// nothing before it is hidden. Separators show as a dash.
QStringList orgMenuVisibleTitles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* item : menu->actions())
        if (item->isVisible())
            titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

TEST_F(OrgListCommandsTest, ContextMenusFollowWhereTheClickLands)
{
    FakeCategoryGrid categories;
    // The view gets a plain pointer to a local object that the fixture's views outlive, so the end
    // of the test has to set it back to null.
    m_views[1]->menuGrid = &categories;
    const QStringList photos = makePhotos({QStringLiteral("m1.jpg")});
    m_list->addThumbnails(photos);
    settle();
    m_list->changeViewMode(TKROrgThumbnailViewController::kTagMode);
    const auto menuAt = [&](int y) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, y), QPoint(5, y));
        return m_list->makeMenu(&event);
    };

    // On the second category's header tag.
    EXPECT_EQ(menuAt(105), m_list->categoryMenu());
    EXPECT_EQ(m_list->selectTabIndex(), 1);
    const QStringList categoryTitles = orgMenuVisibleTitles(m_list->categoryMenu());
    EXPECT_FALSE(categoryTitles.contains(platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_MENU_OPEN_FOLDER"))));
    EXPECT_TRUE(categoryTitles.last().contains(QStringLiteral("Hills")));
    EXPECT_TRUE(m_list->categoryMenu()->actions()[1]->isEnabled());

    // Empty space of the first category's frame: the grid menu names it.
    EXPECT_EQ(menuAt(30), m_list->gridMenu());
    EXPECT_EQ(m_list->selectTabIndex(), 0);
    const QStringList gridTitles = orgMenuVisibleTitles(m_list->gridMenu());
    EXPECT_TRUE(gridTitles[gridTitles.size() - 2].contains(QStringLiteral("Beach")));
    EXPECT_TRUE(m_list->gridMenu()->actions()[1]->isChecked());
    EXPECT_FALSE(m_list->gridMenu()->actions()[0]->isChecked());
    // Second to last is the entry that names Beach. Triggering it must reach the grid with index
    // 0, from the latest click, and not with the 1 left by the click on Hills.
    m_list->gridMenu()->actions()[gridTitles.size() - 2 + 0]->trigger();
    EXPECT_EQ(categories.deleted, QList<int>{0});

    // Photos under the click: the photo menu; the file location only for one.
    EXPECT_EQ(menuAt(60), m_list->photoMenu());
    const auto locationItem = [&] {
        for (QAction* item : m_list->photoMenu()->actions())
            if (item->text() == platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_MENU_OPEN_FILE_LOCATION")))
                return item;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(locationItem());
    EXPECT_TRUE(locationItem()->isEnabled());
    categories.photosUnderClick = 3;
    // The menu is made again, because whether the entry can be used is settled when the menu is
    // made for a click, not when the count changes.
    menuAt(60);
    EXPECT_FALSE(locationItem()->isEnabled());

    // A view without a grid offers nothing.
    m_views[1]->menuGrid = nullptr;
    EXPECT_EQ(menuAt(60), nullptr);
}

} // namespace

namespace {

TEST(OrgListGridMenusTest, MetaLeftPressOpensThePhotoOrGridMenu)
{
    QTemporaryDir dir;
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString photo = dir.filePath(QStringLiteral("menu.jpg"));
    ASSERT_TRUE(image.save(photo, "JPEG"));
    TKROrgThumbnailAllModeView* grid = nullptr;
    TKROrgThumbnailViewController::ModeViews views;
    views[0] = TKROrgThumbnailAllModeView::makeModeView(&grid);
    TKROrgThumbnailViewController list(std::move(views));
    list.resize(900, 600);
    list.show();
    list.addThumbnails({photo});
    // Waits up to ten seconds: the photo has to be in the grid and the list has to accept
    // operations before a press can be aimed at anything.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return list.isCanOperateThumbnail() && list.shownTab() == 0 && grid->viewArray().size() == 1;
        },
        10000));
    // Brings the frames up to date, as the first press is aimed by backRect.
    grid->calcThumbnailViewFrame();

    // sendEvent delivers at once, so the menus can be checked on the next line without running the
    // event loop. On macOS Qt reports the Control key as Meta, which makes this the usual click
    // for a context menu there.
    const auto press = [&](const QPointF& at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::MetaModifier);
        QCoreApplication::sendEvent(grid, &event);
    };
    press(grid->viewArray()[0]->thumbnailDisps().backRect.center());
    EXPECT_TRUE(list.photoMenu()->isVisible());
    list.photoMenu()->hide();
    // With one photo in the grid the lower right corner is empty space. The photo menu was hidden
    // before, so finding it visible now would mean that this press opened it.
    press(QPointF(grid->width() - 5, grid->height() - 5));
    EXPECT_TRUE(list.gridMenu()->isVisible());
    EXPECT_FALSE(list.photoMenu()->isVisible());
    list.gridMenu()->hide();
}

} // namespace

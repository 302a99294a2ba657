/*
 * Drives the keyword grid and the folder grid, first alone and then inside the photo list. The
 * keyword tests put items straight into a grid whose delegate and observers only count and record,
 * so a check reads either the grid's groups or what it sent out. A photo with several keywords
 * stands in several groups, and much of the checking is that it still counts as one path when
 * listed or deleted. The last test writes real JPEG files and lets the list settle after each
 * change of mode before reading its grids.
 */
#include "organizer/TKROrgThumbnailFolderModeView.h"
#include "organizer/TKROrgThumbnailTagModeView.h"

#include "FakeOrgModeView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/IslFilter.h"
#include "organizer/TKROrgThumbnailAllModeView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what the grid hands over and removes nothing from it, so after a Delete key the grid
// still holds its photos and its selection.
struct TagViewDelegate : TKROrgBaseThumbnailViewDelegate {
    void removeThumbnails(const QStringList& paths) override { removed.append(paths); }
    void changedThumbnailCount() override { ++countChanges; }
    QList<QStringList> removed;
    int countChanges = 0;
};

// Feeds a key press straight to the grid's key handler, past focus and event dispatch, and passes
// on its answer.
struct KeyedTagView : TKROrgThumbnailTagModeView {
    using TKROrgThumbnailTagModeView::TKROrgThumbnailTagModeView;
    bool key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        return performKeyEquivalent(&event);
    }
};

std::shared_ptr<TKROrgThumbnailItem> taggedPhoto(const QString& path, const std::optional<QStringList>& keywords)
{
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setFilePath(path);
    item->setPropertyIPTCKeywords(keywords);
    return item;
}

// The window is the grid's parent and owns it, so m_grid is a plain pointer that is not deleted
// here. The grid is active from the start; a test that needs the inactive state switches it off
// itself.
class TKROrgThumbnailTagModeViewTest : public ::testing::Test {
protected:
    TKROrgThumbnailTagModeViewTest()
    {
        m_window.resize(700, 500);
        m_grid = new KeyedTagView(&m_window);
        m_grid->setDelegate(&m_delegate);
        m_grid->setActiveModeView(true);
        m_window.show();
        auto& center = platform::NotificationCenter::defaultCenter();
        m_selectObserver = platform::ObserverGuard(
            center, center.addObserver(foundation::kSelectThumbnail, m_grid,
                                       [this](const platform::Notification&) { ++m_selectPosts; }));
        m_previewObserver = platform::ObserverGuard(
            center, center.addObserver(palettes::kSimplePreview, m_grid,
                                       [this](const platform::Notification& n) { m_previews.append(n.userInfo); }));
    }
    QStringList names() const
    {
        QStringList list;
        for (const TKRCategory& category : m_grid->viewCategoryArray())
            list.append(category.category());
        return list;
    }

    QWidget m_window;
    TagViewDelegate m_delegate;
    KeyedTagView* m_grid = nullptr;
    int m_selectPosts = 0;
    QList<QVariantMap> m_previews;
    // Declared after the counters their callbacks write to: members are destroyed in reverse
    // order, so the observers end before the counters and the grid do.
    platform::ObserverGuard m_selectObserver;
    platform::ObserverGuard m_previewObserver;
};

TEST_F(TKROrgThumbnailTagModeViewTest, KeywordsFormGroupsWithCopies)
{
    const auto photo = taggedPhoto(QStringLiteral("/p/one.jpg"), QStringList{"b", "A", "a"});
    m_grid->addThumbnailItem(photo);
    // Matched with case, ordered without: A before a, both before b.
    EXPECT_EQ(names(), (QStringList{"A", "a", "b"}));
    // The photo's own item goes under b, the keyword listed first, although b sorts last; the
    // groups before it hold items made for them.
    EXPECT_EQ(m_grid->viewCategoryArray().at(2).viewArray().first(), photo);
    EXPECT_EQ(m_grid->viewArray().size(), 3);
    // The copy mark is expected on every item here, not just on the extra ones: it tells that the
    // photo stands in more than one group.
    for (const auto& item : m_grid->orgViewArray()) {
        EXPECT_TRUE(item->isCopy());
    }
    EXPECT_EQ(m_grid->allFilePathArray(), QStringList{"/p/one.jpg"});
    EXPECT_EQ(m_delegate.countChanges, 1);

    // A rebuild makes the copies anew; the photo's own item stays the one listed.
    const auto firstCopy = m_grid->viewCategoryArray().at(0).viewArray().first();
    m_grid->makeThumbnailViewArray();
    // firstCopy keeps the old item alive, so a new one cannot land on the same address and pass
    // for the old one.
    EXPECT_NE(m_grid->viewCategoryArray().at(0).viewArray().first(), firstCopy);
    EXPECT_EQ(m_grid->orgThumbnailArray(), TKROrgBaseThumbnailView::OrgItemList{photo});

    // One keyword left: no copy mark.
    photo->setPropertyIPTCKeywords(QStringList{"b"});
    m_grid->makeThumbnailViewArray();
    EXPECT_FALSE(photo->isCopy());
    EXPECT_EQ(names(), QStringList{"b"});
}

TEST_F(TKROrgThumbnailTagModeViewTest, NoKeywordGroupStaysLast)
{
    m_grid->addThumbnailItem(taggedPhoto(QStringLiteral("/p/plain.jpg"), std::nullopt));
    m_grid->addThumbnailItem(taggedPhoto(QStringLiteral("/p/empty.jpg"), QStringList()));
    // Forty z sort behind zoo, so the group without keywords coming after even this name shows
    // that it has a fixed last place and is not sorted in.
    m_grid->addThumbnailItem(taggedPhoto(QStringLiteral("/p/z.jpg"), QStringList{QString(40, QLatin1Char('z'))}));
    m_grid->addThumbnailItem(taggedPhoto(QStringLiteral("/p/a.jpg"), QStringList{"alpha", "zoo"}));
    const QString none = TKROrgThumbnailTagModeView::noKeywordName();
    EXPECT_EQ(names(), (QStringList{"alpha", "zoo", QString(40, QLatin1Char('z')), none}));
    EXPECT_EQ(m_grid->thumbnailCountForCategory(none), 2);

    // Removing a photo clears it from every group; emptied groups go.
    const int posts = m_selectPosts;
    m_grid->removeThumbnailItemFromFilePath(QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(names(), (QStringList{QString(40, QLatin1Char('z')), none}));
    EXPECT_EQ(m_grid->viewArray().size(), 3);
    EXPECT_EQ(m_selectPosts, posts + 1);

    // Inactive: neither a rebuilt selection nor a post.
    m_grid->setActiveModeView(false);
    m_grid->selectThumbnail(QStringList{QStringLiteral("/p/plain.jpg")});
    m_grid->removeThumbnailItemFromFilePath(QStringLiteral("/p/z.jpg"));
    EXPECT_EQ(m_selectPosts, posts + 1);
    // Four adds and the removal made while active give 5; removing z.jpg while inactive adds
    // nothing.
    EXPECT_EQ(m_delegate.countChanges, 5);
    m_grid->removeAllThumbnailItems();
    EXPECT_TRUE(m_grid->viewCategoryArray().isEmpty());
    EXPECT_EQ(m_selectPosts, posts + 1);
}

TEST_F(TKROrgThumbnailTagModeViewTest, SpaceAndDeleteNameEachPhotoOnce)
{
    const auto twice = taggedPhoto(QStringLiteral("/p/twice.jpg"), QStringList{"x", "y"});
    // In this list twice.jpg is at 0 and 2 and other.jpg at 1. Grouping gives x and y one tile
    // each from the last entry, and the group without keywords gets the first two.
    m_grid->setThumbArray({taggedPhoto(QStringLiteral("/p/twice.jpg"), std::nullopt),
                           taggedPhoto(QStringLiteral("/p/other.jpg"), std::nullopt), twice});
    m_grid->makeThumbnailViewArray();
    m_grid->setFocus();

    // Space: one photo selected whose path the full list holds twice.
    m_grid->selectThumbnail(QStringList{QStringLiteral("/p/other.jpg")});
    m_grid->setSelIndexArrayPtr({m_grid->indexOfCategoryIndex(m_grid->categoryIndexOfName("x"), 0)});
    EXPECT_TRUE(m_grid->key(Qt::Key_Space));
    ASSERT_EQ(m_previews.size(), 1);
    // The start index is 2, the entry the selected tile came from, and not 0, where the same path
    // is found first.
    EXPECT_EQ(m_previews.first().value(palettes::kPreviewStartIndex).toLongLong(), 2);

    // Delete: the photo selected in both of its groups is handed over once.
    m_grid->selectThumbnail(QStringList{QStringLiteral("/p/twice.jpg")});
    // Selecting by path takes every tile of it: those in x, in y and in the group without keywords
    // make 3, yet the delegate gets one path.
    EXPECT_EQ(m_grid->selectCount(), 3);
    EXPECT_TRUE(m_grid->key(Qt::Key_Delete));
    ASSERT_EQ(m_delegate.removed.size(), 1);
    EXPECT_EQ(m_delegate.removed.first(), QStringList{"/p/twice.jpg"});
    EXPECT_EQ(m_grid->selectedFilePathCnt(), 1);
}

TEST_F(TKROrgThumbnailTagModeViewTest, ThumbnailReachesTheCopies)
{
    const auto photo = taggedPhoto(QStringLiteral("/p/one.jpg"), QStringList{"a", "b", "c"});
    m_grid->addThumbnailItem(photo);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    photo->setSmallThumbCGImage(picture);
    m_grid->doneReadImage(photo);
    for (const auto& item : m_grid->viewArray()) {
        // Equal cache keys mean that the same QImage data is shared, not that a picture was loaded
        // or scaled again for each copy.
        EXPECT_EQ(item->smallThumbCGImage().cacheKey(), picture.cacheKey());
    }
}

TEST(TKROrgThumbnailFolderModeViewTest, CountsTheContextMenuSelection)
{
    QWidget window;
    window.resize(700, 500);
    auto* grid = new TKROrgThumbnailFolderModeView(&window);
    window.show();
    for (int k = 0; k < 3; ++k)
        grid->addThumbnailItem(taggedPhoto(QStringLiteral("/f/%1.jpg").arg(k), std::nullopt));
    grid->setRelatedDispArg(true);
    // Photo 0 is selected first, so the click on photo 2 below brings the count from 1 to 2, and
    // closing the menu takes it back to 1.
    grid->setSelIndexArrayPtr({0});
    EXPECT_EQ(grid->selectedFilePathCnt(), 1);
    // A right click on another photo adds it for the menu.
    grid->selectThumbnailInContextMenu(grid->viewArray().at(2)->thumbnailDisps().backRect.center());
    EXPECT_EQ(grid->selectedFilePathCnt(), 2);
    grid->menuClose();
    EXPECT_EQ(grid->selectedFilePathCnt(), 1);
}

// The photo list itself, fed with photos the test writes: the folder view
// groups them by folder, the keyword view by the keywords in their files.
TEST(OrgGroupedViewsInThePhotoList, GroupRealPhotosByFolderAndKeyword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates the folder as needed. Keywords are written only when there are some, so c.jpg gets
    // no keyword record from here.
    const auto makeJpeg = [&dir](const QString& relative, const QStringList& keywords) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "JPEG"));
        if (!keywords.isEmpty()) {
            EXPECT_TRUE(IslFilter::setIPTCRecord(path, keywords));
        }
        return path;
    };
    const QStringList paths{makeJpeg(QStringLiteral("one/a.jpg"), {"sun", "sea"}),
                            makeJpeg(QStringLiteral("two/b.jpg"), {"sun"}), makeJpeg(QStringLiteral("two/c.jpg"), {})};

    // Filled by makeModeView, so that the grids can still be read after their views have moved
    // into the list. Not to be used after list.reset().
    TKROrgThumbnailTagModeView* tags = nullptr;
    TKROrgThumbnailFolderModeView* folders = nullptr;
    TKROrgThumbnailViewController::ModeViews views;
    views[TKROrgThumbnailViewController::kAllMode] = TKROrgThumbnailAllModeView::makeModeView();
    views[TKROrgThumbnailViewController::kTagMode] = TKROrgThumbnailTagModeView::makeModeView(&tags);
    views[TKROrgThumbnailViewController::kFolderMode] = TKROrgThumbnailFolderModeView::makeModeView(&folders);
    auto list = std::make_unique<TKROrgThumbnailViewController>(std::move(views));
    list->resize(900, 600);
    list->show();
    list->addThumbnails(paths);
    settleOrgList(*list);

    list->changeViewMode(TKROrgThumbnailViewController::kFolderMode);
    settleOrgList(*list);
    QStringList folderNames;
    for (const TKRCategory& category : folders->viewCategoryArray())
        folderNames.append(QDir(dir.path()).relativeFilePath(category.category()));
    EXPECT_EQ(folderNames, (QStringList{"one", "two"}));
    EXPECT_EQ(folders->thumbnailCountForCategoryIndex(1), 2);

    list->changeViewMode(TKROrgThumbnailViewController::kTagMode);
    settleOrgList(*list);
    QStringList tagNames;
    for (const TKRCategory& category : tags->viewCategoryArray())
        tagNames.append(category.category());
    EXPECT_EQ(tagNames, (QStringList{"sea", "sun", TKROrgThumbnailTagModeView::noKeywordName()}));
    EXPECT_EQ(tags->thumbnailCountForCategory("sun"), 2);
    // sea has one tile, sun two and the last group one: four tiles for three files, because
    // one/a.jpg is in both sea and sun.
    EXPECT_EQ(tags->allFilePathArray().size(), 3);

    // The category menu reaches the grid through the list's view.
    organizer::OrgContextMenuGrid* menuGrid = list->selectedThumbnailModeView()->contextMenuGrid();
    ASSERT_TRUE(menuGrid && menuGrid->hasCategories());
    EXPECT_EQ(menuGrid->categoryNameOfIndex(1), QStringLiteral("sun"));
    menuGrid->selectAllThumbnails(1);
    EXPECT_EQ(menuGrid->selectThumbnailCountForCategoryIndex(1), 2);
    EXPECT_EQ(list->selectedThumbnailModeView()->selectedFilePathCnt(), 2);
    // The view of all photos does offer a menu grid, but one that reports no categories, so asking
    // for null alone does not tell the two kinds apart.
    EXPECT_FALSE(list->thumbnailModeView(TKROrgThumbnailViewController::kAllMode)->contextMenuGrid()->hasCategories());
    list.reset();
}

} // namespace

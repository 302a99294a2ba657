/*
 * Tests the organizer pane as a whole: its page pop-up, sort controls, turn buttons, menu and
 * toolbar, together with the grid inside it. A test gives pages their records, then calls
 * rebuild(), which posts the sort notification and waits for the grid's jobs, and only then works
 * the pane. Results are read from the grid's shown names and from the album, which the fake shell
 * shares with the pane. After a page change the grid has to be waited for again.
 */
#include "PalettesFixtures.h"

#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingOrgThumbnailView.h"
#include "palettes/DockingOrgView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

// Opens a pane on page 0 of a four-page album. The shell must know the album and the page before
// the pane is built, and the pane is released before the base fixture is torn down.
class OrgPaneTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = bookfixtures::albumWithPages(4);
        ASSERT_TRUE(album);
        shell.album = album;
        shell.page = 0;
        pane = std::make_unique<DockingOrgView>();
        pane->resize(750, 274);
        pane->addedTabView();
    }
    void TearDown() override
    {
        pane.reset();
        BookTest::TearDown();
    }
    // Records of the named photos on the page; the files need not exist here.
    void allocate(qint64 page, const QStringList& names)
    {
        // Starts from an empty list, so a call replaces the page's records instead of adding to
        // them.
        TKRPageObject::OrganizerDataList records;
        for (const QString& name : names) {
            auto record = std::make_shared<TKROrganizerData>();
            record->setOriginalPath(QStringLiteral("/home/user/") + name);
            record->setCachePath(QStringLiteral("/cache/") + name);
            records.append(record);
        }
        album->getPageObjectAtPage(page)->setOrganizerData(records);
    }
    void rebuild()
    {
        // Goes through the notification and not through a call on the pane, so the tests also
        // depend on the pane observing it with the album as sender.
        platform::NotificationCenter::defaultCenter().post(project::kSortImageToPage, album.get());
        pane->orgGrid()->waitForJobs();
    }
    QStringList shownNames() const
    {
        // Names are collected in display order, which lets the sort tests compare whole lists.
        QStringList names;
        for (const auto& item : pane->orgGrid()->viewArray())
            names.append(item->fileName());
        return names;
    }

    palettefixtures::FakeShell shell;
    PalettesShellServices::Scoped shellSlot{&shell};
    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<DockingOrgView> pane;
};

TEST_F(OrgPaneTest, SortByTypeAndTheSameEntryAgainReverses)
{
    allocate(0, {QStringLiteral("c.tif"), QStringLiteral("a.png"), QStringLiteral("b.jpg")});
    rebuild();
    EXPECT_TRUE(pane->transitionOrgButton()->isEnabled());
    // One entry for each of the album's four pages, whether or not it has photos.
    EXPECT_EQ(pane->categoryListPopUp()->count(), 4);
    pane->changeSortType(1);
    // Sorted by extension: jpg, png, tif. The names alone would give a, b, c, so the two orders
    // cannot be mixed up.
    EXPECT_EQ(shownNames(), (QStringList{"b.jpg", "a.png", "c.tif"}));
    pane->changeSortType(1);
    EXPECT_EQ(shownNames(), (QStringList{"c.tif", "a.png", "b.jpg"}));
    pane->changeSortType(0);
    EXPECT_EQ(pane->orgGrid()->sortKey(), 0);
    // Going back to sorting by name keeps the reversed direction, so the names run c, b, a. Only
    // choosing the current entry again flips the direction.
    EXPECT_EQ(shownNames(), (QStringList{"c.tif", "b.jpg", "a.png"}));
}

TEST_F(OrgPaneTest, ClosingTheBookEmptiesThePane)
{
    allocate(0, {QStringLiteral("a.jpg")});
    rebuild();
    ASSERT_EQ(shownNames().size(), 1);
    // Page -1 stands for no page. It is set before the photos are removed, so the pane no longer
    // points at a page of the closed book.
    pane->setActivePageNum(-1);
    pane->allImageRemoving();
    EXPECT_EQ(pane->orgGrid()->activePageNum(), -1);
    EXPECT_TRUE(pane->orgGrid()->thumbnailArray().isEmpty());
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(pane->categoryListPopUp()->count(), 0);
    EXPECT_FALSE(pane->transitionOrgButton()->isEnabled());
}

TEST_F(OrgPaneTest, PageChoiceRefiltersAndRefusesAnUnreadPage)
{
    allocate(0, {QStringLiteral("a.jpg")});
    allocate(2, {QStringLiteral("c.jpg"), QStringLiteral("d.jpg")});
    rebuild();
    const auto items = pane->orgGrid()->thumbnailArray();
    pane->selectCategory(2);
    pane->orgGrid()->waitForJobs();
    EXPECT_EQ(shownNames().size(), 2);
    pane->selectCategory(0);
    pane->orgGrid()->waitForJobs();
    EXPECT_EQ(shownNames(), QStringList{"a.jpg"});
    // Two page changes later the full list still holds the very same items; only the shown part
    // was filtered again.
    EXPECT_EQ(pane->orgGrid()->thumbnailArray(), items);

    album->getPageObjectAtPage(2)->setIsReadPageData(false);
    // Moves the pop-up first, as a choice by hand would, so there is something to put back when
    // the page is refused.
    pane->categoryListPopUp()->setCurrentIndex(2);
    pane->selectCategory(2);
    pane->orgGrid()->waitForJobs();
    EXPECT_EQ(pane->orgGrid()->activePageNum(), 0);
    // A refusal must restore the pop-up as well, or it would name page 2 while the grid still
    // shows page 0.
    EXPECT_EQ(pane->categoryListPopUp()->currentIndex(), 0);
    EXPECT_EQ(shownNames(), QStringList{"a.jpg"});
}

TEST_F(OrgPaneTest, TurnsPostTheChangeAndFollowTheSelection)
{
    allocate(0, {QStringLiteral("a.jpg")});
    rebuild();
    int changed = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(palettes::kOrgTabThumbnailChanged, nullptr,
                                                             [&](const platform::Notification&) { ++changed; }));
    // With nothing selected a turn does nothing and must not post a change.
    pane->turnRight();
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(pane->turnLeftButton()->isEnabled());
    pane->orgGrid()->selectAll();
    EXPECT_TRUE(pane->turnLeftButton()->isEnabled());
    pane->turnRight();
    pane->turnRight();
    pane->turnLeft();
    // One notification for each turn with a selection. The angles add up to 90 + 90 - 90 = 90,
    // which the record must hold.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(album->getPageObjectAtPage(0)->organizerData().at(0)->rotation(), 90);
}

TEST_F(OrgPaneTest, MenuHidesLinkItemsOutsideLinkSaveMode)
{
    allocate(0, {QStringLiteral("a.jpg")});
    rebuild();
    struct Row {
        int saveMode;
        bool shown;
    };
    // The menu closes as soon as it opens: no one is there to choose.
    QObject::connect(pane->myMenu(), &QMenu::aboutToShow, pane->myMenu(), &QMenu::close);
    for (const Row row : {Row{TKRAlbumObject::SingleFile, false}, Row{TKRAlbumObject::LinkedImages, true}}) {
        SCOPED_TRACE(row.saveMode);
        album->setSaveMode(row.saveMode);
        // Visibility is brought up to date when the menu is shown, so the entries are read only
        // after this call.
        pane->showMenu();
        const QList<QAction*> items = pane->myMenu()->actions();
        ASSERT_EQ(items.size(), 9);
        // Entries 4 to 6 depend on the save mode. They are hidden and not removed, so the count
        // stays at nine and the positions hold in both modes.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(items[k]->isVisible(), (k >= 4 && k <= 6) ? row.shown : true) << k;
    }
}

TEST_F(OrgPaneTest, ToolbarLinesFollowTheWidth)
{
    // One pixel too few for the sort pop-up and its order button to share a line, which forces the
    // full wrap to four lines. Taking the widths from the widgets keeps the limit right if their
    // sizes change.
    const int narrow = DockingView::kMarginR + pane->sortTypePopup()->width() + pane->sortOrderButton()->width() - 1;
    // Exactly the margin plus all the controls counted here, so a single line must do with no
    // pixel to spare.
    const int wide = DockingView::kMarginR + pane->categoryListPopUp()->width() + pane->transitionOrgButton()->width()
                     + pane->sortTypePopup()->width() + pane->sortOrderButton()->width()
                     + pane->thumbnailSliderButton()->width();
    pane->resize(narrow, 274);
    // Lays the toolbar out for the new width at once, so lineCount() does not depend on a resize
    // event having been served.
    pane->setToolBarFrame();
    EXPECT_EQ(pane->lineCount(), 4);
    pane->resize(wide, 274);
    pane->setToolBarFrame();
    EXPECT_EQ(pane->lineCount(), 1);
}

} // namespace

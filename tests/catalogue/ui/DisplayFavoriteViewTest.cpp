/*
 * Drives the favourites list and the editor that supplies its entries, against a favourites file
 * that is removed before and after each test. The list tests write entries to that file, build the
 * pane, wait until its thumbnail listing has ended, then call its click methods and compare the
 * entries, the selection and the saved file. Pane and editor announce their requests as
 * notifications, which a recorder collects. The tests pass the answer back themselves through
 * addList or editList.
 */
#include "catalogue/ui/DisplayFavoriteView.h"

#include "PickerFixtures.h"

#include "catalogue/FavoriteBookList.h"
#include "catalogue/ui/AddEditFavoriteView.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest/QTest>

namespace {

QString favoriteText(const char* key) { return platform::localized(key); }

// Has a name and a book type but no size, page count or finish. The editor posts the same three
// keys when only the first book type is chosen, so entries can be compared as whole maps.
QVariantMap storedFavorite(const QString& name)
{
    return {{"RegisteredName", name}, {"BookTypeKey", "HC"}, {"BookTypeValue", "Hardcover"}};
}

// The posts of "chnageFavoriteView" and of the tab changes.
struct FavoritePosts {
    // Records the posts in the order they arrive. The observers capture this, so the object has to
    // stay where it was built for as long as they are registered.
    FavoritePosts()
    {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : {catalogue::kChnageFavoriteViewNotification, catalogue::kChangeTabNotification,
                                    catalogue::kSetSelectBookNotification})
            guards.emplace_back(center, center.addObserver(name, nullptr, [this, name](const platform::Notification& n) {
                                    posts.append({name, n.userInfo});
                                }));
    }
    QList<std::pair<QString, QVariantMap>> posts;
    // Declared after posts, so the guards are destroyed before the list their observers append to.
    std::vector<platform::ObserverGuard> guards;
};

class FavoriteList : public ::testing::Test {
protected:
    void SetUp() override
    {
        pickerfixtures::installPickerIndex();
        QFile::remove(TKRUtils::favoriteBookPlistPath());
    }
    void TearDown() override { QFile::remove(TKRUtils::favoriteBookPlistPath()); }

    // Names the entries f0, f1 and so on in file order. It has to run before the pane is built,
    // because the tests make no separate call to load the file.
    static void storeFavorites(int count)
    {
        QList<QVariantMap> entries;
        for (int i = 0; i < count; ++i)
            entries.append(storedFavorite(QString("f%1").arg(i)));
        ASSERT_TRUE(catalogue::writeFavoriteBooks(entries, TKRUtils::favoriteBookPlistPath()));
    }
    // The thumbnails are listed while the event loop runs, so a change is complete only after this
    // wait. The last processEvents delivers what is still queued when the listing ends. After ten
    // seconds the wait gives up and leaves it to the caller's checks to notice.
    static void settle(DisplayFavoriteView& pane)
    {
        const QDeadlineTimer deadline(10000);
        while (pane.thumbnailView()->isListing() && !deadline.hasExpired())
            QTest::qWait(5);
        QCoreApplication::processEvents();
    }
    static QStringList names(const DisplayFavoriteView& pane)
    {
        QStringList names;
        for (const QVariantMap& entry : pane.favoriteListArray())
            names << entry.value("RegisteredName").toString();
        return names;
    }
    // Returns the texts in the fixed order of the list below, so a whole button state can be
    // compared at once.
    static QStringList enabledButtons(const DisplayFavoriteView& pane)
    {
        QStringList enabled;
        for (QPushButton* button :
             {pane.newEntryBtn(), pane.selectBtn(), pane.changeBtn(), pane.deleteBtn(), pane.upBtn(), pane.downBtn()})
            if (button->isEnabled())
                enabled << button->text();
        return enabled;
    }

    // Declared before store, which is constructed from it and destroyed first.
    TKRSystemSettings systemSettings;
    TKRConfigurationData store{systemSettings};
};

TEST_F(FavoriteList, DeletingMovesTheSelectionAndTheLastDeletionRemovesTheFile)
{
    // selectedAfter follows from the shortened list: deleting index 2 of three leaves indexes 0
    // and 1, so the selection falls back to 1. Deleting index 0 keeps 0, which is now f1. With no
    // entry left it is -1.
    const struct {
        const char* name;
        int count;
        int selected;
        QStringList left;
        int selectedAfter;
    } rows[] = {
        {"the last of three", 3, 2, {"f0", "f1"}, 1},
        {"the first of three", 3, 0, {"f1", "f2"}, 0},
        {"the only one", 1, 0, {}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storeFavorites(row.count);
        DisplayFavoriteView pane;
        settle(pane);
        EXPECT_EQ(pane.selectedIndex(), 0) << "the first is selected at the start";
        pane.thumbnailView()->setSelIndexArrayPtr({row.selected});
        // The number is the answer the scripted alert gives: 1 cancels the deletion, 0 lets it go
        // ahead.
        scriptedUi().expectAlert(1);
        pane.clickDeleteBtn();
        EXPECT_EQ(pane.favoriteListArray().size(), row.count) << "Cancel keeps it";
        scriptedUi().expectAlert(0);
        pane.clickDeleteBtn();
        settle(pane);
        EXPECT_EQ(names(pane), row.left);
        EXPECT_EQ(pane.selectedIndex(), row.selectedAfter);
        EXPECT_EQ(pane.thumbnailView()->viewArray().size(), row.left.size());
        // storeFavorites has already written the file, so for the empty list saveList has to
        // remove it and not just skip the writing.
        pane.saveList();
        EXPECT_EQ(QFile::exists(TKRUtils::favoriteBookPlistPath()), !row.left.isEmpty());
        if (row.left.isEmpty()) {
            EXPECT_EQ(enabledButtons(pane), QStringList({favoriteText("STR_ADD_FAVORITE_NEW_REGISTER_BTN")}));
            FavoritePosts posts;
            // These calls reach the methods directly, past the disabled buttons, so each method
            // has to cope with an empty selection by itself.
            pane.clickSelectBtn();
            pane.clickChangeBtn();
            pane.clickUpBtn();
            EXPECT_TRUE(posts.posts.isEmpty());
        }
    }
}

TEST_F(FavoriteList, UpAndDownReorderWhatIsWritten)
{
    storeFavorites(3);
    DisplayFavoriteView pane;
    settle(pane);
    // Index 0 is selected after loading, so this Up meets the top edge without any selection being
    // set.
    pane.clickUpBtn();
    EXPECT_EQ(names(pane), QStringList({"f0", "f1", "f2"})) << "Up on the first does nothing";
    pane.thumbnailView()->setSelIndexArrayPtr({2});
    pane.clickDownBtn();
    EXPECT_EQ(names(pane), QStringList({"f0", "f1", "f2"})) << "Down on the last does nothing";
    pane.clickUpBtn();
    settle(pane);
    EXPECT_EQ(names(pane), QStringList({"f0", "f2", "f1"}));
    EXPECT_EQ(pane.selectedIndex(), 1) << "the selection follows";
    pane.thumbnailView()->setSelIndexArrayPtr({0});
    // Moving index 0 down turns f0, f2, f1 into f2, f0, f1. The file keeps that order in its keys,
    // so num0 holds f2 and num1 holds f0.
    pane.clickDownBtn();
    settle(pane);
    pane.saveList();

    const QVariantMap numbered =
        platform::PropertyList::readFile(TKRUtils::favoriteBookPlistPath())->toMap().value("BookAttributes").toMap();
    EXPECT_EQ(numbered.keys(), QStringList({"num0", "num1", "num2"}));
    EXPECT_EQ(numbered.value("num0").toMap(), storedFavorite("f2"));
    EXPECT_EQ(numbered.value("num1").toMap(), storedFavorite("f0"));
    const QList<BaseThumbnailView::ItemPtr> rows = pane.thumbnailView()->viewArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(static_cast<const TKRFavoriteThumbnailItem&>(*rows[0]).registeredName(), "f2");
}

TEST_F(FavoriteList, NewIsRefusedAtTheLimit)
{
    // The two counts lie on either side of the limit: with 100 entries New is still accepted and
    // the list grows to 101, with 101 it is refused with an alert and posts nothing.
    for (const int count : {100, 101}) {
        SCOPED_TRACE(count);
        storeFavorites(count);
        DisplayFavoriteView pane;
        settle(pane);
        FavoritePosts posts;
        if (count == 101)
            scriptedUi().expectAlert(0);
        pane.clickNewEntryBtn();
        if (count == 101) {
            EXPECT_TRUE(posts.posts.isEmpty());
            EXPECT_EQ(scriptedUi().alerts().last().message, favoriteText("STR_WARNING_LIMIT_ADD_FAVORITE"));
            continue;
        }
        ASSERT_EQ(posts.posts.size(), 1);
        EXPECT_EQ(posts.posts[0].second.value("tabType").toInt(), 1);
        EXPECT_TRUE(posts.posts[0].second.value("tabIsNewAddtion").toBool());
        // New only posts a request, so the list still has 100 entries here. addList appends the
        // entry and selects it, at index 100.
        pane.addList(storedFavorite("new"));
        settle(pane);
        EXPECT_EQ(pane.favoriteListArray().size(), 101);
        EXPECT_EQ(pane.selectedIndex(), 100);
    }
}

TEST_F(FavoriteList, AChangedFavouriteKeepsItsPlace)
{
    storeFavorites(3);
    DisplayFavoriteView pane;
    settle(pane);
    pane.thumbnailView()->setSelIndexArrayPtr({1});
    // Created after the pane has settled, so the counts below start with the post from Change.
    FavoritePosts posts;
    pane.clickChangeBtn();
    ASSERT_EQ(posts.posts.size(), 1);
    EXPECT_EQ(posts.posts[0].second.value("TabSelectBook").toMap(), storedFavorite("f1"));
    EXPECT_FALSE(posts.posts[0].second.value("tabIsNewAddtion").toBool());
    // Replaces the selected entry, index 1, without moving it.
    pane.editList(storedFavorite("changed"));
    settle(pane);
    EXPECT_EQ(names(pane), QStringList({"f0", "changed", "f2"}));

    pane.clickSelectBtn();
    // Select adds two posts to the one from Change: first the tab change to index 0, then the
    // book, which is already the edited entry.
    ASSERT_EQ(posts.posts.size(), 3);
    EXPECT_EQ(posts.posts[1].first, catalogue::kChangeTabNotification);
    EXPECT_EQ(posts.posts[1].second.value("tabIndex").toInt(), 0);
    EXPECT_EQ(posts.posts[2].second.value("TabSelectBook").toMap(), storedFavorite("changed"));
}

TEST_F(FavoriteList, RowsAreOneColumnOfTheListsWidth)
{
    storeFavorites(3);
    DisplayFavoriteView pane;
    // The row width is derived from the viewport, so the pane gets its size and is shown before
    // the rows are measured.
    pane.resize(640, 400);
    pane.show();
    settle(pane);
    pane.thumbnailView()->setRelatedDispArg(false);
    const QList<BaseThumbnailView::ItemPtr> rows = pane.thumbnailView()->viewArray();
    ASSERT_EQ(rows.size(), 3);
    const double width = pane.thumbnailView()->enclosingScrollArea()->viewport()->width();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Rows are 48 high, follow each other without a gap and reach 8 past the viewport's width.
        // Row 1 covers y from 48 to 96, so the tool tip point at y 58 belongs to f1.
        EXPECT_EQ(rows[i]->thumbnailDisps().backRect, QRectF(0, 48 * i, width + 8, 48));
    }
    EXPECT_EQ(pane.thumbnailView()->toolTipAt(QPointF(10, 48 + 10)), "f1");
}

TEST_F(FavoriteList, TheEditorNeedsANameAndLeavesOutWhatIsNotChosen)
{
    AddEditFavoriteView editor(store);
    ASSERT_TRUE(editor.isIndexRead());
    EXPECT_TRUE(editor.registerNameTxt()->text().isEmpty());
    EXPECT_TRUE(editor.registerNameTxt()->placeholderText().contains(QDate::currentDate().toString("yyyyMMdd")));

    editor.setSelectBookInfo(std::nullopt, true);
    // Row 0 is the placeholder, so row 1 is the first real book type, HC.
    pickerfixtures::choose(editor.bookTypeButton(), 1);
    FavoritePosts posts;
    scriptedUi().expectAlert(0);
    editor.okButton()->click();
    EXPECT_TRUE(posts.posts.isEmpty()) << "an empty name is refused whatever the hint shows";
    EXPECT_EQ(scriptedUi().alerts().last().message, favoriteText("STR_ADD_FAVORITE_NO_REGISTER_NAME_MSG"));

    editor.registerNameTxt()->setText("mine");
    editor.okButton()->click();
    ASSERT_EQ(posts.posts.size(), 1);
    const QVariantMap entry = posts.posts[0].second.value("TabSelectBook").toMap();
    // Levels left at their placeholder add no keys at all, not even empty ones. The item text
    // below then shows a "not set" text for each of the three missing parts.
    EXPECT_EQ(entry, QVariantMap({{"RegisteredName", "mine"}, {"BookTypeKey", "HC"}, {"BookTypeValue", "Hardcover"}}));
    EXPECT_TRUE(posts.posts[0].second.value("tabIsNewAddtion").toBool());
    EXPECT_EQ(DisplayFavoriteView::makeFavoriteItem(entry).bookInfo(),
              "Hardcover " + favoriteText("STR_ADD_FAVORITE_NOT_SET_SIZE") + ' '
                  + favoriteText("STR_ADD_FAVORITE_NOT_SET_PAGE_NUM") + ' '
                  + favoriteText("STR_ADD_FAVORITE_NOT_SET_FINISHING"));

    // Changing it presets only the book type.
    editor.setSelectBookInfo(entry, false);
    EXPECT_EQ(editor.registerNameTxt()->text(), "mine");
    EXPECT_EQ(editor.bookTypeButton()->currentIndex(), 1);
    // The entry has no size, so this pop-up stays on its placeholder row.
    EXPECT_EQ(editor.bookSizeButton()->currentIndex(), 0);
    editor.cancelButton()->click();
    ASSERT_EQ(posts.posts.size(), 2);
    // Cancel posts the tab type alone, with no book and no new-addition flag.
    EXPECT_EQ(posts.posts[1].second, QVariantMap({{"tabType", 0}}));
}

} // namespace

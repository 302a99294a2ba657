/*
 * Checks that the pane keeps up with the organizer's page strip, which speaks to it through
 * notifications. The fixture posts the strip's messages for photos inserted and removed; the tests
 * then compare the pane's page items with the album's pages and boxes straight after the post,
 * without running an event loop. Moving a page needs an answer: the pane posts the new page order,
 * PageOrders applies it to the album, and the pane's items must then match the album's pages
 * again. Captions are followed through such moves, and two static caption helpers are checked at
 * the end.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "OrgAutolayoutFixtures.h"

#include "model/objects/TKRTextObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/OrgWindowKeys.h"

#include <gtest/gtest.h>

namespace {

using orgauto::OrgItemList;
using orgauto::Shape;

class OrgSync : public orgauto::PaneTest {
protected:
    // Sent with a null sender, so the name and the userInfo carry the whole message.
    static void post(const QString& name, const QVariantMap& userInfo)
    {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
    }

    // The items travel as an OrgItemList inside a QVariant, so a receiver has to ask for exactly
    // that type.
    static void postInsert(const OrgItemList& items, qint64 page, qint64 place, bool reposition = true)
    {
        post(organizer::kOrgAutoInsertThumbnailItems, {{organizer::kOrgItemsKey, QVariant::fromValue(items)},
                                                       {organizer::kOrgPageIndexKey, page},
                                                       {organizer::kOrgThumbIndexKey, place},
                                                       {organizer::kOrgIsRrepositionKey, reposition}});
    }

    // The places refer to the photo list as it stands before the removal.
    static void postRemove(const QList<qint64>& places, qint64 page, bool reposition = true)
    {
        post(organizer::kOrgAutoRemoveThumbnailItems, {{organizer::kOrgDeleteIndexArrayKey, QVariant::fromValue(places)},
                                                       {organizer::kOrgPageIndexKey, page},
                                                       {organizer::kOrgIsRrepositionKey, reposition}});
    }

    // Reads the photos of the pane's page item, which may differ from those in the boxes;
    // orgauto::shownNames() gives the latter.
    QStringList pagePhotoNames(qint64 page) const
    {
        QStringList names;
        for (const auto& item : view().orgPageItemAt(page)->thumbItems())
            names.append(QFileInfo(item->filePath()).completeBaseName());
        return names;
    }
};

// The page orders the pane asks for; the book follows them as the window has it do.
struct PageOrders {
    // One entry for each order posted, so a test can also see that none was.
    QList<QVariantList> posted;
    platform::ObserverGuard guard;

    // The callback keeps this object's address, so it must stay where it was made; the tests hold
    // it as a local variable. The callback's copy of the shared pointer keeps the album alive.
    explicit PageOrders(const std::shared_ptr<TKRAlbumObject>& album)
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        guard = platform::ObserverGuard(
            center, center.addObserver(organizer::kOrgAutoReplacePage, nullptr, [this, album](const platform::Notification& note) {
                // Entry i is the old index of the page that now stands at i: {0, 2, 3, 1, 4} puts
                // old page 2 at place 1 and old page 1 at place 3.
                const QVariantList order = note.userInfo.value(organizer::kOrgPageIndexArrayKey).toList();
                posted.append(order);
                QList<qint64> indexes;
                for (const QVariant& index : order)
                    indexes.append(index.toLongLong());
                album->replacePageOfAutolayout(indexes);
            }));
    }
};

// Starting at "1" with the format "#", the captions are plain numbers that run on from page to
// page in box order.
QVariantMap numberedCaptions()
{
    return {{"caption", 3}, {"position1", 0}, {"position2", 4}, {"fontName", "Sans"}, {"fontSize", 12},
            {"startNum", "1"}, {"formatNum", "#"}, {"keyline", 0}, {"isBackColor", false}};
}

} // namespace

TEST_F(OrgSync, InsertedPhotosFollowTheStripsRules)
{
    AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(false);
    makeBook(2);
    const auto a = orgauto::photo("a", Shape::Vertical);
    const auto b = orgauto::photo("b", Shape::Vertical);
    storeRecord(0, a->filePath());
    storeRecord(0, b->filePath());
    makePane();
    ASSERT_EQ(pagePhotoNames(0), QStringList({"a", "b"}));

    // A photo already there takes no place; a file that is no image does.
    auto text = std::make_shared<TKROrgThumbnailItem>();
    text->setImageFilePath(alphotos::writeText("notes.txt", "no photo"));
    const auto c = orgauto::photo("c", Shape::Vertical);
    // Starting at place 0, a is passed over without using it, notes.txt uses it up although it is
    // not inserted, and c therefore lands at place 1, between a and b.
    postInsert({a, text, c}, 0, 0);
    EXPECT_EQ(pagePhotoNames(0), QStringList({"a", "c", "b"}));
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(view().orgPageItemAt(0)->thumbItems().at(1), c) << "the strip's own item";

    const struct {
        const char* name;
        qint64 page;
        qint64 place;
        QStringList page0;
        QStringList page1;
    } rows[] = {
        {"a place past the end appends", 1, 9, {"a", "c", "b"}, {"d"}},
        {"a page outside the pane does nothing", 7, 0, {"a", "c", "b"}, {"d"}},
        {"a negative page does nothing", -1, 0, {"a", "c", "b"}, {"d"}},
    };
    const auto d = orgauto::photo("d", Shape::Vertical);
    // The rows build on each other: the first puts d on page 1, where the later ones must still
    // find it alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        postInsert({d}, row.page, row.place);
        EXPECT_EQ(pagePhotoNames(0), row.page0);
        EXPECT_EQ(pagePhotoNames(1), row.page1);
    }

    // Removals: places outside the list are skipped, a page outside does nothing.
    postRemove({5, 1}, 0);
    EXPECT_EQ(pagePhotoNames(0), QStringList({"a", "b"}));
    // The book has two pages, so page 4 is outside and place 0 must not be taken from another
    // page.
    postRemove({0}, 4);
    EXPECT_EQ(pagePhotoNames(0), QStringList({"a", "b"}));
}

TEST_F(OrgSync, AStripChangeLaysThePageOutAgainAndATemplateIsEmptiedBeforeItsRefill)
{
    orgauto::writeTemplate("two.txt", orgauto::shapesTemplate("A", {Shape::Vertical, Shape::Vertical}));
    orgauto::writeTemplate("three.txt", orgauto::shapesTemplate("A", {Shape::Vertical, Shape::Vertical, Shape::Vertical}));
    makeBook(1);
    makePane();
    const auto a = orgauto::photo("a", Shape::Vertical);
    const auto b = orgauto::photo("b", Shape::Vertical);
    const auto c = orgauto::photo("c", Shape::Vertical);
    // An insert with reposition lays the page out in the same step, so three photos bring the
    // template with three boxes.
    postInsert({a, b, c}, 0, 0);
    EXPECT_EQ(QFileInfo(albumPage(0).boxTemplateFilePath()).fileName(), "three.txt");
    EXPECT_EQ(orgauto::shownNames(albumPage(0)), QStringList({"a", "b", "c"}));

    postRemove({1}, 0);
    EXPECT_EQ(QFileInfo(albumPage(0).boxTemplateFilePath()).fileName(), "two.txt");
    EXPECT_EQ(orgauto::shownNames(albumPage(0)), QStringList({"a", "c"}));

    // A template's page keeps its boxes: emptied, then filled with what is left.
    postInsert({b}, 0, 1);
    pane->setIsTemplateFlag(true);
    ASSERT_EQ(orgauto::shownNames(albumPage(0)), QStringList({"a", "b", "c"}));
    postRemove({0}, 0);
    // The three boxes stay and are filled from the front with b and c. The last one is empty
    // because the boxes were cleared first; otherwise it would still show c.
    EXPECT_EQ(orgauto::shownNames(albumPage(0)), QStringList({"b", "c", ""}));

    // Turned photos lay their page out anew (without the template flag).
    pane->setIsTemplateFlag(false);
    // Two photos are left in three boxes, so a real new layout has to change to two.txt.
    post(organizer::kOrgAutoChangeBoxesOfPageView, {{organizer::kOrgPageNumberKey, 0}});
    EXPECT_EQ(QFileInfo(albumPage(0).boxTemplateFilePath()).fileName(), "two.txt");
}

TEST_F(OrgSync, AMovedPageTakesItsContentAlongWhileTheNamesStay)
{
    makeBook(5);
    makePane();
    PageOrders orders(book->album);
    QStringList names;
    QList<TKRAutolayoutPageThumbnailPageItem*> items;
    // Keeps the names and the item pointers in their first order; the rows below refer to these
    // positions.
    for (qsizetype i = 0; i < 5; ++i) {
        names.append(view().orgPageItemAt(i)->pageName());
        items.append(view().orgPageItemAt(i));
    }
    const auto caption = std::make_shared<TKRTextObject>();
    view().setCaptionTextArray({caption}, 1);

    // Each row starts from what the one before left, so order is relative to the current places
    // while itemFrom counts from the first ones. After {0, 2, 3, 1, 4}, the order {0, 3, 1, 2, 4}
    // gives 0, 1, 2, 3, 4 again. A page dropped onto its own place still posts an order, the
    // unchanged one; an empty order here means that none may be posted.
    const struct {
        const char* name;
        qint64 src;
        qint64 drop;
        QVariantList order;
        QList<int> itemFrom;
        qint64 captionAt;
    } rows[] = {
        {"page 1 to 3", 1, 3, {0, 2, 3, 1, 4}, {0, 2, 3, 1, 4}, 3},
        {"onto its own place", 3, 3, {0, 1, 2, 3, 4}, {0, 2, 3, 1, 4}, 3},
        {"back from 3 to 1", 3, 1, {0, 3, 1, 2, 4}, {0, 1, 2, 3, 4}, 1},
        {"a drop outside the pages", 1, 5, {}, {0, 1, 2, 3, 4}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        orders.posted.clear();
        post(organizer::kOrgAutoReplacePageThumbnail, {{organizer::kOrgSrcIndexKey, row.src},
                                                       {organizer::kOrgDropIndexKey, row.drop}});
        EXPECT_EQ(orders.posted, row.order.isEmpty() ? QList<QVariantList>() : QList<QVariantList>{row.order});
        for (qsizetype i = 0; i < 5; ++i) {
            EXPECT_EQ(view().orgPageItemAt(i)->pageName(), names.at(i)) << "the name stays at " << i;
            EXPECT_EQ(view().orgPageItemAt(i), items.at(row.itemFrom.at(i))) << "the content at " << i;
            // The item must also point at the album page now in this place, which holds only when
            // the pane and the album made the same move.
            EXPECT_EQ(view().orgPageItemAt(i)->pageObj(), book->album->getPageArray().at(i)) << i;
        }
        EXPECT_EQ(view().captionTextArray(row.captionAt), QList<std::shared_ptr<TKRTextObject>>{caption});
    }
}

TEST_F(OrgSync, NumberedCaptionsFollowThePagesNewOrder)
{
    makeBook(2);
    // One photo on the first page and two on the second, so a swap of the pages shows in how the
    // numbers are spread.
    orgauto::addBox(albumPage(0), Shape::Vertical, 0, orgauto::photo("first", Shape::Vertical)->filePath());
    orgauto::addBox(albumPage(1), Shape::Vertical, 0, orgauto::photo("second", Shape::Vertical)->filePath());
    orgauto::addBox(albumPage(1), Shape::Vertical, 1, orgauto::photo("third", Shape::Vertical)->filePath());
    makePane();
    PageOrders orders(book->album);
    // The options are stored and the flag is set before the update is posted, as the captions are
    // made from them.
    alfill::storeFillOptions(numberedCaptions());
    pane->setApplyOptionSettingsFlag(true);
    post(organizer::kOrgAutoUpdateCaptionTextOfAllPage, {});
    const auto texts = [this](qint64 page) {
        QStringList found;
        for (const auto& caption : view().captionTextArray(page))
            found.append(caption->text());
        return found;
    };
    ASSERT_EQ(texts(0), QStringList({"1"}));
    ASSERT_EQ(texts(1), QStringList({"2", "3"}));

    // The captions are numbered anew and not carried along: the moved page had 2 and 3 and now has
    // 1 and 2, which leaves 3 for the other.
    post(organizer::kOrgAutoReplacePageThumbnail, {{organizer::kOrgSrcIndexKey, 1}, {organizer::kOrgDropIndexKey, 0}});
    EXPECT_EQ(texts(0), QStringList({"1", "2"})) << "the two-photo page comes first now";
    EXPECT_EQ(texts(1), QStringList({"3"}));
}

TEST_F(OrgSync, TheStripsCurrentPageAndLayoutAreTakenOver)
{
    makeBook(3);
    storeRecord(2, orgauto::photo("on-two", Shape::Square)->filePath());
    makePane();
    post(organizer::kOrgAutoChangedOrgActivePage, {{organizer::kOrgCurrentPageNumberKey, 2}});
    EXPECT_EQ(view().currentPageNumber(), 2);
    // Becoming current also takes over the photos of that page.
    EXPECT_EQ(view().disposedThumbsArray(), view().orgPageItemAt(2)->thumbItems());
    post(organizer::kOrgAutoChangedOrgActivePage, {{organizer::kOrgCurrentPageNumberKey, 9}});
    EXPECT_EQ(view().currentPageNumber(), 2) << "a page outside the pane changes nothing";
    // Unlike 9, which is ignored, -1 is accepted and leaves the pane without a current page.
    post(organizer::kOrgAutoChangedOrgActivePage, {{organizer::kOrgCurrentPageNumberKey, -1}});
    EXPECT_EQ(view().currentPageNumber(), -1);

    // The strip laid itself out after a page grew to nine photos: so does the pane.
    OrgItemList nine;
    for (int i = 0; i < 9; ++i)
        nine.append(orgauto::photo(QStringLiteral("grown-%1").arg(i), Shape::Square));
    // Set on the item directly, so the places of the pages are not worked out again until the
    // notification below asks for it.
    view().orgPageItemAt(0)->setThumbItems(nine);
    post(organizer::kOrgAutoSetRelatedDispArg, {{organizer::kOrgIsCalcThumbnailSizeKey, true}});
    // The second page's area has to start at 5 * 70 + 14 = 364, moved along by the nine photos on
    // the first.
    EXPECT_EQ(view().orgPageItemAt(1)->pageArea().x(), 5 * 70 + 14);
}

TEST_F(OrgSync, CaptionTextAndPlacement)
{
    // The number takes the place of "#" and the file name does not appear; with an empty path
    // there is no caption, whatever the number.
    EXPECT_EQ(TKROrgAutolayoutPageThumbnailView::getCaptionTextName("/photos/IMG_1.JPG", "#", 12, 3, "#"), "12");
    EXPECT_EQ(TKROrgAutolayoutPageThumbnailView::getCaptionTextName("", "#", 12, 3, "#"), "");
    // The box ends at 100 + 200 = 300, so a text 50 wide and flush with that edge starts at 250.
    // Above the box's top at 10, a text 20 high would start at -10 or higher up, off the page, so
    // y is held at 0.
    const QRectF placed = TKROrgAutolayoutPageThumbnailView::moveTextObjectDrawRect(
        QRectF(0, 0, 50, 20), QRectF(100, 10, 200, 100), QRectF(0, 0, 1000, 1000), 0, 1, 5);
    EXPECT_EQ(placed, QRectF(250, 0, 50, 20)) << "above the box, kept on the page";
}

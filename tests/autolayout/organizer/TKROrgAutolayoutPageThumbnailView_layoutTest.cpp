/*
 * Checks which template the pane chooses for a page's photos and what a new layout does to the
 * boxes already there. The fixture hands photos to the page item and asks for a layout; the tests
 * then read the template path, the boxes and the shown photos from the album page. Templates are
 * written to the box folder before the pane is made, because the pane works from a catalogue it
 * has read and not from the folder itself. The last test rebuilds that catalogue while a second
 * thread keeps reading it.
 */
#include "autolayout/organizer/TKROrgAutolayoutPageThumbnailView.h"

#include "OrgAutolayoutFixtures.h"

#include "model/book/BookKeys.h"

#include <QDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using orgauto::OrgItemList;
using orgauto::Shape;

// Keeps the two steps of a layout together: the photos belong to the pane's page item, while the
// boxes that show them belong to the album page.
class OrgLayoutChoice : public orgauto::PaneTest {
protected:
    // The photos on page 0 of the pane, the page laid out again.
    void layOut(const OrgItemList& photos, bool reposition = true)
    {
        view().orgPageItemAt(0)->setThumbItems(photos);
        view().setBoxesOfPageView(0, reposition);
    }

    // Names the photos by prefix and position, such as ph0 and ph1, so that a test can tell from
    // the shown names which set filled a box.
    OrgItemList photosOf(const QList<Shape>& shapes, const QString& prefix = QStringLiteral("ph"))
    {
        OrgItemList photos;
        for (qsizetype i = 0; i < shapes.size(); ++i)
            photos.append(orgauto::photo(QStringLiteral("%1%2").arg(prefix).arg(i), shapes.at(i)));
        return photos;
    }
};

} // namespace

TEST_F(OrgLayoutChoice, ShapesCountByTheThumbnailAndItsTurn)
{
    // The rows sit on the limits. Against a side of 100, 90 is no longer square and 91 still is. A
    // turn of 45 already swaps landscape and portrait, while one of 135 no longer does.
    const struct {
        const char* name;
        QSize size;
        qint64 rotation;
        const char* shape;
    } rows[] = {
        {"100 x 90 is not square", {100, 90}, 0, "horizontal"},
        {"100 x 91 is square", {100, 91}, 0, "square"},
        {"landscape turned 90", {160, 100}, 90, "vertical"},
        {"landscape turned 45", {160, 100}, 45, "vertical"},
        {"landscape turned 270", {160, 100}, 270, "vertical"},
        {"landscape turned 135", {160, 100}, 135, "horizontal"},
        {"landscape turned 180", {160, 100}, 180, "horizontal"},
        {"portrait", {100, 160}, 0, "vertical"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto item = orgauto::photo(QStringLiteral("count"), row.size);
        item->setRotate(row.rotation);
        const QVariantMap counts = TKROrgAutolayoutPageThumbnailView::numberOfImageCnt({item});
        // Looks at the three counters in each row, so a photo counted under two shapes would fail
        // as well.
        for (const char* key : {"square", "vertical", "horizontal"})
            EXPECT_EQ(counts.value(key).toLongLong(), qstrcmp(key, row.shape) == 0 ? 1 : 0) << key;
    }
    // A photo without a thumbnail counts nowhere.
    auto unmade = std::make_shared<TKROrgThumbnailItem>();
    // The item knows its file but no thumbnail was made for it, so there is no size to judge the
    // shape by.
    unmade->setImageFilePath(alphotos::writePng("unmade.png", {40, 30}, Qt::gray));
    const QVariantMap none = TKROrgAutolayoutPageThumbnailView::numberOfImageCnt({unmade});
    EXPECT_EQ(none.value("square").toLongLong() + none.value("vertical").toLongLong()
                  + none.value("horizontal").toLongLong(),
              0);
}

TEST_F(OrgLayoutChoice, TheFirstTemplateThatFitsStrictlyThenLooselyIsPlaced)
{
    // Compared by number of each shape, not by order: a template of landscape, square, landscape
    // is an exact fit for these.
    const QList<Shape> twoLandscapesAndASquare{Shape::Horizontal, Shape::Horizontal, Shape::Square};
    // A null chosen means that no template may be placed. In the first row the loose fit comes
    // first by file name, so a search in a single pass would stop at it; the exact one wins
    // because the strict pass goes through the whole catalogue first.
    const struct {
        const char* name;
        QList<std::pair<QString, TKRUtils::IniDocument>> templates;
        bool unmadeLast;
        const char* chosen;
    } rows[] = {
        {"the strict fit wins over an earlier loose one",
         {{"1 squares.txt", orgauto::shapesTemplate("A", {Shape::Square, Shape::Square, Shape::Square})},
          {"2 exact.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Square, Shape::Horizontal})}},
         false,
         "2 exact.txt"},
        {"three squares take two landscapes loosely",
         {{"squares.txt", orgauto::shapesTemplate("A", {Shape::Square, Shape::Square, Shape::Square})}},
         false,
         "squares.txt"},
        {"two verticals and a square fit neither pass",
         {{"verticals.txt", orgauto::shapesTemplate("A", {Shape::Vertical, Shape::Vertical, Shape::Square})}},
         false,
         nullptr},
        {"a photo without a thumbnail blocks the exact template",
         {{"exact.txt", orgauto::shapesTemplate("A", {Shape::Horizontal, Shape::Horizontal, Shape::Square})}},
         true,
         nullptr},
        {"a box id differing in letter case is never chosen",
         {{"lower.txt", orgauto::shapesTemplate("a", {Shape::Horizontal, Shape::Horizontal, Shape::Square})}},
         false,
         nullptr},
        {"an empty catalogue", {}, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's templates, so that a row can only choose from its own. The new
        // ones have to be on disk before makePane().
        QDir(TKRUtils::boxRootFolderPath()).removeRecursively();
        for (const auto& [name, info] : row.templates)
            orgauto::writeTemplate(name, info);
        makeBook(1);
        makePane();
        OrgItemList photos = photosOf(twoLandscapesAndASquare);
        if (row.unmadeLast) {
            // The file itself is a square picture, just like the photo it replaces; the missing
            // thumbnail alone makes the exact template fail.
            photos.last() = std::make_shared<TKROrgThumbnailItem>();
            photos.last()->setImageFilePath(alphotos::writePng("unmade.png", {120, 120}, Qt::gray));
        }

        layOut(photos);
        if (!row.chosen) {
            EXPECT_TRUE(albumPage(0).getObjectArray().isEmpty()) << "no template, no boxes";
            continue;
        }
        EXPECT_EQ(QFileInfo(albumPage(0).boxTemplateFilePath()).fileName(), row.chosen);
        EXPECT_EQ(albumPage(0).boxObjectArray().size(), 3);
        // A box without a photo is listed with an empty name.
        EXPECT_FALSE(orgauto::shownNames(albumPage(0)).contains(QString())) << "each box holds a photo";
    }
}

TEST_F(OrgLayoutChoice, OnlyAPagesFirstBoxAreaIsLaidOutAndAPageWithoutOneGetsNothing)
{
    // Both templates fit the photos and a.txt comes first by name, so b.txt can only win through
    // the order of the page's areas, where B stands first.
    orgauto::writeTemplate("b.txt", orgauto::shapesTemplate("B", {Shape::Vertical, Shape::Vertical}, "R"));
    orgauto::writeTemplate("a.txt", orgauto::shapesTemplate("A", {Shape::Vertical, Shape::Vertical}));
    makeBook(1, {{book::kBoxArea, QVariantList{alpages::boxAreaOf("B", "R", alpages::kAutolayoutMountR),
                                               alpages::boxAreaOf("A", "L", alpages::kAutolayoutMountL)}}});
    makePane();
    layOut(photosOf({Shape::Vertical, Shape::Vertical}));
    EXPECT_EQ(QFileInfo(albumPage(0).boxTemplateFilePath()).fileName(), "b.txt");
    // Area B is the right-hand mount, so no box may start to the left of its edge; both sides are
    // in micrometres.
    for (const auto& box : albumPage(0).boxObjectArray())
        EXPECT_GE(box->getRect().x(), alpages::micrometres(alpages::kAutolayoutMountR.topLeft()).x());

    makeBook(1, {{book::kBoxArea, QVariantList()}});
    makePane();
    TKRPageObject& bare = albumPage(0);
    // The result is false when nothing was placed, and the page has to be left untouched.
    EXPECT_FALSE(view().serchBoxDataWithAspectRatio(bare, photosOf({Shape::Vertical, Shape::Vertical})));
    EXPECT_TRUE(bare.getObjectArray().isEmpty());
}

TEST_F(OrgLayoutChoice, ARelayoutEmptiesThePageUnlessItKeepsItsLayout)
{
    orgauto::writeTemplate("two.txt", orgauto::shapesTemplate("A", {Shape::Vertical, Shape::Vertical}));
    makeBook(1);
    makePane();
    const OrgItemList two = photosOf({Shape::Vertical, Shape::Vertical});
    layOut(two);
    const auto boxes = albumPage(0).boxObjectArray();
    ASSERT_EQ(boxes.size(), 2);

    // Kept: a reposition NO, or a template carried on; the boxes stay and are filled again.
    const OrgItemList one = photosOf({Shape::Vertical}, QStringLiteral("new"));
    // One photo for two boxes: new0 takes the first box and the second still shows ph1, so boxes
    // kept this way are not emptied first.
    layOut(one, false);
    EXPECT_EQ(albumPage(0).boxObjectArray(), boxes);
    EXPECT_EQ(orgauto::shownNames(albumPage(0)), QStringList({"new0", "ph1"}));
    // The flag keeps the boxes although layOut() asks for a reposition by default.
    pane->setIsTemplateFlag(true);
    layOut(two);
    EXPECT_EQ(albumPage(0).boxObjectArray(), boxes);
    // Has to be off again, or the empty layout below would keep the boxes too.
    pane->setIsTemplateFlag(false);

    // Every photo removed: nothing is left on the page.
    layOut({});
    EXPECT_TRUE(albumPage(0).getObjectArray().isEmpty());
}

TEST_F(OrgLayoutChoice, AReaderDuringARebuildSeesTheOldOrTheNewCatalogueWhole)
{
    for (int i = 0; i < 2; ++i)
        orgauto::writeTemplate(QStringLiteral("first/%1.txt").arg(i), orgauto::shapesTemplate("A", {Shape::Square}));
    makeBook(1);
    makePane();
    // Holds on to the catalogue of two templates, so it can be compared with what the pane hands
    // out later.
    const auto before = view().boxThumbItemDict();
    ASSERT_EQ(before->itemCount(), 2);
    // Writing the files does not change the catalogue; it takes the rebuild below to bring in
    // these 40.
    for (int i = 0; i < 40; ++i)
        orgauto::writeTemplate(QStringLiteral("more/%1.txt").arg(i), orgauto::shapesTemplate("A", {Shape::Square}));

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // The thread counts mismatches and leaves the checks to the main thread. Whole catalogues have
    // 2 or 2 + 40 = 42 templates; another number would mean one seen half built.
    std::thread reader([&] {
        while (!done.load()) {
            const auto seen = view().boxThumbItemDict();
            const qsizetype count = seen->itemCount();
            if (count != 2 && count != 42)
                ++torn;
        }
    });
    pane->createBoxThumbnailItems();
    // An EXPECT because an ASSERT would return with the thread still joinable, and destroying it
    // then ends the program.
    EXPECT_EQ(view().boxThumbItemDict(), before) << "the old one serves until the new one is whole";
    // Comes before done is set, so that the reader keeps running across the exchange of the
    // catalogues.
    view().waitForBoxThumbnailItems();
    done.store(true);
    // The thread uses locals of this test by reference, so it must have ended before they go; the
    // final count of torn is also settled only now.
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(view().boxThumbItemDict()->itemCount(), 42);
    EXPECT_EQ(before->itemCount(), 2) << "a reader's catalogue stays as it was";
}

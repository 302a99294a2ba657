/*
 * Checks the grid of layout-box templates: how it lists folders, filters templates, archives items
 * and copies or deletes files. Most grid tests add templates to disk and cache, set page and box
 * count with setActivePageNum, load a folder with makeBackgroundImageArray and wait with
 * waitForBoxGrid, because listing and filtering end later than the call. The result narrows
 * through three lists: thumbnailArray has the folder's templates, activePageThumbnailArray those
 * that fit the page, and viewArray those that also pass the filter. The filter rules are also
 * tested directly, without a grid.
 */
#include "BoxPaletteFixtures.h"

#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "platform/KeyedArchive.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace boxpalettefixtures;
using Key = TKRConfigurationData::BoxKey;

namespace {

// Drops the folders but keeps the order, so comparing the result with a list of names checks the
// sorting as well.
QStringList shownPaths(const BaseThumbnailView::ItemList& items)
{
    QStringList paths;
    for (const auto& item : items)
        paths.append(QFileInfo(item->filePath()).fileName());
    return paths;
}

// A grid in a scroll area big enough to show every cell.
struct BoxGridHolder {
    BoxGridHolder()
        : grid(new DockingBoxThumbnailView)
        , area(BaseThumbnailView::makeScrollArea(grid))
    {
        area->resize(900, 600);
    }
    // The grid goes first, while the area around it is whole.
    ~BoxGridHolder()
    {
        // A deleted widget leaves its parent, so deleting the area afterwards cannot delete the
        // grid a second time.
        delete grid;
        delete area;
    }
    // Has to stay declared before area: members are initialised in the order of their declaration,
    // and the area is made from the grid.
    DockingBoxThumbnailView* grid;
    QScrollArea* area;
};

} // namespace

class DockingBoxThumbnailViewTest : public BoxPaletteTest {};

TEST_F(DockingBoxThumbnailViewTest, TheItemArchivesWhatAPageDropReads)
{
    DockingBoxThumbnailItem item;
    item.makeBoxInfoDataDic("/t/a.txt", boxTemplate({squareBox()}));
    // Only two of the flags are set, so the checks below can tell a flag stored under the wrong
    // key from a correct one.
    item.setHorizontalReverse(true);
    item.setDispose(true);
    EXPECT_TRUE(item.layoutBox().horizontalReverse()) << "the flags choose the layout box's variant";

    platform::ArchiveEncoder coder(item.archiveClassName());
    item.encodeWithCoder(coder);
    // The decoder gets the class names of the item and of its base class together, since the
    // archive describes both.
    const auto decoded = platform::ArchiveDecoder::fromData(
        coder.encodedData(), DockingBoxThumbnailItem::archiveClasses() | BaseThumbnailItem::archiveClasses());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->className(), "DockingBoxThumbnailItem");
    // The keys are spelled out here and not taken from the item, so a key renamed only in the
    // encoder makes this test fail.
    EXPECT_EQ(decoded->decodeString("_filePath"), "/t/a.txt");
    EXPECT_TRUE(decoded->decodeBool("_horizontalReverse"));
    EXPECT_FALSE(decoded->decodeBool("_verticalReverse"));
    EXPECT_TRUE(decoded->decodeBool("_dispose"));
    EXPECT_FALSE(decoded->decodeBool("_aspectRatio"));
    const QVariantMap boxInfo = decoded->decodeValue("_boxInfoDic").toMap();
    EXPECT_EQ(boxInfo.value("information").toMap().value("boxid"), "A");
    // squareBox spans 0 to 40 percent in width, and the values are kept as strings, so x2 reads
    // "40".
    EXPECT_EQ(boxInfo.value("num1").toMap().value("x2"), "40");

    const auto back = DockingBoxThumbnailItem::itemWithCoder(*decoded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->boxInfoDic(), item.boxInfoDic());
    EXPECT_TRUE(back->horizontalReverse());
    EXPECT_TRUE(back->dispose());
    // An archive without content gives no item, so callers have to test the result before using
    // it.
    EXPECT_FALSE(DockingBoxThumbnailItem::itemWithCoder(platform::ArchiveDecoder()));
}

TEST_F(DockingBoxThumbnailViewTest, TheFilterFollowsTheSwitchesAndThePhotos)
{
    using Filter = DockingBoxThumbnailView::BoxFilter;
    // The maps hold the number of photos of each shape, against which the shapes of a template's
    // boxes are compared.
    const QVariantMap oneSquareOnePortrait{{"square", 1}, {"vertical", 1}, {"horizontal", 0}};
    const QVariantMap noPhotos{{"square", 0}, {"vertical", 0}, {"horizontal", 0}};
    const QVariantMap twoLandscapes{{"square", 0}, {"vertical", 0}, {"horizontal", 2}};
    // Builds a layout from rectangles given as x, y, width and height, all turned by the same
    // angle.
    const auto boxes = [](const QList<QRectF>& rects, double degree = 0) {
        BaseLayoutBox::Elements elements;
        for (const QRectF& r : rects)
            elements.append({r, degree, false});
        return elements;
    };
    const auto three = boxes({{0, 0, 100, 30}, {0, 30, 100, 30}, {0, 60, 100, 30}});
    const auto squarePortrait = boxes({{0, 0, 40, 40}, {50, 0, 30, 80}});
    const auto twoPortraits = boxes({{0, 0, 30, 80}, {50, 0, 30, 80}});
    const auto squareLandscape = boxes({{0, 0, 40, 40}, {0, 50, 80, 30}});
    const auto twoLandscapeBoxes = boxes({{0, 0, 80, 30}, {0, 50, 80, 30}});

    struct Row {
        const char* name;
        // The rows fill it in this order: filter on, image interlock, aspect, include-square, box
        // count, photo counts by shape, number of organizer photos, number of selected photos.
        Filter filter;
        BaseLayoutBox::Elements template_;
        bool passes;
    };
    // A selection overrides the box count: with two photos selected and a count of 5, the two-box
    // template of the same shapes still passes. Organizer photos do not override it: two
    // landscapes match two landscape boxes at count 2, but the same boxes are refused at count 3.
    // With the filter off, or on without selection and interlock, the count alone decides, and 0
    // lets any number of boxes through.
    const Row rows[] = {
        {"filter off, count 3, three boxes", {false, false, false, false, 3, {}, 0, 0}, three, true},
        {"filter off, count 3, two boxes", {false, false, false, false, 3, {}, 0, 0}, squarePortrait, false},
        {"filter off, no count", {false, false, false, false, 0, {}, 0, 0}, squarePortrait, true},
        {"aspect, square + portrait selected, same shapes",
         {true, false, true, false, 5, oneSquareOnePortrait, 0, 2}, squarePortrait, true},
        {"aspect, square + portrait selected, two portraits",
         {true, false, true, false, 0, oneSquareOnePortrait, 0, 2}, twoPortraits, false},
        {"aspect, square + portrait selected, square + landscape",
         {true, true, true, true, 0, oneSquareOnePortrait, 0, 2}, squareLandscape, false},
        {"aspect, square + portrait selected, three boxes",
         {true, false, true, false, 3, oneSquareOnePortrait, 0, 2}, three, false},
        {"image interlock, nothing selected, no organizer photos",
         {true, true, false, true, 0, noPhotos, 0, 0}, squarePortrait, false},
        {"image interlock, nothing selected, no organizer photos, three boxes",
         {true, true, false, true, 0, noPhotos, 0, 0}, three, false},
        {"selection of two without aspect: squares only with include-square",
         {true, false, false, false, 0, {}, 0, 2}, squarePortrait, false},
        {"selection of two without aspect, include-square",
         {true, false, false, true, 0, {}, 0, 2}, squarePortrait, true},
        {"organizer photos with aspect and count", {true, true, true, false, 2, twoLandscapes, 2, 0},
         twoLandscapeBoxes, true},
        {"organizer photos with aspect, count differs", {true, true, true, false, 3, twoLandscapes, 2, 0},
         twoLandscapeBoxes, false},
        {"filter on without interlock keeps the count rule", {true, false, true, false, 3, {}, 0, 0}, three, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DockingBoxThumbnailView::refineBox(row.template_, row.filter), row.passes);
    }
    // A template that has no layout is refused even with the filter off.
    EXPECT_FALSE(DockingBoxThumbnailView::refineBox(std::nullopt, Filter{false, false, false, false, 3, {}, 0, 0}));

    // Shapes: 100 x 91 is square, 100 x 90 is not; a quarter turn makes a landscape box vertical.
    EXPECT_TRUE(DockingBoxThumbnailView::refineBoxWithSquare(boxes({{0, 0, 100, 91}})));
    EXPECT_FALSE(DockingBoxThumbnailView::refineBoxWithSquare(boxes({{0, 0, 100, 90}})));
    const QVariantMap oneVertical{{"square", 0}, {"vertical", 1}, {"horizontal", 0}};
    EXPECT_TRUE(DockingBoxThumbnailView::refineBoxWithAspectRatio(1, boxes({{0, 0, 100, 50}}, 90), oneVertical));
    // At 135 degrees the same box does not count as vertical, so the one vertical photo finds no
    // match.
    EXPECT_FALSE(DockingBoxThumbnailView::refineBoxWithAspectRatio(1, boxes({{0, 0, 100, 50}}, 135), oneVertical));
    EXPECT_FALSE(DockingBoxThumbnailView::refineBoxWithAspectRatio(1, boxes({{0, 0, 100, 50}}, 90), {}))
        << "no stored counts";
}

TEST_F(DockingBoxThumbnailViewTest, CategoriesListTheirOwnFolderAndFavouritesOnce)
{
    const QString root = boxRoot();
    const QString favorites = TKRUtils::boxFavoriteFolderPath();
    addTemplate(cache, root + "/Cat/a.txt", boxesTemplate(1));
    // "Cat2" begins with "Cat", so a folder test that compared only the start of the path would
    // list b.txt under Cat too.
    addTemplate(cache, root + "/Cat2/b.txt", boxesTemplate(2));
    // Has the same file name as the template in Cat. The root must list that name once, while the
    // favourites folder shows its own copy.
    addTemplate(cache, favorites + "/a.txt", boxesTemplate(1));
    addTemplate(cache, favorites + "/f.txt", boxesTemplate(3));
    // Lacks the information section with its box id and most of the box's values, so it appears in
    // none of the expected lists.
    addTemplate(cache, root + "/Cat/unusable.txt", TKRBoxTemplate::Template{{"num1", {{"x1", "0"}}}});

    struct Row {
        QString folder;
        QStringList files;
    };
    const Row rows[] = {
        {root, {"a.txt", "b.txt", "f.txt"}},
        {favorites, {"a.txt", "f.txt"}},
        {root + "/Cat", {"a.txt"}},
        {root + "/Cat2", {"b.txt"}},
    };
    BoxGridHolder holder;
    // One grid serves all rows, so each load also has to replace the list of the folder before it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        holder.grid->makeBackgroundImageArray(row.folder, true);
        ASSERT_TRUE(waitForBoxGrid(holder.grid));
        QStringList files = shownPaths(holder.grid->thumbnailArray());
        EXPECT_EQ(files, row.files);
        EXPECT_EQ(holder.grid->thumbnailParentPath(), row.folder);
    }
    // The root shows the listed template, not the favourite of the same name.
    holder.grid->makeBackgroundImageArray(root, true);
    ASSERT_TRUE(waitForBoxGrid(holder.grid));
    EXPECT_EQ(holder.grid->thumbnailArray().first()->filePath(), root + "/Cat/a.txt");
}

TEST_F(DockingBoxThumbnailViewTest, TheBoxCountFiltersTheTemplatesThatFitThePage)
{
    for (int n = 1; n <= 4; ++n)
        addTemplate(cache, boxRoot() + QStringLiteral("/t%1.txt").arg(n), boxesTemplate(n));
    // The page has only the box area "A", so this template is listed but cannot be placed.
    addTemplate(cache, boxRoot() + "/other.txt", boxTemplate({squareBox()}, "B"));

    BoxGridHolder holder;
    DockingBoxThumbnailView* grid = holder.grid;
    // Page 0 with a count of 3. Five templates are listed, four fit the page and one has three
    // boxes.
    grid->setActivePageNum(0, 3);
    grid->makeBackgroundImageArray(boxRoot(), true);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(grid->thumbnailArray().size(), 5);
    EXPECT_EQ(shownPaths(grid->activePageThumbnailArray()), (QStringList{"t1.txt", "t2.txt", "t3.txt", "t4.txt"}))
        << "a template of another box area does not fit";
    ASSERT_EQ(shownPaths(grid->viewArray()), QStringList{"t3.txt"});
    const auto* shown = dynamic_cast<const DockingBoxThumbnailItem*>(grid->viewArray().first().get());
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->layoutBoxSize().isEmpty()) << "previews were made for the page";

    // A count of 0 lifts the limit. The call filters again by itself, without a new listing, so
    // only the wait is needed before reading viewArray.
    grid->setActivePageNum(0, 0);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(grid->viewArray().size(), 4);
    EXPECT_FALSE(grid->isBoxUpdate() && grid->selectBoxNum() != 0);

    // Without a page nothing fits.
    grid->setActivePageNum(-1, 0);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_TRUE(grid->viewArray().isEmpty());
}

TEST_F(DockingBoxThumbnailViewTest, OnARealPageTheSelectedPhotosShapesChooseTheTemplates)
{
    addTemplate(cache, boxRoot() + "/square-portrait.txt", boxTemplate({squareBox(), portraitBox(50)}));
    addTemplate(cache, boxRoot() + "/two-portraits.txt", boxTemplate({portraitBox(), portraitBox(50)}));
    // Has as many boxes as the count of 3 set below, so it would be the one shown if the count and
    // not the selection decided.
    addTemplate(cache, boxRoot() + "/three.txt", boxesTemplate(3));

    // One square and one portrait photo box selected on page 0.
    const QString photo = testsupport::sandboxDir() + "/photo.png";
    // The image is landscape, 40 x 30, while the frames below are square and portrait. The
    // expected template shows that the frames' shapes are counted, not the image's.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(photo, "PNG"));
    const TKRAlbumObject::PageRef page = shell.album->getPageArray().first();
    for (const QRectF& frame : {QRectF(20000, 20000, 30000, 30000), QRectF(60000, 20000, 30000, 40000)}) {
        auto box = std::make_shared<TKRBoxObject>(photo, false);
        box->setRect(frame);
        page->addObjectNotUpdate(box);
    }
    // The indexes follow the order in which the boxes were added. The ASSERT below stops the test
    // if the page held other objects before them.
    page->selectObject(0, true);
    page->selectObject(1, true);
    ASSERT_EQ(page->selectingUnlockAndHasImageBoxObject().size(), 2);

    // Both switches are set before the grid first filters, so its first run already uses them.
    setBoxSetting(Key::SelectBoxType, true);
    setBoxSetting(Key::InterlockWithAspect, true);
    BoxGridHolder holder;
    DockingBoxThumbnailView* grid = holder.grid;
    grid->setActivePageNum(0, 3);
    grid->makeBackgroundImageArray(boxRoot(), true);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(grid->activePageThumbnailArray().size(), 3);
    EXPECT_EQ(shownPaths(grid->viewArray()), QStringList{"square-portrait.txt"}) << "whatever the box count";

    // Image interlock on, nothing selected, no organizer photos, aspect off: none.
    page->resetSelectedObjects();
    setBoxSetting(Key::InterlockWithImages, true);
    setBoxSetting(Key::InterlockWithAspect, false);
    // Filters again with the changed switches and the cleared selection. True means that a run was
    // started, so the test has to wait before it reads the list.
    EXPECT_TRUE(grid->makeThumbnailViewArray(false, false));
    ASSERT_TRUE(waitForBoxGrid(grid));
    // The switches affect only the last stage: all three templates still fit the page.
    EXPECT_EQ(grid->activePageThumbnailArray().size(), 3);
    EXPECT_TRUE(grid->viewArray().isEmpty());
}

TEST_F(DockingBoxThumbnailViewTest, AnEmptyResultSaysSoAndAClickShowsEveryCandidate)
{
    addTemplate(cache, boxRoot() + "/t1.txt", boxesTemplate(1));
    addTemplate(cache, boxRoot() + "/t2.txt", boxesTemplate(2));
    BoxGridHolder holder;
    DockingBoxThumbnailView* grid = holder.grid;
    holder.area->show();
    // No template has five boxes, so both fit the page but neither is shown.
    grid->setActivePageNum(0, 5);
    grid->makeBackgroundImageArray(boxRoot(), true);
    ASSERT_TRUE(waitForBoxGrid(grid));
    ASSERT_TRUE(grid->viewArray().isEmpty());
    ASSERT_EQ(grid->activePageThumbnailArray().size(), 2);

    // The message's area is known only once the grid has painted, so a grab has to come before
    // msgArea is read. The second grab, after the click, clears it in the same way.
    grid->grab();
    const QRectF message = grid->msgArea();
    ASSERT_FALSE(message.isEmpty()) << "the message was drawn";
    EXPECT_TRUE(grid->rect().contains(message.toRect()));

    QMouseEvent press(QEvent::MouseButtonPress, message.center(), grid->mapToGlobal(message.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &press);
    // Read without waiting: the click fills the list before sendEvent returns.
    EXPECT_EQ(shownPaths(grid->viewArray()), (QStringList{"t1.txt", "t2.txt"}));
    grid->grab();
    EXPECT_TRUE(grid->msgArea().isEmpty());
}

TEST_F(DockingBoxThumbnailViewTest, EqualPhotoCountsStartNoWorker)
{
    addTemplate(cache, boxRoot() + "/t1.txt", boxesTemplate(1));
    BoxGridHolder holder;
    DockingBoxThumbnailView* grid = holder.grid;
    grid->setActivePageNum(0, 0);
    grid->makeBackgroundImageArray(boxRoot(), true);
    ASSERT_TRUE(waitForBoxGrid(grid));
    // Taken after the wait, so the runs of the first load are already counted and later
    // differences come only from the calls below.
    const qint64 runs = grid->filterRunCount();

    // The second argument marks a selection change. Nothing was selected before or after, so the
    // photo counts are equal and the shown list can stay.
    EXPECT_FALSE(grid->makeThumbnailViewArray(false, true)) << "a selection change with equal counts";
    EXPECT_EQ(grid->filterRunCount(), runs);
    grid->setActivePageNum(0, 0);
    EXPECT_EQ(grid->filterRunCount(), runs) << "same page and count";
    // Without the mark for a selection change a run starts although nothing differs. The counter
    // rises at the start of the run, so it is read before the wait.
    EXPECT_TRUE(grid->makeThumbnailViewArray(false, false));
    EXPECT_EQ(grid->filterRunCount(), runs + 1);
    ASSERT_TRUE(waitForBoxGrid(grid));
}

TEST_F(DockingBoxThumbnailViewTest, DestroyingTheGridDuringARunJoinsItsWorker)
{
    // Names run from t000 to t299 and the box counts go round from 1 to 4. The number is large to
    // keep the worker busy when the grid is destroyed.
    for (int i = 0; i < 300; ++i)
        addTemplate(cache, boxRoot() + QStringLiteral("/t%1.txt").arg(i, 3, 10, QLatin1Char('0')),
                     boxesTemplate(1 + i % 4));
    auto holder = std::make_unique<BoxGridHolder>();
    holder->grid->setActivePageNum(0, 0);
    holder->grid->makeBackgroundImageArray(boxRoot(), true);
    // Destruction has to fall into a running filter, otherwise the test would pass without joining
    // anything.
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder->grid->isMakingBoxImage(); }));

    std::atomic<bool> done{false};
    // If the destructor hung, this thread would be the only one able to end the test. It looks at
    // the flag every 100 ms and gives up after 300 rounds, about 30 seconds.
    std::thread watchdog([&done] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fputs("destroying the layout-box grid did not end\n", stderr);
            // Leaves at once without running destructors or exit handlers, which could block on
            // the stuck worker.
            std::_Exit(1);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    holder.reset();
    // Must be set before the join; otherwise the watchdog would run to its limit and end the whole
    // process.
    done = true;
    watchdog.join();
    // The measured time includes the watchdog's last sleep of up to 100 ms, which the limit easily
    // covers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(DockingBoxThumbnailViewTest, FavouritesCopyAndDeletingTrashes)
{
    const QString a = addTemplate(cache, boxRoot() + "/Cat/a.txt", boxesTemplate(1));
    const QString b = addTemplate(cache, boxRoot() + "/Cat/b.txt", boxesTemplate(2));
    BoxGridHolder holder;
    DockingBoxThumbnailView* grid = holder.grid;
    grid->setActivePageNum(0, 0);
    grid->makeBackgroundImageArray(boxRoot() + "/Cat", true);
    ASSERT_TRUE(waitForBoxGrid(grid));
    ASSERT_EQ(grid->viewArray().size(), 2);

    const QString favorite = TKRUtils::boxFavoriteFolderPath() + "/a.txt";
    // Selections are positions in viewArray: 0 is a.txt and 1 is b.txt, as the list is sorted by
    // name.
    grid->setSelIndexArrayPtr({0});
    grid->addSelectedFileToFavorites();
    EXPECT_TRUE(QFile::exists(favorite));
    EXPECT_TRUE(cache.paths().contains(favorite));
    // A favourite of that name exists: nothing more is added.
    grid->addSelectedFileToFavorites();
    // Counts the entries instead of only looking for one, so a second cache entry for the same
    // path would be noticed.
    EXPECT_EQ(cache.paths().count(favorite), 1);

    // Cancelled: nothing happens.
    grid->setSelIndexArrayPtr({1});
    // The answer has to be queued before the call, because deleteSelectedFile asks while it runs.
    // Answer 1 cancels and answer 0 confirms.
    scriptedUi().expectAlert(1);
    grid->deleteSelectedFile();
    EXPECT_TRUE(QFile::exists(b));

    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    EXPECT_FALSE(QFile::exists(b));
    // Deleting has to remove the file and its entry in the template list; an entry left behind
    // would point to a file that is gone.
    EXPECT_FALSE(cache.paths().contains(b));
    // The deletion is followed by an update of the grid, so thumbnailArray is read only after it
    // has settled.
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(shownPaths(grid->thumbnailArray()), QStringList{"a.txt"});
    EXPECT_TRUE(QFile::exists(a));
}

TEST_F(DockingBoxThumbnailViewTest, DroppedTemplatesNeverOverwrite)
{
    const QString folder = boxRoot() + "/Cat";
    // The content differs from that of the dropped file of the same name, so an overwrite shows in
    // the text.
    ASSERT_TRUE(testsupport::writeFile(folder + "/same.txt", "kept"));
    const QString outside = testsupport::sandboxDir() + "/drop";
    ASSERT_TRUE(testsupport::writeFile(outside + "/same.txt", "new"));
    // The upper-case extension checks that templates are recognised regardless of case.
    ASSERT_TRUE(testsupport::writeFile(outside + "/NEW.TXT", "[information]\nboxid = A\n"));
    ASSERT_TRUE(testsupport::writeFile(outside + "/photo.jpg", "x"));

    palettefixtures::RecordingPane pane;
    auto* grid = new DockingBoxThumbnailView(&pane);
    grid->setPane(&pane);
    // Sets the destination: dropped files are copied into the folder the pane shows.
    pane.setFolderPath(folder);

    // False, because nothing was copied: the first name is taken and the second file is not a
    // template.
    EXPECT_FALSE(grid->copyDroppedTemplates({QUrl::fromLocalFile(outside + "/same.txt"),
                                             QUrl::fromLocalFile(outside + "/photo.jpg")}));
    EXPECT_EQ(testsupport::readFile(folder + "/same.txt"), "kept");
    EXPECT_FALSE(QFile::exists(folder + "/photo.jpg"));
    EXPECT_TRUE(grid->copyDroppedTemplates({QUrl::fromLocalFile(outside + "/NEW.TXT")}));
    EXPECT_TRUE(QFile::exists(folder + "/NEW.TXT"));
    // Lets listing and filtering come to rest before the pane goes out of scope.
    ASSERT_TRUE(waitForBoxGrid(grid));
}

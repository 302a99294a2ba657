/*
 * Lists the photos of a collaboration into a thumbnail grid and checks how they are grouped,
 * sorted, filtered, laid out, drawn, selected, dragged and archived. collaborate() supplies
 * folders and photos, list() fills the grid, and the tests read the result through categories(),
 * the view array or a rendered image. Two kinds of index run side by side, a flat one over the
 * grid and a pair of category and place inside it, and the fixture converts between them. Two grid
 * subclasses interrupt or hold back a listing, to test what stays when listings overlap.
 */
#include "palettes/DockingPirolexThumbnailView.h"

#include "PirolexPaletteFixtures.h"
#include "BoxTestSupport.h"
#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingPirolexFolderThumbnailItem.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"

#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

using pirolexfixtures::Photo;

namespace {

class PirolexGrid : public pirolexfixtures::CollaborationGridTest {
protected:
    // Turns a place inside a category into the flat index by which viewArray() is addressed;
    // centre() uses it to get a point to click on.
    qint64 at(qint64 category, qint64 local) const { return grid->indexOfCategoryIndex(category, local); }
    QPointF centre(qint64 category, qint64 local) const
    {
        return grid->viewArray().at(at(category, local))->thumbnailDisps().backRect.center();
    }
    // The selection as (category, local) pairs, the current photo first.
    QList<QPair<qint64, qint64>> selection() const
    {
        QList<QPair<qint64, qint64>> places;
        for (const qint64 k : grid->selIndexes()) {
            qint64 local = -1;
            const qint64 category = grid->categoryIndexOfViewIndex(k, &local);
            places.append({category, local});
        }
        return places;
    }
    boxtest::FakeAlbum objects;
    ObjectsAlbumServices::Scoped objectsGuard{&objects};
};

// Fails to make the photo of the given name, as when memory runs out; or,
// at another name, asks for a new listing from inside the running one.
class FailingGrid : public DockingPirolexThumbnailView {
public:
    int createPirolexThumbnailItem(const QString& path, const QString& categoryName, qint32 rate, qint32 label,
                                   qint32 angle, const QStringList& keywords) override
    {
        // Counted before either check, so a photo that fails is in the count as well.
        ++made;
        if (path.endsWith(failAt))
            return alertOutOfMemory();
        // The exchange lets this branch run once. The new listing comes to the same photo again
        // and would otherwise ask for yet another one without end.
        if (path.endsWith(relistAt) && !relisted.exchange(true))
            makeBackgroundImageArray(QStringLiteral("/again.pxv"), true);
        return DockingPirolexThumbnailView::createPirolexThumbnailItem(path, categoryName, rate, label, angle,
                                                                       keywords);
    }
    // No listed path ends in a line break, so both hooks are off until a test names a file. An
    // empty string would not do, as endsWith accepts it for every path.
    QString failAt = QStringLiteral("\n");
    QString relistAt = QStringLiteral("\n");
    std::atomic<int> made{0};
    std::atomic<bool> relisted{false};
};

// Holds the worker of the listing of heldPath back until the test lets it
// go, so that a newer listing reaches the grid first.
class LateListingGrid : public DockingPirolexThumbnailView {
public:
    const QString heldPath = QStringLiteral("/first.pxv");
    // Starts at zero, so acquire blocks until the test releases it. Listings of other paths pass
    // straight through.
    std::binary_semaphore heldMayGo{0};

protected:
    void threadMain_BackgroundImageArray(const QString& path) override
    {
        if (path == heldPath)
            heldMayGo.acquire();
        DockingPirolexThumbnailView::threadMain_BackgroundImageArray(path);
    }
};

} // namespace

TEST_F(PirolexGrid, CategoriesFollowTheFolderOrderOfTheFileWhateverOrderThePhotosComeIn)
{
    const QString b1 = jpeg("b1.jpg");
    const QString c1 = jpeg("c1.jpg");
    const QString a1 = jpeg("a1.jpg");
    const QString a2 = jpeg("a2.jpg");
    // Four entries that look like photos by name but need care: a greyscale picture, a dot file, a
    // folder called .jpg and a link to a2.
    jpeg("grey.jpg", QSize(40, 30), QImage::Format_Grayscale8);
    jpeg(".hidden.jpg");
    QDir().mkpath(photos + "/folder.jpg");
    QFile::link(a2, photos + "/link.jpg");
    // A photo of A after one of C, and a second folder named A.
    collaborate({"B", "A", "C", "A"}, {{"B", b1},
                                        {"C", c1},
                                        {"A", a1},
                                        {"A", a2},
                                        {"C", photos + "/grey.jpg"},
                                        {"C", photos + "/.hidden.jpg"},
                                        {"C", photos + "/gone.jpg"},
                                        {"C", photos + "/folder.jpg"},
                                        {"B", photos + "/link.jpg", 0, 0, 2}});
    list();
    // The second A folder joins the first, so four names give three categories, and A stands
    // before C although a photo of C came first. The link sorts in B under its target's name, a2,
    // ahead of b1.
    EXPECT_EQ(categories(*grid), (QStringList{"B: a2.jpg, b1.jpg", "A: a1.jpg, a2.jpg", "C: c1.jpg"}))
        << "grey, hidden, missing and folder entries are not listed; a link lists its target";
    EXPECT_EQ(grid->viewArray().size(), 5);
    EXPECT_EQ(grid->thumbnailParentPath(), photos + "/s.pxv");
    const auto& linked = *grid->viewCategoryArray().at(0).viewArray().at(0);
    EXPECT_EQ(linked.filePath(), a2);
    EXPECT_EQ(linked.rotate(), 90);
    EXPECT_EQ(DockingPirolexThumbnailView::categoryTagText(grid->viewCategoryArray().at(1)), "A (2)");

    // A collaboration that names no photos gives an empty grid.
    collaborate({"B"}, {});
    // The grid still holds five photos here, so this also shows that a new listing clears the old
    // one.
    list();
    EXPECT_TRUE(grid->viewArray().isEmpty());
    EXPECT_TRUE(grid->viewCategoryArray().isEmpty());
}

TEST_F(PirolexGrid, AnItemThatCannotBeMadeEndsTheListingAfterItsAlertAndANewListingCancelsTheRunningOne)
{
    QList<Photo> listed;
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"})
        listed.append({"F", jpeg(name)});
    collaborate({"F"}, listed);
    auto* failing = new FailingGrid;
    // The pointer is changed first, because the scroll area is built around it and later calls go
    // through it.
    grid = failing;
    area.reset(BaseThumbnailView::makeScrollArea(grid));
    failing->failAt = "p3.jpg";
    scriptedUi().expectAlert(0);
    list();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, platform::localized("kMemoryAlert_SubMessage"));
    // p1 and p2 were made and p3 was tried; p4 was not reached.
    EXPECT_EQ(failing->made, 3);
    EXPECT_EQ(categories(*grid), QStringList{"F: p1.jpg, p2.jpg"}) << "the photos listed so far stay";

    // A listing asked for while one runs ends the running one at its next photo.
    failing->failAt = "\n";
    failing->relistAt = "p2.jpg";
    failing->made = 0;
    list();
    waitForListing(*grid);
    // The first listing stops after p1 and p2, and the one it asked for then makes four. The
    // category holds four photos, not six, so the two of the first listing were dropped.
    EXPECT_EQ(failing->made, 2 + 4);
    EXPECT_EQ(categories(*grid), QStringList{"F: p1.jpg, p2.jpg, p3.jpg, p4.jpg"});
    EXPECT_EQ(grid->thumbnailParentPath(), "/again.pxv");
}

TEST_F(PirolexGrid, AnOlderListingThatComesLastLeavesTheNewerOnesPhotos)
{
    collaborate({"F"}, {{"F", jpeg("p1.jpg")}, {"F", jpeg("p2.jpg")}});
    auto* late = new LateListingGrid;
    grid = late;
    area.reset(BaseThumbnailView::makeScrollArea(grid));
    area->show();
    // The worker of the first path blocks on the semaphore, so the second listing, though asked
    // for later, is the first to arrive.
    grid->makeBackgroundImageArray(late->heldPath, true);
    grid->makeBackgroundImageArray("/second.pxv", true);
    const QDeadlineTimer deadline(10000);
    while (grid->thumbnailParentPath() != "/second.pxv" && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QStringList newer = categories(*grid);
    // Released before the assertion: a failing ASSERT returns at once and would leave the worker
    // blocked.
    late->heldMayGo.release();
    ASSERT_EQ(newer, QStringList{"F: p1.jpg, p2.jpg"});
    waitForListing(*grid);
    // Both listings name the same photos, so a late one that was let in would show as doubled
    // names or as the first path.
    EXPECT_EQ(categories(*grid), QStringList{"F: p1.jpg, p2.jpg"});
    EXPECT_EQ(grid->thumbnailParentPath(), "/second.pxv");
}

TEST_F(PirolexGrid, TheStripShowsTheRatingOnTheBandOfTheLabelsColour)
{
    const QString rated = jpeg("rated.jpg");
    const QString red = jpeg("red.jpg");
    const QString plain = jpeg("plain.jpg");
    const QString blue = jpeg("blue.jpg");
    // The two numbers are the rating and the label; the plain photo leaves both out and ends up
    // with neither stars nor band.
    collaborate({"F"}, {{"F", rated, 3, 0}, {"F", red, 0, TKRPirolexCollaboItem::LabelRed}, {"F", plain},
                        {"F", blue, 5, TKRPirolexCollaboItem::LabelBlue}});
    list();
    // A rated photo with label 0 still gets a band, code 5, for its stars to lie on. With neither
    // rating nor label the code is 0 and the band image is null.
    const struct {
        QString path;
        const char* rating;
        int band;
    } rows[] = {{rated, "STR_PIROLEX_RATE_3", 5}, {red, nullptr, 1}, {plain, nullptr, 0}, {blue, "STR_PIROLEX_RATE_5", 4}};
    QImage shot(grid->size(), QImage::Format_ARGB32_Premultiplied);
    // White ground, so that uncovered pixels count neither as dark nor as red.
    shot.fill(Qt::white);
    grid->render(&shot);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        BaseThumbnailView::ItemPtr item;
        for (const auto& shown : grid->viewArray())
            if (shown->filePath() == row.path)
                item = shown;
        ASSERT_TRUE(item);
        EXPECT_EQ(DockingPirolexThumbnailView::ratingString(*item),
                  row.rating ? platform::localized(row.rating) : QString());
        EXPECT_EQ(DockingPirolexThumbnailView::colorLabelCode(*item), row.band);
        EXPECT_EQ(grid->colorLabelBgImage(*item, QSizeF(70, 18)).isNull(), row.band == 0);

        // The band lies over the top of the strip: its middle shows the band's
        // colour, darkened where the grey stars are drawn.
        const QRectF cell = item->thumbnailDisps().backRect;
        // The probe starts 29 points above the cell's bottom (-32 - 3 + 6), is six rows high and
        // keeps 16 points from either side: a cell 90 wide gives 58 columns.
        const QRect band(int(cell.x() + 16), int(cell.bottom() - 32 - 3 + 6), int(cell.width() - 32), 6);
        int dark = 0;
        int redPixels = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // A pure red has an HSL lightness of about 127, so the limit of 100 picks out the
                // stars and not a strong band colour.
                dark += c.lightness() < 100;
                redPixels += c.red() > 200 && c.green() < 100;
            }
        EXPECT_EQ(dark > 0, row.rating != nullptr);
        EXPECT_EQ(redPixels > 0, row.band == 1);
    }
}

TEST_F(PirolexGrid, KeysMoveTheSelectionOnlyInsideTheCurrentCategory)
{
    QList<Photo> listed;
    for (int i = 0; i < 5; ++i)
        listed.append({"X", jpeg(QStringLiteral("x%1.jpg").arg(i))});
    for (int i = 0; i < 3; ++i)
        listed.append({"Y", jpeg(QStringLiteral("y%1.jpg").arg(i))});
    collaborate({"X", "Y"}, listed);
    list();
    ASSERT_EQ(grid->xDisp(), 3);
    using Places = QList<QPair<qint64, qint64>>;
    // X stands in rows 0 1 2 and 3 4, Y in one row of three. Down from 1 goes to 4; from 4 it
    // stays, though Y lies below. Up from 2 finds no row above and goes to 0, the first photo.
    // With Shift the new current photo leads and the rest of the range follows. Control-A takes
    // the current category and leaves X alone.
    const struct {
        QPair<qint64, qint64> clicked;
        int key;
        Qt::KeyboardModifiers modifiers;
        Places selected;
    } rows[] = {
        {{0, 1}, Qt::Key_Down, {}, {{0, 4}}},
        {{0, 4}, Qt::Key_Down, {}, {{0, 4}}},
        {{0, 4}, Qt::Key_Right, {}, {{0, 4}}},
        {{0, 2}, Qt::Key_Up, {}, {{0, 0}}},
        {{1, 0}, Qt::Key_Left, {}, {{1, 0}}},
        {{0, 1}, Qt::Key_Right, Qt::ShiftModifier, {{0, 2}, {0, 1}}},
        {{0, 1}, Qt::Key_Down, Qt::AltModifier, {{0, 4}}},
        {{0, 3}, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{1, 1}, Qt::Key_A, Qt::ControlModifier, {{1, 0}, {1, 1}, {1, 2}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("key %1 from %2/%3").arg(row.key).arg(row.clicked.first).arg(row.clicked.second)
                         .toStdString());
        // A plain click starts each row from one selected photo, which is also the anchor that
        // Shift extends from.
        grid->selectThumbnail(centre(row.clicked.first, row.clicked.second), Qt::NoModifier, false);
        QTest::keyClick(grid, Qt::Key(row.key), row.modifiers);
        EXPECT_EQ(selection(), row.selected);
    }
    // Shift-Down then Shift-Up goes back to the anchor.
    grid->selectThumbnail(centre(0, 0), Qt::NoModifier, false);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // One row down from 0 is 3, and the range 0 to 3 is selected; going up again shrinks it to 0
    // instead of adding to it.
    EXPECT_EQ(selection(), (Places{{0, 3}, {0, 0}, {0, 1}, {0, 2}}));
    QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Places{{0, 0}}));

    // Delete and Backspace never remove a photo.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(grid, key);
    EXPECT_EQ(grid->viewArray().size(), 8);
    EXPECT_TRUE(QFileInfo::exists(listed[0].path));
}

TEST_F(PirolexGrid, ThePlacedOnlyFilterFollowsThePhotosPutOnAndTakenOffThePages)
{
    shell.album = bookfixtures::albumWithPages(2);
    ASSERT_TRUE(shell.album);
    const QString one = jpeg("one.jpg");
    const QString two = jpeg("two.jpg");
    collaborate({"F", "G"}, {{"F", one}, {"G", two}});
    list();
    // Type 4 shows placed photos, and no page holds one yet. A category without a shown photo is
    // left out altogether.
    grid->setDisplayType(4);
    EXPECT_TRUE(grid->viewArray().isEmpty());
    EXPECT_TRUE(categories(*grid).isEmpty());

    auto box = std::make_shared<TKRBoxObject>(two, false);
    box->setRect(QRectF(10000, 10000, 20000, 20000));
    const auto page = shell.album->getPageArray().at(1);
    page->addObjectNotUpdate(box);
    // The page was changed directly, so the test posts the notification itself; the grid filters
    // anew in answer to it.
    platform::NotificationCenter::defaultCenter().post(book::kMakeToolTipOfFolder);
    QCoreApplication::processEvents();
    EXPECT_EQ(categories(*grid), QStringList{"G: two.jpg"});

    // Type 3 is the reverse of 4: it shows the photos that are not placed.
    grid->setDisplayType(3);
    EXPECT_EQ(categories(*grid), QStringList{"F: one.jpg"});
    grid->setDisplayType(4);
    page->removeObjectAbsolutelyFromOrg({box});
    platform::NotificationCenter::defaultCenter().post(book::kMakeToolTipOfFolder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(categories(*grid).isEmpty());
    grid->setDisplayType(0);
    EXPECT_EQ(categories(*grid), (QStringList{"F: one.jpg", "G: two.jpg"}));
}

TEST_F(PirolexGrid, CategoriesLayOutInRowsOfTheirOwnWithAtLeastOneColumnAndLabelsOfAtMost400Points)
{
    QList<Photo> listed;
    for (int i = 0; i < 5; ++i)
        listed.append({"X", jpeg(QStringLiteral("x%1.jpg").arg(i))});
    const QString longName = QString(300, QLatin1Char('n'));
    for (int i = 0; i < 3; ++i)
        listed.append({longName, jpeg(QStringLiteral("y%1.jpg").arg(i))});
    collaborate({"X", longName}, listed);
    list(400, 200);
    // Rows of 146 points; a category is its tag, its rows and 10 points less,
    // the next one 20 points lower.
    ASSERT_EQ(grid->xDisp(), 3);
    // Five photos in three columns take two rows: 19 + 292 - 10 = 301. Three photos take one: 19 +
    // 146 - 10 = 155. With the gap of 20 the grid is 476 high.
    EXPECT_EQ(grid->height(), (19 + 2 * 146 - 10) + 20 + (19 + 146 - 10));
    const TKRCategory& second = grid->viewCategoryArray().at(1);
    EXPECT_EQ(second.tagRect().y(), 19 + 2 * 146 - 10 + 20);
    // The third photo lies in column 2: x is 2 * 110 + 10 = 230, and y is the tag's top, 321, plus
    // 19 and 10, so 350.
    EXPECT_EQ(second.viewArray().at(2)->thumbnailDisps().backRect, QRectF(2 * 110 + 10, 321 + 19 + 10, 90, 116));

    // A long name: the label stops at 400 points; its tip has the whole name.
    const QRectF label = grid->categoryLabelRect(1);
    EXPECT_EQ(label.width(), 400);
    EXPECT_LT(grid->categoryLabelRect(0).width(), 400);
    EXPECT_EQ(grid->toolTipAt(label.topLeft() + QPointF(300, 5)), longName);

    // However narrow: one column.
    list(40, 200);
    // A width of 40 is less than one column of 110, yet the count must not fall to 0. The fifth
    // photo then stands in the first column too.
    EXPECT_EQ(grid->xDisp(), 1);
    EXPECT_EQ(grid->viewCategoryArray().at(0).viewArray().at(4)->thumbnailDisps().backRect.x(), 10);
}

TEST_F(PirolexGrid, EachCategoryStaysSortedByTheCurrentKeyAndInsertsByBisection)
{
    // Larger pictures make larger files.
    collaborate({"F", "G"}, {{"F", jpeg("b.jpg", QSize(200, 150))},
                             {"G", jpeg("d.jpg", QSize(10, 10))},
                             {"F", jpeg("a.jpg", QSize(20, 15))},
                             {"F", jpeg("c.jpg", QSize(90, 60))},
                             {"G", jpeg("e.jpg", QSize(300, 200))}});
    const struct {
        int menu;
        bool ascending;
        QStringList shown;
    } rows[] = {
        {0, true, {"F: a.jpg, b.jpg, c.jpg", "G: d.jpg, e.jpg"}},
        {0, false, {"F: c.jpg, b.jpg, a.jpg", "G: e.jpg, d.jpg"}},
        {1, true, {"F: a.jpg, c.jpg, b.jpg", "G: d.jpg, e.jpg"}},
        {1, false, {"F: b.jpg, c.jpg, a.jpg", "G: e.jpg, d.jpg"}},
        // The filter entries keep the name order.
        {4, true, {"F: a.jpg, b.jpg, c.jpg", "G: d.jpg, e.jpg"}},
    };
    list();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.menu * 2 + row.ascending);
        // Key and direction are set before list(), because the insertion puts each new photo in
        // its place by them.
        grid->setSortedBy(row.menu);
        grid->setIsAscending(row.ascending);
        // Listed anew (insertion) and sorted where they are.
        list();
        EXPECT_EQ(categories(*grid), row.shown);
        grid->sortUsingDescriptorsThumbnailArray();
        EXPECT_EQ(categories(*grid), row.shown);
        // b.jpg was the first photo handed in: sorting reorders the categories, not the flat view
        // list.
        EXPECT_EQ(QFileInfo(grid->viewArray().at(0)->filePath()).fileName(), "b.jpg") << "the shown list keeps its order";
    }

    // The bisection: every position from the front to the end.
    grid->setSortedBy(0);
    grid->setIsAscending(true);
    const TKRCategory::ItemList sorted = grid->viewCategoryArray().at(0).viewArray();
    // Against a, b, c: 0.jpg goes before a, aa.jpg between a and b, bb.jpg between b and c, and
    // z.jpg after the last, at 3, which is the size of the list.
    for (const auto& [name, position] : {std::pair{"0.jpg", 0}, std::pair{"aa.jpg", 1}, std::pair{"bb.jpg", 2},
                                         std::pair{"z.jpg", 3}}) {
        SCOPED_TRACE(name);
        BaseThumbnailItem item;
        item.setFilePath(photos + QLatin1Char('/') + name);
        EXPECT_EQ(grid->insertIndexOfThumbnailItem(item, sorted), position);
    }
    BaseThumbnailItem any;
    EXPECT_EQ(grid->insertIndexOfThumbnailItem(any, {}), 0);
}

TEST_F(PirolexGrid, ApplyAndDragCarryPathAndRotationAndItemsKeepTheirFieldsInArchives)
{
    const QString turned = jpeg("turned.jpg");
    const QString upright = jpeg("upright.jpg");
    // The turned photo has rating 4, label 2 and angle code 4, which reads back below as 270
    // degrees.
    collaborate({"F"}, {{"F", turned, 4, 2, 4}, {"F", upright}});
    list();
    // Selected in the reverse of the listing, so that selection order and view order can be told
    // apart.
    grid->setSelIndexArrayPtr({1, 0});
    QVariantList applied;
    platform::ObserverGuard watch(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      canvas::kApplyImage, grid, [&](const platform::Notification& note) {
                                          EXPECT_EQ(note.userInfo.value(canvas::kApplyImageType).toInt(), 16);
                                          applied = note.userInfo.value(canvas::kApplyImageUserInfoDic).toList();
                                      }));
    QTest::keyClick(grid, Qt::Key_Return);
    const QVariantList expected{QVariantMap{{"filePath", upright}, {"rotate", qint64(0)}},
                                QVariantMap{{"filePath", turned}, {"rotate", qint64(270)}}};
    EXPECT_EQ(applied, expected) << "in selection order";

    QMimeData payload;
    grid->writeDragPayload(&payload);
    EXPECT_EQ(grid->draggingType(), foundation::kPirolexFolderThumbnailDrapping);
    const auto list = grid->readObjectForType(grid->draggingType(), &payload);
    ASSERT_TRUE(list);
    const QVariantList dragged = list->decodeValue(foundation::kThumbnailListKey).toList();
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_EQ(dragged[1].toMap().value("filePath"), turned);
    // The drag payload spells this key rorate, while the apply list above uses rotate; the two
    // must not be mixed up when reading either.
    EXPECT_EQ(dragged[1].toMap().value("rorate").toLongLong(), 270);

    // The archive keeps the collaboration fields after the base item's keys.
    const auto& item = dynamic_cast<const DockingPirolexFolderThumbnailItem&>(*grid->viewArray().at(0));
    EXPECT_EQ(item.categoryName(), "F");
    EXPECT_EQ(item.thumbRate(), 4);
    EXPECT_EQ(item.thumbLabel(), 2);
    EXPECT_EQ(item.thumbAngle(), 270);
    // The archive is given the item's class name, and the decoder gets the grid's archive classes
    // to rebuild from. The item comes back as a base pointer, hence the cast to reach the
    // collaboration fields.
    platform::ArchiveEncoder coder(item.archiveClassName());
    item.encodeWithCoder(coder);
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(), grid->archiveClasses());
    ASSERT_TRUE(decoder);
    const auto back = std::dynamic_pointer_cast<DockingPirolexFolderThumbnailItem>(grid->itemWithCoder(*decoder));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->filePath(), turned);
    EXPECT_EQ(back->prxKeywords(), item.prxKeywords());
    EXPECT_EQ(std::make_tuple(back->categoryName(), back->thumbRate(), back->thumbLabel(), back->thumbAngle()),
              std::make_tuple(QString("F"), 4, 2, 270));

    // A fresh item's codes; numbers out of range read as those.
    platform::ArchiveEncoder damaged(DockingPirolexFolderThumbnailItem::kClassName);
    // 2 to the power 40 does not fit 32 bits; the rate then reads as 0, the value of a fresh item.
    damaged.encodeInt64(QStringLiteral("_rate"), qint64(1) << 40);
    // The 7 is not a string and is dropped from the keywords, not turned into text.
    damaged.encodeValue(QStringLiteral("_prxKeywords"), QVariantList{QStringLiteral("k"), 7});
    const auto read = platform::ArchiveDecoder::fromData(damaged.encodedData(), grid->archiveClasses());
    ASSERT_TRUE(read);
    const DockingPirolexFolderThumbnailItem restored(*read);
    // Label and angle are missing from this archive, so they take the fresh item's 5 and 1.
    EXPECT_EQ(std::make_tuple(restored.thumbRate(), restored.thumbLabel(), restored.thumbAngle()),
              std::make_tuple(0, 5, 1));
    EXPECT_EQ(restored.prxKeywords(), QStringList{"k"});
}

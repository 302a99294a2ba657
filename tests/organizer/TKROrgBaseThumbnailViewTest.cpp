/*
 * Exercises the thumbnail grid through its all-mode view: photos are laid out in a pane, then
 * clicked, sorted, dragged, dropped and painted. Setting up follows a fixed order: setThumbArray
 * takes the full list, makeThumbnailViewArray derives the visible one with the delegate's help,
 * and setRelatedDispArg lays out the rectangles that clicks, tool tips and drawing depend on. A
 * recording delegate answers the grid's questions from tables and logs what it is told. Putting a
 * collaborating app in force changes cell layout, double clicks and drops. Painting is checked by
 * rendering into an image and probing single pixels.
 */
#include "organizer/TKROrgBaseThumbnailView.h"

#include "FakeAppDelegate.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "organizer/TKROrgThumbnailAllModeView.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using OrgItemPtr = TKROrgBaseThumbnailView::OrgItemPtr;
using OrgItemList = TKROrgBaseThumbnailView::OrgItemList;

// Differs from the plain fake in this one answer. It takes effect while an
// AppDelegateServices::Scoped holding it is alive, so a test can switch to collaboration halfway
// through.
struct CollaboratingGridApp : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

// A photo list that records what the grid tells it and answers from tables.
struct RecordingGridDelegate : TKROrgBaseThumbnailViewDelegate {
    // Photos hidden this way stay in thumbnailArray() but are left out of viewArray().
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override
    {
        return !hidden.contains(item.filePath());
    }
    // True means the new photo belongs after the listed one. No value means the delegate does not
    // compare, and the grid then puts the new photo at the end.
    std::optional<bool> isBackwordThumbnailItem(const TKROrgThumbnailItem& newItem,
                                                const TKROrgThumbnailItem& listed) const override
    {
        if (!compares)
            return std::nullopt;
        return newItem.fileName() > listed.fileName();
    }
    // A path missing from the table counts as used 0 times.
    int usedCountOnPageThumbnail(const QString& path) const override { return used.value(path); }
    bool containActivePageThumbnail(const QString& path) const override { return activePage.contains(path); }
    // Each notice is kept as a whole list, so the last element of selections is the selection as
    // most recently reported.
    void selectedThumbnails(const ItemList& items) override { selections.append(items); }
    void removeThumbnails(const QStringList& paths) override { removed.append(paths); }
    void changeViewModeOfDoubleClick() override { ++modeSwitches; }
    void showFolderSelectWindow() override { ++folderWindows; }
    void changedThumbnailCount() override { ++countChanges; }
    void addThumbnails(const QStringList& paths) override { added.append(paths); }

    QStringList hidden;
    bool compares = false;
    QHash<QString, int> used;
    QStringList activePage;
    QList<ItemList> selections;
    QList<QStringList> removed;
    QList<QStringList> added;
    int modeSwitches = 0;
    int folderWindows = 0;
    int countChanges = 0;
};

// The path points to no real file; size and pixel measures are set directly, so layout and tool
// tips can be tested without a disk. A null thumbnail is not set at all, which leaves the item in
// its state without a picture.
OrgItemPtr makeGridPhoto(const QString& name, qint64 bytes = 0, const QImage& thumbnail = QImage())
{
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setFilePath(QStringLiteral("/photos/") + name);
    item->setFileAttributes({{foundation::kFileSizeKey, bytes}});
    item->setImageProperties({{foundation::kImagePixelWidthKey, 640}, {foundation::kImagePixelHeightKey, 480}});
    if (!thumbnail.isNull())
        item->setSmallThumbCGImage(thumbnail);
    return item;
}

// Keeps the order of the list, which the selection and sorting tests rely on.
QStringList gridNames(const BaseThumbnailView::ItemList& items)
{
    QStringList names;
    for (const auto& item : items)
        names.append(item->fileName());
    return names;
}

class TKROrgBaseThumbnailViewTest : public ::testing::Test {
protected:
    TKROrgBaseThumbnailViewTest()
    {
        // At 815 wide the pane holds five cells of 160, so index 6 is the second cell of the
        // second row.
        m_pane.resize(815, 600);
        // The pane owns the grid as its Qt child, so the raw pointer is not deleted here.
        m_grid = new TKROrgThumbnailAllModeView(&m_pane);
        m_grid->setDelegate(&m_delegate);
    }

    // Photos p0 … p(n-1), laid out in the pane.
    void fill(int count, const QImage& thumbnail = QImage())
    {
        OrgItemList items;
        for (int k = 0; k < count; ++k)
            items.append(makeGridPhoto(QStringLiteral("p%1.jpg").arg(k), 0, thumbnail));
        m_grid->setThumbArray(items);
        m_grid->makeThumbnailViewArray();
        m_grid->setRelatedDispArg(true);
    }
    // The index counts visible photos, not the full list, and the rectangle is meaningful only
    // after the layout step.
    QPointF centreOf(qint64 index) const { return m_grid->viewArray().at(index)->thumbnailDisps().backRect.center(); }
    QImage render() const
    {
        QImage image(m_grid->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; black also sets spots the grid left unpainted apart
        // from its white cells.
        image.fill(Qt::black);
        m_grid->render(&image);
        return image;
    }

    QWidget m_pane;
    RecordingGridDelegate m_delegate;
    TKROrgThumbnailAllModeView* m_grid = nullptr;
};

// The info strip adds a fixed 40 to the height: at rate 2 the cell is 2 * 160 = 320 wide and 320 +
// 40 = 360 high, not 2 * 200 = 400.
TEST_F(TKROrgBaseThumbnailViewTest, CellsGrowWithTheRateButNotTheirStrip)
{
    const struct {
        bool strip;
        double rate;
        double width;
        double height;
    } rows[] = {{false, 1, 160, 160}, {true, 1, 160, 200}, {true, 2, 320, 360}};
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("strip %1 rate %2").arg(row.strip).arg(row.rate).toStdString());
        m_grid->setInfoViewShowed(row.strip);
        m_grid->setThumbnailSizeRateWrap(row.rate);
        EXPECT_EQ(m_grid->widthOfThumbnail(), row.width);
        EXPECT_EQ(m_grid->heightOfThumbnail(), row.height);
    }
}

TEST_F(TKROrgBaseThumbnailViewTest, CellAndImageRectangles)
{
    // A 200 by 100 thumbnail is fitted to the 110 wide box, giving 110 by 55, and centred in it:
    // the box's middle is at y = 65 + 55 = 120, so the picture starts at 120 - 27.5 = 92.5. In
    // collaboration the cell is 10 lower and the box shrinks to 100 by 100.
    const struct {
        bool collaboration;
        qint64 index;
        QSize thumbnail;
        QRectF cell;
        QRectF image;
    } rows[] = {
        {false, 0, QSize(), QRectF(5, 5, 150, 190), QRectF(25, 65, 110, 110)},
        {false, 6, QSize(), QRectF(165, 205, 150, 190), QRectF(185, 265, 110, 110)},
        {false, 0, QSize(200, 100), QRectF(5, 5, 150, 190), QRectF(25, 92.5, 110, 55)},
        {true, 0, QSize(), QRectF(5, 5, 150, 180), QRectF(30, 65, 100, 100)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        CollaboratingGridApp collaborating;
        // Filled just for the collaboration row. Being declared after the app it refers to, it is
        // destroyed first and puts the former services back before the next row.
        std::optional<AppDelegateServices::Scoped> app;
        if (row.collaboration)
            app.emplace(&collaborating);
        QImage thumbnail;
        // A default QSize is invalid, which stands for a photo without a thumbnail.
        if (row.thumbnail.isValid()) {
            thumbnail = QImage(row.thumbnail, QImage::Format_RGB32);
            thumbnail.fill(Qt::blue);
        }
        // Comes after the app is switched, since the layout depends on the collaboration mode.
        fill(8, thumbnail);
        EXPECT_EQ(m_grid->xDisp(), 5);
        const ThumbDisps disps = m_grid->viewArray().at(row.index)->thumbnailDisps();
        EXPECT_EQ(disps.backRect, row.cell);
        EXPECT_EQ(disps.thumbRect, row.image);
    }
}

TEST_F(TKROrgBaseThumbnailViewTest, TheCurrentPhotoIsTheLastOfTheSelection)
{
    fill(10);
    // Real clicks: a press and a release each (Command is Ctrl).
    QTest::mouseClick(m_grid, Qt::LeftButton, Qt::NoModifier, centreOf(3).toPoint());
    QTest::mouseClick(m_grid, Qt::LeftButton, Qt::ControlModifier, centreOf(7).toPoint());
    EXPECT_EQ(m_grid->currentIndex(), 7);
    EXPECT_EQ(gridNames(m_grid->selectedThumbnail()), (QStringList{"p3.jpg", "p7.jpg"}));
    ASSERT_FALSE(m_delegate.selections.isEmpty());
    EXPECT_EQ(m_delegate.selections.last().last()->fileName(), "p7.jpg");

    // An unselected position is no current photo.
    m_grid->setCurrentIndex(5);
    EXPECT_EQ(m_grid->selIndexes(), (QList<qint64>{3, 7}));
    EXPECT_EQ(m_grid->activeIndex(), 7);
    // 3 is selected, so it becomes current although it was clicked first.
    m_grid->setCurrentIndex(3);
    EXPECT_EQ(m_grid->currentIndex(), 3);

    // The arrow keys move on from the current photo.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // One step right of the current photo 3 gives 4, and without a modifier the two selected
    // photos give way to that single one.
    EXPECT_TRUE(m_grid->arrowKyeDown(&right));
    EXPECT_EQ(m_grid->selIndexes(), QList<qint64>{4});
}

TEST_F(TKROrgBaseThumbnailViewTest, ContextMenuSelectionAddsTheClickedPhoto)
{
    fill(10);
    m_grid->selectThumbnail(centreOf(1), Qt::NoModifier, false);
    m_grid->selectThumbnail(centreOf(2), Qt::ControlModifier, false);
    // A plain left click would replace the selection; the context menu keeps p1 and p2 and adds
    // p6.
    m_grid->selectThumbnailInContextMenu(centreOf(6));
    EXPECT_EQ(m_grid->rightClickCount(), 3);
    // The added photo goes in just before the last element, so p2 stays last and remains the
    // current photo.
    EXPECT_EQ(gridNames(m_grid->selectedThumbnail()), (QStringList{"p1.jpg", "p6.jpg", "p2.jpg"}));
    EXPECT_TRUE(m_grid->validateMenuItem("delete:"));

    // Off the photos (the margin between two cells) the menu has no selection.
    m_grid->selectThumbnailInContextMenu(QPointF(2, 2));
    EXPECT_EQ(m_grid->rightClickCount(), 0);
    EXPECT_FALSE(m_grid->validateMenuItem("copy:"));
}

TEST_F(TKROrgBaseThumbnailViewTest, SortingKeepsTheSelectionAndReversesWhenDescending)
{
    OrgItemList items{makeGridPhoto("b.jpg"), makeGridPhoto("a.jpg"), makeGridPhoto("d.jpg"), makeGridPhoto("c.jpg")};
    m_delegate.hidden = {"/photos/d.jpg"};
    m_grid->setThumbArray(items);
    m_grid->makeThumbnailViewArray();
    m_grid->selectThumbnail(QStringList{"/photos/a.jpg"});

    // Sort kind 4 leaves the list as it was, in spite of the ascending flag.
    m_grid->sortThumbnailArray(4, true);
    EXPECT_EQ(gridNames(m_grid->thumbnailArray()), (QStringList{"b.jpg", "a.jpg", "d.jpg", "c.jpg"}));

    // The second argument is the ascending flag, so false gives d, c, b, a.
    m_grid->sortThumbnailArray(TKROrgThumbnailItem::SortFileName, false);
    EXPECT_EQ(gridNames(m_grid->thumbnailArray()), (QStringList{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
    // The visible list is rebuilt along with the sort and still leaves out the hidden d.jpg.
    EXPECT_EQ(gridNames(m_grid->viewArray()), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
    // The selection follows the photo, not the position: a.jpg moves from visible index 1 to 2 and
    // stays selected.
    EXPECT_EQ(gridNames(m_grid->selectedThumbnail()), QStringList{"a.jpg"});
}

TEST_F(TKROrgBaseThumbnailViewTest, SortPositionOfANewPhoto)
{
    const OrgItemPtr photo = makeGridPhoto("c.jpg");
    EXPECT_EQ(m_grid->insertIndexOfThumbnailItem(*photo, {}), 0);
    const OrgItemList list{makeGridPhoto("a.jpg"), makeGridPhoto("b.jpg"), makeGridPhoto("d.jpg")};
    // Without a comparison the new photo goes behind all three, at index 3.
    EXPECT_EQ(m_grid->insertIndexOfThumbnailItem(*photo, list), 3); // the delegate does not compare
    m_delegate.compares = true;
    // c comes after a and after b but not after d, so the position is 2, in front of d.jpg.
    EXPECT_EQ(m_grid->insertIndexOfThumbnailItem(*photo, list), 2);
    EXPECT_EQ(m_grid->insertIndexOfThumbnailItem(*makeGridPhoto("0.jpg"), list), 0);
}

TEST_F(TKROrgBaseThumbnailViewTest, DoubleClicks)
{
    fill(3);
    m_grid->doubleClick(centreOf(1));
    EXPECT_EQ(m_delegate.modeSwitches, 1);
    // Three photos fill part of the first row, which ends above y = 205, so this point is on empty
    // ground.
    m_grid->doubleClick(QPointF(700, 500));
    EXPECT_EQ(m_delegate.folderWindows, 1);

    CollaboratingGridApp collaborating;
    AppDelegateServices::Scoped app(&collaborating);
    // In collaboration the same empty spot does nothing: both counters keep their values from
    // before.
    m_grid->doubleClick(QPointF(700, 500));
    EXPECT_EQ(m_delegate.folderWindows, 1);
    EXPECT_EQ(m_delegate.modeSwitches, 1);
}

TEST_F(TKROrgBaseThumbnailViewTest, ToolTips)
{
    // 1536 bytes are 1.5 KB and have to show as 2 KB, so the tip does not simply cut off the
    // fraction.
    OrgItemList items{makeGridPhoto("plain.jpg", 1536), makeGridPhoto("tagged.jpg", 4096)};
    // Keywords come as one more line, joined by commas; a photo without any keeps to four lines.
    items[1]->setPropertyIPTCKeywords(QStringList{"sea", "sky"});
    m_grid->setThumbArray(items);
    m_grid->makeThumbnailViewArray();
    // The rectangles have to be laid out before centreOf() and toolTipAt() can find a photo by its
    // position.
    m_grid->setRelatedDispArg(false);
    const QStringList tips = m_grid->toolTipStrings();
    ASSERT_EQ(tips.size(), 2);
    const QStringList plain = tips[0].split('\n');
    ASSERT_EQ(plain.size(), 4);
    // The tip shows the file name without its extension.
    EXPECT_EQ(plain[0], "plain");
    EXPECT_EQ(plain[1], "640 x 480 pixel");
    EXPECT_EQ(plain[2], "2 KB");
    EXPECT_TRUE(plain[3].startsWith("date:"));
    EXPECT_EQ(tips[1].split('\n').last(), "sea,sky");
    EXPECT_EQ(m_grid->toolTipAt(centreOf(1)), tips[1]);
}

TEST_F(TKROrgBaseThumbnailViewTest, DragPayloadIsTheSelectionsPathsCurrentLast)
{
    fill(6);
    // Photo 4 is picked before photo 1, so the payload shows the order of selection and not that
    // of the grid.
    m_grid->selectThumbnail(centreOf(4), Qt::NoModifier, false);
    m_grid->selectThumbnail(centreOf(1), Qt::ControlModifier, false);
    QMimeData data;
    m_grid->writeDragPayload(&data);
    EXPECT_EQ(TKROrgBaseThumbnailView::draggedFilePaths(&data),
              (QStringList{"/photos/p4.jpg", "/photos/p1.jpg"}));

    // A list with anything but texts is refused whole.
    platform::ArchiveEncoder archive(foundation::kThumbnailListClassName);
    // One number among the paths spoils the list: the reader gives no value instead of the one
    // good path.
    archive.encodeValue(foundation::kThumbnailListKey, QVariantList{QStringLiteral("/photos/p1.jpg"), 7});
    QMimeData bad;
    bad.setData(platform::pasteboardMimeType(organizer::kOrganizerImageThumbnailDragging), archive.encodedData());
    EXPECT_FALSE(TKROrgBaseThumbnailView::draggedFilePaths(&bad).has_value());
    // The right type with undecodable bytes is also answered with no value, which callers can tell
    // from an empty list.
    bad.setData(platform::pasteboardMimeType(organizer::kOrganizerImageThumbnailDragging), "not an archive");
    EXPECT_FALSE(TKROrgBaseThumbnailView::draggedFilePaths(&bad).has_value());
}

TEST_F(TKROrgBaseThumbnailViewTest, PhotoWithoutThumbnailDrawsASquareFrame)
{
    fill(1);
    const QImage image = render();
    // Layout rectangles and drawn ones differ by the info strip, so the height of the strip goes
    // into the conversion before any pixel is probed.
    const QRectF drawn = foundation::photogrid::drawnImageRect(m_grid->viewArray().at(0)->thumbnailDisps().thumbRect,
                                                               m_grid->infoHeight());
    ASSERT_EQ(drawn.width(), drawn.height());
    const QColor frame(102, 102, 102);
    // Probes the middle of the left edge and then of the top edge; both must show the grey frame,
    // while the centre stays white.
    EXPECT_EQ(image.pixelColor(int(drawn.x()), int(drawn.center().y())), frame);
    EXPECT_EQ(image.pixelColor(int(drawn.center().x()), int(drawn.y())), frame);
    EXPECT_EQ(image.pixelColor(drawn.center().toPoint()), QColor(Qt::white));
}

TEST_F(TKROrgBaseThumbnailViewTest, UseCountBadge)
{
    // A count of 10 has no number picture of its own and takes the "more" badge, while 3 has one.
    EXPECT_EQ(TKROrgBaseThumbnailView::usedCountImage(10), QImage(":/images/maisuu_num_more.png"));
    EXPECT_EQ(TKROrgBaseThumbnailView::usedCountImage(3), QImage(":/images/maisuu_num_3.png"));

    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    fill(2, photo);
    const auto turned = m_grid->viewArray().at(0);
    // Turned after the layout, so the stored rectangle is still that of the unturned picture and
    // the drawing has to allow for the rotation.
    turned->setRotate(90);
    // The second photo has a count of 0 and must be painted without a badge.
    m_delegate.used = {{"/photos/p0.jpg", 10}, {"/photos/p1.jpg", 0}};
    const QImage image = render();

    const QImage badge = TKROrgBaseThumbnailView::usedCountImage(10);
    // An opaque pixel of the badge, away from its edges.
    QPoint inside(-1, -1);
    // Searches the middle half of the badge for a fully opaque pixel that is not blue, so a match
    // in the rendering cannot come from the blue photo. The inner break ends one row; the test on
    // inside.x() then ends the outer loop.
    for (int y = badge.height() / 4; y < badge.height() * 3 / 4 && inside.x() < 0; ++y)
        for (int x = badge.width() / 4; x < badge.width() * 3 / 4; ++x)
            if (badge.pixelColor(x, y).alpha() == 255 && badge.pixelColor(x, y) != QColor(Qt::blue)) {
                inside = QPoint(x, y);
                break;
            }
    // Without such a pixel the probes below would prove nothing, so the test stops here.
    ASSERT_GE(inside.x(), 0);
    // Works out where the badge of a given photo would start and reads the rendered pixel at the
    // chosen spot, whether or not a badge was drawn.
    const auto probe = [&](const BaseThumbnailView::ItemPtr& item) {
        const QPointF origin = foundation::photogrid::badgeOrigin(item->thumbnailDisps().thumbRect,
                                                                  m_grid->infoHeight(), item->rotate(),
                                                                  QSizeF(badge.size()));
        return image.pixelColor((origin + QPointF(inside)).toPoint());
    };
    // At the lower right corner of the turned photo: below the unturned box.
    const QPointF origin = foundation::photogrid::badgeOrigin(turned->thumbnailDisps().thumbRect, m_grid->infoHeight(),
                                                              90, QSizeF(badge.size()));
    // The picture is 110 by 55 and becomes taller than its box with a quarter turn, so the bottom
    // of the badge must pass the bottom of the box.
    EXPECT_GT(origin.y() + badge.height(), turned->thumbnailDisps().thumbRect.bottom() - m_grid->infoHeight());
    EXPECT_EQ(probe(turned), badge.pixelColor(inside));
    EXPECT_NE(probe(m_grid->viewArray().at(1)), badge.pixelColor(inside));
}

TEST_F(TKROrgBaseThumbnailViewTest, CollaborationRatingsOnTheirLabels)
{
    CollaboratingGridApp collaborating;
    AppDelegateServices::Scoped app(&collaborating);
    // A rating without a label colour lies on grey, a label without a rating is coloured but has
    // no text, and other keywords give neither, which leaves the cell white.
    const struct {
        QStringList keywords;
        QString rating;
        QColor label; // invalid: no label
    } rows[] = {
        {{"Rating: ★★★", "Label: Red"}, "★★★", QColor(255, 61, 61)},
        {{"Rating: ★"}, "★", QColor(191, 191, 191)},
        {{"Label: Blue"}, QString(), QColor(71, 136, 255)},
        {{"Camera"}, QString(), QColor()},
    };
    OrgItemList items;
    for (const auto& row : rows) {
        // The name is built before the append, so the numbering starts at c0.jpg and item k
        // matches row k.
        items.append(makeGridPhoto(QStringLiteral("c%1.jpg").arg(items.size())));
        items.last()->setPirolexKeywords(row.keywords);
    }
    m_grid->setThumbArray(items);
    m_grid->makeThumbnailViewArray();
    m_grid->setRelatedDispArg(true);
    const QImage image = render();
    for (qsizetype k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m_grid->ratingString(*items[k]), rows[k].rating);
        const QRectF area = m_grid->ratingDrawArea(*items[k]);
        // The left edge piece and the top left corner piece of the label.
        const QColor edge = image.pixelColor(QPointF(area.x() + 1, area.center().y()).toPoint());
        const QColor corner = image.pixelColor(QPointF(area.x() + 2, area.y() + 3).toPoint());
        const QColor expected = rows[k].label.isValid() ? rows[k].label : QColor(Qt::white);
        for (const QColor& seen : {edge, corner}) {
            // The samples lie close to the label's border, so each channel may be off by up to 40.
            // That still tells the cases apart: grey 191 and white 255 differ by 64.
            EXPECT_NEAR(seen.red(), expected.red(), 40);
            EXPECT_NEAR(seen.green(), expected.green(), 40);
            EXPECT_NEAR(seen.blue(), expected.blue(), 40);
        }
    }
}

TEST_F(TKROrgBaseThumbnailViewTest, DroppedFilesAndFolders)
{
    QTemporaryDir dir;
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QDir(dir.path()).mkpath("trip/inner");
    for (const char* name : {"loose.jpg", "trip/b.jpg", "trip/a.png", "trip/.hidden.jpg", "trip/inner/deep.jpg"})
        ASSERT_TRUE(image.save(dir.filePath(name)));
    QFile notes(dir.filePath("trip/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a photo");
    notes.close();

    // One level down: the folder's photos, not its hidden file, its text or its sub-folder's photo.
    EXPECT_TRUE(m_grid->dropFilePaths({dir.filePath("loose.jpg"), dir.filePath("trip"), dir.filePath("gone.jpg")}));
    ASSERT_EQ(m_delegate.added.size(), 1);
    EXPECT_EQ(m_delegate.added[0],
              (QStringList{dir.filePath("loose.jpg"), dir.filePath("trip/a.png"), dir.filePath("trip/b.jpg")}));

    // A name the book cannot carry is left out with a warning; the others still come.
    ASSERT_TRUE(image.save(dir.filePath("odd|name.jpg")));
    // The answer is scripted first because the warning comes up during the drop.
    scriptedUi().expectAlert(0);
    EXPECT_TRUE(m_grid->dropFilePaths({dir.filePath("odd|name.jpg"), dir.filePath("loose.jpg")}));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    // value(1) gives an empty list if no second notice came, so a failure shows as a mismatch
    // instead of an index out of range.
    EXPECT_EQ(m_delegate.added.value(1), QStringList{dir.filePath("loose.jpg")});

    CollaboratingGridApp collaborating;
    AppDelegateServices::Scoped app(&collaborating);
    // While collaborating the drop is refused as a whole, and the delegate hears nothing of it.
    EXPECT_FALSE(m_grid->dropFilePaths({dir.filePath("loose.jpg")}));
    EXPECT_EQ(m_delegate.added.size(), 2);
}

} // namespace

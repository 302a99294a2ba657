/*
 * Drives the autolayout photo grid inside a real scroll area: cell geometry, filtering, drawing,
 * selection, list edits, drops, tool tips and the collaboration mode. The photo list is shared
 * with the grid by pointer, so tests edit it directly and then call layOut to rebuild the shown
 * list and the geometry. A recording delegate supplies filter, order and used counts, and keeps
 * what the grid reports back. Drawing is checked by grabbing the widget and reading pixels at
 * places worked out from the cell rectangles. The collaboration flag is global, so the fixture
 * clears it before and after each test.
 */
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "AutolayoutPhotoFixtures.h"
#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "platform/KeyedArchive.h"
#include "foundation/TKRUtils_text.h"
#include "platform/LocalizedStrings.h"
#include "platform/Pasteboard.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Grid = TKRAutolayoutBaseThumbnailView;
using PhotoList = Grid::PhotoList;

// Qt hands drop events only to drags it runs itself; the tests hand them over.
class DropProbeGrid : public Grid {
public:
    using Grid::dragEnterEvent;
    using Grid::dropEvent;
};

// A pane that answers what the tests set and records what it is told.
class RecordingPane : public TKRAutolayoutBaseThumbnailViewDelegate {
public:
    // Answered for whatever path is asked about, so one value sets the badge of all cells.
    qint64 usedCount = 0;
    bool mask = false;
    QSet<QString> hidden; // original file names the filter hides
    bool sorts = false;
    bool unusableNames = false;
    int doubleClicksOnCells = 0;
    int folderWindows = 0;
    int sortInvalidations = 0;
    QStringList inserted;
    // Stays -1 until a drop hands over files, which tells an untouched pane from an insert at 0.
    qint64 insertedAt = -1;
    PhotoList lastSelection;

    qint64 usedCountOnPageThumbnail(const QString&) override { return usedCount; }
    bool isCanDrawMaskThumbnail(const Item&) override { return mask; }
    // Counts the questions put to the filter, one per photo asked about, which shows how often the
    // shown list was rebuilt.
    int visibilityAsks = 0;
    int countReports = 0;
    bool isVisibleThumbnail(const Item& item) override
    {
        ++visibilityAsks;
        return !hidden.contains(item.originalFileName());
    }
    void changedThumbnailCount() override { ++countReports; }
    // No value stands for a pane without an order, and the grid then puts a new photo at the end.
    // Otherwise item counts as behind other when its name is equal or greater in plain string
    // comparison: p1b.jpg is behind p1.jpg but not behind p2.jpg.
    std::optional<bool> isBackwordThumbnailItem(const Item& item, const Item& other) override
    {
        if (!sorts)
            return std::nullopt;
        return item.originalFileName() >= other.originalFileName();
    }
    void selectedThumbnails(const ItemList& items) override { lastSelection = items; }
    void changeViewModeOfDoubleClick() override { ++doubleClicksOnCells; }
    void showFolderSelectWindow() override { ++folderWindows; }
    void insertThumbnails(const QStringList& paths, qint64 index) override
    {
        inserted = paths;
        insertedAt = index;
    }
    void setSortPopupMenuAtSortInvalid() override { ++sortInvalidations; }
    QStringList removed;
    QList<qint64> removedIndexes;
    void removeThumbnails(const QStringList& paths, const QList<qint64>& indexes) override
    {
        removed = paths;
        removedIndexes = indexes;
    }
    // The file gathering is left to the base class; only the flag is overwritten afterwards, so a
    // test decides whether the grid warns, whatever the names are.
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& hasUnusableNames) override
    {
        const QStringList images = TKRAutolayoutBaseThumbnailViewDelegate::imageFilePathsOfDrop(paths, hasUnusableNames);
        hasUnusableNames = unusableNames;
        return images;
    }
};

QImage solidImage(const QColor& colour, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pure red passes, while white fails on its green and blue and the grey of the frame fails on its
// red, so a hit means the thumbnail itself was drawn there.
bool isReddish(const QColor& c)
{
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

class AutolayoutGrid : public testing::Test {
protected:
    void SetUp() override
    {
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        grid = new DropProbeGrid;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        // With cells 160 wide, 520 gives three columns and leaves a free strip at the right, which
        // the tests of clicks and drops outside the cells use.
        area->resize(520, 420);
        area->show();
        grid->setIsInfoView(true);
        grid->setDelegate(&pane);
        grid->setThumbArray(photos);
    }
    void TearDown() override
    {
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        // Detached before the fixture's members are destroyed, so that nothing the grid does while
        // it goes away reaches the pane.
        grid->setDelegate(nullptr);
    }

    // Photos p0.jpg … written as files, each with a thumbnail unless listed.
    void fill(int count, const QList<int>& noThumbnail = {}, const QMap<int, QStringList>& keywords = {})
    {
        for (int i = 0; i < count; ++i) {
            const QString path = alphotos::writeJpeg(QStringLiteral("photos/p%1.jpg").arg(i), QSize(64, 48), Qt::gray,
                                                     keywords.value(i));
            // The file is 64 x 48 and grey, but the small picture is replaced by a red 200 x 100
            // one or by a null image. Pixel checks therefore know the drawn colour and shape,
            // while texts about the photo still come from the file.
            auto photo = alphotos::photoOf(path);
            photo->setOriginalPath(path);
            if (!noThumbnail.contains(i))
                photo->setSmallThumbCGImage(solidImage(Qt::red, QSize(200, 100)));
            else
                photo->setSmallThumbCGImage(QImage());
            photos->append(photo);
        }
        layOut();
    }
    void layOut()
    {
        // The shown list has to be made first, because the geometry is worked out for its items.
        // Pending resize events are then handled, so rectangles and grabs belong to the finished
        // layout.
        grid->makeThumbnailViewArray();
        grid->setRelatedDispArg(true);
        QCoreApplication::processEvents();
    }
    QStringList names(const PhotoList& list) const
    {
        QStringList out;
        for (const auto& photo : list)
            out.append(photo->originalFileName());
        return out;
    }
    // The index counts shown photos, not those of the full list, and is valid only after a layout.
    QPointF centreOf(qint64 k) const { return grid->viewArray()[k]->thumbnailDisps().backRect.center(); }

    RecordingPane pane;
    std::shared_ptr<PhotoList> photos = std::make_shared<PhotoList>();
    DropProbeGrid* grid = nullptr;
    std::unique_ptr<QScrollArea> area;
};

} // namespace

TEST_F(AutolayoutGrid, LaysOutCellsAndImages)
{
    fill(4, {1});
    EXPECT_EQ(grid->widthOfThumbnail(), 160);
    EXPECT_EQ(grid->heightOfThumbnail(), 190);
    EXPECT_EQ(grid->xDisp(), 3);
    const auto disps = [&](qint64 k) { return grid->viewArray()[k]->thumbnailDisps(); };
    // Each background is the 160 x 190 cell less 5 on every side: 150 x 180. With three columns
    // the photo at index 3 opens the second row, at 190 + 5 = 195.
    EXPECT_EQ(disps(0).backRect, QRectF(5, 5, 150, 180));
    // Cell 1 begins at 160 + 5 = 165, and a square of 110 centred in its 150 is moved in by (150 -
    // 110) / 2 = 20.
    EXPECT_EQ(disps(1).thumbRect, QRectF(165 + 20, 55, 110, 110)) << "no thumbnail: the 600 square";
    EXPECT_EQ(disps(3).backRect, QRectF(5, 195, 150, 180));

    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    layOut();
    // In collaboration the background is 15 shorter, but the second row still begins at 195: the
    // distance between rows stays 190.
    EXPECT_EQ(disps(3).backRect, QRectF(5, 195, 150, 165));

    grid->setIsInfoView(false);
    layOut();
    EXPECT_EQ(grid->heightOfThumbnail(), 160);
}

TEST_F(AutolayoutGrid, ShowsOnlyFreePhotosThatPassTheFilter)
{
    fill(5);
    // Each of p1, p2 and p3 is kept out for a different reason: locked, a description, hidden by
    // the pane's filter. Only p0 and p4 remain.
    photos->at(1)->setIsLocked(true);
    photos->at(2)->setIsDescription(true);
    pane.hidden = {"p3.jpg"};
    layOut();
    EXPECT_EQ(names(grid->shownPhotos()), (QStringList{"p0.jpg", "p4.jpg"}));
    EXPECT_FALSE(photos->at(3)->isVisible());
    EXPECT_TRUE(grid->hasThumbnail());

    grid->setActiveIndexFromIndex(4);
    EXPECT_EQ(grid->activeIndex(), 1) << "p4 is the second shown photo";
    grid->setActiveIndexFromIndex(3);
    EXPECT_EQ(grid->activeIndex(), 1) << "a hidden photo leaves it";
}

TEST_F(AutolayoutGrid, DrawsTurnedThumbnailsFramesAndBadges)
{
    fill(1);
    // Cell (5, 5, 150, 180): the 200 x 100 thumbnail is drawn in (25, 52, 110, 55), centre (80, 79.5).
    const auto shot = [&] { return grid->grab().toImage(); };
    QImage plain = shot();
    // Unturned, the picture covers x 25 to 135 and y 52 to 107, so (30, 79) lies on it and (80,
    // 30) above it. Turned by a quarter about the same centre it covers x 52.5 to 107.5 and y 24.5
    // to 134.5, and the two points change roles.
    EXPECT_TRUE(isReddish(plain.pixelColor(30, 79)));
    EXPECT_FALSE(isReddish(plain.pixelColor(80, 30)));
    // The 1-point frame line is stroked on the drawn rectangle's edge.
    const QColor frame(102, 102, 102);
    // A 1-point line centred on x = 25 can fall on pixel 24 or 25, so either will do; the same
    // goes for rows 51 and 52 at the top edge.
    EXPECT_TRUE(plain.pixelColor(24, 70) == frame || plain.pixelColor(25, 70) == frame);
    EXPECT_TRUE(plain.pixelColor(80, 51) == frame || plain.pixelColor(80, 52) == frame);

    // The translucent white mask covers the cell and 7 points below it (21 in
    // collaboration): it lightens the last rows of the selection background.
    grid->setSelIndexArrayPtr({0});
    // Grabs the grid without and with the mask and compares one pixel. The mask is left off
    // afterwards, so later grabs are not affected.
    const auto lightened = [&](int y) {
        pane.mask = false;
        const int before = shot().pixelColor(80, y).red();
        pane.mask = true;
        const int after = shot().pixelColor(80, y).red();
        pane.mask = false;
        return after > before;
    };
    // The cell ends at 5 + 180 = 185 and 7 more rows end at 192, so 191 is the last row of mask
    // and selection background alike. In collaboration the selection background ends at 5 + 165 +
    // 19 = 189, which makes row 188 the last one where the mask can show.
    EXPECT_TRUE(lightened(191));
    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    layOut();
    EXPECT_TRUE(lightened(188));
    AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
    layOut();
    grid->setSelIndexArrayPtr({});

    for (const qint64 turn : {90, 270}) {
        SCOPED_TRACE(turn);
        photos->at(0)->setRotate(turn);
        const QImage turned = shot();
        EXPECT_FALSE(isReddish(turned.pixelColor(30, 79)));
        EXPECT_TRUE(isReddish(turned.pixelColor(80, 30)));
    }

    // The badge's top edge: the unturned corner is (135, 107), the turned one (107.5, 134.5).
    const QImage badge = Grid::usedCountImage(10);
    ASSERT_FALSE(badge.isNull());
    EXPECT_EQ(badge.size(), Grid::usedCountImage(12).size());
    // A sample point inside the badge. The badge is drawn 12 left of and 16 above the picture's
    // lower right corner, so this pixel lands at (135 - 12 + 10, 107 - 16 + 3) = (133, 94) for an
    // unturned photo.
    const QColor badgeColour = badge.pixelColor(10, 3);
    pane.usedCount = 10;
    photos->at(0)->setRotate(90);
    QImage withBadge = shot();
    EXPECT_EQ(withBadge.pixelColor(int(107.5 - 12 + 10), int(134.5 - 16 + 3)), badgeColour);
    photos->at(0)->setRotate(0);
    withBadge = shot();
    EXPECT_EQ(withBadge.pixelColor(135 - 12 + 10, 107 - 16 + 3), badgeColour);
    pane.usedCount = 0;
    // With a count of zero the same pixel must differ, which proves that the matches above came
    // from the badge and not from the thumbnail under it.
    EXPECT_NE(shot().pixelColor(135 - 12 + 10, 107 - 16 + 3), badgeColour);
    EXPECT_FALSE(Grid::usedCountImage(10).isNull());
    EXPECT_NE(Grid::usedCountImage(3), Grid::usedCountImage(10)) << "ten and more have a badge of their own";
}

TEST_F(AutolayoutGrid, APositiveRotationTurnsThePhotoClockwiseInItsCellAndItsDragImage)
{
    fill(1);
    // Red on the left half, blue on the right: a quarter turn clockwise on
    // the screen brings the left half to the top, a quarter the other way
    // to the bottom.
    QImage halves(200, 100, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            halves.setPixelColor(x, y, Qt::red);
    photos->at(0)->setSmallThumbCGImage(halves);
    layOut();
    grid->setSelIndexArrayPtr({0});
    const struct {
        qint64 turn;
        bool redOnTop;
    } cases[] = {{90, true}, {270, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.turn);
        photos->at(0)->setRotate(row.turn);
        // Cell (5, 5, 150, 180): the turned 110 x 55 image stands 55 wide and
        // 110 high about (80, 79.5).
        const QImage shot = grid->grab().toImage();
        // The turned picture spans y 24.5 to 134.5 with the colour seam at 79.5, so rows 40 and
        // 120 lie well inside its two halves.
        EXPECT_EQ(isReddish(shot.pixelColor(80, 40)), row.redOnTop);
        EXPECT_EQ(isReddish(shot.pixelColor(80, 120)), !row.redOnTop);
        const QImage dragged = grid->draggImage();
        // The drag picture keeps the thumbnail's own scale: 200 x 100 turned by a quarter is 100 x
        // 200, with the seam at row 100.
        ASSERT_EQ(dragged.size(), QSize(100, 200));
        EXPECT_EQ(isReddish(dragged.pixelColor(50, 20)), row.redOnTop);
        EXPECT_EQ(isReddish(dragged.pixelColor(50, 180)), !row.redOnTop);
    }
}

TEST_F(AutolayoutGrid, SelectionBackgroundReachesBelowTheCell)
{
    fill(2);
    grid->setSelIndexArrayPtr({0});
    QImage shot = grid->grab().toImage();
    // Selected cell 0 is (5, 5, 150, 180): the background runs to y 192 (7 below),
    // its last two rows the edge pieces.
    EXPECT_EQ(shot.pixelColor(80, 188), QColor(170, 170, 170));
    // The edge rows are only required not to be white; their exact colour is left open. The next
    // row down must be untouched.
    EXPECT_NE(shot.pixelColor(80, 191), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(80, 192), QColor(Qt::white));

    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    layOut();
    shot = grid->grab().toImage();
    // Collaboration cell (5, 5, 150, 165): 19 below reaches y 189.
    EXPECT_EQ(shot.pixelColor(80, 185), QColor(170, 170, 170));
    EXPECT_NE(shot.pixelColor(80, 188), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(80, 189), QColor(Qt::white));
}

TEST_F(AutolayoutGrid, EmptyListMakesNoImagesUntilPhotosCome)
{
    layOut();
    EXPECT_TRUE(grid->selectBgImage().isNull());
    EXPECT_TRUE(grid->keywordBgImage().isNull());
    EXPECT_TRUE(grid->activeBorderImage().isNull());
    fill(1);
    // The background picture has the size of the cell's background rectangle, and it exists only
    // once a layout has had a photo to work with.
    EXPECT_EQ(grid->selectBgImage().size(), QSize(150, 180));
    EXPECT_FALSE(grid->keywordBgImage().isNull());
    EXPECT_FALSE(grid->activeBorderImage().isNull());
    EXPECT_TRUE(grid->colorLabelBgImages().isEmpty()) << "labels only in collaboration";
    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    layOut();
    EXPECT_TRUE(grid->colorLabelBgImages().contains("gaay"));
}

TEST_F(AutolayoutGrid, FileExtensionPreferenceAppliesAtOnce)
{
    fill(1);
    EXPECT_EQ(grid->infoString(*photos->at(0)), "p0");
    EXPECT_EQ(grid->toolTipStrings().value(0).section('\n', 0, 0), "p0");
    platform::UserDefaults::standard().setValue(settings::kThumbnailsInfo, QVariantMap{{"FileExtension", true}});
    // No new layout follows, so the label text and the stored tool tips must both be right after
    // the notification alone.
    platform::NotificationCenter::defaultCenter().post(canvas::kChnageValueFromShow);
    EXPECT_EQ(grid->infoString(*photos->at(0)), "p0.jpg");
    EXPECT_EQ(grid->toolTipStrings().value(0).section('\n', 0, 0), "p0.jpg") << "tool tips made again";
}

TEST_F(AutolayoutGrid, CurrentPhotoIsLastAndMenusAddTheClickedCell)
{
    fill(4);
    // Sends press and release straight to the grid with the modifiers inside the events, so the
    // real mouse and keyboard play no part.
    const auto click = [&](qint64 k, Qt::KeyboardModifiers modifiers) {
        QMouseEvent press(QEvent::MouseButtonPress, centreOf(k), grid->mapToGlobal(centreOf(k)), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centreOf(k), grid->mapToGlobal(centreOf(k)), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(grid, &release);
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    // The selection keeps the order of the clicks, here 0, 2, 1, and its last entry is the current
    // photo.
    ASSERT_EQ(grid->selIndexes().size(), 3);
    EXPECT_EQ(grid->selIndexes().last(), 1);
    EXPECT_EQ(grid->currentIndex(), 1);
    EXPECT_EQ(names(pane.lastSelection).last(), "p1.jpg") << "the pane hears the current photo last";

    // Making a selected photo current moves its index to the end and leaves the others in order:
    // 0, 2, 1 becomes 2, 1, 0.
    grid->setCurrentIndex(0);
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{2, 1, 0}));
    grid->setCurrentIndex(3);
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{2, 1, 0})) << "an unselected index changes nothing";

    // While a menu is open, the indexes it works on are the selection plus the clicked cell. They
    // are kept apart from the selection, so closing the menu needs nothing undone there.
    grid->selectThumbnailInContextMenu(centreOf(3));
    EXPECT_EQ(grid->selectIndexesArray(), (QList<qint64>{2, 1, 0, 3}));
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{2, 1, 0})) << "the selection itself stays";
    grid->menuClose();
    grid->selectThumbnailInContextMenu(centreOf(2));
    // Cell 2 is already selected, so it is not added a second time.
    EXPECT_EQ(grid->selectIndexesArray(), (QList<qint64>{2, 1, 0}));
    grid->menuClose();
    // A point outside the cells counts as no clicked photo at all.
    grid->selectThumbnailInContextMenu(QPointF(5000, 5000));
    EXPECT_EQ(grid->rightClickCount(), 0);
}

TEST_F(AutolayoutGrid, ListOperations)
{
    fill(4);
    pane.sorts = true;
    TKRAutolayoutThumbnailItem probe;
    probe.setOriginalPath("/x/p1b.jpg");
    // Among p0 to p3 the name p1b.jpg sorts behind p1.jpg and before p2.jpg, which gives index 2.
    EXPECT_EQ(grid->insertIndexOfThumbnailItem(probe), 2);
    probe.setOriginalPath("/x/a.jpg");
    EXPECT_EQ(grid->insertIndexOfThumbnailItem(probe), 0);
    pane.sorts = false;
    EXPECT_EQ(grid->insertIndexOfThumbnailItem(probe), 4) << "a pane without an order: the end";

    const QString p3 = photos->at(3)->originalPath();
    const QString p2 = photos->at(2)->originalPath();
    // The named photos come to the front in the order given, and the rest follow in the order they
    // had.
    grid->replaceThumbnails({p3, p2});
    EXPECT_EQ(names(*photos), (QStringList{"p3.jpg", "p2.jpg", "p0.jpg", "p1.jpg"}));
    EXPECT_EQ(names(grid->shownPhotos()), names(*photos));

    // Key 0 orders by name, and false asks for descending order.
    grid->sortThumbnailArray(0, false);
    EXPECT_EQ(names(*photos), (QStringList{"p3.jpg", "p2.jpg", "p1.jpg", "p0.jpg"}));
    EXPECT_EQ(names(grid->shownPhotos()), names(*photos));
    grid->sortThumbnailArray(7, true);
    EXPECT_EQ(names(*photos), (QStringList{"p3.jpg", "p2.jpg", "p1.jpg", "p0.jpg"})) << "unknown key";

    // Nothing is hidden here, so view index 1 is also list index 1, the photo p2. An index past
    // the end, as in the next call, removes nothing.
    grid->removeThumbnailAtViewIndex(1);
    EXPECT_EQ(names(*photos), (QStringList{"p3.jpg", "p1.jpg", "p0.jpg"}));
    grid->removeThumbnailAtViewIndex(9);
    EXPECT_EQ(photos->size(), 3);
    EXPECT_EQ(grid->itemCountOfItem(photos->at(2)), 2);
    // An item that is not in the list also answers 0, so 0 alone does not show that the item was
    // found at the front.
    EXPECT_EQ(grid->itemCountOfItem(std::make_shared<TKRAutolayoutThumbnailItem>()), 0);

    layOut();
    EXPECT_FALSE(grid->validateMenuItem("delete:"));
    EXPECT_TRUE(grid->validateMenuItem("selectAll:"));
    grid->setSelIndexArrayPtr({2});
    EXPECT_TRUE(grid->validateMenuItem("delete:"));
    EXPECT_FALSE(grid->validateMenuItem("copy:"));
    // The grid removes nothing itself: it hands paths and indexes to the pane, and the photo is
    // still in the list for the check below.
    grid->deleteSelectedFile();
    EXPECT_EQ(pane.removed, QStringList{photos->at(2)->filePath()});
    EXPECT_EQ(pane.removedIndexes, QList<qint64>{2});
}

TEST_F(AutolayoutGrid, ARunOfAddsEndsAsTheAddsOneByOneWithOneRebuildAndOneCountReport)
{
    fill(3);
    pane.sorts = true;
    pane.hidden = {"q3.jpg"};
    // A copy of the list's pointers, from which both ways of adding start; the photos themselves
    // are shared between the two passes.
    const PhotoList before = *photos;
    PhotoList run;
    for (const char* name : {"q5.jpg", "q1.jpg", "q3.jpg", "p1b.jpg"})
        run.append(alphotos::photoOf(alphotos::writeJpeg(QStringLiteral("photos/%1").arg(name), QSize(8, 8), Qt::gray)));
    // The pane's order and filter compare original file names, which are taken from this path.
    for (const auto& photo : run)
        photo->setOriginalPath(photo->filePath());
    // The second is inserted at a place of its own, the others take the order.
    const QList<TKRAutolayoutThumbnailModeView::ListedPhoto> listed{
        {run[0], std::nullopt}, {run[1], 1}, {run[2], std::nullopt}, {run[3], std::nullopt}};

    struct EndState {
        QStringList all, shown;
        QList<qint64> selected;
        qint64 selectCount = 0;
        int visibilityAsks = 0, countReports = 0;
    };
    // Restores the three photos, adds the run in one go or photo by photo, and returns everything
    // that has to agree between the two ways.
    const auto addRun = [&](bool inOneGo) {
        *photos = before;
        layOut();
        // Selecting before the adds brings the selection into the comparison, as the new photos
        // shift the positions of the selected ones.
        grid->selectThumbnailOfIndex({0, 2});
        // Cleared only now, because the layout just done asks the filter about photos too.
        pane.visibilityAsks = pane.countReports = 0;
        if (inOneGo) {
            grid->addThumbnailItems(listed);
        } else {
            for (const auto& photo : listed) {
                if (photo.insertAt)
                    grid->insertThumbnailItem(photo.item, *photo.insertAt);
                else
                    grid->addThumbnailItem(photo.item);
            }
        }
        return EndState{names(*photos), names(grid->shownPhotos()), grid->selectedFileIndexArray(),
                        grid->selectedFilePathCnt(), pane.visibilityAsks, pane.countReports};
    };
    // From p0, p1, p2: q5 goes to the end, q1 is put at index 1, q3 lands before q5, and p1b is
    // given index 1, in front of q1.
    const EndState oneByOne = addRun(false);
    const EndState inOneGo = addRun(true);

    // The insert puts q1 out of order, so p1b's place comes from searching a
    // list not in order: the run must search the list as it stands after q1.

    EXPECT_EQ(oneByOne.all, (QStringList{"p0.jpg", "p1b.jpg", "q1.jpg", "p1.jpg", "p2.jpg", "q3.jpg", "q5.jpg"}));
    EXPECT_EQ(inOneGo.all, oneByOne.all);
    EXPECT_EQ(inOneGo.shown, oneByOne.shown);
    EXPECT_FALSE(inOneGo.shown.contains("q3.jpg"));
    EXPECT_EQ(inOneGo.selected, oneByOne.selected);
    EXPECT_EQ(inOneGo.selectCount, 2);
    EXPECT_EQ(inOneGo.selectCount, oneByOne.selectCount);
    // Four photos were added singly, so there are four reports, the one for the hidden q3
    // included.
    EXPECT_EQ(oneByOne.countReports, 4);
    // The shown list is made once for the run: each photo is asked about once.
    EXPECT_EQ(inOneGo.countReports, 1);
    // Three old and four new photos make seven questions, q3 among them; a second rebuild would
    // show up as more.
    EXPECT_EQ(inOneGo.visibilityAsks, 7);

    pane.countReports = 0;
    // A null item is skipped, which leaves this run empty.
    grid->addThumbnailItems({{nullptr, std::nullopt}});
    EXPECT_EQ(pane.countReports, 0) << "a run that adds nothing reports nothing";
}

TEST_F(AutolayoutGrid, DropIndexesCountHiddenPhotos)
{
    fill(6);
    pane.hidden = {"p2.jpg", "p3.jpg"};
    layOut();
    ASSERT_EQ(names(grid->shownPhotos()), (QStringList{"p0.jpg", "p1.jpg", "p4.jpg", "p5.jpg"}));
    // The point gives an index among the shown cells, and fullListDropIndex turns it into a place
    // in the full list, where hidden photos count as well.
    EXPECT_EQ(grid->fullListDropIndex(grid->thumbIndexAtPoint(QPointF(10, 50))), 0);
    EXPECT_EQ(grid->fullListDropIndex(2), 2) << "behind p1, before the hidden p2 and p3";
    // A point far below the last row answers the number of shown photos, one past the last cell.
    EXPECT_EQ(grid->thumbIndexAtPoint(QPointF(480, 5000)), 4);
    EXPECT_EQ(grid->fullListDropIndex(4), 6) << "past the last shown cell: right after it";
    photos->move(5, 4); // p5 is the last shown photo but not the last in the list
    photos->append(photos->takeAt(2));
    layOut();
    ASSERT_EQ(names(*photos), (QStringList{"p0.jpg", "p1.jpg", "p3.jpg", "p5.jpg", "p4.jpg", "p2.jpg"}));
    // The last shown photo is now p4 at index 4, with the hidden p2 behind it, so the place is 4 +
    // 1 = 5 and not the end of the list, 6.
    EXPECT_EQ(grid->fullListDropIndex(4), 5);
}

TEST_F(AutolayoutGrid, MovingPhotosKeepsTheirOrderAndAnnouncesIt)
{
    fill(6);
    int announcements = 0;
    QStringList announced;
    // The handler writes to locals of this test, so the registration is held by a guard that ends
    // with the same scope.
    platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      Grid::kAutoSetThumbnailsNotification, nullptr,
                                      [&](const platform::Notification& n) {
                                          ++announcements;
                                          announced = names(n.userInfo.value(Grid::kThumbArrayKey).value<PhotoList>());
                                      }));
    grid->setSelIndexArrayPtr({4, 0, 1});
    // The drop index counts the list as it is before the move, so 3 means in front of p3. The
    // selected photos go there in list order, p0, p1, p4, although they were selected as 4, 0, 1.
    EXPECT_TRUE(grid->moveSelectedPhotos(3));
    EXPECT_EQ(names(*photos), (QStringList{"p2.jpg", "p0.jpg", "p1.jpg", "p4.jpg", "p3.jpg", "p5.jpg"}));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(announced, names(*photos));
    EXPECT_EQ(pane.sortInvalidations, 1);

    // A photo whose file went stays in place; the order is announced anyway.
    QFile::remove(photos->at(0)->filePath());
    grid->setSelIndexArrayPtr({0});
    // Index 6 is the end of the list, where p2 would have gone if its file still existed.
    EXPECT_TRUE(grid->moveSelectedPhotos(6));
    EXPECT_EQ(names(*photos).first(), "p2.jpg");
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(pane.sortInvalidations, 2);
}

TEST_F(AutolayoutGrid, DropsOfFilesAndOfTheGridsOwnType)
{
    fill(2);
    grid->setUpDragOperation(true);
    const QString folder = alphotos::sandboxPath("drop");
    const QString a = alphotos::writeJpeg("drop/a.jpg", QSize(8, 8), Qt::blue);
    alphotos::writeJpeg("drop/.hidden.jpg", QSize(8, 8), Qt::blue);
    QFile text(alphotos::sandboxPath("drop/notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("words");
    text.close();
    const QString single = alphotos::writeJpeg("single.jpg", QSize(8, 8), Qt::green);
    const QString dotted = alphotos::writeJpeg(".dotted.jpg", QSize(8, 8), Qt::green);
    // The link's target is never written, which makes it an entry of the folder that leads to no
    // file.
    QFile::link(alphotos::sandboxPath("gone.jpg"), alphotos::sandboxPath("dangling.jpg"));

    // A dropped folder stands for the images in it. Only a.jpg and single.jpg remain: names with a
    // leading dot, the text file, the link to nothing and the missing path all fall out.
    EXPECT_TRUE(grid->dropFilePaths({folder, single, dotted, alphotos::sandboxPath("dangling.jpg"), "/no/such.jpg"}, 1));
    EXPECT_EQ(pane.inserted, (QStringList{a, single}));
    EXPECT_EQ(pane.insertedAt, 1);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    pane.unusableNames = true;
    // The answer has to be scripted before the drop, since the alert comes up inside the call. The
    // drop still reports success afterwards.
    scriptedUi().expectAlert(0);
    EXPECT_TRUE(grid->dropFilePaths({single}, 0));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().buttons.size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message,
              platform::localized("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS"));
    EXPECT_FALSE(scriptedUi().alerts().first().message.startsWith("STR_")) << "the text is in the tables";

    // Files come from other programs: Qt names no source for them.
    pane.unusableNames = false;
    pane.inserted.clear();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(single)});
    // An event built by hand has no source widget, which is how a drag from another program looks
    // to the grid. The point lies at the left edge of the first cell, hence the insert index 0
    // below.
    QDragEnterEvent fileEnter(QPoint(10, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    grid->dragEnterEvent(&fileEnter);
    EXPECT_TRUE(fileEnter.isAccepted());
    QDropEvent fileDrop(QPointF(10, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    grid->dropEvent(&fileDrop);
    EXPECT_TRUE(fileDrop.isAccepted());
    EXPECT_EQ(pane.inserted, QStringList{single});
    EXPECT_EQ(pane.insertedAt, 0);

    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    pane.inserted.clear();
    EXPECT_FALSE(grid->dropFilePaths({single}, 0)) << "no files dropped in collaboration";
    EXPECT_TRUE(pane.inserted.isEmpty());

    // Drags carry the selected photos' paths under the grid's type.
    grid->setSelIndexArrayPtr({1, 0});
    QMimeData payload;
    grid->writeDragPayload(&payload);
    EXPECT_EQ(grid->readFilePathsForType(Grid::kDraggingType, &payload),
              (QStringList{photos->at(1)->filePath(), photos->at(0)->filePath()}));

    // Our private type from another process is refused (Qt names no source for it).
    QMimeData foreign;
    platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
    list.encodeValue(foundation::kThumbnailListKey, QStringList{photos->at(0)->filePath()});
    foreign.setData(platform::pasteboardMimeType(Grid::kDraggingType), list.encodedData());
    QDragEnterEvent enter(QPoint(10, 50), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    grid->dragEnterEvent(&enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 50), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    grid->dropEvent(&drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(pane.sortInvalidations, 0);
    // -1 means that no insertion mark is left behind by the refused drag.
    EXPECT_EQ(grid->dropCursorThumbIndex(), -1);
}

TEST_F(AutolayoutGrid, ToolTipsAndDoubleClicks)
{
    // Only the second photo gets keywords, and they add one line to its tool tip: four line breaks
    // against three.
    fill(2, {}, {{1, {"sea", "sun"}}});
    grid->makeToolTip();
    ASSERT_EQ(grid->toolTipStrings().size(), 2);
    EXPECT_EQ(grid->toolTipStrings().at(0).count('\n'), 3);
    EXPECT_EQ(grid->toolTipStrings().at(1).count('\n'), 4);
    // The size is that of the file, not of the 200 x 100 small picture set by the fixture.
    EXPECT_TRUE(grid->toolTipStrings().at(0).contains("64 x 48 pixel"));
    EXPECT_EQ(grid->toolTipAt(centreOf(1)), grid->toolTipStrings().at(1));
    EXPECT_TRUE(grid->toolTipAt(QPointF(5000, 5000)).isEmpty());

    grid->doubleClick(centreOf(0));
    EXPECT_EQ(pane.doubleClicksOnCells, 1);
    // Two cells reach only to x 320 and y 190, so this point lies on empty ground, where a double
    // click asks for the folder window instead.
    grid->doubleClick(QPointF(480, 380));
    EXPECT_EQ(pane.folderWindows, 1);
    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    grid->doubleClick(QPointF(480, 380));
    EXPECT_EQ(pane.folderWindows, 1) << "nothing happens in collaboration";
    EXPECT_EQ(pane.doubleClicksOnCells, 1);
}

TEST_F(AutolayoutGrid, PirolexRatingAndLabelInCollaboration)
{
    // Set before the photos are laid out, because the label pictures are made only by a layout in
    // collaboration.
    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    fill(1);
    TKRAutolayoutThumbnailItem& photo = *photos->at(0);
    const QString mark = platform::localized("STR_PIROLEX_RATE_1");
    const QString rated = platform::localized("STR_PIROLEX_RATE_KEYWORD");
    const QString label = platform::localized("STR_PIROLEX_LABEL_KEYWORD");
    const QMap<QString, QImage> labels = grid->colorLabelBgImages();
    ASSERT_TRUE(labels.contains("gaay") && labels.contains("blue"));

    // A rating is a keyword made of a fixed text followed by one mark per step, so three marks
    // must read as a rating of 3.
    photo.setPirolexKeywords({rated + mark.repeated(3)});
    EXPECT_EQ(grid->ratingString(photo), TKRUtils::getRateString(3));
    EXPECT_EQ(grid->colorLabelBgImage(photo), labels.value("gaay")) << "rated without a colour";
    photo.setPirolexKeywords({rated + mark.repeated(6)});
    EXPECT_TRUE(grid->ratingString(photo).isEmpty()) << "six marks";
    photo.setPirolexKeywords({label + platform::localized("STR_PIROLEX_LABEL_BLUE")});
    EXPECT_EQ(grid->colorLabelBgImage(photo), labels.value("blue"));
    // A colour label alone gives no rating, just as a rating alone picks no colour of its own.
    EXPECT_TRUE(grid->ratingString(photo).isEmpty());
    photo.setPirolexKeywords({"plain"});
    EXPECT_TRUE(grid->colorLabelBgImage(photo).isNull()) << "unrated without a label";
    // The photo now has neither rating nor label picture, and drawing the cell has to cope with
    // that.
    EXPECT_FALSE(grid->grab().toImage().isNull());
}

/*
 * Exercises the photo grid of a folder: which files it lists, how it filters them by use in the
 * book, what its tool tips say and how clicks build a selection. The fixture supplies a sandbox
 * folder and puts photo boxes straight onto album pages. Listing runs in the background, so tests
 * pump events until it ends. The grid remembers how the book uses a photo, and a change to the
 * album shows only after kMakeToolTipOfFolder is posted and events are processed.
 */
#include "palettes/DockingFolderThumbnailView.h"

#include "PaletteGridFixtures.h"
#include "PalettesFixtures.h"
#include "BoxTestSupport.h"
#include "TestSupport.h"

#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/ui/AlbumImageUse.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Writes a 40 x 30 picture, the size the tool tip test expects to read back as "40,30". A
// greyscale format gives a greyscale JPEG, which the grid must leave out.
QString folderGridWriteJpeg(const QString& path, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(40, 30, format);
    image.fill(QColor(30, 140, 90));
    EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
    return path;
}

// Runs the event loop until the listing ends or ten seconds pass. A failed ASSERT returns from
// this helper only, so the calling test carries on after it.
void folderGridWaitForListing(const BaseThumbnailView& grid)
{
    const QDeadlineTimer deadline(10000);
    while (grid.isListing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more round delivers events that were queued as the listing finished.
    QCoreApplication::processEvents();
    ASSERT_FALSE(grid.isListing());
}

// Names in the order the grid shows them, after its filter, so a comparison checks both content
// and sorting.
QStringList folderGridNames(const BaseThumbnailView& grid)
{
    QStringList names;
    for (const auto& item : grid.viewArray())
        names.append(QFileInfo(item->filePath()).fileName());
    return names;
}

class FolderGridBook : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        folder = testsupport::sandboxDir() + QStringLiteral("/photos");
        QDir().mkpath(folder);
    }
    // Puts the box on the page without telling the grid, which leaves the test to decide when the
    // change is announced. shell.album must be set and must have the given page.
    void addPhotoBox(qint64 page, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        shell.album->getPageArray().at(page)->addObjectNotUpdate(box);
    }
    QString folder;
    boxtest::FakeAlbum objects;
    // Declared after objects because it holds their address: members are destroyed in reverse
    // order, so the guard goes while the fake album still exists.
    ObjectsAlbumServices::Scoped objectsGuard{&objects};
};

} // namespace

TEST_F(FolderGridBook, ListsOnlyRgbPhotosAndFiltersThemByTheirUseInTheBook)
{
    shell.album = bookfixtures::albumWithPages(2);
    ASSERT_TRUE(shell.album);
    const QString one = folderGridWriteJpeg(folder + "/a1.jpg");
    const QString two = folderGridWriteJpeg(folder + "/a2.jpg");
    const QString three = folderGridWriteJpeg(folder + "/a3.jpg");
    folderGridWriteJpeg(folder + "/grey.jpg", QImage::Format_Grayscale8);
    folderGridWriteJpeg(folder + "/.hidden.jpg");
    // Four channels for 2 x 2 pixels make 16 bytes. The colour does not matter, only that the file
    // is a CMYK JPEG.
    const uchar cmyk[4 * 4] = {};
    QFile cmykFile(folder + "/cmyk.jpg");
    ASSERT_TRUE(cmykFile.open(QIODevice::WriteOnly));
    cmykFile.write(platform::JpegCodec::encodeCmyk(cmyk, 2, 2, 8, {}));
    cmykFile.close();
    QFile notes(folder + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no picture\n");
    notes.close();
    // The box is on its page before the grid lists the folder, so a2 already counts as used when
    // the first filter is applied.
    addPhotoBox(0, two);

    DockingFolderThumbnailView grid;
    grid.resize(600, 400);
    grid.makeBackgroundImageArray(folder, true);
    folderGridWaitForListing(grid);
    EXPECT_EQ(folderGridNames(grid), (QStringList{"a1.jpg", "a2.jpg", "a3.jpg"}))
        << "grey, CMYK, hidden and non-image files are not listed";

    // Entries 3 and 4 of the sort popup are filters, while entry 1 is a sort and brings back all
    // photos. The last row repeats the filter for used photos because the steps after the loop
    // depend on it being active.
    const struct {
        int entry;
        int displayType;
        QStringList shown;
    } rows[] = {
        {4, DockingFolderThumbnailView::DisplayUsed, {"a2.jpg"}},
        {3, DockingFolderThumbnailView::DisplayUnused, {"a1.jpg", "a3.jpg"}},
        {1, DockingFolderThumbnailView::DisplayAll, {"a1.jpg", "a2.jpg", "a3.jpg"}},
        {4, DockingFolderThumbnailView::DisplayUsed, {"a2.jpg"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        grid.setDisplayType(row.entry);
        EXPECT_EQ(grid.displayType(), row.displayType);
        EXPECT_EQ(folderGridNames(grid), row.shown);
    }
    EXPECT_EQ(DockingFolderThumbnailView::displayTypeOfSortEntry(0), 0);
    EXPECT_EQ(DockingFolderThumbnailView::displayTypeOfSortEntry(5), 0);

    // A photo placed on a page joins the used ones without the folder being listed again.
    const auto listed = grid.thumbnailArray();
    addPhotoBox(1, three);
    platform::NotificationCenter::defaultCenter().post(book::kMakeToolTipOfFolder);
    // Gives queued work a chance to run, so a new listing would show in the checks that follow.
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.isListing());
    EXPECT_EQ(grid.thumbnailArray(), listed);
    EXPECT_EQ(folderGridNames(grid), (QStringList{"a2.jpg", "a3.jpg"}));
    Q_UNUSED(one);
}

TEST_F(FolderGridBook, ToolTipsGiveSizeDateKilobytesAndThePagesThatUseThePhoto)
{
    const QString date = QStringLiteral("2024/05/01 10:00:00");
    // Kilobytes are bytes / 1024 rounded to the nearest, with halves going up: 1536 is 1.5 and
    // gives 2, 2560 is 2.5 and gives 3, 1535 falls just short of 1.5 and gives 1.
    const struct {
        quint64 bytes;
        const char* kilobytes;
    } sizes[] = {{1536, "2"}, {2560, "3"}, {1535, "1"}, {0, "0"}};
    for (const auto& row : sizes) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(DockingFolderThumbnailView::toolTipText("IMG_1", QSizeF(4000, 3000), date, row.bytes, {}),
                  QStringLiteral("IMG_1\n(W,H)4000,3000\ndate:%1\n%2 KB").arg(date, row.kilobytes));
    }
    const QString service = platform::localized(QStringLiteral("STR_PAIN_FOLDER_T_SERVICE_SPACE"));
    // With pages given, a heading and one line per page follow the size. The empty list used above
    // adds neither.
    EXPECT_EQ(DockingFolderThumbnailView::toolTipText("IMG_1", QSizeF(4000, 3000), date, 2048, {"P1", "P3"}),
              QStringLiteral("IMG_1\n(W,H)4000,3000\ndate:%1\n2 KB\n%2\nP1\nP3").arg(date, service));

    // Through the grid: the used photo's tip names its page; names follow the
    // extension setting.
    shell.album = bookfixtures::albumWithPages(2);
    ASSERT_TRUE(shell.album);
    const QString used = folderGridWriteJpeg(folder + "/b1.jpg");
    folderGridWriteJpeg(folder + "/b2.jpg");
    addPhotoBox(1, used);
    DockingFolderThumbnailView grid;
    grid.resize(600, 400);
    grid.makeBackgroundImageArray(folder, true);
    folderGridWaitForListing(grid);
    grid.makeToolTip();
    const QStringList tips = grid.toolTipStrings();
    ASSERT_EQ(tips.size(), 2);
    // The expected page name comes from the project's own lookup, so the test does not depend on
    // how pages are named.
    const QStringList pages = project::existImagePathNumFromAlbumPage(shell.album.get(), used);
    ASSERT_EQ(pages.size(), 1);
    // The tip is checked at its two ends only, since the date and the exact file size vary with
    // each run. The name has no extension until the setting further down is turned on.
    EXPECT_TRUE(tips[0].startsWith("b1\n(W,H)40,30\ndate:")) << tips[0].toStdString();
    EXPECT_TRUE(tips[0].endsWith(QStringLiteral(" KB\n%1\n%2").arg(service, pages[0]))) << tips[0].toStdString();
    EXPECT_TRUE(tips[1].endsWith(" KB")) << tips[1].toStdString();

    // Twice on one page and once on another: three uses, each page named once.
    addPhotoBox(1, used);
    addPhotoBox(0, used);
    // The two new boxes are on their pages, but the count is still the remembered one.
    EXPECT_EQ(grid.bookUseCount(used), 1) << "remembered until the book says it changed";
    platform::NotificationCenter::defaultCenter().post(book::kMakeToolTipOfFolder);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.bookUseCount(used), 3);
    EXPECT_EQ(grid.usingPageNames(used), project::existImagePathNumFromAlbumPage(shell.album.get(), used));
    // Two boxes on page 1 and one on page 0 make three uses but only two page names.
    EXPECT_EQ(grid.usingPageNames(used).size(), 2);
    EXPECT_EQ(grid.bookUseCount(folder + "/b2.jpg"), 0);

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The setting is shared by the whole process, so its old value is put back at the end. The
    // check in between is an EXPECT, which lets the restoring line run even if it fails.
    const QVariant before = defaults.value(settings::kThumbnailsInfo);
    defaults.setValue(settings::kThumbnailsInfo, QVariantMap{{"FileExtension", true}});
    platform::NotificationCenter::defaultCenter().post(canvas::kChnageValueFromShow);
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.toolTipStrings().value(0).startsWith("b1.jpg\n"));
    defaults.setValue(settings::kThumbnailsInfo, before);
}

TEST_F(FolderGridBook, ClicksKeepTheSelectionInGridOrderAndMoveTheAnchorToTheNearestSelected)
{
    DockingFolderThumbnailView grid;
    grid.resize(900, 900);
    palettegridfixtures::fillGrid(&grid, 12);
    // The centre of photo k's background rectangle, so a click lands on it wherever the layout has
    // placed it.
    const auto at = [&grid](qint64 k) { return grid.viewArray()[k]->thumbnailDisps().backRect.center(); };
    // Qt reports the Command key of a Mac as ControlModifier.
    const Qt::KeyboardModifiers command = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Click {
        qint64 index;
        Qt::KeyboardModifiers modifiers;
        QList<qint64> selection;
        qint64 anchor;
    };
    // One continuous run: each row starts from the selection and anchor the row before it left.
    // With anchor 3, Shift on 7 gives 3 to 7 and Shift on 1 then replaces that with 1 to 3, the
    // anchor staying at 3. Command on 8 moves it to 8, so Command and Shift on 10 adds 8 to 10.
    const Click clicks[] = {
        {5, command, {5}, 5},
        {2, command, {2, 5}, 2},
        {9, command, {2, 5, 9}, 9},
        // A selected photo clicked with Command goes; the anchor moves to the
        // nearest selected one after it, else before it, else nowhere.
        {5, command, {2, 9}, 9},
        {9, command, {2}, 2},
        {2, command, {}, -1},
        // Shift: exactly the range between anchor and click.
        {3, {}, {3}, 3},
        {7, shift, {3, 4, 5, 6, 7}, 3},
        {1, shift, {1, 2, 3}, 3},
        // Command and Shift: the range is added, each photo once.
        {8, command, {1, 2, 3, 8}, 8},
        {10, command | shift, {1, 2, 3, 8, 9, 10}, 8},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.index);
        // The click counts as handled even when it takes a photo out of the selection.
        EXPECT_TRUE(grid.selectThumbnail(at(click.index), click.modifiers, false));
        EXPECT_EQ(grid.selIndexes(), click.selection);
        EXPECT_EQ(grid.baseIndex(), click.anchor);
    }

    // Clicked 5, 2, 9: applied and dragged as 2, 5, 9.
    grid.selectThumbnail(at(0), Qt::NoModifier, false);
    // The plain click left photo 0 as the whole selection, so this Command click on it empties the
    // selection.
    grid.selectThumbnail(at(0), command, false);
    for (const qint64 k : {5, 2, 9})
        grid.selectThumbnail(at(k), command, false);
    const QStringList inGridOrder{"/photos/p2.jpg", "/photos/p5.jpg", "/photos/p9.jpg"};
    QStringList applied;
    platform::ObserverGuard watch(platform::NotificationCenter::defaultCenter(),
                                  platform::NotificationCenter::defaultCenter().addObserver(
                                      canvas::kApplyImage, nullptr, [&](const platform::Notification& note) {
                                          EXPECT_EQ(note.userInfo.value("type").toLongLong(), 4);
                                          applied = note.userInfo.value("filePaths").toStringList();
                                      }));
    grid.apply();
    EXPECT_EQ(applied, inGridOrder);
    QMimeData payload;
    // Written and read back through the grid's own type, which checks the dragged order without a
    // real drag.
    grid.writeDragPayload(&payload);
    EXPECT_EQ(grid.readFilePathsForType(grid.draggingType(), &payload), inGridOrder);

    // Nothing selected: nothing applied.
    applied.clear();
    grid.setSelIndexArrayPtr({});
    grid.apply();
    EXPECT_TRUE(applied.isEmpty());
    // Indexes set from outside are sorted and lose their duplicates: 7, 3, 7 becomes 3, 7.
    grid.setSelIndexArrayPtr({7, 3, 7});
    EXPECT_EQ(grid.selIndexes(), (QList<qint64>{3, 7}));
}

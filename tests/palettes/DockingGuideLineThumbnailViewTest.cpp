/*
 * Checks how guide-line set files turn into lines on a page. Text files go into the guide-line
 * folders, are read back through a thumbnail item or a palette pane, and are compared as page
 * pixels at 300 dpi. The fixture supplies an album of three pages, and the active page decides
 * which sets the grid lists. Other tests follow a set into a posted notification, a drag payload,
 * drawn images and the favourites folder. The pane tests write their starting files first, then
 * build the pane and activate a page, since the grid stays empty without one.
 */
#include "SetPaletteFixtures.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ColorRGB.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "palettes/DockingGuideLineThumbnailItem.h"
#include "palettes/DockingGuideLineThumbnailView.h"
#include "palettes/DockingGuideLineView.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>

using materialfixtures::Posts;

namespace {

// An inch is 25.4 mm, so this is about 11.81. The divisor is a double, which keeps the fraction in
// the division.
constexpr double kMillimetre = 300 / 25.4; // pixels at 300 dpi
// lineColumns() looks for exactly this colour, so it has to equal the guide-line colour that
// SetUp() puts into the configuration.
const QColor kLineColour(255, 0, 0);

// A guide-line set as the guide-line output writes it; no unit line when unit is empty.
QString writeSet(const QString& path, const QString& type, const QString& unit, const QStringList& xs,
                 const QStringList& ys = {})
{
    QString text = "[information]\nguidelinetype=" + type + "\n";
    // Leaving the line out altogether, instead of writing an empty unit, is what lets a test reach
    // the reader's default unit.
    if (!unit.isEmpty())
        text += "unit=" + unit + "\n";
    text += QStringLiteral("[guideline-count]\nx=%1\ny=%2\n[X-guideline]\n").arg(xs.size()).arg(ys.size());
    // Keys count from 1 (x1, x2, ...) while the list counts from 0. positions() relies on this
    // numbering without gaps when it reads the values back.
    for (qsizetype i = 0; i < xs.size(); ++i)
        text += QStringLiteral("x%1=%2\n").arg(i + 1).arg(xs.at(i));
    text += "[Y-guideline]\n";
    for (qsizetype i = 0; i < ys.size(); ++i)
        text += QStringLiteral("y%1=%2\n").arg(i + 1).arg(ys.at(i));
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
    // returning QString cannot do.
    EXPECT_TRUE(testsupport::writeFile(path, text.toUtf8()));
    return path;
}

// Rebuilds the ordered list from a section's numbered keys, because a map sorts its keys as text
// and would put x10 before x2. A section that is absent gives an empty list, and a gap in the
// numbering would read as 0.
QList<double> positions(const QVariantMap& set, const QString& section, const QString& prefix)
{
    const QVariantMap entries = set.value(section).toMap();
    QList<double> values;
    for (qsizetype i = 1; i <= entries.size(); ++i)
        values.append(entries.value(prefix + QString::number(i)).toDouble());
    return values;
}

// The columns of the row whose pixels have the line colour.
int lineColumns(const QImage& image, int row, int from, int to)
{
    int count = 0;
    // The range is half open and clipped to the image's width, so callers may pass a margin around
    // a line that runs past an edge. The row is not clipped and must lie inside the image. A pixel
    // blended with its neighbour does not count, since the colour must match exactly.
    for (int x = std::max(0, from); x < std::min(image.width(), to); ++x)
        count += image.pixelColor(x, row) == kLineColour;
    return count;
}

class GuideLinePalette : public setfixtures::SetPaletteTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use its shell.
        SetPaletteTest::SetUp();
        // Page 0 of the box area "PHOTO", page 1 of "OTHER", page 2 of no size.
        const QString spec = bookfixtures::writeSpec(
            QStringLiteral("sets.xml"),
            bookfixtures::bookSpec("<files>" + setfixtures::setPage("P", "PHOTO") + setfixtures::setPage("Q", "OTHER")
                                   + setfixtures::setPage("Z", "PHOTO", 0, 0) + "</files>"
                                   + bookfixtures::pageSetOfFiles({"P", "Q", "Z"})));
        // The shell holds the album, so page() and the panes work on the same page objects.
        shell.album = TKRAlbumObject::albumWithSpecXml(spec);
        ASSERT_TRUE(shell.album);
        TKRConfigurationData::sharedInstance().setGuideLineColorRGB(ColorRGB(255, 0, 0));
    }

    // The result is dereferenced, so n must be 0, 1 or 2, the pages of the album built in SetUp().
    const TKRPageObject& page(int n) const { return *shell.album->getPageObjectAtPage(n); }
    static QString root() { return TKRUtils::guideLineRootFolderPath(); }
    static QString favorites() { return TKRUtils::guideLineFavoriteFolderPath(); }
};

} // namespace

TEST_F(GuideLinePalette, SetsAreReadInPagePixelsFromTheRulerOrigin)
{
    // The ruler origin lies 5 mm inside the page, about 59.06 pixels, and is added to each
    // position after its unit has been converted.
    const double originPixels = 5 * kMillimetre;
    struct Case {
        const char* name;
        QString unit;
        QStringList values;
        QList<double> pixels; // expected, from the page's left edge
    };
    // Worked through: 10 mm is (5 + 10) * 11.811 = 177.17 pixels; 50 % of the 2800 pixel finish
    // width is 1400, plus 59.06 gives 1459.06; 25400 micrometres and 1 inch are both 300 pixels,
    // giving 359.06.
    const Case cases[] = {
        {"millimetres", "mm", {"10", "20", "30"}, {177.17, 295.28, 413.39}},
        {"percent of the finish width", "%", {"50"}, {originPixels + 2800 / 2.0}},
        {"no unit: micrometres", {}, {"25400"}, {originPixels + 300}},
        {"inches", "inch", {"1"}, {originPixels + 300}},
        {"pixels", "pixel", {"300"}, {originPixels + 300}},
        {"another name counts as inches", "points", {"0.5"}, {originPixels + 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same values go to both axes, so one expected list serves x and y except for
        // percentages, where width and height differ. Each case overwrites the same file.
        const QString path = writeSet(root() + "/set.txt", "PHOTO", c.unit, c.values, c.values);
        DockingGuideLineThumbnailItem item;
        ASSERT_TRUE(item.setGuideLineFilePath(path, page(0)));
        const QList<double> xs = positions(item.guideLineInfoDic(), book::kGuideLineXSection, "x");
        const QList<double> ys = positions(item.guideLineInfoDic(), book::kGuideLineYSection, "y");
        // Fatal on purpose: the loop below indexes the expected list by the positions that were
        // read, and a longer result would run past its end.
        ASSERT_EQ(xs.size(), c.pixels.size());
        for (qsizetype i = 0; i < xs.size(); ++i) {
            // The tolerance covers the expected values rounded to two decimals, such as 177.17 for
            // 177.165, as well as the loss from single precision.
            EXPECT_NEAR(xs.at(i), c.pixels.at(i), 0.01) << i;
            // The y origin lies 5 mm down; percentages count the finish height.
            const double y = c.unit == "%" ? originPixels + 2200 / 2.0 : c.pixels.at(i);
            EXPECT_NEAR(ys.at(i), y, 0.01) << i;
        }
        // The positions are single-precision numbers; the other sections stay text.
        EXPECT_EQ(item.guideLineInfoDic().value(book::kGuideLineXSection).toMap().value("x1").typeId(),
                  QMetaType::Float);
        EXPECT_EQ(item.guideLineInfoDic().value(book::kGuideLineCount).toMap().value("x").toString(),
                  QString::number(c.values.size()));
    }

    // A set of another box area, one that is no UTF-8 text, and a type that
    // differs only in letter case.
    DockingGuideLineThumbnailItem item;
    // Page 0 has the box area PHOTO, so a well-formed set for OTHER is refused because of its type
    // alone.
    EXPECT_FALSE(item.setGuideLineFilePath(writeSet(root() + "/b.txt", "OTHER", "mm", {"1"}), page(0)));
    ASSERT_TRUE(testsupport::writeFile(root() + "/bad.txt", QByteArray("\xff\xfe[information]\x80\x81")));
    EXPECT_FALSE(item.setGuideLineFilePath(root() + "/bad.txt", page(0)));
    EXPECT_TRUE(item.setGuideLineFilePath(writeSet(root() + "/c.txt", "photo", "mm", {"1"}), page(0)));
}

TEST_F(GuideLinePalette, TheGridShowsTheSetsOfTheActivePagesBoxAreaFavouritesLast)
{
    // Of these files two reach the root view from Cat. b.txt has the wrong box area, the hidden
    // file, the undecodable one and the picture are left out, and C.TXT shows that the extension's
    // letter case does not matter.
    writeSet(root() + "/Cat/a.txt", "photo", "mm", {"10"});
    writeSet(root() + "/Cat/b.txt", "OTHER", "mm", {"20"});
    writeSet(root() + "/Cat/C.TXT", "PHOTO", "mm", {"30"});
    writeSet(root() + "/Cat/.hidden.txt", "PHOTO", "mm", {"30"});
    ASSERT_TRUE(testsupport::writeFile(root() + "/Cat/bad.txt", QByteArray("\xff\xfe\x80")));
    materialfixtures::writeImage(root() + "/Cat/picture.png");
    // Shares its name with Cat/a.txt but holds another position. The root view lists the name
    // once, with the file from Cat, so of the favourites just fav.txt appears there.
    writeSet(favorites() + "/a.txt", "PHOTO", "mm", {"40"});
    writeSet(favorites() + "/fav.txt", "PHOTO", "mm", {"50"});
    // Wider than the page under test, so that the outline has to be scaled against the largest
    // page and not against the page itself.
    pageSizes.size = QSizeF(6000, 2400);

    Pane holder(palettes::kTabGuideLine, root());
    EXPECT_TRUE(holder.grid()->viewArray().isEmpty()) << "no active page, no sets";

    holder.activate(0);
    EXPECT_EQ(holder.shown(root()), QStringList({"Cat/C.TXT", "Cat/a.txt", "Favorite/fav.txt"}));
    // The outline: the largest page (6000 x 2400) fills the cell's 100 x 100
    // as 100 x 40, and this page (3000 x 2400) fills that as 50 x 40.
    const auto first = holder.grid()->viewArray().first();
    // Both steps scale by 1/60: 6000 x 2400 becomes 100 x 40, and 3000 x 2400 becomes 50 x 40.
    // Scaled on its own, the page would have filled the cell as 100 x 80.
    EXPECT_EQ(first->width(), 50);
    EXPECT_EQ(first->height(), 40);

    // The favourites view shows the namesake the root view left out.
    EXPECT_EQ(holder.pane->categoryList(), QStringList({root(), favorites(), root() + "/Cat"}));
    // Entry 1 of the category list is the favourites folder and entry 0 the root, as the list
    // checked above shows.
    holder.showCategory(1);
    EXPECT_EQ(holder.shown(root()), QStringList({"Favorite/a.txt", "Favorite/fav.txt"}));
    holder.showCategory(0);

    // Another box area lists its own sets; a page of no size none.
    holder.activate(1);
    EXPECT_EQ(holder.shown(root()), QStringList({"Cat/b.txt"}));
    holder.activate(2);
    EXPECT_TRUE(holder.grid()->viewArray().isEmpty());
    holder.activate(-1);
    EXPECT_TRUE(holder.grid()->viewArray().isEmpty());

    // A set saved by the page's output shows after the canvas's reload.
    holder.activate(0);
    // The line is added to the page itself and written out by the page, so this file comes from
    // the real output and not from writeSet(). Its type therefore has to match the page's box area
    // for the grid to list it.
    shell.album->getPageObjectAtPage(0)->addGuideLineV(20000);
    ASSERT_TRUE(page(0).outputGuideLine(root() + "/Cat/saved.txt", 1, nullptr));
    platform::NotificationCenter::defaultCenter().post(canvas::kReloadGuideLineData);
    // The grid has to finish reloading before its files are compared; reading it straight after
    // the post could still show the old list.
    ASSERT_TRUE(materialfixtures::waitForGrid(holder.grid()));
    EXPECT_TRUE(holder.shown(root()).contains("Cat/saved.txt"));
}

TEST_F(GuideLinePalette, ApplyAndDragCarryTheCurrentSetInPagePixels)
{
    const QString a = writeSet(root() + "/a.txt", "PHOTO", "mm", {"10"});
    const QString c = writeSet(root() + "/c.txt", "PHOTO", "mm", {"30"}, {"20"});
    Pane holder(palettes::kTabGuideLine, root());
    holder.activate(0);
    auto* grid = dynamic_cast<DockingGuideLineThumbnailView*>(holder.grid());
    ASSERT_NE(grid, nullptr);

    Posts posts({canvas::kApplyGuideLine});
    grid->apply();
    EXPECT_EQ(posts.size(), 0u) << "no selection, nothing applied";
    // c is named first and becomes the current set, although a sorts before it. The positions
    // below can come from c alone: 30 mm + 5 mm = 35 mm across and 20 mm + 5 mm = 25 mm down,
    // while a would give 15 mm.
    materialfixtures::selectFiles(grid, {c, a});
    grid->apply();
    ASSERT_EQ(posts.size(), 1u);
    // The set travels in the user info itself, and the notification is posted without a sender
    // object.
    EXPECT_FALSE(posts.last().userInfo.contains(platform::kNotificationObjectKey));
    EXPECT_NEAR(positions(posts.last().userInfo, book::kGuideLineXSection, "x").value(0), 35 * kMillimetre, 0.01);
    EXPECT_NEAR(positions(posts.last().userInfo, book::kGuideLineYSection, "y").value(0), 25 * kMillimetre, 0.01);

    // The drag: the items under their class with the set, as the canvas reads them.
    QMimeData payload;
    grid->writeDragPayload(&payload);
    // The decoder is given the class names it may meet: the list's own and that of the items
    // inside it.
    const auto list = platform::ArchiveDecoder::fromData(
        payload.data(platform::pasteboardMimeType(foundation::kGuideLineThumbnailDrapping)),
        {foundation::kThumbnailListClassName, DockingGuideLineThumbnailItem::kClassName});
    ASSERT_TRUE(list);
    const QList<platform::ArchiveDecoder> items = list->decodeObjectArray(foundation::kThumbnailListKey);
    // The drag carries both selected items, whereas apply() posted one set. The order of selection
    // is kept, so item 0 is c.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).className(), QStringLiteral("DockingGuideLineThumbnailItem"));
    EXPECT_EQ(items.at(0).decodeString(QStringLiteral("_filePath")), c);
    EXPECT_NEAR(positions(items.at(0).decodeValue(QStringLiteral("_guideLineInfoDic")).toMap(),
                          book::kGuideLineXSection, "x")
                    .value(0),
                35 * kMillimetre, 0.01);
    const QImage dragImage = grid->draggImage();
    EXPECT_EQ(std::max(dragImage.width(), dragImage.height()), 100);
}

TEST_F(GuideLinePalette, ImagesDrawTheLinesFiveWideAndCellsOne)
{
    // One line on each axis. With the origin added they lie near x = 1059 and y = 859, so the rows
    // sampled below must stay clear of y = 859, where the horizontal line would fill the row.
    writeSet(root() + "/a.txt", "PHOTO", "pixel", {"1000"}, {"800"});
    Pane holder(palettes::kTabGuideLine, root(), 600);
    holder.window->resize(600, 400);
    holder.activate(0);
    ASSERT_EQ(holder.grid()->viewArray().size(), 1);
    const auto* item = dynamic_cast<const DockingGuideLineThumbnailItem*>(holder.grid()->viewArray().first().get());
    ASSERT_NE(item, nullptr);

    // The item's image: the page's size, white, the line 5 pixels wide.
    const QImage image = item->thumbnailImage();
    ASSERT_EQ(image.size(), QSize(3000, 2400));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    // 1000 + 59.06 rounds to 1059. The 20 pixels searched on either side leave room to notice a
    // line wider than 5.
    const int lineX = int(std::lround(1000 + 5 * kMillimetre));
    EXPECT_EQ(lineColumns(image, 100, lineX - 20, lineX + 20), 5);

    // In the cell: one pixel wide, inside a black frame.
    const QImage cell = holder.grid()->grab().toImage();
    const QRectF rect = item->thumbnailDisps().thumbRect;
    ASSERT_FALSE(rect.isEmpty());
    // The row lies a quarter of the way down the cell. The horizontal line is at 859 / 2400, about
    // 36 %, so it does not cross this row. Two pixels are left off at both ends to keep the frame
    // out of the count.
    EXPECT_EQ(lineColumns(cell, int(rect.center().y() - rect.height() / 4), int(rect.left()) + 2,
                          int(rect.right()) - 2),
              1);
    EXPECT_EQ(cell.pixelColor(int(rect.left()), int(rect.center().y())), QColor(Qt::black));
}

TEST_F(GuideLinePalette, FavouritesCopyWithoutOverwritingAndTheMenusFollowTheShownFolder)
{
    const QString a = writeSet(root() + "/Cat/a.txt", "PHOTO", "mm", {"10"});
    const QString c = writeSet(root() + "/Cat/c.txt", "PHOTO", "mm", {"30"});
    // Holds 40 mm where Cat/a.txt holds 10 mm, so the two files differ and an overwrite would show
    // in the final comparison.
    writeSet(favorites() + "/a.txt", "PHOTO", "mm", {"40"});
    Pane holder(palettes::kTabGuideLine, root());
    holder.activate(0);
    auto* pane = dynamic_cast<DockingGuideLineView*>(holder.pane);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->categoryListPopUp()->itemText(1), QStringLiteral("Favourites"));

    // The enabled states are worked out on request, so they are refreshed before reading;
    // otherwise the pair would describe an earlier selection. The first value is for adding to
    // favourites, the second for deleting.
    const auto menuStates = [&] {
        pane->updateMenuStates();
        return std::pair(pane->menuAction("STR_MENU_G_FAVORITE")->isEnabled(),
                         pane->menuAction("STR_MENU_G_DEL")->isEnabled());
    };
    EXPECT_EQ(menuStates(), std::pair(false, false)) << "nothing selected";
    materialfixtures::selectFiles(holder.grid(), {a, c});
    EXPECT_EQ(menuStates(), std::pair(true, true));

    // The context menu offers both; the favourites keep their own a.txt.
    const QRectF cellOfA = holder.grid()->viewArray().at(materialfixtures::shownIndex(holder.grid(), a))
                               ->thumbnailDisps()
                               .backRect;
    // The event needs the same point twice, in the grid's coordinates to find the cell and in
    // screen coordinates to place the menu. sendEvent() delivers it at once, so the menu can be
    // read on the next line.
    QContextMenuEvent onA(QContextMenuEvent::Mouse, cellOfA.center().toPoint(),
                          holder.grid()->mapToGlobal(cellOfA.center().toPoint()));
    QApplication::sendEvent(holder.grid(), &onA);
    QMenu* menu = holder.grid()->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->objectName());
    EXPECT_EQ(items, QStringList({"STR_MENU_G_FAVORITE", "STR_MENU_G_DEL"}));
    EXPECT_TRUE(menu->actions().first()->isEnabled());
    menu->close();
    // Lets the closed menu finish its pending events before the pane's own menu action is
    // triggered.
    QCoreApplication::processEvents();

    // Both files are still selected. c.txt is new to the favourites and gets copied, while a.txt
    // meets its namesake and is skipped without stopping the other copy.
    pane->menuAction("STR_MENU_G_FAVORITE")->trigger();
    EXPECT_TRUE(QFileInfo::exists(favorites() + "/c.txt"));
    EXPECT_NE(testsupport::readFile(favorites() + "/a.txt"), testsupport::readFile(a)) << "not overwritten";

    // In the favourites view neither menu offers favourites.
    holder.showCategory(1);
    ASSERT_FALSE(holder.grid()->viewArray().isEmpty());
    holder.grid()->setSelIndexArrayPtr({0});
    // Deleting stays possible in the favourites view; adding a favourite to the favourites does
    // not.
    EXPECT_EQ(menuStates(), std::pair(false, true));
    const QRectF cell = holder.grid()->viewArray().first()->thumbnailDisps().backRect;
    QContextMenuEvent onFavourite(QContextMenuEvent::Mouse, cell.center().toPoint(),
                                  holder.grid()->mapToGlobal(cell.center().toPoint()));
    QApplication::sendEvent(holder.grid(), &onFavourite);
    ASSERT_NE(holder.grid()->contextMenu(), nullptr);
    EXPECT_FALSE(holder.grid()->contextMenu()->actions().first()->isEnabled());
    holder.grid()->contextMenu()->close();
    QCoreApplication::processEvents();
}

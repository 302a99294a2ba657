/*
 * Posts the JPEG export and replace commands to an album and checks what the user is asked and
 * what happens to the pages. The answers for the panels are set on the shell before a command is
 * posted; afterwards the shell holds the panels that were shown and the output holds the exports
 * that were started. Exports are checked through these records, replacements through the boxes
 * found on the pages.
 */
#include "model/book/TKRAlbumObject.h"

#include "AlbumCommandFixtures.h"

#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <QDir>
#include <QImage>

using namespace albumcommands;

namespace {

// Makes the folder first, because saving an image does not create one. The path is handed back so
// that it can serve directly as the answer of an open panel.
QString writeJpeg(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

// The image of the page's one photo box; empty when the page holds anything else.
QString pictureOf(const TKRPageObject& page)
{
    if (page.objectCount() != 1)
        return {};
    const auto box = std::dynamic_pointer_cast<TKRBoxObject>(page.getObjectArray().first());
    return box ? QFileInfo(box->imagePath()).fileName() : QString();
}

class AlbumJpegCommands : public AlbumCommandTest {};

} // namespace

TEST_F(AlbumJpegCommands, ExportsProposeTheOutputNames)
{
    ASSERT_TRUE(makeAlbum(4));
    shell.saveAnswer = QStringLiteral("/out");

    // Pages 1 and 3 give io1.jpg and io3.jpg, one name per listed page. The target is a folder, so
    // the panel proposes no file name of its own.
    post(book::kExportJpegData, indexes({1, 3}));
    ASSERT_EQ(shell.panels.size(), 1);
    EXPECT_EQ(shell.panels.last().kind, 7);
    EXPECT_TRUE(shell.panels.last().defaultName.isEmpty());
    EXPECT_EQ(shell.panels.last().names, (QStringList{QStringLiteral("io1.jpg"), QStringLiteral("io3.jpg")}));
    ASSERT_EQ(output.exports.size(), 1);
    EXPECT_EQ(output.exports.last().outputType, BookOutputServices::ListedPagesToFolder);
    EXPECT_EQ(output.exports.last().outputSize, BookOutputServices::HighSize);
    EXPECT_EQ(output.exports.last().path, QStringLiteral("/out"));
    EXPECT_EQ(output.exports.last().indexList, (QList<qint64>{1, 3}));
    EXPECT_EQ(output.exports.last().pageArray, album->getPageArray());

    // A slash cannot stand in a file name, so a/b is proposed as a_b. With a single page chosen
    // the export goes to one file instead of a folder.
    page(2).setIOFileName(QStringLiteral("a/b"));
    post(book::kExportJpegLowData, indexes({2}));
    EXPECT_EQ(shell.panels.last().kind, 6);
    EXPECT_EQ(shell.panels.last().defaultName, QStringLiteral("a_b"));
    EXPECT_EQ(output.exports.last().outputType, BookOutputServices::OnePageToFile);
    EXPECT_EQ(output.exports.last().outputSize, BookOutputServices::LowSize);
    EXPECT_EQ(output.exports.last().page, album->getPageArray().at(2));

    post(book::kExportAllPageJpegLowData);
    EXPECT_EQ(shell.panels.last().names.size(), 4);
    EXPECT_EQ(output.exports.last().outputType, BookOutputServices::AllPagesToFolder);
    EXPECT_EQ(output.exports.last().outputSize, BookOutputServices::LowSize);

    // No pages, or a cancelled panel: nothing is written.
    post(book::kExportJpegData, QVariantList{});
    shell.saveAnswer.reset();
    post(book::kExportAllPageJpegData);
    // Still the three exports from above. The empty list was posted while the panel would have
    // answered, so the list alone stopped that command; the second one stopped at the missing
    // answer.
    EXPECT_EQ(output.exports.size(), 3);
}

// Both export commands look for the photos before they ask where to save: the box on page 1 names
// a file that does not exist, so the alert names its path and neither a panel nor an export
// follows, although a save answer is ready.
TEST_F(AlbumJpegCommands, AMissingPhotoStopsTheExportWithAWarningReturnCannotDismiss)
{
    ASSERT_TRUE(makeAlbum(2));
    auto box = std::make_shared<TKRBoxObject>(QStringLiteral("/gone/photo.jpg"), false);
    box->setRect(QRectF(10000, 10000, 20000, 20000));
    page(1).addObjectNotUpdate(box);
    shell.saveAnswer = QStringLiteral("/out");
    for (const QString& command : {book::kExportJpegData, book::kExportAllPageJpegData}) {
        SCOPED_TRACE(command.toStdString());
        scriptedUi().expectAlert(0);
        post(command, indexes({0, 1}));
        const QList<platform::AlertRequest> alerts = scriptedUi().alerts();
        ASSERT_FALSE(alerts.isEmpty());
        // Without a default button the Return key has nothing to press, so the warning cannot be
        // dismissed unread.
        EXPECT_FALSE(alerts.last().hasDefaultButton);
        EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("/gone/photo.jpg")));
    }
    EXPECT_TRUE(shell.panels.isEmpty());
    EXPECT_TRUE(output.exports.isEmpty());
}

TEST_F(AlbumJpegCommands, OneJpegGivesEachChosenPageABoxOfItsOwn)
{
    ASSERT_TRUE(makeAlbum(3));
    shell.openAnswer = writeJpeg(testsupport::sandboxDir() + QStringLiteral("/one.jpg"));
    post(book::kReplaceJpegData, indexes({0, 1, 2}));
    EXPECT_EQ(shell.panels.last().kind, 8);
    for (qint64 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictureOf(page(i)), QStringLiteral("one.jpg"));
        EXPECT_EQ(page(i).getObjectArray().first()->getRect(), page(i).getLayerRect());
    }
    // Page 0's box is resized to see that page 1's keeps the full layer rectangle. One box shared
    // by the pages would change on both.
    page(0).getObjectArray().first()->setRect(QRectF(0, 0, 1000, 1000));
    EXPECT_EQ(page(1).getObjectArray().first()->getRect(), page(1).getLayerRect());
    EXPECT_NE(page(0).getObjectArray().first(), page(1).getObjectArray().first());
    // One undo step brings the page back.
    page(2).undoManager().undo();
    EXPECT_EQ(page(2).objectCount(), 0);
}

// The file has a JPEG name but no image in it. Page 0 must not get an empty box and page 1 must
// not lose its old one, so the photo has to be proved usable before a page is touched. Two pages
// are chosen, yet only one alert appears.
TEST_F(AlbumJpegCommands, AJpegThatGivesNoPhotoLeavesThePagesAsTheyAre)
{
    ASSERT_TRUE(makeAlbum(2));
    page(1).addObjectNotUpdate(std::make_shared<TKRBoxObject>(QStringLiteral("/old.jpg"), false));
    const QString broken = testsupport::sandboxDir() + QStringLiteral("/broken.jpg");
    ASSERT_TRUE(testsupport::writeFile(broken, "not a picture"));
    shell.openAnswer = broken;
    scriptedUi().expectAlert(0);
    post(book::kReplaceJpegData, indexes({0, 1}));
    EXPECT_EQ(page(0).objectCount(), 0);
    EXPECT_EQ(pictureOf(page(1)), QStringLiteral("old.jpg"));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(scriptedUi().alerts().last().message.contains(broken));
}

// Matching goes by the pages' IO file names before it goes by order. Page 0 takes cover.jpg and
// page 2 takes 2.jpg; 10.jpg fits no page and goes to page 1, the first one left without a file.
// Nothing remains for page 3.
TEST_F(AlbumJpegCommands, AllPagesTakeTheirOwnFileFirstThenTheSparesInOrder)
{
    ASSERT_TRUE(makeAlbum(4));
    const QStringList names = {QStringLiteral("cover"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (qint64 i = 0; i < 4; ++i)
        page(i).setIOFileName(names.at(i));
    page(3).addObjectNotUpdate(std::make_shared<TKRBoxObject>(QStringLiteral("/old.jpg"), false));
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/jpegs");
    for (const char* name : {"2.jpg", "10.jpg", "cover.jpg"})
        writeJpeg(folder + QLatin1Char('/') + QLatin1String(name));
    // Neither a JPEG by its content nor a JPEG at all.
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/fake.jpg"), "not a picture"));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/notes.txt"), "notes"));

    // Without an answer the panel counts as cancelled, and page 3 keeps its old box.
    shell.openAnswer.reset();
    post(book::kReplaceAllPageJpegData);
    EXPECT_EQ(page(3).objectCount(), 1);

    shell.openAnswer = folder;
    post(book::kReplaceAllPageJpegData);
    EXPECT_EQ(shell.panels.last().kind, 9);
    EXPECT_EQ(pictureOf(page(0)), QStringLiteral("cover.jpg"));
    EXPECT_EQ(pictureOf(page(1)), QStringLiteral("10.jpg"));
    EXPECT_EQ(pictureOf(page(2)), QStringLiteral("2.jpg"));
    // A page that gets no file is emptied, so old.jpg is gone. Had fake.jpg been counted as a
    // spare, it would have landed here.
    EXPECT_EQ(page(3).objectCount(), 0);
}

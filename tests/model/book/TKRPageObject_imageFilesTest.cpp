/*
 * Checks how a page reports, relinks, saves, restores and packages the image paths held by its
 * boxes, its board and its organizer records. Typically a test writes small PNG files into a
 * sandbox folder, gives their paths to boxes on the page, runs one page operation, then reads the
 * paths back or lists the target folder. The order in which boxes are added matters, because saved
 * paths are matched by position and packaged copies are numbered. A missing photo is made by
 * giving a box a path under which no file was written.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRIllustObject.h"
#include "settings/TKRConfigurationData.h"

#include <QDir>
#include <QFileInfo>

using namespace pagefixtures;

namespace {

class PageImageFiles : public PageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line already uses the page.
        PageTest::SetUp();
        page->setThumbnailRedrawFlag(false);
    }

    // A box whose photo path names nothing (or whatever lies there).
    std::shared_ptr<TKRBoxObject> boxAt(const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(20000, 20000, 40000, 30000));
        page->addObjectNotUpdate(box);
        return box;
    }

    // Creates the parent folders but not the file, so sandbox("old/x.png") leaves a folder "old"
    // and a path that still names nothing. Tests use such paths as missing photos.
    static QString sandbox(const QString& relative)
    {
        const QString path = testsupport::sandboxDir() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }

    // Goes through sandbox() because QImage::save does not create folders. A file already at the
    // path is overwritten, and a failed save is reported without stopping the test.
    static QString photoFile(const QString& relative)
    {
        const QString path = sandbox(relative);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Sorted by name so that the result can be compared with a literal list. Subfolders are left
    // out, and a folder that does not exist gives an empty list.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(PageImageFiles, MissingPhotos)
{
    // A page without photos counts as complete, and the out parameter may be null.
    EXPECT_TRUE(page->existAllImageFilePath(nullptr));
    EXPECT_EQ(page->existAllImageFilePathCount(), 0);
    EXPECT_TRUE(page->existAllImageFileFirstPath().isEmpty());

    boxAt(photoFile("here.png"));
    auto illust = std::make_shared<TKRIllustObject>();
    // An illustration with a missing file does not count; the check still succeeds after it is
    // added.
    illust->setImagePath(sandbox("gone-illust.png"));
    page->addObjectNotUpdate(illust);
    EXPECT_TRUE(page->existAllImageFilePath(nullptr));

    // A folder that happens to carry a photo's name is not a photo file, so this box counts as
    // missing.
    const QString folder = sandbox("a-folder.png");
    QDir().mkpath(folder);
    boxAt(folder);
    boxAt(sandbox("gone.png"));
    // The starting text shows that the call really writes the first missing path, in object order,
    // into the variable.
    QString missing = QStringLiteral("untouched");
    EXPECT_FALSE(page->existAllImageFilePath(&missing));
    EXPECT_EQ(missing, folder);
    EXPECT_EQ(page->existAllImageFilePathCount(), 2);
    EXPECT_EQ(page->existAllImageFileFirstPath(), folder);
}

// With the last argument false, just the box with the chosen path is relinked. With true, the
// other missing photos are also looked up by file name in the folder of the new file. The return
// value is the number of boxes changed, and one undo takes the whole call back.
TEST_F(PageImageFiles, ReLinkingTheChosenAndOtherPhotos)
{
    const QString goneX = sandbox("old/x.png");
    const QString goneY = sandbox("old/y.png");
    const QString goneZ = sandbox("old/z.png");
    const auto x = boxAt(goneX);
    const auto y = boxAt(goneY);
    const auto z = boxAt(goneZ);
    const QString newX = photoFile("new/x.png");
    const QString newY = photoFile("new/y.png");
    // A name that differs only in case is another file.
    photoFile("new/Z.png");

    EXPECT_EQ(page->reLinkPage(goneX, newX, false), 1);
    EXPECT_EQ(x->imagePath(), newX);
    EXPECT_EQ(y->imagePath(), goneY);
    undo().undo();
    EXPECT_EQ(x->imagePath(), goneX);

    // x is the chosen photo and y is found as new/y.png, which makes 2. z keeps its old path
    // because the folder offers just Z.png.
    EXPECT_EQ(page->reLinkPage(goneX, newX, true), 2);
    EXPECT_EQ(x->imagePath(), newX);
    EXPECT_EQ(y->imagePath(), newY);
    EXPECT_EQ(y->imageOriginalPath(), newY);
    EXPECT_EQ(z->imagePath(), goneZ);
    undo().undo();
    EXPECT_EQ(x->imagePath(), goneX);
    EXPECT_EQ(y->imagePath(), goneY);

    // A folder that cannot be listed offers nothing.
    EXPECT_EQ(page->reLinkPage(sandbox("none.png"), sandbox("no-such-folder/x.png"), true), 0);
}

TEST_F(PageImageFiles, PathsOutAndBack)
{
    const QString first = photoFile("p/first.png");
    const QString second = photoFile("p/second.png");
    const auto a = boxAt(first);
    const auto b = boxAt(second);
    page->addObjectNotUpdate(shape());

    // The list has one entry for each object in page order. The shape has no image but still
    // contributes an empty map, so that entry n keeps belonging to object n.
    const QVariantMap paths = page->allImageFilePath();
    const QVariantList objects = paths.value("Object").toList();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects.at(0).toMap().value("ImagePath"), first);
    EXPECT_TRUE(objects.at(2).toMap().isEmpty());

    // Both paths are moved away first, so that the restored one and the one left alone can be told
    // apart.
    a->setAllImageFilePath({{"ImagePath", "/elsewhere/a.png"}});
    b->setAllImageFilePath({{"ImagePath", "/elsewhere/b.png"}});
    // Shorter than the objects: the rest stays.
    page->setAllImageFilePath({{"Object", QVariantList{objects.at(0)}}});
    EXPECT_EQ(a->imagePath(), first);
    EXPECT_EQ(a->imageOriginalPath(), first);
    EXPECT_EQ(b->imagePath(), "/elsewhere/b.png");
    // Without the entry nothing changes.
    page->setAllImageFilePath({});
    EXPECT_EQ(a->imagePath(), first);
}

TEST_F(PageImageFiles, PackageCopiesAndNames)
{
    const QString package = sandbox("book.vdpk");
    const auto first = boxAt(photoFile("src/one.png"));
    const auto second = boxAt(photoFile("src/two.png"));
    const auto templatePhoto = boxAt(photoFile("src/template.png"));
    // A template image is not packaged: of the three boxes on the page, two yield a copy under
    // Picture.
    templatePhoto->setTemplateImage(true);
    // A sloppy border and a stencil, given by their paths.
    QVariantMap decorated = second->allImageFilePath();
    // The map is extended from the box's own paths, so the photo path goes back unchanged along
    // with the two new entries.
    decorated.insert("SloppyPath", photoFile("src/frame.png"));
    decorated.insert("StencilPath", photoFile("src/mask.png"));
    second->setAllImageFilePath(decorated);
    const QString secondPath = second->imagePath();
    page->setIOFileName("a/b");
    // Names taken stay as they are.
    photoFile("book.vdpk/Slopy/Slopy-1.png");
    photoFile("book.vdpk/Picture/a_b-1.png");

    // The slash in the name becomes an underscore, and numbers already in use are skipped. With
    // a_b-1.png present, one.png becomes a_b-2.png and two.png a_b-3.png; the sloppy border
    // becomes Slopy-2.png. The false argument copies the files but leaves the paths in the boxes
    // as they were.
    EXPECT_TRUE(page->moveToPackageFormatForAllImageFile(package, false));
    EXPECT_EQ(entries(package + "/Picture"), (QStringList{"a_b-1.png", "a_b-2.png", "a_b-3.png"}));
    EXPECT_EQ(entries(package + "/Slopy"), (QStringList{"Slopy-1.png", "Slopy-2.png"}));
    EXPECT_EQ(entries(package + "/Mask"), (QStringList{"Mask-1.png"}));
    EXPECT_EQ(second->imagePath(), secondPath);

    // Linked, each call counts from 1 again and skips what the first wrote.
    EXPECT_TRUE(page->moveToPackageFormatForAllImageFile(package, true));
    // Numbers 1 to 3 are taken by now, so the two photos get 4 and 5. This time the boxes also
    // point to the copies, with path and original path alike.
    EXPECT_EQ(first->imagePath(), package + "/Picture/a_b-4.png");
    EXPECT_EQ(first->imageOriginalPath(), package + "/Picture/a_b-4.png");
    EXPECT_EQ(second->imagePath(), package + "/Picture/a_b-5.png");
    EXPECT_EQ(second->sloppyImagePath(), package + "/Slopy/Slopy-3.png");
    EXPECT_EQ(second->stencilImagePath(), package + "/Mask/Mask-2.png");
    EXPECT_TRUE(templatePhoto->imagePath().endsWith("src/template.png"));
    // The base name "a/b" made no folder of its own.
    EXPECT_FALSE(QFileInfo::exists(package + "/Picture/a"));
}

TEST_F(PageImageFiles, PackageBoardAndFailedCopies)
{
    const QString package = sandbox("pk");
    page->setIOFileName("p1");
    page->setBoard(photoFile("src/board.png"));
    // Empties the undo history after the board change, so packaging starts without earlier steps.
    undo().removeAllActions();
    photoFile("pk/Board/p1.png");
    const QString gone = sandbox("src/gone.png");
    const auto missing = boxAt(gone);
    const auto present = boxAt(photoFile("src/present.png"));

    // One failed copy makes the whole result false, yet the remaining files are still copied and
    // linked.
    EXPECT_FALSE(page->moveToPackageFormatForAllImageFile(package, true));
    EXPECT_EQ(page->getBoardImagePath(), package + "/Board/p1-1.png");
    EXPECT_EQ(missing->imagePath(), gone);
    // The failed photo uses up number 1, so the next box gets number 2.
    EXPECT_EQ(present->imagePath(), package + "/Picture/p1-2.png");
}

TEST_F(PageImageFiles, ShapesOfTheSelectedPhotos)
{
    using Key = TKRConfigurationData::BoxKey;
    // The setting lives in a shared instance and another test here turns it on, so it is set
    // explicitly.
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(false, TKRConfigurationData::kBox,
                                                                     Key::InterlockWithImages);
    const QVariantMap zeros{{"vertical", 0}, {"horizontal", 0}, {"square", 0}};
    EXPECT_EQ(page->numberOfImageCnt(), zeros);

    const QString path = photoFile("shapes/photo.png");
    const QRectF portrait(20000, 20000, 30000, 40000);
    for (const QRectF& frame : {portrait, portrait, QRectF(60000, 20000, 30000, 30000)}) {
        auto box = boxAt(path);
        box->setRect(frame);
    }
    // Its 40000 x 30000 frame would count as horizontal, so the 0 below shows that unselected
    // boxes are left out.
    auto unselected = boxAt(path);
    for (qint64 i = 0; i < 3; ++i)
        page->selectObject(i, true);
    // The frame decides, not the file: the PNG is 40 x 30, but two boxes of 30000 x 40000 count as
    // vertical and one of 30000 x 30000 as square.
    EXPECT_EQ(page->numberOfImageCnt(), (QVariantMap{{"vertical", 2}, {"horizontal", 0}, {"square", 1}}));
}

TEST_F(PageImageFiles, StaggerStep)
{
    EXPECT_EQ(TKRPageObject::shiftPoint(QPointF(0, 0)), QPointF(100, 100));
    EXPECT_EQ(TKRPageObject::shiftPoint(QPointF(-5, 7.5)), QPointF(95, 107.5));
}

TEST_F(PageImageFiles, OrganizerRecords)
{
    EXPECT_EQ(page->indexOfOrganizerData("/any.png"), TKRPageObject::kNotFound);

    const QString original = photoFile("org/original.png");
    auto placed = std::make_shared<TKROrganizerData>();
    placed->setOriginalPath(original);
    placed->setCachePath("/cache/kept.png");
    auto unplaced = std::make_shared<TKROrganizerData>();
    unplaced->setOriginalPath(original);
    page->setOrganizerData({placed, unplaced});
    // Records are looked up by their cache path.
    EXPECT_EQ(page->indexOfOrganizerData("/cache/kept.png"), 0);

    // The test's book links its images: the original is the cache path.
    page->organizerDataMoveCache();
    EXPECT_EQ(placed->cachePath(), "/cache/kept.png");
    // Just the record without a cache path is filled in; the other keeps its own.
    EXPECT_EQ(unplaced->cachePath(), original);

    const QVariantMap paths = page->allImageFilePath();
    placed->setCachePath("/moved.png");
    page->setAllImageFilePath({{"Organizer", QVariantList{paths.value("Organizer").toList().at(0)}}});
    EXPECT_EQ(placed->cachePath(), "/cache/kept.png");
    EXPECT_EQ(placed->originalPath(), original);
}

TEST_F(PageImageFiles, PackagedOrganizerPhotoLeavesAMarker)
{
    const QString package = sandbox("org.vdpk");
    const QString cached = photoFile("cache/org-photo.png");
    auto record = std::make_shared<TKROrganizerData>();
    record->setOriginalPath(photoFile("user/org-photo.png"));
    record->setCachePath(cached);
    page->setOrganizerData({record});
    const auto box = boxAt(cached);
    page->setIOFileName("p");
    // The organizer copy replaces what is there.
    const QString stale = sandbox("org.vdpk/Picture/Organizer/p-1.png");
    // The temporary QFile creates an empty file and closes it at the end of the statement. A size
    // above 0 later proves that it was overwritten.
    QFile(stale).open(QIODevice::WriteOnly);

    EXPECT_TRUE(page->moveToPackageFormatForAllImageFile(package, true));
    // The box shows the same file as the organizer record, so both are pointed to the one copy in
    // the Organizer folder. Picture itself gets an empty marker instead of a second copy.
    const QString marker = package + "/Picture/p-1.png.p-1.png.lnk";
    EXPECT_TRUE(QFileInfo(marker).isFile());
    EXPECT_EQ(QFileInfo(marker).size(), 0);
    EXPECT_EQ(entries(package + "/Picture"), QStringList{"p-1.png.p-1.png.lnk"});
    EXPECT_GT(QFileInfo(stale).size(), 0);
    EXPECT_EQ(box->imagePath(), stale);
    EXPECT_EQ(record->cachePath(), stale);
    EXPECT_EQ(record->originalPath(), stale);
}

TEST_F(PageImageFiles, ShapesOfOrganizerPhotosWhenInterlocked)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(true, TKRConfigurationData::kBox,
                                                                     TKRConfigurationData::BoxKey::InterlockWithImages);
    auto wide = std::make_shared<TKROrganizerData>();
    wide->setCachePath(boxtest::writePng("org-wide.png", 40, 20));
    auto turned = std::make_shared<TKROrganizerData>();
    turned->setCachePath(boxtest::writePng("org-wide.png", 40, 20));
    // A 40 x 20 photo is horizontal; turned by 90 degrees it counts as 20 x 40, hence vertical. No
    // box is on the page, so the organizer records alone are counted.
    turned->setRotation(90);
    page->setOrganizerData({wide, turned});
    EXPECT_EQ(page->numberOfImageCnt(), (QVariantMap{{"vertical", 1}, {"horizontal", 1}, {"square", 0}}));
}

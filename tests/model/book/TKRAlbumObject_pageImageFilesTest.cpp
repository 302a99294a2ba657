/*
 * Checks the album's work on photo files across all pages: finding missing ones, relinking,
 * listing boxes, exchanging paths and moving photos into a package. The fixture loads a three-page
 * album from a written specification while fake object and canvas services are installed, and each
 * test puts boxes on the pages it needs. Photos that should exist are written as small PNG files;
 * missing ones are just paths in the sandbox.
 */
#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"
#include "FakeBookCanvases.h"
#include "BoxTestSupport.h"

#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"

using namespace bookfixtures;

namespace {

class AlbumImageFiles : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_objects.mode = 3;
        const QString path = writeSpec("album.xml", bookSpec("<files>" + dataFile("P", 1000, 800) + "</files>"
                                                             + pageSet("ALL", 3)));
        album = TKRAlbumObject::albumWithSpecXml(path);
        ASSERT_TRUE(album);
        ASSERT_EQ(album->getPageArray().size(), 3);
        for (const auto& page : album->getPageArray())
            page->setThumbnailRedrawFlag(false);
    }

    std::shared_ptr<TKRBoxObject> addBox(qint64 pageIndex, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        album->getPageArray().at(pageIndex)->addObjectNotUpdate(box);
        return box;
    }

    // Each fake is declared before its guard and the album last. Members are destroyed in reverse,
    // so the album goes first and no guard outlives the fake it points to.
    boxtest::FakeAlbum m_objects;
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
    FakeBookCanvases m_canvases;
    BookCanvasServices::Scoped m_canvasGuard{&m_canvases};
    std::shared_ptr<TKRAlbumObject> album;
};

} // namespace

TEST_F(AlbumImageFiles, MissingPhotosOverAllPages)
{
    // Without boxes nothing is missing, and null is accepted by callers that do not want the path.
    EXPECT_TRUE(album->existAllImageFilePath(nullptr));
    EXPECT_EQ(album->existAllImageFilePathCount(), 0);
    EXPECT_TRUE(album->existAllImageFileFirstPath().isEmpty());

    // Page 0 has a photo that exists, so the search must go on past it. The first missing path is
    // then the one on page 1, while the count covers pages 1 and 2.
    addBox(0, boxtest::writePng("here.png", 20, 20));
    const QString first = boxtest::sandboxPath("gone-1.png");
    addBox(1, first);
    addBox(2, boxtest::sandboxPath("gone-2.png"));
    QString missing;
    EXPECT_FALSE(album->existAllImageFilePath(&missing));
    EXPECT_EQ(missing, first);
    EXPECT_EQ(album->existAllImageFilePathCount(), 2);
    EXPECT_EQ(album->existAllImageFileFirstPath(), first);
}

TEST_F(AlbumImageFiles, ReLinkRedrawsThePagesThatChanged)
{
    const QString gone = boxtest::sandboxPath("old-name.png");
    const auto box = addBox(2, gone);
    const QString chosen = boxtest::writePng("chosen.png", 20, 20);

    EXPECT_EQ(album->reLinkAllPage(gone, chosen, false), 1);
    EXPECT_EQ(box->imagePath(), chosen);
    // Only page 2 held the old path, so only it is redrawn.
    EXPECT_EQ(m_canvases.rulersRedrawn, (QList<qint64>{2}));
}

TEST_F(AlbumImageFiles, BoxListsOfAllPages)
{
    const auto a = addBox(0, boxtest::writePng("a.png", 20, 20));
    const auto locked = addBox(1, boxtest::writePng("b.png", 20, 20));
    locked->setLocked(true);
    const auto c = addBox(2, boxtest::writePng("c.png", 20, 20));

    using Boxes = QList<std::shared_ptr<TKRBoxObject>>;
    EXPECT_EQ(album->allPageBoxArray(), (Boxes{a, locked, c}));
    EXPECT_EQ(album->allPageDescriptionBoxArray(), (Boxes{locked}));
}

TEST_F(AlbumImageFiles, PathsAndPackagesOverAllPages)
{
    const auto a = addBox(0, boxtest::writePng("a.png", 20, 20));
    const auto c = addBox(2, boxtest::writePng("c.png", 20, 20));

    const QVariantMap paths = album->allImageFilePath();
    // The keys are page indexes as text. Page 1 has no box but still gets an entry.
    EXPECT_EQ(paths.keys(), (QStringList{"0", "1", "2"}));
    QVariantMap changed = paths;
    changed.remove("2");
    // Both boxes are pointed at other files first, so that a restored path can be told from an
    // untouched one.
    a->setImagePath(boxtest::writePng("other.png", 20, 20));
    const QString cPath = c->imagePath();
    c->setImagePath(boxtest::writePng("other-c.png", 20, 20));
    album->setAllImageFilePath(changed);
    EXPECT_EQ(a->imagePath(), boxtest::sandboxPath("a.png")) << "page 0 took its entry";
    EXPECT_NE(c->imagePath(), cPath) << "page 2 had none and stays";

    const QString package = testsupport::sandboxDir() + "/package";
    EXPECT_TRUE(album->moveToPackageFormatForAllImageFile(package, true));
    EXPECT_TRUE(a->imagePath().startsWith(package + "/Picture/"));
    EXPECT_TRUE(c->imagePath().startsWith(package + "/Picture/"));
}

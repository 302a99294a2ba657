#include "project/ui/AlbumImageUse.h"

#include "BookFixtures.h"
#include "BoxTestSupport.h"

#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"

using namespace bookfixtures;

namespace {

class AlbumImageUse : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = albumWithPages(3);
        ASSERT_TRUE(album);
    }

    void addBox(qint64 pageIndex, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        album->getPageArray().at(pageIndex)->addObjectNotUpdate(box);
    }

    boxtest::FakeAlbum m_objects;
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
    std::shared_ptr<TKRAlbumObject> album;
};

} // namespace

TEST_F(AlbumImageUse, CountsEveryUseAndNamesEachPageOnce)
{
    const QString photo = boxtest::writePng("photo.png", 20, 20);
    const QString other = boxtest::writePng("other.png", 20, 20);
    addBox(0, photo);
    addBox(0, photo);
    addBox(1, other);
    addBox(2, photo);

    EXPECT_TRUE(project::isExistImagePathFromAlbum(album.get(), photo));
    EXPECT_EQ(project::existImagePathNumFromAlbum(album.get(), photo), 3);
    EXPECT_EQ(project::existImagePathNumFromAlbumPage(album.get(), photo),
              (QStringList{album->getPageArray().at(0)->getPageName(), album->getPageArray().at(2)->getPageName()}));
    EXPECT_EQ(project::existImagePathNumFromAlbum(album.get(), other), 1);

    struct Case {
        const char* name;
        const TKRAlbumObject* album;
        QString path;
    };
    // Paths compare as written: another spelling of the same file is another photo.
    const QList<Case> unused = {
        {"unused photo", album.get(), boxtest::sandboxPath("nowhere.png")},
        {"other spelling", album.get(), photo + QStringLiteral("/")},
        {"no book", nullptr, photo},
    };
    for (const Case& c : unused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(project::isExistImagePathFromAlbum(c.album, c.path));
        EXPECT_EQ(project::existImagePathNumFromAlbum(c.album, c.path), 0);
        EXPECT_TRUE(project::existImagePathNumFromAlbumPage(c.album, c.path).isEmpty());
    }
}

#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRTextObject.h"
#include "platform/NotificationKeys.h"

using namespace bookfixtures;

namespace {

class Album : public BookTest {
protected:
    // Two pages of 1000 x 800 and 900 x 1200 pixels, then a third like the first.
    std::shared_ptr<TKRAlbumObject> threePageAlbum()
    {
        const QString path = writeSpec(
            "album.xml",
            bookSpec("<files>" + dataFile("P", 1000, 800) + dataFile("Q", 900, 1200) + "</files>"
                     + "<page-set booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\">"
                       "<document file=\"P\" iofilename=\"a\" pdftitle=\"A\">One</document>"
                       "<document file=\"Q\" iofilename=\"b\" pdftitle=\"B\">Two</document>"
                       "<document file=\"P\" iofilename=\"c\" pdftitle=\"C\">Three</document></page-set>"));
        return TKRAlbumObject::albumWithSpecXml(path);
    }
};

} // namespace

TEST_F(Album, PagesFollowTheDocumentsAndAskForTheirCacheFiles)
{
    QList<qint64> cacheRequests;
    const void* sender = nullptr;
    platform::ObserverGuard guard(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(
            book::kCreatePageCashNotification, nullptr, [&](const platform::Notification& n) {
                cacheRequests.append(n.userInfo.value(platform::kNotificationObjectKey).toLongLong());
                sender = n.sender;
            }));

    const auto album = threePageAlbum();
    ASSERT_TRUE(album);
    EXPECT_EQ(cacheRequests, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(sender, album.get());
    EXPECT_EQ(album->maxPageSize(), QSizeF(1000, 1200));
    EXPECT_EQ(album->getPageCount(), 3);
    EXPECT_EQ(album->albumFilePath(), "Untitled");
    for (qint64 i = 0; i < 3; ++i) {
        EXPECT_EQ(album->getPageArray().at(i)->getPageNum(), i);
        EXPECT_EQ(album->getPageArray().at(i)->owner(), album.get());
    }

    // Pages are found by their own number, not their place in the list.
    album->getPageArray().at(0)->setPageNum(2);
    album->getPageArray().at(2)->setPageNum(0);
    EXPECT_EQ(album->getPageObjectAtPage(0), album->getPageArray().at(2));
    EXPECT_EQ(album->getPageObjectAtPage(7), nullptr);
    EXPECT_TRUE(album->isProofBookPageSort());
    album->getPageArray().at(0)->setOldPageNum(2);
    album->getPageArray().at(2)->setOldPageNum(0);
    EXPECT_FALSE(album->isProofBookPageSort());

    album->getPageArray().at(1)->setShowFlag(false);
    EXPECT_EQ(album->getShownPageArray().size(), 2);

    // Only an unlocked text that is no description counts as text of the book.
    EXPECT_FALSE(album->isTextForAllPage());
    const auto text = std::make_shared<TKRTextObject>();
    text->setLocked(true);
    album->getPageArray().at(2)->addObjectNotUpdate(text);
    EXPECT_FALSE(album->isTextForAllPage());
    text->setLocked(false);
    EXPECT_TRUE(album->isTextForAllPage());

    // A recovery reads the cache files first: a new album leaves them alone.
    cacheRequests.clear();
    TKRAlbumObject::setRecoveringPageCash(true);
    EXPECT_TRUE(threePageAlbum());
    TKRAlbumObject::setRecoveringPageCash(false);
    EXPECT_TRUE(cacheRequests.isEmpty());
}

TEST_F(Album, DeletingReleasesContentsButKeepsTheCopyBuffer)
{
    auto album = threePageAlbum();
    ASSERT_TRUE(album);
    const auto page = album->getPageArray().first();
    platform::NotificationCenter::defaultCenter().post(book::kCopyModeNotification, nullptr, {{"objects", 1}});

    album->deleteAlbum();
    EXPECT_TRUE(album->getPageArray().isEmpty());
    EXPECT_EQ(album->getPageCount(), 0);
    EXPECT_TRUE(album->getAutolayoutPagepageUpDownDataArray().isEmpty());
    EXPECT_EQ(page->owner(), nullptr);
    EXPECT_TRUE(album->copyMode());
    platform::NotificationCenter::defaultCenter().post(book::kCopyModeNotification, nullptr, {{"objects", 2}});
    EXPECT_EQ(album->storedInfoDict().value("objects"), 2);
}

TEST_F(Album, PasteOffsetsGrowFromEachCopy)
{
    TKRAlbumObject album;
    EXPECT_FALSE(album.copyMode());
    ImageEffect effect;
    effect.setDropShadowSize(7);
    platform::NotificationCenter::defaultCenter().post(
        book::kCopyModeNotification, nullptr, {{"objects", 3}, {book::kCopyImageEffect, QVariant::fromValue(effect)}});
    EXPECT_TRUE(album.copyMode());
    EXPECT_TRUE(album.copyModeEffect());
    EXPECT_EQ(album.storedImageEffect()->dropShadowSize(), 7);
    EXPECT_EQ(album.getCopyOffsetPoint(), QPointF(100, 100));
    EXPECT_EQ(album.getCopyOffsetPoint(), QPointF(200, 200));
    EXPECT_EQ(album.getCopyOffsetPoint(), QPointF(300, 300));

    // A new copy without an effect starts again at zero and keeps the last effect.
    platform::NotificationCenter::defaultCenter().post(book::kCopyModeNotification, nullptr, {{"objects", 4}});
    EXPECT_FALSE(album.copyModeEffect());
    EXPECT_EQ(album.storedImageEffect()->dropShadowSize(), 7);
    EXPECT_EQ(album.storedInfoDict(), (QVariantMap{{"objects", 4}}));
    EXPECT_EQ(album.getCopyOffsetPoint(), QPointF(100, 100));
}

TEST_F(Album, ServesThePlacedObjectsWhileOpen)
{
    platform::UserDefaults::standard().setValue(settings::kAlbumSetting, QVariantMap{{"DefaultSaveMode", 3}});
    auto album = std::make_shared<TKRAlbumObject>();
    EXPECT_EQ(album->saveMode(), TKRAlbumObject::LinkedImages);
    platform::UserDefaults::standard().setValue(settings::kAlbumSetting, QVariantMap{{"DefaultSaveMode", 9}});
    EXPECT_EQ(TKRAlbumObject().saveMode(), TKRAlbumObject::SingleFile);

    QImage picture(4, 4, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    ObjectsAlbumServices::install(album.get());
    ObjectsAlbumServices::instance()->addThumbImage(picture, "/p/a.png");
    EXPECT_EQ(ObjectsAlbumServices::instance()->thumbImage("/p/a.png"), picture);
    EXPECT_TRUE(ObjectsAlbumServices::instance()->thumbImage("/p/b.png").isNull());

    // A closed book no longer answers for the placed objects.
    album.reset();
    EXPECT_EQ(ObjectsAlbumServices::instance(), nullptr);
}

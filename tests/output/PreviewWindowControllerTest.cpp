#include "output/PreviewWindowController.h"

#include "../model/book/BookFixtures.h"
#include "ScriptedUiServices.h"

#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/PreviewImageCache.h"
#include "output/PreviewThumbnailView.h"
#include "output/PreviewViews.h"
#include "palettes/DockingManager.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A book of pages of 1000 x 800 pixels at 300 dpi whose finished area leaves
// 20 pixels of bleed on every side.
std::shared_ptr<TKRAlbumObject> previewBook(int pages)
{
    const QString path = bookfixtures::writeSpec(
        QStringLiteral("preview.xml"),
        bookfixtures::bookSpec("<files>"
                               + bookfixtures::dataFile("P", 1000, 800,
                                                        "<finish-area x=\"20\" y=\"20\" width=\"960\" height=\"760\"/>")
                               + "</files>" + bookfixtures::pageSet("ALL", pages)));
    return TKRAlbumObject::albumWithSpecXml(path);
}

// The preview with the codes its run ended with.
class RecordingPreview : public PreviewWindowController {
public:
    void done(int code) override
    {
        ends << code;
        PreviewWindowController::done(code);
    }
    QList<int> ends;
};

class PreviewWindowTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        manager = std::make_unique<DockingManager>();
    }
    void TearDown() override
    {
        preview.reset();
        manager.reset();
        BookTest::TearDown();
    }
    void open(const std::shared_ptr<TKRAlbumObject>& album, qint64 initialPage = 0)
    {
        ASSERT_TRUE(album);
        book = album;
        manager->setBookInfo(album.get());
        preview = std::make_unique<RecordingPreview>();
        preview->resize(1200, 800);
        preview->setDockingManager(manager.get());
        preview->setAlbumObj(album);
        preview->setInitialPage(initialPage);
        preview->windowDidLoad();
        preview->show();
        QCoreApplication::processEvents();
    }
    // Which of first, previous, next and last are enabled.
    std::array<bool, 4> pageButtons() const
    {
        return {preview->firstPageButton()->isEnabled(), preview->prevPageButton()->isEnabled(),
                preview->nextPageButton()->isEnabled(), preview->lastPageButton()->isEnabled()};
    }
    void key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(preview->focusWidget() ? preview->focusWidget() : preview.get(), &press);
    }
    void realSizeModeAfterTheWarning()
    {
        scriptedUi().expectAlert(0);
        preview->realSizeMode();
        ASSERT_EQ(preview->mode(), PreviewWindowController::RealSizeMode);
    }
    bool barsShown() const { return preview->modeChangeView()->isVisible(); }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            preview->updateControlView();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<DockingManager> manager;
    std::shared_ptr<TKRAlbumObject> book;
    std::unique_ptr<RecordingPreview> preview;
};

TEST_F(PreviewWindowTest, ABookOfOnePageHasNoPageToStepToInModesZeroAndTwo)
{
    open(previewBook(1));
    EXPECT_EQ(preview->mode(), PreviewWindowController::FinishImageMode);
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{false, false, false, false}));
    realSizeModeAfterTheWarning();
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(preview->realSizeView()->image().isNull());
}

TEST_F(PreviewWindowTest, APartlyReadBookStepsOnlyOverItsReadPages)
{
    const auto album = previewBook(6);
    ASSERT_TRUE(album);
    album->setIsReadAllPage(false);
    for (qsizetype k : {0, 1, 4, 5})
        album->getPageArray().at(k)->setIsReadPageData(false);
    open(album, 2);
    EXPECT_EQ(preview->firstReadPage(), 2);
    EXPECT_EQ(preview->lastReadPage(), 3);
    EXPECT_FALSE(preview->pageListButton()->isEnabled());
    EXPECT_FALSE(preview->overlappingButton()->isEnabled());
    ASSERT_EQ(preview->selectIndex(), 2);
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{false, false, true, true})) << "on the first read page";

    key(Qt::Key_End);
    EXPECT_EQ(preview->selectIndex(), 3);
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{true, true, false, false})) << "on the last read page";
    key(Qt::Key_Home);
    EXPECT_EQ(preview->selectIndex(), 2);
    preview->pageListMode();
    EXPECT_EQ(preview->mode(), PreviewWindowController::FinishImageMode) << "the page list needs every page read";
}

TEST_F(PreviewWindowTest, BarsHideAfterAboutThreeSecondsIdleAndComeBackOnAMove)
{
    open(previewBook(3));
    ASSERT_TRUE(barsShown());
    ticks(30);
    EXPECT_TRUE(barsShown()) << "3 s idle";
    ticks(4);
    EXPECT_FALSE(barsShown()) << "3.4 s idle";
    EXPECT_FALSE(preview->pageChangeView()->isVisible());

    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(preview->tabView()->currentWidget(), &move);
    EXPECT_TRUE(barsShown());
    EXPECT_TRUE(preview->pageChangeView()->isVisible());

    // A wheel turn over the real-size page hides them at once.
    realSizeModeAfterTheWarning();
    ASSERT_TRUE(barsShown());
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(preview->realSizeView(), &wheel);
    EXPECT_FALSE(barsShown());

    // Escape does not close while the page is held in the real-size view.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(preview->realSizeView(), &press);
    key(Qt::Key_Escape);
    EXPECT_TRUE(preview->ends.isEmpty());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(preview->realSizeView(), &release);
    key(Qt::Key_Escape);
    EXPECT_EQ(preview->ends, QList<int>{1});
}

TEST_F(PreviewWindowTest, ModesKeepThePageAndEveryOpeningRendersAnew)
{
    open(previewBook(4), 1);
    ASSERT_EQ(preview->selectIndex(), 1);
    realSizeModeAfterTheWarning();
    EXPECT_EQ(preview->selectIndex(), 1);
    preview->finishImageMode();
    realSizeModeAfterTheWarning();
    preview->finishImageMode();
    EXPECT_EQ(preview->selectIndex(), 1);
    EXPECT_EQ(scriptedUi().alerts().size(), 2) << "the warning comes every time";
    EXPECT_EQ(scriptedUi().alerts().last().message, platform::localized(QStringLiteral("STR_WARNING_PREV_REAL_SCALE")));

    preview->pageListMode();
    EXPECT_EQ(preview->tabView()->geometry(), QRect(30, 30, 1200 - 60, 800 - 30));
    EXPECT_FALSE(preview->pageChangeView()->isVisible()) << "the page list has no page bar";
    EXPECT_EQ(preview->tabViewRect(0), QRect(0, 0, 1200, 800));

    // A click on a page of the list shows it in mode 0.
    const QRectF cell = preview->thumbnailView()->viewArray().at(3)->thumbnailDisps().backRect;
    QMouseEvent up(QEvent::MouseButtonRelease, cell.center(), cell.center(), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(preview->thumbnailView(), &up);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->mode(), PreviewWindowController::FinishImageMode);
    EXPECT_EQ(preview->selectIndex(), 3);

    const QString firstFile = preview->pageImagePaths().at(3);
    ASSERT_TRUE(QFile::exists(firstFile));
    preview->detachWatchThread();
    EXPECT_TRUE(preview->isWatching());
    preview->closePreview();
    EXPECT_FALSE(preview->isWatching()) << "closing waits for the watcher";
    preview.reset();
    EXPECT_FALSE(QDir(output::PreviewImageCache::folderPath()).exists());

    open(book, 3);
    ASSERT_TRUE(QFile::exists(preview->pageImagePaths().at(3)));
    EXPECT_NE(preview->pageImagePaths().at(3), firstFile) << "rendered again";
}

TEST_F(PreviewWindowTest, AMissingOrBrokenCacheFileShowsNoImage)
{
    open(previewBook(2));
    ASSERT_FALSE(preview->imageView()->image().isNull());
    preview->nextPage();
    const QStringList files = preview->pageImagePaths();
    ASSERT_EQ(files.size(), 2);
    EXPECT_FALSE(output::PreviewImageCache::loadImage(files.at(0)).isNull()) << "read back from its file";

    ASSERT_TRUE(QFile::remove(files.at(0)));
    preview->prevPage();
    EXPECT_TRUE(preview->imageView()->image().isNull()) << "the blue rectangle on black";
    EXPECT_FALSE(preview->imageView()->drawRect().isEmpty());

    QFile broken(files.at(1));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an archive");
    broken.close();
    preview->nextPage();
    EXPECT_TRUE(preview->imageView()->image().isNull());
    realSizeModeAfterTheWarning();
    EXPECT_TRUE(preview->realSizeView()->image().isNull());
}

} // namespace

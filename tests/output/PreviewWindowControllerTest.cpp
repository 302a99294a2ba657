#include "output/PreviewWindowController.h"

#include "BookFixtures.h"
#include "ScriptedUiServices.h"

#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/PreviewImageCache.h"
#include "output/PreviewOverlappingView.h"
#include "output/PreviewThumbnailView.h"
#include "output/PreviewViews.h"
#include "palettes/DockingManager.h"
#include "platform/LocalizedStrings.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <thread>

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
    EXPECT_EQ(PreviewWindowController().geometry(), QGuiApplication::primaryScreen()->geometry()) << "full screen";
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
    const QString shownName = TKRSystemValues::sharedInstance().stringFromCharset(album->getPageArray().at(3)->getPageName());
    ASSERT_FALSE(shownName.isEmpty());
    EXPECT_EQ(preview->pageName(), shownName);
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

    // A movement that comes before the watcher's hiding reaches the window
    // keeps the bars.
    ticks(32);
    std::thread([this] { preview->updateControlView(); }).join();
    QCoreApplication::sendEvent(preview->tabView()->currentWidget(), &move);
    QCoreApplication::processEvents();
    EXPECT_TRUE(barsShown());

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

    // Frameless over the other windows; the page bar at the bottom centre and
    // the mode bar at the top right, both a scroller's width and 5 points in.
    EXPECT_TRUE(preview->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const int scroller = preview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, preview.get());
    const QRect pageBar = preview->pageChangeView()->geometry();
    EXPECT_EQ(pageBar.x(), 600 - pageBar.width() / 2);
    EXPECT_EQ(pageBar.y() + pageBar.height(), 800 - scroller - 5);
    const QRect modeBar = preview->modeChangeView()->geometry();
    EXPECT_EQ(modeBar.x() + modeBar.width(), 1200 - scroller - 5);
    EXPECT_EQ(modeBar.y(), 5);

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

TEST_F(PreviewWindowTest, TheRealSizePageHasTheDisplaysResolutionAndFollowsTheHand)
{
    setSystemSetting(settings::kDisplayDpiEntry, 150.0);
    open(previewBook(2));
    preview->resize(400, 300);
    realSizeModeAfterTheWarning();
    QCoreApplication::processEvents();
    PreviewRealSizeView* view = preview->realSizeView();
    EXPECT_EQ(view->image().size(), QSize(480, 380)) << "960 x 760 pixels at 300 dpi on a 150-dpi display";
    EXPECT_EQ(view->size(), QSize(480, 380));
    auto* area = qobject_cast<QScrollArea*>(preview->tabView()->currentWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    ASSERT_GT(horizontal->maximum(), 30);
    ASSERT_GT(vertical->maximum(), 20);

    // The page follows the hand, which hides the bars while it holds the page.
    const QPointF grip(100, 100);
    const QPointF gripOnScreen = view->mapToGlobal(grip);
    const auto mouse = [&](QEvent::Type type, const QPointF& shift, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, grip + shift, gripOnScreen + shift, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    mouse(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(barsShown());
    mouse(QEvent::MouseMove, QPointF(-30, -20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(horizontal->value(), 30);
    EXPECT_EQ(vertical->value(), 20);
    mouse(QEvent::MouseButtonRelease, QPointF(-30, -20), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(barsShown());

    // A click beside a scroller's knob moves a fifth of the range and hides the bars.
    vertical->setValue(0);
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(vertical->value(), qRound(0.2 * vertical->maximum()));
    EXPECT_FALSE(barsShown());
    horizontal->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(horizontal->value(), 30 - qRound(0.2 * horizontal->maximum()));
}

} // namespace

TEST_F(PreviewWindowTest, TheOverlapModeStepsThroughTheBookSpecsPairsWhenEveryPageIsRead)
{
    const auto area = [](const QByteArray& id) {
        return "<preview-area area-id=\"" + id + "\" x=\"0\" y=\"0\" width=\"600\" height=\"400\"/>";
    };
    const QByteArray pairs = "<preview-set booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\">"
                             "<preview><document file=\"F\" area-id=\"cover\">Front</document>"
                             "<document file=\"B\" area-id=\"cover\">Back</document></preview>"
                             "<preview><document file=\"B\" area-id=\"cover\">Back</document>"
                             "<document file=\"F\" area-id=\"cover\">Front</document></preview></preview-set>";
    const auto book = [&](const QByteArray& sets) {
        const QString path = bookfixtures::writeSpec(
            QStringLiteral("overlap.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("F", 1000, 800, area("cover"))
                                   + bookfixtures::dataFile("B", 1000, 800, area("cover")) + "</files>"
                                   + bookfixtures::pageSetOfFiles({"F", "B", "F"}) + sets));
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/overlap.xml"));
        return TKRAlbumObject::albumWithSpecXml(path);
    };

    const struct {
        const char* name;
        QByteArray sets;
        bool allRead;
        bool offered;
    } cases[] = {
        {"a matching set over a book read whole", pairs, true, true},
        {"a partly read book", pairs, false, false},
        {"no matching set", QByteArray(pairs).replace("booktype=\"ALL\"", "booktype=\"NONE\""), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto album = book(c.sets);
        ASSERT_TRUE(album);
        album->setIsReadAllPage(c.allRead);
        open(album, 2);
        EXPECT_EQ(preview->overlappingButton()->isEnabled(), c.offered);
        preview->overlappingMode();
        EXPECT_EQ(preview->mode() == PreviewWindowController::OverlappingMode, c.offered);
    }

    open(book(pairs), 2);
    ASSERT_TRUE(preview->isOverlappingDisp());
    const QString pageThree = preview->pageName();
    preview->overlappingButton()->click();
    ASSERT_EQ(preview->mode(), PreviewWindowController::OverlappingMode);
    EXPECT_EQ(preview->pageName(), QStringLiteral("Front")) << "the page bar names the pair's front";
    const PreviewOverlappingView& view = *preview->overlappingView();
    EXPECT_EQ(view.frontImage().size(), QSize(144, 96)) << "600 x 400 pixels at 300 dpi shown at 72";
    EXPECT_FALSE(view.backImage().isNull());
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{false, false, true, true}));

    key(Qt::Key_Right);
    EXPECT_EQ(preview->selectOverlappingPageIndex(), 1);
    EXPECT_EQ(preview->pageName(), QStringLiteral("Back"));
    EXPECT_EQ(pageButtons(), (std::array<bool, 4>{true, true, false, false})) << "on the last pair";
    key(Qt::Key_Home);
    EXPECT_EQ(preview->selectOverlappingPageIndex(), 0);
    EXPECT_EQ(preview->pageName(), QStringLiteral("Front"));

    preview->finishImageButton()->click();
    EXPECT_EQ(preview->selectIndex(), 2);
    EXPECT_EQ(preview->pageName(), pageThree) << "the page bar names the shown page again";
}

#include "EndToEndRun.h"
#include "ModalAnswers.h"

#include "app/windows/AppKeys.h"
#include "editors/AppMenuWindow.h"
#include "output/PreviewOverlappingView.h"
#include "output/PreviewViews.h"
#include "output/PreviewWindowController.h"
#include "output/SimplePreviewViews.h"
#include "output/SimplePreviewWindowController.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using endtoend::EndToEnd;

void pressEscape(QWidget* window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &escape);
}

// A real book of the run's catalogue whose spec names a front and a back
// area, on pages 0 and 1, as a pair for every product.
class OverlapRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        const QByteArray area = "<preview-area area-id=\"cover\" x=\"0\" y=\"0\" width=\"300\" height=\"200\"/>";
        bookfixtures::writeSpec(
            QStringLiteral("books/any.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("F", 300, 200, area)
                                   + bookfixtures::dataFile("B", 300, 200, area) + "</files>"
                                   + bookfixtures::pageSetOfFiles({"F", "B", "F"})
                                   + "<preview-set booktype=\"HC\" size=\"A4\" page=\"p24\" finish=\"MATT\">"
                                     "<preview><document file=\"F\" area-id=\"cover\">Front</document>"
                                     "<document file=\"B\" area-id=\"cover\">Back</document></preview>"
                                     "</preview-set>"));
        startServices();
    }
};

} // namespace

TEST_F(EndToEnd, ASimplePreviewPostShowsItsStartPhotoFullScreenUntilEscape)
{
    launch();
    QMenuBar* bar = services().propertyWindow().window()->mainMenuBar();
    ASSERT_NE(bar, nullptr);
    const bool barShownBefore = !bar->isHidden();
    QStringList paths;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage photo(900, 600, QImage::Format_RGB32);
        photo.fill(colour);
        paths << testsupport::sandboxDir() + QStringLiteral("/photo-%1.jpg").arg(paths.size());
        ASSERT_TRUE(platform::JpegCodec::writeFile(paths.last(), platform::JpegCodec::encode(photo, {})));
    }

    const testsupport::WhenModal<SimplePreviewWindowController> shown([&](SimplePreviewWindowController& window) {
        SimplePreviewWindowController* preview = &window;
        EXPECT_EQ(preview->startIndex(), 1);
        EXPECT_EQ(preview->geometry(), QGuiApplication::primaryScreen()->geometry()) << "full screen";
        EXPECT_TRUE(bar->isHidden()) << "the menu row is hidden meanwhile";
        SimplePreviewRealSizeView& view = *preview->realSizeView();
        const QColor middle = view.grab().toImage().pixelColor(view.drawRect().center().toPoint());
        EXPECT_GT(middle.green(), 200) << "the second photo";
        EXPECT_LT(middle.red(), 50);
        pressEscape(preview);
    });
    // As the photo lists post it, with the type they add.
    platform::NotificationCenter::defaultCenter().post(
        appkeys::kSimplePreview, nullptr,
        {{"filePaths", paths}, {"startIndex", 1}, {"type", QStringLiteral("folder")}});
    EXPECT_TRUE(shown.acted());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(!bar->isHidden(), barShownBefore) << "the menu row is back after Escape";
}

TEST_F(OverlapRun, ARealBookWhoseSpecPairsItsAreasOffersTheOverlapMode)
{
    app::MainMenu& menu = services().mainMenu();
    ASSERT_TRUE(runNewBookWindow([&] { menu.item({1, 0})->trigger(); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_EQ(delegate().getAlbumObject()->getPageCount(), 3);

    bool offered = false;
    QString frontName;
    const testsupport::WhenModal<PreviewWindowController> answer([&](PreviewWindowController& preview) {
        offered = preview.overlappingButton()->isEnabled();
        preview.overlappingButton()->click();
        frontName = preview.pageName();
        EXPECT_FALSE(preview.overlappingView()->frontImage().isNull());
        EXPECT_FALSE(preview.overlappingView()->backImage().isNull());
        pressEscape(&preview);
    });
    menu.previewNotification({appkeys::kToolPreview, nullptr, {}});
    EXPECT_TRUE(offered);
    EXPECT_EQ(frontName, QStringLiteral("Front"));
}

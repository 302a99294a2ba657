/*
 * Runs the two output routes of an open album end to end: the export of every page as JPEG,
 * started by a notification, and the PDF tool, started by the main menu's handler. The album comes
 * from the new book window, which is answered by script. Both routes open modal windows, so
 * whatever answers them has to be in place before the route is started.
 */
#include "app/OutputGuidanceShell.h"

#include "PageFixtures.h"
#include "ModalAnswer.h"
#include "RunFixture.h"

#include "app/windows/AppKeys.h"
#include "app/windows/MainMenu.h"
#include "app/windows/OpenSavePanels.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "output/ExpotJpegPIController.h"
#include "output/PreviewGuidanceWindowController.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OutputGuidanceShellRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // The 3 given to the page set is the page count that the test expects of the album and of
        // the exported files.
        bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                                bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 300, 200) + "</files>"
                                                       + bookfixtures::pageSet("ALL", 3)));
        startServices();
    }
    void TearDown() override
    {
        // The hook installed by the test captures its local folder by reference. Replacing it with
        // an empty one keeps later tests from calling into a folder that is gone.
        app::OpenSavePanels::RunnerHook::install({});
        RunTest::TearDown();
    }
};

} // namespace

TEST_F(OutputGuidanceShellRun, TheAlbumsExportAndToolPdfReachTheOutput)
{
    app::MainMenu& menu = services().mainMenu();
    ASSERT_TRUE(runNewBookWindow([&] { menu.item({1, 0})->trigger(); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_EQ(delegate().getAlbumObject()->getPageCount(), 3);
    pagefixtures::useBookColorSpace(QStringLiteral("srgb"), QStringLiteral("wide-rgb.icc"));

    // Every page of the album into the chosen folder, through the export task.
    const QTemporaryDir folder;
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {folder.path()}}; });
    {
        // Constructed before the notification is posted, because the post may not return until the
        // export window has been answered.
        const testsupport::OkWhenTasksEnd<ExpotJpegPIController> okWhenDone;
        platform::NotificationCenter::defaultCenter().post(book::kExportAllPageJpegData);
        EXPECT_TRUE(okWhenDone.shown());
    }
    const QStringList written = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(written.size(), 3) << written.join(u',').toStdString();
    // A file of the right name could still hold no picture, so each one's JPEG header is parsed.
    for (const QString& name : written) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(platform::JpegCodec::readHeader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()))
            << name.toStdString();
    }

    // "TOOLPDF"'s handler opens the guidance over the open book.
    const testsupport::WhenModal<PreviewGuidanceWindowController> guidance(
        [](PreviewGuidanceWindowController& dialog) { dialog.cancelButton()->click(); });
    menu.outputPdfNotification({appkeys::kToolPdf, nullptr, {}});
    EXPECT_TRUE(guidance.acted());
}

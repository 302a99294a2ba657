/*
 * Runs the menu's PDF export from a new book to the file on disk, once with success and once with
 * a refusal. The fixture writes a book definition of two pages and the PDF settings, then starts
 * the services; each test opens a book, replaces its output definitions, answers the save panel
 * through a hook and triggers the menu action. Success is judged by checking and rendering the
 * written file, refusal by the alert and an empty folder.
 */
#include "app/PdfOutputShell.h"

#include "PageFixtures.h"
#include "PdfChecks.h"
#include "ModalAnswers.h"
#include "RunFixture.h"

#include "app/windows/MainMenu.h"
#include "app/windows/OpenSavePanels.h"
#include "model/book/TKRAlbumObject.h"
#include "output/PdfOutputPIController.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PdfOutputShellRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // A book of two small pages.
        bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                                bookfixtures::bookSpec("<files>" + bookfixtures::pdfDataFile("P", 600, 400) + "</files>"
                                                       + bookfixtures::pageSet("ALL", 2)));
        // Stored before startServices(), like the book definition, so that both are in place when
        // the services start.
        setSystemSetting(QStringLiteral("PDF"), QVariantMap{{"WIDTH", "300pixel"}, {"HEIGHT", "300pixel"}});
        // No desktop entry of this computer opens the finished PDF.
        m_hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        // The search path for desktop entries points at an empty temporary folder for the length
        // of the test.
        qputenv("XDG_DATA_DIRS", m_noApplications.path().toUtf8());
        startServices();
    }
    void TearDown() override
    {
        // The installed runner captures the test's local target path by reference, so it is
        // replaced before another test can open a panel.
        app::OpenSavePanels::RunnerHook::install({});
        RunTest::TearDown();
        // An unset variable and one set to an empty value read alike through qgetenv(), so the
        // flag decides between restoring and removing it.
        if (m_hadDataDirs)
            qputenv("XDG_DATA_DIRS", m_dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    }

    // The open book's profile and metadata definition, in place of those its
    // product names.
    static void useOutputDefinitions()
    {
        pagefixtures::useBookColorSpace(QStringLiteral("srgb"), QStringLiteral("wide-rgb.icc"));
        bookfixtures::writeSpec(QStringLiteral("xmlformat.xml"),
                                bookfixtures::bookSpec("<stream><item>&lt;book/&gt;</item></stream>", "version=\"1\"",
                                                       "xmlformat"));
        platform::UserDefaults::standard().setValue(settings::kXMLFormatFilePath, QStringLiteral("/xmlformat.xml"));
    }

private:
    QTemporaryDir m_noApplications;
    QByteArray m_dataDirs;
    bool m_hadDataDirs = false;
};

} // namespace

TEST_F(PdfOutputShellRun, TheMenusConfirmationPdfIsWrittenByTheTask)
{
    app::MainMenu& menu = services().mainMenu();
    ASSERT_TRUE(runNewBookWindow([&] { menu.item({1, 0})->trigger(); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_EQ(delegate().getAlbumObject()->getPageCount(), 2);
    useOutputDefinitions();

    const QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("Sample.pdf"));
    // Answers the file dialog as accepted with the target path, without showing it.
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });
    {
        // Created before the trigger so that it is waiting when the output task ends; the inner
        // scope ends its work before the file is examined.
        const testsupport::OkWhenTasksEnd<PdfOutputPIController> okWhenDone;
        QAction* exportPdf = menu.item({3, 5, 3});
        ASSERT_NE(exportPdf, nullptr);
        // Validation sets the enabled state of the submenu's actions, so it has to run before
        // isEnabled() is read.
        menu.validateMenu(menu.item({3, 5})->menu());
        ASSERT_TRUE(exportPdf->isEnabled());
        exportPdf->trigger();
        EXPECT_TRUE(okWhenDone.shown());
    }
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(pdfchecks::qpdfProblems(target), "");
    // Page numbers in the finished PDF start at 1, and a null image means that the page could not
    // be rendered.
    for (int page = 1; page <= 2; ++page)
        EXPECT_FALSE(pdfchecks::renderedPage(target, page, QDir(folder.path()).filePath(QStringLiteral("shown%1").arg(page)), 36)
                         .isNull())
            << "page " << page;
}

TEST_F(PdfOutputShellRun, ABookWithoutAPdfPageSizeIsRefusedWithAnAlertNamingThePage)
{
    // The product's definition gives its pages no size for the PDF.
    bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 600, 400) + "</files>"
                                                   + bookfixtures::pageSet("ALL", 2)));
    app::MainMenu& menu = services().mainMenu();
    ASSERT_TRUE(runNewBookWindow([&] { menu.item({1, 0})->trigger(); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    useOutputDefinitions();

    const QTemporaryDir folder;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("Sample.pdf"));
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });
    // The answer is queued before the trigger, since the alert comes up while the action is
    // running.
    scriptedUi().expectAlert(0);
    // A disabled QAction ignores trigger(), so the menu is validated first.
    menu.validateMenu(menu.item({3, 5})->menu());
    menu.item({3, 5, 3})->trigger();

    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    // The page number in the alert counts from 0, so the first page is the one named.
    EXPECT_TRUE(scriptedUi().alerts()[0].message.contains(QStringLiteral("Page 0")))
        << scriptedUi().alerts()[0].message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a partly written file left under a dotted name would also
    // fail the test.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

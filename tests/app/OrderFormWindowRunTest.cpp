#include "app/MainMenu.h"
#include "app/OpenSavePanels.h"

#include "../catalogue/ui/PickerFixtures.h"
#include "../output/PdfChecks.h"
#include "FreshHomeLaunch.h"
#include "ModalAnswer.h"
#include "RunFixture.h"

#include "app/AppKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "output/PdfFormFields.h"
#include "output/PdfOutputPIController.h"
#include "output/PdfOutputWindowController.h"
#include "output/PreviewGuidanceWindowController.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A first run on a fresh home with the installed tree; the PDF task is let
// run and closed with OK, the order form is driven by the test.
class OrderFormFreshHome : public freshhome::FreshHomeLaunch {
protected:
    void SetUp() override
    {
        m_hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        // No desktop entry of this computer opens the finished PDF.
        qputenv("XDG_DATA_DIRS", m_noApplications.path().toUtf8());
        FreshHomeLaunch::SetUp();
        answerModal = [this](QWidget* modal) {
            if (auto* task = dynamic_cast<PdfOutputPIController*>(modal)) {
                m_taskShown = true;
                if (task->threadStateFlag() == foundation::ProgressTask::kThreadEnded && task->isVisible())
                    task->onOKButton();
                return true;
            }
            return dynamic_cast<PdfOutputWindowController*>(modal) != nullptr;
        };
    }

    void TearDown() override
    {
        app::OpenSavePanels::setRunner({});
        TKRSystemValues::sharedInstance().releaseSystemValueTmp();
        FreshHomeLaunch::TearDown();
        if (m_hadDataDirs)
            qputenv("XDG_DATA_DIRS", m_dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    }

    bool m_taskShown = false;

    // The shipped form's three required fields.
    static void fillIdentity(PdfOutputWindowController& window)
    {
        for (PdfFormControl* control : window.controls()) {
            if (control->objectId() == QLatin1String("userid"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("4711"));
            else if (control->objectId() == QLatin1String("username"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("Anna"));
            else if (control->objectId() == QLatin1String("usertel"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("0123"));
        }
    }

private:
    QTemporaryDir m_noApplications;
    QByteArray m_dataDirs;
    bool m_hadDataDirs = false;
};

} // namespace

TEST_F(OrderFormFreshHome, TheShippedOrderFormWritesTheOrderPdf)
{
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { services().mainMenu().item({1, 0})->trigger(); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(platform::UserDefaults::standard().string(settings::kUIFilePath),
              QStringLiteral("/orderform/order_ui.xml"));

    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    QString offered;
    app::OpenSavePanels::setRunner([&](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        return app::OpenSavePanels::RunResult{true, {target}};
    });

    PdfOutputWindowController window;
    ASSERT_FALSE(window.controls().isEmpty());
    for (PdfFormControl* control : window.controls()) {
        if (control->objectId() == QLatin1String("userid"))
            static_cast<PdfTextField*>(control)->setText(QStringLiteral("4711"));
        else if (control->objectId() == QLatin1String("username"))
            static_cast<PdfTextField*>(control)->setText(QStringLiteral("Anna"));
        else if (control->objectId() == QLatin1String("usertel"))
            static_cast<PdfTextField*>(control)->setText(QStringLiteral("0123"));
    }
    window.outputPdf();
    EXPECT_TRUE(m_taskShown);
    EXPECT_EQ(window.result(), 1);
    EXPECT_TRUE(offered.contains(QStringLiteral("4711_order"))) << "the default name from the \"file\" template";
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(pdfchecks::qpdfProblems(target), "");
}

TEST_F(OrderFormFreshHome, TheOutputGuidanceHandsTheOpenBookToTheOrderFormWhoseOutputEndsTheGuidance)
{
    delegate().applicationWillFinishLaunching();
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { services().mainMenu().item({1, 0})->trigger(); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);

    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    app::OpenSavePanels::setRunner([&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });

    bool guidanceShown = false;
    bool formShown = false;
    int guidanceResult = -1;
    int formControls = 0;
    modalanswer::whenModal<PreviewGuidanceWindowController>(
        [&](PreviewGuidanceWindowController& dialog) {
            modalanswer::whenModal<PdfOutputWindowController>(
                [&](PdfOutputWindowController& window) {
                    formControls = int(window.controls().size());
                    fillIdentity(window);
                    window.outputPdf();
                },
                &formShown);
            // The unedited new book is only told so before the form opens.
            scriptedUi().expectAlert(0);
            dialog.pdfOutputButton()->click();
            guidanceResult = dialog.result();
        },
        &guidanceShown);
    services().mainMenu().outputPdfNotification({appkeys::kToolPdf, nullptr, {}});

    EXPECT_TRUE(guidanceShown);
    EXPECT_TRUE(formShown);
    EXPECT_GT(formControls, 0) << "the form is built from the product's definition";
    EXPECT_TRUE(m_taskShown);
    EXPECT_EQ(guidanceResult, 1) << "the written order ends the guidance";
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(pdfchecks::qpdfProblems(target), "");
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized(QStringLiteral("STR_PDF_PAGE_NOT_EDIT")));
}

TEST_F(OrderFormFreshHome, AnOrderPdfThatCannotBeWrittenEndsInTheErrorAlertAndTheFormStaysOpen)
{
    delegate().applicationWillFinishLaunching();
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { services().mainMenu().item({1, 0})->trigger(); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));

    // The chosen name is taken by a folder: the finished file cannot replace it.
    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(QDir().mkpath(target));
    app::OpenSavePanels::setRunner([&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });
    PdfOutputWindowController window;
    fillIdentity(window);
    scriptedUi().expectAlert(0); // replace what has the name
    scriptedUi().expectAlert(0); // the error
    window.outputPdf();
    EXPECT_TRUE(m_taskShown);
    EXPECT_NE(window.result(), 1) << "nothing was written: the form stays for another try";
    EXPECT_TRUE(QFileInfo(target).isDir()) << "what had the name stays";
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().last().message, platform::localized(QStringLiteral("STR_PDF_CREATE_ERR")));
}

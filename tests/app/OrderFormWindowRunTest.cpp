/*
 * Runs the order output as on a first start: launch the delegate, create a book through the
 * new-book window, fill in the order form and write the PDF. Modal windows are answered from
 * outside by answerModal, where true means the window is dealt with; the fixture's version closes
 * the PDF task and leaves the order form to the test. File choices come from a hook that has to be
 * installed before output starts, and alert answers are queued beforehand as well. The finished
 * file is then judged by a PDF check and, in one test, by its rendered pages.
 */
#include "app/windows/MainMenu.h"
#include "app/windows/OpenSavePanels.h"

#include "PickerFixtures.h"
#include "PdfChecks.h"
#include "FreshHomeLaunch.h"
#include "ModalAnswer.h"
#include "RunFixture.h"

#include "ScriptedUiServices.h"
#include "app/windows/AppKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "output/PdfFormFields.h"
#include "output/PdfOutputPIController.h"
#include "output/PdfOutputWindowController.h"
#include "output/PreviewGuidanceWindowController.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "server/UserInfoInputWindowController.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A first run on a fresh home with the installed tree; the PDF task is let
// run and closed with OK, the order form is driven by the test.
class OrderFormFreshHome : public freshhome::FreshHomeLaunch {
protected:
    // The variable is replaced before the base fixture sets up the home and put back after that
    // has ended, so the whole launch sees the empty directory.
    void SetUp() override
    {
        // qgetenv gives the same empty value for an unset and an empty variable, so whether it was
        // set is kept apart.
        m_hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        // No desktop entry of this computer opens the finished PDF.
        qputenv("XDG_DATA_DIRS", m_noApplications.path().toUtf8());
        FreshHomeLaunch::SetUp();
        answerModal = [this](QWidget& modal) {
            if (auto* task = dynamic_cast<PdfOutputPIController*>(&modal)) {
                m_taskShown = true;
                testsupport::pressOkOnceEnded(*task);
                return true;
            }
            return dynamic_cast<PdfOutputWindowController*>(&modal) != nullptr;
        };
    }

    void TearDown() override
    {
        // Runners installed by the tests refer to locals of the test body, which no longer exist
        // here.
        app::OpenSavePanels::RunnerHook::install({});
        TKRSystemValues::sharedInstance().releaseSystemValueTmp();
        FreshHomeLaunch::TearDown();
        if (m_hadDataDirs)
            qputenv("XDG_DATA_DIRS", m_dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    }

    // Set by the answer that SetUp installs; a test that puts its own answerModal in place leaves
    // it false.
    bool m_taskShown = false;

    // The shipped form's three required fields.
    static void fillIdentity(PdfOutputWindowController& window)
    {
        // The casts are unchecked: they rely on the form using these three ids for text fields.
        for (PdfFormControl* control : window.controls()) {
            if (control->objectId() == QLatin1String("userid"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("4711"));
            else if (control->objectId() == QLatin1String("username"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("Anna"));
            else if (control->objectId() == QLatin1String("usertel"))
                static_cast<PdfTextField*>(control)->setText(QStringLiteral("0123"));
        }
    }

    // A failed ASSERT ends just this helper, not the calling test; a caller that must stop wraps
    // the call in ASSERT_NO_FATAL_FAILURE. The checks between the launch steps keep a delegate
    // that is already quitting from being driven on.
    void launchAndCreateTheShippedBook()
    {
        delegate().applicationWillFinishLaunching();
        ASSERT_FALSE(delegate().isTerminating());
        delegate().applicationDidFinishLaunching();
        ASSERT_FALSE(delegate().isTerminating());
        ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
            [&] { services().mainMenu().item({1, 0})->trigger(); },
            [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
        ASSERT_NE(delegate().getAlbumObject(), nullptr);
    }

    // Searches breadth first: the menus of tags 0 to 6 are queued, and submenus join the end as
    // they are met. An entry that opens a submenu is not matched itself. Without a match the test
    // is marked as failed and the result is null, so the caller has to check it.
    QAction* menuItem(const char* action)
    {
        QList<QMenu*> menus;
        for (int tag = 0; tag <= 6; ++tag)
            menus << services().mainMenu().menu(tag);
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            if (!menu)
                continue;
            services().mainMenu().validateMenu(menu);
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    menus << item->menu();
                else if (app::MainMenu::actionOf(item) == QLatin1String(action))
                    return item;
            }
        }
        ADD_FAILURE() << "no menu item " << action;
        return nullptr;
    }

private:
    // An empty directory that lives as long as the fixture; XDG_DATA_DIRS points at it, so no
    // application is found there.
    QTemporaryDir m_noApplications;
    QByteArray m_dataDirs;
    bool m_hadDataDirs = false;
};

} // namespace

TEST_F(OrderFormFreshHome, TheShippedOrderFormWritesTheOrderPdfWhosePagesShowTheirPhotos)
{
    launchAndCreateTheShippedBook();
    EXPECT_EQ(platform::UserDefaults::standard().string(settings::kUIFilePath),
              QStringLiteral("/orderform/order_ui.xml"));

    // A red photo in the middle of every page.
    const QTemporaryDir photos;
    const QString photo = photos.filePath(QStringLiteral("red.jpg"));
    QImage red(600, 400, QImage::Format_RGB32);
    red.fill(QColor(230, 0, 0));
    ASSERT_TRUE(red.save(photo, "JPEG", 95));
    const auto album = delegate().getAlbumObject();
    // The drop point is the layer's centre converted to view coordinates; the red middle expected
    // in the rendered pages further down rests on it.
    for (const std::shared_ptr<TKRPageObject>& page : album->getPageArray()) {
        int status = 0;
        page->NoticeImageForThumbnail({photo}, page->getViewPointFromLayerPoint(page->getLayerRect().center()), false,
                                      &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(page->getObjectArray().size(), 1);
    }

    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    QString offered;
    // Notes the name the panel proposed and then answers with another path, so the default name
    // and the written file are checked apart.
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog& dialog) {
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
    // The form is not run as a dialog here; outputPdf is called on it directly and returns after
    // the save panel and the PDF task are over, so flag, result and file can be read straight
    // away.
    window.outputPdf();
    EXPECT_TRUE(m_taskShown);
    EXPECT_EQ(window.result(), 1);
    EXPECT_TRUE(offered.contains(QStringLiteral("4711_order"))) << "the default name from the \"file\" template";
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(pdfchecks::qpdfProblems(target), "");

    // Placed after the checks of the file itself, so without the tool just the picture comparison
    // is left out.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // Each book page (after the information page) is the page picture at its
    // size, white at its corners and red where the photo lies.
    constexpr int dpi = 12;
    for (int p = 0; p < album->getPageCount(); ++p) {
        SCOPED_TRACE(p);
        const TKRPageObject& page = *album->getPageObjectAtPage(p);
        // PDF pages count from 1 and the information page is the first, so album page 0 is PDF
        // page 2.
        const QImage shown =
            pdfchecks::renderedPage(target, p + 2, folder.filePath(QStringLiteral("page%1").arg(p)), dpi);
        ASSERT_FALSE(shown.isNull());
        // Pixels over the page's dpi give inches, times 12 the rendered pixels: 3000 at 300 dpi
        // are 10 inches and 120 pixels. One pixel of difference is allowed for rounding.
        const QSize size(qRound(page.getPageWidth() / page.getDpi() * dpi),
                         qRound(page.getPageHeight() / page.getDpi() * dpi));
        EXPECT_LE(std::abs(shown.width() - size.width()), 1) << shown.width();
        EXPECT_LE(std::abs(shown.height() - size.height()), 1) << shown.height();
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_TRUE(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60) << middle.name().toStdString();
        const QColor corner = shown.pixelColor(1, 1);
        EXPECT_TRUE(corner.red() > 240 && corner.green() > 240 && corner.blue() > 240) << corner.name().toStdString();
    }
}

TEST_F(OrderFormFreshHome, TheOrderFormStartsWithTheFirstLaunchsIdentityInLabelsShownWhole)
{
    // The identity a person gives at the first launch.
    const auto giveIdentity = [](QWidget& modal) {
        auto* identity = dynamic_cast<UserInfoInputWindowController*>(&modal);
        // False leaves the window unanswered for now: it is of another kind, not on screen yet or
        // without its three fields.
        if (!identity || !identity->isVisible())
            return false;
        const QList<QLineEdit*> fields = identity->findChildren<QLineEdit*>();
        if (fields.size() < 3)
            return false;
        fields[0]->setText(QStringLiteral("4711"));
        fields[1]->setText(QStringLiteral("Anna Berg"));
        fields[2]->setText(QStringLiteral("0123 456"));
        identity->clickOk();
        return true;
    };
    answerModal = giveIdentity;
    launchAndCreateTheShippedBook();

    // Tool > Output for Order, then the order output of the guidance.
    QMap<QString, QString> values;
    QStringList clipped;
    int labels = 0;
    bool formShown = false;
    bool clickPending = false;
    // Replaces the identity answer. The guidance is answered twice: first it opens the order form,
    // and once that has been shown and rejected, its cancel button ends it.
    answerModal = [&](QWidget& modal) {
        if (auto* guidance = dynamic_cast<PreviewGuidanceWindowController*>(&modal)) {
            // Clicked from the event loop: the order form's own loop must not
            // run inside this answer, whose timer would then stay silent.
            if (!clickPending) {
                // The guidance may be asked about again before the queued click has run; the flag
                // keeps a second click from being queued.
                clickPending = true;
                QPushButton* button = formShown ? guidance->cancelButton() : guidance->pdfOutputButton();
                QTimer::singleShot(0, button, [&clickPending, button] {
                    // Cleared before the click, which runs the order form and returns after it, so
                    // the guidance can then be answered again.
                    clickPending = false;
                    button->click();
                });
            }
            return true;
        }
        auto* form = dynamic_cast<PdfOutputWindowController*>(&modal);
        if (!form)
            return false;
        formShown = true;
        for (PdfFormControl* control : form->controls()) {
            if (auto* field = dynamic_cast<PdfTextField*>(control))
                values.insert(field->objectId(), field->text());
            if (auto* label = dynamic_cast<PdfLabelField*>(control)) {
                // Counted so that an empty clipped list cannot come from a form without labels.
                ++labels;
                // A line edit keeps 2 pixels free on each side of its text.
                const QRect room = label->contentsRect().marginsRemoved(label->textMargins()).adjusted(2, 0, -2, 0);
                const QFontMetrics metrics(label->font());
                // Text counts as cut when it is wider or higher than the room left: 100 pixels
                // inside the margins leave 96 for the width.
                if (metrics.horizontalAdvance(label->text()) > room.width() || metrics.height() > room.height())
                    clipped << label->text();
            }
        }
        form->reject();
        return true;
    };
    scriptedUi().expectAlert(0); // the pages are not edited yet
    QAction* order = menuItem("makePDF:");
    ASSERT_NE(order, nullptr);
    order->trigger();

    ASSERT_TRUE(formShown);
    EXPECT_EQ(values.value(QStringLiteral("userid")), QStringLiteral("4711"));
    EXPECT_EQ(values.value(QStringLiteral("username")), QStringLiteral("Anna Berg"));
    EXPECT_EQ(values.value(QStringLiteral("usertel")), QStringLiteral("0123 456"));
    EXPECT_GE(labels, 4);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(", ")).toStdString();
}

TEST_F(OrderFormFreshHome, TheOutputGuidanceHandsTheOpenBookToTheOrderFormWhoseOutputEndsTheGuidance)
{
    ASSERT_NO_FATAL_FAILURE(launchAndCreateTheShippedBook());
    ASSERT_NE(delegate().getAlbumObject(), nullptr);

    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });

    bool guidanceShown = false;
    bool formShown = false;
    int guidanceResult = -1;
    int formControls = 0;
    modalanswer::whenModal<PreviewGuidanceWindowController>(
        [&](PreviewGuidanceWindowController& dialog) {
            guidanceShown = true;
            // Registered inside the outer handler and before the click, because the click runs the
            // order form and comes back after it has closed.
            modalanswer::whenModal<PdfOutputWindowController>(
                [&](PdfOutputWindowController& window) {
                    formShown = true;
                    formControls = int(window.controls().size());
                    fillIdentity(window);
                    window.outputPdf();
                });
            // The unedited new book is only told so before the form opens.
            scriptedUi().expectAlert(0);
            dialog.pdfOutputButton()->click();
            // Readable right after the click: by then the written order has already ended the
            // guidance with 1.
            guidanceResult = dialog.result();
        });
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
    ASSERT_NO_FATAL_FAILURE(launchAndCreateTheShippedBook());

    // The chosen name is taken by a folder: the finished file cannot replace it.
    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(QDir().mkpath(target));
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {target}}; });
    PdfOutputWindowController window;
    fillIdentity(window);
    scriptedUi().expectAlert(0); // replace what has the name
    scriptedUi().expectAlert(0); // the error
    // The replace question, the task and the error alert all come up inside this call, so both
    // answers have to be queued before it; the alert compared below is the last one.
    window.outputPdf();
    EXPECT_TRUE(m_taskShown);
    EXPECT_NE(window.result(), 1) << "nothing was written: the form stays for another try";
    EXPECT_TRUE(QFileInfo(target).isDir()) << "what had the name stays";
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().last().message, platform::localized(QStringLiteral("STR_PDF_CREATE_ERR")));
}

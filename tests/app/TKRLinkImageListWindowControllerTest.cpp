/*
 * Runs the list of a book's linked photos against real files in a temporary folder. The tests
 * place photo boxes whose paths exist or not, open the list by the menu command or directly, and
 * re-link missing files through scripted file panels and alerts. Results are read from the window
 * title, the thumbnail rows, the page's image paths and the book's count of missing files. Listing
 * is asynchronous, so the tests wait for it before they look at rows or counts.
 */
#include "app/windows/TKRLinkImageListWindowController.h"

#include "PageFixtures.h"
#include "ScriptedUiServices.h"
#include "ModalAnswer.h"
#include "RunFixture.h"

#include "app/windows/AppKeys.h"
#include "app/services/AppMenuServices.h"
#include "app/windows/MainMenu.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TextFormat.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"

#include <QDeadlineTimer>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QString linkText(const char* key) { return platform::localized(key); }

// A failed format gives an empty string, which then shows up as a mismatch in the comparing test.
QString linkCountText(const char* key, qint64 count)
{
    return foundation::TextFormat::format(linkText(key), {foundation::TextFormat::Argument::ofInteger(count)})
        .value_or(QString());
}

QString linkTitle(qint64 count)
{
    return linkText("STR_LINK_IMAGE_LIST_TITLE") + ' ' + linkCountText("STR_LINK_IMAGE_LIST_DEADCNT", count);
}

// Spins the event loop until the listing ends, for at most ten seconds, then handles events still
// queued so that updates triggered by the end of the listing have arrived. A timeout is recorded
// as a failure but doesn't stop the calling test.
void waitForLinkList(TKRLinkImageThumbnailView& view)
{
    const QDeadlineTimer deadline(10000);
    while (view.isListing() && !deadline.hasExpired())
        QTest::qWait(5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.isListing());
}

// Starts the services with a property window for each test and owns the temporary folder for the
// photos. Tests call newLinkedBook() first, since firstPage() dereferences the album without a
// check.
class LinkImageListRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        startServices();
        services().propertyWindow().showWindow();
        // The launch registers the menu's handler of the re-link; the run here has no launch.
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // The guard holds the registration as a member, so it lasts as long as the fixture object.
        // Without this observer the notification would have no handler here to pass it on to the
        // menu services.
        m_reLinkHandler = platform::ObserverGuard(
            center, center.addObserver(appkeys::kReLinkLayoutNotification, nullptr, [](const platform::Notification& n) {
                AppMenuServices::instance()->reLinkLayoutNotification(n);
            }));
    }

    void TearDown() override
    {
        // The installed hooks capture locals of the test body by reference, so they are cleared
        // once the body has ended.
        app::OpenSavePanels::RunnerHook::install({});
        RunTest::TearDown();
    }

    // Creates the book through the menu item and the new-book pane, then sets save mode 3 on it.
    // Returns false if the pane run fails or leaves no album, which the tests assert on.
    bool newLinkedBook()
    {
        const bool made = runNewBookWindow([&] { services().mainMenu().item({1, 0})->trigger(); },
                                           [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
        if (album())
            album()->setSaveMode(3);
        return made && album();
    }
    std::shared_ptr<TKRAlbumObject> album() { return delegate().getAlbumObject(); }
    TKRPageObject& firstPage() { return *album()->getPageObjectAtPage(0); }

    // The path is stored as given and need not exist, which is how the tests make broken links.
    // Placing the same path twice gives two boxes that share one file.
    std::shared_ptr<TKRBoxObject> placePhoto(TKRPageObject& page, const QString& path)
    {
        auto box = pagefixtures::photoBox();
        box->setImagePath(path);
        page.addObjects({box}, false);
        return box;
    }
    // Nothing creates the "gone" folder, so this path is well formed but has no file behind it.
    QString missing(const QString& name) const { return m_files.filePath("gone/" + name); }
    QString writePhoto(const QString& name, const QSize& size = QSize(40, 30)) const
    {
        const QString path = m_files.filePath("found/" + name);
        QDir().mkpath(QFileInfo(path).path());
        // A new QImage has uninitialized pixels, hence the fill before saving.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The list as the menu opens it, driven while it runs.
    void runList(const std::function<void(TKRLinkImageListWindowController&)>& drive)
    {
        // Must be set up before the command, which runs the list modally. An ASSERT that fails
        // inside drive leaves just that function, so the close button is still clicked and the run
        // can end. The acted() check catches a list that did not come up.
        const testsupport::WhenModal<TKRLinkImageListWindowController> shown(
            [&](TKRLinkImageListWindowController& window) {
                waitForLinkList(*window.thumbnailView());
                drive(window);
                window.closeButton()->click();
            });
        services().mainMenu().linkImageList();
        EXPECT_TRUE(shown.acted());
    }

    QTemporaryDir m_files;
    platform::ObserverGuard m_reLinkHandler;
};

TEST_F(LinkImageListRun, TheCommandWarnsWithTheMissingCountAndShowsTheList)
{
    services().mainMenu().linkImageList();
    QCoreApplication::processEvents();
    EXPECT_TRUE(scriptedUi().alerts().isEmpty()) << "nothing without a book";

    ASSERT_TRUE(newLinkedBook());
    for (const char* name : {"a.png", "b.png", "c.png"})
        placePhoto(firstPage(), missing(name));
    // Alert answers are queued in advance, in the order the alerts will appear; the number is the
    // index of the button to press.
    scriptedUi().expectAlert(0);
    runList([&](TKRLinkImageListWindowController& window) {
        EXPECT_EQ(window.windowTitle(), linkTitle(3));
        EXPECT_EQ(window.thumbnailView()->viewArray().size(), 3);
    });
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, linkCountText("STR_LINK_IMAGE_GET_DEAD_LINK_CNT_WARNING_MSG", 3));

    const app::MenuSnapshot snapshot = services().mainMenu().snapshot();
    EXPECT_TRUE(app::validateMenuItem(QStringLiteral("linkImageList:"), snapshot).enabled);
}

TEST_F(LinkImageListRun, ABookWithoutPhotosListsNothingUnderTheOpenersCount)
{
    ASSERT_TRUE(newLinkedBook());
    TKRLinkImageListWindowController window;
    window.setAlbumObj(album());
    // No photo is placed, so 4 is deliberately not the real count: the title has to keep the
    // number it was given.
    window.setLinkImageCount(4);
    window.windowDidLoad();
    waitForLinkList(*window.thumbnailView());
    EXPECT_TRUE(window.thumbnailView()->viewArray().isEmpty());
    EXPECT_EQ(window.windowTitle(), linkTitle(4));
}

TEST_F(LinkImageListRun, OneReLinkFixesBothBoxesOfAFileAndTheBook)
{
    ASSERT_TRUE(newLinkedBook());
    const QString old = missing("same.png");
    placePhoto(firstPage(), old);
    placePhoto(firstPage(), old);
    const QString chosen = writePhoto("same-found.png");
    // A link to the file stands for what the user picks.
    const QString link = m_files.filePath("link.png");
    // The panel returns the link's path, while the checks below expect the target's path, so they
    // also cover resolving the link.
    ASSERT_TRUE(QFile::link(chosen, link));
    int panels = 0;
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog&) {
        ++panels;
        return app::OpenSavePanels::RunResult{true, {link}};
    });

    scriptedUi().expectAlert(0);
    runList([&](TKRLinkImageListWindowController& window) {
        TKRLinkImageThumbnailView& view = *window.thumbnailView();
        ASSERT_EQ(view.viewArray().size(), 2);
        // Selecting one row is enough: the other box has the same old path, so both are re-linked
        // and the missing count goes to 0.
        view.setSelIndexArrayPtr({1});
        view.apply();
        waitForLinkList(view);
        EXPECT_EQ(panels, 1);
        EXPECT_EQ(window.windowTitle(), linkTitle(0));
        for (const auto& record : view.records().records())
            EXPECT_EQ(record, structLinkImageItem(chosen, record.pageName(), true));
        ASSERT_EQ(view.viewArray().size(), 2);
        EXPECT_EQ(view.viewArray()[0]->filePath(), chosen);
        // A photo that exists opens no panel.
        view.setSelIndexArrayPtr({0});
        view.apply();
        EXPECT_EQ(panels, 1);
    });
    EXPECT_EQ(album()->existAllImageFilePathCount(), 0);
    EXPECT_EQ(firstPage().usingImagePath(), QStringList({chosen, chosen}));
    // The remembered folder is that of the old, missing file, not of the photo picked in the
    // panel.
    EXPECT_EQ(platform::UserDefaults::standard().string(project::kDefaultOpenSaveDirPath3), QFileInfo(old).path());

    // A single undo brings back both boxes' paths, so the re-link of the two counts as one step.
    firstPage().undoManager().undo();
    EXPECT_EQ(firstPage().usingImagePath(), QStringList({old, old})) << "the page's undo restores the old path";
}

TEST_F(LinkImageListRun, AFolderWithOtherMissingFilesAsksOnce)
{
    ASSERT_TRUE(newLinkedBook());
    for (const char* name : {"a.png", "b.png", "c.png"})
        placePhoto(firstPage(), missing(name));
    // Captured by reference, so changing it before each apply() changes what the next panel
    // returns.
    QString chosen;
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {chosen}}; });
    // All three names exist in the "found" folder, so after one is picked there the others can be
    // matched by name beside it.
    for (const char* name : {"a.png", "b.png", "c.png"})
        writePhoto(name);

    scriptedUi().expectAlert(0); // the count warning
    scriptedUi().expectAlert(1); // No: only the chosen photo
    scriptedUi().expectAlert(0); // Yes: the one left too
    scriptedUi().expectAlert(0); // the report
    runList([&](TKRLinkImageListWindowController& window) {
        TKRLinkImageThumbnailView& view = *window.thumbnailView();
        chosen = m_files.filePath("found/a.png");
        view.setSelIndexArrayPtr({0});
        view.apply();
        waitForLinkList(view);
        // With No, just a.png is re-linked: 3 missing minus 1 leaves 2.
        EXPECT_EQ(window.windowTitle(), linkTitle(2));
        EXPECT_EQ(album()->existAllImageFilePathCount(), 2);

        chosen = m_files.filePath("found/b.png");
        // Row 1 is b.png. With Yes, c.png is re-linked as well, so the count drops from 2 to 0.
        view.setSelIndexArrayPtr({1});
        view.apply();
        waitForLinkList(view);
        EXPECT_EQ(window.windowTitle(), linkTitle(0));
    });
    const QList<platform::AlertRequest> alerts = scriptedUi().alerts();
    ASSERT_EQ(alerts.size(), 4);
    EXPECT_EQ(alerts[1].message, linkText("STR_LINK_IMAGE_RETRY_WARNING_MSG"));
    EXPECT_EQ(alerts[2].message, linkText("STR_LINK_IMAGE_RETRY_WARNING_MSG"));
    // The report counts c.png alone; the photo picked in the panel is not included.
    EXPECT_EQ(alerts[3].message, linkCountText("STR_LINK_IMAGE_FINISH_REPLACE_BUNDLE", 1));
    EXPECT_EQ(album()->existAllImageFilePathCount(), 0);
    EXPECT_EQ(firstPage().usingImagePath().last(), m_files.filePath("found/c.png"));
}

TEST_F(LinkImageListRun, RowsShowTheirPathsAndMarkMissingFiles)
{
    ASSERT_TRUE(newLinkedBook());
    placePhoto(firstPage(), missing("gone.png"));
    const QString present = writePhoto("wide.png", QSize(160, 120));
    placePhoto(firstPage(), present);

    TKRLinkImageListWindowController window;
    window.setAlbumObj(album());
    window.windowDidLoad();
    window.show();
    TKRLinkImageThumbnailView& view = *window.thumbnailView();
    waitForLinkList(view);
    ASSERT_EQ(view.viewArray().size(), 2);

    EXPECT_EQ(view.toolTipStrings(),
              QStringList({missing("gone.png") + '\n' + linkText("STR_LINK_IMAGE_DEADLINK_TOOLTIP"), present}));
    // Rows are 88 points high, so y = 128 falls in the second row and y = 40 in the first. At y =
    // 174 the point is still in the second row but past its thumbnail band, which ends at 88 + 4 +
    // 80 = 172.
    EXPECT_EQ(view.toolTipAt(QPointF(10, 88 + 40)), present);
    EXPECT_EQ(view.toolTipAt(QPointF(10, 40)), view.toolTipStrings()[0]);
    EXPECT_TRUE(view.toolTipAt(QPointF(10, 88 + 86)).isEmpty()) << "below the thumbnail band";

    const BaseThumbnailItem& wide = *view.viewArray()[1];
    ASSERT_EQ(wide.smallThumbCGImage().size(), QSize(160, 120));
    const QRectF row = wide.thumbnailDisps().backRect;
    const QRectF thumb = view.calcThumbnailRect(row, wide);
    // The 160x120 image is scaled to 92 wide, giving a height of 120 * 92 / 160 = 69. Centring
    // that in the 80-point band leaves (80 - 69) / 2 = 5.5 above it, on top of the inset of 4.
    EXPECT_EQ(thumb.size(), QSizeF(92, 69));
    EXPECT_EQ(thumb.topLeft(), row.topLeft() + QPointF(4, 4 + 5.5)) << "left inset, centred in the 80-point band";

    // Grabs the view anew on each call, so a check sees the selection as it is at that moment.
    const auto pixelAt = [&view](const QPoint& point) { return view.grab().toImage().pixelColor(point); };
    EXPECT_EQ(pixelAt(QPoint(1, 1)), QColor(255, 214, 193)) << "a missing file's row is filled";
    view.setSelIndexArrayPtr({0});
    view.update();
    EXPECT_EQ(pixelAt(QPoint(3, 3)), QColor(220, 179, 158)) << "selected: inset by 2";
    // The corner pixel lies outside the inset of 2, so the selection colour must not reach it.
    EXPECT_NE(pixelAt(QPoint(1, 1)), QColor(220, 179, 158));
    EXPECT_NE(pixelAt(QPoint(1, 89)), QColor(255, 214, 193)) << "an existing file keeps the base's background";
}

TEST_F(LinkImageListRun, OpeningALinkedBookWithAMissingPhotoWarnsOnceAndThenShowsTheList)
{
    ASSERT_TRUE(newLinkedBook());
    const QString photo = writePhoto("kept.png");
    placePhoto(firstPage(), photo);
    const QString saved = m_files.filePath("Trip.vd2l");
    // Panel answers in order: the save panel gets a name without extension, then the open panel
    // gets the saved file. Once they run out, a further panel is answered as not accepted.
    QStringList answers{m_files.filePath("Trip"), saved};
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog& dialog) {
        // Panels without the format pop-up, such as the open panel, skip this and just take their
        // answer.
        if (auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(app::OpenSavePanels::kSaveFormatPopUp)))
            popUp->setCurrentIndex(popUp->findData(int(foundation::LinkedImages)));
        return app::OpenSavePanels::RunResult{!answers.isEmpty(), {answers.isEmpty() ? QString() : answers.takeFirst()}};
    });
    // Finds an item of menu 1 by its action name and triggers the first match; a name that isn't
    // there is recorded as a failure.
    const auto run = [this](const char* action) {
        for (QAction* each : services().mainMenu().menu(1)->actions())
            if (app::MainMenu::actionOf(each) == QLatin1String(action))
                return each->trigger();
        ADD_FAILURE() << action;
    };
    run("saveProjectAsOtherName:");
    ASSERT_TRUE(QFileInfo(saved).isFile());
    run("closeProject:");
    ASSERT_EQ(album(), nullptr);
    // Removed after the book is closed, so the saved file still refers to the photo and the link
    // is broken at the next open.
    ASSERT_TRUE(QFile::remove(photo));

    scriptedUi().expectAlert(0); // the broken link
    scriptedUi().expectAlert(0); // the list's count
    run("openProject:");
    ASSERT_NE(album(), nullptr);
    // The list comes up once the open has ended.
    bool listed = false;
    // The open command has already returned here, so the handler is in place before the wait below
    // lets the list appear.
    const testsupport::WhenModal<TKRLinkImageListWindowController> list(
        [&](TKRLinkImageListWindowController& window) {
            waitForLinkList(*window.thumbnailView());
            listed = window.thumbnailView()->records().missingCount() == 1;
            window.closeButton()->click();
        });
    // Waits for both the handled list and the two alerts, for up to 20 seconds, as these arrive
    // through the event loop.
    EXPECT_TRUE(testsupport::waitUntil([&] { return list.acted() && scriptedUi().alerts().size() >= 2; }, 20000));
    EXPECT_TRUE(listed);
    const QList<platform::AlertRequest> alerts = scriptedUi().alerts();
    ASSERT_EQ(alerts.size(), 2);
    // The first alert names the lost photo; the second gives the count that goes with the list.
    EXPECT_TRUE(alerts[0].message.contains("kept.png"));
    EXPECT_EQ(alerts[1].message, linkCountText("STR_LINK_IMAGE_GET_DEAD_LINK_CNT_WARNING_MSG", 1));
}

} // namespace

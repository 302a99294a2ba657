/*
 * Runs the organizer window, in two and in three stages, and the organizer palette inside the real
 * application. Photos are written to disk, listed in the photo list, placed on strip pages and
 * followed from there into the layout pane, the book and its saved file, and back again. The
 * listing of photos and the making of previews go on after the call that starts them, so a test
 * waits with settleOrganizer or a grid's own wait before it reads a result. File panels, alerts
 * and modal windows get their answers prepared before the command that opens them.
 */
#include "EndToEndRun.h"
#include "ModalAnswer.h"

#include "app/services/AppOrganizerServices.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxFrameView.h"
#include "autolayout/organizer/TKROrgAutoSelectLayoutBoxWindow.h"
#include "autolayout/organizer/TKROrgAutolayoutPageViewController.h"
#include "autolayout/TKRAutolayoutSetOptionWindowController.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/TKROrgBaseThumbnailView.h"
#include "organizer/TKROrgImageInfoMainView.h"
#include "organizer/TKROrgImageInfoTabView.h"
#include "organizer/TKROrgImageInfoViewController.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgSplitView.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "organizer/TKROrgWindowController.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingOrgThumbnailView.h"
#include "palettes/DockingOrgView.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingTabView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest/QTest>

#include <algorithm>
#include <thread>

namespace {

using endtoend::EndToEnd;

// Declared ahead because organizerListing in the fixture calls it. The definition follows in a
// later block of the same unnamed namespace.
void settleOrganizer(TKROrgWindowController& window);

// Runs of the organizer window and of the organizer palette through the
// real delegate, services and windows.
class OrganizerRun : public EndToEnd {
protected:
    void TearDown() override
    {
        // The window goes while the commands its menu reaches still exist.
        delegate().releaseOrgWindowController();
        EndToEnd::TearDown();
    }

    static TKROrgWindowController* shownOrganizer()
    {
        // A closed window can remain among the top-level widgets until its deletion is carried
        // out, so only a visible one counts. Gives null when there is none.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TKROrgWindowController*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    // The photo file name, written as an RGB JPEG in the sandbox.
    static QString writePhoto(const QString& name)
    {
        const QString folder = testsupport::sandboxDir() + QStringLiteral("/Photos");
        QDir().mkpath(folder);
        // 60 by 40 pixels makes it a landscape photo, on which the choice of a layout template
        // depends, and the preview test compares with this very size. All photos go to one folder,
        // so listing that folder brings in each photo the test wrote.
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // The files dropped from the file manager onto the middle of a strip page.
    static void dropFiles(TKROrgPageThumbnailView& strip, qint64 page, const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData data;
        data.setUrls(urls);
        // The drop point is the middle of the page's area in the strip's coordinates, so the page
        // has to exist in the strip.
        const QPointF point = strip.pageAreaArray().at(page)->pageArea().center();
        // Qt delivers a drop only to the widget that took the drag's entry.
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &enter);
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &move);
        // The last of the three events does the work. The mime data lives until the function
        // returns, and each sendEvent is finished by then.
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &drop);
    }

    // The organizer tab shown in the first palette window, and its pane.
    DockingOrgView* showOrganizerPane()
    {
        // Shows the tab as a person would, by a click on it, and gives its pane. The result is
        // null without a palette window or without an organizer tab in the first one.
        DockingManager& manager = services().dockingPalettes().dockingManager();
        if (manager.dockingWindows().empty())
            return nullptr;
        DockingWindowController* window = manager.dockingWindows().front();
        for (qsizetype i = 0; i < window->tabCount(); ++i) {
            if (window->tabItemAt(i)->tabType() != palettes::kTabOrganizer)
                continue;
            QTest::mouseClick(window->tabItemAt(i), Qt::LeftButton, {}, QPoint(5, 5));
            // If the click did not bring the organizer to the front, the current widget is of
            // another class and the cast gives null.
            auto* pane = qobject_cast<DockingOrgView*>(window->tabView()->currentWidget());
            // The grid's jobs have to end first, as callers read its photos straight away.
            if (pane)
                pane->orgGrid()->waitForJobs();
            return pane;
        }
        return nullptr;
    }

    static QStringList shownNames(const DockingOrgView& pane)
    {
        // In the grid's order, so a position in this list is also the photo's index in the grid.
        // clickPhoto relies on that.
        QStringList names;
        for (const auto& item : pane.orgGrid()->viewArray())
            names.append(item->fileName());
        return names;
    }

    // A click on the shown photo of that name; whether one was hit.
    static bool clickPhoto(DockingOrgView& pane, const QString& name)
    {
        DockingOrgThumbnailView& grid = *pane.orgGrid();
        // A name that is not shown gives -1, and the condition of the outer loop then skips the
        // whole scan. Otherwise the grid is asked in steps of four pixels until a point belongs to
        // the photo.
        const qint64 index = shownNames(pane).indexOf(name);
        for (int y = 2; y < grid.height() && index >= 0; y += 4)
            for (int x = 2; x < grid.width(); x += 4)
                if (grid.indexOfThumbnailAtPoint(QPointF(x, y)) == index) {
                    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(x, y));
                    return true;
                }
        return false;
    }

    // The rotation of each organizer photo of the open book's first page, by
    // the name of the user's file.
    QMap<QString, qint64> firstPageRotations()
    {
        // Stays empty when no book is open. The map sorts by name, so a comparison does not depend
        // on the order of the records; two files of the same name would share one entry.
        QMap<QString, qint64> rotations;
        if (const auto book = delegate().getAlbumObject())
            for (const auto& record : book->getPageObjectAtPage(0)->organizerData())
                rotations.insert(QFileInfo(record->originalPath()).fileName(), record->rotation());
        return rotations;
    }

    // File > New Book with the Organizer, answered: the organizer window it shows.
    TKROrgWindowController* newBookInTheOrganizer()
    {
        // The second function fills in the New Book window while the command that opened it is
        // still running. When no book was made the result is null, so callers check the pointer
        // before they use it.
        const bool made = runfixture::RunTest::runNewBookWindow(
            [&] { choose("createNewProjectByOrganizer:"); },
            [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
        EXPECT_TRUE(made);
        return made ? shownOrganizer() : nullptr;
    }

    // A new book's organizer with the photos, written in one folder, listed
    // through the photo list's folder panel; their paths in photos.
    TKROrgWindowController* organizerListing(const QStringList& names, QStringList& photos)
    {
        // Launches the application itself, so a test using it does not call launch() first.
        launch();
        TKROrgWindowController* window = newBookInTheOrganizer();
        if (!window)
            return nullptr;
        for (const QString& name : names)
            photos.append(writePhoto(name));
        // All photos lie in the folder of the first one, so at least one name has to be given.
        const QString folder = QFileInfo(photos.first()).path();
        app::OpenSavePanels::RunnerHook::install([&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {folder}}; });
        // Opens the folder panel, which the hook has already been told to answer with that folder.
        window->thumbViewController()->folderRefer();
        app::OpenSavePanels::RunnerHook::install({});
        // Without this wait, a caller could read the photo list while it is still being filled.
        settleOrganizer(*window);
        return window;
    }

    // The three-stage window's layout pane, its templates read; none without one.
    static TKROrgAutolayoutPageThumbnailView* layoutPaneOf(TKROrgWindowController* window)
    {
        // Takes a null window as well, so a test can pass on the result of newBookInTheOrganizer
        // and check once.
        auto* pane = window ? dynamic_cast<TKROrgAutolayoutPageViewController*>(window->autolayoutPageViewController())
                            : nullptr;
        if (!pane)
            return nullptr;
        // The pane chooses layouts from these templates, so photos dropped before they are read
        // would find none to choose from.
        pane->thumbView()->waitForBoxThumbnailItems();
        return pane->thumbView();
    }

    void openFromDisk(const QString& path)
    {
        ASSERT_TRUE(delegate().application(path));
        ASSERT_NE(delegate().getAlbumObject(), nullptr);
        // A book that was open before would also pass the null check, so the path has to match
        // too.
        ASSERT_EQ(delegate().getAlbumObject()->albumFilePath(), path);
    }
};

} // namespace

TEST_F(OrganizerRun, TheOrganizerWindowRunsTheApplicationsCommandsFromItsOwnMenuRow)
{
    launch();
    ASSERT_TRUE(newBook());
    drawRectangle();
    const QString saved = saveAsOneFile(QStringLiteral("Trip"));
    ASSERT_TRUE(QFileInfo(saved).isFile());

    // Tool > organizer: the two-stage organizer takes the page windows' place.
    app::MainMenu& mainMenu = services().mainMenu();
    // Brings the menu's items up to date with the open book, as opening the menu would, before the
    // organizer command is looked at and triggered.
    mainMenu.validateMenu(mainMenu.menu(4));
    QAction* organizerEdit = mainMenu.item({4, 6});
    ASSERT_NE(organizerEdit, nullptr);
    ASSERT_TRUE(organizerEdit->isEnabled());
    organizerEdit->trigger();
    TKROrgWindowController* window = shownOrganizer();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(pageWindow().window()->isVisible());
    // False stands for the two-stage display; a new book made with the organizer sets it to true
    // further down.
    EXPECT_FALSE(delegate().state().isFirstDisplayThreeType());
    // The expected banner is worked out from the stored book attributes, so the test does not fix
    // its wording. The check for visible text after it rules out two blank banners being equal.
    EXPECT_EQ(window->bookchangeImageView()->text(),
              TKROrgWindowController::bannerText(
                  platform::UserDefaults::standard().dictionary(foundation::kBookAttributes)));
    EXPECT_FALSE(window->bookchangeImageView()->text().trimmed().isEmpty());
    ASSERT_NE(delegate().orgWindowController(), nullptr);
    EXPECT_EQ(delegate().orgWindowController()->frame(), window->yUpFrame());

    // The row: application, File, Edit, Tool, Window, Help.
    QList<QMenu*> row;
    for (QAction* title : window->menuBar()->actions())
        row.append(title->menu());
    // Six menus, compared by pointer and order. Tag 3 of the main menu has no place in this row,
    // hence the step from 2 to 4.
    EXPECT_EQ(row, (QList<QMenu*>{window->orgMenu(0), window->orgMenu(1), window->orgMenu(2), window->orgMenu(4),
                                  window->orgMenu(5), window->orgMenu(6)}));

    // In two stages nothing saves and the product stays.
    const auto fileItemsEnabled = [&] {
        // Emitting aboutToShow makes the organizer validate its File items without the menu being
        // opened. The result is a snapshot by tag, so it has to be taken again after the display
        // changes.
        emit window->orgMenu(1)->aboutToShow();
        QMap<int, bool> enabled;
        for (int tag : {0, 1, 2, 3, 4, 5, 9})
            enabled.insert(tag, window->orgMenuItem(1, tag)->isEnabled());
        return enabled;
    };
    const QMap<int, bool> twoStages = fileItemsEnabled();
    // The items that have to be off in two stages. Tags 3 and 9 are looked at again in three
    // stages, where they have to be on.
    for (int tag : {2, 3, 9})
        EXPECT_FALSE(twoStages.value(tag)) << tag;
    for (int tag : {0, 1, 4, 5})
        EXPECT_TRUE(twoStages.value(tag)) << tag;
    emit window->orgMenu(4)->aboutToShow();
    EXPECT_FALSE(window->orgMenuItem(4, 2)->isEnabled());
    EXPECT_EQ(window->orgMenuItem(1, 1)->shortcut(), QKeySequence(QKeySequence::Open));

    // File > New Book with the Organizer… of the organizer's menu: the new
    // book comes into the same window, in three stages; now it saves, and its
    // product can change.
    const auto before = delegate().getAlbumObject();
    // The command comes from the organizer's own menu this time, while its window stays open.
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { window->orgMenuItem(1, 8)->trigger(); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    const auto created = delegate().getAlbumObject();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, before);
    // The window is reused, not replaced, so the pointer taken before the command is still good.
    EXPECT_EQ(shownOrganizer(), window);
    EXPECT_EQ(window->albumObject(), created);
    EXPECT_TRUE(delegate().state().isFirstDisplayThreeType());
    EXPECT_TRUE(window->isDisplayAutolayout());
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::OrganizerMode);

    // A new snapshot: the earlier map still holds the two-stage values.
    const QMap<int, bool> threeStages = fileItemsEnabled();
    EXPECT_TRUE(threeStages.value(3));
    EXPECT_TRUE(threeStages.value(9));
    emit window->orgMenu(4)->aboutToShow();
    EXPECT_TRUE(window->orgMenuItem(4, 2)->isEnabled());
}

TEST_F(OrganizerRun, ANewBookWithTheOrganizerOpensTheRealWindowInThreeStages)
{
    launch();
    TKROrgWindowController* window = newBookInTheOrganizer();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    // The window has to work on the delegate's book itself; edits to a different object would not
    // reach a save.
    EXPECT_EQ(window->albumObject(), delegate().getAlbumObject());
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::OrganizerMode);
    EXPECT_TRUE(delegate().state().isFirstDisplayThreeType());
    // The divider's place shows that the window was laid out for three stages, beyond the flag in
    // the state.
    EXPECT_EQ(window->verticalSplitView()->dividerPosition(), TKROrgWindowController::kThreeStageDivider);
    EXPECT_FALSE(window->bookchangeImageView()->text().trimmed().isEmpty());
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr) << "no page window for a book made in the organizer";
}

TEST_F(OrganizerRun, TheOptionButtonOfTheThreeStageOrganizerStoresTheAutolayoutOptionsOnlyOnOk)
{
    launch();
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { choose("createNewProjectByOrganizer:"); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    TKROrgWindowController* window = shownOrganizer();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->setOptionButton()->isEnabled());
    int updates = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Counts the notifications that tell the pages to update. The guard takes the observer away at
    // the end of the test, before the counter it refers to is gone.
    platform::ObserverGuard guard(center, center.addObserver(QStringLiteral("OrgAutoUpdateOptionOfAllPage"), nullptr,
                                                             [&](const platform::Notification&) { ++updates; }));
    // Reads the shared configuration at each call, so it can be compared before and after the
    // window. An empty map means that nothing was stored.
    const auto storedOption = [] {
        return TKRConfigurationData::sharedInstance()
            .configurationData(TKRConfigurationData::kAutolayoutInfo, TKRConfigurationData::AutolayoutInfoKey::option)
            .toMap();
    };

    // The button does nothing while the organizer still lists the book's
    // photos: clicked as a person does once they are in.
    const auto clickOption = [window] {
        ASSERT_TRUE(testsupport::waitUntil([window] { return window->isCanOperateThumbnail(); }, 10000));
        QTest::mouseClick(window->setOptionButton(), Qt::LeftButton);
    };

    using OptionWindow = TKRAutolayoutSetOptionWindowController;
    // Prepared before the click, because the click does not return until the modal window has
    // closed. Setting the index alone does not emit activated in Qt, so the signal a person's
    // choice would send is emitted by hand.
    modalanswer::whenModal<OptionWindow>([](OptionWindow& options) {
        options.captionPopup()->setCurrentIndex(3);
        emit options.captionPopup()->activated(3);
        options.cancelButton()->click();
    });
    clickOption();
    // The caption was changed in the window, but Cancel has to leave both the store and the pages
    // alone.
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(storedOption().isEmpty());

    // Makes the same choice as before, so the button pressed at the end is the only difference
    // between the two passes.
    modalanswer::whenModal<OptionWindow>([](OptionWindow& options) {
        options.captionPopup()->setCurrentIndex(3);
        emit options.captionPopup()->activated(3);
        options.okButton()->click();
    });
    clickOption();
    // One in total over both passes, as the cancelled one added nothing.
    EXPECT_EQ(updates, 1);
    const QVariantMap option = storedOption();
    EXPECT_EQ(option.value(QStringLiteral("caption")).toInt(), 3);
    // The start number and the number format were not touched in the window, yet OK stores them
    // too, with the values shown there.
    EXPECT_EQ(option.value(QStringLiteral("startNum")).toString(), QStringLiteral("1"));
    EXPECT_EQ(option.value(QStringLiteral("formatNum")).toString(), QStringLiteral("#"));
}

TEST_F(OrganizerRun, APhotoTurnedInTheOrganizerPaletteIsSavedAndItsButtonOpensTheTwoStageOrganizer)
{
    launch();
    ASSERT_TRUE(newBook());
    // Two photos the organizer gave the first page.
    const auto book = delegate().getAlbumObject();
    TKRPageObject::OrganizerDataList records;
    for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) {
        auto record = std::make_shared<TKROrganizerData>();
        const QString path = writePhoto(name);
        // The original and the cache path name the same file here, so the palette can show the
        // photo without the organizer having made a copy of it.
        record->setOriginalPath(path);
        record->setCachePath(path);
        records.append(record);
    }
    book->getPageObjectAtPage(0)->setOrganizerData(records);
    book->setEditedFlag();
    const QString saved = saveAsOneFile(QStringLiteral("Photos"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    // The book is closed and opened again, so that what the palette shows comes from the saved
    // file and not from the records made above.
    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // Opened as a file, the palette shows the first page's photos.
    openFromDisk(saved);
    // The baseline before the turn: both photos upright.
    ASSERT_EQ(firstPageRotations(), (QMap<QString, qint64>{{"a.jpg", 0}, {"b.jpg", 0}}));
    DockingOrgView* pane = showOrganizerPane();
    ASSERT_NE(pane, nullptr);
    // clickPhoto finds a photo by its position, so the grid is rendered once before it is used.
    pane->orgGrid()->grab();
    EXPECT_EQ(shownNames(*pane), (QStringList{"a.jpg", "b.jpg"}));

    // b turned right with the pane's button, then File > Save.
    ASSERT_TRUE(clickPhoto(*pane, QStringLiteral("b.jpg")));
    ASSERT_TRUE(pane->turnRightButton()->isEnabled());
    QTest::mouseClick(pane->turnRightButton(), Qt::LeftButton);
    // The turn is in the book's record at once, before the save. Only the selected photo changes,
    // by 90 degrees.
    EXPECT_EQ(firstPageRotations(), (QMap<QString, qint64>{{"a.jpg", 0}, {"b.jpg", 90}}));
    choose("saveProject:");
    EXPECT_FALSE(delegate().editedFlag());
    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    openFromDisk(saved);
    EXPECT_EQ(firstPageRotations(), (QMap<QString, qint64>{{"a.jpg", 0}, {"b.jpg", 90}}));
    // Asked for again, since the book was closed and opened in between; this also waits for the
    // grid's jobs to finish.
    pane = showOrganizerPane();
    ASSERT_NE(pane, nullptr);
    QList<qint64> shownRotations;
    for (const auto& item : pane->orgGrid()->viewArray())
        shownRotations.append(item->rotate());
    // In the grid's order, a.jpg and then b.jpg: the saved rotation has to reach the items shown
    // as well as the book's records.
    EXPECT_EQ(shownRotations, (QList<qint64>{0, 90}));

    // The pane's organizer button switches the application to the two-stage organizer.
    ASSERT_TRUE(pane->transitionOrgButton()->isEnabled());
    QTest::mouseClick(pane->transitionOrgButton(), Qt::LeftButton);
    TKROrgWindowController* window = shownOrganizer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->albumObject(), delegate().getAlbumObject());
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::OrganizerMode);
    // Coming from an open book leads to two stages, unlike a new book made with the organizer.
    EXPECT_FALSE(delegate().state().isFirstDisplayThreeType());
    EXPECT_FALSE(window->isDisplayAutolayout());
    EXPECT_FALSE(pane->window()->isVisible()) << "the palettes step aside";
    EXPECT_FALSE(pageWindow().window()->isVisible());
}

namespace {

// The names of the photos on the organizer's strip page and in its photo list.
QStringList organizerStripPage(const TKROrgWindowController& window, qint64 page)
{
    QStringList names;
    const auto& pages = window.pageViewController()->thumbView()->pageAreaArray();
    // A page the strip does not have gives an empty list. An item without an original path, as one
    // built only from a file path may be, is named by that file instead.
    if (page < pages.size())
        for (const auto& item : pages.at(page)->thumbItems())
            names.append(QFileInfo(item->originalPath().isEmpty() ? item->filePath() : item->originalPath()).fileName());
    return names;
}

QStringList organizerPhotoList(const TKROrgWindowController& window)
{
    QStringList names;
    for (const QVariant& record : window.currentThumbnailInfo())
        names.append(QFileInfo(record.value<std::shared_ptr<TKROrganizerData>>()->originalPath()).fileName());
    // Sorted, so that a comparison tells which photos are listed and not in which order.
    names.sort();
    return names;
}

void settleOrganizer(TKROrgWindowController& window)
{
    // Events still queued when the first wait ends may start more work, so they are delivered and
    // the wait is repeated. Each wait has 20 seconds; running out fails the test without ending
    // it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isCanOperateThumbnail(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isCanOperateThumbnail(); }, 20000));
}

} // namespace

TEST_F(OrganizerRun, PhotosPlacedInANewBooksOrganizerReachTheBookOnNextAndComeBackAfterSaveAndOpen)
{
    launch();
    TKROrgWindowController* window = newBookInTheOrganizer();
    ASSERT_NE(window, nullptr);

    // A folder of three photos through the photo list's folder panel, two of
    // them placed on the first page.
    const QStringList photos{writePhoto(QStringLiteral("p1.jpg")), writePhoto(QStringLiteral("p2.jpg")),
                             writePhoto(QStringLiteral("p3.jpg"))};
    const QString folder = QFileInfo(photos.first()).path();
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {folder}}; });
    window->thumbViewController()->folderRefer();
    app::OpenSavePanels::RunnerHook::install({});
    settleOrganizer(*window);
    const QStringList all{"p1.jpg", "p2.jpg", "p3.jpg"};
    // All three photos have to be listed before two are placed, since the test later tells the
    // listed ones from the placed ones.
    ASSERT_EQ(organizerPhotoList(*window), all);
    // Each path gets an item of its own, and the items go in together at position 0. On an empty
    // page they therefore keep the order of the paths.
    const auto place = [&](const QStringList& paths, qint64 page) {
        TKROrgPageThumbnailView::OrgItemList items;
        for (const QString& path : paths) {
            items.append(std::make_shared<TKROrgThumbnailItem>());
            items.last()->setImageFilePath(path);
        }
        window->pageViewController()->thumbView()->insertThumbnailItems(items, page, 0);
    };
    place(photos.mid(0, 2), 0);
    ASSERT_EQ(organizerStripPage(*window, 0), (QStringList{"p1.jpg", "p2.jpg"}));
    const auto book = delegate().getAlbumObject();
    // Clears the mark that earlier steps may have left, so the edited flag found after Next has to
    // come from handing the photos over.
    book->cancelEditedFlag();

    // Next, confirmed over the three-stage display: the book takes the photos.
    scriptedUi().expectAlert(0);
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    EXPECT_EQ(delegate().orgWindowController(), nullptr);
    // The window's deletion may be waiting as a posted event. It is carried out here, so the
    // search after it does not meet a window on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownOrganizer(), nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    EXPECT_EQ(delegate().getAlbumObject(), book);
    EXPECT_EQ(firstPageRotations(), (QMap<QString, qint64>{{"p1.jpg", 0}, {"p2.jpg", 0}}));
    // The book keeps the whole photo list, p3.jpg included, while its first page holds only the
    // two photos placed there.
    EXPECT_EQ(book->organizerThumbnailDatas().size(), 3);
    EXPECT_TRUE(delegate().editedFlag()) << "what the organizer changed marks the book";
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_TRUE(pageWindow().window()->isVisible());

    // The two-stage organizer shows them again.
    const auto openTwoStage = [&] {
        // Goes by way of the main menu's organizer command and waits until the window can be
        // worked with. It uses EXPECT because it returns a pointer, which is null when no window
        // came up.
        app::MainMenu& mainMenu = services().mainMenu();
        mainMenu.validateMenu(mainMenu.menu(4));
        QAction* organizerEdit = mainMenu.item({4, 6});
        EXPECT_TRUE(organizerEdit && organizerEdit->isEnabled());
        if (organizerEdit)
            organizerEdit->trigger();
        TKROrgWindowController* shown = shownOrganizer();
        if (shown)
            settleOrganizer(*shown);
        return shown;
    };
    window = openTwoStage();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(organizerStripPage(*window, 0), (QStringList{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(organizerPhotoList(*window), all);
    // As the autolayout would be handed them: the user's files behind the placed photos.
    ASSERT_NE(delegate().orgWindowController(), nullptr);
    // Each entry joins the file name and the rotation, as in "p1.jpg 0", so one comparison covers
    // the order, the files and the turns. Without an entry for page 0, value() gives an empty
    // list.
    QStringList handed;
    for (const auto& photo : delegate().orgWindowController()->orgAllPageThumbArray().value(0))
        handed.append(QFileInfo(photo.originalPath).fileName() + QLatin1Char(' ') + QString::number(photo.rotation));
    EXPECT_EQ(handed, (QStringList{"p1.jpg 0", "p2.jpg 0"}));

    // Saved by the project task while the organizer shows, with what the
    // organizer holds: the third photo on the second page too.
    place({photos.at(2)}, 1);
    // Placing the third photo has to mark the window as edited, or the checks after the save would
    // pass without anything having been saved.
    ASSERT_TRUE(window->isEdited());
    // The second argument starts the save through the project task directly; the File menu's save
    // items are off in the two-stage organizer.
    const QString saved = saveAsOneFile(QStringLiteral("Allocated"),
                                        [&] { delegate().projectFlows().saveAsAlbumObject(); });
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_FALSE(window->isEdited());
    EXPECT_FALSE(delegate().editedFlag());

    // Its close box, with nothing left unsaved, asks nothing and hands the book back.
    const qsizetype asked = scriptedUi().alerts().size();
    window->close();
    EXPECT_EQ(scriptedUi().alerts().size(), asked);
    EXPECT_EQ(delegate().orgWindowController(), nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    EXPECT_TRUE(pageWindow().window()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened from disk while the organizer is the display, the book comes
    // into the organizer with the same photos.
    window = openTwoStage();
    ASSERT_NE(window, nullptr);
    openFromDisk(saved);
    // The book read from disk goes into the window already shown, so the old pointer remains good.
    ASSERT_EQ(shownOrganizer(), window);
    EXPECT_EQ(window->albumObject(), delegate().getAlbumObject());
    // The window lists the photos of the newly opened book, which takes time as it did for the
    // first one.
    settleOrganizer(*window);
    EXPECT_EQ(organizerStripPage(*window, 0), (QStringList{"p1.jpg", "p2.jpg"}));
    // The third photo was placed only in the organizer's strip, so finding it here shows that the
    // save took what the organizer held and not just what Next had handed to the book.
    EXPECT_EQ(organizerStripPage(*window, 1), QStringList{"p3.jpg"});
    EXPECT_EQ(organizerPhotoList(*window), all);
    EXPECT_EQ(firstPageRotations(), (QMap<QString, qint64>{{"p1.jpg", 0}, {"p2.jpg", 0}}));
}

TEST_F(OrganizerRun, PhotosDroppedOnAStripPageGiveTheLayoutPanesPageAFittingTemplateHoldingThem)
{
    launch();
    TKROrgWindowController* window = newBookInTheOrganizer();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isDisplayAutolayout());
    auto* pane = dynamic_cast<TKROrgAutolayoutPageViewController*>(window->autolayoutPageViewController());
    ASSERT_NE(pane, nullptr) << "the application gives the window its layout pane";
    TKROrgAutolayoutPageThumbnailView& layout = *pane->thumbView();
    // The drop below chooses a template at once, so the templates have to be read before it.
    layout.waitForBoxThumbnailItems();
    ASSERT_GT(layout.boxThumbItemDict()->itemCount(), 0) << "the installed templates were read";

    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(layout.pageItemCount(), book->getPageArray().size());
    TKRPageObject& first = *book->getPageArray().first();
    // The page starts without boxes, so those found after the drop come from the template the pane
    // chose.
    ASSERT_TRUE(first.boxObjectArray().isEmpty());

    const QStringList photos{writePhoto(QStringLiteral("one.jpg")), writePhoto(QStringLiteral("two.jpg")),
                             writePhoto(QStringLiteral("three.jpg"))};
    dropFiles(*window->pageViewController()->thumbView(), 0, photos);
    // The strip takes the files first, and the layout pane then gets them from the strip, so both
    // are counted to show where a failure lies.
    ASSERT_EQ(window->pageViewController()->thumbView()->thumbnailCountForPageNumber(0), 3);
    ASSERT_EQ(layout.orgPageItemAt(0)->thumbItems().size(), 3) << "the pane follows the strip";

    // Three landscape photos: the template of three landscape boxes, each holding one of them.
    EXPECT_EQ(QFileInfo(first.boxTemplateFilePath()).fileName(), "Three with one large.txt");
    QStringList shown;
    for (const auto& box : first.boxObjectArray())
        shown.append(box->imageOriginalPath());
    // Which photo goes into which box is left to the layout, so both lists are sorted before they
    // are compared.
    std::sort(shown.begin(), shown.end());
    QStringList expected = photos;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    for (const auto& photo : layout.orgPageItemAt(0)->thumbItems())
        EXPECT_TRUE(photo->isLayoutInAutolayout()) << photo->filePath().toStdString();
    // Checked on its own first, as two null pictures would pass the comparison with the page's
    // thumbnail.
    EXPECT_FALSE(layout.orgPageItemAt(0)->pagePreview().isNull());
    EXPECT_EQ(layout.orgPageItemAt(0)->pagePreview(), first.thumbnailData());
    EXPECT_TRUE(book->getPageArray().at(1)->boxObjectArray().isEmpty()) << "the other pages are left alone";
}

// A page dragged by its name band to another page's right half, in the real
// three-stage window: its photos go after that page, the drop cursor shows
// where while the drag is over the strip, and the layout pane follows.
TEST_F(OrganizerRun, APageDraggedInTheStripTakesItsPhotosAfterThePageItWasDroppedOn)
{
    launch();
    TKROrgWindowController* window = newBookInTheOrganizer();
    // layoutPaneOf accepts a null window, so the one check after it covers both the window and its
    // pane.
    TKROrgAutolayoutPageThumbnailView* layout = layoutPaneOf(window);
    ASSERT_NE(layout, nullptr) << "the three-stage window with its layout pane";
    TKROrgPageThumbnailView& strip = *window->pageViewController()->thumbView();
    // With four pages or more, pages 1 and 2 both lie between the first and the last.
    ASSERT_GE(strip.pageItemCount(), 4);
    ASSERT_TRUE(strip.canDropPageItem(1, 2)) << "two inner pages";

    const QStringList photos{writePhoto(QStringLiteral("left.jpg")), writePhoto(QStringLiteral("right.jpg"))};
    dropFiles(strip, 1, photos);
    ASSERT_EQ(strip.thumbnailCountForPageNumber(1), 2);
    ASSERT_EQ(strip.thumbnailCountForPageNumber(2), 0);

    // The payload is written for the current page, so that page is set before writePageDragPayload
    // is called.
    strip.setCurrentPageNumber(1);
    QMimeData data;
    strip.writePageDragPayload(&data);
    // The events are sent by hand and carry no source, so the strip is told that the drag began in
    // itself.
    strip.setDropSourceForTesting(&strip);
    const QRectF target = strip.pageAreaArray().at(2)->pageArea();
    // Three quarters of the width is the middle of the right half: an area from 200 to 300 gives
    // 275.
    const QPointF point(target.x() + target.width() * 0.75, target.center().y());
    QDragEnterEvent enter(point.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&strip, &enter);
    QDragMoveEvent move(point.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&strip, &move);
    EXPECT_TRUE(move.isAccepted());
    // The number is a gap between pages: gap 3 lies after page 2.
    EXPECT_EQ(strip.pageDraggedNumber(), 3) << "the cursor after the page under the mouse";
    QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&strip, &drop);
    EXPECT_TRUE(drop.isAccepted());

    EXPECT_EQ(strip.pageDraggedNumber(), -1);
    EXPECT_EQ(strip.thumbnailCountForPageNumber(1), 0);
    // Dropping page 1 into gap 3 turns the order 0, 1, 2, 3 into 0, 2, 1, 3. The photos that were
    // on page 1 are therefore on page 2 afterwards, and the current page moves with them.
    ASSERT_EQ(strip.thumbnailCountForPageNumber(2), 2);
    EXPECT_EQ(strip.currentPageNumber(), 2);
    EXPECT_TRUE(strip.isEdited());
    EXPECT_TRUE(layout->orgPageItemAt(1)->thumbItems().isEmpty());
    EXPECT_EQ(layout->orgPageItemAt(2)->thumbItems().size(), 2) << "the layout pane follows the strip";
}

TEST_F(OrganizerRun, ALayoutPanePagesLayoutButtonOpensTheChooserAndAPickLaysThePageOutAsOneUndoStep)
{
    launch();
    TKROrgWindowController* window = newBookInTheOrganizer();
    ASSERT_NE(window, nullptr);
    auto* pane = dynamic_cast<TKROrgAutolayoutPageViewController*>(window->autolayoutPageViewController());
    ASSERT_NE(pane, nullptr);
    TKROrgAutolayoutPageThumbnailView& layout = *pane->thumbView();
    layout.waitForBoxThumbnailItems();
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    TKRPageObject& first = *book->getPageArray().first();
    // The chooser's layouts are placed inside this area, so the test needs a book whose pages have
    // one.
    ASSERT_FALSE(first.getAlBoxMountAreaDict().isEmpty()) << "the installed book gives its pages an autolayout mount area";

    dropFiles(*window->pageViewController()->thumbView(), 0,
              {writePhoto(QStringLiteral("one.jpg")), writePhoto(QStringLiteral("two.jpg")),
               writePhoto(QStringLiteral("three.jpg"))});
    // The drop has already given the page a template. Its boxes are noted as the state that one
    // undo has to bring back.
    const QString before = first.boxTemplateFilePath();
    ASSERT_FALSE(before.isEmpty());
    QList<QRectF> boxesBefore;
    for (const auto& box : first.boxObjectArray())
        boxesBefore.append(box->getRect());
    // Clears the steps left by the drop. After that, a single undo that leaves nothing more to
    // undo shows that the pick made exactly one step.
    first.undoManager().removeAllActions();

    layout.grab();
    const QRectF area = layout.orgPageItemAt(0)->pageArea();
    // A click makes the page the current one and gathers its three photos, ready for the chooser.
    QTest::mouseClick(&layout, Qt::LeftButton, {}, area.center().toPoint());
    ASSERT_EQ(layout.currentPageNumber(), 0);
    ASSERT_EQ(layout.disposedThumbsArray().size(), 3);

    QString picked;
    // Both variables are filled in by the timer's function, which runs inside the chooser's modal
    // loop. They are read after the click on the layout button has returned.
    bool shown = false;
    // A timer, not a posted call: the chooser's workers hand over by posted calls.
    QTimer::singleShot(1, [&] {
        auto* chooser = dynamic_cast<TKROrgAutoSelectLayoutBoxWindow*>(QApplication::activeModalWidget());
        shown = chooser != nullptr;
        if (!chooser)
            return;
        TKROrgAutoSelectLayoutBoxThumbnailView& list = *chooser->arrowView()->thumbnailView();
        // Both the listing and the drawing of the box images have to end before the templates can
        // be counted or clicked.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !list.isListing() && !list.isMakingBoxImage(); }, 10000));
        QCoreApplication::processEvents();
        ASSERT_EQ(list.viewArray().size(), 1) << "the one template of three boxes that suit the photos";
        // Any number of boxes, as chosen in the menu.
        QComboBox* count = chooser->arrowView()->boxNumberListPopUp();
        // The first entry stands for any number of boxes. The signal is emitted by hand, as
        // setting the index does not count as a choice made in the menu.
        count->setCurrentIndex(0);
        emit count->activated(0);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !list.isMakingBoxImage(); }, 10000));
        QCoreApplication::processEvents();
        for (const auto& item : list.viewArray()) {
            if (QFileInfo(item->filePath()).fileName() != QLatin1String("Two side by side.txt"))
                continue;
            picked = item->filePath();
            // Straight to the list: its cell may lie beyond the visible part.
            const QPointF at = item->thumbnailDisps().backRect.center();
            // A press and a release at the same point make one click. With the release no button
            // is held any more, which its last button argument has to say.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, list.mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&list, &click);
            }
            break;
        }
        // A pick may already have closed the chooser. If it is still open it is closed here, or
        // its modal loop would keep the click below from returning.
        if (chooser->isVisible())
            chooser->done(0);
    });
    // Returns only when the chooser is closed, so the timer set above has done its work by then.
    QTest::mouseClick(&layout, Qt::LeftButton, {}, layout.changeLayoutButtonArea(area).center().toPoint());
    ASSERT_TRUE(shown) << "the button opens the chooser modally";
    ASSERT_FALSE(picked.isEmpty()) << "any number of boxes offers the two-box template";
    EXPECT_EQ(first.boxTemplateFilePath(), picked);
    EXPECT_EQ(layout.currentPageNumber(), 0) << "the page stays current";
    // Two boxes for three photos: both are filled, and one photo stays without a place, which the
    // count below looks for.
    EXPECT_EQ(first.boxObjectArray().size(), 2);
    for (const auto& box : first.boxObjectArray())
        EXPECT_TRUE(box->hasImage()) << "the photos are poured into the new boxes";
    const auto& photos = layout.orgPageItemAt(0)->thumbItems();
    EXPECT_EQ(std::count_if(photos.begin(), photos.end(), [](const auto& photo) { return !photo->isLayoutInAutolayout(); }),
              1)
        << "the strip marks the photo left over";

    // One step has to undo the new template, its boxes and the photos poured into them together.
    first.undoManager().undo();
    QList<QRectF> boxesAfterUndo;
    for (const auto& box : first.boxObjectArray())
        boxesAfterUndo.append(box->getRect());
    EXPECT_EQ(boxesAfterUndo, boxesBefore) << "one undo step brings back the layout before the chooser";
    EXPECT_FALSE(first.undoManager().canUndo());
}

TEST_F(OrganizerRun, EditDeleteOfTheOrganizersMenuRowRemovesTheSelectedPhotosOfTheFocusedList)
{
    QStringList photos;
    TKROrgWindowController* window = organizerListing({"d1.jpg", "d2.jpg"}, photos);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(organizerPhotoList(*window), (QStringList{"d1.jpg", "d2.jpg"}));

    TKROrgThumbnailModeView* list = window->thumbViewController()->selectedThumbnailModeView();
    ASSERT_NE(list, nullptr);
    TKROrgBaseThumbnailView* grid = nullptr;
    // Looks through the child widgets by cast. The loop stops at the first grid, and the pointer
    // ends up null when no child is one.
    for (auto* candidate : list->modeWidget()->findChildren<QWidget*>())
        if ((grid = dynamic_cast<TKROrgBaseThumbnailView*>(candidate)))
            break;
    ASSERT_NE(grid, nullptr);
    QAction* remove = window->orgMenuItem(2, 6);
    // Emitting aboutToShow makes the Edit menu validate its items, so the answer reflects the
    // focus and the selection at this moment.
    const auto offered = [&] {
        emit window->orgMenu(2)->aboutToShow();
        return remove->isEnabled();
    };
    grid->setFocus();
    // The grid has the focus already, so the empty selection is what keeps the command off.
    EXPECT_FALSE(offered()) << "nothing selected";
    list->selectThumbnail({photos[0]});
    ASSERT_TRUE(offered());
    remove->trigger();
    // The photo list is worked on after the command returns, so the test waits before it reads the
    // names.
    settleOrganizer(*window);
    EXPECT_EQ(organizerPhotoList(*window), QStringList{"d2.jpg"});
    EXPECT_TRUE(QFileInfo::exists(photos[0])) << "the list lets the photo go, the file stays";

    // Without the focus in a list the command has nothing to act on.
    list->selectThumbnail({photos[1]});
    // The remaining photo stays selected and only the focus moves, so the focus alone has to
    // switch the command off.
    window->nextButton()->setFocus();
    EXPECT_FALSE(offered());
}

TEST_F(OrganizerRun, TheInformationPaneShowsThePreviewOfTheSelectedPhotoNotOfTheOneLeft)
{
    QStringList photos;
    TKROrgWindowController* window = organizerListing({"i1.jpg", "i2.jpg"}, photos);
    ASSERT_NE(window, nullptr);
    TKROrgThumbnailModeView* list = window->thumbViewController()->selectedThumbnailModeView();
    ASSERT_NE(list, nullptr);
    const TKROrgImageInfoMainView& preview = *window->imageInfoController()->imageView()->imageInfoView();
    // The size writePhoto gives its pictures. A preview of this size shows that a real photo has
    // arrived.
    const QSize photoSize(60, 40);

    // As the grid reports a selection the user made.
    const auto select = [&](const QString& photo) {
        // selectThumbnail sets the selection in the list, and the controller is then told of it by
        // hand, with the photos the list says are selected.
        list->selectThumbnail({photo});
        window->thumbViewController()->selectedThumbnails(list->selectedThumbnail());
    };
    select(photos[0]);
    // The first photo's preview has to be in before the second is chosen, so that there is an
    // earlier photo for a late preview to belong to.
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.previewImage().size() == photoSize; }, 20000));

    // The next photo is chosen; a preview of the one left, handed on late from
    // the list's preview thread, does not stand for it.
    select(photos[1]);
    // Posts from another thread, as the preview thread does. The path names the photo left, and
    // the 7 by 5 image has a size no real preview here has, so it can be recognised if it is shown
    // by mistake.
    std::thread late([&] {
        platform::NotificationCenter::defaultCenter().post(
            organizer::kOrgPreviewImageCreated, window->thumbViewController(),
            {{organizer::kOrgImageKey, QImage(7, 5, QImage::Format_RGB32)}, {organizer::kOrgFilePathKey, photos[0]}});
    });
    // The thread uses the test's variables by reference, so it has to end before they go. After
    // the join the notification has been posted, and processEvents delivers what it queued for
    // this thread.
    late.join();
    QCoreApplication::processEvents();
    EXPECT_NE(preview.previewImage().size(), QSize(7, 5));
    // Turning the late preview away must not stop the right one: the selected photo's own preview
    // still has to be there in the end.
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.previewImage().size() == photoSize; }, 20000));
}

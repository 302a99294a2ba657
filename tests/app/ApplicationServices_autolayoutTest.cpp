/*
 * Drives the application as a user would, from opening the autolayout window on a new book, an
 * open book or a template to finishing or cancelling, and compares what the book holds afterwards.
 * A test launches the application, opens the window through a command, lets the photo pane's
 * worker finish, then clicks real widgets and reads the result from the delegate's current book.
 * Answers to alerts, file panels and modal windows have to be set before the click or command that
 * raises them, because that call returns only once they are answered. Thumbnails and page contents
 * arrive later, so they are polled with waitUntil(). The fixture's helpers look up the window and
 * the book anew at each call, which keeps them right when a command replaces the book.
 */
#include "EndToEndRun.h"
#include "ModalAnswer.h"

#include "app/services/AppAutolayoutServices.h"
#include "autolayout/AutolayoutKeys.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKROpenTemplateWindowController.h"
#include "app/windows/TKRProjectPropertyPanelController.h"
#include "autolayout/TKRAutolayoutImageInfoKeywordTabView.h"
#include "autolayout/TKRAutolayoutImageInfoViewController.h"
#include "autolayout/TKRAutolayoutImageView.h"
#include "autolayout/TKRAutolayoutSetOptionWindowController.h"
#include "autolayout/TKRAutolayoutSetWindowController.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailViewController.h"
#include "autolayout/TKRAutolayoutWindow.h"
#include "catalogue/TKRAutoLayoutBookSpecUtilty.h"
#include "editors/ListTableView.h"
#include "foundation/IslFilter.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest/QTest>

namespace {

using endtoend::EndToEnd;

// Runs of the autolayout window through the real delegate, services and windows.
class AutolayoutRun : public EndToEnd {
protected:
    void TearDown() override
    {
        // The window goes while the commands its menu reaches still exist.
        delegate().releaseAutolayoutWindowController();
        // Objects given to deleteLater() live until their DeferredDelete event is delivered. The
        // null receiver delivers these events for all objects now, so nothing of the window
        // outlives the base class's teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndToEnd::TearDown();
    }

    // The window's buttons do nothing while its photo pane still reads the
    // book's photos: clicked as a person does once they are in.
    void clickOnceReady(QAbstractButton* button)
    {
        // A failed ASSERT returns from this helper only: the button stays unclicked and the
        // calling test goes on to its next line, where its own checks then fail.
        auto* controller = delegate().autolayoutWindowController();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([controller] { return controller->isCanOperateThumbnail(); }, 20000));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static TKRAutolayoutWindow* shownAutolayout()
    {
        // Hidden windows are passed over, so a window that exists but was never shown counts as
        // none. With several visible ones the first in Qt's list wins.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<TKRAutolayoutWindow*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    // The window's widgets of a class without meta-object of its own.
    template <class Widget>
    static QList<Widget*> widgetsOf(TKRAutolayoutWindow& window)
    {
        // findChildren() selects by meta-object, and a class without its own would be looked up
        // under its base class. So every descendant widget is listed and dynamic_cast decides;
        // objects of derived classes are found too, the window itself is not.
        QList<Widget*> found;
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (auto* typed = dynamic_cast<Widget*>(widget))
                found.append(typed);
        return found;
    }
    static TKRAutolayoutThumbnailViewController* photoPane(TKRAutolayoutWindow& window)
    {
        const auto panes = widgetsOf<TKRAutolayoutThumbnailViewController>(window);
        return panes.isEmpty() ? nullptr : panes.first();
    }
    // The item of the window's menu row with the text of the key.
    static QAction* menuItem(TKRAutolayoutWindow& window, const char* titleKey)
    {
        // Goes one level deep: titles without a menu are skipped and submenus are not entered. The
        // text has to equal the localized string exactly, and the first match is returned.
        for (QAction* menu : window.menuBar()->actions())
            if (menu->menu())
                for (QAction* item : menu->menu()->actions())
                    if (item->text() == platform::localized(titleKey))
                        return item;
        return nullptr;
    }
    static QPushButton* barButton(TKRAutolayoutWindow& window, const char* titleKey)
    {
        // QPushButton has its own meta-object, so findChildren() can select it directly. The
        // buttons are told apart by tool tip, again as an exact match with the localized text.
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->toolTip() == platform::localized(titleKey))
                return button;
        return nullptr;
    }
    static QStringList bannerTexts(TKRAutolayoutWindow& window)
    {
        QStringList texts;
        for (const TKRAutolayoutImageView* banner : widgetsOf<TKRAutolayoutImageView>(window))
            texts.append(banner->text());
        return texts;
    }

    // The window is open once its photo pane has read the book's photos: its
    // worker started while the window opened, and until it ends the window's
    // and the pane's commands do nothing.
    bool newAutolayoutBook()
    {
        // The first callback gives the command, the second answers the pane that asks for the new
        // book. When this fails the method returns at once, without looking for a controller or
        // waiting for the photos.
        if (!runfixture::RunTest::runNewBookWindow(
                [&] { choose("createNewProjectByAutolayout:"); },
                [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }))
            return false;
        auto* controller = delegate().autolayoutWindowController();
        return controller
               && testsupport::waitUntil([controller] { return controller->isCanOperateThumbnail(); }, 20000);
    }

    // After the launch, a new book in the autolayout window; none when it did not show.
    TKRAutolayoutWindow* launchWithNewAutolayoutBook()
    {
        launch();
        return newAutolayoutBook() ? shownAutolayout() : nullptr;
    }

    // Photos of distinct colours in the sandbox.
    static QStringList writePhotos(const QStringList& names)
    {
        const QString folder = testsupport::sandboxDir() + QStringLiteral("/Photos");
        // All calls share this folder and mkpath() accepts one that exists already. A name used
        // twice in a test overwrites the earlier photo, so photos meant to be separate need
        // different names.
        QDir().mkpath(folder);
        QStringList paths;
        const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (qsizetype i = 0; i < names.size(); ++i) {
            QImage image(60, 40, QImage::Format_RGB32);
            // The colours repeat after four and start again with each call: of five names the
            // fifth is red like the first, and a single photo written by a later call is red too.
            image.fill(colours[i % 4]);
            paths.append(folder + QLatin1Char('/') + names.at(i));
            // EXPECT rather than ASSERT, since googletest's fatal checks compile only in functions
            // that return void.
            EXPECT_TRUE(image.save(paths.last(), "JPEG"));
        }
        return paths;
    }

    // The photos chosen with the pane's file button, in the open panel. The
    // button does nothing while the pane's worker runs: clicked once it ended.
    static void addThroughPanel(TKRAutolayoutThumbnailViewController& pane, const QStringList& paths)
    {
        ASSERT_TRUE(testsupport::waitUntil([&] { return pane.isCanOperateThumbnail(); }, 20000));
        bool asked = false;
        // The hook answers the panel with the given paths while the click below is still running.
        // It refers to the locals asked and paths, so it must not stay installed after this method
        // returns.
        app::OpenSavePanels::RunnerHook::install([&](QFileDialog&) {
            asked = true;
            return app::OpenSavePanels::RunResult{true, paths};
        });
        QTest::mouseClick(pane.fileReferButton(), Qt::LeftButton);
        // Cleared before the check of asked: a failed ASSERT leaves the method at once and would
        // otherwise leave a hook that points at dead locals.
        app::OpenSavePanels::RunnerHook::install({});
        ASSERT_TRUE(asked) << "the file button was not taken";
        // Two conditions end the wait: the pane takes commands again and no image is left in the
        // queue's reading list. The pages may still be without the new photos then, so callers
        // that need them there wait for placedPhotos() separately.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return pane.isCanOperateThumbnail() && pane.pathQueue().readImageItemArray().isEmpty(); }, 20000));
    }

    // The window's picture button with that tool tip.
    static QAbstractButton* pictureButton(TKRAutolayoutWindow& window, const char* tipKey)
    {
        for (MouseOverButton* button : widgetsOf<MouseOverButton>(window))
            if (button->toolTip() == platform::localized(tipKey))
                return button;
        return nullptr;
    }

    // The open book's first pages.
    TKRAlbumObject::PageList firstPages(qsizetype pages)
    {
        // The book is fetched at each call, so a poll sees the book that is open at that moment.
        // mid() stops at the end of the list, so asking for more pages than there are gives those
        // that exist, and without a book the result is empty.
        const auto book = delegate().getAlbumObject();
        return book ? book->getPageArray().mid(0, pages) : TKRAlbumObject::PageList();
    }

    // The texts on the open book's first pages, page by page.
    QStringList pageTexts(qsizetype pages)
    {
        // Counts text objects, not characters: one with an empty text still adds an entry. Within
        // a page the order is that of its object array.
        QStringList texts;
        for (const auto& page : firstPages(pages))
            for (const auto& object : page->getObjectArray())
                if (const auto text = std::dynamic_pointer_cast<TKRTextObject>(object))
                    texts.append(text->text());
        return texts;
    }

    // The source of each photo box of the open book's first pages, page by page.
    QStringList placedPhotos(qsizetype pages)
    {
        // Boxes without an image add nothing, so the size of the result is the number of filled
        // boxes, and a photo used in two boxes is listed twice. The folder is cut off, which lets
        // tests compare with the bare names they gave to writePhotos().
        QStringList placed;
        for (const auto& page : firstPages(pages))
            for (const auto& box : page->boxObjectArray())
                if (box->hasImage())
                    placed.append(QFileInfo(box->imageOriginalPath()).fileName());
        return placed;
    }
};

} // namespace

TEST_F(AutolayoutRun, ANewBookByAutolayoutFinishedTakesThePhotosIntoTheChosenPageCount)
{
    launch();
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::AutolayoutMode);
    const auto made = delegate().getAlbumObject();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(delegate().autolayoutCacheManager(), nullptr);

    // The shipped layout set gives every page of the fresh install its boxes.
    EXPECT_TRUE(bannerTexts(*window).contains("Basic"));
    // Done before any photo is added, so the boxes seen here come from the layout set and not from
    // placing photos.
    for (const auto& page : made->getPageArray())
        EXPECT_FALSE(page->boxObjectArray().isEmpty()) << page->getPageName().toStdString();

    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    addThroughPanel(*pane, writePhotos({"a.jpg", "b.jpg", "c.jpg"}));
    // The pane being ready does not mean the pages are filled, so the placement is waited for by
    // itself. With three photos in all, a size of 3 means that each has its box within the first
    // three pages.
    ASSERT_TRUE(testsupport::waitUntil([&] { return placedPhotos(3).size() == 3; }, 20000));
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    const QString step = delegate().autolayoutWindowController()->getSelectXmlPageSet();
    EXPECT_EQ(step, "p24") << "three photos fit the first page count";

    // Next, and OK to the question: the book takes the step's page count and
    // opens at its first page with the photos.
    scriptedUi().expectAlert(0);
    QTest::mouseClick(barButton(*window, "STR_AUTO_NEXT_BTN"), Qt::LeftButton);
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_AUTO_WARNING_IMAGE_NOT_ENOUGH"));
    // The controller is already gone when the click returns, so the window and pane pointers from
    // above are not used from here on.
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    // Fetched again instead of reading the earlier pointer: what counts is the book the
    // application holds now that the autolayout has ended.
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getPageArray().size(), 25) << "the cover and 24 pages";
    EXPECT_EQ(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes).value(settings::kPageKey),
              "p24");
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    // The document's window controllers may come after the click has returned. pageWindow() is
    // asked only once there is one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !TKRDocument::existingDocument()->windowControllers().isEmpty(); }));
    EXPECT_EQ(pageWindow().activePage(), 0);
    EXPECT_TRUE(pageWindow().window()->isVisible());
}

TEST_F(AutolayoutRun, WithABookOpenCancelBringsItBackUnedited)
{
    launch();
    ASSERT_TRUE(newBook());
    // The rectangle marks this book: at the end, page zero must hold exactly one object of that
    // type. It is also no photo box, so it does not bring up the question asked for books with
    // photos.
    drawRectangle();
    // Saving clears the edited flag, which is the state the test wants back. Without it, an
    // unedited book after the cancel could not be told from one that was changed before.
    const QString saved = saveAsOneFile(QStringLiteral("Kept"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    const auto old = delegate().getAlbumObject();
    // Kept from before the autolayout starts, for a comparison after the cancel: the defaults have
    // to describe the old book's product again, not only the old book object be back.
    const QVariantMap oldProduct = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    ASSERT_FALSE(delegate().editedFlag());

    // No photo boxes on its pages: no question before the window opens.
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_NE(delegate().getAlbumObject(), old);
    EXPECT_FALSE(pageWindow().window()->isVisible());

    // The alert list was checked to be empty just above, so the size of one after the click counts
    // the cancel's question alone.
    scriptedUi().expectAlert(0);
    QTest::mouseClick(barButton(*window, "STR_AUTO_CANCEL_BTN"), Qt::LeftButton);
    EXPECT_EQ(scriptedUi().alerts().size(), 1) << "a new book: the cancel is confirmed";
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject(), old);
    EXPECT_EQ(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes), oldProduct);
    EXPECT_FALSE(delegate().editedFlag());
    EXPECT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::DocumentMode);
    EXPECT_TRUE(testsupport::waitUntil([&] { return pageWindow().window()->isVisible(); }));
}

TEST_F(AutolayoutRun, ABookWithPhotosIsAskedAboutAndItsPhotosComeIntoTheAutolayout)
{
    launch();
    ASSERT_TRUE(newBook());
    const QStringList photos = writePhotos({"p.jpg", "q.jpg"});
    const auto book = delegate().getAlbumObject();
    for (const QString& photo : photos) {
        auto box = std::make_shared<TKRBoxObject>();
        // Both boxes get the same rectangle, as only their photos matter here. The order in which
        // they are added does matter: the pane is expected to list the photos in the order of this
        // loop.
        box->setRect(QRectF(10000, 10000, 40000, 30000));
        box->setImagePath(photo);
        book->getPageArray().at(1)->addObjectNotUpdate(box);
    }

    // The warning's Cancel leaves the book as it was.
    scriptedUi().expectAlert(1);
    choose("createNewProjectByAutolayout:");
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, platform::localized("STR_AUTO_MESSAGE_FROM_MAIN_TRANSITION"));
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject(), book);

    // Tool > the autolayout on this book: the book is made again for it with
    // its own product, and its photos are the autolayout's.
    scriptedUi().expectAlert(0);
    QAction* edit = services().mainMenu().item({4, 7});
    ASSERT_NE(edit, nullptr);
    // The item's enabled state is brought up to date by validating its menu, which no one opens in
    // this test. It is checked before trigger(), since Qt ignores a trigger on an action that was
    // explicitly disabled.
    services().mainMenu().validateMenu(services().mainMenu().menu(4));
    ASSERT_TRUE(edit->isEnabled());
    edit->trigger();
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::AutolayoutMode);
    EXPECT_NE(delegate().getAlbumObject(), book);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    // Readiness alone could also hold with an empty list, so the wait asks for the book's two
    // photos as well.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return pane->isCanOperateThumbnail() && pane->currentThumbnailInfo().size() == 2; }, 20000));
    QStringList listed;
    for (const auto& record : pane->currentThumbnailInfo())
        listed.append(record->originalPath());
    EXPECT_EQ(listed, photos);

    // The window's File menu runs the application's commands under its rules.
    QMenu* file = nullptr;
    for (QAction* title : window->menuBar()->actions())
        if (title->text() == platform::localized("STR_AUTO_MENU_FILE"))
            file = title->menu();
    ASSERT_NE(file, nullptr);
    // The menu is not really opened, so its signal is sent by hand to have the items enabled or
    // disabled as they would be on opening.
    emit file->aboutToShow();
    // Items are keyed by object name, which holds the command. value() gives false for a name that
    // is not in the map, so the two checks for true also prove that those items exist.
    QMap<QString, bool> enabled;
    for (QAction* item : file->actions())
        if (!item->isSeparator() && !item->objectName().isEmpty())
            enabled.insert(item->objectName(), item->isEnabled());
    EXPECT_TRUE(enabled.value("createNewProject:"));
    EXPECT_TRUE(enabled.value("openBookPropertyForAuto:"));
    EXPECT_FALSE(enabled.value("saveProject:")) << "nothing is saved while the autolayout runs";
}

TEST_F(AutolayoutRun, WhileThePhotoListIsReadTheWindowsMenuOffersNoCommandNotEvenQuit)
{
    TKRAutolayoutWindow* window = launchWithNewAutolayoutBook();
    ASSERT_NE(window, nullptr);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    // The application's items of the window's menus, by the text their menus show.
    QList<QMenu*> commandMenus;
    for (const char* title : {"STR_AUTO_MENU_FILE", "STR_AUTO_MENU_M_HELP"})
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == platform::localized(title))
                commandMenus.append(menu->menu());
    // The application's own menu is taken by its position, the other two by title. One plus two
    // makes the three asserted next, so a title that is missing or matches twice is noticed.
    commandMenus.prepend(window->menuBar()->actions().first()->menu());
    ASSERT_EQ(commandMenus.size(), 3);
    // Sends each menu's signal again on every call, so the result shows the state at that moment
    // and can be compared before, during and after the reading.
    const auto enabledItems = [&commandMenus] {
        QStringList enabled;
        for (QMenu* menu : std::as_const(commandMenus)) {
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && item->isEnabled() && !item->objectName().isEmpty())
                    enabled.append(item->objectName());
        }
        return enabled;
    };
    // Shows that the items are normally enabled. Without this, the empty list expected during the
    // reading could come from menus that never offer anything.
    ASSERT_TRUE(enabledItems().contains("terminate:"));

    // The photos' worker waits for this thread to take each photo: it is at
    // work until the event loop runs again.
    pane->pathQueue().addImages(writePhotos({"a.jpg", "b.jpg"}));
    pane->pathQueue().operateThumbnailItem();
    ASSERT_FALSE(pane->isCanOperateThumbnail());
    // The signals sent by hand and sendEvent() run directly in this thread, so the worker is still
    // busy for all checks down to the quit item. A wait or processEvents() in between would let it
    // finish and spoil them.
    EXPECT_EQ(enabledItems(), QStringList());
    // Qt sends ShortcutOverride before it matches a key with a shortcut. Sent by hand, it tests
    // the path on which Ctrl+Q arrives with no menu opened first.
    QKeyEvent quit(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(window, &quit);
    QAction* quitItem = window->findChild<QAction*>(QStringLiteral("terminate:"));
    ASSERT_NE(quitItem, nullptr);
    EXPECT_FALSE(quitItem->isEnabled()) << "its key is refused as well";

    // Photos added meanwhile with the file button are taken once the list is in.
    addThroughPanel(*pane, writePhotos({"c.jpg"}));
    // Two photos from the queue and one from the panel make three: the second request neither
    // replaced the first list nor was dropped.
    EXPECT_EQ(pane->pathQueue().thumbFilePathArray().size(), 3)
        << pane->pathQueue().thumbFilePathArray().join(QStringLiteral(", ")).toStdString();
    const QStringList free = enabledItems();
    for (const char* action : {"terminate:", "showAbout:", "createNewProject:", "openProject:", "closeProject:",
                               "openBookPropertyForAuto:", "showOnlineHelp:"})
        EXPECT_TRUE(free.contains(action)) << action;
}

TEST_F(AutolayoutRun, TheBookPropertiesOfTheWindowsMenuShowThePageCountOfTheChosenStep)
{
    TKRAutolayoutWindow* window = launchWithNewAutolayoutBook();
    ASSERT_NE(window, nullptr);
    const QString step = delegate().autolayoutWindowController()->getSelectXmlPageSet();
    ASSERT_FALSE(step.isEmpty());
    const std::optional<QString> raw = TKRAutoLayoutBookSpecUtilty().getBookPageRaw(step);
    ASSERT_TRUE(raw.has_value());
    // Otherwise the panel would show the same count without the step.
    ASSERT_NE(*raw, platform::UserDefaults::standard().dictionary(foundation::kBookAttributes).value(settings::kPageValue));

    QAction* property = menuItem(*window, "STR_AUTO_MENU_PROPERTY");
    ASSERT_NE(property, nullptr);
    // The item's parent is its menu, and the signal updates the item's state as an opening would.
    // trigger() needs it enabled.
    emit qobject_cast<QMenu*>(property->parent())->aboutToShow();
    ASSERT_TRUE(property->isEnabled());
    QString shownPage;
    // Registered before the trigger because the panel is modal: trigger() returns only after the
    // panel has closed. The text is copied out inside the callback, while the panel still exists.
    modalanswer::whenModal<TKRProjectPropertyPanelController>([&](TKRProjectPropertyPanelController& panel) {
        shownPage = panel.pageText()->text();
        panel.okButton()->click();
    });
    property->trigger();
    EXPECT_EQ(shownPage, TKRSystemValues::sharedInstance().stringFromCharset(*raw));
}

TEST_F(AutolayoutRun, TheExpandViewShowsThePhotoFittedAndAKeywordAddedBesideReachesTheFileAndThePhotoLine)
{
    TKRAutolayoutWindow* window = launchWithNewAutolayoutBook();
    ASSERT_NE(window, nullptr);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    EXPECT_GE(pane->height(), 290) << "without a stored divider the photos keep the upper area's 300 points";
    const QStringList photos = writePhotos({"x.jpg", "y.jpg"});
    addThroughPanel(*pane, photos);
    TKRAutolayoutThumbnailAllModeView& grid = *pane->allModeView();
    ASSERT_EQ(grid.viewArray().size(), 2);
    // The point comes from the cell's own rectangle, so the click follows the grid's layout.
    // Selecting the first photo decides which picture the expand view shows and which file the
    // keyword pane edits below.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.viewArray().at(0)->thumbnailDisps().backRect.center().toPoint());
    ASSERT_EQ(pane->selectedThumbnailModeView()->selectedFilePathArray(), QStringList{photos[0]});

    QAction* expandItem = menuItem(*window, "STR_AUTO_MENU_EXPAND_VIEW");
    ASSERT_NE(expandItem, nullptr);
    expandItem->trigger();
    EXPECT_EQ(pane->shownTab(), TKRAutolayoutThumbnailViewController::kExpandMode);
    const auto expands = widgetsOf<TKRAutolayoutThumbnailExpandModeView>(*window);
    ASSERT_EQ(expands.size(), 1);
    TKRAutolayoutThumbnailExpandModeView& expand = *expands.first();
    EXPECT_TRUE(expand.isVisible());
    EXPECT_TRUE(expand.thumbScrollView()->isVisible()) << "the strip under the picture";
    EXPECT_EQ(expand.strip()->viewArray().size(), 2);
    TKRAutolayoutThumbnailExpandImageView& picture = *expand.imageView();
    // The picture is loaded after the view is shown; its size and fitted rectangle say nothing
    // until the image is there.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !picture.image().isNull(); }, 20000));
    EXPECT_EQ(picture.image().size(), QSize(60, 40));
    EXPECT_TRUE(picture.isFit());
    const QRectF fitted = picture.ciImageRect(true);
    // The margin of 20 is checked with half a point to spare for rounding. In a view of 400 by 300
    // the photo of 60 by 40 would grow six times to 360 by 240, inside the 361 by 261 allowed
    // here.
    EXPECT_TRUE(QRectF(picture.rect()).adjusted(19.5, 19.5, -19.5, -19.5).contains(fitted)) << "fitted, 20 points free";
    EXPECT_GT(fitted.width(), 60) << "enlarged to fit";

    // The information pane beside the photos edits the photo's own file.
    const auto infos = widgetsOf<TKRAutolayoutImageInfoViewController>(*window);
    ASSERT_EQ(infos.size(), 1);
    TKRAutolayoutImageInfoKeywordView& keywords = *infos.first()->keywordView()->keywordView();
    ASSERT_EQ(keywords.filePath(), photos[0]);
    keywords.addFromComboBox()->setEditText(QStringLiteral("harbour"));
    QTest::mouseClick(keywords.addKeywordButton(), Qt::LeftButton);
    // The file is read right after the click, so the keyword must be written by then. The photo
    // line in the grid follows later and is polled.
    EXPECT_EQ(IslFilter::IPTCRecord(photos[0]), QStringList{"harbour"});
    const auto photoLine = [&]() -> QString {
        // Looks the photo up by path on every poll and gives an empty text when it is not listed,
        // so the wait simply goes on.
        for (const auto& photo : *grid.thumbArray())
            if (photo->filePath() == photos[0])
                return grid.keywordString(*photo);
        return {};
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return photoLine() == QLatin1String("harbour"); }, 20000))
        << photoLine().toStdString();
}

TEST_F(AutolayoutRun, APhotoTurnedRightInThePhotoPaneStandsTurnedClockwiseInItsCell)
{
    TKRAutolayoutWindow* window = launchWithNewAutolayoutBook();
    ASSERT_NE(window, nullptr);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    // Red on the left half, blue on the right.
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/Turned");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/halves.jpg");
    QImage halves(120, 80, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            halves.setPixelColor(x, y, Qt::red);
    // JPEG changes colours slightly, above all where red meets blue. Hence the high quality here
    // and the wide limits of 150 and 110 in the colour checks below.
    ASSERT_TRUE(halves.save(path, "JPEG", 95));
    addThroughPanel(*pane, {path});
    TKRAutolayoutThumbnailAllModeView& grid = *pane->allModeView();
    ASSERT_EQ(grid.viewArray().size(), 1);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.viewArray().at(0)->thumbnailDisps().backRect.center().toPoint());
    QTest::mouseClick(pane->turnRightButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return pane->isCanOperateThumbnail() && grid.viewArray().at(0)->rotate() == 90; }, 20000));

    // A quarter turn clockwise on the screen brings the left half to the top.
    const QRectF drawn =
        foundation::photogrid::drawnImageRect(grid.viewArray().at(0)->thumbnailDisps().thumbRect, grid.infoHeight());
    const QImage shot = grid.grab().toImage();
    // Samples lie on the vertical line through the picture's centre, a quarter of its width away:
    // 30 points up and down for a width of 120, clear of the border between the colours. A turn to
    // the left would put blue on top and fail both checks.
    const auto at = [&](double dy) { return shot.pixelColor((drawn.center() + QPointF(0, dy)).toPoint()); };
    const auto reddish = [](const QColor& c) { return c.red() > 150 && c.blue() < 110; };
    const auto bluish = [](const QColor& c) { return c.blue() > 150 && c.red() < 110; };
    EXPECT_TRUE(reddish(at(-drawn.width() / 4))) << "above the centre";
    EXPECT_TRUE(bluish(at(drawn.width() / 4))) << "below the centre";
}

TEST_F(AutolayoutRun, TheOptionWindowsOkRefillsThePagesWithNumberedCaptionsAndCancelChangesNothing)
{
    launch();
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    addThroughPanel(*pane, writePhotos({"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return placedPhotos(3).size() == 3; }, 20000));
    ASSERT_TRUE(pageTexts(3).isEmpty());
    QAbstractButton* option = pictureButton(*window, "STR_AUTO_SET_OPTION");
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->isEnabled());

    using OptionWindow = TKRAutolayoutSetOptionWindowController;
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so it
    // is sent by hand. Both runs make the same change and differ only in the button that ends the
    // window.
    const auto numberedCaptions = [](OptionWindow& options, QAbstractButton* end) {
        options.captionPopup()->setCurrentIndex(3);
        emit options.captionPopup()->activated(3);
        end->click();
    };
    modalanswer::whenModal<OptionWindow>([&](OptionWindow& options) { numberedCaptions(options, options.cancelButton()); });
    clickOnceReady(option);
    // After Cancel there is no change to wait for. Running the events already queued gives a
    // wrongly posted refill the chance to show before the checks that nothing changed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pageTexts(3).isEmpty());
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

    modalanswer::whenModal<OptionWindow>([&](OptionWindow& options) { numberedCaptions(options, options.okButton()); });
    clickOnceReady(option);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pageTexts(3).size() == 3; }, 20000));
    EXPECT_EQ(pageTexts(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(placedPhotos(3), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(AutolayoutRun, ASetChosenInTheChoiceWindowLaysThePagesOut)
{
    launch();
    ASSERT_TRUE(newAutolayoutBook());
    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(bannerTexts(*window).contains("Basic"));

    // A set the user saved, whose pages take four photos each; the choice
    // window reads the sets afresh.
    QByteArray four = "[information]\nboxid = PHOTO\n";
    // Four columns side by side, each 25 wide: n = 1 runs from 0 to 24, n = 2 from 25 to 49 and n
    // = 4 from 75 to 99, all over the full height from 0 to 100.
    for (int n = 1; n <= 4; ++n)
        four += QStringLiteral("\n[num%1]\nfit = false\noffset = 1\nrotate = 0.0\nx1 = %2\nx2 = %3\ny1 = 0.0\ny2 = 100.0\n")
                    .arg(n)
                    .arg((n - 1) * 25)
                    .arg(n * 25 - 1)
                    .toUtf8();
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::layoutSetCustomRootFolderPath() + "/Fours.xml",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout-set booktype=\"ALL\" "
                                       "size=\"ALL\">\n<name>Fours</name>\n<item id=\"_PAGE\" id-matching=\"part\">\n"
                                           + four + "</item>\n</layout-set>"));
    QAbstractButton* choose = pictureButton(*window, "STR_AUTO_SELECT_LAYOUT");
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(choose->isEnabled());

    using SetWindow = TKRAutolayoutSetWindowController;
    QStringList rows;
    modalanswer::whenModal<SetWindow>([&](SetWindow& sets) {
        rows = sets.saveListNameArray();
        // The separator takes up a row of its own, so the index in the name list is also the table
        // row: "Fours" is row 2 here. The names are copied out to be compared after the window has
        // closed.
        sets.tableView()->selectRow(int(rows.indexOf("Fours")));
        sets.okButton()->click();
    });
    clickOnceReady(choose);
    EXPECT_EQ(rows, (QStringList{"Basic", SetWindow::kSeparatorText, "Fours"}));
    EXPECT_TRUE(bannerTexts(*window).contains("Fours"));
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    // The set describes only pages whose id contains _PAGE, so others, such as a cover, are
    // skipped. The count makes sure that the loop has checked at least one page.
    int inner = 0;
    for (const auto& page : book->getPageArray()) {
        if (!page->getPageFileId().contains("_PAGE"))
            continue;
        ++inner;
        EXPECT_EQ(page->boxObjectArray().size(), 4) << page->getPageName().toStdString();
    }
    EXPECT_GT(inner, 0);
}

TEST_F(AutolayoutRun, ATemplateOpenedForTheAutolayoutContinuesInItsWindowWithTheTemplatesBook)
{
    launch();
    ASSERT_TRUE(newBook());
    const auto made = delegate().getAlbumObject();
    ASSERT_NE(made, nullptr);
    const qsizetype pages = made->getPageArray().size();
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/templates");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Trip.vd2template");
    ASSERT_TRUE(made->saveTemplateProject(path, QString(), false));
    // With the first book closed, the book found at the end can come only from the template file.
    // Its page count was noted above for that comparison.
    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // Open: the template window's autolayout choice takes the book there.
    bool asked = false;
    modalanswer::whenModal<TKROpenTemplateWindowController>(
        [&asked](TKROpenTemplateWindowController& window) {
            asked = true;
            window.clickMoveAutolayoutButton();
        });
    // One command raises both the file panel and the template window, so both answers are in place
    // before it is given. The hook is removed right after, as it refers to this test's path.
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {path}}; });
    choose("openProject:");
    app::OpenSavePanels::RunnerHook::install({});
    EXPECT_TRUE(asked);

    TKRAutolayoutWindow* window = shownAutolayout();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::AutolayoutMode);
    ASSERT_NE(delegate().autolayoutWindowController(), nullptr);
    EXPECT_TRUE(delegate().state().isMoveAutolayoutFromTemplate()) << "the template's layout is kept";
    // Goes through the buttons itself instead of using pictureButton(): a window without this
    // button is as good as one that hides it.
    for (MouseOverButton* button : widgetsOf<MouseOverButton>(*window)) {
        if (button->toolTip() == platform::localized("STR_AUTO_SET_OPTION")) {
            EXPECT_FALSE(button->isVisible()) << "no option button for a template";
        }
    }
    const auto opened = delegate().getAlbumObject();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, made);
    EXPECT_EQ(opened->getPageArray().size(), pages);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr) << "no page windows beside the autolayout";
}

TEST_F(AutolayoutRun, APhotoOfAListJustReadAnswersAClickWhileTheThumbnailsAndThePagesFollow)
{
    TKRAutolayoutWindow* window = launchWithNewAutolayoutBook();
    ASSERT_NE(window, nullptr);
    TKRAutolayoutThumbnailViewController* pane = photoPane(*window);
    ASSERT_NE(pane, nullptr);
    QStringList names;
    // The numbers are padded to two digits, photo00.jpg to photo29.jpg, so sorting by name and by
    // number gives the same order.
    for (int k = 0; k < 30; ++k)
        names.append(QStringLiteral("photo%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
    const QStringList photos = writePhotos(names);
    // The list announced with every photo (the page area announces the list
    // it has too, after its own changes).
    qsizetype listed = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The guard removes the observer at the end of the scope. It is declared after listed, so it
    // goes first and the callback cannot write to a variable that no longer exists. Each notice
    // overwrites the count with its own list's size; the sizes are not added up.
    const platform::ObserverGuard announced(
        center, center.addObserver(autolayout::kAutoSetThumbnailsNotification, pane,
                                   [&](const platform::Notification& note) {
                                       listed = note.userInfo.value(autolayout::kThumbArrayKey)
                                                    .value<TKRAutolayoutThumbnailItem::ItemList>()
                                                    .size();
                                   }));
    pane->pathQueue().addImages(photos);
    pane->pathQueue().operateThumbnailItem();
    ASSERT_TRUE(testsupport::waitUntil([&] { return listed == 30; }, 20000));

    // Listed: every name is in the grid shown, and it takes a click at once.
    TKRAutolayoutThumbnailModeView* shownView = pane->selectedThumbnailModeView();
    ASSERT_NE(shownView, nullptr);
    TKRAutolayoutBaseThumbnailView* grid = shownView->thumbnailView();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->thumbArray()->size(), 30);
    const auto photo = grid->thumbArray()->at(1);
    // Clicked without first waiting for isCanOperateThumbnail(), unlike in the other tests: the
    // point is that the photo answers while thumbnails may still be loading. A wait here would
    // hide a grid that blocks until then.
    QTest::mouseClick(grid, Qt::LeftButton, {}, photo->thumbnailDisps().backRect.center().toPoint());
    EXPECT_TRUE(photo->isSelected());
    ASSERT_EQ(grid->selectedThumbnail().size(), 1);
    EXPECT_EQ(grid->selectedThumbnail().first(), photo);

    // The thumbnails arrive, and the pages take the photos in list order.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return pane->isCanOperateThumbnail() && pane->pathQueue().readImageItemArray().isEmpty(); }, 20000));
    for (const auto& shown : *grid->thumbArray())
        EXPECT_FALSE(shown->smallThumbCGImage().isNull()) << shown->filePath().toStdString();
    // Thirty photos can fill more than one box on a page, so three or more are accepted and only
    // the first three compared: photo00.jpg, photo01.jpg and photo02.jpg, in that order.
    ASSERT_TRUE(testsupport::waitUntil([&] { return placedPhotos(3).size() >= 3; }, 20000));
    EXPECT_EQ(placedPhotos(3).mid(0, 3), names.mid(0, 3));
}

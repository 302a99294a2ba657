/*
 * Drives three page choosers through a whole application run: the one for surplus pages in a
 * product change, the one that takes its place while an organizer is open, and the one that picks
 * which pages of a page-split project to read. These windows are modal and block the code that
 * opens them, so each test starts its action inside whileModal, whose timer hands the active modal
 * window to a callback. The same window can be handed over on many ticks, so the callbacks use
 * flags or recorded values to act once. What a chooser offered is kept in locals and checked after
 * the action has returned, along with the book the delegate then holds.
 */
#include "app/windows/OrganizerPageDeleteThumbnailView.h"
#include "app/windows/OrganizerPageDeleteWindowController.h"
#include "app/windows/PageCheckBoxes.h"
#include "app/windows/PageDeleteThumbnailView.h"
#include "app/windows/PageDeleteWindowController.h"
#include "app/windows/SelectSplitPageThumbnailView.h"
#include "app/windows/SelectSplitPageWindowController.h"
#include "app/windows/TKROpenSplitPageProjectWindow.h"

#include "ChangeBookFixtures.h"
#include "ScriptedUiServices.h"
#include "AppFakes.h"
#include "PageChooserSteps.h"
#include "RunFixture.h"
#include "TestSupport.h"

#include "app/windows/MainMenu.h"
#include "app/windows/OpenSavePanels.h"
#include "foundation/TKRUtils_files.h"
#include "catalogue/ui/ChangeBookSelectWindowController.h"
#include "catalogue/ui/ConvertBookPIController.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlows.h"
#include "project/ui/ProjectSaveLoadPIController.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

using pagechoosersteps::clickPage;
using pagechoosersteps::shownPositions;

// A whole run's services; modal windows are driven by the test as they come up.
class PageChooserRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        startServices();
        services().propertyWindow().showWindow();
    }
    void TearDown() override
    {
        // The run-wide flag of the last open, which the next test's open checks read.
        delegate().state().setOpenPageSplitFormatProject(false);
        RunTest::TearDown();
    }

    // Calls act on every modal window while start runs; a window left open
    // after ten seconds is closed, so that a failing step cannot hang the run.
    static void whileModal(const std::function<void(QWidget*)>& act, const std::function<void()>& start)
    {
        // The timer ticks only while an event loop runs, which the modal windows opened by start
        // provide. Being a local, it is destroyed when start returns, and that ends the ticks. It
        // is also the context object of the single shot below, so the ten-second close is
        // cancelled with it and cannot hit a window of a later step.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                act(modal);
        });
        driver.start(10);
        QTimer::singleShot(10000, &driver, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        start();
    }

    // Six pages "a" open, to become a product with four "b" and four "a"
    // pages: the rule of the change puts pages "a" on pages "b", two pages
    // "a" must go.
    std::shared_ptr<TKRAlbumObject> openSixPagesOfOneKind()
    {
        // The new book's first four pages are of kind "b" and receive the old pages, so 6 - 4 = 2
        // pages are left over. The tests compare this number with the chooser's needSelectPages.
        const QList<QByteArray> six{"a", "a", "a", "a", "a", "a"};
        changebookfixtures::install("HC", "Hardcover", "SRGB", six, {"b", "b", "b", "b", "a", "a", "a", "a"});
        // The configuration data is shared by the whole run, so the queue id is set here instead
        // of being left to whatever an earlier step stored.
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            -1, TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        auto old = conversionfixtures::oldBook(six);
        // ASSERT macros work only in functions that return void, so this one records the failure
        // with EXPECT and hands the null pointer back. The caller's own ASSERT_TRUE then stops the
        // test.
        EXPECT_TRUE(old);
        if (!old)
            return old;
        old->cancelEditedFlag();
        // The delegate gets the book before the notification goes out, so an observer that asks
        // the delegate for the open book finds this one.
        delegate().setAlbumObject(old);
        // As an open announces the book: the palettes learn its pages.
        platform::NotificationCenter::defaultCenter().post(project::kCreateNewAlbum, old.get());
        return old;
    }

    // Runs the product change to the second size; chooser is handed every
    // other modal window (the page chooser's). Whether the change window
    // showed and the conversion ran.
    std::pair<bool, bool> changeProduct(const std::function<void(QWidget*)>& chooser)
    {
        bool changeShown = false;
        bool converted = false;
        whileModal(
            [&](QWidget* modal) {
                // changeShown keeps a second tick from queueing the alerts and clicking OK again.
                // If the change window is still active on a later tick, it falls through to
                // chooser, so a chooser callback must ignore windows it does not know.
                if (auto* change = qobject_cast<ChangeBookSelectWindowController*>(modal); change && !changeShown) {
                    changeShown = true;
                    pickerfixtures::choose(change->bookSizeButton(), 2);
                    // Both answers are queued before the OK click, because that click is what
                    // leads to the questions.
                    scriptedUi().expectAlert(0); // change the book
                    scriptedUi().expectAlert(0); // fewer pages: go on
                    change->okButton()->click();
                } else if (auto* task = dynamic_cast<ConvertBookPIController*>(modal)) {
                    // The buttons are searched afresh on each tick. As long as none with the
                    // localized OK label is enabled, nothing is clicked and converted stays false,
                    // so a true value means the task got as far as offering its OK.
                    for (QPushButton* button : task->findChildren<QPushButton*>())
                        if (button->text() == platform::localized("STR_PRG_CONV_OK_BTN") && button->isEnabled()) {
                            converted = true;
                            button->click();
                        }
                } else {
                    chooser(modal);
                }
            },
            [this] { delegate().projectFlows().convertBookType({}, false); });
        return {changeShown, converted};
    }

    // The new book carries every old page but the second and the fifth.
    void expectSecondAndFifthLeftOut(const std::shared_ptr<TKRAlbumObject>& old)
    {
        const auto book = delegate().getAlbumObject();
        // A failed ASSERT leaves only this helper, not the test that called it. The second one
        // requires a different album object, since a change that did not go through would leave
        // the old book in place.
        ASSERT_NE(book, nullptr);
        ASSERT_NE(book, old);
        // The ids count from zero, so the second and fifth old pages are "old1" and "old4". The
        // four kept pages must fill the first four places in their old order; of the rest of the
        // list only the absence of the two dropped ids is checked.
        const QStringList ids = conversionfixtures::fileIds(*book);
        EXPECT_EQ(ids.mid(0, 4), (QStringList{"old0", "old2", "old3", "old5"}));
        EXPECT_FALSE(ids.contains("old1"));
        EXPECT_FALSE(ids.contains("old4"));
    }

    // Finds the File item by its action string instead of by its label or position. trigger() runs
    // the action directly, so for an action that opens a modal window this call returns only after
    // that window is done; such calls belong inside whileModal or need a dialog hook.
    void choose(const char* action)
    {
        for (QAction* item : services().mainMenu().menu(1)->actions())
            if (app::MainMenu::actionOf(item) == QLatin1String(action)) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no File item " << action;
    }
};

} // namespace

TEST_F(PageChooserRun, TwoSurplusPagesOfAKindAreChosenInTheChooserAndLeftOutOfTheNewBook)
{
    const auto old = openSixPagesOfOneKind();
    ASSERT_TRUE(old);
    // -1 also marks the chooser as not yet handled. Once needSelectPages has been stored, here 2,
    // later ticks return early and the pages are not clicked a second time.
    qint64 needed = -1;
    QList<qint64> offered;
    QStringList labels;
    const auto [changeShown, converted] = changeProduct([&](QWidget* modal) {
        auto* chooser = dynamic_cast<PageDeleteWindowController*>(modal);
        if (!chooser || needed >= 0)
            return;
        needed = chooser->needSelectPages();
        PageDeleteThumbnailView& grid = *chooser->thumbnailView();
        offered = shownPositions(grid);
        for (const auto& item : grid.viewArray())
            labels << grid.infoString(*item);
        // Positions count from zero, so these are the fifth and the second page. They are clicked
        // in descending order, which shows that the result follows the pages' positions and not
        // the order of the clicks.
        clickPage(grid, 4);
        clickPage(grid, 1);
        chooser->okButton()->click();
    });

    EXPECT_TRUE(changeShown);
    EXPECT_EQ(needed, 2);
    EXPECT_EQ(offered, (QList<qint64>{0, 1, 2, 3, 4, 5}));
    // value(5) gives an empty string when there are fewer than six labels, so a short list fails
    // the check instead of reading past the end. The label uses the zero-based position: the sixth
    // page reads "Page 5".
    EXPECT_EQ(labels.value(5), "Page 5");
    EXPECT_TRUE(converted);
    expectSecondAndFifthLeftOut(old);
}

TEST_F(PageChooserRun, WhileTheOrganizerIsOpenItsChooserTakesTheSurplusPages)
{
    const auto old = openSixPagesOfOneKind();
    ASSERT_TRUE(old);
    // An organizer window of the test's is open over the book.
    appfakes::Calls calls;
    // The fake is put in its slot before organizer mode starts, so that the mode finds it. Locals
    // are destroyed in reverse order, so the slot goes before the organizer it points to, and the
    // organizer before the calls it was given.
    appfakes::FakeOrganizer organizer(calls);
    AppOrganizerServices::Scoped organizerSlot(&organizer);
    delegate().runOrganaizerMode();
    ASSERT_NE(delegate().orgWindowController(), nullptr);

    qint64 needed = -1;
    QList<qint64> offered;
    const auto [changeShown, converted] = changeProduct([&](QWidget* modal) {
        // Only the organizer's own chooser is accepted. If the ordinary one came up, the cast
        // would fail, needed would stay -1, and the time limit of whileModal would close the
        // window.
        auto* chooser = dynamic_cast<OrganizerPageDeleteWindowController*>(modal);
        if (!chooser || needed >= 0)
            return;
        needed = chooser->needSelectPages();
        OrganizerPageDeleteThumbnailView& grid = *chooser->thumbnailView();
        for (const QCheckBox* box : grid.checkBoxArray())
            offered.append(app::pageCheckBoxTag(box));
        // A click toggles a check box, so each may be clicked only once; the needed guard above
        // makes sure that a later tick does not clear them again.
        grid.checkBoxArray().at(4)->click();
        grid.checkBoxArray().at(1)->click();
        chooser->okButton()->click();
    });

    EXPECT_TRUE(changeShown);
    EXPECT_EQ(needed, 2);
    EXPECT_EQ(offered, (QList<qint64>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(converted);
    expectSecondAndFifthLeftOut(old);
    // The delegate lets go of the organizer window while the fake organizer and its slot still
    // exist.
    delegate().releaseOrgWindowController();
}

// Goes through the full life of a split project: create a book, save it in the page-split format,
// close it, open it again with pages 0 and 2 only, then check which menu items a partly read book
// leaves enabled.
TEST_F(PageChooserRun, APageSplitProjectOpenedWithSomePagesReadsOnlyTheChosenOnes)
{
    // The catalogue's book of three pages, whose page files may come back onto its own pages.
    bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P") + "</files>"
                                                   + bookfixtures::pageSet("ALL", 3)
                                                   + "<converts booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\">"
                                                     "<conv booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\"/>"
                                                     "</converts>"));
    ASSERT_TRUE(runNewBookWindow([this] { choose("createNewProject:"); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    ASSERT_EQ(delegate().getAlbumObject()->getPageArray().size(), 3);
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
    QDir().mkpath(folder);
    // The hook stands in for running the file dialog. It sets the format by its data value, so the
    // order of the entries does not matter, and returns a path without an extension; the check on
    // ".vd2m" below shows that saving adds it.
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog& dialog) {
        if (auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(app::OpenSavePanels::kSaveFormatPopUp)))
            popUp->setCurrentIndex(popUp->findData(foundation::PageSplit));
        return app::OpenSavePanels::RunResult{true, {folder + QStringLiteral("/Split")}};
    });
    choose("saveProjectAsOtherName:");
    // The path is read before the project is closed, because afterwards the delegate has no album
    // to ask.
    const QString saved = delegate().getAlbumObject()->albumFilePath();
    ASSERT_TRUE(saved.endsWith(QLatin1String(".vd2m"))) << saved.toStdString();
    ASSERT_TRUE(QFileInfo(saved).isFile());
    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {saved}}; });
    bool asked = false;
    QList<qint64> offered;
    whileModal(
        [&](QWidget* modal) {
            if (auto* question = dynamic_cast<TKROpenSplitPageProjectWindow*>(modal)) {
                asked = true;
                question->openPartPage()->click();
            } else if (auto* chooser = dynamic_cast<SelectSplitPageWindowController*>(modal); chooser && offered.isEmpty()) {
                SelectSplitPageThumbnailView& grid = *chooser->thumbnailView();
                offered = shownPositions(grid);
                // The plain click selects page 2, and the Control click adds page 0 to it. Page 1
                // stays unselected, which gives the expected read flags true, false, true.
                clickPage(grid, 2);
                clickPage(grid, 0, Qt::ControlModifier);
                chooser->okButton()->click();
            } else if (auto* reading = dynamic_cast<ProjectSaveLoadPIController*>(modal)) {
                for (QPushButton* button : reading->findChildren<QPushButton*>())
                    if (button->text() == platform::localized("STR_PRG_PAGE_LOAD_OK_BTN") && button->isEnabled())
                        button->click();
            }
        },
        [this] { choose("openProject:"); });
    app::OpenSavePanels::RunnerHook::install({});

    EXPECT_TRUE(asked);
    EXPECT_EQ(offered, (QList<qint64>{0, 1, 2}));
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    QList<bool> read;
    for (const auto& page : book->getPageArray())
        read << page->isReadPageData();
    EXPECT_EQ(read, (QList<bool>{true, false, true}));
    EXPECT_FALSE(book->isReadAllPage());

    // What needs the whole book waits for its unread page; the preview needs one read page.
    app::MainMenu& mainMenu = services().mainMenu();
    // The braces are paths through the menus: {1, 3} is an item directly in menu 1, while {3, 9,
    // 1} goes one level deeper through a submenu. The items are looked up once and their enabled
    // state is read only after the validation below.
    const struct {
        const char* what;
        QAction* item;
        bool enabled;
    } rows[] = {
        {"save as", mainMenu.item({1, 3}), false},
        {"save as template", mainMenu.item({1, 9}), false},
        {"close", mainMenu.item({1, 4}), true},
        {"rasterize all pages", mainMenu.item({3, 9, 1}), false},
        {"export all pages", mainMenu.item({3, 5, 2}), false},
        {"replace all pages", mainMenu.item({3, 6, 2}), false},
        {"preview", mainMenu.item({4, 0}), true},
        {"output", mainMenu.item({4, 1}), false},
        {"product change", mainMenu.item({4, 2}), false},
        {"organizer editing", mainMenu.item({4, 6}), false},
        {"autolayout editing", mainMenu.item({4, 7}), false},
    };
    // Every menu validated, as when the user opens them.
    QList<QMenu*> menus;
    for (int tag = 0; tag < 7; ++tag)
        menus.append(mainMenu.menu(tag));
    // Works through a queue: each menu taken from the front is validated, then its submenus are
    // added at the end. Items such as {3, 9, 1} are reached this way; without it their state would
    // not reflect the partly read book.
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        mainMenu.validateMenu(menu);
        for (QAction* item : menu->actions())
            if (item->menu())
                menus.append(item->menu());
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.item, nullptr);
        EXPECT_EQ(row.item->isEnabled(), row.enabled);
    }
}

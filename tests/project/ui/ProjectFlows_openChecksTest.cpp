/*
 * Runs the flows that open a project and close the organizer and autolayout windows, with the
 * application's side played by a fixture. A test sets the answers of the faked windows in `app`
 * and the current modes in `state`, calls one method of `flows`, then reads the results back from
 * `app.log`, the posted notifications, the page reads and the button states. The page-split tests
 * use a four-page book with files on disk, the hand-over tests a two-page book passed between
 * windows. Loops over cases reuse the same fixture, so what one round leaves behind has to be
 * reset before the next one counts.
 */
#include "ProjectFlowsFixture.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ProjectKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"

#include <QDir>

using namespace flowfixtures;

namespace {

TEST_F(FlowTest, TheTemplateCheckAsksOnlyForTemplateProjects)
{
    struct Case {
        const char* name;
        const char* path;
        int code;
        bool asked;
        bool organizer;
        bool autolayout;
    };
    const Case cases[] = {
        {"closed in capitals", "/b/Book.VD2TEMPLATE", 0, true, false, false},
        {"document windows", "/b/Book.vd2template", 1, true, false, false},
        {"autolayout", "/b/Book.vd2template", 2, true, false, true},
        {"organizer", "/b/Book.vd2template", 3, true, true, false},
        {"no template", "/b/Book.vd2", 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.log.clear();
        // Both flags start as true, so a false afterwards was written by the check itself. This
        // also covers the plain project, where no window opens and the flags still have to be
        // cleared.
        state.setIsMoveOrganizerFromTemplate(true);
        state.setIsMoveAutolayoutFromTemplate(true);
        app.openTemplateCode = c.code;
        flows.checkOpenProject(c.path);
        EXPECT_EQ(app.log.contains("openTemplateWindow"), c.asked);
        EXPECT_EQ(state.isMoveOrganizerFromTemplate(), c.organizer);
        EXPECT_EQ(state.isMoveAutolayoutFromTemplate(), c.autolayout);
    }
}

TEST_F(FlowTest, TheSplitFlagFollowsTheExtension)
{
    // The path "/b/vd2m" has the letters as its whole file name and no dot, so it must not count
    // as a page-split project.
    for (const auto& [path, split] : {std::pair{"/b/Book.VD2M", true}, std::pair{"/b/Book.vd2m", true},
                                      std::pair{"/b/Book.vd2", false}, std::pair{"/b/vd2m", false}}) {
        SCOPED_TRACE(path);
        // Starting from the opposite of the expected value makes the check write the flag in both
        // directions; a flow that left it alone would fail each case.
        state.setOpenPageSplitFormatProject(!split);
        flows.checkOpenProjectInSplitPageFormat(path);
        EXPECT_EQ(state.isOpenPageSplitFormatProject(), split);
    }
}

class SplitPages : public FlowTest {
protected:
    // A page-split book of four pages whose page files io0 ... io3 lie beside its main file.
    void SetUp() override
    {
        FlowTest::SetUp();
        makeBook();
    }

    // Builds a fresh book and writes the four page files again. Tests that loop over cases call it
    // each round, which brings back files removed by the previous case and pages that are not yet
    // read.
    void makeBook()
    {
        album = TKRAlbumObject::albumWithSpecXml(writeBook("split.xml", {"P", "P", "P", "P"}));
        ASSERT_TRUE(album);
        // Pages start as unread, so that a book reported as completely read owes this to the flow
        // under test.
        for (const auto& page : album->getPageArray())
            page->setIsReadPageData(false);
        app.album = album;
        // Only the path is set here; it gives the folder in which the page files are written and
        // looked for.
        mainFile = QDir(testsupport::sandboxDir()).filePath("Book.mff/Book.vd2m");
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(testsupport::writeFile(pageFile(i), "page"));
    }

    // Page files are found from the folder of the main file, so pageFile(2) is Book.mff/io2.vdpage
    // inside the sandbox.
    QString pageFile(int i) const { return QFileInfo(mainFile).dir().filePath(QStringLiteral("io%1.vdpage").arg(i)); }

    std::shared_ptr<TKRAlbumObject> album;
    QString mainFile;
    FakePageReads reads;
    FakeToolButtons buttons;
};

// The chooser's answer is given as 3, 1 and has to come back as 1, 3. Pages whose file is gone
// drop out of the result, and one warning covers them all: with both files missing there is still
// a single alert.
TEST_F(SplitPages, ChosenPagesAreReadInAscendingOrderAndMissingFilesWarnOnce)
{
    struct Case {
        const char* name;
        QList<int> missing;
        QList<qint64> read;
    };
    const Case cases[] = {
        {"all files there", {}, {1, 3}},
        {"page 3 missing", {3}, {1}},
        {"both missing", {1, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBook();
        for (int i : c.missing)
            QFile::remove(pageFile(i));
        // Answer 2 to the split question leads on to the page chooser, whose result is the list
        // set on the next line.
        app.openSplitCode = 2;
        app.selectSplitPages = QList<qint64>{3, 1};
        if (!c.missing.isEmpty())
            scriptedUi().expectAlert(0);

        EXPECT_EQ(flows.openPageSplitProject(mainFile), c.read);

        // Collecting the messages of all alerts lets one comparison check their number and their
        // text together.
        const QStringList warnings = [&] {
            QStringList texts;
            for (const auto& alert : scriptedUi().alerts())
                texts << alert.message;
            return texts;
        }();
        EXPECT_EQ(warnings, c.missing.isEmpty() ? QStringList()
                                                : QStringList{platform::LocalizedStrings::localized(
                                                      project::kStrPageReplaceWarningLoadData)});
        // When no chosen page has a file, the reader must not be called at all, not even with an
        // empty list.
        if (c.read.isEmpty()) {
            EXPECT_TRUE(reads.pages.isEmpty());
        } else {
            ASSERT_FALSE(reads.pages.isEmpty());
            EXPECT_EQ(reads.pages.last(), c.read);
            QStringList files;
            for (qint64 i : c.read)
                files << pageFile(int(i));
            EXPECT_EQ(reads.files.last(), files);
        }
        // At most two of the four pages are read here, so the book is still incomplete and the
        // buttons that need the whole book stay off.
        EXPECT_FALSE(album->isReadAllPage());
        // The fallback of true makes a button that was never touched fail the check; the flow has
        // to disable it explicitly.
        EXPECT_FALSE(buttons.enabled.value(BookCanvasServices::BookTypeButton, true));
        EXPECT_FALSE(buttons.enabled.value(BookCanvasServices::PdfJpegButton, true));
        // The alert script and the recorded reads outlive the round. Without clearing them, the
        // case with both files missing would find the reads of the case before it.
        scriptedUi().reset();
        reads.pages.clear();
        reads.files.clear();
    }
}

// A separator in a page name is turned into an underscore before the path is built, so "../io9" is
// read from ".._io9.vdpage" beside the main file and not from the folder above.
TEST_F(SplitPages, APageNameWithASeparatorReadsTheFileTheSaveWrote)
{
    album->getPageArray()[1]->setIOFileName(QStringLiteral("../io9"));
    const QString written = QFileInfo(mainFile).dir().filePath(QStringLiteral(".._io9.vdpage"));
    ASSERT_TRUE(testsupport::writeFile(written, "page"));
    // This second file lies where the unchanged name would lead. Since both files exist, only the
    // path handed to the reader can tell which one was picked.
    ASSERT_TRUE(testsupport::writeFile(QFileInfo(mainFile).dir().filePath(QStringLiteral("../io9.vdpage")), "page"));
    app.openSplitCode = 2;
    app.selectSplitPages = QList<qint64>{1};

    EXPECT_EQ(flows.openPageSplitProject(mainFile), QList<qint64>{1});
    ASSERT_FALSE(reads.files.isEmpty());
    EXPECT_EQ(reads.files.last(), QStringList{written});
}

// Three ways lead to the whole book: answer 1 to the question, a book in forced conversion, and
// the organizer display. The last two skip the question.
TEST_F(SplitPages, AllPagesEnableTheBookTypeAndOutputButtons)
{
    struct Case {
        const char* name;
        bool forcing;
        int displayMode;
        int answer;
        bool asked;
    };
    const Case cases[] = {
        {"all pages chosen", false, AppDelegateState::DocumentMode, 1, true},
        {"forced conversion", true, AppDelegateState::DocumentMode, 0, false},
        {"organizer display", false, AppDelegateState::OrganizerMode, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBook();
        app.log.clear();
        album->setConvertMode(c.forcing);
        state.setDisplayMode(c.displayMode);
        // In the two cases without a question the prepared answer is 0, which would yield no pages
        // if the question were asked after all.
        app.openSplitCode = c.answer;
        // Created anew in each round, so the notification checked below cannot come from an
        // earlier case.
        PostedNotifications posted;

        // The list needs its own parentheses, because the macro would otherwise split it at the
        // commas inside the braces.
        EXPECT_EQ(flows.openPageSplitProject(mainFile), (QList<qint64>{0, 1, 2, 3}));
        EXPECT_EQ(app.log.contains("openSplitWindow"), c.asked);
        EXPECT_TRUE(album->isReadAllPage());
        EXPECT_EQ(posted.last.value(book::kChangeValidityOfButton).userInfo.value(book::kChangeFlag), QVariant(true));
        EXPECT_TRUE(buttons.enabled.value(BookCanvasServices::BookTypeButton));
        EXPECT_TRUE(buttons.enabled.value(BookCanvasServices::PdfJpegButton));
    }
}

// Closing the question with 0 never reaches the chooser. Answer 2 does, and there the untouched
// selectSplitPages plays the cancelled chooser. Both ends read nothing and switch the buttons off.
TEST_F(SplitPages, NoPagesChosenReadsNothingAndDisablesThePreview)
{
    for (const auto& [name, code, chooser] : {std::tuple{"question closed", 0, false}, std::tuple{"chooser cancelled", 2, true}}) {
        SCOPED_TRACE(name);
        app.log.clear();
        app.openSplitCode = code;
        PostedNotifications posted;
        EXPECT_TRUE(flows.openPageSplitProject(mainFile).isEmpty());
        EXPECT_EQ(app.log.contains("selectSplitPageWindow"), chooser);
        EXPECT_TRUE(reads.pages.isEmpty());
        EXPECT_EQ(posted.last.value(book::kChangeValidityOfButton).userInfo.value(book::kChangeFlag), QVariant(false));
        EXPECT_FALSE(buttons.enabled.value(BookCanvasServices::PreviewButton, true));
        EXPECT_FALSE(buttons.enabled.value(BookCanvasServices::BookTypeButton, true));
    }
}

TEST_F(SplitPages, PositionsCountInTheShownPages)
{
    // Page 1 is hidden: position 1 names page 2, and position 3 is beyond the shown pages.
    album->getPageArray()[1]->setShowFlag(false);
    app.openSplitCode = 2;
    app.selectSplitPages = QList<qint64>{1, 3};
    scriptedUi().expectAlert(0);

    // The result keeps the position as chosen, while the reader gets the page's index in the full
    // book. With pages 0, 2 and 3 shown, position 1 returns as 1 but reads index 2 and its file
    // io2.
    EXPECT_EQ(flows.openPageSplitProject(mainFile), QList<qint64>{1});
    ASSERT_EQ(reads.pages.size(), 1);
    EXPECT_EQ(reads.pages[0], QList<qint64>{2});
    EXPECT_EQ(reads.files[0], QStringList{pageFile(2)});
}

// Supplies a two-page book to pass between the windows. The fixture holds a shared pointer to it,
// so the book outlives a flow that drops it and can still be compared by address.
class HandOver : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        handed = TKRAlbumObject::albumWithSpecXml(writeBook("hand.xml", {"P", "P"}));
        ASSERT_TRUE(handed);
    }
    std::shared_ptr<TKRAlbumObject> handed;
};

// Return code 1 means the organizer finished, so its book becomes the current one and the document
// windows come back in a fixed order.
TEST_F(HandOver, AFinishedOrganizerHandsItsBookOverAndTheDocumentDisplayReturns)
{
    app.orgOpen = true;
    app.orgAlbum = handed;
    // The organizer's window settings decide what reappears: the tool palette is marked visible
    // and comes to the front, the align palette is marked 0 and must not.
    app.orgWindowInfo = {{settings::kToolWindow, QVariantMap{{settings::kVisible, 1}}},
                         {settings::kAlignWindow, QVariantMap{{settings::kVisible, 0}}}};
    state.setDisplayMode(AppDelegateState::OrganizerMode);
    state.setIsPirolexCollabo(true);
    state.setPirolexFilePath("/sel/x.pxv");
    PostedNotifications posted;

    flows.handleCloseOrgWindow({{project::kRetCode, 1}});

    EXPECT_EQ(app.album, handed);
    // The sort notification has to come before the one announcing the new album. An absent name
    // gives index -1, which the first check rules out before the order is compared.
    const qsizetype sorted = posted.names.indexOf(project::kSortImageToPage);
    EXPECT_GE(sorted, 0);
    EXPECT_GT(posted.names.indexOf(project::kCreateNewAlbum), sorted);
    EXPECT_EQ(posted.last.value(project::kCreateNewAlbum).sender, handed.get());
    EXPECT_TRUE(app.log.contains("toolPalette front"));
    EXPECT_FALSE(app.log.contains("alignPalette front"));
    QStringList restored{"org release", "mainMenu", "propertyWindow front"};
    // The hidePalettes entry depends on the folder reference state, so the expected list follows
    // that state instead of assuming it.
    if (state.isFolderReference())
        restored << "hidePalettes 0";
    restored << "hidePageWindows 0" << "displayTab 9  -1" << "displayTab 16 /sel/x.pxv -1";
    // The comparison runs from the organizer's release to the end of the log, so an extra or
    // misplaced step fails as well as a lacking one.
    EXPECT_EQ(app.log.mid(app.log.indexOf("org release")), restored);
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
}

// With return code 0 and an organizer opened for a template, the current book is not kept: it is
// closed, its removal is announced, and the display still goes back to the document windows.
TEST_F(HandOver, ACancelledTemplateOrganizerClosesTheBook)
{
    app.album = handed;
    app.orgOpen = true;
    app.orgOpenTemplate = true;
    state.setIsFirstDisplayThreeType(true);
    state.setDisplayMode(AppDelegateState::OrganizerMode);
    PostedNotifications posted;

    flows.handleCloseOrgWindow({{project::kRetCode, 0}});

    EXPECT_EQ(app.album, nullptr);
    EXPECT_TRUE(app.log.contains("closeAlbumObj"));
    EXPECT_TRUE(posted.names.contains(project::kDeleteCurrentAlbum));
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
}

TEST_F(HandOver, TheAutolayoutReturnsToTheDisplayItCameFrom)
{
    struct Case {
        const char* name;
        bool organizer;
        int displayMode;
        QString menu;
    };
    const Case cases[] = {
        {"from the document windows", false, AppDelegateState::DocumentMode, "mainMenu"},
        {"from the organizer", true, AppDelegateState::OrganizerMode, "orgMainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.log.clear();
        app.album = handed;
        // Whether an organizer is still open decides where the autolayout returns to; the display
        // mode itself is AutolayoutMode in both cases.
        app.orgOpen = c.organizer;
        app.autolayoutEdited = true;
        state.setDisplayMode(AppDelegateState::AutolayoutMode);
        // The edited mark is cleared first, so it can only be set again from the autolayout's own
        // edited state. The second round would otherwise inherit it from the first.
        handed->cancelEditedFlag();

        flows.handleCloseAutolayoutWindow({{project::kRetCode, 0}});

        EXPECT_EQ(app.album, handed) << "nothing to restore: the handed stays";
        EXPECT_TRUE(handed->isEdited());
        EXPECT_TRUE(app.log.contains(c.menu));
        EXPECT_EQ(app.log.contains("org show"), c.organizer);
        EXPECT_TRUE(app.log.contains("autolayout release"));
        EXPECT_EQ(state.displayMode(), c.displayMode);
    }
}

// A cancel that asks for the old book back has two outcomes: without an old book the current one
// is closed, with one the old book and its saved settings take its place.
TEST_F(HandOver, ACancelledAutolayoutRestoresOrClosesTheBook)
{
    app.album = handed;
    app.autolayoutRestore = true;
    PostedNotifications posted;
    flows.handleCloseAutolayoutWindow({{project::kRetCode, 0}});
    EXPECT_EQ(app.album, nullptr) << "no old handed: closed";
    EXPECT_TRUE(app.log.contains("closeAlbumObj"));

    app.log.clear();
    const auto old = TKRAlbumObject::albumWithSpecXml(writeBook("old.xml", {"P"}));
    app.autolayoutOldAlbum = old;
    // These settings belong to the old book. After the restore the spec path must be found again
    // in the user defaults, so that they match the album now open.
    app.autolayoutOldBook = {{settings::kBookSpecFilePath, "old.xml"},
                             {foundation::kBookAttributes, QVariantMap{{settings::kPageKey, "p1"}}}};
    flows.handleCloseAutolayoutWindow({{project::kRetCode, 0}});
    EXPECT_EQ(app.album, old);
    EXPECT_EQ(platform::UserDefaults::standard().string(settings::kBookSpecFilePath), "old.xml");
    EXPECT_EQ(posted.last.value(project::kCreateNewAlbum).sender, old.get());
    EXPECT_TRUE(app.log.contains("updateFolderTab"));
}

// A page code from the autolayout starts a product change with preset values. The old product is
// described to the change step, and the finished book's pages then go into the conversion.
TEST_F(HandOver, AFinishedAutolayoutWithANewPageCodeChangesTheProductWithoutQuestions)
{
    // No page key is stored here, so the "p1" expected in the request below can only have come
    // from the autolayout's page code.
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, "bt"}, {settings::kSizeKey, "a4"},
                                                 {settings::kFinishKey, "mat"}, {foundation::kColorSpaceKey, "rgb"},
                                                 {settings::kPageValue, "2"}});
    app.orgOpen = true;
    app.autolayoutAlbum = handed;
    app.autolayoutOldAlbum = TKRAlbumObject::albumWithSpecXml(writeBook("old.xml", {"P"}));
    app.autolayoutPageCode = "p1";
    // The new product's spec has to exist on disk, because the settings returned by the change
    // step name it as new.xml.
    writeBook("new.xml", {"P"});
    app.changeBook.code = 1;
    app.changeBook.documentArray = {QVariantMap{{book::kDocumentFile, "P"}}};
    app.changeBook.userDefaultDict = {{foundation::kBookAttributes, QVariantMap{{settings::kPageValue, "1"}}},
                                      {settings::kBookSpecFilePath, "new.xml"}};
    state.setDisplayMode(AppDelegateState::AutolayoutMode);

    flows.handleCloseAutolayoutWindow({{project::kRetCode, 1}});

    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    // The organizer is closed before the album, and both come ahead of anything else in the log.
    EXPECT_EQ(app.log.mid(0, 2), (QStringList{"org close", "closeAlbumObjFromAutolayout"}));
    ASSERT_EQ(app.changeBookRequests.size(), 1);
    const auto& asked = app.changeBookRequests[0];
    EXPECT_TRUE(asked.preset);
    EXPECT_EQ(QStringList({asked.beforeType, asked.beforeSize, asked.beforeColor, asked.beforePage, asked.beforeFinish}),
              QStringList({"bt", "a4", "rgb", "p1", "mat"}));
    ASSERT_EQ(app.convertTasks.size(), 1);
    EXPECT_EQ(app.convertTasks[0].pageArray, handed->getShownPageArray());
    // The finished book has two pages and the new product has one, so the page at index 1 is the
    // one to delete.
    EXPECT_EQ(app.convertTasks[0].deletePageArray, QList<qint64>{1});
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
}

} // namespace

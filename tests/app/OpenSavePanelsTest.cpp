/*
 * Exercises the open and save panels with a hook that replaces the file dialog's run by functions
 * the test has queued, and with scripted answers for the alerts. Panel runs and alert answers wait
 * in two separate queues, so order counts within each, and both must be filled before the panel
 * call that uses them up. The prepared files and folders lie in the sandbox, where the panels find
 * their clashes. The program's own warning windows are answered through a modal handler instead.
 * The last fixture launches a desktop entry and reads which files reached it.
 */
#include "app/windows/OpenSavePanels.h"

#include "app/DelegateServices.h"
#include "app/windows/MsgWindowController.h"
#include "app/windows/TKRAlertWindow.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include "FakeDesktop.h"
#include "DefinitionLists.h"
#include "ModalAnswer.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using app::OpenSavePanels;
using PanelRun = std::function<OpenSavePanels::RunResult(QFileDialog&)>;

namespace {

QString text(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

OpenSavePanels::RunResult choose(const QStringList& paths) { return {true, paths}; }

// Answers the panels from a queue of runs and keeps the folder each run started in.
class OpenSavePanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panels start in a folder the settings store chooses.
        testsupport::placeDefinitionLists();
        // Folders remembered by an earlier test would otherwise decide where the panels of this
        // one start.
        for (const QString& key : {project::kDefaultOpenSaveDirPath1, project::kDefaultOpenSaveDirPath2,
                                   project::kDefaultOpenSaveDirPath3})
            platform::UserDefaults::standard().remove(key);
        setReferenceFolder(false);
        m_root = testsupport::sandboxDir() + QStringLiteral("/panels");
        QDir().mkpath(m_root);
        QDir().mkpath(desktop());
        QDir().mkpath(pictures());
        // The hook keeps this fixture's address, which is why TearDown takes it out again. The
        // start folder is noted before the queued function can change anything in the dialog.
        OpenSavePanels::RunnerHook::install([this](QFileDialog& dialog) {
            m_startFolders.append(dialog.directory().absolutePath());
            // An unplanned panel fails the test but still gets an answer, the cancelled one, so
            // the code under test can return.
            if (m_runs.empty()) {
                ADD_FAILURE() << "a panel ran that nobody expected";
                return OpenSavePanels::RunResult{};
            }
            const PanelRun run = m_runs.front();
            m_runs.pop_front();
            return run(dialog);
        });
    }

    // Installing an empty function drops the hook that points to this fixture. Entries left in the
    // queue mean that an expected panel did not run.
    void TearDown() override
    {
        OpenSavePanels::RunnerHook::install({});
        EXPECT_TRUE(m_runs.empty()) << m_runs.size() << " panel runs left";
    }

    static void setReferenceFolder(bool on)
    {
        TKRConfigurationData::sharedInstance().setConfigurationBoolData(
            on, TKRConfigurationData::kDocumentWindowSetting,
            TKRConfigurationData::DocumentWindowSettingKey::ReferenceFolder);
    }
    static QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
    static QString pictures() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

    // Runs are used up first in, first out, one for each time a panel is shown, so a panel that
    // comes back needs a second one.
    void expectRun(PanelRun run) { m_runs.push_back(std::move(run)); }
    void expectChoice(const QStringList& paths)
    {
        expectRun([paths](QFileDialog&) { return choose(paths); });
    }
    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    void makeFolder(const QString& relative) const { QDir().mkpath(path(relative)); }
    void makeFile(const QString& relative) const { ASSERT_TRUE(testsupport::writeFile(path(relative), "x")); }

    std::shared_ptr<TKRAlbumObject> albumIn(int saveMode)
    {
        auto album = std::make_shared<TKRAlbumObject>();
        album->setSaveMode(saveMode);
        return album;
    }

    // Panels built on the same state know of each other's chosen folders; a test that needs a run
    // with nothing chosen makes a state of its own.
    AppDelegateState m_state;
    QString m_root;
    std::deque<PanelRun> m_runs;
    QStringList m_startFolders;
};

// Selects the save mode in the dialog's format pop-up, then chooses path.
PanelRun withMode(int saveMode, const QString& path)
{
    return [saveMode, path](QFileDialog& dialog) {
        auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(OpenSavePanels::kSaveFormatPopUp));
        EXPECT_NE(popUp, nullptr);
        if (popUp)
            popUp->setCurrentIndex(popUp->findData(saveMode));
        return choose({path});
    };
}

} // namespace

// The extension check ignores case, so book.PDF stays as typed. Another extension counts as part
// of the name: book.txt becomes book.txt.pdf, not book.pdf.
TEST_F(OpenSavePanelsTest, PdfAndJpegSavesAddTheirExtensionUnlessTyped)
{
    const struct {
        int type;
        const char* typed;
        const char* saved;
    } rows[] = {
        {OpenSavePanels::OrderPdf, "book.PDF", "book.PDF"},
        {OpenSavePanels::OrderPdf, "book.txt", "book.txt.pdf"},
        {OpenSavePanels::ConfirmationPdf, "Sample", "Sample.pdf"},
        {OpenSavePanels::JpegSave, "page.JPG", "page.JPG"},
        {OpenSavePanels::JpegSave, "page", "page.jpg"},
    };
    OpenSavePanels panels(m_state, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        expectChoice({path(QString::fromLatin1(row.typed))});
        EXPECT_EQ(panels.savePanel(row.type, QString(), {}), path(QString::fromLatin1(row.saved)));
    }
}

// A name with a colon is refused after the panel closes: the alert comes up, and the same
// savePanel call runs the panel once more, so two choices are queued for one call.
TEST_F(OpenSavePanelsTest, ABadNameWarnsAndShowsThePanelAgain)
{
    OpenSavePanels panels(m_state, nullptr);
    expectChoice({path("a:b")});
    expectChoice({path("ok")});
    scriptedUi().expectAlert(0);
    EXPECT_EQ(panels.savePanel(OpenSavePanels::OrderPdf, QString(), {}), path("ok.pdf"));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message, text("STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"));

    expectRun([](QFileDialog&) { return OpenSavePanels::RunResult{}; });
    EXPECT_FALSE(panels.savePanel(OpenSavePanels::OrderPdf, QString(), {}));
}

// A page-split book gets its own .mff folder. Trip and Trip.vd2m both lead to Trip.mff/Trip.vd2m,
// so a typed extension does not reach the folder's name and is not doubled in the file's.
TEST_F(OpenSavePanelsTest, PageSplitBooksGetAFolderOfTheirOwnNamedWithoutTheExtension)
{
    OpenSavePanels panels(m_state, nullptr);
    for (const char* typed : {"Trip", "Trip.vd2m"}) {
        SCOPED_TRACE(typed);
        expectRun(withMode(foundation::PageSplit, path(QString::fromLatin1(typed))));
        const auto choice = panels.savePanelOfSelectSaveType(OpenSavePanels::ProjectSave, QStringLiteral("Trip"), {});
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->selectPath, path("Trip.mff/Trip.vd2m"));
        EXPECT_EQ(choice->saveMode, foundation::PageSplit);
    }

    // An existing page-split file keeps its path and asks before it is overwritten.
    makeFile("Trip.vd2m");
    // With Trip.vd2m already there, no Trip.mff folder is put in between. Answer 1 to the
    // overwrite question brings the panel back and answer 0 accepts the file, hence two runs and
    // two answers for one call.
    expectRun(withMode(foundation::PageSplit, path("Trip")));
    scriptedUi().expectAlert(1);
    expectRun(withMode(foundation::PageSplit, path("Trip")));
    scriptedUi().expectAlert(0);
    const auto choice = panels.savePanelOfSelectSaveType(OpenSavePanels::ProjectSave, QStringLiteral("Trip"), {});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->selectPath, path("Trip.vd2m"));
    EXPECT_EQ(scriptedUi().alerts().last().title, text("STR_FILE_OVERWRITE_WARNING_TITLE"));
}

TEST_F(OpenSavePanelsTest, JpegFoldersAreProposedFreeAndAskOnlyWhenAFileWouldBeReplaced)
{
    makeFolder("JPEG");
    makeFolder("JPEG(1)");
    // The proposed name counts up past the taken ones: JPEG and JPEG(1) exist, so JPEG(2) is
    // offered, while Other is free and comes back unchanged.
    EXPECT_EQ(OpenSavePanels::displayFolderName(m_root, QStringLiteral("JPEG")), QStringLiteral("JPEG(2)"));
    EXPECT_EQ(OpenSavePanels::displayFolderName(m_root, QStringLiteral("Other")), QStringLiteral("Other"));

    OpenSavePanels panels(m_state, nullptr);
    const QStringList names = {QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")};
    expectChoice({path("JPEG")});
    EXPECT_EQ(panels.savePanel(OpenSavePanels::ConfirmationJpegFolder, QString(), names), path("JPEG"));
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    // The existing folder alone raised no question. Now one of the two names is taken, and that is
    // enough to ask; answer 0 goes on with the same folder.
    makeFile("JPEG/p2.jpg");
    expectChoice({path("JPEG")});
    scriptedUi().expectAlert(0);
    EXPECT_EQ(panels.savePanel(OpenSavePanels::ConfirmationJpegFolder, QString(), names), path("JPEG"));

    expectChoice({path("New/Deeper")});
    EXPECT_EQ(panels.savePanel(OpenSavePanels::ConfirmationJpegFolder, QString(), names), path("New/Deeper"));
    EXPECT_TRUE(QFileInfo(path("New/Deeper")).isDir());
}

// The stored path is set from the start, yet the first panel opens on the desktop: with the
// reference folder setting off, a stored folder counts once one was chosen in this run. The second
// panel then starts in m_root, where the first one saved.
TEST_F(OpenSavePanelsTest, ProjectPanelsStartOnTheDesktopUntilAFolderWasChosenInTheRun)
{
    platform::UserDefaults::standard().setValue(project::kDefaultOpenSaveDirPath1, m_root);
    OpenSavePanels panels(m_state, nullptr);
    expectRun(withMode(foundation::SingleFile, path("one")));
    ASSERT_TRUE(panels.savePanelOfSelectSaveType(OpenSavePanels::ProjectSave, QStringLiteral("one"), {}));
    expectRun(withMode(foundation::SingleFile, path("two")));
    ASSERT_TRUE(panels.savePanelOfSelectSaveType(OpenSavePanels::ProjectSave, QStringLiteral("two"), {}));
    EXPECT_EQ(m_startFolders, QStringList({desktop(), m_root}));

    // An opening counts as well; with the setting on the stored folder starts at once.
    AppDelegateState fresh;
    // A new state has no choice behind it. Opening b.vd2 is a choice too, and its folder is then
    // proposed for saving.
    OpenSavePanels afterOpen(fresh, nullptr);
    makeFile("b.vd2");
    expectChoice({path("b.vd2")});
    ASSERT_TRUE(afterOpen.openPanel(OpenSavePanels::ProjectOpen, QString()));
    EXPECT_EQ(afterOpen.getDefaultFilePath(OpenSavePanels::ProjectSave), m_root);
    AppDelegateState another;
    // Nothing was chosen under the new state, so it is the setting that lets the stored path
    // through. It stays on for the rest of the test; SetUp switches it off for the next.
    setReferenceFolder(true);
    EXPECT_EQ(OpenSavePanels(another, nullptr).getDefaultFilePath(OpenSavePanels::OrderPdf), m_root);

    // A remembered folder that is gone falls back.
    platform::UserDefaults::standard().setValue(project::kDefaultOpenSaveDirPath3, path("gone"));
    EXPECT_EQ(panels.getDefaultFilePath(OpenSavePanels::PhotoFiles), pictures());
    EXPECT_EQ(panels.getDefaultFilePath(OpenSavePanels::ProjectOpen), m_root);
}

// The last two columns hold save modes as kept in the pop-up's item data. The book's own mode is
// preselected where it is offered; a page file is not offered page splitting, so a page-split book
// falls back to 1 there.
TEST_F(OpenSavePanelsTest, FormatChoiceFollowsTheOpenBook)
{
    const struct {
        int type;
        int albumMode;
        QList<int> offered;
        int selected;
    } rows[] = {
        {OpenSavePanels::ProjectSave, foundation::PageSplit, {1, 2, 4}, 2},
        {OpenSavePanels::PageFileSave, foundation::PageSplit, {1, 4}, 1},
        {OpenSavePanels::PageFileSave, foundation::LinkedImages, {1, 3, 4}, 3},
        {OpenSavePanels::PageFilesFolder, foundation::PackagedImages, {1, 4}, 4},
        {OpenSavePanels::ProjectSave, 0, {1, 2, 4}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " book " << row.albumMode);
        // Mode 0 in the table means no open book at all, not an album with that mode; the last row
        // expects 1 for it.
        OpenSavePanels panels(m_state, row.albumMode ? albumIn(row.albumMode) : nullptr);
        // The view is asked for directly, without a panel that would take it over, so the test has
        // to delete it.
        std::unique_ptr<QWidget> view(panels.selectSaveTypeView(row.type));
        auto* popUp = view->findChild<QComboBox*>(QString::fromLatin1(OpenSavePanels::kSaveFormatPopUp));
        ASSERT_NE(popUp, nullptr);
        QList<int> offered;
        for (int i = 0; i < popUp->count(); ++i)
            offered.append(popUp->itemData(i).toInt());
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(popUp->currentData().toInt(), row.selected);
    }
}

// The files come back in the order they were picked, b before a, and in the list alone: selectPath
// stays empty for these two types.
TEST_F(OpenSavePanelsTest, PhotoFilesAnswerTheirListAndRememberTheirFolder)
{
    makeFile("photos/a.jpg");
    makeFile("photos/b.jpg");
    for (int type : {OpenSavePanels::PhotoFiles, OpenSavePanels::ReplacementPhotos}) {
        SCOPED_TRACE(type);
        OpenSavePanels panels(m_state, nullptr);
        expectChoice({path("photos/b.jpg"), path("photos/a.jpg")});
        const auto choice = panels.openPanel(type, QString());
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->selectPathArray, QStringList({path("photos/b.jpg"), path("photos/a.jpg")}));
        EXPECT_TRUE(choice->selectPath.isEmpty());
    }
    // The first type starts in the pictures folder; the second already starts in photos, so both
    // types share one remembered folder.
    EXPECT_EQ(m_startFolders, QStringList({pictures(), path("photos")}));

    // The folder of photos with its sub-folder box.
    OpenSavePanels panels(m_state, nullptr);
    expectRun([this](QFileDialog& dialog) {
        dialog.findChild<QCheckBox*>(QString::fromLatin1(OpenSavePanels::kAddSubFolderCheck))->setChecked(true);
        return choose({path("photos")});
    });
    const auto folder = panels.openPanel(OpenSavePanels::PhotoFolder, QString());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->selectPath, path("photos"));
    EXPECT_TRUE(folder->isAddSubFolder);
}

// The warning depends on the chosen mode, on the open book's mode and on whether a folder with the
// file's stem exists. Packaged over packaged warns when Stem is there and stays silent for Fresh,
// while linked over linked stays silent even with Stem there.
TEST_F(OpenSavePanelsTest, SameFolderWarningByModeAndWhatExists)
{
    makeFolder("Stem");
    const struct {
        int chosen;
        int current;
        bool stemExists;
        int preset; // -1: no warning
    } rows[] = {
        {foundation::PackagedImages, foundation::PackagedImages, true, 0},
        {foundation::PackagedImages, foundation::PageSplit, true, 0},
        {foundation::PackagedImages, foundation::SingleFile, false, 0},
        {foundation::PackagedImages, foundation::LinkedImages, false, 0},
        {foundation::PackagedImages, foundation::PackagedImages, false, -1},
        {foundation::LinkedImages, foundation::SingleFile, true, 2},
        {foundation::LinkedImages, foundation::PackagedImages, false, 2},
        {foundation::LinkedImages, foundation::LinkedImages, true, -1},
        {foundation::SingleFile, foundation::PackagedImages, true, -1},
    };
    for (const auto& row : rows) {
        for (int type : {OpenSavePanels::ProjectSave, OpenSavePanels::PageFileSave}) {
            SCOPED_TRACE(testing::Message() << "chosen " << row.chosen << " current " << row.current << " stem "
                                            << row.stemExists << " type " << type);
            OpenSavePanels panels(m_state, albumIn(row.current));
            const QString target = path(row.stemExists ? "Stem.vd2p" : "Fresh.vd2p");
            if (row.preset < 0) {
                EXPECT_TRUE(panels.displayMessageWhenSaving(type, row.chosen, target));
                continue;
            }
            // The presets come in pairs, project first and page file second: a linked choice has 2
            // for a project and 2 + 1 = 3 for a page file.
            const int preset = row.preset + (type == OpenSavePanels::PageFileSave ? 1 : 0);
            // This window is not shown, just filled from the same preset so that its text can be
            // compared. Without an existing folder the preset also takes the target path.
            TKRAlertWindow expected;
            if (row.stemExists)
                expected.setPresetControll(preset, false);
            else
                expected.setPresetControll(preset, target, false);
            for (bool ok : {true, false}) {
                QString guidance;
                modalanswer::whenModal<TKRAlertWindow>([&](TKRAlertWindow& window) {
                    guidance = window.guidanceLabel()->text();
                    EXPECT_FALSE(window.checkbox()->isVisibleTo(&window));
                    ok ? window.onOKButton() : window.onCancelButton();
                });
                EXPECT_EQ(panels.displayMessageWhenSaving(type, row.chosen, target), ok);
                EXPECT_EQ(guidance, expected.guidanceLabel()->text());
            }
        }
    }
    // Packaged against a single-file book warns for a project, but an order PDF passes without a
    // window although the Stem folder exists.
    OpenSavePanels panels(m_state, albumIn(foundation::SingleFile));
    EXPECT_TRUE(panels.displayMessageWhenSaving(OpenSavePanels::OrderPdf, foundation::PackagedImages,
                                                path("Stem.pdf")));
}

// The first run empties the watermark field, so the alert comes up and the panel runs again; the
// second run fills it in and chooses the same path. The start folder is checked inside the first
// run, where it has to be the book's own.
TEST_F(OpenSavePanelsTest, TemplateSaveNeedsAWatermarkAndAnswersItsOptions)
{
    makeFolder("books");
    OpenSavePanels panels(m_state, nullptr);
    expectRun([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), path("books"));
        dialog.findChild<QLineEdit*>(QString::fromLatin1(OpenSavePanels::kWatermarkField))->clear();
        return choose({path("books/Trip.vd2")});
    });
    scriptedUi().expectAlert(0);
    expectRun([this](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>(QString::fromLatin1(OpenSavePanels::kWatermarkField))->setText("Mark");
        dialog.findChild<QCheckBox*>(QString::fromLatin1(OpenSavePanels::kLockObjectCheck))->setChecked(true);
        return choose({path("books/Trip.vd2")});
    });
    const auto choice = panels.savePanelOfTemplate(path("books/Trip.vd2"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->selectPath, path("books/Trip.vd2template"));
    EXPECT_TRUE(choice->isLockObject);
    EXPECT_EQ(choice->watermarkText, QStringLiteral("Mark"));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().title, text("STR_FILE_TEMPLATE_WARNING_WATERMARK"));
}

// Two questions can follow each choice of folder, first for the file p1.vdpagep, then for the
// folder p1 of the same name. The answers 0, 1 accept the first and refuse the second, which
// brings the panel back; 0, 0 then accept both. Nothing in the folder clashes with p0.
TEST_F(OpenSavePanelsTest, PageFilesFolderAsksForAClashAndASameNamedFolder)
{
    makeFile("out/p1.vdpagep");
    makeFolder("out/p1");
    OpenSavePanels panels(m_state, albumIn(foundation::PackagedImages));
    expectChoice({path("out")});
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(1);
    expectChoice({path("out")});
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    const auto choice = panels.savePanelOfPageMulti({QStringLiteral("p0"), QStringLiteral("p1")});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->selectPath, path("out"));
    EXPECT_EQ(choice->saveMode, foundation::PackagedImages);
    EXPECT_EQ(scriptedUi().alerts().last().title, text("STR_FILE_WARNING_SAME_DIR_TITLE"));
}

TEST(OpenSavePanelsFolders, FolderListsShowUsualAndOwnFoldersOnly)
{
    // Owned by root is refused only for someone else.
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "someone");
    const struct {
        const char* path;
        bool shown;
    } rows[] = {
        {"/home", true}, {"/media", true}, {"/a/b", true}, {"/usr", false}, {"/a/.b", false}, {"/.hidden", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(OpenSavePanels::isEnableChild(QString::fromLatin1(row.path)), row.shown);
    }
    // The variable belongs to the whole process. The loop checks with EXPECT, so a failing row
    // cannot skip this line.
    qputenv("USER", user);
}

namespace {

class OpenWithTest : public fakedesktop::FakeDesktop {
protected:
    void SetUp() override
    {
        FakeDesktop::SetUp();
        testsupport::placeDefinitionLists();
        // With this flag off the explanation for linked books is due; a tick left in the store by
        // another test would keep it away.
        TKRConfigurationData::sharedInstance().setConfigurationBoolData(
            false, TKRConfigurationData::kAlbumSetting, TKRConfigurationData::AlbumSettingKey::ShowOpenProgramFile);
        m_delegate = std::make_unique<TKRAppllicationDelegate>();
        m_services = std::make_unique<app::DelegateServices>(*m_delegate);
    }
    void TearDown() override
    {
        // The services are built on the delegate and go before it; the fake desktop they ran on
        // goes last.
        m_services.reset();
        m_delegate.reset();
        FakeDesktop::TearDown();
    }

    AppDelegateServices& services() { return *m_services; }

    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
    std::unique_ptr<app::DelegateServices> m_services;
};

} // namespace

// The window comes up in both passes, since the first leaves its box unticked and the tick of the
// second takes effect from the next opening on.
TEST_F(OpenWithTest, LinkedBooksExplainOnceTickedAndCacheFilesCanBeLeftOut)
{
    auto album = std::make_shared<TKRAlbumObject>();
    album->setSaveMode(foundation::LinkedImages);
    m_delegate->setAlbumObject(album);
    const QString photo = root() + QStringLiteral("/photo.png");
    const QString cached = TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache/thumb.png");
    fakedesktop::writeTreeFile(photo, "x");
    fakedesktop::writeTreeFile(cached, "x");
    const QString zeta = QUrl::fromLocalFile(root() + QStringLiteral("/data/applications/zeta.desktop")).toString();

    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        const testsupport::WhenModal<MsgWindowController> explained([tick](MsgWindowController& window) {
            window.checkbox()->setChecked(tick);
            window.onOKButton();
        });
        // The record of the previous launch has to go, or the wait below could read it in place of
        // the new one.
        QFile::remove(launched(QStringLiteral("zeta")));
        services().openFilesAtProgram(zeta, {photo, cached}, true);
        EXPECT_TRUE(explained.acted());
        EXPECT_EQ(waitForLaunch(QStringLiteral("zeta")), QStringList{photo});
    }

    // Ticked, it stays away; without the flag the cache files go along.
    const testsupport::WhenModal<MsgWindowController> explained([](MsgWindowController& window) { window.onOKButton(); });
    QFile::remove(launched(QStringLiteral("zeta")));
    services().openFilesAtProgram(zeta, {photo, cached}, false);
    EXPECT_FALSE(explained.acted());
    EXPECT_EQ(waitForLaunch(QStringLiteral("zeta")), (QStringList{photo, cached}));
}

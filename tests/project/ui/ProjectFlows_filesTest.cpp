/*
 * Creates, opens, saves, closes and recovers books through ProjectFlows and checks the effect on
 * the open book, the user defaults, the image cache and the dialogs. One fixture runs the flows
 * over the real project tasks and files; the other puts a scripted recorder in their place, so a
 * test decides whether a save or an open succeeds. Alerts and panels take answers prepared
 * beforehand, and what was asked is read back from the app object and scriptedUi(). Defaults,
 * configuration and cache are shared by the cases of a loop, so the loops reset what an earlier
 * case may have changed.
 */
#include "project/ui/ProjectFlows.h"

#include "ProjectFlowsFixture.h"
#include "../FakeBookIndex.h"
#include "BoxTestSupport.h"
#include "FakeAppDelegate.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ProjectKeys.h"
#include "project/ParkedImageCache.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectTaskServices.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace flowfixtures;
using Config = TKRConfigurationData;

namespace {

QString localized(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// The project files as scripted answers: saves succeed or fail as told and are
// recorded; an open hands back the prepared book and, as the real reader does,
// fills a fresh image cache and writes the book's defaults.
struct ScriptedProject : NoPageFiles {
    struct Save {
        int event;
        QString path;
        int mode;
    };
    QList<Save> saves;
    bool saveSucceeds = true;
    // Null makes an open fail. The cache has been emptied and refilled by then, so a failed open
    // still leaves changes that the flow has to undo.
    std::shared_ptr<TKRAlbumObject> opened;
    qint64 version = CProjectVersion;
    int templateSaveMode = -1;
    // Differs from the path FileFlows stores, so a test can tell whether the defaults belong to
    // the opened book or to the one before.
    QString openedSpec = QStringLiteral("/books/opened.xml");
    Scoped guard{this};

    static constexpr qint64 CProjectVersion = 40;

    ProjectTaskOutput runProjectTask(const ProjectTask& task) override
    {
        ProjectTaskOutput output;
        if (task.eventType == OpenProjectEvent) {
            // What every opening does first, whatever its outcome.
            QDir(TKRCacheData::cacheFolderPath()).removeRecursively();
            testsupport::writeFile(TKRCacheData::cacheFolderPath() + "/opened.jpg", "opened");
            output.saveFormatVersion = version;
            output.templateSaveMode = templateSaveMode;
            if (opened) {
                defaults().setValue(settings::kBookSpecFilePath, openedSpec);
                output.album = opened;
                output.success = true;
            }
            return output;
        }
        saves << Save{task.eventType, task.fileName, task.saveMode};
        output.success = saveSucceeds;
        return output;
    }
};

class FileFlows : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        setProduct("HARD", "a4", "24", "F", "srgb");
        // The file is written below the XML root folder, and the defaults store its path from that
        // root with a leading slash. book() joins the two to reach the same file.
        writeBook(QStringLiteral("books/book.xml"), {"P", "P", "P"});
        defaults().setValue(settings::kBookSpecFilePath, QStringLiteral("/books/book.xml"));
        m_books.m_template.m_bookTypes = {QVariantMap{{project::kBookTypeCode, "HARD"}}};
        m_books.m_template.m_sizeGroups = {QVariantMap{
            {project::kBookTypeCode, QStringList{"ALL"}},
            {project::kBookSizeSet,
             QVariantList{QVariantMap{{project::kBookSizeCode, "a4"}, {project::kBookSizeRaw, "A4"}}}}}};
        m_books.m_template.m_bookSpecFilePath = QStringLiteral("/books/book.xml");
    }

    // A book of three pages made from the product definition, not open.
    static std::shared_ptr<TKRAlbumObject> book()
    {
        return TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + "/books/book.xml");
    }

    // page counts from 0 and isn't checked, so it has to be below the book's page count. The box
    // is returned so that a caller can take the photo out again.
    static std::shared_ptr<TKRBoxObject> addPhoto(TKRAlbumObject& album, qint64 page, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        album.getPageArray().at(page)->addObjectNotUpdate(box);
        return box;
    }

    static QString sandbox(const QString& name) { return testsupport::sandboxDir() + QLatin1Char('/') + name; }

    boxtest::FakeAlbum m_objects;
    // Each guard is declared after its fake. Members are destroyed in reverse order, so the guard
    // goes before the object it points to; swapping the two would leave the guard with a dead
    // object for a moment.
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
    FakeBookIndexServices m_books;
    FakeBookIndexServices::Scoped m_booksGuard{&m_books};
    testsupport::FakeAppDelegate m_delegate;
    AppDelegateServices::Scoped m_delegateGuard{&m_delegate};
};

// Through the real project task and files.
class FileFlowsOnDisk : public FileFlows {
protected:
    ProjectTaskServices m_tasks;
    BookProjectServices::Scoped m_tasksGuard{&m_tasks};
};

// Through scripted project files.
class FileFlowsScripted : public FileFlows {
protected:
    ScriptedProject m_project;
};

} // namespace

TEST_F(FileFlowsOnDisk, ABookComesBackThroughSaveCloseAndOpenInEveryMode)
{
    const QString photo = boxtest::writePng("photo.png", 40, 30);
    QDir().mkpath(sandbox("saved"));   // a panel chooses a folder that exists
    for (const int mode : {1, 3, 4}) {
        SCOPED_TRACE(mode);
        // The object services follow the mode of the round, because a photo box handles its path
        // according to it.
        m_objects.mode = mode;
        PostedNotifications posted;
        ASSERT_TRUE(flows.createAlbumObject());
        const auto created = app.album;
        ASSERT_TRUE(created);
        EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), created->saveMode());
        addPhoto(*created, 1, photo);
        // Without this the check after the save that the book is no longer edited would prove
        // nothing.
        created->setEditedFlag();
        // What the page windows leave behind for the writer.
        for (const auto& page : created->getPageArray())
            page->setThumbnailData();

        const QString path = sandbox(QStringLiteral("saved/Book%1.vd2").arg(mode));
        app.saveChoice = BookShellServices::SaveChoice{path, mode};
        EXPECT_TRUE(flows.saveAlbumObject());   // untitled: asks for a name
        EXPECT_EQ(created->albumFilePath(), path);
        EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), mode);
        EXPECT_FALSE(created->isEdited());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(flows.saveAlbumObject());   // in place now

        EXPECT_TRUE(flows.deleteAlbumObject(true));
        EXPECT_FALSE(app.album);
        // Starts at -1 so that the later check also shows the version was filled in; above 23
        // means the file brings no warning about old versions.
        qint64 version = -1;
        ASSERT_TRUE(flows.loadAlbumObject(path, &version));
        const auto opened = app.album;
        ASSERT_TRUE(opened);
        EXPECT_NE(opened, created);
        EXPECT_GT(version, 23);
        EXPECT_EQ(opened->albumFilePath(), path);
        EXPECT_EQ(opened->saveMode(), mode);
        EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), mode);
        ASSERT_EQ(opened->getPageArray().size(), 3);
        EXPECT_EQ(opened->getPageArray().at(1)->usingImagePath().size(), 1);
        EXPECT_FALSE(opened->isEdited());
        EXPECT_EQ(app.history.value(0), path);
        EXPECT_FALSE(QFileInfo::exists(project::ParkedImageCache::folderPath()));

        // Creating and opening each post one notice, which makes 2; the close between them makes
        // 1. The close at the end of the round comes after this count.
        EXPECT_EQ(posted.names.count(project::kCreateNewAlbum), 2);
        EXPECT_EQ(posted.names.count(project::kDeleteCurrentAlbum), 1);
        EXPECT_EQ(posted.last.value(project::kCreateNewAlbum).sender, opened.get());
        EXPECT_TRUE(flows.deleteAlbumObject(false));
    }
}

TEST_F(FileFlowsOnDisk, AFailedOpenKeepsTheOpenBookItsDefaultsAndItsCache)
{
    ASSERT_TRUE(flows.createAlbumObject());
    const auto open = app.album;
    Config::sharedInstance().setConfigurationIntData(7, Config::kProofBookInfo, Config::ProofBookInfoKey::BookQueueID);
    const QVariantMap before = ProjectFlows::currentBookInfo(true);
    // A file in the cache of the open book. The open parks the cache, and this content has to be
    // back afterwards.
    ASSERT_TRUE(testsupport::writeFile(TKRCacheData::cacheFolderPath() + "/kept.jpg", "kept"));
    const QString damaged = sandbox("damaged.vd2");
    // 4096 times the same letter is no readable project, so the open fails in the real reader and
    // brings up an alert.
    ASSERT_TRUE(testsupport::writeFile(damaged, QByteArray(4096, 'x')));

    PostedNotifications posted;
    scriptedUi().expectAlert(0);
    qint64 version = 0;
    EXPECT_FALSE(flows.loadAlbumObject(damaged, &version));
    EXPECT_EQ(scriptedUi().alerts().last().title, localized("STR_ERROR_PROJECT_TITLE"));
    EXPECT_EQ(app.album, open);
    EXPECT_EQ(ProjectFlows::currentBookInfo(true), before);
    EXPECT_EQ(testsupport::readFile(TKRCacheData::cacheFolderPath() + "/kept.jpg"), "kept");
    EXPECT_FALSE(QFileInfo::exists(project::ParkedImageCache::folderPath()));
    // The path enters the history even though the open failed.
    EXPECT_EQ(app.history, QStringList{damaged});
    EXPECT_FALSE(posted.names.contains(project::kCreateNewAlbum));
    EXPECT_FALSE(app.log.contains("closeAlbumObj"));
}

TEST_F(FileFlowsScripted, OpeningOverAnOpenBookParksItsCacheUntilTheOutcomeIsKnown)
{
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case& c : {Case{"opened", true}, Case{"failed", false}}) {
        SCOPED_TRACE(c.name);
        const auto old = book();
        app.album = old;
        // The round that succeeds leaves openedSpec in the defaults, so the old book's path is
        // written anew.
        defaults().setValue(settings::kBookSpecFilePath, QStringLiteral("/books/book.xml"));
        ASSERT_TRUE(testsupport::writeFile(TKRCacheData::cacheFolderPath() + "/old.jpg", "old"));
        m_project.opened = c.opens ? book() : nullptr;
        app.log.clear();

        EXPECT_EQ(flows.loadAlbumObject(sandbox("next.vd2"), nullptr), c.opens);
        EXPECT_EQ(app.album, c.opens ? m_project.opened : old);
        // The script empties the cache and writes opened.jpg in both cases. After a success that
        // file stays and old.jpg is gone; after a failure the flow has to throw opened.jpg away
        // and bring old.jpg back.
        EXPECT_EQ(QFileInfo::exists(TKRCacheData::cacheFolderPath() + "/old.jpg"), !c.opens);
        EXPECT_EQ(QFileInfo::exists(TKRCacheData::cacheFolderPath() + "/opened.jpg"), c.opens);
        EXPECT_FALSE(QFileInfo::exists(project::ParkedImageCache::folderPath()));
        EXPECT_EQ(defaults().string(settings::kBookSpecFilePath),
                  c.opens ? m_project.openedSpec : QStringLiteral("/books/book.xml"));
        EXPECT_EQ(app.log.contains("closeAlbumObj"), c.opens);
        EXPECT_EQ(app.history.value(0), sandbox("next.vd2"));
        // Without this the opened.jpg of the first round would be parked with the old cache in the
        // second and come back with it, and the check for its absence would fail.
        QDir(TKRCacheData::cacheFolderPath()).removeRecursively();
    }
}

TEST_F(FileFlowsScripted, ATemplateOpensUntitledInTheDefaultModeAndTheNextSaveAsksForAName)
{
    // Three different modes are in play: linked images as the default, packaged images from the
    // template and one file in the book. The result of linked images shows that the default wins.
    Config::sharedInstance().setConfigurationIntData(foundation::LinkedImages, Config::kAlbumSetting,
                                                     Config::AlbumSettingKey::DefaultSaveMode);
    m_project.opened = book();
    m_project.templateSaveMode = foundation::PackagedImages;
    m_project.opened->setSaveMode(foundation::SingleFile);
    ASSERT_TRUE(flows.loadAlbumObject(sandbox("Book.vd2template"), nullptr));
    EXPECT_EQ(app.album->saveMode(), foundation::LinkedImages);
    EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), foundation::LinkedImages);
    EXPECT_EQ(app.album->albumFilePath(), localized("STR_COMMON_UNTITLED"));

    // No save choice is set, so the panel is cancelled and nothing is written; the point is that
    // an untitled book asks for a name at all.
    EXPECT_FALSE(flows.saveAlbumObject());
    EXPECT_EQ(app.savePanels, QStringList{localized("STR_COMMON_UNTITLED")});
    EXPECT_TRUE(m_project.saves.isEmpty());

    // A default no book can have leaves the mode the file gave.
    Config::sharedInstance().setConfigurationIntData(0, Config::kAlbumSetting, Config::AlbumSettingKey::DefaultSaveMode);
    m_project.opened = book();
    m_project.opened->setSaveMode(foundation::PackagedImages);
    ASSERT_TRUE(flows.loadAlbumObject(sandbox("Book.vd2template"), nullptr));
    EXPECT_EQ(app.album->saveMode(), foundation::PackagedImages);
}

TEST_F(FileFlowsScripted, ATemplateTakesEveryDefaultModeABookCanHave)
{
    // The book starts with linked images, a mode neither valid default has. One file and packaged
    // images are taken over; one above packaged images is out of range, and the book keeps linked
    // images.
    const struct {
        const char* name;
        int setting;
        int mode;
    } cases[] = {
        {"one file", foundation::SingleFile, foundation::SingleFile},
        {"packaged images, the highest", foundation::PackagedImages, foundation::PackagedImages},
        {"beyond the highest", foundation::PackagedImages + 1, foundation::LinkedImages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config::sharedInstance().setConfigurationIntData(c.setting, Config::kAlbumSetting,
                                                         Config::AlbumSettingKey::DefaultSaveMode);
        m_project.opened = book();
        m_project.opened->setSaveMode(foundation::LinkedImages);
        ASSERT_TRUE(flows.loadAlbumObject(sandbox("Book.vd2template"), nullptr));
        EXPECT_EQ(app.album->saveMode(), c.mode);
    }
}

TEST_F(FileFlowsScripted, OpenWarnings)
{
    struct Case {
        const char* name;
        qint64 version;
        int mode;
        bool photoMissing;
        const char* alert;   // none when nothing is shown
        bool linkList;
    };
    // The limit lies between 23 and 24. A missing photo matters for linked and packaged books,
    // modes 3 and 4, but not in mode 1; the list of links follows for mode 3 alone.
    const QList<Case> cases = {
        {"version 23", 23, 1, false, "STR_WARNING_OPEN_VER24_EARLIER", false},
        {"version 24", 24, 1, false, nullptr, false},
        {"linked photo missing", 40, 3, true, "STR_WARNING_BROKEN_LINK_OPENPROJECT", true},
        {"packaged photo missing", 40, 4, true, "STR_WARNING_BROKEN_LINK_OPENPROJECT", false},
        {"embedded photo missing", 40, 1, true, nullptr, false},
    };
    const QString gone = sandbox("gone.png");
    m_objects.mode = foundation::LinkedImages;   // photo boxes keep the path they are given
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_project.opened = book();
        m_project.version = c.version;
        m_project.opened->setSaveMode(c.mode);
        if (c.photoMissing)
            addPhoto(*m_project.opened, 0, gone);
        app.linkListsShown = 0;
        const qsizetype before = scriptedUi().alerts().size();
        if (c.alert)
            scriptedUi().expectAlert(0);
        qint64 version = 0;
        ASSERT_TRUE(flows.loadAlbumObject(sandbox("Book.vd2"), &version));
        EXPECT_EQ(version, c.version);
        const auto alerts = scriptedUi().alerts();
        ASSERT_EQ(alerts.size(), before + (c.alert ? 1 : 0));
        if (c.alert) {
            QString text = localized(c.alert);
            text.replace(QLatin1String("%@"), gone);
            EXPECT_EQ(alerts.last().message.toStdString(), text.toStdString());
        }
        // The list comes after the flow, never inside it.
        EXPECT_EQ(app.linkListsShown, 0);
        // Runs the event loop for a moment, so that a call the flow left for later can happen.
        // Checking right after the flow would see 0 in the linked case as well.
        QTest::qWait(10);
        EXPECT_EQ(app.linkListsShown, c.linkList ? 1 : 0);
    }
}

TEST_F(FileFlowsScripted, SavePrompt)
{
    // The values are the button positions, so they must follow the order of the button list
    // checked below.
    enum { Yes = 0, Cancel = 1, No = 2 };
    struct Case {
        const char* name;
        bool edited;
        bool readAll;
        qint64 queue;        // -1: no proof-book queue
        bool proofEdits;
        QList<int> answers;  // one per question asked
        const char* firstText;
        bool result;
        QString saved;       // "as" for Save As, "in place", or none
    };
    // Ordinary edits are asked about first, then edits of the proof system if the book has a
    // queue. In "proof edits after No" the queue is 0: No to the first question leads to the
    // second, and Cancel there gives false. Yes to the first question saves in place when pages
    // are still unread; Yes to the second goes through Save As even then.
    const QList<Case> cases = {
        {"unedited", false, true, -1, false, {}, nullptr, true, {}},
        {"edited, Cancel keeps the book", true, true, -1, false, {Cancel}, "STR_WARNING_NOT_SAVE_PROJECT", false, {}},
        {"edited, No", true, true, -1, false, {No}, "STR_WARNING_NOT_SAVE_PROJECT", true, {}},
        {"edited, Yes saves as", true, true, -1, false, {Yes}, "STR_WARNING_NOT_SAVE_PROJECT", true, "as"},
        {"unread pages, Yes saves in place", true, false, -1, false, {Yes}, "STR_WARNING_NOT_OVERWRITE_SAVE_PROJECT",
         true, "in place"},
        {"proof edits, not edited", false, true, 5, true, {No}, "STR_WARNING_LINK_NOT_SAVE_PROJECT", true, {}},
        {"proof edits after No", true, true, 0, true, {No, Cancel}, "STR_WARNING_NOT_SAVE_PROJECT", false, {}},
        {"proof question, Yes saves as", false, false, 2, true, {Yes}, "STR_WARNING_LINK_NOT_SAVE_PROJECT", true, "as"},
        {"proof edits without a queue", false, true, -1, true, {}, nullptr, true, {}},
    };
    const QString path = sandbox("Book.vd2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.album = book();
        app.album->setAlbumFilePath(path);
        app.album->setIsReadAllPage(c.readAll);
        app.album->setEditFlagOfProofSystem(c.proofEdits);
        app.edited = c.edited;
        // 0 is a valid queue, as one case uses it to get the second question. Without a queue the
        // entry is removed, because a number left by the case before would bring that question
        // back.
        if (c.queue >= 0)
            Config::sharedInstance().setConfigurationIntData(c.queue, Config::kProofBookInfo,
                                                             Config::ProofBookInfoKey::BookQueueID);
        else
            Config::sharedInstance().deleteConfigurationData(Config::kProofBookInfo,
                                                             Config::ProofBookInfoKey::BookQueueID);
        app.saveChoice = BookShellServices::SaveChoice{sandbox("As.vd2"), 1};
        app.savePanels.clear();
        m_project.saves.clear();
        const qsizetype before = scriptedUi().alerts().size();
        for (int answer : c.answers)
            scriptedUi().expectAlert(answer);

        EXPECT_EQ(flows.overwriteConfirmationAlbumObject(), c.result);
        const auto alerts = scriptedUi().alerts();
        ASSERT_EQ(alerts.size(), before + c.answers.size());
        if (c.firstText) {
            EXPECT_EQ(alerts.at(before).title, localized("STR_WARNING_NOT_SAVE_PROJECT_TITLE"));
            EXPECT_EQ(alerts.at(before).message, localized(c.firstText));
            EXPECT_EQ(alerts.at(before).buttons,
                      (QStringList{localized("STR_WARNING_NOT_SAVE_PROJECT_YES_BTN"),
                                   localized("STR_WARNING_NOT_SAVE_PROJECT_CANCEL_BTN"),
                                   localized("STR_WARNING_NOT_SAVE_PROJECT_NO_BTN")}));
        }
        EXPECT_EQ(app.savePanels.isEmpty(), c.saved != "as");
        ASSERT_EQ(m_project.saves.size(), c.saved.isEmpty() ? 0 : 1);
        if (!c.saved.isEmpty()) {
            EXPECT_EQ(m_project.saves.first().path, c.saved == "as" ? sandbox("As.vd2") : path);
        }
    }
}

TEST_F(FileFlowsScripted, SavesRefuseAMissingPhotoAndACancelledPanel)
{
    const QString gone = sandbox("gone.png");
    m_objects.mode = foundation::LinkedImages;   // photo boxes keep the path they are given
    struct Case {
        const char* name;
        std::function<bool(ProjectFlows&)> save;
    };
    const QList<Case> saves = {
        {"save", [](ProjectFlows& f) { return f.saveAlbumObject(); }},
        {"save as", [](ProjectFlows& f) { return f.saveAsAlbumObject(); }},
        {"save as template", [](ProjectFlows& f) { return f.saveTemplateAlbumObject(); }},
    };
    for (const Case& c : saves) {
        SCOPED_TRACE(c.name);
        app.album = book();
        app.album->setAlbumFilePath(sandbox("Book.vd2"));
        const auto box = addPhoto(*app.album, 2, gone);
        // Both panels are ready with a good answer, so a refusal in this half has to come from the
        // missing photo.
        app.saveChoice = BookShellServices::SaveChoice{sandbox("As.vd2"), 1};
        app.templateChoice = ProjectFlowServices::TemplateSaveChoice{sandbox("T.vd2"), false, {}};
        scriptedUi().expectAlert(0);
        EXPECT_FALSE(c.save(flows));
        QString text = localized("STR_WARNING_BROKEN_LINK");
        text.replace(QLatin1String("%@"), gone);
        EXPECT_EQ(scriptedUi().alerts().last().message.toStdString(), text.toStdString());
        // The photo check comes before the panel, so the user isn't asked for a name in vain.
        EXPECT_TRUE(app.savePanels.isEmpty());
        EXPECT_TRUE(m_project.saves.isEmpty());

        // Cancelled panels.
        app.album->getPageArray().at(2)->removeObject({box});
        app.album->setAlbumFilePath(localized("STR_COMMON_UNTITLED"));
        app.saveChoice.reset();
        app.templateChoice.reset();
        EXPECT_FALSE(c.save(flows));
        EXPECT_TRUE(m_project.saves.isEmpty());
        // Panels noted in this half would spoil the next round's check that a missing photo stops
        // the save before a panel opens.
        app.savePanels.clear();
    }
}

TEST_F(FileFlowsScripted, TemplateSavesKeepTheBooksOwnPathAndRememberTheFolder)
{
    app.album = book();
    app.album->setAlbumFilePath(localized("STR_COMMON_UNTITLED"));
    app.templateChoice = ProjectFlowServices::TemplateSaveChoice{sandbox("out/T.vd2"), true, "mark"};
    ASSERT_TRUE(flows.saveTemplateAlbumObject());
    // No folder has been stored yet, so the panel starts on the desktop with the book's own name.
    EXPECT_EQ(app.templatePanels.value(0),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/" + localized("STR_COMMON_UNTITLED"));
    ASSERT_EQ(m_project.saves.size(), 1);
    EXPECT_EQ(m_project.saves.first().path, sandbox("out/T.vd2"));
    // A template save writes elsewhere and leaves the book untitled, so the next ordinary save
    // still asks for a name.
    EXPECT_EQ(app.album->albumFilePath(), localized("STR_COMMON_UNTITLED"));
    EXPECT_EQ(defaults().string(project::kDefaultOpenSaveDirPath1), sandbox("out"));
    EXPECT_TRUE(state.isReferenceSavePath1());

    // The chosen folder is the next default.
    ASSERT_TRUE(flows.saveTemplateAlbumObject());
    EXPECT_EQ(app.templatePanels.value(1), sandbox("out/") + localized("STR_COMMON_UNTITLED"));
}

TEST_F(FileFlowsScripted, ClosingAskWhileTheAutolayoutIsOpen)
{
    // 1 declines and comes first: the call returns false, the book stays and no notice is posted.
    // 0 agrees and the book is closed.
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        app.album = book();
        app.autolayoutOpen = true;
        PostedNotifications posted;
        scriptedUi().expectAlert(answer);
        EXPECT_EQ(flows.deleteAlbumObject(true), answer == 0);
        EXPECT_EQ(scriptedUi().alerts().last().title, localized("STR_AUTO_WARNING_NOT_SAVE_PROJECT_TITLE"));
        EXPECT_EQ(app.album == nullptr, answer == 0);
        EXPECT_EQ(posted.names.contains(project::kDeleteCurrentAlbum), answer == 0);
    }
    EXPECT_TRUE(flows.deleteAlbumObject(true));   // no book: nothing to ask
}

TEST_F(FileFlowsScripted, ACreateWithoutAReadableSpecRemovesTheBookDefaults)
{
    // A missing path and a path to a missing file are treated differently. Without a path the call
    // fails, no alert is expected and the attributes stay; with a path that can't be read there is
    // an alert, and mode, attributes and path are removed.
    defaults().remove(settings::kBookSpecFilePath);
    EXPECT_FALSE(flows.createAlbumObject());
    EXPECT_TRUE(defaults().contains(foundation::kBookAttributes));

    defaults().setValue(settings::kBookSpecFilePath, QStringLiteral("/books/missing.xml"));
    defaults().setValue(settings::kCurrentSaveMode, 3);
    scriptedUi().expectAlert(0);
    EXPECT_FALSE(flows.createAlbumObject());
    for (const QString& key : {settings::kCurrentSaveMode, foundation::kBookAttributes, settings::kBookSpecFilePath})
        EXPECT_FALSE(defaults().contains(key)) << qPrintable(key);
}

TEST_F(FileFlowsScripted, RecoveryRestoresTheRecordedModeOrForgetsTheBook)
{
    // The default differs from the recorded mode, so packaged images in the recovered book have to
    // come from the record.
    Config::sharedInstance().setConfigurationIntData(foundation::SingleFile, Config::kAlbumSetting,
                                                     Config::AlbumSettingKey::DefaultSaveMode);
    defaults().setValue(settings::kCurrentSaveMode, int(foundation::PackagedImages));
    // Building a book writes its pages to the page cash. Recovery has to find them complete, hence
    // the wait; the book itself is let go right away.
    book()->waitForPageCashWrites();
    PostedNotifications posted;
    ASSERT_TRUE(flows.createAlbumObjectWithCashData());
    ASSERT_TRUE(app.album);
    EXPECT_EQ(app.album->saveMode(), foundation::PackagedImages);
    EXPECT_EQ(app.album->albumFilePath(), localized("STR_COMMON_UNTITLED"));
    EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), foundation::PackagedImages);
    EXPECT_EQ(posted.last.value(project::kCreateNewAlbum).sender, app.album.get());

    // A cache of five pages for a book of ten.
    app.album.reset();
    // Clears the pages of the first half, so that the cash holds just the five of the next book.
    TKRAlbumObject::deletePageCash();
    writeBook(QStringLiteral("books/five.xml"), {"P", "P", "P", "P", "P"});
    defaults().setValue(settings::kBookSpecFilePath, QStringLiteral("/books/five.xml"));
    TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + "/books/five.xml")->waitForPageCashWrites();
    // The same definition file now asks for ten pages while the cash holds five. It may change
    // only after the book is built and its pages are written, or the two counts would agree.
    writeBook(QStringLiteral("books/five.xml"), QList<QByteArray>(10, "P"));
    scriptedUi().expectAlert(0);
    EXPECT_FALSE(flows.createAlbumObjectWithCashData());
    EXPECT_EQ(scriptedUi().alerts().last().message, localized("STR_ERROR_PROJECT_OPEN"));
    EXPECT_FALSE(app.album);
    EXPECT_FALSE(TKRAlbumObject::existCashData());
    for (const QString& key : {settings::kCurrentSaveMode, foundation::kBookAttributes, settings::kBookSpecFilePath})
        EXPECT_FALSE(defaults().contains(key)) << qPrintable(key);
}

TEST_F(FileFlowsScripted, TheFlowsForwardTheImageQueriesAndTheSystemSettings)
{
    app.album = book();
    const QString photo = boxtest::writePng("photo.png", 20, 20);
    // Two uses on page 0 and one on page 2 make 3 uses but 2 pages, which tells the two queries
    // apart.
    addPhoto(*app.album, 0, photo);
    addPhoto(*app.album, 0, photo);
    addPhoto(*app.album, 2, photo);
    EXPECT_TRUE(flows.isExistImagePathFromAlbum(photo));
    EXPECT_EQ(flows.existImagePathNumFromAlbum(photo), 3);
    EXPECT_EQ(flows.existImagePathNumFromAlbumPage(photo).size(), 2);
    EXPECT_EQ(flows.systemSettingTKRDic(), TKRSystemSettings::sharedInstance().systemSettingTKRDic());
}

TEST_F(FileFlowsScripted, InPlaceSavesOfAPackagedBookWithTheOrganizerOpen)
{
    struct Case {
        const char* name;
        bool folderBeside;
        bool warningOff;
        ProjectFlowServices::AlertWindowAnswer answer;
        bool saveSucceeds;
        bool expected;
    };
    // The question comes up if a folder lies beside the file and the book's warning is on. In the
    // answer the first value is compared with kAlertWindowOK and the second is the tick box.
    const QList<Case> cases = {
        {"no folder beside", false, false, {0, false}, true, true},
        {"folder beside, OK with the box ticked", true, false, {1, true}, true, true},
        {"folder beside, not OK", true, false, {0, false}, true, false},
        {"folder beside, warning switched off", true, true, {0, false}, true, true},
        {"failed save", false, false, {0, false}, false, false},
    };
    const QString path = sandbox("Pk.vd2p");
    // Different contents show which set the book holds after the save: the one from the organizer
    // window or its own.
    const QVariantList bookRecords = {QVariantMap{{"from", "book"}}};
    const QVariantList windowRecords = {QVariantMap{{"from", "window"}}};
    Config::sharedInstance().setConfigurationIntData(3, Config::kProofBookInfo, Config::ProofBookInfoKey::BookQueueID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(sandbox("Pk")).removeRecursively();
        if (c.folderBeside)
            QDir().mkpath(sandbox("Pk"));
        app.album = book();
        app.album->setAlbumFilePath(path);
        app.album->setSaveMode(foundation::PackagedImages);
        app.album->setIsNoListenNoLinkedOverwriteAlert(c.warningOff);
        app.album->setEditFlagOfProofSystem(true);
        app.album->setOrganizerThumbnailDatas(bookRecords);
        app.orgOpen = true;
        app.orgEdited = true;
        app.orgThumbnails = windowRecords;
        app.alertWindow = c.answer;
        app.alertWindowPresets.clear();
        m_project.saves.clear();
        m_project.saveSucceeds = c.saveSucceeds;
        // Removed so that the mode found below was written by this save and not left over.
        defaults().remove(settings::kCurrentSaveMode);

        EXPECT_EQ(flows.saveAlbumObject(), c.expected);
        const bool asked = c.folderBeside && !c.warningOff;
        EXPECT_EQ(app.alertWindowPresets, asked ? QList<int>{project::kSameFolderAlertPreset} : QList<int>{});
        // With the question asked and an answer other than OK, the save is dropped before the
        // project task, so nothing is recorded.
        const bool written = !asked || c.answer.result == project::kAlertWindowOK;
        ASSERT_EQ(m_project.saves.size(), written ? 1 : 0);
        if (!written)
            continue;
        EXPECT_EQ(m_project.saves.first().path, path);
        EXPECT_EQ(m_project.saves.first().mode, foundation::PackagedImages);
        // Ticking the box switches the warning off for this book: false at first, then true from
        // the answer. A warning that was already off stays off.
        EXPECT_EQ(app.album->isNoListenNoLinkedOverwriteAlert(), c.warningOff || c.answer.checkBoxState);
        // After a good save the book holds the organizer's records; after a failed one it has its
        // own, and the organizer still counts as edited.
        EXPECT_EQ(app.album->organizerThumbnailDatas(), c.saveSucceeds ? windowRecords : bookRecords);
        EXPECT_EQ(app.orgEdited, !c.saveSucceeds);
        // The proof-edit flag is cleared and the mode stored even if the save fails, as the last
        // case shows.
        EXPECT_FALSE(app.album->isEditFlagOfProofSystem());
        EXPECT_EQ(defaults().integer(settings::kCurrentSaveMode), foundation::PackagedImages);
    }
}

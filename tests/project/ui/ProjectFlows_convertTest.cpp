/*
 * Drives the change of an open book into another product through flows.convertBookType and checks
 * what the user is asked, which pages go and what happens to the old book. SetUp opens a five-page
 * book and fills the stored attributes; a test then queues alert answers, scripts the product
 * window with offer() and calls the flow. Answers have to be queued first, because the alerts are
 * answered while the flow runs. The outcome is read from the app object's ordered log and
 * requests, the user defaults and the configuration data.
 */
#include "ProjectFlowsFixture.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ProjectKeys.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

using namespace flowfixtures;

namespace {

using Store = TKRConfigurationData;

QString text(const QString& key)
{
    return platform::LocalizedStrings::localized(key);
}

// Project files whose saves all succeed, counted.
struct SavesSucceed : NoPageFiles {
    int saved = 0;
    Scoped guard{this};

    ProjectTaskOutput runProjectTask(const ProjectTask&) override
    {
        ++saved;
        ProjectTaskOutput output;
        output.success = true;
        return output;
    }
};

// Keeps the pointer of the first open book in album. Comparing app.album with it tells whether the
// flow kept that book or replaced it, so tests must not reassign album.
class Convert : public FlowTest {
protected:
    // The open book: pages of kinds P, P, P, Q, Q and a product of 5 pages.
    void SetUp() override
    {
        FlowTest::SetUp();
        album = TKRAlbumObject::albumWithSpecXml(writeBook("old.xml", {"P", "P", "P", "Q", "Q"}));
        ASSERT_TRUE(album);
        album->setFileId("FILE-7");
        album->setSaveMode(TKRAlbumObject::LinkedImages);
        app.album = album;
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        // The values all differ, so two attributes mixed up in the presets would show. The page
        // count is stored as the code p5 and as the number 5.
        oldAttributes = {{settings::kBookTypeKey, "bt"}, {settings::kSizeKey, "a4"},
                         {settings::kPageKey, "p5"},     {settings::kPageValue, "5"},
                         {settings::kFinishKey, "mat"},  {foundation::kColorSpaceKey, "rgb"}};
        defaults.setValue(foundation::kBookAttributes, oldAttributes);
        defaults.setValue(settings::kBookSpecFilePath, "old.xml");
        // -1 is a stored entry that stands for no proof-book link, which is a different state from
        // having no entry. A real queue number would bring up the proof warning.
        setQueue(-1);
    }

    static constexpr int kNoEntry = -2;   // the book carries no proof-book entry at all

    static void setQueue(int id)
    {
        if (id == kNoEntry)
            Store::sharedInstance().deleteConfigurationData(Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
        else
            Store::sharedInstance().setConfigurationIntData(id, Store::kProofBookInfo,
                                                            Store::ProofBookInfoKey::BookQueueID);
    }
    static int queue()
    {
        return Store::sharedInstance().configurationIntData(Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    }

    // The product window answers OK with a new product of these documents.
    void offer(const QList<QByteArray>& documentFiles, const QString& pageValue, const QString& spec = "new.xml")
    {
        // The file is named new.xml whatever spec says. Passing another name as spec therefore
        // gives a product whose definition file doesn't exist.
        writeBook("new.xml", documentFiles);
        QVariantList documents;
        // The document names are lowercased while the book's pages come from uppercase ones, so
        // pages and documents match by kind only if case is ignored.
        for (const QByteArray& file : documentFiles)
            documents << QVariantMap{{book::kDocumentFile, QString::fromLatin1(file).toLower()}};
        // 1 is the answer that lets the change go on. Without offer() the product window stays
        // unconfirmed and the old book is kept.
        app.changeBook.code = 1;
        app.changeBook.documentArray = documents;
        app.changeBook.userDefaultDict = {
            {foundation::kBookAttributes, QVariantMap{{settings::kPageKey, "p" + pageValue}, {settings::kPageValue, pageValue}}},
            {settings::kBookSpecFilePath, spec}};
    }

    // Joins message and buttons as "message [OK|Cancel]", so comparing two lists checks the number
    // of alerts, their order, texts and buttons at once.
    QStringList alertTexts() const
    {
        QStringList texts;
        for (const platform::AlertRequest& alert : scriptedUi().alerts())
            texts << alert.message + " [" + alert.buttons.join("|") + "]";
        return texts;
    }

    std::shared_ptr<TKRAlbumObject> album;
    QVariantMap oldAttributes;
};

TEST_F(Convert, QuestionsBeforeTheProductWindow)
{
    // The position of a button in this list is the number that answers it: 0 for Yes, 1 for
    // Cancel, 2 for No.
    const QString save = text(project::kStrWarningNotSaveProject) + " ["
                         + QStringList{text(project::kStrWarningNotSaveProjectYesBtn),
                                       text(project::kStrWarningNotSaveProjectCancelBtn),
                                       text(project::kStrWarningNotSaveProjectNoBtn)}
                               .join("|")
                         + "]";
    // Here 1 means Cancel, whereas in the save prompt No is 2, so the answers {2, 1} decline the
    // save and then cancel the change.
    const QString proof = text(project::kStrConvWorning4) + " ["
                          + text(project::kStrConvWorningOkBtn) + "|" + text(project::kStrConvWorningCancelBtn) + "]";
    const QString notice = text(project::kStrConvWorning5) + " [" + text(project::kStrConvWorningOkBtn) + "]";
    struct Case {
        const char* name;
        bool edited;
        int queue;
        bool forcing;
        QList<int> answers;
        QStringList alerts;
        bool productWindow;
        bool saveAsChosen = false;   // the Save As panel names a file
    };
    const Case cases[] = {
        // Yes runs Save As; without a save the change ends, and no proof warning comes.
        {"edited proof book, Yes, panel cancelled", true, 0, false, {0}, {save}, false},
        {"edited proof book, Yes, saved", true, 0, false, {0}, {save}, true, true},
        {"edited proof book, Cancel", true, 0, false, {1}, {save}, false},
        {"edited proof book, No, then Cancel", true, 3, false, {2, 1}, {save, proof}, false},
        {"edited proof book, No, then OK", true, 3, false, {2, 0}, {save, proof}, true},
        {"edited book without proof link, No", true, -1, false, {2}, {save}, true},
        {"unedited proof book", false, 0, false, {0}, {proof}, true},
        {"unedited forced proof book", false, 0, true, {0}, {notice}, true},
        {"unedited book without proof link", false, -1, false, {}, {}, true},
        {"unedited book without proof entry", false, kNoEntry, false, {}, {}, true},
    };
    SavesSucceed saves;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        app.log.clear();
        app.saveChoice.reset();
        if (c.saveAsChosen)
            app.saveChoice = BookShellServices::SaveChoice{testsupport::sandboxDir() + "/As.vd2", 1};
        app.edited = c.edited;
        album->setConvertMode(c.forcing);
        setQueue(c.queue);
        for (int answer : c.answers)
            scriptedUi().expectAlert(answer);

        flows.convertBookType({}, false);

        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(saves.saved, c.saveAsChosen ? 1 : 0);
        saves.saved = 0;
        EXPECT_EQ(app.log.contains("changeBookWindow"), c.productWindow);
        EXPECT_EQ(app.album, album) << "the product window was closed: the book stays";
        EXPECT_FALSE(app.log.contains("closeAlbumObj"));
    }
}

TEST_F(Convert, TheProductWindowIsPresetFromTheBookOrFromTheAutolayout)
{
    album->setConvertMode(true);
    setQueue(-1);
    flows.convertBookType({}, false);
    ASSERT_EQ(app.changeBookRequests.size(), 1);
    // This reference is used up before the second conversion, which adds a request to the same
    // list and may move its storage.
    const auto& asked = app.changeBookRequests[0];
    EXPECT_EQ(QStringList({asked.beforeType, asked.beforeSize, asked.beforeColor, asked.beforePage, asked.beforeFinish}),
              QStringList({"bt", "a4", "rgb", "p5", "mat"}));
    EXPECT_TRUE(asked.forcingConvert);
    EXPECT_FALSE(asked.preset);

    // With true as the second argument the presets come from this dictionary, not from the stored
    // attributes. The page is read under project::kPageCode, while the stored attributes hold it
    // under settings::kPageKey.
    flows.convertBookType({{settings::kBookTypeKey, "bt2"}, {settings::kSizeKey, "b5"}, {foundation::kColorSpaceKey, "cmyk"},
                           {settings::kFinishKey, "gl"}, {project::kPageCode, "p9"}},
                          true);
    ASSERT_EQ(app.changeBookRequests.size(), 2);
    const auto& preset = app.changeBookRequests[1];
    EXPECT_EQ(QStringList({preset.beforeType, preset.beforeSize, preset.beforeColor, preset.beforePage, preset.beforeFinish}),
              QStringList({"bt2", "b5", "cmyk", "p9", "gl"}));
    EXPECT_TRUE(preset.preset);
}

TEST_F(Convert, AnIncreaseDeletesNothingAndCarriesTheBookOver)
{
    album->setConvertMode(true);
    // The book goes from 3 P and 2 Q to 3 P and 3 Q. No kind loses pages, so no deletion window
    // comes up.
    offer({"P", "P", "P", "Q", "Q", "Q"}, "6");
    scriptedUi().expectAlert(0);
    PostedNotifications posted;

    flows.convertBookType({}, false);

    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const platform::AlertRequest increase = scriptedUi().alerts().at(0);
    EXPECT_EQ(increase.title, text(project::kStrConvWorningIncreaseTitle));
    // The number in the message is the new total of 6 pages, not the difference of 1.
    EXPECT_EQ(increase.message, text(project::kStrConvWorning1).replace("%d", "6"));
    EXPECT_EQ(increase.buttons, QStringList{text(project::kStrConvWorningOkBtn)}) << "forced: no Cancel";
    EXPECT_TRUE(app.pageDeleteRequests.isEmpty());

    ASSERT_EQ(app.convertTasks.size(), 1);
    const auto& task = app.convertTasks[0];
    EXPECT_FALSE(task.deletePageArray.has_value());
    // The task takes the pages from the old book and the album from the new one, so the old pages
    // must still be usable after closeAlbumObj.
    EXPECT_EQ(task.pageArray, album->getShownPageArray());
    EXPECT_FALSE(task.cutFinishMsg);
    ASSERT_TRUE(app.album);
    EXPECT_NE(app.album, album);
    EXPECT_EQ(task.album, app.album);
    EXPECT_EQ(app.album->getPageCount(), 6);
    EXPECT_EQ(app.album->getFileId(), "FILE-7");
    EXPECT_EQ(app.album->saveMode(), TKRAlbumObject::LinkedImages);
    EXPECT_TRUE(app.album->isEdited());
    EXPECT_EQ(queue(), -1);
    EXPECT_EQ(platform::UserDefaults::standard().string(settings::kBookSpecFilePath), "new.xml");

    // The order matters: the old book is closed and unset before the new one is set, and the
    // conversion task runs once the new book is in place.
    EXPECT_EQ(app.log.mid(app.log.indexOf("closeAlbumObj")),
              (QStringList{"closeAlbumObj", "setAlbumObject none", "setAlbumObject", "convertTask", "changeSelectMode",
                           "enableButtonsInitialize", "updateFolderTab"}));
    EXPECT_TRUE(posted.names.contains(project::kCreateNewAlbum));
    EXPECT_EQ(posted.last.value(project::kCreateNewAlbum).sender, app.album.get());
    EXPECT_EQ(posted.last.value(book::kOpenPage).userInfo.value("object"), QVariantList{qint64(0)});
}

TEST_F(Convert, ADecreaseAsksForTheFirstKindThatLosesPagesOnly)
{
    // The new product has fewer pages of both kinds; Q comes first in its documents.
    offer({"Q", "P", "P"}, "3");
    // P goes from 3 pages to 2 and Q from 2 to 1. Since Q is listed first, the window asks for one
    // page out of Q's pages 3 and 4; the loss in P brings no second window.
    app.pageDelete = QList<qint64>{4};
    scriptedUi().expectAlert(0);

    flows.convertBookType({}, false);

    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).title, text(project::kStrConvWorningDecreaseTitle));
    EXPECT_EQ(scriptedUi().alerts().at(0).message, text(project::kStrConvWorning1).replace("%d", "3"));
    EXPECT_EQ(scriptedUi().alerts().at(0).buttons.size(), 2);
    ASSERT_EQ(app.pageDeleteRequests.size(), 1);
    const auto& asked = app.pageDeleteRequests[0];
    EXPECT_EQ(asked.needSelectPages, 1);
    EXPECT_EQ(asked.canDeletePageArray, (QList<qint64>{3, 4}));
    ASSERT_EQ(app.convertTasks.size(), 1);
    EXPECT_EQ(app.convertTasks[0].deletePageArray, QList<qint64>{4});
}

TEST_F(Convert, TheDeletionWindowsEndTheChangeWithoutOk)
{
    struct Case {
        const char* name;
        bool organizer;
        const char* window;
    };
    // Whether the organizer is open decides which of the two deletion windows comes up. P drops
    // from 3 pages to 1, so one is needed, and app.pageDelete is left unset, which stands for a
    // window closed without OK.
    for (const Case& c : {Case{"page window", false, "pageDeleteWindow"}, Case{"organizer window", true, "orgPageDeleteWindow"}}) {
        SCOPED_TRACE(c.name);
        app.log.clear();
        app.orgOpen = c.organizer;
        offer({"P", "Q", "Q"}, "3");
        scriptedUi().expectAlert(0);
        flows.convertBookType({}, false);
        EXPECT_TRUE(app.log.contains(c.window));
        EXPECT_FALSE(app.log.contains("closeAlbumObj"));
        EXPECT_EQ(app.album, album);
    }
}

TEST_F(Convert, TheAutolayoutDropsTheLastSurplusPagesWithoutAWindow)
{
    // P has to give up 3 - 1 = 2 pages. Its pages are 0, 1 and 2, and the last two go, hence {1,
    // 2}. Q is also one page over, but its surplus isn't in the list.
    offer({"P", "Q"}, "2");
    flows.convertBookType({{project::kPageCode, "p2"}}, true);

    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_TRUE(app.pageDeleteRequests.isEmpty());
    ASSERT_EQ(app.convertTasks.size(), 1);
    EXPECT_EQ(app.convertTasks[0].deletePageArray, (QList<qint64>{1, 2})) << "kinds compared without case";
    EXPECT_TRUE(app.convertTasks[0].cutFinishMsg);
}

TEST_F(Convert, WithTheOrganizerOpenItsDataTravelsAndItTakesTheNewBook)
{
    app.orgOpen = true;
    app.orgThumbnails = {QVariantMap{{"path", "/photos/a.jpg"}}};
    offer({"P", "P", "P", "Q", "Q"}, "5");
    PostedNotifications posted;
    flows.convertBookType({{project::kPageCode, "p5"}}, true);

    ASSERT_EQ(app.convertTasks.size(), 1);
    EXPECT_EQ(app.convertTasks[0].orgThumbnailInfo, app.orgThumbnails);
    EXPECT_EQ(app.log.mid(app.log.size() - 3),
              (QStringList{"org setAlbumObject", "org updateAlbumInfo", "org setEdited"}));
    EXPECT_FALSE(posted.names.contains(book::kOpenPage));
}

TEST_F(Convert, AnUnbuildableProductKeepsTheOldBookItsDefaultsAndItsEdits)
{
    setQueue(4);
    // offer() writes new.xml, so missing.xml can't be read and building the new book fails after
    // the questions have been answered.
    offer({"P", "P"}, "2", "missing.xml");
    album->setEditedFlag();
    scriptedUi().expectAlert(2); // No in the save prompt
    scriptedUi().expectAlert(0); // OK in the proof-book warning
    scriptedUi().expectAlert(0); // the decrease
    // app.edited is what brings up the save prompt; the flag on album is set separately so that
    // the test can see it survive the failed change.
    app.edited = true;
    app.pageDelete = QList<qint64>{0, 1, 2};
    scriptedUi().expectAlert(0); // the product-definition reader's alert
    const QVariantMap before = platform::UserDefaults::standard().dictionaryRepresentation();

    flows.convertBookType({}, false);

    EXPECT_EQ(app.album, album);
    EXPECT_FALSE(app.log.contains("closeAlbumObj"));
    EXPECT_TRUE(app.convertTasks.isEmpty());
    EXPECT_TRUE(album->isEdited());
    EXPECT_EQ(queue(), 4);
    const QVariantMap after = platform::UserDefaults::standard().dictionaryRepresentation();
    // Had the flow stored the new product's values before the build failed, these would no longer
    // match the book that stays open.
    for (const QString& key : {foundation::kBookAttributes, settings::kBookSpecFilePath, project::kProofBookInfo}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(after.value(key), before.value(key));
    }
}

} // namespace

/*
 * Covers saving and opening books, reading page files and the page copy buffer. The album passes
 * file work to the project services, which are replaced by a recorder: a test sets project.output
 * before a call and reads project.tasks or project.loads after it. Around that it checks what the
 * album decides itself, such as questions and warnings, the file path it keeps, the progress
 * values and the notice that all pages are read.
 */
#include "model/book/TKRAlbumObject.h"

#include "AlbumCommandFixtures.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "settings/AppDelegateState.h"

#include <QDir>
#include <QFileInfo>

using namespace albumcommands;

namespace {

// A task whose bar the test reads; it runs as far as progress requests care.
struct RecordingTask : foundation::ProgressTask {
    RecordingTask() { m_runThreadFlag = true; }
    QList<double> values;
    // The base still stores the value, because a reader continues from where the bar stands; the
    // list adds the history.
    void setValuePI(double value) override
    {
        ProgressTask::setValuePI(value);
        values.append(value);
    }
};

// A data file of one page; its default page file when filepath is given.
QByteArray pageDataFile(const QByteArray& id, const QByteArray& filepath)
{
    // A null filepath leaves the attribute out altogether, while an empty one that is not null
    // would still write it.
    const QByteArray attribute = filepath.isNull() ? QByteArray() : " filepath=\"" + filepath + "\"";
    return "<datafile id=\"" + id + "\"" + attribute + "><name>" + id
           + "</name><whitebase width=\"3000\" height=\"2000\" dpi=\"300\"/></datafile>";
}

class AlbumProject : public AlbumCommandTest {
protected:
    void TearDown() override
    {
        // This state is a shared instance that outlives the test; a collaboration flag left on
        // could make a later save ask its question.
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        AppDelegateState::sharedInstance().setPirolexFilePath({});
        AlbumCommandTest::TearDown();
    }

    // Observes the notification that all pages are read.
    void watchAllRead()
    {
        m_allReadGuard = platform::ObserverGuard(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                book::kChangeValidityOfButton, nullptr,
                [this](const platform::Notification& n) { allRead.append(n.userInfo); }));
    }

    QList<QVariantMap> allRead;

private:
    // Declared after allRead and so destroyed before it: the callback writes to that list and must
    // be unregistered while it exists.
    platform::ObserverGuard m_allReadGuard;
};

} // namespace

TEST_F(AlbumProject, SaveRunsTheTaskAndAsksOnlyForAMissingCollaborationFile)
{
    ASSERT_TRUE(makeAlbum(2));
    const QString untitled = album->albumFilePath();
    const QString existing = testsupport::sandboxDir() + QStringLiteral("/collabo.pxv");
    ASSERT_TRUE(testsupport::writeFile(existing, "{}"));
    struct Case {
        const char* name;
        bool collabo;
        QString file;
        int answer;        // -1: no question
        bool taskSucceeds;
        bool saved;
    };
    // Only collaboration with a file that does not exist brings up the question. Answer 0 goes on
    // with the save, answer 1 ends it before any task. The last case shows that without a question
    // the result still depends on the task.
    const Case cases[] = {
        {"no collaboration", false, {}, -1, true, true},
        {"collaboration file there", true, existing, -1, true, true},
        {"missing, saved anyway", true, QStringLiteral("/nowhere.pxv"), 0, true, true},
        {"missing, answered No", true, QStringLiteral("/nowhere.pxv"), 1, true, false},
        {"task fails", false, {}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the old path again, otherwise one successful save would hide that
        // a later failure leaves the path alone.
        album->setAlbumFilePath(untitled);
        project.tasks.clear();
        project.output.success = c.taskSucceeds;
        AppDelegateState::sharedInstance().setIsPirolexCollabo(c.collabo);
        AppDelegateState::sharedInstance().setPirolexFilePath(c.file);
        if (c.answer >= 0)
            scriptedUi().expectAlert(c.answer);

        EXPECT_EQ(album->saveProject(QStringLiteral("/books/a.vd2"), 2), c.saved);
        // The album takes over the new path only once the save has succeeded; declined or failed,
        // it keeps the old one.
        EXPECT_EQ(album->albumFilePath(), c.saved ? QStringLiteral("/books/a.vd2") : untitled);
        // Answered No, nothing is saved at all.
        ASSERT_EQ(project.tasks.size(), c.answer == 1 ? 0 : 1);
        if (!project.tasks.isEmpty()) {
            const auto& task = project.tasks.first();
            EXPECT_EQ(task.eventType, BookProjectServices::SaveProjectEvent);
            EXPECT_EQ(task.album, album.get());
            EXPECT_EQ(task.pageArray, album->getPageArray());
            EXPECT_EQ(task.fileName, QStringLiteral("/books/a.vd2"));
            EXPECT_EQ(task.saveMode, 2);
        }
    }
}

TEST_F(AlbumProject, TemplateSaveAndOpenHandBackTheTaskResults)
{
    ASSERT_TRUE(makeAlbum(1));
    const QString path = album->albumFilePath();
    project.output.success = true;
    EXPECT_TRUE(album->saveTemplateProject(QStringLiteral("/t.vd2template"), QStringLiteral("mark"), true));
    // Unlike saveProject, a template save leaves the album on its own file even when it succeeds.
    EXPECT_EQ(album->albumFilePath(), path);
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::SaveTemplateProjectEvent);
    EXPECT_EQ(project.tasks.first().saveMode, 1);
    EXPECT_EQ(project.tasks.first().watermarkText, QStringLiteral("mark"));
    EXPECT_TRUE(project.tasks.first().isLockObject);

    // Success, album, save mode and version, in that order. loadProject returns the album and
    // hands the last two back through its pointers.
    project.output = {true, album, 3, 24};
    int saveMode = 0;
    qint64 version = 0;
    EXPECT_EQ(TKRAlbumObject::loadProject(QStringLiteral("/p.vd2"), &saveMode, &version), album);
    EXPECT_EQ(project.tasks.last().eventType, BookProjectServices::OpenProjectEvent);
    // The task goes out without an album and with mode -1; the real values come only with the
    // result.
    EXPECT_EQ(project.tasks.last().album, nullptr);
    EXPECT_EQ(project.tasks.last().saveMode, -1);
    EXPECT_EQ(saveMode, 3);
    EXPECT_EQ(version, 24);

    // Without project files nothing is saved or opened.
    BookProjectServices::Scoped none(nullptr);
    EXPECT_FALSE(album->saveProject(QStringLiteral("/x.vd2"), 1));
    EXPECT_EQ(TKRAlbumObject::loadProject(QStringLiteral("/p.vd2"), &saveMode, &version), nullptr);
    // A failed open also resets the mode, so the 3 from the call before does not linger.
    EXPECT_EQ(saveMode, -1);
}

TEST_F(AlbumProject, DefaultPageDataReadsExistingFilesAndMovesTheBar)
{
    // Pages: a file, a file that fails to read, no page file, a missing one.
    ASSERT_TRUE(makeAlbum({"A", "B", "C", "D"}, pageDataFile("A", "/pages/a.vdpage") + pageDataFile("B", "/pages/b.vdpage")
                                                     + pageDataFile("C", QByteArray()) + pageDataFile("D", "/pages/d.vdpage")));
    // The filepath of a data file is looked up below the XML root folder, although it begins with
    // a slash.
    const QString folder = TKRUtils::xmlRootFolderPath() + QStringLiteral("/pages/");
    ASSERT_TRUE(testsupport::writeFile(folder + "a.vdpage", "a"));
    ASSERT_TRUE(testsupport::writeFile(folder + "b.vdpage", "b"));

    RecordingTask task;
    // Starting at 10 shows that progress begins at the bar's present value and not at 0. The entry
    // this call makes is cleared away again.
    task.setValuePI(10);
    task.values.clear();
    EXPECT_TRUE(album->readDefaultSettingPageData(&task, 100));
    // The way from 10 to 100 is shared equally by four pages: 90 / 4 = 22.5, which gives 32.5, 55,
    // 77.5 and 100. Pages C and D move the bar too, although nothing is read for them.
    EXPECT_EQ(task.values, (QList<double>{32.5, 55, 77.5, 100}));
    ASSERT_EQ(project.loads.size(), 2);
    EXPECT_EQ(project.loads.at(0).first, folder + "a.vdpage");
    EXPECT_EQ(project.loads.at(0).second, QList<qint64>{0});
    EXPECT_EQ(project.loads.at(1).second, QList<qint64>{1});

    // A failure lowers the result; the pages after it are still read.
    project.failingLoads = {folder + "a.vdpage"};
    project.loads.clear();
    // A null task is allowed; the pages are then read without progress.
    EXPECT_FALSE(album->readDefaultSettingPageData(nullptr, 100));
    EXPECT_EQ(project.loads.size(), 2);
}

TEST_F(AlbumProject, PageSplitReadsWarnForOldFilesAndTellWhenAllPagesAreRead)
{
    ASSERT_TRUE(makeAlbum(3));
    watchAllRead();
    // All pages start as unread, so the all-read state can only come from the reads below.
    for (const auto& p : album->getPageArray())
        p->setIsReadPageData(false);
    album->setIsReadAllPage(false);
    canvases.openPages = {1};

    struct Step {
        const char* name;
        QList<qint64> pages;
        bool success;
        qint64 version;
        bool warns;
        bool allRead;   // the notice and the buttons follow
    };
    // The steps build on one another. After the first, pages 1 and 2 are still missing; the
    // failure leaves page 1 unread, and the third step completes the book. Reading page 0 once
    // more sends the notice again, since all pages are still read. Version 23 warns, 24 and 28 do
    // not.
    const Step steps[] = {
        {"version 23 warns, pages stay unread", {0}, true, 23, true, false},
        {"a failed read changes nothing", {1}, false, 23, false, false},
        {"the last pages, version 24", {1, 2}, true, 24, false, true},
        {"a page read again", {0}, true, 28, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        allRead.clear();
        canvases.buttons.clear();
        canvases.redrawn.clear();
        project.output = {s.success, nullptr, -1, s.version};
        if (s.warns)
            scriptedUi().expectAlert(0);
        album->readPageDataInPageSplitFormat({QStringLiteral("/x/a.vdpage")}, s.pages);

        EXPECT_EQ(project.tasks.last().eventType, BookProjectServices::ReadPageSplitEvent);
        EXPECT_EQ(project.tasks.last().selectPageArray, s.pages);
        EXPECT_EQ(project.tasks.last().filePathArray, QStringList{QStringLiteral("/x/a.vdpage")});
        // The redraw follows the requested pages and not the outcome: page 1 is the open one and
        // is redrawn after the failed read too.
        EXPECT_EQ(canvases.redrawn, s.pages.contains(1) ? QList<qint64>{1} : QList<qint64>{});
        EXPECT_EQ(album->isReadAllPage(), s.allRead);
        if (s.allRead) {
            ASSERT_EQ(allRead.size(), 1);
            EXPECT_EQ(allRead.first().value(book::kChangeFlag), QVariant(true));
            EXPECT_EQ(canvases.buttons, (QList<std::pair<int, bool>>{{12, true}, {13, true}}));
        } else {
            EXPECT_TRUE(allRead.isEmpty());
            EXPECT_TRUE(canvases.buttons.isEmpty());
        }
    }
}

TEST_F(AlbumProject, RequestedPagesAreReadIntoTheShownPagesThemselves)
{
    ASSERT_TRUE(makeAlbum(4));
    page(0).setShowFlag(false);
    page(3).setIOFileName(QStringLiteral("../up"));
    album->setAlbumFilePath(QStringLiteral("/books/trip/trip.vd2m"));
    project.output.success = true;

    // The indexes count shown pages only. With page 0 hidden the shown ones are 1, 2 and 3, so 0
    // means page 1, 2 means page 3, and 7 is past the end and dropped.
    album->requestReadPageData({0, 2, 7});
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().selectPageArray, (QList<qint64>{1, 3}));
    // Page files are looked for in the folder of the album file. The slash in the name of page 3
    // becomes an underscore, so "../up" stays one file name in that folder.
    EXPECT_EQ(project.tasks.first().filePathArray,
              (QStringList{QStringLiteral("/books/trip/io1.vdpage"), QStringLiteral("/books/trip/.._up.vdpage")}));

    // Nothing shown at those indexes: nothing to read.
    album->requestReadPageData({5});
    EXPECT_EQ(project.tasks.size(), 1);
}

TEST_F(AlbumProject, PageCopyBufferKnowsWhichPagesItFits)
{
    ASSERT_TRUE(makeAlbum({"P", "Q", "P"}, pageDataFile("Q", QByteArray())));
    EXPECT_FALSE(album->isPageCopy());
    // The id alone makes the buffer count as filled; the copy file is written only further down.
    album->setPagecopyFileID(QStringLiteral("P"));
    EXPECT_TRUE(album->isPageCopy());
    struct Case {
        const char* name;
        QList<qint64> pages;
        bool fits;
    };
    // Every page named must exist and use the copied data file, here pages 0 and 2. An empty list
    // fits because no page speaks against it.
    const Case cases[] = {
        {"no pages", {}, true},
        {"pages of the copied data file", {0, 2}, true},
        {"one of another data file", {0, 1}, false},
        {"no such page", {9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(album->canPageCopy(c.pages), c.fits);
    }

    ASSERT_TRUE(testsupport::writeFile(TKRAlbumObject::pageCopyFilePath(), "page"));
    EXPECT_EQ(TKRAlbumObject::pageCopyFilePath(),
              TKRUtils::appUserRootFolderPath() + QStringLiteral("/cachePageCopy/PageCopy.tmp"));
    album->deletePageCopy();
    EXPECT_FALSE(album->isPageCopy());
    // The whole cache folder goes, not just the file in it, so the check is on the parent path.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(TKRAlbumObject::pageCopyFilePath()).path()));
}

#include "project/ui/ProjectSaveLoadPIController.h"
#include "project/ui/ProjectTaskServices.h"

#include "BookFixtures.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectFileLayout.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace bookfixtures;

namespace {

// The task with the engine's and wrapper's writes replaced by plain files.
class FakeWritesTask : public ProjectSaveLoadPIController {
public:
    bool writeProject(TKRAlbumObject&, int, const QString& s, const QString&, QString*) override
    {
        writes << QStringLiteral("project");
        return testsupport::writeFile(s, "book");
    }
    // A failure leaves its text in `error` and writes no file, so the tests can follow that text
    // into the alert and expect no target.
    bool writePage(TKRAlbumObject&, const QString& s, const QString&, qint64, int, QString* error) override
    {
        writes << QStringLiteral("page");
        if (failPage) {
            *error = QStringLiteral("page failed");
            return false;
        }
        return testsupport::writeFile(s, "page");
    }
    // The stop is reported from the start, not just after a write. The stopped case still records
    // its write, which shows that the stop takes effect between writing and committing.
    int threadState() const override { return stopAfterWrite ? kThreadStop : ProjectSaveLoadPIController::threadState(); }

    // isHidden() tells whether the button itself was hidden. isVisible() would also be false
    // whenever the window around it is closed, which is the state after exec().
    bool okShown() const { return !m_okButton->isHidden() && m_okButton->isEnabled(); }
    bool cancelHidden() const { return m_cancelButton->isHidden(); }
    bool okHidden() const { return m_okButton->isHidden(); }
    QString guidance() const { return m_guidanceLabel->text(); }
    void pressOK() { m_okButton->click(); }

    QStringList writes;
    bool failPage = false;
    bool stopAfterWrite = false;
};

// Gives each test a two-page album and an existing output folder in the sandbox.
class SaveLoadTask : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = albumWithPages(2);
        ASSERT_TRUE(album);
        dir = testsupport::sandboxDir() + QStringLiteral("/out");
        QDir().mkpath(dir);
    }

    static QString localized(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

    std::shared_ptr<TKRAlbumObject> album;
    QString dir;
};

} // namespace

// Unlike the other saves, a successful page export waits for OK. It is started with show() and not
// exec(), so the test keeps control and can look at the window while it is still open.
TEST_F(SaveLoadTask, ASuccessfulPageExportStaysOpenWithItsEndText)
{
    FakeWritesTask task;
    task.setType(ProjectSaveLoadPIController::PageSaveEvent, album.get(), album->getPageArray(),
                 dir + QStringLiteral("/p.vdpage"), 1);
    task.setSelectPageArray({1});
    task.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.threadStateFlag() == foundation::ProgressTask::kThreadEnded; }));
    // Past the moment a window that closes itself would go.
    QTest::qWait(PIController::finishedBarHoldMs() + 100);
    EXPECT_TRUE(task.isVisible());
    EXPECT_TRUE(task.okShown());
    EXPECT_EQ(task.guidance(), localized("STR_PRG_PAGE_SAVE_END_MSG"));
    EXPECT_TRUE(task.success());
    task.pressOK();
    EXPECT_FALSE(task.isVisible());
}

// Success, stop and failure all end with a closed window, but only success leaves a target file.
// Only the failure brings up an alert.
TEST_F(SaveLoadTask, SavesCloseByThemselves)
{
    struct Case {
        const char* name;
        int type;
        int mode;
        bool failPage;
        bool stop;
        bool expected;
        const char* alertTitle;   // none when no alert shows
        QString write;
    };
    const QList<Case> cases = {
        {"project save", 1, 4, false, false, true, nullptr, QStringLiteral("project")},
        {"stopped after the write", 1, 1, false, true, false, nullptr, QStringLiteral("project")},
        {"failed page export", 3, 1, true, false, false, "STR_PAGE_REPLACE_WARNING_TITLE", QStringLiteral("page")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is named after the length of the case name: 12.vd2, 23.vd2 and 18.vd2. The
        // names differ, so a target left by one case cannot satisfy or spoil the check of another.
        const QString target = dir + QStringLiteral("/%1.vd2").arg(QLatin1String(c.name).size());
        FakeWritesTask task;
        task.setType(c.type, album.get(), album->getPageArray(), target, c.mode);
        task.setSelectPageArray({0});
        task.failPage = c.failPage;
        task.stopAfterWrite = c.stop;
        if (c.alertTitle)
            scriptedUi().expectAlert(0);
        // Alerts add up over the rounds, so each case is judged by how many were added since this
        // point.
        const qsizetype alertsBefore = scriptedUi().alerts().size();
        task.exec();
        EXPECT_EQ(task.success(), c.expected);
        EXPECT_FALSE(task.isVisible());
        // value(0) gives an empty string when nothing was written, so a lacking write fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(task.writes.value(0), c.write);
        EXPECT_EQ(task.saveFormatVersion(), 0);
        const auto alerts = scriptedUi().alerts();
        if (c.alertTitle) {
            ASSERT_EQ(alerts.size(), alertsBefore + 1);
            EXPECT_EQ(alerts.last().title, localized(c.alertTitle));
            EXPECT_EQ(alerts.last().message, QStringLiteral("page failed"));
        } else {
            EXPECT_EQ(alerts.size(), alertsBefore);
        }
        EXPECT_EQ(QFileInfo::exists(target), c.expected);
        // The staging file must be gone whichever way the task ended, including after a stop or a
        // failed write.
        EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(target)));
    }
}

// The real writes are checked through the save mode byte in the finished file, once for a
// page-split save and once for a template, which keeps that byte at another offset and in another
// coding.
TEST_F(SaveLoadTask, TheEnginesWholeBookWritesCommitToTheTarget)
{
    namespace layout = project::layout;
    for (const auto& page : album->getPageArray()) {
        QImage thumbnail(80, 60, QImage::Format_RGB32);
        thumbnail.fill(Qt::white);
        page->setThumbnailData(thumbnail);
    }
    // The album starts in a mode other than the one requested below, so the later PageSplit can
    // only come from the save.
    album->setSaveMode(foundation::LinkedImages);

    {
        SCOPED_TRACE("page-split save");
        const QString target = dir + QStringLiteral("/split/Book.vd2");
        ProjectSaveLoadPIController task;
        task.setType(ProjectSaveLoadPIController::ProjectSaveEvent, album.get(), album->getPageArray(), target,
                     foundation::PageSplit);
        task.exec();
        EXPECT_TRUE(task.success()) << task.errorMessage().toStdString();
        const QByteArray saved = testsupport::readFile(target);
        // The size is checked first because reading a byte beyond the end of the array is not
        // allowed.
        ASSERT_GT(saved.size(), layout::kSaveModeOffset);
        EXPECT_EQ(quint8(saved.at(layout::kSaveModeOffset)), layout::SaveModeCode(foundation::PageSplit));
        EXPECT_EQ(album->saveMode(), foundation::PageSplit);
        EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(target)));
    }
    {
        // A folder named like the template is the user's, not the engine's scratch.
        SCOPED_TRACE("template save");
        // The save above left the album in PageSplit, so the mode has to be set back for the
        // template to store LinkedImages.
        album->setSaveMode(foundation::LinkedImages);
        const QString target = dir + QStringLiteral("/tmpl/Book.vd2");
        const QString kept = dir + QStringLiteral("/tmpl/Book/kept.jpg");
        ASSERT_TRUE(testsupport::writeFile(kept, "photo"));
        ProjectSaveLoadPIController task;
        task.setTemplateData(album.get(), album->getPageArray(), target, QString(), false);
        task.exec();
        EXPECT_TRUE(task.success()) << task.errorMessage().toStdString();
        const QByteArray saved = testsupport::readFile(target);
        ASSERT_GT(saved.size(), layout::kTemplateSaveModeOffset);
        EXPECT_EQ(quint8(saved.at(layout::kTemplateSaveModeOffset)),
                  layout::TemplateSaveModeCode(foundation::LinkedImages));
        EXPECT_EQ(album->saveMode(), foundation::LinkedImages);
        EXPECT_EQ(testsupport::readFile(kept), QByteArray("photo"));
        EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(target)));
    }
}

TEST_F(SaveLoadTask, ACreateCannotBeCancelledAndAlertsWithTheSpecReadersTexts)
{
    const QString spec = dir + QStringLiteral("/missing.xml");
    QString title, message, button;
    // The spec reader is called directly first to collect its texts for the missing file. The
    // task's alert is then compared with those, not with a copy kept in the test.
    EXPECT_FALSE(TKRAlbumObject::albumWithSpecXml(spec, &title, &message, &button));

    FakeWritesTask task;
    // A create starts without an album or pages; the spec path is the only source, and here it
    // leads to no file.
    task.setType(ProjectSaveLoadPIController::ProjectCreateEvent, nullptr, {}, spec, -1);
    scriptedUi().expectAlert(0);
    task.exec();
    EXPECT_TRUE(task.okHidden());
    EXPECT_TRUE(task.cancelHidden());
    EXPECT_FALSE(task.success());
    const auto alerts = scriptedUi().alerts();
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last().title, title);
    EXPECT_EQ(alerts.last().buttons, QStringList{button});
}

// A type the task does not handle must end without a result, an output value or a write, even
// though a complete album and target were supplied.
TEST_F(SaveLoadTask, AnUnlistedTypeRunsNothing)
{
    for (int type : {6, 8, 12}) {
        SCOPED_TRACE(type);
        FakeWritesTask task;
        task.setType(type, album.get(), album->getPageArray(), dir + QStringLiteral("/x.vd2"), 1);
        task.exec();
        EXPECT_FALSE(task.success());
        EXPECT_FALSE(task.getOutput().has_value());
        EXPECT_TRUE(task.writes.isEmpty());
    }
}

TEST_F(SaveLoadTask, TheBooksTaskRunsThroughTheInstalledServices)
{
    ProjectTaskServices services;
    // The services object is declared before the guard that installs it, so it is destroyed after
    // the guard and stays alive for as long as it is installed.
    BookProjectServices::Scoped installed(&services);
    BookProjectServices::ProjectTask task;
    task.eventType = BookProjectServices::OpenProjectEvent;
    task.fileName = dir + QStringLiteral("/missing.vd2");
    scriptedUi().expectAlert(0);
    // The call goes through the static entry point, so it reaches the task window only by way of
    // the installed services. The missing file must come back as a failure without an album, after
    // the error alert.
    const auto output = BookProjectServices::run(task);
    EXPECT_FALSE(output.success);
    EXPECT_FALSE(output.album);
    ASSERT_FALSE(scriptedUi().alerts().isEmpty());
    EXPECT_EQ(scriptedUi().alerts().last().title, localized("STR_ERROR_PROJECT_TITLE"));
}

/*
 * Saves one page with a photo box as a template project, then checks what the box showed during
 * the write, what reached the target file and what the book holds afterwards. The engine subclass
 * hands CProject the page list and notes the box's image path from inside the save. The save swaps
 * that path for a small copy in the cache and puts the photo back before it returns, also when it
 * fails or is stopped. The fixture keeps the photo path from setup for that comparison.
 */
#include "PageDocuments.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRCacheData.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectFileLayout.h"

#include <QImageReader>

using namespace pagedocuments;

namespace {

// Writes the one page and notes what its photo box shows while it is written.
class TemplateEngine : public CProject {
public:
    QList<std::shared_ptr<TKRPageObject>> PagesToSave() const override { return pages; }
    bool SavePageThumbnail(const std::string& path, qint64 pageIndex) override
    {
        // Read before the base call and kept, because the save has put the original photo back by
        // the time the test can look.
        shownWhileWritten = box->imagePath();
        return CProject::SavePageThumbnail(path, pageIndex);
    }
    QList<std::shared_ptr<TKRPageObject>> pages;
    std::shared_ptr<TKRBoxObject> box;
    QString shownWhileWritten;
};

// Asks the save to stop at its first progress report: the value goes on to the base class, then
// the stop flag is set, so the save is already under way when told to end.
class StoppingTask : public foundation::ProgressTask {
public:
    StoppingTask() { m_runThreadFlag = true; }
    void setValuePI(double value) override
    {
        ProgressTask::setValuePI(value);
        setThreadStateFlag(kThreadStop);
    }
};

class TemplateProject : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        pagefixtures::useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(
            {{"TEMPLATE_SAVE", QVariantMap{{"JPEG_WIDTH", "40pixel"}, {"JPEG_HEIGHT", "30pixel"}}}});
        auto shared = std::make_shared<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
        shared->setIOFileName("p1");
        m_engine.box = pagefixtures::photoBox();
        ASSERT_TRUE(shared->addObject(m_engine.box));
        m_engine.pages = {shared};
        m_photo = m_engine.box->imagePath();
        m_engine.m_album = std::make_shared<TKRAlbumObject>();
        m_engine.m_album->setFileId("ALBUM-ID");
        m_engine.m_album->setSaveMode(1);
        m_engine.m_nSaveMode = 1;
        m_engine.m_bTemplate = true;
        m_engine.m_strRootPath = "/final/Book";
    }

    static QString target() { return testsupport::sandboxDir() + "/out/Book.vd2template"; }
    bool save(bool lockObjects = false)
    {
        return m_engine.SaveTemplateProject(target().toStdString(), (testsupport::sandboxDir() + "/out/Book").toStdString(),
                                            "SAMPLE", lockObjects);
    }
    void expectRestored(int saveMode) const
    {
        EXPECT_EQ(m_engine.box->imagePath(), m_photo);
        EXPECT_EQ(m_engine.box->imageSizeReal(), QSizeF(400, 300));
        EXPECT_EQ(m_engine.m_album->saveMode(), saveMode);
    }

    TemplateEngine m_engine;
    QString m_photo;
};

} // namespace

TEST_F(TemplateProject, WrittenWithWatermarkedCopiesInEveryMode)
{
    const struct {
        int saveMode;
        // The byte expected in the file, which is not the mode itself: modes 2 and 3 share code 3,
        // and mode 4 gives 2.
        int code;
    } modes[] = {{1, 1}, {2, 3}, {3, 3}, {4, 2}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.saveMode);
        // A save leaves its own mode in the album, so every round starts again from 1.
        m_engine.m_album->setSaveMode(1);
        m_engine.m_nTemplateSaveMode = mode.saveMode;
        ASSERT_TRUE(save());
        EXPECT_TRUE(m_engine.m_errorMessage.isEmpty());
        EXPECT_TRUE(TKRCacheData::isInCacheFolder(m_engine.shownWhileWritten));
        EXPECT_EQ(QImageReader(m_engine.shownWhileWritten).size(), QSize(40, 30));
        EXPECT_EQ(quint8(testsupport::readFile(target()).at(project::layout::kTemplateSaveModeOffset)), mode.code);
        expectRestored(mode.saveMode);
    }
}

TEST_F(TemplateProject, ALockedBoxIsMarkedOnlyWhenAsked)
{
    m_engine.box->setLocked(true);
    m_engine.m_nTemplateSaveMode = 3;
    ASSERT_TRUE(save(false));
    // With the flag off a locked box keeps its own photo during the write; only the second save
    // gives it a copy.
    EXPECT_EQ(m_engine.shownWhileWritten, m_photo);
    ASSERT_TRUE(save(true));
    EXPECT_NE(m_engine.shownWhileWritten, m_photo);
    expectRestored(3);
}

TEST_F(TemplateProject, FailedOrStoppedSavesRestoreTheBook)
{
    m_engine.m_nTemplateSaveMode = 3;
    {
        SCOPED_TRACE("stopped");
        StoppingTask task;
        m_engine.m_progressTask = &task;
        // A stop is no failure: the save returns true, and the book is restored all the same.
        EXPECT_TRUE(save());
        m_engine.m_progressTask = nullptr;
        expectRestored(3);
    }
    {
        SCOPED_TRACE("target cannot be written");
        // Back to 1, so that the 3 expected below must come from this failing save.
        m_engine.m_album->setSaveMode(1);
        // A folder in the target's place keeps the file from being created. A file left there by
        // an earlier save has to go first, since mkpath fails where a file has that name.
        QFile::remove(target());
        ASSERT_TRUE(QDir().mkpath(target()));
        EXPECT_FALSE(save());
        EXPECT_FALSE(m_engine.m_errorMessage.isEmpty());
        expectRestored(3);
        ASSERT_TRUE(QDir(target()).removeRecursively());
    }
    {
        SCOPED_TRACE("copy cannot be written");
        m_engine.m_album->setSaveMode(1);
        m_engine.m_errorMessage.clear();
        // Without book attributes the copy cannot be made, and no target file may remain.
        platform::UserDefaults::standard().setValue(foundation::kBookAttributes, QVariantMap());
        EXPECT_FALSE(save());
        EXPECT_EQ(m_engine.m_errorMessage,
                  platform::LocalizedStrings::localized(QStringLiteral("STR_ERROR_PROJECT_SAVE")));
        EXPECT_FALSE(QFile::exists(target()));
        expectRestored(3);
    }
}

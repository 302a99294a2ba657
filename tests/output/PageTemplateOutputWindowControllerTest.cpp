/*
 * Exercises the window that saves a page as a template file, from the watermark check through the
 * name question to the finished file. The fixture supplies the folders, ScriptedNames answers the
 * name question, and a helper confirms the save task's window, which would otherwise wait for a
 * click. The saved file is read back through CProject to show that it is a real template.
 */
#include "output/PageTemplateOutputWindowController.h"

#include "MaterialOutputFixtures.h"
#include "ModalAnswers.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/PIController.h"
#include "model/book/TKRAlbumObject.h"
#include "project/CProject.h"
#include "project/TTKRPageTemplateFiles.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using materialoutput::ScriptedNames;

class PageTemplateOutputWindowTest : public materialoutput::MaterialOutputTest {
protected:
    QString rootFolderPath() const override { return TKRUtils::pageTemplateRootFolderPath(); }
    QString favoriteFolderPath() const override { return TKRUtils::pageTemplateFavoriteFolderPath(); }
};

} // namespace

TEST_F(PageTemplateOutputWindowTest, AnEmptyWatermarkStopsBeforeTheNameIsAsked)
{
    auto album = std::make_shared<TKRAlbumObject>();
    output::PageTemplateOutputWindowController window(pageRef(), album);
    window.watermarkText()->clear();
    // No answer is scripted. The empty list of asked types below shows that the watermark check
    // came before the name question.
    ScriptedNames names({});
    scriptedUi().expectAlert(0);
    window.okInBoxOutputWin();
    EXPECT_TRUE(names.types.isEmpty());
    EXPECT_EQ(scriptedUi().alerts().last().message,
              platform::localized("STR_PAGE_TEMPLATE_TEMPLATE_WARNING_WATERMARK"));
    EXPECT_TRUE(window.getSaveTemplatePath().isEmpty());
}

TEST_F(PageTemplateOutputWindowTest, NamesGetThePageTemplateExtension)
{
    auto album = std::make_shared<TKRAlbumObject>();
    output::PageTemplateOutputWindowController window(pageRef(), album);
    // An extension already there is recognised whatever its case and stays as typed; otherwise the
    // lower-case one is appended.
    EXPECT_EQ(window.outputFilePath("x.VDPAGETPL"), QDir(root).filePath("x.VDPAGETPL"));
    EXPECT_EQ(window.outputFilePath("x"), QDir(root).filePath("x.vdpagetpl"));
}

TEST_F(PageTemplateOutputWindowTest, ASavedTemplateIsARealFileWithThePagesCodes)
{
    const std::shared_ptr<TKRAlbumObject> album = bookfixtures::albumWithPages(1);
    ASSERT_TRUE(album);
    ASSERT_FALSE(album->getPageArray().isEmpty());
    // The page comes from an album built from a specification, not from the fixture, because the
    // saved file must carry that book's codes.
    output::PageTemplateOutputWindowController window(album->getPageArray().first(), album);
    // Set to 0, so that the 1 expected at the end can come only from the successful save.
    window.setResult(0);

    // Cancelling the name leaves nothing attempted.
    {
        // A missing value stands for a cancelled question. The block ends this script before the
        // next ScriptedNames is created.
        ScriptedNames cancelled({std::nullopt});
        window.okInBoxOutputWin();
        EXPECT_TRUE(window.getSaveTemplatePath().isEmpty());
        EXPECT_EQ(window.result(), 0);
    }

    // The save task's window is confirmed once its job has ended.
    const testsupport::OkWhenTasksEnd<PIController> okWhenDone;
    ScriptedNames names({QString("page")});
    window.okInBoxOutputWin();
    const QString path = QDir(root).filePath("page.vdpagetpl");
    EXPECT_EQ(window.getSaveTemplatePath(), path);
    EXPECT_EQ(window.result(), 1);
    TTKRPageTemplateFiles info;
    // Asserted, because the book type below has no meaning when the file could not be read.
    ASSERT_TRUE(CProject::GetPageTemplateInfo(path.toStdString(), info));
    EXPECT_EQ(info.bookType, "A4");
}

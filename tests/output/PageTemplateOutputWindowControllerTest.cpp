#include "output/PageTemplateOutputWindowController.h"

#include "MaterialOutputFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/PIController.h"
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
    EXPECT_EQ(window.outputFilePath("x.VDPAGETPL"), QDir(root).filePath("x.VDPAGETPL"));
    EXPECT_EQ(window.outputFilePath("x"), QDir(root).filePath("x.vdpagetpl"));
}

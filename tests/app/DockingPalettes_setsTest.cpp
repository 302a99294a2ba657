#include "EndToEndRun.h"
#include "ModalAnswers.h"

#include "TestSupport.h"

#include "app/windows/DockingPalettes.h"
#include "foundation/TKRUtils_folders.h"
#include "palettes/DockingGuideLineThumbnailView.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageTemplateThumbnailItem.h"
#include "palettes/DockingPageTemplateThumbnailView.h"
#include "palettes/DockingView.h"
#include "palettes/PalettesKeys.h"
#include "project/ui/ProjectSaveLoadPIController.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using endtoend::EndToEnd;

// The shown items' file names once the grid has listed; empty while it lists.
QStringList shownNames(const BaseThumbnailView* grid)
{
    QStringList names;
    if (grid->isListing())
        return names;
    for (const auto& item : grid->viewArray())
        names.append(item->fileName());
    return names;
}

bool shows(const BaseThumbnailView* grid, const QString& name)
{
    return shownNames(grid).contains(name);
}

} // namespace

TEST_F(EndToEnd, TheSetPalettesFollowThePageListTheShippedTemplatesAndTakeWhatThePageSaves)
{
    launch();
    ASSERT_TRUE(newBook());
    canvas().grab();
    const TKRAlbumObject::PageRef page = canvas().getPageObject();
    ASSERT_TRUE(page);
    DockingManager& manager = services().dockingPalettes().dockingManager();

    // On a fresh home the page's templates are the shipped ones copied at launch.
    manager.displayTab(palettes::kTabPageTemplate, QString(), -1);
    auto* templates = dynamic_cast<DockingPageTemplateThumbnailView*>(manager.thumbnailView(palettes::kTabPageTemplate));
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shownNames(templates).isEmpty(); }, 20000));
    for (const auto& item : templates->viewArray()) {
        SCOPED_TRACE(item->filePath().toStdString());
        EXPECT_TRUE(item->filePath().startsWith(TKRUtils::pageTemplateRootFolderPath() + "/Basic/"));
        const auto* entry = dynamic_cast<const DockingPageTemplateThumbnailItem*>(item.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->bookPageID(), page->getPageFileId());
    }

    // A template saved by the project task into the shown category comes in
    // with the canvas's reload.
    DockingView* templatePane = templates->pane();
    ASSERT_NE(templatePane, nullptr);
    const qsizetype basic = templatePane->categoryList().indexOf(TKRUtils::pageTemplateRootFolderPath() + "/Basic");
    ASSERT_GE(basic, 0);
    templatePane->selectCategory(int(basic));
    const QString saved = TKRUtils::pageTemplateRootFolderPath() + "/Basic/Saved page.vdpagetpl";
    const std::shared_ptr<TKRAlbumObject> book = delegate().getAlbumObject();
    ASSERT_TRUE(book);
    {
        ProjectSaveLoadPIController task;
        task.setPageTemplateData(ProjectSaveLoadPIController::PageTemplateSaveEvent, book.get(), book->getPageArray(),
                                 saved, 1, QString(), false);
        task.setSelectPageArray({page->getPageNum()});
        // The task ends with its OK button, as the user closes it.
        testsupport::execWithOkWhenDone(task);
        ASSERT_TRUE(task.success()) << qPrintable(task.errorMessage());
    }
    ASSERT_TRUE(QFileInfo::exists(saved));
    platform::NotificationCenter::defaultCenter().post(canvas::kReloadPageTemplateData, &canvas(),
                                                       {{canvas::kAddPageTemplatePath, saved}});
    EXPECT_TRUE(testsupport::waitUntil([&] { return shows(templates, "Saved page.vdpagetpl"); }, 20000));

    // A guide-line set the page writes comes in with its reload, and applying
    // it puts the line back on the page.
    manager.displayTab(palettes::kTabGuideLine, QString(), -1);
    auto* guideLines = dynamic_cast<DockingGuideLineThumbnailView*>(manager.thumbnailView(palettes::kTabGuideLine));
    ASSERT_NE(guideLines, nullptr);
    page->addGuideLineV(25400);
    ASSERT_TRUE(page->outputGuideLine(TKRUtils::guideLineRootFolderPath() + "/Mine/one inch.txt", 1, nullptr));
    page->removeAllGuideLine();
    platform::NotificationCenter::defaultCenter().post(canvas::kReloadGuideLineData, &canvas());
    ASSERT_TRUE(testsupport::waitUntil([&] { return shows(guideLines, "one inch.txt"); }, 20000));
    guideLines->setSelIndexArrayPtr({0});
    guideLines->apply();
    ASSERT_EQ(page->guideLineVCount(), 1);
    EXPECT_NEAR(page->guideLineVAt(0), 25400, 10);
}

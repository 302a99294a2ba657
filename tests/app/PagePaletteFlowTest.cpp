/*
 * Runs the page palette inside a started application: a new book is made from the File menu, its
 * pages appear in the docking grid, and synthetic mouse and drag events act on that grid. The
 * double click is checked through the document's page windows, the drop through the album's page
 * list and then the docking manager's. The book has to be open before the palette tab is
 * displayed, since the grid is compared with the album's pages.
 */
#include "PagePaletteSteps.h"
#include "RunFixture.h"

#include "app/windows/AppKeys.h"
#include "app/windows/DockingPalettes.h"
#include "app/windows/MainMenu.h"
#include "app/windows/TKRDocument.h"
#include "foundation/FoundationKeys.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/PaletteTabTypes.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class PagePaletteFlow : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // Start from the stored dictionary so that its other entries survive; the changed one goes
        // back before startServices(), so the services start with the tab setting already in
        // place.
        QVariantMap windowSetting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
        windowSetting.insert(settings::kDocumentWindowTab, true);
        platform::UserDefaults::standard().setValue(foundation::kDocumentWindowSetting, windowSetting);
        startServices();
        services().propertyWindow().showWindow();
    }

    // File > New Book…, answered OK in the new-book window.
    bool newBook()
    {
        QMenu* file = services().mainMenu().menu(1);
        QAction* create = nullptr;
        // Found by object name, so the position in the menu does not matter; with no match
        // newBook() returns false and the test stops.
        for (QAction* action : file->actions())
            if (action->objectName() == QLatin1String("createNewProject:"))
                create = action;
        if (!create)
            return false;
        return runNewBookWindow([create] { create->trigger(); },
                                [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
    }
};

TEST_F(PagePaletteFlow, APageOpensOnADoubleClickAndADropReordersTheBook)
{
    ASSERT_TRUE(newBook());
    const std::shared_ptr<TKRAlbumObject> album = delegate().getAlbumObject();
    ASSERT_TRUE(album);
    // The drop below uses indexes 0 to 2, so fewer than three pages would make at(2) invalid.
    ASSERT_GE(album->getPageArray().size(), 3);

    DockingManager& manager = services().dockingPalettes().dockingManager();
    manager.displayTab(palettes::kTabPage, QString(), -1);
    QCoreApplication::processEvents();
    auto* grid = dynamic_cast<DockingPageThumbnailView*>(manager.thumbnailView(palettes::kTabPage));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->viewArray().size(), album->getPageArray().size());

    // A double click on page 2 opens its page window.
    ASSERT_TRUE(pagepalette::doubleClickPage(*grid, 2));
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_TRUE(TKRDocument::existingDocument()->isOpendWindowControllersWithPage(2));

    // Page 0 dropped behind page 2.
    const TKRAlbumObject::PageList before = album->getPageArray();
    grid->setSelIndexArrayPtr({0});
    // The payload is written from the grid's selection, so page 0 has to be selected first.
    QMimeData payload;
    grid->writeDragPayload(&payload);
    grid->setDropSourceForTesting(grid);
    const QRectF third = grid->viewArray().at(2)->thumbnailDisps().backRect;
    // One unit inside the right edge of the third thumbnail, at mid height, which the drop takes
    // as the place behind index 2.
    const QPointF gap(third.right() - 1, third.center().y());
    // Qt hands a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(gap.toPoint(), Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(gap, Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
    QCoreApplication::processEvents();
    const TKRAlbumObject::PageList after = album->getPageArray();
    ASSERT_EQ(after.size(), before.size());
    // Pages 0, 1, 2 become 1, 2, 0.
    EXPECT_EQ(after.at(0), before.at(1));
    EXPECT_EQ(after.at(1), before.at(2));
    EXPECT_EQ(after.at(2), before.at(0));
    EXPECT_EQ(manager.pageArray().at(2), before.at(0)) << "the palette re-read the album's pages";
}

} // namespace

#include "EndToEndRun.h"

#include "app/AppKeys.h"
#include "app/AppOutputGuidanceServices.h"
#include "editors/AppMenuWindow.h"
#include "output/PreviewWindowController.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using endtoend::EndToEnd;

// The tool palette's preview button (its position in the palette).
constexpr int kToolPalettePreviewButton = 11;

struct PreviewSeen {
    bool opened = false;
    qint64 page = -1;
    bool menuHidden = false;
};

// Runs start, notes what the preview shows once it runs modally and closes it
// with Escape.
PreviewSeen previewAfter(const std::function<void()>& start, QMenuBar* bar)
{
    PreviewSeen seen;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<PreviewWindowController*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        seen.opened = true;
        seen.page = preview->selectIndex();
        seen.menuHidden = bar && bar->isHidden();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(preview->focusWidget() ? preview->focusWidget() : preview, &escape);
    });
    start();
    QCoreApplication::processEvents();
    return seen;
}

} // namespace

TEST_F(EndToEnd, ThePreviewOpensOnTheActivePageUnlessTheGuidanceAsksAndNeedsABook)
{
    launch();
    QMenuBar* bar = services().propertyWindow().window()->mainMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto toolPalettePreview = [] {
        ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(kToolPalettePreviewButton)->click();
    };

    EXPECT_FALSE(previewAfter(toolPalettePreview, bar).opened) << "no book";

    ASSERT_TRUE(newBook());
    const auto album = delegate().getAlbumObject();
    ASSERT_GE(album->getPageArray().size(), 4);
    TKRDocument::existingDocument()->makeWindowControllersWithPage(album->getPageArray().at(3));
    QCoreApplication::processEvents();
    ASSERT_EQ(TKRDocument::existingDocument()->activePage(), 3);
    const bool barShownBefore = !bar->isHidden();

    const PreviewSeen fromPalette = previewAfter(toolPalettePreview, bar);
    EXPECT_TRUE(fromPalette.opened);
    EXPECT_EQ(fromPalette.page, 3);
    EXPECT_TRUE(fromPalette.menuHidden);
    EXPECT_EQ(!bar->isHidden(), barShownBefore) << "the menu row is back after Escape";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const PreviewSeen fromGuidance = previewAfter(
        [] {
            platform::NotificationCenter::defaultCenter().post(appkeys::kToolPreview,
                                                              AppOutputGuidanceServices::instance());
        },
        bar);
    EXPECT_TRUE(fromGuidance.opened);
    EXPECT_EQ(fromGuidance.page, 0) << "the guidance starts at the first page";
}

#include "EndToEndRun.h"
#include "ModalAnswers.h"

#include "editors/AppMenuWindow.h"
#include "foundation/ui/MouseOverButton.h"
#include "output/PreviewGuidanceWindowController.h"
#include "output/PreviewWindowController.h"

#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

using endtoend::EndToEnd;

// The tool palette's preview and output buttons (their positions in the palette).
constexpr int kToolPalettePreviewButton = 11;
constexpr int kToolPalettePdfButton = 13;

struct PreviewSeen {
    bool opened = false;
    bool guidanceAsked = false;
    qint64 page = -1;
    bool menuHidden = false;
};

void clickToolPaletteButton(int index) { ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(index)->click(); }

// Runs start and answers the modal windows that come up meanwhile: the output
// guidance with its preview button (and with Cancel once that has been
// chosen); the preview, once it runs, is noted and closed with Escape.
PreviewSeen previewAfter(const std::function<void()>& start, QMenuBar* bar)
{
    PreviewSeen seen;
    const testsupport::ModalAnswers answers([&](QWidget& modal) {
        if (auto* preview = dynamic_cast<PreviewWindowController*>(&modal); preview && !seen.opened) {
            seen.opened = true;
            seen.page = preview->selectIndex();
            seen.menuHidden = bar && bar->isHidden();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(preview->focusWidget() ? preview->focusWidget() : preview, &escape);
        } else if (auto* guidance = dynamic_cast<PreviewGuidanceWindowController*>(&modal)) {
            if (seen.guidanceAsked) {
                guidance->cancelButton()->click();
                return;
            }
            seen.guidanceAsked = true;
            guidance->previewButton()->click();
        }
    });
    start();
    return seen;
}

} // namespace

TEST_F(EndToEnd, ThePreviewOpensOnTheActivePageUnlessTheGuidanceAsksAndNeedsABook)
{
    launch();
    QMenuBar* bar = services().propertyWindow().window()->mainMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto toolPalettePreview = [] { clickToolPaletteButton(kToolPalettePreviewButton); };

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

    ASSERT_EQ(TKRDocument::existingDocument()->activePage(), 3);
    const PreviewSeen fromGuidance = previewAfter([] { clickToolPaletteButton(kToolPalettePdfButton); }, bar);
    EXPECT_TRUE(fromGuidance.guidanceAsked);
    EXPECT_TRUE(fromGuidance.opened);
    EXPECT_EQ(fromGuidance.page, 0) << "the guidance starts at the first page";
    EXPECT_EQ(!bar->isHidden(), barShownBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

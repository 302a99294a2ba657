/*
 * Follows a sloppy border through the running application, from image files on disk to a photo box
 * on the page. The files are written before launch, the palette's colour comes from a substituted
 * dialog, and the grid's own drag payload reaches the canvas as hand-made enter, move and drop
 * events. The box must then report the border and the red taken from the palette. Each stage rests
 * on the state left by the one before, so the order matters.
 */
#include "EndToEndRun.h"

#include "TestSupport.h"

#include "app/windows/DockingPalettes.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/ColorSelectWindowController.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingSloppyBorderThumbnailView.h"
#include "palettes/DockingSloppyBorderView.h"
#include "palettes/PalettesKeys.h"
#include "platform/Color.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using endtoend::EndToEnd;

// The colour dialog answered with red and OK.
struct RedColorDialog : ColorSelectWindowController {
    int exec() override
    {
        loadWindow();
        handleFullColorSelect(platform::Color::sRGB(1, 0, 0));
        setResult(1);
        return 1;
    }
};

// The format is passed explicitly because Qt would otherwise choose the encoder from the suffix,
// and .slpb is not an image suffix. Returning the path lets a call sit inside a setter.
QString writeMaterialImage(const QString& path, const char* format)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 60));
    EXPECT_TRUE(image.save(path, format));
    return path;
}

} // namespace

TEST_F(EndToEnd, ASloppyBorderDraggedFromItsPaletteFramesAPhotoBoxInThePalettesColour)
{
    const QString folder = TKRUtils::sloppyBorderRootFolderPath() + "/Test";
    const QString border = writeMaterialImage(folder + "/wave.slpb", "PNG");
    writeMaterialImage(folder + "/wave.jpg", "JPG");
    launch();
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // Rendering to a pixmap paints the canvas at its new size at once, without waiting for the
    // event loop.
    canvas().grab();

    // A photo box on the page shown.
    const TKRAlbumObject::PageRef& page = canvas().getPageObject();
    ASSERT_TRUE(page);
    auto box = std::make_shared<TKRBoxObject>(false);
    box->setRect(QRectF(30000, 30000, 60000, 45000));
    box->setImagePath(writeMaterialImage(testsupport::sandboxDir() + "/photos/photo.png", "PNG"));
    ASSERT_TRUE(page->addObject(box));
    canvas().grab();

    // The sloppy-border palette, its colour chosen red.
    DockingManager& manager = services().dockingPalettes().dockingManager();
    manager.displayTab(palettes::kTabSloppyBorder, QString(), -1);
    QCoreApplication::processEvents();
    auto* grid = dynamic_cast<DockingSloppyBorderThumbnailView*>(manager.thumbnailView(palettes::kTabSloppyBorder));
    ASSERT_NE(grid, nullptr);
    auto* pane = dynamic_cast<DockingSloppyBorderView*>(grid->pane());
    ASSERT_NE(pane, nullptr);
    // The setter hands back the factory it replaces, so the regular one returns right after the
    // click.
    const auto previous =
        editors::setColorSelectWindowFactory([](QWidget*) { return std::make_unique<RedColorDialog>(); });
    pane->colorButton()->click();
    editors::setColorSelectWindowFactory(previous);
    ASSERT_EQ(grid->sloppyColor(), ColorRGB(255, 0, 0));

    // Answers false while a listing is under way, so the polling wait never reads a half-filled
    // array.
    const auto listed = [grid](const QString& path) {
        if (grid->isListing())
            return false;
        for (const auto& item : grid->viewArray())
            if (item->filePath() == path)
                return true;
        return false;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return listed(border); }, 20000));

    // The grid's drag dropped on the box, the grid as its source.
    qint64 index = -1;
    const auto shown = grid->viewArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i)->filePath() == border)
            index = i;
    grid->setSelIndexArrayPtr({index});
    // Qt's drag events keep just a pointer to the mime data, so the payload must outlive all
    // three.
    QMimeData payload;
    grid->writeDragPayload(&payload);
    TKRDocumentView& view = canvas();
    // Events sent by hand have no running drag behind them, so the view is told its source and
    // released from it after the drop.
    view.setDropSourceForTesting(grid);
    // The box centre, (60000, 52500) in layer units, becomes a view pixel.
    const QPoint at = page->getViewRectFromLayerRect(box->getRect()).center().toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    view.setDropSourceForTesting(nullptr);
    EXPECT_TRUE(box->isAppliedSloppyBorder());
    EXPECT_EQ(box->sloppyColor(), ColorRGB(255, 0, 0));

    // A border written into the shown folder appears by itself.
    const QString added = writeMaterialImage(folder + "/storm.slpb", "PNG");
    EXPECT_TRUE(testsupport::waitUntil([&] { return listed(added); }, 20000));
}

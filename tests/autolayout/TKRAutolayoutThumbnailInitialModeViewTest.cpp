/*
 * Exercises the view shown while the autolayout pane holds no thumbnails, looking at its geometry,
 * its mouse clicks and the paths dropped on it. Each test builds a fresh view. Where a click or a
 * drop should have an effect, a recording delegate is installed first, and the assertions read
 * what it collected. Drops are passed straight to dropFilePaths() as path lists, so no drag event
 * has to be built.
 */
#include "autolayout/TKRAutolayoutThumbnailInitialModeView.h"

#include "AutolayoutPhotoFixtures.h"
#include "ScriptedUiServices.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stores one list per addThumbnails() call, so added.size() counts calls and not photos.
class InitialPane : public TKRAutolayoutBaseThumbnailViewDelegate {
public:
    int folderWindows = 0;
    QList<QStringList> added;
    void showFolderSelectWindow() override { ++folderWindows; }
    void addThumbnails(const QStringList& paths) override { added.append(paths); }
};

} // namespace

TEST(AutolayoutInitialModeView, ThePlateIsCentredAndReachesPastTheMessage)
{
    TKRAutolayoutThumbnailInitialModeView view;
    for (const QSize size : {QSize(400, 300), QSize(900, 120)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        const QRectF text = view.messageRect();
        const QRectF plate = view.guideRect();
        // The 40 and 6 are totals over both sides. The centre is tested in two differently shaped
        // views; 900 x 120, for example, must give (450, 60).
        EXPECT_DOUBLE_EQ(plate.width(), text.width() + 40);
        EXPECT_DOUBLE_EQ(plate.height(), text.height() + 6);
        EXPECT_DOUBLE_EQ(plate.center().x(), size.width() / 2.0);
        EXPECT_DOUBLE_EQ(plate.center().y(), size.height() / 2.0);
    }
    EXPECT_FALSE(view.hasThumbnail());
    EXPECT_EQ(view.thumbnailView(), nullptr);
}

TEST(AutolayoutInitialModeView, ADoubleClickOpensTheFolderChoiceASingleOneDoesNot)
{
    InitialPane pane;
    TKRAutolayoutThumbnailInitialModeView view;
    view.setDelegate(&pane);
    view.resize(300, 200);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(pane.folderWindows, 0);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(pane.folderWindows, 1);
}

TEST(AutolayoutInitialModeView, ADroppedFolderGivesItsPhotosATextFileNothing)
{
    const qsizetype alertsBefore = scriptedUi().alerts().size();
    InitialPane pane;
    TKRAutolayoutThumbnailInitialModeView view;
    view.setDelegate(&pane);
    const QString photo = alphotos::writeJpeg("drop/a.jpg", QSize(20, 20), Qt::red);
    const QString notes = alphotos::writeText("drop/notes.txt", "notes");

    // True means that there were paths to handle, not that one was accepted: the refused text file
    // still gives true, and only the empty list at the end gives false.
    EXPECT_TRUE(view.dropFilePaths({notes}));
    EXPECT_TRUE(pane.added.isEmpty());
    EXPECT_TRUE(view.dropFilePaths({alphotos::sandboxPath("drop")}));
    ASSERT_EQ(pane.added.size(), 1);
    // The folder also holds notes.txt, so this shows that the contents of a dropped folder are
    // filtered too.
    EXPECT_EQ(pane.added.first(), QStringList{photo});
    EXPECT_EQ(scriptedUi().alerts().size(), alertsBefore) << "nothing is said about refused files";
    EXPECT_FALSE(view.dropFilePaths({}));
}

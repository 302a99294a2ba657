// A new user's road through the real windows of a fresh home: photos from the
// folder palette into boxes, effects, shortcuts, opening files that are not
// what they seem, and the windows' first places.

#include "EndToEndRun.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/TKRDocumentView.h"
#include "foundation/TextFormat.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgWindowController.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingView.h"
#include "palettes/PaletteTabTypes.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using endtoend::EndToEnd;

// One flat colour lets a test find the photo by its pixels. photoPixels allows for the small
// shifts that JPEG coding and drawing bring.
const QColor kPhotoColour(30, 110, 210);

// Adds the steps of a first use to the whole-run fixture: write a picture, launch with a book,
// find the picture in the folder palette's grid and drop it on the canvas. A photo that is to be
// dropped is written before the launch, so that it is in the folder when the palette lists it.
class FirstUse : public EndToEnd {
protected:
    // A photo of one colour in the user's Pictures folder, which the first
    // folder palette shows.
    static QString writePicture(const QString& name, const QSize& size = QSize(600, 400))
    {
        // The folder need not exist yet in a fresh home; mkpath creates it and also succeeds when
        // it is already there.
        const QString folder = palettes::blankFolderPath();
        QDir().mkpath(folder);
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPhotoColour);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "JPEG", 95));
        return path;
    }

    DockingFolderThumbnailView* folderGrid()
    {
        // Gives null when the folder tab has no grid of this kind. Otherwise it waits up to ten
        // seconds for the listing to end, then delivers the events still queued, so that callers
        // read a filled grid. Running out of time fails the test but still returns the grid.
        DockingManager& manager = services().dockingPalettes().dockingManager();
        auto* grid = dynamic_cast<DockingFolderThumbnailView*>(manager.thumbnailView(palettes::kTabFolder));
        if (!grid)
            return nullptr;
        EXPECT_TRUE(testsupport::waitUntil([grid] { return !grid->isListing(); }, 10000));
        QCoreApplication::processEvents();
        return grid;
    }

    // The folder palette's drag of the photo, dropped at the canvas point, the
    // grid as its source, as a person's drag delivers it.
    void dropFromFolder(const QString& path, const QPoint& at)
    {
        DockingFolderThumbnailView* grid = folderGrid();
        ASSERT_NE(grid, nullptr);
        // Stays -1 when the grid does not list the path, which stops the drop below with the path
        // in the message.
        qint64 index = -1;
        const auto shown = grid->viewArray();
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown.at(i)->filePath() == path)
                index = i;
        ASSERT_GE(index, 0) << path.toStdString();
        // The selection comes before the payload, since writeDragPayload is given no index and has
        // to take the photos from the grid's own state.
        grid->setSelIndexArrayPtr({index});
        QMimeData payload;
        grid->writeDragPayload(&payload);
        TKRDocumentView& view = canvas();
        // An event sent by hand has no drag source behind it, so the view is told which widget the
        // photos come from. It is cleared after the drop, or a later drop would still seem to come
        // from this grid.
        view.setDropSourceForTesting(grid);
        // Entry, move and drop go to the canvas in the order of a real drag. sendEvent returns
        // only when the event is handled, so the payload can live on the stack.
        QDragEnterEvent enter(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        view.setDropSourceForTesting(nullptr);
        QCoreApplication::processEvents();
    }

    TKRPageObject& pageShown() { return *canvas().getPageObject(); }

    // A photo box on the page shown at the page rectangle (micrometres).
    std::shared_ptr<TKRBoxObject> addBox(const QRectF& rect)
    {
        // The box gets its rectangle before it joins the page. For example, QRectF(20000, 20000,
        // 80000, 60000) is a box of 80 by 60 mm, 20 mm from the left and the top.
        auto box = std::make_shared<TKRBoxObject>(false);
        box->setRect(rect);
        EXPECT_TRUE(pageShown().addObject(box));
        canvas().update();
        return box;
    }

    QPoint viewCentre(const TKRBaseObject& object)
    {
        // The object's rectangle is in page units; the page turns it into canvas pixels, where
        // mouse and drop events are placed.
        return pageShown().getViewRectFromLayerRect(object.getRect()).center().toPoint();
    }

    // A launch on a fresh home and a new book shown in a page window that fits the screen.
    void launchWithABook()
    {
        launch();
        ASSERT_TRUE(newBook());
        pageWindow().window()->resize(1000, 700);
        // Qt hands shortcuts to the active window, so the key tests need the page window to be
        // active before they send a key.
        pageWindow().window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pageWindow().window()));
        // Renders the canvas once, so that a test begins with a page that has already been
        // painted.
        canvas().grab();
    }
};

// What a widget paints from now on.
class PaintedArea : public QObject {
public:
    // Watches through an event filter, so only paint events after the construction count. The
    // widget has to outlive this object, which keeps a reference to it.
    explicit PaintedArea(QWidget& widget)
        : m_widget(widget)
    {
        widget.installEventFilter(this);
    }
    ~PaintedArea() override { m_widget.removeEventFilter(this); }
    // The union of the painted regions, in the widget's own coordinates.
    QRegion area;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent*>(event)->region();
        // Returning false passes each event on, so the widget still paints as usual.
        return false;
    }

private:
    QWidget& m_widget;
};

// How far the pixels of the photo's colour reach in the image.
QRect photoPixels(const QImage& image)
{
    // Starts as a null rectangle and grows to the bounding box of the matches: pixels at (10, 5)
    // and (40, 25) give a rectangle at (10, 5) of 31 by 21. Without a match it stays empty.
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 11, so red passes from 19 to 41, green from 99 to
            // 121 and blue from 199 to 221.
            if (std::abs(c.red() - kPhotoColour.red()) < 12 && std::abs(c.green() - kPhotoColour.green()) < 12
                && std::abs(c.blue() - kPhotoColour.blue()) < 12)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

} // namespace

TEST_F(FirstUse, APhotoDroppedIntoAPhotoBoxKeepsItsFileAndItsUseBadge)
{
    const QString photo = writePicture(QStringLiteral("beach.jpg"));
    const QString placeholder = writePicture(QStringLiteral("placeholder.jpg"));
    launchWithABook();
    struct Case {
        const char* name;
        bool withTemplateImage;  // a box of a layout shows its template's picture
    };
    // The second case starts with a picture already in the box. The drop has to replace it and
    // clear the template mark, which would otherwise still call the user's photo a placeholder.
    for (const Case& c : {Case{"an empty box", false}, Case{"a box showing a template's picture", true}}) {
        SCOPED_TRACE(c.name);
        const auto box = addBox(QRectF(20000, 20000, 80000, 60000));
        if (c.withTemplateImage) {
            box->setImagePath(placeholder, QString());
            box->setTemplateImage(true);
        }
        canvas().grab();
        dropFromFolder(photo, viewCentre(*box));
        EXPECT_EQ(box->imageOriginalPath(), photo);
        EXPECT_FALSE(box->isTemplateImage());
        EXPECT_TRUE(pageShown().usingImagePath().contains(photo));
        EXPECT_EQ(folderGrid()->usedCountInBook(photo), 1);
        // The box goes before the next round: left in place, it would lie under the new box at the
        // same spot and still use the photo whose use count is checked.
        pageShown().removeObjectAbsolutely({box}, false);
    }
}

TEST_F(FirstUse, AShortcutFollowsTheBookAfterItsMenuWasLastSeenDisabled)
{
    const QString photo = writePicture(QStringLiteral("beach.jpg"));
    launchWithABook();
    // Both menus looked at while nothing can be saved or undone.
    services().mainMenu().validateMenu(services().mainMenu().menu(1));
    // Looking at the menus leaves Save and Undo disabled, and Qt does not fire the shortcut of a
    // disabled action. The edit that follows therefore has to enable them without a menu being
    // opened.
    services().mainMenu().validateMenu(services().mainMenu().menu(2));
    ASSERT_FALSE(fileItem("saveProject:")->isEnabled());

    dropFromFolder(photo, QPoint(300, 250));
    ASSERT_EQ(pageShown().objectCount(), 1);

    // Undo, from the Edit menu's shortcut.
    QTest::keyClick(&canvas(), Qt::Key_Z, Qt::ControlModifier);
    // The drop was one undoable step, so undoing it empties the page.
    EXPECT_EQ(pageShown().objectCount(), 0);

    // Save, from the File menu's shortcut: an untitled book asks for its name.
    dropFromFolder(photo, QPoint(300, 250));
    bool asked = false;
    // Answers as a person who cancels the panel. The flag shows that the shortcut got as far as
    // asking, and no file is named.
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog&) {
        asked = true;
        return app::OpenSavePanels::RunResult{false, {}};
    });
    QTest::keyClick(&canvas(), Qt::Key_S, Qt::ControlModifier);
    app::OpenSavePanels::RunnerHook::install({});
    EXPECT_TRUE(asked);
}

TEST_F(FirstUse, ADropShadowLeavesThePhotoInItsBoxOnTheCanvas)
{
    launchWithABook();
    const QString photo = writePicture(QStringLiteral("beach.jpg"));
    const auto box = addBox(QRectF(20000, 20000, 80000, 60000));
    box->setImagePath(photo);
    box->fitImageToBox();
    // The page window as the screen shows it: the canvas lies inside it,
    // below its tabs and beside its rulers.
    const QRect plain = photoPixels(pageWindow().window()->grab().toImage());
    // Two empty rectangles would pass the comparisons below, so the photo has to be found before
    // the shadow is switched on.
    ASSERT_FALSE(plain.isEmpty());

    // The shadow is set on a copy of the box's effect, which is then given to the box through its
    // setter, as a change of the effect rather than of a shared object.
    auto effect = std::make_shared<ImageEffect>(*box->imageEffect());
    effect->setIsEnableDropShadow(1);
    box->setImageEffect(effect);
    const QRect shadowed = photoPixels(pageWindow().window()->grab().toImage());
    // An edge may move by one pixel. The width and height each depend on two edges and so may
    // differ by two.
    EXPECT_LE(std::abs(shadowed.left() - plain.left()), 1);
    EXPECT_LE(std::abs(shadowed.top() - plain.top()), 1);
    EXPECT_LE(std::abs(shadowed.width() - plain.width()), 2);
    EXPECT_LE(std::abs(shadowed.height() - plain.height()), 2);
}

TEST_F(FirstUse, AFileThatFailsToOpenLeavesTheOpenBookWithItsFileAndItsPhotos)
{
    const QString photo = writePicture(QStringLiteral("beach.jpg"), QSize(1200, 800));
    launchWithABook();
    dropFromFolder(photo, QPoint(300, 250));
    ASSERT_EQ(pageShown().objectCount(), 1);
    const QString saved = saveAsOneFile(QStringLiteral("Trip"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    const auto book = delegate().getAlbumObject();
    // The open book's settings, folder list and photo colour are noted here, because a failing
    // open must leave them all as they are.
    const QString spec = platform::UserDefaults::standard().string(settings::kBookSpecFilePath);
    const QPoint onPhoto = viewCentre(*pageShown().getObjectArray().at(0));
    DockingManager& palettes = services().dockingPalettes().dockingManager();
    const QStringList folders = palettes.folderPathList();
    const QColor before = canvas().grab().toImage().pixelColor(onPhoto);

    QFile whole(saved);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QByteArray noise(200000, '\0');
    // Gives repeatable bytes from 3 to 253, so no zero among them: i = 0 gives 13 + 3 = 16, and i
    // = 1 gives 7932 % 251 + 3 = 154.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251 + 3);
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/elsewhere");
    QDir().mkpath(folder);
    struct Case {
        const char* name;
        QByteArray content;
    };
    // left() returns the whole array when it is shorter, so the saved book has to be longer than
    // 100000 bytes for the first case to be a cut one.
    for (const Case& c : {Case{"a project cut short", bytes.left(100000)}, Case{"a file of other bytes", noise}}) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, as the rectangle drawn at the end of the first round stays on
        // the page: one object in round one, two in round two.
        const QList<int> objects = pageZeroObjectTypes();
        const QString damaged = folder + QStringLiteral("/damaged.vd2");
        ASSERT_TRUE(testsupport::writeFile(damaged, c.content));
        scriptedUi().expectAlert(0);
        app::OpenSavePanels::RunnerHook::install(
            [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {damaged}}; });
        choose("openProject:");
        app::OpenSavePanels::RunnerHook::install({});
        // The photo is drawn again once the open is over: while the open ran it
        // could not be read.
        PaintedArea painted(canvas());
        // Delivers the paint events still waiting. The watcher was made after the open returned,
        // so what it sees cannot come from a paint during the open.
        QCoreApplication::processEvents();
        EXPECT_TRUE(painted.area.contains(onPhoto));
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().at(0).message, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
        scriptedUi().reset();

        // The same book object has to be open still, not another one read again from its file.
        EXPECT_EQ(delegate().getAlbumObject(), book);
        EXPECT_EQ(book->albumFilePath(), saved);
        EXPECT_FALSE(book->isEdited()) << "the book is as it was saved";
        EXPECT_EQ(platform::UserDefaults::standard().string(settings::kBookSpecFilePath), spec);
        EXPECT_EQ(palettes.folderPathList(), folders);
        ASSERT_EQ(pageZeroObjectTypes(), objects);
        // Compared at the photo's centre with the colour from before the first failing open, in
        // the second round too.
        EXPECT_EQ(canvas().grab().toImage().pixelColor(onPhoto), before) << "the photo, not its missing sign";

        // An edit saved goes to the book's own file, never to the damaged one.
        drawRectangle();
        // The book has a file already, so this save needs no panel. A path taken over from the
        // failed open would send it into the damaged file, which is why that file's bytes are
        // compared afterwards.
        choose("saveProject:");
        QFile after(damaged);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), c.content);
    }
}

TEST_F(FirstUse, TheFirstPageWindowOfAFreshHomeLiesInsideTheScreen)
{
    launch();
    ASSERT_TRUE(newBook());
    // The available geometry leaves out the areas the desktop keeps for itself, and the frame
    // geometry adds the title bar and borders. A window that fits by this measure can be reached
    // by its title bar.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = pageWindow().window()->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "screen " << screen.x() << "," << screen.y() << " " << screen.width()
                                        << "x" << screen.height() << ", window " << frame.x() << "," << frame.y()
                                        << " " << frame.width() << "x" << frame.height();
}

TEST_F(FirstUse, AJpegCutShortIsNamedWhenItIsDroppedAndPlacesNothing)
{
    const QString whole = writePicture(QStringLiteral("whole.jpg"), QSize(1200, 800));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cut = palettes::blankFolderPath() + QStringLiteral("/cut.jpg");
    // Keeps the first 4000 bytes, so the picture is written large enough for its file to be longer
    // than that.
    ASSERT_TRUE(testsupport::writeFile(cut, file.readAll().left(4000)));
    launchWithABook();
    // The expected message is built from the same localized text with the path of the cut file, so
    // the test does not depend on the language.
    const std::optional<QString> told = foundation::TextFormat::format(
        platform::localized("STR_ERROR_FILE_UNREADABLE"), {foundation::TextFormat::Argument::ofText(cut)});
    ASSERT_TRUE(told);

    // Its blank thumbnail pressed and dragged: the file is named, once.
    DockingFolderThumbnailView& grid = *folderGrid();
    const qint64 index = [&] {
        const auto shown = grid.viewArray();
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown.at(i)->filePath() == cut)
                return qint64(i);
        return qint64(-1);
    }();
    ASSERT_GE(index, 0);
    // Looks for the thumbnail in steps of four pixels, then goes six pixels further in, away from
    // its edge: a hit at (14, 10) gives (20, 16). Both loops stop at the first hit.
    QPoint onCut(-1, -1);
    for (int y = 2; y < grid.height() && onCut.x() < 0; y += 4)
        for (int x = 2; x < grid.width() && onCut.x() < 0; x += 4)
            if (grid.indexOfThumbnailAtPoint(QPointF(x, y)) == index)
                onCut = QPoint(x + 6, y + 6);
    ASSERT_GE(onCut.x(), 0);
    scriptedUi().expectAlert(0);
    QTest::mousePress(&grid, Qt::LeftButton, {}, onCut);
    // Three moves of 15 pixels each way end at the release point, 45 pixels off. The first is
    // already beyond Qt's default drag distance of 10 pixels. However many moves follow, one alert
    // is expected for the whole gesture.
    for (int step = 1; step <= 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(onCut + QPoint(15 * step, 15 * step)),
                         grid.mapToGlobal(QPointF(onCut + QPoint(15 * step, 15 * step))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &move);
    }
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, onCut + QPoint(45, 45));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, *told);
    scriptedUi().reset();

    // Dropped all the same (from the file manager, say): named and left out.
    scriptedUi().expectAlert(0);
    // This drop skips the press and drag on the grid, so the canvas side has to notice the
    // unreadable photo by itself.
    dropFromFolder(cut, QPoint(300, 250));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, *told);
    EXPECT_EQ(pageShown().objectCount(), 0);
}

TEST_F(FirstUse, TheFolderPaletteSaysWhichPhotosItLeavesOutAndThePagesPaletteCountsPages)
{
    writePicture(QStringLiteral("colour.jpg"));
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_TRUE(grey.save(palettes::blankFolderPath() + QStringLiteral("/grey.jpg"), "JPEG"));
    // Two by two pixels of four channels make 16 bytes, 8 to a row.
    const uchar cmyk[4 * 4] = {};
    ASSERT_TRUE(testsupport::writeFile(palettes::blankFolderPath() + QStringLiteral("/print.jpg"),
                                       platform::JpegCodec::encodeCmyk(cmyk, 2, 2, 8, {})));
    launchWithABook();

    const QLabel* folderStatus = folderGrid()->pane()->statusLabel();
    ASSERT_NE(folderStatus, nullptr);
    // Of the three pictures, the grey and the CMYK one are left out, hence the 2. The status text
    // may say more, so it only has to contain this part.
    const std::optional<QString> leftOut = foundation::TextFormat::format(
        platform::localized("STR_PAIN_COMMON_STATUS_BAR_LEFT_OUT"), {foundation::TextFormat::Argument::ofInteger(2)});
    ASSERT_TRUE(leftOut);
    EXPECT_TRUE(folderStatus->text().contains(*leftOut)) << folderStatus->text().toStdString();
    EXPECT_TRUE(folderStatus->toolTip().contains(QStringLiteral("grey.jpg")));
    EXPECT_TRUE(folderStatus->toolTip().contains(QStringLiteral("print.jpg")));
    EXPECT_FALSE(folderStatus->toolTip().contains(QStringLiteral("colour.jpg")));

    DockingManager& manager = services().dockingPalettes().dockingManager();
    auto* pages = dynamic_cast<DockingThumbnailView*>(manager.thumbnailView(palettes::kTabPage));
    ASSERT_NE(pages, nullptr);
    // The expected number comes from the book itself, so the test holds whatever number of pages a
    // new book gets.
    const qsizetype count = delegate().getAlbumObject()->getPageArray().size();
    EXPECT_EQ(pages->pane()->statusLabel()->text(),
              foundation::TextFormat::format(platform::localized("STR_PAIN_PAGE_STATUS_BAR_PAGE_COUNT"),
                                             {foundation::TextFormat::Argument::ofInteger(count)})
                  .value_or(QString()));
}

TEST_F(FirstUse, OnlineHelpWithoutABrowserSaysSo)
{
    launch();
    // No program that could show a page: an empty search path and no browser named.
    QTemporaryDir nowhere;
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The isNull checks below use this to leave an unset variable unset.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", nowhere.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    scriptedUi().expectAlert(0);
    QAction* help = services().mainMenu().item({6, 0});
    ASSERT_NE(help, nullptr);
    help->trigger();
    // The environment belongs to the whole process. It is put back before the first check that
    // could end the test, or later tests would run with an empty search path.
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    if (!defaultBrowser.isNull())
        qputenv("DEFAULT_BROWSER", defaultBrowser);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    // Only the text before the first percent sign is compared, as a placeholder there is filled in
    // when the message is shown.
    EXPECT_TRUE(scriptedUi().alerts().at(0).message.startsWith(
        platform::localized("STR_ERROR_NO_BROWSER").section(QLatin1Char('%'), 0, 0)));
}

TEST_F(FirstUse, TheOrganizersPageStripFillsItsPaneFromTheStart)
{
    launch();
    // The first function opens the New Book window, and the second answers its pane while that
    // window waits.
    const bool made = runfixture::RunTest::runNewBookWindow(
        [&] { choose("createNewProjectByOrganizer:"); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
    ASSERT_TRUE(made);
    TKROrgWindowController* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* organizer = dynamic_cast<TKROrgWindowController*>(widget); organizer && organizer->isVisible())
            window = organizer;
    ASSERT_NE(window, nullptr);
    // The window takes its size while it is not shown, as a stored layout gives it.
    window->hide();
    // 150 pixels are added while the window is hidden, so the strip has to take its height from
    // the layout when shown, not from an earlier size.
    window->resize(window->width(), window->height() + 150);
    window->show();
    QCoreApplication::processEvents();
    TKROrgPageViewController& pane = *window->pageViewController();
    const TKROrgPageThumbnailView& strip = *pane.thumbView();
    ASSERT_FALSE(strip.pageAreaArray().isEmpty());
    const int shown = pane.scrollView()->viewport()->height();
    // Guards the comparison below, which allows a difference of 4: in a collapsed pane, a page
    // area of almost no height would pass it too.
    ASSERT_GT(shown, 40);
    // A page area as high as the strip's pane shows it: room to drop into.
    EXPECT_NEAR(strip.pageAreaArray().first()->pageArea().height(), shown, 4);

    // Released here because this fixture, unlike the organizer's own, does not do it in its
    // TearDown. The window has to go while the commands its menu reaches exist.
    delegate().releaseOrgWindowController();
}

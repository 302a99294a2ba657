/*
 * Drives the simple preview window with synthetic key, mouse and wheel events and checks the zoom
 * ratio, the list position and what is drawn. The tests write JPEG photos into a temporary folder,
 * build a window through open, send events and then read the window, its real-size view or the
 * pixels of a grab. Events go out with sendEvent, so their handlers have returned before the next
 * check. open has to run first, because key, view and the helpers built on view dereference
 * preview, which is null until then.
 */
#include "output/SimplePreviewWindowController.h"

#include "output/SimplePreviewViews.h"

#include "ImageFixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The run's end codes.
class RecordingSimplePreview : public SimplePreviewWindowController {
public:
    // Notes the code and then passes it on, so a test can check both the recorded code and that
    // the window has really closed.
    void done(int code) override
    {
        ends << code;
        SimplePreviewWindowController::done(code);
    }
    QList<int> ends;
};

class SimplePreviewTest : public ::testing::Test {
protected:
    // Destroys the window while the temporary folder and its photos still exist.
    void TearDown() override { preview.reset(); }

    // A JPEG photo of one colour; with an EXIF orientation when given.
    QString photo(const QString& name, QSize size, QColor colour, int orientation = 0)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed write the path is still returned.
        EXPECT_TRUE(fixtures::write(path, fixtures::jpeg(image, orientation)));
        return path;
    }
    QStringList threePhotos()
    {
        return {photo("red.jpg", {120, 80}, Qt::red), photo("green.jpg", {120, 80}, Qt::green),
                photo("blue.jpg", {120, 80}, Qt::blue)};
    }

    // Replaces the window of an earlier call, so a test may call this in a loop and begin each
    // round with an empty ends list. The size is set before the list is handed over, as the
    // expected fits are computed from it.
    void open(const QStringList& paths, qint64 index, QSize window = {600, 400})
    {
        preview = std::make_unique<RecordingSimplePreview>();
        preview->resize(window);
        preview->setShowImage(paths, index);
        preview->windowDidLoad();
        QCoreApplication::processEvents();
    }
    void key(int code, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        // Without a focus widget the key goes to the window itself. A key the focus widget ignores
        // travels up to its parents, as with real typing.
        QCoreApplication::sendEvent(preview->focusWidget() ? preview->focusWidget() : preview.get(), &press);
    }
    void keys(int code, int times)
    {
        for (int i = 0; i < times; ++i)
            key(code);
    }
    SimplePreviewRealSizeView& view() { return *preview->realSizeView(); }
    // The colour at the middle of the shown photo, each channel taken as full
    // or none (JPEG keeps colours only nearly); black when none is shown.
    QColor shownColour()
    {
        // The grab renders the view into an image, so the check covers what is painted and not
        // only what is loaded. A decoded red of (254, 0, 0) becomes (255, 0, 0).
        const QColor c = view().grab().toImage().pixelColor(view().drawRect().center().toPoint());
        const auto full = [](int channel) { return channel > 128 ? 255 : 0; };
        return QColor(full(c.red()), full(c.green()), full(c.blue()));
    }
    // The photo's pixel at the window's centre.
    QPointF photoPointAtCentre()
    {
        const QRectF drawn = view().drawRect();
        const QPointF centre = QRectF(view().visibleRect()).center();
        // One factor serves both axes, because the photo keeps its proportions. A photo 1200 wide
        // drawn 600 wide gives 2 photo pixels per view unit.
        return (centre - drawn.topLeft()) * (view().imageSize().width() / drawn.width());
    }

    QTemporaryDir folder;
    std::unique_ptr<RecordingSimplePreview> preview;
};

} // namespace

TEST_F(SimplePreviewTest, StepsWrapAroundTheListAndEachFileStartsAtTheFit)
{
    open(threePhotos(), 2);
    EXPECT_EQ(shownColour(), QColor(0, 0, 255));
    key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_DOUBLE_EQ(preview->imageRatio(), 1.1);

    key(Qt::Key_Right);
    EXPECT_EQ(preview->startIndex(), 0) << "the next step from the third shows the first";
    EXPECT_EQ(shownColour(), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(preview->imageRatio(), 1.0) << "a new file returns to the fit";
    EXPECT_EQ(view().size(), QSize(600, 400));

    key(Qt::Key_Down);
    EXPECT_EQ(preview->startIndex(), 2) << "the previous step from the first shows the third";
    // Left steps back like Down, and Up steps forward like Right: from 2 to 1, then to 2 and round
    // to 0.
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(preview->startIndex(), 0);
    EXPECT_EQ(shownColour(), QColor(255, 0, 0));
}

TEST_F(SimplePreviewTest, TheZoomCountsTenthsFromTheFitUpToTenTimes)
{
    open(threePhotos(), 0);
    key(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(preview->imageRatio(), 1.0) << "\"-\" at the fit does nothing";
    // Ninety tenths above 1.0 make 10.0. The exact comparison below means the steps may not gather
    // rounding errors, as repeatedly adding 0.1 would.
    keys(Qt::Key_Plus, 90);
    EXPECT_EQ(preview->imageRatio(), 10.0) << "exactly";
    const QSize atTen = view().size();
    EXPECT_EQ(atTen, QSize(6000, 4000)) << "ten times the fitted 600 x 400";
    key(Qt::Key_Plus);
    EXPECT_EQ(preview->imageRatio(), 10.0);
    EXPECT_EQ(view().size(), atTen);
    // The way down has to pass the same ninety steps and end exactly at the fit.
    keys(Qt::Key_Minus, 90);
    EXPECT_EQ(preview->imageRatio(), 1.0);
    EXPECT_EQ(view().size(), QSize(600, 400));
}

TEST_F(SimplePreviewTest, ALandscapePhotoInATallerWindowGrowsInWidthAndStaysCentredVertically)
{
    open({photo("wide.jpg", {1200, 800}, Qt::red)}, 0, {600, 900});
    // The width limits the fit: 1200 x 800 is halved to 600 x 400, which leaves (900 - 400) / 2 =
    // 250 above the photo.
    EXPECT_EQ(view().drawRect(), QRectF(0, 250, 600, 400)) << "fitted to the width";
    keys(Qt::Key_Plus, 5);
    ASSERT_DOUBLE_EQ(preview->imageRatio(), 1.5);
    EXPECT_EQ(view().size(), QSize(900, 900)) << "1.5 times the fitted width, as high as the window";
    // At 1.5 the photo is 900 x 600 in a view still 900 high, so the margin shrinks to (900 - 600)
    // / 2 = 150.
    EXPECT_EQ(view().drawRect(), QRectF(0, 150, 900, 600));
}

TEST_F(SimplePreviewTest, TheFittedPhotoIsDecodedAtTheWindowsSizeAndWholeOnceZoomedPast)
{
    // Turned a quarter by its EXIF orientation: upright 400 x 600.
    open({photo("tall.jpg", {600, 400}, Qt::green, 6)}, 0, {300, 300});
    EXPECT_EQ(view().imageSize(), QSize(400, 600));
    // The height limits the fit here: 400 x 600 is halved to 200 x 300 for the 300 x 300 window.
    EXPECT_EQ(view().image().size(), QSize(200, 300)) << "no more than the window shows";
    EXPECT_FALSE(preview->isFullImage());
    key(Qt::Key_Plus);
    EXPECT_TRUE(preview->isFullImage());
    EXPECT_EQ(view().image().size(), QSize(400, 600));
    // The list has one file, so the step wraps round to the same photo and loads it anew at the
    // fitted size.
    key(Qt::Key_Right);
    EXPECT_FALSE(preview->isFullImage()) << "nothing is kept between files";
}

TEST_F(SimplePreviewTest, OrientationsFiveToEightShowThePhotoTurnedAQuarter)
{
    // Orientations 1 to 4 keep width and height, 5 to 8 swap them. The photo is one colour, so
    // only the swap is checked, not the direction of the turn or a mirroring.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        open({photo(QStringLiteral("o%1.jpg").arg(orientation), {600, 400}, Qt::green, orientation)}, 0, {300, 300});
        EXPECT_EQ(view().imageSize(), orientation >= 5 ? QSize(400, 600) : QSize(600, 400));
    }
}

TEST_F(SimplePreviewTest, ZoomingKeepsThePhotosPointAtTheWindowsCentre)
{
    open({photo("wide.jpg", {1200, 800}, Qt::red)}, 0, {600, 400});
    // The fit halves the photo, so ten steps to ratio 2 draw it at 1200 x 800, one view unit for
    // each photo pixel.
    keys(Qt::Key_Plus, 10);
    // Drag the photo a little up and to the left with the hand.
    const QPointF from = QRectF(view().visibleRect()).center();
    // A move names no button of its own and only reports those held down, while press and release
    // name the left one. On release the held buttons are already empty.
    const auto mouse = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view(), &event);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_TRUE(view().isDown());
    // The photo follows the hand 90 left and 40 up, so the point at the centre goes from (600,
    // 400) to (690, 440).
    mouse(QEvent::MouseMove, from - QPointF(90, 40), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from - QPointF(90, 40), Qt::NoButton);
    EXPECT_FALSE(view().isDown());
    const QPointF before = photoPointAtCentre();
    EXPECT_NEAR(before.x(), 690, 1) << "the photo at its own size at ratio 2";
    EXPECT_NEAR(before.y(), 440, 1);
    EXPECT_EQ(view().getDispOffset(), QPoint(90, -40)) << "y upward";

    for (int step : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus}) {
        key(step);
        // Compared with the point before the first step and not with the previous step, so a drift
        // that adds up over several steps is noticed.
        EXPECT_NEAR(photoPointAtCentre().x(), before.x(), 1.5);
        EXPECT_NEAR(photoPointAtCentre().y(), before.y(), 1.5);
    }
}

TEST_F(SimplePreviewTest, TheWheelZoomsOnlyWhenItMovesMainlyUpOrDown)
{
    open(threePhotos(), 0);
    // The rows share one window and their ratios build on each other, so their order matters.
    // Equal movement, {60, 60}, leaves 1.1 as it is, while {10, 120} is mainly vertical and gives
    // 1.2.
    const struct {
        const char* name;
        QPoint delta;
        double ratio;
    } cases[] = {
        {"up", {0, 120}, 1.1},
        {"a mainly sideways swipe", {120, 40}, 1.1},
        {"as much sideways as up", {60, 60}, 1.1},
        {"up again", {10, 120}, 1.2},
        {"down", {0, -120}, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each row, because zooming changes the view's size and its visible part.
        const QPointF at = QRectF(view().visibleRect()).center();
        QWheelEvent wheel(at, view().mapToGlobal(at), QPoint(), c.delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view(), &wheel);
        EXPECT_DOUBLE_EQ(preview->imageRatio(), c.ratio);
    }
}

TEST_F(SimplePreviewTest, EscapeAndSpaceEndTheRun)
{
    for (const int code : {int(Qt::Key_Escape), int(Qt::Key_Space)}) {
        SCOPED_TRACE(code);
        open(threePhotos(), 1);
        key(code, code == Qt::Key_Space ? QStringLiteral(" ") : QString());
        // A list of exactly one entry also shows that the key did not end the run twice.
        EXPECT_EQ(preview->ends, QList<int>{1});
        EXPECT_FALSE(preview->isVisible());
    }
}

TEST_F(SimplePreviewTest, NothingToShowLeavesTheWindowBlackWithItsKeysWorking)
{
    const QString unreadable = folder.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(testsupport::writeFile(unreadable, "\xff\xd8 not a photo"));
    const QStringList photos = threePhotos();
    // The step to the next file works from a bad position too: from 7 and from -1 it lands on 0,
    // and in an empty list the index stays 0.
    const struct {
        const char* name;
        QStringList paths;
        qint64 index;
        qint64 afterNext;
    } cases[] = {
        {"an unreadable file", {unreadable, photos.at(0)}, 0, 1},
        {"an empty list", {}, 0, 0},
        {"an index past the list", photos, 7, 0},
        {"a negative index", photos, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.paths, c.index);
        EXPECT_FALSE(view().hasImage());
        // The middle of the 600 x 400 view, where a fitted photo would be drawn.
        EXPECT_EQ(view().grab().toImage().pixelColor(300, 200), QColor(0, 0, 0));
        key(Qt::Key_Plus);
        EXPECT_DOUBLE_EQ(preview->imageRatio(), 1.0) << "no zoom without a photo";
        EXPECT_EQ(view().size(), QSize(600, 400));
        key(Qt::Key_Right);
        EXPECT_EQ(preview->startIndex(), c.afterNext);
        key(Qt::Key_Escape);
        EXPECT_EQ(preview->ends, QList<int>{1});
    }
}

TEST_F(SimplePreviewTest, TheScrollersLieOverThePhotoAndMoveAFifthBesideTheKnob)
{
    open({photo("wide.jpg", {1200, 800}, Qt::red)}, 0, {600, 400});
    QScrollBar* horizontal = preview->scrollView()->horizontalScroller();
    EXPECT_FALSE(horizontal->isVisible()) << "nothing to scroll at the fit";
    keys(Qt::Key_Plus, 10);
    EXPECT_EQ(preview->scrollView()->viewport()->size(), QSize(600, 400)) << "the scrollers take no room";
    ASSERT_TRUE(horizontal->isVisible());
    // At ratio 2 the view is 1200 wide in a viewport of 600, which leaves 600 to scroll.
    EXPECT_EQ(horizontal->maximum(), 600);
    const int before = horizontal->value();
    // A page step is what a click beside the knob triggers. It moves by a fifth of the viewport's
    // width, 600 / 5 = 120.
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(horizontal->value(), before + 120);
    EXPECT_EQ(view().visibleRect().x(), before + 120);
    // The offset counts from the centred position, so after this single move it equals the
    // distance scrolled.
    EXPECT_EQ(view().getDispOffset().x(), 120) << "the offset follows";
}

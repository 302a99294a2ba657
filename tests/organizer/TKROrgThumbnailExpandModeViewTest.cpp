/*
 * Sends synthetic mouse, wheel and key events to the expand view and checks that its large picture
 * and its thumbnail strip stay in step. Presses on the picture post a stroke rectangle through the
 * notification center, and the fixture records each one, with a null rectangle marking the end of
 * a press. Changes of the active photo and finished previews come in through the same center, so
 * most tests post them by hand instead of running a list. The picture is fitted only between press
 * and release, so each press needs its release before the next step. The last test joins a real
 * photo list and the image information pane in one window.
 */
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include "ExpandViewFixtures.h"
#include "TestSupport.h"

#include "organizer/TKROrgImageInfoMainView.h"
#include "organizer/TKROrgImageInfoTabView.h"
#include "organizer/TKROrgImageInfoViewController.h"
#include "organizer/TKROrgThumbnailAllModeView.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The view and the tests share this one center, so a post made here reaches the view's observers
// and the view's own posts reach the recorders.
platform::NotificationCenter& expandCenter()
{
    return platform::NotificationCenter::defaultCenter();
}

class TKROrgThumbnailExpandModeViewTest : public ::testing::Test {
protected:
    TKROrgThumbnailExpandModeViewTest()
    {
        const auto record = [this](const platform::Notification& n) {
            // A post that carries no rectangle turns into a null QRectF, so it is still recorded
            // as an entry and the tests can count it.
            m_strokes.append(n.userInfo.value(organizer::kOrgDrawRectKey).toRectF());
        };
        m_strokeObserver = platform::ObserverGuard(
            expandCenter(), expandCenter().addObserver(organizer::kOrgImageInfoStrokeRect, nullptr, record));
    }

    TKROrgThumbnailExpandImageView& picture() { return *m_view.imageView(); }
    // Widget sizes are whole numbers, so a fractional height is rounded up. The height covers the
    // 50-point cells plus the scroller, whose thickness depends on the style, and so the tests
    // calculate with this value instead of a fixed one.
    int strip() const { return int(std::ceil(m_view.stripHeight())); }

    // Sizes the view so that the fitted picture is width x height.
    void fitPictureTo(int width, int height)
    {
        // The 4 extra points are the view's 2-point edge on both sides. With a strip of 60, a
        // picture of 1000 x 800 needs a view of 1004 x 864.
        m_view.resize(width + 4, height + strip() + 4);
        m_view.show();
        // Laying out by hand makes the sizes current before they are checked, without waiting for
        // the event loop.
        m_view.calcThumbnailViewFrame();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with a
        // wrong picture size.
        ASSERT_EQ(picture().size(), QSize(width, height));
    }

    QStringList fill(int count) { return expandfixtures::fill(m_view, count, QStringLiteral("w")); }

    void move(const QPoint& to)
    {
        // During a move no button changes, so the first button argument is NoButton, while the
        // held left button is given in the button state. That state is what tells a drag from
        // plain hovering.
        QMouseEvent event(QEvent::MouseMove, QPointF(to), picture().mapToGlobal(QPointF(to)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture(), &event);
    }

    // Touch pads report pixels and wheels report angles, so the two are passed separately and a
    // test can leave either one null.
    void wheel(const QPoint& pixels, const QPoint& angle)
    {
        QWheelEvent event(QPointF(10, 10), picture().mapToGlobal(QPointF(10, 10)), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&picture(), &event);
    }

    TKROrgThumbnailExpandModeView m_view;
    QList<QRectF> m_strokes;
    // Declared last and therefore destroyed first, while the list that its callback appends to
    // still exists.
    platform::ObserverGuard m_strokeObserver;
};

TEST_F(TKROrgThumbnailExpandModeViewTest, ASmallPhotoStaysFittedWhilePressedAndTheStripMakesRoom)
{
    fitPictureTo(1000, 800);
    EXPECT_EQ(picture().cursor().shape(), Qt::ArrowCursor) << "no picture yet";
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(200, 20, 20));
    picture().setImage(photo);
    // The 4:3 photo is enlarged 2.4 times to 960 x 720, which leaves 20 points at the left and
    // right and (800 - 720) / 2 = 40 above and below.
    EXPECT_EQ(picture().ciImageRect(true), QRectF(20, 40, 960, 720));
    // The magnifier picture over the fitted photo.
    EXPECT_EQ(picture().cursor().shape(), Qt::BitmapCursor);
    {
        // Rendering into an image lets single pixels be checked. The photo starts at x = 20, so x
        // = 21 lies just inside it and x = 18 falls in the shadow beside it.
        QImage fitted(picture().size(), QImage::Format_RGB32);
        picture().render(&fitted);
        EXPECT_EQ(fitted.pixelColor(21, 400), QColor(200, 20, 20));
        const QColor shadow = fitted.pixelColor(18, 400);
        EXPECT_LT(shadow.red(), 255) << "the shadow shows beside the photo";
        // Equal red and blue mean a neutral grey, so the pixel cannot be a blend with the red
        // photo.
        EXPECT_EQ(shadow.red(), shadow.blue());
    }

    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_EQ(picture().cursor().shape(), Qt::ClosedHandCursor);
    // Hiding the strip gives its height to the picture, so the press changes the size of the
    // widget under the mouse. The release has to undo this.
    const int grown = 800 + strip();
    EXPECT_EQ(picture().size(), QSize(1000, grown));
    EXPECT_TRUE(m_view.thumbScrollView()->isHidden());
    // The rectangle is in photo coordinates and as large as the view. The photo is smaller than
    // the view, so it stays centred wherever the press lands: 200 - 500 = -300 across, and 150
    // less half the view's height down.
    ASSERT_EQ(m_strokes.size(), 1);
    // With a 10-point scroller the view is 1000 x 860 and this is (-300, -280, 1000, 860).
    EXPECT_EQ(m_strokes[0], QRectF(-300, 150 - grown / 2.0, 1000, grown));
    QImage shown(picture().size(), QImage::Format_RGB32);
    picture().render(&shown);
    // At its own size the photo would cover x = 300 to 700 of the 1000 points, so red at x = 40
    // shows that it is still drawn enlarged.
    EXPECT_EQ(shown.pixelColor(40, grown / 2), QColor(200, 20, 20)) << "drawn fitted, not at 400 x 300";

    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_TRUE(picture().isFit());
    EXPECT_EQ(picture().cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(m_view.thumbScrollView()->isHidden());
    EXPECT_EQ(picture().size(), QSize(1000, 800));
    ASSERT_EQ(m_strokes.size(), 2);
    // The null rectangle tells observers that no part of the photo is framed any longer.
    EXPECT_TRUE(m_strokes[1].isNull());

    // The photo is left while the mouse is down: the release still returns.
    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(700, 300));
    // This post names no item, so the picture has no current photo when the release arrives. The
    // release must not depend on one, or the strip would stay hidden.
    expandCenter().post(organizer::kOrgActiveThumbnailChanged, nullptr);
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_TRUE(picture().isFit());
    EXPECT_FALSE(m_view.thumbScrollView()->isHidden());
    EXPECT_TRUE(m_strokes.last().isNull());
}

TEST_F(TKROrgThumbnailExpandModeViewTest, ALargePhotoShowsThePressedSpotAndPansToItsEdges)
{
    // A turn of 90 degrees swaps the sides, so the 4000 x 3000 photo counts as 3000 x 4000 in the
    // stroke rectangles and its aspect ratio becomes 0.75.
    for (const int rotation : {0, 90}) {
        SCOPED_TRACE(rotation);
        m_strokes.clear();
        // 800 x 600 while the strip is hidden.
        m_view.resize(804, 604);
        m_view.show();
        m_view.calcThumbnailViewFrame();
        picture().setRotation(rotation);
        picture().setImage(QImage(4000, 3000, QImage::Format_RGB32));
        // Read before the press, because the press point has to be in the coordinates of the
        // fitted picture, while the strip still takes its share of the height.
        const QRectF fitted = picture().ciImageRect(true);
        EXPECT_NEAR(fitted.width() / fitted.height(), rotation ? 0.75 : 4.0 / 3, 1e-9);

        QTest::mousePress(&picture(), Qt::LeftButton, {}, fitted.center().toPoint());
        ASSERT_EQ(picture().size(), QSize(800, 600));
        ASSERT_EQ(m_strokes.size(), 1);
        // The photo's centre is pressed, so the 800 x 600 view is centred there. Unrotated this
        // gives 2000 - 400 = 1600 and 1500 - 300 = 1200, rotated 1500 - 400 = 1100 and 2000 - 300
        // = 1700.
        EXPECT_EQ(m_strokes[0], rotation ? QRectF(1100, 1700, 800, 600) : QRectF(1600, 1200, 800, 600));

        // Dragging to the right uncovers what lies to the left. 5000 points is more than the photo
        // has there, so x stops at 0, and y keeps its value because the drag is level.
        move(fitted.center().toPoint() + QPoint(5000, 0));
        ASSERT_EQ(m_strokes.size(), 2);
        EXPECT_EQ(m_strokes[1].x(), 0);
        EXPECT_EQ(m_strokes[1].y(), m_strokes[0].y());
        // The release brings back the fitted state and the strip, which the next rotation starts
        // from.
        QTest::mouseRelease(&picture(), Qt::LeftButton, {}, fitted.center().toPoint());
    }
}

TEST_F(TKROrgThumbnailExpandModeViewTest, TheWheelStepsThroughThePhotosOnlyWhileFitted)
{
    fitPictureTo(600, 400);
    const QStringList paths = fill(8);
    m_view.selectThumbnail(QStringList{paths[0]});
    const auto current = [&] { return m_view.selectedFilePathArray().value(0); };

    // Wheel turns add up until they reach 360, three notches of 120, so the first two leave the
    // selection alone and the third moves it by one photo.
    wheel({}, {0, -120});
    wheel({}, {0, -120});
    EXPECT_EQ(current(), paths[0]);
    wheel({}, {0, -120});
    EXPECT_EQ(current(), paths[1]);
    wheel({}, {0, -600});
    EXPECT_EQ(current(), paths[2]) << "one photo however far the wheel went";
    // A full 360 back is enough for one step, so the 240 left over from the turn of 600 does not
    // count against it.
    wheel({}, {0, 360});
    EXPECT_EQ(current(), paths[1]);

    // Touch pads: ten pixels a notch.
    for (int k = 0; k < 12; ++k)
        wheel({0, -10}, {0, -15});
    // Twelve events of 10 pixels make twelve notches, and at three notches a photo that is four
    // steps, from 1 to 5. The angles add up to just 180 and would not have moved the selection at
    // all.
    EXPECT_EQ(current(), paths[5]);

    picture().setImage(QImage(40, 30, QImage::Format_RGB32));
    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(300, 200));
    // Ten notches would be enough for a step in the fitted state, but while the photo is held at
    // its pressed spot the wheel must not change it.
    wheel({}, {0, -1200});
    EXPECT_EQ(current(), paths[5]);
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(300, 200));
}

TEST_F(TKROrgThumbnailExpandModeViewTest, OnlyTheAwaitedPreviewIsTaken)
{
    fitPictureTo(300, 200);
    const auto postPreview = [](const QString& path) {
        // The preview is posted from a second thread, so the picture has to cope with a post from
        // outside the GUI thread. The join ensures that the post is complete, and processEvents
        // then runs whatever it queued for this thread.
        std::thread poster([path] {
            expandCenter().post(organizer::kOrgPreviewImageCreated, nullptr,
                                {{organizer::kOrgImageKey, QImage(30, 20, QImage::Format_RGB32)},
                                 {organizer::kOrgFilePathKey, path}});
        });
        poster.join();
        QCoreApplication::processEvents();
    };
    // With no item in the post no path is awaited, so the preview that follows is dropped and the
    // picture stays empty.
    expandCenter().post(organizer::kOrgActiveThumbnailChanged, nullptr);
    postPreview(QStringLiteral("/photos/a.jpg"));
    EXPECT_TRUE(picture().image().isNull());
    EXPECT_FALSE(picture().isReceiveCreatedImage());

    // Without an image a press does nothing.
    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(picture().isFit());
    EXPECT_TRUE(m_strokes.isEmpty());
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(50, 50));

    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setFilePath(QStringLiteral("/photos/a.jpg"));
    item->setRotate(270);
    // The item supplies the rotation and the path to wait for. The indicator shows from here until
    // the preview with exactly that path arrives.
    expandCenter().post(organizer::kOrgActiveThumbnailChanged, nullptr,
                        {{organizer::kOrgThumbnailItemKey, QVariant::fromValue(item)}});
    EXPECT_EQ(picture().rotation(), 270);
    EXPECT_FALSE(picture().indicator()->isHidden());
    // A late preview of a photo the user has already left must not replace the awaited one, so it
    // is the path that decides and not the order of arrival.
    postPreview(QStringLiteral("/photos/b.jpg"));
    EXPECT_TRUE(picture().image().isNull()) << "a preview of another photo";
    postPreview(QStringLiteral("/photos/a.jpg"));
    EXPECT_EQ(picture().image().size(), QSize(30, 20));
    EXPECT_TRUE(picture().indicator()->isHidden());
    EXPECT_TRUE(picture().isReceiveCreatedImage());
}

TEST_F(TKROrgThumbnailExpandModeViewTest, TheFittedPictureIsScaledOncePerSizeAndRotation)
{
    fitPictureTo(500, 400);
    picture().setImage(QImage(3000, 2000, QImage::Format_RGB32));
    QImage shown(picture().size(), QImage::Format_RGB32);
    picture().render(&shown);
    picture().render(&shown);
    // The second render reuses the scaled picture of the first. Only a new rotation, which changes
    // the fitted shape, makes the count rise to 2.
    EXPECT_EQ(picture().fittedScalings(), 1);
    picture().setRotation(90);
    picture().render(&shown);
    picture().render(&shown);
    EXPECT_EQ(picture().fittedScalings(), 2);
    EXPECT_LE(TKROrgThumbnailExpandImageView::reducedCopy(QImage(6000, 4000, QImage::Format_RGB32)).width(),
              TKROrgThumbnailExpandImageView::kReducedSide);
}

TEST_F(TKROrgThumbnailExpandModeViewTest, SpaceOnThePictureOpensTheSimplePreviewOfTheStrip)
{
    fitPictureTo(300, 200);
    const QStringList paths = fill(3);
    m_view.selectThumbnail(QStringList{paths[1]});
    // Setting the focus and sending keys rely on an active window, so the test stops here if the
    // window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
    QList<QVariantMap> previews;
    // The observer is registered for the strip as sender although the key goes to the picture, so
    // the picture has to hand the key on. The guard is declared after the list it fills and goes
    // away before it.
    platform::ObserverGuard guard(expandCenter(),
                                  expandCenter().addObserver(palettes::kSimplePreview, m_view.thumbnailView(),
                                                             [&](const platform::Notification& n) {
                                                                 previews.append(n.userInfo);
                                                             }));
    picture().setFocus();
    QTest::keyClick(&picture(), Qt::Key_Space);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].value(palettes::kPreviewFilePaths).toStringList(), paths);
    // The start index is the position of the selected photo among all the strip's paths, here 1
    // for the second of three.
    EXPECT_EQ(previews[0].value(palettes::kPreviewStartIndex).toLongLong(), 1);

    // The arrow keys move through the strip.
    QTest::keyClick(&picture(), Qt::Key_Right);
    EXPECT_EQ(m_view.selectedFilePathArray(), QStringList{paths[2]});
}

// In a real photo list, with the image information pane beside it.
TEST(TKROrgThumbnailExpandModeViewListTest, ADoubleClickOpensThePhotoLargeAndAPressFramesItInTheImagePane)
{
    QTemporaryDir dir;
    QStringList photos;
    for (int k = 0; k < 3; ++k) {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(QColor(40 + 60 * k, 120, 200));
        photos.append(dir.filePath(QStringLiteral("large%1.jpg").arg(k)));
        ASSERT_TRUE(image.save(photos.last(), "JPEG", 95));
    }
    TKROrgThumbnailAllModeView* grid = nullptr;
    TKROrgThumbnailExpandModeView* expand = nullptr;
    TKROrgThumbnailViewController::ModeViews views;
    // makeModeView hands over ownership in its result and also stores a plain pointer, which the
    // test keeps using after the views have moved into the list.
    views[TKROrgThumbnailViewController::kAllMode] = TKROrgThumbnailAllModeView::makeModeView(&grid);
    views[TKROrgThumbnailViewController::kExpandMode] = TKROrgThumbnailExpandModeView::makeModeView(&expand);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* list = new TKROrgThumbnailViewController(std::move(views));
    auto* pane = new TKROrgImageInfoViewController;
    layout->addWidget(pane);
    layout->addWidget(list, 1);
    window.resize(1200, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    list->pathQueue().addImages(photos);
    list->pathQueue().operateThumbnailItem();
    // The photos are loaded in the background, so events are processed until the list accepts
    // operations again, the grid is shown and it holds all three cells.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return list->isCanOperateThumbnail() && list->shownTab() == 0 && grid->viewArray().size() == 3;
        },
        10000));
    grid->calcThumbnailViewFrame();
    const QRectF cell = grid->viewArray().at(1)->thumbnailDisps().backRect;
    // The path is read from the cell itself, so the test does not depend on the order in which the
    // list sorted the photos.
    const QString chosen = grid->viewArray().at(1)->filePath();
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
    QTest::mouseDClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
    // Switching the view and loading the picture are separate steps. Both are awaited, since the
    // expand view may be shown before its image is there.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return list->shownTab() == TKROrgThumbnailViewController::kExpandMode
                && !expand->imageView()->image().isNull();
        },
        10000));
    EXPECT_EQ(expand->imageView()->image().size(), QSize(240, 160));
    EXPECT_EQ(expand->selectedFilePathArray(), QStringList{chosen});

    TKROrgImageInfoMainView& preview = *pane->imageView()->imageInfoView();
    TKROrgThumbnailExpandImageView& picture = *expand->imageView();
    QTest::mousePress(&picture, Qt::LeftButton, {}, picture.rect().center());
    // The frame in the pane follows the stroke rectangle posted by the picture: it appears with
    // the press and must be gone after the release.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::processEvents();
        return !preview.strokeRect().isNull();
    }));
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, picture.rect().center());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::processEvents();
        return preview.strokeRect().isNull();
    }));
    // Deleting the list here takes it out of the window's children, so the window does not delete
    // it a second time, and the pane is still alive while the list goes.
    delete list;
}

} // namespace

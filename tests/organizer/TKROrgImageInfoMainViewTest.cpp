/*
 * Checks how the preview pane fits and turns a picture, and how it places the red frame for the
 * part seen in the magnifier. The numbers rest on a margin of 10 points around the picture: a 220
 * x 170 view leaves 200 x 150 for it. Trimming rectangles are given in pixels of the turned
 * picture, then scaled by magnification() and moved to the picture's corner. They arrive through
 * setTrimmingRect or by notification, and the last test lets the expand view drive the pane
 * through notifications with no direct link between the two.
 */
#include "organizer/TKROrgImageInfoMainView.h"

#include "TestSupport.h"

#include "foundation/ExpandGeometry.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Left half red, right half blue.
QImage halvedPreview(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

// Four quadrants in four colours, none of them the frame's red.
QImage quarteredPreview(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The lower half adds 2 to the index and the right half adds 1. In a 400 x 300 picture, pixel
    // (300, 50) gives 0 + 1 and is green.
    const QColor colours[4] = {Qt::blue, Qt::green, Qt::yellow, Qt::magenta};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
    return image;
}

// Counts exact matches, so pixels where the red is blended with the picture are left out.
int previewRedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(Qt::red);
    return count;
}

} // namespace

TEST(TKROrgImageInfoMainView, FramesTheMagnifiersPartInViewCoordinates)
{
    TKROrgImageInfoMainView view;
    view.resize(220, 170);
    EXPECT_EQ(view.magnification(), 0.0) << "no preview";
    view.setPreviewImage(QImage(400, 300, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(view.magnification(), 0.5);
    EXPECT_TRUE(view.strokeRect().isNull()) << "no trimming rectangle";

    view.setTrimmingRect(QRectF(100, 50, 200, 100));
    // At scale 0.5 the rectangle becomes (50, 25, 100, 50), and the margin of 10 moves it to (60,
    // 35).
    EXPECT_EQ(view.strokeRect(), QRectF(60, 35, 100, 50));
    // An empty width or a negative height counts as no rectangle.
    view.setTrimmingRect(QRectF(100, 50, 0, -4));
    EXPECT_TRUE(view.strokeRect().isNull());

    // Turned, the picture is 300 x 400, and the height decides: 150 / 400 = 0.375. The whole
    // picture is then 112.5 wide, which leaves (200 - 112.5) / 2 = 43.75 on each side; with the
    // margin the frame starts at 53.75.
    view.setRotation(90);
    EXPECT_DOUBLE_EQ(view.magnification(), 0.375) << "fitted by the turned size";
    view.setTrimmingRect(QRectF(0, 0, 300, 400));
    EXPECT_EQ(view.strokeRect(), QRectF(53.75, 10, 112.5, 150));
}

TEST(TKROrgImageInfoMainView, DrawsThePictureTurnedAndFittedByItsTurnedSize)
{
    TKROrgImageInfoMainView view;
    view.resize(220, 320);
    view.setPreviewImage(halvedPreview(200, 100));
    struct Probe {
        QPoint at;
        QColor colour;
    };
    struct Row {
        qint64 rotation;
        std::vector<Probe> probes;
    };
    const std::vector<Row> rows = {
        // 200 x 100 fitted into 200 x 300 at (10, 10): rows 110 to 210.
        {0, {{{50, 160}, Qt::red}, {{170, 160}, Qt::blue}, {{110, 60}, Qt::white}, {{110, 260}, Qt::white}}},
        // Turned a quarter clockwise, 100 x 200 fitted: 150 x 300 from x 35; the left half on top.
        {90, {{{110, 60}, Qt::red}, {{110, 260}, Qt::blue}, {{20, 160}, Qt::white}, {{200, 160}, Qt::white}}},
        {270, {{{110, 60}, Qt::blue}, {{110, 260}, Qt::red}, {{20, 160}, Qt::white}}},
    };
    // The preview is set once and just the rotation changes. Going from 90 to 270 must therefore
    // turn the original picture, not the one already turned.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation);
        view.setRotation(row.rotation);
        const QImage shown = view.grab().toImage();
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(probe.at.x()).arg(probe.at.y()).toStdString());
            EXPECT_EQ(shown.pixelColor(probe.at), probe.colour);
        }
    }
}

TEST(TKROrgImageInfoMainView, TheRedFrameFollowsTheMagnifierAndGoesWithAZeroRectangle)
{
    TKROrgImageInfoMainView view;
    view.resize(220, 170);
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    view.setPreviewImage(grey);
    auto& center = platform::NotificationCenter::defaultCenter();

    // The rectangle is read back right after the post, so the view has to take it over before post
    // returns.
    center.post(organizer::kOrgImageInfoStrokeRect, nullptr, {{organizer::kOrgDrawRectKey, QRectF(100, 50, 200, 100)}});
    EXPECT_EQ(view.trimmingRect(), QRectF(100, 50, 200, 100));
    const QImage framed = view.grab().toImage();
    EXPECT_EQ(framed.pixelColor(60, 60), QColor(Qt::red));
    EXPECT_EQ(framed.pixelColor(110, 35), QColor(Qt::red));
    // The outline is 2 x (100 + 50) = 300 points long; the lower bound leaves room for corners and
    // blended pixels.
    EXPECT_GT(previewRedPixels(framed), 200);

    center.post(organizer::kOrgImageInfoStrokeRect, nullptr, {{organizer::kOrgDrawRectKey, QRectF()}});
    EXPECT_EQ(previewRedPixels(view.grab().toImage()), 0);
    // A real rectangle comes first, so the null result after the next post shows a reset rather
    // than a state left over from before.
    center.post(organizer::kOrgImageInfoStrokeRect, nullptr, {{organizer::kOrgDrawRectKey, QRectF(1, 1, 5, 5)}});
    center.post(organizer::kOrgImageInfoStrokeRect, nullptr);
    EXPECT_TRUE(view.trimmingRect().isNull()) << "a missing rectangle counts as zero";
}

TEST(TKROrgImageInfoMainView, ALargePreviewIsScaledOncePerSize)
{
    TKROrgImageInfoMainView view;
    view.resize(300, 240);
    view.setPreviewImage(QImage(3000, 2000, QImage::Format_RGB32));
    // Moving the frame repaints the view five times but must reuse the scaled copy. A new view
    // size makes one more copy, and the second repaint at that size reuses it.
    for (int step = 0; step < 5; ++step) {
        view.setTrimmingRect(QRectF(step * 100, step * 50, 800, 600));
        view.grab();
    }
    EXPECT_EQ(view.scaledCopies(), 1);
    view.resize(400, 240);
    view.grab();
    view.grab();
    EXPECT_EQ(view.scaledCopies(), 2);
}

// A press on the expand view's large picture of a photo turned by 90 degrees:
// the pane frames the part of its own, equally turned, picture that the
// pressed spot shows.
TEST(TKROrgImageInfoMainView, TheFrameOfAQuarterTurnedPhotoCoversThePressedPart)
{
    const QImage photo = quarteredPreview(400, 300);
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setRotate(90);
    TKROrgThumbnailExpandImageView expand;
    expand.resize(240, 190);
    expand.activeThumbnailChanged(item);
    expand.setImage(photo);
    expand.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&expand));
    TKROrgImageInfoMainView pane;
    pane.resize(220, 320);
    // Both views receive the same upright photo and the same rotation, so a difference in how they
    // turn it shows up as a different colour.
    pane.setPreviewImage(photo);
    pane.setRotation(item->rotate());

    // The middle of each quarter of the fitted picture, as the expand view shows it.
    const QRectF fitted = foundation::expand::fittedRect(QRectF(expand.rect()), QSizeF(300, 400));
    for (const QPointF& share : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(share.x()).arg(share.y()).toStdString());
        const QPoint press = (fitted.topLeft() + QPointF(fitted.width() * share.x(), fitted.height() * share.y()))
                                 .toPoint();
        // White would mean that the point fell into the margin beside the picture, where the
        // comparison below says nothing.
        const QColor pressed = expand.grab().toImage().pixelColor(press);
        ASSERT_NE(pressed, QColor(Qt::white));
        QTest::mousePress(&expand, Qt::LeftButton, {}, press);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            QCoreApplication::processEvents();
            return !pane.strokeRect().isNull();
        }));
        const QRectF frame = pane.strokeRect();
        // The four quarters differ in colour, so a frame turned or mirrored the wrong way would
        // have another colour at its centre.
        EXPECT_EQ(pane.grab().toImage().pixelColor(frame.center().toPoint()), pressed);
        QTest::mouseRelease(&expand, Qt::LeftButton, {}, press);
        // The frame has to be gone before the next round. Otherwise that round's wait would
        // succeed at once on the old frame.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            QCoreApplication::processEvents();
            return pane.strokeRect().isNull();
        }));
    }
}

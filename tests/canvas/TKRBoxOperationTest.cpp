#include "canvas/TKRBoxOperation.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"

#include <QPainter>

using canvasfixtures::Recorder;

namespace {

QCursor posted(const Recorder& recorder)
{
    return recorder.posts.back().userInfo.value(canvas::kCursorKey).value<QCursor>();
}

QImage halves(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size / 2, size, Qt::red);
    return image;
}

} // namespace

TEST(TKRBoxOperation, RotatedImagesTurnAboutTheCentre)
{
    const QImage source = halves(20);
    EXPECT_EQ(TKRBoxOperation::getRotateImage(source, 0), source);

    // A quarter turn (clockwise on screen, y down) brings the left half to the top.
    const QImage turned = TKRBoxOperation::getRotateImage(source, 90);
    ASSERT_EQ(turned.size(), source.size());
    EXPECT_EQ(turned.pixelColor(10, 3), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(10, 16), QColor(Qt::blue));

    EXPECT_TRUE(TKRBoxOperation::getRotateImage(QImage(), 45).isNull());
}

TEST(TKRBoxOperation, PointersArePostedBySenderWithTheirHotSpots)
{
    TKRBoxOperation overlay;
    Recorder pointers(canvas::kBoxObjCursor);

    overlay.changeOpenHandCursor();
    ASSERT_EQ(pointers.posts.size(), 1u);
    EXPECT_EQ(pointers.posts.back().sender, &overlay);
    EXPECT_EQ(posted(pointers).shape(), Qt::OpenHandCursor);

    const QImage& expand = TKRBoxOperation::pointerImage("expand_cursor");
    ASSERT_FALSE(expand.isNull()) << "the pointer images are resources";
    overlay.changeRefBoxVCursor();
    EXPECT_EQ(posted(pointers).shape(), Qt::BitmapCursor);
    EXPECT_EQ(posted(pointers).hotSpot(), QPoint(expand.width() / 2, expand.height() / 2));
    EXPECT_EQ(posted(pointers).pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expand.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    overlay.changeRefBoxHCursor();
    EXPECT_EQ(posted(pointers).pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              TKRBoxOperation::getRotateImage(expand, 90).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // The zoom pointers all take the hot spot of the plain zoom image.
    const QImage& lupe = TKRBoxOperation::pointerImage("imgLupe_cursor");
    for (const int mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        overlay.changeLupeCursor(mode);
        EXPECT_EQ(posted(pointers).hotSpot(), QPoint(lupe.width() / 2, lupe.height() / 2));
    }
    const QString plus = "lupe_plus";
    overlay.changeLupeCursor(1);
    EXPECT_EQ(posted(pointers).pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              TKRBoxOperation::pointerImage(plus).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // Nothing stored, nothing posted again.
    const auto before = pointers.posts.size();
    overlay.changeMouseCursor();
    EXPECT_EQ(pointers.posts.size(), before);
}

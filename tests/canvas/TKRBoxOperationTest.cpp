/*
 * Checks the overlay that offers controls on a box: its pointer images, the control armed by the
 * mouse position, knob geometry and the press and release cycle. Pointers are not set directly but
 * posted as notifications, which a recorder collects. The plain tests use a free-standing overlay,
 * while the fixture at the end takes the overlay of a laid-out canvas with a photo box as its
 * object. There a mouse move has to arm a mode first, since the following press acts on the armed
 * mode.
 */
#include "canvas/TKRBoxOperation.h"

#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using canvasfixtures::Recorder;

namespace {

QCursor posted(const Recorder& recorder)
{
    // Reads the latest post, so at least one must have been recorded before the call.
    return recorder.posts.back().userInfo.value(canvas::kCursorKey).value<QCursor>();
}

QImage halves(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is returned.
    QPainter(&image).fillRect(0, 0, size / 2, size, Qt::red);
    return image;
}

} // namespace

TEST(TKRBoxOperation, RotatedImagesTurnAboutTheCentre)
{
    // Two plain colours make the direction of a turn visible: a turn the wrong way would put blue
    // on top. Angle 0 must return the source pixel for pixel.
    const QImage source = halves(20);
    EXPECT_EQ(TKRBoxOperation::getRotateImage(source, 0), source);

    // A quarter turn (clockwise on screen, y down) brings the left half to the top.
    const QImage turned = TKRBoxOperation::getRotateImage(source, 90);
    // The result keeps the source size, so the samples at y 3 and y 16 lie on either side of the
    // middle row, 10.
    ASSERT_EQ(turned.size(), source.size());
    EXPECT_EQ(turned.pixelColor(10, 3), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(10, 16), QColor(Qt::blue));

    // A null image has nothing to turn and comes back null.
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
    // The hot spot is the middle of the image in whole pixels; an odd width is rounded down by the
    // integer division.
    EXPECT_EQ(posted(pointers).hotSpot(), QPoint(expand.width() / 2, expand.height() / 2));
    // Both images are brought to one format first, because the trip through a pixmap may change
    // the format and the comparison should be about pixels.
    EXPECT_EQ(posted(pointers).pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expand.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    overlay.changeRefBoxHCursor();
    // The horizontal pointer has no image of its own here: it equals the vertical one turned by 90
    // degrees.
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
    // With no pointer stored to go back to, the call must leave the number of posts as it was.
    overlay.changeMouseCursor();
    EXPECT_EQ(pointers.posts.size(), before);
}

TEST(TKRBoxOperation, ThePointerArmsTheControlUnderIt)
{
    TKRBoxOperation overlay;
    overlay.move(100, 40);
    struct Case {
        QPointF at;
        int mode;
    };
    // Positions are relative to the overlay and sit on the borders between controls. At y 10, x
    // 21.9 still arms mode 1 while x 22 arms mode 3. At x 54, y 21.9 arms mode 2 and y 22 arms
    // mode 3. At x 10, y 53 belongs to mode 3 and 53.1 to mode 4. Points beyond the edge, such as
    // x 76 or y -1, arm nothing and give 0.
    const Case cases[] = {
        {{22, 10}, 3}, {{21.9, 10}, 1}, {{54, 21.9}, 2}, {{54, 22}, 3},
        {{10, 53}, 3}, {{10, 53.1}, 4}, {{76, 10}, 0}, {{10, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(c.at.x()).arg(c.at.y()).toStdString());
        // The overlay takes mouse moves in its parent's coordinates, so its own position (100, 40)
        // is added to each case.
        overlay.mouseMoved(QPointF(100, 40) + c.at);
        EXPECT_EQ(overlay.getOperationMode(), c.mode);
    }
    // A pressed control keeps its mode whatever the pointer does.
    overlay.setOperationMode(TKRBoxOperation::kModeMovePressed);
    overlay.mouseMoved(QPointF(0, 0));
    EXPECT_EQ(overlay.getOperationMode(), TKRBoxOperation::kModeMovePressed);
}

TEST(TKRBoxOperation, KnobTravelAndTrackerPositions)
{
    TKRBoxOperation overlay;
    overlay.moveViewCursor(1);
    // The arguments 1 and -1 place the knob at x 48.5 and 14.5, a travel of 34, while y stays at
    // 58.
    EXPECT_DOUBLE_EQ(overlay.knobOrigin().x(), 48.5);
    overlay.moveViewCursor(-1);
    EXPECT_DOUBLE_EQ(overlay.knobOrigin().x(), 14.5);
    EXPECT_DOUBLE_EQ(overlay.knobOrigin().y(), 58);

    overlay.setOperationMode(TKRBoxOperation::kModeMove);
    // Tracker position 0 leaves the mode alone, whereas a non-zero one such as 5 switches to the
    // box-moved mode and is remembered.
    overlay.setDraggingTrackerPosition(0);
    EXPECT_EQ(overlay.getOperationMode(), TKRBoxOperation::kModeMove);
    overlay.setDraggingTrackerPosition(5);
    EXPECT_EQ(overlay.getOperationMode(), TKRBoxOperation::kModeBoxMoved);
    EXPECT_EQ(overlay.draggingTrackerPosition(), 5);
}

namespace {

class OverlayOnCanvas : public canvasfixtures::CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        box = pagefixtures::photoBox(QRectF(40000, 40000, 100000, 80000));
        place(box);
        // The canvas is laid out before the overlay is placed and given its object, so the tests
        // start from a sized view.
        canvas().calcViewSize(QRectF(0, 0, 800, 560), true);
        platform::NotificationCenter::defaultCenter().post(canvas::kActiveDocumentWindow, nullptr,
                                                           {{platform::kNotificationObjectKey, page->getPageNum()}});
        overlay().setGeometry(100, 100, TKRBoxOperation::kSize, TKRBoxOperation::kSize);
        overlay().setOperationObject(box);
        overlay().show();
    }
    TKRBoxOperation& overlay() { return *canvas().boxOperation(); }
    // Sends a press and a release straight to the overlay, in its own coordinates. As in real Qt
    // events, the release no longer lists the left button among the held ones. Delivery is
    // synchronous, so the effects can be checked on return.
    void click(const QPointF& local)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, local, overlay().mapToGlobal(local), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&overlay(), &event);
        }
    }

    std::shared_ptr<TKRBoxObject> box;
};

} // namespace

TEST_F(OverlayOnCanvas, ARotateClickReportsOnceStaysArmedAndLeavesOneUndoStep)
{
    Recorder changes(canvas::kChangeObjectInsideInfo);
    // The overlay sits at (100, 100), so this parent point is the same spot as the local (10, 10)
    // clicked below.
    overlay().mouseMoved(QPointF(110, 110));
    ASSERT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeRotateLeft);

    click(QPointF(10, 10));

    EXPECT_EQ(changes.posts.size(), 1u);
    EXPECT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeRotateLeft);
    EXPECT_TRUE(overlay().isModified());
    EXPECT_TRUE(box->isSelected());
    ASSERT_TRUE(undo().canUndo());
    // One undo must use up the whole history; a click that recorded two steps would leave canUndo
    // true.
    undo().undo();
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(OverlayOnCanvas, AfterABoxMoveTheOverlayComesBackOnlyIfItWasShown)
{
    // Shown: a press away from the controls hands the box move to the canvas.
    overlay().mouseMoved(QPointF(300, 300));
    ASSERT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeIdle);
    EXPECT_FALSE(overlay().mouseDown(QPointF(120, 120)));
    EXPECT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeBoxMoved);
    EXPECT_TRUE(overlay().isHidden());
    // The canvas's own hiding during the move keeps what the overlay remembers.
    overlay().hide();
    overlay().mouseUp(QPointF(120, 120));
    EXPECT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeIdle);
    EXPECT_FALSE(overlay().isHidden());

    // Hidden before the move: it stays hidden.
    overlay().hide();
    // The mode is set directly instead of through a press, so the move begins with the overlay
    // already hidden.
    overlay().setOperationMode(TKRBoxOperation::kModeBoxMoved);
    overlay().mouseUp(QPointF(120, 120));
    EXPECT_EQ(overlay().getOperationMode(), TKRBoxOperation::kModeIdle);
    EXPECT_TRUE(overlay().isHidden());
}

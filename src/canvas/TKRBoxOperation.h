#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <optional>

// The in-box image overlay of a canvas: a small hidden child that the canvas
// shows over a photo box. It also makes every pointer shape of the canvas and
// hands it over with "BOXOBJCURSOR" (sender: the overlay, user info "cursor"),
// which the canvas applies while its window is active.
class TKRBoxOperation : public QWidget {
    Q_OBJECT
public:
    // The overlay's side, in view points.
    static constexpr int kSize = 75;

    explicit TKRBoxOperation(QWidget* parent = nullptr);

    // 0 idle, 1 to 4 a control armed, 5 to 8 a control pressed, 9 the box moved.
    int getOperationMode() const { return m_operationMode; }
    void setOperationMode(int mode) { m_operationMode = mode; }

    // Drops the stored pointer (nothing is posted).
    void clearBoxOperation();

    // ---- pointer shapes; each posts the shape it makes ----
    void changeMouseCursor(const QCursor& cursor);
    // Posts the stored pointer again, when there is one and the overlay lies in a view.
    void changeMouseCursor();
    void changeDefMouseCursor();
    void changeOpenHandCursor();
    void changeCloseHandCursor();
    void changeCrosshairCursor();
    void changeIBeamCursor();
    void changeBoxMoveMouseCursor();
    // Turned by the angle in degrees.
    void changeExpandCursor(double angle);
    // Turned by the angle - 90.
    void changeRotateCursor(double angle);
    void changeTrimmingCursor(double angle);
    // The guide-line pointers: the expand image across (horizontal line) or as
    // it is (vertical line); both clear the overlay.
    void changeRefBoxHCursor();
    void changeRefBoxVCursor();
    void changeDrawBackgroundCursor();
    // 1 enlarge, 2 reduce, anything else the plain zoom pointer.
    void changeLupeCursor(int lupeMode);

    // A new image of the source's size with the source turned by the angle
    // (degrees) about its centre.
    static QImage getRotateImage(const QImage& image, double rotate);
    // The pointer made from an image, hot spot at the image's centre.
    static QCursor cursorFromImage(const QImage& image);
    // The pointer images, ":/images/<name>.png", read once.
    static const QImage& pointerImage(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_operationMode = 0;
    std::optional<QCursor> m_cursor;
};

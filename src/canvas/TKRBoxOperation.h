#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class TKRBoxObject;
class TKRDocumentView;

// The in-box image overlay of a canvas: a small hidden child that the canvas
// shows over a photo box, with four controls that rotate (the two upper
// corners), move (the upper area) and zoom (the bottom strip) the photo inside
// the box. A press arms a control; the drags are the canvas's (a pressed overlay
// hands its moves on) and the release reports the finished change once with
// "ChangeObjectInsideInfo" (object: the box's new inside information), which
// the canvas applies as one undo step while isModified() says so.
//
// It also makes every pointer shape of the canvas and hands it over with
// "BOXOBJCURSOR" (sender: the overlay, user info "cursor"), which the canvas
// applies while its window is active.
class TKRBoxOperation : public QWidget {
    Q_OBJECT
public:
    // The overlay's side, in view points.
    static constexpr int kSize = 75;

    // 0 idle, 1 to 4 a control armed, 5 to 8 a control pressed, 9 the box moved.
    enum Mode {
        kModeIdle = 0,
        kModeRotateLeft = 1,
        kModeRotateRight = 2,
        kModeMove = 3,
        kModeZoom = 4,
        kModeRotateLeftPressed = 5,
        kModeRotateRightPressed = 6,
        kModeMovePressed = 7,
        kModeZoomPressed = 8,
        kModeBoxMoved = 9,
    };

    explicit TKRBoxOperation(QWidget* parent = nullptr);
    ~TKRBoxOperation() override;

    // Hiding or showing also records whether the overlay is shown and forgets
    // that a control was released.
    void setVisible(bool visible) override;

    // Takes the box and records its photo's placement as the start values.
    void setOperationObject(const std::shared_ptr<TKRBoxObject>& box);
    const std::shared_ptr<TKRBoxObject>& boxObject() const { return m_boxObject; }

    int getOperationMode() const { return m_operationMode; }
    void setOperationMode(int mode) { m_operationMode = mode; }
    // Canvas point of the last press on the overlay.
    QPointF getOperationPoint() const { return m_operationPoint; }
    QPointF startImagePoint() const { return m_startImageOffsetInBox; }
    double startImageZooming() const { return m_startImageZoomingInBox; }
    double startImageZoomingInBoxByDiagonalRatio() const { return m_startImageZoomingInBoxByDiagonalRatio; }
    // The rotation a rotate press started from, less the box's quarter turn.
    double startImageRotation() const { return m_startImageRotationDegreeInBox2 - m_startImageOffsetRotationDegree; }
    // The box handle being dragged (hit codes; -1 none). A handle above 0 moves
    // the overlay into mode 9.
    int draggingTrackerPosition() const { return m_draggingTrackerPosition; }
    void setDraggingTrackerPosition(int position);
    // A control was released since the overlay was last shown or hidden.
    bool isModified() const { return m_modified; }
    // Whether the overlay was last shown rather than hidden.
    bool mouseStatus() const { return m_mouseStatus; }

    // Puts the slider knob at e in [-1, 1] of its travel.
    void moveViewCursor(double e);
    QPointF knobOrigin() const { return m_knobOrigin; }
    // Esc during an image operation: the box's photo goes back to the start values.
    void cancelImageInBox();
    // Drops the stored pointer (nothing is posted) and shows the controls idle.
    void clearBoxOperation();
    // Images and pointer of a mode.
    void operationSelect(int mode);
    bool containsPoint(const QPointF& canvasPoint) const;
    // Whether the control is drawn active (the mode's images).
    bool isControlActive(int control) const;

    // The overlay's gestures, in canvas points.
    void mouseMoved(const QPointF& canvasPoint);
    // False when the press belongs to the canvas (a box move begins).
    bool mouseDown(const QPointF& canvasPoint);
    void mouseUp(const QPointF& canvasPoint);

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
    // The pointer and control images, ":/images/<name>.png", read once.
    static const QImage& pointerImage(const QString& name);

    // The controls, in their drawing order (later ones on top).
    enum Control { kControlMove, kControlRotateLeft, kControlRotateRight, kControlSliderTrack, kControlSliderKnob };

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TKRDocumentView* canvasView() const;
    // The event handed to the canvas in canvas points.
    void handToCanvas(QMouseEvent* event);
    void postModeCursor(const QString& imageName);
    void setActiveControls(std::initializer_list<int> active);

    int m_operationMode = kModeIdle;
    bool m_mouseStatus = false;
    bool m_modified = false;
    // The press was the canvas's (a box move or a secondary click): its moves
    // and release go there too.
    bool m_pressHandedOn = false;
    std::optional<QCursor> m_cursor;
    // The pointer posted last, whoever asked for it.
    QCursor m_postedCursor;
    QPointF m_operationPoint;
    std::shared_ptr<TKRBoxObject> m_boxObject;
    QPointF m_startImageOffsetInBox;
    double m_startImageRotationDegreeInBox = 0;
    double m_startImageZoomingInBoxByDiagonalRatio = 1;
    double m_startImageZoomingInBox = 1;
    qint64 m_startImageOffsetRotationDegree = 0;
    double m_startImageRotationDegreeInBox2 = 0;
    int m_draggingTrackerPosition = -1;
    QPointF m_knobOrigin;
    bool m_activeControls[5] = {};
};

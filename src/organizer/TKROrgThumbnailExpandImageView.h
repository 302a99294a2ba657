#pragma once

#include "organizer/OrgExpandGeometry.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/NotificationCenter.h"

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QProgressBar;
class TKROrgThumbnailExpandModeView;

namespace organizer {
// Posted by the expand mode's large picture when Space is pressed on it.
inline const QString kSimplePreviewDispModeNotification = QStringLiteral("SimplePreviewDispModeNotification");
} // namespace organizer

// The large picture of the expand mode: the active photo's full-size preview
// fitted into the view with a drop shadow; while the mouse is down the photo
// at one pixel per point, the pressed spot brought to the centre, panned by
// dragging, with the part shown posted as "OrgImageInfoStrokeRect". The wheel
// steps through the photos, the arrow keys go to the strip.
//
// The picture is the preview the photo list makes on its own thread
// ("OrgPreviewImageCreated"); the reduced copy the fitted picture is scaled
// from is made on that thread too, so the main thread only scales a
// screen-sized copy once per size and rotation and draws at full size only
// the part that is visible.
class TKROrgThumbnailExpandImageView : public QWidget {
public:
    explicit TKROrgThumbnailExpandImageView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandImageView() override;

    // Not owned; the expand view it belongs to.
    void setModeView(TKROrgThumbnailExpandModeView* modeView) { m_modeView = modeView; }

    // Shows the upright picture (none: blank); the cursor follows.
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    void setRotation(int degrees) { m_rotation = degrees; }
    int rotation() const { return m_rotation; }
    bool isFit() const { return m_isFit; }
    bool isReceiveCreatedImage() const { return m_isReceiveCreatedImage; }
    QPointF offset() const { return m_offset; }
    QProgressBar* indicator() const { return m_indicator; }

    // Where the picture is drawn: fitted, or at full size (offsets checked).
    QRectF ciImageRect(bool fitted);
    // The part of the photo the full-size picture shows, in its pixels.
    QRectF informationRect() const;
    // How often the fitted picture was scaled since the image came.
    int fittedScalings() const { return m_fittedScalings; }

    // The notifications' handling, on the main thread.
    void activeThumbnailChanged(const std::shared_ptr<TKROrgThumbnailItem>& item);
    // A preview for path (empty: for whichever photo is awaited); reduced is
    // the copy the fitted picture is scaled from, none to use the image.
    void previewImageCreated(const QImage& image, const QImage& reduced, const QString& path);

    // The copy the fitted picture is scaled from: the image itself when it is
    // small, else fitted into a square of side kReducedSide. Any thread.
    static constexpr int kReducedSide = 2560;
    static QImage reducedCopy(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeImage(const QImage& image, const QImage& reduced);
    QSizeF turned() const;
    void layOutModeView();
    void postInformationRect(const QRectF& rect);
    void updateCursor();
    void drawShadow(QPainter& painter, const QRectF& box) const;
    const QImage& fittedPicture(const QSize& pixels);

    TKROrgThumbnailExpandModeView* m_modeView = nullptr;
    QProgressBar* m_indicator = nullptr;
    bool m_isReceiveCreatedImage = false;
    QString m_awaitedPath;
    int m_rotation = 0;
    QImage m_image;
    QImage m_reduced;
    // The fitted picture, already turned, for the size and rotation it was made at.
    QImage m_fitted;
    int m_fittedRotation = 0;
    int m_fittedScalings = 0;
    bool m_isFit = true;
    QCursor m_lupeCursor;
    QPointF m_nowMousePoint;
    QPointF m_offset;
    organizer::expand::WheelSteps m_wheel;
    std::vector<platform::ObserverGuard> m_observers;
};

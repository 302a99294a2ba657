#pragma once

#include "platform/NotificationCenter.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

class QProgressBar;

// The preview of an image information pane: the active photo's whole picture
// fitted into the view, turned by the photo's rotation (clockwise, as the
// photo grids and the expand views turn it) and outlined, with the part that
// the expand view's full-size picture shows framed in red (the pane's stroke
// notification, the rectangle under "drawRect"). A busy indicator stands in
// the middle while the preview is being made.
//
// The picture is scaled once per size and kept; repaints, as the magnifier
// moves its frame, draw that copy.
class PhotoInfoPreviewView : public QWidget {
public:
    // Free space around the picture.
    static constexpr double kMargin = 10;

    explicit PhotoInfoPreviewView(const QString& strokeRectNotification, QWidget* parent = nullptr);
    ~PhotoInfoPreviewView() override;

    // Upright in memory; a null image: no preview.
    void setPreviewImage(const QImage& image);
    const QImage& previewImage() const { return m_previewImage; }
    // Degrees, clockwise.
    void setRotation(qint64 rotation) { m_rotation = rotation; }
    qint64 rotation() const { return m_rotation; }

    // A new active photo, or none: the old preview goes at once; the
    // indicator runs until the photo's preview arrives.
    void activePhotoChanged(bool hasPhoto, qint64 rotation);
    void previewArrived(const QImage& image);

    void startIndicator();
    void stopIndicator();
    QProgressBar* indicator() const { return m_indicator; }

    // The magnifier's part in the turned picture's pixels; empty: no frame.
    void setTrimmingRect(const QRectF& rect);
    const QRectF& trimmingRect() const { return m_drawRect; }

    // How many view points a picture pixel takes when the picture is fitted.
    double magnification() const;
    // The red frame in view coordinates; null without one.
    QRectF strokeRect() const;
    // How often the picture was scaled for drawing since it was set.
    int scaledCopies() const { return m_scaledCopies; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bounds less the margin on every side.
    QRectF contentArea() const;
    // The preview's size, turned for a quarter rotation.
    QSizeF pictureSize() const;
    const QImage& scaledPicture(const QSize& pixels);

    QProgressBar* m_indicator = nullptr;
    QImage m_previewImage;
    QRectF m_drawRect;
    qint64 m_rotation = 0;
    QImage m_scaledPicture;
    int m_scaledCopies = 0;
    platform::ObserverGuard m_strokeObserver;
};

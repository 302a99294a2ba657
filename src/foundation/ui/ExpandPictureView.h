#pragma once

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ExpandGeometry.h"
#include "platform/NotificationCenter.h"

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ExpandPane;
class QProgressBar;

// The large picture of a photo list's expand mode: the active photo's
// full-size preview fitted into the view with a drop shadow; while the mouse
// is down the photo at one pixel per point, the pressed spot brought to the
// centre, panned by dragging, with the part shown posted under "drawRect" of
// the list's stroke notification (the empty rectangle once fitted again). The
// wheel steps through the photos, the arrow keys go to the strip and a double
// click leaves the expand mode, through the pane around it; Space posts
// "SimplePreviewDispModeNotification".
//
// The picture is the preview the photo list makes on a thread of its own; the
// reduced copy the fitted picture is scaled from is made where the preview is
// posted, so the main thread only scales a screen-sized copy once per size and
// rotation and draws at full size only the part that is visible.
class ExpandPictureView : public QWidget {
public:
    // The photo list's notifications and keys: the active photo (its item
    // under itemKey, none without a photo), its preview (the picture under
    // imageKey, the photo's path under filePathKey) and the part shown.
    struct Names {
        QString activeThumbnailChanged;
        QString itemKey;
        QString previewImageCreated;
        QString imageKey;
        QString filePathKey;
        QString strokeRect;
    };
    // The active photo's item as the list's notification carries it.
    using ItemOf = std::function<std::shared_ptr<BaseThumbnailItem>(const QVariant&)>;

    ExpandPictureView(Names names, ItemOf itemOf, QWidget* parent = nullptr);
    ~ExpandPictureView() override;

    // Not owned; the expand pane the picture belongs to.
    void setPane(ExpandPane* pane) { m_pane = pane; }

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
    void activeThumbnailChanged(const std::shared_ptr<BaseThumbnailItem>& item);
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
    void layOutPane();
    void takeImage(const QImage& image, const QImage& reduced);
    QSizeF turned() const;
    void postInformationRect(const QRectF& rect);
    void updateCursor();
    void drawShadow(QPainter& painter, const QRectF& box) const;
    const QImage& fittedPicture(const QSize& pixels);

    Names m_names;
    ExpandPane* m_pane = nullptr;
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
    foundation::expand::WheelSteps m_wheel;
    std::vector<platform::ObserverGuard> m_observers;
};

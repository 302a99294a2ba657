/*
 * Draws one picture, fitted and turned, on a white ground with an optional red frame over it.
 * activePhotoChanged() empties the view and starts the busy bar; previewArrived() hides the bar
 * and supplies the picture. paintEvent() then works out the place and asks scaledPicture() for a
 * copy of that size. The frame's rectangle comes in by notification and is stored on the main
 * thread. Setting the picture or the rotation does not repaint by itself, so update() is the
 * caller's task.
 */
#include "foundation/ui/PhotoInfoPreviewView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_geometry.h"
#include "platform/MainThread.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Matches exactly 90 and 270, so rotations are expected in the range 0 to 359.
bool previewIsQuarterTurn(qint64 rotation)
{
    return rotation == 90 || rotation == 270;
}

} // namespace

PhotoInfoPreviewView::PhotoInfoPreviewView(const QString& strokeRectNotification, QWidget* parent)
    : QWidget(parent)
    , m_indicator(new QProgressBar(this))
{
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedSize(64, 12);
    m_indicator->hide();
    auto& center = platform::NotificationCenter::defaultCenter();
    // A guarded pointer, because the call on the main thread may run after the view is gone; it is
    // tested there, not when the notification comes in.
    const QPointer<PhotoInfoPreviewView> self(this);
    const auto strokeRect = [self](const platform::Notification& n) {
        const QRectF rect = n.userInfo.value(foundation::kDrawRectKey).toRectF();
        platform::runOnMainThread(
            [self, rect] {
                if (self)
                    self->setTrimmingRect(rect);
            },
            false);
    };
    m_strokeObserver =
        platform::ObserverGuard(center, center.addObserver(strokeRectNotification, nullptr, strokeRect));
}

PhotoInfoPreviewView::~PhotoInfoPreviewView() = default;

void PhotoInfoPreviewView::setPreviewImage(const QImage& image)
{
    m_previewImage = image;
    // scaledPicture() compares only sizes, so the old copy would otherwise be drawn for a new
    // picture of the same size.
    m_scaledPicture = QImage();
    m_scaledCopies = 0;
}

void PhotoInfoPreviewView::activePhotoChanged(bool hasPhoto, qint64 rotation)
{
    setPreviewImage(QImage());
    // update() only queues a repaint, so the rotation set below is in place when paintEvent()
    // runs.
    update();
    if (!hasPhoto) {
        stopIndicator();
        return;
    }
    startIndicator();
    setRotation(rotation);
}

void PhotoInfoPreviewView::previewArrived(const QImage& image)
{
    stopIndicator();
    setPreviewImage(image);
    update();
}

void PhotoInfoPreviewView::startIndicator()
{
    m_indicator->show();
}

void PhotoInfoPreviewView::stopIndicator()
{
    m_indicator->hide();
    update(m_indicator->geometry());
}

void PhotoInfoPreviewView::setTrimmingRect(const QRectF& rect)
{
    m_drawRect = rect;
    update();
}

QRectF PhotoInfoPreviewView::contentArea() const
{
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QSizeF PhotoInfoPreviewView::pictureSize() const
{
    const QSizeF size = m_previewImage.size();
    return previewIsQuarterTurn(m_rotation) ? size.transposed() : size;
}

// The smaller ratio lets both sides fit: a 400 by 200 picture in a content area of 180 by 130
// gives min(0.45, 0.65) = 0.45. Without a picture the result is 0.
double PhotoInfoPreviewView::magnification() const
{
    const QRectF content = contentArea();
    const QSizeF picture = pictureSize();
    if (picture.isEmpty())
        return 0;
    return std::min(content.width() / picture.width(), content.height() / picture.height());
}

// Measures from the picture's centre, which lies on the content's centre. In a 200 by 150 view,
// with a 400 by 200 picture at 0.45, a part at (100, 50) of 200 by 100 lands at (100 - 45, 75 -
// 22.5) = (55, 52.5), sized 90 by 45.
QRectF PhotoInfoPreviewView::strokeRect() const
{
    if (m_drawRect.width() <= 0 && m_drawRect.height() <= 0)
        return {};
    const QSizeF picture = pictureSize();
    if (picture.isEmpty())
        return {};
    const QRectF content = contentArea();
    const double m = magnification();
    const QPointF origin = content.topLeft() + QPointF(content.width() / 2, content.height() / 2)
        + (m_drawRect.topLeft() - QPointF(picture.width() / 2, picture.height() / 2)) * m;
    return {origin, m_drawRect.size() * m};
}

const QImage& PhotoInfoPreviewView::scaledPicture(const QSize& pixels)
{
    if (m_scaledPicture.isNull() || m_scaledPicture.size() != pixels) {
        // The aspect ratio is ignored so that the copy has exactly the size asked for; one pixel
        // off would fail the comparison above and scale again at every repaint.
        m_scaledPicture = m_previewImage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ++m_scaledCopies;
    }
    return m_scaledPicture;
}

void PhotoInfoPreviewView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (m_previewImage.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF area = contentArea();
    const QRectF content(std::floor(area.x()), std::floor(area.y()), std::ceil(area.width()), std::ceil(area.height()));
    if (content.width() <= 0 || content.height() <= 0) {
        painter.restore();
        return;
    }
    const QRectF fitting = TKRUtils::CalcFittingRect(content, QRectF(QPointF(), pictureSize()));
    if (fitting.width() <= 0 || fitting.height() <= 0) {
        painter.restore();
        return;
    }
    QTransform turn;
    turn.translate(fitting.center().x(), fitting.center().y());
    // Clockwise on the screen, as the cells and the expand view turn photos:
    // the magnifier's part arrives in the pixels of the picture so turned.
    turn.rotate(double(m_rotation));
    const QTransform back = turn.inverted();
    // The unturned picture's rectangle in the turned coordinates.
    const QPointF origin = back.map(fitting.topLeft());
    // With a turn of 90, a fitted rectangle at (50, 20) of 60 by 90 gives the origin (-45, 30) and
    // the extent (90, -60); normalized() makes that (-45, -30) of 90 by 60.
    const QPointF extent = back.map(QPointF(fitting.width(), fitting.height())) - back.map(QPointF(0, 0));
    const QRectF picture = QRectF(origin, QSizeF(extent.x(), extent.y())).normalized();
    const double ratio = devicePixelRatioF();
    // Counted in device pixels: at a ratio of 2, a side of 90 becomes 180. The minimum of 1 keeps
    // a very thin picture drawable.
    const QSize pixels(qMax(1, qRound(picture.width() * ratio)), qMax(1, qRound(picture.height() * ratio)));
    painter.setTransform(turn, true);
    painter.drawImage(picture, scaledPicture(pixels));
    painter.setPen(QColor(21, 21, 21));
    painter.drawRect(picture);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawRect(picture.adjusted(-1, -1, 1, 1));
    // strokeRect() is already in view coordinates, so the turn must not apply to the frame.
    painter.resetTransform();
    const QRectF frame = strokeRect();
    if (!frame.isNull()) {
        painter.setPen(Qt::red);
        painter.drawRect(frame);
    }
    painter.restore();
}

void PhotoInfoPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_indicator->move((width() - m_indicator->width()) / 2, (height() - m_indicator->height()) / 2);
}

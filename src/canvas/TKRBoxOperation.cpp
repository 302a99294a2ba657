#include "canvas/TKRBoxOperation.h"

#include "canvas/CanvasKeys.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

const QString kObjectMove = QStringLiteral("imgObjectMove");
const QString kExpand = QStringLiteral("expand_cursor");
const QString kRotate = QStringLiteral("rotate_cursor");
const QString kTrimming = QStringLiteral("Trimming");
const QString kPaint = QStringLiteral("paint");
const QString kLupe = QStringLiteral("imgLupe_cursor");
const QString kLupePlus = QStringLiteral("lupe_plus");
const QString kLupeMinus = QStringLiteral("lupe_minus");

} // namespace

TKRBoxOperation::TKRBoxOperation(QWidget* parent)
    : QWidget(parent)
{
    setGeometry(0, 0, kSize, kSize);
    for (const QString& name : {kObjectMove, kExpand, kRotate, kTrimming, kPaint, kLupe, kLupePlus, kLupeMinus})
        pointerImage(name);
}

void TKRBoxOperation::paintEvent(QPaintEvent*)
{
    // The controls draw themselves; the overlay has no face of its own.
}

void TKRBoxOperation::clearBoxOperation()
{
    m_cursor.reset();
}

const QImage& TKRBoxOperation::pointerImage(const QString& name)
{
    // Pointers are made on the main thread only.
    static QHash<QString, QImage> images;
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, QImage(QStringLiteral(":/images/%1.png").arg(name)));
    return *it;
}

QCursor TKRBoxOperation::cursorFromImage(const QImage& image)
{
    return QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
}

QImage TKRBoxOperation::getRotateImage(const QImage& image, double rotate)
{
    if (image.isNull())
        return QImage();
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const double w = image.width();
    const double h = image.height();
    const double d = std::hypot(w, h);
    const double theta = rotate * std::numbers::pi / 180;
    const double diagonal = theta + std::numbers::pi / 4;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QTransform transform;
    transform.translate(w / 2 - std::cos(diagonal) * d / 2, h / 2 - std::sin(diagonal) * d / 2);
    transform.rotate(rotate);
    painter.setTransform(transform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

void TKRBoxOperation::changeMouseCursor(const QCursor& cursor)
{
    platform::NotificationCenter::defaultCenter().post(canvas::kBoxObjCursor, this,
                                                       {{canvas::kCursorKey, QVariant::fromValue(cursor)}});
}

void TKRBoxOperation::changeMouseCursor()
{
    if (m_cursor && parentWidget())
        changeMouseCursor(*m_cursor);
}

void TKRBoxOperation::changeDefMouseCursor()
{
    changeMouseCursor(QCursor(Qt::ArrowCursor));
}

void TKRBoxOperation::changeOpenHandCursor()
{
    changeMouseCursor(QCursor(Qt::OpenHandCursor));
}

void TKRBoxOperation::changeCloseHandCursor()
{
    changeMouseCursor(QCursor(Qt::ClosedHandCursor));
}

void TKRBoxOperation::changeCrosshairCursor()
{
    changeMouseCursor(QCursor(Qt::CrossCursor));
}

void TKRBoxOperation::changeIBeamCursor()
{
    changeMouseCursor(QCursor(Qt::IBeamCursor));
}

void TKRBoxOperation::changeBoxMoveMouseCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kObjectMove)));
}

void TKRBoxOperation::changeExpandCursor(double angle)
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kExpand), angle)));
}

void TKRBoxOperation::changeRotateCursor(double angle)
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kRotate), angle - 90)));
}

void TKRBoxOperation::changeTrimmingCursor(double angle)
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kTrimming), angle)));
}

void TKRBoxOperation::changeRefBoxHCursor()
{
    changeMouseCursor(cursorFromImage(getRotateImage(pointerImage(kExpand), 90)));
    clearBoxOperation();
}

void TKRBoxOperation::changeRefBoxVCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kExpand)));
    clearBoxOperation();
}

void TKRBoxOperation::changeDrawBackgroundCursor()
{
    changeMouseCursor(cursorFromImage(pointerImage(kPaint)));
}

void TKRBoxOperation::changeLupeCursor(int lupeMode)
{
    const QImage& image = pointerImage(lupeMode == 1 ? kLupePlus : lupeMode == 2 ? kLupeMinus : kLupe);
    // Every zoom pointer takes its hot spot from the plain zoom image's size.
    const QSize hotSpotSize = pointerImage(kLupe).size();
    changeMouseCursor(QCursor(QPixmap::fromImage(image), hotSpotSize.width() / 2, hotSpotSize.height() / 2));
}

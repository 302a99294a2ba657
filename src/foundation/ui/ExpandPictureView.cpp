/*
 * Shows one photo fitted to the widget, or at full size while the left button is held, and passes
 * wheel steps, arrow keys and double clicks on to the pane. A change of the active photo empties
 * the picture and starts the busy indicator; the preview that arrives later for the awaited path
 * fills it. Both notifications are carried over to the main thread, where the widget's state is
 * changed. Painting takes the fitted picture from a cache that takeImage clears, while m_isFit and
 * m_offset, set by the mouse handlers, choose and place the full-size view.
 */
#include "foundation/ui/ExpandPictureView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/ui/ExpandPane.h"
#include "foundation/ui/PhotoThumbnailView.h"
#include "foundation/UiPictures.h"
#include "platform/MainThread.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QTransform>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <utility>

namespace {

namespace Expand = foundation::expand;

// One notch of a wheel; touch pads count one per this many pixels.
constexpr double kExpandNotch = 120;
constexpr double kExpandPixelsPerNotch = 10;

bool expandIsQuarterTurn(int rotation)
{
    // The remainder of a negative number is negative in C++, hence the added 360: -90 becomes 270
    // and 450 becomes 90, both quarter turns, while -180 becomes 180 and is none.
    const int quarter = ((rotation % 360) + 360) % 360;
    return quarter == 90 || quarter == 270;
}

// The shadow pieces in drawing order, loaded once.
enum ExpandShadowPiece { kLeftTop, kTop, kRightTop, kLeft, kRight, kLeftBottom, kBottom, kRightBottom };

const std::array<QImage, 8>& expandShadowPieces()
{
    static const std::array<QImage, 8> pieces = [] {
        std::array<QImage, 8> loaded;
        // The names stand in the order of ExpandShadowPiece, whose values index the array;
        // changing one without the other swaps pieces.
        const std::array<const char*, 8> names = {"lefttop", "top",        "righttop", "left",
                                                  "right",   "leftbottom", "bottom",   "rightbottom"};
        for (size_t k = 0; k < names.size(); ++k)
            loaded[k] = foundation::uiImage(QStringLiteral("thum_large_shadow_%1").arg(QLatin1String(names[k])));
        return loaded;
    }();
    return pieces;
}

QSizeF expandPieceSize(ExpandShadowPiece piece)
{
    return QSizeF(expandShadowPieces()[piece].size());
}

// A picture the raster engine blits without converting it first.
QImage expandDisplayFormat(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

ExpandPictureView::ExpandPictureView(Names names, ItemOf itemOf, QWidget* parent)
    : QWidget(parent)
    , m_names(std::move(names))
    , m_indicator(new QProgressBar(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedSize(64, 12);
    m_indicator->hide();
    const QPixmap lupe = foundation::uiPixmap(QStringLiteral("imgLupe_cursor"));
    // The hot spot is the middle of the cursor picture; without the picture a cross stands in.
    m_lupeCursor = lupe.isNull() ? QCursor(Qt::CrossCursor) : QCursor(lupe, lupe.width() / 2, lupe.height() / 2);
    updateCursor();

    auto& center = platform::NotificationCenter::defaultCenter();
    // The calls handed to the main thread may run after the view is gone; the guarded pointer is
    // then null and they do nothing.
    const QPointer<ExpandPictureView> self(this);
    const auto activeChanged = [self, itemOf = std::move(itemOf), key = m_names.itemKey](const platform::Notification& n) {
        // Without a lookup function the item is null, which activeThumbnailChanged treats as no
        // photo.
        const std::shared_ptr<BaseThumbnailItem> item = itemOf ? itemOf(n.userInfo.value(key)) : nullptr;
        platform::runOnMainThread(
            [self, item] {
                if (self)
                    self->activeThumbnailChanged(item);
            },
            false);
    };
    // Posted where the preview was made: the copies are made there too.
    const auto previewCreated = [self, imageKey = m_names.imageKey,
                                 pathKey = m_names.filePathKey](const platform::Notification& n) {
        const QImage image = expandDisplayFormat(n.userInfo.value(imageKey).value<QImage>());
        const QString path = n.userInfo.value(pathKey).toString();
        // Converting and scaling happen before the hand-over, which spares the main thread that
        // work for a large photo.
        const QImage reduced = reducedCopy(image);
        platform::runOnMainThread(
            [self, image, reduced, path] {
                if (self)
                    self->previewImageCreated(image, reduced, path);
            },
            false);
    };
    m_observers.emplace_back(center, center.addObserver(m_names.activeThumbnailChanged, nullptr, activeChanged));
    m_observers.emplace_back(center, center.addObserver(m_names.previewImageCreated, nullptr, previewCreated));
}

ExpandPictureView::~ExpandPictureView() = default;

QImage ExpandPictureView::reducedCopy(const QImage& image)
{
    // A picture within the limit both ways is returned as it is. Otherwise the longer side becomes
    // kReducedSide and the other follows in proportion, so 2:1 stays 2:1.
    if (image.width() <= kReducedSide && image.height() <= kReducedSide)
        return image;
    return image.scaled(kReducedSide, kReducedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// ---- the picture ----

void ExpandPictureView::setImage(const QImage& image)
{
    // The wait for a preview is left as it stands: one that arrives later for the awaited photo
    // still replaces this image.
    const QImage shown = expandDisplayFormat(image);
    takeImage(shown, reducedCopy(shown));
    update();
}

void ExpandPictureView::takeImage(const QImage& image, const QImage& reduced)
{
    m_image = image;
    m_reduced = reduced.isNull() ? image : reduced;
    // fittedPicture compares only size and rotation, so without this reset the last photo's
    // scaling would be shown for a new photo of the same shape.
    m_fitted = QImage();
    m_fittedScalings = 0;
    updateCursor();
}

void ExpandPictureView::activeThumbnailChanged(const std::shared_ptr<BaseThumbnailItem>& item)
{
    // The old picture goes at once, so it is never drawn with the rotation of the next photo.
    takeImage(QImage(), QImage());
    if (item) {
        m_rotation = int(item->rotate());
        m_isReceiveCreatedImage = true;
        // Previews can arrive after the user has moved on; this path is what previewImageCreated
        // compares them with.
        m_awaitedPath = item->filePath();
        m_indicator->show();
    } else {
        m_isReceiveCreatedImage = false;
        m_awaitedPath.clear();
        m_indicator->hide();
    }
    update();
}

void ExpandPictureView::previewImageCreated(const QImage& image, const QImage& reduced,
                                                         const QString& path)
{
    // A preview of a photo left since is not shown.
    if (!m_isReceiveCreatedImage || (!path.isEmpty() && path != m_awaitedPath))
        return;
    // The wait is not ended here, so a further preview of the same photo replaces this one. A
    // preview without a path is taken for the awaited photo.
    m_indicator->hide();
    takeImage(expandDisplayFormat(image), expandDisplayFormat(reduced));
    update();
}

QSizeF ExpandPictureView::turned() const
{
    return Expand::turnedSize(QSizeF(m_image.size()), m_rotation);
}

QRectF ExpandPictureView::ciImageRect(bool fitted)
{
    const QRectF bounds(rect());
    if (fitted)
        return Expand::fittedRect(bounds, turned());
    // The corrected offset is stored, not just used, so that a pane that changed its size leaves
    // no outdated offset for the next drag.
    m_offset = Expand::checkedOffset(bounds, turned(), m_offset);
    return Expand::fullSizeRect(bounds, turned(), m_offset);
}

QRectF ExpandPictureView::informationRect() const
{
    // Uses m_offset as it stands; the mouse handlers run checkedOffset before they ask.
    return Expand::visiblePart(turned(), m_offset, QRectF(rect()));
}

const QImage& ExpandPictureView::fittedPicture(const QSize& pixels)
{
    // Repaints at the same size and rotation reuse the last scaling. The size is the one after
    // turning, in device pixels.
    if (!m_fitted.isNull() && m_fitted.size() == pixels && m_fittedRotation == m_rotation)
        return m_fitted;
    const bool quarter = expandIsQuarterTurn(m_rotation);
    // Scaling comes before turning, so a quarter turn needs the sides swapped: for 300 x 400 on
    // screen the photo is scaled to 400 x 300 and then turned.
    const QSize upright = quarter ? pixels.transposed() : pixels;
    // The reduced copy serves while it is at least as large as the picture.
    const QImage& source =
        m_reduced.width() >= upright.width() && m_reduced.height() >= upright.height() ? m_reduced : m_image;
    // The target already has the photo's proportions apart from rounding. Keeping the ratio here
    // could end a pixel short of it, and the size test above would then fail at each repaint.
    QImage scaled = source.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (m_rotation % 360 != 0)
        scaled = scaled.transformed(QTransform().rotate(m_rotation));
    m_fitted = expandDisplayFormat(scaled);
    m_fittedRotation = m_rotation;
    ++m_fittedScalings;
    return m_fitted;
}

// ---- drawing ----

void ExpandPictureView::drawShadow(QPainter& painter, const QRectF& box) const
{
    const std::array<QImage, 8>& pieces = expandShadowPieces();
    const QSizeF lt = expandPieceSize(kLeftTop);
    const QSizeF t = expandPieceSize(kTop);
    const QSizeF rt = expandPieceSize(kRightTop);
    const QSizeF l = expandPieceSize(kLeft);
    const QSizeF r = expandPieceSize(kRight);
    const QSizeF lb = expandPieceSize(kLeftBottom);
    const QSizeF b = expandPieceSize(kBottom);
    const QSizeF rb = expandPieceSize(kRightBottom);
    const double right = box.x() + box.width();
    const double bottom = box.y() + box.height();
    // Each piece is centred on the box's edge, half outside and half inside. With the box at x =
    // 100, 200 wide, and corners 20 wide, the left corner covers 90 to 110 and the top piece runs
    // from 110 to 290.
    const std::array<QRectF, 8> places = {
        QRectF(box.x() - lt.width() / 2, box.y() - lt.height() / 2, lt.width(), lt.height()),
        QRectF(box.x() + lt.width() / 2, box.y() - t.height() / 2, box.width() - lt.width() / 2 - rt.width() / 2,
               t.height()),
        QRectF(right - rt.width() / 2, box.y() - rt.height() / 2, rt.width(), rt.height()),
        QRectF(box.x() - l.width() / 2, box.y() + lt.height() / 2, l.width(),
               box.height() - lt.height() / 2 - lb.height() / 2),
        QRectF(right - r.width() / 2, box.y() + rt.height() / 2, r.width(),
               box.height() - rt.height() / 2 - rb.height() / 2),
        QRectF(box.x() - lb.width() / 2, bottom - lb.height() / 2, lb.width(), lb.height()),
        QRectF(box.x() + lb.width() / 2, bottom - b.height() / 2, box.width() - lb.width() / 2 - rb.width() / 2,
               b.height()),
        QRectF(right - rb.width() / 2, bottom - rb.height() / 2, rb.width(), rb.height()),
    };
    // A box smaller than the halves of its corners gives the edge pieces a negative length; those
    // are left out, as are pictures that did not load.
    for (size_t k = 0; k < pieces.size(); ++k)
        if (!pieces[k].isNull() && places[k].width() > 0 && places[k].height() > 0)
            painter.drawImage(places[k], pieces[k]);
}

void ExpandPictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(event->rect(), Qt::white);
    if (m_image.isNull())
        return;
    const QSizeF shown = turned();
    const QRectF bounds(rect());
    // A photo smaller than the pane both ways takes the fitted path even during a press: 800 x 600
    // in a pane of 1000 x 700. Equal in one direction is not smaller, and such a photo is drawn at
    // full size.
    const bool fitted = m_isFit || (bounds.width() > shown.width() && bounds.height() > shown.height());
    const QRectF place = ciImageRect(fitted);
    // Whole points for position and size: x = 10.4 with width 200.2 becomes 10 and 201.
    const QRectF drawn(std::floor(place.x()), std::floor(place.y()), std::ceil(place.width()),
                       std::ceil(place.height()));
    if (drawn.isEmpty())
        return;
    const bool quarter = expandIsQuarterTurn(m_rotation);
    // The unturned photo's box about the centre of the turned one.
    const QSizeF upright = quarter ? drawn.size().transposed() : drawn.size();
    const QRectF box(-upright.width() / 2, -upright.height() / 2, upright.width(), upright.height());
    painter.setClipRect(event->rect());
    painter.save();
    // The origin moves to the photo's centre so that the rotation turns shadow and photo in place.
    painter.translate(drawn.center());
    painter.rotate(m_rotation);
    drawShadow(painter, box);
    if (!fitted) {
        // One pixel per point: the clip keeps the drawing to the visible part.
        painter.drawImage(box.topLeft(), m_image);
    }
    painter.restore();
    // Drawn after the restore because fittedPicture has already turned the photo; under the
    // rotated painter it would be turned twice.
    if (fitted) {
        // Scaled for device pixels, so 400 x 300 points at a ratio of 2 give 800 x 600 pixels. The
        // lower bound of 1 keeps a very thin photo from an empty size.
        const double ratio = devicePixelRatioF();
        const QSize pixels(std::max(1, int(std::lround(drawn.width() * ratio))),
                           std::max(1, int(std::lround(drawn.height() * ratio))));
        painter.drawImage(drawn, fittedPicture(pixels));
    }
}

void ExpandPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the indicator, so it is centred by hand at each resize.
    m_indicator->move((width() - m_indicator->width()) / 2, (height() - m_indicator->height()) / 2);
}

// ---- mouse ----

void ExpandPictureView::layOutPane()
{
    if (m_pane)
        m_pane->layOutPictureAndStrip();
}

void ExpandPictureView::postInformationRect(const QRectF& rect)
{
    platform::NotificationCenter::defaultCenter().post(m_names.strokeRect, this, {{foundation::kDrawRectKey, rect}});
}

void ExpandPictureView::updateCursor()
{
    // The closed hand is not chosen here; the press sets it itself, and the release comes back
    // through this method.
    if (m_image.isNull())
        setCursor(Qt::ArrowCursor);
    else if (m_isFit)
        setCursor(m_lupeCursor);
    else
        setCursor(Qt::OpenHandCursor);
}

void ExpandPictureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (m_image.isNull())
        return;
    // Cleared before layOutPane, which reads it through isFit to hide the strip and give the
    // picture the whole pane.
    m_isFit = false;
    setCursor(Qt::ClosedHandCursor);
    m_nowMousePoint = event->position();
    // The offset is worked out while the widget still has its fitted size, the one the user
    // clicked in. layOutPane then enlarges the widget, so the offset is checked again against the
    // new bounds.
    m_offset = Expand::offsetForPress(QRectF(rect()), QSizeF(m_image.size()), turned(), m_nowMousePoint);
    layOutPane();
    m_offset = Expand::checkedOffset(QRectF(rect()), turned(), m_offset);
    postInformationRect(informationRect());
    update();
}

void ExpandPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_image.isNull() || m_isFit || !event->buttons().testFlag(Qt::LeftButton))
        return;
    // Adds only the way since the last event: from (100, 80) to (110, 75) the photo moves by (10,
    // -5). The last point must therefore be updated at each move, even when the check holds the
    // photo at its edge.
    m_offset += event->position() - m_nowMousePoint;
    m_nowMousePoint = event->position();
    m_offset = Expand::checkedOffset(QRectF(rect()), turned(), m_offset);
    postInformationRect(informationRect());
    update();
}

void ExpandPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    // A photo left while the mouse was down still brings the strip back.
    if (event->button() != Qt::LeftButton || (m_image.isNull() && m_isFit))
        return;
    // Set before the cursor and the layout, as both read it. The empty rectangle posted below
    // replaces the last visible part.
    m_isFit = true;
    updateCursor();
    layOutPane();
    postInformationRect(QRectF());
    update();
}

void ExpandPictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent, so the photo
    // does not go to full size again before the pane leaves the mode.
    if (event->button() == Qt::LeftButton)
        if (m_pane)
            m_pane->leaveExpandMode();
}

void ExpandPictureView::wheelEvent(QWheelEvent* event)
{
    // Accepted even when nothing is done with it, so the wheel does not scroll a parent while the
    // photo is held at full size.
    event->accept();
    if (!m_isFit)
        return;
    const QPoint pixels = event->pixelDelta();
    // A pixel delta is preferred when there is one: 25 pixels count as 2.5 notches, and an angle
    // delta of 120 as one.
    const QPointF notches = pixels.isNull() ? QPointF(event->angleDelta()) / kExpandNotch
                                            : QPointF(pixels) / kExpandPixelsPerNotch;
    // One event moves the selection by one photo at most, however many notches it carries.
    switch (m_wheel.add(notches.x(), notches.y())) {
    case Expand::WheelSteps::Step::Next:
        if (m_pane)
            m_pane->strip()->selectOnlyNeighbour(1);
        break;
    case Expand::WheelSteps::Step::Previous:
        if (m_pane)
            m_pane->strip()->selectOnlyNeighbour(-1);
        break;
    case Expand::WheelSteps::Step::None:
        break;
    }
}

// ---- keys ----

void ExpandPictureView::keyPressEvent(QKeyEvent* event)
{
    // Without the focus role the key goes to the default handling, which passes it on to the
    // parent.
    if (!BaseThumbnailView::isFirstResponder(this)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // An arrow the strip did not use falls through to the default handling below.
        if (m_pane && m_pane->moveStripSelection(event)) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        // The view is named as sender because the pane listens to its own picture only.
        platform::NotificationCenter::defaultCenter().post(foundation::kSimplePreviewDispModeNotification, this);
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

/*
 * Shows a short text in a small floating window that takes neither input nor focus. One shared
 * controller owns the window and a view inside it; the controller places the window and the view
 * measures and paints the text. Frames are given in screen coordinates with y up and flipped on
 * their way to and from Qt. Point readouts get a fixed size by unit, while rectangle readouts size
 * the window to the text.
 */
#include "canvas/TKRCoordPosWindowController.h"

#include "foundation/TKRUtils_units.h"
#include "foundation/ui/WindowMetrics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double kOffset = 5;
constexpr double kReadoutHeight = 20;

double readoutWidth(int unitType)
{
    switch (unitType) {
    case foundation::Millimetre: return 70;
    case foundation::Percent: return 61;
    default: return 73;
    }
}

} // namespace

TKRCoordPosView::TKRCoordPosView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizeF TKRCoordPosView::textSize(const QString& text) const
{
    // The huge rectangle keeps the text from being confined, so the result is its natural size,
    // line breaks included.
    const QFontMetricsF metrics(font());
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// The measured size is dropped: only the view is resized, and the window keeps the size from
// setPositionAndViewSize.
void TKRCoordPosView::drawPointData(const QString& text)
{
    drawRectData(text);
}

QSizeF TKRCoordPosView::drawRectData(const QString& text)
{
    // Null text keeps the old readout and returns an invalid size, which the controller takes as a
    // sign to leave the window alone. Empty text that isn't null goes through.
    if (text.isNull())
        return QSizeF();
    m_strPoint = text;
    const QSizeF size = textSize(text) + QSizeF(kOffset, kOffset);
    resize(size.toSize());
    update();
    return size;
}

void TKRCoordPosView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // Starts 2 in from the corner, which leaves 3 of the 5 added to the text size on the far
    // sides.
    painter.drawText(QRectF(2, 2, width(), height()), Qt::AlignLeft | Qt::AlignTop, m_strPoint);
}

TKRCoordPosWindowController& TKRCoordPosWindowController::sharedInstance()
{
    // Never deleted, so the window isn't torn down during static destruction, when the application
    // object may be gone.
    static auto* controller = new TKRCoordPosWindowController;
    return *controller;
}

TKRCoordPosWindowController::TKRCoordPosWindowController()
    : m_window(new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                        Qt::WindowDoesNotAcceptFocus))
{
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_window->setAutoFillBackground(true);
    QPalette colours = m_window->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 202));
    colours.setColor(QPalette::ToolTipText, Qt::black);
    m_window->setPalette(colours);
    m_window->setWindowOpacity(0.96);
    setFrame(QRectF(0, 0, 50, 30));
    m_coordPosView = new TKRCoordPosView(m_window);
    m_coordPosView->setGeometry(0, 0, 50, 30);
}

TKRCoordPosWindowController::~TKRCoordPosWindowController()
{
    // The window has no parent, so it is deleted here, and the view goes with it as its child.
    delete m_window;
}

QRectF TKRCoordPosWindowController::frame() const
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(m_window->geometry()));
}

void TKRCoordPosWindowController::setFrame(const QRectF& frame)
{
    m_window->setGeometry(foundation::WindowMetrics::flippedScreenRect(frame).toRect());
}

void TKRCoordPosWindowController::setPosition(const QPointF& point)
{
    const QRectF current = frame();
    // The top edge lands 5 below the point: for (100, 200) and a 50 by 30 window the origin is
    // (105, 165) and the top 195.
    setFrame(QRectF(point.x() + kOffset, point.y() - kOffset - current.height(), current.width(), current.height()));
}

void TKRCoordPosWindowController::setFrameTopLeftPoint(const QPointF& point)
{
    const QRectF current = frame();
    setFrame(QRectF(point.x(), point.y() - current.height(), current.width(), current.height()));
}

void TKRCoordPosWindowController::setPositionAndViewSize(const QPointF& point, int unitType)
{
    // Here the lower edge, not the top, lies 5 below the point: (100, 200) in millimetres gives
    // origin (105, 195) and size 70 by 20.
    setFrame(QRectF(point.x() + kOffset, point.y() - kOffset, readoutWidth(unitType), kReadoutHeight));
    m_window->update();
}

void TKRCoordPosWindowController::drawPointData(const QString& text)
{
    m_coordPosView->drawPointData(text);
}

void TKRCoordPosWindowController::drawRectData(const QString& text)
{
    const QSize size = m_coordPosView->drawRectData(text).toSize();
    if (size.isEmpty())
        return;
    // The origin (lower left, y up) stays.
    const QRectF current = frame();
    // QRectF's topLeft() is the corner with the smallest y, which is the lower edge here, so
    // taller text grows upwards.
    setFrame(QRectF(current.topLeft(), QSizeF(size)));
}

void TKRCoordPosWindowController::showWindow()
{
    m_window->show();
}

void TKRCoordPosWindowController::orderOut()
{
    m_window->hide();
}

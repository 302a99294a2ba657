/*
 * Runs one shared balloon popup holding a slider, which can be placed above or below a point on
 * the screen. A move of the slider goes through movethumbnailSlider to the current delegate, while
 * setSliderPosition sets the value without telling it. Positions come in and go out with y growing
 * upwards, and flippedScreenRect converts them for Qt. The functions at the end convert between
 * zoom or rate and the slider's percent scale.
 */
#include "canvas/TKRSliderWindowController.h"

#include "canvas/CanvasSliderDelegate.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/UiPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

// Where the balloon's point lies, outside the body that holds the slider.
constexpr int kPointHeight = 8;
constexpr int kSliderHeight = 20;
constexpr int kSliderInset = 10;

TKRSliderWindowController* s_sharedSliderWindow = nullptr;

} // namespace

CanvasSliderDelegate::~CanvasSliderDelegate()
{
    // A delegate withdraws itself on destruction, so the longer-lived slider window is not left
    // calling a dead object.
    TKRSliderWindowController::forgetDelegate(this);
}

TKRSliderView::TKRSliderView(QWidget* parent)
    : QWidget(parent)
{
}

void TKRSliderView::setReverse(bool reverse)
{
    m_isReverse = reverse;
    update();
}

void TKRSliderView::paintEvent(QPaintEvent*)
{
    static const QPixmap balloon = foundation::uiPixmap(QStringLiteral("view_box_magnifier_bg"));
    QPainter painter(this);
    // The picture is mirrored top to bottom in the normal position: y becomes height - y, so at a
    // height of 60 the top edge is drawn at 60.
    if (!m_isReverse) {
        painter.translate(0, height());
        painter.scale(1, -1);
    }
    painter.drawPixmap(QRectF(rect()), balloon, QRectF(balloon.rect()));
}

TKRSliderWindowController& TKRSliderWindowController::sharedInstance()
{
    if (!s_sharedSliderWindow)
        s_sharedSliderWindow = new TKRSliderWindowController;
    return *s_sharedSliderWindow;
}

TKRSliderWindowController::TKRSliderWindowController()
    : m_window(new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint))
    , m_sliderView(new TKRSliderView(m_window))
    , m_thumbnailSlider(new foundation::ImageSlider(Qt::Horizontal, m_sliderView))
{
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->resize(kWindowWidth, kWindowHeight);
    m_sliderView->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    m_thumbnailSlider->setRange(0, 100);
    m_thumbnailSlider->setGeometry(kSliderInset, kPointHeight + (kWindowHeight - kPointHeight - kSliderHeight) / 2,
                                   kWindowWidth - 2 * kSliderInset, kSliderHeight);
    // With the window as context, the connection ends when the window is deleted, and the captured
    // pointer is not used after that.
    QObject::connect(m_thumbnailSlider, &QSlider::valueChanged, m_window,
                     [this] { movethumbnailSlider(m_thumbnailSlider); });
}

TKRSliderWindowController::~TKRSliderWindowController()
{
    // The slider view and the slider are children of the window and go with it.
    delete m_window;
    if (s_sharedSliderWindow == this)
        s_sharedSliderWindow = nullptr;
}

void TKRSliderWindowController::forgetDelegate(const CanvasSliderDelegate* delegate)
{
    // Another delegate that has since taken over is left in place, and no window is created just
    // to forget one.
    if (s_sharedSliderWindow && s_sharedSliderWindow->m_delegate == delegate)
        s_sharedSliderWindow->m_delegate = nullptr;
}

void TKRSliderWindowController::movethumbnailSlider(QSlider* slider)
{
    if (m_delegate)
        m_delegate->movedThumbnailSlider(slider);
}

void TKRSliderWindowController::setPosition(const QPointF& point, bool isReverse)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF s = screen ? foundation::WindowMetrics::flippedScreenRect(QRectF(screen->geometry())) : QRectF();
    const QSizeF w = m_window->size();
    // Centred on the point, then kept on the screen. For a window 100 wide on a screen from 0 to
    // 1000, a point at 980 gives 930, which is pulled back to 900.
    double x = std::max(point.x() - w.width() / 2, s.x());
    if (x + w.width() > s.x() + s.width())
        x = s.x() + s.width() - w.width();
    // With y growing upwards, a point at 500 and a height of 60 put the window from 501 to 561,
    // above the point; reversed, it reaches from 440 to 500, below it.
    const double top = isReverse ? point.y() : point.y() + w.height() + 1;
    m_window->setGeometry(foundation::WindowMetrics::flippedScreenRect(QRectF(x, top - w.height(), w.width(), w.height()))
                              .toRect());
    m_sliderView->setReverse(isReverse);
    // The body holding the slider is the part away from the point.
    const int bodyTop = isReverse ? kPointHeight : 0;
    m_thumbnailSlider->move(kSliderInset, bodyTop + (kWindowHeight - kPointHeight - kSliderHeight) / 2);
}

void TKRSliderWindowController::setSliderPosition(double percentage)
{
    // Blocks valueChanged, so a position set from code is not sent back to the delegate as if the
    // user had moved the slider.
    const QSignalBlocker quiet(m_thumbnailSlider);
    m_thumbnailSlider->setValue(int(m_thumbnailSlider->maximum() * percentage / 100));
    m_window->repaint();
}

void TKRSliderWindowController::setBackgroundColor()
{
    m_thumbnailSlider->setBackgroundColor(QColor(222, 222, 222));
}

QRectF TKRSliderWindowController::frame() const
{
    return foundation::WindowMetrics::flippedScreenRect(QRectF(m_window->geometry()));
}

void TKRSliderWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
}

void TKRSliderWindowController::orderOut()
{
    m_window->hide();
}

namespace canvas {

double zoomSliderPosition(double zoom)
{
    // Maps zoom 0.15 to 0 and 4.0 to 100; zoom 1.0 lies at about 22.08.
    return (zoom - 0.15) / 3.85 * 100;
}

double zoomFromSliderValue(int value)
{
    // The inverse, but for whole slider values: 22 gives 0.997, so a zoom of 1.0 does not come
    // back exactly.
    return double(float(value) * 3.85f / 100.0f + 0.15f);
}

double thumbnailRateSliderPosition(double rate)
{
    // Maps rate 0.3 to 0 and 2.0 to 100; rate 1.0 lies at about 41.18.
    return (rate - 0.3) / 1.7 * 100;
}

} // namespace canvas

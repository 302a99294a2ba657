#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

class CanvasSliderDelegate;
class QSlider;
namespace foundation {
class ImageSlider;
}

// The balloon behind the pop-up slider. Its image stands upright with the
// point on top: drawn so when the window hangs below a button (reversed),
// mirrored top to bottom when it stands above one, so the point faces the button.
class TKRSliderView : public QWidget {
public:
    explicit TKRSliderView(QWidget* parent = nullptr);

    void setReverse(bool reverse);
    bool isReverse() const { return m_isReverse; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isReverse = true;
};

// The pop-up slider: a frameless pop-up window holding one horizontal slider
// from 0 to 100 over a balloon, opened beside a button and closed by a click
// anywhere else. One window for the application, made on first use; each
// opener makes itself the delegate and is told about every move. Points and
// frames are y-up screen coordinates.
class TKRSliderWindowController {
public:
    static constexpr int kWindowWidth = 160;
    static constexpr int kWindowHeight = 40;

    static TKRSliderWindowController& sharedInstance();

    TKRSliderWindowController();
    ~TKRSliderWindowController();
    TKRSliderWindowController(const TKRSliderWindowController&) = delete;
    TKRSliderWindowController& operator=(const TKRSliderWindowController&) = delete;

    void setDelegate(CanvasSliderDelegate* delegate) { m_delegate = delegate; }
    CanvasSliderDelegate* delegate() const { return m_delegate; }
    // A delegate being destroyed is forgotten by the shared slider.
    static void forgetDelegate(const CanvasSliderDelegate* delegate);

    QWidget* window() const { return m_window; }
    TKRSliderView* sliderView() const { return m_sliderView; }
    foundation::ImageSlider* thumbnailSlider() const { return m_thumbnailSlider; }

    // The slider's action: the delegate is told.
    void movethumbnailSlider(QSlider* slider);
    // Centred on the point, kept on the main screen; its top at the point when
    // reversed (below a button), else above it.
    void setPosition(const QPointF& point, bool isReverse);
    // 0 to 100.
    void setSliderPosition(double percentage);
    // The bar in light grey.
    void setBackgroundColor();

    QRectF frame() const;
    void showWindow();
    void orderOut();

private:
    QWidget* m_window;
    TKRSliderView* m_sliderView;
    foundation::ImageSlider* m_thumbnailSlider;
    CanvasSliderDelegate* m_delegate = nullptr;
};

namespace canvas {

// The slider position of a zoom (0.15 to 4) and back, in single precision.
double zoomSliderPosition(double zoom);
double zoomFromSliderValue(int value);
// The slider position of a thumbnail size rate (0.3 to 2.0).
double thumbnailRateSliderPosition(double rate);

} // namespace canvas

#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QScrollBar;

// The photo of the simple preview, fitted into the window at ratio 1 and
// shown at ratio times that size beyond it, centred along an axis where it is
// smaller than the window. The open hand drags it; the wheel zooms.
class SimplePreviewRealSizeView : public QWidget {
public:
    struct Hooks {
        std::function<void()> scaleUp;
        std::function<void()> scaleDown;
    };

    explicit SimplePreviewRealSizeView(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Every scroll of the area recomputes the offset.
    void setScrollArea(QScrollArea* area);

    // Shows the photo at the fit times ratio. image is the photo as decoded,
    // fullSize its upright size in the file, which the fitting and the offset
    // count in; image may be smaller (a scaled decode) or none. The offset is
    // kept.
    void setShowImage(const QImage& image, const QSize& fullSize, double ratio);
    // The same photo decoded more finely; the layout stays.
    void setSharperImage(const QImage& image);
    // Resizes the view for the ratio, keeping the photo's point at the
    // window's centre there as far as the scrolling range allows.
    void updateShowRatio(double ratio);
    // The offset of the visible centre from the view's centre, in photo
    // pixels (y upward), from the visible part.
    void calcDispOffset();

    double getDispRatio() const { return m_dispRatio; }
    void setDispRatio(double ratio) { m_dispRatio = ratio; }
    QPoint getDispOffset() const { return m_dispOffset; }
    void setDispOffset(const QPoint& offset) { m_dispOffset = offset; }
    // The scale at which the photo fits the window.
    double fitScale() const { return m_fitScale; }

    QImage image() const { return m_image; }
    QSize imageSize() const { return m_imageSize; }
    bool hasImage() const { return !m_image.isNull(); }
    bool isDown() const { return m_isDown; }
    // Where the photo is drawn, in the view's coordinates.
    QRectF drawRect() const;
    // The size of the window's part that shows the view.
    QSize visibleSize() const;
    // The shown part of the view.
    QRect visibleRect() const;
    // Scrolls so that the shown part starts at origin (kept within range).
    void scrollTo(const QPointF& origin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Hooks m_hooks;
    QPointer<QScrollArea> m_scrollArea;
    QImage m_image;
    QSize m_imageSize;
    bool m_isDown = false;
    // The view is being resized and scrolled for a new photo or ratio.
    bool m_layingOut = false;
    QPoint m_dispOffset;
    double m_dispRatio = 1;
    double m_fitScale = 1;
    QPointF m_lastGlobal;
};

// The scroll view around the photo: it draws nothing of its own (the window's
// black shows), and its scrollers lie over the photo's edges instead of taking
// room from it, so that the fitted photo fills the window exactly.
class SimplePreviewScrollView : public QScrollArea {
public:
    explicit SimplePreviewScrollView(QWidget* parent = nullptr);
    QScrollBar* horizontalScroller() const { return m_horizontal; }
    QScrollBar* verticalScroller() const { return m_vertical; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shown scroller follows the scroll view's own one, and moves it.
    void follow(QScrollBar* shown, QScrollBar* own);
    void placeScrollers();

    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
};

#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

// The skinned parts and page views of the book preview window.

// A mode-bar button: three bundle images (left cap, stretched centre, right
// cap) for its state, its title in white over them. A plain dark bezel stands
// in where the images are not shipped.
class PreviewMouseOverButton : public QAbstractButton {
public:
    explicit PreviewMouseOverButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool isMouseOver() const { return m_isMouseOver; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_isMouseOver = false;
};

// The bar of the mode buttons, top right.
class PreviewModeChangeView : public QWidget {
public:
    explicit PreviewModeChangeView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The bar of the page buttons and the page name, bottom centre.
class PreviewControlView : public QWidget {
public:
    explicit PreviewControlView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Mode 0: the shown page's finished image fitted into the view and centred,
// over a blue rectangle on black (all that shows when there is no image).
class PreviewImageView : public QWidget {
public:
    explicit PreviewImageView(QWidget* parent = nullptr);
    // pageSize is the page's finish-area size, which the drawing rectangle
    // takes the shape of; image may be none.
    void setImage(const QImage& image, const QSizeF& pageSize);
    QImage image() const { return m_image; }
    QRectF drawRect() const { return m_drawRect; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
    QSizeF m_pageSize;
    QRectF m_drawRect;
};

// Mode 2: the shown page at the display's resolution inside a scroll area; the
// open hand drags the page, a press pauses the bars' idle count and hides
// them, the wheel hides them.
class PreviewRealSizeView : public QWidget {
public:
    struct Hooks {
        std::function<void(bool)> setIsPause;
        std::function<void(bool)> setHiddenChangeView;
        std::function<void()> hideControlButtonView;
    };

    explicit PreviewRealSizeView(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setScrollArea(QScrollArea* area) { m_scrollArea = area; }
    // The image becomes the view's content at its pixel size; none empties it.
    void setRealImage(const QImage& image);
    QImage image() const { return m_image; }
    bool isDown() const { return m_isDown; }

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
    bool m_isDown = false;
    QPointF m_lastGlobal;
};

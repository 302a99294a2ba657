#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

class QMenu;
class QTimer;

// An image button that changes its picture under the mouse: the normal image,
// the mouse-over image while the pointer is over it and it is enabled, the
// disabled image while disabled. Setting one of the three does not change the
// picture shown at that moment. While pressed, and while a checkable button is
// checked, it shows the alternate image when one is set.
//
// With a context menu a press is a long press: released within 0.3 s it is a
// click, held longer it opens the menu where it was pressed and clicks nothing.
class MouseOverButton : public QAbstractButton {
public:
    static constexpr int kLongPressMilliseconds = 300;

    explicit MouseOverButton(QWidget* parent = nullptr);
    ~MouseOverButton() override;

    void setNormalImage(const QPixmap& image) { m_normalImage = image; }
    void setMouseOverImage(const QPixmap& image) { m_mouseOverImage = image; }
    void setDisabledImage(const QPixmap& image) { m_disabledImage = image; }
    const QPixmap& normalImage() const { return m_normalImage; }
    const QPixmap& mouseOverImage() const { return m_mouseOverImage; }
    const QPixmap& disabledImage() const { return m_disabledImage; }

    // The four pictures of a toolbar button from ":/images/<stem>_def.png"
    // (normal, also shown now), "_pus" (pressed), "_hov" (mouse over) and
    // "_dis" (disabled).
    void setStatePictures(const QString& stem);

    // The picture shown now.
    void setImage(const QPixmap& image);
    const QPixmap& image() const { return m_image; }
    // The picture while pressed or checked.
    void setAlternateImage(const QPixmap& image);
    const QPixmap& alternateImage() const { return m_alternateImage; }
    // A title, drawn centred over the picture.
    void setTitle(const QString& title) { setText(title); }
    QString title() const { return text(); }
    // A bezel behind picture and title; off by default.
    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }

    // Owned by the button from now on; null removes it.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void longPressElapsed();

    QPixmap m_normalImage;
    QPixmap m_mouseOverImage;
    QPixmap m_disabledImage;
    QPixmap m_image;
    QPixmap m_alternateImage;
    bool m_bordered = false;
    QPointer<QMenu> m_contextMenu;
    QTimer* m_longPress = nullptr;
    QPoint m_pressPosition;
};

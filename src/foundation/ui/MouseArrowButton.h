#pragma once

#include "foundation/ui/MouseOverButton.h"

#include <array>

// A left or right arrow button drawn from four pieces of the interface images,
// lighter while the mouse is over it: "l_btn_01" ... "l_btn_04" for the left
// arrow, "r_btn_01" ... for the right one, "l_over_btn_01" ... and
// "r_over_btn_01" ... under the mouse.
class MouseArrowButton : public MouseOverButton {
public:
    explicit MouseArrowButton(QWidget* parent = nullptr);

    void setIsLeftButton(bool left);
    bool isLeftButton() const { return m_isLeftButton; }
    bool isMouseOver() const { return m_isMouseOver; }

    // Pieces 01 to 04 of one side and state.
    static std::array<QPixmap, 4> pieces(bool left, bool mouseOver);
    // At the left edge, each at its own width: 01 at the top, 04 at the bottom,
    // 02 stretched over the height between them, 03 (the arrow) centred
    // vertically over the rest.
    static void drawPieces(QPainter& painter, const QRect& bounds, const std::array<QPixmap, 4>& pieces);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_isLeftButton = false;
    bool m_isMouseOver = false;
};

/*
 * Four plain coloured pixmaps are drawn onto a transparent image, and single pixels are probed to
 * show where the pieces land and which one lies on top. A second case loads the real pictures for
 * both sides and both hover states, then drives the hover flag with hand-made enter and leave
 * events.
 */
#include "foundation/ui/MouseArrowButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QPixmap solidArrowPixmap(int w, int h, const QColor& colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

} // namespace

TEST(MouseArrowButton, PiecesStackAtTheLeftEdge)
{
    // The order is fixed by position: top, stretched middle, arrow, bottom. Different sizes and
    // colours make a swapped or misplaced piece visible.
    const std::array<QPixmap, 4> pieces = {solidArrowPixmap(10, 3, Qt::red), solidArrowPixmap(10, 1, Qt::green), solidArrowPixmap(6, 4, Qt::blue),
                                           solidArrowPixmap(10, 2, Qt::yellow)};
    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        MouseArrowButton::drawPieces(painter, canvas.rect(), pieces);
    }
    struct Probe {
        const char* name;
        QPoint at;
        QColor colour;
    };
    // On a height of 20 the top takes rows 0 to 2 and the bottom rows 18 and 19, which leaves 3 to
    // 17 to the middle. The arrow is 4 high, so it starts at (20 - 4) / 2 = 8 and ends at row 11.
    const Probe probes[] = {
        {"top piece", {0, 0}, Qt::red},           {"top piece, last row", {9, 2}, Qt::red},
        {"middle stretched", {9, 3}, Qt::green},  {"middle, above the bottom", {0, 17}, Qt::green},
        {"bottom piece", {0, 18}, Qt::yellow},    {"bottom, last row", {9, 19}, Qt::yellow},
        {"arrow centred", {0, 8}, Qt::blue},      {"arrow, last row", {5, 11}, Qt::blue},
        {"beside the arrow", {6, 8}, Qt::green},  {"below the arrow", {0, 12}, Qt::green},
        {"right of the pieces", {10, 10}, Qt::transparent},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(canvas.pixelColor(p.at).rgba(), p.colour.rgba());
    }
}

TEST(MouseArrowButton, ResourcesForEachSideAndHover)
{
    for (bool left : {true, false})
        for (bool over : {true, false})
            for (const QPixmap& piece : MouseArrowButton::pieces(left, over))
                EXPECT_FALSE(piece.isNull()) << left << over;
    // Index 2 is the arrow, which must differ between the sides and, on the left, between plain
    // and hovered.
    EXPECT_NE(MouseArrowButton::pieces(true, false)[2].toImage(), MouseArrowButton::pieces(false, false)[2].toImage());
    EXPECT_NE(MouseArrowButton::pieces(true, false)[2].toImage(), MouseArrowButton::pieces(true, true)[2].toImage());

    MouseArrowButton b;
    b.setIsLeftButton(true);
    EXPECT_TRUE(b.isLeftButton());
    QEnterEvent in(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&b, &in);
    EXPECT_TRUE(b.isMouseOver());
    QEvent out(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &out);
    EXPECT_FALSE(b.isMouseOver());
}

/*
 * A small table gets hand-made mouse events on its viewport, and the hovered row and column are
 * compared with the areas that were repainted. Hover indexes are followed once a cell display hook
 * is set; without one they stay at -1, though the view still knows that the mouse is inside.
 * PaintRecorder collects the painted region between two calls of take(), so the order of moves and
 * takes decides what each comparison sees.
 */
#include "foundation/ui/MouseOverTableView.h"

#include "PaintRecorder.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

struct Table {
    // Declared before the view, so the view is destroyed first and never outlives its model.
    QStandardItemModel model{4, 3};
    MouseOverTableView view;

    Table()
    {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c)));
        }
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
    }
    QWidget* viewport() { return view.viewport(); }
    // Gives viewport coordinates, the same ones that the events below and the recorded regions
    // use.
    QRect cell(int row, int column) { return view.visualRect(model.index(row, column)); }
    void moveTo(const QPoint& at)
    {
        // No button is held, which makes this a hover and not a drag.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    void enter()
    {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), viewport()->mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(viewport(), &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(viewport(), &event);
    }
};

} // namespace

TEST(MouseOverTableView, WithoutAHookTheIndexesStayUnset)
{
    Table table;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table.view));
    table.enter();
    table.moveTo(table.cell(1, 1).center());
    EXPECT_TRUE(table.view.mouseOverView());
    EXPECT_EQ(table.view.mouseOverRow(), -1);
    EXPECT_EQ(table.view.mouseOverColumn(), -1);
}

TEST(MouseOverTableView, RepaintsExactlyTheCellsWhoseHoverChanged)
{
    Table table;
    QList<QModelIndex> drawn;
    table.view.setCellDisplayHook([&drawn](QStyleOptionViewItem&, const QModelIndex& index) { drawn.append(index); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table.view));
    // The first full paint has to be over before recording starts, or it would be mixed into the
    // region of the first move.
    QCoreApplication::processEvents();
    PaintRecorder paints(table.viewport());
    drawn.clear();

    table.enter();
    EXPECT_TRUE(table.view.mouseOverView());
    table.moveTo(table.cell(0, 0).center());
    EXPECT_EQ(table.view.mouseOverRow(), 0);
    EXPECT_EQ(table.view.mouseOverColumn(), 0);
    EXPECT_EQ(paints.take(), QRegion(table.cell(0, 0)));
    EXPECT_TRUE(drawn.contains(table.model.index(0, 0))) << "the hook sees the cell it is drawn";

    // A shift of 3 and 2 pixels from the centre stays in the cell; with unchanged indexes nothing
    // may be repainted.
    table.moveTo(table.cell(0, 0).center() + QPoint(3, 2));
    EXPECT_TRUE(paints.take().isEmpty()) << "a move inside one cell";

    table.moveTo(table.cell(1, 0).center());
    EXPECT_EQ(table.view.mouseOverRow(), 1);
    EXPECT_EQ(paints.take(), QRegion(table.cell(0, 0)) + table.cell(1, 0)) << "the old and the new cell";

    // Below the last row the column is known, the row is not: only the old cell.
    const QRect last = table.cell(3, 2);
    // The x of column 2 with a y 20 pixels under the last row gives row -1 and column 2. No cell
    // is hovered then, so just the cell that lost the hover is painted.
    table.moveTo(QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(table.view.mouseOverRow(), -1);
    EXPECT_EQ(table.view.mouseOverColumn(), 2);
    EXPECT_EQ(paints.take(), QRegion(table.cell(1, 0)));

    table.moveTo(table.cell(2, 1).center());
    // Throws away the region of the move to (2, 1), so that the next take holds the effect of
    // leaving alone.
    paints.take();
    table.leave();
    EXPECT_FALSE(table.view.mouseOverView());
    EXPECT_EQ(table.view.mouseOverRow(), -1);
    EXPECT_EQ(table.view.mouseOverColumn(), -1);
    const QRegion row = paints.take();
    // Leaving repaints more than a move does: all of row 2, from its first cell to its last, while
    // rows 1 and 3 stay untouched.
    EXPECT_TRUE(row.contains(table.cell(2, 0)) && row.contains(table.cell(2, 2))) << "the whole row";
    EXPECT_FALSE(row.intersects(table.cell(1, 1)) || row.intersects(table.cell(3, 1)));

    // Outside, moves are no longer followed until the mouse is back in.
    table.moveTo(QPoint(-5, -5));
    EXPECT_EQ(table.view.mouseOverRow(), -1);
    EXPECT_FALSE(table.view.mouseOverView());
}

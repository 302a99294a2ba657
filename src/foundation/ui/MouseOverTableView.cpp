/*
 * Tracks the cell under the mouse and lets a hook restyle cells through the delegate. Viewport
 * enter and leave events keep the inside flag, and mouse moves turn positions into a row and
 * column. A change only schedules repaints of the affected cells; the delegate then calls the
 * hook, which can read the new position from the table.
 */
#include "foundation/ui/MouseOverTableView.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Hands every cell's drawing options to the table's hook before drawing.
class CellDisplayDelegate : public QStyledItemDelegate {
public:
    explicit CellDisplayDelegate(MouseOverTableView* table)
        : QStyledItemDelegate(table)
        , m_table(table)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the option from the model and would overwrite
        // the hook's changes. QStyledItemDelegate also calls this when it measures a cell, so the
        // hook must not rely on a paint being in progress.
        QStyledItemDelegate::initStyleOption(option, index);
        m_table->willDisplayCell(*option, index);
    }

private:
    MouseOverTableView* m_table;
};

} // namespace

MouseOverTableView::MouseOverTableView(QWidget* parent)
    : QTableView(parent)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // setItemDelegate takes no ownership; the parent passed to the constructor does.
    setItemDelegate(new CellDisplayDelegate(this));
}

void MouseOverTableView::setCellDisplayHook(CellDisplayHook hook)
{
    m_cellDisplayHook = std::move(hook);
    viewport()->update();
}

void MouseOverTableView::willDisplayCell(QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_cellDisplayHook)
        m_cellDisplayHook(option, index);
}

bool MouseOverTableView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter: m_mouseOverView = true; break;
    case QEvent::Leave: mouseExited(); break;
    default: break;
    }
    return QTableView::viewportEvent(event);
}

void MouseOverTableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    // A move inside is as good as the entry report, which may not come when
    // the table appears under a resting mouse.
    if (viewport()->rect().contains(point))
        m_mouseOverView = true;
    if (!m_cellDisplayHook || !m_mouseOverView)
        return;
    // Both lookups give -1 where there is no cell, for example below the last row.
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (row == m_mouseOverRow && column == m_mouseOverColumn)
        return;
    // Moving from row 2 to row 3 repaints both cells: the old one loses its hover look and the new
    // one gains it.
    updateCell(m_mouseOverRow, m_mouseOverColumn);
    m_mouseOverRow = row;
    m_mouseOverColumn = column;
    updateCell(row, column);
}

void MouseOverTableView::updateCell(int row, int column)
{
    if (row < 0 || column < 0 || !model())
        return;
    viewport()->update(visualRect(model()->index(row, column, rootIndex())));
}

void MouseOverTableView::mouseExited()
{
    // The whole row is invalidated, using the old row number before it is reset. update only
    // schedules painting, so the hook already sees -1 when the row is drawn.
    m_mouseOverView = false;
    if (m_mouseOverRow >= 0)
        viewport()->update(QRect(0, rowViewportPosition(m_mouseOverRow), viewport()->width(),
                                 rowHeight(m_mouseOverRow)));
    m_mouseOverRow = -1;
    m_mouseOverColumn = -1;
}

/*
 * Paints a fixed grid of colour cells and keeps at most one of them selected, with row and column
 * both -1 when there is none. Drawing and hit testing share cellFrame, so they agree on where a
 * cell lies. Selecting from code only repaints, while a click stores the selection first and then
 * emits cellClicked, so a listener can read it at once.
 */
#include "editors/ColorSelectMatrix.h"

#include <QMouseEvent>
#include <QPainter>

ColorSelectMatrix::ColorSelectMatrix(QWidget* parent) : QWidget(parent)
{
    // The gap after the last cell is dropped: 20 * 18 - 2 = 358 wide and 8 * 18 - 2 = 142 high.
    setFixedSize(kColumns * (kCellSize + kSpacing) - kSpacing, kRows * (kCellSize + kSpacing) - kSpacing);
}

void ColorSelectMatrix::setCellColor(int row, int column, const platform::Color& color)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    // Turned into a screen colour once, not at every draw.
    m_cells[size_t(column * kRows + row)] = {color, color.toQColor()};
    update();
}

platform::Color ColorSelectMatrix::cellColor(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return {};
    // Cells are stored column by column: row 3 of column 2 is at 2 * 8 + 3 = 19.
    return m_cells[size_t(column * kRows + row)].color;
}

void ColorSelectMatrix::selectCell(int row, int column)
{
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    m_selectedRow = row;
    m_selectedColumn = column;
    update();
}

void ColorSelectMatrix::deselectAllCells()
{
    m_selectedRow = -1;
    m_selectedColumn = -1;
    update();
}

QRect ColorSelectMatrix::cellFrame(int row, int column) const
{
    return QRect(column * (kCellSize + kSpacing), row * (kCellSize + kSpacing), kCellSize, kCellSize);
}

void ColorSelectMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            painter.fillRect(cellFrame(row, column), m_cells[size_t(column * kRows + row)].screenColor);
    // Row and column are set and cleared together, so testing the row is enough.
    if (m_selectedRow < 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(0, 1, 0), 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cellFrame(m_selectedRow, m_selectedColumn)).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ColorSelectMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // A click in the gap between cells matches no frame and leaves the selection alone.
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            if (cellFrame(row, column).contains(p)) {
                selectCell(row, column);
                emit cellClicked();
                return;
            }
}

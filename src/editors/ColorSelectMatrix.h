#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QWidget>

#include <array>

// The table of safe colours: 8 rows (row 0 at the top) by 20 columns of cells,
// each drawn in its colour; the selected cell gets a green frame. A click
// selects the cell under the pointer and reports it by cellClicked.
class ColorSelectMatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 20;
    static constexpr int kCellSize = 16;
    static constexpr int kSpacing = 2;

    explicit ColorSelectMatrix(QWidget* parent = nullptr);

    void setCellColor(int row, int column, const platform::Color& color);
    platform::Color cellColor(int row, int column) const;
    void selectCell(int row, int column);
    void deselectAllCells();
    // -1 while no cell is selected.
    int selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    // The cell's frame in widget coordinates.
    QRect cellFrame(int row, int column) const;

signals:
    void cellClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Cell {
        platform::Color color;
        QColor screenColor;
    };
    std::array<Cell, kRows * kColumns> m_cells;
    int m_selectedRow = -1;
    int m_selectedColumn = -1;
};

#pragma once

#include <QTableView>

// A table whose rows are chosen with the up and down keys only: left, right
// and space do nothing. Rows dragged within the table may be dropped back
// into it; drops from anywhere else are refused.
class ListTableView : public QTableView {
public:
    explicit ListTableView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

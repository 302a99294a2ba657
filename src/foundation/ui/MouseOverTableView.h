#pragma once

#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>

// A table that knows the cell under the mouse, so that its owner can draw a
// hover state. The owner installs a cell-display hook, called for every cell
// just before it is drawn with the cell's drawing options; while a hook is
// installed the table follows the mouse, keeps mouseOverRow() and
// mouseOverColumn() and redraws exactly the cells whose hover state changed.
// Without a hook both stay -1.
//
// The hook is called by the table's own item delegate; an owner that installs
// a delegate of its own calls it from there.
class MouseOverTableView : public QTableView {
public:
    using CellDisplayHook = std::function<void(QStyleOptionViewItem& option, const QModelIndex& index)>;

    explicit MouseOverTableView(QWidget* parent = nullptr);

    void setCellDisplayHook(CellDisplayHook hook);
    bool hasCellDisplayHook() const { return static_cast<bool>(m_cellDisplayHook); }
    // Lets the hook adjust the cell's options; nothing without a hook.
    void willDisplayCell(QStyleOptionViewItem& option, const QModelIndex& index) const;

    int mouseOverRow() const { return m_mouseOverRow; }
    int mouseOverColumn() const { return m_mouseOverColumn; }
    // The mouse is inside the table's cells area.
    bool mouseOverView() const { return m_mouseOverView; }

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void updateCell(int row, int column);
    void mouseExited();

    CellDisplayHook m_cellDisplayHook;
    bool m_mouseOverView = false;
    int m_mouseOverRow = -1;
    int m_mouseOverColumn = -1;
};

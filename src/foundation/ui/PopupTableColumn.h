#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <optional>

class QTableView;

// What a table's model answers a pop-up column: the choice record of a row.
class PopupTableColumnDataSource {
public:
    virtual ~PopupTableColumnDataSource() = default;
    // For the pop-up column, the row's choice record: a QVariantMap with
    // "itemValues" (the choice titles in menu order) and "value" (the chosen
    // index); for any other column an invalid QVariant.
    virtual QVariant tableView(QTableView* tableView, int itemForTableColumn, int row) = 0;
};

// One column of a table whose cell in each row is a pop-up listing that row's
// choices. The rows come from the table's model, which implements
// PopupTableColumnDataSource; a row whose record holds an "itemValues" list of
// texts shows a frameless pop-up of those titles, any other row (and every row
// of a model without that interface) the column's ordinary cell.
//
// A click on a pop-up cell opens its menu. The index chosen there goes to the
// model through setData(index, chosenIndex) with the edit role; the model's
// flags must make the cell editable.
class PopupTableColumn : public QStyledItemDelegate {
public:
    // Takes the column's place in the table, which owns it.
    PopupTableColumn(QTableView* tableView, int column);

    int column() const { return m_column; }
    // The pop-up's titles for the row, or nothing for the ordinary cell.
    std::optional<QStringList> dataCellForRow(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QVariantMap recordForRow(int row) const;

    QTableView* m_tableView;
    int m_column;
};

#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <optional>

class QMimeData;
class ListTableModel;

// A table whose rows are chosen with the up and down keys only: left, right
// and space do nothing. Rows dragged within the table may be dropped back
// into it; drops from anywhere else are refused.
class ListTableView : public QTableView {
public:
    explicit ListTableView(QWidget* parent = nullptr);

    // Shows the model as a list of saved entries: whole rows chosen one at a
    // time, the name column stretched and edited by a double click, the other
    // columns 20 points wide, rows moved by dragging, no grid or headers. A
    // press on a row's delete column calls deletePressed with the row and does
    // not select it; a new single row selection calls rowChosen.
    void setUpSavedEntryList(ListTableModel* model, int nameColumn, int deleteColumn,
                             std::function<void(int)> deletePressed, std::function<void(int)> rowChosen);
    // Changes the selection without calling rowChosen.
    void clearSelectionQuietly();
    void selectRowQuietly(int row);

    // The drag data of rows moved within a list: a keyed archive of the row
    // numbers under the private type "listTableViewItemDragging".
    static QString draggedRowsMimeType();
    static QMimeData* draggedRowsData(const QModelIndexList& indexes);
    // The rows of such drag data; none when it is damaged or names a row the
    // list (of rowCount rows) does not have.
    static std::optional<QList<int>> draggedRows(const QMimeData* data, int rowCount);

    // The name of a new saved entry: the untitled text, else that text followed
    // by the first number from 1 that no entry has ("%@%ld").
    static QString untitledName(const QString& untitled, const QStringList& names);
    // Asks whether to delete the named entry (the question's text a format
    // with the name) with the two buttons; true only for the first answer.
    static bool askToDeleteRow(const QString& questionKey, const QString& name,
                               const QString& yesKey = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_YES_BTN"),
                               const QString& noKey = QStringLiteral("STR_WARNING_NOT_SAVE_PROJECT_NO_BTN"));

    // Moves the given rows of a list, in their order, to just above dropRow;
    // false when none of them is a row of the list.
    template <typename T>
    static bool moveRows(QList<T>& list, const QList<int>& rows, int dropRow)
    {
        QList<int> moving;
        for (int row : rows)
            if (row >= 0 && row < list.size() && !moving.contains(row))
                moving.append(row);
        if (moving.isEmpty())
            return false;
        dropRow = std::clamp(dropRow, 0, int(list.size()));
        QList<T> staying;
        int before = 0;
        for (int row = 0; row < list.size(); ++row) {
            if (moving.contains(row)) {
                if (row < dropRow)
                    ++before;
                continue;
            }
            staying.append(list[row]);
        }
        int at = dropRow - before;
        for (int row : moving)
            staying.insert(at++, list[row]);
        list = staying;
        return true;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int m_deleteColumn = -1;
    std::function<void(int)> m_deletePressed;
    bool m_choosingQuietly = false;
};

// The model of a list of named entries shown in a ListTableView: the name
// column is editable and rows are moved by dragging them within the list. The
// list's owner answers the virtual calls; once detached (its owner is going)
// the list is empty, so an editor torn down later changes nothing.
class ListTableModel : public QAbstractTableModel {
public:
    ListTableModel(QObject* parent, int columnCount, int nameColumn);

    void detach();
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    bool isAttached() const { return m_attached; }
    virtual int listSize() const = 0;
    // false when the owner refuses the name.
    virtual bool renameRow(int row, const QString& name) = 0;
    // Moves the rows, in their order, to just above dropRow.
    virtual void moveListRows(const QList<int>& rows, int dropRow) = 0;

private:
    int m_columnCount;
    int m_nameColumn;
    bool m_attached = true;
};

/*
 * Provides a table for lists of saved entries and the base of its model, with rows reordered by
 * dragging. A drag starts in the model's mimeData, which archives the row numbers; the view lets
 * through drag events that come from itself, and the model's dropMimeData decodes and checks the
 * rows before moveListRows moves them. The view tells its owner about presses on the delete column
 * and new selections through callbacks, which the quiet methods hold back with a flag. After
 * detach the model reports no rows and refuses renames and drops.
 */
#include "editors/ListTableView.h"

#include "editors/EditorsKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"
#include "platform/Pasteboard.h"
#include "platform/UiServices.h"

#include <QMimeData>

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// draggedRowsData writes with this class and key and draggedRows reads with them, so the two sides
// must change together.
const QString kListTableIndexSetClass = QStringLiteral("NSIndexSet");
const QString kListTableIndexesKey = QStringLiteral("indexes");

} // namespace

ListTableView::ListTableView(QWidget* parent) : QTableView(parent) {}

// Meant to be called once for a view, since each call adds another selection connection. The model
// stays owned by the caller.
void ListTableView::setUpSavedEntryList(ListTableModel* model, int nameColumn, int deleteColumn,
                                        std::function<void(int)> deletePressed, std::function<void(int)> rowChosen)
{
    // Must come first: the header sections set up below exist only with a model, and setModel
    // creates the selection model that the last step connects to.
    setModel(model);
    m_deleteColumn = deleteColumn;
    m_deletePressed = std::move(deletePressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropOverwriteMode(false);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    for (int column = 0; column < model->columnCount(); ++column) {
        horizontalHeader()->setSectionResizeMode(column, column == nameColumn ? QHeaderView::Stretch : QHeaderView::Fixed);
        if (column != nameColumn)
            setColumnWidth(column, 20);
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, rowChosen = std::move(rowChosen)] {
        if (m_choosingQuietly || !rowChosen)
            return;
        // A cleared selection gives 0 rows and so makes no call.
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.size() == 1)
            rowChosen(rows.constFirst().row());
    });
}

void ListTableView::clearSelectionQuietly()
{
    // The flag works because selectionChanged is emitted inside clearSelection, before the flag is
    // lowered again.
    m_choosingQuietly = true;
    clearSelection();
    m_choosingQuietly = false;
}

void ListTableView::selectRowQuietly(int row)
{
    m_choosingQuietly = true;
    selectRow(row);
    m_choosingQuietly = false;
}

void ListTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Until setUpSavedEntryList runs, the delete column is -1, which no valid index has, and each
    // press goes to the base class.
    if (m_deletePressed && event->button() == Qt::LeftButton && index.isValid() && index.column() == m_deleteColumn) {
        event->accept();
        // The base class never sees this press, so it starts no drag or edit either. The index is
        // not used after the callback, which may therefore change the list.
        m_deletePressed(index.row());
        return;
    }
    QTableView::mousePressEvent(event);
}

QString ListTableView::draggedRowsMimeType() { return platform::pasteboardMimeType(editors::kListTableViewItemDragging); }

// Drag indexes come one for each cell, so a row of three columns appears three times. Cells of
// rows 4, 4, 1 and 1 give the sorted list 1, 4, which keeps the dragged rows in list order. The
// caller owns the returned object.
QMimeData* ListTableView::draggedRowsData(const QModelIndexList& indexes)
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QVariantList archived;
    for (int row : rows)
        archived.append(qint64(row));
    platform::ArchiveEncoder encoder(kListTableIndexSetClass);
    encoder.encodeValue(kListTableIndexesKey, archived);
    auto* data = new QMimeData;
    data->setData(draggedRowsMimeType(), encoder.encodedData());
    return data;
}

// With "A" and "A1" taken the result is "A2"; with "A" and "A2" taken the gap is filled by "A1".
// The loop ends because the list of names is finite.
QString ListTableView::untitledName(const QString& untitled, const QStringList& names)
{
    QString name = untitled;
    for (qint64 number = 1; names.contains(name); ++number)
        name = foundation::TextFormat::format(QStringLiteral("%@%ld"),
                                              {foundation::TextFormat::Argument::ofText(untitled),
                                               foundation::TextFormat::Argument::ofInteger(number)})
                   .value_or(untitled + QString::number(number));
    return name;
}

bool ListTableView::askToDeleteRow(const QString& questionKey, const QString& name, const QString& yesKey,
                                   const QString& noKey)
{
    platform::UiServices* ui = platform::UiServices::instance();
    // Without a user interface nobody can agree, so the answer is no.
    if (!ui)
        return false;
    platform::AlertRequest request;
    request.title = platform::localized("STR_COMMON_TITLE");
    // If the text cannot be formatted, the bare name is shown instead.
    request.message = foundation::TextFormat::format(platform::localized(questionKey),
                                                     {foundation::TextFormat::Argument::ofText(name)})
                          .value_or(name);
    request.buttons = {platform::localized(yesKey), platform::localized(noKey)};
    request.style = platform::AlertStyle::Warning;
    // Button 0 is the yes button because it comes first in the list above; swapping the two would
    // turn the answer round.
    return ui->alert(request).button == 0;
}

// Takes all the rows or none: for a list of 3 rows, 0 and 2 pass, while 0 and 3 are refused
// together. An empty set counts as unusable too.
std::optional<QList<int>> ListTableView::draggedRows(const QMimeData* data, int rowCount)
{
    if (!data || !data->hasFormat(draggedRowsMimeType()))
        return std::nullopt;
    const auto decoder = platform::ArchiveDecoder::fromData(data->data(draggedRowsMimeType()), {kListTableIndexSetClass});
    if (!decoder)
        return std::nullopt;
    QList<int> rows;
    for (const QVariant& value : decoder->decodeValue(kListTableIndexesKey).toList()) {
        if (!foundation::isNumber(value))
            return std::nullopt;
        const qint64 dragged = foundation::integerValue(value);
        // The range is checked in 64 bits, so the later cast to int loses nothing.
        if (dragged < 0 || dragged >= rowCount)
            return std::nullopt;
        rows.append(int(dragged));
    }
    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}

void ListTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Space:
        // Accepting the key also keeps it from passing on to the parent widget. An open name
        // editor has the focus and gets these keys itself.
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

// The source is the widget that began the drag, and null for a drag from another application.
// Enter, move and drop are separate events, so each handler repeats the test.
void ListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void ListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void ListTableView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The base class goes first because the accepted state tested below is its answer.
    QTableView::dropEvent(event);
    // The model has moved the rows itself; answering the drag with no action
    // keeps the view from removing the dragged rows afterwards.
    if (event->isAccepted())
        event->setDropAction(Qt::IgnoreAction);
}

ListTableModel::ListTableModel(QObject* parent, int columnCount, int nameColumn)
    : QAbstractTableModel(parent), m_columnCount(columnCount), m_nameColumn(nameColumn)
{
}

// There is no way back to the attached state. The reset makes views drop their rows at once, and
// later calls of rowCount no longer reach listSize.
void ListTableModel::detach()
{
    beginResetModel();
    m_attached = false;
    endResetModel();
}

// For changes made to the list outside the model. A reset also drops the view's selection, so a
// row that should stay chosen has to be selected again.
void ListTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_attached ? 0 : listSize();
}

int ListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columnCount; }

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Edits of other columns or roles never reach the owner.
    if (!m_attached || !index.isValid() || index.column() != m_nameColumn || role != Qt::EditRole)
        return false;
    // A refused name emits no change, so the view goes on showing the old one.
    if (!renameRow(index.row(), value.toString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const
{
    // Drops are enabled for the invalid root index alone. Since the rows do not take drops, the
    // view aims between them.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == m_nameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList ListTableModel::mimeTypes() const { return {ListTableView::draggedRowsMimeType()}; }

QMimeData* ListTableModel::mimeData(const QModelIndexList& indexes) const
{
    return ListTableView::draggedRowsData(indexes);
}

bool ListTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const
{
    return data && action == Qt::MoveAction && data->hasFormat(ListTableView::draggedRowsMimeType());
}

bool ListTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    if (!m_attached || !canDropMimeData(data, action, row, column, parent))
        return false;
    // A drop always lands between rows: above the row under the pointer.
    if (row < 0)
        row = parent.isValid() ? parent.row() : rowCount();
    const std::optional<QList<int>> rows = ListTableView::draggedRows(data, rowCount());
    if (!rows)
        return false;
    // No model signal is sent here, so moveListRows has to announce the new order itself, for
    // instance with reload.
    moveListRows(*rows, row);
    return true;
}

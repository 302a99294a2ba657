/*
 * Shows a table column's cells as combo boxes and writes the chosen index back to the model.
 * Nothing about a row is kept here: painting, measuring and editing each ask the model for the
 * row's record again, so a changed record counts from the next call. A click queues the opening of
 * the editor, which is filled from the record; the user's choice then commits through setModelData
 * and closes it. A row without a usable list of titles falls through to QStyledItemDelegate at
 * each of these steps.
 */
#include "foundation/ui/PopupTableColumn.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace {

const QString kItemValuesKey = QStringLiteral("itemValues");
const QString kValueKey = QStringLiteral("value");

// An option need not name a widget; the application's style then stands in.
QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

PopupTableColumn::PopupTableColumn(QTableView* tableView, int column)
    : QStyledItemDelegate(tableView)
    , m_tableView(tableView)
    , m_column(column)
{
    // Setting a delegate does not give the view ownership of it; the parent passed to the base
    // constructor does.
    tableView->setItemDelegateForColumn(column, this);
}

QVariantMap PopupTableColumn::recordForRow(int row) const
{
    // The model is looked up at each call, so one set later is followed. The cast tests the
    // table's direct model: a proxy that lacks the interface gives ordinary cells, as does having
    // no model.
    auto* dataSource = dynamic_cast<PopupTableColumnDataSource*>(m_tableView->model());
    if (!dataSource)
        return {};
    const QVariant item = dataSource->tableView(m_tableView, m_column, row);
    return item.typeId() == QMetaType::QVariantMap ? item.toMap() : QVariantMap();
}

std::optional<QStringList> PopupTableColumn::dataCellForRow(int row) const
{
    const QVariantMap record = recordForRow(row);
    const QVariant values = record.value(kItemValuesKey);
    // Both a string list and a variant list of strings are accepted. One entry of another type, as
    // in ["A", 3], makes the whole row ordinary. An empty list is still a result, so that row gets
    // a pop-up without titles.
    if (values.typeId() == QMetaType::QStringList)
        return values.toStringList();
    if (values.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList titles;
    for (const QVariant& title : values.toList()) {
        if (title.typeId() != QMetaType::QString)
            return std::nullopt;
        titles.append(title.toString());
    }
    return titles;
}

void PopupTableColumn::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<QStringList> titles = dataCellForRow(index.row());
    if (!titles) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    // Fills in the model's text, icon and font, so the clearing below must come after it.
    initStyleOption(&cell, index);
    QStyle* style = styleOf(cell);
    // The cell's background, selection and focus, without its own text.
    cell.text.clear();
    cell.icon = QIcon();
    cell.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration
                       | QStyleOptionViewItem::HasCheckIndicator);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    bool ok = false;
    // A missing or unreadable value converts to 0, so without the flag the first title would
    // appear as chosen. An index out of range leaves the box blank.
    const int chosen = recordForRow(index.row()).value(kValueKey).toInt(&ok);
    QStyleOptionComboBox box;
    box.rect = option.rect;
    // Only these two states are passed on; selection and focus were already drawn with the cell's
    // background.
    box.state = option.state & (QStyle::State_Enabled | QStyle::State_Active);
    box.palette = option.palette;
    box.direction = option.direction;
    box.fontMetrics = QFontMetrics(cell.font);
    box.frame = false;
    box.editable = false;
    if (ok && chosen >= 0 && chosen < titles->size())
        box.currentText = titles->at(chosen);
    painter->save();
    // The box's label is drawn with the painter's font, so the cell's font has to be set here as
    // well as in the metrics.
    painter->setFont(cell.font);
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, cell.widget);
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, cell.widget);
    painter->restore();
}

QSize PopupTableColumn::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize plain = QStyledItemDelegate::sizeHint(option, index);
    const std::optional<QStringList> titles = dataCellForRow(index.row());
    if (!titles)
        return plain;
    const QFontMetrics metrics(option.font);
    // Measured over all titles, not just the chosen one, so the column need not grow with another
    // choice: widths of 40, 72 and 55 give 72.
    int widest = 0;
    for (const QString& title : *titles)
        widest = std::max(widest, metrics.horizontalAdvance(title));
    QStyleOptionComboBox box;
    box.fontMetrics = metrics;
    box.frame = false;
    const QSize popup = styleOf(option)->sizeFromContents(QStyle::CT_ComboBox, &box,
                                                          QSize(widest, metrics.height()), option.widget);
    // Takes the larger of each dimension: 100 by 20 and 90 by 24 give 100 by 24.
    return plain.expandedTo(popup);
}

QWidget* PopupTableColumn::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const std::optional<QStringList> titles = dataCellForRow(index.row());
    if (!titles)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->setFrame(false);
    box->setEditable(false);
    box->setFont(option.font);
    box->addItems(*titles);
    // A choice is final: it goes to the model and the pop-up closes.
    auto* self = const_cast<PopupTableColumn*>(this);
    // The activated signal comes from a user's choice, even of the same entry, and not from
    // setCurrentIndex, so filling the editor commits nothing. The commit must precede the close,
    // after which the view disposes of the box. The cast is needed because the signals are not
    // const.
    connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void PopupTableColumn::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    bool ok = false;
    const int chosen = recordForRow(index.row()).value(kValueKey).toInt(&ok);
    // With -1 the box shows no choice, and setModelData then leaves the model alone.
    box->setCurrentIndex(ok && chosen >= 0 && chosen < box->count() ? chosen : -1);
}

void PopupTableColumn::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An editor closed without a valid choice must not write -1 into the record.
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentIndex(), Qt::EditRole);
}

bool PopupTableColumn::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // One click opens the menu, as on a pop-up button.
    if (event->type() == QEvent::MouseButtonRelease && index.column() == m_column
        && (model->flags(index) & Qt::ItemIsEditable)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())
            && dataCellForRow(index.row())) {
            // The call below runs later from the event loop, when the table may be gone or the row
            // removed; both handles notice that, where a plain pointer and index would dangle.
            QPointer<QTableView> table = m_tableView;
            const QPersistentModelIndex cell(index);
            // Queued so that the view finishes handling this mouse release before the editor opens
            // over the cell.
            QMetaObject::invokeMethod(
                m_tableView,
                [table, cell] {
                    if (!table || !cell.isValid())
                        return;
                    table->edit(cell);
                    // The view creates the editor during edit() and returns it as the cell's
                    // widget. If editing was refused or the row has become ordinary, the cast
                    // gives null and no menu opens.
                    if (auto* box = qobject_cast<QComboBox*>(table->indexWidget(cell)))
                        box->showPopup();
                },
                Qt::QueuedConnection);
            // The release counts as handled, so the base does not act on it too.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

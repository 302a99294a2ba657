#include "editors/ColorSelectWindowController.h"

#include "editors/EditorsKeys.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"
#include "platform/Pasteboard.h"
#include "platform/PropertyList.h"
#include "platform/UiServices.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

enum Column { kColorColumn = 0, kNameColumn = 1, kDeleteColumn = 2 };

const QString kIndexSetClass = QStringLiteral("NSIndexSet");
const QString kIndexesKey = QStringLiteral("indexes");

using platform::localized;

qint64 storedComponent(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    if (!foundation::isNumber(value))
        return 0;
    return std::clamp<qint64>(foundation::integerValue(value), 0, 255);
}

} // namespace

namespace editors {

// The saved colours as the list shows them: the colour, the name (editable)
// and the delete button; rows are moved by dragging them within the list.
class SaveListModel : public QAbstractTableModel {
public:
    explicit SaveListModel(ColorSelectWindowController* dialog) : QAbstractTableModel(dialog), m_dialog(dialog) {}

    // The dialog is going: its list's editor, torn down after it, may still
    // commit a name, which must then change nothing.
    void detach()
    {
        beginResetModel();
        m_dialog = nullptr;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_dialog ? 0 : int(m_dialog->m_allSaveListArray.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const auto& entry = m_dialog->m_allSaveListArray[index.row()];
        switch (index.column()) {
        case kColorColumn:
            if (role == Qt::BackgroundRole) {
                // Stored values are shown in the space of the book open now.
                const RGBColor rgb{quint16(entry.red), quint16(entry.green), quint16(entry.blue)};
                return TKRUtils::colorWithColorSpace(m_dialog->m_workingColorSpace, rgb).toQColor();
            }
            break;
        case kNameColumn:
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return entry.name;
            break;
        default:
            if (role == Qt::DecorationRole) {
                static const QIcon closeIcon(QStringLiteral(":/images/close_on.png"));
                return closeIcon;
            }
            break;
        }
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!m_dialog || !index.isValid() || index.column() != kNameColumn || role != Qt::EditRole)
            return false;
        if (!m_dialog->renameSaveListRow(index.row(), value.toString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        if (index.column() == kNameColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {platform::pasteboardMimeType(kListTableViewItemDragging)}; }

    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        QList<int> rows;
        for (const QModelIndex& index : indexes)
            if (index.isValid() && !rows.contains(index.row()))
                rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        QVariantList archived;
        for (int row : rows)
            archived.append(qint64(row));
        platform::ArchiveEncoder encoder(kIndexSetClass);
        encoder.encodeValue(kIndexesKey, archived);
        auto* data = new QMimeData;
        data->setData(mimeTypes().constFirst(), encoder.encodedData());
        return data;
    }

    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const override
    {
        return data && action == Qt::MoveAction && data->hasFormat(mimeTypes().constFirst());
    }

    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) override
    {
        if (!m_dialog || !canDropMimeData(data, action, row, 0, parent))
            return false;
        // A drop always lands between rows: above the row under the pointer.
        if (row < 0)
            row = parent.isValid() ? parent.row() : rowCount();
        const auto decoder = platform::ArchiveDecoder::fromData(data->data(mimeTypes().constFirst()), {kIndexSetClass});
        if (!decoder)
            return false;
        QList<int> rows;
        for (const QVariant& value : decoder->decodeValue(kIndexesKey).toList()) {
            if (!foundation::isNumber(value))
                return false;
            const qint64 dragged = foundation::integerValue(value);
            if (dragged < 0 || dragged >= rowCount())
                return false;
            rows.append(int(dragged));
        }
        if (rows.isEmpty())
            return false;
        m_dialog->moveSaveListRows(rows, row);
        return true;
    }

    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    ColorSelectWindowController* m_dialog;
};

} // namespace editors

ColorSelectWindowController::~ColorSelectWindowController()
{
    m_saveListModel->detach();
}

QList<ColorSelectWindowController::SavedColor>
ColorSelectWindowController::savedColorsFromPropertyList(const QVariant& root)
{
    QList<SavedColor> colors;
    if (root.typeId() != QMetaType::QVariantList)
        return colors;
    for (const QVariant& item : root.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = item.toMap();
        const QVariant name = entry.value(QStringLiteral("name"));
        colors.append({name.typeId() == QMetaType::QString ? name.toString() : QString(),
                       storedComponent(entry, QStringLiteral("red")), storedComponent(entry, QStringLiteral("green")),
                       storedComponent(entry, QStringLiteral("blue"))});
    }
    return colors;
}

void ColorSelectWindowController::setUpSaveList()
{
    m_saveListModel = new editors::SaveListModel(this);
    m_listTableView->setModel(m_saveListModel);
    m_listTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listTableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_listTableView->setDragDropMode(QAbstractItemView::InternalMove);
    m_listTableView->setDragEnabled(true);
    m_listTableView->setAcceptDrops(true);
    m_listTableView->setDropIndicatorShown(true);
    m_listTableView->setDragDropOverwriteMode(false);
    m_listTableView->setShowGrid(false);
    m_listTableView->horizontalHeader()->hide();
    m_listTableView->verticalHeader()->hide();
    m_listTableView->verticalHeader()->setDefaultSectionSize(20);
    m_listTableView->horizontalHeader()->setSectionResizeMode(kColorColumn, QHeaderView::Fixed);
    m_listTableView->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_listTableView->horizontalHeader()->setSectionResizeMode(kDeleteColumn, QHeaderView::Fixed);
    m_listTableView->setColumnWidth(kColorColumn, 20);
    m_listTableView->setColumnWidth(kDeleteColumn, 20);
    m_listTableView->viewport()->installEventFilter(this);
    connect(m_listTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_selectingProgrammatically)
            return;
        const QModelIndexList rows = m_listTableView->selectionModel()->selectedRows();
        if (rows.size() == 1)
            applySaveListRow(rows.constFirst().row());
    });
}

bool ColorSelectWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The delete button of a row: a press on it deletes that row and does not
    // select it.
    if (watched == m_listTableView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_listTableView->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && index.isValid() && index.column() == kDeleteColumn) {
            deleteButton(index.row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ColorSelectWindowController::readSaveList()
{
    const std::optional<QVariantList> stored = TKRUtils::colorInfo();
    m_allSaveListArray = stored ? savedColorsFromPropertyList(*stored) : QList<SavedColor>();
    reloadSaveList();
}

QStringList ColorSelectWindowController::saveListNames() const
{
    QStringList names;
    for (const SavedColor& entry : m_allSaveListArray)
        names.append(entry.name);
    return names;
}

void ColorSelectWindowController::saveSaveList() const
{
    QVariantList root;
    for (const SavedColor& entry : m_allSaveListArray)
        root.append(QVariantMap{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("red"), entry.red},
                                {QStringLiteral("green"), entry.green},
                                {QStringLiteral("blue"), entry.blue}});
    // A failed write is not reported: the list in the window keeps the change.
    platform::PropertyList::writeFile(TKRUtils::colorInfoPlistPath(), root);
}

void ColorSelectWindowController::reloadSaveList()
{
    m_saveListModel->reload();
}

void ColorSelectWindowController::clearSaveListSelection()
{
    m_selectingProgrammatically = true;
    m_listTableView->clearSelection();
    m_selectingProgrammatically = false;
}

void ColorSelectWindowController::saveFullColor()
{
    clearSaveListSelection();
    const QStringList names = saveListNames();
    const QString untitled = localized("STR_COLOR_SAVE_NAME_UNTITLED");
    QString name = untitled;
    for (qint64 number = 1; names.contains(name); ++number)
        name = foundation::TextFormat::format(QStringLiteral("%@%ld"),
                                              {foundation::TextFormat::Argument::ofText(untitled),
                                               foundation::TextFormat::Argument::ofInteger(number)})
                   .value_or(untitled + QString::number(number));
    m_allSaveListArray.append({name, m_colorRGB.selectColorRed(), m_colorRGB.selectColorGreen(),
                               m_colorRGB.selectColorBlue()});
    saveSaveList();
    reloadSaveList();
    const QModelIndex nameCell = m_saveListModel->index(int(m_allSaveListArray.size()) - 1, kNameColumn);
    if (isVisible()) {
        m_listTableView->scrollTo(nameCell);
        m_listTableView->edit(nameCell);
    }
}

bool ColorSelectWindowController::renameSaveListRow(int row, const QString& name)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return false;
    for (int other = 0; other < m_allSaveListArray.size(); ++other)
        if (other != row && m_allSaveListArray[other].name == name)
            return false;
    m_allSaveListArray[row].name = name;
    saveSaveList();
    return true;
}

void ColorSelectWindowController::deleteButton(int row)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return;
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = localized("STR_COMMON_TITLE");
    request.message = foundation::TextFormat::format(localized("STR_COLOR_SAVE_DELETE"),
                                                     {foundation::TextFormat::Argument::ofText(
                                                         m_allSaveListArray[row].name)})
                          .value_or(m_allSaveListArray[row].name);
    request.buttons = {localized("STR_WARNING_NOT_SAVE_PROJECT_YES_BTN"),
                       localized("STR_WARNING_NOT_SAVE_PROJECT_NO_BTN")};
    request.style = platform::AlertStyle::Warning;
    if (ui->alert(request).button != 0)
        return;
    m_allSaveListArray.removeAt(row);
    saveSaveList();
    clearSaveListSelection();
    reloadSaveList();
}

void ColorSelectWindowController::moveSaveListRows(const QList<int>& rows, int dropRow)
{
    QList<int> moving;
    for (int row : rows)
        if (row >= 0 && row < m_allSaveListArray.size() && !moving.contains(row))
            moving.append(row);
    if (moving.isEmpty())
        return;
    dropRow = std::clamp(dropRow, 0, int(m_allSaveListArray.size()));
    QList<SavedColor> moved;
    QList<SavedColor> staying;
    int before = 0;
    for (int row = 0; row < m_allSaveListArray.size(); ++row) {
        if (moving.contains(row)) {
            if (row < dropRow)
                ++before;
            continue;
        }
        staying.append(m_allSaveListArray[row]);
    }
    for (int row : moving)
        moved.append(m_allSaveListArray[row]);
    int at = dropRow - before;
    for (const SavedColor& entry : moved)
        staying.insert(at++, entry);
    m_allSaveListArray = staying;
    saveSaveList();
    reloadSaveList();
}

void ColorSelectWindowController::selectSaveListRow(int row)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return;
    m_selectingProgrammatically = true;
    m_listTableView->selectRow(row);
    m_selectingProgrammatically = false;
    applySaveListRow(row);
}

void ColorSelectWindowController::applySaveListRow(int row)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return;
    const SavedColor& entry = m_allSaveListArray[row];
    m_colorRGB.setSelectColorRed(entry.red, entry.green, entry.blue);
    m_selectedColor = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB);
    showSelectedColorOnTab(m_tabView->currentIndex());
    showColorInFields();
    showColorInSwatch();
    postSelectedColorNotification();
}

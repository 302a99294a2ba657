/*
 * Keeps the dialog's list of saved colours and its file in step. m_allSaveListArray is the one
 * copy in memory: SaveListModel reads its rows straight from it and hands renames and moves back
 * to the dialog. Saving, renaming, deleting and moving each change the array first and then
 * rewrite the whole file through saveSaveList; all but a rename also reload the model.
 * setUpSaveList has to run before anything that touches the model, since m_saveListModel is used
 * without a null test. A row given to applySaveListRow becomes the dialog's colour and is posted.
 */
#include "editors/ColorSelectWindowController.h"

#include "editors/EditorsKeys.h"
#include "editors/ListTableView.h"
#include "foundation/TextValues.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"

#include <QIcon>
#include <QMimeData>

#include <algorithm>

namespace {

// The values are the model's column numbers, and SaveListModel passes 3 as its column count, so a
// new column has to change both.
enum Column { kColorColumn = 0, kNameColumn = 1, kDeleteColumn = 2 };

using platform::localized;

qint64 storedComponent(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    if (!foundation::isNumber(value))
        return 0;
    // The clamp works on qint64, before any narrowing: a stored 65536 becomes 255 and cannot wrap
    // to 0 in the quint16 casts of SaveListModel::data.
    return std::clamp<qint64>(foundation::integerValue(value), 0, 255);
}

} // namespace

namespace editors {

// The saved colours as the list shows them: the colour, the name (editable)
// and the delete button; rows are moved by dragging them within the list.
class SaveListModel : public ListTableModel {
public:
    explicit SaveListModel(ColorSelectWindowController* dialog)
        : ListTableModel(dialog, 3, kNameColumn), m_dialog(dialog)
    {
    }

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
                // Made on the first request for a decoration and then shared by all rows; a pixmap
                // needs the running application, so it cannot be a constant at file level.
                static const QIcon closeIcon(foundation::uiPixmap(QStringLiteral("close_on")));
                return closeIcon;
            }
            break;
        }
        return {};
    }

protected:
    int listSize() const override { return int(m_dialog->m_allSaveListArray.size()); }
    bool renameRow(int row, const QString& name) override { return m_dialog->renameSaveListRow(row, name); }
    void moveListRows(const QList<int>& rows, int dropRow) override { m_dialog->moveSaveListRows(rows, dropRow); }

private:
    ColorSelectWindowController* m_dialog;
};

} // namespace editors

ColorSelectWindowController::~ColorSelectWindowController()
{
    // The model reads m_allSaveListArray through a plain pointer to this dialog, and the members
    // are destroyed as soon as this body ends. The model therefore has to be detached here, while
    // the array still exists.
    m_saveListModel->detach();
}

QList<ColorSelectWindowController::SavedColor>
ColorSelectWindowController::savedColorsFromPropertyList(const QVariant& root)
{
    QList<SavedColor> colors;
    if (root.typeId() != QMetaType::QVariantList)
        return colors;
    for (const QVariant& item : root.toList()) {
        // Kept entries stay in file order, but rows count only those kept: a map, a number and a
        // map give rows 0 and 1.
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
    m_listTableView->setUpSavedEntryList(
        m_saveListModel, kNameColumn, kDeleteColumn, [this](int row) { deleteButton(row); },
        [this](int row) { applySaveListRow(row); });
}

void ColorSelectWindowController::readSaveList()
{
    // No stored list gives an empty one; either way the list in memory is replaced, not added to.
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
    // The keys must be those savedColorsFromPropertyList reads, or the colours come back as 0 and
    // the names empty.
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
    m_listTableView->clearSelectionQuietly();
}

void ColorSelectWindowController::saveFullColor()
{
    clearSaveListSelection();
    // The name is chosen against the rows already there, so this has to come before the append.
    const QString name = ListTableView::untitledName(localized("STR_COLOR_SAVE_NAME_UNTITLED"), saveListNames());
    m_allSaveListArray.append({name, m_colorRGB.selectColorRed(), m_colorRGB.selectColorGreen(),
                               m_colorRGB.selectColorBlue()});
    saveSaveList();
    reloadSaveList();
    // Taken after the reload, when the model knows the new last row: with four colours that is row
    // 3.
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
    // The row itself is left out of the comparison, so confirming an unchanged name succeeds and
    // writes the file again.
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
    if (!ListTableView::askToDeleteRow(QStringLiteral("STR_COLOR_SAVE_DELETE"), m_allSaveListArray[row].name))
        return;
    m_allSaveListArray.removeAt(row);
    saveSaveList();
    // The rows below move up by one: after row 1 of 3 is deleted, the former row 2 is row 1, and a
    // selection kept by number would mark another colour.
    clearSaveListSelection();
    reloadSaveList();
}

void ColorSelectWindowController::moveSaveListRows(const QList<int>& rows, int dropRow)
{
    // When moveRows reports no change, neither the file nor the view is touched.
    if (!ListTableView::moveRows(m_allSaveListArray, rows, dropRow))
        return;
    saveSaveList();
    reloadSaveList();
}

void ColorSelectWindowController::selectSaveListRow(int row)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return;
    m_listTableView->selectRowQuietly(row);
    applySaveListRow(row);
}

void ColorSelectWindowController::applySaveListRow(int row)
{
    if (row < 0 || row >= m_allSaveListArray.size())
        return;
    const SavedColor& entry = m_allSaveListArray[row];
    // m_colorRGB comes first because m_selectedColor is derived from it, and the notification
    // comes last, when both colours, the fields and the swatch already agree.
    m_colorRGB.setSelectColorRed(entry.red, entry.green, entry.blue);
    m_selectedColor = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_colorRGB);
    showSelectedColorOnTab(m_tabView->currentIndex());
    showColorInFields();
    showColorInSwatch();
    postSelectedColorNotification();
}

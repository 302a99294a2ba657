/*
 * Keeps a named list of saved settings for each tab and applies an entry to the effect when it is
 * chosen. m_settings holds the lists of the tabs, while m_saveListEntries is a working copy for
 * the tab showing, which the list model reads directly. A change is made in the working copy, then
 * saveSaveList puts it into m_settings and the file, and the model is reloaded when rows come, go
 * or move. A rename lasts over several events, so its tab, row and editor are remembered until it
 * is committed, abandoned or finished by finishRenameUnderWay.
 */
#include "editors/ImageEffectWindowController.h"

#include "editors/ColorSelectButton.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/UiPictures.h"
#include "model/objects/ImageEffectSettings.h"
#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

enum EffectSaveListColumn { kEffectNameColumn = 0, kEffectDeleteColumn = 1 };

} // namespace

namespace editors {

// The saved settings of the tab showing: the name (editable) and the delete
// button; rows are moved by dragging them within the list.
class ImageEffectSaveListModel : public ListTableModel {
public:
    explicit ImageEffectSaveListModel(ImageEffectWindowController* window)
        : ListTableModel(window, 2, kEffectNameColumn), m_window(window)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index can be older than the last change to the list; the row test keeps such a one
        // from reading past the entries.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (index.column() == kEffectNameColumn) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return m_window->m_saveListEntries[index.row()].value(objects::kImageEffectEntryName);
        } else if (role == Qt::DecorationRole) {
            // Built on the first request and shared afterwards. A pixmap needs the application
            // object, which does not exist yet when globals are set up.
            static const QIcon closeIcon(foundation::uiPixmap(QStringLiteral("close_on")));
            return closeIcon;
        }
        return {};
    }

protected:
    int listSize() const override { return int(m_window->m_saveListEntries.size()); }
    bool renameRow(int row, const QString& name) override { return m_window->renameSaveListRow(row, name); }
    void moveListRows(const QList<int>& rows, int dropRow) override { m_window->moveSaveListRows(rows, dropRow); }

private:
    // Not owned. The entries live in the window, so the model must not read them once the window's
    // members are gone.
    ImageEffectWindowController* m_window;
};

// The name editor of the list: typing in it marks a rename as under way;
// Escape abandons it.
class ImageEffectNameDelegate : public QStyledItemDelegate {
public:
    ImageEffectNameDelegate(QObject* parent, std::function<void(QLineEdit*, int)> began)
        : QStyledItemDelegate(parent), m_began(std::move(began))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const int row = index.row();
            // The editor is the context object, so the connection ends with it. textEdited reports
            // typing only: opening the editor and leaving it again does not count as a rename.
            connect(line, &QLineEdit::textEdited, line, [began = m_began, line, row] { began(line, row); });
        }
        return editor;
    }

private:
    std::function<void(QLineEdit*, int)> m_began;
};

} // namespace editors

ImageEffectWindowController::~ImageEffectWindowController()
{
    m_colorObserver.reset();
    // Done while m_saveListEntries still exists, since the model reads it through its window
    // pointer and must not do so later in the destruction.
    m_saveListModel->detach();
}

void ImageEffectWindowController::buildSaveList(QBoxLayout* column)
{
    m_listTableView = new ListTableView(this);
    m_saveListModel = new editors::ImageEffectSaveListModel(this);
    auto* delegate = new editors::ImageEffectNameDelegate(m_listTableView, [this](QLineEdit* editor, int row) {
        // The first keystroke fixes the tab and row. Later ones refresh only the editor pointer,
        // so the rename stays tied to the place where it began.
        if (!m_renameUnderWay) {
            m_renameUnderWay = true;
            m_renameTab = currentTab();
            m_renameRow = row;
        }
        m_renameEditor = editor;
    });
    m_listTableView->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Escape closes the editor with RevertModelCache. If nothing was typed there is no
                // rename to abandon, and the entry is not applied again.
                if (hint == QAbstractItemDelegate::RevertModelCache && m_renameUnderWay)
                    renameAbandoned(m_renameRow);
            });
    m_listTableView->setUpSavedEntryList(
        m_saveListModel, kEffectNameColumn, kEffectDeleteColumn, [this](int row) { deleteButton(row); },
        [this](int row) { applySaveListEntry(row); });
    m_listTableView->setMinimumWidth(160);
    column->addWidget(m_listTableView, 1);
    m_saveButton = new QPushButton(this);
    connect(m_saveButton, &QPushButton::clicked, this, &ImageEffectWindowController::clickSaveButton);
    column->addWidget(m_saveButton);
}

void ImageEffectWindowController::readSaveLists()
{
    // A missing file gives empty lists, a damaged one too; the first save
    // writes a new one.
    m_settings = TKRUtils::imageEffects().value_or(QVariantMap());
}

// Drops a rename under way and replaces the entries that m_renameRow points into, so
// finishRenameUnderWay has to run before this if the typed name is to be kept.
void ImageEffectWindowController::setSaveList()
{
    m_renameUnderWay = false;
    m_renameEditor.clear();
    m_saveListEntries = objects::imageEffectSettingsEntries(m_settings, currentTab());
    m_saveListModel->reload();
    clearSaveListSelection();
}

// Empties only the working copy. m_settings and the file keep their lists, and setSaveList brings
// the current tab's back.
void ImageEffectWindowController::clearSaveListNames()
{
    m_saveListEntries.clear();
    m_saveListModel->reload();
}

void ImageEffectWindowController::saveSaveList() { saveSaveList(currentTab(), m_saveListEntries); }

// Replaces one tab's list in m_settings, then writes the lists of the other tabs along with it, as
// the file holds them together. The tab is a parameter because a rename may belong to a tab other
// than the current one.
void ImageEffectWindowController::saveSaveList(int tab, const QList<QVariantMap>& entries)
{
    QVariantList list;
    for (const QVariantMap& entry : entries)
        list.append(entry);
    m_settings.insert(objects::imageEffectSettingsKeys().at(std::size_t(tab)), list);
    // A failed write is not reported: the list in the window keeps the change.
    platform::PropertyList::writeFile(TKRUtils::imageEffectPlistPath(), m_settings);
}

// One name per entry in list order, so a position is a row number, which deleteButton relies on.
// An entry without a name gives an empty string and does not shift the rest.
QStringList ImageEffectWindowController::saveListNames() const
{
    QStringList names;
    for (const QVariantMap& entry : m_saveListEntries)
        names.append(entry.value(objects::kImageEffectEntryName).toString());
    return names;
}

void ImageEffectWindowController::clearSaveListSelection()
{
    m_listTableView->clearSelectionQuietly();
}

// Gives -1 both for no selection and for several selected rows.
int ImageEffectWindowController::selectedSaveListRow() const
{
    const QModelIndexList rows = m_listTableView->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.constFirst().row() : -1;
}

QVariantMap ImageEffectWindowController::currentImageEffectDic() const
{
    return objects::imageEffectSettingsEntry(*m_effect, currentTab());
}

void ImageEffectWindowController::clickSaveButton()
{
    // A refused entry ends the save before anything is added to the list.
    if (!commitPendingEntry())
        return;
    clearSaveListSelection();
    QVariantMap entry = currentImageEffectDic();
    entry.insert(objects::kImageEffectEntryName,
                 ListTableView::untitledName(platform::localized("STR_EFFECT_SAVE_NAME_UNTITLED"), saveListNames()));
    m_saveListEntries.append(entry);
    // Stored before the name is edited, so pressing Escape in the editor still leaves a saved
    // entry under its untitled name.
    saveSaveList();
    m_saveListModel->reload();
    // The new row is the last one: with three entries it is row 2.
    const QModelIndex nameCell = m_saveListModel->index(int(m_saveListEntries.size()) - 1, kEffectNameColumn);
    if (isVisible()) {
        m_listTableView->scrollTo(nameCell);
        m_listTableView->edit(nameCell);
        // edit() gives the focus to the name editor, which is how it is found here. With its text
        // selected, typing replaces the untitled name.
        if (auto* editor = qobject_cast<QLineEdit*>(focusWidget()))
            editor->selectAll();
    }
}

// True only when the name was stored. A name already in the list is refused, and that includes the
// row's own present name, so confirming an unchanged name writes nothing.
bool ImageEffectWindowController::renameSaveListRow(int row, const QString& name)
{
    // A rename that began in another tab's list was finished when the tab changed.
    if (m_renameUnderWay && m_renameTab != currentTab())
        return false;
    m_renameUnderWay = false;
    m_renameEditor.clear();
    if (row < 0 || row >= m_saveListEntries.size() || saveListNames().contains(name))
        return false;
    m_saveListEntries[row].insert(objects::kImageEffectEntryName, name);
    saveSaveList();
    return true;
}

void ImageEffectWindowController::renameAbandoned(int row)
{
    m_renameUnderWay = false;
    m_renameEditor.clear();
    // The old name stays and the row's entry is applied again.
    selectSaveListRow(row);
}

// Stores the typed name under m_renameTab, not the current tab. m_saveListEntries must still be
// that tab's list when this runs, or another tab's entries would be saved under its key.
void ImageEffectWindowController::finishRenameUnderWay(const QString& typed)
{
    if (!m_renameUnderWay)
        return;
    // Lowered first, so an editor that closes afterwards finds no rename to abandon and does not
    // apply the entry.
    m_renameUnderWay = false;
    m_renameEditor.clear();
    if (m_renameTab < 0 || m_renameTab >= kTabCount || m_renameRow < 0 || m_renameRow >= m_saveListEntries.size())
        return;
    if (saveListNames().contains(typed))
        return;
    m_saveListEntries[m_renameRow].insert(objects::kImageEffectEntryName, typed);
    saveSaveList(m_renameTab, m_saveListEntries);
}

void ImageEffectWindowController::deleteButton(int row)
{
    if (row < 0 || row >= m_saveListEntries.size())
        return;
    // Asked before anything changes; a refusal leaves the list and the file as they were.
    if (!ListTableView::askToDeleteRow(QStringLiteral("STR_EFFECT_SAVE_DELETE"), saveListNames().at(row)))
        return;
    m_saveListEntries.removeAt(row);
    saveSaveList();
    clearSaveListSelection();
    m_saveListModel->reload();
}

void ImageEffectWindowController::moveSaveListRows(const QList<int>& rows, int dropRow)
{
    if (!ListTableView::moveRows(m_saveListEntries, rows, dropRow))
        return;
    saveSaveList();
    m_saveListModel->reload();
}

void ImageEffectWindowController::selectSaveListRow(int row)
{
    if (row < 0 || row >= m_saveListEntries.size())
        return;
    m_listTableView->selectRowQuietly(row);
    applySaveListEntry(row);
}

void ImageEffectWindowController::applySaveListEntry(int row)
{
    if (row < 0 || row >= m_saveListEntries.size())
        return;
    const int tab = currentTab();
    objects::setEffectFromSettingsEntry(*m_effect, m_saveListEntries[row], tab);
    // The entry takes the place of whatever was being typed, so the pending field is forgotten
    // before the values are shown.
    m_pendingField.clear();
    showAllValues();
    showEnableCheckBox(tab);
    if (tab == ImageEffect::Tone) {
        // The entry's hue and chroma belong to the sepia state it sets.
        resetSepiaSlots();
        // Slot 1 is filled when toneColorUnify is set, otherwise slot 0. The reset runs first so
        // that this pair is what remains in the chosen slot.
        m_sepiaSlots[m_effect->toneColorUnify() ? 1 : 0] = {float(m_effect->toneColorTone()),
                                                            float(m_effect->toneColorColor())};
    }
    postImageEffect();
}

/*
 * Lets the user pick one layout set and rename or delete the custom ones. Names and records sit in
 * two parallel lists with one entry per table row, the separator included, so each insertion or
 * removal must touch both at the same index. The list model reads the names straight from the
 * window and passes edits back to it, and each change ends in reloadTable(). setSaveList() fills
 * the lists before the window is run, and selectListDict() gives the chosen record afterwards.
 */
#include "autolayout/TKRAutolayoutSetWindowController.h"

#include "editors/ListTableView.h"
#include "foundation/UiPictures.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedStrings.h"
#include "platform/SmallFile.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

using platform::localized;

const QString TKRAutolayoutSetWindowController::kSeparatorText = QString(29, QLatin1Char('-'));

namespace autolayout {

// The table's rows as the window holds them: names, with the delete mark
// and editing only below the separator, which cannot be chosen.
class LayoutSetListModel : public ListTableModel {
public:
    explicit LayoutSetListModel(TKRAutolayoutSetWindowController* window)
        : ListTableModel(window, 2, TKRAutolayoutSetWindowController::kNameColumn)
        , m_window(window)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The name list is indexed without a further check below, so a stale index past the last
        // row has to stop here.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const int row = index.row();
        if (index.column() == TKRAutolayoutSetWindowController::kNameColumn) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return m_window->m_saveListNameArray.at(row);
            return {};
        }
        if (role == Qt::DecorationRole && m_window->isCustomRow(row)) {
            static const QIcon closeIcon(foundation::uiPixmap(QStringLiteral("close_on")));
            return closeIcon;
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // With no flags at all the separator can be neither selected nor edited; preset rows stay
        // selectable but get no edit flag.
        if (!m_window->isSelectableRow(index.row()))
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == TKRAutolayoutSetWindowController::kNameColumn && m_window->isCustomRow(index.row()))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

protected:
    int listSize() const override { return int(m_window->m_saveListNameArray.size()); }
    bool renameRow(int row, const QString& name) override
    {
        // The typed name is only queued here. Returning false leaves the cell's old text until the
        // window has done the rename and reloaded the table.
        m_window->requestRename(row, name);
        return false;
    }
    void moveListRows(const QList<int>&, int) override {}

private:
    TKRAutolayoutSetWindowController* m_window;
};

} // namespace autolayout

namespace {

// Whether both paths name one file (names differing only in letter case on a
// volume that does not tell them apart).
bool layoutSetSameFile(const QString& a, const QString& b)
{
    // Inode numbers are unique only within one device, so both values are compared. A path that
    // does not exist fails stat() and counts as a different file.
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

void layoutSetAlert(const char* title, const char* message, const QStringList& buttons)
{
    platform::alertWithButtonKeys(localized(title), localized(message), buttons);
}

} // namespace

TKRAutolayoutSetWindowController::TKRAutolayoutSetWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(localized("STR_AUTO_LAYOUT_SELECT_TITLE"));
    m_tableView = new ListTableView(this);
    m_model = new autolayout::LayoutSetListModel(this);
    m_tableView->setUpSavedEntryList(m_model, kNameColumn, kDeleteColumn, [this](int row) { deleteButton(row); }, {});
    // Sets keep the order they were read in.
    m_tableView->setDragEnabled(false);
    m_tableView->setAcceptDrops(false);
    m_tableView->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tableView->setMinimumSize(320, 240);
    m_okButton = new QPushButton(localized("STR_COMMON_OK_BTN"), this);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(localized("STR_COMMON_CANCEL_BTN"), this);
    // Push buttons in a dialog are auto-default, so without this Enter would press Cancel while it
    // has the focus instead of OK.
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, [this] { pushOkButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { pushCancelButton(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tableView);
    layout->addLayout(buttons);
}

// The table is a child widget and outlives this class's own members during destruction, so the
// model has to be cut off from the name lists first.
TKRAutolayoutSetWindowController::~TKRAutolayoutSetWindowController()
{
    // An editor torn down with the window must not rename anything.
    m_model->detach();
}

bool TKRAutolayoutSetWindowController::isCustomRow(int row) const
{
    // The upper bound also covers a window that has not been filled yet: the separator index is 0
    // then, but there are no rows.
    return row > m_separatorIndex && row < m_saveListNameArray.size();
}

bool TKRAutolayoutSetWindowController::isSelectableRow(int row) const
{
    return row >= 0 && row < m_saveListNameArray.size() && row != m_separatorIndex;
}

// Splits the sets in one pass, keeping the order within each group. Custom A, preset B, custom C
// become the rows B, separator, A, C with the separator index at 1; without presets the separator
// is row 0.
void TKRAutolayoutSetWindowController::setSaveList(const QList<autolayout::LayoutSetRecord>& sets)
{
    m_tableView->clearSelectionQuietly();
    m_saveListNameArray.clear();
    m_saveListArray.clear();
    QList<autolayout::LayoutSetRecord> others;
    for (const autolayout::LayoutSetRecord& set : sets) {
        if (set.type == autolayout::kLayoutSetPreset) {
            m_saveListNameArray.append(set.name);
            m_saveListArray.append(set);
        } else {
            others.append(set);
        }
    }
    m_separatorIndex = m_saveListNameArray.size();
    m_saveListNameArray.append(kSeparatorText);
    // The empty record keeps both lists the same length, so a row number is valid in either.
    m_saveListArray.append(std::nullopt);
    for (const autolayout::LayoutSetRecord& set : others) {
        m_saveListNameArray.append(set.name);
        m_saveListArray.append(set);
    }
    reloadTable();
}

std::optional<autolayout::LayoutSetRecord> TKRAutolayoutSetWindowController::selectListDict() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    // No selection, several rows or the separator all give no set, which pushOkButton() takes as
    // nothing chosen.
    if (rows.size() != 1 || !isSelectableRow(rows.constFirst().row()))
        return std::nullopt;
    return m_saveListArray.at(rows.constFirst().row());
}

void TKRAutolayoutSetWindowController::pushOkButton()
{
    // The window stays open after the warning, so a result of 1 means that selectListDict() had a
    // set to give.
    if (!selectListDict()) {
        layoutSetAlert("STR_COMMON_TITLE", "STR_AUTO_LAYOUT_SELECT_WARNING", {QStringLiteral("STR_COMMON_OK_BTN")});
        return;
    }
    done(1);
}

void TKRAutolayoutSetWindowController::pushCancelButton() { done(0); }

void TKRAutolayoutSetWindowController::deleteButton(int row)
{
    if (!isCustomRow(row))
        return;
    if (!ListTableView::askToDeleteRow(QStringLiteral("STR_AUTO_LAYOUT_DELETE"), m_saveListNameArray.at(row),
                                       QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_NO_BTN")))
        return;
    // The record can be dereferenced because a custom row is never the separator, the one row
    // without a record.
    const QString path = m_saveListArray.at(row)->filePath;
    if (QFileInfo::exists(path))
        QFile::remove(path);
    // The removed row lies below the separator, so the separator index stays right.
    m_saveListNameArray.removeAt(row);
    m_saveListArray.removeAt(row);
    m_tableView->clearSelectionQuietly();
    reloadTable();
}

void TKRAutolayoutSetWindowController::requestRename(int row, const QString& name)
{
    // The name is remembered because the row number alone may point to another set by the time the
    // queued call runs; if the text there differs, the rename is dropped.
    const QString before = row >= 0 && row < m_saveListNameArray.size() ? m_saveListNameArray.at(row) : QString();
    QMetaObject::invokeMethod(
        this,
        [this, row, name, before] {
            // The rows may have changed meanwhile.
            if (row < m_saveListNameArray.size() && m_saveListNameArray.at(row) == before)
                renameRow(row, name);
        },
        Qt::QueuedConnection);
}

bool TKRAutolayoutSetWindowController::renameRow(int row, const QString& name)
{
    // An unchanged name is in the list too, so ending an edit without typing stops here with no
    // alert. The separator's text is refused the same way.
    if (!isCustomRow(row) || m_saveListNameArray.contains(name))
        return false;
    autolayout::LayoutSetRecord set = *m_saveListArray.at(row);
    const QString oldPath = set.filePath;
    const QString newPath = QFileInfo(oldPath).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".xml");
    // This must be known before writing, since the write creates the new path. It is false when
    // nothing exists there yet.
    const bool sameFile = layoutSetSameFile(oldPath, newPath);
    // The save dialog's checks keep the file inside its folder; whether a set
    // is replaced is asked of the file this rename would write.
    using autolayout::CustomSetName;
    CustomSetName verdict = autolayout::checkCustomSetName(name);
    // Other verdicts stand. Renaming "Trip" to "trip" where letter case does not matter finds an
    // existing file, but it is the set's own, so no replacement is asked about.
    if (verdict == CustomSetName::Exists || verdict == CustomSetName::Accepted)
        verdict = QFileInfo::exists(newPath) && !sameFile ? CustomSetName::Exists : CustomSetName::Accepted;
    if (!autolayout::confirmCustomSetName(verdict))
        return false;

    // A file that cannot be read skips the write, and both failures share one alert. Nothing in
    // the lists has changed up to here.
    const std::optional<QByteArray> text = platform::readSmallFile(oldPath, autolayout::kMaxLayoutSetFileSize);
    if (!text || !platform::writeFileAtomically(newPath, autolayout::renamedLayoutSetText(*text, name))) {
        layoutSetAlert("STR_COMMON_TITLE", "STR_AUTO_SAVE_WRITE_ERROR_MSG", {QStringLiteral("STR_COMMON_OK_BTN")});
        return false;
    }
    // The old file goes only after the new one is written, so a failed write loses nothing. When
    // both paths are one file, removing the old path would delete the text just saved.
    if (!sameFile)
        QFile::remove(oldPath);
    set.name = name;
    set.filePath = newPath;
    m_saveListNameArray[row] = name;
    m_saveListArray[row] = set;
    // A set whose file the new one replaced is gone.
    for (qsizetype other = m_saveListArray.size() - 1; other > m_separatorIndex; --other) {
        if (other != row && m_saveListArray.at(other) && m_saveListArray.at(other)->filePath == newPath) {
            m_saveListNameArray.removeAt(other);
            m_saveListArray.removeAt(other);
        }
    }
    reloadTable();
    return true;
}

void TKRAutolayoutSetWindowController::reloadTable() { m_model->reload(); }

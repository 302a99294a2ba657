/*
 * Runs the modal dialog that links a proof book to the server under a client name and lets the
 * user choose one area per page file. loadWindow fills it once and derives a link state and an
 * approval state from the book and the queue members. makeLinkOptionData builds m_tableData, which
 * the table model reads and changes through setChosenIndex; an edit accepted by the model sets the
 * link state anew against the stored choices. clickOk decides by the two states what to confirm,
 * stores the choices and ends with 1, while a refusal or cancel ends with 0.
 */
#include "server/TKRLinkWindowController.h"

#include "foundation/TextFormat.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "server/ProofAlerts.h"
#include "server/ProofBook.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

using platform::localized;
using Store = TKRConfigurationData;

// Keys of a table row. "itemValues" is used on two levels: in the row it holds a map, and in that
// map it holds the list of area names, next to "value", the index chosen from that list.
const QString kLinkRowName = QStringLiteral("name");
const QString kLinkRowPageID = QStringLiteral("pageID");
const QString kLinkRowItemValues = QStringLiteral("itemValues");
const QString kLinkRowValue = QStringLiteral("value");
const QString kLinkAreaName = QStringLiteral("ProofArea-Name");

// The stored "LinkOption"; empty when the category or the entry is no dictionary.
QVariantMap linkWindowStoredOptions()
{
    const std::optional<QVariantMap> info = Store::sharedInstance().configurationCategoryDictionary(Store::kProofBookInfo);
    if (!info)
        return {};
    const QVariant options = info->value(Store::keyString(Store::ProofBookInfoKey::LinkOption, Store::kProofBookInfo));
    return options.typeId() == QMetaType::QVariantMap ? options.toMap() : QVariantMap();
}

qint64 linkWindowRowValue(const QVariant& row)
{
    // A missing level turns into an empty map and in the end into 0, so an incomplete row reads as
    // its first area.
    return row.toMap().value(kLinkRowItemValues).toMap().value(kLinkRowValue).toLongLong();
}

void linkWindowColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// ---- table model ----

TKRLinkOptionTableModel::TKRLinkOptionTableModel(TKRLinkWindowController& owner)
    : QAbstractTableModel(&owner)
    , m_owner(owner)
{
}

int TKRLinkOptionTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_owner.tableData().size());
}

int TKRLinkOptionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TKRLinkOptionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant row = m_owner.tableData().at(index.row());
    if (index.column() == NameColumn)
        return row.toMap().value(kLinkRowName);
    // The cell gives the chosen index, the same number setData takes back; the area names are
    // handed out by tableView.
    return QVariant::fromValue(quint64(linkWindowRowValue(row)));
}

QVariant TKRLinkOptionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return localized(section == NameColumn ? "STR_LINK_TABLE_PAGE_HEADER" : "STR_LINK_TABLE_AREA_HEADER");
}

Qt::ItemFlags TKRLinkOptionTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ValueColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TKRLinkOptionTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != ValueColumn)
        return false;
    // A value that is no whole number, or an index outside the row's list, leaves the row as it
    // was and tells the view that the edit failed.
    const std::optional<qint64> chosen = server::proofWholeNumber(value);
    if (!chosen || !m_owner.setChosenIndex(index.row(), *chosen))
        return false;
    emit dataChanged(index, index);
    // Has to follow the change of the row, since it compares the rows with the stored choices.
    m_owner.checkLinkOptionData();
    return true;
}

QVariant TKRLinkOptionTableModel::tableView(QTableView*, int itemForTableColumn, int row)
{
    if (itemForTableColumn != ValueColumn || row < 0 || row >= rowCount())
        return {};
    // The inner map with both the chosen index and the area names, which is what a menu for this
    // cell needs.
    return m_owner.tableData().at(row).toMap().value(kLinkRowItemValues);
}

void TKRLinkOptionTableModel::reload()
{
    // The rows live in the window, so the model has nothing of its own to rebuild; the reset makes
    // the view ask for all of them again.
    beginResetModel();
    endResetModel();
}

// ---- window ----

TKRLinkWindowController::TKRLinkWindowController(QWidget* parent)
    : QDialog(parent)
{
    // Only structure and wiring are made here. Texts, states and rows wait for loadWindow, so that
    // they reflect the members as they are when the window is first shown.
    setModal(true);
    setObjectName(QStringLiteral("TKRLinkWindow"));
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_nameLabel = new QLabel(this);
    m_nameText = new QLineEdit(this);
    m_stateLabel = new QLabel(this);
    m_linkLabel = new QLabel(this);
    m_lastUpdateDayLabel = new QLabel(this);
    m_proofreadingLabel = new QLabel(this);
    m_linkOptionLabel = new QLabel(this);
    m_checkLinkBotton = new QCheckBox(this);
    m_okButton = new QPushButton(this);
    m_newLinkButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_tableView = new QTableView(this);
    named(m_nameLabel, "nameLabel");
    named(m_nameText, "nameText");
    named(m_stateLabel, "stateLabel");
    named(m_linkLabel, "linkLabel");
    named(m_lastUpdateDayLabel, "lastUpdateDayLabel");
    named(m_proofreadingLabel, "proofreadingLabel");
    named(m_linkOptionLabel, "linkOptionLabel");
    named(m_checkLinkBotton, "checkLinkBotton");
    named(m_okButton, "okButton");
    named(m_newLinkButton, "newLinkButton");
    named(m_cancelButton, "cancelButton");
    named(m_tableView, "tableView");

    // The model holds a reference to this window and is also its child, so it does not outlive the
    // rows it reads.
    m_model = new TKRLinkOptionTableModel(*this);
    m_tableView->setModel(m_model);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setColumnWidth(TKRLinkOptionTableModel::NameColumn, 180);
    m_tableView->setMinimumHeight(140);
    m_okButton->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_nameText, 0, 1);
    grid->addWidget(m_stateLabel, 1, 0, Qt::AlignTop);
    auto* state = new QVBoxLayout;
    state->addWidget(m_linkLabel);
    state->addWidget(m_lastUpdateDayLabel);
    state->addWidget(m_proofreadingLabel);
    grid->addLayout(state, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newLinkButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_checkLinkBotton);
    layout->addWidget(m_linkOptionLabel);
    layout->addWidget(m_tableView, 1);
    layout->addLayout(buttons);
    resize(480, 420);

    connect(m_okButton, &QPushButton::clicked, this, [this] { clickOk(); });
    connect(m_newLinkButton, &QPushButton::clicked, this, [this] { clickMakeNewLink(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { clickCancel(); });
}

TKRLinkWindowController::~TKRLinkWindowController() = default;

QString TKRLinkWindowController::clientName() const
{
    // Until the window is loaded the field is still empty, so the member answers; afterwards the
    // field does, because the user may have edited it.
    return m_windowLoaded ? m_nameText->text() : m_clientName;
}

bool TKRLinkWindowController::setChosenIndex(int row, qint64 index)
{
    if (row < 0 || row >= m_tableData.size())
        return false;
    QVariantMap entry = m_tableData.at(row).toMap();
    QVariantMap choice = entry.value(kLinkRowItemValues).toMap();
    // The range comes from the row's own list of names: with three areas 0 to 2 are accepted.
    if (index < 0 || index >= choice.value(kLinkRowItemValues).toList().size())
        return false;
    // The maps taken out above are copies, so the change is put back level by level, choice into
    // entry and entry into the table.
    choice.insert(kLinkRowValue, index);
    entry.insert(kLinkRowItemValues, choice);
    m_tableData[row] = entry;
    return true;
}

void TKRLinkWindowController::makeLinkOptionData()
{
    // Cleared even when there is no book, so the reload at the end then shows an empty table.
    m_tableData.clear();
    if (m_book) {
        const QVariantMap stored = linkWindowStoredOptions();
        const TKRSystemValues& texts = TKRSystemValues::sharedInstance();
        // Has no value before the first row, so that a first page with an empty id is not mistaken
        // for a repeat.
        std::optional<QString> lastListed;
        for (int page = 0; page < m_book->pageCount(); ++page) {
            const QVariantList areas = m_book->getProofAreaArray(page);
            // With no area or just one there is nothing to choose, so the page gets no row.
            if (areas.size() <= 1)
                continue;
            const QString pageID = m_book->getPageFileId(page);
            // Pages sharing one file share one choice.
            if (lastListed && pageID.compare(*lastListed, Qt::CaseInsensitive) == 0)
                continue;
            // Compared with the next candidates without regard to case: the ids f1, F1, f2 in this
            // order give two rows, f1 and f2.
            lastListed = pageID;
            const std::optional<qint64> storedIndex = server::proofWholeNumber(stored.value(pageID));
            // A stored index counts only if it fits the present areas. With three areas a stored 2
            // is kept, while 3, -1 or no entry gives 0.
            const qint64 index = storedIndex && *storedIndex >= 0 && *storedIndex < areas.size() ? *storedIndex : 0;
            QVariantList names;
            for (const QVariant& area : areas)
                names.append(texts.stringFromCharset(area.toMap().value(kLinkAreaName).toString()));
            m_tableData.append(QVariantMap{
                {kLinkRowName, texts.stringFromCharset(m_book->dataFileName(page))},
                {kLinkRowPageID, pageID},
                {kLinkRowItemValues, QVariantMap{{kLinkRowValue, index}, {kLinkRowItemValues, names}}},
            });
        }
    }
    m_model->reload();
}

void TKRLinkWindowController::setLinkOptionData()
{
    // Without rows the stored choices stay as they are and are not replaced by an empty
    // dictionary.
    if (m_tableData.isEmpty())
        return;
    // Built from the rows alone; stored entries for pages that have no row are not carried into
    // it.
    QVariantMap options;
    for (const QVariant& row : m_tableData)
        options.insert(row.toMap().value(kLinkRowPageID).toString(), linkWindowRowValue(row));
    Store::sharedInstance().setConfigurationData(options, Store::kProofBookInfo, Store::ProofBookInfoKey::LinkOption);
}

void TKRLinkWindowController::checkLinkOptionData()
{
    // -1 stands for a book without a queue. It stays "not linked" whatever is chosen in the table.
    if (m_bookQueueID == -1)
        return;
    const QVariantMap stored = linkWindowStoredOptions();
    bool changed = false;
    for (const QVariant& row : m_tableData) {
        const QString pageID = row.toMap().value(kLinkRowPageID).toString();
        // A missing entry counts as 0, as in makeLinkOptionData, so a row left on its first area
        // is no change. With nothing stored, choosing index 1 gives Changed; going back to 0 gives
        // UpToDate.
        if (linkWindowRowValue(row) != server::proofWholeNumber(stored.value(pageID)).value_or(0))
            changed = true;
    }
    setLinkState(changed ? LinkState::Changed : LinkState::UpToDate);
}

void TKRLinkWindowController::setLinkState(LinkState state)
{
    // clickOk decides by this member; the label merely mirrors it. Each case sets the colour too,
    // or the red of Changed would stay on.
    m_linkState = state;
    switch (state) {
    case LinkState::NotLinked:
        m_linkLabel->setText(localized("STR_LINK_STATE_NOT_LINKAGE"));
        linkWindowColour(m_linkLabel, Qt::black);
        break;
    case LinkState::Changed:
        m_linkLabel->setText(localized("STR_LINK_STATE_NO_LINKAGE"));
        linkWindowColour(m_linkLabel, Qt::red);
        break;
    case LinkState::UpToDate:
        m_linkLabel->setText(localized("STR_LINK_STATE_LINKAGE"));
        linkWindowColour(m_linkLabel, Qt::black);
        break;
    }
}

void TKRLinkWindowController::setApprovalLine(ApprovalState state, const QString& text)
{
    m_approvalState = state;
    m_proofreadingLabel->setText(text);
    linkWindowColour(m_proofreadingLabel, state == ApprovalState::AllApproved ? QColor(Qt::darkGreen) : QColor(Qt::black));
}

void TKRLinkWindowController::loadWindow()
{
    // exec() calls this and the show event does so again. The flag makes later calls do nothing,
    // which keeps a typed name and the choices made in the table.
    if (m_windowLoaded)
        return;
    m_windowLoaded = true;

    setWindowTitle(localized("STR_LINK_WINDOW_TITLE"));
    m_nameLabel->setText(localized("STR_LINK_CLIENT_NAME_LABEL"));
    m_stateLabel->setText(localized("STR_LINK_STATE_LABEL"));
    m_nameText->setText(m_clientName);

    const bool edited = m_book && m_book->isProofBookEditedFlagForAllPage();
    // Three cases follow: no queue yet, a queue with link data, and a queue id without link data,
    // which is treated as deleted on the server. The new-link button is enabled only in the
    // second.
    if (m_bookQueueID == -1) {
        setLinkState(LinkState::NotLinked);
        m_lastUpdateDayLabel->clear();
        setApprovalLine(ApprovalState::None, QString());
        m_newLinkButton->setEnabled(false);
    } else if (m_isLinkData) {
        // Reordered pages count as a change just as edited ones do.
        const bool moved = m_book && m_book->isProofBookPageSort();
        setLinkState(edited || moved ? LinkState::Changed : LinkState::UpToDate);
        m_newLinkButton->setEnabled(true);
        // A linked book keeps its client name until clickMakeNewLink opens the field again. An
        // empty name stays editable, since clickOk does not accept it.
        if (!m_clientName.isEmpty())
            m_nameText->setEnabled(false);
        m_lastUpdateDayLabel->setText(m_lastUpdateDay);
        const qint64 pages = m_book ? m_book->pageCount() : 0;
        // -1 means that there is no approval count and is sorted out first. Of 8 pages, a count of
        // 8 shows the final text and a count of 3 the counted one.
        if (m_approveCnt == -1) {
            setApprovalLine(ApprovalState::None, QString());
        } else if (m_approveCnt == pages) {
            setApprovalLine(ApprovalState::AllApproved, localized("STR_LINK_FINAL_PROOFREADING"));
        } else {
            using foundation::TextFormat;
            // If the localized pattern cannot be filled in, the plain numbers are shown, such as
            // 3/8.
            const QString text = TextFormat::format(localized("STR_LINK_PROOFREADING"),
                                                    {TextFormat::Argument::ofInteger(m_approveCnt),
                                                     TextFormat::Argument::ofInteger(pages)})
                                     .value_or(QString::number(m_approveCnt) + QLatin1Char('/')
                                               + QString::number(pages));
            setApprovalLine(ApprovalState::Count, text);
        }
    } else {
        setLinkState(edited ? LinkState::Changed : LinkState::UpToDate);
        m_lastUpdateDayLabel->clear();
        m_newLinkButton->setEnabled(false);
        // The approval state carries the deletion to clickOk, which acts on it before it looks at
        // the link state.
        setApprovalLine(ApprovalState::Deleted, localized("STR_LINK_STATE_DEL_LINKAGE"));
    }

    m_checkLinkBotton->setText(localized("STR_LINK_CHECK_BOX_AUTO_LINK"));
    // Starts cleared and does not show the stored value; the last path of clickOk stores whatever
    // is ticked here.
    m_checkLinkBotton->setChecked(false);
    m_linkOptionLabel->setText(localized("STR_LINK_OPTION_LBL"));
    m_okButton->setText(localized("STR_LINK_LINKAGE_BTN"));
    m_newLinkButton->setText(localized("STR_LINK_NEW_LINKAGE_BTN"));
    m_cancelButton->setText(localized("STR_LINK_CANCEL_BTN"));

    makeLinkOptionData();
    new PopupTableColumn(m_tableView, TKRLinkOptionTableModel::ValueColumn);
}

int TKRLinkWindowController::exec()
{
    loadWindow();
    return QDialog::exec();
}

void TKRLinkWindowController::showEvent(QShowEvent* event)
{
    // Covers a dialog opened without exec(), and runs before the base class handles the event, so
    // the contents are there when it appears.
    loadWindow();
    QDialog::showEvent(event);
}

bool TKRLinkWindowController::askOkCancel(const char* messageKey) const
{
    platform::UiServices* ui = platform::UiServices::instance();
    // With nobody to ask, the answer counts as a cancel, so nothing is confirmed unseen.
    if (!ui)
        return false;
    platform::AlertRequest request;
    request.message = localized(messageKey);
    request.buttons = {localized("STR_COMMON_OK_BTN"), localized("STR_COMMON_CANCEL_BTN")};
    // Buttons are numbered in the order of the list above: 0 is OK, and any other answer is taken
    // as a cancel.
    return ui->alert(request).button == 0;
}

void TKRLinkWindowController::clickOk()
{
    // An empty name leaves the dialog open for another try, whereas a refused confirmation further
    // down closes it with 0.
    if (m_nameText->text().isEmpty()) {
        if (platform::UiServices* ui = platform::UiServices::instance()) {
            platform::AlertRequest request;
            request.message = localized("STR_LINK_ERR_CLIENT_NAME_NOTHING");
            request.buttons = {localized("STR_COMMON_OK_BTN")};
            ui->alert(request);
        }
        return;
    }
    // This branch and the next test one and the same state, so at most one of them runs. Both
    // finish the dialog themselves and leave the stored automatic linking setting unchanged.
    if (m_approvalState == ApprovalState::Deleted) {
        if (!askOkCancel("STR_LINK_MSG_CREATE_LINKAGE_DATA")) {
            done(0);
            return;
        }
        // The server lost the book queue: the upload makes a new one.
        m_bookQueueID = -1;
        setLinkOptionData();
        done(1);
        return;
    }
    if (m_approvalState == ApprovalState::AllApproved) {
        if (!askOkCancel("STR_LINK_MSG_FINAL_PROOFREADING")) {
            done(0);
            return;
        }
        m_isCheckEditFlag = m_linkState == LinkState::Changed;
        setLinkOptionData();
        done(1);
        return;
    }
    if (m_linkState == LinkState::UpToDate) {
        if (!askOkCancel("STR_LINK_MSG_ENDING_LINKAGE")) {
            done(0);
            return;
        }
        // Nothing changed: the user asks for every page to be sent again.
        if (m_book)
            m_book->setProofBookEditFlag();
    }
    // Follows the link state and not the edit flags set just above: when an unchanged book is sent
    // again, this is false.
    m_isCheckEditFlag = m_linkState == LinkState::Changed;
    Store::sharedInstance().setConfigurationBoolData(m_checkLinkBotton->isChecked(), Store::kProofBookInfo,
                                                     Store::ProofBookInfoKey::AutoLinkage);
    setLinkOptionData();
    done(1);
}

void TKRLinkWindowController::clickMakeNewLink()
{
    if (!askOkCancel("STR_LINK_MSG_CREATE_LINKAGE"))
        return;
    m_nameText->setEnabled(true);
    m_nameText->clear();
    setLinkState(LinkState::NotLinked);
    m_lastUpdateDayLabel->clear();
    // Clears a Deleted or AllApproved state as well. With NotLinked set above, clickOk then takes
    // its last path and asks for no confirmation.
    setApprovalLine(ApprovalState::None, QString());
    m_newLinkButton->setEnabled(false);
    // From here on checkLinkOptionData returns early, so choices in the table cannot turn the
    // state back into a linked one.
    m_bookQueueID = -1;
    // Stored at once and not on OK; clickCancel does not bring the former id back.
    Store::sharedInstance().setConfigurationIntData(-1, Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    // Comes after the id is reset in both places, so observers meet a book that is no longer
    // linked.
    platform::NotificationCenter::defaultCenter().post(objects::kChangeProofEditFlagNotification);
}

void TKRLinkWindowController::clickCancel()
{
    // Choices made in the table are dropped with the dialog, since setLinkOptionData has not run.
    done(0);
}

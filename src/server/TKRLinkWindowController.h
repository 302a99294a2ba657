#pragma once

#include "foundation/ui/PopupTableColumn.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ProofBook;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TKRLinkWindowController;

// The linkage window's table: one row per listed page, the page's name and
// the proof area chosen for it, picked in a pop-up of the page's area names.
class TKRLinkOptionTableModel : public QAbstractTableModel, public PopupTableColumnDataSource {
public:
    enum Column { NameColumn = 0, ValueColumn = 1 };

    explicit TKRLinkOptionTableModel(TKRLinkWindowController& owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QVariant tableView(QTableView* tableView, int itemForTableColumn, int row) override;

    // Tells the views that the rows were rebuilt.
    void reload();

private:
    TKRLinkWindowController& m_owner;
};

// The modal window in which the user confirms a proof-book linkage: the client
// name, the linkage and approval state, automatic linkage, and per page with
// several proof areas the area to upload; it can also drop the book's tie to
// its book queue (a new linkage). The flow gives the values, runs the window
// (result 1: link) and reads bookQueueID, clientName and isCheckEditFlag.
class TKRLinkWindowController : public QDialog {
public:
    // What the linkage line shows.
    enum class LinkState { NotLinked, Changed, UpToDate };
    // What the approval line shows.
    enum class ApprovalState { None, Count, AllApproved, Deleted };

    explicit TKRLinkWindowController(QWidget* parent = nullptr);
    ~TKRLinkWindowController() override;

    // Given before the window loads.
    void setBookQueueID(qint64 bookQueueID) { m_bookQueueID = bookQueueID; }
    // The open book; it must outlive the window.
    void setProofBook(ProofBook* book) { m_book = book; }
    void setIsLinkData(bool isLinkData) { m_isLinkData = isLinkData; }
    void setClientName(const QString& clientName) { m_clientName = clientName; }
    void setLastUpdateDay(const QString& lastUpdateDay) { m_lastUpdateDay = lastUpdateDay; }
    void setapproveCnt(qint64 approveCnt) { m_approveCnt = approveCnt; }

    // Handed back after the window ended.
    qint64 bookQueueID() const { return m_bookQueueID; }
    ProofBook* proofBook() const { return m_book; }
    bool isLinkData() const { return m_isLinkData; }
    // The text of the client-name field once the window loaded.
    QString clientName() const;
    QString lastUpdateDay() const { return m_lastUpdateDay; }
    qint64 approveCnt() const { return m_approveCnt; }
    bool isCheckEditFlag() const { return m_isCheckEditFlag; }
    LinkState linkState() const { return m_linkState; }
    ApprovalState approvalState() const { return m_approvalState; }

    // Rows: "name", "pageID", "itemValues" {"value", "itemValues"}.
    const QVariantList& tableData() const { return m_tableData; }
    // The row's chosen area; false when the row or the index is out of range.
    bool setChosenIndex(int row, qint64 index);

    // Builds the rows from the book and the stored "LinkOption".
    void makeLinkOptionData();
    // Stores the rows' choices as "LinkOption" (nothing when there are none).
    void setLinkOptionData();
    // The linkage line after a pop-up change.
    void checkLinkOptionData();

    // Fills the window from the given values; exec() and showing do it too.
    void loadWindow();
    int exec() override;

    void clickOk();
    void clickMakeNewLink();
    void clickCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLinkState(LinkState state);
    void setApprovalLine(ApprovalState state, const QString& text);
    // The question's answer: true for OK.
    bool askOkCancel(const char* messageKey) const;

    qint64 m_bookQueueID = -1;
    ProofBook* m_book = nullptr;
    bool m_isLinkData = false;
    QString m_clientName;
    QString m_lastUpdateDay;
    qint64 m_approveCnt = -1;
    bool m_isCheckEditFlag = false;
    LinkState m_linkState = LinkState::NotLinked;
    ApprovalState m_approvalState = ApprovalState::None;
    QVariantList m_tableData;
    bool m_windowLoaded = false;

    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameText = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_lastUpdateDayLabel = nullptr;
    QLabel* m_proofreadingLabel = nullptr;
    QLabel* m_linkOptionLabel = nullptr;
    QCheckBox* m_checkLinkBotton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_newLinkButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTableView* m_tableView = nullptr;
    TKRLinkOptionTableModel* m_model = nullptr;
};

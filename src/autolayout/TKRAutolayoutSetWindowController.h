#pragma once

#include "autolayout/TKRAutolayoutLayoutSets.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class ListTableView;
class QPushButton;

namespace autolayout {
class LayoutSetListModel;
}

// The layout-set choice window: the sets offered for the book in two columns,
// name and delete mark, the installed (preset) sets first, then a separator
// row, then the user's own sets, which can be renamed in place and deleted.
// Modal: OK with a chosen set ends with 1, Cancel and the close box with 0.
// A set deleted here is gone from disk whatever the window ends with.
//
//   TKRAutolayoutSetWindowController window(parent);
//   window.setSaveList(sets);
//   if (window.exec() == 1) apply(*window.selectListDict());
class TKRAutolayoutSetWindowController : public QDialog {
public:
    // The text of the row between the preset and the custom sets.
    static const QString kSeparatorText;
    enum Column { kNameColumn = 0, kDeleteColumn = 1 };

    explicit TKRAutolayoutSetWindowController(QWidget* parent = nullptr);
    ~TKRAutolayoutSetWindowController() override;

    // The rows: presets in their order, the separator, the other sets.
    void setSaveList(const QList<autolayout::LayoutSetRecord>& sets);
    // The set of the selected row; none without one.
    std::optional<autolayout::LayoutSetRecord> selectListDict() const;

    void pushOkButton();
    void pushCancelButton();
    // The delete mark of a row: asks, then removes the set's file and the row.
    void deleteButton(int row);
    // A name typed into a custom row: it must differ from every name in the
    // table and pass the custom-set save dialog's checks (with its alerts);
    // the set's file is then rewritten under the new name. False when the
    // name is dropped or the file could not be rewritten (told): the row and
    // its set keep their name and file.
    bool renameRow(int row, const QString& name);

    qint64 separatorIndex() const { return m_separatorIndex; }
    const QStringList& saveListNameArray() const { return m_saveListNameArray; }
    // Rows below the separator: renamed and deleted here.
    bool isCustomRow(int row) const;
    bool isSelectableRow(int row) const;

    ListTableView* tableView() const { return m_tableView; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    friend class autolayout::LayoutSetListModel;

    void reloadTable();
    // Renames once the editor has closed: an alert shown while it closes
    // would end the edit a second time.
    void requestRename(int row, const QString& name);

    ListTableView* m_tableView = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    autolayout::LayoutSetListModel* m_model = nullptr;
    qint64 m_separatorIndex = 0;
    QStringList m_saveListNameArray;
    // One per row, the separator's none.
    QList<std::optional<autolayout::LayoutSetRecord>> m_saveListArray;
};

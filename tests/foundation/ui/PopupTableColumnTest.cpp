/*
 * Checks the table column delegate that offers a pop-up of choices in rows whose record has a
 * usable itemValues list. ChoiceModel plays both roles the delegate needs: it supplies the records
 * through tableView() and takes the chosen index through setData(). The first test asks which rows
 * get choices, the second calls the editor functions directly, and the third goes the whole way
 * from a mouse click to the model.
 */
#include "foundation/ui/PopupTableColumn.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kValueColumn = 1;

// A link window's table: a name column and a value column with choices.
class ChoiceModel : public QStandardItemModel, public PopupTableColumnDataSource {
public:
    explicit ChoiceModel(const QVariantList& records)
        : QStandardItemModel(static_cast<int>(records.size()), 2)
        , m_records(records)
    {
    }
    // Answers an invalid QVariant for another column or a row outside the records, which the
    // delegate has to treat like a row without choices.
    QVariant tableView(QTableView*, int itemForTableColumn, int row) override
    {
        if (itemForTableColumn != kValueColumn || row < 0 || row >= m_records.size())
            return {};
        return m_records[row];
    }
    // Notes the value before the base class stores it. m_records stays as it was, so tableView()
    // keeps answering the old value and a choice shows up in chosen.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() == kValueColumn && role == Qt::EditRole)
            chosen.append(value);
        return QStandardItemModel::setData(index, value, role);
    }
    QVariantList chosen;

private:
    QVariantList m_records;
};

// Builds the dictionary the delegate reads: the titles under itemValues and the index of the
// current one under value.
QVariantMap record(const QVariant& itemValues, int value = 0)
{
    return {{QStringLiteral("itemValues"), itemValues}, {QStringLiteral("value"), value}};
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList titles;
    for (int i = 0; i < box->count(); ++i)
        titles.append(box->itemText(i));
    return titles;
}

const QStringList kAbc = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

} // namespace

TEST(PopupTableColumn, RowsWithChoicesGetAPopUpOthersTheOrdinaryCell)
{
    struct Case {
        const char* name;
        // Tells two results apart: an empty list is still a pop-up, one without entries, while
        // nullopt means the ordinary cell.
        QVariant record;
        std::optional<QStringList> titles;
    };
    const Case cases[] = {
        {"list of texts", record(QVariantList{"a", "b", "c"}), kAbc},
        {"string list", record(kAbc), kAbc},
        {"empty list", record(QVariantList()), QStringList()},
        {"no itemValues", QVariantMap{{"value", 1}}, std::nullopt},
        {"a number among the texts", record(QVariantList{"a", 2}), std::nullopt},
        {"itemValues is a text", record(QStringLiteral("a, b")), std::nullopt},
        {"record is no dictionary", QVariant(QStringLiteral("a")), std::nullopt},
        {"no record", QVariant(), std::nullopt},
    };
    QVariantList records;
    for (const Case& c : cases)
        records.append(c.record);
    ChoiceModel model(records);
    QTableView table;
    table.setModel(&model);
    auto* column = new PopupTableColumn(&table, kValueColumn);
    EXPECT_EQ(table.itemDelegateForColumn(kValueColumn), column);
    for (int row = 0; row < records.size(); ++row) {
        SCOPED_TRACE(cases[row].name);
        EXPECT_EQ(column->dataCellForRow(row), cases[row].titles);
    }
    EXPECT_EQ(column->dataCellForRow(100), std::nullopt) << "a row the model does not have";
    table.resize(300, 400);
    // Rendering the table runs the painting of rows with and without choices; the check asks just
    // for an image, not for its looks.
    EXPECT_FALSE(table.grab().isNull());

    // A model that is no choice source gives every row the ordinary cell.
    QStandardItemModel plain(2, 2);
    // The delegate was created while the other model was set, so this also shows that it looks at
    // the table's present model.
    table.setModel(&plain);
    EXPECT_EQ(column->dataCellForRow(0), std::nullopt);
}

TEST(PopupTableColumn, EditorIsAFramelessPopUpThatWritesTheChosenIndex)
{
    ChoiceModel model({record(kAbc, 2), QVariantMap(), record(kAbc, 7)});
    QTableView table;
    table.setModel(&model);
    // Declared after the table and so destroyed before it, as a QObject on the stack must be when
    // its parent is on the stack too.
    PopupTableColumn column(&table, kValueColumn);
    QStyleOptionViewItem option;
    QWidget parent;

    // The editor is a child of parent, but the unique_ptr is declared later and deletes it first,
    // so it is not deleted twice.
    std::unique_ptr<QWidget> editor(column.createEditor(&parent, option, model.index(0, kValueColumn)));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(itemsOf(box), kAbc);
    EXPECT_FALSE(box->hasFrame());
    EXPECT_FALSE(box->isEditable());
    column.setEditorData(box, model.index(0, kValueColumn));
    EXPECT_EQ(box->currentIndex(), 2);
    box->setCurrentIndex(1);
    column.setModelData(box, &model, model.index(0, kValueColumn));
    // What is written is the position, 1, and not the title "b".
    EXPECT_EQ(model.chosen, QVariantList{1});

    // The record's value is 7 with three titles, so no entry may be selected, rather than the
    // first or the last.
    std::unique_ptr<QWidget> outOfRange(column.createEditor(&parent, option, model.index(2, kValueColumn)));
    column.setEditorData(outOfRange.get(), model.index(2, kValueColumn));
    EXPECT_EQ(qobject_cast<QComboBox*>(outOfRange.get())->currentIndex(), -1) << "a value beyond the titles";

    // Row 1 holds an empty dictionary, so the editor must be something other than a combo box.
    std::unique_ptr<QWidget> ordinary(column.createEditor(&parent, option, model.index(1, kValueColumn)));
    EXPECT_EQ(qobject_cast<QComboBox*>(ordinary.get()), nullptr);
}

TEST(PopupTableColumn, AClickOpensTheMenuAndAChoiceGoesToTheModel)
{
    ChoiceModel model({record(kAbc, 0), record(kAbc, 0)});
    QTableView table;
    table.setModel(&model);
    new PopupTableColumn(&table, kValueColumn);
    table.resize(300, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    const QModelIndex cell = model.index(1, kValueColumn);
    // Item views take their mouse events on the viewport, and visualRect() answers in its
    // coordinates.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, table.visualRect(cell).center());
    QComboBox* box = nullptr;
    // The editor and its list may appear only after further events, so the lambda looks the box up
    // again at each try and leaves it in box for the steps below.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        box = qobject_cast<QComboBox*>(table.indexWidget(cell));
        return box && box->view()->isVisible();
    }));
    box->hidePopup();
    box->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so the test emits it itself.
    emit box->activated(2);
    EXPECT_EQ(model.chosen, QVariantList{2});
    // The cell may keep its editor until later events are handled, hence the wait.
    EXPECT_TRUE(testsupport::waitUntil([&] { return table.indexWidget(cell) == nullptr; })) << "the editor closes";
}

/*
 * Drives the link window over a scripted three-page book and checks its labels, its return values
 * and what it leaves in the user defaults. A test either runs the window modally, with onModal
 * supplying the steps that happen inside exec(), or calls loadWindow() and clickOk() directly and
 * reads result(). The window's values are set first and setProofBook comes last. Alerts are
 * announced to the scripted UI before the press that raises them. The ProofBookInfo dictionary is
 * the state shared by fixture and window, so it is seeded anew before each test.
 */
#include "server/TKRLinkWindowController.h"

#include "model/objects/ObjectsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/TKRConfigurationData.h"

#include "ProofUploadSupport.h"
#include "ScriptedUiServices.h"
#include "ServerTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using prooftest::ScriptedProofBook;
using servertest::L;

namespace {

using Store = TKRConfigurationData;

// A position in this list is the number kept for a page under LinkOption: 0 is "Left", 1 is
// "Right" and 2 is "Both", whose rectangle spans the other two. Reordering the entries changes the
// numbers the tests expect.
QVariantList linkWindowAreas()
{
    return {QVariantMap{{"Proof-Area", "{{0, 0}, {10, 10}}"}, {"ProofArea-Name", "Left"}},
            QVariantMap{{"Proof-Area", "{{10, 0}, {10, 10}}"}, {"ProofArea-Name", "Right"}},
            QVariantMap{{"Proof-Area", "{{0, 0}, {20, 10}}"}, {"ProofArea-Name", "Both"}}};
}

// Pages "A" (three areas), "B" (one area), "C" (three areas), none edited.
ScriptedProofBook linkWindowBook()
{
    ScriptedProofBook book;
    const char* ids[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        ScriptedProofBook::Page page;
        page.fileId = ids[i];
        // Page B gets a list of one area, so there is nothing to choose and it has no row in the
        // table. Row 0 is therefore page A and row 1 is page C.
        page.areas = i == 1 ? QVariantList{linkWindowAreas().first()} : linkWindowAreas();
        page.edited = false;
        page.number = page.oldNumber = i;
        book.pages.push_back(page);
    }
    return book;
}

// The count line as the table's format gives it, its two numbers filled in order.
QString linkWindowCountLine(int approved, int pages)
{
    QString line = L("STR_LINK_PROOFREADING");
    // Each search finds the first placeholder still left. Once the approved count has replaced the
    // first "%ld", the second search lands on the one for the pages, so the order of these two
    // lines matters.
    line.replace(line.indexOf("%ld"), 3, QString::number(approved));
    line.replace(line.indexOf("%ld"), 3, QString::number(pages));
    return line;
}

// The helpers find widgets by object name, so the names in these tests must stay equal to those
// the window gives its children.
class TKRLinkWindowControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The shared store is first created while this scope holds a null UI service in place, so
        // the scripted one takes no part in it.
        platform::UiServices::Scoped quiet(nullptr);
        Store::sharedInstance();
    }
    void SetUp() override
    {
        // The whole dictionary is replaced, so a LinkOption or AutoLinkage stored by an earlier
        // test cannot satisfy or spoil a check in the next one.
        platform::UserDefaults::standard().setValue("ProofBookInfo", QVariantMap{{"BookQueueID", 77}});
    }

    static QVariantMap stored() { return platform::UserDefaults::standard().dictionary("ProofBookInfo"); }

    template <class T>
    static T* part(TKRLinkWindowController& window, const char* name)
    {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        // The fatal ASSERT macros cannot be used in a function that returns a value, so a missing
        // widget is reported here by its name.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QString text(TKRLinkWindowController& window, const char* label)
    {
        return part<QLabel>(window, label)->text();
    }
    static QColor colour(TKRLinkWindowController& window, const char* label)
    {
        return part<QLabel>(window, label)->palette().color(QPalette::WindowText);
    }
    static void click(TKRLinkWindowController& window, const char* button)
    {
        QTest::mouseClick(part<QPushButton>(window, button), Qt::LeftButton);
    }
    // Chooses the row's area through its pop-up: a click on the cell, then the menu item.
    static void choose(TKRLinkWindowController& window, int row, int area)
    {
        auto* table = part<QTableView>(window, "tableView");
        // Two clicks on one cell in quick succession would make a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex cell = table->model()->index(row, TKRLinkOptionTableModel::ValueColumn);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
        QComboBox* box = nullptr;
        // The cell's widget is looked up again on every poll, because the pop-up may not exist
        // until the click has been handled. The wait ends only when its list is visible, as the
        // key press below goes to that list. A failed wait leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            box = qobject_cast<QComboBox*>(table->indexWidget(cell));
            return box && box->view()->isVisible();
        }));
        // The menu's choice, made with the keys: a click would wait out the
        // pop-up's guard against the opening click's release.
        box->view()->setCurrentIndex(box->model()->index(area, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(TKRLinkWindowControllerTest, ANeverLinkedBookNeedsAClientNameAndStoresTheChoices)
{
    ScriptedProofBook book = linkWindowBook();
    TKRLinkWindowController window;
    // With a queue id of -1 the window reports the book as not linked and keeps the new-link
    // button disabled, although the stored dictionary holds 77.
    window.setBookQueueID(-1);
    window.setProofBook(&book);
    servertest::onModal(&window, [&] {
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_NOT_LINKAGE"));
        EXPECT_FALSE(part<QPushButton>(window, "newLinkButton")->isEnabled());
        EXPECT_TRUE(text(window, "proofreadingLabel").isEmpty());
        // One alert is announced for two presses of OK. The first press finds an empty name and
        // raises it; the second finds "Client & Co" and closes the window without a question,
        // which the alert count after exec() confirms.
        scriptedUi().expectAlert(0);
        click(window, "okButton");
        EXPECT_TRUE(window.isVisible()) << "an empty client name keeps the window";
        QTest::keyClicks(part<QLineEdit>(window, "nameText"), "Client & Co");
        part<QCheckBox>(window, "checkLinkBotton")->setChecked(true);
        // Row 1 is page C, since B has no row, and area 2 is "Both".
        choose(window, 1, 2);
        click(window, "okButton");
    });
    EXPECT_EQ(window.exec(), 1);
    ASSERT_EQ(scriptedUi().alerts().size(), 1) << "no question when the book was never linked";
    EXPECT_EQ(scriptedUi().alerts()[0].message, L("STR_LINK_ERR_CLIENT_NAME_NOTHING"));
    EXPECT_EQ(scriptedUi().alerts()[0].buttons.size(), 1);
    EXPECT_EQ(window.bookQueueID(), -1);
    EXPECT_EQ(window.clientName(), "Client & Co");
    EXPECT_FALSE(window.isCheckEditFlag());
    EXPECT_TRUE(stored().value("AutoLinkage").toBool());
    // Page A is stored with 0 although its pop-up was never touched, so OK writes the shown choice
    // of both rows. Page B is absent because it has no row.
    EXPECT_EQ(stored().value("LinkOption").toMap(), (QVariantMap{{"A", 0}, {"C", 2}}));
}

TEST_F(TKRLinkWindowControllerTest, AnUpToDateBookAsksBeforeSendingEveryPageAgain)
{
    ScriptedProofBook book = linkWindowBook();
    TKRLinkWindowController window;
    window.setIsLinkData(true);
    window.setClientName("Client");
    window.setLastUpdateDay("2026/01/02 03:04:05");
    // The id equals the stored one, link data is present and no page is edited. Together these
    // give the linked state, in which OK asks before it goes on.
    window.setBookQueueID(77);
    window.setProofBook(&book);
    servertest::onModal(&window, [&] {
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_LINKAGE"));
        EXPECT_EQ(text(window, "lastUpdateDayLabel"), "2026/01/02 03:04:05");
        EXPECT_FALSE(part<QLineEdit>(window, "nameText")->isEnabled()) << "a held client name stays";
        EXPECT_TRUE(part<QPushButton>(window, "newLinkButton")->isEnabled());
        scriptedUi().expectAlert(0);
        click(window, "okButton");
    });
    EXPECT_EQ(window.exec(), 1);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, L("STR_LINK_MSG_ENDING_LINKAGE"));
    // The answer marks all three pages, including B, which offers no choice of area.
    for (const auto& page : book.pages)
        EXPECT_TRUE(page.edited);
    // The flag still reads false although the pages are now edited: the marks made by the answer
    // do not count towards it.
    EXPECT_FALSE(window.isCheckEditFlag());
}

TEST_F(TKRLinkWindowControllerTest, EditedPagesShowRedUntilThePopUpsMatchTheStoredChoices)
{
    // Only page A has a stored choice, "Right". Page C has none and shows its first area, which
    // does not count as a difference later on.
    platform::UserDefaults::standard().setValue("ProofBookInfo",
                                                QVariantMap{{"BookQueueID", 77}, {"LinkOption", QVariantMap{{"A", 1}}}});
    ScriptedProofBook book = linkWindowBook();
    // This edit alone makes the line red at first, because the pop-ups open on the stored choices.
    book.pages[1].edited = true;
    TKRLinkWindowController window;
    window.setIsLinkData(true);
    window.setBookQueueID(77);
    window.setProofBook(&book);
    servertest::onModal(&window, [&] {
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_NO_LINKAGE"));
        EXPECT_EQ(colour(window, "linkLabel"), QColor(Qt::red));
        choose(window, 0, 2);
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_NO_LINKAGE"));
        // Going from 2 back to 1 matches the stored choice again, and the line turns black
        // although page B is still edited. After a change in a pop-up the line follows the
        // comparison with the stored choices.
        choose(window, 0, 1);
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_LINKAGE"));
        EXPECT_EQ(colour(window, "linkLabel"), QColor(Qt::black));
        click(window, "cancelButton");
    });
    EXPECT_EQ(window.exec(), 0);
    EXPECT_EQ(stored().value("LinkOption").toMap(), (QVariantMap{{"A", 1}})) << "Cancel stores nothing";
    EXPECT_FALSE(stored().contains("AutoLinkage"));
}

TEST_F(TKRLinkWindowControllerTest, TheApprovalLineFollowsTheCount)
{
    struct Case {
        const char* name;
        qint64 approved;
        QString line;
        bool green;
    };
    // The book has three pages, and B counts although it has no row. A count of -1 leaves the line
    // empty, 1 of 3 gives the count line, and 3 of 3 gives the final text in green.
    const Case cases[] = {
        {"no count", -1, "", false},
        {"one of three", 1, linkWindowCountLine(1, 3), false},
        {"every page", 3, L("STR_LINK_FINAL_PROOFREADING"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the alerts of the previous case, so the count below belongs to this case alone.
        scriptedUi().reset();
        ScriptedProofBook book = linkWindowBook();
        book.pages[0].edited = true;
        TKRLinkWindowController window;
        window.setIsLinkData(true);
        window.setClientName("Client");
        window.setapproveCnt(c.approved);
        window.setBookQueueID(77);
        window.setProofBook(&book);
        window.loadWindow();
        EXPECT_EQ(text(window, "proofreadingLabel"), c.line);
        EXPECT_EQ(colour(window, "proofreadingLabel") == QColor(Qt::darkGreen), c.green);
        // Edited pages go without a question unless the client approved every page.
        if (c.green)
            scriptedUi().expectAlert(0);
        // The window is never run with exec() here; clickOk() sets the result code that result()
        // returns.
        window.clickOk();
        EXPECT_EQ(window.result(), 1);
        // Page A was edited before the window loaded, so the flag is true in all three cases.
        EXPECT_TRUE(window.isCheckEditFlag());
        EXPECT_EQ(scriptedUi().alerts().size(), c.green ? 1 : 0);
        if (c.green) {
            EXPECT_EQ(scriptedUi().alerts()[0].message, L("STR_LINK_MSG_FINAL_PROOFREADING"));
        }
        EXPECT_EQ(stored().contains("AutoLinkage"), !c.green) << "the fully approved case keeps the check box";
        // The first two cases store AutoLinkage. Without this reset the third would find their
        // value and fail its check that nothing was stored.
        platform::UserDefaults::standard().setValue("ProofBookInfo", QVariantMap{{"BookQueueID", 77}});
    }
}

TEST_F(TKRLinkWindowControllerTest, ADeletedQueueStartsANewOne)
{
    ScriptedProofBook book = linkWindowBook();
    TKRLinkWindowController window;
    // A queue id is held but its link data is absent, which the window shows as a deleted linkage.
    // OK then asks, and the accepted answer drops id 77 for -1.
    window.setIsLinkData(false);
    window.setClientName("Client");
    window.setBookQueueID(77);
    window.setProofBook(&book);
    window.loadWindow();
    EXPECT_EQ(text(window, "proofreadingLabel"), L("STR_LINK_STATE_DEL_LINKAGE"));
    EXPECT_FALSE(part<QPushButton>(window, "newLinkButton")->isEnabled());
    scriptedUi().expectAlert(0);
    window.clickOk();
    EXPECT_EQ(window.result(), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_LINK_MSG_CREATE_LINKAGE_DATA"));
    EXPECT_EQ(window.bookQueueID(), -1);
    // The choices are stored along with the new start, both at the first area because no pop-up
    // was touched.
    EXPECT_EQ(stored().value("LinkOption").toMap(), (QVariantMap{{"A", 0}, {"C", 0}}));
}

TEST_F(TKRLinkWindowControllerTest, ANewLinkageIsStoredAtOnceEvenWhenTheWindowIsCancelled)
{
    ScriptedProofBook book = linkWindowBook();
    int posts = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer's lambda refers to posts, so the guard is declared after the counter and is
    // destroyed before it.
    platform::ObserverGuard observer(center, center.addObserver(objects::kChangeProofEditFlagNotification, nullptr,
                                                                [&](const platform::Notification&) { ++posts; }));
    TKRLinkWindowController window;
    window.setIsLinkData(true);
    window.setClientName("Client");
    // Two approvals out of three pages would give a count line, so the empty label checked below
    // shows that the new linkage clears the count.
    window.setapproveCnt(2);
    window.setBookQueueID(77);
    window.setProofBook(&book);
    servertest::onModal(&window, [&] {
        scriptedUi().expectAlert(0);
        click(window, "newLinkButton");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(text(window, "linkLabel"), L("STR_LINK_STATE_NOT_LINKAGE"));
        EXPECT_TRUE(text(window, "proofreadingLabel").isEmpty());
        EXPECT_TRUE(part<QLineEdit>(window, "nameText")->isEnabled());
        EXPECT_TRUE(part<QLineEdit>(window, "nameText")->text().isEmpty());
        // The stored id is already -1 while the window is still open. Closing the window
        // afterwards therefore cannot bring 77 back, and the same value is checked again after
        // exec().
        EXPECT_EQ(stored().value("BookQueueID").toLongLong(), -1);
        EXPECT_EQ(posts, 1);
        window.close();
    });
    EXPECT_EQ(window.exec(), 0) << "the close box cancels";
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_LINK_MSG_CREATE_LINKAGE"));
    EXPECT_EQ(window.bookQueueID(), -1);
    EXPECT_EQ(stored().value("BookQueueID").toLongLong(), -1);
}

TEST_F(TKRLinkWindowControllerTest, RowsListPagesWithSeveralAreasOnceAndReadBadChoicesAsTheFirst)
{
    struct Case {
        const char* name;
        QVariant info;
        qint64 shownForA;
    };
    // Three areas allow the indexes 0 to 2, so 5 falls back to 0 while 2 is kept. The text "2" is
    // not converted to a number, and a value of the wrong type at either level reads as if no
    // choice were stored.
    const Case cases[] = {
        {"an index outside the areas", QVariantMap{{"LinkOption", QVariantMap{{"A", 5}}}}, 0},
        {"a stored index", QVariantMap{{"LinkOption", QVariantMap{{"A", 2}}}}, 2},
        {"text is no number", QVariantMap{{"LinkOption", QVariantMap{{"A", "2"}}}}, 0},
        {"options that are no dictionary", QVariantMap{{"LinkOption", QVariantList{2}}}, 0},
        {"settings that are no dictionary", QVariantList{1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UserDefaults::standard().setValue("ProofBookInfo", c.info);
        ScriptedProofBook book = linkWindowBook();
        // "a" shares A's file; "B" has a single area; "C" follows.
        ScriptedProofBook::Page shared = book.pages[0];
        // The pages are now A, a, B and C. Names that differ only in case count as one file, so
        // "a" adds no row; B has one area and adds none either. Two rows remain, A and C.
        shared.fileId = "a";
        book.pages.insert(book.pages.begin() + 1, shared);
        TKRLinkWindowController window;
        window.setBookQueueID(77);
        window.setIsLinkData(true);
        window.setProofBook(&book);
        window.loadWindow();
        // Fatal, because the lines below index both rows.
        ASSERT_EQ(window.tableData().size(), 2);
        const QVariantMap first = window.tableData()[0].toMap();
        EXPECT_EQ(first.value("pageID").toString(), "A");
        EXPECT_EQ(first.value("name").toString(), "A");
        const QVariantMap choice = first.value("itemValues").toMap();
        EXPECT_EQ(choice.value("value").toLongLong(), c.shownForA);
        EXPECT_EQ(choice.value("itemValues").toList(), (QVariantList{"Left", "Right", "Both"}));
        EXPECT_EQ(window.tableData()[1].toMap().value("pageID").toString(), "C");
    }
}

/*
 * Drives the keyword view against photo files written for each test and compares three results of
 * an edit: the IPTC record read back from disk, the rows in the list's model, and the replacement
 * notifications collected in m_posts. A test calls show() first, because that hands the view the
 * path which later edits write to. Edits then go in through the combo box, the button, the list's
 * model or a mouse click. The results are checked separately, since a failed write still changes
 * the rows and posts a notification while the file stays as it was.
 */
#include "organizer/TKROrgImageInfoKeywordView.h"

#include "OrgImageInfoFixtures.h"
#include "TestSupport.h"

#include "foundation/IslFilter.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/MouseOverTableView.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <utility>

#include <gtest/gtest.h>

namespace {

class TKROrgImageInfoKeywordViewTest : public ::testing::Test {
protected:
    TKROrgImageInfoKeywordViewTest()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer is registered with a null sender, so the callback itself checks that the
        // notification came from this view before it stores the payload.
        m_guard = platform::ObserverGuard(
            center, center.addObserver(organizer::kOrgKeywordReplacedNotification, nullptr,
                                       [this](const platform::Notification& n) {
                                           EXPECT_EQ(n.sender, &m_view);
                                           m_posts.append(n.userInfo);
                                       }));
        m_view.resize(260, 300);
        m_view.show();
    }

    // Shows the photo as the pane does when it becomes active.
    void show(const QString& path)
    {
        // A file whose record cannot be read gives no value and is shown with an empty list, like
        // a photo without keywords. The path is passed on regardless, so such a photo can still be
        // edited.
        m_view.setKeywords(IslFilter::IPTCRecord(path).value_or(QStringList()), path);
    }
    void add(const QString& text)
    {
        // Calls the add method directly, so the enabled state of the button plays no part here.
        m_view.addFromComboBox()->setEditText(text);
        m_view.addKeywordFromList();
    }
    QStringList shownRows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = m_view.keywordList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }

    TKROrgImageInfoKeywordView m_view;
    QList<QVariantMap> m_posts;
    // Declared last and therefore destroyed first, before the view and the list that its callback
    // refers to.
    platform::ObserverGuard m_guard;
};

TEST_F(TKROrgImageInfoKeywordViewTest, OnlyJpegAndTiffPhotosCanBeEdited)
{
    const QString title = platform::localized("STR_ORG_KEYWORD_LIST_TITLE");
    struct Row {
        const char* name;
        QString path;
        bool editable;
        QString placeholder;
    };
    // One view goes through the rows in order. The last row repeats the empty path after two
    // editable photos, to show that leaving a photo disables the controls again.
    const std::vector<Row> rows = {
        {"no photo", QString(), false, QString()},
        {"png", orgimageinfo::photoFile("still.png", "PNG"), false, title},
        {"jpeg", orgimageinfo::photoFile("photo.jpg", "JPEG", {"sea"}), true, title},
        {"tiff", orgimageinfo::photoFile("scan.tif", "TIFF", {"sea"}), true, title},
        {"jpeg left", QString(), false, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Text is typed before the switch, so an empty field afterwards proves that showing a
        // photo clears it.
        m_view.addFromComboBox()->setEditText(QStringLiteral("typed"));
        show(row.path);
        EXPECT_EQ(m_view.addFromComboBox()->isEnabled(), row.editable);
        EXPECT_EQ(m_view.addKeywordButton()->isEnabled(), row.editable);
        EXPECT_EQ(m_view.keywordList()->isEnabled(), row.editable);
        EXPECT_TRUE(m_view.addFromComboBox()->currentText().isEmpty());
        // The placeholder depends on there being a photo, not on its format: the PNG gets the
        // title although it cannot be edited.
        EXPECT_EQ(m_view.addFromComboBox()->lineEdit()->placeholderText(), row.placeholder);
        EXPECT_EQ(shownRows(), row.editable ? QStringList{"sea"} : QStringList());
    }
    EXPECT_TRUE(m_posts.isEmpty());
}

TEST_F(TKROrgImageInfoKeywordViewTest, AddingWritesTheFileOnceForEachNewKeyword)
{
    for (const auto& [name, format] : {std::pair{"add.jpg", "JPEG"}, std::pair{"add.tif", "TIFF"}}) {
        SCOPED_TRACE(format);
        // The fixture's list lives through both passes, and the counts below start from zero for
        // each format.
        m_posts.clear();
        const QString path = orgimageinfo::photoFile(QString::fromLatin1(name), format, {"Sea"});
        show(path);
        // Fills the drop-down choices, which are separate from the photo's own keywords. "Sky"
        // ends up at index 1 and is picked from there below.
        m_view.setKeywordsList({"Sea", "Sky"});

        add("sea");
        EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"Sea", "sea"})) << "letter case tells keywords apart";
        EXPECT_EQ(shownRows(), QStringList({"Sea", "sea"}));
        ASSERT_EQ(m_posts.size(), 1);
        EXPECT_EQ(m_posts[0].value(organizer::kOrgFilePathKey).toString(), path);
        EXPECT_EQ(m_posts[0].value(organizer::kOrgKeywordsKey).toStringList(), QStringList({"Sea", "sea"}));

        // The whole file is compared, not just its record, so a rewrite that kept the same
        // keywords but changed other bytes would show up too.
        const QByteArray before = testsupport::readFile(path);
        add("Sea");
        m_view.addFromComboBox()->setEditText(QString());
        QTest::mouseClick(m_view.addKeywordButton(), Qt::LeftButton);
        EXPECT_EQ(m_posts.size(), 1) << "an existing keyword, or the placeholder, writes nothing";
        EXPECT_EQ(testsupport::readFile(path), before);

        m_view.addFromComboBox()->setCurrentIndex(1);
        QTest::mouseClick(m_view.addKeywordButton(), Qt::LeftButton);
        EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"Sea", "sea", "Sky"}));
        EXPECT_EQ(m_posts.size(), 2);
        EXPECT_EQ(m_view.addFromComboBox()->count(), 2) << "the photo list's keywords stay";
    }
}

TEST_F(TKROrgImageInfoKeywordViewTest, RowsAreRenamedInPlaceAndDeletedOnlyByTheirButton)
{
    const QString path = orgimageinfo::photoFile("edit.jpg", "JPEG", {"a", "b", "c"});
    show(path);
    // The row rectangles and mouse clicks below need a window that is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    QAbstractItemModel* model = m_view.keywordList()->model();

    // What the list's editor hands over when editing ends.
    for (const char* refused : {"", "c", "b"}) {
        SCOPED_TRACE(refused);
        // Row 1 holds "b". Refused are an empty text, the keyword of another row, and the row's
        // own unchanged text; none of them may cause a write.
        model->setData(model->index(1, 0), QString::fromUtf8(refused));
        EXPECT_EQ(shownRows(), QStringList({"a", "b", "c"}));
    }
    EXPECT_TRUE(m_posts.isEmpty());
    model->setData(model->index(1, 0), QStringLiteral("d"));
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"a", "d", "c"}));
    EXPECT_EQ(shownRows(), QStringList({"a", "d", "c"}));
    ASSERT_EQ(m_posts.size(), 1);

    // The delete button under the mouse shows its hover picture; its click deletes the row.
    MouseOverTableView* list = m_view.keywordList();
    const QRect button = list->visualRect(model->index(0, TKROrgImageInfoKeywordView::kButtonColumn));
    const QPointF at(button.center());
    // The event goes straight to the viewport and is handled before sendEvent returns, so the
    // hover picture can be read on the next line without waiting.
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(m_view.deleteButtonImage(0).toImage(), QPixmap(":/images/keyword_btn_minus_hov.png").toImage());
    EXPECT_EQ(m_view.deleteButtonImage(1).toImage(), QPixmap(":/images/keyword_btn_minus.png").toImage());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"d", "c"}));
    EXPECT_EQ(shownRows(), QStringList({"d", "c"}));

    // A click on the keyword itself deletes nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(0, 0)).center());
    EXPECT_EQ(shownRows(), QStringList({"d", "c"}));

    // A row of -1 removes nothing but still runs the write and the notification. The count is
    // therefore 3: the rename, the click on the button, and this call.
    m_view.deleteKeyword(-1);
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"d", "c"}));
    EXPECT_EQ(m_posts.size(), 3) << "no row: the list is written unchanged";
}

TEST_F(TKROrgImageInfoKeywordViewTest, AFailedWriteStillShowsAndAnnouncesTheNewList)
{
    // The record of this file gives no value at all, which differs from a readable record holding
    // no keywords.
    const QString path = orgimageinfo::damagedIptcJpeg("damaged.jpg");
    EXPECT_FALSE(IslFilter::IPTCRecord(path).has_value());
    show(path);
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_TRUE(m_view.addKeywordButton()->isEnabled());
    const QByteArray before = testsupport::readFile(path);

    // The file keeps its bytes, yet the row appears and the notification carries the new list. A
    // listener cannot take the notification as proof that the file was written; the return value
    // of overwriteKeywords tells that.
    add("sand");
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_EQ(shownRows(), QStringList({"sand"}));
    ASSERT_EQ(m_posts.size(), 1);
    EXPECT_EQ(m_posts[0].value(organizer::kOrgKeywordsKey).toStringList(), QStringList({"sand"}));
    EXPECT_FALSE(m_view.overwriteKeywords({"x"}));
    EXPECT_EQ(m_posts.size(), 2);
}

} // namespace

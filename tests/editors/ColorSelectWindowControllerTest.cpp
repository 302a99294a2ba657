/*
 * Runs the colour dialog from opening to result and checks the colour it holds, the notifications
 * it posts and the list of saved colours it writes. The tests drive it by mouse, keys or direct
 * calls, while RecordingObserver logs the posts and scripted alerts supply answers queued
 * beforehand. State outside the dialog matters too: the notification centre, the saved-colour
 * file, the user defaults and the window factory. Several tests count on the saved list being
 * empty at the start, and anything a dialog should read has to be in place before its window
 * loads.
 */
#include "editors/ColorSelectWindowController.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "editors/ColorBarView.h"
#include "editors/ColorPaletteView.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/ColorSelectMatrix.h"
#include "editors/EditorsKeys.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/TKRTextFieldEx.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>


namespace {

// Looked up in the string table, not spelled out, so the tests hold in whatever language is
// loaded.
QString untitled()
{
    return platform::LocalizedStrings::localized(QStringLiteral("STR_COLOR_SAVE_NAME_UNTITLED"));
}

// Every "ColorSelectNotification", in order.
class RecordingObserver {
public:
    RecordingObserver()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        m_guard = platform::ObserverGuard(
            center, center.addObserver(editors::kColorSelectNotification, nullptr,
                                       [this](const platform::Notification& n) {
                                           // Both lists grow together, so one index gives the
                                           // sender and the colour of the same notification.
                                           senders.append(n.sender);
                                           colors.append(n.userInfo.value(editors::kSelectedColor).value<ColorRGB>());
                                       }));
    }
    int count() const { return int(colors.size()); }
    QList<ColorRGB> colors;
    QList<const void*> senders;

private:
    // Declared after the lists, so it is destroyed before them and the callback cannot append to a
    // dead list.
    platform::ObserverGuard m_guard;
};

// Makes the named test profile the book's colour space. The default is set first because the path
// is asked for afterwards, and the data is then written to that path. A failed ASSERT leaves only
// this helper, not the test that called it.
void setBookProfile(const QString& dataName)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("BookAttributes"),
                                                QVariantMap{{QStringLiteral("ColorSpaceFile"), QStringLiteral("book.icc")}});
    const QString path = TKRUtils::bookColorSpacePath();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::dataFile(dataName)));
}

class ColorSelectWindowControllerTest : public ::testing::Test {
protected:
    void open(const ColorRGB& color)
    {
        m_dialog.setCurrentColor(color);
        m_dialog.show();
    }
    // Gives the point in the matrix's own coordinates, as the mouse functions expect. Rows and
    // columns count from 0.
    QPoint cellCentre(int row, int column) const
    {
        return m_dialog.safeColorMatrix()->cellFrame(row, column).center();
    }
    // Reads the file itself, not the dialog's list. A file that cannot be read gives a null
    // QVariant.
    QVariant savedFile() const
    {
        return platform::PropertyList::readFile(TKRUtils::colorInfoPlistPath()).value_or(QVariant());
    }

    // Built before the dialog and destroyed after it, so it would also catch a post made while the
    // dialog is being built or torn down.
    RecordingObserver m_observer;
    ColorSelectWindowController m_dialog;
};

} // namespace

// Checks that the opening colour is looked up in the safe matrix, with row and column -1 when no
// cell has it, as for (1, 2, 3). The colour itself is kept either way.
TEST(ColorSelectWindowControllerOpening, SelectsTheMatchingSafeCellAndPostsNothing)
{
    struct Case {
        ColorRGB color;
        int row;
        int column;
    };
    const Case cases[] = {{{0, 0, 0}, 7, 19}, {{255, 255, 255}, 0, 19}, {{221, 244, 254}, 0, 0},
                          {{110, 36, 9}, 7, 18}, {{1, 2, 3}, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.selectColorRed() << "," << c.color.selectColorGreen() << ","
                                        << c.color.selectColorBlue());
        // A fresh observer for each case, created before the dialog, keeps the count at zero
        // unless opening posts something.
        RecordingObserver observer;
        ColorSelectWindowController dialog;
        dialog.setCurrentColor(c.color);
        dialog.show();
        EXPECT_EQ(dialog.tabView()->currentIndex(), ColorSelectWindowController::kSafeTab);
        EXPECT_EQ(dialog.safeColorMatrix()->selectedRow(), c.row);
        EXPECT_EQ(dialog.safeColorMatrix()->selectedColumn(), c.column);
        EXPECT_EQ(dialog.colorRGB(), c.color);
        // The component fields can only be read on the safe tab; the full-colour tab unlocks them.
        EXPECT_TRUE(dialog.colorField(0)->isReadOnly());
        EXPECT_EQ(dialog.colorField(2)->text(), QString::number(c.color.selectColorBlue()));
        EXPECT_EQ(observer.count(), 0);
    }
}

// Keeps one running count through a whole session, so an extra or a lost post shows at the step
// that caused it.
TEST_F(ColorSelectWindowControllerTest, EveryColourChangePostsOnceAndNothingElsePosts)
{
    // Queued for the deleteButton call further down; 0 is the answer that lets the delete go
    // through.
    scriptedUi().expectAlert(0);
    open(ColorRGB(0, 0, 0));

    // A whole click on the matrix posts once, unlike the field and the bar, which post on the
    // press and again on the release.
    QTest::mouseClick(m_dialog.safeColorMatrix(), Qt::LeftButton, {}, cellCentre(3, 5));
    ASSERT_EQ(m_observer.count(), 1);
    EXPECT_EQ(m_observer.colors.last(), ColorRGB(244, 53, 145));
    EXPECT_EQ(m_observer.senders.last(), &m_dialog);
    EXPECT_EQ(m_dialog.colorRGB(), ColorRGB(244, 53, 145));

    m_dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kFullTab);
    EXPECT_EQ(m_observer.count(), 1) << "tab switch";
    EXPECT_FALSE(m_dialog.colorField(0)->isReadOnly());

    // Press, drag and release each pick.
    QTest::mousePress(m_dialog.paletteView(), Qt::LeftButton, {}, QPoint(120, 30));
    EXPECT_EQ(m_observer.count(), 2) << "full-colour pick";
    QTest::mouseRelease(m_dialog.paletteView(), Qt::LeftButton, {}, QPoint(120, 30));
    EXPECT_EQ(m_observer.count(), 3) << "full-colour pick";
    QTest::mousePress(m_dialog.colorBarView(), Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_EQ(m_observer.count(), 4) << "lightness pick";
    QTest::mouseRelease(m_dialog.colorBarView(), Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_EQ(m_observer.count(), 5) << "lightness pick";
    EXPECT_EQ(m_dialog.colorRGB(), m_observer.colors.last());

    // setText replaces the text in one change, so it counts as one post, not one per digit.
    m_dialog.colorField(1)->setText(QStringLiteral("77"));
    EXPECT_EQ(m_observer.count(), 6) << "field change";
    EXPECT_EQ(m_observer.colors.last().selectColorGreen(), 77);

    // Saving twice gives the two rows that the move below needs.
    m_dialog.saveFullColor();
    m_dialog.saveFullColor();
    EXPECT_EQ(m_observer.count(), 6) << "save";
    m_dialog.selectSaveListRow(0);
    EXPECT_EQ(m_observer.count(), 7) << "saved-colour selection";
    EXPECT_TRUE(m_dialog.renameSaveListRow(0, QStringLiteral("mine")));
    // Row 2 is the place after the last of the two rows, so this moves the first one to the end.
    m_dialog.moveSaveListRows({0}, 2);
    m_dialog.deleteButton(0);
    m_dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kSafeTab);
    EXPECT_EQ(m_observer.count(), 7) << "rename, move, delete, tab switch";

    // OK posts nothing more, since listeners were already told of the colour when it changed.
    QTest::mouseClick(m_dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), 1);
    EXPECT_EQ(m_observer.count(), 7) << "OK";
}

// Tries the Cancel button, closing the window and the Escape key, each on a new dialog that has
// had changes on both tabs.
TEST_F(ColorSelectWindowControllerTest, CancelCloseAndEscapeAfterChangesAnswerZero)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        ColorSelectWindowController dialog;
        dialog.setCurrentColor(ColorRGB(10, 20, 30));
        dialog.show();
        QTest::mouseClick(dialog.safeColorMatrix(), Qt::LeftButton, {}, dialog.safeColorMatrix()->cellFrame(0, 0).center());
        dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kFullTab);
        dialog.colorField(0)->setText(QStringLiteral("5"));
        // Counted after the changes, so only the closing is measured. Cancelling posts nothing:
        // the colours already sent out are not taken back by a notification.
        const int before = m_observer.count();
        if (way == 0)
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        else if (way == 1)
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(m_observer.count(), before);
    }
}

TEST_F(ColorSelectWindowControllerTest, FieldsReadNumbersAndClamp)
{
    open(ColorRGB(100, 100, 100));
    m_dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kFullTab);
    // Out-of-range numbers go to the nearest end, 300 to 255 and -4 to 0. Text without a leading
    // number reads as 0, while " 12x" gives 12: the space is skipped and reading stops at the x.
    const std::pair<const char*, qint64> cases[] = {{"300", 255}, {"-4", 0}, {"abc", 0}, {"128", 128}, {"0", 0},
                                                    {"255", 255}, {" 12x", 12}};
    for (int component = 0; component < 3; ++component)
        for (const auto& [text, expected] : cases) {
            SCOPED_TRACE(testing::Message() << component << " " << text);
            // Emptied first so that setText is a real change even when the field already shows the
            // same text; QLineEdit reports no change otherwise.
            m_dialog.colorField(component)->clear();
            m_dialog.colorField(component)->setText(QString::fromLatin1(text));
            qint64 values[3];
            // Despite its name the call fills in all three components.
            m_dialog.colorRGB().getSelectColorRed(&values[0], &values[1], &values[2]);
            EXPECT_EQ(values[component], expected);
            qint64 posted[3];
            m_observer.colors.last().getSelectColorRed(&posted[0], &posted[1], &posted[2]);
            EXPECT_EQ(posted[component], expected);
        }
    // Typing goes the same way, one notification a change.
    const int before = m_observer.count();
    m_dialog.colorField(0)->clear();
    QTest::keyClicks(m_dialog.colorField(0), QStringLiteral("42"));
    EXPECT_EQ(m_dialog.colorRGB().selectColorRed(), 42);
    // The three changes are the clearing, then "4", then "42".
    EXPECT_EQ(m_observer.count(), before + 3);
}

TEST(ColorSelectWindowControllerShow, StoresOnlyIntoAColourButtonAndOnlyOnOk)
{
    // The dialog is scripted: it takes a colour from the full-colour tab and ends.
    struct ScriptedDialog : ColorSelectWindowController {
        ScriptedDialog(int result, ColorRGB* opened) : m_result(result), m_opened(opened) {}
        // Stands in for the modal loop, so the test does not wait for a user. Reading colorRGB
        // before the new colour is applied shows what the caller had put in.
        int exec() override
        {
            loadWindow();
            *m_opened = colorRGB();
            // Times 255 these are 51, 102 and 153, the colour the button should have after OK.
            handleFullColorSelect(platform::Color::sRGB(0.2, 0.4, 0.6));
            setResult(m_result);
            return m_result;
        }
        int m_result;
        ColorRGB* m_opened;
    };
    int result = 1;
    ColorRGB opened;
    // The lambda holds result and opened by reference, so assigning result below changes the
    // answer of the next dialog without a new factory.
    const auto previous = editors::setColorSelectWindowFactory(
        [&](QWidget*) { return std::make_unique<ScriptedDialog>(result, &opened); });

    ColorSelectButton button;
    button.setSelectColorRGB(ColorRGB(9, 8, 7));
    EXPECT_EQ(ColorSelectWindowController::showColorSelectWindow(&button), 1);
    EXPECT_EQ(opened, ColorRGB(9, 8, 7));
    EXPECT_EQ(button.selectColorRGB(), ColorRGB(51, 102, 153));

    // The scripted dialog still changes its own colour here, so the button keeps (9, 8, 7) only
    // because the result is 0.
    result = 0;
    button.setSelectColorRGB(ColorRGB(9, 8, 7));
    EXPECT_EQ(ColorSelectWindowController::showColorSelectWindow(&button), 0);
    EXPECT_EQ(button.selectColorRGB(), ColorRGB(9, 8, 7));

    // A plain push button has no colour to store into. The dialog still runs and its result is
    // still returned.
    result = 1;
    QPushButton other(QStringLiteral("x"));
    EXPECT_EQ(ColorSelectWindowController::showColorSelectWindow(&other), 1);
    EXPECT_EQ(other.text(), QStringLiteral("x"));

    // Put back before the locals go, because the lambda refers to them. The checks above are all
    // EXPECT, so a failure does not skip this line.
    editors::setColorSelectWindowFactory(previous);
}

// Takes one list through saving, deleting, renaming and moving, then compares the file and a
// second dialog with it.
TEST_F(ColorSelectWindowControllerTest, SavedColoursKeepUniqueNamesAndTheFileInListOrder)
{
    open(ColorRGB(1, 2, 3));
    m_dialog.saveFullColor();
    m_dialog.setColorRGB(ColorRGB(4, 5, 6));
    m_dialog.saveFullColor();
    // The plain name is taken by the first save, so the second one gets a number added.
    const QString second = untitled() + QStringLiteral("1");
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{untitled(), second}));

    // Only the first answer deletes.
    scriptedUi().expectAlert(1);
    m_dialog.deleteButton(0);
    EXPECT_EQ(m_dialog.saveListNames().size(), 2);
    scriptedUi().expectAlert(0);
    m_dialog.deleteButton(0);
    ASSERT_EQ(scriptedUi().alerts().size(), 2);
    EXPECT_TRUE(scriptedUi().alerts().last().message.contains(untitled()));
    EXPECT_EQ(m_dialog.saveListNames(), QStringList{second});

    m_dialog.setColorRGB(ColorRGB(7, 8, 9));
    m_dialog.saveFullColor();
    // The delete freed the plain name, so it is used again without a number. New colours go to the
    // end of the list.
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{second, untitled()}));

    // A name that another row has is refused and the list stays as it was, whereas the empty name
    // below returns true.
    EXPECT_FALSE(m_dialog.renameSaveListRow(1, second));
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{second, untitled()}));
    EXPECT_TRUE(m_dialog.renameSaveListRow(1, QString()));
    EXPECT_TRUE(m_dialog.renameSaveListRow(1, QStringLiteral("sea")));

    // Moves go through the list's own drag data.
    auto* model = m_dialog.listTableView()->model();
    // The drop row is an insertion point counted before the dragged row is taken out. For row 0,
    // both 0 and 1 mean its present place, and 2 means after the second row. The mime data belongs
    // to the caller, hence the unique_ptr.
    const auto drop = [&](int row, int dropRow) {
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(row, 1)}));
        return model->dropMimeData(data.get(), Qt::MoveAction, dropRow, 0, {});
    };
    EXPECT_TRUE(drop(0, 0));
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{second, QStringLiteral("sea")}));
    EXPECT_TRUE(drop(0, 1));
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{second, QStringLiteral("sea")}));
    EXPECT_TRUE(drop(0, 2));
    EXPECT_EQ(m_dialog.saveListNames(), (QStringList{QStringLiteral("sea"), second}));
    QMimeData foreign;
    foreign.setText(QStringLiteral("0"));
    // Plain text is not the list's own format, so it is refused even though "0" looks like a row
    // number.
    EXPECT_FALSE(model->dropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
    // The list's own drag data dropped from another source is refused too.
    std::unique_ptr<QMimeData> rows(model->mimeData({model->index(1, 1)}));
    QWidget* viewport = m_dialog.listTableView()->viewport();
    // The event is sent straight to the viewport with no drag under way, so the list is not its
    // source.
    QDropEvent fromElsewhere(QPointF(5, 2), Qt::MoveAction, rows.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &fromElsewhere);
    EXPECT_FALSE(fromElsewhere.isAccepted());

    // The colour stays with its row through rename and move: "sea" was saved as (7, 8, 9) and now
    // comes first.
    const QVariantList expected{
        QVariantMap{{"name", QStringLiteral("sea")}, {"red", 7}, {"green", 8}, {"blue", 9}},
        QVariantMap{{"name", second}, {"red", 4}, {"green", 5}, {"blue", 6}}};
    EXPECT_EQ(savedFile(), QVariant(expected));
    // Covers setColorRGB as well, which changes the colour here without posting.
    EXPECT_EQ(m_observer.count(), 0);

    // A new dialog reads the same list.
    ColorSelectWindowController next;
    // The first dialog is still open, so the list must have been written at the time of the
    // changes, not on closing.
    next.loadWindow();
    EXPECT_EQ(next.saveListNames(), (QStringList{QStringLiteral("sea"), second}));
}

TEST_F(ColorSelectWindowControllerTest, SelectingASavedColourAppliesItOnEitherTab)
{
    // Written before open, because the dialog reads the list when its window loads. The fixture
    // has already constructed the dialog by now.
    ASSERT_TRUE(platform::PropertyList::writeFile(
        TKRUtils::colorInfoPlistPath(),
        QVariantList{QVariantMap{{"name", "a"}, {"red", 0}, {"green", 0}, {"blue", 0}},
                     QVariantMap{{"name", "b"}, {"red", 10}, {"green", 200}, {"blue", 30}}}));
    open(ColorRGB(255, 255, 255));
    m_dialog.selectSaveListRow(0);
    EXPECT_EQ(m_dialog.safeColorMatrix()->selectedRow(), 7);
    EXPECT_EQ(m_dialog.safeColorMatrix()->selectedColumn(), 19);

    // The arrow keys of the list move the selection; left, right and space do nothing.
    ListTableView* list = m_dialog.listTableView();
    list->setFocus();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space})
        QTest::keyClick(list, key);
    // The one post comes from selecting row 0 above; the three keys added none.
    EXPECT_EQ(m_observer.count(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(m_observer.count(), 2);
    EXPECT_EQ(m_observer.colors.last(), ColorRGB(10, 200, 30));
    // No safe cell has (10, 200, 30), so the earlier selection of black is cleared.
    EXPECT_EQ(m_dialog.safeColorMatrix()->selectedRow(), -1);
    EXPECT_EQ(m_dialog.colorField(1)->text(), QStringLiteral("200"));

    m_dialog.tabView()->setCurrentIndex(ColorSelectWindowController::kFullTab);
    m_dialog.selectSaveListRow(0);
    // Black has lightness 0, which is the arrow's lowest height.
    EXPECT_EQ(m_dialog.colorBarView()->selectedHeight(), 7);
    EXPECT_FALSE(m_dialog.colorField(0)->isReadOnly());
}

TEST_F(ColorSelectWindowControllerTest, EscapeAbandonsARename)
{
    open(ColorRGB(1, 2, 3));
    m_dialog.saveFullColor();
    auto* editor = m_dialog.listTableView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new row's name opens for editing";
    // The whole name is selected, so typing replaces it instead of adding to it.
    EXPECT_EQ(editor->selectedText(), untitled());
    QTest::keyClicks(editor, QStringLiteral("Sky"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(m_dialog.saveListNames(), QStringList{untitled()});
    EXPECT_TRUE(m_dialog.isVisible()) << "Escape ended the edit, not the dialog";
}

TEST(ColorSelectWindowControllerLifetime, ANameBeingEditedWhenTheDialogGoesChangesNothing)
{
    {
        // The inner scope destroys the dialog while the name editor is still open with "Sky" typed
        // in.
        ColorSelectWindowController dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The editor should hold the focus, since Qt's item delegates commit an editor's text when
        // it loses the focus, and closing the dialog takes it away.
        dialog.activateWindow();
        dialog.saveFullColor();
        auto* editor = dialog.listTableView()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Sky"));
    }
    // Read only after the dialog is gone, so a late commit during its destruction would show in
    // the file.
    const QVariantList saved =
        platform::PropertyList::readFile(TKRUtils::colorInfoPlistPath()).value_or(QVariant()).toList();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toMap().value("name"), QVariant(untitled()));
}

TEST(ColorSelectWindowControllerFile, BadEntriesReadAsDefaults)
{
    using Saved = ColorSelectWindowController::SavedColor;
    // Writes each entry as name:red,green,blue so that a mismatch is readable in the test output.
    const auto names = [](const QList<Saved>& list) {
        QStringList out;
        for (const Saved& s : list)
            out << QStringLiteral("%1:%2,%3,%4").arg(s.name).arg(s.red).arg(s.green).arg(s.blue);
        return out;
    };
    // A root that is not a list gives no colours, and entries that are not maps are skipped.
    // Within a map, 300 becomes 255 and -5 becomes 0, the string "12" counts as 0, 1.9 is cut to 1
    // and true reads as 1. Missing values become 0 and a name that is not a string becomes empty.
    const std::pair<QVariant, QStringList> cases[] = {
        {QVariantMap{{"name", "a"}}, {}},
        {QStringLiteral("text"), {}},
        {QVariantList{QStringLiteral("x"), 5,
                      QVariantMap{{"name", "a"}, {"red", 300}, {"green", "12"}, {"blue", -5}},
                      QVariantMap{}, QVariantMap{{"name", 7}, {"red", 1.9}, {"green", true}, {"blue", 255}}},
         {QStringLiteral("a:255,0,0"), QStringLiteral(":0,0,0"), QStringLiteral(":1,1,255")}},
    };
    for (const auto& [root, expected] : cases) {
        SCOPED_TRACE(expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(names(ColorSelectWindowController::savedColorsFromPropertyList(root)), expected);
    }

    // Runs the wrong root type once more through the real file, to show that loading the window
    // copes with it.
    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::colorInfoPlistPath(), QVariantMap{{"name", "a"}}));
    ColorSelectWindowController dialog;
    dialog.loadWindow();
    EXPECT_TRUE(dialog.allSaveList().isEmpty());
}

TEST(ColorSelectWindowControllerSpace, GreyAndCmykBooksWorkInSRGB)
{
    // The flag tells whether the book's own profile should be used. Only the RGB one is; with the
    // CMYK and grey profiles the dialog works in another space, whose model is still RGB.
    const std::pair<const char*, bool> cases[] = {
        {"icc/cmyk-black.icc", false}, {"icc/gray-gamma22.icc", false}, {"icc/wide-rgb.icc", true}};
    for (const auto& [profile, bookSpace] : cases) {
        SCOPED_TRACE(profile);
        setBookProfile(QString::fromLatin1(profile));
        ColorSelectWindowController dialog;
        dialog.setCurrentColor(ColorRGB(255, 255, 255));
        dialog.show();
        // Fatal, because the lines below dereference the space.
        ASSERT_TRUE(dialog.workingColorSpace());
        EXPECT_EQ(dialog.workingColorSpace()->iccData() == testsupport::dataFile(QString::fromLatin1(profile)),
                  bookSpace);
        EXPECT_EQ(dialog.workingColorSpace()->model(), platform::ColorSpace::Model::RGB);
        EXPECT_EQ(dialog.safeColorMatrix()->selectedColumn(), 19) << "white stays white in any RGB space";

        ColorSelectButton button;
        // The button has to exist before this post in order to receive it.
        platform::NotificationCenter::defaultCenter().post(project::kCreateNewAlbum);
        EXPECT_EQ(button.workingColorSpace()->iccData() == testsupport::dataFile(QString::fromLatin1(profile)),
                  bookSpace);
    }
}

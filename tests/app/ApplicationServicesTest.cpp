/*
 * Drives the running application from outside, through its menu rows, modal windows, palettes and
 * canvas, and checks what ends up in the book, the undo history and the stored defaults. Most
 * tests start from a fixture that brings up the services, make a book through the new-book window,
 * then send mouse, key, menu or drop events straight to the canvas. A modal window blocks the call
 * that opens it, so its answer has to be installed beforehand, as a polling timer, a callback or a
 * queued reply. The application's singletons, defaults and hooks are shared across the process, so
 * changes to them are scoped or undone by hand before a test ends.
 */
#include "app/services/AppPreferencesServices.h"
#include "app/ApplicationServices.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/TKRAlertWindow.h"
#include "app/windows/TKROpenSplitPageProjectWindow.h"

#include "ChangeBookFixtures.h"
#include "PickerFixtures.h"
#include "PaneTestSupport.h"
#include "PageFixtures.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "AppFakes.h"
#include "ModalAnswer.h"
#include "ModalAnswers.h"
#include "PagePaletteSteps.h"
#include "FreshHomeLaunch.h"
#include "RunFixture.h"

#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRMainView.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "output/BoxOutputWindowController.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/SubRulerView.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "catalogue/ui/ChangeBookSelectWindowController.h"
#include "catalogue/ui/ConvertBookPIController.h"
#include "catalogue/ui/DisplayFavoriteView.h"
#include "catalogue/FavoriteBookList.h"
#include "catalogue/ui/NewDocumentView.h"
#include "catalogue/ui/SelectBookTabView.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "editors/AppMenuWindow.h"
#include "editors/BoxMenuView.h"
#include "editors/EditorsKeys.h"
#include "editors/ImageEffectWindowController.h"
#include "editors/PageToolMenuViews.h"
#include "editors/ShapeMenuView.h"
#include "editors/TextMenuView.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/PropertyList.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"
#include "project/ui/AlbumImageUse.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlows.h"
#include "server/ServerKeys.h"
#include "server/TKRConfigurationActionInfoSubView.h"
#include "server/TKRConfigurationController.h"
#include "server/TKRConfigurationOfficeInfoSubView.h"
#include "server/TKRConfigurationRulerInfoSubView.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

// Looks a row up by its object name, so that the tests do not depend on the translated text. Only
// the menu's own rows are searched, not those of its submenus, and an unknown name gives null. The
// callers trigger the result unchecked, so the name must be that of an existing row.
QAction* item(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

// Answers every question with its third button (do not save), noting the
// window it was asked over.
struct AskedOver : platform::UiServices {
    // The active window is read at the moment of the question, since it may be another one by the
    // time the command returns. Answers are counted from 0, so 2 is the third button.
    platform::AlertAnswer alert(const platform::AlertRequest&) override
    {
        over = QApplication::activeWindow();
        return {2, false};
    }
    QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
    QString savePanel(const platform::SavePanelRequest&) override { return {}; }
    // Stays null until a question is asked, so comparing it with a window also fails when no
    // question came at all.
    QWidget* over = nullptr;
};

// A whole run's services with the property window shown as the launch shows it.
class ApplicationServicesTest : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines after it already use the defaults and the
        // services it prepares.
        RunTest::SetUp();
        // Pages open as tabs.
        QVariantMap windowSetting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
        // The stored dictionary is read, extended and written back whole, so the other window
        // settings in it survive. This happens before startServices, so whatever the start reads
        // already has tabs switched on.
        windowSetting.insert(settings::kDocumentWindowTab, true);
        platform::UserDefaults::standard().setValue(foundation::kDocumentWindowSetting, windowSetting);
        startServices();
        propertyWindow().showWindow();
    }

    app::PropertyWindowShell& propertyWindow() { return services().propertyWindow(); }

    enum class Answer { Ok, Cancel };
    // File > New Book…, the new-book window answered OK with a hardcover A4
    // of 24 matt pages in sRGB, or cancelled; whether the window showed.
    bool newBook(Answer answer = Answer::Ok)
    {
        // The result says only that the window came up, not that a book was made: a cancelled
        // window also gives true. False means the command stopped earlier, for instance because
        // the save prompt before it was cancelled.
        return runNewBookWindow([&] { item(services().mainMenu().menu(1), "createNewProject:")->trigger(); },
                                [&](NewDocumentView& pane) {
                                    pickerfixtures::answerNewBookPane(pane, answer == Answer::Ok);
                                });
    }

    // Valid only while a document is open, because the pointer is dereferenced unchecked. Tests
    // that expect no document compare TKRDocument::existingDocument() with null instead.
    TKRDocument& document() { return *TKRDocument::existingDocument(); }
    // With pages opening as tabs, one controller holds the open pages, so the first controller is
    // the one the tests mean. They assert a count of 1 where this matters.
    TKRWindowController& pageWindow() { return *document().windowControllers().at(0); }
    // Looked up again on every call through the active page, so after a tab switch it names
    // another view. Keep no reference to it across a step that changes or closes the active tab.
    TKRDocumentView& canvas() { return *pageWindow().documentView(pageWindow().activePage()); }
    TKRPageObject& page() { return *canvas().getPageObject(); }

    // Paints the canvas once, so that objects answer hit tests from their outlines.
    void paint() { canvas().grab(); }

    // Sends one left-button event to the active canvas and returns after it was handled. The
    // position is in canvas coordinates, whatever the scale of the page.
    void send(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        // Qt tells the button that caused an event from the buttons held after it. A press is
        // therefore left and left, a move none and left, and a release left and none. With the
        // left button still held on release, the canvas could take the drag as going on.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, modifiers);
        QApplication::sendEvent(&canvas(), &event);
    }
    // Press and release at one point, then a repaint, so that the next hit test works from the
    // outlines as the click left them.
    void click(const QPointF& at)
    {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
        paint();
    }
    // Moves in two steps, by way of the midpoint, so the canvas sees a drag under way before it
    // reaches the end. From (200, 200) to (320, 290) the first move goes to (260, 245).
    void drag(const QPointF& from, const QPointF& to)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        paint();
    }
    // Turns an object's place on the page into canvas coordinates at the current scale. Mouse
    // positions taken from it stay on the object after a move or a zoom, which fixed numbers would
    // not.
    QRectF viewRect(const objects::PlacedObject& object) { return page().getViewRectFromLayerRect(object.getRect()); }

    // The product-change catalogue, and its hardcover of four A4 pages "a",
    // each with a shape, as the open book, not linked to a proof book.
    std::shared_ptr<TKRAlbumObject> openChangeableBook()
    {
        changebookfixtures::install();
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            -1, TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        auto book = conversionfixtures::oldBook({"a", "a", "a", "a"});
        // An ASSERT macro can only be used in a function that returns void, so a failed fixture is
        // reported here and the null book is handed to the caller.
        EXPECT_TRUE(book);
        if (!book)
            return book;
        // A recognisable id, by which the tests see that the book made by the product change takes
        // over the identity of the old one.
        book->setFileId("FILE-7");
        for (const auto& page : book->getPageArray())
            page->addObjects({pagefixtures::shape()}, false);
        // The book starts out as unedited although shapes were just put on its pages, so its setup
        // does not count as a change the user would have to save.
        book->cancelEditedFlag();
        delegate().setAlbumObject(book);
        return book;
    }

    // Both flags are set from a timer while the tested command is still running. One that stays
    // false means that its window never came up, or never reached the state in which it could be
    // answered.
    struct ProductChange {
        bool windowShown = false;
        bool taskShown = false;
    };
    // Runs start while the product-change window answers another size (A5,
    // without page counts) and Yes to the question, and the conversion
    // window OK once the work is done.
    ProductChange changeProduct(const std::function<void()>& start)
    {
        ProductChange change;
        QTimer driver;
        // The command passed in blocks inside the event loops of its modal windows, and this timer
        // keeps ticking within those loops. Each tick looks at the modal window then on top and
        // answers it if it is one of the two expected ones.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* window = qobject_cast<ChangeBookSelectWindowController*>(modal); window && !change.windowShown) {
                // Set before the buttons are used, because the OK click can open a question whose
                // event loop runs this timer again. The flag then keeps the window from being
                // answered a second time.
                change.windowShown = true;
                pickerfixtures::choose(window->bookSizeButton(), 2);
                // Queued before the click, since the question is asked while the click is still
                // being handled. Button 0 is Yes.
                scriptedUi().expectAlert(0);
                window->okButton()->click();
            } else if (auto* task = dynamic_cast<ConvertBookPIController*>(modal)) {
                // The button is known by its localized text and must be enabled, so ticks that
                // come while the conversion is still working do nothing and a later one presses
                // it.
                for (QPushButton* button : task->findChildren<QPushButton*>()) {
                    if (button->text() == platform::LocalizedStrings::localized("STR_PRG_CONV_OK_BTN")
                        && button->isEnabled()) {
                        change.taskShown = true;
                        button->click();
                    }
                }
            }
        });
        driver.start(10);
        // Bound to the driver, so it cannot close a later test's window.
        QTimer::singleShot(10000, &driver, [] {
            // After ten seconds the modal window on top is closed, so that the command can return
            // and the test can fail on its flags instead of hanging.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        // Blocks until the windows it opened are gone, so the flags are complete when they are
        // returned. The lambdas refer to locals of this function, which is why both timers end
        // with it.
        start();
        return change;
    }

    // Presses a button of the tool palette with the mouse, by its position. Button 0 is undo and
    // button 1 is redo, as expectOneStep relies on.
    static void paletteButton(int index)
    {
        QTest::mouseClick(ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(index), Qt::LeftButton);
    }

    // The overload is chosen by what the state function returns: a rectangle is compared as a
    // whole, and a number falls to the overload with a tolerance.
    static bool same(const QRectF& a, const QRectF& b) { return a == b; }
    // Angles come back from the undo steps at single precision.
    static bool same(double a, double b) { return std::abs(a - b) < 1e-3; }

    // The step just made is one undo step: the palette's undo button takes the
    // object back to how it was, its redo button forward again.
    template <typename State>
    void expectOneStep(const char* name, State state, const decltype(state())& before)
    {
        SCOPED_TRACE(name);
        // The caller takes the earlier state before the action, and the later one is taken here
        // before anything is undone. The two must differ, because otherwise the undo and redo
        // checks would also pass for an action that did nothing.
        const auto after = state();
        EXPECT_FALSE(same(after, before));
        // A single undo has to land exactly on the earlier state. Had the action left two steps,
        // say one for each mouse move, it would stop in between and the next check would fail.
        paletteButton(0);
        EXPECT_TRUE(same(state(), before));
        paletteButton(1);
        EXPECT_TRUE(same(state(), after));
        // Undo and redo moved the object, so its outline is drawn again before the caller aims the
        // mouse at it.
        paint();
    }
};

} // namespace

TEST_F(ApplicationServicesTest, ANewBookIsEditedInItsPageWindowsAndClosedWithoutLeftovers)
{
    ASSERT_TRUE(newBook());
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    ASSERT_EQ(document().windowControllers().size(), 1);
    // A new book opens on page 0 alone. Further pages are appended to this list as their tabs are
    // opened.
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    TKRWindow* window = pageWindow().window();
    ASSERT_NE(window->getSelectedView(), nullptr);
    EXPECT_TRUE(window->isVisible());
    // A fixed size keeps the literal canvas positions used further down within the window,
    // whatever size it was opened with.
    window->resize(1000, 800);
    paint();

    // A rectangle drawn with the shape tool.
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    drag(QPointF(200, 200), QPointF(320, 290));
    ASSERT_EQ(page().objectCount(), 1);
    // Held across the undo and redo that follow and used for the rest of the test. The later
    // clicks expect this very object to become selected, so redo must put the same object back and
    // not a copy.
    const auto rectangle = page().getObjectArray().at(0);
    EXPECT_EQ(rectangle->objectType(), TKRBaseObject::RectType);
    paletteButton(0);
    EXPECT_EQ(page().objectCount(), 0);
    paletteButton(1);
    ASSERT_EQ(page().objectCount(), 1);

    // Selected, it shows in the property window's rectangle pane.
    ToolButtonsPanel::sharedInstance().changeSelectMode();
    paint();
    click(viewRect(*rectangle).center());
    EXPECT_TRUE(rectangle->isSelected());
    EXPECT_EQ(AppMenuWindow::sharedInstance()->selectedTab(), editors::kRectangleTab);

    const auto frame = [&] { return rectangle->getRect(); };
    QRectF before = frame();
    // Measured before the drag, so that the distance can be checked afterwards in canvas pixels.
    // The drag starts at the centre, away from the handles, and therefore moves the rectangle
    // instead of resizing it.
    const QPointF centre = viewRect(*rectangle).center();
    drag(centre, centre + QPointF(40, 25));
    expectOneStep("move", frame, before);
    // expectOneStep ends with a redo, so the rectangle stands at its moved place again. Its centre
    // has to be 40 to the right and 25 down, within one pixel.
    EXPECT_NEAR(viewRect(*rectangle).center().x() - centre.x(), 40, 1);
    EXPECT_NEAR(viewRect(*rectangle).center().y() - centre.y(), 25, 1);

    before = frame();
    // Empty when no handle is found there, so the result is asserted before it is used. It has to
    // be found again after the move, since the handles travel with the rectangle.
    const std::optional<QPointF> corner = pagefixtures::handleNearCorner(*rectangle, 8, 8);
    ASSERT_TRUE(corner);
    drag(*corner, *corner + QPointF(30, 20));
    expectOneStep("resize", frame, before);
    EXPECT_GT(frame().width(), before.width());

    // Returns a number, so expectOneStep uses the comparison with a tolerance of 0.001. An exact
    // one could fail on the rounding that undo brings in.
    const auto turn = [&] { return rectangle->rotateDegree(); };
    const double unturned = turn();
    const std::optional<QPointF> handle = pagefixtures::handleNearCorner(*rectangle, 9, 12);
    ASSERT_TRUE(handle);
    drag(*handle, *handle + QPointF(-40, 30));
    expectOneStep("rotate", turn, unturned);

    // A text typed with the text tool, ended by Ctrl+Return.
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeText);
    // With the text tool on, a click on an empty spot starts a text there and opens the in-place
    // editor, which the next line checks.
    click(QPointF(600, 500));
    ASSERT_NE(canvas().editingTextView(), nullptr);
    // While the text is edited in place no tool button works.
    TKRDocument::decideToolButtonsEnabled();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(i)->isEnabled());
    }
    // The keys go to the in-place editor and not to the canvas, which has key commands of its own.
    QTest::keyClicks(canvas().editingTextView(), QStringLiteral("Sea"));
    QTest::keyClick(canvas().editingTextView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(canvas().textEditing());
    ASSERT_EQ(page().objectCount(), 2);
    // The rectangle is object 0 and the text was added after it, so it is object 1. The cast gives
    // null for any other kind of object, which is asserted before the text is read.
    auto* text = dynamic_cast<TKRTextObject*>(page().getObjectArray().at(1).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Sea"));
    // One undo takes the whole text away although it was typed as three letters. The typing
    // belongs to the step that created the text.
    paletteButton(0);
    EXPECT_EQ(page().objectCount(), 1);

    // "200%" in the zoom list.
    QComboBox* zoom = window->getSelectedView()->scaleCombo();
    const int twice = zoom->findText(QStringLiteral("200%"));
    ASSERT_GE(twice, 0);
    // Setting the index from code does not make a combo box emit activated, which stands for a
    // choice by the user. The signal is therefore emitted by hand, or the page would keep its
    // scale.
    zoom->setCurrentIndex(twice);
    emit zoom->activated(twice);
    EXPECT_DOUBLE_EQ(page().getScaleRatio(), 2);

    // A double click on page 1 in the page palette opens it as a second tab.
    ASSERT_TRUE(pagepalette::openPage(services(), 1));
    // Page 1 joined the existing window as a tab. A second controller would mean that the tab
    // setting from SetUp was not followed.
    ASSERT_EQ(document().windowControllers().size(), 1);
    EXPECT_EQ(pageWindow().pageNumbers(), (QList<qint64>{0, 1}));

    // Closing the edited book without saving leaves no recovery file and none
    // of the book's defaults. Asked from the menu row, the save question comes
    // over the book's window, not over the strip at the top of the screen.
    propertyWindow().window()->activateWindow();
    // The window system activates a window in its own time, so this waits in short steps for up to
    // a second instead of reading the state at once.
    const QDeadlineTimer deadline(1000);
    while (!propertyWindow().window()->isActiveWindow() && !deadline.hasExpired())
        QTest::qWait(10);
    // Without this the check on the question's window would prove little, because the book's
    // window could simply have been the active one all along.
    ASSERT_FALSE(window->isActiveWindow());
    AskedOver asked;
    {
        // Replaces the scripted answers for this block only. The question is asked and answered
        // within the trigger, so the scope can end right after it.
        platform::UiServices::Scoped slot(&asked);
        item(services().mainMenu().menu(1), "closeProject:")->trigger();
    }
    EXPECT_EQ(asked.over, window);
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);
    EXPECT_FALSE(TKRAlbumObject::existCashData());
    // A second object is opened on the defaults file, so the check sees what was really written
    // and not the values the running application holds in memory.
    const QVariantMap stored = platform::UserDefaults(platform::UserDefaults::standardFilePath()).dictionaryRepresentation();
    for (const QString& key : {settings::kCurrentSaveMode, foundation::kBookAttributes, settings::kBookSpecFilePath,
                               settings::kOrderFormFilePath, settings::kXMLFormatFilePath, settings::kUIFilePath,
                               TKRConfigurationData::categoryString(TKRConfigurationData::kProofBookInfo)}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(stored.contains(key));
    }
}

TEST_F(ApplicationServicesTest, ANewBookReplacesTheOpenOneOnlyAfterItsSavePromptAndTheWindowsOk)
{
    // The window did come up, hence true, but cancelling it must leave neither a book nor a
    // document behind.
    EXPECT_TRUE(newBook(Answer::Cancel));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);

    ASSERT_TRUE(newBook());
    // Holding the first book to the end of the test also keeps its address in use, so the later
    // comparison cannot mistake a new book at the same address for the old one.
    const auto first = delegate().getAlbumObject();
    ASSERT_NE(first, nullptr);
    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    // The save prompt comes only for an edited book, so something has to be drawn before the two
    // attempts below.
    drag(QPointF(200, 200), QPointF(320, 290));
    ASSERT_TRUE(first->isEdited());

    // Cancel in the save prompt keeps the book and shows no new-book window.
    scriptedUi().expectAlert(1);
    EXPECT_FALSE(newBook());
    EXPECT_EQ(delegate().getAlbumObject(), first);

    // Not saving closes it first; a new book takes its place on page 0.
    scriptedUi().expectAlert(2);
    EXPECT_TRUE(newBook());
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_NE(delegate().getAlbumObject(), first);
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(page().objectCount(), 0);
}

TEST_F(ApplicationServicesTest, AProductChangeInTheRealWindowKeepsEveryObjectAndIsAnnouncedOnce)
{
    const auto old = openChangeableBook();
    int announced = 0;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Removes the observer when the test ends. It is declared after the counter and so goes before
    // it, which matters because the callback writes to that local.
    const platform::ObserverGuard guard(
        center, center.addObserver(project::kCreateNewAlbum, nullptr, [&](const platform::Notification&) { ++announced; }));

    // The flow is called directly and not through a menu row. It returns after both windows have
    // been answered, so the announcements can be counted straight away.
    const ProductChange change = changeProduct([this] { delegate().projectFlows().convertBookType({}, false); });

    EXPECT_TRUE(change.windowShown);
    EXPECT_TRUE(change.taskShown);
    EXPECT_EQ(announced, 1);
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    // The change must produce another book object. The checks after it show what has to be carried
    // over: the file id, the pages in their order and the one shape on each of them.
    ASSERT_NE(book, old);
    EXPECT_EQ(book->getFileId(), "FILE-7");
    EXPECT_EQ(conversionfixtures::fileIds(*book), (QStringList{"old0", "old1", "old2", "old3"}));
    for (const auto& page : book->getPageArray())
        EXPECT_EQ(page->getObjectArray().size(), 1);
    EXPECT_EQ(platform::UserDefaults::standard()
                  .dictionary(foundation::kBookAttributes)
                  .value(settings::kSizeKey),
              "A5");
}

// The file panels answer from a queue of runs: a save mode and a path.
class PanelQueue {
public:
    // Takes the place of running a file dialog: the hook receives the prepared dialog and returns
    // the result a user would have given. The callback keeps a pointer to this object, so the
    // object must stay where it is until its destructor takes the hook out.
    PanelQueue()
    {
        app::OpenSavePanels::RunnerHook::install([this](QFileDialog& dialog) {
            if (m_answers.empty()) {
                // An unexpected panel is recorded as a failure and then treated as cancelled, so
                // the command under test goes on instead of waiting for a user.
                ADD_FAILURE() << "a panel ran that nobody expected";
                return app::OpenSavePanels::RunResult{};
            }
            // The front entry is copied here, so both values stay valid after it is popped in the
            // next line.
            const auto [mode, path] = m_answers.front();
            m_answers.pop_front();
            // A null path stands for Cancel, which is what cancel() puts in the queue.
            if (path.isNull())
                return app::OpenSavePanels::RunResult{};
            // The format list is looked for by name and may be absent, in which case the queued
            // mode is ignored. The mode is stored as the data of a row, so it is first turned into
            // the index of that row.
            if (auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(app::OpenSavePanels::kSaveFormatPopUp)))
                popUp->setCurrentIndex(popUp->findData(mode));
            return app::OpenSavePanels::RunResult{true, {path}};
        });
    }
    ~PanelQueue()
    {
        // The hook goes before the members it uses are destroyed. An answer left over afterwards
        // means that a panel the test counted on never ran.
        app::OpenSavePanels::RunnerHook::install({});
        EXPECT_TRUE(m_answers.empty());
    }
    void answer(const QString& path, int saveMode = 0) { m_answers.emplace_back(saveMode, path); }
    void cancel() { m_answers.emplace_back(0, QString()); }

private:
    std::deque<std::pair<int, QString>> m_answers;
};

// File > Save As… answered with "Trip" as one file in the sandbox's "books"
// folder; the project's path.
static QString saveAsTrip(PanelQueue& panels, app::MainMenu& mainMenu)
{
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
    QDir().mkpath(folder);
    // The answer must be queued before the row is triggered, because the panel runs inside the
    // trigger. The path is given without an extension, and the returned one ends in .vd2, which
    // the application has to add for a single file.
    panels.answer(folder + QStringLiteral("/Trip"), foundation::SingleFile);
    item(mainMenu.menu(1), "saveProjectAsOtherName:")->trigger();
    return folder + QStringLiteral("/Trip.vd2");
}

// Acts on the alert window whenever it comes up while this lives: a menu
// command serves the event loop before its window shows.
class AlertWindowWatch {
public:
    // Polls every 10 ms for a modal alert window and hands it to the callback. The callback has to
    // close the window: the counter goes up on each tick that finds one, so a window left open
    // would be counted again and again.
    explicit AlertWindowWatch(std::function<void(TKRAlertWindow&)> act)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            if (auto* window = dynamic_cast<TKRAlertWindow*>(QApplication::activeModalWidget())) {
                ++m_shown;
                act(*window);
            }
        });
        m_timer.start(10);
    }
    int shown() const { return m_shown; }

private:
    // Owned by the watch, so polling stops when the watch goes out of scope and its callback
    // cannot act on a later window.
    QTimer m_timer;
    int m_shown = 0;
};

TEST_F(ApplicationServicesTest, SaveAsWritesTheProjectAndOpenBringsItBackOnItsFirstPage)
{
    ASSERT_TRUE(newBook());
    // Pages never shown have no thumbnail yet; the save draws them.
    PanelQueue panels;
    const QString saved = saveAsTrip(panels, services().mainMenu());
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);

    // The book was just saved, so closing it needs no scripted answer here.
    item(services().mainMenu().menu(1), "closeProject:")->trigger();
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // The same queue serves the open panel. Only the path matters for it, and the save mode keeps
    // its default.
    panels.answer(saved);
    item(services().mainMenu().menu(1), "openProject:")->trigger();
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    // The book comes back on page 0, and its path is the first entry of the list of opened books.
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(delegate().openedBookHistoryArray().value(0), saved);
}

TEST_F(ApplicationServicesTest, ABookThatMustChangeItsProductDoesSoEvenWhenTheOpenPanelIsCancelled)
{
    const auto old = openChangeableBook();
    // Marks the book as one that has to change its product. That is why opening a project starts
    // the change here although the open panel is cancelled.
    old->setConvertMode(true);
    PanelQueue panels;
    panels.cancel();
    // Opening runs inside changeProduct because the two product-change windows come up during the
    // trigger. The empty path queued above must be used up as well, or the queue's destructor
    // reports it.
    const ProductChange change = changeProduct([this] { item(services().mainMenu().menu(1), "openProject:")->trigger(); });
    EXPECT_TRUE(change.windowShown);
    EXPECT_TRUE(change.taskShown);
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(book, old);
    EXPECT_EQ(book->getFileId(), "FILE-7");
}

TEST_F(ApplicationServicesTest, APackagedBookSavedBesideItsFolderWarnsUntilTheBoxIsTicked)
{
    ASSERT_TRUE(newBook());
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
    // A folder with the same stem as the file to be written is what brings up the warning: "Pack"
    // stands beside "Pack.vd2p".
    QDir().mkpath(folder + QStringLiteral("/Pack"));
    PanelQueue panels;
    panels.answer(folder + QStringLiteral("/Pack"), foundation::PackagedImages);
    {
        // The first warning is confirmed without touching the check box, so it must still come up
        // at the first save further down.
        AlertWindowWatch watch([](TKRAlertWindow& window) { window.onOKButton(); });
        item(services().mainMenu().menu(1), "saveProjectAsOtherName:")->trigger();
        EXPECT_EQ(watch.shown(), 1);
    }
    const QString saved = folder + QStringLiteral("/Pack.vd2p");
    ASSERT_TRUE(QFileInfo(saved).isFile());

    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    // Round 0 gets the warning and ticks its box, and round 1 must then save without it. The
    // expected counts are therefore 1 and 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Draws again in each round so that there is a change to save. The start shifts from (200,
        // 200) to (210, 200) in the second round.
        drag(QPointF(200 + 10 * round, 200), QPointF(320, 290));
        ASSERT_TRUE(delegate().getAlbumObject()->isEdited());
        AlertWindowWatch watch([](TKRAlertWindow& window) {
            EXPECT_TRUE(window.checkbox()->isVisibleTo(&window));
            window.checkbox()->setChecked(true);
            window.onOKButton();
        });
        // A book without photos leaves no folder of its own: one of its stem stands beside it.
        QDir().mkpath(folder + QStringLiteral("/Pack"));
        item(services().mainMenu().menu(1), "saveProject:")->trigger();
        EXPECT_EQ(watch.shown(), round == 0 ? 1 : 0);
        EXPECT_FALSE(delegate().getAlbumObject()->isEdited());
    }
}

TEST_F(ApplicationServicesTest, ANewBookForTheOrganizerOpensItInThreeStages)
{
    // Declared before the organizer that writes to it, and therefore destroyed after it.
    appfakes::Calls calls;
    appfakes::FakeOrganizer organizer(calls);
    AppOrganizerServices::Scoped slot(&organizer);
    const auto newBookFor = [&](bool ok) {
        return runNewBookWindow([] { AppProjectServices::instance()->createNewProjectWith(1); },
                                [ok](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, ok); });
    };

    // The cancelled window is tried first, while there is no book, so that any book or organizer
    // window found afterwards could only come from it.
    EXPECT_TRUE(newBookFor(false));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().orgWindowController(), nullptr);

    ASSERT_TRUE(newBookFor(true));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    ASSERT_NE(organizer.last, nullptr);
    EXPECT_EQ(delegate().orgWindowController(), organizer.last);
    // The organizer has to show the very book that was just made. No document may exist beside it,
    // since in this mode the book is not opened in page windows.
    EXPECT_EQ(organizer.last->album, delegate().getAlbumObject());
    EXPECT_TRUE(calls.log.contains("three stages 1"));
    EXPECT_TRUE(calls.log.contains("organizer other book 1"));
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::OrganizerMode);
    EXPECT_TRUE(delegate().state().isFirstDisplayThreeType());
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);
    // The window goes before the calls it writes to.
    delegate().releaseOrgWindowController();
}

TEST_F(ApplicationServicesTest, OpenedBooksGoToTheOrganizerByVersionAndAnUnreadSplitBookToNoPage)
{
    ASSERT_TRUE(newBook());
    appfakes::Calls calls;
    appfakes::FakeOrganizer organizer(calls);
    AppOrganizerServices::Scoped slot(&organizer);
    const QString path = testsupport::sandboxDir() + QStringLiteral("/Trip.vd2");
    // The two versions lie on either side of a boundary: a book of version 20 is opened for the
    // three stages, one of version 19 is not.
    for (const auto& [version, stages] : {std::pair{20, "three stages 1"}, std::pair{19, "three stages 0"}}) {
        SCOPED_TRACE(version);
        // Cleared in each round, because otherwise the second search could be met by an entry the
        // first round left behind.
        calls.log.clear();
        delegate().state().setDisplayMode(AppDelegateState::OrganizerMode);
        delegate().showOpenedProject(path, version);
        EXPECT_TRUE(calls.log.contains(stages));
        EXPECT_EQ(delegate().state().isFirstDisplayThreeType(), version == 20);
    }
    delegate().releaseOrgWindowController();

    // A page-split book none of whose pages could be read asks for a page window without a page.
    std::optional<QVariant> asked;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverGuard guard(center, center.addObserver(book::kOpenPage, nullptr, [&](const platform::Notification& note) {
        asked = note.userInfo.value(platform::kNotificationObjectKey);
    }));
    delegate().state().setDisplayMode(AppDelegateState::DocumentMode);
    delegate().state().setOpenPageSplitFormatProject(true);
    // The question which pages to read is closed without an answer.
    modalanswer::whenModal<TKROpenSplitPageProjectWindow>([](TKROpenSplitPageProjectWindow& window) { window.close(); });
    delegate().showOpenedProject(testsupport::sandboxDir() + QStringLiteral("/Gone.vd2m"), 20);
    // The flag belongs to state shared beyond this call, so it is put back before the assertions
    // that could leave the test early.
    delegate().state().setOpenPageSplitFormatProject(false);
    ASSERT_TRUE(asked.has_value());
    EXPECT_FALSE(asked->isValid());
}

TEST_F(ApplicationServicesTest, ARectanglesWidthTypedInItsPaneWidensItOnThePageAsOneStep)
{
    // The unit is set before the book is made, so that the number typed below counts in
    // millimetres. The dictionary is read first to keep its other entries, such as the tab setting
    // from SetUp.
    QVariantMap windowSetting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
    windowSetting.insert(foundation::kDocumentWindowRulerUnit, int(foundation::Millimetre));
    platform::UserDefaults::standard().setValue(foundation::kDocumentWindowSetting, windowSetting);
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    drag(QPointF(200, 200), QPointF(320, 290));
    ASSERT_EQ(page().objectCount(), 1);
    const auto rectangle = page().getObjectArray().at(0);
    ToolButtonsPanel::sharedInstance().changeSelectMode();
    paint();
    click(viewRect(*rectangle).center());
    ASSERT_TRUE(rectangle->isSelected());

    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    ASSERT_EQ(window->selectedTab(), editors::kRectangleTab);
    auto* pane = qobject_cast<editors::RectangleMenuView*>(window->pane(editors::kRectangleTab));
    ASSERT_NE(pane, nullptr);
    const double shownWidth = foundation::doubleValue(pane->fieldW()->text());
    ASSERT_GT(shownWidth, 0);

    const auto width = [&] { return rectangle->getRect().width(); };
    const double before = width();
    // A leading "=" makes the entry a calculation on the shown value: with 30 in the field, "=+10"
    // gives 40. The Return key is what hands it over to the page.
    pane->fieldW()->setText(QStringLiteral("=+10"));
    QTest::keyClick(pane->fieldW(), Qt::Key_Return);
    EXPECT_NEAR(foundation::doubleValue(pane->fieldW()->text()), shownWidth + 10, 0.011);
    // The page keeps its sizes in another unit than the field, so the growth is compared as a
    // ratio. From 30 to 40 both sides give about 1.333.
    EXPECT_NEAR(width() / before, (shownWidth + 10) / shownWidth, 1e-3);
    expectOneStep("width", width, before);
}

TEST_F(ApplicationServicesTest, TheEffectWindowOffersTheKeyLineLastPressedAndPreviewsItOnTheCanvas)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    paint();
    // Positions on the page are in micrometres, so this is a box of 40 by 30 mm, 20 mm from the
    // left and top. The second box starts 60 mm to the right of its edge, far enough for separate
    // clicks.
    const auto framed = pagefixtures::photoBox(QRectF(20000, 20000, 40000, 30000));
    const auto plain = pagefixtures::photoBox(QRectF(120000, 20000, 40000, 30000));
    // A copy is changed and then set, so an effect object the box may share with others is left
    // alone.
    auto keyLine = std::make_shared<ImageEffect>(*framed->imageEffect());
    keyLine->setIsEnableKeyLine(1);
    keyLine->setKeyLineWidth(3);
    framed->setImageEffect(keyLine);
    ASSERT_TRUE(page().addObjects({framed, plain}, false));
    paint();
    click(viewRect(*framed).center());
    ASSERT_TRUE(framed->isSelected());
    // The press on the other box records the key line of the one left.
    click(viewRect(*plain).center());
    ASSERT_TRUE(plain->isSelected());
    ASSERT_FALSE(framed->isSelected());
    // The box just selected has no key line of its own. What the window offers further down can
    // therefore only come from the one recorded when the first box was left.
    ASSERT_EQ(plain->imageEffect()->isEnableKeyLine(), 0);

    // The window works on this local copy and leaves its result there, while the box itself shows
    // only the preview. Both are checked separately below.
    ImageEffect edited = *plain->imageEffect();
    const QVariantList entries{QVariantMap{{objects::kInsideImageEffect, QVariant::fromValue(edited)}}};
    QString shownWidth;
    // Starts at a value that is neither off nor on, so a handler that never ran cannot look like a
    // result.
    qint64 previewedFlag = -2;
    double previewedWidth = 0;
    // Runs while runImageEffectWindow is blocked. The preview has to be read here, between the
    // tick and OK, because after the return it could no longer be told from the final result.
    const testsupport::WhenModal<ImageEffectWindowController> answer([&](ImageEffectWindowController& window) {
        shownWidth = window.parameterField(QStringLiteral("keyLineWidth"))->text();
        window.enableCheckBox(1)->click();
        previewedFlag = plain->imageEffect()->isEnableKeyLine();
        previewedWidth = plain->imageEffect()->keyLineWidth();
        window.okButton()->click();
    });
    ASSERT_NE(CanvasEditorsServices::instance(), nullptr);
    const int code = CanvasEditorsServices::instance()->runImageEffectWindow(edited, entries, 1, false);
    EXPECT_EQ(code, ImageEffectWindowController::kOkCode);
    EXPECT_EQ(shownWidth, QStringLiteral("3"));
    EXPECT_EQ(previewedFlag, 1) << "the canvas shows the preview on the selected box";
    EXPECT_EQ(previewedWidth, 3);
    EXPECT_EQ(edited.isEnableKeyLine(), 1);
    EXPECT_EQ(edited.keyLineWidth(), 3);
    EXPECT_EQ(framed->imageEffect()->keyLineWidth(), 3);
}

TEST_F(ApplicationServicesTest, ADoubleClickOnAPhotoOpensTheEffectWindowWhoseResultIsOneStep)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    const auto box = pagefixtures::photoBox(QRectF(20000, 20000, 40000, 30000));
    ASSERT_TRUE(page().addObjects({box}, false));
    paint();
    const QPointF at = viewRect(*box).center();
    click(at);
    ASSERT_TRUE(box->isSelected());
    const testsupport::WhenModal<ImageEffectWindowController> opened([](ImageEffectWindowController& window) {
        window.enableCheckBox(2)->click();
        window.okButton()->click();
    });
    // Qt reports a double click as press, release, double click, release. The full sequence is
    // sent, as the first press and release already act on the canvas.
    send(QEvent::MouseButtonPress, at);
    send(QEvent::MouseButtonRelease, at);
    send(QEvent::MouseButtonDblClick, at);
    send(QEvent::MouseButtonRelease, at);
    EXPECT_TRUE(opened.acted());
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 1);
    ASSERT_TRUE(page().undoManager().canUndo());
    // A single undo must switch the tone off again, so the change confirmed in the window is one
    // step of its own.
    page().undoManager().undo();
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 0);
}

TEST_F(ApplicationServicesTest, APhotosMagnificationTypedInTheBoxPaneShowsOnThePageAsOneStep)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // The tool palette is there from launch on; its undo button follows the page.
    ToolButtonsPanel::sharedInstance().changeSelectMode();
    const auto box = pagefixtures::photoBox(QRectF(20000, 20000, 40000, 30000));
    page().addObjects({box}, false);
    paint();
    click(viewRect(*box).center());
    ASSERT_TRUE(box->isSelected());

    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    ASSERT_EQ(window->selectedTab(), editors::kBoxTab);
    auto* pane = qobject_cast<editors::BoxMenuView*>(window->pane(editors::kBoxTab));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->imageFieldM()->isEnabled());
    // Asked from the page and not from the field, so the test compares what the page shows with
    // what the pane displays.
    const auto magnification = [&] { return page().magnification(*box); };
    const double before = magnification();
    EXPECT_NEAR(foundation::doubleValue(pane->imageFieldM()->text()), before, 0.05);

    pane->imageFieldM()->setText(QStringLiteral("150"));
    // Setting the text alone counts as no input by the user. Return commits the 150, and then both
    // the photo on the page and the field must show it.
    QTest::keyClick(pane->imageFieldM(), Qt::Key_Return);
    EXPECT_NEAR(magnification(), 150, 0.01);
    EXPECT_NEAR(foundation::doubleValue(pane->imageFieldM()->text()), 150, 0.05);
    expectOneStep("photo magnification", magnification, before);
}

TEST_F(ApplicationServicesTest, AJpegDroppedOnThePageBecomesASelectedPhotoBoxUndoneInOneStep)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // The tool palette follows the main window's page.
    pageWindow().window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pageWindow().window()));
    ToolButtonsPanel::sharedInstance().changeSelectMode();
    paint();
    // A real picture file is written, because a drop carries only a URL and the page has to load
    // the photo from it.
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const QString path = testsupport::sandboxDir() + QStringLiteral("/dropped.jpg");
    ASSERT_TRUE(photo.save(path, "JPG"));

    // Lives on the stack for the whole sequence, since the three events only point to it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(300, 250);
    // A drop follows the order enter, move, drop. If the enter is refused, a real drag would send
    // nothing further, so this is asserted before going on.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    // The drop must leave the new box selected and its pane shown, as if the user had placed and
    // clicked it, and the undo button must be usable straight away.
    ASSERT_EQ(page().objectCount(), 1);
    const auto box = page().getObjectArray().at(0);
    EXPECT_EQ(box->objectType(), TKRBaseObject::BoxType);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(AppMenuWindow::sharedInstance()->selectedTab(), editors::kBoxTab);
    EXPECT_TRUE(page().undoManager().canUndo());
    EXPECT_TRUE(ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(0)->isEnabled());

    paletteButton(0);
    EXPECT_EQ(page().objectCount(), 0);
}

TEST_F(ApplicationServicesTest, TheTextToolMakesATextInTheFaceAndSizeChosenInTheTextPane)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeText);
    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    ASSERT_EQ(window->selectedTab(), editors::kTextTab);
    auto* pane = qobject_cast<editors::TextMenuView*>(window->pane(editors::kTextTab));
    ASSERT_NE(pane, nullptr);
    // Gives -1 when the face is not in the list, so this test needs the DejaVu Serif font to be
    // offered.
    const int serif = int(pane->fontNames().indexOf(QStringLiteral("DejaVuSerif")));
    ASSERT_GE(serif, 0);
    pane->fontBox()->setCurrentIndex(serif);
    // As with the zoom list, changing the index or the text from code does not count as a choice.
    // The signals that stand for the user's action are sent by hand, for the face here and for the
    // size below.
    Q_EMIT pane->fontBox()->activated(serif);
    pane->sizeBox()->setEditText(QStringLiteral("31"));
    Q_EMIT pane->sizeBox()->lineEdit()->editingFinished();

    const qsizetype before = page().objectCount();
    // The text takes face and size from the pane when it is created, so both have to be set before
    // this click.
    click(QPointF(400, 300));
    ASSERT_NE(canvas().editingTextView(), nullptr);
    QTest::keyClicks(canvas().editingTextView(), QStringLiteral("Sea"));
    QTest::keyClick(canvas().editingTextView(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(page().objectCount(), before + 1);
    auto* text = dynamic_cast<TKRTextObject*>(page().getObjectArray().last().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->attribute(objects::kAppMenuFontFamily).toString(), QStringLiteral("DejaVuSerif"));
    EXPECT_EQ(text->attribute(objects::kAppMenuFontSize).toDouble(), 31.0);
}

TEST_F(ApplicationServicesTest, TheBackgroundToolPaintsTheFillAreaClickedInTheColourOkdInItsDialog)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    paint();
    // The test products have no fill areas: every page gets two, side by side.
    QVariantMap info = pagefixtures::pageInfo();
    // The areas are given in page pixels: the left half spans x from 0 to 1000 and the right half
    // from 1000 to 2000. They must be in place before the tool is chosen and the page is clicked.
    info.insert(book::kFillArea, QStringList{"{{0, 0}, {1000, 1778}}", "{{1000, 0}, {1000, 1778}}"});
    const auto pages = document().albumObject()->getPageArray();
    for (const auto& each : pages)
        each->setPageInfo(info);
    const ColorRGB red(255, 0, 0);
    {
        // Choosing the background tool opens the colour dialog at once, so the script that answers
        // red and OK has to be in place first. The block ends it again.
        panetest::ScopedDialogScript script({red}, 1);
        ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeBackColor);
    }
    ASSERT_EQ(AppMenuWindow::sharedInstance()->selectedTab(), editors::kBgColorTab);
    const QRectF area = foundation::rectFromString(page().getFillAreaArray().at(0));
    // Fill areas are in pixels and layer points in micrometres, with 25400 micrometres to the
    // inch. At 300 dpi a pixel is about 84.67, so the centre (500, 889) would lie near (42333,
    // 75269).
    const double micrometresPerPixel = 25400.0 / page().getDpi();
    const QPointF inside = page().getViewPointFromLayerPoint(area.center() * micrometresPerPixel);
    click(inside);
    // Only the clicked left area turns red, and the right one keeps its white. The list has one
    // colour for each area, in the order of the areas.
    EXPECT_EQ(page().getBackColorArray(), (QList<ColorRGB>{red, ColorRGB::whiteColorRGB()}));

    // All pages, after the question.
    auto* pane = qobject_cast<editors::BGColorMenuView*>(AppMenuWindow::sharedInstance()->pane(editors::kBgColorTab));
    ASSERT_NE(pane, nullptr);
    // Button 1 refuses, so the last page must stay white. The same click is repeated with button
    // 0, and then both areas of each page are red, including the right one that was never clicked.
    scriptedUi().expectAlert(1);
    pane->allPagesButton()->click();
    EXPECT_EQ(pages.last()->getBackColorArray(), (QList<ColorRGB>{ColorRGB::whiteColorRGB(), ColorRGB::whiteColorRGB()}));
    scriptedUi().expectAlert(0);
    pane->allPagesButton()->click();
    for (const auto& each : pages)
        EXPECT_EQ(each->getBackColorArray(), (QList<ColorRGB>{red, red})) << each->getPageNum();
}

TEST_F(ApplicationServicesTest, RulersFrameTheFittedPageAndTheirMenuRelabelsRulersAndStatusBar)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // Resizing and showing rulers lays out views through queued events. They are processed before
    // any geometry is read, here and after the toggle.
    QCoreApplication::processEvents();
    auto& store = TKRConfigurationData::sharedInstance();
    using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;
    store.setConfigurationIntData(foundation::Millimetre, TKRConfigurationData::kDocumentWindowSetting,
                                  WindowKey::DocumentWindowRulerUnit);
    store.setConfigurationBoolData(true, TKRConfigurationData::kDocumentWindowSetting,
                                   WindowKey::DocumentWindowVisibleRuler);
    // Writing the settings does not by itself reach views that are already open. The notification
    // makes them take up the new ruler settings.
    platform::NotificationCenter::defaultCenter().post(canvas::kToggleRuler);
    QCoreApplication::processEvents();

    TKRMainView* view = pageWindow().window()->getSelectedView();
    ASSERT_NE(view, nullptr);
    CanvasScrollView& scroll = *view->scrollView();
    SubRulerView* horizontal = canvas().horizontalRulerView();
    SubRulerView* vertical = canvas().verticalRulerView();
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_TRUE(vertical->isVisible());
    // Rulers above and left of the viewport, the scroll bars' room beyond it.
    const QRect viewport = scroll.viewport()->geometry();
    // The right and bottom of a QRect are the last pixels inside it, so one is added to get the
    // edge where the neighbour begins. A ruler 20 high from 0 has its bottom at 19, and the
    // viewport then starts at 20. The comparisons of equal sides need no such step.
    EXPECT_EQ(horizontal->geometry().bottom() + 1, viewport.top());
    EXPECT_EQ(vertical->geometry().right() + 1, viewport.left());
    EXPECT_EQ(horizontal->geometry().right(), viewport.right());
    EXPECT_EQ(vertical->geometry().bottom(), viewport.bottom());
    // The fitted page lies within the visible area the rulers leave.
    const QRectF visible = scroll.documentVisibleRect();
    EXPECT_EQ(visible.size(), QSizeF(viewport.size()));
    const QRectF pageView = page().getViewRectFromLayerRect(page().getLayerRect());
    // Half a pixel of room on each side allows for rounding when the page was scaled to fit.
    EXPECT_TRUE(visible.adjusted(-0.5, -0.5, 0.5, 0.5).contains(pageView));

    const QString mmStatus = view->pageSizeText()->text();
    // Taken before the unit changes, to be compared with the labels in inches at the end.
    const QStringList mmLabels = [&] {
        QStringList labels;
        for (const auto& tick : vertical->tickLayout().ticks)
            labels.append(tick.label);
        return labels;
    }();
    // The menu is owned here, and the action found in it belongs to the menu, so it has to live
    // until the trigger is done.
    std::unique_ptr<QMenu> menu(horizontal->menuForEvent());
    QAction* inch = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == platform::localized("STR_MENU_O_RULER_INCH"))
            inch = action;
    }
    ASSERT_NE(inch, nullptr);
    inch->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(page().getUnitType(), foundation::Inch);
    EXPECT_NE(view->pageSizeText()->text(), mmStatus);
    EXPECT_TRUE(view->pageSizeText()->text().endsWith(QStringLiteral(" in"))) << view->pageSizeText()->text().toStdString();
    // Both rulers count in inches now: labels every 5 inches below zoom 1, else every inch.
    for (SubRulerView* ruler : {horizontal, vertical}) {
        const SubRulerView::TickLayout layout = ruler->tickLayout();
        ASSERT_FALSE(layout.ticks.isEmpty());
        // Thinning widens the distance between labels, and this factor takes it out again. With a
        // thinning of 4 the factor is 2, so labels 10 inches apart count as the plain 5. A
        // thinning of 1 changes nothing.
        const double thinned = layout.thinning == 1 ? 1 : layout.thinning / 2.0;
        EXPECT_NEAR(layout.spacing * layout.labelInterval / ruler->getDrawPixelForUnit() / thinned,
                    page().getScaleRatio() < 1 ? 5 : 1, 1e-9);
    }
    QStringList inchLabels;
    for (const auto& tick : vertical->tickLayout().ticks)
        inchLabels.append(tick.label);
    EXPECT_NE(inchLabels, mmLabels);
}

TEST_F(ApplicationServicesTest, APresetProductChangeRunsWithoutAWindow)
{
    openChangeableBook();
    const ProjectFlowServices flows = ProjectFlowServices::current();
    // The product is given in full in the request, so the answer can be worked out without asking.
    // Only the page count is varied between the two calls below.
    ProjectFlowServices::ChangeBookRequest request{"HC", "A4", "SRGB", "p48", "MATT", false, true};
    // Code 0 means no change was made and 1 that an answer is there, the same as cancelling or
    // confirming the window would give.
    EXPECT_EQ(flows.catalogue.runChangeBookSelectWindow(request).code, 0) << "a page count the product does not offer";
    request.beforePage = "p8";
    const ProjectFlowServices::ChangeBookAnswer answer = flows.catalogue.runChangeBookSelectWindow(request);
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(answer.documentArray.size(), 4);
    EXPECT_EQ(answer.userDefaultDict.value(foundation::kBookAttributes).toMap().value(settings::kPageKey), "p8");
}

TEST_F(ApplicationServicesTest, PreferencesConfirmedWithOkReachTheOpenPages)
{
    using WindowKey = TKRConfigurationData::DocumentWindowSettingKey;
    // Guides are switched on before the book is made, so that the later check shows the
    // preferences window turning them off and not a default.
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(true, TKRConfigurationData::kDocumentWindowSetting,
                                                                    WindowKey::DocumentWindowVisibleGuide);
    ASSERT_TRUE(newBook());
    ASSERT_TRUE(pagepalette::openPage(services(), 1));
    ASSERT_EQ(pageWindow().pageNumbers(), (QList<qint64>{0, 1}));
    ASSERT_TRUE(canvas().isShowingGuideLine());

    AppPreferencesServices* preferences = AppPreferencesServices::instance();
    ASSERT_NE(preferences, nullptr);
    // Installed before the window opens, because openPreferneces returns only after it is closed.
    // Its checks run inside that call.
    const testsupport::WhenModal<TKRConfigurationController> shown(
        [](TKRConfigurationController& window) {
            // The office cannot change under an open book.
            EXPECT_FALSE(window.officeInfoView()->officePopUp()->isEnabled());
            EXPECT_TRUE(window.officeInfoView()->officeErrorMessage()->isVisible());
            window.toolbarItem(server::kRulerInfoToolbatItem)->trigger();
            QCheckBox* guides = window.rulerInfoView()->guideLineShowButton();
            ASSERT_TRUE(guides->isChecked());
            // Clicks near the left edge at half height, where the box itself is drawn. The middle
            // of a wide check box can be empty space beside its label, where a click does nothing.
            QTest::mouseClick(guides, Qt::LeftButton, {}, QPoint(6, guides->height() / 2));
            EXPECT_FALSE(window.rulerInfoView()->guideLineAbsorpButton()->isEnabled());
            window.toolbarItem(server::kActionInfoToolbatItem)->trigger();
            QLineEdit* limit = window.actionInfoView()->documentWindowField();
            // Selecting the old number first makes the typed 1 replace it instead of being added
            // to it.
            limit->selectAll();
            QTest::keyClicks(limit, QStringLiteral("1"));
            window.okButton()->click();
        });
    EXPECT_EQ(preferences->openPreferneces(), 1);
    EXPECT_TRUE(shown.acted());

    // Read from the file through a second object, to show that OK stored the settings and did not
    // only change them in memory.
    const QVariantMap written = platform::UserDefaults(platform::UserDefaults::standardFilePath())
                                    .dictionaryRepresentation()
                                    .value(foundation::kDocumentWindowSetting)
                                    .toMap();
    EXPECT_EQ(written.value(QStringLiteral("DocumentWindowVisibleGuide")), QVariant(false));
    EXPECT_EQ(written.value(QStringLiteral("NumberOfOpenedWindow")).toInt(), 1);
    EXPECT_FALSE(canvas().isShowingGuideLine());
    // Two tabs were open and the limit is now 1, so one of them had to be closed when the
    // preferences took effect.
    EXPECT_EQ(pageWindow().pageNumbers().size(), 1);
}

TEST_F(ApplicationServicesTest, CtrlTabAndCtrlWWorkTheTabsAndARightClickMenuLocksAPhoto)
{
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // Opens page 1 through the document and not through the palette. The active tab is then set
    // back to page 0, so that Ctrl+Tab has a known start.
    document().makeWindowControllersWithPage(document().albumObject()->getPageObjectAtPage(1));
    ASSERT_EQ(document().windowControllers().size(), 1);
    ASSERT_TRUE(pageWindow().havePage(1));
    pageWindow().selectPage(0);
    ASSERT_EQ(pageWindow().activePage(), 0);

    // The view is bound once for both events, so the release goes to the view that got the press.
    // Asking canvas() again would give the other tab's view after Ctrl+Tab.
    const auto keyTo = [](TKRDocumentView& view, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(&view, &release);
    };
    keyTo(canvas(), Qt::Key_Tab);
    EXPECT_EQ(pageWindow().activePage(), 1);
    // Acts on the tab that Ctrl+Tab just brought up, so page 1 is closed and page 0 stays.
    keyTo(canvas(), Qt::Key_W);
    EXPECT_FALSE(pageWindow().havePage(1));
    ASSERT_TRUE(pageWindow().havePage(0));

    const auto box = pagefixtures::photoBox(QRectF(20000, 20000, 40000, 30000));
    ASSERT_TRUE(page().addObjects({box}, false));
    paint();
    int menus = 0;
    // Receives the finished menu in place of showing it, which would block the test. The row is
    // triggered from here, found by its object name.
    TKRDocumentView::setContextMenuPresenter([&](QMenu& menu) {
        ++menus;
        for (QAction* item : menu.actions())
            if (item->objectName() == QLatin1String("STR_MENU_O_OBJ_LOCK"))
                item->trigger();
    });
    const QPoint at = viewRect(*box).center().toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas().mapToGlobal(at));
    QApplication::sendEvent(&canvas(), &event);
    // The presenter is static and refers to locals of this test, so it is taken out as soon as the
    // event was handled.
    TKRDocumentView::setContextMenuPresenter({});
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(box->isLocked());
}

TEST_F(ApplicationServicesTest, CtrlMEscapeTheGuideLineMenuAndSavedEffectRowsWorkOnTheRealCanvas)
{
    // A saved key line in the user's effect settings, as the effect window writes them.
    ASSERT_TRUE(platform::PropertyList::writeFile(
        TKRUtils::imageEffectPlistPath(),
        QVariantMap{{QStringLiteral("EffectNameKeyLine"),
                     QVariantList{QVariantMap{{"name", "Thick red"}, {"keyLineWidth", 12}, {"keylineColorR", 255},
                                              {"keylineColorG", 0}, {"keylineColorB", 0}}}}}));
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    paint();
    // Unlike a view bound once, the canvas is looked up for each event, which is enough as long as
    // the active tab stays the same.
    const auto key = [this](int code, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(&canvas(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QApplication::sendEvent(&canvas(), &release);
    };

    // Esc while a rectangle is being drawn drops it; a second Esc leaves the shape tool.
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    const qsizetype objects = page().objectCount();
    send(QEvent::MouseButtonPress, QPointF(200, 200));
    send(QEvent::MouseMove, QPointF(300, 280));
    // While the mouse is held, the rectangle exists only as a temporary shape and not among the
    // page's objects. That is what Escape drops.
    ASSERT_TRUE(page().tempShapeObject());
    key(Qt::Key_Escape);
    EXPECT_FALSE(page().tempShapeObject());
    // The button is still down after Escape. Letting go must neither finish the dropped rectangle
    // nor leave the shape tool, which the next checks confirm.
    send(QEvent::MouseButtonRelease, QPointF(300, 280));
    EXPECT_EQ(page().objectCount(), objects);
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeShape);
    key(Qt::Key_Escape);
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeSelect);

    // The guide line's own menu removes it as one step.
    page().addGuideLineV(50000);
    paint();
    // The line stands 50 mm from the left of the page, and any height on it would do. The point is
    // converted at the current scale, so the click meets the line.
    const QPointF onLine(page().getViewPointFromLayerPoint(QPointF(50000, 40000)));
    // Sends a right click and lets the given function work on the menu. It returns how many menus
    // came up, so a click that opened none is seen as 0.
    const auto rightClick = [this](const QPointF& at, const std::function<void(QMenu&)>& choose) {
        int menus = 0;
        TKRDocumentView::setContextMenuPresenter([&](QMenu& menu) {
            ++menus;
            choose(menu);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), canvas().mapToGlobal(at.toPoint()));
        QApplication::sendEvent(&canvas(), &event);
        TKRDocumentView::setContextMenuPresenter({});
        return menus;
    };
    QStringList lineItems;
    EXPECT_EQ(rightClick(onLine,
                         [&](QMenu& menu) {
                             // The names are gathered before anything is triggered, so the list is
                             // complete whatever the chosen row does.
                             for (QAction* item : menu.actions())
                                 lineItems << item->objectName();
                             for (QAction* item : menu.actions())
                                 if (item->objectName() == QLatin1String("STR_MENU_O_GUIDELINE_REMOVE"))
                                     item->trigger();
                         }),
              1);
    EXPECT_EQ(lineItems, (QStringList{"STR_MENU_O_GUIDELINE_MOVE", "STR_MENU_O_GUIDELINE_REMOVE"}));
    EXPECT_EQ(page().guideLineVCount(), 0);
    page().undoManager().undo();
    EXPECT_EQ(page().guideLineVCount(), 1);
    // The history held two steps, adding the line and removing it. Both are now undone, and the
    // page is back to where the menu part began.
    page().undoManager().undo(); // the line's addition
    ASSERT_EQ(page().guideLineVCount(), 0);

    // A saved key line offered in the photo's key-line submenu is applied to it as one step.
    const auto box = pagefixtures::photoBox(QRectF(100000, 100000, 40000, 30000));
    ASSERT_TRUE(page().addObjects({box}, false));
    paint();
    QStringList rows;
    EXPECT_EQ(rightClick(viewRect(*box).center(),
                         [&](QMenu& menu) {
                             for (QAction* item : menu.actions()) {
                                 if (item->objectName() != QLatin1String("STR_MENU_O_KEYLINE") || !item->menu())
                                     continue;
                                 for (QAction* row : item->menu()->actions())
                                     rows << (row->objectName().isEmpty() ? row->text() : row->objectName());
                                 for (QAction* row : item->menu()->actions())
                                     if (row->text() == QLatin1String("Thick red"))
                                         row->trigger();
                             }
                         }),
              1);
    EXPECT_EQ(rows, (QStringList{"STR_MENU_O_KEYLINE_CANCEL", "Thick red", "STR_MENU_O_KEYLINE_SETTING"}));
    ASSERT_TRUE(box->imageEffect());
    EXPECT_EQ(box->imageEffect()->keyLineWidth(), 12);
    EXPECT_EQ(box->imageEffect()->keylineColor(), (RGBColor{255, 0, 0}));
    page().undoManager().undo();
    EXPECT_NE(box->imageEffect()->keyLineWidth(), 12);

    // Ctrl+M puts the page window into the dock.
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(pageWindow().window()->isMinimized());
    pageWindow().window()->showNormal();
}

TEST_F(ApplicationServicesTest, TheFlipSubmenusMirrorTheObjectsOfTheirAreaAsOneStep)
{
    // The book's pages have a left and a right flip area.
    bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                            bookfixtures::bookSpec("<files>"
                                                   + bookfixtures::dataFile("P", 3000, 2000,
                                                                            "<flip x=\"0\" y=\"0\" width=\"1500\" "
                                                                            "height=\"2000\">Left</flip>"
                                                                            "<flip x=\"1500\" y=\"0\" width=\"1500\" "
                                                                            "height=\"2000\">Right</flip>")
                                                   + "</files>" + bookfixtures::pageSet("ALL", 3)));
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    // If the definition written above were not used, the flip rows would be absent and the later
    // checks would fail less clearly.
    ASSERT_EQ(page().getFlipInfoArray().size(), 2) << "the page takes its areas from the book's definition";
    ASSERT_FALSE(page().getFlipAreaRectFromName(QStringLiteral("Left")).isEmpty());
    // The left area is 1500 px wide at 300 dpi: 127000 micrometres.
    constexpr double kLeftAreaWidth = 127000;
    const QRectF frame(10000, 20000, 30000, 20000);
    const auto rectangle = pagefixtures::shape(frame);
    ASSERT_TRUE(page().addObjects({rectangle}, false));
    // With nothing selected, the flip can only find its objects by the area they stand in.
    page().resetSelectedObjects();
    paint();

    QStringList rows;
    // Starts as true, the opposite of what is expected, so a submenu without the "Right" row fails
    // the check as well.
    bool rightEnabled = true;
    int menus = 0;
    TKRDocumentView::setContextMenuPresenter([&](QMenu& menu) {
        ++menus;
        for (QAction* item : menu.actions()) {
            if (item->objectName() != QLatin1String("STR_MENU_WB_FLIP_HORIZONTAL") || !item->menu())
                continue;
            for (QAction* row : item->menu()->actions()) {
                rows << (row->objectName().isEmpty() ? row->text() : row->objectName());
                if (row->text() == QLatin1String("Right"))
                    rightEnabled = row->isEnabled();
            }
            for (QAction* row : item->menu()->actions())
                if (row->text() == QLatin1String("Left"))
                    row->trigger();
        }
    });
    // A right click on the empty right half: the white base's menu.
    const QPoint empty = page().getViewPointFromLayerPoint(QPointF(1.5 * kLeftAreaWidth, 80000)).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, canvas().mapToGlobal(empty));
    QApplication::sendEvent(&canvas(), &event);
    TKRDocumentView::setContextMenuPresenter({});
    ASSERT_EQ(menus, 1);
    EXPECT_EQ(rows, (QStringList{"Left", "Right", "STR_MENU_WB_FLIP_HORIZONTAL_ALL"}));
    EXPECT_FALSE(rightEnabled) << "no object stands in the right area";
    // Mirrored about the left area's centre line.
    EXPECT_NEAR(rectangle->getRect().left(), kLeftAreaWidth - frame.right(), 1);
    EXPECT_NEAR(rectangle->getRect().top(), frame.top(), 1);
    page().undoManager().undo();
    EXPECT_NEAR(rectangle->getRect().left(), frame.left(), 1);
}

namespace {

// Starts from a home without the application's folder and leaves the launch calls to the tests,
// unlike the fixture above, whose services are already running when a test begins.
class FreshHomeLaunch : public freshhome::FreshHomeLaunch {
protected:
    // The drawing tools: select, hand, shape, text, background and zoom.
    static QList<int> enabledDrawingTools()
    {
        // Returning the positions and not a count lets a failed comparison show which tool is in
        // the wrong state.
        QList<int> enabled;
        for (int tool : {2, 3, 5, 6, 9, 10})
            if (ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(tool)->isEnabled())
                enabled << tool;
        return enabled;
    }

    // How many pages the page palette lists, shown from Window > Pages; -1 when it cannot be shown.
    qsizetype pagesInPalette()
    {
        const DockingPageThumbnailView* grid = pagepalette::shownGrid(services());
        return grid ? grid->viewArray().size() : -1;
    }

};

} // namespace

TEST_F(FreshHomeLaunch, ANewBookOpensFittedWithItsPagesInThePagePaletteAndTheToolsFollowTheBook)
{
    // Confirms the starting point: were the folder already there, this would not be a first
    // launch.
    ASSERT_FALSE(QFileInfo::exists(TKRUtils::appUserRootFolderPath()));
    // The two launch calls must come in this order. Either may decide to quit the application, so
    // that is checked after each one before going on.
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_NE(propertyWindow().window(), nullptr);
    ASSERT_NE(ToolButtonsPanel::existingInstance(), nullptr);

    // No book: the drawing tools are off and the page palette has no page to open.
    EXPECT_EQ(enabledDrawingTools(), QList<int>{});
    EXPECT_EQ(pagesInPalette(), 0);

    // A palette button tells what it does while its palette is not the active window.
    ToolButtonsPanel& tools = ToolButtonsPanel::sharedInstance();
    EXPECT_FALSE(tools.isActiveWindow());
    MouseOverButton* shape = tools.toolBarPanelView()->button(5);
    ASSERT_FALSE(shape->toolTip().isEmpty());
    // From another point first: a move to where the pointer already is (as after
    // an earlier run in this process) is no move and shows no tip.
    QTest::mouseMove(shape, QPoint(1, 1));
    QTest::mouseMove(shape, shape->rect().center());
    // Qt shows a tool tip only after the pointer has rested for a moment, so the test waits for up
    // to three seconds while events are served.
    const QDeadlineTimer deadline(3000);
    while (!QToolTip::isVisible() && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), shape->toolTip());
    // Tool tips are shared by the whole process, so this one is hidden before the next steps.
    QToolTip::hideText();

    // A new book of the office's own catalogue.
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow(
        [&] { item(services().mainMenu().menu(1), "createNewProject:")->trigger(); },
        [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    ASSERT_EQ(TKRDocument::existingDocument()->windowControllers().size(), 1);
    TKRWindowController& pageWindow = *TKRDocument::existingDocument()->windowControllers().at(0);
    EXPECT_EQ(pageWindow.pageNumbers(), QList<qint64>{0});
    // Lets the queued layout finish, because the scale of a fitted page depends on the final size
    // of its window.
    QCoreApplication::processEvents();

    // Page 0 fills its window: fitted, not a strip under the tab.
    const TKRMainView* view = pageWindow.window()->getSelectedView();
    ASSERT_NE(view, nullptr);
    const auto page = view->getPageObject();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isFitRatio());
    // A page fitted before its window had its size would have a tiny scale, and isFitRatio alone
    // would not show that.
    EXPECT_GT(page->getScaleRatio(), 0.1);
    // Its window stays on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(pageWindow.window()->frameGeometry().right(), screen.right());

    // The drawing tools work on the page; the page palette lists every page.
    EXPECT_EQ(enabledDrawingTools(), (QList<int>{2, 3, 5, 6, 9, 10}));
    EXPECT_EQ(pagesInPalette(), book->getPageCount());
    // Makes the comparison before it meaningful: with a single page, a palette that shows only the
    // open page would pass too.
    EXPECT_GT(book->getPageCount(), 1);

    // Closed, the book takes its tools with it.
    item(services().mainMenu().menu(1), "closeProject:")->trigger();
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(enabledDrawingTools(), QList<int>{});
    EXPECT_FALSE(tools.toolBarPanelView()->button(11)->isEnabled());
    EXPECT_EQ(pagesInPalette(), 0);
}

TEST_F(FreshHomeLaunch, ASelectionFileOpenedStartsTheCollaboration)
{
    const QString photo = testsupport::sandboxDir() + QStringLiteral("/sel/p.jpg");
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(testsupport::sandboxDir() + QStringLiteral("/sel")));
    ASSERT_TRUE(picture.save(photo, "JPEG"));
    const QString selection = testsupport::sandboxDir() + QStringLiteral("/sel/s.pxv");
    // Both places marked %1 get the photo's path from one arg call. The folder's list and the
    // image entry therefore name the same file.
    ASSERT_TRUE(testsupport::writeFile(selection, QStringLiteral(R"({"AppVersion": "7.0",
        "ProductCode": [{"Booktype": "HC"}], "Folder": {"FolderList": [{"Name": "Trip", "PhotoList": ["%1"]}]},
        "ImageFiles": [{"Path": "%1", "Label": 1, "Angle": 2}]})")
                                                      .arg(photo)
                                                      .toUtf8()));

    // Opened at launch: the launch runs first; the start window that follows
    // is closed without a choice.
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    // Hands over the file as the system does when a document is opened with the application. This
    // comes between the two launch calls, so the file is taken up before the launch is complete.
    EXPECT_TRUE(delegate().application(selection));
    AppDelegateState& state = delegate().state();
    EXPECT_TRUE(state.isPirolexCollabo());
    EXPECT_EQ(state.pirolexFilePath(), selection);
    const QVariantMap info = state.pirolexInfoDict();
    EXPECT_EQ(info.value(settings::kPirolexOrder).toStringList(), QStringList{"Trip"});
    ASSERT_EQ(info.value(settings::kPirolexFileArray).toList().size(), 1);
    EXPECT_EQ(AppDelegateServices::instance()->collaborationApplicationVersion(), "7.0");
    // The selection is only kept for later. No book is made, as the start window was closed
    // without a choice.
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);

    // The run-wide state outlives this test.
    state.setIsPirolexCollabo(false);
    state.setPirolexInfoDict({});
    state.setPirolexFilePath(QString());
}

TEST_F(ApplicationServicesTest, AFavouriteChosenInTheNewBookWindowMakesABookOfItsProduct)
{
    // The list must be on disk before the window opens, which then starts on the favourites. Each
    // part of the product has a key, by which the book is checked, and a value for display.
    ASSERT_TRUE(catalogue::writeFavoriteBooks({{{"RegisteredName", "mine"},
                                                {"BookTypeKey", "HC"},
                                                {"BookTypeValue", "Hardcover"},
                                                {"SizeKey", "A5"},
                                                {"SizeValue", "A5 raw"},
                                                {"PageKey", "p24"},
                                                {"PageValue", "24 small"},
                                                {"FinishKey", "GLOSS"},
                                                {"FinishValue", "Gloss"}}},
                                              TKRUtils::favoriteBookPlistPath()));
    const bool shown = runNewBookWindow(
        [&] { item(services().mainMenu().menu(1), "createNewProject:")->trigger(); },
        [&](NewDocumentView& pane) {
            // An ASSERT inside this function leaves only the function and not the test, so the
            // checks on the finished book further down still run.
            auto* favorites = pane.window()->findChild<DisplayFavoriteView*>();
            ASSERT_NE(favorites, nullptr);
            ASSERT_TRUE(favorites->isVisible()) << "the window opens on its favourites";
            ASSERT_EQ(favorites->selectedIndex(), 0);
            favorites->selectBtn()->click();
            ASSERT_TRUE(pane.isVisible());
            // The favourite says nothing of the colour space, so it has to be chosen in the pane
            // before OK.
            pickerfixtures::choose(pane.colorSpaceButton(), 1);
            pane.okButton()->click();
        });
    EXPECT_TRUE(shown);
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    const QVariantMap product = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    EXPECT_EQ(product.value(settings::kBookTypeKey), "HC");
    EXPECT_EQ(product.value(settings::kSizeKey), "A5");
    EXPECT_EQ(product.value(settings::kPageKey), "p24");
    EXPECT_EQ(product.value(settings::kFinishKey), "GLOSS");
    // Removing the file checks that it exists and also keeps this favourite from turning up in
    // later tests.
    EXPECT_TRUE(QFile::remove(TKRUtils::favoriteBookPlistPath())) << "the list was written when the window closed";
}

namespace {

// Listing a folder goes on in the background, so events are served until it ends or ten seconds
// have passed. The last call delivers what was queued as it finished. The caller has to check the
// result, as running out of time is not reported here.
void waitForFolderListing(const BaseThumbnailView& grid)
{
    const QDeadlineTimer deadline(10000);
    while (grid.isListing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(ApplicationServicesTest, TheFolderTabMarksPhotosOfTheBookAndASavedBookReopensItsFolderTabs)
{
    const QString pictures = palettes::blankFolderPath();
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const QString first = pictures + QStringLiteral("/first.jpg");
    ASSERT_TRUE(photo.save(first, "JPG"));
    ASSERT_TRUE(photo.save(pictures + QStringLiteral("/second.jpg"), "JPG"));

    DockingManager& manager = services().dockingPalettes().dockingManager();
    // Sets up the default palettes, including the folder tab that is looked up next. Without them
    // there would be no grid to cast.
    manager.defaultData();
    auto* grid = dynamic_cast<DockingFolderThumbnailView*>(manager.thumbnailView(palettes::kTabFolder));
    ASSERT_NE(grid, nullptr);
    waitForFolderListing(*grid);
    ASSERT_EQ(grid->viewArray().size(), 2);
    EXPECT_EQ(grid->viewArray()[0]->filePath(), first);
    // There is no book yet, so the photo counts as unused. The same question gives 1 after the
    // photo is put on page 0.
    EXPECT_EQ(grid->usedCountInBook(first), 0);

    // A photo put on page 0: a badge of one, and the page's name in its tip.
    ASSERT_TRUE(newBook());
    page().DropImageForThumbnail({first}, QPointF(100, 100), palettes::kTabFolder, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->usedCountInBook(first), 1);
    EXPECT_EQ(DockingThumbnailView::usedCountImageName(grid->usedCountInBook(first)), "maisuu_num_1");
    // The names of the pages that use the photo, found separately from the tool tip. The tip must
    // end with the one name in this list, after the line about the photo's use.
    const QStringList pages = project::existImagePathNumFromAlbumPage(delegate().getAlbumObject().get(), first);
    ASSERT_EQ(pages.size(), 1);
    grid->makeToolTip();
    ASSERT_FALSE(grid->toolTipStrings().isEmpty());
    EXPECT_TRUE(grid->toolTipStrings()[0].endsWith(
        platform::localized(QStringLiteral("STR_PAIN_FOLDER_T_SERVICE_SPACE")) + "\n" + pages[0]))
        << grid->toolTipStrings()[0].toStdString();

    // Saved with two folder tabs, the book brings both back.
    const QString other = testsupport::sandboxDir() + QStringLiteral("/more photos");
    ASSERT_TRUE(QDir().mkpath(other));
    DockingWindowController* palette = manager.dockingWindows().front();
    // The tab count is also the position after the last tab, so the new folder is placed at the
    // end. That gives the order expected in the path list.
    manager.addFolderTab(palette->windowNumber(), palette->tabCount(), other);
    const QStringList saved{pictures, other};
    ASSERT_EQ(manager.folderPathList(), saved);
    PanelQueue panels;
    const QString project = saveAsTrip(panels, services().mainMenu());
    ASSERT_TRUE(QFileInfo(project).isFile());
    item(services().mainMenu().menu(1), "closeProject:")->trigger();
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // One tab is closed while no book is open, so the palette differs from what was saved.
    // Reopening then has to bring the tab back, and a list that was merely left alone would not
    // pass.
    manager.closeTab(palettes::kTabFolder, other);
    // Widgets set aside with deleteLater go only when such events are delivered, which does not
    // happen by itself within a test function. Delivering them here removes the closed tab before
    // the list is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager.folderPathList(), QStringList{pictures});
    panels.answer(project);
    item(services().mainMenu().menu(1), "openProject:")->trigger();
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager.folderPathList(), saved);
    EXPECT_EQ(AppDelegateServices::instance()->folderPathList(), saved);
}

TEST_F(ApplicationServicesTest, TheCanvasLayoutBoxCommandOpensTheMaterialOutputWindow)
{
    ASSERT_TRUE(newBook());
    paint();
    bool opened = false;
    QTimer closer;
    closer.setInterval(5);
    // The post below does not return while the output window is open, so the window is found and
    // closed from this timer. Without the reject the test would hang.
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* window = dynamic_cast<output::BoxOutputWindowController*>(QApplication::activeModalWidget())) {
            opened = true;
            window->reject();
        }
    });
    closer.start();
    // Observers are called within the post, so the window has come and gone when it returns and
    // the flag can be read at once.
    platform::NotificationCenter::defaultCenter().post(canvas::kOutputBox);
    EXPECT_TRUE(opened);
}

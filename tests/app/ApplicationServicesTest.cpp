#include "app/ApplicationServices.h"
#include "app/OpenSavePanels.h"
#include "app/TKRAlertWindow.h"

#include "../catalogue/ui/ChangeBookFixtures.h"
#include "../catalogue/ui/PickerFixtures.h"
#include "../model/book/PageFixtures.h"
#include "../support/ScriptedUiServices.h"
#include "TestSupport.h"
#include "AppFakes.h"
#include "RunFixture.h"

#include "app/TKRAppllicationDelegate.h"
#include "app/TKRDocument.h"
#include "app/TKRMainView.h"
#include "app/TKRWindow.h"
#include "app/TKRWindowController.h"
#include "canvas/CanvasKeys.h"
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
#include "editors/EditorsKeys.h"
#include "editors/PlaceholderMenuView.h"
#include "editors/ShapeMenuView.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlows.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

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
    platform::AlertAnswer alert(const platform::AlertRequest&) override
    {
        over = QApplication::activeWindow();
        return {2, false};
    }
    QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
    QString savePanel(const platform::SavePanelRequest&) override { return {}; }
    QWidget* over = nullptr;
};

// A whole run's services with the property window shown as the launch shows it.
class ApplicationServicesTest : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // Pages open as tabs.
        QVariantMap windowSetting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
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
        return runNewBookWindow([&] { item(services().mainMenu().menu(1), "createNewProject:")->trigger(); },
                                [&](NewDocumentView& pane) {
                                    pickerfixtures::answerNewBookPane(pane, answer == Answer::Ok);
                                });
    }

    TKRDocument& document() { return *TKRDocument::existingDocument(); }
    TKRWindowController& pageWindow() { return *document().windowControllers().at(0); }
    TKRDocumentView& canvas() { return *pageWindow().documentView(pageWindow().activePage()); }
    TKRPageObject& page() { return *canvas().getPageObject(); }

    // Paints the canvas once, so that objects answer hit tests from their outlines.
    void paint() { canvas().grab(); }

    void send(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, modifiers);
        QApplication::sendEvent(&canvas(), &event);
    }
    void click(const QPointF& at)
    {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
        paint();
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        paint();
    }
    QRectF viewRect(const objects::PlacedObject& object) { return page().getViewRectFromLayerRect(object.getRect()); }

    // The product-change catalogue, and its hardcover of four A4 pages "a",
    // each with a shape, as the open book, not linked to a proof book.
    std::shared_ptr<TKRAlbumObject> openChangeableBook()
    {
        changebookfixtures::install();
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            -1, TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        auto book = conversionfixtures::oldBook({"a", "a", "a", "a"});
        EXPECT_TRUE(book);
        if (!book)
            return book;
        book->setFileId("FILE-7");
        for (const auto& page : book->getPageArray())
            page->addObjects({pagefixtures::shape()}, false);
        book->cancelEditedFlag();
        delegate().setAlbumObject(book);
        return book;
    }

    static void paletteButton(int index)
    {
        QTest::mouseClick(ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(index), Qt::LeftButton);
    }

    static bool same(const QRectF& a, const QRectF& b) { return a == b; }
    // Angles come back from the undo steps at single precision.
    static bool same(double a, double b) { return std::abs(a - b) < 1e-3; }

    // The step just made is one undo step: the palette's undo button takes the
    // object back to how it was, its redo button forward again.
    template <typename State>
    void expectOneStep(const char* name, State state, const decltype(state())& before)
    {
        SCOPED_TRACE(name);
        const auto after = state();
        EXPECT_FALSE(same(after, before));
        paletteButton(0);
        EXPECT_TRUE(same(state(), before));
        paletteButton(1);
        EXPECT_TRUE(same(state(), after));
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
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    TKRWindow* window = pageWindow().window();
    ASSERT_NE(window->getSelectedView(), nullptr);
    EXPECT_TRUE(window->isVisible());
    window->resize(1000, 800);
    paint();

    // A rectangle drawn with the shape tool.
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    drag(QPointF(200, 200), QPointF(320, 290));
    ASSERT_EQ(page().objectCount(), 1);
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
    const QPointF centre = viewRect(*rectangle).center();
    drag(centre, centre + QPointF(40, 25));
    expectOneStep("move", frame, before);
    EXPECT_NEAR(viewRect(*rectangle).center().x() - centre.x(), 40, 1);
    EXPECT_NEAR(viewRect(*rectangle).center().y() - centre.y(), 25, 1);

    before = frame();
    const std::optional<QPointF> corner = pagefixtures::handleNearCorner(*rectangle, 8, 8);
    ASSERT_TRUE(corner);
    drag(*corner, *corner + QPointF(30, 20));
    expectOneStep("resize", frame, before);
    EXPECT_GT(frame().width(), before.width());

    const auto turn = [&] { return rectangle->rotateDegree(); };
    const double unturned = turn();
    const std::optional<QPointF> handle = pagefixtures::handleNearCorner(*rectangle, 9, 12);
    ASSERT_TRUE(handle);
    drag(*handle, *handle + QPointF(-40, 30));
    expectOneStep("rotate", turn, unturned);

    // A text typed with the text tool, ended by Ctrl+Return.
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeText);
    click(QPointF(600, 500));
    ASSERT_NE(canvas().editingTextView(), nullptr);
    // While the text is edited in place no tool button works.
    TKRDocument::decideToolButtonsEnabled();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(i)->isEnabled());
    }
    QTest::keyClicks(canvas().editingTextView(), QStringLiteral("Sea"));
    QTest::keyClick(canvas().editingTextView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(canvas().textEditing());
    ASSERT_EQ(page().objectCount(), 2);
    auto* text = dynamic_cast<TKRTextObject*>(page().getObjectArray().at(1).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Sea"));
    paletteButton(0);
    EXPECT_EQ(page().objectCount(), 1);

    // "200%" in the zoom list.
    QComboBox* zoom = window->getSelectedView()->scaleCombo();
    const int twice = zoom->findText(QStringLiteral("200%"));
    ASSERT_GE(twice, 0);
    zoom->setCurrentIndex(twice);
    emit zoom->activated(twice);
    EXPECT_DOUBLE_EQ(page().getScaleRatio(), 2);

    // Pages opens page 1 as a second tab.
    propertyWindow().updateMenus();
    propertyWindow().pagesMenu()->actions().at(1)->trigger();
    ASSERT_EQ(document().windowControllers().size(), 1);
    EXPECT_EQ(pageWindow().pageNumbers(), (QList<qint64>{0, 1}));

    // Closing the edited book without saving leaves no recovery file and none
    // of the book's defaults. Asked from the menu row, the save question comes
    // over the book's window, not over the strip at the top of the screen.
    propertyWindow().window()->activateWindow();
    const QDeadlineTimer deadline(1000);
    while (!propertyWindow().window()->isActiveWindow() && !deadline.hasExpired())
        QTest::qWait(10);
    ASSERT_FALSE(window->isActiveWindow());
    AskedOver asked;
    {
        platform::UiServices::Scoped slot(&asked);
        item(services().mainMenu().menu(1), "closeProject:")->trigger();
    }
    EXPECT_EQ(asked.over, window);
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);
    EXPECT_FALSE(TKRAlbumObject::existCashData());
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
    EXPECT_TRUE(newBook(Answer::Cancel));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);

    ASSERT_TRUE(newBook());
    const auto first = delegate().getAlbumObject();
    ASSERT_NE(first, nullptr);
    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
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
    const platform::ObserverGuard guard(
        center, center.addObserver(project::kCreateNewAlbum, nullptr, [&](const platform::Notification&) { ++announced; }));

    // The window: another size (A5, without page counts) and Yes to the
    // question; the conversion window: OK once the work is done.
    bool windowShown = false;
    bool taskShown = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<ChangeBookSelectWindowController*>(modal); window && !windowShown) {
            windowShown = true;
            pickerfixtures::choose(window->bookSizeButton(), 2);
            scriptedUi().expectAlert(0);
            window->okButton()->click();
        } else if (auto* task = dynamic_cast<ConvertBookPIController*>(modal)) {
            for (QPushButton* button : task->findChildren<QPushButton*>()) {
                if (button->text() == platform::LocalizedStrings::localized("STR_PRG_CONV_OK_BTN") && button->isEnabled()) {
                    taskShown = true;
                    button->click();
                }
            }
        }
    });
    driver.start(10);
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    delegate().projectFlows().convertBookType({}, false);
    driver.stop();

    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(taskShown);
    EXPECT_EQ(announced, 1);
    const auto book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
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
    PanelQueue()
    {
        app::OpenSavePanels::setRunner([this](QFileDialog& dialog) {
            if (m_answers.empty()) {
                ADD_FAILURE() << "a panel ran that nobody expected";
                return app::OpenSavePanels::RunResult{};
            }
            const auto [mode, path] = m_answers.front();
            m_answers.pop_front();
            if (auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(app::OpenSavePanels::kSaveFormatPopUp)))
                popUp->setCurrentIndex(popUp->findData(mode));
            return app::OpenSavePanels::RunResult{true, {path}};
        });
    }
    ~PanelQueue()
    {
        app::OpenSavePanels::setRunner({});
        EXPECT_TRUE(m_answers.empty());
    }
    void answer(const QString& path, int saveMode = 0) { m_answers.emplace_back(saveMode, path); }

private:
    std::deque<std::pair<int, QString>> m_answers;
};

// Acts on the alert window whenever it comes up while this lives: a menu
// command serves the event loop before its window shows.
class AlertWindowWatch {
public:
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
    QTimer m_timer;
    int m_shown = 0;
};

TEST_F(ApplicationServicesTest, SaveAsWritesTheProjectAndOpenBringsItBackOnItsFirstPage)
{
    ASSERT_TRUE(newBook());
    // Pages never shown have no thumbnail yet; the save draws them.
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
    QDir().mkpath(folder);
    PanelQueue panels;
    panels.answer(folder + QStringLiteral("/Trip"), foundation::SingleFile);
    propertyWindow().updateMenus();
    item(services().mainMenu().menu(1), "saveProjectAsOtherName:")->trigger();
    const QString saved = folder + QStringLiteral("/Trip.vd2");
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);

    item(services().mainMenu().menu(1), "closeProject:")->trigger();
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    panels.answer(saved);
    propertyWindow().updateMenus();
    item(services().mainMenu().menu(1), "openProject:")->trigger();
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(delegate().openedBookHistoryArray().value(0), saved);
}

TEST_F(ApplicationServicesTest, APackagedBookSavedBesideItsFolderWarnsUntilTheBoxIsTicked)
{
    ASSERT_TRUE(newBook());
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/books");
    QDir().mkpath(folder + QStringLiteral("/Pack"));
    PanelQueue panels;
    panels.answer(folder + QStringLiteral("/Pack"), foundation::PackagedImages);
    {
        AlertWindowWatch watch([](TKRAlertWindow& window) { window.onOKButton(); });
        propertyWindow().updateMenus();
        item(services().mainMenu().menu(1), "saveProjectAsOtherName:")->trigger();
        EXPECT_EQ(watch.shown(), 1);
    }
    const QString saved = folder + QStringLiteral("/Pack.vd2p");
    ASSERT_TRUE(QFileInfo(saved).isFile());

    pageWindow().window()->resize(1000, 800);
    paint();
    ToolButtonsPanel::sharedInstance().changeToolMode(canvas::kToolModeShape);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        drag(QPointF(200 + 10 * round, 200), QPointF(320, 290));
        ASSERT_TRUE(delegate().getAlbumObject()->isEdited());
        AlertWindowWatch watch([](TKRAlertWindow& window) {
            EXPECT_TRUE(window.checkbox()->isVisibleTo(&window));
            window.checkbox()->setChecked(true);
            window.onOKButton();
        });
        propertyWindow().updateMenus();
        // A book without photos leaves no folder of its own: one of its stem stands beside it.
        QDir().mkpath(folder + QStringLiteral("/Pack"));
        item(services().mainMenu().menu(1), "saveProject:")->trigger();
        EXPECT_EQ(watch.shown(), round == 0 ? 1 : 0);
        EXPECT_FALSE(delegate().getAlbumObject()->isEdited());
    }
}

TEST_F(ApplicationServicesTest, ANewBookForTheOrganizerOpensItInThreeStages)
{
    appfakes::Calls calls;
    appfakes::FakeOrganizer organizer(calls);
    AppOrganizerServices::Scoped slot(&organizer);
    const auto newBookFor = [&](bool ok) {
        return runNewBookWindow([] { AppProjectServices::instance()->createNewProjectWith(1); },
                                [ok](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, ok); });
    };

    EXPECT_TRUE(newBookFor(false));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().orgWindowController(), nullptr);

    ASSERT_TRUE(newBookFor(true));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    ASSERT_NE(organizer.last, nullptr);
    EXPECT_EQ(delegate().orgWindowController(), organizer.last);
    EXPECT_EQ(organizer.last->album, delegate().getAlbumObject());
    EXPECT_TRUE(calls.log.contains("three stages 1"));
    EXPECT_TRUE(calls.log.contains("organizer other book 1"));
    EXPECT_EQ(delegate().state().displayMode(), AppDelegateState::OrganizerMode);
    EXPECT_TRUE(delegate().state().isFirstDisplayThreeType());
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);
    // The window goes before the calls it writes to.
    delegate().releaseOrgWindowController();
}

TEST_F(ApplicationServicesTest, ARectanglesWidthTypedInItsPaneWidensItOnThePageAsOneStep)
{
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
    for (int tab : {editors::kRectangleTab, editors::kEllipseTab, editors::kLineTab})
        EXPECT_FALSE(qobject_cast<editors::PlaceholderMenuView*>(window->pane(tab))) << tab;
    ASSERT_EQ(window->selectedTab(), editors::kRectangleTab);
    auto* pane = qobject_cast<editors::RectangleMenuView*>(window->pane(editors::kRectangleTab));
    ASSERT_NE(pane, nullptr);
    const double shownWidth = foundation::doubleValue(pane->fieldW()->text());
    ASSERT_GT(shownWidth, 0);

    const auto width = [&] { return rectangle->getRect().width(); };
    const double before = width();
    pane->fieldW()->setText(QStringLiteral("=+10"));
    QTest::keyClick(pane->fieldW(), Qt::Key_Return);
    EXPECT_NEAR(foundation::doubleValue(pane->fieldW()->text()), shownWidth + 10, 0.011);
    EXPECT_NEAR(width() / before, (shownWidth + 10) / shownWidth, 1e-3);
    expectOneStep("width", width, before);
}

TEST_F(ApplicationServicesTest, APresetProductChangeRunsWithoutAWindow)
{
    openChangeableBook();
    ProjectFlowServices& flows = ProjectFlowServices::current();
    ProjectFlowServices::ChangeBookRequest request{"HC", "A4", "SRGB", "p48", "MATT", false, true};
    EXPECT_EQ(flows.runChangeBookSelectWindow(request).code, 0) << "a page count the product does not offer";
    request.beforePage = "p8";
    const ProjectFlowServices::ChangeBookAnswer answer = flows.runChangeBookSelectWindow(request);
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(answer.documentArray.size(), 4);
    EXPECT_EQ(answer.userDefaultDict.value(foundation::kBookAttributes).toMap().value(settings::kPageKey), "p8");
}

namespace {

// A first run on a fresh home with the installed tree: the office choice is
// answered with the first office, every other question of the launch closed.
class FreshHomeLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_systemSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        m_delegate = std::make_unique<TKRAppllicationDelegate>();
        m_services = std::make_unique<app::ApplicationServices>(*m_delegate);
        m_answers.setInterval(10);
        QObject::connect(&m_answers, &QTimer::timeout, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* offices = dialog->findChild<QComboBox*>();
            auto* ok = dialog->findChild<QPushButton*>();
            if (offices && ok && offices->count() > 1) {
                offices->setCurrentIndex(1);
                emit offices->activated(1);
                ok->click();
                return;
            }
            dialog->reject();
        });
        m_answers.start();
    }

    void TearDown() override
    {
        m_answers.stop();
        m_services.reset();
        m_delegate.reset();
        delete ToolButtonsPanel::existingInstance();
        delete TKRAlignButtonsPanel::existingInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_systemSettings);
    }

    TKRAppllicationDelegate& delegate() { return *m_delegate; }
    app::PropertyWindowShell& propertyWindow() { return m_services->propertyWindow(); }
    app::ApplicationServices& services() { return *m_services; }

    // The drawing tools: select, hand, shape, text, background and zoom.
    static QList<int> enabledDrawingTools()
    {
        QList<int> enabled;
        for (int tool : {2, 3, 5, 6, 9, 10})
            if (ToolButtonsPanel::sharedInstance().toolBarPanelView()->button(tool)->isEnabled())
                enabled << tool;
        return enabled;
    }

    // A click on Pages in the property window's menu row; whether its menu opened.
    bool clickPages()
    {
        QMenuBar* bar = propertyWindow().window()->mainMenuBar();
        QMenu* pages = propertyWindow().pagesMenu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(pages->menuAction()).center());
        QCoreApplication::processEvents();
        const bool opened = pages->isVisible();
        pages->hide();
        QCoreApplication::processEvents();
        return opened;
    }

private:
    QVariantMap m_systemSettings;
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
    std::unique_ptr<app::ApplicationServices> m_services;
    QTimer m_answers;
};

} // namespace

TEST_F(FreshHomeLaunch, ANewBookOpensFittedWithItsPagesMenuAndTheToolsFollowTheBook)
{
    ASSERT_FALSE(QFileInfo::exists(TKRUtils::appUserRootFolderPath()));
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    ASSERT_NE(propertyWindow().window(), nullptr);
    ASSERT_NE(ToolButtonsPanel::existingInstance(), nullptr);

    // No book: the drawing tools are off and Pages has nothing to open.
    EXPECT_EQ(enabledDrawingTools(), QList<int>{});
    EXPECT_FALSE(clickPages());

    // A palette button tells what it does while its palette is not the active window.
    ToolButtonsPanel& tools = ToolButtonsPanel::sharedInstance();
    EXPECT_FALSE(tools.isActiveWindow());
    MouseOverButton* shape = tools.toolBarPanelView()->button(5);
    ASSERT_FALSE(shape->toolTip().isEmpty());
    QTest::mouseMove(shape, shape->rect().center());
    const QDeadlineTimer deadline(3000);
    while (!QToolTip::isVisible() && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), shape->toolTip());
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
    QCoreApplication::processEvents();

    // Page 0 fills its window: fitted, not a strip under the tab.
    const TKRMainView* view = pageWindow.window()->getSelectedView();
    ASSERT_NE(view, nullptr);
    const auto page = view->getPageObject();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isFitRatio());
    EXPECT_GT(page->getScaleRatio(), 0.1);
    // Its window stays on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(pageWindow.window()->frameGeometry().right(), screen.right());

    // The drawing tools work on the page; Pages opens and lists every page.
    EXPECT_EQ(enabledDrawingTools(), (QList<int>{2, 3, 5, 6, 9, 10}));
    EXPECT_TRUE(propertyWindow().pagesMenu()->menuAction()->isEnabled()) << "shown enabled before any click";
    EXPECT_TRUE(clickPages());
    EXPECT_EQ(propertyWindow().pagesMenu()->actions().size(), book->getPageCount());
    EXPECT_GT(book->getPageCount(), 1);

    // Closed, the book takes its tools with it.
    item(services().mainMenu().menu(1), "closeProject:")->trigger();
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(enabledDrawingTools(), QList<int>{});
    EXPECT_FALSE(tools.toolBarPanelView()->button(11)->isEnabled());
    EXPECT_FALSE(propertyWindow().pagesMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(clickPages());
}

TEST_F(ApplicationServicesTest, AFavouriteChosenInTheNewBookWindowMakesABookOfItsProduct)
{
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
            auto* favorites = pane.window()->findChild<DisplayFavoriteView*>();
            ASSERT_NE(favorites, nullptr);
            ASSERT_TRUE(favorites->isVisible()) << "the window opens on its favourites";
            ASSERT_EQ(favorites->selectedIndex(), 0);
            favorites->selectBtn()->click();
            ASSERT_TRUE(pane.isVisible());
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
    EXPECT_TRUE(QFile::remove(TKRUtils::favoriteBookPlistPath())) << "the list was written when the window closed";
}

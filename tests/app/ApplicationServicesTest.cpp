#include "app/ApplicationServices.h"

#include "../catalogue/ui/PickerFixtures.h"
#include "../model/book/PageFixtures.h"
#include "../support/ScriptedUiServices.h"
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
#include "catalogue/ui/NewDocumentView.h"
#include "catalogue/ui/SelectBookTabView.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "editors/AppMenuWindow.h"
#include "editors/EditorsKeys.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ui/TKRImplaceTextView.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QAction* item(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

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
        return runNewBookWindow([&] { item(propertyWindow().fileMenu(), "newBook")->trigger(); },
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
    // of the book's defaults.
    scriptedUi().expectAlert(2);
    item(propertyWindow().fileMenu(), "closeBook")->trigger();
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

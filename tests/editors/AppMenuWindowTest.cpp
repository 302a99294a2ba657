/*
 * Drives the menu window as the canvas does, by posting notifications to the default centre, and
 * checks which pane comes up and what a new object would be given. The window is either in select
 * mode, where a report picks the pane, or in drawing mode, where the tool does. Reports and tool
 * changes therefore act on shared state, and the order of the posts within a test matters. A small
 * fake shell tells the window whether a book is open.
 */
#include "editors/AppMenuWindow.h"

#include "DefinitionLists.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "editors/EditorsKeys.h"
#include "editors/InitialMenuView.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QRectF>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace editors;

namespace {

class FakeShell : public CanvasShellServices {
public:
    void decideToolButtonsEnabled() override {}
    void decideAlignButtonsEnabled() override {}
    bool isDocumentOpen() const override { return m_open; }
    bool m_open = false;
};

class AppMenuWindowTest : public ::testing::Test {
protected:
    // The object travels inside the info map and the sender stays null. Without an object the map
    // is empty, which is how the tools are announced.
    void post(const QString& name, const QVariant& object = {})
    {
        QVariantMap info;
        if (object.isValid())
            info.insert(platform::kNotificationObjectKey, object);
        platform::NotificationCenter::defaultCenter().post(name, nullptr, info);
    }
    void report(int type, double dpi = 254, QSizeF page = QSizeF(2000, 1000))
    {
        post(canvas::kDocWndSelectObject, QVariantMap{{objects::kAppMenuObjType, type},
                                                      {canvas::kAppMenuRectangle, QRectF(0, 0, 1000, 1000)},
                                                      {canvas::kAppMenuDpi, dpi},
                                                      {canvas::kAppMenuWbSize, page}});
    }

    // Members are built in this order and destroyed in reverse, so the lists, the shell and its
    // guard outlive the window that is built after them.
    testsupport::DefinitionLists m_definitionLists;
    FakeShell m_shell;
    CanvasShellServices::Scoped m_shellGuard{&m_shell};
    AppMenuWindow m_window;
};

} // namespace

TEST_F(AppMenuWindowTest, SelectModeFollowsEveryReport)
{
    // The order counts: type 42 has no tab of its own, so the window keeps tab 10 from the row
    // before.
    const std::pair<int, int> cases[] = {{5, 4}, {1, 5}, {-1, 0}, {9, 10}, {42, 10}};
    for (const auto& [type, tab] : cases) {
        SCOPED_TRACE(type);
        report(type);
        EXPECT_EQ(m_window.selectedTab(), tab);
    }
}

TEST_F(AppMenuWindowTest, DrawingModeShowsOnlyTheToolsOwnKind)
{
    post(canvas::kToolShape);
    EXPECT_FALSE(m_window.isSelectMode());
    ASSERT_EQ(m_window.selectedTab(), kRectangleTab);

    // Text is not the kind being drawn, so the pane stays. The dpi and page differ from the
    // defaults to show that they were taken over all the same.
    report(5, 300, QSizeF(3000, 2000));
    EXPECT_EQ(m_window.selectedTab(), kRectangleTab);
    // The page is kept from a dropped report too.
    EXPECT_EQ(m_window.getDPI(), 300);
    EXPECT_EQ(m_window.getWhiteBaseSize(), QSizeF(3000, 2000));
    // In select mode this type brings up tab 0; while drawing it changes nothing.
    report(-1);
    EXPECT_EQ(m_window.selectedTab(), kRectangleTab);

    post(canvas::kToolSelect);
    EXPECT_TRUE(m_window.isSelectMode());
    report(5);
    EXPECT_EQ(m_window.selectedTab(), kTextTab);
}

TEST_F(AppMenuWindowTest, ToolsChooseTheirPanes)
{
    const std::pair<QString, int> cases[] = {{canvas::kToolText, kTextTab},
                                             {canvas::kToolBackColor, kBgColorTab},
                                             {canvas::kToolLupe, kLupeTab},
                                             {canvas::kToolShape, kRectangleTab}};
    // One window runs through the whole table, so after the first row each tool has to replace the
    // pane of another.
    for (const auto& [name, tab] : cases) {
        SCOPED_TRACE(name.toStdString());
        post(name);
        EXPECT_EQ(m_window.selectedTab(), tab);
        EXPECT_FALSE(m_window.isSelectMode());
    }
    // The select tool goes back to the empty pane only while no book is open.
    m_shell.m_open = true;
    // The table ended with the shape tool, so its rectangle pane is the one that has to stay.
    post(canvas::kToolSelect);
    EXPECT_EQ(m_window.selectedTab(), kRectangleTab);
    m_shell.m_open = false;
    post(canvas::kToolSelect);
    EXPECT_EQ(m_window.selectedTab(), kInitialTab);
}

TEST_F(AppMenuWindowTest, ShapeToolReopensTheLastShapeKind)
{
    post(kExtensionMenuLine);
    EXPECT_EQ(m_window.selectedTab(), kInitialTab) << "ignored in select mode";

    post(canvas::kToolShape);
    post(kExtensionMenuEllipse);
    EXPECT_EQ(m_window.selectedTab(), kEllipseTab);
    EXPECT_EQ(m_window.getDataInfo().value(objects::kAppMenuObjType).toInt(), 4);
    // No book is open, so the select tool shows the empty pane. The ellipse that follows must then
    // come from the kind the window remembered.
    post(canvas::kToolSelect);
    post(canvas::kToolShape);
    EXPECT_EQ(m_window.selectedTab(), kEllipseTab);
    EXPECT_EQ(m_window.drawType(), kDrawEllipse);
}

TEST_F(AppMenuWindowTest, NewObjectsTakeThePanesAttributes)
{
    // Before a tool is chosen there is no kind to draw: the type is -1 and the rectangle is empty.
    QVariantMap info = m_window.getDataInfo();
    EXPECT_EQ(info.value(objects::kAppMenuObjType).toInt(), -1);
    EXPECT_EQ(info.value(canvas::kAppMenuRectangle).toRectF(), QRectF());

    post(canvas::kToolShape);
    post(kExtensionMenuLine);
    info = m_window.getDataInfo();
    EXPECT_EQ(info.value(objects::kAppMenuObjType).toInt(), 2);
    EXPECT_EQ(info.value(objects::kAppMenuAngle).toDouble(), 0.0);
    EXPECT_TRUE(info.value(objects::kAppMenuColorRGB).value<ColorRGB>() == ColorRGB::blackColorRGB());

    post(canvas::kToolText);
    info = m_window.getDataInfo();
    EXPECT_EQ(info.value(objects::kAppMenuObjType).toInt(), 5);
    EXPECT_FALSE(info.value(objects::kAppMenuFontFamily).toString().isEmpty());
}

TEST_F(AppMenuWindowTest, InterlockSurvivesARestart)
{
    EXPECT_FALSE(m_window.isInterLock());
    m_window.setInterLock(true);
    // A second window stands in for the restart, because it has to learn the value from the
    // preferences and not from the first one.
    EXPECT_TRUE(AppMenuWindow().isInterLock());
    EXPECT_TRUE(platform::UserDefaults::standard()
                    .dictionary(QStringLiteral("DocumentWindowSetting"))
                    .value(QStringLiteral("DocumentWindowInterLock"))
                    .toBool());
    // Checks the way back to off and also leaves the stored setting off.
    m_window.setInterLock(false);
    EXPECT_FALSE(AppMenuWindow().isInterLock());
}

TEST_F(AppMenuWindowTest, StripAcrossTheTopOfTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The place and width given here must be overridden when the window is shown; the height is
    // left unchecked.
    m_window.setGeometry(40, 500, 300, 20);
    m_window.show();
    EXPECT_EQ(m_window.geometry().left(), area.left());
    EXPECT_EQ(m_window.geometry().top(), area.top());
    EXPECT_EQ(m_window.geometry().width(), area.width());
    EXPECT_TRUE(m_window.mainMenuBar()->isVisibleTo(&m_window));

    m_window.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(m_window.isVisible());
    // Coming back shows the window again since it was the deactivation that hid it. After an
    // explicit hide the same call must do nothing.
    m_window.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(m_window.isVisible());
    m_window.hide();
    m_window.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(m_window.isVisible()) << "a window hidden on purpose stays hidden";
}

TEST_F(AppMenuWindowTest, InitialPaneShowsNothingEditable)
{
    auto* initial = qobject_cast<InitialMenuView*>(m_window.pane(kInitialTab));
    ASSERT_TRUE(initial);
    for (const QLineEdit* field : initial->fields())
        EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(initial->interlockButton()->isEnabled());
}

TEST_F(AppMenuWindowTest, SharedWindowServesTheCanvas)
{
    AppMenuWindow* shared = AppMenuWindow::sharedInstance();
    EXPECT_EQ(shared, AppMenuWindow::sharedInstance());
    // The fixture's own window is alive as well, but the canvas has to be served by the shared
    // one.
    EXPECT_EQ(CanvasEditorsServices::instance(), shared);
    EXPECT_EQ(canvas::editorDataInfo().value(objects::kAppMenuObjType).toInt(), -1);
    // Deleting the window must also clear the registered pointer, or the canvas would go on using
    // a destroyed object.
    delete shared;
    EXPECT_EQ(CanvasEditorsServices::instance(), nullptr);
}

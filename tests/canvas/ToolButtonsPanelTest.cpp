/*
 * Checks the tool palette: which notification each button posts, which tool mode the panel then
 * holds, which buttons are enabled, and how its window layout is saved and restored. A click or a
 * call to change the mode goes through the panel's view, which posts to the default notification
 * center, and a catch-all observer records the posts in order. Buttons start disabled, so a test
 * has to enable them before a click has an effect. The panel is also the service through which an
 * undo manager updates the undo and redo buttons.
 */
#include "canvas/ToolButtonsPanel.h"

#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/objects/TKRUndoManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"

#include <gtest/gtest.h>

#include <QTest>

#include <thread>
#include <vector>

namespace {

// Every notification posted while it lives, in order.
struct AllPosts {
    AllPosts()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        guard = platform::ObserverGuard(center, center.addObserver(QString(), nullptr, [this](const auto& n) {
                                            posts.push_back(n);
                                        }));
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& n : posts)
            list << n.name;
        return list;
    }
    std::vector<platform::Notification> posts;
    // Declared after `posts`, so it is destroyed first; its callback writes into that vector
    // through `this`.
    platform::ObserverGuard guard;
};

// The indices of the lit buttons in ascending order, so comparing with a list of one index also
// proves that no other button is lit.
std::vector<int> onButtons(const ToolButtonsView& view)
{
    std::vector<int> on;
    for (int i = 0; i < ToolButtonsView::kButtonCount; ++i)
        if (view.isButtonOn(i))
            on.push_back(i);
    return on;
}

} // namespace

TEST(ToolButtonsPanelTest, ButtonsPostTheirNotificationsAndSetTheTool)
{
    ToolButtonsPanel panel({}, std::nullopt);
    ToolButtonsView* view = panel.toolBarPanelView();
    // Needed before the clicks below, since a disabled button does not react to them.
    panel.enableAllButtons();
    // The mode is still -1 although button 2 is already lit, so the lit button does not tell the
    // mode until a tool has been chosen.
    EXPECT_EQ(panel.toolMode(), -1);
    EXPECT_EQ(onButtons(*view), std::vector<int>{2});

    AllPosts posts;
    QTest::mouseClick(view->button(10), Qt::LeftButton);
    ASSERT_EQ(posts.names(), QStringList{canvas::kToolLupe});
    // This button sends a value with its notification, and the panel's own lupeMode holds the same
    // 1 afterwards.
    EXPECT_EQ(posts.posts[0].userInfo.value(platform::kNotificationObjectKey), QVariant(1));
    EXPECT_EQ(posts.posts[0].sender, view);
    EXPECT_EQ(panel.toolMode(), 10);
    EXPECT_EQ(panel.lupeMode(), 1);
    EXPECT_EQ(onButtons(*view), std::vector<int>{10});

    // Choosing another tool moves the light: button 10 goes out as button 2 comes on.
    QTest::mouseClick(view->button(2), Qt::LeftButton);
    EXPECT_EQ(onButtons(*view), std::vector<int>{2});
    EXPECT_EQ(panel.toolMode(), 2);

    posts.posts.clear();
    // A mode can be set without a click and takes the same path as a button. Mode 9 posts two
    // notifications, and their order is part of the check.
    panel.changeToolMode(9);
    EXPECT_EQ(posts.names(), (QStringList{canvas::kToolBackColor, canvas::kOpenColorWindow}));
    EXPECT_EQ(onButtons(*view), std::vector<int>{9});
    EXPECT_EQ(panel.toolMode(), 9);

    struct Case {
        int index;
        QString name;
    };
    // These buttons trigger an action and do not select a tool. The mode therefore stays at the 9
    // set above through the whole loop, while pushingButton follows each click.
    const Case momentary[] = {{0, canvas::kToolUndo},         {1, canvas::kToolRedo},    {4, canvas::kToolTrash},
                              {7, canvas::kToolRotateL},      {8, canvas::kToolRotateR}, {11, canvas::kToolPreview},
                              {12, canvas::kToolConvertBookType}, {13, canvas::kToolPdf}};
    for (const Case& c : momentary) {
        SCOPED_TRACE(c.index);
        posts.posts.clear();
        QTest::mouseClick(view->button(c.index), Qt::LeftButton);
        EXPECT_EQ(posts.names(), QStringList{c.name});
        EXPECT_TRUE(posts.posts[0].userInfo.isEmpty());
        EXPECT_EQ(panel.toolMode(), 9);
        EXPECT_EQ(view->pushingButton(), c.index);
    }

    posts.posts.clear();
    // Numbers that select no tool are ignored without posting anything, both above the range and
    // below zero.
    panel.changeToolMode(42);
    panel.changeToolMode(-1);
    EXPECT_TRUE(posts.posts.empty());
    panel.changeSelectMode();
    EXPECT_EQ(posts.names(), QStringList{canvas::kToolSelect});
}

TEST(ToolButtonsPanelTest, CanvasReadsTheSharedPalettesTool)
{
    ToolButtonsPanel& palette = ToolButtonsPanel::sharedInstance();
    EXPECT_EQ(ToolButtonsPanel::existingInstance(), &palette);
    // The canvas side asks the shared palette for its mode, so a change made here must be visible
    // through currentToolMode at once.
    palette.changeToolMode(canvas::kToolModeShape);
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeShape);
    palette.changeSelectMode();
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeSelect);
    // Other tests' canvases work without a palette.
    delete &palette;
    // existingInstance does not create a palette, so it can report that there is none. The mode
    // then reads as select.
    EXPECT_EQ(ToolButtonsPanel::existingInstance(), nullptr);
    EXPECT_EQ(canvas::currentToolMode(), canvas::kToolModeSelect);
}

TEST(ToolButtonsPanelTest, EnablingOperations)
{
    ToolButtonsPanel panel({}, std::nullopt);
    ToolButtonsView* view = panel.toolBarPanelView();
    for (int i = 0; i < ToolButtonsView::kButtonCount; ++i)
        EXPECT_FALSE(view->isButtonEnabled(i)) << i;
    panel.enableButtonsInitialize();
    // Initial enabling leaves out 0 and 1, undo and redo, which depend on whether there are steps
    // to take back or repeat.
    for (int i = 0; i < ToolButtonsView::kButtonCount; ++i)
        EXPECT_EQ(view->isButtonEnabled(i), i > 1) << i;
    panel.disableAllButtons();
    // Starting from all disabled shows that enabling 4 leaves its neighbour 5 alone.
    panel.enableButton(4, true);
    EXPECT_TRUE(view->isButtonEnabled(4));
    EXPECT_FALSE(view->isButtonEnabled(5));
    // A disabled button is not clicked.
    AllPosts posts;
    QTest::mouseClick(view->button(5), Qt::LeftButton);
    EXPECT_TRUE(posts.posts.empty());
}

TEST(ToolButtonsPanelTest, UndoStepOnAWorkerUpdatesUndoAndRedoOnTheMainThread)
{
    ToolButtonsPanel panel({}, std::nullopt);
    // The panel registers itself as the palette service when it is made. The undo manager is never
    // given the panel, so this registration is how the update finds it.
    ASSERT_EQ(ObjectsToolPaletteServices::instance(), &panel);
    // Redo is switched on by hand so that the later check sees it being switched off; a newly
    // registered step leaves nothing to redo.
    panel.enableButton(1, true);
    TKRUndoManager undo;
    int target = 0;
    // The variable only lends its address as the undo target, and the step itself does nothing,
    // because the buttons are all that matters here.
    std::thread worker([&] { undo.registerUndo(&target, [] {}); });
    worker.join();
    // The worker has already ended, but its update is carried out on the main thread. Waiting here
    // runs the event loop that delivers it; a plain check straight after the join could come too
    // early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.toolBarPanelView()->isButtonEnabled(0); }, 2000));
    EXPECT_FALSE(panel.toolBarPanelView()->isButtonEnabled(1));
}

TEST(ToolButtonsPanelTest, LayoutRecordsRoundTrip)
{
    ToolButtonsPanel panel({}, std::nullopt);
    // The record must come back key for key. The size goes with the number of buttons across: two
    // give 76 by 258, and the seven used further down give 246 by 88.
    const QVariantMap record{{"x", qint64(120)}, {"y", qint64(300)},      {"width", qint64(76)},
                             {"height", qint64(258)}, {"visible", qint64(1)}, {"buttonCountWidth", qint64(2)}};
    EXPECT_TRUE(panel.loadToolWindow(record));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getToolWindowInfo(), record);

    QVariantMap hidden = record;
    hidden["visible"] = qint64(0);
    hidden["buttonCountWidth"] = qint64(7);
    hidden["width"] = qint64(246);
    hidden["height"] = qint64(88);
    // The result is true although the window ends up hidden: it says that a record was applied,
    // not that the palette is shown.
    EXPECT_TRUE(panel.loadToolWindow(hidden));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.getToolWindowInfo(), hidden);

    // Without a record the palette is only shown.
    const QRectF frame = panel.frame();
    EXPECT_FALSE(panel.loadToolWindow(std::nullopt));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), frame);

    panel.setVisible(0);
    EXPECT_FALSE(panel.isVisible());
    panel.setVisible(1);
    EXPECT_TRUE(panel.isVisible());
}

TEST(ToolButtonsPanelTest, DefaultLayoutComesFromTheInitialLayout)
{
    // Two sources name a number of buttons across, 7 in the settings and 2 in the saved layout.
    // The saved layout wins when the panel is made.
    const QVariantMap settings{{"TOOLBAR", QVariantMap{{"TOOLBAR_LINE", "7"}}}};
    ToolButtonsPanel panel(settings, QVariantMap{{"toolWindow", QVariantMap{{"buttonCountWidth", 2}}}});
    EXPECT_EQ(panel.toolBarPanelView()->buttonCountWidth(), 2);
    AppDelegateState::sharedInstance().setWindowsInfoInitDictionary(QVariantMap{
        {"toolWindow", QVariantMap{{"x", 30}, {"y", 40}, {"width", 246}, {"height", 88}, {"visible", 0}}}});
    // The initial layout gives a frame but no button count, so the count changes from 2 to the 7
    // of the settings. Its visible value of 0 does not keep the palette hidden.
    panel.initToolWindow();
    EXPECT_EQ(panel.frame(), QRectF(30, 40, 246, 88));
    EXPECT_EQ(panel.toolBarPanelView()->buttonCountWidth(), 7);
    EXPECT_TRUE(panel.isVisible());
    // The application state is shared by the whole process, so the layout is removed again before
    // other tests run.
    AppDelegateState::sharedInstance().setWindowsInfoInitDictionary(std::nullopt);
}

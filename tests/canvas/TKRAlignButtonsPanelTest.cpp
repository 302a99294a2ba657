/*
 * Drives the align panel through its view and checks what it posts and which menu items it
 * accepts. Clicks and direct action calls go to the view, and an observer on the shared
 * notification center collects the resulting posts. Menu validation depends on the canvas shell
 * services, so a small stub stands in for the shell and its page window flag is switched during
 * the test.
 */
#include "canvas/TKRAlignButtonsPanel.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

struct PageWindowShell : CanvasShellServices {
    bool pageWindow = false;
    void decideToolButtonsEnabled() override {}
    void decideAlignButtonsEnabled() override {}
    bool isMainWindowPageWindow() const override { return pageWindow; }
};

} // namespace

TEST(TKRAlignButtonsPanelTest, EveryButtonPostsItsTypeWithTheViewAsSender)
{
    TKRAlignButtonsPanel panel({}, std::nullopt);
    TKRAlignButtonsView* view = panel.alignBarPanelView();
    // A new panel starts with its buttons disabled, so they must be enabled before the clicks
    // below can post.
    for (int i = 0; i < TKRAlignButtonsView::kButtonCount; ++i)
        EXPECT_FALSE(view->isButtonEnabled(i)) << i;
    panel.setButtonsEnabled(true);

    struct Case {
        int index;
        QString name;
        const char* key;
        int type;
    };
    // The type restarts within each group: index 5 gives pull type 6, while index 8 gives fit type
    // 3. The align pair runs backwards, with 9 giving type 2 and 10 giving type 1.
    const Case cases[] = {
        {0, canvas::kPullObjects, "pullType", 1},   {5, canvas::kPullObjects, "pullType", 6},
        {6, canvas::kFitObjects, "fitType", 1},     {8, canvas::kFitObjects, "fitType", 3},
        {9, canvas::kAlignObjects, "alignType", 2}, {10, canvas::kAlignObjects, "alignType", 1},
        {11, canvas::kEquazlizeObjects, "equalizeType", 1}, {12, canvas::kEquazlizeObjects, "equalizeType", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<platform::Notification> posts;
        auto& center = platform::NotificationCenter::defaultCenter();
        // The guard is declared after the vector its callback writes to, so it is destroyed first.
        platform::ObserverGuard guard(center, center.addObserver(QString(), nullptr, [&](const auto& n) {
                                          posts.push_back(n);
                                      }));
        QTest::mouseClick(view->button(c.index), Qt::LeftButton);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, c.name);
        EXPECT_EQ(posts[0].sender, view);
        EXPECT_EQ(posts[0].userInfo, (QVariantMap{{QLatin1String(c.key), c.type}}));
    }
    EXPECT_EQ(canvas::kEquazlizeObjects, QStringLiteral("EquazlizeObjects"));

    std::vector<platform::Notification> posts;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(QString(), nullptr, [&](const auto& n) {
                                      posts.push_back(n);
                                  }));
    // Indexes outside the buttons, here 13 and -1, post nothing, and neither does a click on a
    // disabled button.
    view->performAction(13);
    view->performAction(-1);
    panel.enableButton(3, false);
    QTest::mouseClick(view->button(3), Qt::LeftButton);
    EXPECT_TRUE(posts.empty());
}

TEST(TKRAlignButtonsPanelTest, MenuItemsByTag)
{
    TKRAlignButtonsPanel panel({}, std::nullopt);
    const TKRAlignButtonsView* view = panel.alignBarPanelView();
    PageWindowShell shell;
    EXPECT_FALSE(view->validateMenuItem(2));
    CanvasShellServices::Scoped guard(&shell);
    EXPECT_TRUE(view->validateMenuItem(0));
    EXPECT_TRUE(view->validateMenuItem(1));
    EXPECT_FALSE(view->validateMenuItem(2));
    // The view asks the shell at each validation, so flipping the flag is enough to make tag 2
    // valid.
    shell.pageWindow = true;
    EXPECT_TRUE(view->validateMenuItem(2));
    EXPECT_FALSE(view->validateMenuItem(3));
    EXPECT_FALSE(view->validateMenuItem(-1));
}

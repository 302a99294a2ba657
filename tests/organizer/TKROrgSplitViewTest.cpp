/*
 * Tests a two-pane split whose divider carries a button that collapses one side and brings it
 * back. Mouse events are sent straight to the splitter handle, and the divider position, button
 * image, cursor and push flags are read afterwards. The button has no rectangle until the divider
 * is drawn, so the helpers grab the split before they aim at it. Some tests use one side-by-side
 * split; others nest two stacked splits that share their button flags, so a push on one changes
 * how the other answers.
 */
#include "organizer/TKROrgSplitView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Clicks the divider of the split at a point in the split's coordinates.
void clickSplitDivider(TKROrgSplitView& split, const QPointF& point)
{
    // QSplitter keeps handle 0 hidden, so the divider between the first two panes is handle 1.
    // Mouse events use the handle's own coordinates, hence the subtraction of its position.
    QSplitterHandle* handle = split.handle(1);
    const QPoint local = (point - QPointF(handle->pos())).toPoint();
    QTest::mousePress(handle, Qt::LeftButton, {}, local);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, local);
}

// The rectangle is read afresh on each call, since the button travels with the divider; two calls
// in a row therefore collapse and then expand.
void clickSplitButton(TKROrgSplitView& split)
{
    split.grab(); // the button is placed when the divider is drawn
    clickSplitDivider(split, split.splitBarButtonRect().center());
}

// Away from the button, on the divider.
QPointF splitDividerOffButton(TKROrgSplitView& split)
{
    const QRectF divider(split.handle(1)->geometry());
    // The first point is 3 below the top end of an upright divider, the second 3 in from the left
    // end of a lying one. Both stay on the divider's centre line, far from a button in its middle.
    return split.isVertical() ? QPointF(divider.center().x(), divider.top() + 3)
                              : QPointF(divider.left() + 3, divider.center().y());
}

// The window's stacked splits: the upper area over the page area, which holds
// the page strip over the layout pane, sharing their button flags.
struct StackedSplits {
    StackedSplits()
    {
        window.resize(1000, 700);
        main = new TKROrgSplitView(Qt::Vertical, &window);
        main->addWidget(new QWidget);
        layout = new TKROrgSplitView(Qt::Vertical);
        layout->addWidget(new QWidget);
        layout->addWidget(new QWidget);
        layout->setIsAutolayout(true);
        main->addWidget(layout);
        // From here both splits read the same flags: a push of the main button also shows up in
        // the layout split.
        layout->setButtonFlags(main->buttonFlags());
        main->setGeometry(0, 0, 1000, 700);
        window.show();
        // The outer sizes come first because they give the inner split its height. 300 + 388
        // leaves 12 of the 700 for the divider, and 180 + 196 leaves 12 of the 388. QSplitter
        // would rescale sizes that did not add up.
        main->setSizes({300, 388});
        layout->setSizes({180, 196});
        main->setDisplayAutolayout(true);
        layout->setDisplayAutolayout(true);
        main->grab();
    }
    QWidget window;
    TKROrgSplitView* main = nullptr;
    TKROrgSplitView* layout = nullptr;
};

TEST(TKROrgSplitViewTest, DividerIsThickAndNotCollapsedBeforeItIsDrawn)
{
    QWidget window;
    auto* split = new TKROrgSplitView(Qt::Horizontal, &window);
    split->addWidget(new QWidget);
    split->addWidget(new QWidget);
    split->setGeometry(0, 0, 600, 400);
    window.show();
    // Nothing grabs the window or runs the event loop after show, so the divider is still undrawn
    // and the button has no rectangle yet.
    EXPECT_EQ(split->handle(1)->width(), TKROrgSplitView::kDividerThickness);
    EXPECT_FALSE(split->isCollapseDivider());
    EXPECT_TRUE(split->splitBarButtonRect().isNull());
    // An ordinary divider click: nothing swallowed, nothing collapsed.
    const QPointF centre = QRectF(split->handle(1)->geometry()).center();
    // A true answer would mean the split swallowed the click; false leaves it to the ordinary
    // divider handling.
    EXPECT_FALSE(split->dividerMouseDown(centre));
    const double before = split->dividerPosition();
    clickSplitDivider(*split, centre);
    EXPECT_EQ(split->dividerPosition(), before);
}

// The mouse moved over the divider, no button held, at a point in the split's coordinates.
void moveOverSplitDivider(TKROrgSplitView& split, const QPointF& point)
{
    QSplitterHandle* handle = split.handle(1);
    const QPointF local = point - QPointF(handle->pos());
    QMouseEvent move(QEvent::MouseMove, local, handle->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns, so the hover state can be checked on the next line
    // without a real cursor.
    QCoreApplication::sendEvent(handle, &move);
}

bool isSplitImage(const QImage& image, const char* name)
{
    // Two null QImages compare equal, so without the null check a missing button image would match
    // a name that fails to load.
    return !image.isNull() && image == QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)));
}

TEST(TKROrgSplitViewTest, ButtonImagesFollowTheStateAndTheMouseAndItShowsTheArrow)
{
    QWidget window;
    auto* side = new TKROrgSplitView(Qt::Horizontal, &window);
    side->addWidget(new QWidget);
    side->addWidget(new QWidget);
    side->setGeometry(0, 0, 900, 400);
    window.show();
    side->setSizes({300, 588});
    side->grab();
    EXPECT_TRUE(isSplitImage(side->closeButtonImage(), "closer_tate_btn"));
    // Over the button: the hover image and the arrow instead of the resize cursor.
    moveOverSplitDivider(*side, side->splitBarButtonRect().center());
    EXPECT_TRUE(side->isButtonOver());
    EXPECT_TRUE(isSplitImage(side->closeButtonImage(), "closer_tate_btn_hov"));
    EXPECT_EQ(side->handle(1)->cursor().shape(), Qt::ArrowCursor);
    moveOverSplitDivider(*side, splitDividerOffButton(*side));
    EXPECT_FALSE(side->isButtonOver());
    EXPECT_EQ(side->handle(1)->cursor().shape(), Qt::SplitHCursor);
    clickSplitButton(*side);
    EXPECT_TRUE(isSplitImage(side->closeButtonImage(), "closer_tate_btn_close"));

    // Stacked: the main split points the other way while the layout pane shows.
    StackedSplits splits;
    EXPECT_TRUE(isSplitImage(splits.main->closeButtonImage(), "closer_yoko_btn_close"));
    EXPECT_TRUE(isSplitImage(splits.layout->closeButtonImage(), "closer_yoko_btn"));
    clickSplitButton(*splits.main);
    EXPECT_TRUE(isSplitImage(splits.main->closeButtonImage(), "closer_yoko_btn"));
    moveOverSplitDivider(*splits.main, splits.main->splitBarButtonRect().center());
    EXPECT_TRUE(isSplitImage(splits.main->closeButtonImage(), "closer_yoko_btn_hov"));
    EXPECT_EQ(splits.main->handle(1)->cursor().shape(), Qt::ArrowCursor);
    // Without the layout pane a collapsed stacked split shows the closed image.
    splits.layout->setDisplayAutolayout(false);
    EXPECT_TRUE(isSplitImage(splits.layout->closeButtonImage(), "closer_yoko_btn_close"));
}

TEST(TKROrgSplitViewTest, SideSplitCollapsesAndReturnsToTheButtonWithinTheWindowRule)
{
    struct Row {
        int width;
        double expected;
    };
    for (const Row& row : {Row{1200, 302}, Row{1000, 200}}) {
        SCOPED_TRACE(row.width);
        QWidget window;
        auto* split = new TKROrgSplitView(Qt::Horizontal, &window);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        split->setGeometry(0, 0, row.width, 500);
        // std::clamp needs an upper bound no lower than the first one, so the split must be at
        // least 800 wide; its width is set before the rule goes in. A width of 1200 allows
        // positions up to 400, a width of 1000 up to 200.
        split->setPositionConstraint([](const TKROrgSplitView& s, double proposed, int) {
            return std::clamp(proposed, 0.0, double(s.width() - 800));
        });
        window.show();
        split->setSizes({300, row.width - 312});
        clickSplitButton(*split);
        EXPECT_EQ(split->dividerPosition(), 0);
        EXPECT_TRUE(split->isCollapseDivider());
        // The remembered position is 2 past the divider's start at 300, and it is kept unclamped.
        // The rule applies on the way back: 302 fits under 400 and stays, but is cut to 200 in the
        // narrower split.
        EXPECT_EQ(split->splitBarExpandPos(), 302);
        clickSplitButton(*split);
        EXPECT_EQ(split->dividerPosition(), row.expected);
        EXPECT_FALSE(split->isCollapseDivider());
    }
}

TEST(TKROrgSplitViewTest, MainSplitWithLayoutPaneGoesToItsMinimumAndBack)
{
    StackedSplits splits;
    EXPECT_FALSE(splits.main->isCollapseDivider());
    clickSplitButton(*splits.main);
    // With the layout pane showing, the main split stops at this minimum instead of 0. Splitter
    // positions are whole pixels, so half a pixel of difference is allowed.
    EXPECT_NEAR(splits.main->dividerPosition(), TKROrgSplitView::kAutolayoutCollapsedPosition, 0.5);
    EXPECT_TRUE(splits.main->isPageButtonPush());
    EXPECT_TRUE(splits.main->isCollapseDivider());
    // Back to where the button's top edge was.
    clickSplitButton(*splits.main);
    EXPECT_EQ(splits.main->dividerPosition(), 302);
    EXPECT_FALSE(splits.main->isPageButtonPush());
}

TEST(TKROrgSplitViewTest, LayoutPaneOffBlocksItsDividerButNotTheMainOne)
{
    StackedSplits splits;
    splits.layout->setDisplayAutolayout(false);
    splits.main->setDisplayAutolayout(false);
    EXPECT_TRUE(splits.layout->isAutolayoutButtonPush());
    EXPECT_EQ(splits.layout->dividerPosition(), splits.layout->maxPossiblePosition());
    // The point is off the button, so a swallowed click can be put down to the block and not to a
    // button push.
    EXPECT_TRUE(splits.layout->dividerMouseDown(splitDividerOffButton(*splits.layout)));
    EXPECT_FALSE(splits.main->dividerMouseDown(splitDividerOffButton(*splits.main)));
    // On again: the pane comes back where its button was.
    splits.layout->setDisplayAutolayout(true);
    EXPECT_FALSE(splits.layout->isAutolayoutButtonPush());
    EXPECT_LT(splits.layout->dividerPosition(), splits.layout->maxPossiblePosition());
}

TEST(TKROrgSplitViewTest, PageAreaCollapsedBlocksTheLayoutButtonAndANewWindowStartsClear)
{
    {
        StackedSplits splits;
        clickSplitButton(*splits.main);
        // Only the main button was clicked; the layout split learns of it through the shared
        // flags.
        ASSERT_TRUE(splits.layout->isPageButtonPush());
        const double before = splits.layout->dividerPosition();
        clickSplitButton(*splits.layout);
        EXPECT_EQ(splits.layout->dividerPosition(), before);
        EXPECT_FALSE(splits.layout->isAutolayoutButtonPush());
        EXPECT_TRUE(splits.layout->dividerMouseDown(splitDividerOffButton(*splits.layout)));
    }
    // The first set is gone by now. Clear flags here show that the state belongs to one set of
    // splits and does not carry over to the next.
    StackedSplits next;
    EXPECT_FALSE(next.main->isPageButtonPush());
    EXPECT_FALSE(next.main->isAutolayoutButtonPush());
    const double before = next.layout->dividerPosition();
    clickSplitButton(*next.layout);
    // The same click that did nothing above now works. The divider moves down, towards the end,
    // because the layout pane is the lower one.
    EXPECT_GT(next.layout->dividerPosition(), before);
    EXPECT_TRUE(next.layout->isAutolayoutButtonPush());
}

} // namespace

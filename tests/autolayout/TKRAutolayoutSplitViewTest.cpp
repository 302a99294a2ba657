#include "autolayout/TKRAutolayoutSplitView.h"

#include <QSplitterHandle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A window holding one split of two panes, the first 350 points long; the
// window's rules keep a side-by-side divider within the width minus 800 and a
// stacked one at least 300 from the top.
struct AutolayoutSplit {
    explicit AutolayoutSplit(Qt::Orientation orientation)
    {
        split = new TKRAutolayoutSplitView(orientation, &window);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        split->setGeometry(0, 0, 1200, 700);
        split->setPositionConstraint([](const TKROrgSplitView& s, double proposed, int) {
            return s.isVertical() ? std::min(proposed, double(s.width() - 800)) : std::max(proposed, 300.0);
        });
        window.show();
        split->setSizes({350, orientation == Qt::Horizontal ? 838 : 338});
    }

    // A press and release on the divider at a point of the split.
    void click(const QPointF& point)
    {
        QSplitterHandle* handle = split->handle(1);
        const QPoint local = (point - QPointF(handle->pos())).toPoint();
        QTest::mousePress(handle, Qt::LeftButton, {}, local);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, local);
    }
    void clickButton()
    {
        split->grab(); // the button is placed when the divider is drawn
        click(split->splitBarButtonRect().center());
    }

    QWidget window;
    TKRAutolayoutSplitView* split = nullptr;
};

TEST(TKRAutolayoutSplitViewTest, BeforeItIsDrawnTheDividerIsNotCollapsedAndHasNoButton)
{
    AutolayoutSplit stacked(Qt::Vertical);
    EXPECT_EQ(stacked.split->handle(1)->height(), 12);
    EXPECT_FALSE(stacked.split->isCollapseDivider());
    const QPointF centre = QRectF(stacked.split->handle(1)->geometry()).center();
    EXPECT_FALSE(stacked.split->dividerMouseDown(centre));
    stacked.click(centre);
    EXPECT_EQ(stacked.split->dividerPosition(), 350);
    // Expanding without a collapse goes to 100, as far as the window allows.
    stacked.split->expandDivider();
    EXPECT_EQ(stacked.split->dividerPosition(), 300);
}

TEST(TKRAutolayoutSplitViewTest, TheButtonCollapsesAPaneAndBringsItBack)
{
    struct Row {
        const char* name;
        Qt::Orientation orientation;
        double collapsed;
        double expanded;
    };
    // Back to where the button was: 2 points into the divider.
    for (const Row& row : {Row{"side by side: the first pane goes", Qt::Horizontal, 0, 352},
                           Row{"stacked: the second pane goes", Qt::Vertical, 688, 352}}) {
        SCOPED_TRACE(row.name);
        AutolayoutSplit splits(row.orientation);
        TKRAutolayoutSplitView& split = *splits.split;
        splits.clickButton();
        EXPECT_EQ(split.dividerPosition(), row.collapsed);
        EXPECT_TRUE(split.isCollapseDivider());
        // Dragging still works after a collapse: only the button swallows a press.
        const QRectF divider(split.handle(1)->geometry());
        const QPointF offButton = split.isVertical() ? QPointF(divider.center().x(), divider.top() + 3)
                                                     : QPointF(divider.left() + 3, divider.center().y());
        EXPECT_FALSE(split.dividerMouseDown(offButton));
        splits.clickButton();
        EXPECT_EQ(split.dividerPosition(), row.expanded);
        EXPECT_FALSE(split.isCollapseDivider());
    }
}

TEST(TKRAutolayoutSplitViewTest, ADividerDraggedWithinFourPointsOfTheEndCountsAsCollapsed)
{
    AutolayoutSplit stacked(Qt::Vertical);
    TKRAutolayoutSplitView& split = *stacked.split;
    const double end = split.maxPossiblePosition();
    // The 8-point button sits 2 points into the 12-point divider.
    for (const auto& [position, collapsed] : {std::pair{end - 6, true}, std::pair{end - 7, false}}) {
        SCOPED_TRACE(position);
        split.setDividerPosition(position);
        split.grab();
        EXPECT_EQ(split.isCollapseDivider(), collapsed);
    }
    split.setDividerPosition(end - 6);
    split.grab();
    stacked.click(split.splitBarButtonRect().center());
    EXPECT_EQ(split.dividerPosition(), 300) << "back to 100, as far as the window allows";
}

} // namespace

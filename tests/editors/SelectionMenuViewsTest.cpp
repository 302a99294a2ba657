/*
 * Compares the panes for a group and for a mixed selection, both reached through their common
 * base. A reported rectangle fills the pane, and typed values come back as posts in thousandths of
 * a millimetre. The group pane keeps its proportion without the interlock switch and ignores the
 * locked and grouped flags, while the mixed pane needs the switch and obeys both flags.
 */
#include "editors/SelectionMenuViews.h"

#include "PaneTestSupport.h"
#include "editors/EditorsKeys.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"

#include <QToolButton>

using namespace editors;
using namespace panetest;

namespace {

class SelectionMenuViewsTest : public PaneFixture {
protected:
    RectMenuPane* pane(int tab) const { return qobject_cast<RectMenuPane*>(m_window.pane(tab)); }
    // The kind names the edited field: 0 is X, 4 is W and 5 is H.
    int sentKind(size_t i) const { return m_recorder.payload(i).value(canvas::kAppMenuParamKind).toInt(); }
    double sentHeight(size_t i) const
    {
        return m_recorder.payload(i).value(canvas::kAppMenuSize).toSizeF().height();
    }
};

} // namespace

TEST_F(SelectionMenuViewsTest, GroupKeepsItsProportionAndStaysEnabled)
{
    // The switch must be off here, otherwise it could be what keeps the proportion below.
    ASSERT_FALSE(m_window.isInterLock());
    reportShape(GroupMenuView::kGroupType, QRectF(10, 20, 40, 30));
    ASSERT_EQ(m_window.selectedTab(), kGroupTab);
    RectMenuPane* group = pane(kGroupTab);
    m_recorder.clear();
    enter(group->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 2u);
    // The width doubles from 40 to 80, so the height goes from 30 to 60. The derived height is
    // posted first, then the typed width.
    EXPECT_EQ(sentKind(0), 5);
    EXPECT_NEAR(sentHeight(0), 60000, 1);
    EXPECT_EQ(sentKind(1), 4);
    EXPECT_EQ(m_recorder.payload(1).value(objects::kAppMenuObjType).toInt(), 7);

    // Without a width to keep the proportion with, only W goes.
    reportShape(GroupMenuView::kGroupType, QRectF(10, 20, 0, 30));
    m_recorder.clear();
    // From a width of 0 no factor can be formed, as 80 / 0 is undefined, so the height is left
    // alone.
    enter(group->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(sentKind(0), 4);

    // Leaving the field never keeps it.
    reportShape(GroupMenuView::kGroupType, QRectF(10, 20, 40, 30));
    m_recorder.clear();
    leave(group->fieldH(), QStringLiteral("60"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    // Only the height itself is posted; a width derived from it would have made a second post.
    EXPECT_EQ(sentKind(0), 5);

    reportShape(GroupMenuView::kGroupType, QRectF(10, 20, 40, 30),
                {{canvas::kAppMenuIsLocked, true}, {canvas::kAppMenuIsGrouped, true}});
    for (MenuTextField* field : {group->fieldX(), group->fieldY(), group->fieldW(), group->fieldH(), group->fieldC()})
        EXPECT_TRUE(field->isEnabled());
    // Both flags were set in this report, and neither may disable anything on the group pane.
    EXPECT_TRUE(group->interlockButton()->isEnabled());
}

TEST_F(SelectionMenuViewsTest, MixedSelectionMovesAsOne)
{
    reportShape(HeteroMenuView::kHeteroType, QRectF(10, 20, 40, 30));
    ASSERT_EQ(m_window.selectedTab(), kHeteroTab);
    RectMenuPane* mixed = pane(kHeteroTab);
    m_recorder.clear();
    enter(mixed->fieldX(), QStringLiteral("25"));
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectRectNotification});
    EXPECT_EQ(m_recorder.payload(0).value(objects::kAppMenuObjType).toInt(), 6);
    EXPECT_EQ(sentKind(0), 0);
    EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuPoint).toPointF().x(), 25000, 1);

    // No proportion without the switch.
    m_recorder.clear();
    enter(mixed->fieldW(), QStringLiteral("80"));
    EXPECT_EQ(m_recorder.posts().size(), 1u);

    reportShape(HeteroMenuView::kHeteroType, QRectF(10, 20, 40, 30), {{canvas::kAppMenuIsLocked, true}});
    EXPECT_FALSE(mixed->fieldX()->isEnabled());
    // A lock takes the interlock button with it, whereas grouping, checked next, disables the
    // field but leaves the button usable.
    EXPECT_FALSE(mixed->interlockButton()->isEnabled());
    reportShape(HeteroMenuView::kHeteroType, QRectF(10, 20, 40, 30), {{canvas::kAppMenuIsGrouped, true}});
    EXPECT_FALSE(mixed->fieldX()->isEnabled());
    // A greyed field is painted with the window's background colour.
    EXPECT_EQ(mixed->fieldX()->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_TRUE(mixed->interlockButton()->isEnabled());

    const QVariantMap next = mixed->getDataInfo();
    EXPECT_EQ(next.value(objects::kAppMenuObjType).toInt(), 6);
    // The last report replaced the typed 25 and 80, so its rectangle is what a new object would
    // start from.
    EXPECT_EQ(next.value(canvas::kAppMenuRectangle).toRectF(), QRectF(10, 20, 40, 30));
}

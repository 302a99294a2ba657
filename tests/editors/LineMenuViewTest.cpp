/*
 * Feeds the line pane reports as the canvas would, types into it, and checks what it posts back.
 * The pane shows millimetres, while the posted points are in thousandths of a millimetre, so 10 on
 * screen is 10000 in a payload. Fixture tests call showLine first, because it selects the line
 * tab, fills the fields and empties the recorder. The last test builds a pane without a window,
 * under temporary system settings, since its width box is already filled when the constructor
 * returns.
 */
#include "editors/LineMenuView.h"

#include "PaneTestSupport.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>
#include <QToolButton>

using namespace editors;
using namespace panetest;

namespace {

class LineMenuViewTest : public PaneFixture {
protected:
    LineMenuView* line() const { return qobject_cast<LineMenuView*>(m_window.pane(kLineTab)); }
    // A line from (10, 20) to (60, 80) mm, 3 wide; the recorder starts empty.
    void showLine(QVariantMap extra = {})
    {
        // insert replaces an equal key, so extra can add flags such as locked or grouped but
        // cannot override the type, the points or the width set here.
        extra.insert(objects::kAppMenuObjType, 2);
        extra.insert(canvas::kAppMenuStartPoint, QPointF(10000, 20000));
        extra.insert(canvas::kAppMenuEndPoint, QPointF(60000, 80000));
        extra.insert(objects::kAppMenuLineWidth, 3.0);
        reportValues(extra);
        // Cleared after the report, so that tests count only the posts their own input causes.
        m_recorder.clear();
    }
};

// The system settings as a file would give them, for one test.
class ScopedSystemSettings {
public:
    // The old dictionary is saved in the initializer list, before the body replaces it in the
    // shared instance.
    explicit ScopedSystemSettings(const QVariantMap& dictionary)
        : m_previous(TKRSystemSettings::sharedInstance().systemSettingTKRDic())
    {
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(dictionary);
    }
    // Runs on an early return from a failed ASSERT too, so the changed settings do not leak into
    // later tests.
    ~ScopedSystemSettings() { TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_previous); }

private:
    QVariantMap m_previous;
};

QVariantMap lineWidths(const QVariantMap& section) { return {{QStringLiteral("LINEWIDTH"), section}}; }

} // namespace

TEST_F(LineMenuViewTest, ReportShowsPointsWidthAndNoAngle)
{
    showLine({{canvas::kAppMenuIsGrouped, true}});
    ASSERT_EQ(m_window.selectedTab(), kLineTab);
    LineMenuView* pane = line();
    EXPECT_EQ(foundation::doubleValue(pane->fieldX2()->text()), 60.0);
    EXPECT_EQ(foundation::doubleValue(pane->fieldY2()->text()), 80.0);
    EXPECT_EQ(pane->sizeBox()->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(pane->fieldC()->text().isEmpty());
    EXPECT_FALSE(pane->fieldC()->isEnabled());
    EXPECT_FALSE(pane->fieldY2()->isEnabled()) << "grouped";
    EXPECT_TRUE(pane->sizeBox()->isEnabled());

    // Grouping left the width box usable; a lock disables that too, along with the colour and
    // shape-kind buttons.
    showLine({{canvas::kAppMenuIsLocked, true}});
    for (QWidget* w : std::initializer_list<QWidget*>{pane->fieldX(), pane->fieldY2(), pane->sizeBox(),
                                                      pane->colorButton(), pane->rectangleButton()})
        EXPECT_FALSE(w->isEnabled());

    // A report without flags must undo the lock. The angle field stays empty and disabled, as a
    // line has no angle to edit.
    showLine();
    EXPECT_TRUE(pane->fieldX()->isEnabled());
    EXPECT_TRUE(pane->fieldC()->text().isEmpty());
    EXPECT_FALSE(pane->fieldC()->isEnabled());
    EXPECT_EQ(pane->fieldC()->getLimit(), 9);
    EXPECT_EQ(pane->fieldY2()->getLimit(), 10);
}

TEST_F(LineMenuViewTest, EachPointFieldMovesOnlyItsCoordinate)
{
    // Each getter is paired with the parameter kind its post must carry: both x coordinates come
    // first, then both y coordinates.
    const std::pair<MenuTextField* (LineMenuView::*)() const, int> fields[] = {
        {&LineMenuView::fieldX, 0}, {&LineMenuView::fieldX2, 1}, {&LineMenuView::fieldY, 2}, {&LineMenuView::fieldY2, 3}};
    for (const auto& [field, kind] : fields) {
        SCOPED_TRACE(kind);
        // Reported anew each round, because the previous edit moved one coordinate and relative
        // input counts from the shown value.
        showLine();
        enter((line()->*field)(), QStringLiteral("=-5"));
        ASSERT_EQ(m_recorder.posts().size(), 1u);
        const QVariantMap payload = m_recorder.payload(0);
        EXPECT_EQ(payload.value(objects::kAppMenuObjType).toInt(), 2);
        EXPECT_EQ(payload.value(canvas::kAppMenuParamKind).toInt(), kind);
        // Starts from the reported line and takes 5 mm off one coordinate, chosen through the
        // references rx() and ry() return. For kind 1 the end's x goes from 60000 to 55000; the
        // other three values must arrive unchanged, since a post carries both points.
        QPointF start(10000, 20000), end(60000, 80000);
        (kind == 0 ? start.rx() : kind == 1 ? end.rx() : kind == 2 ? start.ry() : end.ry()) -= 5000;
        EXPECT_NEAR(payload.value(canvas::kAppMenuStartPoint).toPointF().x(), start.x(), 1);
        EXPECT_NEAR(payload.value(canvas::kAppMenuStartPoint).toPointF().y(), start.y(), 1);
        EXPECT_NEAR(payload.value(canvas::kAppMenuEndPoint).toPointF().x(), end.x(), 1);
        EXPECT_NEAR(payload.value(canvas::kAppMenuEndPoint).toPointF().y(), end.y(), 1);
    }

    // Points are not clamped, and bad input falls back.
    showLine();
    enter(line()->fieldX2(), QStringLiteral("900"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuEndPoint).toPointF().x(), 900000, 1);
    // The last accepted text, which must return when the input is not a number. The post count
    // stays at 1, from the X2 entry above.
    const QString shown = line()->lastText(line()->fieldY());
    enter(line()->fieldY(), QStringLiteral("abc"));
    EXPECT_EQ(line()->fieldY()->text(), shown);
    EXPECT_EQ(m_recorder.posts().size(), 1u);
}

TEST_F(LineMenuViewTest, WidthIsLimitedToOneToAHundred)
{
    struct Case {
        const char* typed;
        double sent;
        const char* shown;
    };
    // 0 is raised to 1 and 250 lowered to 100, 2.5 passes unrounded, and text that is no number
    // becomes 1.
    const Case cases[] = {{"0", 1, "1"}, {"250", 100, "100"}, {"2.5", 2.5, "2.5"}, {"wide", 1, "1"}};
    showLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_recorder.clear();
        line()->sizeBox()->setEditText(QString::fromLatin1(c.typed));
        // Called directly, as setEditText alone does not act like a user pressing Return.
        line()->changedSize();
        QCoreApplication::processEvents();
        ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuLineSize});
        EXPECT_DOUBLE_EQ(m_recorder.object(0).toDouble(), c.sent);
        EXPECT_EQ(line()->sizeBox()->currentText(), QString::fromLatin1(c.shown));
    }
    // The next line takes the box's whole width.
    line()->sizeBox()->setEditText(QStringLiteral("7"));
    // No changedSize call comes first: the edited text alone must be enough for the reported
    // width.
    EXPECT_EQ(m_window.getDataInfo().value(objects::kAppMenuLineWidth).toInt(), 7);
}

TEST(LineMenuViewSettings, WidthBoxComesFromTheSystemSettings)
{
    struct Case {
        const char* name;
        QVariantMap settings;
        QStringList items;
        int selected;
    };
    const QVariantMap five{{"LINEWIDTHCNT", "5"}, {"LINEWIDTH0", "1"}, {"LINEWIDTH1", "2"}, {"LINEWIDTH2", "4"},
                           {"LINEWIDTH3", "8"},   {"LINEWIDTH4", "16"}};
    QVariantMap withDefault = five;
    // The default is an index counted from 0, not a width: "2" selects the third entry, which is
    // 4.
    withDefault.insert("LINEWIDTHDEFAULT", "2");
    QVariantMap tooMany = withDefault;
    // Claims nine entries where five exist; the box must still hold just those five.
    tooMany.insert("LINEWIDTHCNT", "9");
    QVariantMap outside = five;
    // Five entries have the indexes 0 to 4, so 5 is one past the end and leaves nothing selected,
    // which QComboBox reports as -1.
    outside.insert("LINEWIDTHDEFAULT", "5");
    const QStringList all{"1", "2", "4", "8", "16"};
    const Case cases[] = {{"default 2 of 5", lineWidths(withDefault), all, 2},
                          {"count beyond the entries", lineWidths(tooMany), all, 2},
                          {"no default", lineWidths(five), all, -1},
                          {"default outside", lineWidths(outside), all, -1},
                          {"no section", {}, {}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the pane is built, and outlives it because locals are destroyed
        // in reverse order.
        ScopedSystemSettings settings(c.settings);
        LineMenuView pane;
        QStringList items;
        for (int i = 0; i < pane.sizeBox()->count(); ++i)
            items << pane.sizeBox()->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(pane.sizeBox()->currentIndex(), c.selected);
        // Without a selection there is no item to compare with, and at(-1) would be out of range.
        if (c.selected >= 0) {
            EXPECT_EQ(pane.sizeBox()->currentText(), c.items.at(c.selected));
        }
    }
}

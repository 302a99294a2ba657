/*
 * Drives the illustration pane the way a user would and checks two directions of traffic. A
 * reported shape must set the enabled state, colours and text of the pane's controls, and a typed
 * value or a click must post the right notification. The fixture reports the shape first and then
 * empties the recorder, so what a test finds there comes from its own input.
 */
#include "editors/IllustMenuView.h"

#include "PaneTestSupport.h"
#include "editors/EditorsKeys.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"

#include <QToolButton>

using namespace editors;
using namespace panetest;

namespace {

class IllustMenuViewTest : public PaneFixture {
protected:
    // The cast gives null if the pane at kIllustTab is of another class, so a test needs that tab
    // to hold an IllustMenuView before it uses the result.
    IllustMenuView* illust() const { return qobject_cast<IllustMenuView*>(m_window.pane(kIllustTab)); }
    // A 40 x 30 mm illustration at (10, 20) mm shown at 100 %; the recorder starts empty.
    void showIllust(QVariantMap extra = {{canvas::kAppMenuMagni, 100.0}})
    {
        // The order matters: clearing after the report drops whatever the report itself posted, so
        // the post counts in the tests start at zero.
        reportShape(IllustMenuView::kIllustType, QRectF(10, 20, 40, 30), extra);
        m_recorder.clear();
    }
    std::vector<MenuTextField*> valueFields() const
    {
        IllustMenuView* p = illust();
        return {p->fieldX(), p->fieldY(), p->fieldW(), p->fieldH(), p->fieldC(), p->fieldM()};
    }
};

} // namespace

TEST_F(IllustMenuViewTest, ReportStatesFollowLockFixingGroupingAndTheImage)
{
    struct Case {
        const char* name;
        QVariantMap report;
        // `fields` stands for X, Y, W, H and C together, while the magnification field has its own
        // flag because it also needs an image. `grey` means that the field's base colour equals
        // the window colour.
        bool fields, magnification, effect, interlock, grey;
    };
    // A report counts as having an image when it carries kAppMenuMagni; the cases without one
    // leave the key out instead of sending zero.
    const QVariant image(100.0);
    // Fixing still leaves the effect button usable, locking turns everything off. Grouping
    // disables the fields but keeps both buttons, and it is the one state that greys the fields.
    const Case cases[] = {
        {"free", {{canvas::kAppMenuMagni, image}}, true, true, true, true, false},
        {"fixed", {{canvas::kAppMenuMagni, image}, {objects::kAppMenuIsFixd, true}}, false, false, true, false, false},
        {"fixed without image", {{objects::kAppMenuIsFixd, true}}, false, false, false, false, false},
        {"locked", {{canvas::kAppMenuMagni, image}, {canvas::kAppMenuIsLocked, true}}, false, false, false, false,
         false},
        {"grouped", {{canvas::kAppMenuMagni, image}, {canvas::kAppMenuIsGrouped, true}}, false, false, true, true,
         true},
        {"without image", {}, true, false, false, true, false},
    };
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showIllust(c.report);
        ASSERT_EQ(m_window.selectedTab(), kIllustTab);
        IllustMenuView* pane = illust();
        for (MenuTextField* field : {pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH(), pane->fieldC()}) {
            EXPECT_EQ(field->isEnabled(), c.fields);
            EXPECT_EQ(field->palette().color(QPalette::Base) == window, c.grey);
        }
        EXPECT_EQ(pane->fieldM()->isEnabled(), c.magnification);
        // The text depends on the report alone, not on the enabled state: a locked image still
        // shows its magnification in a disabled field.
        EXPECT_EQ(pane->fieldM()->text().isEmpty(), !c.report.contains(canvas::kAppMenuMagni));
        EXPECT_EQ(pane->effectButton()->isEnabled(), c.effect);
        EXPECT_EQ(pane->interlockButton()->isEnabled(), c.interlock);
    }

    showIllust({{canvas::kAppMenuMagni, 250.0}});
    const QVariantMap next = illust()->getDataInfo();
    EXPECT_EQ(next.value(objects::kAppMenuObjType).toInt(), 0);
    EXPECT_EQ(next.value(canvas::kAppMenuMagni).toDouble(), 250.0);
    illust()->effectButton()->click();
    EXPECT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuEffect});
}

TEST_F(IllustMenuViewTest, EveryEndOfEditingIsAReturn)
{
    showIllust();
    IllustMenuView* pane = illust();
    // Relative input on Tab moves by 5 ruler units.
    leave(pane->fieldX(), QStringLiteral("=+5"));
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectRectNotification});
    EXPECT_EQ(m_recorder.payload(0).value(objects::kAppMenuObjType).toInt(), 0);
    EXPECT_EQ(m_recorder.payload(0).value(canvas::kAppMenuParamKind).toInt(), 0);
    // X starts at 10 mm, so "=+5" gives 15 mm; the field shows 15 while the payload carries 15000,
    // a thousand units per millimetre.
    EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuPoint).toPointF().x(), 15000, 1);
    EXPECT_DOUBLE_EQ(foundation::doubleValue(pane->fieldX()->text()), 15.0);

    // Leaving an unchanged field sends it again.
    m_recorder.clear();
    leave(pane->fieldW(), pane->fieldW()->text());
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(m_recorder.payload(0).value(canvas::kAppMenuParamKind).toInt(), 4);

    // The interlock works on Tab too.
    m_window.setInterLock(true);
    // Reporting again brings back 40 x 30 and empties the recorder. Typing 80 doubles the width,
    // so the linked height goes from 30 to 60 mm, sent as 60000.
    showIllust();
    leave(pane->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 2u);
    EXPECT_EQ(m_recorder.payload(0).value(canvas::kAppMenuParamKind).toInt(), 5);
    EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuSize).toSizeF().height(), 60000, 1);
    m_window.setInterLock(false);

    struct Case {
        const char* typed;
        bool byReturn;
        double sent; // 0: refused
    };
    // The relative entries start from 100: "=+9950" would give 10050 and is refused, while 10000
    // itself is accepted; "=-100" would give 0 and is refused as well. The last case types the
    // value already shown, which is still sent.
    const Case cases[] = {{"=+20", true, 120},  {"=-20", false, 80}, {"=+9950", true, 0}, {"=-100", true, 0},
                          {"0", false, 0},      {"20000", true, 0},  {"10000", true, 10000}, {"100", false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byReturn ? " Return" : " Tab"));
        // Each case needs the shape reported anew, or a relative entry would build on the result
        // of the case before it.
        showIllust();
        if (c.byReturn)
            enter(pane->fieldM(), QString::fromUtf8(c.typed));
        else
            leave(pane->fieldM(), QString::fromUtf8(c.typed));
        // A refused entry posts nothing and the field goes back to the reported 100.
        if (c.sent == 0) {
            EXPECT_TRUE(m_recorder.posts().empty());
            EXPECT_DOUBLE_EQ(foundation::doubleValue(pane->fieldM()->text()), 100.0);
            continue;
        }
        ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectMagniNotification});
        EXPECT_DOUBLE_EQ(m_recorder.payload(0).value(canvas::kAppMenuMagni).toDouble(), c.sent);
    }
}

/*
 * Covers the rectangle and ellipse panes, from a canvas report through typed input to the posts
 * that answer it. Fields show the ruler unit, payloads carry thousandths of a millimetre, and the
 * last shown text is both the base for relative input and what comes back when input is refused.
 * Return and leaving a field follow different rules: only Return accepts relative input, applies
 * the interlock and sends an unchanged value. Colour is shared between the shape panes, while the
 * interlock switch belongs to the window.
 */
#include "editors/ShapeMenuView.h"

#include "PaneTestSupport.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "editors/LineMenuView.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"

#include <QToolButton>

#include <cmath>

using namespace editors;
using namespace panetest;

namespace {

class ShapeMenuViewTest : public PaneFixture {
protected:
    // Both getters return the common base class, so the same checks can run on either pane.
    ShapeMenuView* rectangle() const { return qobject_cast<ShapeMenuView*>(m_window.pane(kRectangleTab)); }
    ShapeMenuView* ellipse() const { return qobject_cast<ShapeMenuView*>(m_window.pane(kEllipseTab)); }
    // A 50 x 30 mm rectangle at (10, 20) mm; the recorder starts empty.
    void showRectangle(QVariantMap extra = {})
    {
        // Type 3 is the rectangle; extra adds flags, an angle or a colour to the report.
        reportShape(3, QRectF(10, 20, 50, 30), extra);
        m_recorder.clear();
    }
    double sentWidth(size_t i) const { return m_recorder.payload(i).value(canvas::kAppMenuSize).toSizeF().width(); }
    double sentHeight(size_t i) const
    {
        return m_recorder.payload(i).value(canvas::kAppMenuSize).toSizeF().height();
    }
    // The kind names the edited field: 0 is X, 2 is Y, 4 is W and 5 is H.
    int sentKind(size_t i) const { return m_recorder.payload(i).value(canvas::kAppMenuParamKind).toInt(); }
};

} // namespace

TEST_F(ShapeMenuViewTest, ReportFillsThePaneAndItsFieldsKeepTheirLimits)
{
    // The getters would accept either shape pane, so the concrete class behind each tab is checked
    // here.
    ASSERT_TRUE(qobject_cast<RectangleMenuView*>(rectangle()));
    ASSERT_TRUE(qobject_cast<EllipseMenuView*>(ellipse()));
    ASSERT_TRUE(qobject_cast<LineMenuView*>(m_window.pane(kLineTab)));
    showRectangle({{objects::kAppMenuAngle, 30.0}, {objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(1, 2, 3))}});
    EXPECT_EQ(m_window.selectedTab(), kRectangleTab);
    ShapeMenuView* pane = rectangle();
    EXPECT_EQ(foundation::doubleValue(pane->fieldW()->text()), 50.0);
    EXPECT_EQ(foundation::doubleValue(pane->fieldH()->text()), 30.0);
    EXPECT_EQ(foundation::doubleValue(pane->fieldC()->text()), 30.0);
    // A report also sets the remembered text, so relative input works from the first key press.
    EXPECT_EQ(pane->lastText(pane->fieldW()), pane->fieldW()->text());
    EXPECT_EQ(pane->colorButton()->selectColorRGB(), ColorRGB(1, 2, 3));
    EXPECT_TRUE(pane->ellipseButton()->isHidden()) << "select mode hides the shape-kind buttons";
    EXPECT_TRUE(pane->fieldX()->isEnabled());
    for (MenuTextField* field : {pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH()})
        EXPECT_EQ(field->getLimit(), 10);
    EXPECT_EQ(pane->fieldC()->getLimit(), 9);

    // A report of the other shape kind leaves the pane as it is.
    pane->setDataInfo({{objects::kAppMenuObjType, 4}, {canvas::kAppMenuRectangle, QRectF(0, 0, 1, 1)}});
    EXPECT_EQ(foundation::doubleValue(pane->fieldW()->text()), 50.0);
}

TEST_F(ShapeMenuViewTest, RelativeInputAddsToTheLastShownWidth)
{
    struct Case {
        const char* typed;
        double sent; // 0: refused
    };
    // All start from a width of 50 mm. "=-49" leaves 1 mm and is sent as 1000, while "=-50" gives
    // 0 and "=-60" gives -10, both refused because a width must be positive. "=x10" has no plus or
    // minus sign and "=+abc" no number; "70" has no equals sign and is taken as the new width.
    const Case cases[] = {{"=+10", 60000}, {"=-10", 40000}, {"=-49", 1000}, {"=-50", 0},  {"=-60", 0},
                          {"=x10", 0},     {"=+abc", 0},    {"70", 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the width back to 50 each round, or an accepted entry would become the base of the
        // next one.
        showRectangle();
        const QString shown = rectangle()->fieldW()->text();
        enter(rectangle()->fieldW(), QString::fromLatin1(c.typed));
        if (c.sent == 0) {
            EXPECT_TRUE(m_recorder.posts().empty());
            EXPECT_EQ(rectangle()->fieldW()->text(), shown) << "the last shown text comes back";
            continue;
        }
        ASSERT_EQ(m_recorder.posts().size(), 1u);
        EXPECT_EQ(m_recorder.posts()[0].name, canvas::kChangeObjectRectNotification);
        EXPECT_EQ(m_recorder.payload(0).value(objects::kAppMenuObjType).toInt(), 3);
        EXPECT_EQ(sentKind(0), 4);
        EXPECT_NEAR(sentWidth(0), c.sent, 1);
        // A size post carries both sides, so the untouched height of 30 mm goes out with the new
        // width.
        EXPECT_NEAR(sentHeight(0), 30000, 1);
        EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuPoint).toPointF().y(), 20000, 1);
        EXPECT_EQ(foundation::doubleValue(rectangle()->fieldW()->text()), c.sent / 1000);
    }

    // The angle reads relative input too.
    showRectangle({{objects::kAppMenuAngle, 10.0}});
    enter(rectangle()->fieldC(), QStringLiteral("=-25"));
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectAngleNotification});
    // 10 - 25 gives -15, which is sent as it is, not turned into 345. Angles have their own
    // notification, apart from the rectangle's.
    EXPECT_DOUBLE_EQ(m_recorder.payload(0).value(objects::kAppMenuAngle).toDouble(), -15.0);
}

TEST_F(ShapeMenuViewTest, InterlockKeepsTheProportionOnReturnOnly)
{
    // The switch is set on the window before the report, and the pane's button must then show it
    // as checked.
    m_window.setInterLock(true);
    reportShape(3, QRectF(10, 20, 40, 30));
    EXPECT_TRUE(rectangle()->interlockButton()->isChecked());
    m_recorder.clear();
    enter(rectangle()->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 2u);
    // The width doubles from 40 to 80, so the height doubles from 30 to 60. The height is posted
    // before the width that was typed.
    EXPECT_EQ(sentKind(0), 5);
    EXPECT_NEAR(sentHeight(0), 60000, 1);
    EXPECT_EQ(sentKind(1), 4);
    EXPECT_NEAR(sentWidth(1), 80000, 1);
    EXPECT_EQ(foundation::doubleValue(rectangle()->fieldH()->text()), 60.0);
    // The remembered text must follow as well, or a later relative entry in H would count from the
    // old 30.
    EXPECT_EQ(foundation::doubleValue(rectangle()->lastText(rectangle()->fieldH())), 60.0);

    // No width to keep a proportion with.
    reportShape(3, QRectF(10, 20, 0, 30));
    m_recorder.clear();
    // With a reported width of 0 there is no ratio to apply, so the width is sent alone.
    enter(rectangle()->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(sentKind(0), 4);

    // Leaving the field never applies it.
    reportShape(3, QRectF(10, 20, 40, 30));
    m_recorder.clear();
    // The same entry as above, but ended by leaving the field: one post, and the height stays 30.
    leave(rectangle()->fieldW(), QStringLiteral("80"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(sentKind(0), 4);
    EXPECT_EQ(foundation::doubleValue(rectangle()->fieldH()->text()), 30.0);

    // The button flips the window's switch.
    rectangle()->interlockButton()->click();
    // The window's switch and the button's checked state must change together.
    EXPECT_FALSE(m_window.isInterLock());
    EXPECT_FALSE(rectangle()->interlockButton()->isChecked());
}

TEST_F(ShapeMenuViewTest, ReturnAlwaysSendsLeavingOnlyChangesAndSizesStayOnThePage)
{
    showRectangle();
    ShapeMenuView* pane = rectangle();
    const QString shownX = pane->fieldX()->text();
    // On leaving, the input is formatted and compared with the shown text, so an equal value is
    // not sent.
    leave(pane->fieldX(), QStringLiteral("10"));
    EXPECT_TRUE(m_recorder.posts().empty()) << "formats to the text already shown";
    // Return sends the same value even though nothing changed.
    enter(pane->fieldX(), QStringLiteral("10"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(sentKind(0), 0);
    // Treated as bad input here: the old text returns, and the count of 1 is still the post from
    // Return.
    leave(pane->fieldX(), QStringLiteral("=+5"));
    EXPECT_EQ(m_recorder.posts().size(), 1u) << "no relative input when leaving";
    EXPECT_EQ(pane->fieldX()->text(), shownX);

    m_recorder.clear();
    // A position may be negative, so -5 goes out as -5000; the same text is refused for the height
    // below.
    enter(pane->fieldY(), QStringLiteral("-5"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    EXPECT_EQ(sentKind(0), 2);
    EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuPoint).toPointF().y(), -5000, 1);

    m_recorder.clear();
    const QString shownH = pane->fieldH()->text();
    enter(pane->fieldH(), QStringLiteral("-5"));
    EXPECT_TRUE(m_recorder.posts().empty());
    EXPECT_EQ(pane->fieldH()->text(), shownH);

    // 200 x 100 mm page: the diagonal is about 223.6 mm.
    enter(pane->fieldW(), QStringLiteral("500"));
    ASSERT_EQ(m_recorder.posts().size(), 1u);
    // 500 mm exceeds the diagonal and is cut down to it. The refused height posted nothing, so
    // this is the only entry since the recorder was cleared. The tolerance leaves room for
    // rounding.
    EXPECT_NEAR(sentWidth(0), std::hypot(200000.0, 100000.0), 5);

    // A field is limited to its digits.
    pane->fieldW()->clear();
    // Twelve digits are typed one by one; the last two must be dropped at the limit of ten.
    QTest::keyClicks(pane->fieldW(), QStringLiteral("123456789012"));
    EXPECT_EQ(pane->fieldW()->text(), QStringLiteral("1234567890"));
}

TEST_F(ShapeMenuViewTest, PercentInputIsBasedOnThePageSideOfTheField)
{
    // Set before the report, so that the fields are filled in percent from the start.
    setRulerUnit(foundation::Percent);
    showRectangle();
    // 10 mm is 100 pixels: 10 % of the page's 1000-pixel height, 5 % of its 2000-pixel width.
    enter(rectangle()->fieldY(), QStringLiteral("10mm"));
    EXPECT_DOUBLE_EQ(foundation::doubleValue(rectangle()->fieldY()->text()), 10.0);
    enter(rectangle()->fieldX(), QStringLiteral("10mm"));
    EXPECT_DOUBLE_EQ(foundation::doubleValue(rectangle()->fieldX()->text()), 5.0);
    ASSERT_EQ(m_recorder.posts().size(), 2u);
    // Payloads do not depend on the ruler unit: 10 mm is sent as 10000 here too.
    EXPECT_NEAR(m_recorder.payload(1).value(canvas::kAppMenuPoint).toPointF().x(), 10000, 1);
}

TEST_F(ShapeMenuViewTest, LockedDisablesEverythingGroupedOnlyTheGreyFields)
{
    showRectangle({{canvas::kAppMenuIsLocked, true}});
    ShapeMenuView* pane = rectangle();
    for (QWidget* w : std::initializer_list<QWidget*>{pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH(),
                                                      pane->fieldC(), pane->colorButton(), pane->effectButton(),
                                                      pane->interlockButton(), pane->ellipseButton()})
        EXPECT_FALSE(w->isEnabled());

    // This report carries no lock, so the colour and effect buttons must come back while the
    // fields stay disabled.
    showRectangle({{canvas::kAppMenuIsGrouped, true}});
    for (MenuTextField* field : {pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH(), pane->fieldC()}) {
        EXPECT_FALSE(field->isEnabled());
        // Disabled fields take the window's background colour; the plain report below must restore
        // the normal base colour.
        EXPECT_EQ(field->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Window));
    }
    EXPECT_TRUE(pane->colorButton()->isEnabled());
    EXPECT_TRUE(pane->effectButton()->isEnabled());

    showRectangle();
    EXPECT_TRUE(pane->fieldW()->isEnabled());
    EXPECT_EQ(pane->fieldW()->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Base));

    // The effect button asks the canvas for the effect window.
    pane->effectButton()->click();
    EXPECT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuEffect});
    // The post must name the button itself as its sender, not the pane.
    EXPECT_EQ(m_recorder.posts()[0].sender, pane->effectButton());
}

TEST_F(ShapeMenuViewTest, ColourDialogPreviewsResetsAndChoosesForEveryShapePane)
{
    showRectangle({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(10, 20, 30))}});
    const ColorRGB old(10, 20, 30);
    {
        // Two colours are picked and then the dialog is cancelled: each pick is posted as a
        // temporary colour, and a reset carrying the old colour follows.
        ScopedDialogScript script({ColorRGB(255, 0, 0), ColorRGB(0, 255, 0)}, 0);
        rectangle()->colorButton()->click();
    }
    const QStringList cancelled{canvas::kExtensionMenuSelectTempShapeColor, canvas::kExtensionMenuSelectTempShapeColor,
                                canvas::kExtensionMenuSelectResetShapeColor};
    ASSERT_EQ(m_recorder.names(), cancelled);
    EXPECT_EQ(m_recorder.object(1).value<ColorRGB>(), ColorRGB(0, 255, 0));
    EXPECT_EQ(m_recorder.object(2).value<ColorRGB>(), old);
    EXPECT_EQ(rectangle()->colorButton()->selectColorRGB(), old);

    m_recorder.clear();
    const ColorRGB chosen(0, 0, 255);
    {
        ScopedDialogScript script({chosen}, 1);
        rectangle()->colorButton()->click();
    }
    // Accepting also posts the reset, and it comes before the final colour: preview, reset,
    // choice.
    const QStringList chose{canvas::kExtensionMenuSelectTempShapeColor, canvas::kExtensionMenuSelectResetShapeColor,
                            canvas::kExtensionMenuSelectShapeColor};
    ASSERT_EQ(m_recorder.names(), chose);
    EXPECT_EQ(m_recorder.object(2).value<ColorRGB>(), chosen);
    EXPECT_EQ(rectangle()->colorButton()->selectColorRGB(), chosen);
    // Only the rectangle's button was clicked, yet the ellipse and line panes must take the colour
    // too.
    EXPECT_EQ(ellipse()->colorButton()->selectColorRGB(), chosen);
    EXPECT_EQ(qobject_cast<LineMenuView*>(m_window.pane(kLineTab))->colorButton()->selectColorRGB(), chosen);

    // The dialog's later changes no longer reach the panes.
    ColorSelectWindowController stray;
    // A separate controller reports white after the dialog has closed; a pane still listening
    // would lose the chosen blue.
    stray.loadWindow();
    stray.handleFullColorSelect(platform::Color::sRGB(1, 1, 1));
    EXPECT_EQ(rectangle()->colorButton()->selectColorRGB(), chosen);

    // The shape tool draws the kind chosen in the pane, in the panes' colour.
    post(canvas::kToolShape);
    ASSERT_EQ(m_window.selectedTab(), kRectangleTab);
    // With the shape tool there is no selected shape to edit, so the size field is emptied and
    // disabled and the shape-kind buttons reappear.
    EXPECT_FALSE(rectangle()->fieldW()->isEnabled());
    EXPECT_TRUE(rectangle()->fieldW()->text().isEmpty());
    EXPECT_FALSE(rectangle()->ellipseButton()->isHidden());
    rectangle()->ellipseButton()->click();
    EXPECT_EQ(m_window.selectedTab(), kEllipseTab);
    const QVariantMap next = m_window.getDataInfo();
    // The window answers for the selected tab, so switching to the ellipse pane changes the type
    // to 4 and keeps the shared colour.
    EXPECT_EQ(next.value(objects::kAppMenuObjType).toInt(), 4);
    EXPECT_EQ(next.value(objects::kAppMenuColorRGB).value<ColorRGB>(), chosen);
    ellipse()->rectangleButton()->click();
    EXPECT_EQ(m_window.selectedTab(), kRectangleTab);
}

// Built without the fixture, so the pane has no window around it. Return must then post nothing
// and leave the typed text as it stands, neither evaluated nor replaced.
TEST(ShapeMenuViewAlone, InputOutsideAWindowDoesNothing)
{
    // Created before the pane, so posts made during its construction would be caught as well.
    Recorder recorder;
    RectangleMenuView pane;
    pane.fieldW()->setText(QStringLiteral("=+10"));
    QTest::keyClick(pane.fieldW(), Qt::Key_Return);
    EXPECT_TRUE(recorder.posts().empty());
    EXPECT_EQ(pane.fieldW()->text(), QStringLiteral("=+10"));
}

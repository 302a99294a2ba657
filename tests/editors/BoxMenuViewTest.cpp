/*
 * Checks the pane of photo boxes by reporting a box to the window, typing into the fields and
 * reading the notifications that a recorder caught. The pane has two groups of fields: those of
 * the box on the page and those of the photo, whose position is relative to the box. Both send
 * micrometres whatever the ruler unit is. An edit can end by Return or by leaving the field, and
 * the two paths do not treat all input alike. Refused input posts nothing and puts the shown text
 * back.
 */
#include "editors/BoxMenuView.h"

#include "PaneTestSupport.h"
#include "editors/EditorsKeys.h"
#include "editors/IllustMenuView.h"
#include "editors/SelectionMenuViews.h"
#include "foundation/TextValues.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"

#include <QToolButton>

using namespace editors;
using namespace panetest;

namespace {

class BoxMenuViewTest : public PaneFixture {
protected:
    // The cast gives null when the tab holds another kind of pane, which the first test rules out.
    BoxMenuView* box() const { return qobject_cast<BoxMenuView*>(m_window.pane(kBoxTab)); }
    // A photo box in millimetres: the box's frame, the photo's top-left corner
    // on the page and its size, at the given magnification; the recorder
    // starts empty.
    void showBox(QRectF frame = QRectF(10, 20, 50, 30), QRectF photo = QRectF(5, 15, 60, 40), double magni = 80,
                 QVariantMap extra = {})
    {
        // Inserting replaces an existing key, so the photo's values win over the same keys in the
        // extra map. Millimetres become micrometres by the factor 1000.
        extra.insert(canvas::kAppMenuMagni, magni);
        extra.insert(canvas::kAppMenuImageSize, QSizeF(photo.width() * 1000, photo.height() * 1000));
        extra.insert(canvas::kAppMenuImageAngle, 0.0);
        extra.insert(canvas::kAppMenuImageLeftTopPoint, QPointF(photo.x() * 1000, photo.y() * 1000));
        showBoxWith(frame, extra);
    }
    // Adds no photo values of its own, so a map without them stands for an empty box.
    void showBoxWith(QRectF frame, QVariantMap extra)
    {
        reportShape(BoxMenuView::kBoxType, frame, extra);
        // Cleared after the report, so that the tests see just the posts caused by their own
        // input.
        m_recorder.clear();
    }
    QPointF sentPoint(size_t i) const { return m_recorder.payload(i).value(canvas::kAppMenuPoint).toPointF(); }
    QSizeF sentSize(size_t i) const { return m_recorder.payload(i).value(canvas::kAppMenuSize).toSizeF(); }
    std::vector<MenuTextField*> imageFields() const
    {
        BoxMenuView* p = box();
        return {p->imageFieldX(), p->imageFieldY(), p->imageFieldW(),
                p->imageFieldH(), p->imageFieldC(), p->imageFieldM()};
    }
};

} // namespace

TEST_F(BoxMenuViewTest, TheWindowMakesThePanesOfBoxesIllustrationsSelectionsAndGroups)
{
    EXPECT_TRUE(qobject_cast<BoxMenuView*>(m_window.pane(kBoxTab)));
    EXPECT_TRUE(qobject_cast<IllustMenuView*>(m_window.pane(kIllustTab)));
    EXPECT_TRUE(qobject_cast<HeteroMenuView*>(m_window.pane(kHeteroTab)));
    EXPECT_TRUE(qobject_cast<GroupMenuView*>(m_window.pane(kGroupTab)));

    // The photo's corner (5, 15) less the box's (10, 20) gives the shown -5 and -5. The box's
    // magnification reads 100 although the photo has 80, because it is a factor on the photo's own
    // value.
    showBox();
    EXPECT_EQ(m_window.selectedTab(), kBoxTab);
    BoxMenuView* pane = box();
    const std::pair<MenuTextField*, double> shown[] = {
        {pane->fieldX(), 10}, {pane->fieldW(), 50},      {pane->fieldM(), 100},     {pane->imageFieldX(), -5},
        {pane->imageFieldY(), -5}, {pane->imageFieldW(), 60}, {pane->imageFieldH(), 40}, {pane->imageFieldM(), 80}};
    for (const auto& [field, value] : shown) {
        EXPECT_DOUBLE_EQ(foundation::doubleValue(field->text()), value) << field->toolTip().toStdString();
        // The pane remembers the text it last showed; here it has to match the field.
        EXPECT_EQ(pane->lastText(field), field->text());
    }
    for (MenuTextField* field : {pane->fieldX(), pane->imageFieldX(), pane->imageFieldW()})
        EXPECT_EQ(field->getLimit(), 10);
    for (MenuTextField* field : {pane->fieldC(), pane->fieldM(), pane->imageFieldC(), pane->imageFieldM()})
        EXPECT_EQ(field->getLimit(), 9);

    // A new box takes the frame of the reported one but starts at 100, not at the photo's 80.
    const QVariantMap next = pane->getDataInfo();
    EXPECT_EQ(next.value(objects::kAppMenuObjType).toInt(), 1);
    EXPECT_EQ(next.value(canvas::kAppMenuRectangle).toRectF(), QRectF(10, 20, 50, 30));
    EXPECT_EQ(next.value(canvas::kAppMenuMagni).toDouble(), 100.0);
}

TEST_F(BoxMenuViewTest, ReportStatesFollowLockFixingGroupingAndThePhoto)
{
    // The flags say what remains usable in each state. A fixed box still lets its photo be edited,
    // a locked one does not. Grouping blocks the box fields but, unlike fixing, leaves the
    // interlock on. Without a readable photo its fields are blank and disabled.
    struct Case {
        const char* name;
        QVariantMap flags;
        int photo; // 0 readable, 1 unreadable, 2 none
        bool boxFields, magnification, imageFilled, imageFields, effect, interlock;
    };
    const Case cases[] = {
        {"free", {}, 0, true, true, true, true, true, true},
        {"fixed", {{objects::kAppMenuIsFixd, true}}, 0, false, false, true, true, true, false},
        {"locked", {{canvas::kAppMenuIsLocked, true}}, 0, false, false, true, false, false, false},
        {"grouped", {{canvas::kAppMenuIsGrouped, true}}, 0, false, false, true, true, true, true},
        {"unreadable photo", {}, 1, true, true, false, false, false, true},
        {"empty box", {}, 2, true, false, false, false, false, true},
        {"empty fixed box", {{objects::kAppMenuIsFixd, true}}, 2, false, false, false, false, false, false},
    };
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a readable photo gets the full set of values; an empty box is reported with the
        // flags alone.
        if (c.photo == 0) {
            showBox(QRectF(10, 20, 50, 30), QRectF(5, 15, 60, 40), 80, c.flags);
        } else {
            QVariantMap values = c.flags;
            if (c.photo == 1) {
                // What the canvas reports for a photo it cannot read.
                values.insert(canvas::kAppMenuMagni, 100.0);
                values.insert(canvas::kAppMenuImageSize, QSizeF(0, 0));
                values.insert(canvas::kAppMenuImageLeftTopPoint, QPointF(0, 0));
            }
            showBoxWith(QRectF(10, 20, 50, 30), values);
        }
        BoxMenuView* pane = box();
        EXPECT_DOUBLE_EQ(foundation::doubleValue(pane->fieldW()->text()), 50.0) << "values show even when locked";
        for (MenuTextField* field : {pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH(), pane->fieldC()})
            EXPECT_EQ(field->isEnabled(), c.boxFields);
        EXPECT_EQ(pane->fieldM()->isEnabled(), c.magnification);
        // With an unreadable photo this field still shows a number, so it is blank for the empty
        // box alone.
        EXPECT_EQ(pane->fieldM()->text().isEmpty(), c.photo == 2);
        for (MenuTextField* field : imageFields()) {
            EXPECT_EQ(field->isEnabled(), c.imageFields);
            EXPECT_EQ(field->text().isEmpty(), !c.imageFilled);
            // Blank photo fields take the window colour and so blend into the pane. Filled ones
            // keep the normal background even when a lock disables them.
            EXPECT_EQ(field->palette().color(QPalette::Base), c.imageFilled ? base : window);
        }
        EXPECT_EQ(pane->effectButton()->isEnabled(), c.effect);
        EXPECT_EQ(pane->interlockButton()->isEnabled(), c.interlock);
        const bool grouped = c.flags.value(canvas::kAppMenuIsGrouped).toBool();
        // Among the box fields the colour marks grouping only; fixed or locked ones are disabled
        // but look normal.
        EXPECT_EQ(pane->fieldX()->palette().color(QPalette::Base), grouped ? window : base);

        // The reset button stays usable, also for a locked box.
        ASSERT_TRUE(pane->resetButton()->isEnabled());
        pane->resetButton()->click();
        ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuMagni});
        EXPECT_EQ(m_recorder.posts()[0].sender, pane->resetButton());
    }

    showBox();
    box()->effectButton()->click();
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kExtensionMenuEffect});
    EXPECT_EQ(m_recorder.posts()[0].sender, box()->effectButton());
}

// Each row starts from a photo at (-5, -5) mm in its box, 60 by 40 mm, at 80 %. Typing the shown
// value again is no change and sends nothing on either path. Relative input such as =+5 is refused
// here, though the box's magnification takes it. A width of 500 mm passes although the box is just
// 50 mm wide.
TEST_F(BoxMenuViewTest, PhotoFieldsTakeAbsoluteChangesOnBothPaths)
{
    struct Case {
        const char* field;
        const char* typed;
        bool byReturn;
        QString notification; // empty: refused or unchanged
        // Tells the receiver which value was edited: 0 for x, 2 for y, 4 for the width and 5 for
        // the height.
        int kind;
        double value; // the sent value of the field, micrometres for lengths
    };
    const Case cases[] = {
        {"x", "-5", true, {}, 0, 0},
        {"x", "-5", false, {}, 0, 0},
        {"x", "=+5", true, {}, 0, 0},
        {"x", "7", true, canvas::kChangeObjectRectInBoxNotification, 0, 7000},
        {"y", "3", false, canvas::kChangeObjectRectInBoxNotification, 2, 3000},
        {"w", "-70", true, {}, 0, 0},
        {"w", "500", true, canvas::kChangeObjectRectInBoxNotification, 4, 500000},
        {"h", "1 cm", true, canvas::kChangeObjectRectInBoxNotification, 5, 1000}, // no unit: the ruler's
        {"c", "15", false, canvas::kChangeObjectAngleInBoxNotification, 0, 15},
        {"m", "0", true, {}, 0, 0},
        {"m", "20000", true, {}, 0, 0},
        {"m", "=+10", true, {}, 0, 0},
        {"m", "10000", true, canvas::kChangeObjectMagniInBoxNotification, 0, 10000},
        {"m", "80", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed + (c.byReturn ? " Return" : " Tab"));
        // A fresh report for each row, so no row starts from values an earlier one changed.
        showBox();
        BoxMenuView* pane = box();
        const std::map<std::string, MenuTextField*> fields{
            {"x", pane->imageFieldX()}, {"y", pane->imageFieldY()}, {"w", pane->imageFieldW()},
            {"h", pane->imageFieldH()}, {"c", pane->imageFieldC()}, {"m", pane->imageFieldM()}};
        MenuTextField* field = fields.at(c.field);
        const QString shown = field->text();
        if (c.byReturn)
            enter(field, QString::fromUtf8(c.typed));
        else
            leave(field, QString::fromUtf8(c.typed));
        if (c.notification.isEmpty()) {
            EXPECT_TRUE(m_recorder.posts().empty());
            // The typed text must not stay behind, or the field would show a value the photo does
            // not have.
            EXPECT_EQ(field->text(), shown);
            continue;
        }
        ASSERT_EQ(m_recorder.names(), QStringList{c.notification});
        const QVariantMap payload = m_recorder.payload(0);
        if (c.notification == canvas::kChangeObjectAngleInBoxNotification) {
            EXPECT_DOUBLE_EQ(payload.value(canvas::kAppMenuImageAngle).toDouble(), c.value);
        } else if (c.notification == canvas::kChangeObjectMagniInBoxNotification) {
            EXPECT_DOUBLE_EQ(payload.value(canvas::kAppMenuImageMagni).toDouble(), c.value);
        } else {
            // Rectangle changes of the box carry the object type; those of the photo must not.
            EXPECT_FALSE(payload.contains(objects::kAppMenuObjType));
            EXPECT_EQ(payload.value(canvas::kAppMenuParamKind).toInt(), c.kind);
            // All four values travel; the others as the fields show them.
            const QPointF point = sentPoint(0);
            const QSizeF size = sentSize(0);
            // Indexed by the kind, with zeros at 1 and 3, which no row uses.
            const double sent[] = {point.x(), 0, point.y(), 0, size.width(), size.height()};
            EXPECT_NEAR(sent[c.kind], c.value, 1);
            // The coordinate that was not edited has to go along unchanged: y when x was typed,
            // otherwise x.
            EXPECT_NEAR(c.kind == 0 ? point.y() : point.x(), -5000, 1);
            if (c.kind != 4) {
                EXPECT_NEAR(size.width(), 60000, 1) << "no interlock and no clamp";
            }
            if (c.kind != 5) {
                EXPECT_NEAR(size.height(), 40000, 1);
            }
        }
        EXPECT_EQ(pane->lastText(field), field->text());
    }
}

// The sent value is the photo's 80 times the typed percentage: 150 gives 120, and =+20 makes 120 %
// of it and gives 96. Return sends even an unchanged 100, leaving the field does not. Relative
// input works with Return only, and =+9950 is refused because 10050 exceeds the limit of 10000.
TEST_F(BoxMenuViewTest, BoxMagnificationScalesThePhotosOwn)
{
    struct Case {
        const char* typed;
        bool byReturn;
        double sent; // 0: refused
    };
    // The long decimals come from single precision: 1.2 as a float is 1.2000000476837158, and
    // times 100 that is the first value. Double precision throughout would miss some rows.
    const Case cases[] = {{"150", true, 120.00000476837158}, {"50", false, 40.00000059604645},
                          {"0", true, 0},       {"20000", true, 0},
                          {"=+9950", true, 0},  {"=+20", true, 96.00000381469727},
                          {"=+20", false, 0},   {"100", true, 80.00000119209290},
                          {"100", false, 0},    {"10000", true, 8000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byReturn ? " Return" : " Tab"));
        showBox();
        if (c.byReturn)
            enter(box()->fieldM(), QString::fromUtf8(c.typed));
        else
            leave(box()->fieldM(), QString::fromUtf8(c.typed));
        if (c.sent == 0) {
            EXPECT_TRUE(m_recorder.posts().empty());
            EXPECT_DOUBLE_EQ(foundation::doubleValue(box()->fieldM()->text()), 100.0);
            continue;
        }
        ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectMagniNotification});
        // The tolerance is narrow enough to notice a change in that rounding.
        EXPECT_NEAR(m_recorder.payload(0).value(canvas::kAppMenuMagni).toDouble(), c.sent, 1e-9);
    }

    // The box fields are a rectangle's, sent with the box type.
    showBox();
    // Leaving the field with the shown value sends nothing. The relative input that follows turns
    // 50 mm into 60.
    leave(box()->fieldX(), QStringLiteral("10"));
    EXPECT_TRUE(m_recorder.posts().empty());
    enter(box()->fieldW(), QStringLiteral("=+10"));
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kChangeObjectRectNotification});
    EXPECT_EQ(m_recorder.payload(0).value(objects::kAppMenuObjType).toInt(), 1);
    EXPECT_NEAR(sentSize(0).width(), 60000, 1);
}

TEST_F(BoxMenuViewTest, PercentPhotoFieldsAreSharesOfTheBox)
{
    // The box is 100 x 50 mm: 1000 x 500 pixels, 50 % of the page's width.
    const QRectF frame(10, 20, 100, 50);
    struct Case {
        int unit;
        const char* field;
        const char* typed;
        // In the ruler unit of the row, whatever unit was typed: 50 pixels are shown as 10 because
        // the box is 500 pixels high.
        double shown;  // the field's number afterwards
        double micrometres;
    };
    const Case cases[] = {
        {foundation::Percent, "x", "10", 10, 10000},      // 10 % of 1000 pixels
        {foundation::Percent, "x", "10 mm", 10, 10000},   // 100 of 1000 pixels
        {foundation::Percent, "y", "10 mm", 20, 10000},   // 100 of 500 pixels
        {foundation::Percent, "w", "200", 200, 200000},
        {foundation::Percent, "h", "50 pixel", 10, 5000},
        {foundation::Millimetre, "x", "10%", 10, 10000},  // 10 % of the box's 100 mm
        {foundation::Millimetre, "y", "10%", 5, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Set before the report, since the fields are filled in the unit that holds at that
        // moment.
        setRulerUnit(c.unit);
        // The photo starts 10 mm left of and above the box at its full size, so each typed value
        // is a real change and has to be sent.
        showBox(frame, QRectF(0, 10, 100, 50), 100);
        BoxMenuView* pane = box();
        const std::map<std::string, MenuTextField*> fields{{"x", pane->imageFieldX()},
                                                           {"y", pane->imageFieldY()},
                                                           {"w", pane->imageFieldW()},
                                                           {"h", pane->imageFieldH()}};
        MenuTextField* field = fields.at(c.field);
        enter(field, QString::fromUtf8(c.typed));
        EXPECT_NEAR(foundation::doubleValue(field->text()), c.shown, 1e-9);
        ASSERT_EQ(m_recorder.posts().size(), 1u);
        const double sent[] = {sentPoint(0).x(), sentPoint(0).y(), sentSize(0).width(), sentSize(0).height()};
        // The letter's place in the string picks the matching entry of the sent values.
        const int index = std::string("xywh").find(c.field);
        EXPECT_NEAR(sent[index], c.micrometres, 1);
    }

    // A photo a hair left of the box shows 0, never -0.
    setRulerUnit(foundation::Percent);
    // The offset is -0.001 mm, a thousandth of a percent of the 100 mm box, which rounds to zero
    // and must lose its sign.
    showBox(frame, QRectF(9.999, 20, 100, 50), 100);
    EXPECT_EQ(box()->imageFieldX()->text(), BoxMenuView::stringWithValueImage(0));
    EXPECT_FALSE(box()->imageFieldX()->text().contains(QLatin1Char('-')));
    EXPECT_EQ(foundation::doubleValue(box()->imageFieldW()->text()), 100.0);
}

// The pane is built without the menu window, so it has neither a report nor a page to convert
// with. Both ways of ending an edit are tried: a Return key in a photo field, and the editing
// signal raised directly on a box field. Neither may post anything, and the typed text stays as it
// was.
TEST(BoxMenuViewAlone, InputOutsideAWindowDoesNothing)
{
    Recorder recorder;
    BoxMenuView pane;
    pane.imageFieldX()->setText(QStringLiteral("12"));
    QTest::keyClick(pane.imageFieldX(), Qt::Key_Return);
    Q_EMIT pane.fieldM()->editingFinished();
    EXPECT_TRUE(recorder.posts().empty());
    EXPECT_EQ(pane.imageFieldX()->text(), QStringLiteral("12"));
}

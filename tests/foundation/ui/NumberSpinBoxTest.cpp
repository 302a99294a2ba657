/*
 * A spin box made of a text field and a stepper is driven through keys, pastes, clicks and direct
 * calls, and the text, the stepper value and the action calls are compared. Typing passes a check
 * on characters at once, while the range is enforced when editing ends by Return or by losing the
 * focus. Values set from code follow another path: out-of-range ones are ignored and the action
 * stays silent. The remaining cases cover wrapping, decimal steps, format strings, layout and the
 * mode without editing.
 */
#include "foundation/ui/CTextField.h"
#include "foundation/ui/NumberSpinBox.h"
#include "foundation/ui/NumberStepper.h"

#include "FocusWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A box whose action records the text it saw each time.
struct Box {
    NumberSpinBox box;
    QStringList heard;

    Box()
    {
        // The action holds this, so a Box has to stay where it was built. It records the text at
        // the moment of the call, which shows the order of field update and action.
        box.setAction([this](NumberSpinBox* sender) { heard << sender->textField()->text(); });
        box.resize(100, 24);
        box.show();
    }
    QString text() const { return box.textField()->text(); }
    void type(const char* keys) { QTest::keyClicks(box.textField(), QString::fromLatin1(keys)); }
    void pressReturn() { QTest::keyClick(box.textField(), Qt::Key_Return); }
};

} // namespace

TEST(NumberSpinBox, TypedValuesAreCheckedWhileTypingAndCommittedOnReturn)
{
    Box b;
    b.type("12x0 00");
    EXPECT_EQ(b.text(), QStringLiteral("12000")) << "a letter or a blank is refused";
    // Each edit within 0 ... 9999 is heard; "12000" is out of range and is not.
    EXPECT_EQ(b.heard, QStringList({"1", "12", "120", "1200"}));

    b.pressReturn();
    // 12000 is above the maximum of 9999 and is pulled down to it on Return; field, stepper and
    // intValue() then agree.
    EXPECT_EQ(b.text(), QStringLiteral("9999"));
    EXPECT_EQ(b.heard.last(), QStringLiteral("9999"));
    EXPECT_EQ(b.box.stepper()->doubleValue(), 9999);
    EXPECT_EQ(b.box.intValue(), 9999);

    b.box.textField()->clear();
    // A lone minus is accepted as the start of a number, although the range begins at 0. On
    // Return, -5 is raised to 0.
    b.type("-");
    EXPECT_EQ(b.text(), QStringLiteral("-"));
    b.type("5");
    b.pressReturn();
    EXPECT_EQ(b.text(), QStringLiteral("0"));

    // Pasted text passes the same check as typed text.
    b.box.textField()->clear();
    QApplication::clipboard()->setText(QStringLiteral("12ab"));
    b.box.textField()->paste();
    // One bad character refuses the whole paste; the leading 12 is not kept.
    EXPECT_EQ(b.text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("77"));
    b.box.textField()->paste();
    EXPECT_EQ(b.text(), QStringLiteral("77"));
}

TEST(NumberSpinBox, ReturnKeyModeTellsOnceOnReturn)
{
    Box b;
    b.box.setisReturnKeyMode(true);
    b.type("123");
    // In this mode typing alone calls nothing; without it the same keys would be heard as "1",
    // "12" and "123".
    EXPECT_TRUE(b.heard.isEmpty());
    b.pressReturn();
    EXPECT_EQ(b.heard, QStringList({"123"}));
    EXPECT_EQ(b.box.stepper()->doubleValue(), 123);

    // Leaving the field ends editing too, once, and only after an edit.
    auto* box = new NumberSpinBox;
    // Losing the focus can be tested in an active window only, hence a second box instead of the
    // one above.
    FocusWindow window(box);
    ASSERT_TRUE(window.active());
    int heard = 0;
    box->setisReturnKeyMode(true);
    box->setAction([&](NumberSpinBox*) { ++heard; });
    box->textField()->setFocus();
    window.other->setFocus();
    EXPECT_EQ(heard, 0);
    box->textField()->setFocus();
    // 20000 is over the range, so this shows in one go that leaving clamps to 9999 and tells the
    // action once.
    QTest::keyClicks(box->textField(), QStringLiteral("20000"));
    window.other->setFocus();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(box->textField()->text(), QStringLiteral("9999"));
}

TEST(NumberSpinBox, SetIntValueHonoursRangeAndMinusOneMode)
{
    Box b;
    b.box.setMinValue(1, 10);
    b.box.setIntValue(3);
    EXPECT_EQ(b.text(), QStringLiteral("3"));

    // Out of range changes nothing, the arrows included.
    b.box.setIntValue(11);
    EXPECT_EQ(b.text(), QStringLiteral("3"));
    EXPECT_EQ(b.box.stepper()->doubleValue(), 3);

    b.box.setIsMinus1mode(true);
    // The field and the stepper hold one less than the value outside: 5 goes in, 4 is shown, and
    // intValue() and stringValue() add the one again.
    b.box.setIntValue(5);
    EXPECT_EQ(b.text(), QStringLiteral("4"));
    EXPECT_EQ(b.box.intValue(), 5);
    EXPECT_EQ(b.box.stringValue(), QStringLiteral("5"));
    EXPECT_EQ(b.box.stepper()->doubleValue(), 4);
    EXPECT_TRUE(b.heard.isEmpty()) << "setting a value is not a change by the user";
}

TEST(NumberSpinBox, ArrowsStepWithoutWrapping)
{
    Box b;
    b.box.setMinValue(0, 3);
    b.box.setIntValue(2);
    QTest::mouseClick(b.box.stepper()->upButton(), Qt::LeftButton);
    EXPECT_EQ(b.text(), QStringLiteral("3"));
    EXPECT_EQ(b.heard, QStringList({"3"}));
    QTest::mouseClick(b.box.stepper()->upButton(), Qt::LeftButton);
    EXPECT_EQ(b.text(), QStringLiteral("3")) << "no wrap at the top";
    EXPECT_TRUE(b.box.stepper()->upButton()->autoRepeat());

    // The arrow keys in the field step as well.
    QTest::keyClick(b.box.textField(), Qt::Key_Down);
    EXPECT_EQ(b.text(), QStringLiteral("2"));

    b.box.setValueWraps(true);
    b.box.setIntValue(3);
    // From the maximum of 3 the next step goes to the minimum, 0, now that wrapping is on.
    b.box.stepper()->stepUp();
    EXPECT_EQ(b.text(), QStringLiteral("0"));
}

TEST(NumberSpinBox, DecimalModeStepsByATenth)
{
    Box b;
    b.box.floatMode(true);
    b.box.setMinValue(0, 10);
    b.box.setFloatValue(1.0f);
    EXPECT_EQ(b.text(), QStringLiteral("1.0"));
    b.box.stepper()->stepUp();
    EXPECT_EQ(b.text(), QStringLiteral("1.1"));
    // The format changes how the value is written, not the step: 1.1 plus 0.1 is shown as "1.20".
    b.box.setFormatString(QStringLiteral("%0.2f"));
    b.box.stepper()->stepUp();
    EXPECT_EQ(b.text(), QStringLiteral("1.20"));
    EXPECT_FLOAT_EQ(b.box.floatValue(), 1.2f);

    b.box.textField()->clear();
    b.type("1.2349");
    b.pressReturn();
    // 1.2349 is committed as 1.24, where rounding to the nearest hundredth would give 1.23. The
    // stepper takes the same shortened value as the text.
    EXPECT_EQ(b.text(), QStringLiteral("1.24"));
    EXPECT_DOUBLE_EQ(b.box.stepper()->doubleValue(), 1.24);
}

TEST(NumberSpinBox, FormatStringsTakeOneConversionOfTheValuesKind)
{
    struct Case {
        const char* format;
        const char* shown;
    };
    // A format is used if it has exactly one integer conversion, with a width, a length or "%%"
    // allowed. Otherwise, as with "%d%d", "%0.2f" or "%x", the plain number is shown.
    const Case cases[] = {
        {"%03d", "007"},     {"No. %i %%", "No. 7 %"}, {"%ld pages", "7 pages"},
        {"%s%n", "7"},       {"%d%d", "7"},            {"%0.2f", "7"},
        {"no number", "7"},  {"%", "7"},               {"%x", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Box b;
        b.box.setFormatString(QString::fromLatin1(c.format));
        b.box.setIntValue(7);
        EXPECT_EQ(b.text().toStdString(), c.shown);
    }
}

TEST(NumberSpinBox, LayoutAndNoEditMode)
{
    Box b;
    EXPECT_EQ(b.box.textField()->geometry(), QRect(0, 0, 81, 24));
    // The stepper keeps 19 pixels at the right, and the field gets the rest: 100 - 19 = 81.
    EXPECT_EQ(b.box.stepper()->geometry(), QRect(81, 0, 19, 24));

    b.box.noEditMode();
    b.box.setIntValue(4);
    // Typing is ignored in this mode, but the arrows still change the value.
    b.type("9");
    EXPECT_EQ(b.text(), QStringLiteral("4"));
    b.box.stepper()->stepUp();
    EXPECT_EQ(b.text(), QStringLiteral("5"));

    b.box.setEnabled(false);
    EXPECT_FALSE(b.box.textField()->isEnabled());
    EXPECT_FALSE(b.box.stepper()->isEnabled());
}

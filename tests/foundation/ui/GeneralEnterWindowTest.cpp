/*
 * Checks the rules for an entered value, first on EnterValueCheck alone and then through the
 * dialog that applies them. The dialog tests go through run(), which queues the user's actions and
 * then blocks in doModal until the dialog ends with 1 for OK or 0 otherwise. Alerts go to the
 * scripted UI, so an expected one is given its answer before the click that raises it and is read
 * back afterwards.
 */
#include "foundation/ui/GeneralEnterWindow.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "platform/LocalizedStrings.h"

#include "ScriptedUiServices.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Check = foundation::EnterValueCheck;

using platform::localized;

// Runs the dialog; while it is up, steps() acts on it.
int run(GeneralEnterWindow& dialog, const QString& value, const std::function<void()>& steps)
{
    // Queued before doModal, which blocks: the steps run once the dialog's own event loop turns.
    QTimer::singleShot(0, &dialog, steps);
    // Ends a dialog that the steps failed to close, so the test fails after 10 seconds instead of
    // hanging. With the dialog as context, the timer is dropped when the dialog is destroyed and
    // cannot fire on a dead one.
    QTimer::singleShot(10000, &dialog, [&dialog] {
        ADD_FAILURE() << "the dialog was still up";
        dialog.reject();
    });
    return dialog.doModal(QStringLiteral("Title"), QStringLiteral("Label"), value);
}

} // namespace

// A table covers single checks and their edge cases; the part below it follows the caller's own
// check and when it is asked.
TEST(EnterValueCheck, ChecksRunInTheOrderOfTheirBits)
{
    struct Case {
        const char* name;
        int option;
        double min;
        double max;
        const char* text;
        // 0 when the text passes, otherwise the option bit of the first check that failed, not a
        // sum of failures.
        int failed;
    };
    // Both ends of a range belong to it: 20 passes in 10 to 20 and 20.5 fails. Text that is no
    // number reads as 0, so "x" fails the range before its characters are looked at. Character
    // checks ignore position, which is why "1-2" passes, and accept an empty text.
    const Case cases[] = {
        {"range 0 ... 0 is skipped", Check::kRange, 0, 0, "abc", 0},
        {"in range", Check::kRange, 10, 20, "20", 0},
        {"above the range", Check::kRange, 10, 20, "20.5", Check::kRange},
        {"empty reads 0, out of range", Check::kRange, 10, 20, "", Check::kRange},
        {"integer characters refuse a point", Check::kMinusAndDigits, 0, 0, "1.5", Check::kMinusAndDigits},
        {"integer characters", Check::kMinusAndDigits, 0, 0, "-12", 0},
        {"decimal characters", Check::kDecimalCharacters, 0, 0, "1.5", 0},
        {"only characters are checked", Check::kDecimalCharacters, 0, 0, "1-2", 0},
        {"full-width digit, integer", Check::kMinusAndDigits, 0, 0, "１", Check::kMinusAndDigits},
        {"full-width digit, decimal", Check::kDecimalCharacters, 0, 0, "１", Check::kDecimalCharacters},
        {"empty passes integer characters", Check::kMinusAndDigits, 0, 0, "", 0},
        {"empty passes decimal characters", Check::kDecimalCharacters, 0, 0, "", 0},
        {"range before characters", Check::kRange | Check::kMinusAndDigits, 10, 20, "x", Check::kRange},
        {"custom check without a method", Check::kCustom, 0, 0, "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check check;
        check.checkOption = c.option;
        check.min = c.min;
        check.max = c.max;
        // Read as UTF-8 so that the full-width digit arrives as one character.
        EXPECT_EQ(check.failedCheck(QString::fromUtf8(c.text)), c.failed);
    }

    Check custom;
    QStringList asked;
    custom.checkOption = Check::kDecimalCharacters | Check::kCustom;
    // Notes each text it is asked about, so the test can tell a check that passed from one that
    // was not run.
    custom.customCheckMethod = [&](const QString& text) {
        asked << text;
        return text != QLatin1String("taken");
    };
    // "taken" would fail both checks, but the character check comes first and its bit is the
    // answer.
    EXPECT_EQ(custom.failedCheck(QStringLiteral("taken")), Check::kDecimalCharacters);
    EXPECT_TRUE(asked.isEmpty()) << "the first failure stops";
    EXPECT_EQ(custom.failedCheck(QStringLiteral("1")), 0);
    custom.checkOption = Check::kCustom;
    EXPECT_EQ(custom.failedCheck(QStringLiteral("taken")), Check::kCustom);
    // The first "taken" is missing because the character check stopped it; "1" and the second
    // "taken" did get here.
    EXPECT_EQ(asked, QStringList({"1", "taken"}));
}

// Types outside 1 to 3 give a null pointer, so a caller with a computed type has to test the
// result.
TEST(GeneralEnterWindow, LayoutsOneToThree)
{
    EXPECT_EQ(GeneralEnterWindow::initWithType(0), nullptr);
    EXPECT_EQ(GeneralEnterWindow::initWithType(4), nullptr);
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const auto dialog = GeneralEnterWindow::initWithType(type);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->panelType(), type);
        // Layout 2 has no name label, so its accessor answers null there and must be tested before
        // use.
        EXPECT_EQ(dialog->valueNameLabel() != nullptr, type != 2);
    }
}

// OK is checked together with the value it leaves; the three ways of leaving without OK must
// answer alike.
TEST(GeneralEnterWindow, OkAnswersOneWithTheValueCancelAndCloseAnswerZero)
{
    {
        const auto dialog = GeneralEnterWindow::initWithType(3);
        dialog->setCheckOption(Check::kMinusAndDigits);
        dialog->setInputSourceRef(foundation::InputSource::AsciiCapable);
        const int result = run(*dialog, QStringLiteral("100"), [&] {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Title"));
            EXPECT_EQ(dialog->valueNameLabel()->text(), QStringLiteral("Label"));
            EXPECT_EQ(dialog->okButton()->text(), localized("STR_POS_OK_BTN"));
            EXPECT_EQ(dialog->cancelButton()->text(), localized("STR_POS_CANCEL_BTN"));
            EXPECT_EQ(dialog->valueText()->inputSourceRef(), foundation::InputSource::AsciiCapable);
            // Replaces the starting "100", so the values read later come from the field and not
            // from the argument of doModal.
            dialog->valueText()->setText(QStringLiteral("-25"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(dialog->isVisible());
        // Read after the dialog has closed: the entered value stays available as long as the
        // object lives.
        EXPECT_EQ(dialog->intValue(), -25);
        EXPECT_FLOAT_EQ(dialog->floatValue(), -25.0f);
        EXPECT_EQ(dialog->stringValue(), QStringLiteral("-25"));
    }
    struct Ending {
        const char* name;
        std::function<void(GeneralEnterWindow&)> end;
    };
    const Ending endings[] = {
        {"Cancel", [](GeneralEnterWindow& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }},
        {"close box", [](GeneralEnterWindow& d) { d.close(); }},
        {"Escape", [](GeneralEnterWindow& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // A new dialog for each ending, so none starts from the state another one left.
        const auto dialog = GeneralEnterWindow::initWithType(1);
        EXPECT_EQ(run(*dialog, QStringLiteral("5"), [&] { e.end(*dialog); }), 0);
        EXPECT_FALSE(dialog->isVisible());
    }
}

// OK with a refused text must not end the dialog. The two blocks differ in who speaks up: the
// built-in check raises an alert, while the caller's check is left to tell the user itself.
TEST(GeneralEnterWindow, FailedChecksKeepTheDialogOpen)
{
    // A failed check of its own: one alert, and the dialog stays.
    {
        scriptedUi().expectAlert(0);
        const auto dialog = GeneralEnterWindow::initWithType(1);
        dialog->setCheckOption(Check::kMinusAndDigits);
        bool stayed = false;
        // "1.5" is refused because the integer characters do not include the point.
        const int result = run(*dialog, QStringLiteral("1.5"), [&] {
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            // Noted while the dialog is up; by the time run() returns it has closed either way.
            // Cancel then ends it, hence the result 0.
            stayed = dialog->isVisible();
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts()[0].message, localized("STR_POS_GENERAL_ALERT"));
        EXPECT_EQ(scriptedUi().alerts()[0].buttons, QStringList{localized("STR_COMMON_OK_BTN")});
        EXPECT_TRUE(scriptedUi().allAnswersUsed());
    }
    // The caller's check refusing: no alert from the dialog, which stays; a
    // corrected text then passes.
    {
        // Drops the alert recorded by the block above; otherwise the check for no alerts at the
        // end would see it.
        scriptedUi().reset();
        const auto dialog = GeneralEnterWindow::initWithType(2);
        dialog->setCheckOption(Check::kCustom);
        dialog->setCustomCheckMethod([](const QString& text) { return text != QLatin1String("used name"); });
        bool stayed = false;
        const int result = run(*dialog, QStringLiteral("used name"), [&] {
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            stayed = dialog->isVisible();
            // The second OK checks the text anew, so the earlier refusal does not stick and the
            // dialog ends with 1.
            dialog->valueText()->setText(QStringLiteral("new name"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dialog->stringValue(), QStringLiteral("new name"));
        EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    }
}

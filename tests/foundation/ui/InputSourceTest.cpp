/*
 * Focus events are sent straight to the controls, and the input-method attribute and hints they
 * leave behind tell whether a control takes Latin input alone. The source is applied at focus
 * time, so a changed source shows after another focusIn(). A second case shows real fields and
 * combo line edits, clicks them and expects the whole text to be selected.
 */
#include "foundation/ui/InputSource.h"
#include "foundation/ui/NSAsciiCombobox.h"
#include "foundation/ui/NSAsciiTextField.h"
#include "foundation/ui/TKRAsciiConboBoxEx.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "foundation/ui/TKRTextFieldEx.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

void focusIn(QWidget& w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&w, &event);
}

bool takesLatinOnly(const QWidget& w)
{
    // Both halves count: the hint alone would leave the input method switched on, and a disabled
    // method alone would say nothing about Latin.
    return !w.testAttribute(Qt::WA_InputMethodEnabled) && w.inputMethodHints().testFlag(Qt::ImhLatinOnly);
}

} // namespace

TEST(InputSource, AsciiControlsSwitchTheInputMethodOffWhenFocused)
{
    NSTextInputSelectTextField plain;
    focusIn(plain);
    EXPECT_FALSE(takesLatinOnly(plain));

    NSAsciiTextField ascii;
    EXPECT_EQ(ascii.inputSourceRef(), foundation::InputSource::AsciiCapable);
    EXPECT_FALSE(takesLatinOnly(ascii)) << "the source is chosen when the focus comes";
    focusIn(ascii);
    EXPECT_TRUE(takesLatinOnly(ascii));

    // Handing a field another source takes effect at its next focus.
    ascii.setInputSourceRef(foundation::InputSource::Any);
    focusIn(ascii);
    EXPECT_FALSE(takesLatinOnly(ascii));

    NSAsciiCombobox combo;
    ASSERT_TRUE(combo.lineEdit());
    focusIn(combo);
    EXPECT_TRUE(takesLatinOnly(combo));
    EXPECT_TRUE(combo.lineEdit()->inputMethodHints().testFlag(Qt::ImhLatinOnly));
}

TEST(InputSource, ExFieldsAndCombosSelectTheirWholeTextOnAClick)
{
    TKRTextFieldEx field;
    TKRConboBoxEx combo;
    TKRAsciiConboBoxEx asciiCombo;
    QLineEdit* edits[] = {&field, combo.lineEdit(), asciiCombo.lineEdit()};
    for (QLineEdit* edit : edits) {
        ASSERT_TRUE(edit);
        edit->window()->resize(160, 28);
        edit->window()->show();
        edit->setText(QStringLiteral("hello world"));
        // Clearing the selection first proves that the click made it; x = 10 lies inside the
        // field, where an ordinary line edit would just place the cursor.
        edit->deselect();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, edit->height() / 2));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("hello world")) << edit->window()->metaObject()->className();
    }
}

/*
 * Digit counting is checked first as a static function, then through typing and pasting into a
 * field with a limit, where an edit that brings too many digits is turned down. The last case
 * needs a window with real focus: Return posts a notification and leaves the field in editing,
 * while moving the focus away ends editing in the usual Qt way.
 */
#include "foundation/ui/MenuTextField.h"

#include "foundation/FoundationKeys.h"
#include "platform/NotificationCenter.h"

#include "FocusWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(MenuTextField, CountsTheDigitsOfTheLeadingNumber)
{
    struct Case {
        const char* text;
        int digits;
    };
    // Signs and points are not digits, so "-1.25" gives 3. A second point ends the number: "1.2.3"
    // counts 1 and 2 and gives 2. Full-width digits give 0.
    const Case cases[] = {
        {"-1.25", 3}, {"1 2 3", 3}, {".5", 0},  {" .5", 1}, {"12-3", 3}, {"--1", 0},
        {"1..2", 1},  {"12a3", 2},  {"", 0},    {"１２", 0}, {"1.2.3", 2}, {"-1-2", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuTextField::getDigitFromInput(QString::fromUtf8(c.text)), c.digits) << c.text;
}

TEST(MenuTextField, EditsBeyondTheLimitAreRefused)
{
    MenuTextField field;
    EXPECT_EQ(field.getLimit(), 0);
    field.setLimit(3);
    QTest::keyClicks(&field, QStringLiteral("-1.25"));
    EXPECT_EQ(field.text(), QStringLiteral("-1.25"));

    field.clear();
    QTest::keyClicks(&field, QStringLiteral("123.4"));
    // The point adds no digit and passes; the 4 would be the fourth digit against a limit of 3.
    EXPECT_EQ(field.text(), QStringLiteral("123."));

    field.clear();
    QApplication::clipboard()->setText(QStringLiteral("9999"));
    field.paste();
    // A paste is one edit: "9999" is refused whole, not cut to three digits.
    EXPECT_EQ(field.text(), QString());
}

TEST(MenuTextField, ReturnPostsTheEnterNoticeAndKeepsEditing)
{
    auto* field = new MenuTextField;
    FocusWindow window(field);
    ASSERT_TRUE(window.active());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    int posted = 0;
    const void* sender = nullptr;
    auto& centre = platform::NotificationCenter::defaultCenter();
    // Declared after posted and sender, so it is destroyed before the variables its callback
    // refers to.
    const platform::ObserverGuard guard(centre,
                                        centre.addObserver(foundation::kTextFieldEnterNotification, nullptr,
                                                           [&](const platform::Notification& n) {
                                                               ++posted;
                                                               sender = n.sender;
                                                           }));
    QSignalSpy finished(field, &QLineEdit::editingFinished);
    field->setLimit(4);
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(sender, field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(finished.count(), 0);

    // Any other end of editing goes the ordinary way.
    window.other->setFocus();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(posted, 1);
}

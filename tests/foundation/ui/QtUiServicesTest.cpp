/*
 * Checks that Return closes an alert just when the request names a default button. alert() blocks
 * until its message box is closed, so a timer callback set up beforehand finds the box, presses
 * Return and notes whether it closed, then closes it by other means if it did not.
 */
#include "foundation/ui/QtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

TEST(QtUiServices, ReturnPressesTheDefaultButtonOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        QStringList buttons;
        bool hasDefaultButton;
    };
    const Case cases[] = {
        {"one button with default", {"OK"}, true},
        {"one button without default", {"OK"}, false},
        {"two buttons without default", {"Yes", "No"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AlertRequest request;
        request.title = QStringLiteral("Title");
        request.message = QStringLiteral("Message");
        request.buttons = c.buttons;
        request.hasDefaultButton = c.hasDefaultButton;
        bool closedByReturn = false;
        bool sawBox = false;
        // Runs inside the event loop of alert(). It captures itself by reference and tries again
        // every 10 ms until a message box is the active modal widget.
        std::function<void()> answerBox = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answerBox);
                return;
            }
            sawBox = true;
            QTest::keyClick(box, Qt::Key_Return);
            closedByReturn = !box->isVisible();
            if (closedByReturn)
                return;
            // Return did nothing, so the first button is clicked; its index is the same 0 that
            // Return gives.
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == request.buttons.first()) {
                    button->click();
                    break;
                }
            }
            // Never leave the test waiting on a box.
            if (box->isVisible())
                box->done(0);
        };
        QTimer::singleShot(0, answerBox);
        foundation::QtUiServices ui;
        const platform::AlertAnswer answer = ui.alert(request);
        ASSERT_TRUE(sawBox);
        EXPECT_EQ(closedByReturn, c.hasDefaultButton);
        // Both ways of closing must report index 0, also in the case with two buttons.
        EXPECT_EQ(answer.button, 0);
    }
}

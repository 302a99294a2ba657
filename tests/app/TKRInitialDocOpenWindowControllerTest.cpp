/*
 * Checks the start window that offers a new book, the organizer, opening a book or autolayout. The
 * first test runs the window modally once per way of leaving it and compares the code that exec()
 * returns; the second inspects a window that isn't run, for the sizes of its button images and its
 * localized texts.
 */
#include "app/windows/TKRInitialDocOpenWindowController.h"

#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"

#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(TKRInitialDocOpenWindowController, EachButtonEndsWithItsCodeAndTheCloseBoxWithZero)
{
    // One way to leave the window. A null button stands for the window's own close box, which is
    // driven through close() rather than a mouse click.
    struct Case {
        const char* name;
        MouseOverButton* (TKRInitialDocOpenWindowController::*button)() const;
        int code;
    };
    const Case cases[] = {
        {"new book", &TKRInitialDocOpenWindowController::newDocBtn, 1},
        {"organizer", &TKRInitialDocOpenWindowController::organizerBtn, 2},
        {"open", &TKRInitialDocOpenWindowController::openDocBtn, 3},
        {"autolayout", &TKRInitialDocOpenWindowController::autolayoutBtn, 4},
        {"close button", &TKRInitialDocOpenWindowController::closeBtn, 0},
        {"close box", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case keeps the code of the previous choice from leaking into this
        // one. The code starts at 0, the same value that closing without a choice gives.
        TKRInitialDocOpenWindowController window;
        EXPECT_EQ(window.retCode(), 0);
        // Queued before exec() because that call blocks; the timer then acts inside the modal
        // loop.
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(window.isVisible());
            if (c.button)
                QTest::mouseClick((window.*c.button)(), Qt::LeftButton);
            else
                window.close();
        });
        EXPECT_EQ(window.exec(), c.code);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(TKRInitialDocOpenWindowController, ButtonsAreSkinnedAtTheirSizeAndTitled)
{
    TKRInitialDocOpenWindowController window;
    const MouseOverButton* choice = window.newDocBtn();
    EXPECT_EQ(choice->normalImage().size(), TKRInitialDocOpenWindowController::kChoiceButtonSize);
    EXPECT_EQ(choice->mouseOverImage().size(), TKRInitialDocOpenWindowController::kChoiceButtonSize);
    EXPECT_EQ(choice->alternateImage().size(), TKRInitialDocOpenWindowController::kChoiceButtonSize);
    EXPECT_EQ(choice->disabledImage().size(), TKRInitialDocOpenWindowController::kChoiceButtonSize);
    EXPECT_EQ(window.closeBtn()->normalImage().size(), TKRInitialDocOpenWindowController::kCloseButtonSize);
    // The four states differ: the pieces were found.
    EXPECT_NE(choice->normalImage().toImage(), choice->mouseOverImage().toImage());
    EXPECT_NE(choice->normalImage().toImage(), choice->alternateImage().toImage());

    auto text = [](const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); };
    EXPECT_EQ(window.windowTitle(), text("STR_GUIDE_TITLE"));
    EXPECT_EQ(window.autolayoutBtn()->title(), text("STR_GUIDE_AUTOLAYOUT"));
    EXPECT_EQ(window.uiController().value("CloseTitle").toString(), text("STR_GUIDE_CLOSE"));
    // Comparing with the key itself tells a real text from a key passed through untranslated.
    EXPECT_NE(text("STR_GUIDE_OPEN_DESCRIPTION"), QStringLiteral("STR_GUIDE_OPEN_DESCRIPTION"));
}

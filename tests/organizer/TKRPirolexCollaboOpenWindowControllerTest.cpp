/*
 * Runs the collaboration start window as a real modal dialog and checks the code that each choice
 * returns: 0 for closing, 1 for a new book, 2 for the organizer and 3 for the confirmed
 * autolayout. The clicks come from a timer inside the modal run, with alert answers queued just
 * before the click that asks. A second test reads the texts without running the window.
 */
#include "organizer/TKRPirolexCollaboOpenWindowController.h"

#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"

#include "ScriptedUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the window and acts on it once its modal run has begun; the run's code.
int runPirolexStartWindow(const std::function<void(TKRPirolexCollaboOpenWindowController&)>& act)
{
    TKRPirolexCollaboOpenWindowController window;
    // Has to be queued before exec(), which blocks until the window ends; the timer fires once the
    // modal event loop is running.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &window);
        act(window);
        // A choice that keeps the window open leaves it to be closed here.
        if (window.isVisible())
            window.close();
    });
    return window.exec();
}

} // namespace

// Declining the autolayout leaves the window open with code 0, so the organizer can still be
// chosen and gives 2, while closing gives 0.
TEST(PirolexCollaboOpenWindow, EachWayOutEndsTheRunWithItsCode)
{
    const struct {
        const char* name;
        std::function<void(TKRPirolexCollaboOpenWindowController&)> act;
        int code;
    } cases[] = {
        {"close box", [](TKRPirolexCollaboOpenWindowController&) {}, 0},
        {"new book", [](TKRPirolexCollaboOpenWindowController& w) { w.newDocBtn()->click(); }, 1},
        {"organizer", [](TKRPirolexCollaboOpenWindowController& w) { w.organizerBtn()->click(); }, 2},
        {"autolayout confirmed",
         [](TKRPirolexCollaboOpenWindowController& w) {
             scriptedUi().expectAlert(0);
             w.autolayoutBtn()->click();
         },
         3},
        {"autolayout declined, then the organizer",
         [](TKRPirolexCollaboOpenWindowController& w) {
             scriptedUi().expectAlert(1);
             w.autolayoutBtn()->click();
             EXPECT_TRUE(w.isVisible());
             EXPECT_EQ(w.retCode(), 0);
             w.organizerBtn()->click();
         },
         2},
        {"autolayout declined, then closed",
         [](TKRPirolexCollaboOpenWindowController& w) {
             scriptedUi().expectAlert(1);
             w.autolayoutBtn()->click();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runPirolexStartWindow(c.act), c.code);
    }
    const QList<platform::AlertRequest> asked = scriptedUi().alerts();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().message, platform::localized("STR_PIROLEX_AUTOLAYOUT_MESSAGE"));
    // The button order gives the scripted answers their meaning: 0 is yes and 1 is no.
    EXPECT_EQ(asked.first().buttons,
              (QStringList{platform::localized("STR_COMMON_YES_BTN"), platform::localized("STR_COMMON_NO_BTN")}));
}

TEST(PirolexCollaboOpenWindow, ShowsItsTexts)
{
    TKRPirolexCollaboOpenWindowController window;
    EXPECT_EQ(window.windowTitle(), platform::localized("STR_PIROLEX_TITLE"));
    EXPECT_EQ(window.labelSelectMsg()->text(), platform::localized("STR_PIROLEX_SELECT_MSG"));
    EXPECT_EQ(window.autolayoutBtn()->title(), platform::localized("STR_PIROLEX_AUTOLAYOUT"));
    EXPECT_EQ(window.uiController().value("OrganizerTitle").toString(), platform::localized("STR_GUIDE_ORGANIZER"));
    // The code is already 0 before any choice, the same as for closing.
    EXPECT_EQ(window.retCode(), 0);
}

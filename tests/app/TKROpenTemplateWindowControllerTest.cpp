/*
 * Checks the dialog that asks where a book made from a template continues, first alone by its
 * result codes and then through the project flow that opens it. The flow turns the answer into two
 * flags of the application state, of which at most one is set after each check.
 */
#include "app/windows/TKROpenTemplateWindowController.h"

#include "app/ApplicationServices.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "settings/AppDelegateState.h"

#include "ModalAnswer.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TKROpenTemplateWindowController, EachButtonEndsWithItsCodeAndTheCloseBoxWithZero)
{
    using W = TKROpenTemplateWindowController;
    // A null button stands for the window's own close box.
    modalanswer::expectButtonCodes<W>({{"page windows", &W::moveComp, 1},
                                       {"autolayout", &W::moveAutolayout, 2},
                                       {"organizer", &W::moveOrganizer, 3},
                                       {"close box", nullptr, 0}});
}

// The open check of a run asks only for a template project, whatever the case
// of its extension, and the answer says where the book goes on.
TEST(TKROpenTemplateWindowController, OnlyATemplateProjectAsksWhereItContinues)
{
    {
        TKRAppllicationDelegate delegate;
        app::ApplicationServices services(delegate);
        AppDelegateState& state = delegate.state();

        // The answer is arranged before the call, because checkOpenProject does not return while
        // the modal dialog is open.
        modalanswer::whenModal<TKROpenTemplateWindowController>(
            [](TKROpenTemplateWindowController& window) { window.moveOrganizer()->click(); });
        delegate.projectFlows().checkOpenProject(QStringLiteral("/books/x.VD2TEMPLATE"));
        EXPECT_TRUE(state.isMoveOrganizerFromTemplate());
        EXPECT_FALSE(state.isMoveAutolayoutFromTemplate());

        modalanswer::whenModal<TKROpenTemplateWindowController>(
            [](TKROpenTemplateWindowController& window) { window.moveAutolayout()->click(); });
        delegate.projectFlows().checkOpenProject(QStringLiteral("/books/x.vd2template"));
        EXPECT_TRUE(state.isMoveAutolayoutFromTemplate());
        // The new answer also clears the flag left by the one before.
        EXPECT_FALSE(state.isMoveOrganizerFromTemplate());

        // Kept as an object so that it can be asked whether a dialog appeared. Should one appear,
        // it is closed and the test fails instead of hanging.
        const testsupport::WhenModal<TKROpenTemplateWindowController> shown(
            [](TKROpenTemplateWindowController& window) { window.close(); });
        delegate.projectFlows().checkOpenProject(QStringLiteral("/books/x.vd2"));
        EXPECT_FALSE(shown.acted());
        // Opening a plain project resets the flag still set from the template above.
        EXPECT_FALSE(state.isMoveAutolayoutFromTemplate());
        EXPECT_FALSE(state.isMoveOrganizerFromTemplate());
    }
    // These shared panels outlive the delegate, so they are deleted once it is gone; deleting a
    // null pointer does nothing.
    delete ToolButtonsPanel::existingInstance();
    delete TKRAlignButtonsPanel::existingInstance();
}

/*
 * Exercises the background-colour and zoom panes, which serve page tools instead of a selected
 * shape. Posting a tool's name selects its tab; the pane's buttons then open a colour dialog,
 * raise an alert or post to the canvas. Dialog and alert answers are scripted before the click
 * that needs them, and the recorder and the recording book service show what came of it.
 */
#include "editors/PageToolMenuViews.h"

#include "PaneTestSupport.h"
#include "ScriptedUiServices.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/BookTaskServices.h"

#include <QToolButton>

using namespace editors;
using namespace panetest;

namespace {

// Notes the page count and colour of each repaint request instead of painting, so an empty list
// proves that no repaint was asked for.
struct RecordingBookTasks : BookTaskServices {
    void rasterizeAllPages(const PageList&) override {}
    void changeBackgroundColorOfAllPages(const PageList& pages, const ColorRGB& color) override
    {
        calls.append({pages.size(), color});
    }
    QList<std::pair<qsizetype, ColorRGB>> calls;
};

class PageToolMenuViewsTest : public PaneFixture {
protected:
    BGColorMenuView* background() const { return qobject_cast<BGColorMenuView*>(m_window.pane(kBgColorTab)); }
    LupeMenuView* zoom() const { return qobject_cast<LupeMenuView*>(m_window.pane(kLupeTab)); }
    // The palette's choice of the background tool: the tool, then the dialog.
    void chooseBackgroundTool()
    {
        post(canvas::kToolBackColor);
        post(canvas::kOpenColorWindow);
    }
    RecordingBookTasks m_tasks;
    // Declared after m_tasks, so it is destroyed first and the service is still alive while it is
    // registered.
    BookTaskServices::Scoped m_tasksGuard{&m_tasks};
};

TEST_F(PageToolMenuViewsTest, ChoosingTheBackgroundToolOpensTheDialogFromThePanesColour)
{
    const ColorRGB red(255, 0, 0);
    const ColorRGB blue(0, 0, 255);
    {
        // The list holds the colours picked while the dialog is open, and the number is its
        // result: 0 cancels, 1 accepts.
        ScopedDialogScript script({blue}, 0);
        chooseBackgroundTool();
    }
    ASSERT_EQ(m_window.selectedTab(), kBgColorTab);
    // Cancel: the preview was posted, the pane keeps black and posts nothing more.
    EXPECT_EQ(m_recorder.names(), (QStringList{canvas::kToolBackColor, canvas::kToolBackColor}));
    // Choosing the tool and sending a colour share one notification name, so the attached object
    // tells them apart: entry 0 is the tool choice, entry 1 the preview.
    EXPECT_EQ(m_recorder.object(1).value<ColorRGB>(), blue);
    EXPECT_EQ(background()->colorButton()->selectColorRGB(), ColorRGB::blackColorRGB());

    m_recorder.clear();
    {
        ScopedDialogScript script({red}, 1);
        chooseBackgroundTool();
    }
    EXPECT_EQ(m_recorder.names(), (QStringList{canvas::kToolBackColor, canvas::kToolBackColor, canvas::kToolBackColor}));
    // Entry 1 was the preview; entry 2 is the accepted colour, sent once more on OK.
    EXPECT_EQ(m_recorder.object(2).value<ColorRGB>(), red);
    EXPECT_EQ(m_window.getDataInfo(),
              (QVariantMap{{objects::kAppMenuObjType, 8}, {objects::kAppMenuColorRGB, QVariant::fromValue(red)}}));

    // The dialog starts from the pane's colour: OK'd unchanged, it is what is posted.
    m_recorder.clear();
    {
        // With no colour picked there is no preview, so OK accounts for the single post.
        ScopedDialogScript script({}, 1);
        background()->colorButton()->click();
    }
    ASSERT_EQ(m_recorder.names(), QStringList{canvas::kToolBackColor});
    EXPECT_EQ(m_recorder.object(0).value<ColorRGB>(), red);
}

TEST_F(PageToolMenuViewsTest, ThePageToolPanesKeepTheirFieldsEmptyAndDisabled)
{
    // A real rectangle is reported first, so the empty fields below show that its values are not
    // carried over to the tool panes.
    reportShape(1, QRectF(10, 20, 50, 30));
    for (const int tab : {kBgColorTab, kLupeTab}) {
        SCOPED_TRACE(tab);
        post(tab == kBgColorTab ? canvas::kToolBackColor : canvas::kToolLupe);
        ASSERT_EQ(m_window.selectedTab(), tab);
        // Both panes share this base, which lets one loop check the same fields on each.
        auto* pane = qobject_cast<RectMenuPane*>(m_window.pane(tab));
        for (MenuTextField* field : {pane->fieldX(), pane->fieldY(), pane->fieldW(), pane->fieldH(), pane->fieldC()}) {
            EXPECT_FALSE(field->isEnabled());
            EXPECT_TRUE(field->text().isEmpty());
        }
        EXPECT_FALSE(pane->interlockButton()->isEnabled());
    }
    EXPECT_TRUE(background()->colorButton()->isEnabled());
}

TEST_F(PageToolMenuViewsTest, AllPagesAsksFirstAndCancelChangesNothing)
{
    post(canvas::kToolBackColor);
    // Answer 1 cancels and 0, used further down, confirms. Even after confirming, the list stays
    // empty because the window has no book.
    scriptedUi().expectAlert(1);
    background()->allPagesButton()->click();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).buttons.size(), 2);
    EXPECT_TRUE(m_tasks.calls.isEmpty());

    // Without a book there is nothing to paint.
    scriptedUi().expectAlert(0);
    background()->allPagesButton()->click();
    EXPECT_TRUE(m_tasks.calls.isEmpty());
}

TEST_F(PageToolMenuViewsTest, TheZoomButtonsPostTheirNames)
{
    post(canvas::kToolLupe);
    LupeMenuView* pane = zoom();
    pane->expandButton()->click();
    pane->reductionButton()->click();
    pane->fitButton()->click();
    ASSERT_EQ(m_recorder.names(), (QStringList{canvas::kExtensionMenuLupeExpand, canvas::kExtensionMenuLupeReduction,
                                               canvas::kChangeScaleDocumentWindow}));
    // Expand and reduction both send 1, so only the notification name tells the direction. The fit
    // button sends -1 under a name of its own.
    EXPECT_EQ(m_recorder.object(0).toInt(), 1);
    EXPECT_EQ(m_recorder.object(1).toInt(), 1);
    EXPECT_EQ(m_recorder.object(2).toDouble(), -1.0);
    EXPECT_EQ(m_window.getDataInfo(), (QVariantMap{{objects::kAppMenuObjType, 9}, {kAppMenuLupeMode, 1}}));
}

} // namespace

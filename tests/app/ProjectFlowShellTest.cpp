/*
 * Checks that the flow shell passes book, window and organizer calls on to the delegate and the
 * windows it holds, and that it answers with empty values when there is no organizer window. The
 * windows are fakes that log what they are asked, and the tests compare that log. Closing a book
 * goes through TKRDocument, whose environment the fixture points at the delegate, so both work on
 * the same book.
 */
#include "app/ProjectFlowShell.h"

#include "app/windows/TKRDocument.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include "AppFakes.h"

#include <gtest/gtest.h>

using namespace appfakes;

namespace {

class ProjectFlowShellTest : public DelegateFixture {
protected:
    void SetUp() override
    {
        DelegateFixture::SetUp();
        TKRDocument::Environment environment;
        // The delegate is asked anew at each call, so the document sees the book in hand at that
        // moment. Releasing empties the delegate's own slot, which is why getAlbumObject is null
        // after a close.
        environment.album = [this] { return delegate().getAlbumObject(); };
        environment.releaseAlbum = [this] { delegate().setAlbumObject(nullptr); };
        TKRDocument::EnvironmentHook::install(std::move(environment));
    }

    void TearDown() override
    {
        // The document is closed while its environment can still answer. The environment is
        // emptied afterwards because its functions hold this fixture's address and would outlive
        // it.
        TKRDocument::closeDocument();
        TKRDocument::EnvironmentHook::install({});
    }

    // Made at the first call and kept, so the calls of one test go to the same shell.
    app::ProjectFlowShell& shell()
    {
        if (!m_shell)
            m_shell = std::make_unique<app::ProjectFlowShell>(delegate());
        return *m_shell;
    }

    std::shared_ptr<TKRAlbumObject> book = std::make_shared<TKRAlbumObject>();

private:
    std::unique_ptr<app::ProjectFlowShell> m_shell;
};

} // namespace

TEST_F(ProjectFlowShellTest, TheFlowsBookIsTheDelegatesAndClosingItGoesThroughTheDocument)
{
    EXPECT_EQ(shell().getAlbumObject(), nullptr);
    shell().closeAlbumObj(); // no book: nothing to close
    shell().setAlbumObject(book);
    EXPECT_EQ(delegate().getAlbumObject(), book);
    EXPECT_EQ(shell().getAlbumObject(), book);

    // The value is just a marker: whether the key survives tells a complete close from the one for
    // the autolayout.
    platform::UserDefaults::standard().setValue(settings::kCurrentSaveMode, 3);
    shell().closeAlbumObj();
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(TKRDocument::existingDocument(), nullptr);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(settings::kCurrentSaveMode))
        << "a complete close removes the book's defaults";

    // For the autolayout the defaults stay: the book goes on there.
    shell().setAlbumObject(book);
    // The first close removed the entry, so it is set again; otherwise the check below could not
    // show that it is kept.
    platform::UserDefaults::standard().setValue(settings::kCurrentSaveMode, 3);
    shell().closeAlbumObjFromAutolayout();
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_TRUE(platform::UserDefaults::standard().contains(settings::kCurrentSaveMode));
}

TEST_F(ProjectFlowShellTest, WindowCallsReachTheWindowsTheDelegateHolds)
{
    EXPECT_FALSE(shell().isOrgWindowOpen());
    EXPECT_TRUE(shell().orgWindowInfoDic().isEmpty());
    shell().orgShowWindow(); // no organizer window: nothing happens
    EXPECT_TRUE(calls.log.isEmpty());

    delegate().setAlbumObject(book);
    delegate().runOrganaizerMode();
    // An assertion, because organizer.last is dereferenced right after it.
    ASSERT_TRUE(shell().isOrgWindowOpen());
    organizer.last->edited = true;
    EXPECT_TRUE(shell().orgIsEdited());

    // One call on the shell and the single log entry it must cause; the name labels a failure.
    struct Case {
        const char* name;
        std::function<void(app::ProjectFlowShell&)> call;
        QString logged;
    };
    // The arguments are chosen to differ, so a swap would show: displayTab(3, "p", 2) must arrive
    // as palette tab 3 "p" 2.
    const Case cases[] = {
        {"organizer shown", [](auto& s) { s.orgShowWindow(); }, "organizer shown"},
        {"organizer book info", [](auto& s) { s.orgUpdateAlbumInfo(); }, "organizer book info"},
        {"organizer closed", [](auto& s) { s.closeOrgWindow(); }, "organizer closed"},
        {"property shown", [](auto& s) { s.orderFrontPropertyWindow(); }, "property window shown"},
        {"property out", [](auto& s) { s.orderOutPropertyWindow(); }, "property window ordered out"},
        {"palettes hidden", [](auto& s) { s.setHideAllDockingWindow(true); }, "palettes hidden 1"},
        {"palette tab", [](auto& s) { s.displayTab(3, "p", 2); }, "palette tab 3 \"p\" 2"},
        {"page windows", [](auto& s) { s.setHideAllWindowControllers(true); }, "page windows hidden 1"},
        {"tool palette", [](auto& s) { s.orderOutToolPalette(); }, "tool ordered out"},
        {"align palette", [](auto& s) { s.orderOutAlignPalette(); }, "align ordered out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case and compared with a list of one entry, so an additional
        // call fails the case just as a missing one does.
        calls.log.clear();
        c.call(shell());
        EXPECT_EQ(calls.log, QStringList{c.logged});
    }

    std::shared_ptr<TKRAlbumObject> other = std::make_shared<TKRAlbumObject>();
    // The organizer was told to close among the cases above, yet the delegate still holds its
    // window, so the new book reaches it. The release below is what makes isOrgWindowOpen false.
    shell().orgSetAlbumObject(other);
    EXPECT_EQ(organizer.last->album, other);
    shell().releaseOrgWindowController();
    EXPECT_FALSE(shell().isOrgWindowOpen());

    EXPECT_FALSE(shell().isAutolayoutWindowOpen());
    delegate().runAutolayoutMode();
    EXPECT_TRUE(shell().isAutolayoutWindowOpen());
    shell().releaseAutolayoutWindowController();
    EXPECT_FALSE(shell().isAutolayoutWindowOpen());
}

TEST_F(ProjectFlowShellTest, TheFlowsOrganizerQueriesAnswerFromTheWindowAndNothingWithoutOne)
{
    const auto record = std::make_shared<TKROrganizerData>();
    // The same queries run in both situations. With open false they must give null, false and
    // empty lists, and the two edit calls must log nothing.
    const auto check = [&](bool open) {
        EXPECT_EQ(shell().orgAlbumObject(), open ? book : nullptr);
        EXPECT_EQ(shell().orgIsDisplayAutolayout(), open);
        EXPECT_EQ(shell().orgIsOpenTemplateFlag(), open);
        EXPECT_EQ(shell().orgIsOtherAlbumOpen(), open);
        EXPECT_EQ(shell().orgCurrentThumbnailInfo().size(), open ? 1 : 0);
        // value(0) gives an empty list when there is no first entry, so the size can be asked
        // without a window as well.
        EXPECT_EQ(shell().orgSortedOrganizerData().value(0).size(), open ? 1 : 0);
        // Opening the organizer may have logged something already; clearing leaves just the two
        // edit calls to compare.
        calls.log.clear();
        shell().orgSetEditedWithPageViewCtrl();
        shell().orgCancelEdited();
        EXPECT_EQ(calls.log, open ? (QStringList{"organizer pages edited", "organizer edits cleared"}) : QStringList());
    };
    {
        SCOPED_TRACE("no organizer window");
        check(false);
    }
    delegate().setAlbumObject(book);
    delegate().runOrganaizerMode();
    ASSERT_TRUE(shell().isOrgWindowOpen());
    FakeOrganizerWindow& window = *organizer.last;
    // These values are set after the window has opened, because they belong to the fake window
    // itself. One record in each list gives the sizes of 1 that check expects.
    window.displayAutolayout = window.openTemplate = window.otherAlbumOpen = true;
    window.thumbnailInfo = {QVariant::fromValue(record)};
    window.sortedData = {{record}};
    {
        SCOPED_TRACE("organizer window");
        check(true);
    }
}

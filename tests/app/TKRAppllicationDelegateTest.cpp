#include "app/windows/TKRAppllicationDelegate.h"

#include "app/windows/AppKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include "AppFakes.h"
#include "TestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace appfakes;

namespace {

class Delegate : public DelegateFixture {
protected:
    void openBook() { delegate().setAlbumObject(book); }
    std::shared_ptr<TKRAlbumObject> book = std::make_shared<TKRAlbumObject>();
};

// Through a pixmap, as the cursor was made: a pixmap keeps premultiplied pixels, and how the
// half-transparent ones round on the way there depends on the processor's vector unit.
QImage cursorImage(const char* name)
{
    return QPixmap(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(Delegate, DragCursorsAreSetNotPushedAndOtherValuesGiveTheArrow)
{
    struct Case {
        int type;
        const char* image; // nullptr: the arrow, no cursor of ours
    };
    const Case cases[] = {{1, "newDrop"}, {2, "sameDrop"}, {3, "noDrop"},   {0, nullptr},
                          {3, "noDrop"},  {4, nullptr},    {2, "sameDrop"}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        delegate().setCursor(c.type);
        const QCursor* shown = QGuiApplication::overrideCursor();
        if (!c.image) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(cursorImage(c.image).isNull());
        EXPECT_EQ(shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), cursorImage(c.image));
        EXPECT_EQ(shown->hotSpot(), QPoint(8, 10));
    }
    // Switching between drag cursors never stacks them.
    delegate().setCursor(1);
    delegate().setCursor(2);
    delegate().setCursor(3);
    delegate().setCursor(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Delegate, ThePreviousBookIsReleasedAfterTheCurrentEvent)
{
    openBook();
    std::weak_ptr<TKRAlbumObject> previous = book;
    book.reset();
    delegate().setAlbumObject(nullptr);
    EXPECT_FALSE(previous.expired()) << "still usable while this event is handled";
    EXPECT_TRUE(testsupport::waitUntil([&] { return previous.expired(); }));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
}

TEST_F(Delegate, EditedFlagAsksTheBookAndTheOrganizer)
{
    struct Case {
        const char* name;
        bool bookEdited;
        bool organizerOpen;
        bool organizerEdited;
        bool expected;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},
        {"edited book", true, false, false, true},
        {"unedited book, edited organizer", false, true, true, true},
        {"unedited book and organizer", false, true, false, false},
    };
    openBook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        albums.edited = c.bookEdited ? delegate().getAlbumObject().get() : nullptr;
        if (c.organizerOpen && !delegate().orgWindowController())
            delegate().runOrganaizerMode();
        if (organizer.last)
            organizer.last->edited = c.organizerEdited;
        EXPECT_EQ(delegate().editedFlag(), c.expected);
    }
    delegate().setAlbumObject(nullptr);
    delegate().handleCloseOrgWindow({});
    EXPECT_FALSE(delegate().editedFlag()) << "no book and no organizer";
}

TEST_F(Delegate, WithoutABookTheOrganizerDoesNotOpenAndTwoStagesOnlyClearTheFlag)
{
    state.setIsFirstDisplayThreeType(true);
    delegate().runOrganaizerMode();
    EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);

    delegate().runTwoStageOrganizerMode();
    EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
    EXPECT_FALSE(state.isFirstDisplayThreeType());
    EXPECT_EQ(delegate().orgWindowController(), nullptr);
    EXPECT_EQ(delegate().organizerWindowRect(), QRectF());
}

TEST_F(Delegate, TheOrganizerTakesOverTheDisplayWithTheCapturedLayout)
{
    openBook();
    delegate().runOrganaizerMode();
    ASSERT_NE(organizer.last, nullptr);
    EXPECT_EQ(organizer.last->album, delegate().getAlbumObject());
    EXPECT_EQ(organizer.last->windowInfo,
              (QVariantMap{{"dockingWindow", palettes.info},
                           {"toolWindow", tools.getToolWindowInfo()},
                           {"alignWindow", tools.getAlignWindowInfo()}}));
    EXPECT_EQ(calls.log,
              (QStringList{"tool ordered out", "align ordered out", "property window ordered out", "palettes hidden 1",
                           "page windows hidden 1", "organizer made", "organizer shown"}));
    EXPECT_EQ(state.displayMode(), AppDelegateState::OrganizerMode);
    EXPECT_EQ(delegate().organizerWindowRect(), QRectF(10, 20, 900, 600));

    platform::NotificationCenter::defaultCenter().post("OrgCloseOrgWindow", nullptr, {{"retCode", 1}});
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
    EXPECT_EQ(delegate().orgWindowController(), nullptr);
}

TEST_F(Delegate, TwoStageOrganizerCollaboratesOnlyInCollaboration)
{
    openBook();
    state.setIsFirstDisplayThreeType(true);
    delegate().runTwoStageOrganizerMode();
    EXPECT_FALSE(state.isFirstDisplayThreeType());
    EXPECT_TRUE(calls.log.endsWith("three stages 0"));
    EXPECT_FALSE(calls.log.join(",").contains("collaborate"));
    delegate().handleCloseOrgWindow({});

    calls.log.clear();
    state.setIsPirolexCollabo(true);
    delegate().runTwoStageOrganizerMode();
    EXPECT_EQ(calls.log.mid(calls.log.size() - 2), (QStringList{"three stages 0", "collaborate 1 0 0"}));
}

TEST_F(Delegate, TheAutolayoutOpensWithoutABookAndReturnsToTheOrganizer)
{
    openBook();
    delegate().runOrganaizerMode();
    calls.log.clear();

    delegate().runAutolayoutMode();
    ASSERT_NE(autolayout.last, nullptr);
    EXPECT_TRUE(calls.log.contains("organizer ordered out"));
    EXPECT_TRUE(calls.log.contains("autolayout book none"));
    EXPECT_EQ(autolayout.last->windowInfo.keys(), (QStringList{"alignWindow", "dockingWindow", "toolWindow"}));
    EXPECT_EQ(state.displayMode(), AppDelegateState::AutolayoutMode);
    EXPECT_TRUE(state.isNewAutolayout());

    platform::NotificationCenter::defaultCenter().post("AutolayoutCloseAutolayoutWindow", nullptr, {{"retCode", 0}});
    EXPECT_EQ(delegate().autolayoutWindowController(), nullptr);
    EXPECT_FALSE(state.isNewAutolayout());
    EXPECT_EQ(state.displayMode(), AppDelegateState::OrganizerMode);
}

TEST_F(Delegate, AutolayoutCacheOnlyInTheAutolayoutDisplay)
{
    EXPECT_EQ(delegate().autolayoutCacheManager(), nullptr);
    delegate().runAutolayoutMode();
    ASSERT_NE(autolayout.last, nullptr);
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& [mode, hasCache] : cases) {
        SCOPED_TRACE(mode);
        state.setDisplayMode(mode);
        EXPECT_EQ(delegate().autolayoutCacheManager(), hasCache ? autolayout.last->cache : nullptr);
    }
    EXPECT_EQ(delegate().dockingManager(), &palettes);
    EXPECT_TRUE(delegate().canOpenNewDocument());
}

TEST_F(Delegate, TheBookHistoryHeadsTheLastPathAndKeepsTen)
{
    const auto stored = [] {
        return platform::UserDefaults(platform::UserDefaults::standardFilePath())
            .value(appkeys::kOpenedBookHistory)
            .toStringList();
    };
    delegate().setOpenedBookHistory("/b/A.vd2");
    delegate().setOpenedBookHistory("/b/B.vd2");
    delegate().setOpenedBookHistory("/b/A.vd2");
    EXPECT_EQ(delegate().openedBookHistoryArray(), (QStringList{"/b/A.vd2", "/b/B.vd2"}));
    EXPECT_EQ(stored(), delegate().openedBookHistoryArray());

    delegate().setOpenedBookHistory("");
    EXPECT_EQ(delegate().openedBookHistoryArray(), (QStringList{"/b/A.vd2", "/b/B.vd2"}));

    for (int n = 0; n < 9; ++n)
        delegate().setOpenedBookHistory(QStringLiteral("/b/%1.vd2").arg(n));
    const QStringList history = delegate().openedBookHistoryArray();
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), "/b/8.vd2");
    // The eleventh path dropped the oldest.
    EXPECT_EQ(history.last(), "/b/A.vd2");
    EXPECT_FALSE(history.contains("/b/B.vd2"));
    EXPECT_EQ(stored(), history);
}

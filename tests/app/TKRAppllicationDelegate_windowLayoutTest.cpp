/*
 * Checks how the delegate reads, completes and writes the window layout it keeps under
 * "windowsInfo" in the user defaults, and the palette record it keeps in a property list file.
 * Constructing a delegate loads both records into the shared state, checkWindowInfoSetting then
 * fills in what the layout lacks, and the two save methods write the live palette and tool frames
 * back. The tests therefore store a record first and build the delegate afterwards. The last test
 * covers the geometry of the free screen area, where y grows upwards.
 */
#include "app/windows/TKRAppllicationDelegate.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/WindowMetrics.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "settings/WindowLayout.h"

#include "AppFakes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace appfakes;

namespace {

class WindowLayoutMemory : public DelegateFixture {
protected:
    void SetUp() override
    {
        DelegateFixture::SetUp();
        // Every palette in one top window, so the initial layout has a folder window.
        initial = settings::makeInitialWindowInfo({}, QRectF(0, 0, 1440, 800), 15);
        // checkWindowInfoSetting takes its fallback layout and the folder window it adds from this
        // dictionary.
        state.setWindowsInfoInitDictionary(initial);
    }

    static void store(const QVariant& windowsInfo)
    {
        platform::UserDefaults::standard().setValue(QStringLiteral("windowsInfo"), windowsInfo);
    }
    static QVariantMap stored()
    {
        // Opens a separate UserDefaults on the standard file path, so the tests compare what was
        // written there, not what the shared instance holds.
        return platform::UserDefaults(platform::UserDefaults::standardFilePath())
            .dictionary(QStringLiteral("windowsInfo"));
    }
    static QVariantMap windowOf(const QVariantMap& record, int number)
    {
        return record.value("dockingWindow").toMap().value(QStringLiteral("win%1").arg(number)).toMap();
    }

    QVariantMap initial;
};

QVariantMap paletteWindow(qint64 tabType)
{
    // Builds a window with a single tab. Type 4 is the folder tab in the cases below; 0 and 3 are
    // other tabs.
    return QVariantMap{{"x", 0}, {"tab1", QVariantMap{{"tabType", tabType}, {"tabPath", ""}}}};
}

} // namespace

TEST_F(WindowLayoutMemory, UnusableStoredRecordsGiveWayToTheInitialLayoutAndQuitStoresVersionSix)
{
    // A lower version, a value that is no dictionary, and a version given as the text "7" must
    // each be turned down.
    const QVariant unusable[]
        = {QVariantMap{{"version", 5}, {"paletteFix", true}}, QVariant("windowsInfo"), QVariantMap{{"version", "7"}}};
    for (const QVariant& record : unusable) {
        SCOPED_TRACE(record.toString().toStdString());
        store(record);
        // The constructor is the step under test: it reads the stored record and must leave the
        // state without one.
        TKRAppllicationDelegate fresh(state);
        EXPECT_FALSE(state.windowsInfoDictionary());
    }

    TKRAppllicationDelegate& d = delegate();
    EXPECT_TRUE(d.checkWindowInfoSetting());
    EXPECT_EQ(state.windowsInfoDictionary(), initial);
    EXPECT_EQ(stored(), initial);

    // Saving takes palette and tool frames from the live managers but carries the page windows'
    // entry over from the current record.
    d.saveWindowInfoPlist();
    const QVariantMap saved = stored();
    EXPECT_EQ(saved.value("version").toLongLong(), 6);
    EXPECT_EQ(saved.value("dockingWindow").toMap(), palettes.info);
    EXPECT_EQ(saved.value("toolWindow").toMap(), tools.getToolWindowInfo());
    EXPECT_EQ(saved.value("alignWindow").toMap(), tools.getAlignWindowInfo());
    EXPECT_EQ(saved.value("paletteFix"), QVariant(false));
    EXPECT_TRUE(saved.contains("isDisplayFolderReference"));
    EXPECT_EQ(saved.value("documentWindow"), initial.value("documentWindow")) << "the page windows' frame stays";
}

TEST_F(WindowLayoutMemory, AStoredLayoutWithoutAFolderTabGainsTheInitialFolderWindow)
{
    struct Case {
        const char* name;
        QVariantMap record;
        // The number in the added window's "winN" key, one past the windows present: win1 and win2
        // lead to win3, and no windows lead to win1.
        int addedAs; // 0: nothing added
    };
    const Case cases[] = {
        {"two windows without folder",
         {{"version", 6}, {"dockingWindow", QVariantMap{{"win1", paletteWindow(0)}, {"win2", paletteWindow(3)}}}},
         3},
        {"no palette windows at all", {{"version", 6}}, 1},
        {"folder tab present", {{"version", 6}, {"dockingWindow", QVariantMap{{"win1", paletteWindow(4)}}}}, 0},
    };
    const QRectF folderFrame = settings::getDockingWindowRectWithFolderPane(initial);
    // An empty frame would equal the zeros read from a missing window, so the comparison below
    // would prove nothing.
    ASSERT_FALSE(folderFrame.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.record);
        TKRAppllicationDelegate d(state);
        ASSERT_TRUE(state.windowsInfoDictionary());
        d.checkWindowInfoSetting();
        const QVariantMap record = *state.windowsInfoDictionary();
        // The completed record has to reach both the state and the stored defaults.
        EXPECT_EQ(stored(), record);
        EXPECT_TRUE(record.value("isDisplayFolderReference").toBool()) << "the settings' default, shown";
        if (!c.addedAs) {
            EXPECT_EQ(record.value("dockingWindow"), c.record.value("dockingWindow"));
            continue;
        }
        const QVariantMap added = windowOf(record, c.addedAs);
        EXPECT_EQ(added.value("uniqNo").toLongLong(), c.addedAs);
        EXPECT_EQ(added.value("SelectedIndex").toLongLong(), 0);
        EXPECT_EQ(QRectF(added.value("x").toDouble(), added.value("y").toDouble(), added.value("width").toDouble(),
                         added.value("height").toDouble()),
                  folderFrame);
        EXPECT_EQ(added.value("tab1").toMap(), *settings::getFolderPaneTabDic(initial));
        // Only the folder tab is taken over, although the initial window it comes from holds the
        // other palettes too; the frame is that of the whole initial window.
        EXPECT_FALSE(added.contains("tab2"));
    }
}

TEST_F(WindowLayoutMemory, QuitWithTheOrganizerOpenStoresTheLayoutItCaptured)
{
    delegate().setAlbumObject(std::make_shared<TKRAlbumObject>());
    delegate().checkWindowInfoSetting();
    const QVariantMap beforeOrganizer = palettes.info;
    delegate().runOrganaizerMode();
    // Changes the live palettes after the organizer has started. The x of 999 must not be stored,
    // because quitting has to use the layout captured by runOrganaizerMode.
    palettes.info = QVariantMap{{"win1", QVariantMap{{"x", 999}}}};

    delegate().saveWindowInfoPlist();
    EXPECT_EQ(stored().value("dockingWindow").toMap(), beforeOrganizer);
    EXPECT_EQ(stored().value("version").toLongLong(), 6);
}

TEST_F(WindowLayoutMemory, WithoutAPaletteManagerQuitStoresNothing)
{
    // Takes the palette manager away for the rest of this test; saving must then leave the key
    // absent instead of writing a partial record.
    AppPaletteServices::Scoped none(nullptr);
    delegate().saveWindowInfoPlist();
    EXPECT_FALSE(platform::UserDefaults::standard().contains(QStringLiteral("windowsInfo")));
}

TEST_F(WindowLayoutMemory, RegisteredPalettesAreWrittenAndReadBack)
{
    EXPECT_FALSE(state.paletteInfoDictionary());
    ASSERT_TRUE(delegate().savePaletteInfoPlist());
    const auto written = platform::PropertyList::readFile(TKRUtils::paletteInfoPlistPath());
    ASSERT_TRUE(written);
    const QVariantMap record = written->toMap();
    EXPECT_EQ(record.value("version").toLongLong(), 6);
    EXPECT_EQ(record.value("dockingWindow").toMap(), palettes.info);
    EXPECT_EQ(record.value("toolWindow").toMap(), tools.getToolWindowInfo());
    EXPECT_FALSE(record.contains("documentWindow"));

    // Emptying the state first means that the record found afterwards can only come from the file.
    state.setPaletteInfoDictionary(std::nullopt);
    TKRAppllicationDelegate reread(state);
    EXPECT_EQ(state.paletteInfoDictionary(), record);

    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::paletteInfoPlistPath(), QVariantList{1, 2}));
    // The state still holds the record read before, so this also shows that the constructor clears
    // it when the file has no dictionary.
    TKRAppllicationDelegate ignoring(state);
    EXPECT_FALSE(state.paletteInfoDictionary()) << "a record that is no dictionary is ignored";
}

TEST_F(WindowLayoutMemory, FreeDisplaySpaceIsBelowThePropertyWindowAndClearOfPalettes)
{
    const std::optional<QRectF> screen = foundation::WindowMetrics::mainScreenVisibleFrame();
    ASSERT_TRUE(screen);
    // The property window's lower edge is 400 above the screen's bottom, which leaves a free area
    // 400 high starting at the screen's own y.
    propertyWindow.windowFrame = QRectF(screen->x(), screen->y() + 400, screen->width(), 40);
    EXPECT_EQ(delegate().freeDisplaySpaceFrame(), QRectF(screen->x(), screen->y(), screen->width(), 400));

    // A palette 100 high along the bottom raises the free area's y by 100 and cuts its height from
    // 400 to 300.
    palettes.frames = {QRectF(screen->x(), screen->y(), screen->width(), 100)};
    EXPECT_EQ(delegate().freeDisplaySpaceFrame(), QRectF(screen->x(), screen->y() + 100, screen->width(), 300));

    // The document window comes out 190 high, measured from the 400 below the property window and
    // not from the 300 the palette leaves.
    const QVariantMap initialHere = delegate().makeInitialWindowInfo({{"PRIORITY", QVariantMap{{"DOCUMENT", "5"}}}});
    EXPECT_EQ(initialHere.value("documentWindow").toMap().value("windowRect").toMap().value("height").toLongLong(),
              400 - 210);
}

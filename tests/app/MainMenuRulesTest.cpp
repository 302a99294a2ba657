/*
 * Checks the rules that enable and tick menu items, the zoom entries and scales, and the table the
 * menu is built from. The rule tests fill a MenuSnapshot, alter a few fields and pass it to
 * validateMenuItem(), either for one action or for the whole of kAllMenuActions. The table tests
 * run tableFaults() over the real rows, which must give no fault, and then over copies with one
 * planted error, which shows that the checker notices it.
 */
#include "app/windows/MainMenuRules.h"
#include "app/windows/MainMenuTable.h"

#include "platform/LocalizedStrings.h"
#include "settings/TKRSystemSettings.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using app::MenuSnapshot;
using app::validateMenuItem;

// Every action the menu validates, in menu order.
const QStringList kAllMenuActions = {
    "showAbout:", "openPreferneces:", "checkUpdate:", "hide:", "terminate:",
    "createNewProject:", "createNewProjectByOrganizer:", "createNewProjectByAutolayout:", "openProject:",
    "openProjectHistory:", "saveProject:", "saveProjectAsOtherName:", "saveTemplateProject:", "closeProject:",
    "openBookProperty:", "openBookPropertyForAuto:",
    "showRuler:", "showGuideLine:", "stickFastGuideLine:", "showSmartGuide:", "unitOfRuler:", "unitByInch:",
    "unitByMM:", "unitByPixel:", "unitByPercent:", "magRatio:", "magFit:", "magInput:", "selectScaleMenuItem:",
    "rasterizeText:", "rasterizePageText:", "rasterizeAllPages:", "export:", "exportAsData:", "exportJpegText:",
    "exportAsJPEG:", "exportAsJPEGLow:", "exportAllPageJpegText:", "exportAllPageAsJPEG:", "exportAllPageAsJPEGLow:",
    "exportPdf:", "replace:", "replaceByData:", "replaceByJPEG:", "replaceAllPageByJPEG:", "saveAsPageTemplate:",
    "saveAsBox:", "saveAsGuideLine:", "autoFittingOfImageSize:",
    "preview:", "makePDF:", "convertBookType:", "displayMargin:", "organizerEdit:", "autolayoutEdit:",
    "displayDescription:", "linkImageList:", "showUserInfo:", "showOption:",
    "unitDocumentWindow:", "showTab:", "showArrange:", "showStack:", "allClose:", "openPage:", "toolButton:", "page:",
    "box:", "illust:", "sloppyBorder:", "customShape:", "board:", "organizer:", "guideLine:", "pageTemplate:", "align:",
    "displayFolderReference:", "createNewFolderReference:", "folderPath:", "paletteFix:", "paletteSave:",
    "paletteReturn:", "paletteInit:",
    "showOnlineHelp:", "showVuzavuzodGlobalSite:",
};

// Every later window bound, as the finished application has them.
MenuSnapshot allWindowsBound()
{
    // Sets just the has... flags; the book and its pages keep their defaults, so this is also the
    // state without a book.
    MenuSnapshot s;
    s.hasPreferences = s.hasUpdates = s.hasPaletteManager = s.hasPdfOutput = s.hasOutputGuidance = s.hasPreview
        = s.hasOrganizer = s.hasAutolayout = s.hasLinkImageList = true;
    return s;
}

// A book with a page window in front, text, linked images and unsaved edits. somePageRead is true
// even when allRead is false, which makes openBook(false) a partly read book. Guide lines, folder
// display and palette layout are not set here; tests that depend on them set them.
MenuSnapshot openBook(bool allRead)
{
    MenuSnapshot s = allWindowsBound();
    s.book = true;
    s.allRead = allRead;
    s.somePageRead = true;
    s.pageWindowKey = true;
    s.pageWindowOpen = true;
    s.keyPageHasText = true;
    s.textForAllPage = true;
    s.linkedImages = true;
    s.edited = true;
    return s;
}

// The result keeps the order of kAllMenuActions. Lists are compared element by element, so an
// expected list has to follow that order too.
QStringList enabledActions(const MenuSnapshot& state)
{
    QStringList enabled;
    for (const QString& action : kAllMenuActions)
        if (validateMenuItem(action, state).enabled)
            enabled << action;
    return enabled;
}

// The counterpart of enabledActions(): for one state an action is in exactly one of the two lists.
QStringList disabledActions(const MenuSnapshot& state)
{
    QStringList disabled;
    for (const QString& action : kAllMenuActions)
        if (!validateMenuItem(action, state).enabled)
            disabled << action;
    return disabled;
}

TEST(MainMenuRulesTest, WithoutABookOnlyTheBooklessItemsAreEnabled)
{
    const QStringList expected = {
        "showAbout:", "openPreferneces:", "checkUpdate:", "hide:", "terminate:",
        "createNewProject:", "createNewProjectByOrganizer:", "createNewProjectByAutolayout:", "openProject:",
        "openProjectHistory:",
        "showRuler:", "showGuideLine:", "showSmartGuide:", "unitOfRuler:", "unitByInch:", "unitByMM:", "unitByPixel:",
        "unitByPercent:", "autoFittingOfImageSize:",
        "showUserInfo:", "showOption:",
        "unitDocumentWindow:", "showTab:", "openPage:", "toolButton:", "page:", "box:", "illust:", "sloppyBorder:",
        "customShape:", "board:", "organizer:", "guideLine:", "pageTemplate:", "align:", "displayFolderReference:",
        "paletteFix:", "paletteSave:", "paletteInit:",
        "showOnlineHelp:", "showVuzavuzodGlobalSite:",
    };
    MenuSnapshot state = allWindowsBound();
    state.visibleGuide = false; // the snapping switch follows the guide lines
    EXPECT_EQ(enabledActions(state), expected);
}

TEST(MainMenuRulesTest, APartlyReadBookDisablesWhatNeedsEveryPage)
{
    const QStringList needEveryPage = {
        "saveProjectAsOtherName:", "saveTemplateProject:", "rasterizeAllPages:", "exportAllPageJpegText:",
        "replaceAllPageByJPEG:", "makePDF:", "convertBookType:", "organizerEdit:", "autolayoutEdit:",
    };
    MenuSnapshot partly = openBook(false);
    // These three switches remove the other reasons for a disabled item, so what is left in the
    // list is due to the unread pages.
    partly.visibleGuide = true;
    partly.paletteLayoutReturnable = true;
    partly.folderReference = true;
    EXPECT_EQ(disabledActions(partly), needEveryPage);
    // Differs from partly in allRead alone. If an item were still disabled here, the list above
    // would not show the effect of reading.
    MenuSnapshot whole = partly;
    whole.allRead = true;
    EXPECT_TRUE(disabledActions(whole).isEmpty()) << disabledActions(whole).join(' ').toStdString();
    EXPECT_TRUE(validateMenuItem("preview:", partly).enabled) << "one page read is enough for the preview";
}

TEST(MainMenuRulesTest, RowsWithConditionsOfTheirOwn)
{
    // One row alters a usable state by one condition and names the action that should react. The
    // name goes into the trace, so a failure tells which rule broke.
    struct Case {
        const char* name;
        const char* action;
        std::function<void(MenuSnapshot&)> change;
        bool enabled;
    };
    const Case cases[] = {
        {"a modal window blocks the book's commands", "closeProject:", [](MenuSnapshot& s) { s.modal = true; }, false},
        {"a modal window leaves the switches", "showRuler:", [](MenuSnapshot& s) { s.modal = true; }, true},
        {"save needs edits", "saveProject:", [](MenuSnapshot& s) { s.edited = false; }, false},
        {"the two-stage organizer keeps its own saving", "saveProject:",
         [](MenuSnapshot& s) { s.twoStageOrganizer = true; }, false},
        {"the autolayout window keeps its own saving", "saveProjectAsOtherName:",
         [](MenuSnapshot& s) { s.autolayoutOpen = true; }, false},
        {"rasterising needs an unlocked text outside test mode", "rasterizeText:",
         [](MenuSnapshot& s) { s.textForAllPage = false; }, false},
        {"in test mode any book may be rasterised", "rasterizeText:",
         [](MenuSnapshot& s) {
             // The text and the page window are both taken away, so nothing but the test mode can
             // enable the item.
             s.textForAllPage = false;
             s.pageWindowKey = false;
             s.testMode = true;
         },
         true},
        {"the page's rasterising needs a text on it", "rasterizePageText:",
         [](MenuSnapshot& s) { s.keyPageHasText = false; }, false},
        {"page commands need a page window in front", "exportAsJPEG:",
         [](MenuSnapshot& s) { s.pageWindowKey = false; }, false},
        {"tiling needs separate windows", "showArrange:", [](MenuSnapshot& s) { s.pagesAsTabs = true; }, false},
        {"closing all needs a page window", "allClose:", [](MenuSnapshot& s) { s.pageWindowOpen = false; }, false},
        {"the preview needs a read page", "preview:", [](MenuSnapshot& s) { s.somePageRead = false; }, false},
        {"linked images only for a linked book", "linkImageList:", [](MenuSnapshot& s) { s.linkedImages = false; },
         false},
        {"folder tabs need the folder display", "createNewFolderReference:",
         [](MenuSnapshot& s) { s.folderReference = false; }, false},
        {"a registered layout of version 7 or more cannot be restored", "paletteReturn:",
         [](MenuSnapshot& s) { s.paletteLayoutReturnable = false; }, false},
        {"no preferences window, no item", "openPreferneces:", [](MenuSnapshot& s) { s.hasPreferences = false; },
         false},
        {"no PDF task, no confirmation PDF", "exportPdf:", [](MenuSnapshot& s) { s.hasPdfOutput = false; }, false},
        {"no palette manager, no palette tabs", "box:", [](MenuSnapshot& s) { s.hasPaletteManager = false; }, false},
        {"no organizer, no organizer editing", "organizerEdit:", [](MenuSnapshot& s) { s.hasOrganizer = false; },
         false},
        {"an unknown action", "frobnicate:", [](MenuSnapshot&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSnapshot state = openBook(true);
        state.folderReference = true;
        state.paletteLayoutReturnable = true;
        // Runs last, so that a case can switch off the folder display or the palette layout set
        // just before it.
        c.change(state);
        EXPECT_EQ(validateMenuItem(QString::fromLatin1(c.action), state).enabled, c.enabled);
    }
}

TEST(MainMenuRulesTest, TicksFollowTheStoredValues)
{
    MenuSnapshot state = openBook(true);
    state.visibleGuide = false;
    state.absorbGuide = true;
    const app::MenuItemValidation snapping = validateMenuItem("stickFastGuideLine:", state);
    EXPECT_FALSE(snapping.enabled) << "hidden guide lines disable snapping";
    // ticked is an optional, and an empty one does not equal false. The check therefore also
    // demands that the item has a tick state at all.
    EXPECT_EQ(snapping.ticked, false) << "and show it unticked, whatever is stored";
    state.visibleGuide = true;
    EXPECT_EQ(validateMenuItem("stickFastGuideLine:", state).ticked, true);

    // Unit 3 ticks the pixel item and must leave the other three with a tick state of false, so
    // the units exclude each other.
    state.rulerUnit = 3;
    for (const auto& [action, ticked] : {std::pair{"unitByInch:", false}, std::pair{"unitByMM:", false},
                                         std::pair{"unitByPixel:", true}, std::pair{"unitByPercent:", false}}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(validateMenuItem(action, state).ticked, ticked);
    }
    // Tab 12 belongs to the illust: item. The box: item has a tab of its own that is not in the
    // set, so it is unticked and not without a tick state.
    state.openPaletteTabs = {12};
    EXPECT_EQ(validateMenuItem("illust:", state).ticked, true);
    EXPECT_EQ(validateMenuItem("box:", state).ticked, false);
    EXPECT_FALSE(validateMenuItem("closeProject:", state).ticked.has_value()) << "a command shows no tick";
}

TEST(MainMenuRulesTest, ABusyAutolayoutPhotoListDisablesEverything)
{
    MenuSnapshot state = openBook(true);
    state.autolayoutBusy = true;
    // The book is fully open, so the busy list overrides even items that need no book, such as
    // showAbout: and terminate:.
    EXPECT_EQ(enabledActions(state), QStringList());
}

TEST(MainMenuRulesTest, TheZoomSubmenuComesFromTheSettings)
{
    // Fills a local settings object instead of the shared one, so no other test sees these levels.
    // The entries become short words to compare: "fit", "input", or the level with a percent sign.
    const auto titles = [](const QVariantMap& section) {
        TKRSystemSettings settings;
        settings.setSystemSettingTKRDic({{"ZOOMLEVEL", section}});
        QStringList result;
        for (const app::ZoomMenuEntry& entry : app::zoomMenuEntries(settings))
            result << (entry.kind == app::ZoomMenuEntry::Fit     ? QStringLiteral("fit")
                       : entry.kind == app::ZoomMenuEntry::Input ? QStringLiteral("input")
                                                                 : entry.level + '%');
        return result;
    };
    struct Case {
        const char* name;
        QVariantMap section;
        QStringList expected;
    };
    // The level -1 stands for the fit entry, 0 for the input entry, and a positive number for a
    // percentage. In the fourth case "abc" and "-5" are dropped, which leaves 200 and 0, so "200%"
    // and "input". Without a count, or with a count of 0, the levels are not looked at and the
    // menu falls back to fit and input.
    const Case cases[] = {
        {"levels in their order", {{"LEVELCNT", "3"}, {"LEVEL0", "-1"}, {"LEVEL1", "50"}, {"LEVEL2", "0"}},
         {"fit", "50%", "input"}},
        {"no count", {}, {"fit", "input"}},
        {"a count of 0", {{"LEVELCNT", "0"}, {"LEVEL0", "50"}}, {"fit", "input"}},
        {"a level that is no positive number is left out",
         {{"LEVELCNT", "4"}, {"LEVEL0", "abc"}, {"LEVEL1", "200"}, {"LEVEL2", "-5"}, {"LEVEL3", "0"}},
         {"200%", "input"}},
        {"a count above the levels present lists those present",
         {{"LEVELCNT", "9"}, {"LEVEL0", "25"}, {"LEVEL1", "-1"}}, {"25%", "fit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(c.section), c.expected);
    }
}

TEST(MainMenuRulesTest, ZoomScalesAreComputedInSinglePrecision)
{
    // 0.75 is exact in binary, so this title gives the same value in single and double precision;
    // the next input shows the difference.
    EXPECT_EQ(app::scaleOfZoomTitle("75%"), 75.0f / 100.0f);
    EXPECT_EQ(double(app::scaleOfZoomTitle("75%")), double(0.75f));
    // 10 percent is raised to the lower limit 0.15. As a float that is 0.15000000596046448 when
    // widened, not the double 0.15, so a computation in double precision would fail here.
    EXPECT_EQ(double(app::scaleOfZoomInput(10)), 0.15000000596046448);
    // The upper limit: 1000 percent would be 10.0 and is cut to 4.0. A negative input, as below,
    // ends at the lower limit.
    EXPECT_EQ(app::scaleOfZoomInput(1000), 4.0f);
    EXPECT_EQ(app::scaleOfZoomInput(100), 1.0f);
    EXPECT_EQ(app::scaleOfZoomInput(-20), 0.15f);
}

// The menu is built, validated and run from one table.
using app::MainMenuRow;
using Rows = std::vector<MainMenuRow>;

// Gives a row without an action a readable name: the place 3, 5 becomes "{3, 5}", and an empty
// place "{}".
QString placeText(const QList<int>& place)
{
    QStringList tags;
    for (int tag : place)
        tags << QString::number(tag);
    return QLatin1Char('{') + tags.join(QLatin1String(", ")) + QLatin1Char('}');
}

QString rowName(const MainMenuRow& row)
{
    // Tests the first character, so a row without an action must hold an empty string and not a
    // null pointer.
    return *row.action ? QString::fromLatin1(row.action) : placeText(row.place);
}

// A lookup that gives back the key itself counts as a missing text. An empty key is no title
// either.
bool hasTitle(const char* key)
{
    return *key && platform::localized(key) != QString::fromLatin1(key);
}

// What is wrong with the rows as a menu table: each fault names its row.
// A row that would build a dead item, lose its command or hide another row's
// is one of them.
QStringList tableFaults(const Rows& rows)
{
    // Goes through the rows once, in table order, and the sets hold what came before. A duplicate
    // is thus reported at its second row, and a menu has to stand before its items. Checking goes
    // on after a fault, so one row can add several lines.
    QStringList faults;
    const auto fault = [&faults](const MainMenuRow& row, const char* what) {
        faults << rowName(row) + QLatin1String(": ") + QLatin1String(what);
    };
    QSet<QString> actions;
    QSet<QList<int>> places;
    QSet<QList<int>> menus; // the menus and submenus built so far
    QSet<int> paletteTabs;
    int nextMenu = 0;
    for (const MainMenuRow& row : rows) {
        const QString action = QString::fromLatin1(row.action);
        const bool placed = !row.place.isEmpty();
        if (!action.isEmpty() && !action.endsWith(QLatin1Char(':')))
            fault(row, "an action ends with a colon");
        switch (row.kind) {
        case MainMenuRow::Menu:
            // The counter advances with each menu row, whether it matches or not. With the tags 0,
            // 2, 3 the second row is compared with 1 and the third with 2, so both are faults. The
            // final count is checked after the loop.
            if (row.place != QList<int>{nextMenu++})
                fault(row, "the menus are tagged 0 to 6 in order");
            if (!action.isEmpty() || row.rule || row.run)
                fault(row, "a menu has no action of its own");
            // The first menu is exempt from the title check; the other menus need a text for their
            // key.
            if (row.place != QList<int>{0} && !hasTitle(row.titleKey))
                fault(row, "no such title");
            break;
        case MainMenuRow::Submenu:
            if (!placed || !row.rule || row.run)
                fault(row, "a submenu has a place and a rule, and runs nothing");
            break;
        case MainMenuRow::Command:
            if (!row.rule || !row.run)
                fault(row, "a command has a rule and a command");
            // A command may have no place: it can then be found by its action but has no item, so
            // a title would never be shown.
            if (!placed && *row.titleKey)
                fault(row, "an action without an item has no title");
            break;
        case MainMenuRow::Edit:
            // Edit items are run by the canvas, so a rule or command of the menu's own would be a
            // second, competing one.
            if (!placed || row.rule || row.run || !row.canvasRun)
                fault(row, "an Edit item has a place and the canvas's command, and no rule of the menu's");
            break;
        case MainMenuRow::Separator:
            // A separator's place is the menu it stands in, not a position within that menu.
            if (!action.isEmpty() || !placed)
                fault(row, "a separator has a menu and no action");
            break;
        }
        // Submenus, commands and Edit items with a place need a title. Menus are checked in their
        // own case above, because of the exempt first one.
        if (row.kind != MainMenuRow::Separator && row.kind != MainMenuRow::Menu && placed
            && !hasTitle(row.titleKey))
            fault(row, "no such title");
        if (!action.isEmpty()) {
            if (actions.contains(action))
                fault(row, "another row has this action");
            actions.insert(action);
        }
        // Separators are left out, since several in one menu share the same place.
        if (row.kind != MainMenuRow::Separator && placed) {
            if (places.contains(row.place))
                fault(row, "another row has this place");
            places.insert(row.place);
        }
        if (row.kind != MainMenuRow::Menu && placed) {
            // The menu is the place without its last tag: an item at {3, 5, 7, 0} needs {3, 5, 7}
            // before it. A separator already names its menu. The place cannot be empty here, so
            // shortening it by one is valid.
            const QList<int> menu = row.kind == MainMenuRow::Separator ? row.place : row.place.first(row.place.size() - 1);
            if (!menus.contains(menu))
                fault(row, "no menu or submenu before it has its place's menu");
        }
        // Entered even if the row had faults, so that one bad submenu does not bring a further
        // fault for each of its items.
        if (row.kind == MainMenuRow::Menu || row.kind == MainMenuRow::Submenu)
            menus.insert(row.place);
        // A negative tab means that the row shows no palette tab, and many rows may share it.
        if (row.paletteTab >= 0) {
            if (paletteTabs.contains(row.paletteTab))
                fault(row, "another row shows this palette tab");
            paletteTabs.insert(row.paletteTab);
        }
    }
    if (nextMenu != 7)
        faults << QStringLiteral("seven menus");
    return faults;
}

TEST(MainMenuTable, TheMenusRowsAreWhole)
{
    EXPECT_EQ(tableFaults(app::mainMenuRows()), QStringList());
    for (const MainMenuRow& row : app::mainMenuRows()) {
        if (!*row.action)
            continue;
        SCOPED_TRACE(row.action);
        // Compares addresses: the lookup has to return the row in the table itself, and
        // mainMenuRows() has to give the same table at each call.
        EXPECT_EQ(app::mainMenuRow(QString::fromLatin1(row.action)), &row);
    }
    EXPECT_EQ(app::mainMenuRow(QStringLiteral("frobnicate:")), nullptr);
    // Rows without an action hold an empty string, so an empty name must not find one of them.
    EXPECT_EQ(app::mainMenuRow(QString()), nullptr);
}

TEST(MainMenuTable, ARowThatWouldLeaveADeadOrHiddenItemIsAFault)
{
    // Finds the row's index in the unchanged table, which also fits the copy a case alters. An
    // action that is not in the table gives the index one past the end, so the cases must name
    // existing actions.
    const auto at = [](const char* action) {
        const Rows& rows = app::mainMenuRows();
        return std::size_t(std::find_if(rows.cbegin(), rows.cend(),
                                        [action](const MainMenuRow& row) { return qstrcmp(row.action, action) == 0; })
                           - rows.cbegin());
    };
    struct Case {
        const char* name;
        std::function<void(Rows&)> plant;
        QString fault;
    };
    // The expected text is the row's name, a colon and the fault. As actions end with a colon
    // themselves, it usually appears twice. The name is read after the change: the row renamed to
    // paletteInit: is reported under that name, and the misspelt showAbout with a single colon.
    const Case cases[] = {
        {"an action spelled twice", [&](Rows& rows) { rows[at("paletteSave:")].action = "paletteInit:"; },
         "paletteInit:: another row has this action"},
        {"a command without its command", [&](Rows& rows) { rows[at("paletteSave:")].run = {}; },
         "paletteSave:: a command has a rule and a command"},
        {"a command without its rule", [&](Rows& rows) { rows[at("showAbout:")].rule = {}; },
         "showAbout:: a command has a rule and a command"},
        {"a misspelt action", [&](Rows& rows) { rows[at("showAbout:")].action = "showAbout"; },
         "showAbout: an action ends with a colon"},
        {"a misspelt title", [&](Rows& rows) { rows[at("showAbout:")].titleKey = "STR_MENU_M_ABUOT"; },
         "showAbout:: no such title"},
        {"an item in a submenu that is not there",
         [&](Rows& rows) { rows[at("exportAsJPEG:")].place = {3, 5, 7, 0}; },
         "exportAsJPEG:: no menu or submenu before it has its place's menu"},
        {"an item before its submenu",
         [&](Rows& rows) { std::swap(rows[at("unitOfRuler:")], rows[at("unitByInch:")]); },
         "unitByInch:: no menu or submenu before it has its place's menu"},
        {"two items at one place", [&](Rows& rows) { rows[at("box:")].place = {5, 2}; },
         "box:: another row has this place"},
        {"two items for one palette tab", [&](Rows& rows) { rows[at("box:")].paletteTab = rows[at("page:")].paletteTab; },
         "box:: another row shows this palette tab"},
        {"an Edit item with a rule of the menu's",
         [&](Rows& rows) { rows[at("undo:")].rule = rows[at("showAbout:")].rule; },
         "undo:: an Edit item has a place and the canvas's command, and no rule of the menu's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that planted errors do not add up and the real table
        // stays whole.
        Rows rows = app::mainMenuRows();
        c.plant(rows);
        // The expected fault has to be among those found, not the only one, as a planted error may
        // break more than one rule.
        EXPECT_TRUE(tableFaults(rows).contains(c.fault)) << tableFaults(rows).join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

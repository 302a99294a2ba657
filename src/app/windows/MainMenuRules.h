#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class TKRSystemSettings;

// The main menu's rules without widgets: when an item can be chosen and
// whether it shows a tick, as a function of the item's action ("saveProject:")
// and a snapshot of the application's state (each action's rule is in its row
// of the menu's table, MainMenuTable.h), and the items the system settings
// give the zoom submenu.
//
//   app::MenuSnapshot state;            // no book, no modal window
//   app::validateMenuItem("closeProject:", state).enabled  ->  false
namespace app {

// What validation reads, taken once per menu opening or chosen item.
struct MenuSnapshot {
    bool modal = false;              // a modal window runs
    bool book = false;               // a book is open
    bool allRead = false;            // every page of the book has been read
    bool edited = false;             // the book or the organizer has unsaved edits
    bool pageWindowKey = false;      // the active window is a page window
    bool twoStageOrganizer = false;  // the organizer window shows two stages
    bool autolayoutOpen = false;     // the autolayout window exists
    bool autolayoutBusy = false;     // its photo list cannot be operated now
    bool testMode = false;
    bool textForAllPage = false;     // some page holds an unlocked text that is no description
    bool keyPageHasText = false;     // the key page window's page holds a text
    bool somePageRead = false;       // at least one page's data is read
    bool linkedImages = false;       // the book is stored with linked images
    bool pageWindowOpen = false;     // the document has a page window
    bool pagesAsTabs = false;
    bool displayMargin = false;
    // "DocumentWindowSetting" and the settings store.
    bool visibleRuler = false;
    bool visibleGuide = false;
    bool absorbGuide = false;
    bool visibleSmartGuide = false;
    int rulerUnit = 0;
    bool autoFitting = false;
    bool drawDescription = false;
    // "windowsInfo" and the stored palette layout.
    bool paletteFixed = false;
    bool folderReference = false;
    bool paletteLayoutReturnable = false;
    // Live windows.
    bool toolPaletteVisible = false;
    bool alignPaletteVisible = false;
    QSet<int> openPaletteTabs;
    // The windows of other parts of the application that are bound; an item
    // that would open one that is not stays disabled.
    bool hasPreferences = false;
    bool hasUpdates = false;
    bool hasPaletteManager = false;
    bool hasPdfOutput = false;
    bool hasOutputGuidance = false;
    bool hasPreview = false;
    bool hasOrganizer = false;
    bool hasAutolayout = false;
    bool hasLinkImageList = false;
};

struct MenuItemValidation {
    bool enabled = false;
    std::optional<bool> ticked; // none: the item shows no tick
};

// The rule of the action's row, then the final gate of a busy autolayout
// photo list. An action without a row is disabled. The Edit actions are the
// focused editor's, not this function's.
MenuItemValidation validateMenuItem(const QString& action, const MenuSnapshot& state);

// One item of the zoom submenu: fit, input, or a level titled with its value
// and "%".
struct ZoomMenuEntry {
    enum Kind { Fit, Input, Level };
    Kind kind = Fit;
    QString level; // the value as the settings give it, for Level
};

// The zoom submenu from the "ZOOMLEVEL" section: its LEVELCNT levels in order
// ("-1" fit, "0" input, a positive number a level; levels missing or not
// reading as a positive number are left out), or fit and input without a
// positive count.
QList<ZoomMenuEntry> zoomMenuEntries(const TKRSystemSettings& settings);
// The scale a level item asks for: its title read as a number, over 100, in
// single precision.
float scaleOfZoomTitle(const QString& title);
// The scale of a typed percentage, limited to the page views' zoom range.
float scaleOfZoomInput(float percent);

} // namespace app

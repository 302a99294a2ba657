/*
 * Decides whether each menu action is enabled and ticked, and turns zoom settings and zoom text
 * into menu entries and page scales. Validation takes the action's name and a snapshot of
 * application state: palette tab actions are answered from a table of tab numbers, other names
 * from a table of rules. Both tables are built on first use and then only read, so a result
 * depends solely on the action and the snapshot passed in. The zoom functions are independent of
 * that path and work from the settings or from a percentage.
 */
#include "app/MainMenuRules.h"

#include "app/PageZoom.h"
#include "foundation/TextValues.h"
#include "settings/TKRSystemSettings.h"

#include <QHash>

#include <functional>

namespace app {

namespace {

using MainMenuRule = std::function<MenuItemValidation(const MenuSnapshot&)>;

// Leaves the tick empty rather than false, so the result carries no tick state at all, unlike an
// item that is currently unticked.
MenuItemValidation menuEnabledIf(bool enabled) { return {enabled, std::nullopt}; }

MenuItemValidation menuTickedIf(bool enabled, bool ticked) { return {enabled, ticked}; }

// Maps an action to the number looked up in the snapshot's openPaletteTabs. Keys must match the
// action string exactly, trailing colon included. Returning a reference matters, because callers
// compare an iterator from one call with the end from another.
const QHash<QString, int>& paletteTabTypes()
{
    static const QHash<QString, int> types = {
        {QStringLiteral("page:"), 3},       {QStringLiteral("box:"), 0},       {QStringLiteral("illust:"), 12},
        {QStringLiteral("sloppyBorder:"), 2}, {QStringLiteral("customShape:"), 1}, {QStringLiteral("board:"), 11},
        {QStringLiteral("organizer:"), 9},  {QStringLiteral("guideLine:"), 13}, {QStringLiteral("pageTemplate:"), 14},
    };
    return types;
}

// Each rule reads nothing but the snapshot it is given, so a new condition needs a field there
// first. Palette tab actions don't belong here: validateMenuItem looks them up first and would
// never reach a rule with the same key.
const QHash<QString, MainMenuRule>& mainMenuRules()
{
    using S = MenuSnapshot;
    const auto free = [](const S& s) { return menuEnabledIf(!s.modal); };
    // Ignores the snapshot, yet validateMenuItem still disables these items while autolayoutBusy
    // is set.
    const auto always = [](const S&) { return menuEnabledIf(true); };
    const auto bookFree = [](const S& s) { return menuEnabledIf(s.book && !s.modal); };
    // Does not test modal, so these items stay enabled during a modal state; bookFreeRead is the
    // variant that also requires modal to be clear.
    const auto bookRead = [](const S& s) { return menuEnabledIf(s.book && s.allRead); };
    const auto bookFreeRead = [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.allRead); };
    const auto pageKey = [](const S& s) { return menuEnabledIf(s.pageWindowKey); };
    // Unlike the saveProject: rule, this one does not look at edited, so an unchanged book can
    // still be saved under another name, but its pages must all have been read.
    const auto saveAs = [](const S& s) {
        return menuEnabledIf(s.book && s.allRead && !s.modal && !s.twoStageOrganizer && !s.autolayoutOpen);
    };
    // Builds one rule per unit. The value is captured by copy because the rule lives on in the
    // static table after this call returns. With rulerUnit at 2, unit(2) ticks unitByInch: and the
    // other three stay unticked, since their values differ.
    const auto unit = [](int value) {
        return [value](const S& s) { return menuTickedIf(true, s.rulerUnit == value); };
    };
    const auto arrange = [](const S& s) { return menuEnabledIf(s.pageWindowOpen && !s.pagesAsTabs); };
    // Requires folderReference, the same flag that ticks displayFolderReference:, so these items
    // are enabled only while that one is ticked.
    const auto folderList = [](const S& s) { return menuEnabledIf(!s.modal && s.folderReference && s.hasPaletteManager); };

    // Filled once, with the shared lambdas copied into it, so nothing refers to this function's
    // locals later. Some rules combine flags: with visibleGuide false and absorbGuide true,
    // stickFastGuideLine: is disabled and also unticked. In testMode rasterizeText: needs only a
    // book, otherwise a key page window and textForAllPage.
    static const QHash<QString, MainMenuRule> rules = {
        // Application menu.
        {QStringLiteral("showAbout:"), free},
        {QStringLiteral("openPreferneces:"), [](const S& s) { return menuEnabledIf(!s.modal && s.hasPreferences); }},
        {QStringLiteral("checkUpdate:"), [](const S& s) { return menuEnabledIf(!s.modal && s.hasUpdates); }},
        {QStringLiteral("hide:"), always},
        {QStringLiteral("terminate:"), always},
        // File menu.
        {QStringLiteral("createNewProject:"), free},
        {QStringLiteral("createNewProjectByOrganizer:"),
         [](const S& s) { return menuEnabledIf(!s.modal && s.hasOrganizer); }},
        {QStringLiteral("createNewProjectByAutolayout:"),
         [](const S& s) { return menuEnabledIf(!s.modal && s.hasAutolayout); }},
        {QStringLiteral("openProject:"), free},
        {QStringLiteral("openProjectHistory:"), free},
        {QStringLiteral("saveProject:"),
         [](const S& s) { return menuEnabledIf(s.edited && !s.modal && !s.twoStageOrganizer && !s.autolayoutOpen); }},
        {QStringLiteral("saveProjectAsOtherName:"), saveAs},
        {QStringLiteral("saveTemplateProject:"), saveAs},
        {QStringLiteral("closeProject:"), bookFree},
        {QStringLiteral("openBookProperty:"), bookFree},
        {QStringLiteral("openBookPropertyForAuto:"), bookFree},
        // Document menu.
        {QStringLiteral("showRuler:"), [](const S& s) { return menuTickedIf(true, s.visibleRuler); }},
        {QStringLiteral("showGuideLine:"), [](const S& s) { return menuTickedIf(true, s.visibleGuide); }},
        {QStringLiteral("stickFastGuideLine:"),
         [](const S& s) { return menuTickedIf(s.visibleGuide, s.visibleGuide && s.absorbGuide); }},
        {QStringLiteral("showSmartGuide:"), [](const S& s) { return menuTickedIf(true, s.visibleSmartGuide); }},
        {QStringLiteral("unitOfRuler:"), always},
        {QStringLiteral("unitByInch:"), unit(2)},
        {QStringLiteral("unitByMM:"), unit(1)},
        {QStringLiteral("unitByPixel:"), unit(3)},
        {QStringLiteral("unitByPercent:"), unit(4)},
        {QStringLiteral("magRatio:"), pageKey},
        // The zoom items follow their submenu's item.
        {QStringLiteral("magFit:"), pageKey},
        {QStringLiteral("magInput:"), pageKey},
        {QStringLiteral("selectScaleMenuItem:"), pageKey},
        {QStringLiteral("rasterizeText:"),
         [](const S& s) { return menuEnabledIf(s.testMode ? s.book : s.pageWindowKey && s.textForAllPage); }},
        {QStringLiteral("rasterizePageText:"), [](const S& s) { return menuEnabledIf(s.pageWindowKey && s.keyPageHasText); }},
        {QStringLiteral("rasterizeAllPages:"), bookRead},
        {QStringLiteral("export:"), bookFree},
        {QStringLiteral("exportAsData:"), pageKey},
        {QStringLiteral("exportJpegText:"), pageKey},
        {QStringLiteral("exportAsJPEG:"), pageKey},
        {QStringLiteral("exportAsJPEGLow:"), pageKey},
        {QStringLiteral("exportAllPageJpegText:"), bookRead},
        {QStringLiteral("exportAllPageAsJPEG:"), [](const S& s) { return menuEnabledIf(s.book); }},
        {QStringLiteral("exportAllPageAsJPEGLow:"), [](const S& s) { return menuEnabledIf(s.book); }},
        {QStringLiteral("exportPdf:"), [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.hasPdfOutput); }},
        {QStringLiteral("replace:"), bookFree},
        {QStringLiteral("replaceByData:"), pageKey},
        {QStringLiteral("replaceByJPEG:"), pageKey},
        {QStringLiteral("replaceAllPageByJPEG:"), bookRead},
        {QStringLiteral("saveAsPageTemplate:"), pageKey},
        {QStringLiteral("saveAsBox:"), pageKey},
        {QStringLiteral("saveAsGuideLine:"), pageKey},
        {QStringLiteral("autoFittingOfImageSize:"), [](const S& s) { return menuTickedIf(true, s.autoFitting); }},
        // Tool menu.
        {QStringLiteral("preview:"),
         [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.somePageRead && s.hasPreview); }},
        {QStringLiteral("makePDF:"),
         [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.allRead && s.hasOutputGuidance); }},
        {QStringLiteral("convertBookType:"), bookFreeRead},
        {QStringLiteral("displayMargin:"), [](const S& s) { return menuTickedIf(s.book && !s.modal, s.displayMargin); }},
        {QStringLiteral("organizerEdit:"),
         [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.allRead && s.hasOrganizer); }},
        {QStringLiteral("autolayoutEdit:"),
         [](const S& s) { return menuEnabledIf(s.book && !s.modal && s.allRead && s.hasAutolayout); }},
        {QStringLiteral("displayDescription:"),
         [](const S& s) { return menuTickedIf(s.book && !s.modal, s.drawDescription); }},
        {QStringLiteral("linkImageList:"),
         [](const S& s) { return menuEnabledIf(!s.modal && s.linkedImages && s.hasLinkImageList); }},
        {QStringLiteral("showUserInfo:"), free},
        {QStringLiteral("showOption:"), free},
        // Window menu.
        {QStringLiteral("unitDocumentWindow:"), free},
        {QStringLiteral("showTab:"), [](const S& s) { return menuTickedIf(true, s.pagesAsTabs); }},
        {QStringLiteral("showArrange:"), arrange},
        {QStringLiteral("showStack:"), arrange},
        {QStringLiteral("allClose:"), [](const S& s) { return menuEnabledIf(s.pageWindowOpen); }},
        {QStringLiteral("openPage:"), free},
        {QStringLiteral("toolButton:"), [](const S& s) { return menuTickedIf(true, s.toolPaletteVisible); }},
        {QStringLiteral("align:"), [](const S& s) { return menuTickedIf(true, s.alignPaletteVisible); }},
        {QStringLiteral("displayFolderReference:"), [](const S& s) { return menuTickedIf(!s.modal, s.folderReference); }},
        {QStringLiteral("createNewFolderReference:"), folderList},
        {QStringLiteral("folderPath:"), folderList},
        {QStringLiteral("paletteFix:"), [](const S& s) { return menuTickedIf(!s.modal, s.paletteFixed); }},
        {QStringLiteral("paletteSave:"), free},
        {QStringLiteral("paletteReturn:"), [](const S& s) { return menuEnabledIf(!s.modal && s.paletteLayoutReturnable); }},
        {QStringLiteral("paletteInit:"), free},
        // Help menu.
        {QStringLiteral("showOnlineHelp:"), always},
        {QStringLiteral("showVuzavuzodGlobalSite:"), always},
    };
    return rules;
}

} // namespace

// Gives an empty optional for an action that is not a palette tab, since 0 is a real type here
// (box:) and could not serve as "not found".
std::optional<int> paletteTabType(const QString& action)
{
    const auto found = paletteTabTypes().constFind(action);
    if (found == paletteTabTypes().constEnd())
        return std::nullopt;
    return *found;
}

MenuItemValidation validateMenuItem(const QString& action, const MenuSnapshot& state)
{
    // An action found in neither table keeps the default values of this object, apart from the
    // busy override below.
    MenuItemValidation validation;
    // Tests whether a type is present, not its value, so box: with type 0 still takes this branch.
    if (const std::optional<int> type = paletteTabType(action)) {
        // The tick follows openPaletteTabs even when there is no palette manager and the item is
        // disabled.
        validation = menuTickedIf(state.hasPaletteManager, state.openPaletteTabs.contains(*type));
    } else {
        const auto rule = mainMenuRules().constFind(action);
        if (rule != mainMenuRules().constEnd())
            validation = (*rule)(state);
    }
    // The autolayout's photo-list worker must not be raced by anything the menu starts.
    if (state.autolayoutBusy)
        validation.enabled = false;
    // The busy override clears only enabled, so a ticked item keeps its tick while it is disabled.
    return validation;
}

// Reads LEVELCNT, then LEVEL0 up to LEVEL(count-1), keeping the settings' order. With a count of 4
// and the values "-1", "50", missing and "0", the menu gets Fit, Level "50" and Input.
QList<ZoomMenuEntry> zoomMenuEntries(const TKRSystemSettings& settings)
{
    const QString section = QStringLiteral("ZOOMLEVEL");
    const int count = foundation::intValue(settings.value(section, QStringLiteral("LEVELCNT")));
    // Without a positive count the menu still offers fitting and typed input.
    if (count <= 0)
        return {{ZoomMenuEntry::Fit, {}}, {ZoomMenuEntry::Input, {}}};
    QList<ZoomMenuEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString level = settings.value(section, QStringLiteral("LEVEL%1").arg(i));
        // A count above the levels present lists those present.
        if (level.isNull())
            continue;
        // The two markers are matched as exact text before any number is parsed, because neither
        // would pass the positive check that ordinary levels need. Other values that are not above
        // zero are dropped.
        if (level == QLatin1String("-1"))
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Fit, {}});
        else if (level == QLatin1String("0"))
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Input, {}});
        else if (foundation::floatValue(level) > 0)
            entries.append(ZoomMenuEntry{ZoomMenuEntry::Level, level});
    }
    return entries;
}

// Converts a percentage to a factor, so 150 becomes 1.5. The result is not limited to the page
// zoom range, unlike scaleOfZoomInput.
float scaleOfZoomTitle(const QString& title) { return foundation::floatValue(title) / 100.0f; }

float scaleOfZoomInput(float percent)
{
    // Divides before comparing because the limits are scale factors, not percentages. A value
    // outside them becomes the nearer limit instead of being rejected.
    const float scale = percent / 100.0f;
    if (scale < kMinPageZoom)
        return kMinPageZoom;
    if (scale > kMaxPageZoom)
        return kMaxPageZoom;
    return scale;
}

} // namespace app

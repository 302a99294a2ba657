#include "app/ApplicationServices.h"

#include "app/services/AppPaletteServices.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "autolayout/AutolayoutChoiceDialogs.h"
#include "autolayout/TKRSelectLayoutBoxWindowController.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "editors/AppMenuWindow.h"

namespace app {

namespace {

TKRDocument::Environment documentEnvironment(TKRAppllicationDelegate& delegate)
{
    TKRDocument::Environment environment;
    environment.album = [&delegate] { return delegate.getAlbumObject(); };
    environment.releaseAlbum = [&delegate] { delegate.setAlbumObject(nullptr); };
    environment.propertyWindowFrame = []() -> std::optional<QRectF> {
        const AppPropertyWindowServices* property = AppPropertyWindowServices::instance();
        return property ? property->frame() : std::nullopt;
    };
    environment.paletteFrames = [&delegate] {
        QList<QRectF> frames;
        if (const AppPaletteServices* palettes = delegate.dockingManager())
            frames = palettes->getWndPosArray();
        if (const ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance(); tools && tools->isVisible())
            frames.append(tools->frame());
        if (const TKRAlignButtonsPanel* align = TKRAlignButtonsPanel::existingInstance(); align && align->isVisible())
            frames.append(align->frame());
        return frames;
    };
    environment.freeDisplaySpace = [&delegate] { return delegate.freeDisplaySpaceFrame(); };
    environment.setDragCursor = [&delegate](int type) { delegate.setCursor(type); };
    return environment;
}

PropertyWindowShell::Commands propertyWindowCommands(MainMenu& mainMenu)
{
    PropertyWindowShell::Commands commands;
    commands.addMainMenus = [&mainMenu](QMenuBar& bar) { mainMenu.addMenusTo(bar); };
    return commands;
}

// Every slot is installed by this object, or by the one object that
// implements it while that exists: the property window
// (CanvasEditorsServices), the tool palette (ObjectsToolPaletteServices), the
// open book (ObjectsAlbumServices) and the caller (platform::UiServices).
// None is left to a stand-in.

// Calls that are answered by their interface's default although their slot is
// installed (listed for people; the slot test cannot see them):
// - PageWindowShell: none.
// The project flows' groups have no defaults: ProjectFlowShell answers every
// call (its setOrgMainMenu does nothing on purpose: the organizer window
// carries its own menu bar).

} // namespace

ApplicationServices::ApplicationServices(TKRAppllicationDelegate& delegate)
    : m_templateCache(delegate.boxTemplateCache())
    , m_delegateServices(delegate)
    , m_projectFlows(delegate)
    , m_projectCommands(delegate)
    , m_dockingPalettes(delegate)
    // The property window itself is made when the launch first shows it; it
    // then answers the canvas's editor services too.
    , m_mainMenu(delegate, m_projectCommands)
    , m_propertyWindow(propertyWindowCommands(m_mainMenu))
    , m_preferences(delegate)
    , m_pirolex(delegate)
    , m_pdfOutput(delegate)
    , m_organizer(m_mainMenu, m_projectCommands)
    , m_autolayout(m_mainMenu, delegate)
    , m_outputGuidance(delegate)
    , m_preview(m_dockingPalettes.dockingManager())
    , m_choiceWindowsHook([] { return std::make_unique<autolayout::AutolayoutChoiceDialogs>(); })
    , m_documentEnvironmentHook(documentEnvironment(delegate))
    , m_layoutBoxChooserHook(TKRSelectLayoutBoxWindowController::factory())
{
    m_projectFlows.setDockingManager(&m_dockingPalettes.dockingManager());
}

ApplicationServices::~ApplicationServices()
{
    // The page windows end while every service they call is still installed.
    TKRDocument::closeDocument();
}

ApplicationServices::PropertyWindowEnd::~PropertyWindowEnd() { delete shell.window(); }

} // namespace app

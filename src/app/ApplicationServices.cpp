#include "app/ApplicationServices.h"

#include "app/AppPaletteServices.h"
#include "app/TKRAppllicationDelegate.h"
#include "app/TKRDocument.h"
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
// - ProjectFlowShell: none (its setOrgMainMenu is an empty override of its own:
//   the organizer window carries its own menu bar).
// - PageWindowShell: none.

} // namespace

ApplicationServices::ApplicationServices(TKRAppllicationDelegate& delegate)
    : m_delegateServices(delegate)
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
{
    AppDelegateServices::install(&m_delegateServices);
    ProjectBookIndexServices::install(&m_bookIndex);
    BookTaskServices::install(&m_bookTasks);
    BookProjectServices::install(&m_projectTasks);
    ProjectOrganizerServices::install(&m_organizerPhotos);
    AppAlbumServices::install(&m_albumEdits);
    AppTemplateCacheServices::install(&delegate.boxTemplateCache());
    PalettesTemplateCacheServices::install(&delegate.boxTemplateCache());
    ProjectFlowServices::install(&m_projectFlows);
    AppProjectServices::install(&m_projectCommands);
    AppToolPaletteServices::install(&m_toolPalettes);
    AppPaletteServices::install(&m_dockingPalettes);
    PalettesShellServices::install(&m_dockingPalettes);
    BookPaletteServices::install(&m_dockingPalettes.dockingManager());
    CanvasShellServices::install(&m_canvasShell);
    AppDocumentServices::install(&m_canvasShell);
    BookShellServices::install(&m_canvasShell);
    BookCanvasServices::install(&m_bookCanvas);
    AppPropertyWindowServices::install(&m_propertyWindow);
    AppShellWindowServices::install(&m_shellWindows);
    AppUpdateServices::install(&m_updateChecks);
    AppPreferencesServices::install(&m_preferences);
    AppMenuServices::install(&m_mainMenu);
    AppPirolexServices::install(&m_pirolex);
    AppOrganizerServices::install(&m_organizer);
    AppAutolayoutServices::install(&m_autolayout);
    AutolayoutShellServices::install(&m_autolayout);
    OrganizerAutolayoutServices::install(&m_organizerAutolayout);
    TKRAutolayoutChoiceWindows::setFactory([] { return std::make_unique<autolayout::AutolayoutChoiceDialogs>(); });
    OutputShellServices::install(&m_pdfOutput);
    AppPdfOutputServices::install(&m_pdfOutput);
    AppOutputGuidanceServices::install(&m_outputGuidance);
    OutputGuidanceServices::install(&m_outputGuidance);
    AppPreviewServices::install(&m_preview);
    AppSimplePreviewServices::install(&m_simplePreview);
    BookOutputServices::install(&m_jpegExport);
    CanvasOutputServices::install(&m_materialOutput);
    PalettesProofServices::install(&m_proofLinks);
    TKRDocument::setEnvironment(documentEnvironment(delegate));
    TKRAutolayoutLayoutBoxChooser::setFactory(TKRSelectLayoutBoxWindowController::factory());
    m_projectFlows.setDockingManager(&m_dockingPalettes.dockingManager());
}

ApplicationServices::~ApplicationServices()
{
    TKRDocument::closeDocument();
    TKRDocument::setEnvironment({});
    TKRAutolayoutLayoutBoxChooser::setFactory({});
    PalettesProofServices::install(nullptr);
    CanvasOutputServices::install(nullptr);
    BookOutputServices::install(nullptr);
    AppSimplePreviewServices::install(nullptr);
    AppPreviewServices::install(nullptr);
    OutputGuidanceServices::install(nullptr);
    AppOutputGuidanceServices::install(nullptr);
    AppPdfOutputServices::install(nullptr);
    OutputShellServices::install(nullptr);
    AppUpdateServices::install(nullptr);
    AppPreferencesServices::install(nullptr);
    AppMenuServices::install(nullptr);
    AppPirolexServices::install(nullptr);
    AutolayoutShellServices::install(nullptr);
    AppAutolayoutServices::install(nullptr);
    TKRAutolayoutChoiceWindows::setFactory({});
    OrganizerAutolayoutServices::install(nullptr);
    AppOrganizerServices::install(nullptr);
    AppShellWindowServices::install(nullptr);
    AppPropertyWindowServices::install(nullptr);
    delete m_propertyWindow.window();
    BookCanvasServices::install(nullptr);
    BookShellServices::install(nullptr);
    AppDocumentServices::install(nullptr);
    CanvasShellServices::install(nullptr);
    BookPaletteServices::install(nullptr);
    PalettesShellServices::install(nullptr);
    AppPaletteServices::install(nullptr);
    AppToolPaletteServices::install(nullptr);
    AppProjectServices::install(nullptr);
    ProjectFlowServices::install(nullptr);
    PalettesTemplateCacheServices::install(nullptr);
    AppTemplateCacheServices::install(nullptr);
    AppAlbumServices::install(nullptr);
    ProjectOrganizerServices::install(nullptr);
    BookProjectServices::install(nullptr);
    BookTaskServices::install(nullptr);
    ProjectBookIndexServices::install(nullptr);
    AppDelegateServices::install(nullptr);
}

} // namespace app

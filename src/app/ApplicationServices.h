#pragma once

#include "app/windows/AlbumEdits.h"
#include "app/windows/AlbumOrganizerPhotos.h"
#include "app/AutolayoutShell.h"
#include "app/windows/BoxTemplateCache.h"
#include "app/DelegateServices.h"
#include "app/windows/DockingPalettes.h"
#include "app/windows/FloatingToolPalettes.h"
#include "app/windows/MainMenu.h"
#include "app/OrganizerAutolayoutShell.h"
#include "app/OrganizerShell.h"
#include "app/OutputGuidanceShell.h"
#include "app/PageWindowShell.h"
#include "app/PdfOutputShell.h"
#include "app/PreferencesShell.h"
#include "app/PreviewShell.h"
#include "app/PirolexShell.h"
#include "app/windows/ProjectCommands.h"
#include "app/ProjectFlowShell.h"
#include "app/PropertyWindowShell.h"
#include "app/ShellWindows.h"
#include "app/SimplePreviewShell.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/UpdateChecks.h"
#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/TKRAutolayoutLayoutBoxChooser.h"
#include "canvas/BookCanvasService.h"
#include "catalogue/BookIndexService.h"
#include "model/book/ui/QtBookTaskServices.h"
#include "output/JpegExportOutput.h"
#include "output/MaterialOutputWindows.h"
#include "project/ui/ProjectTaskServices.h"
#include "server/ProofLinkServices.h"


class TKRAppllicationDelegate;

namespace app {

// Every service the application answers for the layers below, made over the
// delegate and installed for as long as this object lives: the book index, the
// book's and the project's tasks, the project flows and commands, the page
// windows and their document, the canvas, the tool palettes, the property
// window with the main menu and the launch's small windows. Alerts and panels (platform::UiServices) are the
// caller's, so that tests can script them.
class ApplicationServices {
public:
    explicit ApplicationServices(TKRAppllicationDelegate& delegate);
    // Closes the document and its page windows, then uninstalls everything in
    // the reverse order of installing.
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    PropertyWindowShell& propertyWindow() { return m_propertyWindow; }
    MainMenu& mainMenu() { return m_mainMenu; }
    DockingPalettes& dockingPalettes() { return m_dockingPalettes; }

private:
    // Deletes the property window once its slot is empty, while the canvas's
    // slots still answer the window's last calls.
    struct PropertyWindowEnd {
        PropertyWindowShell& shell;
        ~PropertyWindowEnd();
    };

    // The delegate's, answering two slots.
    BoxTemplateCache& m_templateCache;
    DelegateServices m_delegateServices;
    catalogue::BookIndexService m_bookIndex;
    book::QtBookTaskServices m_bookTasks;
    ProjectTaskServices m_projectTasks;
    AlbumOrganizerPhotos m_organizerPhotos;
    AlbumEdits m_albumEdits;
    ProjectFlowShell m_projectFlows;
    ProjectCommands m_projectCommands;
    FloatingToolPalettes m_toolPalettes;
    DockingPalettes m_dockingPalettes;
    PageWindowShell m_canvasShell;
    canvas::BookCanvasService m_bookCanvas;
    MainMenu m_mainMenu;
    PropertyWindowShell m_propertyWindow;
    ShellWindows m_shellWindows;
    UpdateChecks m_updateChecks;
    PreferencesShell m_preferences;
    PirolexShell m_pirolex;
    PdfOutputShell m_pdfOutput;
    OrganizerShell m_organizer;
    AutolayoutShell m_autolayout;
    OrganizerAutolayoutShell m_organizerAutolayout;
    OutputGuidanceShell m_outputGuidance;
    PreviewShell m_preview;
    SimplePreviewShell m_simplePreview;
    output::JpegExportOutput m_jpegExport;
    output::MaterialOutputWindows m_materialOutput;
    server::ProofLinkServices m_proofLinks;

    // Every slot and hook is installed by one member, in this order, once the
    // services above exist; the members' destruction uninstalls them in reverse
    // before any service ends. A hook's value is made in the constructor.
    AppDelegateServices::Scoped m_appDelegateSlot{&m_delegateServices};
    ProjectBookIndexServices::Scoped m_projectBookIndexSlot{&m_bookIndex};
    BookTaskServices::Scoped m_bookTaskSlot{&m_bookTasks};
    BookProjectServices::Scoped m_bookProjectSlot{&m_projectTasks};
    ProjectOrganizerServices::Scoped m_projectOrganizerSlot{&m_organizerPhotos};
    AppAlbumServices::Scoped m_appAlbumSlot{&m_albumEdits};
    AppTemplateCacheServices::Scoped m_appTemplateCacheSlot{&m_templateCache};
    PalettesTemplateCacheServices::Scoped m_palettesTemplateCacheSlot{&m_templateCache};
    ProjectFlowBookServices::Scoped m_projectFlowBookSlot{&m_projectFlows};
    ProjectFlowPanelServices::Scoped m_projectFlowPanelSlot{&m_projectFlows};
    ProjectFlowCatalogueServices::Scoped m_projectFlowCatalogueSlot{&m_projectFlows};
    ProjectFlowPaletteServices::Scoped m_projectFlowPaletteSlot{&m_projectFlows};
    ProjectFlowOrganizerServices::Scoped m_projectFlowOrganizerSlot{&m_projectFlows};
    ProjectFlowAutolayoutServices::Scoped m_projectFlowAutolayoutSlot{&m_projectFlows};
    AppProjectServices::Scoped m_appProjectSlot{&m_projectCommands};
    AppToolPaletteServices::Scoped m_appToolPaletteSlot{&m_toolPalettes};
    AppPaletteServices::Scoped m_appPaletteSlot{&m_dockingPalettes};
    PalettesShellServices::Scoped m_palettesShellSlot{&m_dockingPalettes};
    BookPaletteServices::Scoped m_bookPaletteSlot{&m_dockingPalettes.dockingManager()};
    CanvasShellServices::Scoped m_canvasShellSlot{&m_canvasShell};
    AppDocumentServices::Scoped m_appDocumentSlot{&m_canvasShell};
    BookShellServices::Scoped m_bookShellSlot{&m_canvasShell};
    BookCanvasServices::Scoped m_bookCanvasSlot{&m_bookCanvas};
    PropertyWindowEnd m_propertyWindowEnd{m_propertyWindow};
    AppPropertyWindowServices::Scoped m_appPropertyWindowSlot{&m_propertyWindow};
    AppShellWindowServices::Scoped m_appShellWindowSlot{&m_shellWindows};
    AppUpdateServices::Scoped m_appUpdateSlot{&m_updateChecks};
    AppPreferencesServices::Scoped m_appPreferencesSlot{&m_preferences};
    AppMenuServices::Scoped m_appMenuSlot{&m_mainMenu};
    AppPirolexServices::Scoped m_appPirolexSlot{&m_pirolex};
    AppOrganizerServices::Scoped m_appOrganizerSlot{&m_organizer};
    AppAutolayoutServices::Scoped m_appAutolayoutSlot{&m_autolayout};
    AutolayoutShellServices::Scoped m_autolayoutShellSlot{&m_autolayout};
    OrganizerAutolayoutServices::Scoped m_organizerAutolayoutSlot{&m_organizerAutolayout};
    TKRAutolayoutChoiceWindows::FactoryHook::Scoped m_choiceWindowsHook;
    OutputShellServices::Scoped m_outputShellSlot{&m_pdfOutput};
    AppPdfOutputServices::Scoped m_appPdfOutputSlot{&m_pdfOutput};
    AppOutputGuidanceServices::Scoped m_appOutputGuidanceSlot{&m_outputGuidance};
    OutputGuidanceServices::Scoped m_outputGuidanceSlot{&m_outputGuidance};
    AppPreviewServices::Scoped m_appPreviewSlot{&m_preview};
    AppSimplePreviewServices::Scoped m_appSimplePreviewSlot{&m_simplePreview};
    BookOutputServices::Scoped m_bookOutputSlot{&m_jpegExport};
    CanvasOutputServices::Scoped m_canvasOutputSlot{&m_materialOutput};
    PalettesProofServices::Scoped m_palettesProofSlot{&m_proofLinks};
    TKRDocument::EnvironmentHook::Scoped m_documentEnvironmentHook;
    TKRAutolayoutLayoutBoxChooser::FactoryHook::Scoped m_layoutBoxChooserHook;
};

} // namespace app

#pragma once

#include "app/AlbumEdits.h"
#include "app/AlbumOrganizerPhotos.h"
#include "app/AutolayoutShell.h"
#include "app/DelegateServices.h"
#include "app/DockingPalettes.h"
#include "app/FloatingToolPalettes.h"
#include "app/MainMenu.h"
#include "app/OrganizerAutolayoutShell.h"
#include "app/OrganizerShell.h"
#include "app/OutputGuidanceShell.h"
#include "app/PageWindowShell.h"
#include "app/PdfOutputShell.h"
#include "app/PreferencesShell.h"
#include "app/PreviewShell.h"
#include "app/PirolexShell.h"
#include "app/ProjectCommands.h"
#include "app/ProjectFlowShell.h"
#include "app/PropertyWindowShell.h"
#include "app/ShellWindows.h"
#include "app/SimplePreviewShell.h"
#include "app/UpdateChecks.h"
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
    // Closes the document and its page windows, then uninstalls everything.
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    PropertyWindowShell& propertyWindow() { return m_propertyWindow; }
    MainMenu& mainMenu() { return m_mainMenu; }
    DockingPalettes& dockingPalettes() { return m_dockingPalettes; }

private:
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
};

} // namespace app

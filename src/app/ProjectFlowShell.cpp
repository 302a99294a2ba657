/*
 * Answers the project flows by passing each request to whatever does the job at that moment: the
 * delegate, the current document, a palette or menu service, or a modal window made for the one
 * call. Documents, services and the organizer and autolayout windows are looked up again for each
 * request rather than kept, so a request that finds none does nothing or returns a default answer.
 * The modal choosers live on the stack and follow one order: setters, loadWindow(), late
 * adjustments, exec(), then reading the choice. Callers must be ready for default answers, because
 * a missing target is not reported as an error.
 */
#include "app/ProjectFlowShell.h"

#include "app/services/AppDocumentServices.h"
#include "app/services/AppMenuServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "app/services/AppToolPaletteServices.h"
#include "app/windows/OpenSavePanels.h"
#include "app/windows/OrganizerPageDeleteWindowController.h"
#include "app/windows/PageDeleteWindowController.h"
#include "app/windows/SelectSplitPageWindowController.h"
#include "app/windows/TKRAlertWindow.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKROpenSplitPageProjectWindow.h"
#include "app/windows/TKROpenTemplateWindowController.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "catalogue/ui/ChangeBookSelectWindowController.h"
#include "catalogue/ui/ConvertBookPIController.h"
#include "canvas/ToolButtonsPanel.h"
#include "settings/AppDelegateState.h"

namespace app {

// Only a reference is kept, so the delegate must outlive the shell. m_manager stays null until
// setDockingManager() is called.
ProjectFlowShell::ProjectFlowShell(TKRAppllicationDelegate& delegate)
    : m_delegate(delegate)
{
}

ProjectFlowShell::AlbumRef ProjectFlowShell::getAlbumObject() const { return m_delegate.getAlbumObject(); }

void ProjectFlowShell::setAlbumObject(const AlbumRef& album) { m_delegate.setAlbumObject(album); }

bool ProjectFlowShell::editedFlag() const { return m_delegate.editedFlag(); }

// ---- the document ----

void ProjectFlowShell::closeAlbumObj()
{
    // With no current document the request is dropped silently, and the void return gives the flow
    // no sign of it.
    if (TKRDocument* document = TKRDocument::currentDocument())
        document->closeAlbumObj();
}

void ProjectFlowShell::closeAlbumObjFromAutolayout()
{
    if (TKRDocument* document = TKRDocument::currentDocument())
        document->closeAlbumObjFromAutolayout();
}

void ProjectFlowShell::setHideAllWindowControllers(bool hide)
{
    // This one goes through the AppDocumentServices interface instead of TKRDocument, so it
    // depends on a registered service and not on a current document.
    if (AppDocumentServices* document = AppDocumentServices::instance())
        document->setHideAllWindowControllers(hide);
}

// Static calls, here and for the align buttons below: no document is looked up, so there is
// nothing to test for null.
void ProjectFlowShell::decideToolButtonsEnabled() { TKRDocument::decideToolButtonsEnabled(); }

void ProjectFlowShell::decideAlignButtonsEnabled() { TKRDocument::decideAlignButtonsEnabled(); }

// ---- palettes and the property window ----

void ProjectFlowShell::changeSelectMode()
{
    // existingInstance() may give null, and then the mode change is dropped. A panel shown later
    // does not learn of it from here.
    if (ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance())
        tools->changeSelectMode();
}

void ProjectFlowShell::enableButtonsInitialize()
{
    if (ToolButtonsPanel* tools = ToolButtonsPanel::existingInstance())
        tools->enableButtonsInitialize();
}

// Showing and hiding take different routes. Showing uses sharedInstance(), which returns a
// reference and needs no test; hiding goes through AppToolPaletteServices and is skipped when no
// such service is there. The align palette follows the same pattern.
void ProjectFlowShell::orderFrontToolPalette() { ToolButtonsPanel::sharedInstance().orderFront(); }

void ProjectFlowShell::orderOutToolPalette()
{
    if (AppToolPaletteServices* palettes = AppToolPaletteServices::instance())
        palettes->orderOutToolWindow();
}

void ProjectFlowShell::orderFrontAlignPalette() { TKRAlignButtonsPanel::sharedInstance().orderFront(); }

void ProjectFlowShell::orderOutAlignPalette()
{
    if (AppToolPaletteServices* palettes = AppToolPaletteServices::instance())
        palettes->orderOutAlignWindow();
}

void ProjectFlowShell::setMainMenu()
{
    if (AppMenuServices* menu = AppMenuServices::instance())
        menu->setMainMenu();
}

void ProjectFlowShell::orderFrontPropertyWindow()
{
    if (AppPropertyWindowServices* property = AppPropertyWindowServices::instance())
        property->showWindow();
}

void ProjectFlowShell::orderOutPropertyWindow()
{
    if (AppPropertyWindowServices* property = AppPropertyWindowServices::instance())
        property->orderOut();
}

void ProjectFlowShell::setHideAllDockingWindow(bool hide)
{
    // The delegate's palette service is used here, not m_manager, which serves only the page
    // choosers. Before the launch has made the palettes the pointer is null and the request is
    // lost, so the hidden state has to be requested again afterwards.
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->setHideAllDockingWindow(hide);
}

void ProjectFlowShell::setHideFolderTab(bool hide)
{
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->setHideFolderTab(hide);
}

void ProjectFlowShell::displayTab(int tabType, const QString& path, int folderIndex)
{
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->displayTab(tabType, path, folderIndex);
}

// ---- the product change ----

ProjectFlowShell::ChangeBookAnswer ProjectFlowShell::runChangeBookSelectWindow(const ChangeBookRequest& request)
{
    // A preset request takes the same before-codes as the window but settles the choice without
    // showing anything. forcingConvert plays no part in this branch; it is read only for the
    // window below.
    if (request.preset) {
        catalogue::ChangeBookSelection selection;
        selection.setBeforeCodes(request.beforeType, request.beforeSize, request.beforeColor, request.beforePage,
                                 request.beforeFinish);
        // The index is loaded after the before-codes are set and before a page number is selected
        // from it. Keep this order, as each step works on what the previous one left in the
        // selection object.
        selection.initializeAndLoadBookIndex();
        // beforePage is used twice, as a before-code and as the page number to select, so the
        // preset asks for the book's present page number. If it cannot be selected, the caller
        // gets the same default answer as after a cancelled window.
        if (!selection.selectPageNumber(request.beforePage))
            return {};
        selection.settingInfo();
        // The leading 1 is the code the window branch requires from exec(), so callers can treat a
        // preset and a confirmed window alike.
        return {1, selection.userDefaultDict(), selection.documentArray(), selection.convRuleArray()};
    }
    ChangeBookSelectWindowController window;
    window.setBeforeType(request.beforeType);
    window.setBeforeSize(request.beforeSize);
    window.setBeforeColor(request.beforeColor);
    window.setBeforePage(request.beforePage);
    window.setBeforeFinish(request.beforeFinish);
    window.setForcingConvert(request.forcingConvert);
    // Inputs go in before loading. A new setter belongs above this line, so that the window has
    // its value when it loads.
    window.loadWindow();
    // Any code other than 1 throws away what was chosen in the window and returns the default
    // answer.
    if (window.exec() != 1)
        return {};
    return {1, window.userDefaultDict(), window.documentArray(), window.convRuleArray()};
}

void ProjectFlowShell::runConvertBookTask(const ConvertBookTask& task)
{
    // The result of exec() is not passed on, so the flow cannot tell from this call how the
    // conversion window ended.
    ConvertBookPIController converter;
    converter.setAlbumObject(task.album);
    converter.setPageArray(task.pageArray);
    converter.setDeletePageArray(task.deletePageArray);
    converter.setConvRuleArray(task.convRuleArray);
    converter.setOrganizerThumnail(task.orgThumbnailInfo, task.orgSortedData);
    converter.setCutFinishMsg(task.cutFinishMsg);
    converter.loadWindow();
    // Comes between loadWindow() and exec(), so the forcing setting is applied to a loaded window
    // before the user can act on it.
    converter.updateForcingSetting();
    converter.exec();
}

std::optional<QList<qint64>> ProjectFlowShell::runPageDeleteWindow(const PageDeleteRequest& request)
{
    // The two possible outcomes must be kept apart: nullopt means the window ended with a code
    // other than 1, while a list, even an empty one, is the answer of a confirmed window.
    PageDeleteWindowController window;
    window.setNeedSelectPages(request.needSelectPages);
    window.setCanDeletePageArray(request.canDeletePageArray);
    window.setPageArray(request.pageArray);
    window.setForcingConvert(request.forcingConvert);
    // Hands on the manager from setDockingManager() as it stands; the delegate's palette service
    // is not a substitute for it.
    window.setDockingManager(m_manager);
    window.loadWindow();
    window.updateForcingSetting();
    if (window.exec() != 1)
        return std::nullopt;
    return window.checkPageArray();
}

std::optional<QList<qint64>> ProjectFlowShell::runOrganizerPageDeleteWindow(const PageDeleteRequest& request)
{
    // Differs from the plain chooser in three ways: it takes the sorted organizer data, gets no
    // docking manager, and finishes its set-up with updateCancelBtnState() instead of
    // updateForcingSetting(). The nullopt rule is the same.
    OrganizerPageDeleteWindowController window;
    window.setNeedSelectPages(request.needSelectPages);
    window.setCanDeletePageArray(request.canDeletePageArray);
    window.setPageArray(request.pageArray);
    window.setSortedOrgData(request.sortedOrgData);
    window.setForcingConvert(request.forcingConvert);
    window.loadWindow();
    window.updateCancelBtnState();
    if (window.exec() != 1)
        return std::nullopt;
    return window.checkPageArray();
}

// ---- the organizer and autolayout windows ----

bool ProjectFlowShell::isOrgWindowOpen() const { return m_delegate.orgWindowController() != nullptr; }

ProjectFlowShell::AlbumRef ProjectFlowShell::orgAlbumObject() const
{
    // Without an organizer the answer is a default AlbumRef. A caller that must tell a missing
    // window from a window without a book has to ask isOrgWindowOpen().
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer ? organizer->albumObject() : AlbumRef();
}

bool ProjectFlowShell::orgIsDisplayAutolayout() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    // The && stops at a null pointer, so a missing organizer reads as false. A false answer
    // therefore does not show that a window exists; the three queries below behave alike.
    return organizer && organizer->isDisplayAutolayout();
}

bool ProjectFlowShell::orgIsOpenTemplateFlag() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer && organizer->isOpenTemplateFlag();
}

bool ProjectFlowShell::orgIsEdited() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer && organizer->isEdited();
}

bool ProjectFlowShell::orgIsOtherAlbumOpen() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer && organizer->isOtherAlbumOpen();
}

QVariantMap ProjectFlowShell::orgWindowInfoDic() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer ? organizer->windowInfoDic() : QVariantMap();
}

QList<ProjectFlowShell::OrganizerDataList> ProjectFlowShell::orgSortedOrganizerData() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer ? organizer->sortedOrganizerData() : QList<OrganizerDataList>();
}

QVariantList ProjectFlowShell::orgCurrentThumbnailInfo() const
{
    const AppOrganizerServices::Window* organizer = m_delegate.orgWindowController();
    return organizer ? organizer->currentThumbnailInfo() : QVariantList();
}

void ProjectFlowShell::orgSetEditedWithPageViewCtrl()
{
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->setEditedWithPageViewCtrl();
}

void ProjectFlowShell::orgCancelEdited()
{
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->cancelEdited();
}

void ProjectFlowShell::orgSetAlbumObject(const AlbumRef& album)
{
    // Changes the organizer's book only. The delegate's open book is set separately through
    // setAlbumObject(), so a flow that replaces both needs both calls.
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->setAlbumObject(album);
}

void ProjectFlowShell::orgUpdateAlbumInfo()
{
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->updateAlbumInfo();
}

void ProjectFlowShell::orgShowWindow()
{
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->showWindow();
}

void ProjectFlowShell::closeOrgWindow()
{
    // Only asks the window to close. isOrgWindowOpen() tests whether the delegate holds a
    // controller, not whether a window is visible, so a hidden window that is still held counts as
    // open.
    if (AppOrganizerServices::Window* organizer = m_delegate.orgWindowController())
        organizer->close();
}

// The delegate owns the controller, so a pointer fetched before this call must not be used after
// it. That is why the methods here fetch the pointer anew each time.
void ProjectFlowShell::releaseOrgWindowController() { m_delegate.releaseOrgWindowController(); }

bool ProjectFlowShell::isAutolayoutWindowOpen() const { return m_delegate.autolayoutWindowController() != nullptr; }

namespace {

// What the delegate's autolayout window answers; the fallback without one.
template <class Answer>
Answer askAutolayoutWindow(const TKRAppllicationDelegate& delegate,
                           Answer (AppAutolayoutServices::Window::*query)() const, Answer fallback = {})
{
    // Answer is deduced from the query's return type, so a caller that names no fallback gets a
    // value-initialized Answer, such as an empty map.
    const AppAutolayoutServices::Window* window = delegate.autolayoutWindowController();
    return window ? (window->*query)() : fallback;
}

} // namespace

ProjectFlowShell::AlbumRef ProjectFlowShell::autolayoutAlbumObject() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::albumObject);
}

ProjectFlowShell::AlbumRef ProjectFlowShell::autolayoutOldAlbumObject() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::oldAlbumObject);
}

QVariantMap ProjectFlowShell::autolayoutOldBookDict() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::oldBookDict);
}

bool ProjectFlowShell::autolayoutIsRestoreAlbum() const
{
    // The explicit false equals what the default {} would give for a bool; it just makes the
    // answer without a window visible at the call.
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::isRestoreAlbum, false);
}

std::optional<QString> ProjectFlowShell::autolayoutConvertedPageCodeKey() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::convertedPageCodeKey);
}

bool ProjectFlowShell::autolayoutIsEdited() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::isEdited, false);
}

bool ProjectFlowShell::autolayoutIsOtherAlbumOpen() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::isOtherAlbumOpen, false);
}

QVariantMap ProjectFlowShell::autolayoutWindowInfoDic() const
{
    return askAutolayoutWindow(m_delegate, &AppAutolayoutServices::Window::windowInfoDic);
}

void ProjectFlowShell::releaseAutolayoutWindowController() { m_delegate.releaseAutolayoutWindowController(); }

// ---- file panels ----

std::optional<BookShellServices::SaveChoice>
ProjectFlowShell::savePanelOfSelectSaveType(int kind, const QString& defaultFileName, const QStringList& fileNameArray)
{
    // Built for this one call from the delegate's state and present book, so the panel works with
    // the book open now and not with an earlier one.
    OpenSavePanels panels(m_delegate.state(), m_delegate.getAlbumObject());
    return panels.savePanelOfSelectSaveType(kind, defaultFileName, fileNameArray);
}

std::optional<ProjectFlowShell::TemplateSaveChoice> ProjectFlowShell::savePanelOfTemplate(const QString& defaultPath)
{
    OpenSavePanels panels(m_delegate.state(), m_delegate.getAlbumObject());
    return panels.savePanelOfTemplate(defaultPath);
}

ProjectFlowShell::AlertWindowAnswer ProjectFlowShell::runAlertWindow(int preset, bool checkBoxState)
{
    TKRAlertWindow window;
    window.setPresetControll(preset, true);
    window.setCheckboxButton(checkBoxState);
    // The checkbox is read after exec() and returned with every result code, so it comes back even
    // when the alert was declined. Callers must look at the result before acting on the box.
    const int result = window.exec();
    return {result, window.checkboxButton()};
}

void ProjectFlowShell::setOpenedBookHistory(const QString& path) { m_delegate.setOpenedBookHistory(path); }

void ProjectFlowShell::updateFolderTab()
{
    if (AppPaletteServices* palettes = m_delegate.dockingManager())
        palettes->updateFolderTab();
}

void ProjectFlowShell::linkImageList()
{
    if (AppMenuServices* menu = AppMenuServices::instance())
        menu->linkImageList();
}

int ProjectFlowShell::runOpenTemplateWindow()
{
    // The code is passed on unchanged; the calling flow does the branching and opens the display.
    TKROpenTemplateWindowController window;
    return window.exec();
}

int ProjectFlowShell::runOpenSplitPageProjectWindow()
{
    // This window only tells all pages from some. Which pages to read is asked separately, in
    // runSelectSplitPageWindow().
    TKROpenSplitPageProjectWindow window;
    return window.exec();
}

std::optional<QList<qint64>> ProjectFlowShell::runSelectSplitPageWindow(const PageList& pages)
{
    SelectSplitPageWindowController window;
    window.setPageArray(pages);
    window.setDockingManager(m_manager);
    window.loadWindow();
    // As in the deletion choosers, nullopt is a window that was not confirmed and must not be read
    // as an empty selection.
    if (window.exec() != 1)
        return std::nullopt;
    return window.checkPageArray();
}

} // namespace app

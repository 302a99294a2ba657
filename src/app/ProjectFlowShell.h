#pragma once

#include "project/ui/ProjectFlowServices.h"

class DockingManager;
class TKRAppllicationDelegate;

namespace app {

// What the project flows ask of the application, answered by the delegate's
// book, the document that shows it, the floating palettes, the property window
// and the organizer and autolayout window controllers the delegate holds, and
// the windows of the product change and of the page-split opening.
class ProjectFlowShell : public ProjectFlowAllServices {
public:
    explicit ProjectFlowShell(TKRAppllicationDelegate& delegate);

    // The run's palette manager, whose page names label the page choosers.
    void setDockingManager(DockingManager* manager) { m_manager = manager; }

    AlbumRef getAlbumObject() const override;
    void setAlbumObject(const AlbumRef& album) override;
    bool editedFlag() const override;

    void closeAlbumObj() override;
    void closeAlbumObjFromAutolayout() override;
    void setHideAllWindowControllers(bool hide) override;
    void decideToolButtonsEnabled() override;
    void decideAlignButtonsEnabled() override;

    void changeSelectMode() override;
    void enableButtonsInitialize() override;
    void orderFrontToolPalette() override;
    void orderOutToolPalette() override;
    void orderFrontAlignPalette() override;
    void orderOutAlignPalette() override;

    // The main menu in the menu row again.
    void setMainMenu() override;
    // Every window here carries its own menu row. The organizer's comes back
    // with its window (orgShowWindow follows), its items going through the
    // main menu since the window was made; the main menu's row is the
    // property window's, which stays ordered out. Nothing is left to install.
    void setOrgMainMenu() override {}
    void orderFrontPropertyWindow() override;
    void orderOutPropertyWindow() override;

    void setHideAllDockingWindow(bool hide) override;
    void setHideFolderTab(bool hide) override;
    void displayTab(int tabType, const QString& path, int folderIndex) override;

    // The organizer window's book, display and records; without a window the base's answers.
    bool isOrgWindowOpen() const override;
    AlbumRef orgAlbumObject() const override;
    bool orgIsDisplayAutolayout() const override;
    bool orgIsOpenTemplateFlag() const override;
    bool orgIsEdited() const override;
    bool orgIsOtherAlbumOpen() const override;
    QVariantMap orgWindowInfoDic() const override;
    QList<OrganizerDataList> orgSortedOrganizerData() const override;
    QVariantList orgCurrentThumbnailInfo() const override;
    void orgSetAlbumObject(const AlbumRef& album) override;
    void orgUpdateAlbumInfo() override;
    void orgSetEditedWithPageViewCtrl() override;
    void orgCancelEdited() override;
    void orgShowWindow() override;
    void closeOrgWindow() override;
    void releaseOrgWindowController() override;
    // The product window, run modally; a preset request runs its choice without a window.
    ChangeBookAnswer runChangeBookSelectWindow(const ChangeBookRequest& request) override;
    void runConvertBookTask(const ConvertBookTask& task) override;
    // The page-deletion chooser over the shown pages; the ticked positions ascending.
    std::optional<QList<qint64>> runPageDeleteWindow(const PageDeleteRequest& request) override;
    // The same while the organizer is open, with its photos on the pages.
    std::optional<QList<qint64>> runOrganizerPageDeleteWindow(const PageDeleteRequest& request) override;

    bool isAutolayoutWindowOpen() const override;
    AlbumRef autolayoutAlbumObject() const override;
    AlbumRef autolayoutOldAlbumObject() const override;
    QVariantMap autolayoutOldBookDict() const override;
    bool autolayoutIsRestoreAlbum() const override;
    std::optional<QString> autolayoutConvertedPageCodeKey() const override;
    bool autolayoutIsEdited() const override;
    bool autolayoutIsOtherAlbumOpen() const override;
    QVariantMap autolayoutWindowInfoDic() const override;
    void releaseAutolayoutWindowController() override;

    // The file panels and the same-folder warning of the save flows.
    std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int kind, const QString& defaultFileName,
                                                                           const QStringList& fileNameArray) override;
    std::optional<TemplateSaveChoice> savePanelOfTemplate(const QString& defaultPath) override;
    AlertWindowAnswer runAlertWindow(int preset, bool checkBoxState) override;
    void setOpenedBookHistory(const QString& path) override;
    void updateFolderTab() override;
    void linkImageList() override;

    // Where an opened template continues: 1 page windows, 2 autolayout, 3 organizer, 0 closed.
    int runOpenTemplateWindow() override;
    // All pages of a page-split project (1), some (2), or the window closed (0).
    int runOpenSplitPageProjectWindow() override;
    // The chooser of the pages of a page-split project to read.
    std::optional<QList<qint64>> runSelectSplitPageWindow(const PageList& pages) override;

private:
    TKRAppllicationDelegate& m_delegate;
    DockingManager* m_manager = nullptr;
};

} // namespace app

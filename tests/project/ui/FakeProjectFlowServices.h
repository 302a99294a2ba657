#pragma once

#include "project/ui/ProjectFlowServices.h"

#include <QStringList>

// The application as the project flows see it: it holds the book, answers the
// windows with what the test scripted and logs every command in order. Each
// log entry is the command's name, with its argument where it has one.
class FakeProjectFlowServices : public ProjectFlowAllServices {
public:
    FakeProjectFlowServices()
        : m_book(this)
        , m_panels(this)
        , m_catalogue(this)
        , m_palettes(this)
        , m_organizer(this)
        , m_autolayout(this)
    {
    }

    QStringList log;
    // Commands whose entries the test does not look at stay out of the log.
    bool logPalettes = true;

    AlbumRef album;
    bool edited = false;

    // Scripted windows; every run is logged with its request.
    ChangeBookAnswer changeBook;
    QList<ChangeBookRequest> changeBookRequests;
    std::optional<QList<qint64>> pageDelete;
    std::optional<QList<qint64>> orgPageDelete;
    QList<PageDeleteRequest> pageDeleteRequests;
    QList<ConvertBookTask> convertTasks;
    int openTemplateCode = 0;
    int openSplitCode = 0;
    std::optional<QList<qint64>> selectSplitPages;

    // The file flows' panels: none is a cancelled panel. Each panel logs its
    // default file name or path.
    std::optional<BookShellServices::SaveChoice> saveChoice;
    std::optional<TemplateSaveChoice> templateChoice;
    QStringList savePanels;
    QStringList templatePanels;
    AlertWindowAnswer alertWindow{1, false};
    QList<int> alertWindowPresets;
    QStringList history;
    int linkListsShown = 0;

    // The organizer window while orgOpen.
    bool orgOpen = false;
    AlbumRef orgAlbum;
    bool orgDisplayAutolayout = false;
    bool orgOpenTemplate = false;
    bool orgEdited = false;
    bool orgOtherAlbumOpen = false;
    QVariantMap orgWindowInfo;
    QList<OrganizerDataList> orgSorted;
    QVariantList orgThumbnails;

    // The autolayout window.
    bool autolayoutOpen = false;
    AlbumRef autolayoutAlbum;
    AlbumRef autolayoutOldAlbum;
    QVariantMap autolayoutOldBook;
    bool autolayoutRestore = false;
    std::optional<QString> autolayoutPageCode;
    bool autolayoutEdited = false;
    bool autolayoutOtherAlbumOpen = false;
    QVariantMap autolayoutWindowInfo;

    AlbumRef getAlbumObject() const override { return album; }
    void setAlbumObject(const AlbumRef& next) override
    {
        album = next;
        log << (next ? QStringLiteral("setAlbumObject") : QStringLiteral("setAlbumObject none"));
    }
    bool editedFlag() const override { return edited; }

    void closeAlbumObj() override { log << "closeAlbumObj"; }
    void closeAlbumObjFromAutolayout() override { log << "closeAlbumObjFromAutolayout"; }
    void setHideAllWindowControllers(bool hide) override { palette(QStringLiteral("hidePageWindows %1").arg(hide)); }
    void decideToolButtonsEnabled() override { palette("decideToolButtonsEnabled"); }
    void decideAlignButtonsEnabled() override { palette("decideAlignButtonsEnabled"); }

    ChangeBookAnswer runChangeBookSelectWindow(const ChangeBookRequest& request) override
    {
        log << "changeBookWindow";
        changeBookRequests << request;
        return changeBook;
    }
    std::optional<QList<qint64>> runPageDeleteWindow(const PageDeleteRequest& request) override
    {
        log << "pageDeleteWindow";
        pageDeleteRequests << request;
        return pageDelete;
    }
    std::optional<QList<qint64>> runOrganizerPageDeleteWindow(const PageDeleteRequest& request) override
    {
        log << "orgPageDeleteWindow";
        pageDeleteRequests << request;
        return orgPageDelete;
    }
    void runConvertBookTask(const ConvertBookTask& task) override
    {
        log << "convertTask";
        convertTasks << task;
    }

    int runOpenTemplateWindow() override
    {
        log << "openTemplateWindow";
        return openTemplateCode;
    }
    int runOpenSplitPageProjectWindow() override
    {
        log << "openSplitWindow";
        return openSplitCode;
    }
    std::optional<QList<qint64>> runSelectSplitPageWindow(const PageList&) override
    {
        log << "selectSplitPageWindow";
        return selectSplitPages;
    }

    std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int, const QString& defaultFileName,
                                                                           const QStringList&) override
    {
        savePanels << defaultFileName;
        return saveChoice;
    }
    std::optional<TemplateSaveChoice> savePanelOfTemplate(const QString& defaultPath) override
    {
        templatePanels << defaultPath;
        return templateChoice;
    }
    AlertWindowAnswer runAlertWindow(int preset, bool) override
    {
        alertWindowPresets << preset;
        return alertWindow;
    }
    void setOpenedBookHistory(const QString& path) override
    {
        history.removeAll(path);
        history.prepend(path);
    }
    void linkImageList() override { ++linkListsShown; }

    void changeSelectMode() override { palette("changeSelectMode"); }
    void enableButtonsInitialize() override { palette("enableButtonsInitialize"); }
    void orderFrontToolPalette() override { palette("toolPalette front"); }
    void orderOutToolPalette() override { palette("toolPalette out"); }
    void orderFrontAlignPalette() override { palette("alignPalette front"); }
    void orderOutAlignPalette() override { palette("alignPalette out"); }
    void orderFrontPropertyWindow() override { palette("propertyWindow front"); }
    void orderOutPropertyWindow() override { palette("propertyWindow out"); }
    void updateFolderTab() override { palette("updateFolderTab"); }
    void setHideAllDockingWindow(bool hide) override { palette(QStringLiteral("hidePalettes %1").arg(hide)); }
    void setHideFolderTab(bool hide) override { palette(QStringLiteral("hideFolderTab %1").arg(hide)); }
    void displayTab(int tab, const QString& path, int folderIndex) override
    {
        palette(QStringLiteral("displayTab %1 %2 %3").arg(tab).arg(path).arg(folderIndex));
    }
    void setMainMenu() override { palette("mainMenu"); }
    void setOrgMainMenu() override { palette("orgMainMenu"); }

    bool isOrgWindowOpen() const override { return orgOpen; }
    AlbumRef orgAlbumObject() const override { return orgAlbum; }
    bool orgIsDisplayAutolayout() const override { return orgDisplayAutolayout; }
    bool orgIsOpenTemplateFlag() const override { return orgOpenTemplate; }
    bool orgIsEdited() const override { return orgEdited; }
    bool orgIsOtherAlbumOpen() const override { return orgOtherAlbumOpen; }
    QVariantMap orgWindowInfoDic() const override { return orgWindowInfo; }
    QList<OrganizerDataList> orgSortedOrganizerData() const override { return orgSorted; }
    QVariantList orgCurrentThumbnailInfo() const override { return orgThumbnails; }
    void orgSetAlbumObject(const AlbumRef&) override { log << "org setAlbumObject"; }
    void orgUpdateAlbumInfo() override { log << "org updateAlbumInfo"; }
    void orgSetEditedWithPageViewCtrl() override { log << "org setEdited"; }
    void orgCancelEdited() override { orgEdited = false; }
    void orgShowWindow() override { log << "org show"; }
    void closeOrgWindow() override
    {
        log << "org close";
        orgOpen = false;
    }
    void releaseOrgWindowController() override
    {
        log << "org release";
        orgOpen = false;
    }

    bool isAutolayoutWindowOpen() const override { return autolayoutOpen; }
    AlbumRef autolayoutAlbumObject() const override { return autolayoutAlbum; }
    AlbumRef autolayoutOldAlbumObject() const override { return autolayoutOldAlbum; }
    QVariantMap autolayoutOldBookDict() const override { return autolayoutOldBook; }
    bool autolayoutIsRestoreAlbum() const override { return autolayoutRestore; }
    std::optional<QString> autolayoutConvertedPageCodeKey() const override { return autolayoutPageCode; }
    bool autolayoutIsEdited() const override { return autolayoutEdited; }
    bool autolayoutIsOtherAlbumOpen() const override { return autolayoutOtherAlbumOpen; }
    QVariantMap autolayoutWindowInfoDic() const override { return autolayoutWindowInfo; }
    void releaseAutolayoutWindowController() override { log << "autolayout release"; }

private:
    void palette(const QString& entry)
    {
        if (logPalettes)
            log << entry;
    }

    ProjectFlowBookServices::Scoped m_book;
    ProjectFlowPanelServices::Scoped m_panels;
    ProjectFlowCatalogueServices::Scoped m_catalogue;
    ProjectFlowPaletteServices::Scoped m_palettes;
    ProjectFlowOrganizerServices::Scoped m_organizer;
    ProjectFlowAutolayoutServices::Scoped m_autolayout;
};

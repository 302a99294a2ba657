#pragma once

#include "model/book/BookShellServices.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

// What the project flows need of the application above them, in one group per
// neighbour: the delegate's open book and the document that shows it, the
// panels and windows of the file flows, the catalogue's product-change
// windows, the floating palettes with the main menu, the organizer window and
// the autolayout window. Each group is a slot of its own and wholly abstract:
// whoever answers a group answers every call of it. The application installs
// its implementation of every group at start-up; tests install a recording
// fake. A group nobody installed answers as if nothing were there (see
// ProjectFlowServices::current).

// The values the flows and the application hand each other.
struct ProjectFlowTypes {
    using PageList = TKRAlbumObject::PageList;
    using OrganizerDataList = TKRAlbumObject::OrganizerDataList;
    using AlbumRef = std::shared_ptr<TKRAlbumObject>;

    // The product window's preset and how it runs.
    struct ChangeBookRequest {
        QString beforeType;
        QString beforeSize;
        QString beforeColor;
        QString beforePage;
        QString beforeFinish;
        bool forcingConvert = false;
        // Hidden: the page count "beforePage" is selected and the results are
        // computed without the window being shown.
        bool preset = false;
    };
    // The product window's answer: code 1 OK, 0 Cancel (also a preset page
    // count the window does not offer); the results only with 1.
    struct ChangeBookAnswer {
        int code = 0;
        // "BookAttributes" and the four definition-file paths of the new product.
        QVariantMap userDefaultDict;
        // The new book's pages in order, each with "Document_File".
        QVariantList documentArray;
        // None when the conversion table has no entry for the new product.
        std::optional<QVariantList> convRuleArray;
    };
    // What the conversion task is handed before it runs modally.
    struct ConvertBookTask {
        AlbumRef album;
        PageList pageArray;
        std::optional<QList<qint64>> deletePageArray;
        std::optional<QVariantList> convRuleArray;
        QVariantList orgThumbnailInfo;
        QList<OrganizerDataList> orgSortedData;
        bool cutFinishMsg = false;
        bool forcingConvert = false;
    };
    // The page-deletion windows' input; positions are 0-based.
    struct PageDeleteRequest {
        qint64 needSelectPages = 0;
        QList<qint64> canDeletePageArray;
        PageList pageArray;
        bool forcingConvert = false;
        // Only the organizer's window shows them.
        QList<OrganizerDataList> sortedOrgData;
    };

    // The template save panel's answer.
    struct TemplateSaveChoice {
        QString selectPath;
        bool isLockObject = false;
        QString watermarkText;
    };
    // The alert window's answer: result 1 is OK; the do-not-show-again box.
    struct AlertWindowAnswer {
        int result = 0;
        bool checkBoxState = false;
    };
};

// The delegate's book and the document that shows it.
class ProjectFlowBookServices : public platform::ServiceSlot<ProjectFlowBookServices>, public ProjectFlowTypes {
public:
    virtual ~ProjectFlowBookServices() = default;

    virtual AlbumRef getAlbumObject() const = 0;
    virtual void setAlbumObject(const AlbumRef& album) = 0;
    // The book or the organizer window has unsaved edits.
    virtual bool editedFlag() const = 0;

    // Closes the book completely (page windows, caches, the book's defaults).
    virtual void closeAlbumObj() = 0;
    // Closes the page windows and the book's caches for the autolayout.
    virtual void closeAlbumObjFromAutolayout() = 0;
    virtual void setHideAllWindowControllers(bool hide) = 0;
    virtual void decideToolButtonsEnabled() = 0;
    virtual void decideAlignButtonsEnabled() = 0;

protected:
    ProjectFlowBookServices() = default;
};

// The panels and windows of the file flows and of the open checks, run modally.
class ProjectFlowPanelServices : public platform::ServiceSlot<ProjectFlowPanelServices>, public ProjectFlowTypes {
public:
    virtual ~ProjectFlowPanelServices() = default;

    // The project save panel with its save-type choice (kind 1); none when cancelled.
    virtual std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int kind,
                                                                                   const QString& defaultFileName,
                                                                                   const QStringList& fileNameArray)
        = 0;
    // The template save panel, starting at the default path; none when cancelled.
    virtual std::optional<TemplateSaveChoice> savePanelOfTemplate(const QString& defaultPath) = 0;
    // The alert window with one of its presets and its check box preset.
    virtual AlertWindowAnswer runAlertWindow(int preset, bool checkBoxState) = 0;
    // Puts the project first in the opened-book history.
    virtual void setOpenedBookHistory(const QString& path) = 0;
    // Shows the list of the book's linked images.
    virtual void linkImageList() = 0;

    // 1 document windows, 2 autolayout, 3 organizer, 0 closed.
    virtual int runOpenTemplateWindow() = 0;
    // 1 all pages, 2 some pages, 0 closed.
    virtual int runOpenSplitPageProjectWindow() = 0;
    // The chosen positions; none when the chooser ended without OK.
    virtual std::optional<QList<qint64>> runSelectSplitPageWindow(const PageList& pages) = 0;

protected:
    ProjectFlowPanelServices() = default;
};

// The catalogue's windows of a product change and the conversion task, run modally.
class ProjectFlowCatalogueServices : public platform::ServiceSlot<ProjectFlowCatalogueServices>,
                                     public ProjectFlowTypes {
public:
    virtual ~ProjectFlowCatalogueServices() = default;

    virtual ChangeBookAnswer runChangeBookSelectWindow(const ChangeBookRequest& request) = 0;
    // The chosen positions ascending; none when the window ended without OK.
    virtual std::optional<QList<qint64>> runPageDeleteWindow(const PageDeleteRequest& request) = 0;
    virtual std::optional<QList<qint64>> runOrganizerPageDeleteWindow(const PageDeleteRequest& request) = 0;
    virtual void runConvertBookTask(const ConvertBookTask& task) = 0;

protected:
    ProjectFlowCatalogueServices() = default;
};

// The tool and align palettes (single buttons go through BookCanvasServices),
// the property window, the palette manager and the main menu.
class ProjectFlowPaletteServices : public platform::ServiceSlot<ProjectFlowPaletteServices>, public ProjectFlowTypes {
public:
    virtual ~ProjectFlowPaletteServices() = default;

    virtual void changeSelectMode() = 0;
    // Every tool button but undo and redo.
    virtual void enableButtonsInitialize() = 0;
    virtual void orderFrontToolPalette() = 0;
    virtual void orderOutToolPalette() = 0;
    virtual void orderFrontAlignPalette() = 0;
    virtual void orderOutAlignPalette() = 0;

    virtual void orderFrontPropertyWindow() = 0;
    virtual void orderOutPropertyWindow() = 0;

    virtual void updateFolderTab() = 0;
    virtual void setHideAllDockingWindow(bool hide) = 0;
    virtual void setHideFolderTab(bool hide) = 0;
    virtual void displayTab(int tabType, const QString& path, int folderIndex) = 0;

    virtual void setMainMenu() = 0;
    // The organizer window's own menu.
    virtual void setOrgMainMenu() = 0;

protected:
    ProjectFlowPaletteServices() = default;
};

// The organizer window, while it exists; without one, queries answer "no" or empty.
class ProjectFlowOrganizerServices : public platform::ServiceSlot<ProjectFlowOrganizerServices>,
                                     public ProjectFlowTypes {
public:
    virtual ~ProjectFlowOrganizerServices() = default;

    virtual bool isOrgWindowOpen() const = 0;
    virtual AlbumRef orgAlbumObject() const = 0;
    virtual bool orgIsDisplayAutolayout() const = 0;
    virtual bool orgIsOpenTemplateFlag() const = 0;
    virtual bool orgIsEdited() const = 0;
    virtual bool orgIsOtherAlbumOpen() const = 0;
    // {"toolWindow": {"visible": ...}, "alignWindow": {...}, ...}
    virtual QVariantMap orgWindowInfoDic() const = 0;
    virtual QList<OrganizerDataList> orgSortedOrganizerData() const = 0;
    virtual QVariantList orgCurrentThumbnailInfo() const = 0;
    virtual void orgSetAlbumObject(const AlbumRef& album) = 0;
    virtual void orgUpdateAlbumInfo() = 0;
    virtual void orgSetEditedWithPageViewCtrl() = 0;
    virtual void orgCancelEdited() = 0;
    virtual void orgShowWindow() = 0;
    // Closes the window; its close notification follows.
    virtual void closeOrgWindow() = 0;
    // Drops the delegate's organizer window controller.
    virtual void releaseOrgWindowController() = 0;

protected:
    ProjectFlowOrganizerServices() = default;
};

// The autolayout window, while it exists; without one, queries answer "no" or empty.
class ProjectFlowAutolayoutServices : public platform::ServiceSlot<ProjectFlowAutolayoutServices>,
                                      public ProjectFlowTypes {
public:
    virtual ~ProjectFlowAutolayoutServices() = default;

    virtual bool isAutolayoutWindowOpen() const = 0;
    virtual AlbumRef autolayoutAlbumObject() const = 0;
    virtual AlbumRef autolayoutOldAlbumObject() const = 0;
    // The book-info dictionary of the book open before the autolayout.
    virtual QVariantMap autolayoutOldBookDict() const = 0;
    virtual bool autolayoutIsRestoreAlbum() const = 0;
    // The page code chosen; none when the page count was not changed.
    virtual std::optional<QString> autolayoutConvertedPageCodeKey() const = 0;
    virtual bool autolayoutIsEdited() const = 0;
    virtual bool autolayoutIsOtherAlbumOpen() const = 0;
    virtual QVariantMap autolayoutWindowInfoDic() const = 0;
    // Drops the delegate's autolayout window controller.
    virtual void releaseAutolayoutWindowController() = 0;

protected:
    ProjectFlowAutolayoutServices() = default;
};

// Every group at once, for whoever answers all of them (the application, the
// tests' fake); each group is still installed in its own slot.
class ProjectFlowAllServices : public ProjectFlowBookServices,
                              public ProjectFlowPanelServices,
                              public ProjectFlowCatalogueServices,
                              public ProjectFlowPaletteServices,
                              public ProjectFlowOrganizerServices,
                              public ProjectFlowAutolayoutServices {
protected:
    ProjectFlowAllServices() = default;
};

// Every group as the flows call it: the installed one, or one that answers as
// if nothing were there (a window run modally answers "closed" (0, none), a
// query "no" or empty, a command does nothing).
struct ProjectFlowServices : ProjectFlowTypes {
    ProjectFlowBookServices& book;
    ProjectFlowPanelServices& panels;
    ProjectFlowCatalogueServices& catalogue;
    ProjectFlowPaletteServices& palettes;
    ProjectFlowOrganizerServices& organizer;
    ProjectFlowAutolayoutServices& autolayout;

    static ProjectFlowServices current();
};

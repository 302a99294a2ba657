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

// What the project flows need of the application above them: the delegate's
// open book, the document that shows it, the windows of the catalogue, the
// organizer and the autolayout, the floating palettes and the main menu.
//
// Every call has a body that answers as if nothing were there: a window run
// modally answers "closed" (0, none), a query answers "no" or empty, a command
// does nothing. The application installs its implementation at start-up; tests
// install a recording fake that overrides what they script.
class ProjectFlowServices : public platform::ServiceSlot<ProjectFlowServices> {
public:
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

    virtual ~ProjectFlowServices() = default;

    // The installed services, or the one that answers "nothing there".
    static ProjectFlowServices& current();

    // ---- the delegate's book ----
    virtual AlbumRef getAlbumObject() const { return {}; }
    virtual void setAlbumObject(const AlbumRef&) {}
    // The book or the organizer window has unsaved edits.
    virtual bool editedFlag() const { return false; }

    // ---- the document that shows the book ----
    // Closes the book completely (page windows, caches, the book's defaults).
    virtual void closeAlbumObj() {}
    // Closes the page windows and the book's caches for the autolayout.
    virtual void closeAlbumObjFromAutolayout() {}
    virtual void setHideAllWindowControllers(bool) {}
    virtual void decideToolButtonsEnabled() {}
    virtual void decideAlignButtonsEnabled() {}

    // ---- panels and windows of the file flows, run modally ----
    // The project save panel with its save-type choice (kind 1); none when cancelled.
    virtual std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int, const QString&,
                                                                                   const QStringList&)
    {
        return std::nullopt;
    }
    // The template save panel, starting at the default path; none when cancelled.
    virtual std::optional<TemplateSaveChoice> savePanelOfTemplate(const QString&) { return std::nullopt; }
    // The alert window with one of its presets and its check box preset.
    virtual AlertWindowAnswer runAlertWindow(int, bool checkBoxState) { return {0, checkBoxState}; }
    // Puts the project first in the opened-book history.
    virtual void setOpenedBookHistory(const QString&) {}
    // Shows the list of the book's linked images.
    virtual void linkImageList() {}

    // ---- catalogue windows and the conversion task, run modally ----
    virtual ChangeBookAnswer runChangeBookSelectWindow(const ChangeBookRequest&) { return {}; }
    // The chosen positions ascending; none when the window ended without OK.
    virtual std::optional<QList<qint64>> runPageDeleteWindow(const PageDeleteRequest&) { return std::nullopt; }
    virtual std::optional<QList<qint64>> runOrganizerPageDeleteWindow(const PageDeleteRequest&)
    {
        return std::nullopt;
    }
    virtual void runConvertBookTask(const ConvertBookTask&) {}

    // ---- windows of the open checks, run modally ----
    // 1 document windows, 2 autolayout, 3 organizer, 0 closed.
    virtual int runOpenTemplateWindow() { return 0; }
    // 1 all pages, 2 some pages, 0 closed.
    virtual int runOpenSplitPageProjectWindow() { return 0; }
    // The chosen positions; none when the chooser ended without OK.
    virtual std::optional<QList<qint64>> runSelectSplitPageWindow(const PageList&) { return std::nullopt; }

    // ---- tool and align palettes (single buttons go through BookCanvasServices) ----
    virtual void changeSelectMode() {}
    // Every tool button but undo and redo.
    virtual void enableButtonsInitialize() {}
    virtual void orderFrontToolPalette() {}
    virtual void orderOutToolPalette() {}
    virtual void orderFrontAlignPalette() {}
    virtual void orderOutAlignPalette() {}

    // ---- property window ----
    virtual void orderFrontPropertyWindow() {}
    virtual void orderOutPropertyWindow() {}

    // ---- palette manager ----
    virtual void updateFolderTab() {}
    virtual void setHideAllDockingWindow(bool) {}
    virtual void setHideFolderTab(bool) {}
    virtual void displayTab(int, const QString&, int) {}

    // ---- main menu ----
    virtual void setMainMenu() {}
    // The organizer window's own menu.
    virtual void setOrgMainMenu() {}

    // ---- the organizer window, while it exists ----
    virtual bool isOrgWindowOpen() const { return false; }
    virtual AlbumRef orgAlbumObject() const { return {}; }
    virtual bool orgIsDisplayAutolayout() const { return false; }
    virtual bool orgIsOpenTemplateFlag() const { return false; }
    virtual bool orgIsEdited() const { return false; }
    virtual bool orgIsOtherAlbumOpen() const { return false; }
    // {"toolWindow": {"visible": ...}, "alignWindow": {...}, ...}
    virtual QVariantMap orgWindowInfoDic() const { return {}; }
    virtual QList<OrganizerDataList> orgSortedOrganizerData() const { return {}; }
    virtual QVariantList orgCurrentThumbnailInfo() const { return {}; }
    virtual void orgSetAlbumObject(const AlbumRef&) {}
    virtual void orgUpdateAlbumInfo() {}
    virtual void orgSetEditedWithPageViewCtrl() {}
    virtual void orgCancelEdited() {}
    virtual void orgShowWindow() {}
    // Closes the window; its close notification follows.
    virtual void closeOrgWindow() {}
    // Drops the delegate's organizer window controller.
    virtual void releaseOrgWindowController() {}

    // ---- the autolayout window, while it exists ----
    virtual bool isAutolayoutWindowOpen() const { return false; }
    virtual AlbumRef autolayoutAlbumObject() const { return {}; }
    virtual AlbumRef autolayoutOldAlbumObject() const { return {}; }
    // The book-info dictionary of the book open before the autolayout.
    virtual QVariantMap autolayoutOldBookDict() const { return {}; }
    virtual bool autolayoutIsRestoreAlbum() const { return false; }
    // The page code chosen; none when the page count was not changed.
    virtual std::optional<QString> autolayoutConvertedPageCodeKey() const { return std::nullopt; }
    virtual bool autolayoutIsEdited() const { return false; }
    virtual bool autolayoutIsOtherAlbumOpen() const { return false; }
    virtual QVariantMap autolayoutWindowInfoDic() const { return {}; }
    // Drops the delegate's autolayout window controller.
    virtual void releaseAutolayoutWindowController() {}

protected:
    ProjectFlowServices() = default;
};

#pragma once

#include "platform/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TKRPageObject;

// What the book needs of the application shell: its file panels, its message
// window and the page windows of the document. The shell implements it and
// installs it at start-up; with none installed (no shell, as in tests of the
// model) nothing is shown, panels answer "cancelled" and no page is open.
class BookShellServices : public platform::ServiceSlot<BookShellServices> {
public:
    // Panel kinds.
    enum PanelKind {
        PageFileSaveTypePanel = 4, // a page file and its save mode
        PageFileOpenPanel = 5,     // page files ("vdpage", "vdpagep", "vdpagel")
        JpegSavePanel = 6,         // one JPEG file, ".jpg" ensured
        FolderForFilesPanel = 7,   // a folder for the listed files
        JpegOpenPanel = 8,         // one "jpg" file
        FolderOpenPanel = 9,       // a folder
    };

    // A chosen target and the save mode the user picked with it.
    struct SaveChoice {
        QString selectPath;
        int saveMode = 0;
    };

    virtual ~BookShellServices() = default;

    // The chosen path; nullopt when cancelled. folderPath may be empty (the panel's own start).
    virtual std::optional<QString> openPanel(int kind, const QString& folderPath) = 0;
    virtual std::optional<QString> savePanel(int kind, const QString& defaultFileName,
                                             const QStringList& fileNameArray) = 0;
    // A folder for the named page files and a save mode.
    virtual std::optional<SaveChoice> savePanelOfPageMulti(const QStringList& pageFileNames) = 0;
    // A page file and its save mode.
    virtual std::optional<SaveChoice> savePanelOfSelectSaveType(int kind, const QString& defaultFileName,
                                                                const QStringList& fileNameArray) = 0;

    // Runs the message window modally with the text and a check box; answers
    // whether the box was ticked when the user pressed OK.
    virtual bool runMessageWindow(const QString& messageText, const QString& checkBoxText) = 0;

    // Page windows and tabs of the document.
    virtual bool isOpendWindowControllersWithPage(qint64 pageIndex) const = 0;
    // Brings forward the tab that shows the page, or opens a window or tab for it.
    virtual void makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page) = 0;
    // Removes the page's tab; a window left without tabs closes.
    virtual void closeWindowControllersWithPage(qint64 pageIndex) = 0;
    // Every page window takes the album's current page order.
    virtual void updateWindowControllers() = 0;
};

#pragma once

#include "foundation/AppDelegateServices.h"
#include "model/book/BookShellServices.h"
#include "platform/HookSlot.h"
#include "project/ui/ProjectFlowServices.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppDelegateState;
class QFileDialog;
class QWidget;
class TKRAlbumObject;

namespace app {

// Every file or folder the user picks goes through these panels: each display
// type (0-16) configures an application-modal file dialog, starts it in the
// folder remembered for its group, checks the typed name, adds the extension,
// asks before overwriting and warns about shared folders before it hands a
// path back. A save panel runs again until its checks pass or the user
// cancels. Main thread only.
class OpenSavePanels {
public:
    // Display types.
    enum Type {
        ProjectOpen = 0,
        ProjectSave = 1,
        PaletteFolder = 2,
        OrderPdf = 3,
        PageFileSave = 4,
        PageFileOpen = 5,
        JpegSave = 6,
        ConfirmationJpegFolder = 7,
        JpegOpen = 8,
        JpegFolderOpen = 9,
        OrderJpegFolder = 10,
        PageFilesFolder = 11,
        PhotoFolder = 12,
        PhotoFiles = 13,
        ConfirmationPdf = 14,
        ReplacementPhotos = 15,
        TemplateSave = 16,
    };

    // What one run of a dialog answered: accepted, and the chosen paths in
    // the dialog's order.
    struct RunResult {
        bool accepted = false;
        QStringList paths;
    };
    // Runs a configured dialog modally. Tests install one that picks paths
    // and sets the accessory controls (found by object name) instead.
    using Runner = std::function<RunResult(QFileDialog&)>;
    // An empty runner restores the modal run.
    struct RunnerHook : platform::HookSlot<RunnerHook, Runner> {};

    using OpenChoice = AppDelegateServices::OpenPanelChoice;

    // Object names of the accessory controls.
    static const char* const kSaveFormatPopUp;   // QComboBox, item data the save mode
    static const char* const kAddSubFolderCheck; // QCheckBox of type 12
    static const char* const kLockObjectCheck;   // QCheckBox of the template save
    static const char* const kWatermarkField;    // QLineEdit of the template save

    // album: the open book, whose save mode the format choice and the
    // same-folder warning follow; none when no book is open.
    OpenSavePanels(AppDelegateState& state, std::shared_ptr<TKRAlbumObject> album);

    // Types 0, 2, 5, 8, 9, 12, 13, 15; folderPath starts types 2 and 12.
    std::optional<OpenChoice> openPanel(int type, const QString& folderPath);
    // Types 3, 6, 7, 10, 14: the final path.
    std::optional<QString> savePanel(int type, const QString& defaultFileName, const QStringList& fileNameArray);
    // Types 1 and 4: the final path and the chosen save mode.
    std::optional<BookShellServices::SaveChoice> savePanelOfSelectSaveType(int type, const QString& defaultFileName,
                                                                           const QStringList& fileNameArray);
    // Type 11: a folder for the named page files and the chosen save mode.
    std::optional<BookShellServices::SaveChoice> savePanelOfPageMulti(const QStringList& pageFileNames);
    // Type 16, proposing the folder and name of path.
    std::optional<ProjectFlowServices::TemplateSaveChoice> savePanelOfTemplate(const QString& path);

    // The save-format choice of the type: a label and a pop-up whose item
    // data is the save mode.
    QWidget* selectSaveTypeView(int type) const;
    // The folder the type's panel starts in; callerFolder for types 2 and 12.
    QString getDefaultFilePath(int type, const QString& callerFolder = {}) const;
    // Remembers folder for the type's group; an empty folder stores nothing.
    void saveDefaultFilePath(const QString& folder, int type);
    // false after telling the user why the name will not do.
    bool checkFileName(int type, const QString& fileName) const;
    // true when nothing would be overwritten or the user agreed; saveMode -1
    // when the type has none.
    bool isCheckOverWrite(const QString& path, int type, int saveMode, const QStringList& fileNameArray) const;
    // The warning of a save next to a folder of the same stem, or of images
    // that will live beside the book; true to go ahead.
    bool displayMessageWhenSaving(int type, int saveMode, const QString& path) const;
    // name, or name(1), name(2)... the first that nothing in folder is called.
    static QString displayFolderName(const QString& folder, const QString& name);

    // Opens the files with the application of the desktop entry at
    // application (a path or file URL), started straight without a shell. A
    // book of linked images first says once what that means, until the user
    // ticks the box. skipCache leaves out the files of the user root's cache.
    void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) const;

    // Whether a folder list shows the folder: no hidden names, and directly
    // under "/" only the usual places and the user's own folders.
    static bool isEnableChild(const QString& path);

private:
    int albumSaveMode() const;
    RunResult run(QFileDialog& dialog) const;
    // Runs the dialog until the typed name passes; nullopt when cancelled.
    std::optional<QString> runUntilNamed(QFileDialog& dialog, int type) const;

    AppDelegateState& m_state;
    std::shared_ptr<TKRAlbumObject> m_album;
};

} // namespace app

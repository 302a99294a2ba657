#pragma once

#include <QList>
#include <QString>

class TKRAlbumObject;

namespace project {

// The file transactions of the project task's saves. The engine or the page
// wrapper never writes over the user's file: it writes a staging file S (and a
// staging image folder G) in the process's temporary folder; only a complete
// write, not stopped by the user and with room on the target's volume, is
// committed. A save that enters or leaves link mode relocates the album's
// images first and keeps backups, so that a rollback puts the album, the image
// cache and the image folder back.
//
// A commit never removes the user's file first: the new file or folder is
// copied beside the old one under a hidden name and renamed over it, so a
// failed copy leaves the old one as it was and the save reports failure.
//
//   SaveStaging& staging = task;            // the engine and wrapper calls
//   SaveRequest request{&album, target, 4};
//   QString error;
//   if (!project::ProjectSave(staging, request, &error)) alert(error);

// What a save transaction needs of its task: the writes into the staging
// places, the thread state read after a write, progress, and the file
// operations that commit (tests replace them to fail).
class SaveStaging {
public:
    virtual ~SaveStaging() = default;

    // The whole book into the staging file; imageFolder is the final image
    // folder F the file records. False with the engine's text on a failure.
    virtual bool writeProject(TKRAlbumObject& album, int saveMode, const QString& stagingFile,
                              const QString& imageFolder, QString* error) = 0;
    virtual bool writePageSplitProject(TKRAlbumObject& album, const QString& stagingFile,
                                       const QString& imageFolder, QString* error) = 0;
    virtual bool writeTemplateProject(TKRAlbumObject& album, int templateSaveMode, const QString& stagingFile,
                                      const QString& imageFolder, const QString& watermarkText, bool isLockObject,
                                      QString* error) = 0;
    // One page as a page file (or page template) through the page wrapper;
    // rootPath is the page's image folder.
    virtual bool writePage(TKRAlbumObject& album, const QString& stagingFile, const QString& rootPath,
                           qint64 pageIndex, int saveMode, QString* error) = 0;
    virtual bool writePageTemplate(TKRAlbumObject& album, const QString& stagingFile, const QString& rootPath,
                                   qint64 pageIndex, int saveMode, const QString& watermarkText,
                                   bool isLockObject, QString* error) = 0;

    // After the engine's work: Cancel disabled and the bar full.
    virtual void engineWorkEnded() {}
    // Moves the bar on by amount (of a maximum of 100).
    virtual void advanceProgress(double amount) { (void)amount; }
    // The task's thread state, read once after each write (2: the user stopped).
    virtual int threadState() const { return 0; }
    // Whether the volume that would hold folder has room for the file.
    virtual bool hasRoom(const QString& folder, const QString& file) const;
    // Copies a file or folder tree to a path that does not exist yet.
    virtual bool copyItem(const QString& from, const QString& to) const;
    // Renames within a volume, replacing a file at to.
    virtual bool renameItem(const QString& from, const QString& to) const;
    // Whether the application runs a save-as (every page of a page-split save is written).
    virtual bool isSaveAs() const;
    // Tells the application whether the open project is a page-split one.
    virtual void setOpenPageSplitFormatProject(bool on) const;
};

// One save: the album, the target (a folder for several pages), the save mode.
struct SaveRequest {
    TKRAlbumObject* album = nullptr;
    QString filePath;
    int saveMode = 1;
    QList<qint64> selectPageArray;   // pages of a page or page-template save
    QString watermarkText;           // templates only
    bool isLockObject = false;
};

// Save modes 1, 3 and 4 of a whole book.
bool ProjectSave(SaveStaging& staging, const SaveRequest& request, QString* errorMessage);
// Save mode 2: the main file, then each page that needs writing.
bool ProjectSaveSplitPage(SaveStaging& staging, const SaveRequest& request, QString* errorMessage);
bool ProjectSaveTemplate(SaveStaging& staging, const SaveRequest& request, QString* errorMessage);
// One page to filePath, or several pages into the folder filePath.
bool PageSave(SaveStaging& staging, const SaveRequest& request, bool severalPages, QString* errorMessage);
bool PageTemplateSave(SaveStaging& staging, const SaveRequest& request, QString* errorMessage);

// The fixed places of a save inside the temporary folder.
QString stagingFilePath(const QString& target);
QString cacheBackupPath();
QString backupPath(const QString& path);
// The path without the extension of its last component.
QString pathWithoutExtension(const QString& path);

} // namespace project

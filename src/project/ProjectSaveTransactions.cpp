/*
 * Saves a whole book, a page-split book, a template, or single pages and page templates, building
 * the new content aside before it replaces a target. The engine, reached through SaveStaging,
 * writes a staging file and sometimes a staging image folder in the temporary folder. The save
 * then checks for room and for a stop by the user, and only after that swaps the result in by
 * renames beside the target. Whole-book saves take a Snapshot first so that a rollback can restore
 * the album, and runs over several pages keep a PageJournal of backups. Staging names come from
 * the target's last path component, so two saves of equally named targets must not overlap.
 */
#include "project/ProjectSaveTransactions.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TextFormat.h"
#include "model/book/PageFileName.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "project/ProjectKeys.h"
#include "settings/AppDelegateState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <unistd.h>

namespace project {

namespace {

constexpr int kLinkMode = foundation::LinkedImages;
constexpr int kPackagedMode = foundation::PackagedImages;
constexpr int kThreadStop = 2;

using platform::localized;

// QFileInfo::exists() follows links and denies a dangling one. The second test counts it as
// present, so removeItem clears it and the copy helpers do not write over it.
bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Removing a missing item does nothing.
void removeItem(const QString& path)
{
    // The empty test lets callers pass a path that was never set, as replaceFolder does with `old`
    // when there was no earlier folder.
    if (!path.isEmpty() && exists(path))
        TKRFileManager::removeItemAtPath(path, true);
}

// A copy never replaces what is already there.
bool copyIfMissing(const SaveStaging& staging, const QString& from, const QString& to)
{
    // False covers three cases: nothing to copy, something already at the destination, or a failed
    // copy.
    if (!exists(from) || exists(to))
        return false;
    return staging.copyItem(from, to);
}

// A move never replaces either; across volumes it is a copy and a removal.
bool moveIfMissing(const SaveStaging& staging, const QString& from, const QString& to)
{
    if (!exists(from) || exists(to))
        return false;
    if (staging.renameItem(from, to))
        return true;
    if (!staging.copyItem(from, to))
        return false;
    // The source goes only after the copy has reported success, so a failed move leaves it in
    // place.
    removeItem(from);
    return true;
}

void removeStaging(const QString& file, const QString& folder)
{
    removeItem(file);
    removeItem(folder);
}

// Keeps the name in the target's own folder, so the later rename stays on one volume.
// "/Books/Trip.abc" with the role "saving" gives "/Books/.Trip.abc.<uuid>.saving"; the UUID keeps
// it clear of leftovers from earlier saves.
QString hiddenSibling(const QString& path, const QString& role)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + TKRUtils::stringWithUUID() + QLatin1Char('.') + role;
}

// Asks the system to write the file's data out before replaceFile renames it. Without this a crash
// could leave the new name on disk without its contents. A file that cannot be opened is skipped
// and the save goes on.
void syncFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ::fsync(file.handle());
}

// The new file is copied beside the target, on the target's volume, and
// renamed over it: the target stays as it was until the new one is complete.
bool replaceFile(const SaveStaging& staging, const QString& source, const QString& target)
{
    const QString fresh = hiddenSibling(target, QStringLiteral("saving"));
    // The isFile test also turns down a copy that succeeded but produced a folder. A failed copy
    // may leave a partial file, so the hidden name is cleared either way.
    if (!staging.copyItem(source, fresh) || !QFileInfo(fresh).isFile()) {
        removeItem(fresh);
        return false;
    }
    syncFile(fresh);
    if (!staging.renameItem(fresh, target)) {
        removeItem(fresh);
        return false;
    }
    return true;
}

// The same for a folder: the new one is made complete beside the old one, then
// the two are swapped by renames; the old one goes only afterwards.
bool replaceFolder(const SaveStaging& staging, const QString& source, const QString& target)
{
    const QString fresh = hiddenSibling(target, QStringLiteral("saving"));
    if (!staging.copyItem(source, fresh)) {
        removeItem(fresh);
        return false;
    }
    QString old;
    if (exists(target)) {
        // The old folder has to step aside first, because a rename cannot replace a folder that
        // has contents. Until the second rename succeeds, the old images exist only under this
        // hidden name.
        old = hiddenSibling(target, QStringLiteral("old"));
        if (!staging.renameItem(target, old)) {
            removeItem(fresh);
            return false;
        }
    }
    if (!staging.renameItem(fresh, target)) {
        // Puts the old folder back under its own name; `old` is empty when there was no folder to
        // begin with.
        if (!old.isEmpty())
            staging.renameItem(old, target);
        removeItem(fresh);
        return false;
    }
    removeItem(old);
    return true;
}

// Images the staging folder holds join the image folder; what the folder
// already holds is kept.
void mergeFolder(const SaveStaging& staging, const QString& source, const QString& target)
{
    // Without a target folder the whole staging folder is copied in one go.
    if (!exists(target)) {
        staging.copyItem(source, target);
        return;
    }
    // Only the top level is compared. With a.jpg and b.jpg staged and a.jpg already in the target,
    // only b.jpg is copied; a subfolder that already exists in the target is skipped whole, not
    // merged.
    const QDir dir(source);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        copyIfMissing(staging, dir.filePath(name), target + QLatin1Char('/') + name);
}

// The staging image folder G, when the write made one, becomes the image
// folder F of a packaged save or joins it otherwise; a packaged save without
// images leaves no F. False when the packaged folder could not be swapped in.
bool commitImageFolder(const SaveStaging& staging, const QString& G, const QString& F, int saveMode)
{
    // The comma operator runs the merge and yields true, so only the packaged swap can make this
    // false.
    if (isFolder(G))
        return saveMode == kPackagedMode ? replaceFolder(staging, G, F) : (mergeFolder(staging, G, F), true);
    if (saveMode == kPackagedMode)
        removeItem(F);
    return true;
}

// Brings a path to composed form: an "e" followed by U+0301 becomes the single character U+00E9,
// so both spellings give the same string.
QString normalized(const QString& path)
{
    return path.normalized(QString::NormalizationForm_C);
}

QString withTempFolder(const QString& name)
{
    return platform::TemporaryFolder::path() + QLatin1Char('/') + name;
}

// What a whole-book save keeps to roll back.
struct Snapshot {
    // takeSnapshot fills this struct by position, so the order of the two fields matters.
    int saveMode = 1;
    QVariantMap imagePaths;
};

// The boards a save moved, to put back on a rollback: the image-path snapshot
// does not hold them.
struct MovedBoard {
    std::shared_ptr<TKRPageObject> page;
    QString path;
    QString originalPath;
    bool isTemplate = false;
};

// Leaving link mode, the boards join the other images in the image cache: a
// packaged save replaces the image folder they were linked in.
QList<MovedBoard> moveBoardsToCache(TKRAlbumObject& album)
{
    QList<MovedBoard> moved;
    for (const std::shared_ptr<TKRPageObject>& page : album.getPageArray()) {
        // Boards without a path or whose file is gone are left alone and not recorded, so
        // restoreBoards does not touch them either.
        if (!page || page->getBoardImagePath().isEmpty() || !QFileInfo(page->getBoardImagePath()).isFile())
            continue;
        // Recorded before setBoardFirst, which is handed these same values and may change what the
        // page answers afterwards.
        moved.append({page, page->getBoardImagePath(), page->getBoardOriginalPath(), page->isBoardTemplateImage()});
        page->setBoardFirst(page->getBoardImagePath(), page->getBoardOriginalPath(), page->isBoardTemplateImage(),
                            false);
    }
    return moved;
}

// An empty list, as when the save did not leave link mode, changes nothing. The last argument is
// true here where moveBoardsToCache passes false.
void restoreBoards(const QList<MovedBoard>& moved)
{
    for (const MovedBoard& board : moved)
        board.page->setBoardFirst(board.path, board.originalPath, board.isTemplate, true);
}

// Takes the snapshot, then gives the album the save mode it is saved in.
Snapshot takeSnapshot(TKRAlbumObject& album, int saveMode)
{
    // Mode and image paths must be read before setSaveMode, or a rollback would restore the new
    // mode instead of the old one.
    Snapshot snapshot{album.saveMode(), album.allImageFilePath()};
    album.setSaveMode(saveMode);
    return snapshot;
}

// The places of one save of target T: the image folder F, the staging file S
// and the staging folder G.
struct SavePaths {
    // For the target "/Books/Trip.abc", F is "/Books/Trip", S is "Trip.abc" in the temporary
    // folder and G is "Trip" beside S.
    explicit SavePaths(const QString& target)
        : T(target)
        , F(pathWithoutExtension(target))
        , S(stagingFilePath(target))
        , G(pathWithoutExtension(S))
    {
    }
    // Keep these four in this order: members are initialised as declared, so G can be derived from
    // S, and the structured bindings in ProjectSaveTemplate and saveOnePage take them by position.
    QString T;
    QString F;
    QString S;
    QString G;
};

// Where the engine stages its images: beside the staging file it is given,
// which the whole-book saves hand over in composed form. A name typed in
// decomposed form gives another folder than paths.G on this file system.
QString stagedImageFolder(const SavePaths& paths)
{
    return pathWithoutExtension(normalized(paths.S));
}

// After a complete write: whether the commit may go on. No room sets the
// disk-full text; a stop by the user sets none.
bool mayCommit(const SaveStaging& staging, const QString& folder, const QString& file, const QString& diskFullKey,
               QString* errorMessage);

// The rollback shared by the page-split and template saves.
bool rollBackSimple(TKRAlbumObject& album, const Snapshot& snapshot, const QString& S, const QString& G)
{
    // Used only while the target still holds its old content. It returns false so that a caller
    // can return the call itself as its result.
    album.setAllImageFilePath(snapshot.imagePaths);
    removeStaging(S, G);
    if (snapshot.saveMode == kLinkMode)
        TKRImageCache::sharedInstance().deleteCache();
    album.setSaveMode(snapshot.saveMode);
    return false;
}

// A caller that wants no text may pass null. An empty text is stored too, so the engine's empty
// error clears whatever the caller's string held.
void setError(QString* errorMessage, const QString& text)
{
    if (errorMessage)
        *errorMessage = text;
}

// Page files written and backed up in one run of several pages.
struct PageJournal {
    // Holds the original paths, not those of the backups, which backupPath derives again. PageSave
    // also enters image folders it has moved away.
    QStringList backedUp;
    // Files and folders this run put in place. A path listed here but not in backedUp did not
    // exist before the run.
    QStringList written;

    // The old page file is copied to its backup first; the new one then
    // replaces it by a rename.
    bool commitPage(const SaveStaging& staging, const QString& staged, const QString& page)
    {
        const QString backup = backupPath(page);
        // A backup left by an earlier run must go first, or it could be taken for the one made
        // now.
        removeItem(backup);
        if (exists(page)) {
            if (!staging.copyItem(page, backup))
                return false;
            // Entered only after the copy succeeded, so rollBack does not restore from a partial
            // backup. If replaceFile then fails, the page is already listed and can still be
            // restored.
            backedUp.append(page);
        }
        if (!replaceFile(staging, staged, page))
            return false;
        written.append(page);
        return true;
    }

    void rollBack(const SaveStaging& staging)
    {
        // If page A existed before the run and page B did not, B is removed here and A gets its
        // backup back in the second loop.
        for (const QString& path : written)
            if (!backedUp.contains(path))
                removeItem(path);
        for (const QString& path : backedUp) {
            const QString backup = backupPath(path);
            // Without a backup the present item is kept, since removing it would leave nothing.
            if (!exists(backup))
                continue;
            // A file is renamed straight over the new one. Folders, and files whose rename fails,
            // take the longer way below: the new item is removed first because moveIfMissing does
            // not replace anything.
            if (QFileInfo(backup).isFile() && QFileInfo(path).isFile() && staging.renameItem(backup, path))
                continue;
            removeItem(path);
            moveIfMissing(staging, backup, path);
        }
    }

    void dropBackups()
    {
        for (const QString& path : backedUp)
            removeItem(backupPath(path));
    }
};

bool mayCommit(const SaveStaging& staging, const QString& folder, const QString& file, const QString& diskFullKey,
               QString* errorMessage)
{
    // Room is tested before the stop, so when both apply the user gets the disk-full text.
    if (!staging.hasRoom(folder, file)) {
        setError(errorMessage, localized(diskFullKey));
        return false;
    }
    return staging.threadState() != kThreadStop;
}

} // namespace

bool SaveStaging::hasRoom(const QString& folder, const QString& file) const
{
    return TKRUtils::checkDirectoryFreeSizeOfFileData(folder, file);
}

bool SaveStaging::copyItem(const QString& from, const QString& to) const
{
    return TKRFileManager::copyItemAtPath(from, to);
}

bool SaveStaging::renameItem(const QString& from, const QString& to) const
{
    return TKRUtils::renameFrom(from, to);
}

bool SaveStaging::isSaveAs() const
{
    return AppDelegateState::sharedInstance().isSaveAs();
}

// ProjectSave clears this flag and ProjectSaveSplitPage sets it, each only at its successful end.
void SaveStaging::setOpenPageSplitFormatProject(bool on) const
{
    AppDelegateState::sharedInstance().setOpenPageSplitFormatProject(on);
}

QString pathWithoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the first character of the last component. "/a/Trip.abc" has its
    // slash at 2 and its dot at 7, giving "/a/Trip"; "/a/.abc" has its dot at 3 and stays whole,
    // as does "/a.b/Trip", whose dot lies before the last slash.
    return dot > slash + 1 ? path.left(dot) : path;
}

QString stagingFilePath(const QString& target)
{
    return withTempFolder(foundation::lastPathComponent(target));
}

// One fixed name whatever the book, so only one save at a time may use it.
QString cacheBackupPath()
{
    return withTempFolder(QStringLiteral("cache_copy"));
}

// "/Books/Trip.abc" is backed up as "Trip.abc_copy" in the temporary folder. The folder part is
// dropped, so equally named items from different folders share one backup.
QString backupPath(const QString& path)
{
    return withTempFolder(foundation::lastPathComponent(path) + QStringLiteral("_copy"));
}

// Works in three steps: prepare the images when the save enters or leaves link mode, let the
// engine write to staging, then commit. Up to the replacement of T, a failed commit check goes
// through rollBack; after it, only the image folder is left to settle. The request's album must
// not be null.
bool ProjectSave(SaveStaging& staging, const SaveRequest& request, QString* errorMessage)
{
    TKRAlbumObject& album = *request.album;
    const int M = request.saveMode;
    const SavePaths paths(request.filePath);
    const QString& T = paths.T;
    const QString& F = paths.F;
    const QString& S = paths.S;
    const QString G = stagedImageFolder(paths);
    const QString cacheBackup = cacheBackupPath();
    const QString folderBackup = backupPath(F);
    const QString C = TKRCacheData::cacheFolderPath();

    const Snapshot snapshot = takeSnapshot(album, M);
    const int M0 = snapshot.saveMode;
    // The typed and the composed spelling of the staging folder are both cleared, or images from
    // an earlier run could be committed as part of this one.
    removeStaging(S, paths.G);
    removeItem(G);
    removeItem(cacheBackup);
    removeItem(folderBackup);

    QList<MovedBoard> movedBoards;
    // Leaving link mode needs every linked photo, so a missing one ends the save before any image
    // is moved.
    if (M0 == kLinkMode && M != kLinkMode) {
        const QString missing = album.existAllImageFileFirstPath();
        if (!missing.isEmpty()) {
            // takeSnapshot has already switched the mode, and that is the only change to undo at
            // this point.
            album.setSaveMode(kLinkMode);
            const auto text = foundation::TextFormat::format(
                localized(kStrErrorProjectSaveBrokenLink),
                {foundation::TextFormat::Argument::ofText(missing)});
            // When the format yields no text, the general save failure is shown instead.
            setError(errorMessage, text.value_or(localized(kStrErrorProjectSave)));
            return false;
        }
        album.moveToCacheDirectoryForAllImageFile();
        movedBoards = moveBoardsToCache(album);
    }
    // Entering link mode, the images go out of the cache into F. F is copied before it is removed
    // and the cache before it is deleted, because rollBack rebuilds both from these copies.
    if (M0 != kLinkMode && M == kLinkMode) {
        copyIfMissing(staging, F, folderBackup);
        removeItem(F);
        album.moveToPackageFormatForAllImageFile(F, true);
        copyIfMissing(staging, C, cacheBackup);
        TKRImageCache::sharedInstance().deleteCache();
    }

    // The engine gets composed paths, while T stays as typed because it names the file to replace.
    const QString finalS = normalized(S);
    const QString finalF = normalized(F);
    QString engineError;
    const bool written = staging.writeProject(album, M, finalS, finalF, &engineError);
    staging.engineWorkEnded();
    setError(errorMessage, engineError);
    if (!written) {
        removeStaging(finalS, G);
        removeItem(cacheBackup);
        removeItem(folderBackup);
        return false;
    }

    // Puts the album back first, then the disk, and the save mode last. It captures by reference
    // and returns false, so callers can return its result directly.
    const auto rollBack = [&] {
        album.setAllImageFilePath(snapshot.imagePaths);
        restoreBoards(movedBoards);
        removeStaging(finalS, G);
        if (M0 == kLinkMode && M != kLinkMode)
            TKRImageCache::sharedInstance().deleteCache();
        if (M0 != kLinkMode && M == kLinkMode) {
            // The present cache must go first, since moveIfMissing leaves an existing destination
            // alone.
            removeItem(C);
            moveIfMissing(staging, cacheBackup, C);
            // Cleared for the same reason. A book that had no image folder before has no backup
            // and ends without one again.
            removeItem(finalF);
            if (exists(folderBackup)) {
                copyIfMissing(staging, folderBackup, finalF);
                removeItem(folderBackup);
            }
        }
        album.setSaveMode(M0);
        return false;
    };
    if (!mayCommit(staging, finalF, finalS, kStrErrorProjectSaveDiskfull, errorMessage))
        return rollBack();

    // From here on the target holds the new project, so later steps no longer call rollBack.
    if (!replaceFile(staging, finalS, T)) {
        setError(errorMessage, localized(kStrErrorProjectSave));
        return rollBack();
    }
    removeItem(finalS);
    // A linked book that stays linked keeps its image folder and only gains the newly staged
    // images.
    if (M == kLinkMode && M0 == kLinkMode) {
        if (isFolder(G)) {
            mergeFolder(staging, G, finalF);
            removeItem(G);
        }
    } else if (M == kLinkMode) {
        removeItem(cacheBackup);
        // F was filled before the write; this adds back old images whose names are not in it.
        copyIfMissing(staging, folderBackup, finalF);
        removeItem(folderBackup);
        // The images have changed places, so undo steps recorded before the switch are dropped.
        album.resetUndoStack();
    } else {
        // A packaged save swaps the folder whole, while the other modes merge into it if anything
        // was staged.
        const bool swapped = commitImageFolder(staging, G, finalF, M);
        removeItem(G);
        if (!swapped) {
            setError(errorMessage, localized(kStrErrorProjectSave));
            return false;
        }
        if (M0 == kLinkMode)
            album.resetUndoStack();
    }
    staging.setOpenPageSplitFormatProject(false);
    return true;
}

// Commits the project file first, then writes the pages one by one to their own files in the same
// folder. The staging file S and folder G are used again for each page, so they are emptied
// between pages.
bool ProjectSaveSplitPage(SaveStaging& staging, const SaveRequest& request, QString* errorMessage)
{
    TKRAlbumObject& album = *request.album;
    const SavePaths paths(request.filePath);
    const QString& T = paths.T;
    const QString G = stagedImageFolder(paths);

    const Snapshot snapshot = takeSnapshot(album, foundation::PageSplit);
    const int M0 = snapshot.saveMode;
    removeStaging(paths.S, paths.G);
    removeItem(G);
    const QString S = normalized(paths.S);
    const QString F = normalized(paths.F);

    QString engineError;
    const bool written = staging.writePageSplitProject(album, S, F, &engineError);
    staging.engineWorkEnded();
    setError(errorMessage, engineError);
    if (!written) {
        album.setSaveMode(M0);
        removeStaging(S, G);
        return false;
    }
    if (!mayCommit(staging, F, S, kStrErrorProjectSaveDiskfull, errorMessage))
        return rollBackSimple(album, snapshot, S, G);

    // The project's folder may not exist yet, and replaceFile needs it for the hidden copy beside
    // T.
    TKRUtils::makeDirectory(QFileInfo(T).absolutePath());
    if (!replaceFile(staging, S, T)) {
        setError(errorMessage, localized(kStrErrorProjectSave));
        return rollBackSimple(album, snapshot, S, G);
    }
    removeItem(S);
    if (M0 == kLinkMode)
        album.resetUndoStack();

    const QString folder = QFileInfo(T).absolutePath();
    const bool everyPage = staging.isSaveAs();
    PageJournal journal;
    const auto pages = album.getPageArray();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        TKRPageObject& page = *pages.at(i);
        // An ordinary save rewrites only pages that were both loaded and edited; the other page
        // files stay as they are. Save As writes all of them.
        if (!everyPage && !(page.isReadPageData() && page.isEdited()))
            continue;
        const QString P = folder + QLatin1Char('/') + book::pageFileBaseName(page.getIOFileName())
            + TKRUtils::getPageXtension(foundation::PageSplit);
        QString pageError;
        // Each page is written in the single-file form although the book itself is now in
        // page-split mode.
        if (!staging.writePage(album, S, F, i, foundation::SingleFile, &pageError)) {
            setError(errorMessage, pageError);
            removeStaging(S, G);
            return false;
        }
        if (staging.threadState() == kThreadStop) {
            page.cancelEditedFlag();
            removeStaging(S, G);
            journal.rollBack(staging);
            return false;
        }
        if (!journal.commitPage(staging, S, P)) {
            setError(errorMessage, localized(kStrErrorPageSaveDetail));
            removeStaging(S, G);
            return false;
        }
        if (isFolder(G)) {
            // Only a folder this run made is undone by a later stop.
            const bool madeHere = !exists(F);
            // All pages share the one image folder F, so each page's images are merged into it and
            // not swapped in.
            mergeFolder(staging, G, F);
            removeItem(G);
            if (madeHere)
                journal.written.append(F);
        }
        removeItem(S);
    }
    // Backups are dropped only after the last page, since a stop at any page needs those of the
    // earlier ones.
    journal.dropBackups();
    staging.setOpenPageSplitFormatProject(true);
    return true;
}

bool ProjectSaveTemplate(SaveStaging& staging, const SaveRequest& request, QString* errorMessage)
{
    TKRAlbumObject& album = *request.album;
    const auto [T, F, S, G] = SavePaths(request.filePath);

    const Snapshot snapshot = takeSnapshot(album, foundation::SingleFile);
    const int M0 = snapshot.saveMode;
    removeStaging(S, G);
    removeItem(cacheBackupPath());
    removeItem(backupPath(F));

    QString engineError;
    // M0 is passed separately because the album already answers with the single-file mode by now.
    const bool written = staging.writeTemplateProject(album, M0, S, F, request.watermarkText,
                                                      request.isLockObject, &engineError);
    staging.engineWorkEnded();
    setError(errorMessage, engineError);
    if (!written) {
        album.setSaveMode(M0);
        removeStaging(S, G);
        removeItem(cacheBackupPath());
        removeItem(backupPath(F));
        return false;
    }
    if (!mayCommit(staging, F, S, kStrErrorProjectSaveDiskfull, errorMessage))
        return rollBackSimple(album, snapshot, S, G);
    if (!replaceFile(staging, S, T)) {
        setError(errorMessage, localized(kStrErrorProjectSave));
        return rollBackSimple(album, snapshot, S, G);
    }
    // A template is just the one file T: a staged image folder is discarded here, not committed.
    removeStaging(S, G);
    if (M0 == kLinkMode)
        album.resetUndoStack();
    return true;
}

namespace {

using PageWrite = std::function<bool(const QString& S, const QString& F, qint64 index, QString* error)>;

// One page or page template to T.
bool saveOnePage(SaveStaging& staging, const SaveRequest& request, const PageWrite& write, QString* errorMessage)
{
    // Shared by pages and page templates, which differ only in the `write` they pass. The
    // request's path names the file itself.
    const int M = request.saveMode;
    const auto [T, F, S, G] = SavePaths(request.filePath);
    removeStaging(S, G);

    QString pageError;
    // Takes the first chosen page; an empty selection falls back to index 0.
    const bool written = write(S, F, request.selectPageArray.value(0, 0), &pageError);
    // Room is asked for only after a successful write, because otherwise there is no complete
    // staging file to measure.
    const bool room = written && staging.hasRoom(F, S);
    setError(errorMessage, pageError);
    if (!written || !room) {
        if (written)
            setError(errorMessage, localized(kStrErrorPageSaveDiskfull));
        removeStaging(S, G);
        return false;
    }
    if (staging.threadState() == kThreadStop) {
        removeStaging(S, G);
        return false;
    }
    // The order matters: the image folder is touched only once the page file is in place.
    const bool committed = replaceFile(staging, S, T) && commitImageFolder(staging, G, F, M);
    removeItem(G);
    removeItem(S);
    if (!committed)
        setError(errorMessage, localized(kStrErrorPageSaveDetail));
    return committed;
}

} // namespace

// The request's path has two meanings: the page file itself for one page, the folder to write into
// for several. In a run of several, each page is committed before the next is written, and the
// journal can take back the earlier ones.
bool PageSave(SaveStaging& staging, const SaveRequest& request, bool severalPages, QString* errorMessage)
{
    TKRAlbumObject& album = *request.album;
    const int M = request.saveMode;
    // A mode outside 1 to 4 gives an empty extension and ends the save with an error. For a single
    // page the extension serves only as this check.
    const QString extension = M >= 1 && M <= 4 ? TKRUtils::getPageXtension(M) : QString();
    if (extension.isEmpty()) {
        setError(errorMessage, localized(kStrErrorPageSaveDetail));
        return false;
    }
    if (!severalPages) {
        return saveOnePage(
            staging, request,
            [&](const QString& S, const QString& F, qint64 index, QString* error) {
                return staging.writePage(album, S, F, index, M, error);
            },
            errorMessage);
    }

    const QString D = request.filePath;
    const auto pages = album.getPageArray();
    PageJournal journal;
    // Four chosen pages advance the progress by 25 each; the test for an empty selection avoids a
    // division by zero.
    const double step = request.selectPageArray.isEmpty() ? 0.0 : 100.0 / request.selectPageArray.size();
    for (const qint64 n : request.selectPageArray) {
        // Numbers outside the book are passed over, without an error and without advancing the
        // progress.
        if (n < 0 || n >= pages.size())
            continue;
        const QString P = D + QLatin1Char('/') + book::pageFileBaseName(pages.at(n)->getIOFileName()) + extension;
        const QString Fp = pathWithoutExtension(P);
        const QString Sp = stagingFilePath(P);
        const QString Gp = pathWithoutExtension(Sp);
        // When the page goes from another mode to link mode, its existing image folder is moved
        // away whole so the write starts without it. Listing it in the journal lets rollBack move
        // it back.
        if (album.saveMode() != kLinkMode && M == kLinkMode && exists(Fp)) {
            removeItem(backupPath(Fp));
            if (moveIfMissing(staging, Fp, backupPath(Fp)))
                journal.backedUp.append(Fp);
        }
        removeStaging(Sp, Gp);
        QString pageError;
        const bool written = staging.writePage(album, Sp, Fp, n, M, &pageError);
        const bool room = written && staging.hasRoom(Fp, Sp);
        if (!written) {
            setError(errorMessage, pageError);
            removeStaging(Sp, Gp);
            return false;
        }
        if (!room)
            setError(errorMessage, localized(kStrErrorPageSaveDiskfull));
        // Lack of room and a stop leave the same way, undoing the pages already committed in this
        // run; only the first sets a text.
        if (!room || staging.threadState() == kThreadStop) {
            removeStaging(Sp, Gp);
            journal.rollBack(staging);
            return false;
        }
        if (!journal.commitPage(staging, Sp, P)) {
            setError(errorMessage, localized(kStrErrorPageSaveDetail));
            removeStaging(Sp, Gp);
            journal.rollBack(staging);
            return false;
        }
        // Must be worked out before commitImageFolder creates Fp. Only a folder that is new goes
        // into the journal, as a rollback deletes what is listed there without a backup.
        const bool madeHere = isFolder(Gp) && !exists(Fp);
        if (commitImageFolder(staging, Gp, Fp, M) && madeHere)
            journal.written.append(Fp);
        removeItem(Gp);
        removeItem(Sp);
        staging.advanceProgress(step);
    }
    journal.dropBackups();
    return true;
}

// Saves only the first chosen page, through the same staging and commit steps as a single page.
// The lambda may capture by reference because saveOnePage runs it before returning.
bool PageTemplateSave(SaveStaging& staging, const SaveRequest& request, QString* errorMessage)
{
    TKRAlbumObject& album = *request.album;
    return saveOnePage(
        staging, request,
        [&](const QString& S, const QString& F, qint64 index, QString* error) {
            return staging.writePageTemplate(album, S, F, index, request.saveMode, request.watermarkText,
                                             request.isLockObject, error);
        },
        errorMessage);
}

} // namespace project

/*
 * Creates, opens, saves and closes the book that the book service holds as the current one, and
 * asks before a book with unsaved edits goes away. The flows share that current book, the stored
 * defaults and the flags in AppDelegateState. Opening loads the new book first and closes the old
 * one only when the load worked. Closing runs through deleteAlbumObject(), which can ask through
 * overwriteConfirmationAlbumObject(), and that in turn can start one of the saves. A save checks
 * the photos, takes over the organizer window's records, writes, and puts the records back when
 * the write fails.
 */
#include "project/ui/ProjectFlows.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookAlerts.h"
#include "model/book/BookCanvasServices.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/ui/AlbumImageUse.h"
#include "project/ParkedImageCache.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlowServices.h"
#include "project/ui/ProjectSaveLoadPIController.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

using Config = TKRConfigurationData;

using platform::localized;

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// The whole path must equal the localized word: a path with a folder in front of that word does
// not count as untitled here.
bool isUntitledPath(const QString& path) { return path == localized(book::kStrCommonUntitled); }

// False, after the broken-link warning with the first missing path, when a
// photo of the book cannot be found.
bool allPhotosThere(const TKRAlbumObject& album)
{
    QString missing;
    if (album.existAllImageFilePath(&missing))
        return true;
    book::warnMissingImage(book::kStrWarningBrokenLink, missing, true);
    return false;
}

// The organizer's records of the book while a save runs: the organizer window's
// own, when it is open, replace them, and a failed save puts them back.
class KeptOrganizerData {
public:
    // The copies are made in the initializer list, before the body replaces anything, so putBack()
    // restores what the book held on entry, also when the organizer window is closed.
    explicit KeptOrganizerData(TKRAlbumObject& album)
        : m_album(album)
        , m_thumbnails(album.organizerThumbnailDatas())
        , m_records(album.organizerDatas())
    {
        const ProjectFlowServices services = ProjectFlowServices::current();
        if (!services.organizer.isOrgWindowOpen())
            return;
        album.setOrganizerThumbnailDatas(services.organizer.orgCurrentThumbnailInfo());
        album.setOrganizerDatas(services.organizer.orgSortedOrganizerData());
        album.organizerDataMoveCache();
    }
    // The saver has to call this itself on failure; the destructor restores nothing, so a
    // successful save keeps the window's records in the book.
    void putBack()
    {
        m_album.setOrganizerThumbnailDatas(m_thumbnails);
        m_album.setOrganizerDatas(m_records);
    }

private:
    // Only a reference, so the album must outlive this object.
    TKRAlbumObject& m_album;
    QVariantList m_thumbnails;
    QList<TKRAlbumObject::OrganizerDataList> m_records;
};

// Saves the book with the organizer window's current records; a saved book
// and the organizer window are no longer edited.
bool saveWithOrganizerData(TKRAlbumObject& album, const QString& path, int saveMode)
{
    // Stands before saveProject() so that the file gets the organizer window's records, not the
    // older ones of the book.
    KeptOrganizerData kept(album);
    if (!album.saveProject(path, saveMode)) {
        kept.putBack();
        return false;
    }
    // Reached only after a successful write: a failed one leaves both edited marks as they were.
    album.cancelEditedFlag();
    ProjectFlowServices::current().organizer.orgCancelEdited();
    return true;
}

} // namespace

// Builds a book from the spec file named in the defaults. Without a stored spec path it returns
// false and changes nothing.
bool ProjectFlows::createAlbumObject()
{
    const QString specPath = defaults().string(settings::kBookSpecFilePath);
    if (specPath.isEmpty())
        return false;
    const ProjectFlowServices services = ProjectFlowServices::current();

    // The create job reads only the file name, so the album is null, the page list empty and the
    // save mode -1.
    ProjectSaveLoadPIController task;
    // A stored path that leads out of the definition folder reads as no spec.
    task.setType(ProjectSaveLoadPIController::ProjectCreateEvent, nullptr, {}, TKRUtils::xmlRootFilePath(specPath),
                 -1);
    task.exec();
    const std::shared_ptr<TKRAlbumObject> album = task.outputAlbum();
    // Set even when the task gave no book: after a failed creation there is no current book, and
    // the stored book defaults go too.
    services.book.setAlbumObject(album);
    if (!album) {
        removeBookDefaults();
        return false;
    }
    announceNewAlbum(album);
    return true;
}

// Parks the image cache, loads the file, then either swaps the new book in or puts the old book,
// its info and its photos back. Returns true only when the file gave a book. When
// saveFormatVersion is not null it is written in both cases, and the path goes into the history in
// both cases.
bool ProjectFlows::loadAlbumObject(const QString& path, qint64* saveFormatVersion)
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    AppDelegateState& state = m_state;
    std::shared_ptr<TKRAlbumObject> oldAlbum = services.book.getAlbumObject();
    // With its proof-book link: writing the info back without it would unlink
    // the book that stays open when the open fails.
    const QVariantMap oldBookInfo = oldAlbum ? currentBookInfo(true) : QVariantMap();

    // Its photos go away with the parked cache and may come back: the open
    // book must not take that for edits of its photos.
    if (oldAlbum)
        oldAlbum->pausePhotoWatching();
    project::ParkedImageCache parked;
    parked.park();
    int templateSaveMode = -1;
    qint64 version = 0;
    const std::shared_ptr<TKRAlbumObject> album = TKRAlbumObject::loadProject(path, &templateSaveMode, &version);
    if (saveFormatVersion)
        *saveFormatVersion = version;
    if (state.isPirolexCollabo())
        platform::NotificationCenter::defaultCenter().post(project::kReloadPirolexFolder);
    // Taken between the load, which stored the new book's info, and the closing of the old book,
    // which removes it; it is written back after the swap.
    const QVariantMap newBookInfo = currentBookInfo(true);

    if (album) {
        // Closing the old book deletes the image cache, which now holds the new book's photos.
        TKRImageCache& cache = TKRImageCache::sharedInstance();
        // The photos move aside under the temporary name while the old book is closed, and
        // renameTmp2Cache() brings them back. The two renames must enclose deleteAlbumObject().
        cache.renameCache2Tmp();
        book::warnIfEarlierFormat(version);
        // False skips the question about unsaved edits, so a caller who wants it asked must do so
        // before opening.
        deleteAlbumObject(false);
        cache.renameTmp2Cache();

        services.book.setAlbumObject(album);
        services.palettes.updateFolderTab();
        // Closing removed the book's defaults.
        loadBookInfo(newBookInfo);
        if (TKRUtils::isTKR2TemplateProjectFileWithUti(path)) {
            // A setting no book can have leaves the mode the file gave.
            const int mode = Config::sharedInstance().configurationIntData(Config::kAlbumSetting,
                                                                           Config::AlbumSettingKey::DefaultSaveMode);
            if (mode >= foundation::SingleFile && mode <= foundation::PackagedImages)
                album->setSaveMode(mode);
            // A template opens as an untitled book: the next saveAlbumObject() then goes to the
            // save-as panel and does not overwrite the template file.
            album->setAlbumFilePath(localized(book::kStrCommonUntitled));
            // The book info stored the file's mode; a recovery must restore the book's.
            storeCurrentSaveMode(*album);
        } else {
            album->setAlbumFilePath(path);
        }
    } else {
        if (oldAlbum) {
            // The failed load may have changed the stored info, so both the current book and its
            // info are set back.
            services.book.setAlbumObject(oldAlbum);
            loadBookInfo(oldBookInfo);
        }
        parked.restore();
        if (oldAlbum) {
            // Only after restore(), so that the return of the photos is not taken for an edit
            // either.
            oldAlbum->resumePhotoWatching();
            // While the cache was parked its photos could not be read, and what
            // was drawn then showed them as missing: they are drawn again.
            if (BookCanvasServices* canvases = BookCanvasServices::instance())
                for (qsizetype page = 0; page < oldAlbum->getPageArray().size(); ++page)
                    canvases->setNeedsDisplay(page);
        }
    }
    // Stands behind the branch because both outcomes need it; after a failed open, restore() must
    // have run first.
    parked.discard();
    services.panels.setOpenedBookHistory(path);

    bool showLinkList = false;
    // The book that is open now: the new one or, after a failed open, the old one, whose photos
    // are then checked again.
    const std::shared_ptr<TKRAlbumObject> open = services.book.getAlbumObject();
    if (open) {
        const int mode = open->saveMode();
        const bool linkedOrPackaged = mode == foundation::LinkedImages || mode == foundation::PackagedImages;
        QString missing;
        if (linkedOrPackaged && !open->existAllImageFilePath(&missing)) {
            book::warnMissingImage(project::kStrWarningBrokenLinkOpenProject, missing, true);
            // The list of links is shown for linked images only; for packaged images the warning
            // is all the user gets.
            showLinkList = mode == foundation::LinkedImages;
        }
        if (bookQueueId() != -1 && linkedOrPackaged)
            open->checkUpdatingthumbnailsForAllPage();
    }
    if (album) {
        postWithAlbum(project::kCreateNewAlbum, album);
        album->createAllPageCash();
        services.palettes.enableButtonsInitialize();
        // Comes after the other steps, so that nothing done while opening counts as an edit.
        album->cancelEditedFlag();
    }
    // The list opens once this flow is over, not inside it: the old book goes
    // first (its watcher's end may serve the event loop).
    oldAlbum.reset();
    if (showLinkList)
        QTimer::singleShot(0, [] { ProjectFlowServices::current().panels.linkImageList(); });
    return album != nullptr;
}

// Writes to the book's own path, or hands an untitled book to saveAsAlbumObject(). It returns
// early without a book, with a missing photo or when the overwrite question is refused. A failed
// write still runs the refresh at the end and then returns false.
bool ProjectFlows::saveAlbumObject()
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    const std::shared_ptr<TKRAlbumObject> album = services.book.getAlbumObject();
    if (!album || !allPhotosThere(*album))
        return false;

    bool saved = false;
    if (isUntitledPath(album->albumFilePath())) {
        saved = saveAsAlbumObject();
    } else {
        const QString path = album->albumFilePath();
        const int mode = album->saveMode();
        // Asks when a packaged save would meet an existing folder named like the book file without
        // its extension: for a book file trip in /books, that is the folder /books/trip.
        if (mode == foundation::PackagedImages && !album->isNoListenNoLinkedOverwriteAlert()
            && QFileInfo(TKRUtils::deleteTKRFileExtension(path)).isDir()) {
            const ProjectFlowServices::AlertWindowAnswer answer = services.panels.runAlertWindow(
                project::kSameFolderAlertPreset, album->isNoListenNoLinkedOverwriteAlert());
            if (answer.result != project::kAlertWindowOK)
                return false;
            // Stored only after OK, so a refused question changes nothing. With the box ticked,
            // the test above fails and later saves of this album do not ask.
            album->setIsNoListenNoLinkedOverwriteAlert(answer.checkBoxState);
        }
        saved = saveWithOrganizerData(*album, path, mode);
    }
    services.palettes.updateFolderTab();
    if (bookQueueId() >= 0)
        album->setEditFlagOfProofSystem(false);
    album->createAllPageCash();
    storeCurrentSaveMode(*album);
    return saved;
}

// Lets the user choose path and save mode, then writes. A cancelled panel or an empty path writes
// nothing and gives false, but still runs the refresh at the end.
bool ProjectFlows::saveAsAlbumObject()
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    const std::shared_ptr<TKRAlbumObject> album = services.book.getAlbumObject();
    if (!album || !allPhotosThere(*album))
        return false;

    AppDelegateState& state = m_state;
    // Stays on during the panel and the save and is reset at the end; a return added in between
    // would leave it on.
    state.setIsSaveAs(true);
    const auto choice = services.panels.savePanelOfSelectSaveType(project::kProjectSaveTypePanel,
                                                           foundation::lastPathComponent(album->albumFilePath()), {});
    bool saved = false;
    if (choice && !choice->selectPath.isEmpty()) {
        saved = saveWithOrganizerData(*album, choice->selectPath, choice->saveMode);
        if (bookQueueId() >= 0)
            album->setEditFlagOfProofSystem(false);
    }
    services.palettes.updateFolderTab();
    postWithAlbum(project::kSortImageToPage, album);
    album->createAllPageCash();
    storeCurrentSaveMode(*album);
    state.setIsSaveAs(false);
    return saved;
}

// Writes the book as a template, with the path, watermark text and lock choice from the panel.
// Unlike the other two saves it leaves the edited marks alone, since the book itself has not been
// saved.
bool ProjectFlows::saveTemplateAlbumObject()
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    const std::shared_ptr<TKRAlbumObject> album = services.book.getAlbumObject();
    if (!album || !allPhotosThere(*album))
        return false;

    AppDelegateState& state = m_state;
    Config& store = Config::sharedInstance();
    QString defaultPath = album->albumFilePath();
    const QString untitled = localized(book::kStrCommonUntitled);
    // Compares the last path component only, so unlike isUntitledPath() it also matches the
    // untitled word behind a folder.
    if (foundation::lastPathComponent(defaultPath) == untitled) {
        // The remembered folder is used when the setting asks for it or after a template save has
        // set isReferenceSavePath1; otherwise the panel starts on the desktop, for example with
        // /home/me/Desktop/Untitled.
        const bool referenceFolder =
            store.configurationBoolData(Config::kDocumentWindowSetting,
                                        Config::DocumentWindowSettingKey::ReferenceFolder)
            || state.isReferenceSavePath1();
        const QString folder = referenceFolder
            ? defaults().string(project::kDefaultOpenSaveDirPath1)
            : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        defaultPath = folder + QLatin1Char('/') + untitled;
    } else if (state.isOpenPageSplitFormatProject()) {
        // Takes the folder that holds the project file as the proposed name: for a file in
        // /books/trip the panel starts from /books/trip.
        defaultPath = TKRUtils::deleteTKRFileExtension(QFileInfo(defaultPath).path());
    }

    const auto choice = services.panels.savePanelOfTemplate(defaultPath);
    if (!choice)
        return false;
    // Made after the panel, so cancelling it never touches the organizer records.
    KeptOrganizerData kept(*album);
    if (!album->saveTemplateProject(choice->selectPath, choice->watermarkText, choice->isLockObject)) {
        kept.putBack();
        return false;
    }
    // Remembered only after a successful write; the next template save of an untitled book starts
    // in this folder.
    defaults().setValue(project::kDefaultOpenSaveDirPath1, QFileInfo(choice->selectPath).path());
    defaults().synchronize();
    state.setIsReferenceSavePath1(true);
    return true;
}

// True means that no book is open any more, also when none was open before. False comes only with
// ask set, and the book then stays the current one.
bool ProjectFlows::deleteAlbumObject(bool ask)
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    if (!services.book.getAlbumObject())
        return true;
    if (ask) {
        // While the autolayout window is open the user can only go on or cancel; this question
        // offers no save.
        if (services.autolayout.isAutolayoutWindowOpen()) {
            const int answer = book::askUser(project::kStrAutoWarningNotSaveProjectTitle,
                                             localized(project::kStrAutoWarningNotSaveProject),
                                             {book::kStrCommonOkBtn, project::kStrCommonCancelBtn});
            // The answer is the position in the button list, so 0 is OK.
            if (answer != 0)
                return false;
        } else if (!overwriteConfirmationAlbumObject()) {
            return false;
        }
    }
    // The service closes the book it still holds, so this stands before the null; the buttons are
    // decided afterwards, when there is no book.
    services.book.closeAlbumObj();
    services.book.setAlbumObject(nullptr);
    services.book.decideToolButtonsEnabled();
    services.book.decideAlignButtonsEnabled();
    platform::NotificationCenter::defaultCenter().post(project::kDeleteCurrentAlbum);
    return true;
}

// True lets the caller drop the book: there was nothing to save, the user chose No, or the chosen
// save worked. Cancel and a failed save give false. There can be two questions, the first about
// edits of the book, the second about proof edits.
bool ProjectFlows::overwriteConfirmationAlbumObject()
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    const std::shared_ptr<TKRAlbumObject> album = services.book.getAlbumObject();
    if (!album)
        return true;
    const QStringList buttons = {project::kStrWarningNotSaveProjectYesBtn, project::kStrWarningNotSaveProjectCancelBtn,
                                 project::kStrWarningNotSaveProjectNoBtn};
    // The values are positions in the button list above, where Cancel stands in the middle; change
    // the two together.
    enum { Yes = 0, Cancel = 1, No = 2 };
    const bool proofEdits = bookQueueId() >= 0 && album->isEditFlagOfProofSystem();

    if (services.book.editedFlag()) {
        const bool readAll = album->isReadAllPage();
        const int answer = book::askUser(project::kStrWarningNotSaveProjectTitle,
                                         localized(readAll ? project::kStrWarningNotSaveProject
                                                           : project::kStrWarningNotOverwriteSaveProject),
                                         buttons);
        if (answer == Cancel)
            return false;
        // The result of the save is passed on, so a cancelled save panel also keeps the book open.
        if (answer == Yes)
            return readAll ? saveAsAlbumObject() : saveAlbumObject();
        // No to the first question does not cover proof edits: with a queue id of 5 and the proof
        // flag set, the second question still follows.
        if (!proofEdits)
            return true;
    } else if (!proofEdits) {
        return true;
    }
    const int answer = book::askUser(project::kStrWarningNotSaveProjectTitle,
                                     localized(project::kStrWarningLinkNotSaveProject), buttons);
    if (answer == Cancel)
        return false;
    if (answer == Yes)
        return saveAsAlbumObject();
    return true;
}

bool ProjectFlows::isExistImagePathFromAlbum(const QString& path) const
{
    // The temporary shared pointer lives until the end of this statement and keeps the book alive
    // during the call; with no book open the pointer passed is null.
    return project::isExistImagePathFromAlbum(ProjectFlowServices::current().book.getAlbumObject().get(), path);
}

qsizetype ProjectFlows::existImagePathNumFromAlbum(const QString& path) const
{
    return project::existImagePathNumFromAlbum(ProjectFlowServices::current().book.getAlbumObject().get(), path);
}

QStringList ProjectFlows::existImagePathNumFromAlbumPage(const QString& path) const
{
    return project::existImagePathNumFromAlbumPage(ProjectFlowServices::current().book.getAlbumObject().get(), path);
}

QVariantMap ProjectFlows::systemSettingTKRDic() const { return TKRSystemSettings::sharedInstance().systemSettingTKRDic(); }

/*
 * Runs one load or save job for a book or its pages on a worker behind a progress window. The
 * caller fills in the job with one of the set methods and runs the window. startThread() then
 * starts runThread(), which picks the work by event type and leaves the result in m_output.
 * endThread() shows errors and the end text, then waits for OK or closes the window itself. The
 * write methods each set up an engine for a staging file and report through their error argument.
 * success() and outputAlbum() read the result after the run.
 */
#include "project/ui/ProjectSaveLoadPIController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "project/CProject.h"
#include "project/ProjectKeys.h"
#include "project/TKRProjectWrap.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// How long the full bar stays up before a window that shows no OK closes.
constexpr int kEndDelayMs = 300;

QString saveLoadText(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

// The engine keeps a shared reference to the book it writes; the caller owns
// the book for the whole run, so the engine's reference does not.
std::shared_ptr<TKRAlbumObject> borrowed(TKRAlbumObject& album)
{
    // The aliasing constructor with an empty owner gives a pointer that is not null but owns
    // nothing, so the album is not deleted when the engine lets go of it.
    return std::shared_ptr<TKRAlbumObject>(std::shared_ptr<TKRAlbumObject>(), &album);
}

// Types whose successful run shows its end text; the window stays open for
// those that also show OK.
bool showsEndText(int type)
{
    // Compared with the event type of the job; a type missing from this list ends without the end
    // text, and its OK button is not enabled by endThread().
    return type == 0 || type == 3 || type == 4 || type == 9 || type == 10 || type == 11;
}

} // namespace

ProjectSaveLoadPIController::ProjectSaveLoadPIController(QWidget* parent)
    : PIController(parent)
{
}

// The stop belongs here and not in the base destructor: by then the fields of this class are gone
// and virtual calls no longer reach its overrides.
ProjectSaveLoadPIController::~ProjectSaveLoadPIController()
{
    // The worker uses this task's own fields and overrides.
    stopWorker();
}

// Stores the job without starting it. The album is not owned, so the caller must keep it alive
// until the run has ended.
void ProjectSaveLoadPIController::setType(int eventType, TKRAlbumObject* album,
                                          const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                                          const QString& fileName, int saveMode)
{
    m_eventType = eventType;
    m_album = album;
    m_pageArray = pageArray;
    m_fileName = fileName;
    m_saveMode = saveMode;
}

void ProjectSaveLoadPIController::setTypeAndDirectoryName(int eventType, TKRAlbumObject* album,
                                                          const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                                                          const QString& directoryName, int saveMode)
{
    // The file name is left empty on purpose: for a page save, the directory name set next takes
    // its place as the target and marks the save as one of several pages.
    setType(eventType, album, pageArray, QString(), saveMode);
    m_directoryName = directoryName;
}

void ProjectSaveLoadPIController::setTemplateData(TKRAlbumObject* album,
                                                  const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                                                  const QString& fileName, const QString& watermarkText,
                                                  bool isLockObject)
{
    setType(TemplateSaveEvent, album, pageArray, fileName, 1);
    m_watermarkText = watermarkText;
    m_isLockObject = isLockObject;
}

void ProjectSaveLoadPIController::setPageTemplateData(int eventType, TKRAlbumObject* album,
                                                      const QList<std::shared_ptr<TKRPageObject>>& pageArray,
                                                      const QString& fileName, int saveMode,
                                                      const QString& watermarkText, bool isLockObject)
{
    setType(eventType, album, pageArray, fileName, saveMode);
    m_watermarkText = watermarkText;
    m_isLockObject = isLockObject;
}

// m_output holds a book or a bool, depending on the job. The pointer form of any_cast gives null
// on another type and does not throw, so after a save this returns null.
std::shared_ptr<TKRAlbumObject> ProjectSaveLoadPIController::outputAlbum() const
{
    const auto* album = std::any_cast<std::shared_ptr<TKRAlbumObject>>(&m_output);
    return album ? *album : nullptr;
}

// Creating and loading a book succeed when there is a book, the other jobs when they left true. An
// empty m_output, as when a save had no album, counts as failure.
bool ProjectSaveLoadPIController::success() const
{
    if (m_eventType == ProjectCreateEvent || m_eventType == ProjectLoadEvent)
        return outputAlbum() != nullptr;
    const bool* done = std::any_cast<bool>(&m_output);
    return done && *done;
}

void ProjectSaveLoadPIController::setControllTitlrString()
{
    struct Texts {
        const char* title;
        const char* ok;
        const char* cancel;
    };
    // Null means that the job brings no text of its own, and fill() then leaves the string
    // untouched.
    Texts texts{nullptr, nullptr, nullptr};
    switch (m_eventType) {
    // Only a title, because startThread() hides both buttons for this job.
    case ProjectCreateEvent: texts = {"STR_PRG_TITLE_LOAD_BOOK", nullptr, nullptr}; break;
    case ProjectSaveEvent:
    case TemplateSaveEvent:
        texts = {"STR_PRG_TITLE_SAVE_BOOK", "STR_PRG_BOOK_SAVE_OK_BTN", "STR_PRG_BOOK_SAVE_CANCEL_BTN"};
        break;
    case ProjectLoadEvent:
        texts = {"STR_PRG_TITLE_LOAD_BOOK", "STR_PRG_BOOK_LOAD_OK_BTN", "STR_PRG_BOOK_LOAD_CANCEL_BTN"};
        break;
    case PageSaveEvent:
    case PageTemplateSaveEvent:
        texts = {"STR_PRG_TITLE_SAVE_PAGE", "STR_PRG_PAGE_SAVE_OK_BTN", "STR_PRG_PAGE_SAVE_CANCEL_BTN"};
        break;
    case PageLoadEvent:
    case PagePasteEvent:
    case PageTemplateLoadEvent:
    case PageSplitLoadEvent:
        texts = {"STR_PRG_TITLE_LOAD_PAGE", "STR_PRG_PAGE_LOAD_OK_BTN", "STR_PRG_PAGE_LOAD_CANCEL_BTN"};
        break;
    default: break;
    }
    // A text the caller set is kept.
    const auto fill = [](QString& text, const char* key) {
        if (text.isEmpty() && key)
            text = saveLoadText(key);
    };
    fill(m_windowTitleString, texts.title);
    fill(m_okButtonTitleString, texts.ok);
    fill(m_cancelButtonTitleString, texts.cancel);
    m_stateString = saveLoadText("STR_PRG_MESSAGE");
    PIController::setControllTitlrString();
}

void ProjectSaveLoadPIController::setControllStateEndString()
{
    // A type without a case keeps the end string it had; creating a book has none here.
    const char* key = nullptr;
    switch (m_eventType) {
    case ProjectSaveEvent:
    case TemplateSaveEvent: key = "STR_PRG_BOOK_SAVE_END_MSG"; break;
    case ProjectLoadEvent: key = "STR_PRG_BOOK_LOAD_END_MSG"; break;
    case PageSaveEvent: key = "STR_PRG_PAGE_SAVE_END_MSG"; break;
    case PageLoadEvent:
    case PagePasteEvent:
    case PageSplitLoadEvent: key = "STR_PRG_PAGE_LOAD_END_MSG"; break;
    case PageTemplateSaveEvent: key = "STR_PRG_PAGE_TEMPLATE_SAVE_END_MSG"; break;
    case PageTemplateLoadEvent: key = "STR_PRG_PAGETEMPL_LOAD_END_MSG"; break;
    default: break;
    }
    if (key)
        m_stateEndString = saveLoadText(key);
    PIController::setControllStateEndString();
}

// Clears the flags and error texts first, so that an earlier run of the same task does not show up
// in this one.
void ProjectSaveLoadPIController::startThread()
{
    m_cancelFlag = false;
    m_stopPIFlag = false;
    m_runThreadFlag = true;
    m_errorTitle.clear();
    m_errorMessage.clear();
    m_errorButtonTitle.clear();
    m_otherButton->hide();
    if (m_eventType == ProjectCreateEvent) {
        m_cancelButton->hide();
        m_okButton->hide();
    }
    // Set before the worker starts; set afterwards, it could overwrite a state that the worker or
    // a quick cancel had already reached.
    setThreadStateFlag(kThreadRun);
    startWorker([this] { runThread(m_inputParam); });
}

// Gathers the job's fields into a value of its own, so a change to the request, as for a page save
// into a folder, leaves the task's fields alone. The album in it is still the caller's.
project::SaveRequest ProjectSaveLoadPIController::saveRequest() const
{
    project::SaveRequest request;
    request.album = m_album;
    request.filePath = m_fileName;
    request.saveMode = m_saveMode;
    request.selectPageArray = m_selectPageArray;
    request.watermarkText = m_watermarkText;
    request.isLockObject = m_isLockObject;
    return request;
}

// Runs on the worker. A save or page job without an album does nothing and leaves m_output empty,
// which success() reads as failure. No case returns early, so performEndThread() is reached for
// these as well.
void ProjectSaveLoadPIController::runThread(std::any)
{
    m_output.reset();
    const bool hasAlbum = m_album != nullptr;
    switch (m_eventType) {
    case ProjectCreateEvent: m_output = projectCreate(); break;
    case ProjectLoadEvent: m_output = projectLoad(); break;
    case ProjectSaveEvent:
        if (hasAlbum)
            m_output = m_saveMode == foundation::PageSplit
                ? project::ProjectSaveSplitPage(*this, saveRequest(), &m_errorMessage)
                : project::ProjectSave(*this, saveRequest(), &m_errorMessage);
        break;
    case TemplateSaveEvent:
        if (hasAlbum)
            m_output = project::ProjectSaveTemplate(*this, saveRequest(), &m_errorMessage);
        break;
    case PageSaveEvent:
        if (hasAlbum) {
            project::SaveRequest request = saveRequest();
            // A directory name is set only by setTypeAndDirectoryName(); it replaces the file path
            // and tells PageSave() to treat the target as a folder.
            const bool several = !m_directoryName.isEmpty();
            if (several)
                request.filePath = m_directoryName;
            m_output = project::PageSave(*this, request, several, &m_errorMessage);
        }
        break;
    case PageTemplateSaveEvent:
        if (hasAlbum)
            m_output = project::PageTemplateSave(*this, saveRequest(), &m_errorMessage);
        break;
    case PageLoadEvent:
    case PagePasteEvent:
    case PageTemplateLoadEvent:
    case PageSplitLoadEvent:
        if (hasAlbum) {
            const bool loaded = loadPages(&m_errorMessage);
            // A load that was stopped counts as failed even if the reader reported success.
            m_output = loaded && threadStateFlag() != kThreadStop;
        }
        break;
    default: break;
    }
    performEndThread();
}

// The three error texts filled in by the spec reader are the ones showErrorAlert() uses for this
// job.
std::shared_ptr<TKRAlbumObject> ProjectSaveLoadPIController::projectCreate()
{
    auto album = TKRAlbumObject::albumWithSpecXml(m_fileName, &m_errorTitle, &m_errorMessage, &m_errorButtonTitle);
    // The bar moves to 10 once the spec has been read, also when it gave no book; reading the
    // default pages then gets the bar's maximum as its limit.
    requestSetValuePI(10);
    if (!album)
        return nullptr;
    album->readDefaultSettingPageData(this, piMaxValue());
    // Comes after the default pages are read, so the new book starts without undo steps from its
    // own creation.
    album->resetUndoStack();
    return album;
}

std::shared_ptr<TKRAlbumObject> ProjectSaveLoadPIController::projectLoad()
{
    CProject engine;
    engine.m_nSaveMode = m_saveMode;
    engine.m_progressTask = this;
    // Decided from the file itself, as templates and ordinary projects arrive with the same load
    // event.
    engine.m_bTemplate = TKRUtils::isTKR2TemplateProjectFileWithUti(m_fileName);
    const bool opened = engine.OpenProject(m_fileName.toStdString());
    // The engine ends with this method, so its message, version and template mode are copied now,
    // for a failed open too: endThread() needs the message for the alert.
    m_errorMessage = engine.m_errorMessage;
    m_saveFormatVersion = engine.GetSaveFormatVersion();
    m_templateSaveMode = engine.GetTemplateSaveMode();
    // An open the user is told failed opens nothing: a book made from part of
    // a damaged file would take the open book's place and, saved, overwrite
    // the damaged file with what little was read.
    return opened && m_errorMessage.isEmpty() ? engine.curentAlbum() : nullptr;
}

// Chooses the reader by event type; PageLoadEvent and PagePasteEvent share the default branch and
// are told apart by the event type passed on.
bool ProjectSaveLoadPIController::loadPages(QString* error)
{
    TKRProjectWrap wrap;
    wrap.setAlbum(borrowed(*m_album));
    bool loaded = false;
    switch (m_eventType) {
    case PageSplitLoadEvent: loaded = wrap.loadPageDataInPageSplitFormat(m_filePathArray, m_selectPageArray, this); break;
    case PageTemplateLoadEvent: loaded = wrap.loadPageTemplateData(m_fileName, m_selectPageArray, this, m_eventType); break;
    default: loaded = wrap.loadPageData(m_fileName, m_selectPageArray, this, m_eventType); break;
    }
    // Taken before the result is checked, so the version is also set after a failed load.
    m_saveFormatVersion = wrap.saveFormatVersion();
    // Copied only on failure, because endThread() shows an alert for any message that is not
    // empty.
    if (!loaded)
        *error = wrap.errMsg();
    return loaded;
}

// Writes the book to the staging file. The engine also gets that path without its extension: for a
// staging file tmp in /books, that is /books/tmp. The imageFolder goes in separately as the root
// path. The error text is overwritten after success as well, so the pointer must not be null.
bool ProjectSaveLoadPIController::writeProject(TKRAlbumObject& album, int saveMode, const QString& stagingFile,
                                               const QString& imageFolder, QString* error)
{
    CProject engine;
    engine.m_album = borrowed(album);
    engine.m_nSaveMode = saveMode;
    engine.m_progressTask = this;
    engine.m_strRootPath = imageFolder.toStdString();
    const bool written = engine.SaveProject(stagingFile.toStdString(),
                                            project::pathWithoutExtension(stagingFile).toStdString());
    *error = engine.m_errorMessage;
    return written;
}

// Unlike writeProject(), it passes imageFolder directly to the engine's call and sets neither a
// save mode nor a root path.
bool ProjectSaveLoadPIController::writePageSplitProject(TKRAlbumObject& album, const QString& stagingFile,
                                                        const QString& imageFolder, QString* error)
{
    CProject engine;
    engine.m_album = borrowed(album);
    engine.m_progressTask = this;
    const bool written = engine.SaveProjectInPageSplitFormat(stagingFile.toStdString(), imageFolder.toStdString());
    *error = engine.m_errorMessage;
    return written;
}

// Two modes are in play: the engine itself writes a single file, while templateSaveMode is handed
// over separately; projectLoad() asks for such a mode with GetTemplateSaveMode() when a file is
// opened.
bool ProjectSaveLoadPIController::writeTemplateProject(TKRAlbumObject& album, int templateSaveMode,
                                                       const QString& stagingFile, const QString& imageFolder,
                                                       const QString& watermarkText, bool isLockObject,
                                                       QString* error)
{
    CProject engine;
    engine.m_album = borrowed(album);
    engine.m_nSaveMode = foundation::SingleFile;
    engine.m_progressTask = this;
    engine.m_bTemplate = true;
    engine.m_nTemplateSaveMode = templateSaveMode;
    engine.m_strRootPath = imageFolder.toStdString();
    // The engine makes the folder it is given afresh: it gets the staging
    // folder beside S, never F, which may be a folder the user keeps.
    const bool written = engine.SaveTemplateProject(stagingFile.toStdString(),
                                                    project::pathWithoutExtension(stagingFile).toStdString(),
                                                    watermarkText.toStdString(), isLockObject);
    *error = engine.m_errorMessage;
    return written;
}

// Writes the one page at pageIndex through TKRProjectWrap, where the book writers use CProject
// directly. The message is copied whether or not the write worked.
bool ProjectSaveLoadPIController::writePage(TKRAlbumObject& album, const QString& stagingFile,
                                            const QString& rootPath, qint64 pageIndex, int saveMode, QString* error)
{
    TKRProjectWrap wrap;
    wrap.setAlbum(borrowed(album));
    const bool written = wrap.savePageData(stagingFile, rootPath, pageIndex, this, PageSaveEvent, saveMode);
    *error = wrap.errMsg();
    return written;
}

bool ProjectSaveLoadPIController::writePageTemplate(TKRAlbumObject& album, const QString& stagingFile,
                                                    const QString& rootPath, qint64 pageIndex, int saveMode,
                                                    const QString& watermarkText, bool isLockObject, QString* error)
{
    // The wrap borrows the album for this one call, so nothing of it is kept once the page is
    // written.
    TKRProjectWrap wrap;
    wrap.setAlbum(borrowed(album));
    const bool written = wrap.savePageTemplateData(stagingFile, rootPath, pageIndex, this, PageSaveEvent, saveMode,
                                                   watermarkText, isLockObject);
    *error = wrap.errMsg();
    return written;
}

// Qt widgets may be used only on the main thread, so both changes are handed over to it. Cancel
// goes off before the bar fills, as a cancel would come too late by then.
void ProjectSaveLoadPIController::engineWorkEnded()
{
    platform::runOnMainThread([this] {
        m_cancelButton->setEnabled(false);
        setValuePI(piMaxValue());
    }, false);
}

void ProjectSaveLoadPIController::advanceProgress(double amount)
{
    requestIncrementPI(amount);
}

// Result and message are looked at separately: a job that succeeded but left a message shows the
// alert first and its end text afterwards.
void ProjectSaveLoadPIController::endThread()
{
    const bool succeeded = success();
    if (!m_errorMessage.isEmpty())
        showErrorAlert();
    if (succeeded && showsEndText(m_eventType)) {
        // Enabling OK is what keeps the window open, through the test further down.
        m_okButton->setEnabled(true);
        m_cancelButton->setEnabled(false);
        setValuePI(piMaxValue());
        setControllStateEndString();
        raise();
    }
    m_cancelFlag = false;
    m_runThreadFlag = false;
    setThreadStateFlag(kThreadEnded);
    // isHidden() tells whether the button itself was hidden, whatever the state of the window.
    // When creating a book OK is hidden, so the window closes by itself even after success.
    if (!m_okButton->isHidden() && m_okButton->isEnabled())
        return;   // the user closes it with OK
    setValuePI(piMaxValue());
    // With this task as the context object, Qt drops the call if the task is destroyed before the
    // delay is over.
    QTimer::singleShot(kEndDelayMs, this, [this] { finish(); });
}

// The window's result is 1 after a failed run as well, so callers must ask success() or
// outputAlbum() instead.
void ProjectSaveLoadPIController::finish()
{
    done(1);
    hide();
}

// Only title and button depend on the job; the message is the one the run left. For a new book
// these two texts come from the spec reader, for the other jobs from the localized strings.
void ProjectSaveLoadPIController::showErrorAlert()
{
    platform::AlertRequest request;
    switch (m_eventType) {
    case ProjectCreateEvent:
        request.title = m_errorTitle;
        request.buttons = {m_errorButtonTitle};
        break;
    case ProjectSaveEvent:
    case ProjectLoadEvent:
    case TemplateSaveEvent:
        request.title = saveLoadText("STR_ERROR_PROJECT_TITLE");
        request.buttons = {saveLoadText("STR_ERROR_PROJECT_OK_BTN")};
        break;
    case PageSaveEvent:
    case PageLoadEvent:
    case PagePasteEvent:
    case 6:
    case PageSplitLoadEvent:
        request.title = saveLoadText("STR_PAGE_REPLACE_WARNING_TITLE");
        request.buttons = {saveLoadText("STR_PAGE_REPLACE_WARNING_OK_BTN")};
        break;
    default:
        request.title = saveLoadText("STR_COMMON_ERROR_TITLE");
        request.buttons = {saveLoadText("STR_COMMON_OK_BTN")};
        break;
    }
    request.message = m_errorMessage;
    // Without a UI service no alert appears, and the run ends as usual.
    if (auto* ui = platform::UiServices::instance())
        ui->alert(request);
}

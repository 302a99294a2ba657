/*
 * Turns a display type into a configured Qt file dialog and turns the user's answer into a path
 * that callers can use. A panel sets up the dialog with prepare(), picks a start folder, adds its
 * extra controls, then loops: run, check the name, build the final path, ask about overwriting. A
 * refusal at the overwrite question goes back to the same dialog object, so what the user set in
 * the extra controls is kept. Three stored folders, plus two flags in the shared application
 * state, carry the last used places from one panel to the next.
 */
#include "app/windows/OpenSavePanels.h"

#include "app/windows/MsgWindowController.h"
#include "app/windows/TKRAlertWindow.h"
#include "foundation/DesktopApplications.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QUrl>

namespace app {

// These strings are set as object names where the controls are built, and selectedSaveMode() finds
// the format pop-up by its name. Use the constants in both places, or the lookup misses and the
// save mode falls back to a single file.
const char* const OpenSavePanels::kSaveFormatPopUp = "saveFormatPopUp";
const char* const OpenSavePanels::kAddSubFolderCheck = "addSubFolderCheck";
const char* const OpenSavePanels::kLockObjectCheck = "lockObjectCheck";
const char* const OpenSavePanels::kWatermarkField = "watermarkField";

namespace {

QString localized(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
QString pictures() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

// Expands the user's own home only: "~/Books" becomes the home path plus "/Books", because mid(1)
// keeps the slash. "~" alone is the home itself, and a form such as "~ann/Books" is returned
// unchanged.
QString expandTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// The empty check comes first, so a setting that was never stored counts as no folder. A link to a
// folder passes, since isDir() follows links.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The stored folder of a group when it is still a folder, else the fallback.
QString storedOr(const QString& key, bool useStored, const QString& fallback)
{
    if (!useStored)
        return fallback;
    // The folder is tested at each read, so one that was deleted or unmounted since it was stored
    // gives the fallback instead of a dead start folder.
    const QString stored = expandTilde(defaults().string(key));
    return isFolder(stored) ? stored : fallback;
}

QString withoutExtension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    // The dot must lie in the last path part and must not be its first character. "/a.b/Trip"
    // stays whole because its dot is before the slash, ".notes" stays whole (dot 0, slash -1, and
    // 0 > 0 fails), and "Trip.old.pdf" loses just ".pdf".
    return dot > slash + 1 ? name.left(dot) : name;
}

// QFileInfo::exists() follows links and is false for one whose target is gone. The second test
// counts such a link as taken, since its name is in use all the same.
bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// One-button warning; with no UI installed nothing is shown.
void warn(const char* titleKey, const char* messageKey = nullptr)
{
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = localized(titleKey);
    if (messageKey)
        request.message = localized(messageKey);
    request.style = platform::AlertStyle::Warning;
    ui->alert(request);
}

// A two-button question; true for the first. With no UI nothing goes ahead.
bool ask(const char* titleKey, const char* messageKey, const char* okKey, const char* cancelKey)
{
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return false;
    platform::AlertRequest request;
    request.title = localized(titleKey);
    request.message = localized(messageKey);
    // The order matters: the answer is compared with index 0, so the button that goes ahead must
    // stay first.
    request.buttons = {localized(okKey), localized(cancelKey)};
    request.style = platform::AlertStyle::Warning;
    return ui->alert(request).button == 0;
}

// The accessory goes below the dialog's own controls, across their width.
void addAccessory(QFileDialog& dialog, QWidget* accessory)
{
    // The dialog becomes the owner and deletes the accessory with itself. It also makes the
    // controls reachable through findChild() on the dialog.
    accessory->setParent(&dialog);
    // Adding at rowCount() opens a new row under the existing ones, and the span of -1 stretches
    // it to the last column. The layout exists because prepare() has already switched to Qt's own
    // dialog, so call prepare() first.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, -1);
    else if (dialog.layout())
        dialog.layout()->addWidget(accessory);
}

void prepare(QFileDialog& dialog, bool save)
{
    // A native dialog has no Qt layout to put the accessory controls into, so the widget version
    // is forced for open and save alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The panels ask their own overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
}

// Joins the patterns into a single filter: "jpg" and "JPG" give "*.jpg *.JPG". Both spellings are
// listed by the callers, who pass extensions without a dot.
void setNameFilter(QFileDialog& dialog, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
}

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Read this after a run, while the dialog still lives, because the pop-up holds the user's latest
// choice. findChild() searches nested children, so it finds the pop-up inside its accessory
// widget. A dialog without one means a single file.
int selectedSaveMode(const QFileDialog& dialog)
{
    const auto* popUp = dialog.findChild<QComboBox*>(QString::fromLatin1(OpenSavePanels::kSaveFormatPopUp));
    return popUp ? popUp->currentData().toInt() : foundation::SingleFile;
}

} // namespace

// The state is kept by reference and must outlive this object. The album is shared and may be
// null.
OpenSavePanels::OpenSavePanels(AppDelegateState& state, std::shared_ptr<TKRAlbumObject> album)
    : m_state(state)
    , m_album(std::move(album))
{
}

// Asks the album on each call, so a mode changed since construction is seen. Without a book the
// answer is 0.
int OpenSavePanels::albumSaveMode() const { return m_album ? m_album->saveMode() : 0; }

OpenSavePanels::RunResult OpenSavePanels::run(QFileDialog& dialog) const
{
    // The condition tests whether the hook holds a callable. If it does, its answer replaces
    // exec() completely and the dialog is never shown from here.
    if (const Runner& runner = RunnerHook::instance())
        return runner(dialog);
    RunResult result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    if (result.accepted)
        result.paths = dialog.selectedFiles();
    return result;
}

// Runs the same dialog again after a rejected name, so folder and accessory controls stay as the
// user left them. checkFileName() has already shown the warning by then. An accepted run without
// paths is treated like a cancel, which keeps first() off an empty list.
std::optional<QString> OpenSavePanels::runUntilNamed(QFileDialog& dialog, int type) const
{
    for (;;) {
        const RunResult result = run(dialog);
        if (!result.accepted || result.paths.isEmpty())
            return std::nullopt;
        if (checkFileName(type, nameOf(result.paths.first())))
            return result.paths.first();
    }
}

// ---- start folders ----

QString OpenSavePanels::getDefaultFilePath(int type, const QString& callerFolder) const
{
    // When this setting is on, save panels start in the stored folder from the beginning. When it
    // is off, they do so only once the matching flag in the application state is set, as
    // saveDefaultFilePath() does after a successful choice. Until then they start on the desktop.
    const bool referenceFolder = TKRConfigurationData::sharedInstance().configurationBoolData(
        TKRConfigurationData::kDocumentWindowSetting, TKRConfigurationData::DocumentWindowSettingKey::ReferenceFolder);
    switch (type) {
    // Opening passes true and so ignores both the setting and the flag: the last folder of the
    // group is used whenever it still exists.
    case ProjectOpen:
        return storedOr(project::kDefaultOpenSaveDirPath1, true, desktop());
    case ProjectSave:
    case OrderPdf:
    case ConfirmationPdf:
    case OrderJpegFolder:
        return storedOr(project::kDefaultOpenSaveDirPath1, referenceFolder || m_state.isReferenceSavePath1(),
                        desktop());
    case PageFileSave:
    case JpegSave:
    case ConfirmationJpegFolder:
    case JpegFolderOpen:
    case PageFilesFolder:
        return storedOr(project::kDefaultOpenSaveDirPath2, referenceFolder || m_state.isReferenceSavePath2(),
                        desktop());
    case PageFileOpen:
    case JpegOpen:
        return storedOr(project::kDefaultOpenSaveDirPath2, true, desktop());
    case PhotoFiles:
    case ReplacementPhotos:
        return storedOr(project::kDefaultOpenSaveDirPath3, true, pictures());
    // The caller's folder is taken as it is, with no check that it exists.
    case PaletteFolder:
        return callerFolder.isEmpty() ? desktop() : callerFolder;
    case PhotoFolder:
        return callerFolder.isEmpty() ? pictures() : callerFolder;
    default:
        return desktop();
    }
}

// Pairs with getDefaultFilePath(): the groups 1, 2 and 3 here write the keys read there. Some
// types read a group without writing it: OrderJpegFolder starts from group 1, and JpegFolderOpen
// and PageFilesFolder from group 2, yet choosing a folder in them leaves the stored one alone.
void OpenSavePanels::saveDefaultFilePath(const QString& folder, int type)
{
    // The group a chosen folder of the type is remembered for; 0 none.
    int group = 0;
    switch (type) {
    case ProjectOpen:
    case ProjectSave:
    case OrderPdf:
    case ConfirmationPdf:
        group = 1;
        break;
    case PageFileSave:
    case PageFileOpen:
    case JpegSave:
    case ConfirmationJpegFolder:
    case JpegOpen:
        group = 2;
        break;
    case PhotoFiles:
    case ReplacementPhotos:
        group = 3;
        break;
    default:
        break;
    }
    // This return also protects the index below, since group 0 would read keys[-1]. Group 2, for
    // example, reads keys[1].
    if (folder.isEmpty() || group == 0)
        return;
    const QString keys[] = {project::kDefaultOpenSaveDirPath1, project::kDefaultOpenSaveDirPath2,
                            project::kDefaultOpenSaveDirPath3};
    defaults().setValue(keys[group - 1], folder);
    defaults().synchronize();
    // From now on the save panels of this group start in the stored folder even with the setting
    // off. Group 3 needs no flag because the photo panels use their stored folder in any case.
    if (group == 1)
        m_state.setIsReferenceSavePath1(true);
    else if (group == 2)
        m_state.setIsReferenceSavePath2(true);
}

// ---- checks ----

bool OpenSavePanels::checkFileName(int type, const QString& fileName) const
{
    // Applies to all types, before the character check that just the listed ones get. fileName is
    // the last part of the path, without its folder.
    if (fileName.isEmpty()) {
        warn("STR_FILE_TITL_WARNIG_FILE");
        return false;
    }
    switch (type) {
    case ProjectSave:
    case OrderPdf:
    case PageFileSave:
    case JpegSave:
    case ConfirmationPdf:
    case TemplateSave:
        if (!TKRUtils::checkInputString(fileName)) {
            warn("STR_COMMON_WARNING_TITLE", "STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS");
            return false;
        }
        return true;
    default:
        return true;
    }
}

// A false answer makes the calling panel show its dialog again, so refusing costs the user nothing
// but a new choice. path is the finished file path for single files, but the containing folder for
// the two folder types, where fileNameArray names what will be written into it.
bool OpenSavePanels::isCheckOverWrite(const QString& path, int type, int saveMode,
                                      const QStringList& fileNameArray) const
{
    const auto confirm = [] {
        return ask("STR_FILE_OVERWRITE_WARNING_TITLE", "STR_FILE_OVERWRITE_WARNING_MSG",
                   "STR_FILE_OVERWRITE_WARNING_OK_BTN", "STR_FILE_OVERWRITE_WARNING_CANCEL_BTN");
    };
    switch (type) {
    case ProjectSave:
    case PageFileSave:
    case JpegSave:
    case TemplateSave:
        return !exists(path) || confirm();
    case ConfirmationJpegFolder:
        // One question covers the whole folder: the first name that is already there triggers it
        // and the user's answer is final for the rest.
        for (const QString& name : fileNameArray) {
            if (exists(path + QLatin1Char('/') + name))
                return confirm();
        }
        return true;
    case PageFilesFolder:
        for (const QString& name : fileNameArray) {
            // The page names come without an extension, so the one for the chosen mode is added
            // before looking. A page saved earlier in a mode with another extension does not count
            // as a clash.
            const QString stem = path + QLatin1Char('/') + name;
            if (!exists(stem + TKRUtils::getPageXtension(saveMode)))
                continue;
            if (!confirm())
                return false;
            // Packaged images raise a second question when something already has the bare page
            // name. For page "P1" the first test looks for "P1" plus the extension, this one for
            // "P1" itself. Both must be agreed to.
            if (saveMode == foundation::PackagedImages && exists(stem))
                return ask("STR_FILE_WARNING_SAME_DIR_TITLE", "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_DIVIDE_SAVE",
                           "STR_FILE_WARNING_SAME_DIR_OK", "STR_FILE_WARNING_SAME_DIR_CANCEL");
            return true;
        }
        return true;
    default:
        return true;
    }
}

// Picks a warning from the chosen mode and the book's present mode; types other than ProjectSave
// and PageFileSave pass without one. Presets 0 and 2 are for a book, 1 and 3 for a page file, and
// -1 means nothing to warn about. Saving a single-file book as linked images gives 2, and saving
// one of its pages that way gives 3. Keeping linked images linked gives -1.
bool OpenSavePanels::displayMessageWhenSaving(int type, int saveMode, const QString& path) const
{
    if (type != ProjectSave && type != PageFileSave)
        return true;
    const QString stem = withoutExtension(path);
    // The stem is the path less its extension, so a file "/b/Trip.x" is checked against "/b/Trip".
    // For packaged images a taken stem is enough for a warning, whatever the book's present mode.
    const bool stemExists = exists(stem);
    const int current = albumSaveMode();
    const bool book = type == ProjectSave;
    int preset = -1;
    if (saveMode == foundation::PackagedImages
        && (stemExists || current == foundation::SingleFile || current == foundation::LinkedImages))
        preset = book ? 0 : 1;
    else if (saveMode == foundation::LinkedImages
             && (current == foundation::SingleFile || current == foundation::PackagedImages))
        preset = book ? 2 : 3;
    if (preset < 0)
        return true;

    TKRAlertWindow window;
    // The two overloads differ in the path, which is passed along just when nothing has the stem's
    // name yet.
    if (stemExists)
        window.setPresetControll(preset, false);
    else
        window.setPresetControll(preset, path, false);
    return window.exec() == 1;
}

// Tries the plain name first, then counts from 1: with "Proof" and "Proof(1)" present the result
// is "Proof(2)". It returns the name without the folder and creates nothing, so the name can still
// be taken before it is used.
QString OpenSavePanels::displayFolderName(const QString& folder, const QString& name)
{
    QString candidate = folder + QLatin1Char('/') + name;
    for (qint64 n = 1; exists(candidate); ++n)
        candidate = folder + QLatin1Char('/') + name + QStringLiteral("(%1)").arg(n);
    return nameOf(candidate);
}

// The message informs but does not ask: the files are opened however its window is closed. The
// setting is stored as true once the box is ticked, which keeps the message away from then on.
void OpenSavePanels::openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) const
{
    TKRConfigurationData& settings = TKRConfigurationData::sharedInstance();
    const int category = TKRConfigurationData::kAlbumSetting;
    const int key = TKRConfigurationData::AlbumSettingKey::ShowOpenProgramFile;
    if (albumSaveMode() == foundation::LinkedImages && !settings.configurationBoolData(category, key)) {
        MsgWindowController window;
        window.setMessageText(localized("STR_WARNING_OPEN_EXTERNAL_PROGRAM"));
        window.setCheckBoxText(localized("STR_WARNING_OPEN_EXTERNAL_PROGRAM_NO_DISPLAY_CHECK"));
        window.exec();
        if (window.checkboxButton())
            settings.setConfigurationBoolData(true, category, key);
    }
    QStringList documents;
    const QString cache = TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache");
    for (const QString& file : files)
        if (!skipCache || !file.startsWith(cache))
            documents.append(file);
    const QUrl url(application);
    const QString entry = url.isLocalFile() ? url.toLocalFile() : application;
    foundation::DesktopApplications::openFiles(entry, documents);
}

// The tests run from cheap to costly and the first that applies decides; the owner is looked up
// just for unusual names directly under "/". Pass the path without a trailing slash, because
// "/srv/" has an empty file name and "/srv" as its parent, so it would not be seen as a top-level
// folder.
bool OpenSavePanels::isEnableChild(const QString& path)
{
    const QFileInfo info(path);
    if (info.fileName().startsWith(QLatin1Char('.')))
        return false;
    if (info.path() != QLatin1String("/"))
        return true;
    static const QStringList kPlaces = {QStringLiteral("Applications"), QStringLiteral("Developer"),
                                        QStringLiteral("Library"),      QStringLiteral("System"),
                                        QStringLiteral("Users"),        QStringLiteral("home"),
                                        QStringLiteral("media"),        QStringLiteral("mnt")};
    if (kPlaces.contains(info.fileName()))
        return true;
    const QString owner = info.owner();
    // This decides the case where the user is root: their folders would otherwise be turned down
    // by the next test. For other users the last line gives the same answer, as it shows what root
    // does not own.
    if (owner == qEnvironmentVariable("USER"))
        return true;
    return owner != QLatin1String("root");
}

// ---- the panels ----

std::optional<OpenSavePanels::OpenChoice> OpenSavePanels::openPanel(int type, const QString& folderPath)
{
    QFileDialog dialog;
    prepare(dialog, false);
    // Stays null for types other than PhotoFolder, and the result below tests it before reading
    // the box.
    QCheckBox* subFolders = nullptr;
    if (type == PhotoFolder) {
        subFolders = new QCheckBox(localized("STR_FILE_ADD_SUBFOLDER_CHECK"));
        subFolders->setObjectName(QString::fromLatin1(kAddSubFolderCheck));
        addAccessory(dialog, subFolders);
    }
    // Decides both the file mode of the dialog and which field of the result is filled:
    // selectPathArray for the two photo types, selectPath for the others.
    const bool multiple = type == PhotoFiles || type == ReplacementPhotos;
    switch (type) {
    case PaletteFolder:
    case PhotoFolder:
        dialog.setLabelText(QFileDialog::LookIn, localized("STR_FILE_TITL_SELECT"));
        dialog.setWindowTitle(localized("STR_FILE_TITL_SELECT"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case ProjectOpen:
        dialog.setWindowTitle(localized("STR_MENU_M_OPEN"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        setNameFilter(dialog, {"vd2", "VD2", "vd2p", "VD2P", "vd2l", "VD2L", "vd2m", "VD2M", "vd2template",
                               "VD2TEMPLATE"});
        break;
    case PageFileOpen:
        dialog.setWindowTitle(localized("STR_MENU_P_REPRACE_PAGEDATA"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        setNameFilter(dialog, {"vdpage", "VDPAGE", "vdpagep", "VDPAGEP", "vdpagel", "VDPAGEL"});
        break;
    case JpegOpen:
        dialog.setWindowTitle(localized("STR_MENU_P_REPRACE_JPEG"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        setNameFilter(dialog, {"jpg", "JPG"});
        break;
    case JpegFolderOpen:
        dialog.setWindowTitle(localized("STR_MENU_P_REPRACE_JPEG"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    default:
        dialog.setWindowTitle(localized("STR_FILE_TITL_SELECT_GRAPHIC_FILE"));
        dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    }
    dialog.setDirectory(getDefaultFilePath(type, folderPath));

    const RunResult result = run(dialog);
    if (!result.accepted || result.paths.isEmpty())
        return std::nullopt;
    OpenChoice choice;
    if (multiple)
        choice.selectPathArray = result.paths;
    else
        choice.selectPath = result.paths.first();
    choice.isAddSubFolder = subFolders && subFolders->isChecked();
    // Stores the parent of the first choice. For a chosen file that is its folder; the folder
    // types of this panel belong to no group, so for them the call does nothing.
    saveDefaultFilePath(QFileInfo(result.paths.first()).path(), type);
    return choice;
}

std::optional<QString> OpenSavePanels::savePanel(int type, const QString& defaultFileName,
                                                 const QStringList& fileNameArray)
{
    QFileDialog dialog;
    prepare(dialog, true);
    const QString start = getDefaultFilePath(type);
    // Even the fallback may be missing, for instance on an account without a desktop folder. The
    // dialog then keeps its own directory.
    if (isFolder(start))
        dialog.setDirectory(start);
    // Stays empty for the folder types, which makes the loop below return the chosen path
    // untouched.
    QString extension;
    const bool folderType = type == ConfirmationJpegFolder || type == OrderJpegFolder;
    if (folderType) {
        dialog.setLabelText(QFileDialog::FileName, localized("STR_FILE_FOLDER_PATH"));
        const bool confirmation = type == ConfirmationJpegFolder;
        dialog.setWindowTitle(localized(confirmation ? "STR_MENU_P_EXPORT_JPEG" : "STR_MENU_D_ORDER_JPEG_OUT"));
        // Proposes a folder name that is still free in the start folder, so accepting the proposal
        // does not land in an earlier export.
        dialog.selectFile(displayFolderName(
            start, localized(confirmation ? "STR_MENU_D_CONFIRMATION_JPEG_DIRNAME" : "STR_MENU_D_ORDER_JPEG_DIRNAME")));
    } else {
        const char* title = type == OrderPdf ? "STR_FILE_TITL_PDF"
                            : type == JpegSave ? "STR_MENU_P_EXPORT_JPEG"
                                               : "STR_FILE_TITL_CONFIRMATION_PDF";
        dialog.setWindowTitle(localized(title));
        extension = type == JpegSave ? QStringLiteral(".jpg") : QStringLiteral(".pdf");
        // The extension is taken off the proposal because the loop adds it again: "order.pdf" is
        // shown as "order" and comes back as "order.pdf".
        if (!defaultFileName.isEmpty())
            dialog.selectFile(withoutExtension(defaultFileName));
    }

    QString selected;
    QString finalPath;
    for (;;) {
        const std::optional<QString> named = runUntilNamed(dialog, type);
        if (!named)
            return std::nullopt;
        selected = *named;
        finalPath = selected;
        // Adds the extension unless the name already ends in it, in either case. With ".pdf",
        // "order.PDF" is kept, "order" becomes "order.pdf" and "order.v2" becomes "order.v2.pdf",
        // so a dot inside a name does not cost the user part of it.
        if (!extension.isEmpty()
            && QString(QLatin1Char('.') + QFileInfo(selected).suffix()).compare(extension, Qt::CaseInsensitive) != 0)
            finalPath = selected + extension;
        if (isCheckOverWrite(finalPath, type, -1, fileNameArray))
            break;
    }

    if (folderType) {
        // Creates missing parents too, and succeeds when the folder is already there, so picking
        // an existing one works.
        if (!QDir().mkpath(selected)) {
            warn("STR_COMMON_WARNING_TITLE", "STR_JPEG_CREATE_CREATE_FOLDER_WARNING");
            return std::nullopt;
        }
    } else if (!isFolder(QFileInfo(selected).path())) {
        warn("STR_COMMON_WARNING_TITLE", "STR_FILE_TITL_WARNING_INVALID_FOLDER_PATH");
        return std::nullopt;
    }
    // Reached after the folder has been verified or created, so a failed choice does not replace
    // the remembered one. For folder types this is the parent of the new folder.
    saveDefaultFilePath(QFileInfo(selected).path(), type);
    return finalPath;
}

// The returned widget has no parent, so the caller must give it one; addAccessory() does. The
// label and pop-up belong to it.
QWidget* OpenSavePanels::selectSaveTypeView(int type) const
{
    auto* view = new QWidget;
    auto* label = new QLabel(localized("STR_FILE_TITL_SAVE_FORMAT"), view);
    label->setAlignment(Qt::AlignCenter);
    auto* popUp = new QComboBox(view);
    popUp->setObjectName(QString::fromLatin1(kSaveFormatPopUp));
    popUp->addItem(localized("STR_FILE_FORMAT_ONE_FILE"), int(foundation::SingleFile));
    // Page splitting is offered for a whole book in document mode, not for page files.
    if (type == ProjectSave && m_state.displayMode() == AppDelegateState::DocumentMode)
        popUp->addItem(localized("STR_FILE_FORMAT_PAGE_SPLIT"), int(foundation::PageSplit));
    // Linked images can be kept but not newly chosen here: the item appears when the book already
    // has that mode.
    if (albumSaveMode() == foundation::LinkedImages)
        popUp->addItem(localized("STR_FILE_FORMAT_LINK"), int(foundation::LinkedImages));
    popUp->addItem(localized("STR_FILE_FORMAT_PACKAGED"), int(foundation::PackagedImages));
    // Preselects the book's own mode. findData() gives -1 when that mode is not on offer, as for a
    // page file of a page-split book, and the first item, a single file, is taken.
    const int current = popUp->findData(albumSaveMode());
    popUp->setCurrentIndex(current >= 0 ? current : 0);
    auto* layout = new QHBoxLayout(view);
    layout->addWidget(label);
    layout->addWidget(popUp, 1);
    return view;
}

std::optional<BookShellServices::SaveChoice>
OpenSavePanels::savePanelOfSelectSaveType(int type, const QString& defaultFileName, const QStringList& fileNameArray)
{
    QFileDialog dialog;
    prepare(dialog, true);
    dialog.setLabelText(QFileDialog::FileName, localized("STR_FILE_FILE_PATH"));
    const QString start = getDefaultFilePath(type);
    if (isFolder(start))
        dialog.setDirectory(start);
    if (!defaultFileName.isEmpty())
        dialog.selectFile(withoutExtension(nameOf(defaultFileName)));
    addAccessory(dialog, selectSaveTypeView(type));
    dialog.setWindowTitle(localized(type == ProjectSave ? "STR_MENU_M_SAVE" : "STR_MENU_P_EXPORT_PAGEDATA"));

    QString selected;
    QString finalPath;
    int mode = 0;
    for (;;) {
        const std::optional<QString> named = runUntilNamed(dialog, type);
        if (!named)
            return std::nullopt;
        selected = *named;
        // Read in each round, since the user may change the format before accepting again, and the
        // extension depends on it.
        mode = selectedSaveMode(dialog);
        const QString path = TKRUtils::deleteTKRFileExtension(selected);
        if (type == PageFileSave) {
            finalPath = path + TKRUtils::getPageXtension(mode);
        } else {
            const QString extension = TKRUtils::getProjectXtension(mode);
            // A mode with no project extension cannot name a book, so the dialog comes back for
            // another choice.
            if (extension.isEmpty())
                continue;
            finalPath = path + extension;
            // A new page-split book gets a folder of its own, both named
            // without the project extension the user may have typed.
            if (mode == foundation::PageSplit && !exists(finalPath)) {
                // With extension E, "/b/Trip" becomes "/b/Trip.mff/Trip" plus E. If the file
                // "/b/Trip" plus E exists, the path is kept, so choosing an existing split book
                // again does not nest a second folder in it. The folder is not created here.
                const QString name = nameOf(path);
                finalPath = QFileInfo(path).path() + QLatin1Char('/') + name + QStringLiteral(".mff/") + name
                            + extension;
            }
        }
        if (isCheckOverWrite(finalPath, type, mode, fileNameArray))
            break;
    }
    // Remembers the folder the user picked, not the ".mff" folder built from it. This happens
    // before the last warning, so refusing that warning still leaves the folder remembered.
    saveDefaultFilePath(QFileInfo(selected).path(), type);
    if (!displayMessageWhenSaving(type, mode, finalPath))
        return std::nullopt;
    return BookShellServices::SaveChoice{finalPath, mode};
}

std::optional<BookShellServices::SaveChoice> OpenSavePanels::savePanelOfPageMulti(const QStringList& pageFileNames)
{
    QFileDialog dialog;
    // Set up as an open dialog because a folder is picked, not a name typed; the accept button is
    // relabelled to say save. For the same reason the loop calls run() directly, without the name
    // check.
    prepare(dialog, false);
    dialog.setWindowTitle(localized("STR_MENU_P_EXPORT_PAGEDATA"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, localized("STR_FILE_SAVE_BTN"));
    const QString start = getDefaultFilePath(PageFilesFolder);
    if (isFolder(start))
        dialog.setDirectory(start);
    addAccessory(dialog, selectSaveTypeView(PageFilesFolder));
    for (;;) {
        const RunResult result = run(dialog);
        if (!result.accepted || result.paths.isEmpty())
            return std::nullopt;
        const int mode = selectedSaveMode(dialog);
        const QString folder = result.paths.first();
        // The folder itself is returned; the page files are named by the caller's list, which is
        // used here to look for clashes.
        if (isCheckOverWrite(folder, PageFilesFolder, mode, pageFileNames))
            return BookShellServices::SaveChoice{folder, mode};
    }
}

std::optional<ProjectFlowServices::TemplateSaveChoice> OpenSavePanels::savePanelOfTemplate(const QString& path)
{
    QFileDialog dialog;
    prepare(dialog, true);
    dialog.setWindowTitle(localized("STR_FILE_TEMPLATE_TITLE"));

    auto* options = new QWidget;
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(localized("STR_FILE_TEMPLATE_OPTION_GROUP")), 0, 0, 1, 2);
    // Created without a parent; adding it to the grid hands it to options, and addAccessory()
    // hands that to the dialog. The pointer therefore stays valid for the loop, where it is read
    // after each run.
    auto* lock = new QCheckBox(localized("STR_FILE_TEMPLATE_LOCK_OBJECT"));
    lock->setObjectName(QString::fromLatin1(kLockObjectCheck));
    grid->addWidget(lock, 1, 0, 1, 2);
    grid->addWidget(new QLabel(localized("STR_FILE_TEMPLATE_WATERMARK")), 2, 0);
    auto* watermark = new QLineEdit(localized("STR_FILE_TEMPLATE_WATERMARK_DEFAULT"));
    watermark->setObjectName(QString::fromLatin1(kWatermarkField));
    grid->addWidget(watermark, 2, 1);
    addAccessory(dialog, options);

    const QString name = nameOf(path);
    // With a path such as "/b/Trip.vd2" the dialog starts in "/b" and proposes "Trip". An empty
    // path, or one that ends in a slash, proposes nothing. This type has no remembered folder.
    if (!name.isEmpty()) {
        if (isFolder(QFileInfo(path).path()))
            dialog.setDirectory(QFileInfo(path).path());
        dialog.selectFile(withoutExtension(name));
    }
    for (;;) {
        const std::optional<QString> selected = runUntilNamed(dialog, TemplateSave);
        if (!selected)
            return std::nullopt;
        // Checked after the name and before the overwrite question, so the user is not asked about
        // replacing a file while the form is incomplete.
        if (watermark->text().isEmpty()) {
            warn("STR_FILE_TEMPLATE_WARNING_WATERMARK");
            continue;
        }
        const QString finalPath = TKRUtils::deleteTKRFileExtension(*selected) + QStringLiteral(".vd2template");
        if (isCheckOverWrite(finalPath, TemplateSave, -1, {}))
            return ProjectFlowServices::TemplateSaveChoice{finalPath, lock->isChecked(), watermark->text()};
    }
}

} // namespace app

/*
 * Carries the application from launch to quit and opens the files it is handed.
 * applicationWillFinishLaunching prepares preferences, folders and observers,
 * applicationInitialMovement does the one-time setup from language choice to window placing, and
 * applicationDidFinishLaunching goes on to recovery or the opening window. A file that arrives
 * early runs the same setup through application, so m_isInitialized keeps it to one run. Steps
 * that can end the run go through terminate, and m_terminating tells the later ones to stop.
 * Services are looked up through instance(), which may give null. The collaboration flag in
 * m_state chooses between the ordinary and the collaboration start.
 */
#include "app/windows/TKRAppllicationDelegate.h"

#include "app/services/AppAlbumServices.h"
#include "app/windows/AppKeys.h"
#include "app/services/AppMenuServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPirolexServices.h"
#include "app/services/AppProjectServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "app/services/AppShellWindowServices.h"
#include "app/services/AppTemplateCacheServices.h"
#include "app/services/AppToolPaletteServices.h"
#include "app/services/AppUpdateServices.h"
#include "foundation/IslInterface.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TKRUtils_text.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "platform/PropertyList.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "server/LanguageSelectWindowController.h"
#include "server/UserInfoInputWindowController.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString launchText(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

// Asks through the installed answers; the first button when nobody can be asked.
int ask(const char* title, const char* message, std::initializer_list<const char*> buttons,
        platform::AlertStyle style = platform::AlertStyle::Warning)
{
    platform::UiServices* ui = platform::UiServices::instance();
    // Callers compare the result with 0, so without a UI they follow the path of their first
    // button: the recovery question at launch then counts as answered with yes.
    if (!ui)
        return 0;
    platform::AlertRequest request;
    request.title = launchText(title);
    request.message = launchText(message);
    for (const char* button : buttons)
        request.buttons << launchText(button);
    request.style = style;
    // The index follows the order in which the buttons were appended, that is, the order of the
    // caller's list.
    return ui->alert(request).button;
}

bool hasExtension(const QString& path, std::initializer_list<const char*> extensions)
{
    // suffix() gives the part after the last dot, without the dot: "Book.v2.VD2P" yields "VD2P",
    // which matches "vd2p" because case is ignored. A name without a dot yields an empty suffix
    // and matches none of the lists used here.
    const QString suffix = QFileInfo(path).suffix();
    for (const char* extension : extensions)
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A stored text; anything else counts as missing.
std::optional<QString> storedText(const QString& key)
{
    const QVariant value = platform::UserDefaults::standard().value(key);
    // Testing the type first keeps a stored number from being turned into text by toString. A
    // stored empty text still counts as present.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

// Gives the delegate's own store if it has one, else the shared instance, which is returned
// without reading anything here. The own store is filled on first use;
// checkReplacedDefinitionFiles reads it again when the files have changed.
TKRConfigurationData& TKRAppllicationDelegate::configurationData()
{
    if (!m_store)
        return TKRConfigurationData::sharedInstance();
    if (!m_storeRead) {
        // Set before the read, so a call that comes in during it gets the store and does not start
        // a second read.
        m_storeRead = true;
        m_store->readDefinitionFiles(TKRUtils::languageXmlFilePath(), TKRUtils::officeXmlFilePath());
    }
    return *m_store;
}

// Keeps the handler's answer in m_terminating. If the handler refuses, the flag is false and a
// caller that tests it carries on; without a handler the end counts as agreed.
bool TKRAppllicationDelegate::terminate()
{
    m_terminating = m_terminateHandler ? m_terminateHandler() : true;
    return m_terminating;
}

// ---- Step 2 ----

void TKRAppllicationDelegate::applicationWillFinishLaunching()
{
    // An unreadable preferences file counts as absent.
    const std::optional<QVariant> preferences = platform::PropertyList::readFile(TKRUtils::userDefaultsPlistPath());
    // Taken before saveApplicationVersion writes the defaults, so that a first run can still be
    // told from an upgrade when the preset reset is decided below.
    const bool preferencesExisted = preferences && preferences->typeId() == QMetaType::QVariantMap;

    // This also sets m_isRenameTemplateFolder from the stored version, so it must run before
    // saveApplicationVersion overwrites that version.
    const bool sameVersion = checkApplicationVersion();
    // Only the removal happens here. checkAppRootDirectory finds these items missing and copies
    // them in, so it has to come afterwards.
    if (!sameVersion) {
        // The installation's copies of this version replace the user's.
        for (const QString& path : {TKRUtils::xmlRootFolderPath(), TKRUtils::systemSettingTKRFilePath(),
                                    TKRUtils::productImageRootFolderPath()}) {
            const QFileInfo info(path);
            if (info.exists() || info.isSymLink())
                TKRFileManager::removeItemAtPath(path, true);
        }
        saveApplicationVersion();
    }

    // Must come before checkAppRootDirectory, which on a first run writes the same file with
    // localised preset names. Called later, this step would find the file present and copy
    // nothing.
    checkImageEffectPlist();
    // checkLanguageSelect calls terminate itself when the choice is given up, while the folder
    // alerts do not. The flag test keeps a handler that has already agreed from being asked again.
    if (!checkAppRootDirectory()) {
        // The folder check's alert, or a first office choice given up.
        if (!m_terminating)
            terminate();
        return;
    }
    // Without a preferences file there is no earlier run whose presets could be outdated, so a
    // first start does not raise the question. The flag is used later, in
    // applicationInitialMovement.
    if (preferencesExisted && !sameVersion)
        m_isReturnPreset = true;

    TKRUtils::getSystemVersionString();
    // checkAppRootDirectory puts the settings file in place, so loading it has to wait until that
    // check has succeeded.
    TKRSystemSettings::sharedInstance().loadSystemSettingTKR();
    if (AppMenuServices* menu = AppMenuServices::instance())
        menu->localizeMenu();

    // The list is built anew from the stored one. Entries that are not text are dropped, and the
    // others keep their order.
    m_openedBookHistoryArray.clear();
    const QVariant history = platform::UserDefaults::standard().value(appkeys::kOpenedBookHistory);
    if (history.typeId() == QMetaType::QVariantList)
        for (const QVariant& entry : history.toList())
            if (entry.typeId() == QMetaType::QString)
                m_openedBookHistoryArray.append(entry.toString());

    registerObservers();

    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Both folder entries are set to the pictures folder on each launch that gets this far, over
    // whatever the store held.
    TKRConfigurationData& store = configurationData();
    store.setConfigurationData(pictures, TKRConfigurationData::kOrganizerInfo,
                               TKRConfigurationData::OrganizerInfoKey::dirPath);
    store.setConfigurationData(pictures, TKRConfigurationData::kAutolayoutInfo,
                               TKRConfigurationData::AutolayoutInfoKey::dirPath);
}

// Routes command notifications to AppMenuServices through a table of member function pointers, so
// another command needs only one more row. The service is looked up when a notification arrives,
// not now, so it may be installed after this call.
void TKRAppllicationDelegate::registerObservers()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    using Handler = void (AppMenuServices::*)(const platform::Notification&);
    const std::pair<QString, Handler> commands[] = {
        {appkeys::kToolPreview, &AppMenuServices::previewNotification},
        {appkeys::kToolPdf, &AppMenuServices::outputPdfNotification},
        {appkeys::kToolConvertBookType, &AppMenuServices::convertBookTypeNotification},
        {appkeys::kSimplePreview, &AppMenuServices::simplePreviewNotification},
        {appkeys::kReLinkLayoutNotification, &AppMenuServices::reLinkLayoutNotification},
    };
    // Emptied first so that a repeated call does not pile up a second set of entries.
    m_observers.clear();
    // The capture handler = handler gives each lambda its own copy of the pointer. The table is a
    // local array and is gone by the time a notification arrives.
    for (const auto& [name, handler] : commands)
        m_observers.emplace_back(center, center.addObserver(name, nullptr, [handler = handler](const platform::Notification& n) {
                                     if (AppMenuServices* menu = AppMenuServices::instance())
                                         (menu->*handler)(n);
                                 }));
    m_observers.emplace_back(center, center.addObserver(appkeys::kRebuildCacheOfBoxData, nullptr,
                                                        [](const platform::Notification&) {
                                                            if (auto* cache = AppTemplateCacheServices::instance())
                                                                cache->readBoxTemplateData();
                                                        }));
    // Opens interprocessCommunication, which drops messages that come before this point.
    m_observingLaunchCommand = true;
}

// True when the running version equals the stored one. With no version stored it returns false and
// leaves m_isRenameTemplateFolder as it was.
bool TKRAppllicationDelegate::checkApplicationVersion()
{
    const std::optional<QString> stored = storedText(appkeys::kModuleVersion);
    if (!stored)
        return false;
    // The stored version is compared, not the running one: what counts is whether the last run was
    // from before the rename and so left folders under their old texts.
    m_isRenameTemplateFolder = TKRUtils::compareVersion(*stored, appkeys::kTemplateFolderRenameVersion) < 0;
    return TKRUtils::compareVersion(QCoreApplication::applicationVersion(), *stored) == 0;
}

void TKRAppllicationDelegate::saveApplicationVersion()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(appkeys::kModuleVersion, QCoreApplication::applicationVersion());
    defaults.synchronize();
}

// On false the callers must return, whatever the terminate handler answered, since no language has
// been settled.
bool TKRAppllicationDelegate::checkLanguageSelect()
{
    LanguageSelectWindowController controller(configurationData(), TKRSystemValues::sharedInstance());
    const bool chosen = controller.checkLanguageSelect();
    if (!chosen)
        terminate();
    return chosen;
}

void TKRAppllicationDelegate::checkUserInfo()
{
    UserInfoInputWindowController controller;
    controller.checkUserInfo();
}

bool TKRAppllicationDelegate::checkServerConnect(const QString&) const { return true; }

// Statuses 1 and 2 ask for the end of the run. applicationInitialMovement ignores the returned
// status and tests m_terminating, so if the handler refuses to quit, the launch goes on.
int TKRAppllicationDelegate::checkAppUpdate()
{
    AppUpdateServices* updates = AppUpdateServices::instance();
    const int status = updates ? updates->checkAppUpdate() : 0;
    // The update the user took replaces this application.
    if (status == 1 || status == 2)
        terminate();
    return status;
}

// Without the update service the result is 0, which the launch treats as nothing replaced; only 1
// makes it read the definition files again.
int TKRAppllicationDelegate::checkDefineFileUpdate()
{
    AppUpdateServices* updates = AppUpdateServices::instance();
    return updates ? updates->checkDefineFileUpdate() : 0;
}

// ---- Step 3 ----

void TKRAppllicationDelegate::applicationInitialMovement()
{
    if (m_isInitialized)
        return;
    // Set before the work, so a call that arrives while one of the dialogs below is open returns
    // at once. A setup given up halfway is not tried again either.
    m_isInitialized = true;
    TKRSystemValues& systemValues = TKRSystemValues::sharedInstance();
    TKRSystemSettings& systemSettings = TKRSystemSettings::sharedInstance();
    AppMenuServices* menu = AppMenuServices::instance();
    AppShellWindowServices* shell = AppShellWindowServices::instance();

    // The text table is emptied before each of the three calls of checkLanguageSelect, so that no
    // text of an earlier choice stays in it.
    systemValues.clearCharsetDic();
    if (!checkLanguageSelect())
        return;
    if (menu)
        menu->setShowExportAndReplaceJPEG();
    // Renaming needs the texts of the chosen language, so it follows the choice. Ids are turned
    // into texts first; then folders that still carry an old text get the new one.
    renameUserFolder();
    if (m_isRenameTemplateFolder)
        renameTemplateFolder();
    TKRConfigurationData& store = configurationData();
    systemSettings.checkSettingDataValue(store);
    checkUserInfo();
    if (shell)
        shell->showSplash();

    if (checkServerConnect(QUrl(systemSettings.serverURL()).host())) {
        checkAppUpdate();
        if (m_terminating)
            return;
        // Status 1 means that definition files were replaced, and the language may have to be
        // chosen again. False from the second call means that this choice was given up.
        if (checkDefineFileUpdate() == 1 && !checkReplacedDefinitionFiles())
            return;
    }

    const bool invalidFonts = store.configurationBoolData(TKRConfigurationData::kFontCombobox,
                                                          TKRConfigurationData::FontComboboxKey::Invalid);
    if (invalidFonts || m_isReturnPreset) {
        // The splash is down while the questions are up, so that it cannot cover them, and returns
        // afterwards because the cache and the windows are still to come.
        if (shell)
            shell->hideSplash();
        if (m_isReturnPreset)
            returnPreset();
        if (invalidFonts && shell)
            shell->runFontAlertWindow({QStringLiteral("STR_COMMON_ERROR_TITLE"), QStringLiteral("STR_COMMON_OK_BTN"),
                                       QStringLiteral("STR_WARNING_INCLUDE_INVALID_FONT_DETAIL_BTN"),
                                       QStringLiteral("STR_WARNING_INCLUDE_INVALID_FONT_MSG")});
        if (shell)
            shell->showSplash();
    }

    // Has to follow returnPreset, which deletes the cache file: the exists test then fails and the
    // templates are read from the reset folders.
    if (AppTemplateCacheServices* templates = AppTemplateCacheServices::instance()) {
        templates->resetBoxTemplateArray();
        const QString cacheFile = TKRUtils::appUserRootFolderPath() + QLatin1Char('/') + appkeys::kBoxDataXml;
        if (QFileInfo::exists(cacheFile))
            templates->readBoxTemplateDataXML(cacheFile);
        else
            templates->readBoxTemplateData();
        m_templateCacheLoaded = true;
    }

    IslInterface::initializeIslLibrary();

    m_state.setWindowsInfoInitDictionary(makeInitialWindowInfo(systemSettings.systemSettingTKRDic()));
    checkWindowInfoSetting();
    showPropertyWindow();
    systemSettings.checkBoxSelectType(store);

    // With nothing stored this is an empty map, and a missing group becomes an empty map through
    // toMap, so the loaders are called even when there are no saved places.
    const QVariantMap windowsInfo = m_state.windowsInfoDictionary().value_or(QVariantMap());
    if (AppToolPaletteServices* tools = AppToolPaletteServices::instance()) {
        tools->loadToolWindow(windowsInfo.value(settings::kToolWindow).toMap());
        tools->loadAlignWindow(windowsInfo.value(settings::kAlignWindow).toMap());
    }
    // The docked palettes fall back to defaultData when loadDockingWindow returns false. The tool
    // and align windows above have no such fallback here.
    if (AppPaletteServices* palettes = dockingManager())
        if (!palettes->loadDockingWindow(windowsInfo.value(settings::kDockingWindow).toMap()))
            palettes->defaultData();
    // Set after the last window has been given its place, because applicationWillTerminate saves
    // the places on the strength of this flag.
    m_floatingWindowsPlaced = true;

    if (shell)
        shell->hideSplash();
}

// Repeats the language part of applicationInitialMovement with the new files. False means the
// choice was given up and terminate has already been called.
bool TKRAppllicationDelegate::checkReplacedDefinitionFiles()
{
    // Language, office and texts may have changed with the files.
    configurationData().readDefinitionFiles(TKRUtils::languageXmlFilePath(), TKRUtils::officeXmlFilePath());
    TKRSystemValues::sharedInstance().clearCharsetDic();
    if (!checkLanguageSelect())
        return false;
    if (AppMenuServices* menu = AppMenuServices::instance())
        menu->setShowExportAndReplaceJPEG();
    return true;
}

void TKRAppllicationDelegate::showPropertyWindow()
{
    if (AppPropertyWindowServices* propertyWindow = AppPropertyWindowServices::instance())
        propertyWindow->showWindow();
}

// ---- Step 4 ----

void TKRAppllicationDelegate::applicationDidFinishLaunching()
{
    // A second instance has ended before the launch began, so none gets here.
    if (AppMenuServices* menu = AppMenuServices::instance())
        menu->localizeSubMenu();
    // A file handed over earlier has already run the setup through application, which goes on to
    // open it. Recovery and the opening window are then left out.
    if (m_isInitialized)
        return;
    applicationInitialMovement();
    if (m_terminating)
        return;
    // Hands the flag held in the state to the collaboration service. Without the service the call
    // only writes the same value back.
    setPirolexFlag(m_state.isPirolexCollabo());

    AppProjectServices* project = AppProjectServices::instance();
    // The question is put only when cached pages are found. Answering no leads to their deletion
    // further down.
    if (project && project->existCashData()
        && ask("STR_COMMON_TITLE", "STR_WARNING_UNJUST_END", {"STR_COMMON_YES_BTN", "STR_COMMON_NO_BTN"}) == 0) {
        // applicationShouldTerminate removes this key on an orderly quit, so finding it here
        // points to a collaboration that never got that far.
        if (const std::optional<QString> collaboration = storedText(appkeys::kPirolexFilePath)) {
            setPirolexFilePath(*collaboration);
            if (makePirolexFileData()) {
                setPirolexFlag(true);
            } else {
                // Only the collaboration is dropped when its file cannot be used; the album is
                // still recovered from the cache below.
                setPirolexFlag(false);
                ask("STR_COMMON_WARNING_TITLE", "STR_PIROLEX_INCORECT_PIROLEX_FILE", {"STR_COMMON_OK_BTN"});
            }
        } else {
            setPirolexFlag(false);
        }
        // If the album cannot be rebuilt, control falls through: the cache is deleted and the
        // launch goes on as if there had been nothing to recover.
        if (project->createAlbumObjectWithCashData()) {
            postOpenPage(0);
            return;
        }
    }
    if (project)
        project->deletePageCash();
    if (m_state.isPirolexCollabo())
        pirolexCollaboIntroduceInitialOperation();
    else
        introduceInitialOperation();
}

void TKRAppllicationDelegate::introduceInitialOperation()
{
    AppShellWindowServices* shell = AppShellWindowServices::instance();
    if (!shell)
        return;
    // These codes are not the modes of createNewBook: 1 becomes mode 0, 2 becomes 1 and 4 becomes
    // 2, while 3 opens a saved project instead. Any other code becomes -1, which createNewBook
    // ignores.
    const int code = shell->runInitialDocOpenWindow();
    if (code == 3) {
        if (AppProjectServices* project = AppProjectServices::instance())
            project->openProject();
        return;
    }
    // 1 the page windows, 2 the organizer, 4 the autolayout.
    createNewBook(code == 1 ? 0 : code == 2 ? 1 : code == 4 ? 2 : -1);
}

void TKRAppllicationDelegate::pirolexCollaboIntroduceInitialOperation()
{
    // Both windows are closed before the question, because its answer decides which kind of window
    // comes next.
    closeOrganizerWindow();
    closeAutolayoutWindow();
    if (AppPaletteServices* palettes = dockingManager())
        palettes->displayTab(palettes::kTabPirolexFolder, QString(), -1);
    AppPirolexServices* pirolex = AppPirolexServices::instance();
    if (!pirolex)
        return;
    // 1 the page windows, 2 the organizer, 3 the autolayout.
    const int code = pirolex->runPirolexCollaboOpenWindow();
    // The codes run without a gap here, so the mode is code - 1: 3 gives mode 2. Code 3 does not
    // open a saved project as it does in introduceInitialOperation.
    createNewBook(code >= 1 && code <= 3 ? code - 1 : -1);
}

void TKRAppllicationDelegate::createNewBook(int mode)
{
    AppProjectServices* project = AppProjectServices::instance();
    // Modes run from 0 to 2. The opening windows pass -1 when their code stands for no new book,
    // so that value returns without a message.
    if (!project || mode < 0 || mode > 2)
        return;
    // The album built for the autolayout knows it while it is made.
    m_state.setIsNewAutolayout(mode == 2);
    project->createNewProjectWith(mode);
    // Lowered again so that a later album of another kind is not taken for an autolayout one.
    m_state.setIsNewAutolayout(false);
}

void TKRAppllicationDelegate::newBook()
{
    // A command that arrives while a modal dialog is open is ignored, so no book is begun
    // underneath it.
    if (QApplication::activeModalWidget())
        return;
    createNewBook(0);
}

void TKRAppllicationDelegate::newAutolayoutBook()
{
    if (QApplication::activeModalWidget())
        return;
    createNewBook(2);
}

// True also when no book is open, so the result means that nothing stands in the way of the next
// book. When the close is refused, the organizer and autolayout windows stay open too.
bool TKRAppllicationDelegate::closeBook()
{
    if (!m_albumObj)
        return true;
    AppProjectServices* project = AppProjectServices::instance();
    // Without the project services an open book cannot be put away here, so the answer is false.
    if (!project || !project->deleteAlbumObject())
        return false;
    closeOrganizerAndAutolayoutWindows();
    return true;
}

void TKRAppllicationDelegate::closeOrganizerAndAutolayoutWindows()
{
    closeOrganizerWindow();
    closeAutolayoutWindow();
}

// ---- Files handed to the application ----

bool TKRAppllicationDelegate::application(const QString& openFile)
{
    if (QApplication::activeModalWidget())
        return false;
    // A file that is refused leaves everything as it was, collaboration included.
    if (hasExtension(openFile, {"vdpage", "vdpagep", "vdpagel"})) {
        ask("STR_COMMON_WARNING_TITLE", "STR_WARNING_OPEN_PAGE_FILE", {"STR_COMMON_OK_BTN"});
        return false;
    }
    // A selection file starts a collaboration. The other accepted extensions name projects, which
    // go to the loader at the end.
    const bool selection = hasExtension(openFile, {"pxv"});
    if (!selection && !hasExtension(openFile, {"vd2", "vd2p", "vd2l", "vd2template", "vd2m"}))
        return false;
    setPirolexFlag(false);

    AppProjectServices* project = AppProjectServices::instance();
    // Hides the member function of the same name. It leaves the organizer and autolayout windows
    // alone, because the steps that show the new book decide which of them to close, and it counts
    // a book as closed when there are no project services.
    const auto closeBook = [&] { return !m_albumObj || !project || project->deleteAlbumObject(); };
    if (selection) {
        if (!QFileInfo::exists(openFile))
            return false;
        if (m_albumObj) {
            if (ask("STR_COMMON_CONFIRMATION", "STR_PIROLEX_NEW_PIROLEX_START",
                    {"STR_WARNING_NOT_SAVE_PROJECT_YES_BTN", "STR_WARNING_NOT_SAVE_PROJECT_NO_BTN"})
                != 0)
                return false;
            // The old book has to go before the new selection's path is set, so a refused close
            // leaves the stored path as it was.
            if (!closeBook())
                return false;
        }
        // The path goes in first, as in the recovery at launch, because makePirolexFileData is not
        // given one.
        setPirolexFilePath(openFile);
        if (!makePirolexFileData()) {
            ask("STR_COMMON_WARNING_TITLE", "STR_PIROLEX_INCORECT_PIROLEX_FILE", {"STR_COMMON_OK_BTN"});
            if (platform::UserDefaults::standard().contains(appkeys::kPirolexFilePath))
                setPirolexFlag(false);
            return false;
        }
        // Raised only once the data has been made, and before the test of isPirolexCollabo below
        // that chooses the collaboration start.
        setPirolexFlag(true);
    }

    if (!closeBook())
        return false;
    // A file handed over before the launch has finished runs the setup here;
    // applicationDidFinishLaunching then finds it done.
    if (!m_isInitialized) {
        applicationInitialMovement();
        if (m_terminating)
            return false;
    }
    // Cached pages of the closed book, or left from an earlier run, must not be mixed with those
    // of the book about to open.
    if (project)
        project->deletePageCash();

    // A collaboration loads no project here. The folder display is told to reload before its tab
    // is brought forward and the user is asked how to start.
    if (m_state.isPirolexCollabo()) {
        platform::NotificationCenter::defaultCenter().post(appkeys::kReloadPirolexFolder, this);
        pirolexCollaboIntroduceInitialOperation();
        return true;
    }
    // Opening a project needs the project flows.
    if (!project)
        return false;
    project->checkOpenProject(openFile);
    project->checkOpenProjectInSplitPageFormat(openFile);
    // Stays 0 if the loader does not fill it in, which showOpenedProject treats as an older
    // format.
    qint64 saveFormatVersion = 0;
    // True means that the file was taken on, not that it could be opened.
    if (!project->loadAlbumObject(openFile, &saveFormatVersion))
        return true; // the loader has told the user
    showOpenedProject(openFile, saveFormatVersion);
    return true;
}

// Shows the loaded album where the state asks for it: in the organizer if that is the current
// mode, else as the continuation of a template, else in the page windows. The caller has made sure
// that the project services exist, so project is used here without a test.
void TKRAppllicationDelegate::showOpenedProject(const QString& path, qint64 saveFormatVersion)
{
    AppProjectServices* project = AppProjectServices::instance();
    const bool pageSplit = m_state.isOpenPageSplitFormatProject();
    if (m_state.displayMode() == AppDelegateState::OrganizerMode) {
        closeAutolayoutWindow();
        // An organizer that is already open is kept, and only its folder button is brought into
        // line.
        if (!m_orgWindowController)
            runOrganaizerMode();
        else
            m_orgWindowController->setDisplayFolderBtn(m_state.isPirolexCollabo());
        // The split pages are opened before the organizer receives the album below. The returned
        // page list is not needed in this mode.
        if (pageSplit)
            project->openPageSplitProject(path);
        // Format 20 and later gets the three-stage display; 19, or the 0 of an unset version, does
        // not.
        const bool threeStage = saveFormatVersion > 19;
        m_state.setIsFirstDisplayThreeType(threeStage);
        // The controller can still be null after runOrganaizerMode, so it is tested again. The
        // album is set before updateAlbumInfo, which is not given one itself.
        if (AppOrganizerServices::Window* organizer = m_orgWindowController.get()) {
            organizer->setIsOpenFileWithOrganizer(true);
            organizer->setAlbumObject(m_albumObj);
            organizer->updateAlbumInfo();
            organizer->setIsOtherAlbumOpen(true);
            organizer->setDisplayThreeStage(threeStage);
            if (m_state.isPirolexCollabo() && threeStage)
                organizer->collaborateWithPirolex(m_albumObj, true, true);
        }
        m_state.setDisplayMode(AppDelegateState::OrganizerMode);
    } else if (m_state.isMoveOrganizerFromTemplate()) {
        // With true the continuation stops early if the album still has to be converted; the block
        // at the end then calls it again with false.
        continueTemplateInOrganizer(true);
    } else if (m_state.isMoveAutolayoutFromTemplate()) {
        continueTemplateInAutolayout(true);
    } else {
        closeOrganizerWindow();
        closeAutolayoutWindow();
        if (pageSplit) {
            // The first returned page is opened: a list of 4 and 5 opens 4. An empty list posts
            // the notification without a page.
            const QList<qint64> pages = project->openPageSplitProject(path);
            postOpenPage(pages.isEmpty() ? std::nullopt : std::optional<qint64>(pages.first()));
        } else {
            postOpenPage(0);
        }
    }

    if (m_albumObj && m_albumObj->isForcingConvert()) {
        if (AppAlbumServices* albums = AppAlbumServices::instance())
            albums->cancelEditedFlag(*m_albumObj);
        project->convertBookType();
        // The template's continuation waited for the conversion.
        if (m_state.isMoveOrganizerFromTemplate())
            continueTemplateInOrganizer(false);
        else if (m_state.isMoveAutolayoutFromTemplate())
            continueTemplateInAutolayout(false);
    }
}

void TKRAppllicationDelegate::continueTemplateInOrganizer(bool checkConversion)
{
    closeAutolayoutWindow();
    // The first pass ends here when a conversion is due, with the other mode's window already
    // closed. The second pass comes with false and does not look at the album's flag again, so it
    // cannot be stopped by it.
    if (checkConversion && m_albumObj && m_albumObj->isForcingConvert())
        return;
    if (!m_orgWindowController)
        runOrganaizerMode();
    // The three-stage display is switched on whatever format version the file had, unlike in
    // showOpenedProject.
    m_state.setIsFirstDisplayThreeType(true);
    if (AppOrganizerServices::Window* organizer = m_orgWindowController.get()) {
        organizer->setDisplayThreeStage(true);
        organizer->setIsOpenFileWithOrganizer(false);
        organizer->setAlbumObject(m_albumObj);
        organizer->updateAlbumInfo();
        organizer->setIsOtherAlbumOpen(true);
        // Changed only when there is a window to take the album, so the mode otherwise stays as it
        // was.
        m_state.setDisplayMode(AppDelegateState::OrganizerMode);
    }
}

// The counterpart of continueTemplateInOrganizer with the two windows swapped; it follows the same
// two passes around a conversion.
void TKRAppllicationDelegate::continueTemplateInAutolayout(bool checkConversion)
{
    closeOrganizerWindow();
    if (checkConversion && m_albumObj && m_albumObj->isForcingConvert())
        return;
    if (!m_autolayoutWindowController)
        runAutolayoutMode();
    if (AppAutolayoutServices::Window* autolayout = m_autolayoutWindowController.get()) {
        autolayout->setHiddenControl(true);
        autolayout->setAlbumObject(m_albumObj);
        autolayout->updateAlbumInfo();
        autolayout->setIsOtherAlbumOpen(true);
        m_state.setDisplayMode(AppDelegateState::AutolayoutMode);
    }
}

// Closing posts the window's close notification, whose handler lets it go.
void TKRAppllicationDelegate::closeOrganizerWindow()
{
    if (m_orgWindowController)
        m_orgWindowController->close();
}

void TKRAppllicationDelegate::closeAutolayoutWindow()
{
    if (m_autolayoutWindowController)
        m_autolayoutWindowController->close();
}

void TKRAppllicationDelegate::postOpenPage(const std::optional<qint64>& page)
{
    // The page travels as a list of one: page 3 is sent as [3]. Without a page the key is absent,
    // so receivers have to allow for both.
    QVariantMap userInfo;
    if (page)
        userInfo.insert(platform::kNotificationObjectKey, QVariantList{*page});
    platform::NotificationCenter::defaultCenter().post(book::kOpenPage, this, userInfo);
}

// ---- Collaboration ----

void TKRAppllicationDelegate::interprocessCommunication(const QVariantMap& userInfo)
{
    if (!m_observingLaunchCommand)
        return;
    if (AppPirolexServices* pirolex = AppPirolexServices::instance())
        pirolex->interprocessCommunication(userInfo);
}

// With a service present the change goes through it alone. application reads
// m_state.isPirolexCollabo right after such a call, so the service has to keep the state in step.
void TKRAppllicationDelegate::setPirolexFlag(bool on)
{
    if (AppPirolexServices* pirolex = AppPirolexServices::instance())
        pirolex->setPirolexFlag(on);
    else
        m_state.setIsPirolexCollabo(on);
}

void TKRAppllicationDelegate::setPirolexFilePath(const QString& path)
{
    if (AppPirolexServices* pirolex = AppPirolexServices::instance()) {
        pirolex->setPirolexFilePath(path);
        return;
    }
    m_state.setPirolexFilePath(path);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // An empty path removes the key, because storedText would count a stored empty text as present
    // and the recovery would try a collaboration without a file.
    if (path.isEmpty())
        defaults.remove(appkeys::kPirolexFilePath);
    else
        defaults.setValue(appkeys::kPirolexFilePath, path);
    defaults.synchronize();
}

bool TKRAppllicationDelegate::makePirolexFileData()
{
    AppPirolexServices* pirolex = AppPirolexServices::instance();
    // A missing service gives false, which callers treat like a file that cannot be used: they
    // warn the user.
    return pirolex && pirolex->makePirolexFileData();
}

// ---- Activation ----

void TKRAppllicationDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // The new state is stored before the handlers run, because applicationWillResignActive reads
    // it to learn where the application is going.
    const Qt::ApplicationState previous = std::exchange(m_applicationState, state);
    if (previous == state)
        return;
    // Hidden to active runs applicationDidUnhide and then applicationWillBecomeActive. Active to
    // inactive runs only applicationWillResignActive.
    if (previous == Qt::ApplicationHidden)
        applicationDidUnhide();
    else if (previous == Qt::ApplicationActive)
        applicationWillResignActive();
    if (state == Qt::ApplicationActive)
        applicationWillBecomeActive();
}

void TKRAppllicationDelegate::applicationDidUnhide()
{
    if (AppPaletteServices* palettes = dockingManager())
        palettes->prepareAppResignActive();
    if (AppShellWindowServices* shell = AppShellWindowServices::instance())
        shell->prepareAboutPanelResignActive();
}

void TKRAppllicationDelegate::applicationWillResignActive()
{
    // Nothing is prepared on the way into hiding; the same preparation runs when the application
    // leaves the hidden state.
    if (m_applicationState == Qt::ApplicationHidden)
        return;
    applicationDidUnhide();
}

void TKRAppllicationDelegate::applicationWillBecomeActive()
{
    if (AppPaletteServices* palettes = dockingManager())
        palettes->prepareAppBecomeActive();
}

// ---- Quit ----

TKRAppllicationDelegate::TerminateReply TKRAppllicationDelegate::applicationShouldTerminate()
{
    AppProjectServices* project = AppProjectServices::instance();
    // A refused close cancels the quit before anything is removed. The stored collaboration path
    // must survive that, since the recovery relies on it if the run later ends badly.
    if (m_albumObj && project && !project->deleteAlbumObject())
        return TerminateCancel;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.remove(appkeys::kPirolexFilePath);
    defaults.synchronize();
    return TerminateNow;
}

void TKRAppllicationDelegate::applicationWillTerminate()
{
    // A run that ended before reading the cache or placing the windows leaves
    // what the last run stored as it was.
    if (m_templateCacheLoaded)
        if (AppTemplateCacheServices* templates = AppTemplateCacheServices::instance())
            templates->writeBoxTemplateDataXML();
    if (m_floatingWindowsPlaced)
        saveWindowInfoPlist();
    // Comes after the window places are saved, so that defaults changed by that step are written
    // too.
    platform::UserDefaults::standard().synchronize();
    IslInterface::finalizeIslLibrary();
}

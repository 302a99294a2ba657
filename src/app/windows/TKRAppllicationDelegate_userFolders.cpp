/*
 * Sets up and repairs the user's data folders, gives their category folders readable names and
 * resets the presets after an upgrade. checkAppRootDirectory copies the installed tree on a first
 * run and later brings back what is missing; false from it stops the launch. Folder names that
 * begin with "#" are ids of the text table, so they can be replaced only after the language has
 * been chosen. returnPreset prepares fresh copies in a staging folder, localises them there and
 * merges them into the user's folders, keeping items the installation does not have.
 */
#include "app/windows/TKRAppllicationDelegate.h"

#include "app/windows/AppKeys.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/PropertyList.h"
#include "platform/UiServices.h"
#include "settings/TKRSystemValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Folders 0755 and files 0644. The design also gives them the group "staff",
// which this system does not have: the group stays as it is.
constexpr unsigned kFolderMode = 0755;
constexpr unsigned kFileMode = 0644;

// The preset lists of the image-effect presets file, in the order they are localised.
const QString kPresetKeys[] = {QStringLiteral("EffectNameDropShadow"), QStringLiteral("EffectNameKeyLine"),
                               QStringLiteral("EffectNameTone"), QStringLiteral("EffectNameOverlay"),
                               QStringLiteral("EffectNameInvisible")};

// Covers the folder and what lies below it. The callers do not look at the result, so modes that
// cannot be changed do not stop the launch.
bool setAttributes(const QString& folder)
{
    return TKRFileManager::changeDirAttributesByRecursive(kFolderMode, kFileMode, folder);
}

bool setMode(const QString& path, unsigned mode)
{
    // Changes this one entry only. The encoded name is a temporary that lives to the end of the
    // expression, so the pointer stays valid during the call.
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

// exists() follows a link and is false when its target is gone. Such a link still occupies the
// name, so isSymLink is asked as well.
bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString child(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// Folders of the folder whose names do not begin with ".", links left out.
QStringList subFolders(const QString& folder)
{
    QStringList names;
    // QDir::Dirs also lists links that lead to folders, hence the test below. The names are
    // gathered in full before a caller renames any of them, so renaming cannot disturb the
    // listing.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && !entry.fileName().startsWith(QLatin1Char('.')))
            names << entry.fileName();
    return names;
}

// Every entry, hidden ones included.
QFileInfoList allEntries(const QString& folder)
{
    // QDir::System is needed for broken links, which Qt otherwise leaves out on Unix.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// A localised text may name a folder only as one plain name: the texts come
// from a downloaded file and must not move a folder anywhere else.
bool usableFolderName(const QString& name)
{
    // "Frames" passes, while "../Frames" fails because of the slash. A null character is refused
    // because the system would end the name there.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Renames the folder to newName beside it; a name in use or unusable leaves it as it is.
void renameFolder(const QString& parent, const QString& name, const QString& newName)
{
    // An existing folder is not overwritten: if "Frames" is already beside "#12", the folder "#12"
    // keeps its name.
    if (newName == name || !usableFolderName(newName) || present(child(parent, newName)))
        return;
    TKRUtils::renameFrom(child(parent, name), child(parent, newName));
}

// Category folders named with a text-table id get the id's text.
void localizeFolderNames(const QString& folder)
{
    // Can be run at each launch: a folder whose new name has no "#" is passed over, and one that
    // could not be renamed before is tried again.
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (const QString& name : subFolders(folder))
        if (name.startsWith(QLatin1Char('#')))
            renameFolder(folder, name, values.stringFromCharset(name));
}

void localizePresetNames()
{
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    // If no presets can be read, the map starts empty and the five keys are written with empty
    // lists. Keys outside kPresetKeys are written back unchanged.
    QVariantMap presets = TKRUtils::imageEffects().value_or(QVariantMap());
    for (const QString& key : kPresetKeys) {
        const QVariant stored = presets.value(key);
        QVariantList list = stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList();
        for (QVariant& entry : list) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            // toMap gives a copy, so the changed map has to be put back into the entry, and the
            // list back into presets further down.
            QVariantMap preset = entry.toMap();
            const QVariant name = preset.value(QStringLiteral("name"));
            if (name.typeId() == QMetaType::QString)
                preset.insert(QStringLiteral("name"), values.stringFromCharset(name.toString()));
            entry = preset;
        }
        presets.insert(key, list);
    }
    platform::PropertyList::writeFile(TKRUtils::imageEffectPlistPath(), presets);
}

} // namespace

// The result is false with or without a UI, so a check can report a failure and stop the launch in
// a single return statement.
bool TKRAppllicationDelegate::alertApplicationFailure(const QString& messageKey, const QString& path)
{
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.title = platform::LocalizedStrings::localized(QStringLiteral("STR_APPLICATION_FAILED_TITLE"));
        // "%@" marks the place of the path in the text; a text without it is shown as it is.
        request.message = platform::LocalizedStrings::localized(messageKey).replace(QStringLiteral("%@"), path);
        request.buttons << platform::LocalizedStrings::localized(QStringLiteral("STR_APPLICATION_FAILED_OK_BTN"));
        request.style = platform::AlertStyle::Critical;
        ui->alert(request);
    }
    return false;
}

void TKRAppllicationDelegate::checkImageEffectPlist()
{
    const QString user = TKRUtils::imageEffectPlistPath();
    const QString original = TKRUtils::imageEffectPlistOriginalPath();
    // A user's own presets file is kept, whatever its version, and nothing is done if the
    // installation has none to copy.
    if (present(user) || !QFileInfo::exists(original))
        return;
    // QFile::copy does not create folders, so the parent has to be there first.
    TKRUtils::makeDirectoryFromFilePath(user);
    QFile::copy(original, user);
}

// Checks the folders from the maker's down to the settings file and stops at the first that can be
// neither found nor made. On later runs it fills in only what is missing, which is also how the
// items removed after a version change come back.
bool TKRAppllicationDelegate::checkAppRootDirectory()
{
    static const QString kFolderFailed = QStringLiteral("STR_APPLICATION_FAILED_CREATE_FOLDER_MSG");
    const QString maker = TKRUtils::appUserVeldonetFolderPath();
    const QString userRoot = TKRUtils::appUserRootFolderPath();
    const QString installedRoot = TKRUtils::appRootFolderPath();

    // The folder may not exist yet, so the result is ignored. The mode is set before the tests
    // below because a folder that cannot be searched would make the root inside it look absent.
    setMode(maker, kFolderMode);
    const QFileInfo root(userRoot);
    if (root.exists() && !root.isDir())
        return alertApplicationFailure(QStringLiteral("STR_APPLICATION_FAILED_MSG"), userRoot);

    if (!root.exists()) {
        // A missing installation is reported before this branch creates anything in the user's
        // account.
        if (!QFileInfo(installedRoot).isDir())
            return alertApplicationFailure(QStringLiteral("STR_APPLICATION_FAILED_MSG"), installedRoot);
        const QFileInfo makerInfo(maker);
        if (makerInfo.exists() && !makerInfo.isDir())
            return alertApplicationFailure(kFolderFailed, maker);
        // The data folder above the maker's always exists where the design comes
        // from; a fresh account here may not have it yet.
        QDir().mkpath(TKRUtils::userLibraryApplicationSupportPath());
        // mkdir makes a single level only, so the folders above must already be there.
        if (!makerInfo.exists() && !QDir().mkdir(maker))
            return alertApplicationFailure(kFolderFailed, maker);
        setMode(maker, kFolderMode);
        // If the copy fails, an empty root is enough to go on, since the material folders are
        // checked one by one below. mkdir fails on an existing folder, so a copy that broke off
        // after making the root ends in the alert.
        if (!TKRFileManager::copyItemAtPath(installedRoot, userRoot) && !QDir().mkdir(userRoot))
            return alertApplicationFailure(kFolderFailed, userRoot);

        // The office is chosen here, so that the copied folders get their texts.
        TKRSystemValues::sharedInstance().clearCharsetDic();
        // No alert is needed here, because checkLanguageSelect has already called terminate.
        if (!checkLanguageSelect())
            return false;
        for (const QString& folder : {TKRUtils::boxRootFolderPath(), TKRUtils::sloppyBorderRootFolderPath(),
                                      TKRUtils::guideLineRootFolderPath(), TKRUtils::pageTemplateRootFolderPath()})
            localizeFolderNames(folder);
        // This happens on a first run only; unlike the folder names, the preset names are not
        // looked up again at later launches.
        localizePresetNames();
        setAttributes(userRoot);
    }
    setAttributes(userRoot);

    // A material folder that is missing comes back from the installation.
    const auto checkMaterialFolder = [&](const QString& folder, const QString& original) {
        // A folder that exists is accepted whatever it holds, so materials the user deleted from
        // it do not come back. A file in its place stops the launch, and a missing folder is
        // copied or, failing that, made empty.
        const QFileInfo info(folder);
        if (info.exists())
            return info.isDir() || alertApplicationFailure(kFolderFailed, folder);
        if (!TKRFileManager::copyItemAtPath(original, folder) && !QDir().mkdir(folder))
            return alertApplicationFailure(kFolderFailed, folder);
        setAttributes(folder);
        return true;
    };
    const std::pair<QString, QString> materials[] = {
        {TKRUtils::boxRootFolderPath(), TKRUtils::boxOriginalRootFolderPath()},
        {TKRUtils::boxALRootFolderPath(), TKRUtils::boxALOriginalRootFolderPath()},
        {TKRUtils::sloppyBorderRootFolderPath(), TKRUtils::sloppyBorderOriginalRootFolderPath()},
        {TKRUtils::katanukiRootFolderPath(), TKRUtils::katanukiOriginalRootFolderPath()},
        {TKRUtils::boardRootFolderPath(), TKRUtils::boardOriginalRootFolderPath()},
        {TKRUtils::illustRootFolderPath(), TKRUtils::illustOriginalRootFolderPath()},
        {TKRUtils::layoutSetRootFolderPath(), TKRUtils::layoutSetOriginalRootFolderPath()},
        {TKRUtils::guideLineRootFolderPath(), TKRUtils::guideLineOriginalRootFolderPath()},
        {TKRUtils::pageTemplateRootFolderPath(), TKRUtils::pageTemplateOriginalRootFolderPath()},
    };
    for (const auto& [folder, original] : materials)
        if (!checkMaterialFolder(folder, original))
            return false;

    // The definition folder is replaced whole when its two lists are not both there.
    const QString definitions = TKRUtils::xmlRootFolderPath();
    // Only the presence of the lists is tested, not their contents. Replacing the whole folder
    // keeps its files from coming from different versions.
    if (!QFileInfo::exists(definitions) || !QFileInfo::exists(TKRUtils::languageXmlFilePath())
        || !QFileInfo::exists(TKRUtils::officeXmlFilePath())) {
        if (present(definitions))
            TKRFileManager::removeItemAtPath(definitions, true);
        // A failed copy is not made up for with an empty folder, as it is for the materials,
        // because the two lists are needed to read the configuration.
        if (!TKRFileManager::copyItemAtPath(TKRUtils::xmlOriginalRootFolderPath(), definitions))
            return alertApplicationFailure(kFolderFailed, definitions);
        setAttributes(definitions);
    } else if (!QFileInfo(definitions).isDir()) {
        return alertApplicationFailure(kFolderFailed, definitions);
    }

    if (!checkMaterialFolder(TKRUtils::productImageRootFolderPath(), TKRUtils::productImageOriginalRootFolderPath()))
        return false;

    const QString pageCache = TKRUtils::pageCashFolderPath();
    const QFileInfo pageCacheInfo(pageCache);
    if (!pageCacheInfo.exists()) {
        // The page cache has no counterpart in the installation, so it simply starts empty.
        if (!QDir().mkdir(pageCache))
            return alertApplicationFailure(kFolderFailed, pageCache);
        setAttributes(pageCache);
    } else if (!pageCacheInfo.isDir()) {
        return alertApplicationFailure(kFolderFailed, pageCache);
    }

    const QString settingsFile = TKRUtils::systemSettingTKRFilePath();
    // An existing settings file is kept with its values. After a version change
    // applicationWillFinishLaunching has removed it, so the installed one is copied.
    if (QFileInfo::exists(settingsFile))
        return true;
    if (QFile::copy(TKRUtils::systemSettingTKROriginalFilePath(), settingsFile)) {
        // QFile::copy takes over the permissions of the source, which may be read-only; the user's
        // copy has to be writable.
        setMode(settingsFile, kFileMode);
        return true;
    }
    return alertApplicationFailure(QStringLiteral("STR_APPLICATION_FAILED_CREATE_SETTINGFILE_MSG"), settingsFile);
}

void TKRAppllicationDelegate::renameUserFolder()
{
    // Material folders that checkAppRootDirectory copied again after the first run still carry
    // ids, and they get their texts here.
    for (const QString& folder : {TKRUtils::boxRootFolderPath(), TKRUtils::sloppyBorderRootFolderPath(),
                                  TKRUtils::katanukiRootFolderPath(), TKRUtils::guideLineRootFolderPath(),
                                  TKRUtils::pageTemplateRootFolderPath()})
        localizeFolderNames(folder);
}

void TKRAppllicationDelegate::renameTemplateFolder()
{
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    struct Rename {
        QString newName;
        QString oldName;
    };
    // The user's folders no longer show their ids, so the pairs are built from the installed box
    // folders. For "#12" the new text is looked up under "#12" and the old one under "#12"
    // followed by kOldNameSuffix. A folder the user named differently matches no pair and keeps
    // its name.
    QList<Rename> renames;
    for (const QString& name : subFolders(TKRUtils::boxOriginalRootFolderPath()))
        if (name.startsWith(QLatin1Char('#')))
            renames.append({values.stringFromCharset(name), values.stringFromCharset(name + appkeys::kOldNameSuffix)});

    const QString templates = TKRUtils::boxRootFolderPath();
    for (const QString& name : subFolders(templates)) {
        for (const Rename& rename : renames) {
            if (rename.oldName == name) {
                // The search ends at the first match, because after a rename the folder can no
                // longer be found under name.
                renameFolder(templates, name, rename.newName);
                break;
            }
        }
    }
}

void TKRAppllicationDelegate::returnPreset()
{
    // Without a UI the reset goes ahead, as if the first button had been chosen.
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.title = platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_PRISET_FORMAT_TITLE"));
        request.message = platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_PRISET_FORMAT"));
        request.buttons << platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_PRISET_FORMAT_YES_BTN"))
                        << platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_PRISET_FORMAT_NO_BTN"));
        if (ui->alert(request).button != 0)
            return;
    }

    const QString staging = child(TKRUtils::appUserRootFolderPath(), QStringLiteral("cache"));
    QDir().mkdir(staging);
    // The originals still carry ids, so copying them straight over would put "#12" beside the
    // user's localised "Frames". Localising the staged copy first makes the names meet, and the
    // second loop can then merge the two.
    const std::pair<QString, QString> staged[] = {
        {TKRUtils::katanukiRootFolderPath(), TKRUtils::katanukiOriginalRootFolderPath()},
        {TKRUtils::sloppyBorderRootFolderPath(), TKRUtils::sloppyBorderOriginalRootFolderPath()},
        {TKRUtils::boxRootFolderPath(), TKRUtils::boxOriginalRootFolderPath()},
        {TKRUtils::boardRootFolderPath(), TKRUtils::boardOriginalRootFolderPath()},
    };
    // Only the last part of the path is kept: a user folder ending in "/Box" is staged as
    // "cache/Box".
    const auto stagingFolder = [&](const QString& userFolder) {
        return child(staging, QFileInfo(userFolder).fileName());
    };
    for (const auto& [userFolder, original] : staged) {
        // A staging copy an earlier reset left behind would carry the older
        // version's materials, already renamed, into this one.
        const QString folder = stagingFolder(userFolder);
        if (present(folder))
            TKRFileManager::removeItemAtPath(folder, true);
        replacePreset(folder, original);
    }
    for (const QString& userFolder : {TKRUtils::boxRootFolderPath(), TKRUtils::sloppyBorderRootFolderPath(),
                                      TKRUtils::katanukiRootFolderPath(), TKRUtils::boardRootFolderPath()}) {
        localizeFolderNames(stagingFolder(userFolder));
        replacePreset(userFolder, stagingFolder(userFolder));
    }
    // These three go straight from the installation to the user's folder; renameUserFolder does
    // not localise them either.
    replacePreset(TKRUtils::illustRootFolderPath(), TKRUtils::illustOriginalRootFolderPath());
    replacePreset(TKRUtils::boxALRootFolderPath(), TKRUtils::boxALOriginalRootFolderPath());
    replacePreset(TKRUtils::layoutSetRootFolderPath(), TKRUtils::layoutSetOriginalRootFolderPath());

    // The launch rebuilds the template cache from the reset folders.
    const QString cacheFile = child(TKRUtils::appUserRootFolderPath(), appkeys::kBoxDataXml);
    if (present(cacheFile))
        QFile::remove(cacheFile);
}

// Merges the original into the user's folder two levels deep. Category folders are entered and
// their items replaced one by one, so a user's own "Frames/mine" stays while "Frames/a" is
// renewed. An item that is itself a folder is exchanged whole.
void TKRAppllicationDelegate::replacePreset(const QString& userFolder, const QString& fromOriginalFolderPath)
{
    if (!present(userFolder))
        QDir().mkdir(userFolder);
    // Replaces one item; a link the user put in the folder is never followed.
    const auto replace = [](const QFileInfo& source, const QString& target) {
        // The old item goes first, so a folder is not mixed with the files it held before.
        if (present(target))
            TKRFileManager::removeItemAtPath(target, true);
        TKRFileManager::copyItemAtPath(source.filePath(), target);
    };
    for (const QFileInfo& entry : allEntries(fromOriginalFolderPath)) {
        const QString target = child(userFolder, entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            const QFileInfo targetInfo(target);
            // A linked category folder is left out altogether, because writing into it would
            // change files somewhere else.
            if (targetInfo.isSymLink())
                continue;
            if (!targetInfo.exists())
                QDir().mkdir(target);
            for (const QFileInfo& item : allEntries(entry.filePath()))
                replace(item, child(target, item.fileName()));
        } else {
            replace(entry, target);
        }
    }
    // The copies may bring the installation's modes with them, so the usual ones are set once
    // everything is in place.
    setAttributes(userFolder);
}

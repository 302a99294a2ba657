/*
 * Turns files and folders handed over by the user into a list of usable photo paths.
 * expandPhotoPaths sets up one ExpansionRun and starts expandPaths, which calls itself for each
 * folder it opens and may ask the user before doing so. The run carries the folders already
 * visited and the flag for refused names through every level, while the asking and sub-folder
 * settings belong to each level alone. askForPhotoFiles is a separate way in, through the open
 * panel, and applies the same check of names.
 */
#include "foundation/PhotoFolderExpansion.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace foundation {
namespace {

// The answer is the index of the button pressed, so the order of the keys must match
// SubFolderAnswer. If the format cannot be filled in, the question is shown unfilled.
int askAboutSubFolder(const QString& folderPath)
{
    using Arg = TextFormat::Argument;
    const QString format = platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_READ_FROM_SUB_DIRECTORY"));
    const QString message = TextFormat::format(format, {Arg::ofText(folderPath)}).value_or(format);
    return platform::alertWithButtonKeys(
        platform::localized(QStringLiteral("STR_COMMON_CONFIRMATION")), message,
        {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_ALL_BTN"), QStringLiteral("STR_COMMON_NO_BTN")});
}

struct ExpansionRun {
    bool answersOpenLaterFolders = false;
    // Points to the caller's flag, which is set to true and not cleared, so the caller has to
    // start it at false.
    bool* isOutChar = nullptr;
    VisitedFolders visited;
};

// subDir and ask are copies for this level: an All or a No given inside a folder governs the rest
// of that folder's entries, and the level above goes on with its own values.
QStringList expandPaths(const QStringList& paths, bool subDir, bool ask, ExpansionRun& run)
{
    QStringList result;
    const auto readFolder = [&](const QString& folder, bool entriesAsk) {
        // The folder is marked before its entries are read, which ends a cycle of links. Its
        // entries start with sub-folders on, whatever the value at this level.
        if (firstVisitOfFolder(folder, run.visited))
            result += expandPaths(folderEntryPaths(folder), true, entriesAsk, run);
    };
    for (const QString& path : paths) {
        // A link that leads nowhere counts as missing.
        if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')) || !QFileInfo::exists(path))
            continue;
        if (!QFileInfo(path).isDir()) {
            // Tested before the path check, so a refused name on a file that is no usable photo
            // raises no warning.
            if (!TKRUtils::isImageFileWithUti(path) || !TKRUtils::isRgbColorModel(path))
                continue;
            if (TKRUtils::checkFolderAndFilePath(path))
                result.append(path);
            else
                *run.isOutChar = true;
            continue;
        }
        if (!ask) {
            if (subDir)
                readFolder(path, false);
            continue;
        }
        switch (askAboutSubFolder(path)) {
        case SubFolderYes:
            readFolder(path, true);
            subDir = subDir || run.answersOpenLaterFolders;
            break;
        case SubFolderAll:
            // Later folders at this level are no longer asked about and follow subDir. If that is
            // off and answers do not open later folders, they are skipped.
            ask = false;
            readFolder(path, false);
            subDir = subDir || run.answersOpenLaterFolders;
            break;
        case SubFolderNo:
            // The question still comes up for the next folder; the cleared value counts once
            // asking has stopped or an answer matches none of the three.
            subDir = false;
            break;
        // An answer outside the three buttons leaves the decision to subDir, as if no question had
        // been put, but the folder's entries are still asked about.
        default:
            if (subDir)
                readFolder(path, true);
            break;
        }
    }
    return result;
}

} // namespace

bool firstVisitOfFolder(const QString& path, VisitedFolders& visited)
{
    struct stat info {};
    // stat follows links, so a link and the folder it leads to give the same device and inode and
    // count as one.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const QPair<quint64, quint64> key(quint64(info.st_dev), quint64(info.st_ino));
    if (visited.contains(key))
        return false;
    visited.insert(key);
    return true;
}

QStringList folderEntryPaths(const QString& folderPath)
{
    const QDir dir(folderPath);
    QStringList entries;
    // Hidden entries and dead links are listed too; expandPaths sorts them out. Sorting by name
    // fixes the order of the photos and of the questions.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        entries.append(dir.filePath(name));
    return entries;
}

QStringList expandPhotoPaths(const QStringList& paths, bool subDir, bool ask, bool answersOpenLaterFolders,
                             bool& isOutChar)
{
    ExpansionRun run;
    run.answersOpenLaterFolders = answersOpenLaterFolders;
    run.isOutChar = &isOutChar;
    // The folders the paths come from count as read: a link inside a dropped
    // folder that leads back to it adds nothing twice.
    for (const QString& path : paths)
        firstVisitOfFolder(QFileInfo(path).absolutePath(), run.visited);
    return expandPaths(paths, subDir, ask, run);
}

QStringList askForPhotoFiles(int panelType, bool skipHidden)
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    const auto choice = delegate ? delegate->openPanel(panelType, QString()) : std::nullopt;
    if (!choice)
        return {};
    QStringList files;
    bool isOutChar = false;
    for (const QString& chosen : choice->selectPathArray) {
        // Resolved first, so the hidden-name test, the existence test and the path check all look
        // at the target and not at the link the user chose.
        const QString path = TKRFileManager::resolveAliasPath(chosen);
        if ((skipHidden && QFileInfo(path).fileName().startsWith(QLatin1Char('.'))) || !QFileInfo::exists(path))
            continue;
        if (TKRUtils::checkFolderAndFilePath(path))
            files.append(path);
        else
            isOutChar = true;
    }
    if (isOutChar)
        showSpecialCharacterWarning();
    return files;
}

void showSpecialCharacterWarning()
{
    platform::alertWithButtonKeys(platform::localized(QStringLiteral("STR_COMMON_WARNING_TITLE")),
                                  platform::localized(QStringLiteral("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS")),
                                  {QStringLiteral("STR_COMMON_OK_BTN")});
}

} // namespace foundation

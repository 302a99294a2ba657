/*
 * Collects box templates by walking a folder tree on a worker thread while the window's bar moves
 * along. The window's load clears the results and the set of entered folders, then starts the
 * worker, which recurses from the root folder and appends the templates it can read. The list is
 * filled without a lock, so the owner reads it after the run has ended.
 */
#include "model/book/ui/RebuildCacheOfBoxDataPIController.h"

#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRBoxTemplate.h"
#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace {

bool statOf(const QString& path, struct stat& info)
{
    // stat follows symbolic links, so a linked folder yields the device and inode of its target.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

RebuildCacheOfBoxDataPIController::RebuildCacheOfBoxDataPIController(QWidget* parent)
    : SelfClosingPIController(parent)
{
}

RebuildCacheOfBoxDataPIController::~RebuildCacheOfBoxDataPIController()
{
    // Stops the worker before the list and the folder set it writes to are destroyed.
    stopWorker();
}

void RebuildCacheOfBoxDataPIController::windowDidLoad()
{
    m_boxDataArrray.clear();
    m_visitedFolders.clear();
    startThread();
}

void RebuildCacheOfBoxDataPIController::setControllTitlrString()
{
    if (m_windowTitleString.isEmpty())
        m_windowTitleString = platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_TITLE"));
    if (m_stateString.isEmpty())
        m_stateString = platform::LocalizedStrings::localized(QStringLiteral("STR_PRG_MESSAGE"));
    PIController::setControllTitlrString();
}

void RebuildCacheOfBoxDataPIController::runThread(std::any)
{
    m_output = readBoxTemplateData();
    performEndThread();
}

bool RebuildCacheOfBoxDataPIController::readBoxTemplateData()
{
    return readBoxData(TKRUtils::boxRootFolderPath(), true);
}

bool RebuildCacheOfBoxDataPIController::readBoxData(const QString& path, bool /*isParent*/)
{
    requestIncrementPI(piMaxValue() * 0.05);
    if (path.isEmpty())
        return true;
    struct stat folderInfo {};
    // insert reports false for a folder already entered, which ends link loops here; a path that
    // stat cannot read is skipped the same way.
    if (!statOf(path, folderInfo)
        || !m_visitedFolders.insert({quint64(folderInfo.st_dev), quint64(folderInfo.st_ino)}).second)
        return true;

    QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Unsorted);
    if (names.isEmpty())
        return true;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case, such as a.txt and A.txt, are ordered by a case-sensitive
        // comparison, so the result does not depend on the unsorted listing.
        return order != 0 ? order < 0 : a < b;
    });

    const QString favorite = QDir::cleanPath(TKRUtils::boxFavoriteFolderPath());
    QString favoriteFound;
    // Needs at least one name, which the check above ensures; with a maximum of 100 and 16
    // entries, each entry requests 5.
    const double step = piMaxValue() * 0.8 / double(names.size());
    for (const QString& name : names) {
        QString entryPath = path + QLatin1Char('/') + name;
        struct stat info {};
        if (statOf(entryPath, info)) {
            if (S_ISDIR(info.st_mode)) {
                // Both paths are cleaned before comparing, so a doubled slash cannot hide the
                // match.
                if (QDir::cleanPath(entryPath) == favorite)
                    favoriteFound = entryPath;
                else
                    readBoxData(entryPath, false);
            } else if (S_ISREG(info.st_mode)) {
                QString fileName = name;
                if (TKRFileManager::isAliasPath(entryPath)) {
                    // The alias's target supplies both path and name from here on, so an alias of
                    // any name counts when its target ends in .txt.
                    entryPath = TKRFileManager::resolveAliasPath(entryPath);
                    fileName = foundation::lastPathComponent(entryPath);
                }
                if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
                    && !fileName.startsWith(QLatin1Char('.'))) {
                    // An unreadable template is left out; the scan goes on.
                    if (auto boxInfo = TKRBoxTemplate::readBoxTemplateFile(entryPath, nullptr))
                        m_boxDataArrray.append(
                            {entryPath, foundation::lastPathComponent(entryPath), std::move(*boxInfo)});
                }
            }
        }
        // Entries that were skipped or could not be read take their step too, so the shares still
        // add up.
        requestIncrementPI(step);
    }
    if (!favoriteFound.isEmpty())
        readBoxData(favoriteFound, false);
    return true;
}

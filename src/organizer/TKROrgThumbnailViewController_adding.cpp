#include "organizer/TKROrgThumbnailViewController.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "organizer/OrgPageStripKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Open-panel display types of the application delegate.
constexpr int kOrgAddFolderPanelType = 12;
constexpr int kOrgAddFilesPanelType = 13;

// Answers of the sub-folder question, in button order.
enum OrgSubFolderAnswer { kOrgSubFolderYes = 0, kOrgSubFolderAll = 1, kOrgSubFolderNo = 2 };

bool orgAddIsHiddenName(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

// A link that leads nowhere counts as missing.
bool orgAddExists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Marks the real folder behind path as walked; false when it was walked
// already (a link cycle or a second link to it) or cannot be looked at.
bool orgAddFirstVisit(const QString& path, QSet<QPair<quint64, quint64>>& visited)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const QPair<quint64, quint64> key(quint64(info.st_dev), quint64(info.st_ino));
    if (visited.contains(key))
        return false;
    visited.insert(key);
    return true;
}

// The entries of a folder as full paths; an unreadable folder has none.
QStringList orgAddFolderEntries(const QString& folderPath)
{
    const QDir dir(folderPath);
    QStringList entries;
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        entries.append(dir.filePath(name));
    return entries;
}

int orgAddAskSubFolder(const QString& folderPath)
{
    using Arg = foundation::TextFormat::Argument;
    const QString format = platform::localized(QStringLiteral("STR_ORG_THUMBNAIL_READ_FROM_SUB_DIRECTORY"));
    const QString message = foundation::TextFormat::format(format, {Arg::ofText(folderPath)}).value_or(format);
    return platform::alertWithButtonKeys(
        platform::localized(QStringLiteral("STR_COMMON_CONFIRMATION")), message,
        {QStringLiteral("STR_COMMON_YES_BTN"), QStringLiteral("STR_COMMON_ALL_BTN"), QStringLiteral("STR_COMMON_NO_BTN")});
}

QStringList orgAddExpandPaths(const QStringList& paths, bool subDir, bool ask, bool& isOutChar,
                              QSet<QPair<quint64, quint64>>& visited)
{
    QStringList result;
    for (const QString& path : paths) {
        if (orgAddIsHiddenName(path) || !orgAddExists(path))
            continue;
        const QFileInfo info(path);
        if (!info.isDir()) {
            if (!TKRUtils::isImageFileWithUti(path) || !TKRUtils::isRgbColorModel(path))
                continue;
            if (TKRUtils::checkFolderAndFilePath(path))
                result.append(path);
            else
                isOutChar = true;
            continue;
        }
        if (ask) {
            switch (orgAddAskSubFolder(path)) {
            case kOrgSubFolderYes:
                if (orgAddFirstVisit(path, visited))
                    result += orgAddExpandPaths(orgAddFolderEntries(path), true, true, isOutChar, visited);
                subDir = true;
                break;
            case kOrgSubFolderAll:
                ask = false;
                if (orgAddFirstVisit(path, visited))
                    result += orgAddExpandPaths(orgAddFolderEntries(path), true, false, isOutChar, visited);
                subDir = true;
                break;
            default:
                subDir = false;
                break;
            }
        } else if (subDir && orgAddFirstVisit(path, visited)) {
            result += orgAddExpandPaths(orgAddFolderEntries(path), subDir, ask, isOutChar, visited);
        }
    }
    return result;
}

} // namespace

void TKROrgThumbnailViewController::showSpecialCharacterWarning()
{
    platform::alertWithButtonKeys(platform::localized(QStringLiteral("STR_COMMON_WARNING_TITLE")),
                                  platform::localized(QStringLiteral("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS")),
                                  {QStringLiteral("STR_COMMON_OK_BTN")});
}

void TKROrgThumbnailViewController::showFolderSelectWindow()
{
    folderRefer();
}

void TKROrgThumbnailViewController::folderRefer()
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    if (!delegate)
        return;
    const auto choice = delegate->openPanel(kOrgAddFolderPanelType, QString());
    if (!choice || choice->selectPath.isEmpty())
        return;
    if (!TKRUtils::checkFolderAndFilePath(choice->selectPath)) {
        showSpecialCharacterWarning();
        return;
    }
    addThumbnailFromDirectory(choice->selectPath, choice->isAddSubFolder);
}

void TKROrgThumbnailViewController::addThumbnailFromDirectory(const QString& folderPath, bool isSubFolder)
{
    m_queue->cancelOperateThumbnailItemThread();
    bool isOutChar = false;
    QSet<QPair<quint64, quint64>> visited;
    if (orgAddFirstVisit(folderPath, visited))
        addImageFromDirectory(folderPath, isSubFolder, isOutChar, visited);
    if (isOutChar)
        showSpecialCharacterWarning();
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::addImageFromDirectory(const QString& folderPath, bool isSubFolder, bool& isOutChar,
                                                          QSet<QPair<quint64, quint64>>& visited)
{
    for (const QString& path : orgAddFolderEntries(folderPath)) {
        if (orgAddIsHiddenName(path) || !orgAddExists(path))
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            if (isSubFolder && orgAddFirstVisit(path, visited))
                addImageFromDirectory(path, isSubFolder, isOutChar, visited);
            continue;
        }
        // The worker drops what is no image; only the name is judged here.
        if (TKRUtils::checkFolderAndFilePath(info.fileName()))
            m_queue->addImage(path);
        else
            isOutChar = true;
    }
}

void TKROrgThumbnailViewController::fileRefer()
{
    AppDelegateServices* delegate = AppDelegateServices::instance();
    if (!delegate)
        return;
    const auto choice = delegate->openPanel(kOrgAddFilesPanelType, QString());
    if (!choice)
        return;
    QStringList kept;
    bool refused = false;
    for (const QString& chosen : choice->selectPathArray) {
        const QString path = TKRFileManager::resolveAliasPath(chosen);
        if (orgAddIsHiddenName(path) || !orgAddExists(path))
            continue;
        if (TKRUtils::checkFolderAndFilePath(path))
            kept.append(path);
        else
            refused = true;
    }
    if (refused)
        showSpecialCharacterWarning();
    if (!kept.isEmpty())
        addThumbnails(kept);
}

void TKROrgThumbnailViewController::addThumbnails(const QStringList& paths)
{
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->addImages(paths);
    m_queue->operateThumbnailItem();
}

QStringList TKROrgThumbnailViewController::imageFilePathsWithDirectory(const QStringList& paths, bool subDir, bool ask,
                                                                       bool& isOutChar)
{
    // The folders the paths come from count as walked: a link inside a dropped
    // folder that leads back to it adds nothing twice.
    QSet<QPair<quint64, quint64>> visited;
    for (const QString& path : paths)
        orgAddFirstVisit(QFileInfo(path).absolutePath(), visited);
    return orgAddExpandPaths(paths, subDir, ask, isOutChar, visited);
}

QStringList TKROrgThumbnailViewController::imageFilePathsOfDrop(const QStringList& paths, bool& hasUnusableNames)
{
    hasUnusableNames = false;
    return imageFilePathsWithDirectory(paths, false, true, hasUnusableNames);
}

void TKROrgThumbnailViewController::createThumbnailFromPageStrip(const platform::Notification& notification)
{
    const ItemList items = notification.userInfo.value(organizer::kOrgThumbnailItemsKey).value<ItemList>();
    m_queue->cancelOperateThumbnailItemThread();
    for (const ItemPtr& item : items) {
        if (!item)
            continue;
        item->setUseExifOrientation(m_queue->showExif());
        m_queue->addImage(item->filePath());
    }
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::addImageFromPirolex()
{
    m_queue->cancelOperateThumbnailItemThread();
    for (const TKRPirolexCollaboItem& record :
         TKRPirolexCollaboItem::itemsOf(AppDelegateState::sharedInstance().pirolexInfoDict())) {
        // Whole degrees; the fraction is cut, not rounded.
        const int rotation = int(record.angle());
        m_queue->addImageOfPirolex(record.filePath(), record.filePath(), rotation, record.keywords(),
                                   record.categoryName());
    }
    m_queue->operateThumbnailItem();
}

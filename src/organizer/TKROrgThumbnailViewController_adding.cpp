/*
 * Feeds photos into the list from a chosen folder, a list of paths, the page strip and the Pirolex
 * records. Each adding route stops the queue's worker, puts its paths on m_queue and starts the
 * worker again, so the mode views are not touched here. A folder walk shares one visited set and
 * one isOutChar flag through its whole recursion, which lets the warning wait until the walk is
 * over. The path expansion for drops only returns a list and leaves the queue alone.
 */
#include "organizer/TKROrgThumbnailViewController.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "organizer/OrgPageStripKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QFileInfo>

namespace {

bool orgAddIsHiddenName(const QString& path)
{
    // Only the last part of the path is judged: ".cache" is hidden, but ".cache/a.jpg" is not.
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

// A link that leads nowhere counts as missing.
bool orgAddExists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

void TKROrgThumbnailViewController::showFolderSelectWindow()
{
    folderRefer();
}

void TKROrgThumbnailViewController::addThumbnailFromDirectory(const QString& folderPath, bool isSubFolder)
{
    m_queue->cancelOperateThumbnailItemThread();
    bool isOutChar = false;
    // The start folder is entered into the set before the walk, so a link further down that leads
    // back to it does not start the walk over.
    QSet<QPair<quint64, quint64>> visited;
    if (foundation::firstVisitOfFolder(folderPath, visited))
        addImageFromDirectory(folderPath, isSubFolder, isOutChar, visited);
    if (isOutChar)
        foundation::showSpecialCharacterWarning();
    m_queue->operateThumbnailItem();
}

void TKROrgThumbnailViewController::addImageFromDirectory(const QString& folderPath, bool isSubFolder, bool& isOutChar,
                                                          QSet<QPair<quint64, quint64>>& visited)
{
    for (const QString& path : foundation::folderEntryPaths(folderPath)) {
        // Comes before the folder test, so a hidden folder is skipped with everything below it.
        if (orgAddIsHiddenName(path) || !orgAddExists(path))
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            // Without isSubFolder the walk stays on the first level. The visit test also ends the
            // recursion when links form a circle.
            if (isSubFolder && foundation::firstVisitOfFolder(path, visited))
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

void TKROrgThumbnailViewController::addThumbnails(const QStringList& paths)
{
    m_queue->cancelOperateThumbnailItemThread();
    m_queue->addImages(paths);
    m_queue->operateThumbnailItem();
}

QStringList TKROrgThumbnailViewController::imageFilePathsWithDirectory(const QStringList& paths, bool subDir, bool ask,
                                                                       bool& isOutChar)
{
    return foundation::expandPhotoPaths(paths, subDir, ask, true, isOutChar);
}

QStringList TKROrgThumbnailViewController::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    // Cleared first, so that a value left in the caller's flag is not taken for a refusal in this
    // drop.
    isOutChar = false;
    return imageFilePathsWithDirectory(paths, false, true, isOutChar);
}

void TKROrgThumbnailViewController::createThumbnailFromPageStrip(const platform::Notification& notification)
{
    // A notification without the items key gives an empty list; the worker is then just stopped
    // and started again.
    const ItemList items = notification.userInfo.value(organizer::kOrgThumbnailItemsKey).value<ItemList>();
    m_queue->cancelOperateThumbnailItemThread();
    for (const ItemPtr& item : items) {
        if (!item)
            continue;
        // The setting goes to the item the notification carried, while the queue is given nothing
        // but its path.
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
        // An angle of 89.9 arrives here as 89 and one of -89.9 as -89, since the cut goes toward
        // zero.
        m_queue->addImageOfPirolex(record.filePath(), record.filePath(), rotation, record.keywords(),
                                   record.categoryName());
    }
    m_queue->operateThumbnailItem();
}

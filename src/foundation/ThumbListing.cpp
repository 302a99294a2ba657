/*
 * Orders thumbnail items, translates between menu numbers and sort keys, and walks a folder's
 * entries through callbacks. Sorting and single comparisons share one path: valuesOf reads what a
 * key needs and compareValues weighs two such results, so both steps must get the same key. A walk
 * is one FolderWalker, whose set of visited folders and list of postponed ones last through two
 * passes, first the tree, then the postponed folders. False travels up the recursion as soon as a
 * callback ends the walk.
 */
#include "foundation/ThumbListing.h"

#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_text.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace foundation {

namespace {

int orderSign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The values an item is compared by, read once: collation keys for texts.
struct SortValues {
    std::optional<QCollatorSortKey> text; // extension or date
    qint64 number = 0;                    // size or index
    QCollatorSortKey name;
};

int compareValues(const SortValues& a, const SortValues& b, qint64 sortKey)
{
    int order = 0;
    switch (sortKey) {
    case ThumbSortByExtension:
    // The texts are dereferenced unchecked: valuesOf fills them for exactly these two keys, so a
    // new text key needs a case in both switches.
    case ThumbSortByDate: order = orderSign(a.text->compare(*b.text)); break;
    case ThumbSortBySize:
    case ThumbSortByIndex: order = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0); break;
    default: break;
    }
    return order != 0 ? order : orderSign(a.name.compare(b.name));
}

SortValues valuesOf(const BaseThumbnailItem& item, qint64 sortKey)
{
    SortValues values{std::nullopt, 0, TKRUtils::finderSortKey(item.fileName())};
    switch (sortKey) {
    case ThumbSortByExtension: values.text = TKRUtils::finderSortKey(item.fileExtension()); break;
    case ThumbSortByDate: values.text = TKRUtils::finderSortKey(item.updataDate()); break;
    // Capped before the cast, since a larger unsigned size would turn negative and sort first.
    case ThumbSortBySize: values.number = qint64(std::min<quint64>(item.fileSize(), quint64(INT64_MAX))); break;
    case ThumbSortByIndex: values.number = item.thumbIndex(); break;
    default: break;
    }
    return values;
}

using FolderId = std::pair<quint64, quint64>; // device, inode

bool statOf(const QString& path, struct stat& info)
{
    // stat follows links, so a link to a folder counts as that folder and a dangling link fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

class FolderWalker {
public:
    explicit FolderWalker(const ThumbFolderWalk& walk) : m_walk(walk) {}

    bool walkFolder(const QString& folder, const struct stat& info)
    {
        // Marked before its entries are read, so a link back to a folder still being walked stops
        // here. True lets the parent carry on with its next entry.
        if (!m_seen.insert(FolderId(quint64(info.st_dev), quint64(info.st_ino))).second)
            return true;
        if (m_walk.folderEntered)
            m_walk.folderEntered(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            if (m_walk.cancelled && m_walk.cancelled())
                return false;
            const QString path = it.next();
            struct stat entry {};
            if (!statOf(path, entry))
                continue; // gone, or a link to nothing
            if (S_ISDIR(entry.st_mode)) {
                if (!m_walk.recursive)
                    continue;
                // A postponed folder is not yet in m_seen, so a link that later() does not name
                // can still get it walked earlier; its own turn then does nothing.
                if (m_walk.later && m_walk.later(path))
                    m_later.push_back(path);
                else if (!walkFolder(path, entry))
                    return false;
                continue;
            }
            if (!S_ISREG(entry.st_mode))
                continue;
            const QString file = TKRFileManager::isAliasPath(path) ? TKRFileManager::resolveAliasPath(path) : path;
            if (m_walk.file && !m_walk.file(file))
                return false;
        }
        return true;
    }

    // The folders put off by later(), each walked in its turn (ones they put
    // off are walked after them).
    bool walkLaterFolders()
    {
        // By index and with a copied path, because walkFolder may append to m_later and reallocate
        // it under an iterator or reference.
        for (std::size_t k = 0; k < m_later.size(); ++k) {
            const QString folder = m_later[k];
            struct stat info {};
            // Looked up again, as the folder may have vanished or been replaced since it was
            // postponed.
            if (statOf(folder, info) && S_ISDIR(info.st_mode) && !walkFolder(folder, info))
                return false;
        }
        return true;
    }

private:
    const ThumbFolderWalk& m_walk;
    std::set<FolderId> m_seen;
    std::vector<QString> m_later;
};

} // namespace

qint64 thumbSortKeyForMenu(qint64 menuNumber)
{
    static constexpr qint64 keys[] = {0, 2, 3, 5, 6, 4};
    return menuNumber >= 0 && menuNumber < qint64(std::size(keys)) ? keys[menuNumber] : 0;
}

qint64 thumbMenuNumberForSortKey(qint64 sortKey)
{
    // The inverse of the table in thumbSortKeyForMenu, to be changed together with it: menu number
    // 5 gives key 4, and key 4 gives 5 again.
    switch (sortKey) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 5;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
    }
}

int compareThumbnailItems(const BaseThumbnailItem& item, const BaseThumbnailItem& other, qint64 sortKey)
{
    return orderSign(compareValues(valuesOf(item, sortKey), valuesOf(other, sortKey), sortKey));
}

void sortThumbnailItems(QList<std::shared_ptr<BaseThumbnailItem>>& items, qint64 sortKey, bool ascending)
{
    using Entry = std::pair<SortValues, std::shared_ptr<BaseThumbnailItem>>;
    std::vector<Entry> entries;
    entries.reserve(std::size_t(items.size()));
    for (const auto& item : items)
        entries.emplace_back(valuesOf(*item, sortKey), item);
    std::stable_sort(entries.begin(), entries.end(), [sortKey, ascending](const Entry& a, const Entry& b) {
        const int order = compareValues(a.first, b.first, sortKey);
        // Descending swaps the test instead of reversing the result, so equal items keep their
        // order: sizes and names A5, A5, B9 become B9 and then the two A5 as they stood.
        return ascending ? order < 0 : order > 0;
    });
    for (std::size_t k = 0; k < entries.size(); ++k)
        items[qsizetype(k)] = std::move(entries[k].second);
}

bool isThumbnailFolderChange(const QStringList& eventPaths, bool isRecursive, const QString& parentPath)
{
    if (eventPaths.isEmpty())
        return false;
    if (isRecursive)
        return true;
    const QString listed = lastPathComponent(parentPath);
    return std::any_of(eventPaths.begin(), eventPaths.end(),
                       [&listed](const QString& path) { return lastPathComponent(path) == listed; });
}

bool walkThumbnailFolder(const QString& folder, const ThumbFolderWalk& walk)
{
    struct stat info {};
    // Nothing to walk counts as a completed walk, not as a cancelled one.
    if (folder.isEmpty() || !statOf(folder, info) || !S_ISDIR(info.st_mode))
        return true;
    FolderWalker walker(walk);
    return walker.walkFolder(folder, info) && walker.walkLaterFolders();
}

} // namespace foundation

#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The rules by which a thumbnail grid fills itself, free of any window: which
// entries of a folder a listing visits, how the items are sorted, how the sort
// menu numbers its keys, and which folder events ask for a reload.
//
//   foundation::thumbSortKeyForMenu(3)        ->  5
//   foundation::thumbMenuNumberForSortKey(4)  ->  5
namespace foundation {

// The sort keys a grid keeps. Each is followed by the name as second key; both
// go in the grid's direction. Grid classes sort by keys 5 and 6 themselves.
enum ThumbSortKey : qint64 {
    ThumbSortByName = 0,
    ThumbSortByExtension = 1,
    ThumbSortBySize = 2,
    ThumbSortByDate = 3,
    ThumbSortByIndex = 4,
};

// The palettes' sort menu numbers its entries 0 name, 1 size, 2 date, 3 and 4
// two keys of grid classes, 5 item index; key 1 has no menu entry. Numbers and
// keys outside the tables map to 0.
qint64 thumbSortKeyForMenu(qint64 menuNumber);
qint64 thumbMenuNumberForSortKey(qint64 sortKey);

// -1, 0 or 1 by the key (nothing for a key the base does not know), then by the
// name in file-manager order.
int compareThumbnailItems(const BaseThumbnailItem& item, const BaseThumbnailItem& other, qint64 sortKey);
// Sorts in place, keeping the listing order of items that compare equal. The
// key values are read once per item, so a large folder sorts in one pass.
void sortThumbnailItems(QList<std::shared_ptr<BaseThumbnailItem>>& items, qint64 sortKey, bool ascending);

// Whether a batch of folder events (each a folder whose entries changed) asks a
// grid listing parentPath to reload: in a recursive grid every change does,
// otherwise one whose folder has the listed folder's name.
bool isThumbnailFolderChange(const QStringList& eventPaths, bool isRecursive, const QString& parentPath);

// What a listing does with the entries of a folder, in the order the file system
// gives them. Each step is asked for cancelled() first; a cancelled walk ends.
//  - A folder (or a link to one) is walked in its place when recursive and
//    skipped otherwise. Each folder is walked once however many links lead to
//    it, so a link back into the tree ends.
//  - A plain file is handed to file(): a link by its target's path. file()
//    answers false to end the walk.
//  - Entries that vanished, cannot be read or are no plain files (devices,
//    pipes: reading one could block) are skipped.
// folderEntered() is told every folder walked, the first one too. A folder that
// later() names is not walked in its place but after everything else, in the
// order met. Answers true when the walk went through every entry.
struct ThumbFolderWalk {
    bool recursive = false;
    std::function<bool()> cancelled;
    std::function<bool(const QString& path)> file;
    std::function<void(const QString& folder)> folderEntered;
    std::function<bool(const QString& folder)> later;
};
bool walkThumbnailFolder(const QString& folder, const ThumbFolderWalk& walk);

} // namespace foundation

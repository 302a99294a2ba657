/*
 * Reads a folder tree of template files into groups of items, one for the root and one for each
 * direct sub-folder, and joins the groups again on request. The first part of a file's relative
 * path decides its group, and files that cannot be used are dropped while reading.
 */
#include "autolayout/organizer/TKROrgAutolayoutBoxCatalogue.h"

#include "autolayout/TKRAutolayoutPageLayouts.h"
#include "palettes/DockingBoxThumbnailItem.h"

#include <QDir>
#include <QMap>

TKROrgAutolayoutBoxCatalogue TKROrgAutolayoutBoxCatalogue::build(const QString& rootFolder,
                                                                 const std::function<bool()>& cancelled)
{
    QList<ItemRef> rootItems;
    // Sub-folder name -> its templates; the map keeps the names sorted.
    QMap<QString, QList<ItemRef>> subFolders;
    for (const autolayout::TemplateFile& file : autolayout::templateFilesUnder(rootFolder)) {
        // An empty function means that the build cannot be cancelled.
        if (cancelled && cancelled())
            break;
        auto item = std::make_shared<DockingBoxThumbnailItem>();
        if (!item->setBoxFilePath(file.path) || !item->layoutBox().isUsableBox())
            continue;
        // "a/b/c" goes to group "a" however deep it lies; "c" has no slash and goes to the root
        // group.
        const qsizetype slash = file.relativePath.indexOf(QLatin1Char('/'));
        if (slash < 0)
            rootItems.append(item);
        else
            subFolders[file.relativePath.left(slash)].append(item);
    }
    TKROrgAutolayoutBoxCatalogue catalogue;
    catalogue.m_folders.append({rootFolder, rootItems});
    const QDir root(rootFolder);
    // The names become full paths again, which is the form a caller compares with the folder it
    // wants.
    for (auto it = subFolders.cbegin(); it != subFolders.cend(); ++it)
        catalogue.m_folders.append({root.filePath(it.key()), it.value()});
    return catalogue;
}

QList<TKROrgAutolayoutBoxCatalogue::ItemRef> TKROrgAutolayoutBoxCatalogue::allBoxThumbItemArray() const
{
    QList<ItemRef> items;
    items.reserve(itemCount());
    for (const Folder& folder : m_folders)
        items.append(folder.items);
    return items;
}

qsizetype TKROrgAutolayoutBoxCatalogue::itemCount() const
{
    qsizetype count = 0;
    for (const Folder& folder : m_folders)
        count += folder.items.size();
    return count;
}

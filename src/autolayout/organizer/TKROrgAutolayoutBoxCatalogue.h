#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DockingBoxThumbnailItem;

// The layout-box templates the organizer's layout pane chooses from: the
// usable templates of the user's template folder, grouped by folder. The
// root folder's own templates come first (its group is there also when
// empty), then every direct sub-folder that holds at least one usable
// template anywhere below it, in sorted order; within a group the templates
// are in the order of their paths. A template is usable when it reads and has
// a box id and boxes.
//
// A built catalogue is not changed: readers share it whole (the pane swaps in
// a new one). Its items' layout boxes are made for a page by the main thread.
class TKROrgAutolayoutBoxCatalogue {
public:
    using ItemRef = std::shared_ptr<DockingBoxThumbnailItem>;
    struct Folder {
        QString path;
        QList<ItemRef> items;
    };

    TKROrgAutolayoutBoxCatalogue() = default;

    // Reads the catalogue of the folder, entering every folder once however
    // many links lead to it; cancelled() is asked between files, and a
    // cancelled build answers what it read so far.
    static TKROrgAutolayoutBoxCatalogue build(const QString& rootFolder, const std::function<bool()>& cancelled);

    const QList<Folder>& folders() const { return m_folders; }
    // Every item, the groups one after the other (the candidates' order).
    QList<ItemRef> allBoxThumbItemArray() const;
    qsizetype itemCount() const;

private:
    QList<Folder> m_folders;
};

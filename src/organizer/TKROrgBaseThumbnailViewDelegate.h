#pragma once

#include "organizer/TKROrgThumbnailItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QContextMenuEvent;
class QMenu;

// What the organizer's photo grids ask of the photo list. Every operation is
// optional: the defaults below are the answers of a delegate that does not
// offer it (every photo shown, new photos appended, no badge, no active-page
// border, no reaction to double clicks, drops or deletions).
class TKROrgBaseThumbnailViewDelegate {
public:
    using ItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using ItemList = QList<ItemPtr>;

    virtual ~TKROrgBaseThumbnailViewDelegate() = default;

    // False hides the photo (the search filter).
    virtual bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const
    {
        (void)item;
        return true;
    }
    // Whether the new item belongs after the listed one in the sort order;
    // none: the delegate does not compare, new items are appended.
    virtual std::optional<bool> isBackwordThumbnailItem(const TKROrgThumbnailItem& newItem,
                                                        const TKROrgThumbnailItem& listed) const
    {
        (void)newItem;
        (void)listed;
        return std::nullopt;
    }
    // On how many pages the photo of the path is used.
    virtual int usedCountOnPageThumbnail(const QString& path) const
    {
        (void)path;
        return 0;
    }
    // Whether the photo lies on the active page.
    virtual bool containActivePageThumbnail(const QString& path) const
    {
        (void)path;
        return false;
    }
    // The grid's selection, the current photo last.
    virtual void selectedThumbnails(const ItemList& items) { (void)items; }
    virtual void removeThumbnails(const QStringList& paths) { (void)paths; }
    virtual void addThumbnails(const QStringList& paths) { (void)paths; }
    virtual void changeViewModeOfDoubleClick() {}
    virtual void showFolderSelectWindow() {}
    // The context menu; the delegate keeps it. None: no menu.
    virtual QMenu* makeMenu(QContextMenuEvent* event)
    {
        (void)event;
        return nullptr;
    }
    virtual void changedThumbnailCount() {}
    // The photo files among dropped paths (folders already opened one level);
    // sets isOutChar when names with characters that are not allowed
    // were left out. The default keeps readable RGB image files whose paths
    // pass the path check and leaves folders out.
    virtual QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar);
};

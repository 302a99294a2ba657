#pragma once

#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QContextMenuEvent;
class QMenu;

// What the autolayout photo grid asks of the pane that owns it. Every answer
// here is the one the grid uses when the pane has nothing to say, so a pane
// overrides only the questions it answers.
class TKRAutolayoutBaseThumbnailViewDelegate {
public:
    using Item = TKRAutolayoutThumbnailItem;
    using ItemList = TKRAutolayoutThumbnailItem::ItemList;

    virtual ~TKRAutolayoutBaseThumbnailViewDelegate() = default;

    // Drawing.
    virtual bool isCanDrawMaskThumbnail(const Item&) { return false; }
    // How often the photo is placed on the pages; 0 draws no badge.
    virtual qint64 usedCountOnPageThumbnail(const QString&) { return 0; }
    virtual bool containActivePageThumbnail(qint64) { return false; }
    virtual bool containSelectThumbnailInPageThumbnail(qint64) { return false; }

    // The shown list's filter.
    virtual bool isVisibleThumbnail(const Item&) { return true; }
    // Whether the new record belongs after the other in the pane's order;
    // nothing when the pane keeps no order (new records then go to the end).
    virtual std::optional<bool> isBackwordThumbnailItem(const Item&, const Item&) { return std::nullopt; }

    // Every selection change, the current photo last.
    virtual void selectedThumbnails(const ItemList&) {}
    virtual void changeViewModeOfDoubleClick() {}
    virtual void showFolderSelectWindow() {}
    virtual void removeThumbnails(const QStringList&, const QList<qint64>&) {}
    // Photo files dropped from outside at the full-list index.
    virtual void insertThumbnails(const QStringList&, qint64) {}
    // Photo files dropped on the empty pane, added at their sorted place.
    virtual void addThumbnails(const QStringList&) {}
    // The list of a mode view gained or lost photos.
    virtual void changedThumbnailCount() {}
    // The context menu of the photo grid; none shows no menu.
    virtual QMenu* makeMenu(QContextMenuEvent*) { return nullptr; }
    virtual void setSortPopupMenuAtSortInvalid() {}

    // The dropped paths that are usable photos: image files of the RGB colour
    // model. Sets isOutChar when a name was refused for its characters
    // (the pane's own filter knows which names it cannot use).
    virtual QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar);

protected:
    TKRAutolayoutBaseThumbnailViewDelegate() = default;
    TKRAutolayoutBaseThumbnailViewDelegate(const TKRAutolayoutBaseThumbnailViewDelegate&) = default;
    TKRAutolayoutBaseThumbnailViewDelegate& operator=(const TKRAutolayoutBaseThumbnailViewDelegate&) = default;
};

#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailViewDelegate.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class TKRAutolayoutBaseThumbnailView;

// What the autolayout photo pane asks of each of its views (all photos, one
// photo expanded, and the empty pane). The list itself is one shared list the
// pane hands from the view it leaves to the view it shows. Indexes named
// "shown" count the photos the grid shows; the others count the whole list,
// fixed photos included. Every call comes on the main thread.
class TKRAutolayoutThumbnailModeView {
public:
    using ItemRef = TKRAutolayoutThumbnailItem::ItemRef;
    using ItemList = TKRAutolayoutThumbnailItem::ItemList;
    using Delegate = TKRAutolayoutBaseThumbnailViewDelegate;
    // Positions and counts of the list.
    using Index = qint64;

    virtual ~TKRAutolayoutThumbnailModeView() = default;

    // The widget the pane stacks.
    virtual QWidget* modeWidget() = 0;

    // Not owned; the pane clears it before it goes.
    virtual void setDelegate(Delegate* delegate) = 0;
    virtual Delegate* delegate() const = 0;
    virtual void setActiveModeView(bool active) = 0;

    // At least one photo that is not fixed.
    virtual bool hasThumbnail() const = 0;
    // The view's photo grid; none for the empty pane.
    virtual TKRAutolayoutBaseThumbnailView* thumbnailView() = 0;
    virtual QStringList allFilePathArray() const = 0;
    // The context-menu selection while there is one, else the selection.
    virtual QStringList selectedFilePathArray() const = 0;
    // Whole-list positions of the selected photos, ascending.
    virtual QList<qint64> selectedFileIndexArray() const = 0;
    virtual qint64 selectedFilePathCnt() const = 0;
    virtual ItemList selectedThumbnail() const = 0;
    virtual bool isSelectedThumbnail() const = 0;

    // Adds degrees to the rotation of the shown photos at these indexes.
    virtual void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) = 0;
    // Selects exactly the photos at these whole-list positions.
    virtual void selectThumbnailOfIndex(const QList<qint64>& indexes) = 0;
    // Adds the photo at its place in the pane's sort order.
    virtual void addThumbnailItem(const ItemRef& item) = 0;
    // Inserts the photo at the whole-list position (at most the end).
    virtual void insertThumbnailItem(const ItemRef& item, qint64 index) = 0;
    // One photo of a run of adds: inserted at the whole-list position when
    // there is one, else added at its place in the sort order.
    struct ListedPhoto {
        ItemRef item;
        std::optional<qint64> insertAt;
    };
    // The run ends as the same adds and inserts one by one, in order, would
    // leave it; a view that lists in one go overrides this.
    virtual void addThumbnailItems(const QList<ListedPhoto>& photos)
    {
        for (const ListedPhoto& photo : photos) {
            if (photo.insertAt)
                insertThumbnailItem(photo.item, *photo.insertAt);
            else
                addThumbnailItem(photo.item);
        }
    }
    // Reads the photos of the file again (data, keywords, thumbnail).
    virtual void reloadThumbnail(const QString& path) = 0;
    virtual void removeAllThumbnailItems() = 0;
    // Removes the photos of the file that are not fixed.
    virtual void removeThumbnailItemFromFilePath(const QString& path) = 0;
    virtual void removeThumbnailItemFromFileIndex(qint64 shownIndex) = 0;
    // Asks the delegate's search again.
    virtual void applyFilter() = 0;
    virtual void doneReadImage(const ItemRef& item) = 0;
    virtual void refreshThumbnailItem(const ItemRef& item) = 0;
    virtual void calcThumbnailViewFrame() = 0;
    virtual void setInfoViewShowed(bool shown) = 0;
    virtual void setScrollPointOfActiveThumbnail() = 0;
    // Registers the drags the view takes.
    virtual void setUpDragOperation() = 0;

    // Views with a grid that scales or is rebuilt answer these.
    virtual void setThumbnailSizeRateWrap(double rate) { (void)rate; }
    virtual void makeThumbnailViewArray() {}
};

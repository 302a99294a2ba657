#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailViewDelegate.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "foundation/ui/PhotoModeView.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class TKRAutolayoutBaseThumbnailView;

// What the autolayout photo pane asks of each of its views (all photos, one
// photo expanded, and the empty pane), beyond what every photo list asks
// (foundation::PhotoModeView). The list itself is one shared list the pane
// hands from the view it leaves to the view it shows. Indexes named "shown"
// count the photos the grid shows; the others count the whole list, fixed
// photos included. hasThumbnail asks for at least one photo that is not
// fixed; selectedFilePathArray gives the context-menu selection while there is
// one, else the selection; removeThumbnailItemFromFilePath leaves the fixed
// photos of the file.
class TKRAutolayoutThumbnailModeView
    : public foundation::PhotoModeView<TKRAutolayoutThumbnailItem::ItemList, qint64,
                                       TKRAutolayoutBaseThumbnailViewDelegate> {
public:
    // The view's photo grid; none for the empty pane.
    virtual TKRAutolayoutBaseThumbnailView* thumbnailView() = 0;
    // Whole-list positions of the selected photos, ascending.
    virtual QList<qint64> selectedFileIndexArray() const = 0;

    // Adds degrees to the rotation of the shown photos at these indexes.
    virtual void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) = 0;
    // Selects exactly the photos at these whole-list positions.
    virtual void selectThumbnailOfIndex(const QList<qint64>& indexes) = 0;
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
    virtual void removeThumbnailItemFromFileIndex(qint64 shownIndex) = 0;
    // Every view registers the drags it takes.
    void setUpDragOperation() override = 0;
};

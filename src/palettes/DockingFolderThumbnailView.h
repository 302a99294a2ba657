#pragma once

#include "palettes/DockingPhotoThumbnailView.h"

#include <QStringList>

// The grid of a folder tab: the photos of one folder on disk, with what every
// photo grid of the palettes does (DockingPhotoThumbnailView), and a folder
// dropped on it from the file manager opens in its pane.
//
// The selection is always kept in grid order, so that what is applied or
// dragged arrives on the page in the order of the grid, not of the clicks.
class DockingFolderThumbnailView : public DockingPhotoThumbnailView {
public:
    explicit DockingFolderThumbnailView(QWidget* parent = nullptr);
    ~DockingFolderThumbnailView() override;

    // ---- overrides of the grid bases ----
    void makeThumbnailViewArray() override;
    void apply() override;
    // The Delete keys do nothing: photos are never deleted from this palette.
    void deleteSelectedFile() override {}
    void setSelIndexArrayPtr(const QList<qint64>& indexes) override;
    using BaseThumbnailView::selectThumbnail;
    bool selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag) override;

protected:
    void sortShownItems(ItemList& items) const override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

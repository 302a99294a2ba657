#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "foundation/ui/GridModeView.h"

#include <QStringList>

#include <memory>

// Every photo of the autolayout photo list in one grid, in list order: the
// pane's view mode 0. It lays its columns out from the width of its pane,
// takes Space (full-screen preview) and Delete, and shows the pane's context
// menu.
//
// The pane reaches it through its Mode (the pane's mode-view protocol,
// foundation::GridModeView), which owns the scroll area the grid sits in.
class TKRAutolayoutThumbnailAllModeView : public TKRAutolayoutBaseThumbnailView {
public:
    class Mode;

    explicit TKRAutolayoutThumbnailAllModeView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailAllModeView() override;

    // The view in its scroll area, as the pane takes it; grid, when given,
    // receives the view.
    static std::unique_ptr<TKRAutolayoutThumbnailModeView> makeModeView(TKRAutolayoutThumbnailAllModeView** grid = nullptr);

    void refreshThumbnailItem(const ItemRef& item);
    void calcThumbnailViewFrame();
    void setScrollPointOfActiveThumbnail();

    // Columns from the pane's width less 15 (at least one), rows, frame,
    // cells and tool tips.
    void setRelatedDispArg(bool withImageRects) override;

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;
};

class TKRAutolayoutThumbnailAllModeView::Mode final
    : public foundation::GridModeView<TKRAutolayoutThumbnailModeView, TKRAutolayoutThumbnailAllModeView> {
public:
    void setDelegate(Delegate* delegate) override { m_grid->setDelegate(delegate); }
    Delegate* delegate() const override { return m_grid->delegate(); }
    bool hasThumbnail() const override { return m_grid->hasNormalPhoto(); }
    TKRAutolayoutBaseThumbnailView* thumbnailView() override { return m_grid; }
    QList<qint64> selectedFileIndexArray() const override { return m_grid->selectedFileIndexArray(); }
    ItemList selectedThumbnail() const override { return m_grid->selectedPhotos(); }
    void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) override
    {
        m_grid->rotateThumbnail(shownIndexes, degrees);
    }
    void selectThumbnailOfIndex(const QList<qint64>& indexes) override { m_grid->selectThumbnailOfIndex(indexes); }
    void addThumbnailItems(const QList<ListedPhoto>& photos) override { m_grid->addThumbnailItems(photos); }
    void removeThumbnailItemFromFileIndex(qint64 shownIndex) override
    {
        m_grid->removeThumbnailItemFromFileIndex(shownIndex);
    }
    void doneReadImage(const ItemRef&) override {}
    void setUpDragOperation() override { m_grid->setUpDragOperation(true); }
};

#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailModeView.h"

#include <QStringList>

#include <memory>

class QScrollArea;

// Every photo of the autolayout photo list in one grid, in list order: the
// pane's view mode 0. It lays its columns out from the width of its pane,
// takes Space (full-screen preview) and Delete, and shows the pane's context
// menu.
//
// The pane reaches it through its Mode (the pane's mode-view protocol), which
// owns the scroll area the grid sits in: the protocol's selectedThumbnail
// answers autolayout photos where the grid base's answers grid items, so one
// class cannot be both.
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

class TKRAutolayoutThumbnailAllModeView::Mode final : public TKRAutolayoutThumbnailModeView {
public:
    Mode();
    ~Mode() override;

    TKRAutolayoutThumbnailAllModeView& grid() const { return *m_grid; }

    QWidget* modeWidget() override;
    void setDelegate(Delegate* delegate) override { m_grid->setDelegate(delegate); }
    Delegate* delegate() const override { return m_grid->delegate(); }
    void setActiveModeView(bool active) override { m_grid->setActiveModeView(active); }
    bool hasThumbnail() const override { return m_grid->hasNormalPhoto(); }
    TKRAutolayoutBaseThumbnailView* thumbnailView() override { return m_grid; }
    QStringList allFilePathArray() const override { return m_grid->allFilePathArray(); }
    QStringList selectedFilePathArray() const override { return m_grid->selectedFilePathArray(); }
    QList<qint64> selectedFileIndexArray() const override { return m_grid->selectedFileIndexArray(); }
    qint64 selectedFilePathCnt() const override { return m_grid->selectedFilePathCnt(); }
    ItemList selectedThumbnail() const override { return m_grid->selectedPhotos(); }
    bool isSelectedThumbnail() const override { return m_grid->isSelectedThumbnail(); }
    void rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees) override
    {
        m_grid->rotateThumbnail(shownIndexes, degrees);
    }
    void selectThumbnailOfIndex(const QList<qint64>& indexes) override { m_grid->selectThumbnailOfIndex(indexes); }
    void addThumbnailItem(const ItemRef& item) override { m_grid->addThumbnailItem(item); }
    void insertThumbnailItem(const ItemRef& item, qint64 index) override { m_grid->insertThumbnailItem(item, index); }
    void addThumbnailItems(const QList<ListedPhoto>& photos) override { m_grid->addThumbnailItems(photos); }
    void reloadThumbnail(const QString& path) override { m_grid->reloadThumbnail(path); }
    void removeAllThumbnailItems() override { m_grid->removeAllThumbnailItems(); }
    void removeThumbnailItemFromFilePath(const QString& path) override
    {
        m_grid->removeThumbnailItemFromFilePath(path);
    }
    void removeThumbnailItemFromFileIndex(qint64 shownIndex) override
    {
        m_grid->removeThumbnailItemFromFileIndex(shownIndex);
    }
    void applyFilter() override { m_grid->applyFilter(); }
    void doneReadImage(const ItemRef&) override {}
    void refreshThumbnailItem(const ItemRef& item) override { m_grid->refreshThumbnailItem(item); }
    void calcThumbnailViewFrame() override { m_grid->calcThumbnailViewFrame(); }
    void setInfoViewShowed(bool shown) override { m_grid->setIsInfoView(shown); }
    void setScrollPointOfActiveThumbnail() override { m_grid->setScrollPointOfActiveThumbnail(); }
    void setUpDragOperation() override { m_grid->setUpDragOperation(true); }
    void setThumbnailSizeRateWrap(double rate) override { m_grid->setThumbnailSizeRateWrap(rate); }
    void makeThumbnailViewArray() override { m_grid->makeThumbnailViewArray(); }

private:
    std::unique_ptr<QScrollArea> m_area;
    TKRAutolayoutThumbnailAllModeView* m_grid = nullptr;
};

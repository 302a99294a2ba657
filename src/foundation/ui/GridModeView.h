#pragma once

#include "foundation/ui/BaseThumbnailView.h"

#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <memory>

namespace foundation {

// A photo grid of a photo list as the list reaches it: the list's mode-view
// protocol (a foundation::PhotoModeView) forwarded to the grid in its scroll
// area, which this object owns. A grid cannot itself be the mode view: the
// protocol's selectedThumbnail answers the list's photos where the grid
// base's answers grid items. The subclass answers the delegate, the photos
// and what its list asks beyond this.
template <class Protocol, class Grid>
class GridModeView : public Protocol {
public:
    using ItemRef = typename Protocol::ItemRef;
    using Index = typename Protocol::Index;

    ~GridModeView() override { m_grid->setDelegate(nullptr); }

    Grid& grid() const { return *m_grid; }

    QWidget* modeWidget() override { return m_area.get(); }
    void setActiveModeView(bool active) override { m_grid->setActiveModeView(active); }
    QStringList allFilePathArray() const override { return m_grid->allFilePathArray(); }
    QStringList selectedFilePathArray() const override { return m_grid->selectedFilePathArray(); }
    Index selectedFilePathCnt() const override { return m_grid->selectedFilePathCnt(); }
    bool isSelectedThumbnail() const override { return m_grid->isSelectedThumbnail(); }
    void addThumbnailItem(const ItemRef& item) override { m_grid->addThumbnailItem(item); }
    void insertThumbnailItem(const ItemRef& item, Index index) override { m_grid->insertThumbnailItem(item, index); }
    void reloadThumbnail(const QString& path) override { m_grid->reloadThumbnail(path); }
    void removeAllThumbnailItems() override { m_grid->removeAllThumbnailItems(); }
    void removeThumbnailItemFromFilePath(const QString& path) override
    {
        m_grid->removeThumbnailItemFromFilePath(path);
    }
    void applyFilter() override { m_grid->applyFilter(); }
    void refreshThumbnailItem(const ItemRef& item) override { m_grid->refreshThumbnailItem(item); }
    void calcThumbnailViewFrame() override { m_grid->calcThumbnailViewFrame(); }
    void setInfoViewShowed(bool shown) override { m_grid->setIsInfoView(shown); }
    void setScrollPointOfActiveThumbnail() override { m_grid->setScrollPointOfActiveThumbnail(); }
    void setThumbnailSizeRateWrap(double rate) override { m_grid->setThumbnailSizeRateWrap(rate); }
    void makeThumbnailViewArray() override { m_grid->makeThumbnailViewArray(); }

protected:
    // The grid scrolls up and down only.
    GridModeView()
    {
        m_grid = new Grid;
        m_area.reset(BaseThumbnailView::makeScrollArea(m_grid));
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // The grid the list's requests go to.
    Grid* listGrid() const { return m_grid; }

    std::unique_ptr<QScrollArea> m_area;
    Grid* m_grid = nullptr;
};

} // namespace foundation

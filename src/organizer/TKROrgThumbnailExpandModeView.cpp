#include "organizer/TKROrgThumbnailExpandModeView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailExpandModeView::TKROrgThumbnailExpandModeView(QWidget* parent)
    : ExpandModeView(parent)
{
    m_thumbView->setModeView(this);
}

TKROrgThumbnailExpandModeView::~TKROrgThumbnailExpandModeView() = default;

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailExpandModeView::makeModeView(
    TKROrgThumbnailExpandModeView** view)
{
    auto mode = std::make_unique<TKROrgThumbnailExpandModeView>();
    if (view)
        *view = mode.get();
    return mode;
}

void TKROrgThumbnailExpandModeView::removeSharedThumbnails(const QStringList& paths)
{
    // The strip's delegate is the list this view was given.
    m_thumbView->removeSharedThumbnails(paths);
}

// ---- handed to the strip ----

TKROrgThumbnailModeView::ItemList TKROrgThumbnailExpandModeView::thumbnailArray() const
{
    return m_thumbView->orgThumbnailArray();
}

void TKROrgThumbnailExpandModeView::setThumbArray(const ItemList& items)
{
    m_thumbView->setThumbArray(items);
}

void TKROrgThumbnailExpandModeView::setActiveIndexFromFilePath(const QString& path)
{
    m_thumbView->setActiveIndexFromFilePath(path);
}

bool TKROrgThumbnailExpandModeView::hasThumbnail() const
{
    return m_thumbView->hasThumbnail();
}

TKROrgThumbnailModeView::ItemList TKROrgThumbnailExpandModeView::selectedThumbnail() const
{
    return m_thumbView->orgSelectedThumbnail();
}

void TKROrgThumbnailExpandModeView::selectThumbnail(const QStringList& paths)
{
    m_thumbView->selectThumbnail(paths);
}

void TKROrgThumbnailExpandModeView::rotateThumbnail(const QStringList& paths, int degrees)
{
    m_thumbView->rotateThumbnail(paths, degrees);
}

void TKROrgThumbnailExpandModeView::display()
{
    m_thumbView->update();
    m_imageView->update();
}

void TKROrgThumbnailExpandModeView::setUpDragOperation()
{
    m_thumbView->setUpDragOperation();
}

void TKROrgThumbnailExpandModeView::sortThumbnailArray(int sortType, bool ascending)
{
    m_thumbView->sortThumbnailArray(sortType, ascending);
    m_thumbView->setRelatedDispArg(false);
    m_thumbView->update();
}

QPointF TKROrgThumbnailExpandModeView::gridPointFromGlobal(const QPoint& global) const
{
    return QPointF(m_thumbView->mapFromGlobal(global));
}

qint64 TKROrgThumbnailExpandModeView::selectForContextMenu(const QPointF& point)
{
    m_thumbView->selectThumbnailInContextMenu(point);
    return m_thumbView->rightClickCount();
}

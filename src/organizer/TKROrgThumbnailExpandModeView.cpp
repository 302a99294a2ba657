#include "organizer/TKROrgThumbnailExpandModeView.h"

#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"
#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailExpandModeView::TKROrgThumbnailExpandModeView(QWidget* parent)
    : ExpandPane(parent)
{
    m_imageView = new TKROrgThumbnailExpandImageView;
    m_thumbView = new TKROrgThumbnailExpandThumbnailView;
    m_thumbView->setModeView(this);
    m_thumbView->setImageView(m_imageView);
    setParts(m_imageView, m_thumbView);
}

TKROrgThumbnailExpandModeView::~TKROrgThumbnailExpandModeView()
{
    m_thumbView->setDelegate(nullptr);
    m_thumbView->setModeView(nullptr);
    m_thumbView->setImageView(nullptr);
}

bool TKROrgThumbnailExpandModeView::moveStripSelection(QKeyEvent* event)
{
    return m_thumbView->arrowKyeDown(event);
}

void TKROrgThumbnailExpandModeView::leaveExpandMode()
{
    if (m_delegate)
        m_delegate->changeViewModeOfDoubleClick();
}

void TKROrgThumbnailExpandModeView::showStripPreview()
{
    m_thumbView->SimplePreView();
}

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailExpandModeView::makeModeView(
    TKROrgThumbnailExpandModeView** view)
{
    auto mode = std::make_unique<TKROrgThumbnailExpandModeView>();
    if (view)
        *view = mode.get();
    return mode;
}

void TKROrgThumbnailExpandModeView::setDelegate(TKROrgThumbnailViewController* delegate)
{
    m_delegate = delegate;
    m_thumbView->setDelegate(delegate);
}

void TKROrgThumbnailExpandModeView::setActiveModeView(bool active)
{
    m_isActiveView = active;
    // The strip's removals post the selection only while it is the list's view.
    m_thumbView->setActiveModeView(active);
}

void TKROrgThumbnailExpandModeView::removeSharedThumbnails(const QStringList& paths)
{
    // The strip's delegate is the list this view was given.
    m_thumbView->removeSharedThumbnails(paths);
}

void TKROrgThumbnailExpandModeView::selectPreviousThumbnail()
{
    m_thumbView->selectPreviousThumbnail();
}

void TKROrgThumbnailExpandModeView::selectNextThumbnail()
{
    m_thumbView->selectNextThumbnail();
}

void TKROrgThumbnailExpandModeView::changedCount()
{
    if (m_delegate)
        m_delegate->changedThumbnailCount();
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

QStringList TKROrgThumbnailExpandModeView::allFilePathArray() const
{
    return m_thumbView->allFilePathArray();
}

QStringList TKROrgThumbnailExpandModeView::selectedFilePathArray() const
{
    return m_thumbView->selectedFilePathArray();
}

int TKROrgThumbnailExpandModeView::selectedFilePathCnt() const
{
    return m_thumbView->selectedFilePathCnt();
}

TKROrgThumbnailModeView::ItemList TKROrgThumbnailExpandModeView::selectedThumbnail() const
{
    return m_thumbView->orgSelectedThumbnail();
}

bool TKROrgThumbnailExpandModeView::isSelectedThumbnail() const
{
    return m_thumbView->isSelectedThumbnail();
}

void TKROrgThumbnailExpandModeView::selectThumbnail(const QStringList& paths)
{
    m_thumbView->selectThumbnail(paths);
}

void TKROrgThumbnailExpandModeView::rotateThumbnail(const QStringList& paths, int degrees)
{
    m_thumbView->rotateThumbnail(paths, degrees);
}

void TKROrgThumbnailExpandModeView::addThumbnailItem(const ItemPtr& item)
{
    m_thumbView->addThumbnailItem(item);
    changedCount();
}

void TKROrgThumbnailExpandModeView::insertThumbnailItem(const ItemPtr& item, int index)
{
    m_thumbView->insertThumbnailItem(item, index);
    changedCount();
}

void TKROrgThumbnailExpandModeView::reloadThumbnail(const QString& path)
{
    m_thumbView->reloadThumbnail(path);
}

void TKROrgThumbnailExpandModeView::removeAllThumbnailItems()
{
    m_thumbView->removeAllThumbnailItems();
    changedCount();
}

void TKROrgThumbnailExpandModeView::removeThumbnailItemFromFilePath(const QString& path)
{
    m_thumbView->removeThumbnailItemFromFilePath(path);
    changedCount();
}

void TKROrgThumbnailExpandModeView::applyFilter()
{
    m_thumbView->applyFilter();
}

void TKROrgThumbnailExpandModeView::refreshThumbnailItem(const ItemPtr& item)
{
    if (item && item->isVisible())
        m_thumbView->refreshThumbnailItem(item);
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

void TKROrgThumbnailExpandModeView::makeThumbnailViewArray()
{
    m_thumbView->makeThumbnailViewArray();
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

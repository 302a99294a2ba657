#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"

#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"

TKRAutolayoutThumbnailExpandModeView::TKRAutolayoutThumbnailExpandModeView(QWidget* parent)
    : ExpandPane(parent)
{
    m_imageView = new TKRAutolayoutThumbnailExpandImageView;
    m_thumbView = new TKRAutolayoutThumbnailExpandThumbnailView;
    m_thumbView->setModeView(this);
    m_thumbView->setImageView(m_imageView);
    setParts(m_imageView, m_thumbView);
}

TKRAutolayoutThumbnailExpandModeView::~TKRAutolayoutThumbnailExpandModeView()
{
    m_thumbView->setDelegate(nullptr);
    m_thumbView->setModeView(nullptr);
    m_thumbView->setImageView(nullptr);
}

std::unique_ptr<TKRAutolayoutThumbnailModeView> TKRAutolayoutThumbnailExpandModeView::makeModeView(
    TKRAutolayoutThumbnailExpandModeView** view)
{
    auto mode = std::make_unique<TKRAutolayoutThumbnailExpandModeView>();
    if (view)
        *view = mode.get();
    return mode;
}

void TKRAutolayoutThumbnailExpandModeView::setDelegate(Delegate* delegate)
{
    m_delegate = delegate;
    m_thumbView->setDelegate(delegate);
}

void TKRAutolayoutThumbnailExpandModeView::setActiveModeView(bool active)
{
    m_isActiveView = active;
    // The strip's removals post the selection only while it is the pane's view.
    m_thumbView->setActiveModeView(active);
}

void TKRAutolayoutThumbnailExpandModeView::removeSharedThumbnails(const QStringList& paths,
                                                                  const QList<qint64>& indexes)
{
    if (m_delegate)
        m_delegate->removeThumbnails(paths, indexes);
}

void TKRAutolayoutThumbnailExpandModeView::selectPreviousThumbnail()
{
    m_thumbView->selectPreviousThumbnail();
}

void TKRAutolayoutThumbnailExpandModeView::selectNextThumbnail()
{
    m_thumbView->selectNextThumbnail();
}

double TKRAutolayoutThumbnailExpandModeView::thumbnailSizeRate() const
{
    return m_thumbView->thumbnailSizeRate();
}

void TKRAutolayoutThumbnailExpandModeView::changedCount()
{
    if (m_delegate)
        m_delegate->changedThumbnailCount();
}

bool TKRAutolayoutThumbnailExpandModeView::moveStripSelection(QKeyEvent* event)
{
    return m_thumbView->arrowKyeDown(event);
}

void TKRAutolayoutThumbnailExpandModeView::leaveExpandMode()
{
    if (m_delegate)
        m_delegate->changeViewModeOfDoubleClick();
}

void TKRAutolayoutThumbnailExpandModeView::showStripPreview()
{
    m_thumbView->SimplePreView();
}

// ---- handed to the strip ----

bool TKRAutolayoutThumbnailExpandModeView::hasThumbnail() const
{
    return m_thumbView->hasNormalPhoto();
}

TKRAutolayoutBaseThumbnailView* TKRAutolayoutThumbnailExpandModeView::thumbnailView()
{
    return m_thumbView;
}

QStringList TKRAutolayoutThumbnailExpandModeView::allFilePathArray() const
{
    return m_thumbView->allFilePathArray();
}

QStringList TKRAutolayoutThumbnailExpandModeView::selectedFilePathArray() const
{
    return m_thumbView->selectedFilePathArray();
}

QList<qint64> TKRAutolayoutThumbnailExpandModeView::selectedFileIndexArray() const
{
    return m_thumbView->selectedFileIndexArray();
}

qint64 TKRAutolayoutThumbnailExpandModeView::selectedFilePathCnt() const
{
    return m_thumbView->selectedFilePathCnt();
}

TKRAutolayoutThumbnailModeView::ItemList TKRAutolayoutThumbnailExpandModeView::selectedThumbnail() const
{
    return m_thumbView->selectedPhotos();
}

bool TKRAutolayoutThumbnailExpandModeView::isSelectedThumbnail() const
{
    return m_thumbView->isSelectedThumbnail();
}

void TKRAutolayoutThumbnailExpandModeView::rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees)
{
    m_thumbView->rotateThumbnail(shownIndexes, degrees);
}

void TKRAutolayoutThumbnailExpandModeView::selectThumbnailOfIndex(const QList<qint64>& indexes)
{
    m_thumbView->selectThumbnailOfIndex(indexes);
}

void TKRAutolayoutThumbnailExpandModeView::addThumbnailItem(const ItemRef& item)
{
    m_thumbView->addThumbnailItem(item);
    changedCount();
}

void TKRAutolayoutThumbnailExpandModeView::insertThumbnailItem(const ItemRef& item, qint64 index)
{
    m_thumbView->insertThumbnailItem(item, index);
    changedCount();
}

void TKRAutolayoutThumbnailExpandModeView::reloadThumbnail(const QString& path)
{
    m_thumbView->reloadThumbnail(path);
}

void TKRAutolayoutThumbnailExpandModeView::removeAllThumbnailItems()
{
    m_thumbView->removeAllThumbnailItems();
    changedCount();
}

void TKRAutolayoutThumbnailExpandModeView::removeThumbnailItemFromFilePath(const QString& path)
{
    m_thumbView->removeThumbnailItemFromFilePath(path);
    changedCount();
}

void TKRAutolayoutThumbnailExpandModeView::removeThumbnailItemFromFileIndex(qint64 shownIndex)
{
    m_thumbView->removeThumbnailItemFromFileIndex(shownIndex);
    changedCount();
}

void TKRAutolayoutThumbnailExpandModeView::applyFilter()
{
    m_thumbView->applyFilter();
}

void TKRAutolayoutThumbnailExpandModeView::refreshThumbnailItem(const ItemRef& item)
{
    if (item && item->isVisible())
        m_thumbView->refreshThumbnailItem(item);
}

void TKRAutolayoutThumbnailExpandModeView::setUpDragOperation()
{
    m_thumbView->setUpDragOperation(true);
}

void TKRAutolayoutThumbnailExpandModeView::makeThumbnailViewArray()
{
    m_thumbView->makeThumbnailViewArray();
}

/*
 * Refreshes single photos in the strip and handles its keys. Delete depends on the state of the
 * large picture, and the removal goes through the expand view when one is set.
 */
#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"

#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"

#include <QKeyEvent>

TKRAutolayoutThumbnailExpandThumbnailView::TKRAutolayoutThumbnailExpandThumbnailView(QWidget* parent)
    : PhotoStripView(parent)
{
}

TKRAutolayoutThumbnailExpandThumbnailView::~TKRAutolayoutThumbnailExpandThumbnailView() = default;

void TKRAutolayoutThumbnailExpandThumbnailView::refreshThumbnailItem(const ItemRef& item)
{
    if (!item || !item->isVisible())
        return;
    setThumbnailDisps(false);
    drawThumbnailAndInfoString(item);
    m_isClear = false;
}

bool TKRAutolayoutThumbnailExpandThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // While the picture shows one pixel per point Delete is taken and nothing
    // goes: the grid's own handling of the key would remove the selection.
    if (press && isDeleteKey(event) && m_imageView && !m_imageView->isFit())
        return true;
    if (!press || !isFirstResponder(this))
        return PhotoStripView::performKeyEquivalent(event);
    if (event->key() == Qt::Key_Space) {
        SimplePreView();
        return true;
    }
    if (isDeleteKey(event)) {
        // The expand view passes the removal to the pane; a strip used without one falls back to
        // its own removal.
        if (m_modeView)
            m_modeView->removeSharedThumbnails(selectedFilePathArray(), selectIndexesArray());
        else
            removeSharedThumbnails(selectedFilePathArray(), selectIndexesArray());
        return true;
    }
    return PhotoStripView::performKeyEquivalent(event);
}

/*
 * Handles the strip's keys and the drawing of single photos. Space and Delete act on the selection
 * only while the strip is first responder; other keys go on to the base class.
 */
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"

#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include <QKeyEvent>

TKROrgThumbnailExpandThumbnailView::TKROrgThumbnailExpandThumbnailView(QWidget* parent) : PhotoStripView(parent) {}

TKROrgThumbnailExpandThumbnailView::~TKROrgThumbnailExpandThumbnailView()
{
    stopThumbnailThreads();
}

// ---- the list's operations where the strip differs ----

void TKROrgThumbnailExpandThumbnailView::refreshThumbnailItem(const OrgItemPtr& item)
{
    if (!item || !item->isVisible())
        return;
    setThumbnailDisps(false);
    drawThumbnailAndInfoString(item);
    m_isClear = false;
}

void TKROrgThumbnailExpandThumbnailView::showInsertedItem(const OrgItemPtr& item)
{
    PhotoStripView::showInsertedItem(item);
    // The base insertion runs first, so the repaint already includes the new photo.
    update();
}

// ---- keys and menu ----

bool TKROrgThumbnailExpandThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (event->key() == Qt::Key_Space) {
            SimplePreView();
            return true;
        }
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            // While the picture is zoomed the key is taken and nothing goes.
            if (!m_imageView || m_imageView->isFit()) {
                // Without an expand view the strip removes the photos itself; with no picture view
                // the zoom check is passed over.
                if (m_modeView)
                    m_modeView->removeSharedThumbnails(selectedFilePathArray());
                else
                    removeSharedThumbnails(selectedFilePathArray());
            }
            // Space and Delete are reported as handled even when nothing is selected.
            return true;
        }
    }
    return PhotoStripView::performKeyEquivalent(event);
}

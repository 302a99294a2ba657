/*
 * Lays out all shown photos in a grid whose column count follows the pane's width, and takes the
 * preview and delete keys before the base class sees them. setRelatedDispArg derives columns, rows
 * and frame, hands them to applyGridLayout, then rebuilds the tool tips for the new cells.
 */
#include "organizer/TKROrgThumbnailAllModeView.h"

#include "foundation/FoundationKeys.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Points kept free beside the columns for the vertical scroller.
constexpr double kAllModeScrollerRoom = 15;
// Extra height of the content during a collaboration: the last row's rating line.
constexpr float kAllModeCollaborationExtra = 5;

} // namespace

TKROrgThumbnailAllModeView::TKROrgThumbnailAllModeView(QWidget* parent) : TKROrgBaseThumbnailView(parent) {}

TKROrgThumbnailAllModeView::~TKROrgThumbnailAllModeView()
{
    // Stopped while the object is still a whole grid, before the base destructors run.
    stopThumbnailThreads();
}

std::unique_ptr<TKROrgThumbnailModeView> TKROrgThumbnailAllModeView::makeModeView(TKROrgThumbnailAllModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    // The grid belongs to the returned mode, so this pointer is valid only as long as that mode
    // lives.
    if (grid)
        *grid = &mode->grid();
    return mode;
}

void TKROrgThumbnailAllModeView::setRelatedDispArg(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const QSizeF pane = paneSize();
    // A pane 500 wide with cells of 120 leaves 485, which gives 4 columns; 10 photos then take (10
    // + 3) / 4 = 3 rows. A pane narrower than the scroller room gives 0, not a negative count.
    const qint64 columns = w > 0 ? qint64(std::max(0.0, std::floor((pane.width() - kAllModeScrollerRoom) / w))) : 0;
    const qint64 count = viewArray().size();
    // Zero columns: one photo per row.
    const qint64 rows = columns > 0 ? (count + columns - 1) / columns : count;
    double content = double(rows) * h;
    if (isPirolexCollabo())
        content = std::trunc(double(float(content) + kAllModeCollaborationExtra));
    const QSizeF frame(std::max(w, pane.width()), std::max(content, pane.height()));
    applyGridLayout(columns, frame, withImageRects);
    makeToolTip();
}

bool TKROrgThumbnailAllModeView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this))
        return false;
    return previewOrDeleteKey(event) || TKROrgBaseThumbnailView::performKeyEquivalent(event);
}

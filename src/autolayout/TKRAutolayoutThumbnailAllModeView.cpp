/*
 * Lays out and drives the grid of all photos. Refreshes and frame changes both run through
 * setRelatedDispArg(), which derives columns and rows from the pane's size and hands them to the
 * base as one geometry. Space and Delete are handled only while the grid has the focus; other keys
 * go to the base.
 */
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"

#include "foundation/ThumbGridLayout.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

// Points kept free beside the columns for the vertical scroller.
constexpr double kAutolayoutAllModeScrollerRoom = 15;

} // namespace

TKRAutolayoutThumbnailAllModeView::TKRAutolayoutThumbnailAllModeView(QWidget* parent)
    : TKRAutolayoutBaseThumbnailView(parent)
{
}

TKRAutolayoutThumbnailAllModeView::~TKRAutolayoutThumbnailAllModeView() = default;

std::unique_ptr<TKRAutolayoutThumbnailModeView> TKRAutolayoutThumbnailAllModeView::makeModeView(
    TKRAutolayoutThumbnailAllModeView** grid)
{
    auto mode = std::make_unique<Mode>();
    if (grid)
        *grid = &mode->grid();
    return mode;
}

// ---- changes ----

void TKRAutolayoutThumbnailAllModeView::refreshThumbnailItem(const ItemRef& item)
{
    // A hidden or missing item changes nothing, so the layout is not worked out for it.
    if (!item || !item->isVisible())
        return;
    setRelatedDispArg(false);
    update();
    m_isClear = false;
}

void TKRAutolayoutThumbnailAllModeView::calcThumbnailViewFrame()
{
    setRelatedDispArg(false);
    update();
}

void TKRAutolayoutThumbnailAllModeView::setScrollPointOfActiveThumbnail()
{
    scrollToCurrentPhoto();
}

// ---- layout ----

void TKRAutolayoutThumbnailAllModeView::setRelatedDispArg(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const QSizeF pane = paneSize();
    // With cells 120 wide, a pane of 500 gives (500 - 15) / 120, rounded down to 4 columns. A pane
    // too narrow for one cell still gets 1, which also keeps the row division from dividing by
    // zero.
    const qint64 columns =
        w > 0 ? std::max<qint64>(1, qint64(std::floor((pane.width() - kAutolayoutAllModeScrollerRoom) / w))) : 1;
    const qint64 count = viewArray().size();
    // Rounds up so that a partly filled last row counts: 10 photos in 4 columns make 3 rows.
    const qint64 rows = (count + columns - 1) / columns;
    foundation::ThumbGridGeometry geometry;
    geometry.cellWidth = w;
    geometry.cellHeight = h;
    geometry.columns = columns;
    geometry.isWide = false;
    geometry.count = count;
    // The frame covers at least the pane, and grows past it when the rows are taller or a single
    // cell is wider.
    geometry.frameSize = QSizeF(std::max(w, pane.width()), std::max(double(rows) * h, pane.height()));
    setLayoutGeometry(geometry);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

// ---- keys and menu ----

bool TKRAutolayoutThumbnailAllModeView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this) || event->type() != QEvent::KeyPress)
        return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
    if (event->key() == Qt::Key_Space) {
        SimplePreView();
        return true;
    }
    if (isDeleteKey(event)) {
        removeSharedThumbnails(selectedFilePathArray(), selIndexes());
        return true;
    }
    return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
}

QMenu* TKRAutolayoutThumbnailAllModeView::menuForEvent(QContextMenuEvent* event)
{
    // The base selects for the menu and watches it once it is returned.
    return delegate() ? delegate()->makeMenu(event) : nullptr;
}

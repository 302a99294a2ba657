#pragma once

#include "foundation/ThumbGridLayout.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The arithmetic of the page choosers (surplus pages of a product change,
// pages of a split project), free of widgets so that it is tested without a
// window and shared by every chooser of pages.
namespace app {

// The strip under each thumbnail of a chooser: the page's label and, in the
// page-deletion choosers, its check box.
inline constexpr double kPageChooserInfoHeight = 14;
// The check boxes of the page-deletion choosers are square.
inline constexpr int kPageCheckBoxSide = 14;

// What a chooser grid starts with for its first frame: margins of a tenth of
// a column's share of the frame, and thumbnails sized so that `columns` cells
// fill the frame exactly (two columns: frame / 20, three: frame / 30).
struct PageChooserSetup {
    double addWidth = 0;
    double addHeight = 0;
    QSizeF thumbnailSize;
};
PageChooserSetup pageChooserSetup(const QSizeF& frame, int columns);

// The layout of `count` shown cells in a grid whose visible part has the given
// size: as many columns of (thumbnail + margin) as fit, one at least; cells of
// (thumbnail width + margin) by (thumbnail height + margin + the strip); the
// frame never smaller than the visible part.
foundation::ThumbGridGeometry pageChooserLayout(const PageChooserSetup& setup, const QSizeF& visible, qint64 count);

// Where a page of the drawn size stands in its cell: centred across the cell
// without its margin, and down the cell without margin and strip, then moved
// down by half the margin.
QRectF pageChooserThumbnailRect(const QRectF& cell, const PageChooserSetup& setup, const QSizeF& drawnSize);

// The label of a cell, starting labelLeft points into the cell, and the
// background filled under it.
QRectF pageChooserLabelRect(const QRectF& cell, double labelLeft);
QRectF pageChooserLabelBackRect(const QRectF& cell, double labelLeft);

// Where a page's 14 x 14 check box goes: `left` points into the area and
// `fromBottom` points above its bottom edge. The page grid uses the defaults
// (its cell); a chooser of page areas passes its own insets.
QRect pageCheckBoxRect(const QRectF& area, double left = 10, double fromBottom = kPageChooserInfoHeight);

// The guidance of a page-deletion chooser after a tick or an untick: the count
// still to tick (never below 0), whether OK may end the chooser (exactly when
// none is left) and whether further pages may be ticked (while some are left).
struct PageDeleteGuidance {
    qint64 remaining = 0;
    bool okEnabled = false;
    bool canAddDeletePage = false;
};
PageDeleteGuidance pageDeleteGuidance(qint64 needed, qint64 ticked);

// A box stays usable while ticks may be added, and a ticked box always, so
// that a tick can be taken back.
inline bool isPageCheckBoxEnabled(bool canAddDeletePage, bool ticked) { return canAddDeletePage || ticked; }

// The two guidance lines: "STR_DEL_LBL", then "STR_DEL_DEL_NUM" filled with
// the remaining and the needed count.
QString pageDeleteGuidanceText(const PageDeleteGuidance& guidance, qint64 needed);

// A click on a page thumbnail flips its box only when the button went down and
// up over the same page (positions, -1 for none), and only when ticks may be
// added or the box is ticked.
bool flipsPageCheckBox(qint64 downPosition, qint64 upPosition, bool canAddDeletePage, bool ticked);

} // namespace app

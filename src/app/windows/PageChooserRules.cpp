/*
 * Computes cell layout, check box places and deletion guidance from the arguments alone, apart
 * from the guidance text, which reads localized strings. pageChooserSetup() turns a first frame
 * into margins and a thumbnail size, and these feed both the cell layout and the place of a
 * thumbnail in its cell.
 */
#include "app/windows/PageChooserRules.h"

#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"

#include <algorithm>
#include <cmath>

namespace app {

PageChooserSetup pageChooserSetup(const QSizeF& frame, int columns)
{
    const int n = std::max(1, columns);
    PageChooserSetup setup;
    // A frame 600 wide with two columns gives a margin of 30 and thumbnails of (600 - 60) / 2 =
    // 270, so two cells of 300 fill it.
    setup.addWidth = frame.width() / (10.0 * n);
    setup.addHeight = frame.height() / (10.0 * n);
    setup.thumbnailSize = QSizeF((frame.width() - n * setup.addWidth) / n, (frame.height() - n * setup.addHeight) / n);
    return setup;
}

foundation::ThumbGridGeometry pageChooserLayout(const PageChooserSetup& setup, const QSizeF& visible, qint64 count)
{
    foundation::ThumbGridGeometry g;
    g.cellWidth = setup.thumbnailSize.width() + setup.addWidth;
    g.cellHeight = setup.thumbnailSize.height() + setup.addHeight + kPageChooserInfoHeight;
    g.count = std::max<qint64>(0, count);
    // A grid narrower than one cell still shows its pages, one below the other.
    const double fit = g.cellWidth > 0 ? std::floor(visible.width() / g.cellWidth) : 1;
    // The limit of 1e9 comes before the cast, since converting a double too large for the integer
    // type is undefined. Cells of 300 in 650 give two columns.
    g.columns = std::isfinite(fit) ? std::max<qint64>(1, qint64(std::min(fit, 1e9))) : 1;
    // Rounds up: five cells in two columns take (5 + 1) / 2 = 3 rows, and no cells take 0.
    const qint64 rows = (g.count + g.columns - 1) / g.columns;
    // Where several columns fit, the visible width is at least as large as the first term, which
    // therefore decides only for a single column wider than the visible part.
    g.frameSize = QSizeF(std::max(double(g.columns) * setup.thumbnailSize.width() + setup.addWidth, visible.width()),
                         std::max(double(rows) * g.cellHeight, visible.height()));
    return g;
}

QRectF pageChooserThumbnailRect(const QRectF& cell, const PageChooserSetup& setup, const QSizeF& drawnSize)
{
    const double w = drawnSize.width();
    const double h = drawnSize.height();
    // A drawing of full thumbnail size starts at the cell's left edge, with the whole margin to
    // its right.
    return QRectF(cell.x() + (cell.width() - setup.addWidth - w) / 2,
                  cell.y() + (cell.height() - setup.addHeight - kPageChooserInfoHeight - h) / 2 + setup.addHeight / 2,
                  w, h);
}

QRectF pageChooserLabelRect(const QRectF& cell, double labelLeft)
{
    return QRectF(cell.x() + labelLeft, cell.y() + cell.height() - kPageChooserInfoHeight, cell.width() - 10, 30);
}

QRectF pageChooserLabelBackRect(const QRectF& cell, double labelLeft)
{
    return QRectF(cell.x() + labelLeft, cell.y() + cell.height() - kPageChooserInfoHeight, cell.width() - 15, 12);
}

QRect pageCheckBoxRect(const QRectF& area, double left, double fromBottom)
{
    return QRect(int(std::lround(area.x() + left)), int(std::lround(area.y() + area.height() - fromBottom)),
                 kPageCheckBoxSide, kPageCheckBoxSide);
}

PageDeleteGuidance pageDeleteGuidance(qint64 needed, qint64 ticked)
{
    // With 3 needed, 2 ticks leave one to go; at 3 OK turns on and adding ends; at 4 the remaining
    // count is held at 0.
    const qint64 left = needed - ticked;
    PageDeleteGuidance guidance;
    guidance.remaining = std::max<qint64>(0, left);
    guidance.okEnabled = left < 1;
    guidance.canAddDeletePage = left > 0;
    return guidance;
}

QString pageDeleteGuidanceText(const PageDeleteGuidance& guidance, qint64 needed)
{
    using foundation::TextFormat;
    const QString format = platform::localized("STR_DEL_DEL_NUM");
    // If the format cannot be filled, its raw text is shown.
    const QString count = TextFormat::format(format, {TextFormat::Argument::ofInteger(guidance.remaining),
                                                      TextFormat::Argument::ofInteger(needed)})
                              .value_or(format);
    return platform::localized("STR_DEL_LBL") + QLatin1Char('\n') + count;
}

bool flipsPageCheckBox(qint64 downPosition, qint64 upPosition, bool canAddDeletePage, bool ticked)
{
    // Two misses are both -1 and would compare equal, hence the test of the sign.
    return upPosition >= 0 && upPosition == downPosition && isPageCheckBoxEnabled(canAddDeletePage, ticked);
}

} // namespace app
